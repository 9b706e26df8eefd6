// The viewer pane's navigation pane (bookmarks, thumbnails), its dialogs, page ranges and printing,
// driven as a user drives them, on documents the test writes itself.
#include "l10n/cxConstantsGerman.h"
#include "toolkit/MessageDialog.h"
#include "toolkit/pdfviewer/BookmarksPage.h"
#include "toolkit/pdfviewer/NavigationPane.h"
#include "toolkit/pdfviewer/engine/PageRange.h"
#include "toolkit/pdfviewer/engine/PdfEngine.h"
#include "toolkit/pdfviewer/engine/PdfOutline.h"
#include "toolkit/pdfviewer/engine/PdfOutlineReader.h"
#include "toolkit/pdfviewer/PdfPrinting.h"
#include "toolkit/pdfviewer/ThumbnailsPage.h"
#include "toolkit/pdfviewer/ViewerDialogs.h"
#include "tests/support/PdfFixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDataStream>
#include <QDialogButtonBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPageRanges>
#include <QPainter>
#include <QPdfBookmarkModel>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <optional>

#ifdef Q_OS_UNIX
#include <signal.h>
#include <sys/stat.h>
#endif

namespace {

// Opening with WriteOnly truncates, so a test or data row may write the same name again. The
// result is true only when the file opened and all bytes were taken: write() gives -1 on failure,
// which equals no size, and a short write differs from data.size(). The file is closed when f goes
// out of scope.
bool writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// Five pages; outline: "Teil 1" (page 1) with "§ 1" (2) and "§ 2" (3); "Teil 2" (4) with "§ 3" (5,
// at x 50, top 600, zoom 2).
QByteArray fiveEntryOutlinePdf()
{
    // Pages are counted from 0 here, so "Teil 2" with 3 is the fourth page. The doubled backslash
    // leaves \247 in the PDF string, the octal escape for the section sign. The last entry's "50
    // 600 2" is left, top and zoom; on a page 842 points high its top 600 comes back as y 242,
    // measured from the upper edge.
    return outlinePdf(5, {{"Teil 1", 0, {{"\\247 1", 1}, {"\\247 2", 2}}}, {"Teil 2", 3, {{"\\247 3", 4, {}, "50 600 2"}}}});
}

// The outline of fiveEntryOutlinePdf(), one entry a line: level, title, page, location, zoom.
const QString kOutlineOfOutlinePdf = u"0 Teil 1 p0 (0,0) z0\n1 \u00a7 1 p1 (0,0) z0\n1 \u00a7 2 p2 (0,0) z0\n"
                                     u"0 Teil 2 p3 (0,0) z0\n1 \u00a7 3 p4 (50,242) z2\n"_qs;

// Flattens the outline to text, so that one string comparison covers order, nesting, target and
// zoom at once. Entries come in reading order with children after their parent, and the level
// alone carries the nesting. An empty outline gives an empty string, which the rows without an
// outline rely on.
QString describe(const PdfOutline& outline)
{
    QString out;
    for (int i = 0; i < outline.size(); ++i) {
        const PdfOutlineEntry& e = outline.at(i);
        out += u"%1 %2 p%3 (%4,%5) z%6\n"_qs.arg(e.level).arg(e.title).arg(e.page).arg(e.location.x()).arg(e.location.y()).arg(e.zoom);
    }
    return out;
}

// A long outline: parts, sections and paragraphs over many pages, as a law text's has.
constexpr int kParts = 40, kSections = 10, kParagraphs = 10, kBigPages = 300;
// A part brings itself and its sections, a section itself and its paragraphs: 40 * (1 + 10 * (1 +
// 10)) = 40 * 111 = 4440 entries.
constexpr int kBigEntries = kParts * (1 + kSections * (1 + kParagraphs));

// Builds the outline from the inside out: a section gets its paragraphs before it is moved into
// its part, and a part its sections before it is moved into the list. Paragraph targets run
// through the pages of their part and start over, so several paragraphs share a page.
QByteArray bigOutlinePdf()
{
    // Folded, as a law text's outline usually comes.
    std::vector<FixtureOutlineEntry> parts;
    for (int t = 0; t < kParts; ++t) {
        // Multiplying before dividing spreads the parts over the whole document: part 2 starts at
        // index 300 / 40 = 7, part 3 at 600 / 40 = 15, the last at 39 * 300 / 40 = 292. The
        // paragraphs below add at most 6, the largest remainder of 7, so the highest target is 298
        // and stays inside the 300 pages.
        const int partPage = (t * kBigPages) / kParts;
        FixtureOutlineEntry part("Teil " + QByteArray::number(t + 1), partPage);
        part.folded = true;
        for (int a = 0; a < kSections; ++a) {
            FixtureOutlineEntry section("Abschnitt " + QByteArray::number(t + 1) + "." + QByteArray::number(a + 1),
                                        partPage);
            section.folded = true;
            // Worked example: the third paragraph of the second section in part 1 has a = 1 and p
            // = 2, so its page is 0 + (1 * 10 + 2) % 7 = 5.
            for (int p = 0; p < kParagraphs; ++p)
                section.kids.emplace_back("Paragraf " + QByteArray::number(t + 1) + "." + QByteArray::number(a + 1) + "."
                                              + QByteArray::number(p + 1),
                                          partPage + (a * kParagraphs + p) % (kBigPages / kParts));
            part.kids.push_back(std::move(section));
        }
        parts.push_back(std::move(part));
    }
    return outlinePdf(kBigPages, parts);
}

// Whether a process with that id still runs (or is left unreaped).
bool processExists(qint64 pid)
{
#ifdef Q_OS_UNIX
    // Signal 0 delivers nothing and only tests whether the process can be addressed. The check for
    // a positive id matters because kill() takes 0 and negative ids for process groups. A child
    // that has ended but was not waited for still counts as existing, so the tests also demand
    // that the helper has been reaped.
    return pid > 0 && ::kill(pid_t(pid), 0) == 0;
#else
    // Without this POSIX call the answer is a constant false, so the checks that a helper is gone
    // hold trivially on such platforms.
    Q_UNUSED(pid);
    return false;
#endif
}

// Pages filled with one colour each; a wider-than-high size makes a landscape page.
bool writeColouredPdf(const QString& path, const QList<QColor>& colours, const QList<QSizeF>& sizesMm = {})
{
    // At 72 dots per inch one device unit is one point, so the sizes and positions below are in
    // PDF points.
    QPdfWriter writer(path);
    writer.setResolution(72);
    // Pages beyond the end of sizesMm fall back to A4, so a caller may pass no sizes at all. The
    // orientation stays Portrait throughout; a page becomes landscape only through a size wider
    // than high, such as 297 x 210.
    const auto layoutFor = [&](int i) {
        const QSizeF mm = i < sizesMm.size() ? sizesMm[i] : QSizeF(210, 297);
        return QPageLayout(QPageSize(mm, QPageSize::Millimeter), QPageLayout::Portrait, QMarginsF());
    };
    // The first page comes into being with begin(), so its layout must be set before that. For
    // later pages the layout is set just before newPage(), as a layout applies to the page started
    // after it.
    writer.setPageLayout(layoutFor(0));
    QPainter p;
    if (!p.begin(&writer))
        return false;
    for (int i = 0; i < colours.size(); ++i) {
        if (i > 0) {
            writer.setPageLayout(layoutFor(i));
            writer.newPage();
        }
        const QRect all(0, 0, writer.width(), writer.height());
        // An eighth is left free on each side, about 74 by 105 points on A4. The middle of the
        // page therefore carries the colour, while the corners stay unpainted, which
        // printChosenPages() needs to see whether a printed page has a white ground.
        p.fillRect(all.adjusted(all.width() / 8, all.height() / 8, -all.width() / 8, -all.height() / 8), colours[i]);
        p.drawText(20, 30, u"Seite %1"_qs.arg(i + 1));
    }
    // end() completes the document, and its result tells whether that worked; tests may load the
    // file as soon as this function has returned true.
    return p.end();
}

// Samples the middle of a rendered page, where writeColouredPdf() puts its colour. The picture of
// 100 x 141 pixels has the proportions of A4 (297 / 210 is about 1.41), and pixel (50, 70) is its
// centre.
QColor centreColour(QPdfDocument& doc, int page)
{
    const QImage img = doc.render(page, QSize(100, 141));
    return img.pixelColor(50, 70);
}

// Allows each channel to be off by up to 39, as rendering and colour conversion shift values a
// little, yet keeps the pure colours of the fixtures apart. Alpha is not compared, but an
// unpainted pixel read as transparent black still differs from white in all three channels.
bool similar(const QColor& a, const QColor& b)
{
    return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40 && qAbs(a.blue() - b.blue()) < 40;
}

QString treeText(const QModelIndex& i)
{
    return i.data(Qt::DisplayRole).toString();
}

// Searches depth first, a row before its children and those before the next row, and returns the
// first match. Collapsed branches are searched too, since the model is asked and not the view. An
// invalid index means that no entry has the title.
QModelIndex findTitle(QAbstractItemModel* model, const QString& title, const QModelIndex& parent = {})
{
    for (int r = 0; r < model->rowCount(parent); ++r) {
        const QModelIndex i = model->index(r, 0, parent);
        if (treeText(i) == title)
            return i;
        const QModelIndex inner = findTitle(model, title, i);
        if (inner.isValid())
            return inner;
    }
    return {};
}

// Answers password dialogs as they appear: a password to type, or std::nullopt to cancel.
class PasswordAnswerer : public QObject
{
public:
    explicit PasswordAnswerer(QList<std::optional<QString>> answers) : m_answers(std::move(answers))
    {
        connect(&m_poll, &QTimer::timeout, this, &PasswordAnswerer::poll);
        m_poll.start(10);
    }
    int shown = 0;
    QStringList captions;

private:
    void poll()
    {
        auto* dialog = qobject_cast<PdfPasswordDialog*>(QApplication::activeModalWidget());
        // The mark on the dialog keeps a second tick from answering it again while it is closing.
        // A dialog opened later has no such mark, so it is answered and counted anew.
        if (!dialog || dialog->property("answered").toBool())
            return;
        dialog->setProperty("answered", true);
        ++shown;
        captions << dialog->windowTitle();
        auto* box = dialog->findChild<QDialogButtonBox*>();
        // An exhausted list cancels just as std::nullopt does. A dialog too many thus raises the
        // count, and the test fails on it instead of hanging in a dialog that nobody answers.
        if (m_answers.isEmpty() || !m_answers.first()) {
            if (!m_answers.isEmpty())
                m_answers.removeFirst();
            // The early return matters after a cancel: there is no password to take from the list,
            // and dereferencing an empty optional below would be undefined.
            QTest::mouseClick(box->button(QDialogButtonBox::Cancel), Qt::LeftButton);
            return;
        }
        auto* edit = dialog->findChild<QLineEdit*>(u"editPassword"_qs);
        // The answer is taken off the list as it is typed, so the next dialog gets the next one.
        // Key events go through the line edit like a user's typing, rather than setting its text
        // directly.
        QTest::keyClicks(edit, *m_answers.takeFirst());
        QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
    }

    QList<std::optional<QString>> m_answers;
    QTimer m_poll;
};

} // namespace

// Qt Test runs initTestCase() once, each test once per row of its _data slot, and cleanup() after
// each run. The tests share the fixture files in m_dir, the list in m_messages, the static helper
// program of PdfOutlineReader and the global thread pool; cleanup() brings the last three back to
// a known state.
class tst_PdfViewerPanes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void pageRangeMessages();

    void germanTexts_data();
    void germanTexts();

    void navigationPaneHideAndExpand();
    void navigationPaneIcons();
    void navigationPaneWidthByDragging();

    void outlineReadEveryWay_data();
    void outlineReadEveryWay();
    void outlineCyclesCut_data();
    void outlineCyclesCut();
    void outlineOfNoFileIsNone();
    void outlineBytesRejectDamage_data();
    void outlineBytesRejectDamage();
    void outlineBytesRejectLies();
    void bookmarksLargeOutlineArrivesWhileWindowRuns();
    void bookmarksDropOutlineOfOldDocument_data();
    void bookmarksDropOutlineOfOldDocument();
    void bookmarksDestroyedMidRead();
    void bookmarksStuckHelperStoppedAtOnce_data();
    void bookmarksStuckHelperStoppedAtOnce();
    void bookmarksReadFileOfEngine();
    void bookmarksOfProtectedDocument();
    void bookmarksLoadWhenFirstShown();
    void bookmarksDeepOutlineStaysInView();
    void bookmarksClickGoesToEntry();
    void bookmarksMarkReadingPosition_data();
    void bookmarksMarkReadingPosition();
    void bookmarksMenuActions_data();
    void bookmarksMenuActions();
    void bookmarksHideAfterUseAndTextSize();

    void thumbnailsRenderVisibleFirst();
    void thumbnailsMenuActions_data();
    void thumbnailsMenuActions();
    void thumbnailsClickAndRequests();
    void thumbnailsNoPages();
    void thumbnailsFollowDocumentSwaps();
    void thumbnailsShowTurnedPages();

    void passwordFlow_data();
    void passwordFlow();

    void documentProperties();
    void documentPropertiesFallBackOnFileDates();

    void rotatePagesDialog_data();
    void rotatePagesDialog();

    void pagesToPrint_data();
    void pagesToPrint();
    void printChosenPages();
    void printThroughDialog_data();
    void printThroughDialog();

