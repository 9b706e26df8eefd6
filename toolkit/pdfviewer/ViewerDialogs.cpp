/*
 * Builds three modal dialogs of a PDF viewer and runs the open loop that prompts for a password.
 * The properties dialog gathers its values once, in its constructor, and afterwards serves them
 * back from its labels. The open loop alternates between loading the document and showing the
 * password dialog until one of them ends it. The rotate dialog keeps its state in its widgets:
 * rangePages() turns the checked radio button into page indexes, pages() filters that list, and
 * accept() runs the same range reading first so that an unreadable range keeps the dialog open.
 */
#include "toolkit/pdfviewer/ViewerDialogs.h"

#include "toolkit/MessageDialog.h"
#include "toolkit/TextLookup.h"
#include "toolkit/pdfviewer/engine/PageRange.h"

#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPdfDocument>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

QString text(const char16_t* identity, const char16_t* englishDefault)
{
    return cxGetResourceString(identity, englishDefault);
}

// Numbers and dates are formatted the German way whatever the system locale is, so every formatter
// here must go through this one.
const QLocale& germanLocale()
{
    // Built on the first call and shared from then on, which is why a reference can be handed out.
    static const QLocale locale(QLocale::German, QLocale::Germany);
    return locale;
}

// Times are converted to the local zone before formatting, so a UTC time of 13:00 reads 14:00 on a
// machine one hour ahead. An invalid date gives an empty string, which leaves the row blank.
QString formatDate(const QDateTime& when)
{
    return when.isValid() ? germanLocale().toString(when.toLocalTime(), u"dd.MM.yyyy HH:mm:ss"_qs) : QString();
}

// The version in the file's header ("%PDF-1.7"); pdfium may find the header a little way in.
QString pdfVersion(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Only the first 1024 bytes are read, so a large file costs no more than a small one; a header
    // that starts later gives an empty version.
    const QByteArray head = file.read(1024);
    static const QRegularExpression re(u"%PDF-(\\d+\\.\\d+)"_qs);
    // Latin-1 maps each byte to exactly one character, so binary bytes around the header cannot
    // upset the decoding. The captured part of "%PDF-1.7" is "1.7".
    const QRegularExpressionMatch m = re.match(QString::fromLatin1(head));
    return m.hasMatch() ? m.captured(1) : QString();
}

// Gives a rounded size followed by the exact count. The traditional format divides by 1024, so
// 1536 bytes show as 1,50 in the kilobyte unit and then as 1.536 Bytes.
QString formatFileSize(qint64 bytes)
{
    const QLocale& l = germanLocale();
    return u"%1 (%2 Bytes)"_qs.arg(l.formattedDataSize(bytes, 2, QLocale::DataSizeTraditionalFormat),
                                   l.toString(bytes));
}

QString formatPageSize(QSizeF points)
{
    // isEmpty() is true as soon as one side is zero or negative, so a page without a usable size
    // leaves the row blank instead of showing 0,00.
    if (points.isEmpty())
        return {};
    const QLocale& l = germanLocale();
    // A point is 1/72 inch and an inch is 2.54 cm: a page of 595 by 842 points becomes 20,99 ×
    // 29,70 cm.
    const auto cm = [&](qreal pt) { return l.toString(pt / 72.0 * 2.54, 'f', 2); };
    return u"%1 × %2 cm"_qs.arg(cm(points.width()), cm(points.height()));
}

} // namespace

// --- Document properties ----------------------------------------------------------------------

QStringList DocumentPropertiesDialog::fieldNames()
{
    // These strings must match the object names passed to row() in the constructor, and follow the
    // same order. A row added or renamed there needs the same change here, or fieldText() will not
    // find it by the listed name.
    return {u"File"_qs,    u"Title"_qs,    u"Subject"_qs,  u"Author"_qs,   u"Keywords"_qs,
            u"Created"_qs, u"Modified"_qs, u"Application"_qs,
            u"Producer"_qs, u"Version"_qs, u"Location"_qs, u"FileSize"_qs, u"PageSize"_qs,
            u"NumberOfPages"_qs};
}

