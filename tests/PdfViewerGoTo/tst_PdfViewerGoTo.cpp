// The command bar's "Gehe zu" field driven as a reader drives it: typing "§ 6", "Art. 6",
// "§ 6 Abs. 2" or "S. 2" and Enter, Ctrl+G, Alt+Left back, scrolling, on documents with text and an
// outline that the test writes itself (one of them numbered by articles, one whose outline leads to
// pages only), and on three of the demo documents.
#include "l10n/cxConstantsGerman.h"
#include "toolkit/MessageDialog.h"
#include "toolkit/pdfviewer/BookmarksPage.h"
#include "toolkit/pdfviewer/NavigationPane.h"
#include "toolkit/pdfviewer/PDFViewer.h"
#include "toolkit/pdfviewer/PdfGoToField.h"
#include "toolkit/pdfviewer/PdfPageView.h"
#include "toolkit/pdfviewer/engine/PdfEngine.h"
#include "toolkit/pdfviewer/engine/PdfOutline.h"
#include "toolkit/pdfviewer/engine/PdfOutlineReader.h"
#include "tests/support/PdfFixture.h"
#include "tests/support/ViewerFixture.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QScrollBar>
#include <QTreeView>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int kPageHeight = 842;

// A PDF literal string of Latin-1 text (WinAnsi for the page's font, PDFDocEncoding for outline
// titles agree on "§" and the umlauts), with its parentheses escaped.
QByteArray pdfString(const QString& text)
{
    QByteArray out = "(";
    for (char c : text.toLatin1()) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '(' || c == ')' || c == '\\')
            out += '\\' + QByteArray(1, c);
        else if (byte >= 0x80)
            out += '\\' + QByteArray::number(byte, 8);
        else
            out += c;
    }
    return out + ')';
}

struct TextLine
{
    int baseline; // in points from the page's bottom
    QString text;
};

// A heading on a page and its outline entry, whose destination lies 14 points above the heading's
// baseline (at the top of its letters), as the demo documents place theirs.
struct Heading
{
    QString title;
    int page;
    int baseline;
    bool inText = true; // false: an entry of the outline only
    qreal top() const { return kPageHeight - (baseline + 14); } // in points from the page's top
};

// Pages 0..6 of A4. Page 0 is front matter labelled "i", the others "1" to "6". The sections'
// headings are below a part "Teil 1" (page 1) in the outline; their texts hold the subsections
// "(1)", "(2)", and § 5 has a "(2)" of its own above the heading of § 6, on the same page.
// The outline's last entry, "§ 7", has no heading in the text.
// sign: "§ " or "Art. "; without it the document has neither outline nor labels. pageOnly: the
// entries lead to their pages but to no place on them (/Fit), as some documents' do.
QByteArray sectionsPdf(const QString& sign, bool pageOnly = false)
{
    const QList<Heading> headings = {
        {sign + u"5 Vorher"_s, 1, 780},
        {sign + u"6 Abstandsflächen"_s, 1, 400},
        {sign + u"6a Zusätzliche Abstände"_s, 2, 300},
        {sign + u"60 Sechzig"_s, 3, 780},
        {sign + u"7 Nur im Inhalt"_s, 4, 500, false},
    };
    QList<QList<TextLine>> lines(7);
    lines[0] = {{780, u"Inhalt"_s}, {760, u"Vorwort"_s}};
    for (const Heading& h : headings) {
        if (h.inText)
            lines[h.page].append({h.baseline, h.title});
    }
    lines[1] += {{760, u"(1) Erster Absatz von fünf."_s}, {740, u"(2) Zweiter Absatz von fünf."_s},
                 {380, u"(1) Erster Absatz von sechs."_s}, {360, u"Noch mehr zu (2) und (3)."_s}};
    lines[2] += {{520, u"Weiter im ersten Absatz."_s}, {500, u"(2) Zweiter Absatz von sechs."_s},
                 {280, u"(1) Erster Absatz von sechs a."_s}};
    lines[3] += {{760, u"(1) Erster Absatz von sechzig."_s}};
    for (int page = 4; page < lines.size(); ++page)
        lines[page] = {{780, u"Anhang "_s + QString::number(page)}};

    QList<FixturePage> pages;
    for (QList<TextLine>& page : lines) {
        // Written from the top down, as a page's text is read.
        std::stable_sort(page.begin(), page.end(), [](const TextLine& a, const TextLine& b) { return a.baseline > b.baseline; });
        QByteArray content;
        for (const TextLine& line : page)
            content += "BT /F1 12 Tf 20 " + QByteArray::number(line.baseline) + " Td " + pdfString(line.text) + " Tj ET\n";
        pages.append({QSize(595, kPageHeight), content});
    }
    FixtureOptions options;
    if (sign.isEmpty())
        return pagesPdf(pages, options);

    const auto ref = [](int n) { return QByteArray::number(n) + " 0 R"; };
    const auto pageObject = [](int page) { return 4 + 2 * page; };
    const auto destination = [&](int page, qreal top) {
        return " /Dest [" + ref(pageObject(page))
               + (pageOnly ? QByteArray(" /Fit]") : " /XYZ 0 " + QByteArray::number(kPageHeight - top) + " null]");
    };
    const int root = firstObjectAfterPages(pages.size());
    const int part = root + 1;
    const int firstKid = part + 1;
    const int kids = int(headings.size());
    options.catalogExtra = "/Outlines " + ref(root) + " /PageLabels << /Nums [0 << /S /r >> 1 << /S /D >>] >>";
    options.extraObjects.append("<< /Type /Outlines /First " + ref(part) + " /Last " + ref(part) + " /Count "
                                + QByteArray::number(kids + 1) + " >>");
    options.extraObjects.append("<< /Title " + pdfString(u"Teil 1 - Allgemeines"_s) + " /Parent "
                                + ref(root) + " /First " + ref(firstKid) + " /Last " + ref(firstKid + kids - 1)
                                + " /Count " + QByteArray::number(kids) + destination(1, 12) + " >>");
    for (int k = 0; k < kids; ++k) {
        QByteArray entry = "<< /Title " + pdfString(headings[k].title) + " /Parent " + ref(part);
        if (k > 0)
            entry += " /Prev " + ref(firstKid + k - 1);
        if (k + 1 < kids)
            entry += " /Next " + ref(firstKid + k + 1);
        options.extraObjects.append(entry + destination(headings[k].page, headings[k].top()) + " >>");
    }
    return pagesPdf(pages, options);
}

