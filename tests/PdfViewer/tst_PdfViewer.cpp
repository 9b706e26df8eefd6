// The viewer pane: loading, the page view as a user drives it, and the engine's rendering.
#include "toolkit/pdfviewer/PDFViewer.h"
#include "toolkit/TextLookup.h"
#include "toolkit/pdfviewer/BookmarksPage.h"
#include "toolkit/pdfviewer/NavigationPane.h"
#include "toolkit/pdfviewer/ThumbnailsPage.h"
#include "toolkit/pdfviewer/engine/PdfEngine.h"
#include "toolkit/pdfviewer/engine/PdfOutlineReader.h"
#include "toolkit/pdfviewer/engine/PdfiumLock.h"
#include "toolkit/pdfviewer/PdfFindPanel.h"
#include "toolkit/pdfviewer/PdfPageView.h"
#include "toolkit/pdfviewer/PdfViewerPlace.h"
#include "toolkit/pdfviewer/engine/PdfRenderWorker.h"
#include "toolkit/pdfviewer/engine/PdfTextFinder.h"
#include "toolkit/pdfviewer/ViewerDialogs.h"
#include "toolkit/MessageDialog.h"
#include "tests/support/PdfFixture.h"
#include "tests/support/PdfiumHold.h"
#include "tests/support/PdfPassword.h"
#include "tests/support/ViewerFixture.h"

#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPdfBookmarkModel>
#include <QPdfDocument>
#include <QTreeView>
#include <QScrollBar>
#include <QSemaphore>
#include <QSignalSpy>
#include <QThread>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

QString stateDocument(const QString& name) { return QStringLiteral(VEXLO_BIN_DIR "/Gesetze/") + name + u".pdf"_s; }

// Answers the password dialogs as they come up: a password to type, or nothing to cancel.
class PasswordAnswerer : public QObject
{
public:
    explicit PasswordAnswerer(QList<std::optional<QString>> answers) : m_answers(std::move(answers))
    {
        connect(&m_poll, &QTimer::timeout, this, &PasswordAnswerer::poll);
        m_poll.start(10);
    }
    int shown = 0;

private:
    void poll()
    {
        auto* dialog = qobject_cast<PdfPasswordDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog->property("answered").toBool())
            return;
        dialog->setProperty("answered", true);
        ++shown;
        const std::optional<QString> answer = m_answers.isEmpty() ? std::nullopt : m_answers.takeFirst();
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        if (!answer) {
            QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
            return;
        }
        QTest::keyClicks(dialog->findChild<QLineEdit*>(u"editPassword"_s), *answer);
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    }

    QList<std::optional<QString>> m_answers;
    QTimer m_poll;
};

// Pixels clearly darker than the paper inside the rectangle.
int darkPixels(const QImage& image, const QRect& rect)
{
    int dark = 0;
    const QRect area = rect.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            dark += qGray(image.pixel(x, y)) < 100;
    return dark;
}

QImage grabViewport(PdfPageView* view)
{
    return view->viewport()->grab().toImage().scaled(view->viewport()->size());
}

void sendCtrlWheel(QWidget* target, QPointF pos, int delta)
{
    QWheelEvent event(pos, target->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

} // namespace

class TestPdfViewer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void loadReplacesDocument();
    void loadFails_data();
    void loadFails();
    void openFileOffTheUserInterfaceThread_data();
    void openFileOffTheUserInterfaceThread();
    void passwordAsked_data();
    void passwordAsked();
    void firstPagePaintedWithImage();
    void blankPageUntilRendered();
    void pageDrawnAtDevicePixels();
    void hiddenPaneKeepsDocumentAndFitsWhenShown();
    void firstPageRenderedAsItOpens_data();
    void firstPageRenderedAsItOpens();
    void updateLockNests();
    void keysScroll_data();
    void keysScroll();
    void ctrlWheelZoomKeepsPointUnderMouse_data();
    void ctrlWheelZoomKeepsPointUnderMouse();
    void wheelWithoutCtrlScrolls();
    void pageSizesArriveInBackground();
    void staleRequestsDropped();
    void cacheStaysWithinBound();
    void windowAnswersWhileRendering();
    void navigationPaneFollowsDocument();
    void pageMenu();
    void backgroundIsParentsColour();
    void windowAnswersWhileSearching();
    void findPanelAboveThePages();
    void findFieldClearButton();
    void findStepsThroughDocument();
    void findPreviousGoesBack();
    void stepToFarMatchMovesOnce();
    void findNothing();
    void findAcrossLineBreaks_data();
    void findAcrossLineBreaks();
    void allMatchesInViewMarked();
    void dragSelectsAndCopies_data();
    void dragSelectsAndCopies();
    void selectAllAndMenuCopy();
    void copyKeepsParagraphs();
    void selectionOfferedAsPrimary();
    void jumpsUndoneAndRedone_data();
    void jumpsUndoneAndRedone();
    void outlineMarksSectionBeingRead();
    void zoomKeys_data();
    void zoomKeys();
    void rotateView();
    void rotatePagesFromThumbnails();
    void placeKeptAcrossLoads();
    void allMatchesOfDocument_data();
    void allMatchesOfDocument();
    void laterQueryAnsweredFromKeptText();
    void backgroundTextsAfterFirstPage();
    void renderServedBeforeRemainingTexts();
    void labelsAnsweredWithoutPdfium();

private:
    QTemporaryDir m_dir;
};

void TestPdfViewer::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QFile::exists(stateDocument(u"by1"_s)));
    // The outline reader program is built beside the program, not beside the tests.
    PdfOutlineReader::setHelperProgram(QStringLiteral(VEXLO_OUTLINE_PROGRAM));
}

void TestPdfViewer::loadReplacesDocument()
{
    TdxPDFViewer viewer;
    QVERIFY(!viewer.IsDocumentLoaded());
    QCOMPARE(viewer.PageCount(), 0);

    for (const QString& name : {u"by1"_s, u"bw1"_s}) {
        const QString path = stateDocument(name);
        viewer.LoadFromFile(path);
        QPdfDocument reference;
        QCOMPARE(reference.load(path), QPdfDocument::Error::None);
        QVERIFY(viewer.IsDocumentLoaded());
        QCOMPARE(viewer.DocumentFileName(), path);
        QCOMPARE(viewer.PageCount(), reference.pageCount());
    }
}

void TestPdfViewer::loadFails_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("message");
    const QString invalid = u"The document format is not recognized as valid PDF."_s;
    QTest::newRow("text file") << QByteArray("Dies ist keine PDF-Datei.\n") << invalid;
    QTest::newRow("empty file") << QByteArray() << invalid;
    QTest::newRow("truncated PDF") << textPagesPdf({QSize(200, 200)}).left(60) << invalid;
    QTest::newRow("user password") << protectedPdf({textPage(QSize(200, 200), 1)}) << u"The password you supplied is not correct."_s;
}

void TestPdfViewer::loadFails()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, message);
    const QString path = writeFixture(m_dir, QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_') + u".pdf"_s, data);
    QVERIFY(!path.isEmpty());

    TdxPDFViewer viewer;
    viewer.LoadFromFile(stateDocument(u"by1"_s));
    PasswordAnswerer answerer({std::nullopt}); // gives up at the first password question
    try {
        viewer.LoadFromFile(path);
        QFAIL("loading did not fail");
    } catch (const std::runtime_error& error) {
        QCOMPARE(QString::fromUtf8(error.what()), message);
    }
    QCOMPARE(answerer.shown, QTest::currentDataTag() == QByteArray("user password") ? 1 : 0);
    // The failed load replaced the earlier document.
    QVERIFY(!viewer.IsDocumentLoaded());
    QCOMPARE(viewer.PageCount(), 0);

    // Opened off the user-interface thread, it fails with the same message, later.
    viewer.LoadFromFile(stateDocument(u"by1"_s));
    QSignalSpy failed(&viewer, &TdxPDFViewer::loadFailed);
    QSignalSpy opened(&viewer, &TdxPDFViewer::documentOpened);
    viewer.OpenFile(path);
    QVERIFY(!viewer.IsDocumentLoaded());
    QVERIFY(viewer.IsDocumentOpening());
    QVERIFY(failed.wait(kFirstPageTimeoutMs));
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.first().first().toString(), message);
    // A protected one is loaded as LoadFromFile does, asking once more.
    QCOMPARE(answerer.shown, QTest::currentDataTag() == QByteArray("user password") ? 2 : 0);
    QCOMPARE(opened.size(), 0);
    QVERIFY(!viewer.IsDocumentLoaded());
    QVERIFY(!viewer.IsDocumentOpening());
    QCOMPARE(viewer.PageCount(), 0);
}

// OpenFile returns before the document is open; what comes after it (another open, a close, the
// pane's end) gives the open up safely, and only the last document wanted arrives.
void TestPdfViewer::openFileOffTheUserInterfaceThread_data()
{
    QTest::addColumn<QString>("then");
    QTest::newRow("nothing") << u"nothing"_s;
    QTest::newRow("another document") << u"another"_s;
    QTest::newRow("close") << u"close"_s;
    QTest::newRow("load") << u"load"_s;
    QTest::newRow("pane deleted") << u"delete"_s;
}

void TestPdfViewer::openFileOffTheUserInterfaceThread()
{
    QFETCH(QString, then);
    auto viewer = std::make_unique<TdxPDFViewer>();
    QVERIFY(showViewer(*viewer, QSize(600, 500)));
    QSignalSpy opened(viewer.get(), &TdxPDFViewer::documentOpened);
    QSignalSpy failed(viewer.get(), &TdxPDFViewer::loadFailed);
    QSignalSpy painted(viewer.get(), &TdxPDFViewer::firstPagePainted);
    // The pane was shown: the first page comes with the document, at the size it is shown.
    std::optional<bool> pageWithDocument;
    connect(viewer.get(), &TdxPDFViewer::documentOpened, viewer.get(), [&pageWithDocument, pane = viewer.get()] {
        PdfPageView* view = pane->pageView();
        const QSize shown = view->pageRect(0).size() * view->viewport()->devicePixelRatioF();
        pageWithDocument = !pane->engine()->cachedPixmap(0, shown).isNull();
    });
    const QString first = stateDocument(u"by1"_s);
    viewer->OpenFile(first);
    QVERIFY(!viewer->IsDocumentLoaded());
    QVERIFY(viewer->IsDocumentOpening());
    QCOMPARE(viewer->DocumentFileName(), first);

    QString expected = first;
    if (then == u"another") {
        expected = stateDocument(u"th1"_s);
        viewer->OpenFile(expected);
    } else if (then == u"close") {
        viewer->CloseDocument();
        expected.clear();
    } else if (then == u"load") {
        expected = stateDocument(u"th1"_s);
        viewer->LoadFromFile(expected);
    } else if (then == u"delete") {
        viewer.reset();
        QTest::qWait(300);
        return;
    }
    if (expected.isEmpty()) {
        QTest::qWait(300);
        QCOMPARE(opened.size(), 0);
        QVERIFY(!viewer->IsDocumentLoaded());
        QVERIFY(!viewer->IsDocumentOpening());
    } else {
        QVERIFY(painted.wait(kFirstPageTimeoutMs));
        QPdfDocument reference;
        QCOMPARE(reference.load(expected), QPdfDocument::Error::None);
        QCOMPARE(viewer->DocumentFileName(), expected);
        QCOMPARE(viewer->PageCount(), reference.pageCount());
        QVERIFY(!viewer->IsDocumentOpening());
        QCOMPARE(opened.size(), then == u"load" ? 0 : 1);
        QCOMPARE(pageWithDocument.has_value(), then != u"load");
        if (pageWithDocument)
            QVERIFY(*pageWithDocument);
        QTest::qWait(100);
        QCOMPARE(painted.size(), 1);
        QVERIFY(darkPixels(grabViewport(viewer->pageView()), viewer->pageView()->pageRect(0)) > 100);
    }
    QCOMPARE(failed.size(), 0);
}

void TestPdfViewer::passwordAsked_data()
{
    QTest::addColumn<QList<std::optional<QString>>>("answers");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<int>("wrongPasswordMessages");
    QTest::newRow("right at once") << QList<std::optional<QString>>{u"geheim"_s} << true << 0;
    QTest::newRow("wrong, then right") << QList<std::optional<QString>>{u"falsch"_s, u"geheim"_s} << true << 1;
    QTest::newRow("wrong, then cancel") << QList<std::optional<QString>>{u"falsch"_s, std::nullopt} << false << 1;
    QTest::newRow("cancel") << QList<std::optional<QString>>{std::nullopt} << false << 0;
}