// Takes a snapshot: document and file are read here and neither is kept, so later changes to them
// do not reach an open dialog. A null document still gives a complete dialog, with blank metadata
// and a page count of 0.
DocumentPropertiesDialog::DocumentPropertiesDialog(QPdfDocument* document, const QString& fileName,
                                                   int currentPage, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(u"DocumentPropertiesDialog"_qs);
    setWindowTitle(text(u"sdxPDFViewerDocumentPropertiesDialogCaption", u"Document Properties"));

    const QFileInfo file(fileName);
    // Without a document this yields an invalid QVariant, which turns into an empty string or an
    // invalid date further down, so the rows need no null checks of their own.
    const auto meta = [&](QPdfDocument::MetaDataField field) {
        return document ? document->metaData(field) : QVariant();
    };
    const auto metaText = [&](QPdfDocument::MetaDataField field) { return meta(field).toString().trimmed(); };
    // Documents without dates of their own show the file's.
    QDateTime created = meta(QPdfDocument::MetaDataField::CreationDate).toDateTime();
    // Some file systems record no creation time; birthTime() is then invalid and the time of the
    // last metadata change stands in for it.
    if (!created.isValid() && file.exists())
        created = file.birthTime().isValid() ? file.birthTime() : file.metadataChangeTime();
    QDateTime modified = meta(QPdfDocument::MetaDataField::ModificationDate).toDateTime();
    if (!modified.isValid() && file.exists())
        modified = file.lastModified();
    const int pageCount = document ? document->pageCount() : 0;
    // Clamps the page to the document: with 5 pages, a currentPage of 9 becomes 4. The inner qMax
    // keeps the upper bound from falling to -1 when there are no pages.
    const int sizePage = qBound(0, currentPage, qMax(0, pageCount - 1));

    auto* layout = new QVBoxLayout(this);
    // Adds a captioned box to the dialog and returns the form inside it. The order of the group()
    // calls is the order on screen.
    const auto group = [&](const QString& caption) {
        auto* box = new QGroupBox(caption, this);
        auto* form = new QFormLayout(box);
        layout->addWidget(box);
        return form;
    };
    // Adds one caption and value pair. The caption comes from the resource lookup and may change
    // with it, while name stays fixed as the key for fieldText().
    const auto row = [&](QFormLayout* form, const char16_t* id, const char16_t* english,
                         const QString& name, const QString& value) {
        auto* label = new QLabel(value, this);
        label->setObjectName(name);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        label->setWordWrap(true);
        // The form moves the label under its group box, so the label ends up as a grandchild of
        // the dialog rather than a direct child.
        form->addRow(text(id, english), label);
    };

    QFormLayout* description = group(text(u"sdxPDFViewerDocumentPropertiesDialogDescription", u"Description"));
    row(description, u"sdxPDFViewerDocumentPropertiesDialogFile", u"File:", u"File"_qs, file.fileName());
    row(description, u"sdxPDFViewerDocumentPropertiesDialogTitle", u"Title:", u"Title"_qs,
        metaText(QPdfDocument::MetaDataField::Title));
    row(description, u"sdxPDFViewerDocumentPropertiesDialogSubject", u"Subject:", u"Subject"_qs,
        metaText(QPdfDocument::MetaDataField::Subject));
    row(description, u"sdxPDFViewerDocumentPropertiesDialogAuthor", u"Author:", u"Author"_qs,
        metaText(QPdfDocument::MetaDataField::Author));
    row(description, u"sdxPDFViewerDocumentPropertiesDialogKeywords", u"Keywords:", u"Keywords"_qs,
        metaText(QPdfDocument::MetaDataField::Keywords));

    QFormLayout* revision = group(text(u"sdxPDFViewerDocumentPropertiesDialogRevision", u"Revision"));
    row(revision, u"sdxPDFViewerDocumentPropertiesDialogCreated", u"Created:", u"Created"_qs, formatDate(created));
    row(revision, u"sdxPDFViewerDocumentPropertiesDialogModified", u"Modified:", u"Modified"_qs,
        formatDate(modified));
    // In PDF metadata the Creator is the program the content was written in, hence the Application
    // row; the Producer below is what generated the PDF.
    row(revision, u"sdxPDFViewerDocumentPropertiesDialogApplication", u"Application:", u"Application"_qs,
        metaText(QPdfDocument::MetaDataField::Creator));

    QFormLayout* advanced = group(text(u"sdxPDFViewerDocumentPropertiesDialogAdvanced", u"Advanced"));
    row(advanced, u"sdxPDFViewerDocumentPropertiesDialogProducer", u"Producer:", u"Producer"_qs,
        metaText(QPdfDocument::MetaDataField::Producer));
    row(advanced, u"sdxPDFViewerDocumentPropertiesDialogVersion", u"Version:", u"Version"_qs, pdfVersion(fileName));
    row(advanced, u"sdxPDFViewerDocumentPropertiesDialogLocation", u"Location:", u"Location"_qs,
        file.exists() ? QDir::toNativeSeparators(file.absolutePath()) : QString());
    row(advanced, u"sdxPDFViewerDocumentPropertiesDialogFileSize", u"File Size:", u"FileSize"_qs,
        file.exists() ? formatFileSize(file.size()) : QString());
    // A positive pageCount also proves that document is not null, as it is 0 without one. With no
    // pages the size is not asked for at all, since sizePage is then 0 and names no page.
    row(advanced, u"sdxPDFViewerDocumentPropertiesDialogPageSize", u"Page Size:", u"PageSize"_qs,
        pageCount > 0 ? formatPageSize(document->pagePointSize(sizePage)) : QString());
    row(advanced, u"sdxPDFViewerDocumentPropertiesDialogNumberOfPages", u"Number of Pages:", u"NumberOfPages"_qs,
        QString::number(pageCount));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText(u"OK"_qs);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    setMinimumWidth(420);
}