QString demoDocument(const QString& name) { return QStringLiteral(VEXLO_BIN_DIR "/Gesetze/") + name + u".pdf"_s; }

} // namespace

class tst_PdfViewerGoTo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void fieldOnTheBar();
    void goesThere_data();
    void goesThere();
    void notFound_data();
    void notFound();
    void historyReturns();
    void ctrlGFocuses();
    void placeholderFollowsReading_data();
    void placeholderFollowsReading();
    void demoDocuments_data();
    void demoDocuments();

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // Types into the field and presses Enter, as the user does.
    void type(const QString& text);
    // Where the view's top edge lies: page and points from the page's top.
    QPointF viewTop(int* page) const;

    QTemporaryDir m_dir;
    std::unique_ptr<TdxPDFViewer> m_viewer;
    PdfGoToField* m_field = nullptr;
    int m_dialogs = 0;
};

void tst_PdfViewerGoTo::initTestCase()
{
    QVERIFY(m_dir.isValid());
    InitializeCxConstantsGerman();
    // The outline reader program is built beside the program, not beside the tests.
    QVERIFY(QFileInfo(QStringLiteral(VEXLO_OUTLINE_PROGRAM)).isExecutable());
    PdfOutlineReader::setHelperProgram(QStringLiteral(VEXLO_OUTLINE_PROGRAM));
    QVERIFY(!writeFixture(m_dir, u"paragraphs.pdf"_s, sectionsPdf(u"§ "_s)).isEmpty());
    QVERIFY(!writeFixture(m_dir, u"articles.pdf"_s, sectionsPdf(u"Art. "_s)).isEmpty());
    QVERIFY(!writeFixture(m_dir, u"pages.pdf"_s, sectionsPdf(QString())).isEmpty());
    QVERIFY(!writeFixture(m_dir, u"pageonly.pdf"_s, sectionsPdf(u"§ "_s, true)).isEmpty());
    // A message box would stop the test; each one asked for is counted.
    setMessageDialogHook([this](const MessageDialogRequest&) {
        ++m_dialogs;
        return IDOK;
    });
}

void tst_PdfViewerGoTo::init()
{
    m_dialogs = 0;
    m_viewer = std::make_unique<TdxPDFViewer>();
    m_field = m_viewer->commandBar()->findChild<PdfGoToField*>(u"edtGeheZu"_s);
    QVERIFY(m_field);
    QVERIFY(showViewer(*m_viewer, QSize(1000, 600)));
    m_viewer->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_viewer.get()));
}