private:
    // Gives a file's place in the temporary directory whether or not the file exists, so it serves
    // for reading fixtures and for naming output.
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // The directory and all files in it are removed when the test object is destroyed, so no test
    // has to delete its own.
    QTemporaryDir m_dir;
    // Texts of the messages raised during the current test, in order. The hook set in
    // initTestCase() fills it and cleanup() empties it, so a test can compare the whole list.
    QStringList m_messages;
};

void tst_PdfViewerPanes::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The tests compare German wordings, so the German texts are set up before a pane or dialog is
    // built.
    InitializeCxConstantsGerman();
    QVERIFY(writeFile(path(u"outline.pdf"_qs), fiveEntryOutlinePdf()));
    QVERIFY(writeFile(path(u"big-outline.pdf"_qs), bigOutlinePdf()));
    // The outline reader program is built beside the program, not beside the tests.
    QVERIFY(QFileInfo(QStringLiteral(VEXLO_OUTLINE_PROGRAM)).isExecutable());
    PdfOutlineReader::setHelperProgram(QStringLiteral(VEXLO_OUTLINE_PROGRAM));
    QList<QColor> many;
    // Steps of 37 degrees give neighbouring pages clearly different hues.
    // thumbnailsRenderVisibleFirst() computes the colour of page index 59 with the same formula,
    // (59 * 37) % 360 = 23, so the two must be changed together.
    for (int i = 0; i < 60; ++i)
        many << QColor::fromHsv((i * 37) % 360, 200, 220);
    QVERIFY(writeColouredPdf(path(u"many.pdf"_qs), many, QList<QSizeF>(60, QSizeF(70, 99))));
    QVERIFY(writeColouredPdf(path(u"colours.pdf"_qs), {Qt::red, Qt::green, Qt::blue}));
    // Page 2 landscape.
    QVERIFY(writeColouredPdf(path(u"mixed.pdf"_qs), {Qt::red, Qt::green, Qt::blue, Qt::yellow},
                             {QSizeF(210, 297), QSizeF(297, 210), QSizeF(210, 297), QSizeF(210, 297)}));
    // The hook records the text and answers IDOK in the user's place, which lets a test go on
    // after a refused entry and check what was said.
    setMessageDialogHook([this](const MessageDialogRequest& r) {
        m_messages << r.text;
        return IDOK;
    });
}

// Runs after a failed or skipped test too, which a reset at the end of the test itself would not.
// That matters for the helper program: it is static, and two tests replace it, one with an empty
// path and one with a script that never answers.
void tst_PdfViewerPanes::cleanup()
{
    m_messages.clear();
    PdfOutlineReader::setHelperProgram(QStringLiteral(VEXLO_OUTLINE_PROGRAM));
    // Work left in the pool must not carry into the next test.
    QVERIFY(QThreadPool::globalInstance()->waitForDone(30000));
}

// --- Page ranges ------------------------------------------------------------------------------

void tst_PdfViewerPanes::pageRangeMessages()
{
    // Only the OutOfRange message names the valid range, built from the page count; Invalid leaves
    // the given count out, and None gives an empty text.
    QCOMPARE(pageRangeErrorMessage(PageRangeError::Invalid, 10), u"Seitenbreich nicht zulässig"_qs);
    QCOMPARE(pageRangeErrorMessage(PageRangeError::OutOfRange, 10), u"Seitenbreich nicht zulässig (1 - 10)"_qs);
    QCOMPARE(pageRangeErrorMessage(PageRangeError::OutOfRange, 347), u"Seitenbreich nicht zulässig (1 - 347)"_qs);
    QVERIFY(pageRangeErrorMessage(PageRangeError::None, 10).isEmpty());
    QCOMPARE(noPagesText(), u"Keine Seiten vorhanden"_qs);
}

// --- Texts the pane shows ---------------------------------------------------------------------

void tst_PdfViewerPanes::germanTexts_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("expected");
    QTest::newRow("hide") << u"btnNavigationHide"_qs << u"Einklappen"_qs;
    QTest::newRow("expand") << u"btnNavigationExpand"_qs << u"Ausklappen"_qs;
    QTest::newRow("bookmarks page") << u"btnNavigationBookmarks"_qs << u"Lesezeichen"_qs;
    QTest::newRow("thumbnails page") << u"btnNavigationThumbnails"_qs << u"Vorschaubilder"_qs;
    QTest::newRow("expand current button") << u"btnExpandCurrentBookmark"_qs << u"Aktuelles Lesezeichen erweitern"_qs;
    QTest::newRow("collapse all button") << u"btnCollapseAllBookmarks"_qs << u"Alles einklappen"_qs;
    QTest::newRow("thumbnail zoom") << u"ThumbnailsSizeTrackBar"_qs << u"Zoom Vorschaubild"_qs;
    QTest::newRow("menu expand current") << u"actExpandCurrentBookmark"_qs << u"Aktuelles Lesezeichen erweitern"_qs;
    QTest::newRow("menu expand top") << u"actExpandTopLevelBookmarks"_qs << u"Top-Level-Lesezeichen erweitern"_qs;
    QTest::newRow("menu collapse top") << u"actCollapseTopLevelBookmarks"_qs << u"Top-Level-Lesezeichen ausblenden"_qs;
    QTest::newRow("menu hide after use") << u"actHideAfterUse"_qs << u"Nach Gebrauch ausblenden"_qs;
    QTest::newRow("menu text size") << u"BookmarksTextSizeMenu"_qs << u"Textgröße"_qs;
    QTest::newRow("menu large") << u"actLargeTextSize"_qs << u"Groß"_qs;
    QTest::newRow("menu medium") << u"actMediumTextSize"_qs << u"Mittel"_qs;
    QTest::newRow("menu small") << u"actSmallTextSize"_qs << u"Klein"_qs;
    QTest::newRow("item menu") << u"actGoToBookmark"_qs << u"Gehe zu Lesezeichen"_qs;
    QTest::newRow("rotate") << u"actRotatePages"_qs << u"Seite drehen..."_qs;
    QTest::newRow("enlarge") << u"actEnlargePageThumbnails"_qs << u"Vorschaubild der Seite vergrößern"_qs;
    QTest::newRow("reduce") << u"actReducePageThumbnails"_qs << u"Vorschaubild der Seite verkleinern"_qs;
    QTest::newRow("print") << u"actPrintPages"_qs << u"Seite drucken"_qs;
}

// Looks each object up by name in a pane that has no document, so the texts must be there from
// construction on. The names are therefore part of what the pane promises: renaming one fails its
// row.
void tst_PdfViewerPanes::germanTexts()
{
    QFETCH(QString, object);
    QFETCH(QString, expected);
    NavigationPane pane;
    QObject* o = pane.findChild<QObject*>(object);
    QVERIFY2(o, qPrintable(object));
    QString shown;
    // The order of the casts matters: a QMenu is a QWidget as well, so asked last it would yield
    // its tooltip instead of its title. An object of another kind leaves the text empty and fails
    // the comparison.
    if (auto* a = qobject_cast<QAction*>(o))
        shown = a->text();
    else if (auto* m = qobject_cast<QMenu*>(o))
        shown = m->title();
    else if (auto* w = qobject_cast<QWidget*>(o))
        shown = w->toolTip();
    QCOMPARE(shown, expected);
}

// --- Navigation pane --------------------------------------------------------------------------

void tst_PdfViewerPanes::navigationPaneHideAndExpand()
{
    PdfEngine engine;
    engine.load(path(u"outline.pdf"_qs));
    // Beside the page view, as in the viewer: the pane takes the width it asks for.
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    auto* paneOwned = new NavigationPane(&window);
    NavigationPane& pane = *paneOwned;
    row->addWidget(paneOwned);
    row->addWidget(new QWidget(&window), 1);
    pane.setEngine(&engine);
    window.resize(700, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Measured only after the window is exposed, since the layout has given the pane its width by
    // then. It is the width the pane must come back to after being collapsed.
    const int expandedWidth = pane.width();
    QVERIFY(expandedWidth >= pane.pageWidth());
    // Created after the window is shown, so it counts only the changes made below.
    QSignalSpy expanded(&pane, &NavigationPane::expandedChanged);
    QVERIFY(pane.isExpanded());
    QVERIFY(!pane.expandButton()->isVisible());
    QCOMPARE(pane.findChild<QLabel*>(u"NavigationPageCaption"_qs)->text(), u"Lesezeichen"_qs);

    QTest::mouseClick(pane.hideButton(), Qt::LeftButton);
    QVERIFY(!pane.isExpanded());
    QVERIFY(!pane.bookmarksPage()->isVisible());
    QVERIFY(pane.expandButton()->isVisible());
    // The flag and the visibility change at once, but the new width comes from the layout, which
    // runs with the event loop; hence the retrying check here and after expanding.
    QTRY_VERIFY(pane.width() < 60);

    QTest::mouseClick(pane.expandButton(), Qt::LeftButton);
    QVERIFY(pane.isExpanded());
    QVERIFY(pane.bookmarksPage()->isVisible());
    QTRY_COMPARE(pane.width(), expandedWidth);

    // A page button while collapsed opens the pane on that page.
    pane.setExpanded(false);
    QTest::mouseClick(pane.pageButton(NavigationPane::Page::Thumbnails), Qt::LeftButton);
    QVERIFY(pane.isExpanded());
    QCOMPARE(pane.activePage(), NavigationPane::Page::Thumbnails);
    QVERIFY(pane.thumbnailsPage()->isVisible());
    QCOMPARE(pane.findChild<QLabel*>(u"NavigationPageCaption"_qs)->text(), u"Vorschaubilder"_qs);
    // One signal for each real change: the hide button, the expand button, setExpanded(false) and
    // the page button that opened the pane again.
    QCOMPARE(expanded.count(), 4);
}

void tst_PdfViewerPanes::navigationPaneWidthByDragging()
{
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    auto* pane = new NavigationPane(&window);
    row->addWidget(pane);
    row->addWidget(new QWidget(&window), 1);
    window.resize(900, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* grip = pane->findChild<QWidget*>(u"NavigationPaneWidthGrip"_qs);
    QVERIFY(grip && grip->isVisible());
    // Two widths are followed: that of the page and that of the whole pane around it. A drag of 80
    // pixels must add 80 to both, as the rest of the pane keeps its size.
    const int before = pane->pageWidth();
    const int paneBefore = pane->width();
    const QPoint start(2, grip->height() / 2);
    QTest::mousePress(grip, Qt::LeftButton, {}, start);
    // The move is built by hand so that it reports the left button as held and gives a local and a
    // matching global position. Its own button is NoButton because a move neither presses nor
    // releases one.
    QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(80, 0)), grip->mapToGlobal(QPointF(start + QPoint(80, 0))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grip, &move);
    QTest::mouseRelease(grip, Qt::LeftButton, {}, start + QPoint(80, 0));
    QCOMPARE(pane->pageWidth(), before + 80);
    QTRY_COMPARE(pane->width(), paneBefore + 80);
    // Never narrower than a heading's first words, never wider than the limit.
    pane->setPageWidth(10);
    // Widths outside the limits are pulled to the nearer limit rather than ignored: 10 becomes the
    // minimum and 5000 the maximum.
    QCOMPARE(pane->pageWidth(), NavigationPane::kMinPageWidth);
    pane->setPageWidth(5000);
    QCOMPARE(pane->pageWidth(), NavigationPane::kMaxPageWidth);
    pane->setExpanded(false);
    QVERIFY(!grip->isVisible());
}

void tst_PdfViewerPanes::navigationPaneIcons()
{
    NavigationPane pane;
    const QImage bookmarks = pane.pageButton(NavigationPane::Page::Bookmarks)->icon().pixmap(16).toImage();
    const QImage thumbnails = pane.pageButton(NavigationPane::Page::Thumbnails)->icon().pixmap(16).toImage();
    QVERIFY(!bookmarks.isNull());
    QVERIFY(!thumbnails.isNull());
    QVERIFY(bookmarks != thumbnails);
    for (QToolButton* b : {pane.hideButton(), pane.expandButton()})
        QVERIFY2(!b->icon().pixmap(16).isNull(), qPrintable(b->objectName()));

    // Under a dark skin the lines take the light text colour, so they do not vanish on the dark
    // buttons; under a bright one they are dark again.
    auto pixelsNear = [](const QImage& image, QColor colour) {
        // Counts pixels that are nearly opaque and within 39 of the wanted colour in each channel.
        // Faint edge pixels are left out by the alpha test, as their colour is mixed with a
        // transparent ground. ARGB32 gives a known format whatever the pixmap was stored in.
        int count = 0;
        const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < argb.height(); ++y) {
            for (int x = 0; x < argb.width(); ++x) {
                const QColor c = argb.pixelColor(x, y);
                if (c.alpha() > 200 && qAbs(c.red() - colour.red()) < 40 && qAbs(c.green() - colour.green()) < 40
                    && qAbs(c.blue() - colour.blue()) < 40)
                    ++count;
            }
        }
        return count;
    };
    // The two inks lie far apart, 230 against 52 in red, so with a tolerance of 39 no pixel can
    // count for both.
    const QColor darkText(0xe6, 0xe6, 0xe6);
    const QColor drawnInk(0x34, 0x49, 0x5e);
    // Both palettes start from the pane's own, so they differ from it only in the roles set here.
    QPalette dark = pane.palette();
    dark.setColor(QPalette::Button, QColor(0x2d, 0x2d, 0x30));
    dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    dark.setColor(QPalette::ButtonText, darkText);
    QPalette bright = pane.palette();
    bright.setColor(QPalette::Base, Qt::white);
    bright.setColor(QPalette::ButtonText, drawnInk);
    auto* options = pane.bookmarksPage()->findChild<QToolButton*>(u"btnBookmarksOptions"_qs);
    QVERIFY(options);
    // Each round goes to the bright palette and then to the dark one, so from the second button on
    // the change back from dark to bright is covered as well. The icon is fetched again after each
    // change, because a QIcon held from before would still show the old lines.
    for (QToolButton* b : std::initializer_list<QToolButton*>{pane.hideButton(), pane.expandButton(), options}) {
        pane.setPalette(bright);
        QVERIFY2(pixelsNear(b->icon().pixmap(16).toImage(), drawnInk) > 0, qPrintable(b->objectName()));
        pane.setPalette(dark);
        const QImage onDark = b->icon().pixmap(16).toImage();
        QVERIFY2(pixelsNear(onDark, drawnInk) == 0, qPrintable(b->objectName()));
        QVERIFY2(pixelsNear(onDark, darkText) > 0, qPrintable(b->objectName()));
    }
}