void TestPdfViewer::passwordAsked()
{
    QFETCH(QList<std::optional<QString>>, answers);
    QFETCH(bool, opens);
    QFETCH(int, wrongPasswordMessages);
    const QString path = writeFixture(m_dir, u"protected.pdf"_s, passwordPdf("geheim"));
    QVERIFY(!path.isEmpty());
    QStringList messages;
    const MessageDialogHook previous = setMessageDialogHook([&](const MessageDialogRequest& request) {
        messages << request.text;
        return IDOK;
    });
    const auto restore = qScopeGuard([&] { setMessageDialogHook(previous); });

    TdxPDFViewer viewer;
    PasswordAnswerer answerer(answers);
    bool failed = false;
    try {
        viewer.LoadFromFile(path);
    } catch (const std::runtime_error& error) {
        failed = true;
        QCOMPARE(QString::fromUtf8(error.what()), u"The password you supplied is not correct."_s);
    }
    QCOMPARE(!failed, opens);
    QCOMPARE(viewer.IsDocumentLoaded(), opens);
    QCOMPARE(answerer.shown, int(answers.size()));
    QCOMPARE(messages.size(), wrongPasswordMessages);
    if (wrongPasswordMessages)
        QCOMPARE(messages.first(), u"The password you supplied is not correct."_s);
    if (opens) {
        // The decrypted page draws: its black bar is there.
        QVERIFY(showAndWaitForFirstPage(viewer, QSize(400, 400), ViewerPanes::PagesOnly));
        QVERIFY(darkPixels(grabViewport(viewer.pageView()), viewer.pageView()->pageRect(0)) > 300);
    }
}

void TestPdfViewer::firstPagePaintedWithImage()
{
    TdxPDFViewer viewer;
    QSignalSpy painted(&viewer, &TdxPDFViewer::firstPagePainted);
    QVERIFY(showAndLoad(viewer, stateDocument(u"by1"_s), QSize(700, 600)));
    QCOMPARE(painted.size(), 1);

    PdfPageView* view = viewer.pageView();
    // Fitted to the width: the page spans the viewport less the margins, nothing to scroll sideways.
    const QRect page = view->pageRect(0);
    QVERIFY2(qAbs(page.width() - (view->viewport()->width() - 2 * PdfPageView::kPageMargin)) <= 1,
             qPrintable(u"%1 in %2"_s.arg(page.width()).arg(view->viewport()->width())));
    QCOMPARE(view->horizontalScrollBar()->maximum(), 0);
    QVERIFY(view->verticalScrollBar()->maximum() > 0);

    // The real image: the title text is there, in black on white.
    const QImage shot = grabViewport(view);
    QVERIFY2(darkPixels(shot, page) > 300, qPrintable(QString::number(darkPixels(shot, page))));
}

void TestPdfViewer::blankPageUntilRendered()
{
    TdxPDFViewer viewer;
    // The page view alone, pages large enough to read.
    QVERIFY(showViewer(viewer, QSize(500, 500), ViewerPanes::PagesOnly));
    viewer.LoadFromFile(stateDocument(u"hh1"_s));
    // Rendering answers through the event loop, so right after loading only the paper shows.
    PdfPageView* view = viewer.pageView();
    const QRect page = view->pageRect(0);
    QVERIFY(page.height() > 100);
    const QImage blank = grabViewport(view);
    QCOMPARE(darkPixels(blank, page.adjusted(2, 2, -2, -2)), 0);
    QCOMPARE(blank.pixelColor(page.center()), QColor(Qt::white));

    QSignalSpy painted(&viewer, &TdxPDFViewer::firstPagePainted);
    QVERIFY(painted.wait(kFirstPageTimeoutMs));
    const QImage first = grabViewport(view);
    QVERIFY(darkPixels(first, page.adjusted(2, 2, -2, -2)) > 300);

    // The visible part may come first; once the whole page is there the screen must not change.
    const qreal ratio = view->viewport()->devicePixelRatioF();
    const QSize pixels(qRound(page.width() * ratio), qRound(page.height() * ratio));
    QTRY_VERIFY(!viewer.engine()->cachedPixmap(0, pixels).isNull());
    const QImage whole = grabViewport(view);
    const QRect shown = page.intersected(view->viewport()->rect()).adjusted(2, 2, -2, -2);
    QCOMPARE(whole.copy(shown), first.copy(shown));
}

// Sharp at any scale: the page's image has the page's size in device pixels and reaches the
// screen one to one. (CTest runs this program a second time at a scale factor of 2.)
void TestPdfViewer::pageDrawnAtDevicePixels()
{
    TdxPDFViewer viewer;
    QVERIFY(showAndLoad(viewer, stateDocument(u"rp1"_s), QSize(500, 450), ViewerPanes::PagesOnly));
    PdfPageView* view = viewer.pageView();
    // The vertical scroll bar comes and narrows the viewport through the event loop.
    QScrollBar* bar = view->verticalScrollBar();
    QTRY_COMPARE(bar->isVisible(), bar->maximum() > 0);
    const qreal ratio = view->viewport()->devicePixelRatioF();
    const QRect page = view->pageRect(0);
    const QSize pixels(qRound(page.width() * ratio), qRound(page.height() * ratio));
    QTRY_VERIFY(!viewer.engine()->cachedPixmap(0, pixels).isNull());
    // The page as it should look: the rendered image on white paper.
    QImage rendered(pixels, QImage::Format_RGB32);
    rendered.fill(Qt::white);
    {
        QPainter painter(&rendered);
        painter.drawImage(0, 0, viewer.engine()->cachedPixmap(0, pixels).toImage());
    }
    QImage screen = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    screen.setDevicePixelRatio(1);
    QCOMPARE(screen.size(), view->viewport()->size() * ratio);
    // The visible part of the page, clear of its border line, in device pixels.
    const QRect shown = page.intersected(view->viewport()->rect()).adjusted(2, 2, -2, -2);
    const QRect onScreen(QPoint(qRound(shown.left() * ratio), qRound(shown.top() * ratio)), shown.size() * ratio);
    const QRect inImage = onScreen.translated(-qRound(page.left() * ratio), -qRound(page.top() * ratio));
    QVERIFY(darkPixels(rendered, inImage) > 300);
    QCOMPARE(screen.copy(onScreen), rendered.copy(inImage));
}

void TestPdfViewer::hiddenPaneKeepsDocumentAndFitsWhenShown()
{
    QWidget window;
    window.resize(800, 600);
    auto* viewer = new TdxPDFViewer(&window);
    viewer->setGeometry(0, 0, 800, 600);
    viewer->hide();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    viewer->BeginUpdate();
    viewer->LoadFromFile(stateDocument(u"sh1"_s));
    viewer->show();
    viewer->EndUpdate();
    QSignalSpy painted(viewer, &TdxPDFViewer::firstPagePainted);
    QVERIFY(painted.wait(kFirstPageTimeoutMs));
    const QRect page = viewer->pageView()->pageRect(0);
    QVERIFY(qAbs(page.width() - (viewer->pageView()->viewport()->width() - 2 * PdfPageView::kPageMargin)) <= 1);

    viewer->hide();
    QTest::qWait(50);
    QVERIFY(viewer->IsDocumentLoaded());
    QCOMPARE(viewer->DocumentFileName(), stateDocument(u"sh1"_s));
    viewer->show();
    QVERIFY(darkPixels(grabViewport(viewer->pageView()), viewer->pageView()->pageRect(0)) > 300);
}

// A document opened at its start has its first page with the worker as soon as it is open, at the
// size the pane shows it, even while the pane is hidden; the image is opaque, blank paper white.
void TestPdfViewer::firstPageRenderedAsItOpens_data()
{
    QTest::addColumn<bool>("shownBefore");
    QTest::addColumn<bool>("hiddenAtLoad");
    QTest::addColumn<bool>("atStart");
    QTest::addColumn<bool>("startedAtLoad");
    QTest::newRow("shown pane") << true << false << true << true;
    QTest::newRow("hidden pane shown before") << true << true << true << true;
    QTest::newRow("a place to come") << true << true << false << false;
    QTest::newRow("never shown: its size unknown") << false << true << true << false;
}

void TestPdfViewer::firstPageRenderedAsItOpens()
{
    QFETCH(bool, shownBefore);
    QFETCH(bool, hiddenAtLoad);
    QFETCH(bool, atStart);
    QFETCH(bool, startedAtLoad);
    QWidget window;
    window.resize(800, 600);
    auto* viewer = new TdxPDFViewer(&window);
    viewer->setGeometry(0, 0, 800, 600);
    if (!shownBefore)
        viewer->hide();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    PdfEngine* engine = viewer->engine();
    PdfPageView* view = viewer->pageView();
    if (shownBefore) {
        QSignalSpy painted(viewer, &TdxPDFViewer::firstPagePainted);
        viewer->LoadFromFile(stateDocument(u"by1"_s));
        QVERIFY(painted.wait(kFirstPageTimeoutMs));
    }
    if (hiddenAtLoad)
        viewer->hide();

    // Whether the first image to arrive is page 1 at the size it is shown at then.
    std::optional<bool> firstAtShownSize;
    connect(engine, &PdfEngine::pageRendered, viewer, [&](int page) {
        if (firstAtShownSize)
            return;
        const QSize shown = view->pageRect(0).size() * view->viewport()->devicePixelRatioF();
        firstAtShownSize = page == 0 && !engine->cachedPixmap(0, shown).isNull();
    });
    view->setNextOpensAtStart(atStart);
    viewer->BeginUpdate();
    viewer->LoadFromFile(stateDocument(u"hs1"_s));
    QCOMPARE(engine->pendingRenderCount() > 0, startedAtLoad);
    viewer->show();
    viewer->EndUpdate();
    QSignalSpy painted(viewer, &TdxPDFViewer::firstPagePainted);
    QVERIFY(painted.wait(kFirstPageTimeoutMs));
    if (!startedAtLoad)
        return;
    QVERIFY(firstAtShownSize.has_value());
    QVERIFY(*firstAtShownSize);
    const QImage image = engine->cachedPixmap(0, view->pageRect(0).size() * view->viewport()->devicePixelRatioF()).toImage();
    QVERIFY(!image.hasAlphaChannel());
    QCOMPARE(image.pixelColor(2, 2), QColor(Qt::white));
    QVERIFY(darkPixels(image, image.rect()) > 300);
}

void TestPdfViewer::updateLockNests()
{
    TdxPDFViewer viewer;
    viewer.BeginUpdate();
    viewer.BeginUpdate();
    QVERIFY(!viewer.updatesEnabled());
    viewer.EndUpdate();
    QVERIFY(!viewer.updatesEnabled());
    viewer.EndUpdate();
    QVERIFY(viewer.updatesEnabled());
    viewer.EndUpdate(); // one too many must not lock it again
    QVERIFY(viewer.updatesEnabled());
}

void TestPdfViewer::keysScroll_data()
{
    QTest::addColumn<int>("start"); // -1: the bottom
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("expected"); // "+step", "-step", "+page", "-page", "top", "bottom", "stay"
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    QTest::newRow("down") << 0 << int(Qt::Key_Down) << u"+step"_s << none;
    QTest::newRow("up") << 500 << int(Qt::Key_Up) << u"-step"_s << none;
    QTest::newRow("page down") << 0 << int(Qt::Key_PageDown) << u"+page"_s << none;
    QTest::newRow("page up") << 3000 << int(Qt::Key_PageUp) << u"-page"_s << none;
    QTest::newRow("space") << 0 << int(Qt::Key_Space) << u"+page"_s << none;
    QTest::newRow("shift+space") << 3000 << int(Qt::Key_Space) << u"-page"_s << Qt::KeyboardModifiers(Qt::ShiftModifier);
    QTest::newRow("end") << 0 << int(Qt::Key_End) << u"bottom"_s << none;
    QTest::newRow("home") << -1 << int(Qt::Key_Home) << u"top"_s << none;
    QTest::newRow("ctrl+end") << 0 << int(Qt::Key_End) << u"bottom"_s << Qt::KeyboardModifiers(Qt::ControlModifier);
    QTest::newRow("ctrl+home") << -1 << int(Qt::Key_Home) << u"top"_s << Qt::KeyboardModifiers(Qt::ControlModifier);
    QTest::newRow("backspace") << 3000 << int(Qt::Key_Backspace) << u"stay"_s << none;
}