void tst_PdfViewerGoTo::cleanup()
{
    m_viewer.reset();
    m_field = nullptr;
}

void tst_PdfViewerGoTo::type(const QString& text)
{
    m_field->setFocus();
    QTRY_VERIFY(m_field->hasFocus());
    m_field->selectAll();
    QTest::keyClicks(m_field, text);
    QTest::keyClick(m_field, Qt::Key_Return);
}

QPointF tst_PdfViewerGoTo::viewTop(int* page) const
{
    PdfPageView* view = m_viewer->pageView();
    return view->pointOnPage(QPointF(view->viewport()->width() / 2.0, 0), page);
}

// The field stands on the bar beside the page field, with its German placeholder, and is off
// without a document.
void tst_PdfViewerGoTo::fieldOnTheBar()
{
    QToolBar* bar = m_viewer->commandBar();
    const QList<QAction*> items = bar->actions();
    QVERIFY(std::any_of(items.begin(), items.end(), [&](QAction* item) { return bar->widgetForAction(item) == m_field; }));
    QVERIFY(m_field->isVisible());
    QCOMPARE(m_field->placeholderText(), u"§ oder Seite"_s);
    QVERIFY(!m_field->isEnabled());
    QVERIFY(loadAndWaitForFirstPage(*m_viewer, path(u"paragraphs.pdf"_s)));
    QVERIFY(m_field->isEnabled());
    // Every other command still has its button in view beside it.
    for (QAction* command : m_viewer->findChildren<QAction*>(Qt::FindDirectChildrenOnly)) {
        QWidget* button = bar->widgetForAction(command);
        QVERIFY2(button && button->isVisible(), qPrintable(command->objectName()));
    }
}

void tst_PdfViewerGoTo::goesThere_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("page");
    // The view's top edge, in points from the page's top; both -1: the page's own top edge is
    // at the view's, below the margin around the pages.
    QTest::addColumn<qreal>("topFrom");
    QTest::addColumn<qreal>("topTo");
    QTest::addColumn<QString>("hint"); // the placeholder then; empty: not checked

    // Sections: their heading's destination at the top, within a pixel or so.
    const qreal six = kPageHeight - 414, sixA = kPageHeight - 314, sixty = kPageHeight - 794,
                seven = kPageHeight - 514;
    QTest::newRow("§ 6") << u"paragraphs.pdf"_s << u"§ 6"_s << 1 << six - 2 << six + 2 << u"§ 6 Abstandsflächen"_s;
    QTest::newRow("§6") << u"paragraphs.pdf"_s << u"§6"_s << 1 << six - 2 << six + 2 << u"§ 6 Abstandsflächen"_s;
    QTest::newRow("bare 6 is § 6") << u"paragraphs.pdf"_s << u"6"_s << 1 << six - 2 << six + 2
                                   << u"§ 6 Abstandsflächen"_s;
    QTest::newRow("§ 6a") << u"paragraphs.pdf"_s << u"§ 6a"_s << 2 << sixA - 2 << sixA + 2
                          << u"§ 6a Zusätzliche Abstände"_s;
    QTest::newRow("§ 60") << u"paragraphs.pdf"_s << u"§ 60"_s << 3 << sixty - 2 << sixty + 2 << u"§ 60 Sechzig"_s;
    // An outline that leads to the pages only: the heading found in the page's text at the top,
    // with a little room above it; the page's top where the text has none.
    QTest::newRow("§ 6, outline to the page only") << u"pageonly.pdf"_s << u"§ 6"_s << 1 << six - 4 << six + 2
                                                   << u"§ 6 Abstandsflächen"_s;
    QTest::newRow("§ 6a, outline to the page only") << u"pageonly.pdf"_s << u"§ 6a"_s << 2 << sixA - 4 << sixA + 2
                                                    << u"§ 6a Zusätzliche Abstände"_s;
    QTest::newRow("§ 7, no heading in the text") << u"pageonly.pdf"_s << u"§ 7"_s << 4 << -1.0 << -1.0
                                                 << u"§ 7 Nur im Inhalt"_s;
    QTest::newRow("§ 7 at its entry's place") << u"paragraphs.pdf"_s << u"§ 7"_s << 4 << seven - 2 << seven + 2
                                              << u"§ 7 Nur im Inhalt"_s;
    QTest::newRow("Art. 6") << u"articles.pdf"_s << u"Art. 6"_s << 1 << six - 2 << six + 2
                            << u"Art. 6 Abstandsflächen"_s;
    QTest::newRow("Artikel 6") << u"articles.pdf"_s << u"Artikel 6"_s << 1 << six - 2 << six + 2
                               << u"Art. 6 Abstandsflächen"_s;
    QTest::newRow("§ 6 in a document of Art.") << u"articles.pdf"_s << u"§ 6"_s << 1 << six - 2 << six + 2
                                               << u"Art. 6 Abstandsflächen"_s;
    // A subsection: its "(2)" line at the top (baseline 342 points from the page's top), the line
    // above it (baseline 322) out of view; not § 5's "(2)" above the heading of § 6.
    QTest::newRow("§ 6 Abs. 2") << u"paragraphs.pdf"_s << u"§ 6 Abs. 2"_s << 2 << 323.0 << 338.0
                                << u"§ 6 Abstandsflächen"_s;
    QTest::newRow("Art. 6 Abs. 2") << u"articles.pdf"_s << u"Art. 6 Abs. 2"_s << 2 << 323.0 << 338.0
                                   << u"Art. 6 Abstandsflächen"_s;
    QTest::newRow("§ 6a Abs. 1") << u"paragraphs.pdf"_s << u"§ 6a Abs. 1"_s << 2 << 543.0 << 558.0
                                 << u"§ 6a Zusätzliche Abstände"_s;
    // Pages, at their top: a label before a position.
    QTest::newRow("S. 2 is the page labelled 2") << u"paragraphs.pdf"_s << u"S. 2"_s << 2 << -1.0 << -1.0 << QString();
    QTest::newRow("Seite i") << u"paragraphs.pdf"_s << u"Seite i"_s << 0 << -1.0 << -1.0 << u"§ oder Seite"_s;
    QTest::newRow("S. I, the label in capitals") << u"paragraphs.pdf"_s << u"S. I"_s << 0 << -1.0 << -1.0 << QString();
    QTest::newRow("S. 7 is no label: the seventh page") << u"paragraphs.pdf"_s << u"S. 7"_s << 6 << -1.0 << -1.0
                                                        << QString();
    QTest::newRow("bare number without sections is a page") << u"pages.pdf"_s << u"3"_s << 2 << -1.0 << -1.0
                                                            << u"§ oder Seite"_s;
}