// --- Bookmarks --------------------------------------------------------------------------------

// The outline comes out the same whether read by the helper program or from the shown document
// itself; without the helper there is none, as reading it in this process could take the program
// down, and the pane shows it empty.
void tst_PdfViewerPanes::outlineReadEveryWay_data()
{
    // Columns: whether a helper program is set, the route the reader must report, and the outline
    // it must deliver. Without a helper the expected text is empty, not an error.
    QTest::addColumn<bool>("helper");
    QTest::addColumn<int>("via");
    QTest::addColumn<QString>("expected");
    QTest::newRow("helper program") << true << int(PdfOutlineReader::Via::Helper) << QString(kOutlineOfOutlinePdf);
    QTest::newRow("no helper program") << false << int(PdfOutlineReader::Via::NoHelper) << QString();
}

void tst_PdfViewerPanes::outlineReadEveryWay()
{
    QFETCH(bool, helper);
    QFETCH(int, via);
    QFETCH(QString, expected);
    if (!helper)
        PdfOutlineReader::setHelperProgram(QString());
    PdfOutlineReader reader;
    QSignalSpy done(&reader, &PdfOutlineReader::finished);
    reader.read(path(u"outline.pdf"_qs));
    // Checked before the event loop has run again, so read() must settle on its route during the
    // call.
    QCOMPARE(int(reader.via()), via);
    // wait() only notices a signal that comes after it starts. So finished() has to arrive through
    // the event loop even when there is nothing to read; emitted from within read() it would let
    // this time out.
    QVERIFY(done.wait(20000));
    QCOMPARE(describe(done[0][0].value<PdfOutline>()), expected);
    QVERIFY(!reader.isReading());

    QPdfDocument doc;
    QCOMPARE(doc.load(path(u"outline.pdf"_qs)), QPdfDocument::Error::None);
    // Compared with the constant and not with the row's expectation: reading straight from a
    // loaded document does not depend on the helper and gives the full outline in both rows.
    QCOMPARE(describe(PdfOutline::read(doc)), kOutlineOfOutlinePdf);

    // A read replaced by another before it is done is never delivered, even when it ends last.
    done.clear();
    // The large file is asked for first, so its answer would take longer than that of the small
    // one. The short wait after the signal gives a late answer time to show up, and the count of 1
    // then proves that it was dropped.
    reader.read(path(u"big-outline.pdf"_qs));
    reader.read(path(u"outline.pdf"_qs));
    QVERIFY(done.wait(30000));
    QTest::qWait(50);
    QCOMPARE(done.count(), 1);
    QCOMPARE(describe(done[0][0].value<PdfOutline>()), expected);

    // ensureLoaded() waits for the outline, for a caller that needs it at once.
    PdfEngine engine;
    engine.load(path(u"outline.pdf"_qs));
    BookmarksPage page;
    page.setEngine(&engine);
    page.ensureLoaded();
    QVERIFY(page.isLoaded());
    // Via::None is expected, so ensureLoaded() may not start a read in the page's reader. The
    // outline still depends on the helper program: two top-level rows with it, none without.
    QCOMPARE(int(page.reader()->via()), int(PdfOutlineReader::Via::None));
    QCOMPARE(page.view()->model()->rowCount(), expected.isEmpty() ? 0 : 2);

    // A file without outline or that cannot be read gives an empty one, not a failure.
    QVERIFY(writeFile(path(u"broken-outline.pdf"_qs), "%PDF-1.4 nothing else"));
    // The first file is a valid PDF without an outline, the second only starts like one. Both must
    // end in finished() with an empty outline, so a caller needs no separate path for failures.
    // The spy is cleared each round, so done[0] belongs to the current file.
    for (const QString& name : {u"colours.pdf"_qs, u"broken-outline.pdf"_qs}) {
        done.clear();
        reader.read(path(name));
        QVERIFY(done.wait(20000));
        QVERIFY(done[0][0].value<PdfOutline>().isEmpty());
    }
}

// Outline entries that lead back to one met before: pdfium would follow them for ever. The
// pointer that closes the cycle is cut, so each entry comes once.
void tst_PdfViewerPanes::outlineCyclesCut_data()
{
    // Each row supplies the text of two objects and leaves the rest of the document alone. Object
    // numbers follow the position in the list given to buildPdf(), counted from 1, so the last two
    // there are objects 7 and 8.
    QTest::addColumn<QByteArray>("lastEntry"); // object 7, the third top-level entry
    QTest::addColumn<QByteArray>("childOfB");  // object 8, below the second entry
    QTest::addColumn<QString>("expected");
    const QByteArray plainLast = "<< /Title (C) /Parent 4 0 R /Prev 6 0 R /Dest [3 0 R /XYZ 0 842 0] >>";
    const QByteArray plainChild = "<< /Title (D) /Parent 6 0 R /Dest [3 0 R /XYZ 0 842 0] >>";
    const QByteArray nextToFirst = "<< /Title (C) /Parent 4 0 R /Prev 6 0 R /Next 5 0 R /Dest [3 0 R /XYZ 0 842 0] >>";
    const QByteArray childToParent = "<< /Title (D) /Parent 6 0 R /First 6 0 R /Last 6 0 R /Count 1 /Dest [3 0 R /XYZ 0 842 0] >>";
    // The same text is expected in all rows: cutting the pointer that closes a cycle loses no
    // entry. The destinations' top of 842 on a page 842 points high gives y 0.
    const QString all = u"0 A p0 (0,0) z0\n0 B p0 (0,0) z0\n1 D p0 (0,0) z0\n0 C p0 (0,0) z0\n"_qs;
    // The first row is the control without a cycle. In the second, C points on to A, so the top
    // level would start again; in the third, D claims its own parent B as its child, so the walk
    // would go round between two levels.
    QTest::newRow("no cycle") << plainLast << plainChild << all;
    QTest::newRow("last /Next to the first") << nextToFirst << plainChild << all;
    QTest::newRow("child /First to its parent") << plainLast << childToParent << all;
}

void tst_PdfViewerPanes::outlineCyclesCut()
{
    QFETCH(QByteArray, lastEntry);
    QFETCH(QByteArray, childOfB);
    QFETCH(QString, expected);
    const QString file = path(u"cycle.pdf"_qs);
    QVERIFY(writeFile(file, buildPdf({
        "<< /Type /Catalog /Pages 2 0 R /Outlines 4 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] >>",
        "<< /Type /Outlines /First 5 0 R /Last 7 0 R /Count 4 >>",
        "<< /Title (A) /Parent 4 0 R /Next 6 0 R /Dest [3 0 R /XYZ 0 842 0] >>",
        "<< /Title (B) /Parent 4 0 R /Prev 5 0 R /Next 7 0 R /First 8 0 R /Last 8 0 R /Count 1 /Dest [3 0 R /XYZ 0 842 0] >>",
        lastEntry,
        childOfB,
    })));
    PdfOutlineReader reader;
    QSignalSpy done(&reader, &PdfOutlineReader::finished);
    reader.read(file);
    QVERIFY(done.wait(20000));
    QCOMPARE(describe(done[0][0].value<PdfOutline>()), expected);
    // The file itself is left as it was.
    QPdfDocument doc;
    QCOMPARE(doc.load(file), QPdfDocument::Error::None);
    QCOMPARE(doc.pageCount(), 1);
}

// A FIFO or a device would hold its reader for good: there is no outline to read, at once.
void tst_PdfViewerPanes::outlineOfNoFileIsNone()
{
#ifdef Q_OS_UNIX
    // mkfifo() fails on an existing name, hence the check before it. Nothing opens the pipe for
    // writing, so a plain open for reading would block, while /dev/zero opens but never reaches an
    // end. The reader must turn both down and still report an empty outline.
    const QString fifo = path(u"outline-fifo.pdf"_qs);
    if (!QFileInfo::exists(fifo))
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& file : {fifo, QStringLiteral("/dev/zero")}) {
        PdfOutlineReader reader;
        QSignalSpy done(&reader, &PdfOutlineReader::finished);
        reader.read(file);
        QVERIFY2(done.wait(10000), qPrintable(file));
        QVERIFY(done[0][0].value<PdfOutline>().isEmpty());
    }
#else
    QSKIP("FIFOs and /dev/zero are POSIX");
#endif
}

void tst_PdfViewerPanes::outlineBytesRejectDamage_data()
{
    QTest::addColumn<int>("keep");         // bytes kept from the front (-1: all)
    QTest::addColumn<int>("dropTail");     // bytes dropped from the end
    QTest::addColumn<QByteArray>("patch"); // appended
    QTest::addColumn<bool>("accepted");
    QTest::newRow("whole") << -1 << 0 << QByteArray() << true;
    QTest::newRow("empty") << 0 << 0 << QByteArray() << false;
    // The data begins with four raw bytes of mark and a 32-bit count, so eight bytes hold the
    // header and no entry.
    QTest::newRow("header only") << 8 << 0 << QByteArray() << false;
    // After the 8 header bytes the title "Teil 1" takes 4 + 12 bytes and the page 4, which makes
    // 28. The location takes the next 16, up to 44, so a cut at 40 falls inside the first entry's
    // location.
    QTest::newRow("cut in an entry") << 40 << 0 << QByteArray() << false;
    // The data closes with the same four-byte mark it began with; dropping exactly those leaves
    // every entry whole and only the end unconfirmed.
    QTest::newRow("end mark missing") << -1 << 4 << QByteArray() << false;
    QTest::newRow("trailing bytes") << -1 << 0 << QByteArray("x") << false;
}