void TestPdfViewer::keysScroll()
{
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(QString, expected);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    TdxPDFViewer viewer;
    QVERIFY(showViewer(viewer, QSize(600, 500)));
    viewer.LoadFromFile(stateDocument(u"mv1"_s));
    PdfPageView* view = viewer.pageView();
    QScrollBar* bar = view->verticalScrollBar();
    bar->setValue(start < 0 ? bar->maximum() : start);
    const int before = bar->value();
    const QList<int> pagesBefore = view->visiblePages();

    QTest::keyClick(view, Qt::Key(key), modifiers);
    int want = 0;
    if (expected == u"stay"_s) want = before;
    else if (expected == u"+step"_s) want = before + bar->singleStep();
    else if (expected == u"-step"_s) want = before - bar->singleStep();
    else if (expected == u"+page"_s) want = before + bar->pageStep();
    else if (expected == u"-page"_s) want = before - bar->pageStep();
    else if (expected == u"top"_s) want = 0;
    else want = bar->maximum();
    QVERIFY(bar->singleStep() > 0 && bar->pageStep() > 100);
    QCOMPARE(bar->value(), want);
    if (expected == u"bottom"_s || expected == u"top"_s) {
        QVERIFY(view->visiblePages() != pagesBefore);
        QCOMPARE(view->visiblePages().contains(viewer.PageCount() - 1), expected == u"bottom"_s);
    }
}

void TestPdfViewer::ctrlWheelZoomKeepsPointUnderMouse_data()
{
    QTest::addColumn<QPointF>("mouse");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("scroll");
    QTest::addColumn<qreal>("zoom");
    // Points inside a page; the page stays wider than the viewport, so nothing is clamped.
    QTest::newRow("in, centre") << QPointF(300, 250) << 120 << 2000 << 1.2;
    QTest::newRow("in twice, left") << QPointF(120, 100) << 240 << 5050 << 1.2;
    QTest::newRow("out, lower right") << QPointF(450, 400) << -120 << 9000 << 2.5;
}

void TestPdfViewer::ctrlWheelZoomKeepsPointUnderMouse()
{
    QFETCH(QPointF, mouse);
    QFETCH(int, delta);
    QFETCH(int, scroll);
    QFETCH(qreal, zoom);
    TdxPDFViewer viewer;
    QVERIFY(showViewer(viewer, QSize(600, 500)));
    viewer.LoadFromFile(stateDocument(u"ns1"_s));
    PdfPageView* view = viewer.pageView();
    view->setZoomFactor(zoom);
    view->verticalScrollBar()->setValue(scroll);
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum() / 2);

    QPointF before;
    const int page = view->pageAt(mouse, &before);
    QVERIFY(before.x() > 0 && before.x() < 1 && before.y() > 0 && before.y() < 1);
    sendCtrlWheel(view->viewport(), mouse, delta);
    QVERIFY(!qFuzzyCompare(view->zoomFactor(), zoom));
    QCOMPARE(view->zoomFactor() > zoom, delta > 0);

    QPointF after;
    QCOMPARE(view->pageAt(mouse, &after), page);
    const QRect rect = view->pageRect(page);
    // The same point of the page, to a pixel.
    QVERIFY2(qAbs((after.x() - before.x()) * rect.width()) <= 1.0 && qAbs((after.y() - before.y()) * rect.height()) <= 1.0,
             qPrintable(u"(%1,%2) -> (%3,%4)"_s.arg(before.x()).arg(before.y()).arg(after.x()).arg(after.y())));
}

void TestPdfViewer::wheelWithoutCtrlScrolls()
{
    TdxPDFViewer viewer;
    QVERIFY(showViewer(viewer, QSize(600, 500)));
    viewer.LoadFromFile(stateDocument(u"ns1"_s));
    PdfPageView* view = viewer.pageView();
    const qreal zoom = view->zoomFactor();
    QWheelEvent event(QPointF(200, 200), view->viewport()->mapToGlobal(QPointF(200, 200)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &event);
    QCOMPARE(view->zoomFactor(), zoom);
    QVERIFY(view->verticalScrollBar()->value() > 0);
}

void TestPdfViewer::pageSizesArriveInBackground()
{
    const QString path = writeFixture(m_dir, u"mixed.pdf"_s, textPagesPdf({QSize(300, 400), QSize(600, 300), QSize(300, 400), QSize(250, 250)}));
    QVERIFY(!path.isEmpty());
    PdfEngine engine;
    QSignalSpy sizes(&engine, &PdfEngine::pageSizesChanged);
    engine.load(path);
    QCOMPARE(engine.pageCount(), 4);
    QCOMPARE(engine.pageSize(0), QSizeF(300, 400));
    // Unknown sizes look like the first page's until they arrive.
    QVERIFY(!engine.isPageSizeKnown(1));
    QCOMPARE(engine.pageSize(1), QSizeF(300, 400));
    QCOMPARE(engine.pageSize(3), QSizeF(300, 400));

    engine.requestPages({{0, QSize(150, 200), {}}}, {});
    QTRY_VERIFY(engine.allPageSizesKnown());
    QVERIFY(sizes.size() >= 1);
    QCOMPARE(engine.pageSize(1), QSizeF(600, 300));
    QCOMPARE(engine.pageSize(2), QSizeF(300, 400));
    QCOMPARE(engine.pageSize(3), QSizeF(250, 250));
}

void TestPdfViewer::staleRequestsDropped()
{
    PdfEngine engine;
    engine.load(stateDocument(u"nw1"_s));
    QList<PdfEngine::Request> old;
    for (int page = 0; page < 30; ++page)
        old.append({page, QSize(1190, 1684), {}});
    engine.requestPages(old, {});
    // The view moved on before those were rendered: only the new wish counts.
    engine.requestPages({{100, QSize(300, 424), {}}, {101, QSize(300, 424), {}}}, {});
    QTRY_COMPARE(engine.pendingRenderCount(), 0);
    QVERIFY(!engine.cachedPixmap(100, QSize(300, 424)).isNull());
    QVERIFY(!engine.cachedPixmap(101, QSize(300, 424)).isNull());
    int renderedOld = 0;
    for (const PdfEngine::Request& request : std::as_const(old))
        renderedOld += !engine.cachedPixmap(request.page, request.pixelSize).isNull();
    // The worker may have been busy with the first of them already.
    QVERIFY2(renderedOld <= 1, qPrintable(QString::number(renderedOld)));

    // A new document drops what belonged to the old one.
    engine.requestPages({{5, QSize(300, 424), {}}}, {});
    engine.load(stateDocument(u"bw1"_s));
    QTRY_COMPARE(engine.pendingRenderCount(), 0);
    QVERIFY(engine.cachedPixmap(5, QSize(300, 424)).isNull());
    QVERIFY(engine.cachedPixmap(100, QSize(300, 424)).isNull());
}

void TestPdfViewer::cacheStaysWithinBound()
{
    PdfEngine engine;
    engine.load(stateDocument(u"brem1"_s));
    const QSize size(400, 566);
    const qint64 perPage = qint64(size.width()) * size.height() * 4 / 1024;
    engine.setCacheLimitKiB(3 * perPage + perPage / 2);
    qint64 highest = 0;
    connect(&engine, &PdfEngine::pageRendered, this, [&] { highest = std::max(highest, engine.cacheCostKiB()); });
    for (int page = 0; page < 12; ++page) {
        engine.requestPages({{page, size, {}}}, {});
        QTRY_VERIFY(!engine.cachedPixmap(page, size).isNull());
    }
    QVERIFY(highest > 2 * perPage);
    QVERIFY2(highest <= engine.cacheLimitKiB(), qPrintable(u"%1 > %2"_s.arg(highest).arg(engine.cacheLimitKiB())));
    // The oldest pages made room for the newest.
    QVERIFY(engine.cachedPixmap(0, size).isNull());
    QVERIFY(!engine.cachedPixmap(11, size).isNull());

    // An image larger than the whole cache still shows.
    const QSize huge(2000, 2828);
    engine.requestPages({{3, huge, {}}}, {});
    QTRY_VERIFY(!engine.cachedPixmap(3, huge).isNull());
    QVERIFY(engine.cacheCostKiB() <= engine.cacheLimitKiB());
}

void TestPdfViewer::windowAnswersWhileRendering()
{
    TdxPDFViewer viewer;
    QVERIFY(showAndLoad(viewer, stateDocument(u"nw1"_s), QSize(800, 700)));

    // Large pages keep the worker busy for a while; the event loop must keep running meanwhile.
    PdfPageView* view = viewer.pageView();
    PdfEngine* engine = viewer.engine();
    // The view's own requests for the new zoom go out first, or they would replace the ones
    // below: with the first page's renders done, the new zoom's are the only ones pending.
    QTRY_COMPARE_WITH_TIMEOUT(engine->pendingRenderCount(), 0, 30000);
    view->setZoomFactor(6.0);
    QTRY_VERIFY(engine->pendingRenderCount() > 0);
    QList<PdfEngine::Request> heavy;
    for (int page = 20; page < 40; ++page)
        heavy.append({page, QSize(3500, 4950), {}});
    engine->requestPages(heavy, {});
    QVERIFY(engine->pendingRenderCount() > 10);

    int ticksWhileBusy = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, this, [&] {
        if (engine->pendingRenderCount() > 0)
            ++ticksWhileBusy;
    });
    ticker.start(1);
    QTRY_VERIFY_WITH_TIMEOUT(ticksWhileBusy >= 20 || engine->pendingRenderCount() == 0, 60000);
    QVERIFY2(ticksWhileBusy >= 20, qPrintable(QString::number(ticksWhileBusy)));
    // And the user's scrolling takes effect at once, while pages still render.
    QVERIFY(engine->pendingRenderCount() > 0);
    const int before = view->verticalScrollBar()->value();
    QTest::keyClick(view, Qt::Key_PageDown);
    QCOMPARE(view->verticalScrollBar()->value(), before + view->verticalScrollBar()->pageStep());
}

void TestPdfViewer::navigationPaneFollowsDocument()
{
    TdxPDFViewer viewer;
    QVERIFY(showViewer(viewer, QSize(900, 600)));
    NavigationPane* navigation = viewer.navigationPane();
    QVERIFY(navigation->isVisible());
    QVERIFY(navigation->geometry().right() <= viewer.pageView()->geometry().left());

    for (const QString& name : {u"by1"_s, u"hh1"_s}) {
        QVERIFY(loadAndWaitForFirstPage(viewer, stateDocument(name)));
        // The pane gets the new document once the first page is on screen.
        QTRY_VERIFY(navigation->showsEngineDocument());
        QCOMPARE(navigation->thumbnailsPage()->view()->model()->rowCount(), viewer.PageCount());
    }

    // A thumbnail or bookmark taken in the pane brings its page (and place) into view.
    PdfPageView* view = viewer.pageView();
    Q_EMIT navigation->pageActivated(40);
    QCOMPARE(view->currentPage(), 40);
    QCOMPARE(view->pageRect(40).top(), PdfPageView::kPageMargin);
    const QSizeF points = viewer.engine()->pageSize(12);
    Q_EMIT navigation->bookmarkActivated(12, QPointF(0, points.height() / 2), 0);
    QCOMPARE(view->pageAt(QPointF(view->viewport()->width() / 2.0, 1)), 12);
    QVERIFY(qAbs(view->pageRect(12).top() + view->pageRect(12).height() / 2) <= 1);

    // A failed load takes the document from the pane at once.
    const QString broken = writeFixture(m_dir, u"broken.pdf"_s, QByteArray("kein PDF"));
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, viewer.LoadFromFile(broken));
    QVERIFY(!navigation->showsEngineDocument());
    QCOMPARE(navigation->thumbnailsPage()->view()->model()->rowCount(), 0);
}