// Enter goes there, with the heading (or the subsection's line, or the page's top) at the view's
// top; the keys go back to the pages and the field's placeholder names the section reached.
void tst_PdfViewerGoTo::goesThere()
{
    QFETCH(QString, file);
    QFETCH(QString, typed);
    QFETCH(int, page);
    QFETCH(qreal, topFrom);
    QFETCH(qreal, topTo);
    QFETCH(QString, hint);
    QVERIFY(loadAndWaitForFirstPage(*m_viewer, path(file)));
    PdfPageView* view = m_viewer->pageView();
    // Read a little into the first page, so the way back has a place of its own to return to.
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->value() + 25);
    const int before = view->verticalScrollBar()->value();
    QSignalSpy jumped(m_field, &PdfGoToField::jumped);
    type(typed);
    QTRY_COMPARE(jumped.count(), 1);
    QCOMPARE(jumped.first().first().toInt(), page);
    if (topFrom < 0) {
        const int edge = m_viewer->pageView()->pageRect(page).top();
        QVERIFY2(edge >= 0 && edge <= PdfPageView::kPageMargin, qPrintable(QString::number(edge)));
    } else {
        int top = -1;
        const QPointF at = viewTop(&top);
        QCOMPARE(top, page);
        QVERIFY2(at.y() >= topFrom && at.y() <= topTo, qPrintable(QString::number(at.y())));
    }
    QVERIFY(!m_field->showsNotFound());
    QVERIFY(m_field->text().isEmpty());
    QTRY_VERIFY(m_viewer->pageView()->hasFocus());
    if (!hint.isEmpty())
        QTRY_COMPARE(m_field->placeholderText(), hint);
    QCOMPARE(m_dialogs, 0);
    // Alt+Left returns to the place read before (kept as a fraction of the page: within a pixel).
    QVERIFY(m_viewer->previousViewAction()->isEnabled());
    QTest::keyClick(view, Qt::Key_Left, Qt::AltModifier);
    QVERIFY2(qAbs(view->verticalScrollBar()->value() - before) <= 1,
             qPrintable(QString::number(view->verticalScrollBar()->value() - before)));
}