// What comes back from the helper is taken only when it is a whole outline.
void tst_PdfViewerPanes::outlineBytesRejectDamage()
{
    QFETCH(int, keep);
    QFETCH(int, dropTail);
    QFETCH(QByteArray, patch);
    QFETCH(bool, accepted);
    QPdfDocument doc;
    QCOMPARE(doc.load(path(u"outline.pdf"_qs)), QPdfDocument::Error::None);
    // Starts from the bytes of a real outline and damages them in a fixed order: shorten to the
    // wanted length, drop from the end, then append. The row that changes nothing shows that the
    // outline survives the round trip.
    QByteArray bytes = PdfOutline::read(doc).toBytes();
    if (keep >= 0)
        bytes.truncate(keep);
    bytes.chop(dropTail);
    bytes += patch;
    const std::optional<PdfOutline> back = PdfOutline::fromBytes(bytes);
    // Damage gives std::nullopt, not an empty outline, so a caller can tell bad data from a
    // document without bookmarks.
    QCOMPARE(back.has_value(), accepted);
    if (accepted)
        QCOMPARE(describe(*back), kOutlineOfOutlinePdf);
}

// An entry two levels below its predecessor or a count beyond the data are lies, not an outline.
void tst_PdfViewerPanes::outlineBytesRejectLies()
{
    PdfOutline one;
    one.append(u"A"_qs, 0, {}, 0, 0);
    const QByteArray valid = one.toBytes();
    // The mark is taken from valid data, so this test does not depend on its value.
    const QByteArray magic = valid.left(4);
    QVERIFY(PdfOutline::fromBytes(valid).has_value());
    // Writes one entry by hand in the order of the format: count, title, page, location, zoom,
    // level. The explicit qint32 types and the stream version fix the width of each field; a
    // change to the format in toBytes() has to be followed here.
    const auto forge = [&](qint32 count, qint32 level) {
        QByteArray bytes;
        QDataStream s(&bytes, QIODevice::WriteOnly);
        s.setVersion(QDataStream::Qt_6_4);
        s.writeRawData(magic.constData(), 4);
        s << count << u"A"_qs << qint32(0) << QPointF() << 0.0 << level;
        s.writeRawData(magic.constData(), 4);
        return bytes;
    };
    // The control: forged data with honest numbers is accepted. Only because of this do the
    // refusals below show that the count or the level is to blame and not a wrong layout.
    QVERIFY(PdfOutline::fromBytes(forge(1, 0)).has_value());
    // A first entry has nothing above it, so its level can only be 0; 1 would need a parent and -1
    // does not exist.
    QVERIFY(!PdfOutline::fromBytes(forge(1, 1)).has_value());
    QVERIFY(!PdfOutline::fromBytes(forge(1, -1)).has_value());
    QVERIFY(!PdfOutline::fromBytes(forge(2, 0)).has_value());
    // A count of 2147483647 with a single entry behind it must be turned down by looking at the
    // data, not by first making room for that many entries.
    QVERIFY(!PdfOutline::fromBytes(forge(0x7fffffff, 0)).has_value());
}

// Thousands of entries are read while the window keeps handling its events; the whole tree arrives.
void tst_PdfViewerPanes::bookmarksLargeOutlineArrivesWhileWindowRuns()
{
    // The engine is declared before the page, so it is destroyed after it. The page is given only
    // a pointer, and this order, kept in the other tests too, means that the engine outlives its
    // user.
    PdfEngine engine;
    engine.load(path(u"big-outline.pdf"_qs));
    BookmarksPage page;
    page.setEngine(&engine);
    page.resize(300, 400);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    int ticks = 0;
    QTimer heartbeat;
    // Counts how often the event loop got its turn during the read. With a period of 5 ms, two
    // ticks before the outline arrives are enough to show that the window was not blocked.
    connect(&heartbeat, &QTimer::timeout, this, [&] { ++ticks; });
    heartbeat.start(5);
    page.startLoading();
    QVERIFY(page.isReading());
    QVERIFY(!page.isLoaded());
    // Asked for before the outline is there: done once it is.
    page.expandTopLevelBookmarks();
    QSignalSpy loaded(&page, &BookmarksPage::loaded);
    QVERIFY(loaded.wait(30000));
    QVERIFY2(ticks >= 2, qPrintable(QString::number(ticks)));
    QAbstractItemModel* model = page.view()->model();
    QCOMPARE(model->rowCount(), kParts);
    const QModelIndex lastPart = model->index(kParts - 1, 0);
    QCOMPARE(treeText(lastPart), u"Teil %1"_qs.arg(kParts));
    QVERIFY(page.view()->isExpanded(lastPart));
    const QModelIndex lastSection = model->index(kSections - 1, 0, lastPart);
    const QModelIndex last = model->index(kParagraphs - 1, 0, lastSection);
    QCOMPARE(treeText(last), u"Paragraf %1.%2.%3"_qs.arg(kParts).arg(kSections).arg(kParagraphs));
    QCOMPARE(last.parent(), lastSection);
    // Levels count from 0: part 0, section 1, paragraph 2.
    QCOMPARE(last.data(int(QPdfBookmarkModel::Role::Level)).toInt(), 2);
    int entries = 0;
    // A std::function is used because the lambda calls itself. It visits the children of every row
    // and so also finds entries in branches that the view shows collapsed.
    std::function<void(const QModelIndex&)> count = [&](const QModelIndex& parent) {
        for (int r = 0; r < model->rowCount(parent); ++r) {
            ++entries;
            count(model->index(r, 0, parent));
        }
    };
    count({});
    QCOMPARE(entries, kBigEntries);
    // The reading position's entry is found among them.
    page.setCurrentPage(kBigPages - 1);
    QCOMPARE(page.currentBookmark().parent().parent(), lastPart);
}

void tst_PdfViewerPanes::bookmarksDropOutlineOfOldDocument_data()
{
    // Rows name the way the document goes away while its outline is being read. After two of them
    // a new outline is expected, after the other two none.
    QTest::addColumn<QString>("change");
    QTest::newRow("document closed") << u"close"_qs;
    QTest::newRow("another file loaded") << u"reload"_qs;
    QTest::newRow("another document given") << u"other"_qs;
    QTest::newRow("no document") << u"none"_qs;
}

// A read under way when the document changes never shows its outline.
void tst_PdfViewerPanes::bookmarksDropOutlineOfOldDocument()
{
    QFETCH(QString, change);
    PdfEngine engine;
    engine.load(path(u"big-outline.pdf"_qs));
    PdfEngine other;
    other.load(path(u"outline.pdf"_qs));
    BookmarksPage page;
    page.setEngine(&engine);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.startLoading();
    // The large file keeps the helper busy, and these checks make sure that it really is running.
    // Were the read over already, the rest would test nothing.
    QVERIFY(page.isReading());
    const qint64 pid = page.reader()->helperProcessId();
    QVERIFY(pid > 0);

    if (change == u"close"_qs) {
        engine.close();
    } else if (change == u"reload"_qs) {
        // As the viewer does: the page takes the new document once its first page is shown.
        engine.load(path(u"outline.pdf"_qs));
        // Checked before setEngine(): loading into the engine must itself stop the old read,
        // without the page being told of the new document first.
        QVERIFY(!processExists(pid));
        page.setEngine(&engine);
    } else {
        // For the other two rows the first engine keeps its document open; the page alone changes,
        // to a second engine or to none.
        page.setEngine(change == u"other"_qs ? &other : nullptr);
    }
    // The helper is stopped at once, not left to finish.
    QVERIFY(!processExists(pid));
    const bool expectOutline = change == u"reload"_qs || change == u"other"_qs;
    if (expectOutline)
        QTRY_VERIFY_WITH_TIMEOUT(page.isLoaded(), 20000);
    // Long enough for a late answer of the old helper to have landed and been dropped.
    QTest::qWait(100);
    QCOMPARE(page.isLoaded(), expectOutline);
    // The row count tells the outlines apart: the small one has 2 top-level entries, the large one
    // 40, while both carry "Teil 2" in their second row. A view without a model counts as empty.
    QCOMPARE(page.view()->model() ? page.view()->model()->rowCount() : 0, expectOutline ? 2 : 0);
    if (expectOutline)
        QCOMPARE(treeText(page.view()->model()->index(1, 0)), u"Teil 2"_qs);
}

// Closing the viewer while its outline is read: the helper goes with it.
void tst_PdfViewerPanes::bookmarksDestroyedMidRead()
{
    auto engine = std::make_unique<PdfEngine>();
    engine->load(path(u"big-outline.pdf"_qs));
    auto pane = std::make_unique<NavigationPane>();
    pane->setEngine(engine.get());
    pane->show();
    QVERIFY(QTest::qWaitForWindowExposed(pane.get()));
    pane->bookmarksPage()->startLoading();
    QVERIFY(pane->bookmarksPage()->isReading());
    const qint64 pid = pane->bookmarksPage()->reader()->helperProcessId();
    QVERIFY(pid > 0);
    // The pane goes first, as it was given a plain pointer to the engine and could still use it
    // while being torn down.
    pane.reset();
    engine.reset();
    QVERIFY(!processExists(pid));
    QTest::qWait(50); // a late answer posted for the reader would land now, on nobody
}

void tst_PdfViewerPanes::bookmarksStuckHelperStoppedAtOnce_data()
{
    QTest::addColumn<bool>("destroy");
    QTest::newRow("reader destroyed") << true;
    QTest::newRow("read cancelled") << false;
}