QString DocumentPropertiesDialog::fieldText(const QString& fieldName) const
{
    // findChild() searches recursively by default, which it must, as the labels sit inside the
    // group boxes. An unknown name gives an empty string, just as a blank field does.
    const auto* label = findChild<QLabel*>(fieldName);
    return label ? label->text() : QString();
}

// --- Password ---------------------------------------------------------------------------------

PdfPasswordDialog::PdfPasswordDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"PdfPasswordDialog"_qs);
    setWindowTitle(text(u"sdxPDFViewerPasswordDialogCaption", u"Enter Password"));
    auto* layout = new QVBoxLayout(this);
    auto* message = new QLabel(text(u"sdxPDFViewerPasswordDialogProtectedDocument",
                                    u"This document is password protected. Enter a valid user or owner "
                                    u"password to open it."),
                               this);
    message->setWordWrap(true);
    layout->addWidget(message);
    auto* form = new QFormLayout;
    m_password = new QLineEdit(this);
    m_password->setObjectName(u"editPassword"_qs);
    m_password->setEchoMode(QLineEdit::Password);
    form->addRow(text(u"sdxPDFViewerPasswordDialogPassword", u"Password:"), m_password);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(text(u"sdxPDFViewerPasswordDialogButtonOK", u"OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(text(u"sdxPDFViewerPasswordDialogButtonCancel", u"Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    setMinimumWidth(360);
}

QString PdfPasswordDialog::password() const
{
    // Returned exactly as typed, without trimming, because blanks can be part of a password.
    return m_password->text();
}

QString incorrectPasswordMessage()
{
    // Not in the German table: the pack shows it in English.
    return text(u"sdxPDFViewerIncorrectPasswordMessage", u"The password you supplied is not correct.");
}

// Blocks until the document is open, the user cancels or loading fails for another reason. The
// first pass loads without a password, so an unprotected file opens with no dialog. For a
// protected file a wrong entry goes round as load, prompt, setPassword, load, message, prompt.
PdfOpenOutcome openPdfWithPassword(QPdfDocument* document, const QString& fileName, QWidget* parent)
{
    if (!document)
        return PdfOpenOutcome::Failed;
    // A password left from the previous document must not be tried on this one.
    document->setPassword(QString());
    bool asked = false;
    for (;;) {
        const QPdfDocument::Error error = document->load(fileName);
        if (error == QPdfDocument::Error::None)
            return PdfOpenOutcome::Opened;
        // Only a password error is worth another round. A missing or damaged file would fail again
        // whatever was typed, so it must leave the loop here.
        if (error != QPdfDocument::Error::IncorrectPassword)
            return PdfOpenOutcome::Failed;
        // The first password error merely means that the file is protected, so the message waits
        // until the user has actually entered something.
        if (asked) {
            MessageDlg(text(u"sdxPDFViewerPasswordDialogCaption", u"Enter Password"), incorrectPasswordMessage(),
                       TMsgDlgType::mtError, MB_OK);
        }
        // A new dialog for each round means the field starts out empty after a wrong password.
        PdfPasswordDialog dialog(parent);
        asked = true;
        if (dialog.exec() != QDialog::Accepted) {
            // Cancelling after a wrong attempt would otherwise leave that attempt stored in the
            // document.
            document->setPassword(QString());
            document->close();
            return PdfOpenOutcome::Cancelled;
        }
        document->setPassword(dialog.password());
    }
}

// --- Rotate pages -----------------------------------------------------------------------------

RotatePagesDialog::RotatePagesDialog(QPdfDocument* document, int currentPage, const QList<int>& selectedPages,
                                     QWidget* parent)
    : QDialog(parent),
      m_document(document),
      m_pageCount(document ? document->pageCount() : 0),
      m_currentPage(currentPage),
      m_selection(selectedPages)
{
    setObjectName(u"RotatePagesDialog"_qs);
    // The pack keeps this dialog's own texts English; the page-range texts are the print dialog's.
    setWindowTitle(text(u"sdxPDFViewerRotatePagesDialogCaption", u"Rotate Pages"));
    auto* layout = new QVBoxLayout(this);

    auto* top = new QFormLayout;
    m_direction = new QComboBox(this);
    m_direction->setObjectName(u"cbRotation"_qs);
    // The item data carries the clockwise degrees, so rotation() does not depend on the wording or
    // order of the items. The first item added becomes the current one, which makes 90 the
    // default.
    m_direction->addItem(text(u"sdxPDFViewerRotatePagesDialogClockwise", u"Clockwise 90 degrees"), 90);
    m_direction->addItem(text(u"sdxPDFViewerRotatePagesDialogCounterclockwise", u"Counterclockwise 90 degrees"),
                         270);
    // The item data of the entry above is 270 because a quarter turn counterclockwise equals three
    // clockwise.
    m_direction->addItem(text(u"sdxPDFViewerRotatePagesDialog180", u"180 degrees"), 180);
    auto* rotationLabel = new QLabel(text(u"sdxPDFViewerRotatePagesDialogRotation", u"&Rotation:"), this);
    rotationLabel->setBuddy(m_direction);
    top->addRow(rotationLabel, m_direction);
    layout->addLayout(top);

    auto* rangeBox = new QGroupBox(text(u"sdxPDFViewerRotatePagesDialogPageRange", u"Page Range"), this);
    auto* range = new QVBoxLayout(rangeBox);
    // The four radio buttons exclude one another because they share rangeBox as parent. Giving one
    // of them another parent would let two be checked at once.
    m_all = new QRadioButton(text(u"sdxPrintDialogAll", u"&All"), rangeBox);
    m_all->setObjectName(u"rbAll"_qs);
    m_current = new QRadioButton(text(u"sdxPrintDialogCurrentPage", u"Curr&ent Page"), rangeBox);
    m_current->setObjectName(u"rbCurrentPage"_qs);
    m_selected = new QRadioButton(text(u"sdxPrintDialogSelection", u"&Selection"), rangeBox);
    m_selected->setObjectName(u"rbSelection"_qs);
    // Without a selection this choice could only yield an empty page list.
    m_selected->setEnabled(!m_selection.isEmpty());
    m_range = new QRadioButton(text(u"sdxPrintDialogPages", u"&Pages:"), rangeBox);
    m_range->setObjectName(u"rbPages"_qs);
    m_rangeEdit = new QLineEdit(rangeBox);
    m_rangeEdit->setObjectName(u"editPages"_qs);
    // toggled() fires only when the state changes, and m_range starts out unchecked, so the
    // field's initial state has to be set by hand.
    m_rangeEdit->setEnabled(false);
    auto* pagesRow = new QHBoxLayout;
    pagesRow->addWidget(m_range);
    pagesRow->addWidget(m_rangeEdit, 1);
    // The legend text separates its lines with CR LF, while the label needs only the line feed.
    auto* legend = new QLabel(pageRangeLegend().replace(u"\r\n"_qs, u"\n"_qs), rangeBox);
    legend->setObjectName(u"lblRangeLegend"_qs);
    legend->setWordWrap(true);
    range->addWidget(m_all);
    range->addWidget(m_current);
    range->addWidget(m_selected);
    range->addLayout(pagesRow);
    range->addWidget(legend);
    // One choice is checked from the start, so the All branch of rangePages() is reached by a real
    // choice.
    m_all->setChecked(true);
    connect(m_range, &QRadioButton::toggled, m_rangeEdit, &QLineEdit::setEnabled);
    // Typing a range chooses it, as one expects.
    connect(m_rangeEdit, &QLineEdit::textEdited, m_range, [this] { m_range->setChecked(true); });
    layout->addWidget(rangeBox);

    auto* filters = new QFormLayout;
    m_subset = new QComboBox(this);
    m_subset->setObjectName(u"cbSubset"_qs);
    // The enum values travel as int in the item data, and pages() casts them back. New filter
    // values need both an item here and a test there.
    m_subset->addItem(text(u"sdxPDFViewerRotatePagesDialogAllPagesInRange", u"All Pages in Range"),
                      int(Subset::AllPages));
    m_subset->addItem(text(u"sdxPDFViewerRotatePagesDialogEvenPages", u"Even Pages Only"), int(Subset::EvenPages));
    m_subset->addItem(text(u"sdxPDFViewerRotatePagesDialogOddPages", u"Odd Pages Only"), int(Subset::OddPages));
    m_orientation = new QComboBox(this);
    m_orientation->setObjectName(u"cbOrientation"_qs);
    m_orientation->addItem(text(u"sdxPDFViewerRotatePagesDialogAnyOrientation", u"Pages of Any Orientation"),
                           int(Orientation::Any));
    m_orientation->addItem(text(u"sdxPDFViewerRotatePagesDialogPortrait", u"Portrait Pages Only"),
                           int(Orientation::Portrait));
    m_orientation->addItem(text(u"sdxPDFViewerRotatePagesDialogLandscape", u"Landscape Pages Only"),
                           int(Orientation::Landscape));
    filters->addRow(text(u"sdxPDFViewerRotatePagesDialogRotate", u"Rotate:"), m_subset);
    filters->addRow(QString(), m_orientation);
    layout->addLayout(filters);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(u"OK"_qs);
    buttons->button(QDialogButtonBox::Cancel)->setText(u"Abbrechen"_qs);
    // OK goes to the override, which checks the range before the dialog may close.
    connect(buttons, &QDialogButtonBox::accepted, this, &RotatePagesDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

int RotatePagesDialog::rotation() const
{
    return m_direction->currentData().toInt();
}

// Turns the checked radio button into 0-based page indexes, before the even/odd and orientation
// filters. An empty list can mean either a bad entry or simply no pages; only the text in error
// tells them apart, and error may be null when the caller does not care.
QList<int> RotatePagesDialog::rangePages(QString* error) const
{
    QList<int> pages;
    if (m_range->isChecked()) {
        // Uses the default Strict syntax, so "7-3" and "12-" are errors here. With 10 pages
        // "1,3,5-7" gives 0, 2, 4, 5, 6, already ascending and without duplicates.
        const PageRangeParseResult parsed = parsePageRange(m_rangeEdit->text(), m_pageCount);
        if (parsed.error != PageRangeError::None) {
            if (error)
                *error = pageRangeErrorMessage(parsed.error, m_pageCount);
            return {};
        }
        pages = parsed.pages;
    } else if (m_current->isChecked()) {
        // A current page outside the document gives an empty list without an error.
        if (m_currentPage >= 0 && m_currentPage < m_pageCount)
            pages = {m_currentPage};
    } else if (m_selected->isChecked()) {
        for (int p : m_selection) {
            // The selection comes from the caller in any order, so strays and duplicates are
            // dropped: with 5 pages, {4, 1, 1, 9} leaves {4, 1}, which the sort below turns into
            // {1, 4}.
            if (p >= 0 && p < m_pageCount && !pages.contains(p))
                pages.append(p);
        }
        std::sort(pages.begin(), pages.end());
    } else {
        for (int p = 0; p < m_pageCount; ++p)
            pages.append(p);
    }
    return pages;
}

// Works from the widgets on every call, so it can be asked both while the dialog is open and after
// it has closed. A page must pass both filters, and the ascending order of rangePages() is kept.
QList<int> RotatePagesDialog::pages() const
{
    const QList<int> inRange = rangePages(nullptr);
    const auto subset = Subset(m_subset->currentData().toInt());
    const auto orientation = Orientation(m_orientation->currentData().toInt());
    QList<int> result;
    for (int p : inRange) {
        const int number = p + 1; // even and odd as the user counts pages
        if (subset == Subset::EvenPages && number % 2 != 0)
            continue;
        if (subset == Subset::OddPages && number % 2 == 0)
            continue;
        // m_document is a QPointer and turns null if the document is destroyed; the orientation
        // filter is then skipped and the pages stay in the list.
        if (orientation != Orientation::Any && m_document) {
            const QSizeF size = m_document->pagePointSize(p);
            // A square page is not wider than it is high, so it counts as portrait.
            const bool landscape = size.width() > size.height();
            // Drops the page when its shape differs from the one asked for: a page of 842 by 595
            // is landscape, so it is skipped under Portrait and kept under Landscape.
            if (landscape != (orientation == Orientation::Landscape))
                continue;
        }
        result.append(p);
    }
    return result;
}

// Checks only that the range can be read, not that pages remain. Even Pages Only on a one-page
// document is accepted and pages() is then empty, so callers must cope with an empty list.
void RotatePagesDialog::accept()
{
    QString error;
    // The pages are discarded, as only the error text matters here. It can be set only while the
    // Pages choice is checked; the other choices leave it empty.
    rangePages(&error);
    if (!error.isEmpty()) {
        MessageDlg(windowTitle(), error, TMsgDlgType::mtWarning, MB_OK);
        // An error implies that the Pages choice is checked, so the field is enabled and can take
        // the focus. Selecting its text lets the next keystroke replace the bad entry.
        m_rangeEdit->setFocus();
        m_rangeEdit->selectAll();
        return;
    }
    QDialog::accept();
}