void tst_PdfViewerGoTo::notFound_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("page"); // where the view is then; -1: where it was, no jump
    QTest::newRow("§ 99") << u"paragraphs.pdf"_s << u"§ 99"_s << u"§ 99 nicht gefunden"_s << -1;
    QTest::newRow("bare 99") << u"paragraphs.pdf"_s << u"99"_s << u"§ 99 nicht gefunden"_s << -1;
    QTest::newRow("§ 6b") << u"paragraphs.pdf"_s << u"§6b"_s << u"§ 6b nicht gefunden"_s << -1;
    QTest::newRow("Art. 99") << u"articles.pdf"_s << u"Art. 99"_s << u"Art. 99 nicht gefunden"_s << -1;
    QTest::newRow("bare 99 among articles") << u"articles.pdf"_s << u"99"_s << u"Art. 99 nicht gefunden"_s << -1;
    QTest::newRow("page beyond the end") << u"paragraphs.pdf"_s << u"S. 99"_s << u"S. 99 nicht gefunden"_s << -1;
    QTest::newRow("no page without sections") << u"pages.pdf"_s << u"99"_s << u"S. 99 nicht gefunden"_s << -1;
    QTest::newRow("section in a document without") << u"pages.pdf"_s << u"§ 6"_s << u"§ 6 nicht gefunden"_s << -1;
    QTest::newRow("junk") << u"paragraphs.pdf"_s << u"abc"_s << u"abc nicht gefunden"_s << -1;
    QTest::newRow("§ alone") << u"paragraphs.pdf"_s << u"§"_s << u"§ nicht gefunden"_s << -1;
    // The section is there, its subsection not: shown, and said so.
    QTest::newRow("§ 6 Abs. 9") << u"paragraphs.pdf"_s << u"§ 6 Abs. 9"_s << u"§ 6 Abs. 9 nicht gefunden"_s << 1;
}

// What is not there is said in the field, in place of its placeholder, without a dialog; the
// next key typed there clears it.
void tst_PdfViewerGoTo::notFound()
{
    QFETCH(QString, file);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(int, page);
    QVERIFY(loadAndWaitForFirstPage(*m_viewer, path(file)));
    QSignalSpy said(m_field, &PdfGoToField::notFound);
    type(typed);
    QTRY_COMPARE(said.count(), 1);
    QCOMPARE(said.first().first().toString(), message);
    QVERIFY(m_field->showsNotFound());
    QCOMPARE(m_field->placeholderText(), message);
    QVERIFY(m_field->text().isEmpty());
    QVERIFY(m_field->hasFocus());
    QVERIFY(m_field->palette().color(QPalette::PlaceholderText) != m_viewer->commandBar()->palette().color(QPalette::PlaceholderText));
    QCOMPARE(m_dialogs, 0);
    QVERIFY(!QApplication::activeModalWidget());
    int top = -1;
    viewTop(&top);
    QCOMPARE(top, page < 0 ? 0 : page);
    QCOMPARE(m_viewer->previousViewAction()->isEnabled(), page >= 0);
    // Scrolling meanwhile does not take the message away while the field has the keys.
    m_viewer->pageView()->verticalScrollBar()->setValue(m_viewer->pageView()->verticalScrollBar()->value() + 40);
    QCOMPARE(m_field->placeholderText(), message);

    QTest::keyClick(m_field, Qt::Key_5);
    QVERIFY(!m_field->showsNotFound());
    QCOMPARE(m_field->text(), u"5"_s);
    QVERIFY(m_field->placeholderText() != message);
    QCOMPARE(m_field->palette().color(QPalette::PlaceholderText),
             m_viewer->commandBar()->palette().color(QPalette::PlaceholderText));
}