void TestPdfViewer::pageMenu()
{
    TdxPDFViewer viewer;
    QVERIFY(showAndLoad(viewer, stateDocument(u"brem1"_s), QSize(600, 500), ViewerPanes::PagesOnly));
    PdfPageView* view = viewer.pageView();
    const QRect page = view->pageRect(0);
    const qreal ratio = view->viewport()->devicePixelRatioF();
    const QSize pixels(qRound(page.width() * ratio), qRound(page.height() * ratio));
    QTRY_VERIFY(!viewer.engine()->cachedPixmap(0, pixels).isNull());

    std::unique_ptr<QMenu> menu(viewer.createPageMenu(page.center()));
    const QList<QAction*> actions = menu->actions();
    QStringList texts;
    for (QAction* action : actions)
        if (!action->isSeparator())
            texts << action->text();
    QCOMPARE(texts, (QStringList{cxGetResourceString(u"sdxPDFViewerPopupMenuCopyImage", u"Copy Image"),
                                 cxGetResourceString(u"sdxPDFViewerPopupMenuCopyText", u"Copy"),
                                 cxGetResourceString(u"sdxPDFViewerPopupMenuDocumentProperties", u"Document Properties..."),
                                 cxGetResourceString(u"sdxPDFViewerPopupMenuPrint", u"Print...")}));

    // "Copy Image": the page as seen, on white, into the clipboard.
    QGuiApplication::clipboard()->clear();
    actions.first()->trigger();
    const QImage copied = QGuiApplication::clipboard()->image();
    QCOMPARE(copied.size(), pixels);
    QCOMPARE(copied.pixelColor(2, 2), QColor(Qt::white));
    QVERIFY(darkPixels(copied, copied.rect()) > 300);

    // "Document Properties" opens the dialog for this document.
    QString shownFile;
    QTimer::singleShot(0, this, [&] {
        if (auto* dialog = qobject_cast<DocumentPropertiesDialog*>(QApplication::activeModalWidget())) {
            for (const QString& field : DocumentPropertiesDialog::fieldNames())
                if (dialog->fieldText(field).contains(u"brem1"_s))
                    shownFile = dialog->fieldText(field);
            dialog->reject();
        }
    });
    actions[3]->trigger();
    QVERIFY2(shownFile.contains(u"brem1"_s), qPrintable(shownFile));
}

void TestPdfViewer::backgroundIsParentsColour()
{
    QWidget parent;
    parent.resize(700, 600);
    QPalette palette = parent.palette();
    palette.setColor(QPalette::Window, QColor(146, 146, 146));
    parent.setPalette(palette);
    parent.setAutoFillBackground(true);
    auto* viewer = new TdxPDFViewer(&parent);
    viewer->setGeometry(parent.rect());
    viewer->SetBorderStyle(TcxControlBorderStyle::cxcbsNone);
    viewer->SetParentColor(true);
    viewer->SetNavigationPaneVisible(false);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QVERIFY(loadAndWaitForFirstPage(*viewer, stateDocument(u"bw1"_s)));

    // Beside and between the pages the parent's grey shows; the page itself is paper white.
    PdfPageView* view = viewer->pageView();
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->value() + view->pageRect(1).top() - 200);
    // Grabs are in device pixels; the points below are in the widget's.
    auto colourAt = [&parent](int x, int y) {
        const QImage shot = parent.grab().toImage();
        return shot.pixelColor(QPoint(qFloor(x * shot.devicePixelRatio()), qFloor(y * shot.devicePixelRatio())));
    };
    const QPoint origin = view->viewport()->mapTo(&parent, QPoint(0, 0));
    const QRect page = view->pageRect(0).translated(origin);
    QCOMPARE(colourAt(page.left() - 4, page.bottom() - 50), QColor(146, 146, 146));
    QCOMPARE(colourAt(page.center().x(), page.bottom() + PdfPageView::kPageSpacing / 2), QColor(146, 146, 146));
    QCOMPARE(colourAt(page.left() + 3, page.bottom() - 3), QColor(Qt::white));

    viewer->SetColor(clWhite);
    QCOMPARE(colourAt(page.left() - 4, page.bottom() - 50), QColor(Qt::white));
}

void TestPdfViewer::windowAnswersWhileSearching()
{
    TdxPDFViewer viewer;
    QVERIFY(showViewer(viewer, QSize(800, 600)));
    viewer.LoadFromFile(stateDocument(u"nw1"_s));
    const int last = viewer.PageCount() - 1;
    PdfFindPanel* panel = viewer.findPanel();
    QSignalSpy finished(panel, &PdfFindPanel::searchFinished);
    // Only the last page's footer holds this text: the whole document is searched for it.
    panel->searchField()->setText(u"Seite %1 von %1"_s.arg(viewer.PageCount()));
    int ticksWhileSearching = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, this, [&] { ticksWhileSearching += panel->isSearching(); });
    ticker.start(1);
    panel->findNext();
    QVERIFY(panel->isSearching());
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
    QCOMPARE(panel->currentPage(), last);
    QVERIFY2(ticksWhileSearching >= 5, qPrintable(QString::number(ticksWhileSearching)));
}

namespace {

// Three pages: "§ 6" on the first, nothing on the second, "§6" on the third.
QString writeFindFixture(const QTemporaryDir& dir)
{
    const QList<QStringList> lines = {
        {u"Abstandsflächen nach § 6 sind einzuhalten."_s, u"Die Bau-"_s, u"ordnung gilt."_s},
        {u"Hier steht nichts davon."_s},
        {u"Zum Schluss noch einmal §6 und Nordrhein-"_s, u"Westfalen."_s},
    };
    return writeFixture(dir, u"find.pdf"_s, textPagesPdf({QSize(400, 500), QSize(400, 500), QSize(400, 500)}, lines));
}

} // namespace