// A helper that never finishes (one that only waits) is killed when its outline is no longer
// wanted, not waited for.
void tst_PdfViewerPanes::bookmarksStuckHelperStoppedAtOnce()
{
#ifdef Q_OS_UNIX
    QFETCH(bool, destroy);
    const QString stuck = path(u"stuck-helper.sh"_qs);
    // exec turns the shell into the sleeping process itself, so the id the reader reports is that
    // of the process that hangs. Without it the shell would have a child, and killing the shell
    // alone would leave that child running.
    QVERIFY(writeFile(stuck, "#!/bin/sh\nexec sleep 60\n"));
    // writeFile() does not make a file executable, and the helper is started as a program.
    QVERIFY(QFile::setPermissions(stuck, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    PdfOutlineReader::setHelperProgram(stuck);
    auto reader = std::make_unique<PdfOutlineReader>();
    reader->read(path(u"outline.pdf"_qs));
    const qint64 pid = reader->helperProcessId();
    QVERIFY(pid > 0);
    // Gives the script time to start, so that it is a running process which gets stopped and not a
    // start that has yet to happen.
    QTest::qWait(300); // started and waiting on the pipe
    QVERIFY(processExists(pid));
    QVERIFY(reader->isReading());
    if (destroy)
        reader.reset();
    else
        reader->cancel();
    // Asked right after the destructor or cancel() returns, without running the event loop. Both
    // must therefore kill the process and wait for its end themselves, long before its 60 seconds
    // are over.
    QVERIFY(!processExists(pid));
#else
    QSKIP("needs a named pipe");
#endif
}

void tst_PdfViewerPanes::bookmarksReadFileOfEngine()
{
    PdfEngine engine;
    NavigationPane pane;
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    BookmarksPage* page = pane.bookmarksPage();
    // The file without an outline stands between two loads of the same file with one. Rows left
    // over from the document before would show in the second round, and a page that took a known
    // path for already read would stay empty in the third.
    const struct { QString file; int rows; } loads[] = {{u"outline.pdf"_qs, 2}, {u"colours.pdf"_qs, 0}, {u"outline.pdf"_qs, 2}};
    for (const auto& load : loads) {
        engine.load(path(load.file));
        // The engine is the same object in each round, so an unchanged pointer must not be taken
        // for an unchanged document.
        pane.setEngine(&engine);
        page->startLoading();
        // The route is checked each time, so no round can pass by reading the outline from the
        // open document.
        QCOMPARE(int(page->reader()->via()), int(PdfOutlineReader::Via::Helper));
        QTRY_VERIFY_WITH_TIMEOUT(page->isLoaded(), 20000);
        QCOMPARE(page->view()->model()->rowCount(), load.rows);
    }
}

// The reader opens the file itself: with the password the user gave for the shown document.
void tst_PdfViewerPanes::bookmarksOfProtectedDocument()
{
    // This document is supplied with the tests, not written by initTestCase().
    const QString file = QStringLiteral(VEXLO_TEST_DATA "/protected-outline.pdf");
    PdfEngine engine;
    engine.load(file, u"kalvung"_qs);
    BookmarksPage page;
    page.setEngine(&engine);
    page.startLoading();
    QVERIFY(page.isReading());
    QTRY_VERIFY_WITH_TIMEOUT(page.isLoaded(), 20000);
    QCOMPARE(page.view()->model()->rowCount(), 1);
    QCOMPARE(treeText(page.view()->model()->index(0, 0)), u"Geschuetzter Teil"_qs);

    // Without the password there is nothing to read.
    PdfOutlineReader reader;
    QSignalSpy done(&reader, &PdfOutlineReader::finished);
    // With a wrong password the reader reports an empty outline through the same signal as
    // otherwise; it neither asks the user nor leaves the read open.
    reader.read(file, u"falsch"_qs);
    QVERIFY(done.wait(20000));
    QVERIFY(done[0][0].value<PdfOutline>().isEmpty());
}

void tst_PdfViewerPanes::bookmarksLoadWhenFirstShown()
{
    PdfEngine engine;
    engine.load(path(u"outline.pdf"_qs));
    BookmarksPage page;
    page.setEngine(&engine);
    // Giving a document to a hidden page starts no read. That is left to the first showing, so a
    // pane that stays closed costs nothing.
    QVERIFY(!page.isLoaded());
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QTRY_VERIFY(page.isLoaded());
    QAbstractItemModel* model = page.view()->model();
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(treeText(model->index(0, 0)), u"Teil 1"_qs);
    QCOMPARE(model->rowCount(model->index(0, 0)), 2);
    QCOMPARE(treeText(model->index(0, 0, model->index(0, 0))), u"§ 1"_qs);
    // Headings cut off by the narrow pane are shown whole as a tooltip.
    QCOMPARE(model->index(1, 0).data(Qt::ToolTipRole).toString(), u"Teil 2"_qs);
    // Below the top, with the headings above it.
    QCOMPARE(model->index(0, 0, model->index(0, 0)).data(Qt::ToolTipRole).toString(), u"Teil 1 \u203a § 1"_qs);

    // Another document given while hidden is read once the page is shown again.
    page.hide();
    engine.load(path(u"colours.pdf"_qs));
    page.setEngine(&engine);
    // The old outline no longer counts once another document is set, even though the new one has
    // not been read yet.
    QVERIFY(!page.isLoaded());
    page.show();
    QTRY_VERIFY(page.isLoaded());
    QCOMPARE(page.view()->model()->rowCount(), 0);
    // A closed document's outline goes at once.
    engine.load(path(u"outline.pdf"_qs));
    page.setEngine(&engine);
    QTRY_VERIFY(page.isLoaded());
    engine.close();
    // Closing the engine takes effect on the page without a call to it and without the event loop.
    // The view keeps a model, only an empty one, so the row count can still be asked for.
    QVERIFY(!page.isLoaded());
    QCOMPARE(page.view()->model()->rowCount(), 0);
    // ensureLoaded() reads at once, for a caller that knows the first page is on screen.
    page.hide();
    engine.load(path(u"outline.pdf"_qs));
    page.setEngine(&engine);
    // The page is hidden here, so no read would start by itself; the outline is there when the
    // call returns.
    page.ensureLoaded();
    QVERIFY(page.isLoaded());
    QCOMPARE(page.view()->model()->rowCount(), 2);
}

// An outline hundreds of levels deep: its deepest entries still stand in the pane, not indented
// out of sight; a shallow one keeps the style's indentation.
void tst_PdfViewerPanes::bookmarksDeepOutlineStaysInView()
{
    std::vector<FixtureOutlineEntry> chain{FixtureOutlineEntry("Ebene 300", 0)};
    // Built from the deepest entry outwards, since an entry receives its finished children on
    // construction. Each turn wraps the chain so far in one new entry, and after level 1 the list
    // holds a single top-level entry with 299 levels below it.
    for (int level = 299; level >= 1; --level)
        chain = {FixtureOutlineEntry("Ebene " + QByteArray::number(level), 0, std::move(chain))};
    const QString file = path(u"deep-outline.pdf"_qs);
    QVERIFY(writeFile(file, outlinePdf(1, chain)));
    for (const QString& name : {file, path(u"outline.pdf"_qs)}) {
        PdfEngine engine;
        engine.load(name);
        BookmarksPage page;
        page.setEngine(&engine);
        page.resize(250, 400);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTRY_VERIFY_WITH_TIMEOUT(page.isLoaded(), 20000);
        QTreeView* tree = page.view();
        tree->expandAll();
        QModelIndex deepest = tree->model()->index(0, 0);
        // Follows the first child at each level down to an entry without children.
        while (tree->model()->rowCount(deepest) > 0)
            deepest = tree->model()->index(0, 0, deepest);
        tree->scrollTo(deepest);
        const QRect row = tree->visualRect(deepest);
        // At an indentation of, say, 20 pixels a level, the deepest row would start near 300 * 20
        // = 6000 pixels in a pane 250 wide. Its left edge must lie in the left half of the
        // viewport, so that some of the title can be read.
        QVERIFY2(row.left() < tree->viewport()->width() / 2, qPrintable(QString::number(row.left())));
        if (name != file)
            QCOMPARE(tree->indentation(), tree->style()->pixelMetric(QStyle::PM_TreeViewIndentation, nullptr, tree));
    }
}

void tst_PdfViewerPanes::bookmarksClickGoesToEntry()
{
    PdfEngine engine;
    engine.load(path(u"outline.pdf"_qs));
    BookmarksPage page;
    page.setEngine(&engine);
    page.resize(300, 400);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.expandTopLevelBookmarks(); // before the outline is there: done when it arrives
    QTRY_VERIFY(page.isLoaded());
    QSignalSpy spy(&page, &BookmarksPage::bookmarkActivated);
    // Found in the model, but a click needs a row on screen: "§ 3" has one only because its parent
    // was expanded on arrival.
    const QModelIndex s3 = findTitle(page.view()->model(), u"§ 3"_qs);
    QVERIFY(s3.isValid());
    QTest::mouseClick(page.view()->viewport(), Qt::LeftButton, {}, page.view()->visualRect(s3).center());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy[0][0].toInt(), 4);
    QCOMPARE(spy[0][1].toPointF(), QPointF(50, 842 - 600)); // points from the page's top left
    QCOMPARE(spy[0][2].toReal(), 2.0);

    // Return on the entry with the focus, once.
    page.view()->setFocus();
    // Making an entry current is not the same as going to it: the count rises by exactly one, and
    // only through the Return key that follows.
    page.view()->setCurrentIndex(findTitle(page.view()->model(), u"§ 2"_qs));
    QTest::keyClick(page.view(), Qt::Key_Return);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy[1][0].toInt(), 2);
    spy.clear();

    // "Gehe zu Lesezeichen" on the entry under the mouse.
    const QModelIndex s1 = findTitle(page.view()->model(), u"§ 1"_qs);
    page.view()->setCurrentIndex(s1);
    // The action works on the view's current entry, so setting that index stands in for the right
    // click that would do so.
    page.findChild<QAction*>(u"actGoToBookmark"_qs)->trigger();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy[0][0].toInt(), 1);
}

// The marked entry is the last one that starts on or before the page being read. On index 2 that
// is "§ 2", on 3 "Teil 2"; index 40 lies behind all entries and keeps the last one, and -1 lies
// before them all and marks none.
void tst_PdfViewerPanes::bookmarksMarkReadingPosition_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("marked");
    QTest::newRow("first page") << 0 << u"Teil 1"_qs;
    QTest::newRow("section page") << 2 << u"§ 2"_qs;
    QTest::newRow("second part") << 3 << u"Teil 2"_qs;
    QTest::newRow("last") << 4 << u"§ 3"_qs;
    QTest::newRow("beyond last entry") << 40 << u"§ 3"_qs;
    QTest::newRow("none") << -1 << QString();
}

void tst_PdfViewerPanes::bookmarksMarkReadingPosition()
{
    QFETCH(int, page);
    QFETCH(QString, marked);
    PdfEngine engine;
    engine.load(path(u"outline.pdf"_qs));
    BookmarksPage bookmarks;
    bookmarks.setEngine(&engine);
    // Set before the outline is read: the mark must follow once it is.
    bookmarks.setCurrentPage(page);
    bookmarks.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bookmarks));
    QTRY_VERIFY(bookmarks.isLoaded());
    // Without a mark the index is invalid and treeText() gives an empty text, so the row "none"
    // passes through the same comparison.
    QCOMPARE(treeText(bookmarks.currentBookmark()), marked);
    if (!marked.isEmpty()) {
        QCOMPARE(treeText(bookmarks.view()->currentIndex()), marked);
        // The marked entry is both current and selected. Without a mark there must be no selection
        // at all, so the pane does not point to a wrong place.
        QVERIFY(bookmarks.view()->selectionModel()->isSelected(bookmarks.view()->currentIndex()));
    } else {
        QVERIFY(!bookmarks.view()->selectionModel()->hasSelection());
    }
}

// Expanding the current entry opens only its own branch, "Teil 1", and leaves "Teil 2" closed; the
// top-level actions treat both alike. The rows for collapsing start expanded, as they would
// otherwise find nothing to do.
void tst_PdfViewerPanes::bookmarksMenuActions_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("startExpanded");
    QTest::addColumn<bool>("teil1");
    QTest::addColumn<bool>("teil2");
    // The reading position is page 2 ("§ 2" below "Teil 1").
    QTest::newRow("expand current") << u"actExpandCurrentBookmark"_qs << false << true << false;
    QTest::newRow("expand current button") << u"btnExpandCurrentBookmark"_qs << false << true << false;
    QTest::newRow("expand top level") << u"actExpandTopLevelBookmarks"_qs << false << true << true;
    QTest::newRow("collapse top level") << u"actCollapseTopLevelBookmarks"_qs << true << false << false;
    QTest::newRow("collapse all button") << u"btnCollapseAllBookmarks"_qs << true << false << false;
}

void tst_PdfViewerPanes::bookmarksMenuActions()
{
    QFETCH(QString, action);
    QFETCH(bool, startExpanded);
    QFETCH(bool, teil1);
    QFETCH(bool, teil2);
    PdfEngine engine;
    engine.load(path(u"outline.pdf"_qs));
    BookmarksPage page;
    page.setEngine(&engine);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QTRY_VERIFY(page.isLoaded());
    page.setCurrentPage(2);
    QTreeView* view = page.view();
    if (startExpanded)
        view->expandAll();
    // A row names either an action or a tool button. Actions are triggered and buttons clicked, so
    // a button that is disabled or not connected is caught as well. An unknown name fails instead
    // of passing without any effect.
    if (auto* a = page.findChild<QAction*>(action))
        a->trigger();
    else if (auto* b = page.findChild<QToolButton*>(action))
        QTest::mouseClick(b, Qt::LeftButton);
    else
        QFAIL(qPrintable(action));
    QCOMPARE(view->isExpanded(view->model()->index(0, 0)), teil1);
    QCOMPARE(view->isExpanded(view->model()->index(1, 0)), teil2);
}

void tst_PdfViewerPanes::bookmarksHideAfterUseAndTextSize()
{
    PdfEngine engine;
    engine.load(path(u"outline.pdf"_qs));
    NavigationPane pane;
    pane.setEngine(&engine);
    pane.resize(320, 400);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    BookmarksPage* page = pane.bookmarksPage();
    QTRY_VERIFY(page->isLoaded());
    QTreeView* view = page->view();
    const QModelIndex teil2 = view->model()->index(1, 0);

    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(teil2).center());
    QVERIFY(pane.isExpanded()); // the option is off at first

    page->findChild<QAction*>(u"actHideAfterUse"_qs)->trigger();
    QVERIFY(page->hideAfterUse());
    // Watches the pane's signal, not that of the page, so it also shows that the pane passes the
    // activation on. Created after the first click, it counts the second alone.
    QSignalSpy went(&pane, &NavigationPane::bookmarkActivated);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(teil2).center());
    QCOMPARE(went.count(), 1);
    QCOMPARE(went[0][0].toInt(), 3);
    // With the option on, going to an entry and collapsing the pane belong to the same click: the
    // target is reported and the pane is closed when the click returns.
    QVERIFY(!pane.isExpanded());

    // The size at the start serves as the medium one. Only the order of the three sizes is
    // checked, as the actual values depend on the system font.
    const qreal medium = view->font().pointSizeF();
    page->findChild<QAction*>(u"actLargeTextSize"_qs)->trigger();
    const qreal large = view->font().pointSizeF();
    page->findChild<QAction*>(u"actSmallTextSize"_qs)->trigger();
    const qreal small = view->font().pointSizeF();
    QVERIFY(large > medium);
    QVERIFY(small < medium);
    QCOMPARE(page->textSize(), BookmarksPage::TextSize::Small);
    QVERIFY(page->findChild<QAction*>(u"actSmallTextSize"_qs)->isChecked());
    QVERIFY(!page->findChild<QAction*>(u"actLargeTextSize"_qs)->isChecked());
}

// --- Thumbnails -------------------------------------------------------------------------------

