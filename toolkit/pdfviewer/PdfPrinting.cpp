#include "toolkit/pdfviewer/PdfPrinting.h"

#include "toolkit/pdfviewer/engine/PageRange.h"
#include "toolkit/pdfviewer/engine/PdfTypes.h"

#include <QEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageRanges>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfDocumentRenderOptions>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>

#include <algorithm>
#include <memory>
#include <cmath>

QString printFileBaseName(const QString& title, const QString& fileName)
{
    // The title comes from the document: no folder separators, no characters file systems refuse,
    // no leading dots, so that it can only name a file in the folder it is put in.
    QString name;
    for (QChar c : title.simplified()) {
        const bool refused = c.unicode() < 0x20 || QStringView(u"/\\:*?\"<>|").contains(c);
        name += refused ? u'_' : c;
    }
    while (name.startsWith(u'.') || name.startsWith(u' '))
        name.remove(0, 1);
    // File systems take 255 bytes for a name; 80 characters stay below that in any script.
    name.truncate(80);
    if (name.trimmed().isEmpty())
        name = QFileInfo(fileName).completeBaseName();
    return name;
}

QList<int> pagesToPrint(const QPrinter& printer, int pageCount, int currentPage, const QList<int>& selectedPages)
{
    QList<int> pages;
    const auto add = [&](int p) {
        if (p >= 0 && p < pageCount && !pages.contains(p))
            pages.append(p);
    };
    switch (printer.printRange()) {
    case QPrinter::AllPages:
        for (int p = 0; p < pageCount; ++p)
            pages.append(p);
        break;
    case QPrinter::CurrentPage:
        add(currentPage);
        break;
    case QPrinter::Selection:
        for (int p : selectedPages)
            add(p);
        std::sort(pages.begin(), pages.end());
        break;
    case QPrinter::PageRange:
        for (const QPageRanges::Range& r : printer.pageRanges().toRangeList()) {
            for (int p = r.from; p <= r.to && p <= pageCount; ++p)
                add(p - 1);
        }
        break;
    }
    return pages;
}

bool printPdfPages(QPdfDocument* document, QPrinter* printer, const QList<int>& pages,
                   const QHash<int, int>& rotations, const PrintProgress& progress)
{
    if (!document || !printer || pages.isEmpty())
        return false;
    const int total = int(pages.size());
    if (progress && !progress(0, total))
        return false;
    QPainter painter;
    if (!painter.begin(printer))
        return false;
    const int dpi = printer->resolution();
    const qreal renderScale = dpi > kMaxPrintDpi ? qreal(kMaxPrintDpi) / dpi : 1.0;
    bool first = true;
    int done = 0;
    for (int page : pages) {
        if (done > 0 && progress && !progress(done, total)) {
            printer->abort();
            painter.end();
            return false;
        }
        ++done;
        if (page < 0 || page >= document->pageCount())
            continue;
        if (!first && !printer->newPage()) {
            painter.end();
            return false;
        }
        first = false;
        const QRectF area = printer->pageLayout().paintRectPixels(dpi);
        const int rotation = quarterTurn(rotations.value(page));
        QSizeF points = document->pagePointSize(page);
        if (points.isEmpty() || area.isEmpty())
            continue;
        if (rotation % 180)
            points.transpose();
        // Fit the page into the printable area; the painter's origin is the area's corner.
        const QSizeF inPixels = points * (dpi / 72.0);
        const QSizeF fitted = inPixels.scaled(area.size(), Qt::KeepAspectRatio);
        const QRectF target(QPointF((area.width() - fitted.width()) / 2, (area.height() - fitted.height()) / 2),
                            fitted);
        const QSize imageSize(qMax(1, int(std::lround(fitted.width() * renderScale))),
                              qMax(1, int(std::lround(fitted.height() * renderScale))));
        QPdfDocumentRenderOptions options;
        options.setRotation(pdfRotation(rotation));
        QImage image = document->render(page, imageSize, options);
        if (image.isNull()) {
            painter.end();
            return false;
        }
        // Printers print on white; pdfium leaves unpainted parts transparent. White goes in
        // behind the page within the same image: a page at 600 dpi is over 100 MB, and a second
        // copy would double that.
        {
            QPainter paper(&image);
            paper.setCompositionMode(QPainter::CompositionMode_DestinationOver);
            paper.fillRect(image.rect(), Qt::white);
        }
        image.convertTo(QImage::Format_RGB32);
        painter.drawImage(target, image);
    }
    painter.end();
    return !first;
}