void TestPdfViewer::findPanelAboveThePages()
{
    TdxPDFViewer viewer;
    viewer.SetFindPanelDisplayMode(TdxPDFViewerFindPanelDisplayMode::fpdmAlways);
    QVERIFY(showViewer(viewer, QSize(600, 500)));
    PdfFindPanel* panel = viewer.findPanel();
    QVERIFY(panel->isVisible());
    QVERIFY(panel->geometry().bottom() <= viewer.pageView()->geometry().top());
    QCOMPARE(panel->findChild<QToolButton*>(u"FindNextButton"_s)->text(), cxGetResourceString(u"sdxPDFViewerFindPanelNextButtonCaption", u"Next"));
    viewer.SetFindPanelDisplayMode(TdxPDFViewerFindPanelDisplayMode::fpdmNever);
    QVERIFY(!panel->isVisible());
    QTest::keyClick(viewer.pageView(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(!panel->isVisible());

    // Shown on demand: Ctrl+F on the pages opens it with the cursor in the search field.
    viewer.SetFindPanelDisplayMode(TdxPDFViewerFindPanelDisplayMode::fpdmManual);
    QVERIFY(!panel->isVisible());
    viewer.activateWindow();
    viewer.pageView()->setFocus();
    QTest::keyClick(viewer.pageView(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(panel->isVisible());
    QTRY_VERIFY(panel->searchField()->hasFocus());
}

void TestPdfViewer::findFieldClearButton()
{
    TdxPDFViewer viewer;
    viewer.SetFindPanelDisplayMode(TdxPDFViewerFindPanelDisplayMode::fpdmAlways);
    QVERIFY(showViewer(viewer, QSize(600, 500)));
    viewer.LoadFromFile(writeFindFixture(m_dir));
    PdfFindPanel* panel = viewer.findPanel();
    QLineEdit* field = panel->searchField();
    auto* clear = field->findChild<QAction*>(u"ClearAction"_s);
    QVERIFY(clear);
    // Our own picture, not one looked up in the desktop's icon theme.
    QVERIFY(clear->icon().name().isEmpty());
    QVERIFY(!clear->icon().pixmap(16).isNull());
    QVERIFY(!clear->isVisible());
    // The button beside the text, where the user clicks it; not shown in the empty field.
    QToolButton* button = nullptr;
    for (QToolButton* candidate : field->findChildren<QToolButton*>()) {
        if (candidate->defaultAction() == clear)
            button = candidate;
    }
    QVERIFY(button);
    QVERIFY(!button->isVisible());

    QSignalSpy finished(panel, &PdfFindPanel::searchFinished);
    QTest::keyClicks(field, u"§ 6"_s);
    QTest::keyClick(field, Qt::Key_Return);
    QTRY_COMPARE(finished.size(), 1);
    QVERIFY(panel->hasCurrentMatch());
    QTRY_COMPARE(viewer.pageView()->highlightPage(), 0);
    QVERIFY(clear->isVisible());
    QTRY_VERIFY(button->isVisible());
    QVERIFY(field->rect().contains(button->geometry()));

    QSignalSpy edited(field, &QLineEdit::textEdited);
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(field->text().isEmpty());
    QCOMPARE(edited.size(), 1);
    QVERIFY(!clear->isVisible());
    // Cleared as if the user had deleted the text: the match and its mark go.
    QVERIFY(!panel->hasCurrentMatch());
    QCOMPARE(viewer.pageView()->highlightPage(), -1);
}

void TestPdfViewer::findStepsThroughDocument()
{
    cxSetResourceString(u"sdxPDFViewerTextSearchingCompleteMessage", u"Keine weiteren Treffer gefunden"_s);
    const QString path = writeFindFixture(m_dir);
    TdxPDFViewer viewer;
    viewer.SetFindPanelDisplayMode(TdxPDFViewerFindPanelDisplayMode::fpdmAlways);
    QVERIFY(showViewer(viewer, QSize(600, 500)));
    viewer.LoadFromFile(path);
    PdfFindPanel* panel = viewer.findPanel();
    QSignalSpy finished(panel, &PdfFindPanel::searchFinished);

    // As a user does it: type, then Enter, then the "next" button.
    QTest::keyClicks(panel->searchField(), u"§ 6"_s);
    QTest::keyClick(panel->searchField(), Qt::Key_Return);
    QTRY_COMPARE(finished.size(), 1);
    QVERIFY(panel->hasCurrentMatch());
    QCOMPARE(panel->currentPage(), 0);
    QCOMPARE(viewer.engine()->pageText(0).mid(panel->currentMatch().start, panel->currentMatch().length), u"§ 6"_s);
    // The match is marked where it stands: on the first page, near its top.
    QTRY_COMPARE(viewer.pageView()->highlightPage(), 0);
    const QRect mark = viewer.pageView()->highlightRect();
    const QRect page = viewer.pageView()->pageRect(0);
    QVERIFY(!mark.isEmpty());
    QVERIFY(page.contains(mark));
    QVERIFY(mark.top() < page.top() + page.height() / 4);
    QVERIFY(viewer.pageView()->viewport()->rect().contains(mark));

    auto* next = panel->findChild<QToolButton*>(u"FindNextButton"_s);
    QTest::mouseClick(next, Qt::LeftButton);
    QTRY_COMPARE(finished.size(), 2);
    QCOMPARE(panel->currentPage(), 2);
    QCOMPARE(viewer.engine()->pageText(2).mid(panel->currentMatch().start, panel->currentMatch().length), u"§6"_s);
    QTRY_COMPARE(viewer.pageView()->highlightPage(), 2);
    QVERIFY(viewer.pageView()->viewport()->rect().contains(viewer.pageView()->highlightRect()));

    // At the end: the message, then the search begins again at the top.
    QTest::mouseClick(next, Qt::LeftButton);
    QTRY_COMPARE(finished.size(), 3);
    QCOMPARE(panel->message(), u"Keine weiteren Treffer gefunden"_s);
    QVERIFY(!panel->hasCurrentMatch());
    QTest::mouseClick(next, Qt::LeftButton);
    QTRY_COMPARE(finished.size(), 4);
    QCOMPARE(panel->currentPage(), 0);
    QVERIFY(panel->message().isEmpty());
}

void TestPdfViewer::stepToFarMatchMovesOnce()
{
    // Matches near the tops of pages far apart: at its place a third of the way down the view, a
    // match shows the end of the page before it too.
    QList<QSize> sizes;
    QList<QStringList> lines;
    for (int page = 0; page < 20; ++page) {
        sizes.append(QSize(400, 500));
        lines.append(page == 1 || page == 9 || page == 18 ? QStringList{u"Hier steht der Treffer."_s}
                                                            : QStringList{u"Nichts."_s});
    }
    const QString path = writeFixture(m_dir, u"far-matches.pdf"_s, textPagesPdf(sizes, lines));
    TdxPDFViewer viewer;
    viewer.SetFindPanelDisplayMode(TdxPDFViewerFindPanelDisplayMode::fpdmAlways);
    QVERIFY(showViewer(viewer, QSize(600, 500)));
    viewer.LoadFromFile(path);
    PdfEngine* engine = viewer.engine();
    PdfPageView* view = viewer.pageView();
    QTRY_VERIFY(engine->allPageTextsKnown());
    PdfFindPanel* panel = viewer.findPanel();
    QTest::keyClicks(panel->searchField(), u"Treffer"_s);
    QTest::keyClick(panel->searchField(), Qt::Key_Return);
    QTRY_COMPARE(view->highlightPage(), 1);
    QVERIFY(panel->allMatchesKnown());

    for (const int target : {9, 18}) {
        // Idle, as between two presses of Enter.
        QTRY_COMPARE(engine->pendingRenderCount(), 0);
        QTest::qWait(50);
        QSignalSpy moves(view->verticalScrollBar(), &QScrollBar::valueChanged);
        QSignalSpy rendered(engine, &PdfEngine::pageRendered);
        QTest::keyClick(panel->searchField(), Qt::Key_Return);
        QCOMPARE(panel->currentPage(), target);
        // The outline of the match after the current one was asked for ahead: the view goes there
        // at once, in one move, and the match's page is drawn before the page above it.
        QCOMPARE(view->highlightPage(), target);
        QVERIFY(view->viewport()->rect().contains(view->highlightRect()));
        QTRY_VERIFY(!rendered.isEmpty());
        QCOMPARE(rendered.first().at(0).toInt(), target);
        QTRY_COMPARE(engine->pendingRenderCount(), 0);
        QCOMPARE(moves.size(), 1);
        QVERIFY(view->visiblePages().contains(target - 1));
    }
}

void TestPdfViewer::findPreviousGoesBack()
{
    TdxPDFViewer viewer;
    viewer.SetFindPanelDisplayMode(TdxPDFViewerFindPanelDisplayMode::fpdmAlways);
    QVERIFY(showViewer(viewer, QSize(600, 500)));
    viewer.LoadFromFile(writeFindFixture(m_dir));
    PdfFindPanel* panel = viewer.findPanel();
    QSignalSpy finished(panel, &PdfFindPanel::searchFinished);
    panel->searchField()->setText(u"§6"_s);
    panel->findNext();
    QTRY_COMPARE(finished.size(), 1);
    panel->findNext();
    QTRY_COMPARE(finished.size(), 2);
    QCOMPARE(panel->currentPage(), 2);
    QTest::mouseClick(panel->findChild<QToolButton*>(u"FindPreviousButton"_s), Qt::LeftButton);
    QTRY_COMPARE(finished.size(), 3);
    QCOMPARE(panel->currentPage(), 0);
}

void TestPdfViewer::findNothing()
{
    cxSetResourceString(u"sdxPDFViewerTextSearchingNoMatchesFoundMessage", u"Keine Treffer gefunden"_s);
    TdxPDFViewer viewer;
    QVERIFY(showViewer(viewer, QSize(600, 500)));
    viewer.LoadFromFile(writeFindFixture(m_dir));
    PdfFindPanel* panel = viewer.findPanel();
    QSignalSpy finished(panel, &PdfFindPanel::searchFinished);
    panel->searchField()->setText(u"Gebäude"_s);
    panel->findNext();
    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(panel->message(), u"Keine Treffer gefunden"_s);
    QVERIFY(!panel->hasCurrentMatch());
    QCOMPARE(viewer.pageView()->highlightPage(), -1);

    // Whole words: "Abstand" is only part of a word in the fixture.
    panel->searchField()->setText(u"Abstand"_s);
    panel->setOptions({false, true});
    panel->findNext();
    QTRY_COMPARE(finished.size(), 2);
    QCOMPARE(panel->message(), u"Keine Treffer gefunden"_s);
    panel->setOptions({false, false});
    panel->findNext();
    QTRY_COMPARE(finished.size(), 3);
    QVERIFY(panel->hasCurrentMatch());
}

void TestPdfViewer::findAcrossLineBreaks_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("page");
    QTest::newRow("hyphenated word") << u"Bauordnung"_s << 0;
    QTest::newRow("compound over the line end") << u"Nordrhein-Westfalen"_s << 2;
    QTest::newRow("words over the line end") << u"einzuhalten. Die Bauordnung"_s << 0;
}

// The fixture's text as pdfium extracts it from a real page, not a hand-made string.
void TestPdfViewer::findAcrossLineBreaks()
{
    QFETCH(QString, query);
    QFETCH(int, page);
    TdxPDFViewer viewer;
    QVERIFY(showViewer(viewer, QSize(600, 500)));
    viewer.LoadFromFile(writeFindFixture(m_dir));
    PdfFindPanel* panel = viewer.findPanel();
    QSignalSpy finished(panel, &PdfFindPanel::searchFinished);
    panel->searchField()->setText(query);
    panel->findNext();
    QTRY_COMPARE(finished.size(), 1);
    QVERIFY2(panel->hasCurrentMatch(), qPrintable(panel->message() + u" / "_s + viewer.engine()->pageText(page)));
    QCOMPARE(panel->currentPage(), page);
}

namespace {

// The colour most pixels inside the rectangle have (the glyphs are few).
QRgb dominantColour(const QImage& image, const QRect& rect)
{
    QHash<QRgb, int> counts;
    const QRect area = rect.adjusted(1, 1, -1, -1).intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y) | 0xFF000000u];
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    return best;
}

} // namespace

// Every match on the pages in view is marked faintly, the current one distinctly; pages scrolled
// into view get their marks, and a new query takes the old marks away.
void TestPdfViewer::allMatchesInViewMarked()
{
    const QList<QStringList> lines = {
        {u"Die Bauordnung regelt das Bauen."_s, u"Jeder Bauherr beachtet sie."_s},
        {u"Hier steht nichts davon."_s},
        {u"Am Ende noch ein Bauantrag."_s},
    };
    const QString path = writeFixture(m_dir, u"marks.pdf"_s, textPagesPdf({QSize(400, 500), QSize(400, 500), QSize(400, 500)}, lines));
    TdxPDFViewer viewer;
    QVERIFY(showViewer(viewer, QSize(600, 500), ViewerPanes::PagesOnly));
    viewer.LoadFromFile(path);
    PdfPageView* view = viewer.pageView();
    PdfFindPanel* panel = viewer.findPanel();
    QSignalSpy finished(panel, &PdfFindPanel::searchFinished);
    QTest::keyClicks(panel->searchField(), u"bau"_s);
    QTest::keyClick(panel->searchField(), Qt::Key_Return);
    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(panel->currentPage(), 0);
    QVERIFY(!view->visiblePages().contains(2));
    QTRY_COMPARE(view->matchMarkRects().size(), 3);
    QTRY_COMPARE(view->highlightPage(), 0);

    const QImage shot = grabViewport(view);
    const QRect current = view->highlightRect();
    const QRgb currentColour = dominantColour(shot, current);
    QVERIFY(currentColour != qRgb(255, 255, 255));
    int faint = 0;
    for (const QRect& mark : view->matchMarkRects()) {
        QVERIFY(view->viewport()->rect().contains(mark));
        if (mark.intersects(current))
            continue;
        ++faint;
        const QRgb colour = dominantColour(shot, mark);
        QVERIFY2(colour != qRgb(255, 255, 255), qPrintable(QString::number(colour, 16)));
        QVERIFY2(colour != currentColour, qPrintable(QString::number(colour, 16)));
    }
    QCOMPARE(faint, 2);
    // Beside the marks the paper stays white.
    QCOMPARE(dominantColour(shot, QRect(view->pageRect(0).left() + 5, current.bottom() + 60, 40, 20)), qRgb(255, 255, 255));

    // The third page's match is marked once it comes into view.
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->value() + view->pageRect(2).top());
    QTRY_VERIFY(!view->matchMarkRects().isEmpty());
    QTRY_COMPARE(view->matchMarkRects().size(), int(view->visiblePages().contains(0) ? 4 : 1));

    // Another query: the old marks go.
    QTest::keyClick(panel->searchField(), Qt::Key_Backspace);
    QVERIFY(view->matchMarkRects().isEmpty());
    QCOMPARE(view->highlightPage(), -1);
}

namespace {

// Three pages of text lines below each page's "Seite n" heading.
const QList<QStringList>& selectionLines()
{
    static const QList<QStringList> lines = {
        {u"Die Bau-"_s, u"ordnung gilt f\u00fcr alle"_s, u"Geb\u00e4ude im Land."_s},
        {u"Nordrhein-"_s, u"Westfalen und Bayern"_s},
        {u"Letzte Zeile."_s},
    };
    return lines;
}

// Where a line's first and last character stand, in the view's coordinates.
QPoint charCentre(PdfPageView* view, QPdfDocument& reference, int page, int index)
{
    const QRectF box = reference.getSelectionAtIndex(page, index, 1).boundingRectangle();
    const QRect rect = view->pageRect(page);
    const QSizeF points = reference.pagePointSize(page);
    return QPoint(qRound(rect.left() + box.center().x() * rect.width() / points.width()),
                  qRound(rect.top() + box.center().y() * rect.height() / points.height()));
}

} // namespace

void TestPdfViewer::dragSelectsAndCopies_data()
{
    QTest::addColumn<int>("fromPage");
    QTest::addColumn<QString>("fromText"); // the drag begins on this text's first character
    QTest::addColumn<int>("toPage");
    QTest::addColumn<QString>("toText");   // and ends on this text's last character
    QTest::addColumn<QString>("expected");
    QTest::newRow("hyphenated word, lines joined") << 0 << u"Die"_s << 0 << u"Land."_s
                                                   << u"Die Bauordnung gilt f\u00fcr alle Geb\u00e4ude im Land."_s;
    QTest::newRow("within one line") << 0 << u"gilt"_s << 0 << u"alle"_s << u"gilt f\u00fcr alle"_s;
    QTest::newRow("compound over the line end") << 1 << u"Nordrhein"_s << 1 << u"Bayern"_s << u"Nordrhein-Westfalen und Bayern"_s;
    QTest::newRow("over two pages") << 0 << u"Geb\u00e4ude"_s << 1 << u"Westfalen"_s
                                    << u"Geb\u00e4ude im Land.\nSeite 2\nNordrhein-Westfalen"_s;
}

// The user drags over the text with the mouse, then presses Ctrl+C.
void TestPdfViewer::dragSelectsAndCopies()
{
    QFETCH(int, fromPage);
    QFETCH(QString, fromText);
    QFETCH(int, toPage);
    QFETCH(QString, toText);
    QFETCH(QString, expected);
    const QString path = writeFixture(m_dir, u"select.pdf"_s,
                                   textPagesPdf({QSize(400, 300), QSize(400, 300), QSize(400, 300)}, selectionLines()));
    TdxPDFViewer viewer;
    QVERIFY(showViewer(viewer, QSize(600, 700), ViewerPanes::PagesOnly));
    viewer.LoadFromFile(path);
    PdfPageView* view = viewer.pageView();
    view->setZoomFactor(0.9);
    QVERIFY(view->visiblePages().contains(fromPage) && view->visiblePages().contains(toPage));
    QPdfDocument reference;
    QCOMPARE(reference.load(path), QPdfDocument::Error::None);
    const int fromIndex = int(reference.getAllText(fromPage).text().indexOf(fromText));
    const int toIndex = int(reference.getAllText(toPage).text().indexOf(toText) + toText.size() - 1);
    QVERIFY(fromIndex >= 0 && toIndex >= 0);
    const QPoint from = charCentre(view, reference, fromPage, fromIndex);
    const QPoint to = charCentre(view, reference, toPage, toIndex);

    QSignalSpy changed(view, &PdfPageView::selectionChanged);
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(view->viewport(), (from + to) / 2);
    QTest::mouseMove(view->viewport(), to);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, to);
    QVERIFY(!changed.isEmpty());
    QVERIFY(view->hasSelection());
    // The selection is shown where the text stands.
    const QList<QRect> rects = view->selectionRects();
    QVERIFY(!rects.isEmpty());
    QVERIFY(std::any_of(rects.begin(), rects.end(), [&](const QRect& r) { return r.adjusted(-2, -2, 2, 2).contains(from); }));
    const QImage shot = grabViewport(view);
    QVERIFY(dominantColour(shot, rects.first()) != qRgb(255, 255, 255));

    QGuiApplication::clipboard()->clear();
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), expected);

    // A click elsewhere lets go of the selection.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, to + QPoint(0, 40));
    QVERIFY(!view->hasSelection());
}