void tst_PdfViewerPanes::thumbnailsRenderVisibleFirst()
{
    PdfEngine engine;
    engine.load(path(u"many.pdf"_qs));
    ThumbnailsPage page;
    page.setThumbnailSize(90);
    page.resize(160, 320);
    // The worker takes thumbnails in the order asked, so they arrive in that order.
    QSignalSpy started(&engine, &PdfEngine::thumbnailRendered);
    page.setEngine(&engine);
    QTRY_VERIFY(!page.isRendering());
    QCOMPARE(started.count(), 0); // nothing while hidden

    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QTRY_VERIFY(started.count() > 0);
    QTRY_VERIFY(!page.isRendering());
    const QList<int> visible = page.visiblePages();
    QVERIFY(!visible.isEmpty());
    QVERIFY(visible.size() < 10);
    QVERIFY(started.count() >= visible.size());
    QList<int> first;
    for (int i = 0; i < visible.size(); ++i)
        first << started[i][0].toInt();
    // The first results must be the visible pages in the order they stand on screen. Any
    // neighbours rendered ahead come after them.
    QCOMPARE(first, visible);
    // Beyond the visible ones only a screenful of neighbours, never the whole document.
    for (const QList<QVariant>& s : started)
        QVERIFY(s[0].toInt() <= visible.last() + visible.size());
    // The document has 60 pages, so fewer results than that show that the rest was not rendered.
    QVERIFY(started.count() < 60);

    // Scrolling to the end asks for the pages now on screen first.
    started.clear();
    page.view()->scrollToBottom();
    QTRY_VERIFY(started.count() > 0);
    QTRY_VERIFY(!page.isRendering());
    const QList<int> bottom = page.visiblePages();
    QVERIFY(bottom.contains(59));
    // After the jump to the end the first page now visible must come first, so neighbours still
    // wanted from the old position may not go ahead of it.
    QCOMPARE(started[0][0].toInt(), bottom.first());
    for (int p : bottom) {
        const QModelIndex i = page.view()->model()->index(p, 0);
        QVERIFY(!i.data(Qt::DecorationRole).value<QPixmap>().isNull());
    }
    // The thumbnail is the page's picture: the middle has the page's colour.
    const QImage img = page.view()->model()->index(59, 0).data(Qt::DecorationRole).value<QPixmap>().toImage();
    // The middle of the picture lies inside the coloured area and must have the hue that
    // initTestCase() gave the last page, 2183 % 360 = 23.
    QVERIFY(similar(img.pixelColor(img.width() / 2, img.height() / 2), QColor::fromHsv((59 * 37) % 360, 200, 220)));
}

void tst_PdfViewerPanes::thumbnailsMenuActions_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("startSize");
    QTest::addColumn<int>("endSize");
    // One step of the menu changes the size by 30: 120 becomes 150 or 90. The rows at the limits
    // expect the size to stay as it is.
    QTest::newRow("enlarge") << u"actEnlargePageThumbnails"_qs << 120 << 150;
    QTest::newRow("reduce") << u"actReducePageThumbnails"_qs << 120 << 90;
    QTest::newRow("enlarge at largest") << u"actEnlargePageThumbnails"_qs << ThumbnailsPage::kMaxSize
                                        << ThumbnailsPage::kMaxSize;
    QTest::newRow("reduce at smallest") << u"actReducePageThumbnails"_qs << ThumbnailsPage::kMinSize
                                        << ThumbnailsPage::kMinSize;
}

void tst_PdfViewerPanes::thumbnailsMenuActions()
{
    QFETCH(QString, action);
    QFETCH(int, startSize);
    QFETCH(int, endSize);
    PdfEngine engine;
    engine.load(path(u"many.pdf"_qs));
    ThumbnailsPage page;
    page.setEngine(&engine);
    page.resize(200, 300);
    page.setThumbnailSize(startSize);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QTRY_VERIFY(!page.isRendering());
    auto* a = page.contextMenu()->findChild<QAction*>(action);
    QVERIFY(a);
    // An action that could change nothing is disabled. It is still triggered below, and the size
    // must keep to its limit all the same.
    QCOMPARE(a->isEnabled(), startSize != endSize);
    // Created after the first rendering has finished, so it sees only what the change of size
    // brings about.
    QSignalSpy started(&engine, &PdfEngine::thumbnailRendered);
    a->trigger();
    QCOMPARE(page.thumbnailSize(), endSize);
    // The slider counts in steps, not in pixels, so its value times kSizeStep gives the size. It
    // must follow a change made through the menu.
    QCOMPARE(page.sizeSlider()->value() * ThumbnailsPage::kSizeStep, endSize);
    if (startSize != endSize) {
        // The visible pages are rendered again at the new size.
        QTRY_VERIFY(started.count() > 0);
        // Rendered for the screen's pixels, shown at the chosen size.
        const QSize s = started[0][1].toSize();
        // The longer side decides. On a screen with two pixels to the point, size 150 is rendered
        // 300 pixels long, and the pixmap, carrying that ratio, still measures 150 in the view.
        QCOMPARE(qMax(s.width(), s.height()), qRound(endSize * page.devicePixelRatioF()));
        QTRY_VERIFY(!page.isRendering());
        const QPixmap pm = page.view()->model()->index(page.visiblePages().first(), 0)
                               .data(Qt::DecorationRole).value<QPixmap>();
        const QSizeF shown = pm.deviceIndependentSize();
        QCOMPARE(qRound(qMax(shown.width(), shown.height())), endSize);
    }
    // The slider moves the size the same way.
    page.sizeSlider()->setValue(ThumbnailsPage::kMinSize / ThumbnailsPage::kSizeStep + 1);
    // Converts the other way: a slider value one above the smallest gives a size one step above
    // kMinSize.
    QCOMPARE(page.thumbnailSize(), ThumbnailsPage::kMinSize + ThumbnailsPage::kSizeStep);
}

void tst_PdfViewerPanes::thumbnailsClickAndRequests()
{
    PdfEngine engine;
    engine.load(path(u"many.pdf"_qs));
    ThumbnailsPage page;
    page.setEngine(&engine);
    page.setThumbnailSize(60);
    page.resize(260, 400);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QListView* view = page.view();

    QSignalSpy activated(&page, &ThumbnailsPage::pageActivated);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(2, 0)).center());
    QCOMPARE(activated.count(), 1);
    QCOMPARE(activated[0][0].toInt(), 2);
    view->setFocus();
    view->setCurrentIndex(view->model()->index(3, 0));
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(activated.count(), 2);
    QCOMPARE(activated[1][0].toInt(), 3);

    page.setCurrentPage(4);
    // The mark for the page being read follows setCurrentPage(). A click only reports a page
    // through pageActivated, which is why page index 2, clicked above, is found unmarked further
    // down.
    QVERIFY(view->model()->index(4, 0).data(ThumbnailModel::CurrentRole).toBool());
    // The page being read is brought into view, also when it was set while the page was hidden.
    page.hide();
    page.setCurrentPage(50);
    page.show();
    QTRY_VERIFY(page.visiblePages().contains(50));
    page.setCurrentPage(4);
    QTRY_VERIFY(page.visiblePages().contains(4));
    QVERIFY(!view->model()->index(2, 0).data(ThumbnailModel::CurrentRole).toBool());

    QSignalSpy print(&page, &ThumbnailsPage::printPagesRequested);
    QSignalSpy rotate(&page, &ThumbnailsPage::rotatePagesRequested);
    view->selectionModel()->clearSelection();
    // Selected in the order 3, 1 on purpose: the request must list the pages in document order,
    // whatever order they were picked in.
    view->selectionModel()->select(view->model()->index(3, 0), QItemSelectionModel::Select);
    view->selectionModel()->select(view->model()->index(1, 0), QItemSelectionModel::Select);
    page.contextMenu()->findChild<QAction*>(u"actPrintPages"_qs)->trigger();
    QCOMPARE(print.count(), 1);
    QCOMPARE(print[0][0].value<QList<int>>(), (QList<int>{1, 3}));
    // Without a selection, the page being read.
    view->selectionModel()->clearSelection();
    page.contextMenu()->findChild<QAction*>(u"actPrintPages"_qs)->trigger();
    QCOMPARE(print[1][0].value<QList<int>>(), QList<int>{4});
    page.contextMenu()->findChild<QAction*>(u"actRotatePages"_qs)->trigger();
    QCOMPARE(rotate.count(), 1);
}

void tst_PdfViewerPanes::thumbnailsNoPages()
{
    QVERIFY(writeFile(path(u"broken.pdf"_qs), "not a PDF at all"));
    PdfEngine engine;
    // The failed load throws and leaves the engine without a document. It must still be usable:
    // the page accepts it, shows the notice, and the same engine then opens a good file.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, engine.load(path(u"broken.pdf"_qs)));
    ThumbnailsPage page;
    page.setEngine(&engine);
    page.show();
    auto* label = page.findChild<QLabel*>(u"ThumbnailsNoPages"_qs);
    QVERIFY(label->isVisible());
    QCOMPARE(label->text(), u"Keine Seiten vorhanden"_qs);
    QVERIFY(!page.contextMenu()->findChild<QAction*>(u"actPrintPages"_qs)->isEnabled());
    // A document shows its pages.
    engine.load(path(u"colours.pdf"_qs));
    page.setEngine(&engine);
    QVERIFY(!label->isVisible());
    QVERIFY(page.view()->isVisible());
    QCOMPARE(page.view()->model()->rowCount(), 3);
}

void tst_PdfViewerPanes::thumbnailsFollowDocumentSwaps()
{
    // The engine opens new documents while thumbnails of the old one are queued or rendering: none
    // of the old ones may land among the new document's pages.
    PdfEngine engine;
    ThumbnailsPage page;
    page.setThumbnailSize(ThumbnailsPage::kMaxSize); // slow renders widen the window for a race
    page.resize(900, 900);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QSignalSpy started(&engine, &PdfEngine::thumbnailRendered);
    QSignalSpy asked(&engine, &PdfEngine::thumbnailsBusyChanged);
    // Even rounds load the three coloured pages, odd ones the sixty. Every third round also closes
    // the document, so the changes cover replacing and closing alike.
    for (int round = 0; round < 15; ++round) {
        engine.load(path(round % 2 ? u"many.pdf"_qs : u"colours.pdf"_qs));
        page.setEngine(&engine);
        asked.clear();
        // The spy is cleared after the document is set, so the loop goes on only once the engine
        // has reported new activity. The few milliseconds after that let a rendering get under way
        // before the next change.
        QTRY_VERIFY(!asked.isEmpty()); // thumbnails of this document are on their way
        QTest::qWait(5);
        if (round % 3 == 0)
            engine.close(); // mid-render
    }
    QVERIFY(started.count() > 0);
    // After all that the page shows the document's own pictures.
    engine.load(path(u"colours.pdf"_qs));
    page.setEngine(&engine);
    QTRY_VERIFY(!page.isRendering());
    QCOMPARE(page.view()->model()->rowCount(), 3);
    const auto thumbnail = [&] {
        return page.view()->model()->index(0, 0).data(Qt::DecorationRole).value<QPixmap>().toImage();
    };
    QTRY_VERIFY(!thumbnail().isNull());
    const QImage shown = thumbnail();
    // Page 1 of many.pdf is a paler red, about (220, 47, 47). It is off by 47 in green and blue,
    // more than similar() allows, so a picture left from the other document would not pass for
    // this one.
    QVERIFY(similar(shown.pixelColor(shown.width() / 2, shown.height() / 2), Qt::red));
    page.setEngine(nullptr);
    QCOMPARE(page.view()->model()->rowCount(), 0);
}

void tst_PdfViewerPanes::thumbnailsShowTurnedPages()
{
    // A page with its top half dark: turned by 90 degrees the dark half is on the right.
    const QString file = path(u"halves.pdf"_qs);
    {
        // The block ends the painter and then the writer, so the file is complete before the
        // engine opens it below.
        QPdfWriter writer(file);
        writer.setResolution(72);
        writer.setPageLayout(QPageLayout(QPageSize(QSizeF(100, 200), QPageSize::Point), QPageLayout::Portrait,
                                         QMarginsF()));
        QPainter p(&writer);
        p.fillRect(QRect(0, 0, writer.width(), writer.height()), Qt::white);
        p.fillRect(QRect(0, 0, writer.width(), writer.height() / 2), Qt::black);
    }
    PdfEngine engine;
    engine.load(file);
    ThumbnailsPage page;
    page.setEngine(&engine);
    page.setThumbnailSize(120);
    page.resize(200, 300);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const QModelIndex index = page.view()->model()->index(0, 0);
    // Reads the picture from the model anew on each call, as the index stays the same while its
    // picture is dropped and rendered again.
    const auto thumbnail = [&] { return index.data(Qt::DecorationRole).value<QPixmap>().toImage(); };
    QTRY_VERIFY(!thumbnail().isNull());
    QImage upright = thumbnail();
    QVERIFY(upright.height() > upright.width());
    // A quarter of the way down lies in the middle of the dark half.
    QVERIFY(upright.pixelColor(upright.width() / 2, upright.height() / 4).lightness() < 60);

    page.setPageRotation(0, 90);
    QCOMPARE(page.pageRotation(0), 90);
    QVERIFY(thumbnail().isNull()); // the upright picture no longer stands for the page
    QTRY_VERIFY(!thumbnail().isNull());
    const QImage turned = thumbnail();
    QVERIFY(turned.width() > turned.height());
    // A clockwise quarter turn brings the top edge to the right. Looking at both sides shows the
    // direction too: a turn the other way would have the dark half on the left and fail both
    // checks.
    QVERIFY(turned.pixelColor(turned.width() * 3 / 4, turned.height() / 2).lightness() < 60);
    QVERIFY(turned.pixelColor(turned.width() / 4, turned.height() / 2).lightness() > 200);

    // Angles are brought into the range of one full turn: -270 + 360 = 90. As that is the rotation
    // already set, the picture must stay and not be thrown away for an equal one.
    page.setPageRotation(0, -270); // the same as 90
    QCOMPARE(page.pageRotation(0), 90);
    QVERIFY(!thumbnail().isNull());
}