// A jump is one step of the history: Alt+Left returns to where the reader was, Alt+Right goes
// there again.
void tst_PdfViewerGoTo::historyReturns()
{
    QVERIFY(loadAndWaitForFirstPage(*m_viewer, path(u"paragraphs.pdf"_s)));
    PdfPageView* view = m_viewer->pageView();
    view->verticalScrollBar()->setValue(view->pageRect(0).top() + view->verticalScrollBar()->value() + 30);
    const int before = view->verticalScrollBar()->value();
    QVERIFY(!m_viewer->previousViewAction()->isEnabled());
    QSignalSpy jumped(m_field, &PdfGoToField::jumped);
    type(u"§ 6 Abs. 2"_s);
    QTRY_COMPARE(jumped.count(), 1);
    const int there = view->verticalScrollBar()->value();
    QVERIFY(there != before);
    QTRY_VERIFY(view->hasFocus());
    // Places are kept as fractions of a page: back within a pixel.
    QTest::keyClick(view, Qt::Key_Left, Qt::AltModifier);
    QVERIFY(qAbs(view->verticalScrollBar()->value() - before) <= 1);
    QTest::keyClick(view, Qt::Key_Right, Qt::AltModifier);
    QVERIFY(qAbs(view->verticalScrollBar()->value() - there) <= 1);
    // One jump, one step back: the subsection is no stop of its own on the way.
    QTest::keyClick(view, Qt::Key_Left, Qt::AltModifier);
    QVERIFY(!m_viewer->previousViewAction()->isEnabled());
}

// Ctrl+G anywhere in the pane puts the keys into the field with its text selected, to be typed over.
void tst_PdfViewerGoTo::ctrlGFocuses()
{
    QVERIFY(loadAndWaitForFirstPage(*m_viewer, path(u"paragraphs.pdf"_s)));
    m_field->setText(u"§ 5"_s);
    PdfPageView* view = m_viewer->pageView();
    view->setFocus();
    QTRY_VERIFY(view->hasFocus());
    QTest::keyClick(view, Qt::Key_G, Qt::ControlModifier);
    QVERIFY(m_field->hasFocus());
    QCOMPARE(m_field->selectedText(), u"§ 5"_s);
    QSignalSpy jumped(m_field, &PdfGoToField::jumped);
    QTest::keyClicks(m_field, u"60"_s);
    QCOMPARE(m_field->text(), u"60"_s);
    QTest::keyClick(m_field, Qt::Key_Enter);
    QTRY_COMPARE(jumped.count(), 1);
    QCOMPARE(jumped.first().first().toInt(), 3);

    // From the outline's tree as well.
    QWidget* tree = m_viewer->navigationPane()->bookmarksPage()->view();
    tree->setFocus();
    QTRY_VERIFY(tree->hasFocus());
    QTest::keyClick(tree, Qt::Key_G, Qt::ControlModifier);
    QVERIFY(m_field->hasFocus());
    // Escape gives the keys back to the pages.
    QTest::keyClick(m_field, Qt::Key_Escape);
    QVERIFY(view->hasFocus());
}

void tst_PdfViewerGoTo::placeholderFollowsReading_data()
{
    QTest::addColumn<int>("pane"); // 0 the outline in view, 1 the thumbnails in view, 2 no navigation pane
    QTest::newRow("outline in view") << 0;
    QTest::newRow("thumbnails in view") << 1;
    QTest::newRow("navigation pane hidden") << 2;
}

// While the reader scrolls, the placeholder names the deepest entry begun above the line read
// (near the view's top): none on the front matter, § 5 in its text, § 6 on the page after. So it
// does whether or not the outline's tree is on screen.
void tst_PdfViewerGoTo::placeholderFollowsReading()
{
    QFETCH(int, pane);
    if (pane == 1)
        m_viewer->navigationPane()->setActivePage(NavigationPane::Page::Thumbnails);
    else if (pane == 2)
        m_viewer->SetNavigationPaneVisible(false);
    QVERIFY(loadAndWaitForFirstPage(*m_viewer, path(u"paragraphs.pdf"_s)));
    PdfPageView* view = m_viewer->pageView();
    QCOMPARE(m_viewer->navigationPane()->bookmarksPage()->isVisible(), pane == 0);
    // Scrolled with the scroll bar, as the wheel and the keys scroll: no jump.
    const auto scrollTo = [view](int page, qreal y) {
        const QRect rect = view->pageRect(page);
        QScrollBar* bar = view->verticalScrollBar();
        bar->setValue(bar->value() + rect.top() + int(std::lround(y * rect.height() / kPageHeight)));
        int top = -1;
        return qAbs(view->pointOnPage(QPointF(10, 0), &top).y() - y) < 2 && top == page;
    };
    // Untouched, the field gets the outline by itself (a moment after the first page).
    QVERIFY(scrollTo(1, 150));
    QTRY_COMPARE(m_field->placeholderText(), u"§ 5 Vorher"_s);
    QVERIFY(scrollTo(0, 0));
    QCOMPARE(m_field->placeholderText(), u"§ oder Seite"_s);
    QVERIFY(scrollTo(1, 150));
    QCOMPARE(m_field->placeholderText(), u"§ 5 Vorher"_s);
    QVERIFY(scrollTo(2, 50));
    QCOMPARE(m_field->placeholderText(), u"§ 6 Abstandsflächen"_s);
    QVERIFY(scrollTo(2, 600));
    QCOMPARE(m_field->placeholderText(), u"§ 6a Zusätzliche Abstände"_s);
    // Typed text covers the placeholder; it is still there beneath.
    m_field->setText(u"S. 1"_s);
    QVERIFY(scrollTo(1, 150));
    QCOMPARE(m_field->placeholderText(), u"§ 5 Vorher"_s);
    QVERIFY(!m_viewer->previousViewAction()->isEnabled());
}