// "Alles auswählen" (and Ctrl+A) takes the whole document; the page menu's "Kopieren" copies it
// and is offered only when there is something to copy.
void TestPdfViewer::selectAllAndMenuCopy()
{
    const QString path = writeFixture(m_dir, u"selectall.pdf"_s,
                                   textPagesPdf({QSize(400, 300), QSize(400, 300), QSize(400, 300)}, selectionLines()));
    TdxPDFViewer viewer;
    QVERIFY(showViewer(viewer, QSize(600, 500)));
    viewer.LoadFromFile(path);
    PdfPageView* view = viewer.pageView();
    const QPoint onPage = view->pageRect(0).center();
    auto copyEntry = [&](QMenu* menu) {
        const QString caption = cxGetResourceString(u"sdxPDFViewerPopupMenuCopyText", u"Copy");
        for (QAction* action : menu->actions())
            if (action->text() == caption)
                return action;
        return static_cast<QAction*>(nullptr);
    };
    {
        std::unique_ptr<QMenu> menu(viewer.createPageMenu(onPage));
        QVERIFY(copyEntry(menu.get()));
        QVERIFY(!copyEntry(menu.get())->isEnabled());
    }
    QCOMPARE(viewer.selectAllAction()->text(), cxGetResourceString(u"sdxPDFViewerActionSelectAllCaption", u"Select All"));
    viewer.selectAllAction()->trigger();
    QVERIFY(view->hasSelection());
    // Each page's heading stands well above its text, a paragraph of its own.
    const QString all = u"Seite 1\nDie Bauordnung gilt f\u00fcr alle Geb\u00e4ude im Land.\n"
                        u"Seite 2\nNordrhein-Westfalen und Bayern\nSeite 3\nLetzte Zeile."_s;
    QGuiApplication::clipboard()->clear();
    std::unique_ptr<QMenu> menu(viewer.createPageMenu(onPage));
    QAction* copy = copyEntry(menu.get());
    QVERIFY(copy->isEnabled());
    copy->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), all);

    view->clearSelection();
    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), all);
}

namespace {

// Two paragraphs told apart by nothing but the room between them, the second with a numbered
// one after it; words broken at the lines' ends.
QByteArray paragraphsPdf()
{
    const QByteArray first = textLines({u"Die Bauordnung gilt f\u00fcr alle Brand-"_s, u"schutzanlagen im Land Nordrhein-"_s,
                                        u"Westfalen."_s},
                                       340);
    const QByteArray second = textLines({u"Sie gilt nicht f\u00fcr Anlagen des Bau-"_s, u"und Verkehrsrechts."_s,
                                         u"(2) Ausnahmen l\u00e4sst die"_s, u"Beh\u00f6rde zu."_s},
                                        340 - 3 * 16 - 10);
    return pagesPdf({FixturePage{QSize(400, 400), first + second}});
}

} // namespace

// A copied page keeps its paragraphs: the lines of each joined, a new line where the page leaves
// room or a numbered paragraph begins.
void TestPdfViewer::copyKeepsParagraphs()
{
    const QString path = writeFixture(m_dir, u"paragraphs.pdf"_s, paragraphsPdf());
    TdxPDFViewer viewer;
    QVERIFY(showViewer(viewer, QSize(600, 500), ViewerPanes::PagesOnly));
    viewer.LoadFromFile(path);
    PdfPageView* view = viewer.pageView();
    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(),
             u"Die Bauordnung gilt f\u00fcr alle Brandschutzanlagen im Land Nordrhein-Westfalen.\n"
             u"Sie gilt nicht f\u00fcr Anlagen des Bau- und Verkehrsrechts.\n"
             u"(2) Ausnahmen l\u00e4sst die Beh\u00f6rde zu."_s);
}

// On X11 a selection is offered at once for a middle click elsewhere, and still pastes after it
// was let go.
void TestPdfViewer::selectionOfferedAsPrimary()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard->supportsSelection())
        QSKIP("This platform has no primary selection (X11 has), so there is nothing to offer the selection to.");
    const QString path = writeFixture(m_dir, u"primary.pdf"_s, paragraphsPdf());
    TdxPDFViewer viewer;
    QVERIFY(showViewer(viewer, QSize(600, 500), ViewerPanes::PagesOnly));
    viewer.LoadFromFile(path);
    PdfPageView* view = viewer.pageView();
    clipboard->clear(QClipboard::Selection);
    clipboard->clear(QClipboard::Clipboard);
    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(clipboard->text(QClipboard::Selection), view->selectedText());
    QVERIFY(clipboard->text(QClipboard::Selection).startsWith(u"Die Bauordnung"_s));

    QPdfDocument reference;
    QCOMPARE(reference.load(path), QPdfDocument::Error::None);
    const QString text = reference.getAllText(0).text();
    const int fromIndex = int(text.indexOf(u"Sie"_s));
    const int toIndex = int(text.indexOf(u"Verkehrsrechts."_s) + 14);
    QVERIFY(fromIndex >= 0 && toIndex > fromIndex);
    const QPoint from = charCentre(view, reference, 0, fromIndex);
    const QPoint to = charCentre(view, reference, 0, toIndex);
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(view->viewport(), to);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, to);
    const QString part = u"Sie gilt nicht f\u00fcr Anlagen des Bau- und Verkehrsrechts."_s;
    QCOMPARE(view->selectedText(), part);
    QCOMPARE(clipboard->text(QClipboard::Selection), part);
    view->clearSelection();
    QCOMPARE(clipboard->text(QClipboard::Selection), part);
    // The clipboard itself is Ctrl+C's alone.
    QVERIFY(clipboard->text(QClipboard::Clipboard).isEmpty());
}

void TestPdfViewer::jumpsUndoneAndRedone_data()
{
    QTest::addColumn<QString>("jump");
    QTest::addColumn<bool>("mouse"); // the mouse's back and forward buttons instead of Alt+Left/Right
    for (const QString& jump : {u"bookmark"_s, u"thumbnail"_s, u"search"_s}) {
        QTest::addRow("%s, keys", qPrintable(jump)) << jump << false;
        QTest::addRow("%s, mouse", qPrintable(jump)) << jump << true;
    }
}

// A jump taken the way the user takes it, then back to where the reader was, and forth again.
void TestPdfViewer::jumpsUndoneAndRedone()
{
    QFETCH(QString, jump);
    QFETCH(bool, mouse);
    TdxPDFViewer viewer;
    QVERIFY(showAndLoad(viewer, stateDocument(u"by1"_s), QSize(900, 600)));
    QTRY_VERIFY(viewer.navigationPane()->showsEngineDocument());
    PdfPageView* view = viewer.pageView();
    QVERIFY(!viewer.previousViewAction()->isEnabled());
    // The pane marks where the reader is from the start, before any scrolling.
    QCOMPARE(viewer.navigationPane()->thumbnailsPage()->currentPage(), 0);
    viewer.navigationPane()->bookmarksPage()->ensureLoaded();
    QCOMPARE(viewer.navigationPane()->bookmarksPage()->currentBookmark().data(int(QPdfBookmarkModel::Role::Page)).toInt(), 0);

    // The reader scrolled into the third page.
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->value() + view->pageRect(2).top() + 123);
    const int before = view->verticalScrollBar()->value();

    // The keys go where the jump left the keyboard focus, as they do for the user.
    QWidget* keyTarget = view;
    if (jump == u"bookmark") {
        NavigationPane* navigation = viewer.navigationPane();
        navigation->setActivePage(NavigationPane::Page::Bookmarks);
        BookmarksPage* bookmarks = navigation->bookmarksPage();
        bookmarks->ensureLoaded();
        auto* tree = bookmarks->findChild<QTreeView*>(u"BookmarksTree"_s);
        QModelIndex target;
        for (int row = tree->model()->rowCount() - 1; row >= 0 && !target.isValid(); --row) {
            const QModelIndex index = tree->model()->index(row, 0);
            if (index.data(int(QPdfBookmarkModel::Role::Page)).toInt() > 8)
                target = index;
        }
        QVERIFY(target.isValid());
        tree->setCurrentIndex(target);
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_Return);
        keyTarget = tree;
    } else if (jump == u"thumbnail") {
        NavigationPane* navigation = viewer.navigationPane();
        navigation->setActivePage(NavigationPane::Page::Thumbnails);
        auto* list = navigation->thumbnailsPage()->findChild<QAbstractItemView*>(u"ThumbnailsView"_s);
        list->setCurrentIndex(list->model()->index(20, 0));
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Return);
        keyTarget = list;
    } else {
        PdfFindPanel* panel = viewer.findPanel();
        QSignalSpy finished(panel, &PdfFindPanel::searchFinished);
        panel->searchField()->setText(u"Seite 30 von"_s);
        panel->findNext();
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 20000);
        QCOMPARE(panel->currentPage(), 29);
        QTRY_COMPARE(view->highlightPage(), 29);
        keyTarget = panel->searchField();
    }
    const int after = view->verticalScrollBar()->value();
    QVERIFY2(qAbs(after - before) > view->viewport()->height(), qPrintable(u"%1 %2"_s.arg(before).arg(after)));
    QVERIFY(viewer.previousViewAction()->isEnabled());

    auto back = [&] {
        if (mouse)
            QTest::mouseClick(view->viewport(), Qt::BackButton, {}, QPoint(50, 50));
        else
            QTest::keyClick(keyTarget, Qt::Key_Left, Qt::AltModifier);
    };
    auto forward = [&] {
        if (mouse)
            QTest::mouseClick(view->viewport(), Qt::ForwardButton, {}, QPoint(50, 50));
        else
            QTest::keyClick(keyTarget, Qt::Key_Right, Qt::AltModifier);
    };
    back();
    QVERIFY(qAbs(view->verticalScrollBar()->value() - before) <= 1);
    QVERIFY(viewer.nextViewAction()->isEnabled());
    back(); // nothing further back: stays
    QVERIFY(qAbs(view->verticalScrollBar()->value() - before) <= 1);
    forward();
    QVERIFY(qAbs(view->verticalScrollBar()->value() - after) <= 1);
    QVERIFY(!viewer.nextViewAction()->isEnabled());

    // Another document starts without a history.
    viewer.LoadFromFile(stateDocument(u"bw1"_s));
    QVERIFY(!viewer.previousViewAction()->isEnabled());
}

// The outline marks the section the reader is in: the last entry whose heading is above the top of
// the view, not merely the last one on the page, and at the body's beginning the first entry in view;
// in the front matter before it (title, imprint, contents) none.
void TestPdfViewer::outlineMarksSectionBeingRead()
{
    TdxPDFViewer viewer;
    QVERIFY(showAndLoad(viewer, stateDocument(u"by1"_s), QSize(900, 600)));
    QTRY_VERIFY(viewer.navigationPane()->showsEngineDocument());
    BookmarksPage* bookmarks = viewer.navigationPane()->bookmarksPage();
    bookmarks->ensureLoaded();
    auto* tree = bookmarks->findChild<QTreeView*>(u"BookmarksTree"_s);
    QVERIFY(tree);

    // The entries of the body's first page, in the order they stand on it.
    const int body = tree->model()->index(0, 0).data(int(QPdfBookmarkModel::Role::Page)).toInt();
    QVERIFY(body > 0);
    QList<QPersistentModelIndex> onFirstPage;
    std::function<void(const QModelIndex&)> collect = [&](const QModelIndex& parent) {
        for (int row = 0; row < tree->model()->rowCount(parent); ++row) {
            const QModelIndex index = tree->model()->index(row, 0, parent);
            if (index.data(int(QPdfBookmarkModel::Role::Page)).toInt() == body)
                onFirstPage.append(index);
            collect(index);
        }
    };
    collect({});
    auto yOf = [](const QModelIndex& index) { return index.data(int(QPdfBookmarkModel::Role::Location)).toPointF().y(); };
    std::stable_sort(onFirstPage.begin(), onFirstPage.end(), [&](const auto& a, const auto& b) { return yOf(a) < yOf(b); });
    QVERIFY(onFirstPage.size() >= 3);
    const QModelIndex earlier = onFirstPage.at(onFirstPage.size() - 2);
    const QModelIndex later = onFirstPage.last();
    QVERIFY(yOf(later) - yOf(earlier) > 30);

    // The title page: no heading yet.
    QCOMPARE(bookmarks->currentBookmark(), QModelIndex());

    // The body's top: above every heading, the first one in view.
    PdfPageView* view = viewer.pageView();
    view->goToPage(body, QPointF(0, 0));
    QTRY_COMPARE(bookmarks->currentBookmark(), QModelIndex(onFirstPage.first()));

    view->goToPage(body, QPointF(0, yOf(later)));
    QTRY_COMPARE(bookmarks->currentBookmark(), QModelIndex(later));

    // A little up, so the later heading stands below the top line again: the earlier section is read.
    const qreal pixelsPerPoint = view->pageRect(0).height() / viewer.engine()->pageSize(0).height();
    const int up = view->viewport()->height() / 10 + int((yOf(later) - yOf(earlier)) * pixelsPerPoint / 2);
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->value() - up);
    QTRY_COMPARE(bookmarks->currentBookmark(), QModelIndex(earlier));
    QCOMPARE(tree->currentIndex(), QModelIndex(earlier));
}