// --- Password ---------------------------------------------------------------------------------

void tst_PdfViewerPanes::passwordFlow_data()
{
    // Columns: the file, the answers given dialog by dialog, the outcome, how many password
    // dialogs appear and how many of them are followed by the message about a wrong password.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QList<std::optional<QString>>>("answers");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<int>("dialogs");
    QTest::addColumn<int>("wrongMessages");
    // An empty optional, which PasswordAnswerer takes as the order to press Cancel.
    const std::optional<QString> cancel;
    QTest::newRow("right at once") << u"protected.pdf"_qs << QList<std::optional<QString>>{u"kalvung"_qs}
                                   << int(PdfOpenOutcome::Opened) << 1 << 0;
    QTest::newRow("wrong then right")
        << u"protected.pdf"_qs << QList<std::optional<QString>>{u"falsch"_qs, u"kalvung"_qs}
        << int(PdfOpenOutcome::Opened) << 2 << 1;
    QTest::newRow("cancel") << u"protected.pdf"_qs << QList<std::optional<QString>>{cancel}
                            << int(PdfOpenOutcome::Cancelled) << 1 << 0;
    QTest::newRow("wrong twice then cancel")
        << u"protected.pdf"_qs << QList<std::optional<QString>>{u"a"_qs, u"b"_qs, cancel}
        << int(PdfOpenOutcome::Cancelled) << 3 << 2;
    QTest::newRow("not protected") << u"outline.pdf"_qs << QList<std::optional<QString>>{}
                                   << int(PdfOpenOutcome::Opened) << 0 << 0;
    QTest::newRow("not a PDF") << u"broken.pdf"_qs << QList<std::optional<QString>>{}
                               << int(PdfOpenOutcome::Failed) << 0 << 0;
}

void tst_PdfViewerPanes::passwordFlow()
{
    QFETCH(QString, file);
    QFETCH(QList<std::optional<QString>>, answers);
    QFETCH(int, outcome);
    QFETCH(int, dialogs);
    QFETCH(int, wrongMessages);
    QVERIFY(writeFile(path(u"broken.pdf"_qs), "not a PDF at all"));
    const QString fileName = file == u"protected.pdf"_qs ? QString::fromUtf8(VEXLO_TEST_DATA "/protected.pdf")
                                                         : path(file);
    QPdfDocument doc;
    // A password left from an earlier document must not open this one.
    doc.setPassword(u"kalvung"_qs);
    // Must exist before the next call, which returns only after the last dialog is closed; the
    // answerer works from within that dialog's event loop.
    PasswordAnswerer answerer(answers);
    const PdfOpenOutcome result = openPdfWithPassword(&doc, fileName);
    QCOMPARE(int(result), outcome);
    QCOMPARE(answerer.shown, dialogs);
    for (const QString& c : answerer.captions)
        QCOMPARE(c, u"Passwort eingeben"_qs);
    // One message for each wrong password and none for a cancel, so three dialogs of which the
    // last is cancelled give two messages.
    QCOMPARE(m_messages.count(), wrongMessages);
    for (const QString& m : m_messages)
        QCOMPARE(m, u"The password you supplied is not correct."_qs);
    if (result == PdfOpenOutcome::Opened) {
        QCOMPARE(doc.status(), QPdfDocument::Status::Ready);
        QVERIFY(doc.pageCount() > 0);
    } else {
        // A cancelled or failed opening leaves the document without pages, so a caller cannot go
        // on with half a document.
        QCOMPARE(doc.pageCount(), 0);
    }
}

// --- Document properties ----------------------------------------------------------------------

void tst_PdfViewerPanes::documentProperties()
{
    const QString file = path(u"info.pdf"_qs);
    // The objects are numbered from 1 by position, so the information dictionary is object 5,
    // which the trailer entry names. The two pages are A4 upright and on its side, so the page
    // size shown tells which of them the dialog looked at.
    const QByteArray pdf = buildPdf({"<< /Type /Catalog /Pages 2 0 R >>",
                                     "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
                                     "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595.276 841.89] >>",
                                     "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 841.89 595.276] >>",
                                     "<< /Title (Bauordnung) /Author (Vexlo Test) /Subject (Landeskalvung) "
                                     "/Keywords (Bau, Ordnung) /Creator (Testgenerator) /Producer (Handarbeit) "
                                     "/CreationDate (D:20240305143000Z) /ModDate (D:20240406091500Z) >>"},
                                    "/Info 5 0 R", "1.5");
    QVERIFY(writeFile(file, pdf));
    QPdfDocument doc;
    QCOMPARE(doc.load(file), QPdfDocument::Error::None);
    // The last argument is the current page counted from 0, here the landscape one.
    DocumentPropertiesDialog dialog(&doc, file, 1);
    QCOMPARE(dialog.windowTitle(), u"Dokumenteigenschaften"_qs);
    // The dates in the file end in Z, that is UTC, while the dialog shows local time. Converting
    // the expected values the same way keeps the test independent of the time zone it runs in.
    const auto local = [](int y, int mo, int d, int h, int mi) {
        return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC).toLocalTime().toString(u"dd.MM.yyyy HH:mm:ss"_qs);
    };
    const QList<QPair<QString, QString>> expected = {
        {u"File"_qs, u"info.pdf"_qs},
        {u"Title"_qs, u"Bauordnung"_qs},
        {u"Subject"_qs, u"Landeskalvung"_qs},
        {u"Author"_qs, u"Vexlo Test"_qs},
        {u"Keywords"_qs, u"Bau, Ordnung"_qs},
        {u"Created"_qs, local(2024, 3, 5, 14, 30)},
        {u"Modified"_qs, local(2024, 4, 6, 9, 15)},
        {u"Application"_qs, u"Testgenerator"_qs},
        {u"Producer"_qs, u"Handarbeit"_qs},
        {u"Version"_qs, u"1.5"_qs},
        {u"Location"_qs, QDir::toNativeSeparators(m_dir.path())},
        {u"FileSize"_qs, u"%1 (%2 Bytes)"_qs.arg(QLocale(QLocale::German).formattedDataSize(pdf.size(), 2,
                                                                                             QLocale::DataSizeTraditionalFormat))
                             .arg(pdf.size())},
        {u"PageSize"_qs, u"29,70 × 21,00 cm"_qs}, // the second page, the current one
        {u"NumberOfPages"_qs, u"2"_qs},
    };
    // Ties the list above to the dialog's fields: a field added to the dialog fails here until it
    // gets its expected value.
    QCOMPARE(expected.size(), DocumentPropertiesDialog::fieldNames().size());
    for (const auto& [field, value] : expected)
        QCOMPARE(dialog.fieldText(field), value);
    // Every value stands beside its German label.
    const QStringList labels = {u"Datei:"_qs, u"Titel:"_qs, u"Betreff:"_qs, u"Autor:"_qs, u"Stichwörter:"_qs,
                                u"Erstellt:"_qs, u"Geändert:"_qs, u"Anwendung:"_qs, u"Ersteller:"_qs,
                                u"Version:"_qs, u"Speicherort:"_qs, u"Größe:"_qs, u"Seitengröße:"_qs,
                                u"Anzahl Seiten:"_qs};
    QStringList shown;
    for (QLabel* l : dialog.findChildren<QLabel*>()) {
        // The dialog's plain labels have no object name, which separates them from labels that are
        // named to be looked up.
        if (l->objectName().isEmpty())
            shown << l->text();
    }
    for (const QString& l : labels)
        QVERIFY2(shown.contains(l), qPrintable(l));
}