void tst_PdfViewerGoTo::demoDocuments_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("typed");
    QTest::newRow("Baden-Württemberg, § 6") << u"bw1"_s << u"§ 6"_s;
    // Bavaria's document numbers its sections "Art." or "§": a bare number and "Art." find either.
    QTest::newRow("Bayern, bare 6") << u"by1"_s << u"6"_s;
    QTest::newRow("Bayern, Art. 6") << u"by1"_s << u"Art. 6"_s;
    QTest::newRow("Berlin, § 12 Abs. 1") << u"bln1"_s << u"§ 12 Abs. 1"_s;
}

// In the demo documents the outline entry found is that section's, and its heading stands at the
// view's top as the page's text has it.
void tst_PdfViewerGoTo::demoDocuments()
{
    QFETCH(QString, document);
    QFETCH(QString, typed);
    QVERIFY(loadAndWaitForFirstPage(*m_viewer, demoDocument(document)));
    QSignalSpy jumped(m_field, &PdfGoToField::jumped);
    type(typed);
    QTRY_COMPARE_WITH_TIMEOUT(jumped.count(), 1, 10000);
    const PdfSectionRef ref = PdfSectionRef::parse(typed);
    int page = -1;
    const QPointF top = viewTop(&page);
    QCOMPARE(page, jumped.first().first().toInt());
    // The first line of the page's text below the view's top edge, and how far below it.
    PdfEngine* engine = m_viewer->engine();
    engine->requestTexts(page);
    QTRY_VERIFY_WITH_TIMEOUT(engine->hasPageText(page), 10000);
    const QString text = engine->pageText(page);
    QList<std::pair<int, int>> lines; // start, length
    for (int start = 0, i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == u'\r' || text[i] == u'\n') {
            if (i > start)
                lines.append({start, i - start});
            start = i + 1;
        }
    }
    QVERIFY(!lines.isEmpty());
    QSignalSpy bounds(engine, &PdfEngine::matchBoundsReady);
    for (const auto& [start, length] : std::as_const(lines))
        engine->requestMatchBounds(page, start, length);
    QTRY_COMPARE_WITH_TIMEOUT(bounds.count(), lines.size(), 10000);
    QString first;
    qreal firstTop = 1e9;
    for (const QList<QVariant>& answer : std::as_const(bounds)) {
        QRectF box;
        for (const QPolygonF& polygon : answer.at(3).value<QList<QPolygonF>>())
            box |= polygon.boundingRect();
        if (box.top() >= top.y() - 1 && box.top() < firstTop) {
            firstTop = box.top();
            first = text.mid(answer.at(1).toInt(), answer.at(2).toInt());
        }
    }
    QVERIFY2(firstTop - top.y() < 16, qPrintable(QString::number(firstTop - top.y())));
    if (ref.subsection > 0) {
        QVERIFY2(first.startsWith(u'(' + QString::number(ref.subsection) + u')'), qPrintable(first));
    } else {
        const PdfSectionRef heading = PdfSectionRef::fromTitle(first);
        QVERIFY2(heading.isValid() && heading.number == ref.number && heading.letter.isEmpty(), qPrintable(first));
        // The placeholder names the same section, by the outline's title.
        QTRY_COMPARE(PdfSectionRef::fromTitle(m_field->placeholderText()).number, ref.number);
    }
}

QTEST_MAIN(tst_PdfViewerGoTo)
#include "tst_PdfViewerGoTo.moc"