namespace {

// The system's print dialog with its free page list ("1-3, 7, 12-") always usable. Qt's own dialog
// leaves the list to the print server and greys it for output to a file, where none filters the
// pages; we print the listed pages ourselves, so the list works for every printer and is read as
// readers read it (open ends, blanks, a range typed backwards).
class PageListPrintDialog : public QPrintDialog
{
public:
    PageListPrintDialog(QPrinter* printer, int pageCount, QWidget* parent)
        : QPrintDialog(printer, parent), m_pageCount(pageCount)
    {
        m_listButton = findChild<QRadioButton*>(QStringLiteral("pagesRadioButton"));
        m_listEdit = findChild<QLineEdit*>(QStringLiteral("pagesLineEdit"));
        m_allButton = findChild<QRadioButton*>(QStringLiteral("printAll"));
        if (!m_listButton || !m_listEdit || !m_allButton) {
            m_listButton = nullptr;
            m_listEdit = nullptr;
            return;
        }
        // Its own check knows neither open ends nor blanks; ours runs on OK.
        m_listEdit->setValidator(nullptr);
        m_listButton->setEnabled(true);
        m_listButton->installEventFilter(this);
    }

    // The pages the user listed (0-based, ascending), or none when another choice was made.
    const QList<int>& listedPages() const { return m_listed; }

    void accept() override
    {
        m_listed.clear();
        if (m_listButton && m_listButton->isChecked()) {
            const PageRangeParseResult parsed =
                parsePageRange(m_listEdit->text(), m_pageCount, PageRangeSyntax::PrintList);
            if (parsed.error != PageRangeError::None) {
                QMessageBox::warning(this, windowTitle(), pageRangeErrorMessage(parsed.error, m_pageCount));
                m_listEdit->setFocus();
                return;
            }
            m_listed = parsed.pages;
            // The listed pages are printed as they are: left checked, the list would also go to
            // the print server, which would then filter the printed pages by number once more.
            m_allButton->setChecked(true);
        }
        QPrintDialog::accept();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Qt greys the list again whenever the printer changes to a file.
        if (watched == m_listButton && event->type() == QEvent::EnabledChange && !m_listButton->isEnabled())
            m_listButton->setEnabled(true);
        return QPrintDialog::eventFilter(watched, event);
    }

private:
    int m_pageCount = 0;
    QRadioButton* m_listButton = nullptr;
    QLineEdit* m_listEdit = nullptr;
    QRadioButton* m_allButton = nullptr;
    QList<int> m_listed;
};

} // namespace

bool printPdfDocument(QPdfDocument* document, int currentPage, const QList<int>& selectedPages, QWidget* parent,
                      QPrinter* printer, const QHash<int, int>& rotations,
                      std::optional<QPrinter::PrintRange> initialRange, const PrintProgress& progress)
{
    if (!document || document->pageCount() <= 0)
        return false;
    std::unique_ptr<QPrinter> own;
    if (!printer) {
        own = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer = own.get();
    }
    const int pageCount = document->pageCount();
    // The print dialog proposes a file named after the document; keep that name a plain file name.
    printer->setDocName(
        printFileBaseName(document->metaData(QPdfDocument::MetaDataField::Title).toString(), QString()));
    printer->setFromTo(1, pageCount);
    const bool hasCurrent = currentPage >= 0 && currentPage < pageCount;
    QPrinter::PrintRange range =
        initialRange.value_or(selectedPages.isEmpty() ? QPrinter::AllPages : QPrinter::Selection);
    if ((range == QPrinter::Selection && selectedPages.isEmpty()) || (range == QPrinter::CurrentPage && !hasCurrent))
        range = QPrinter::AllPages;
    printer->setPrintRange(range);
    PageListPrintDialog dialog(printer, pageCount, parent);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, hasCurrent);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, !selectedPages.isEmpty());
    dialog.setMinMax(1, pageCount);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (!dialog.listedPages().isEmpty()) {
        return printPdfPages(document, printer, dialog.listedPages(), rotations, progress);
    }
    return printPdfPages(document, printer, pagesToPrint(*printer, pageCount, currentPage, selectedPages),
                         rotations, progress);
}