void TestPdfViewer::zoomKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<double>("startPercent"); // of the printed size
    QTest::addColumn<QString>("expected");    // a percentage, "width" or "page"
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    QTest::newRow("Ctrl++ one level up") << int(Qt::Key_Plus) << ctrl << 100.0 << u"125"_s;
    QTest::newRow("Ctrl++ on the keypad") << int(Qt::Key_Plus) << (ctrl | Qt::KeypadModifier) << 100.0 << u"125"_s;
    QTest::newRow("Ctrl+= as Ctrl++") << int(Qt::Key_Equal) << ctrl << 90.0 << u"100"_s;
    QTest::newRow("Ctrl++ between levels") << int(Qt::Key_Plus) << ctrl << 130.0 << u"150"_s;
    QTest::newRow("Ctrl+- one level down") << int(Qt::Key_Minus) << ctrl << 100.0 << u"75"_s;
    QTest::newRow("Ctrl+- at the lowest level") << int(Qt::Key_Minus) << ctrl << 10.0 << u"10"_s;
    QTest::newRow("Ctrl+1 actual size") << int(Qt::Key_1) << ctrl << 300.0 << u"100"_s;
    QTest::newRow("Ctrl+2 fit width") << int(Qt::Key_2) << ctrl << 300.0 << u"width"_s;
    QTest::newRow("Ctrl+0 whole page") << int(Qt::Key_0) << ctrl << 300.0 << u"page"_s;
}

void TestPdfViewer::zoomKeys()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(double, startPercent);
    QFETCH(QString, expected);
    TdxPDFViewer viewer;
    QVERIFY(showAndLoad(viewer, stateDocument(u"bw1"_s), QSize(700, 600), ViewerPanes::PagesOnly));
    PdfPageView* view = viewer.pageView();
    view->setZoomPercent(startPercent);
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->value() + view->pageRect(3).top() + 200);
    const QPointF centre = QRectF(view->viewport()->rect()).center();
    QPointF before;
    const int pageBefore = view->pageAt(centre, &before);

    QTest::keyClick(view, Qt::Key(key), modifiers);
    bool isNumber = false;
    const double percent = expected.toDouble(&isNumber);
    if (isNumber) {
        QVERIFY2(qAbs(view->zoomPercent() - percent) < 1e-6, qPrintable(QString::number(view->zoomPercent())));
        // A step keeps the place at the viewport's centre where it is.
        QPointF after;
        QCOMPARE(view->pageAt(centre, &after), pageBefore);
        QVERIFY(qAbs(after.y() - before.y()) < 0.01);
    } else if (expected == u"width") {
        // Once the scroll bars have settled.
        QTRY_VERIFY2(qAbs(view->pageRect(view->currentPage()).width() - (view->viewport()->width() - 2 * PdfPageView::kPageMargin)) <= 2,
                     qPrintable(u"%1 in %2"_s.arg(view->pageRect(view->currentPage()).width()).arg(view->viewport()->width())));
    } else {
        // The page in view wholly inside the viewport, filling its height or width.
        const QRect page = view->pageRect(view->currentPage());
        QVERIFY2(view->viewport()->rect().contains(page), qPrintable(u"%1,%2 %3x%4"_s.arg(page.x()).arg(page.y()).arg(page.width()).arg(page.height())));
        QVERIFY(page.height() >= view->viewport()->height() - 2 * PdfPageView::kPageMargin - 2
                || page.width() >= view->viewport()->width() - 2 * PdfPageView::kPageMargin - 2);
        QCOMPARE(view->currentPage(), 3);
    }
}

// The place a reader left is found again after another document was read: restored right after
// the load, while the later pages' sizes are still estimated from a first page of another shape,
// and before the viewer is shown; a shorter document opens at its last page.
void TestPdfViewer::placeKeptAcrossLoads()
{
    QList<QSize> sizes(60, QSize(595, 842));
    sizes[0] = QSize(420, 300); // a landscape title page
    const QString law = writeFixture(m_dir, u"law.pdf"_s, textPagesPdf(sizes));
    const QString shorter = writeFixture(m_dir, u"short.pdf"_s, textPagesPdf(QList<QSize>(5, QSize(595, 842))));
    QVERIFY(!law.isEmpty() && !shorter.isEmpty());
    TdxPDFViewer viewer;
    QVERIFY(showAndLoad(viewer, law, QSize(700, 600)));
    PdfPageView* view = viewer.pageView();
    QCOMPARE(view->zoomMode(), PdfPageView::ZoomMode::FitWidth);
    QTRY_VERIFY(viewer.engine()->allPageSizesKnown());
    view->goToPage(40);
    view->zoomToPageLevel();
    QCOMPARE(view->zoomMode(), PdfPageView::ZoomMode::PageLevel);
    QCOMPARE(view->currentPage(), 40);
    const PdfViewerPlace left = viewer.ViewPlace();
    QCOMPARE(left.page, 40);
    QCOMPARE(left.zoomMode, PdfViewerPlace::ZoomMode::PageLevel);

    QVERIFY(loadAndWaitForFirstPage(viewer, stateDocument(u"bw1"_s)));
    QCOMPARE(viewer.ViewPlace().page, 0);
    QCOMPARE(view->zoomMode(), PdfPageView::ZoomMode::FitWidth);

    auto wholePageInView = [view](int page) {
        const QRect rect = view->pageRect(page);
        return view->viewport()->rect().contains(rect)
               && (rect.height() >= view->viewport()->height() - 2 * PdfPageView::kPageMargin - 2
                   || rect.width() >= view->viewport()->width() - 2 * PdfPageView::kPageMargin - 2);
    };
    QVERIFY(firstPagePaintedAfter(viewer, [&] {
        viewer.LoadFromFile(law);
        QVERIFY(!viewer.engine()->isPageSizeKnown(40));
        viewer.SetViewPlace(left);
        QCOMPARE(view->currentPage(), 40);
        QCOMPARE(view->zoomMode(), PdfPageView::ZoomMode::PageLevel);
    }));
    // The real sizes move every page below the first; page 41 stays where the reader left it, whole.
    QTRY_VERIFY(viewer.engine()->allPageSizesKnown());
    QCOMPARE(view->currentPage(), 40);
    QCOMPARE(view->zoomMode(), PdfPageView::ZoomMode::PageLevel);
    QVERIFY2(wholePageInView(40), qPrintable(u"%1 in %2"_s.arg(view->pageRect(40).height()).arg(view->viewport()->height())));
    QCOMPARE(viewer.ViewPlace().page, 40);
    // The page it opened at counts as the first page painted: the navigation pane takes the document.
    QTRY_VERIFY(viewer.navigationPane()->showsEngineDocument());

    // A viewer not shown yet waits with the place until it is; the shorter document has no page 41.
    TdxPDFViewer hidden;
    hidden.LoadFromFile(shorter);
    PdfViewerPlace turned = left;
    turned.rotation = 90;
    turned.navigationPage = PdfViewerPlace::NavigationPage::Thumbnails;
    turned.bookmarkTextSize = PdfViewerPlace::TextSize::Large;
    hidden.SetViewPlace(turned);
    QCOMPARE(hidden.ViewPlace().page, 4);
    QVERIFY(showAndWaitForFirstPage(hidden, QSize(700, 600)));
    PdfPageView* hiddenView = hidden.pageView();
    // Turned a quarter, the last page lies across, whole in the viewport, at the document's end.
    QCOMPARE(hiddenView->zoomMode(), PdfPageView::ZoomMode::PageLevel);
    QVERIFY(hiddenView->pageRect(4).width() > hiddenView->pageRect(4).height());
    QVERIFY(hiddenView->viewport()->rect().contains(hiddenView->pageRect(4)));
    QCOMPARE(hiddenView->verticalScrollBar()->value(), hiddenView->verticalScrollBar()->maximum());
    QVERIFY(hiddenView->pageRect(4).width() >= hiddenView->viewport()->width() - 2 * PdfPageView::kPageMargin - 2);
    const PdfViewerPlace shown = hidden.ViewPlace();
    QCOMPARE(shown.rotation, 90);
    QCOMPARE(shown.navigationPage, PdfViewerPlace::NavigationPage::Thumbnails);
    QCOMPARE(shown.bookmarkTextSize, PdfViewerPlace::TextSize::Large);
    QTRY_VERIFY(hidden.navigationPane()->showsEngineDocument());
    QCOMPARE(hidden.navigationPane()->thumbnailsPage()->pageRotation(4), 90);
}

// "Ansicht drehen": the pages are drawn turned, and a found text is marked where it stands then.
void TestPdfViewer::rotateView()
{
    const QString path = writeFixture(m_dir, u"rotate.pdf"_s,
                                   textPagesPdf({QSize(400, 500), QSize(400, 500)}, {{u"Oben links."_s}}));
    TdxPDFViewer viewer;
    QVERIFY(showAndLoad(viewer, path, QSize(700, 600), ViewerPanes::PagesOnly));
    PdfPageView* view = viewer.pageView();
    view->setZoomFactor(1.0);
    const QSize upright = view->pageRect(0).size();
    QCOMPARE(viewer.rotateClockwiseAction()->text(),
             cxGetResourceString(u"sdxPDFViewerActionRotateClockwiseCaption", u"Rotate Clockwise"));

    viewer.rotateClockwiseAction()->trigger();
    QCOMPARE(view->pageRect(0).size(), upright.transposed());
    const QRect page = view->pageRect(0);
    const qreal ratio = view->viewport()->devicePixelRatioF();
    QTRY_VERIFY(!viewer.engine()->cachedPixmap(0, QSize(qRound(page.width() * ratio), qRound(page.height() * ratio))).isNull());
    // The fixture's black bar across the page's middle now runs from top to bottom.
    const QImage shot = grabViewport(view);
    const int barX = page.left() + page.width() / 2 + 20; // the bar is 40 points wide, at zoom 1
    QVERIFY(darkPixels(shot, QRect(barX, page.top(), 1, page.height())) > page.height() * 3 / 4);
    QVERIFY(darkPixels(shot, QRect(page.left(), page.top() + page.height() / 2, page.width(), 1)) < page.width() / 4);

    // The first line's text stood at the top left; turned clockwise it stands at the top right.
    PdfFindPanel* panel = viewer.findPanel();
    QSignalSpy finished(panel, &PdfFindPanel::searchFinished);
    panel->searchField()->setText(u"Oben links"_s);
    panel->findNext();
    QTRY_COMPARE(finished.size(), 1);
    QTRY_COMPARE(view->highlightPage(), 0);
    const QRect mark = view->pageRect(0).contains(view->highlightRect()) ? view->highlightRect() : QRect();
    QVERIFY(!mark.isEmpty());
    QVERIFY(mark.center().x() > view->pageRect(0).center().x());
    QVERIFY(mark.center().y() < view->pageRect(0).center().y());
    QVERIFY(mark.height() > mark.width()); // the line runs downwards

    // Dragging along the turned line selects it.
    QPdfDocument reference;
    QCOMPARE(reference.load(path), QPdfDocument::Error::None);
    const QString text = reference.getAllText(0).text();
    auto turned = [&](int index) {
        const QPointF c = reference.getSelectionAtIndex(0, index, 1).boundingRectangle().center();
        const QRect r = view->pageRect(0);
        const qreal scale = r.width() / reference.pagePointSize(0).height();
        return QPoint(qRound(r.left() + (reference.pagePointSize(0).height() - c.y()) * scale), qRound(r.top() + c.x() * scale));
    };
    const QPoint from = turned(int(text.indexOf(u"Oben"_s)));
    const QPoint to = turned(int(text.indexOf(u"links."_s)) + 5);
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(view->viewport(), to);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, to);
    QCOMPARE(view->selectedText(), u"Oben links."_s);

    viewer.rotateCounterclockwiseAction()->trigger();
    QCOMPARE(view->pageRect(0).size(), upright);
    QCOMPARE(viewer.engine()->pageRotation(1), 0);
}