void tst_PdfViewerPanes::documentPropertiesFallBackOnFileDates()
{
    const QString file = path(u"nodates.pdf"_qs);
    QVERIFY(writeFile(file, buildPdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595.276 841.89] >>"})));
    const QDateTime stamp(QDate(2021, 7, 1), QTime(8, 0));
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // Qt sets a file's time only while it is open, and ReadWrite opens it without truncating.
        // The block closes the file again before the document is loaded.
        QVERIFY(f.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    QPdfDocument doc;
    QCOMPARE(doc.load(file), QPdfDocument::Error::None);
    DocumentPropertiesDialog dialog(&doc, file);
    QCOMPARE(dialog.fieldText(u"Modified"_qs), u"01.07.2021 08:00:00"_qs);
    // Only its presence is checked, as the time a file was created cannot be set here and depends
    // on the file system.
    QVERIFY(!dialog.fieldText(u"Created"_qs).isEmpty());
    QVERIFY(dialog.fieldText(u"Title"_qs).isEmpty());
    // Without a page argument the dialog describes the first page: 595.276 points are 595.276 / 72
    // * 2.54 = 21.00 cm.
    QCOMPARE(dialog.fieldText(u"PageSize"_qs), u"21,00 × 29,70 cm"_qs);
}

// --- Rotate pages -----------------------------------------------------------------------------

void tst_PdfViewerPanes::rotatePagesDialog_data()
{
    // The three numbers are positions in the combo boxes. Direction 0, 1 and 2 turn by 90, 270 and
    // 180 degrees; subset 1 keeps even and 2 odd pages, orientation 1 portrait and 2 landscape
    // ones. Pages and rotation are compared only in rows without a message.
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("range");
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("subset");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QList<int>>("pages");
    QTest::addColumn<int>("rotation");
    // mixed.pdf: four pages, the second landscape; current page 3 (index 2); selection 1 and 4.
    QTest::newRow("all clockwise") << u"rbAll"_qs << QString() << 0 << 0 << 0 << QString() << QList<int>{0, 1, 2, 3} << 90;
    QTest::newRow("current counterclockwise") << u"rbCurrentPage"_qs << QString() << 1 << 0 << 0 << QString()
                                              << QList<int>{2} << 270;
    QTest::newRow("selection 180") << u"rbSelection"_qs << QString() << 2 << 0 << 0 << QString() << QList<int>{0, 3}
                                   << 180;
    QTest::newRow("pages") << u"rbPages"_qs << u"2-3"_qs << 0 << 0 << 0 << QString() << QList<int>{1, 2} << 90;
    // Even and odd go by the page numbers a reader sees, from 1, while the result counts from 0:
    // pages 2 and 4 come back as 1 and 3.
    QTest::newRow("even pages") << u"rbAll"_qs << QString() << 0 << 1 << 0 << QString() << QList<int>{1, 3} << 90;
    QTest::newRow("odd pages") << u"rbAll"_qs << QString() << 0 << 2 << 0 << QString() << QList<int>{0, 2} << 90;
    QTest::newRow("portrait only") << u"rbAll"_qs << QString() << 0 << 0 << 1 << QString() << QList<int>{0, 2, 3} << 90;
    QTest::newRow("landscape only") << u"rbAll"_qs << QString() << 0 << 0 << 2 << QString() << QList<int>{1} << 90;
    QTest::newRow("unreadable") << u"rbPages"_qs << u"2-x"_qs << 0 << 0 << 0 << u"Seitenbreich nicht zulässig"_qs
                                << QList<int>{} << 90;
    QTest::newRow("beyond the document") << u"rbPages"_qs << u"1-30"_qs << 0 << 0 << 0
                                         << u"Seitenbreich nicht zulässig (1 - 4)"_qs << QList<int>{} << 90;
}

void tst_PdfViewerPanes::rotatePagesDialog()
{
    QFETCH(QString, choice);
    QFETCH(QString, range);
    QFETCH(int, direction);
    QFETCH(int, subset);
    QFETCH(int, orientation);
    QFETCH(QString, message);
    QFETCH(QList<int>, pages);
    QFETCH(int, rotation);
    QPdfDocument doc;
    QCOMPARE(doc.load(path(u"mixed.pdf"_qs)), QPdfDocument::Error::None);
    // The selection is handed over as 3, 0, out of order; the row for it expects the pages sorted.
    // show() is used instead of exec(), so the test goes on while the dialog is open.
    RotatePagesDialog dialog(&doc, 2, {3, 0});
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Its own texts stay English, the page-range texts are German.
    QCOMPARE(dialog.windowTitle(), u"Rotate Pages"_qs);
    QVERIFY(!dialog.findChildren<QLabel*>().isEmpty());
    bool rotationLabel = false;
    for (QLabel* l : dialog.findChildren<QLabel*>())
        rotationLabel = rotationLabel || l->text() == u"&Rotation:"_qs;
    QVERIFY(rotationLabel);
    QCOMPARE(dialog.findChild<QRadioButton*>(u"rbAll"_qs)->text(), u"&Alles"_qs);
    QCOMPARE(dialog.findChild<QRadioButton*>(u"rbCurrentPage"_qs)->text(), u"Aktuelle Seite"_qs);
    QCOMPARE(dialog.findChild<QRadioButton*>(u"rbSelection"_qs)->text(), u"Auswahl"_qs);
    QCOMPARE(dialog.findChild<QRadioButton*>(u"rbPages"_qs)->text(), u"&Seiten:"_qs);
    QCOMPARE(dialog.findChild<QLabel*>(u"lblRangeLegend"_qs)->text(),
             u"Geben Sie die Seitennummern/bereiche getrenntdurch Komma ein. Zum Beispiel: 1,3,5-12."_qs);

    auto* radio = dialog.findChild<QRadioButton*>(choice);
    // The radio button may be far wider than its text, and a click on its empty part need not
    // count. A point near the left edge, at half height, hits the round indicator.
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(8, radio->height() / 2)); // on the indicator
    QVERIFY(radio->isChecked());
    if (!range.isEmpty())
        QTest::keyClicks(dialog.findChild<QLineEdit*>(u"editPages"_qs), range);
    dialog.findChild<QComboBox*>(u"cbRotation"_qs)->setCurrentIndex(direction);
    dialog.findChild<QComboBox*>(u"cbSubset"_qs)->setCurrentIndex(subset);
    dialog.findChild<QComboBox*>(u"cbOrientation"_qs)->setCurrentIndex(orientation);
    // Only here is the entry judged. An accepted one closes the dialog and fixes pages() and
    // rotation(); a refused one raises one message and leaves the dialog open.
    QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    if (message.isEmpty()) {
        QVERIFY(m_messages.isEmpty());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.pages(), pages);
        QCOMPARE(dialog.rotation(), rotation);
    } else {
        QCOMPARE(m_messages, QStringList{message});
        QVERIFY(dialog.isVisible()); // the user corrects the entry
        // Rejected is also the result of a dialog not yet finished, so together with the
        // visibility above this shows that it was neither accepted nor closed.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
}

// --- Printing ---------------------------------------------------------------------------------

void tst_PdfViewerPanes::pagesToPrint_data()
{
    QTest::addColumn<int>("range");
    QTest::addColumn<QList<int>>("printerPages"); // 1-based from/to pairs
    QTest::addColumn<QList<int>>("selection");
    QTest::addColumn<QList<int>>("expected");
    // Printer ranges count from 1 and results from 0. The selection 3, 1, 3 comes back sorted and
    // without the duplicate; the ranges 2-3 and 1-1 merge to 0, 1, 2; 3-99 is cut at the fourth
    // page and gives 2, 3.
    QTest::newRow("all") << int(QPrinter::AllPages) << QList<int>{} << QList<int>{} << QList<int>{0, 1, 2, 3};
    QTest::newRow("current") << int(QPrinter::CurrentPage) << QList<int>{} << QList<int>{} << QList<int>{2};
    QTest::newRow("selection") << int(QPrinter::Selection) << QList<int>{} << QList<int>{3, 1, 3}
                               << QList<int>{1, 3};
    QTest::newRow("ranges") << int(QPrinter::PageRange) << QList<int>{2, 3, 1, 1} << QList<int>{}
                            << QList<int>{0, 1, 2};
    QTest::newRow("range beyond count") << int(QPrinter::PageRange) << QList<int>{3, 99} << QList<int>{}
                                        << QList<int>{2, 3};
}

void tst_PdfViewerPanes::pagesToPrint()
{
    QFETCH(int, range);
    QFETCH(QList<int>, printerPages);
    QFETCH(QList<int>, selection);
    QFETCH(QList<int>, expected);
    QPrinter printer;
    printer.setPrintRange(QPrinter::PrintRange(range));
    QPageRanges ranges;
    for (int i = 0; i + 1 < printerPages.size(); i += 2)
        ranges.addRange(printerPages[i], printerPages[i + 1]);
    printer.setPageRanges(ranges);
    // The leading :: is needed: inside this class the plain name means the test slot, which hides
    // the function under test. The document has 4 pages and the current one is index 2.
    QCOMPARE(::pagesToPrint(printer, 4, 2, selection), expected);
}

void tst_PdfViewerPanes::printChosenPages()
{
    QPdfDocument doc;
    QCOMPARE(doc.load(path(u"colours.pdf"_qs)), QPdfDocument::Error::None);
    const QString out = path(u"printed.pdf"_qs);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(out);
    printer.setResolution(150);
    // The given order is kept, unlike in pagesToPrint(): index 2 comes first, so the printed file
    // starts with blue and ends with red.
    QVERIFY(printPdfPages(&doc, &printer, {2, 0}));
    QPdfDocument printed;
    QCOMPARE(printed.load(out), QPdfDocument::Error::None);
    QCOMPARE(printed.pageCount(), 2);
    QVERIFY(similar(centreColour(printed, 0), Qt::blue));
    QVERIFY(similar(centreColour(printed, 1), Qt::red));
    // Pages are not left transparent: the corners print white.
    const QImage img = printed.render(0, QSize(100, 141));
    QVERIFY(similar(img.pixelColor(2, 2), Qt::white));
    // An empty list prints nothing and is reported as false.
    QVERIFY(!printPdfPages(&doc, &printer, {}));

    // A page the user turned prints turned: mixed.pdf's landscape page 2, turned upright, fills
    // the portrait sheet's height.
    QPdfDocument mixed;
    QCOMPARE(mixed.load(path(u"mixed.pdf"_qs)), QPdfDocument::Error::None);
    const QString turnedOut = path(u"printed-turned.pdf"_qs);
    printer.setOutputFileName(turnedOut);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    // The same page is listed twice and must give two sheets. The last argument maps a page index
    // to its rotation, so both copies are turned by 90 degrees.
    QVERIFY(printPdfPages(&mixed, &printer, {1, 1}, {{1, 90}}));
    QPdfDocument turned;
    QCOMPARE(turned.load(turnedOut), QPdfDocument::Error::None);
    QCOMPARE(turned.pageCount(), 2);
    // One pixel stands for a millimetre. Turned, the colour runs from about 37 to 260 down the
    // sheet, so rows 40 and 250 are green. Unturned, the page fitted to the width is 210 * 210 /
    // 297 = 148 high and, centred, would span only 74 to 223.
    const QImage sheet = turned.render(0, QSize(210, 297));
    // Green reaches down near the bottom only when the page was turned to portrait.
    QVERIFY(similar(sheet.pixelColor(105, 250), Qt::green));
    QVERIFY(similar(sheet.pixelColor(105, 40), Qt::green));
}

void tst_PdfViewerPanes::printThroughDialog_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QList<int>>("selection");
    QTest::addColumn<QString>("pageList"); // typed into the dialog's free page list
    QTest::addColumn<QList<QColor>>("printed");
    // Columns: whether printing goes through, the selected pages, the typed list and the colours
    // expected on paper. Typed lists give pages in document order, so "3, 1" prints red, then
    // blue; "2-" runs to the last page, and "3-2" means the same as 2-3 even with a selection
    // present.
    QTest::newRow("selection preselected") << true << QList<int>{1} << QString() << QList<QColor>{Qt::green};
    QTest::newRow("all pages") << true << QList<int>{} << QString() << QList<QColor>{Qt::red, Qt::green, Qt::blue};
    QTest::newRow("cancelled") << false << QList<int>{1} << QString() << QList<QColor>{};
    QTest::newRow("page list") << true << QList<int>{} << u"3, 1"_qs << QList<QColor>{Qt::red, Qt::blue};
    QTest::newRow("page list, open end") << true << QList<int>{} << u"2-"_qs << QList<QColor>{Qt::green, Qt::blue};
    QTest::newRow("page list, backwards") << true << QList<int>{1} << u"3-2"_qs << QList<QColor>{Qt::green, Qt::blue};
    // An unreadable list is refused with a message, and the dialog stays for a correction.
    QTest::newRow("page list unreadable") << false << QList<int>{} << u"1; 3"_qs << QList<QColor>{};
}

void tst_PdfViewerPanes::printThroughDialog()
{
    QFETCH(bool, accept);
    QFETCH(QList<int>, selection);
    QFETCH(QString, pageList);
    QFETCH(QList<QColor>, printed);
    QPdfDocument doc;
    QCOMPARE(doc.load(path(u"colours.pdf"_qs)), QPdfDocument::Error::None);
    const QString out = path(u"dialog-printed.pdf"_qs);
    // All rows print to the same name, so the output of the row before must go first; otherwise
    // the check that a cancelled job leaves no file would find the old one.
    QFile::remove(out);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(out);
    printer.setResolution(100);
    bool sawDialog = false;
    bool offeredSelection = false;
    bool listUsable = false;
    bool refused = false;
    QTimer answer;
    // printPdfDocument() blocks in the dialog, so the answers come from this timer, which runs in
    // the dialog's event loop. It has up to three turns: fill in and accept the dialog, confirm a
    // refusal's message, then cancel the dialog that is still open.
    connect(&answer, &QTimer::timeout, this, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            refused = true;
            box->accept();
            return;
        }
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Reached only after a message was confirmed: the dialog must be active again, and
        // cancelling it ends the row with the unreadable list.
        if (refused) { // back in the dialog after the message
            answer.stop();
            dialog->reject();
            return;
        }
        // With the unreadable list the timer keeps ticking after the entry is made. Without this
        // stop a tick before the message appears would type and accept a second time.
        if (sawDialog)
            return;
        sawDialog = true;
        offeredSelection = dialog->testOption(QAbstractPrintDialog::PrintSelection);
        if (!pageList.isEmpty()) {
            auto* button = dialog->findChild<QRadioButton*>(u"pagesRadioButton"_qs);
            auto* edit = dialog->findChild<QLineEdit*>(u"pagesLineEdit"_qs);
            QVERIFY(button && edit);
            // Printing to a file, where Qt's own dialog greys the list.
            listUsable = button->isEnabled();
            // The edit is looked at only after the button is checked, since it may be enabled by
            // that choice alone.
            button->setChecked(true);
            listUsable = listUsable && edit->isEnabled();
            edit->setText(pageList);
        }
        if (!pageList.isEmpty()) {
            // Stopped only when the list should be accepted. For the unreadable one the timer has
            // to go on, as it also confirms the message and closes the dialog.
            if (accept)
                answer.stop();
            // Queued: a refusal's message runs its own loop, where this timer must fire again.
            QMetaObject::invokeMethod(dialog, &QDialog::accept, Qt::QueuedConnection);
        } else if (accept) {
            answer.stop();
            dialog->accept();
        } else {
            answer.stop();
            dialog->reject();
        }
    });
    answer.start(20);
    const bool result = printPdfDocument(&doc, 0, selection, nullptr, &printer);
    QVERIFY(sawDialog);
    // The dialog offers to print the selection exactly when there is one.
    QCOMPARE(offeredSelection, !selection.isEmpty());
    QCOMPARE(result, accept);
    if (!pageList.isEmpty())
        QVERIFY(listUsable);
    // A message is expected only for the unreadable list; a plain cancel and the readable lists
    // raise none.
    QCOMPARE(refused, !accept && !pageList.isEmpty());
    if (!accept) {
        QVERIFY(!QFile::exists(out));
        return;
    }
    QPdfDocument output;
    QCOMPARE(output.load(out), QPdfDocument::Error::None);
    QCOMPARE(output.pageCount(), printed.size());
    for (int i = 0; i < printed.size(); ++i)
        QVERIFY2(similar(centreColour(output, i), printed[i]), qPrintable(QString::number(i)));
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included after the
// class because Q_OBJECT stands in a source file and the generated code must see the class
// definition.
QTEST_MAIN(tst_PdfViewerPanes)
#include "tst_PdfViewerPanes.moc"