// "Seite drehen..." among the thumbnails asks which pages to turn; the pages and their
// thumbnails turn alike.
void TestPdfViewer::rotatePagesFromThumbnails()
{
    TdxPDFViewer viewer;
    QVERIFY(showAndLoad(viewer, stateDocument(u"by1"_s), QSize(900, 600)));
    QTRY_VERIFY(viewer.navigationPane()->showsEngineDocument());
    PdfPageView* view = viewer.pageView();
    const QSize upright = view->pageRect(0).size();
    ThumbnailsPage* thumbnails = viewer.navigationPane()->thumbnailsPage();
    auto* rotate = thumbnails->findChild<QAction*>(u"actRotatePages"_s);
    QVERIFY(rotate);

    QList<int> chosen;
    int rotation = 0;
    QTimer::singleShot(0, this, [&] {
        auto* dialog = qobject_cast<RotatePagesDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        chosen = dialog->pages();
        rotation = dialog->rotation();
        dialog->accept();
    });
    rotate->trigger();
    QVERIFY(!chosen.isEmpty());
    QVERIFY(rotation % 90 == 0 && rotation != 0);
    for (int page = 0; page < viewer.PageCount(); ++page) {
        const int expected = chosen.contains(page) ? rotation : 0;
        QCOMPARE(viewer.engine()->pageRotation(page), expected);
        QCOMPARE(thumbnails->pageRotation(page), expected);
    }
    if (chosen.contains(0))
        QCOMPARE(view->pageRect(0).size(), rotation == 180 ? upright : upright.transposed());
}

namespace {

// Four pages with "bau" in its cases, inside words, hyphenated over a line end, and a page without.
QString writeCountFixture(const QTemporaryDir& dir)
{
    const QList<QStringList> lines = {
        {u"Die Bauordnung gilt fuer jedes Bauwerk."_s, u"BAU und Bau sind gleich."_s},
        {u"Hier steht nichts davon."_s},
        {u"Der Bau-"_s, u"antrag wird gestellt. Bau"_s},
        {u"Am Ende: bau."_s},
    };
    return writeFixture(dir, u"count.pdf"_s, textPagesPdf(QList<QSize>(4, QSize(400, 500)), lines));
}

} // namespace

void TestPdfViewer::allMatchesOfDocument_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<bool>("wholeWords");
    QTest::addColumn<int>("count");
    QTest::newRow("any case, inside words") << u"bau"_s << false << false << 7;
    QTest::newRow("case sensitive") << u"Bau"_s << true << false << 5;
    QTest::newRow("whole words") << u"bau"_s << false << true << 4;
    QTest::newRow("whole words, case sensitive") << u"Bau"_s << true << true << 2;
    QTest::newRow("none") << u"Treppe"_s << false << false << 0;
}

// The panel counts every match of the document, then Enter walks the list in document order,
// each match once, and says so at the end.
void TestPdfViewer::allMatchesOfDocument()
{
    QFETCH(QString, query);
    QFETCH(bool, caseSensitive);
    QFETCH(bool, wholeWords);
    QFETCH(int, count);
    cxSetResourceString(u"sdxPDFViewerTextSearchingCompleteMessage", u"Keine weiteren Treffer gefunden"_s);
    cxSetResourceString(u"sdxPDFViewerTextSearchingNoMatchesFoundMessage", u"Keine Treffer gefunden"_s);
    TdxPDFViewer viewer;
    QVERIFY(showViewer(viewer, QSize(600, 500)));
    viewer.LoadFromFile(writeCountFixture(m_dir));
    PdfFindPanel* panel = viewer.findPanel();
    panel->setOptions({caseSensitive, wholeWords});
    QSignalSpy all(panel, &PdfFindPanel::allMatchesFound);
    QSignalSpy finished(panel, &PdfFindPanel::searchFinished);
    QTest::keyClicks(panel->searchField(), query);
    QTest::keyClick(panel->searchField(), Qt::Key_Return);
    QTRY_COMPARE(all.size(), 1);
    QCOMPARE(all.front().front().toInt(), count);
    QCOMPARE(panel->matchCount(), count);
    QVERIFY(panel->allMatchesKnown());

    QTRY_COMPARE(finished.size(), 1);
    QList<QPair<int, int>> seen;
    for (int step = 0; step < count; ++step) {
        if (step > 0)
            QTest::keyClick(panel->searchField(), Qt::Key_Return);
        QTRY_COMPARE(finished.size(), step + 1);
        QVERIFY2(panel->hasCurrentMatch(), qPrintable(panel->message()));
        const QPair<int, int> at{panel->currentPage(), panel->currentMatch().start};
        QVERIFY(seen.isEmpty() || seen.back() < at);
        seen.append(at);
        const QString found = viewer.engine()->pageText(at.first).mid(at.second, panel->currentMatch().length);
        QVERIFY2(found.startsWith(query, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive), qPrintable(found));
    }
    if (count > 0)
        QTest::keyClick(panel->searchField(), Qt::Key_Return);
    QTRY_COMPARE(finished.size(), std::max(count, 0) + 1);
    QVERIFY(!panel->hasCurrentMatch());
    QCOMPARE(panel->message(), count > 0 ? u"Keine weiteren Treffer gefunden"_s : u"Keine Treffer gefunden"_s);
    QCOMPARE(all.size(), 1);
}

// Once the texts are known, another query or option is answered at Enter, from the kept text,
// with nothing extracted again.
void TestPdfViewer::laterQueryAnsweredFromKeptText()
{
    TdxPDFViewer viewer;
    QVERIFY(showViewer(viewer, QSize(600, 500)));
    viewer.LoadFromFile(writeCountFixture(m_dir));
    PdfFindPanel* panel = viewer.findPanel();
    QSignalSpy all(panel, &PdfFindPanel::allMatchesFound);
    panel->searchField()->setText(u"gleich"_s);
    panel->findNext();
    QTRY_COMPARE(all.size(), 1);
    QTRY_VERIFY(viewer.engine()->allPageTextsKnown());

    QSignalSpy extracted(viewer.engine(), &PdfEngine::pageTextReady);
    struct Step
    {
        QString query;
        PdfFindOptions options;
        int count;
    };
    const QList<Step> steps = {{u"bau"_s, {false, false}, 7}, {u"Bau"_s, {true, false}, 5}, {u"bau"_s, {false, true}, 4}};
    for (const Step& step : steps) {
        all.clear();
        panel->setOptions(step.options);
        panel->searchField()->setText(step.query);
        QTest::keyClick(panel->searchField(), Qt::Key_Return);
        // Answered within the key press: no event loop turned in between.
        QCOMPARE(all.size(), 1);
        QCOMPARE(all.front().front().toInt(), step.count);
        QVERIFY(panel->hasCurrentMatch());
    }
    QTest::qWait(50);
    QCOMPARE(extracted.size(), 0);
}

// The remaining pages' texts are extracted only once the first page is shown and every page's
// size is known, and then without being asked.
void TestPdfViewer::backgroundTextsAfterFirstPage()
{
    QList<QStringList> lines;
    for (int page = 0; page < 30; ++page)
        lines.append({u"Text der Seite %1"_s.arg(page + 1)});
    const QString path = writeFixture(m_dir, u"thirty.pdf"_s, textPagesPdf(QList<QSize>(30, QSize(300, 400)), lines));
    PdfEngine engine;
    bool renderedFirst = false;
    bool sizesKnownFirst = false;
    int texts = 0;
    connect(&engine, &PdfEngine::pageRendered, this, [&] { renderedFirst = renderedFirst || texts == 0; });
    connect(&engine, &PdfEngine::pageTextReady, this, [&] {
        if (texts++ == 0)
            sizesKnownFirst = engine.allPageSizesKnown() && renderedFirst;
    });
    QSignalSpy complete(&engine, &PdfEngine::allPageTextsReady);
    engine.load(path);
    QTest::qWait(100);
    QCOMPARE(engine.knownTextCount(), 0);

    engine.requestPages({{0, QSize(150, 200), {}}}, {});
    QTRY_COMPARE(complete.size(), 1);
    QVERIFY(renderedFirst);
    QVERIFY(sizesKnownFirst);
    QCOMPARE(texts, 30);
    QVERIFY(engine.pageText(29).contains(u"Text der Seite 30"_s));

    // Held back, nothing is extracted after the first page either.
    engine.setBackgroundIndexing(false);
    engine.load(path);
    engine.requestPages({{0, QSize(150, 200), {}}}, {});
    QTRY_VERIFY(engine.allPageSizesKnown());
    QTRY_COMPARE(engine.pendingRenderCount(), 0);
    QTest::qWait(100);
    QCOMPARE(engine.knownTextCount(), 0);
}

// A render asked for while the texts are extracted waits for one page's text at most.
void TestPdfViewer::renderServedBeforeRemainingTexts()
{
    PdfEngine engine;
    // The lock is taken on the first text delivered, so a slow machine cannot let the worker run
    // through every text before the test holds it.
    std::optional<PdfiumHold> hold;
    connect(&engine, &PdfEngine::pageTextReady, this, [&] {
        if (!hold)
            hold.emplace();
    });
    engine.load(stateDocument(u"nw1"_s));
    engine.requestPages({{0, QSize(300, 424), {}}}, {});
    QTRY_VERIFY(hold.has_value());
    int textsAtRender = -1;
    const int page = engine.pageCount() - 1;
    connect(&engine, &PdfEngine::pageRendered, this, [&](int rendered) {
        if (rendered == page && textsAtRender < 0)
            textsAtRender = engine.knownTextCount();
    });
    // The worker is now stuck in the page it took; what it finished before is delivered.
    QTest::qWait(50);
    const int textsBefore = engine.knownTextCount();
    QVERIFY(textsBefore + 1 < engine.pageCount());
    engine.requestPages({{page, QSize(300, 424), {}}}, {});
    hold.reset();
    QTRY_VERIFY(textsAtRender >= 0);
    QVERIFY2(textsAtRender <= textsBefore + 1, qPrintable(u"%1 > %2 + 1"_s.arg(textsAtRender).arg(textsBefore)));
    QVERIFY(textsAtRender < engine.pageCount());
}

// Page labels come from the worker; asking for them while another thread holds pdfium's lock
// answers at once instead of waiting for it.
void TestPdfViewer::labelsAnsweredWithoutPdfium()
{
    // Two front-matter pages numbered i, ii, then 1, 2, 3.
    FixtureOptions pageLabels;
    pageLabels.catalogExtra = "/PageLabels << /Nums [0 << /S /r >> 2 << /S /D >>] >>";
    const QString path = writeFixture(m_dir, u"labels.pdf"_s, textPagesPdf(QList<QSize>(5, QSize(200, 300)), {}, pageLabels));
    PdfEngine engine;
    QSignalSpy labelled(&engine, &PdfEngine::pageLabelsChanged);
    engine.load(path);
    QCOMPARE(engine.pageLabel(0), u"i"_s);
    QTRY_COMPARE(labelled.size(), 1);

    PdfiumHold hold;
    // The hold shuts out every other pdfium call.
    std::atomic<bool> probed{false};
    std::thread probe([&] {
        QPdfDocument reference;
        reference.load(path);
        probed = true;
    });
    PdfiumHoldRescue rescue(hold, 3000);
    QStringList labels;
    for (int page = 0; page < engine.pageCount(); ++page)
        labels << engine.pageLabel(page);
    QTest::qWait(100);
    const bool probeWaited = !probed;
    const bool rescued = rescue.finish();
    hold.release();
    probe.join();
    QVERIFY(!rescued);
    QVERIFY(probeWaited);
    QCOMPARE(labels, (QStringList{u"i"_s, u"ii"_s, u"1"_s, u"2"_s, u"3"_s}));
}

QTEST_MAIN(TestPdfViewer)
#include "tst_PdfViewer.moc"
