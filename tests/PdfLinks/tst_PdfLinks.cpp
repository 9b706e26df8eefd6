// Links in documents, as a reader uses them in the viewer pane: internal ones jump and Alt+Left
// returns, the hand and its German tooltip name the target, web and mail addresses reach the
// desktop's opener as one argument, every other kind does nothing, and broken annotations cost
// their link, never the page. Every document is a small fixture written here.
#include "l10n/cxConstantsGerman.h"
#include "platform/ShellOpen.h"
#include "tests/support/PdfFixture.h"
#include "tests/support/PdfiumHold.h"
#include "tests/support/ShellRecorder.h"
#include "tests/support/ViewerFixture.h"
#include "toolkit/pdfviewer/PDFViewer.h"
#include "toolkit/pdfviewer/PdfPageView.h"
#include "toolkit/pdfviewer/engine/PdfDocumentLinks.h"
#include "toolkit/pdfviewer/engine/PdfEngine.h"
#include "toolkit/pdfviewer/engine/PdfLibraryIndex.h"
#include "toolkit/pdfviewer/engine/PdfLinks.h"
#include "toolkit/pdfviewer/engine/PdfiumLock.h"

#include <QCursor>
#include <QFileInfo>
#include <QImage>
#include <QMouseEvent>
#include <QPdfBookmarkModel>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QScrollBar>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr QSize kA4(595, 842);
constexpr QSize kViewerSize(820, 700);
constexpr int kPages = 4;

QByteArray pageRef(int page) { return QByteArray::number(4 + 2 * page) + " 0 R"; }

// A link annotation over the rectangle (user space: left, bottom, right, top) doing what the
// entries say ("/Dest [...]", "/A << ... >>").
QByteArray linkAnnotation(const QByteArray& rect, const QByteArray& target)
{
    return "<< /Type /Annot /Subtype /Link /Rect [" + rect + "] /Border [0 0 0] " + target + " >>";
}

// Where the tests put the link under test on the first page, and a second one below it.
const QByteArray kLinkRect = "100 700 300 730";
const QByteArray kSecondRect = "100 600 300 630";
// Their middles on the page as drawn (points from the top left of the upright page).
constexpr QPointF kLinkMiddle(200, 842 - 715);
constexpr QPointF kSecondMiddle(200, 842 - 615);

// Four text pages; the first holds the annotations (the value of its /Annots), the catalog gets
// the extra entries.
QByteArray linkPdf(const QByteArray& annots, const QByteArray& catalogExtra = {},
                   const QList<QByteArray>& extraObjects = {})
{
    QList<FixturePage> pages;
    for (int i = 0; i < kPages; ++i)
        pages.append(textPage(kA4, i + 1, {u"Absatz auf Seite %1"_s.arg(i + 1)}));
    pages[0].dictExtra = "/Annots " + annots;
    FixtureOptions options;
    options.catalogExtra = catalogExtra;
    options.extraObjects = extraObjects;
    return pagesPdf(pages, options);
}

// The viewport position of a point on a page drawn upright at the width of kA4.
QPoint onPage(PdfPageView* view, int page, QPointF point)
{
    const QRect rect = view->pageRect(page);
    const qreal scale = rect.width() / qreal(kA4.width());
    return (QPointF(rect.topLeft()) + point * scale).toPoint();
}

// Where a point of a page lies below the viewport's top, in pixels.
qreal belowTop(PdfPageView* view, int page, qreal pointY)
{
    const QRect rect = view->pageRect(page);
    return rect.top() + pointY * rect.width() / qreal(kA4.width());
}

// The mouse moved to a viewport position, with those buttons held. Sent to the viewport itself:
// QTest::mouseMove goes through the platform's cursor, which misplaces it at a scale factor.
void moveMouse(PdfPageView* view, QPoint at, Qt::MouseButtons buttons = Qt::NoButton)
{
    QMouseEvent move(QEvent::MouseMove, at, view->viewport()->mapToGlobal(at), Qt::NoButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &move);
}

// The pixels of that colour in the viewport as drawn, their middle, or (-1, -1) when there are
// none; and the rectangle around them.
QPoint middleOfColour(PdfPageView* view, QRgb colour, QRect* around = nullptr)
{
    const QImage image = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = image.devicePixelRatio();
    qint64 sx = 0, sy = 0, n = 0;
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            if (qAbs(qRed(p) - qRed(colour)) < 40 && qAbs(qGreen(p) - qGreen(colour)) < 40
                && qAbs(qBlue(p) - qBlue(colour)) < 40) {
                sx += x;
                sy += y;
                ++n;
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    if (n < 50)
        return {-1, -1};
    if (around)
        *around = QRectF(QPointF(box.topLeft()) / ratio, QSizeF(box.size()) / ratio).toRect();
    return QPointF(sx / qreal(n) / ratio, sy / qreal(n) / ratio).toPoint();
}

} // namespace

class tst_PdfLinks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void internalLinksJumpAndAltLeftReturns_data();
    void internalLinksJumpAndAltLeftReturns();
    void dragFromLinkDoesNotJump();
    void linksLieWhereThePageDrawsThem_data();
    void linksLieWhereThePageDrawsThem();
    void hoverShowsHandAndTarget_data();
    void hoverShowsHandAndTarget();
    void webAndMailAddressesGoToOpenerAsOneArgument_data();
    void webAndMailAddressesGoToOpenerAsOneArgument();
    void otherKindsDoNothing_data();
    void otherKindsDoNothing();
    void brokenAnnotationsKeepPageAndOtherLinks_data();
    void brokenAnnotationsKeepPageAndOtherLinks();
    void linksAreReadWhilePdfiumIsBusy();
    void linksFromTheHelper_data();
    void linksFromTheHelper();
    void demoDocumentContentsAndWebLink_data();
    void demoDocumentContentsAndWebLink();

private:
    // Shows the document in a fresh viewer and waits for its first page and its links.
    bool open(const QByteArray& pdf, const QString& name = u"links.pdf"_s);
    PdfPageView* view() const { return m_viewer->pageView(); }

    QTemporaryDir m_dir;
    std::unique_ptr<TdxPDFViewer> m_viewer;
};

void tst_PdfLinks::initTestCase()
{
    QVERIFY(m_dir.isValid());
    InitializeCxConstantsGerman();
}

void tst_PdfLinks::init()
{
    m_viewer = std::make_unique<TdxPDFViewer>();
}

void tst_PdfLinks::cleanup()
{
    m_viewer.reset();
}

bool tst_PdfLinks::open(const QByteArray& pdf, const QString& name)
{
    const QString file = writeFixture(m_dir, name, pdf);
    if (file.isEmpty() || !showAndLoad(*m_viewer, file, kViewerSize, ViewerPanes::PagesOnly))
        return false;
    if (!QTest::qWaitFor([this] { return view()->links()->isReady(); }, 10000)) {
        qWarning("the links of %s were not read", qPrintable(name));
        return false;
    }
    // The layout settles once every page's size is known, and the pages in view are drawn anew.
    PdfEngine* engine = m_viewer->engine();
    if (!QTest::qWaitFor([engine] { return engine->allPageSizesKnown() && engine->pendingRenderCount() == 0; }, 10000)) {
        qWarning("the pages of %s did not settle", qPrintable(name));
        return false;
    }
    QTest::qWait(20);
    return true;
}

void tst_PdfLinks::internalLinksJumpAndAltLeftReturns_data()
{
    QTest::addColumn<QByteArray>("target");       // the link's entries
    QTest::addColumn<QByteArray>("catalogExtra"); // where named destinations live
    QTest::addColumn<int>("page");                // the page it leads to
    QTest::addColumn<int>("top");                 // the destination's top in user space, -1: the page's top
    QTest::addColumn<QList<QByteArray>>("extraObjects"); // numbered from firstObjectAfterPages(kPages) = 12 on
    QTest::addColumn<bool>("handTool");

    const QList<QByteArray> none;
    const QByteArray xyz = "[" + pageRef(2) + " /XYZ 0 400 0]";
    QTest::newRow("explicit /Dest") << "/Dest " + xyz << QByteArray() << 2 << 400 << none << false;
    QTest::newRow("explicit /Dest, hand tool") << "/Dest " + xyz << QByteArray() << 2 << 400 << none << true;
    QTest::newRow("go-to action") << "/A << /S /GoTo /D " + xyz + " >>" << QByteArray() << 2 << 400 << none << false;
    QTest::newRow("whole page") << "/Dest [" + pageRef(3) + " /Fit]" << QByteArray() << 3 << -1 << none << false;
    QTest::newRow("horizontal fit") << "/Dest [" + pageRef(1) + " /FitH 500]" << QByteArray() << 1 << 500 << none << false;
    QTest::newRow("named in /Dests")
        << QByteArray("/Dest /kapitel") << "/Dests << /kapitel " + xyz + " >>" << 2 << 400 << none << false;
    QTest::newRow("named in /Dests, held as /D")
        << QByteArray("/A << /S /GoTo /D /kapitel >>") << "/Dests << /kapitel << /D " + xyz + " >> >>" << 2 << 400 << none << false;
    QTest::newRow("named in the /Names tree")
        << QByteArray("/A << /S /GoTo /D (abschnitt) >>")
        << "/Names << /Dests << /Names [(abschnitt) " + xyz + "] >> >>" << 2 << 400 << none << false;
    // Kids are indirect, as the format has them.
    QTest::newRow("named in a /Names tree of kids")
        << QByteArray("/Dest (p3)") << QByteArray("/Names << /Dests 12 0 R >>") << 2 << 400
        << QList<QByteArray>{"<< /Kids [13 0 R 14 0 R] >>",
                             "<< /Limits [(a) (k)] /Names [(a) [" + pageRef(1) + " /Fit]] >>",
                             "<< /Limits [(m) (z)] /Names [(m) [" + pageRef(1) + " /Fit] (p3) " + xyz + "] >>"}
        << false;
}

void tst_PdfLinks::internalLinksJumpAndAltLeftReturns()
{
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, catalogExtra);
    QFETCH(int, page);
    QFETCH(int, top);
    QFETCH(QList<QByteArray>, extraObjects);
    QFETCH(bool, handTool);
    QVERIFY(open(linkPdf("[" + linkAnnotation(kLinkRect, target) + "]", catalogExtra, extraObjects)));
    view()->setHandTool(handTool);

    // The reader has scrolled a little into the first page.
    view()->verticalScrollBar()->setValue(30);
    const int before = view()->verticalScrollBar()->value();
    QVERIFY(!view()->canGoBack());

    QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, onPage(view(), 0, kLinkMiddle));
    if (top < 0) {
        QCOMPARE(view()->pageRect(page).top(), PdfPageView::kPageMargin);
    } else {
        const qreal at = belowTop(view(), page, kA4.height() - top);
        QVERIFY2(qAbs(at) <= 1.5, qPrintable(u"the destination lies %1 px below the top"_s.arg(at)));
    }
    QCOMPARE(view()->currentPage(), page);
    QVERIFY(view()->canGoBack());

    QTest::keyClick(view(), Qt::Key_Left, Qt::AltModifier);
    QVERIFY2(qAbs(view()->verticalScrollBar()->value() - before) <= 1,
             qPrintable(u"back at %1, left at %2"_s.arg(view()->verticalScrollBar()->value()).arg(before)));
    QCOMPARE(view()->currentPage(), 0);
}

// A drag that starts and ends on the link, as a selection begun there does, is no click.
void tst_PdfLinks::dragFromLinkDoesNotJump()
{
    QVERIFY(open(linkPdf("[" + linkAnnotation(kLinkRect, "/Dest [" + pageRef(2) + " /Fit]") + "]")));
    const int before = view()->verticalScrollBar()->value();
    const QPoint from = onPage(view(), 0, kLinkMiddle);
    QTest::mousePress(view()->viewport(), Qt::LeftButton, Qt::NoModifier, from);
    moveMouse(view(), from + QPoint(40, 0), Qt::LeftButton);
    QTest::mouseRelease(view()->viewport(), Qt::LeftButton, Qt::NoModifier, from + QPoint(40, 0));
    QCOMPARE(view()->verticalScrollBar()->value(), before);
    QVERIFY(!view()->canGoBack());

    // A click there still follows it.
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, from);
    QCOMPARE(view()->currentPage(), 2);
}

void tst_PdfLinks::linksLieWhereThePageDrawsThem_data()
{
    QTest::addColumn<QByteArray>("pageEntries");
    QTest::addColumn<int>("readerTurn"); // degrees the reader turned the page in the viewer
    QTest::newRow("upright") << QByteArray() << 0;
    QTest::newRow("turned 90") << QByteArray("/Rotate 90") << 0;
    QTest::newRow("turned 180") << QByteArray("/Rotate 180") << 0;
    QTest::newRow("turned 270") << QByteArray("/Rotate -90") << 0;
    QTest::newRow("cropped") << QByteArray("/CropBox [150 300 500 600]") << 0;
    QTest::newRow("cropped and turned") << QByteArray("/CropBox [150 300 500 600] /Rotate 90") << 0;
    QTest::newRow("turned by the reader") << QByteArray() << 90;
    QTest::newRow("turned by document and reader") << QByteArray("/Rotate 90") << 180;
}

// A red box drawn under the link's rectangle: a click on the red jumps, wherever the page's
// rotation and crop box put it.
void tst_PdfLinks::linksLieWhereThePageDrawsThem()
{
    QFETCH(QByteArray, pageEntries);
    QFETCH(int, readerTurn);
    QList<FixturePage> pages;
    for (int i = 0; i < kPages; ++i)
        pages.append(textPage(kA4, i + 1));
    pages[0].content = "1 0 0 rg 180 400 120 60 re f\n";
    pages[0].dictExtra = pageEntries + " /Annots [" + linkAnnotation("180 400 300 460", "/Dest [" + pageRef(2) + " /Fit]") + "]";
    QVERIFY(open(pagesPdf(pages)));
    if (readerTurn) {
        m_viewer->engine()->setPageRotation(0, readerTurn);
        QTRY_VERIFY(m_viewer->engine()->pendingRenderCount() == 0);
    }

    // The box, twice as wide as high, is drawn turned as the page is; waited for, since the page
    // turned by the reader is painted once its new render arrives.
    const bool quarter = (pageEntries.contains("/Rotate 90") || pageEntries.contains("/Rotate -90")) != (readerTurn % 180 != 0);
    QRect box;
    QPoint red;
    QTRY_VERIFY2((red = middleOfColour(view(), qRgb(255, 0, 0), &box)).x() >= 0 && (box.height() > box.width()) == quarter,
                 "the red box is not in view, or not turned as the page is");
    moveMouse(view(), red);
    QCOMPARE(view()->viewport()->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, red);
    QCOMPARE(view()->currentPage(), 2);
}

void tst_PdfLinks::hoverShowsHandAndTarget_data()
{
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("catalogExtra");
    QTest::addColumn<bool>("handTool");
    QTest::addColumn<QString>("toolTip");

    const QByteArray labels = "/PageLabels << /Nums [0 << /S /r >> 1 << /S /D /St 10 >>] >>";
    QTest::newRow("page, no labels") << "/Dest [" + pageRef(2) + " /Fit]" << QByteArray() << false << u"Seite 3"_s;
    QTest::newRow("page, labelled") << "/Dest [" + pageRef(2) + " /Fit]" << labels << false << u"Seite 11"_s;
    QTest::newRow("front matter, labelled") << "/Dest [" + pageRef(0) + " /Fit]" << labels << false << u"Seite i"_s;
    QTest::newRow("named, hand tool")
        << QByteArray("/Dest /ziel") << "/Dests << /ziel [" + pageRef(1) + " /Fit] >>" << true << u"Seite 2"_s;
    QTest::newRow("web address") << QByteArray("/A << /S /URI /URI (https://example.org/bauordnung) >>") << QByteArray()
                                 << false << u"https://example.org/bauordnung"_s;
    QTest::newRow("mail address") << QByteArray("/A << /S /URI /URI (mailto:amt@example.org) >>") << QByteArray() << true
                                  << u"mailto:amt@example.org"_s;
}

void tst_PdfLinks::hoverShowsHandAndTarget()
{
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, catalogExtra);
    QFETCH(bool, handTool);
    QFETCH(QString, toolTip);
    QVERIFY(open(linkPdf("[" + linkAnnotation(kLinkRect, target) + "]", catalogExtra)));
    view()->setHandTool(handTool);
    const Qt::CursorShape tool = handTool ? Qt::OpenHandCursor : Qt::IBeamCursor;

    moveMouse(view(), onPage(view(), 0, kLinkMiddle));
    QCOMPARE(view()->viewport()->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(view()->viewport()->toolTip(), toolTip);

    // Off the link, beside it on the same page: the tool's own cursor and no tooltip.
    moveMouse(view(), onPage(view(), 0, kLinkMiddle + QPointF(150, 0)));
    QCOMPARE(view()->viewport()->cursor().shape(), tool);
    QVERIFY(view()->viewport()->toolTip().isEmpty());
}

void tst_PdfLinks::webAndMailAddressesGoToOpenerAsOneArgument_data()
{
    QTest::addColumn<QByteArray>("uri");   // the PDF string as the document writes it
    QTest::addColumn<QString>("address"); // what the opener must receive
    QTest::addColumn<bool>("programOpener");

    QTest::newRow("http") << QByteArray("(http://example.org/bauordnung)") << u"http://example.org/bauordnung"_s << false;
    QTest::newRow("https with a query")
        << QByteArray("(https://example.org/suche?land=by&art=6)") << u"https://example.org/suche?land=by&art=6"_s << false;
    QTest::newRow("shell's characters") << QByteArray("(https://example.org/a;b'$\\(id\\)&c=*)")
                                        << u"https://example.org/a;b'$(id)&c=*"_s << false;
    QTest::newRow("mailto") << QByteArray("(mailto:amt@example.org?subject=Frage)")
                            << u"mailto:amt@example.org?subject=Frage"_s << false;
    QTest::newRow("upper-case scheme") << QByteArray("(HTTPS://example.org/x)") << u"https://example.org/x"_s << false;
    // The same address as a text string with its byte-order mark.
    QTest::newRow("written in UTF-16")
        << QByteArray("<FEFF00680074007400700073003A002F002F006500780061006D0070006C0065002E006F00720067002F0078>")
        << u"https://example.org/x"_s << false;
    QTest::newRow("through the program's opener")
        << QByteArray("(https://example.org/bauordnung)") << u"https://example.org/bauordnung"_s << true;
}

// The shell recorder stands in for the desktop's opener ("xdg-open" on the search path): it
// writes down each argument it got.
void tst_PdfLinks::webAndMailAddressesGoToOpenerAsOneArgument()
{
    QFETCH(QByteArray, uri);
    QFETCH(QString, address);
    QFETCH(bool, programOpener);
    QTemporaryDir bin;
    QVERIFY(bin.isValid());
    const QString recorded = bin.filePath(u"opened"_s);
    QVERIFY(!writeRecorder(bin.filePath(u"xdg-open"_s), recorded).isEmpty());
    PathGuard path(bin.path());
    QVERIFY(open(linkPdf("[" + linkAnnotation(kLinkRect, "/A << /S /URI /URI " + uri + " >>") + "]")));

    // The program sets an opener that goes through the same shell layer; it is used once per click.
    QList<QUrl> handed;
    if (programOpener) {
        m_viewer->setLinkOpener([&handed](const QUrl& url) {
            handed.append(url);
            platform::ShellOpenRequest request;
            request.file = url.toString(QUrl::FullyEncoded).toStdString();
            platform::ShellExecuteOpen(request);
        });
    }
    const int before = view()->verticalScrollBar()->value();
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, onPage(view(), 0, kLinkMiddle));
    QTRY_COMPARE(readRecorded(recorded), QStringList{address});
    if (programOpener)
        QCOMPARE(handed, QList<QUrl>{QUrl(address)});
    QCOMPARE(view()->verticalScrollBar()->value(), before);
    QVERIFY(!view()->canGoBack());
}

void tst_PdfLinks::otherKindsDoNothing_data()
{
    QTest::addColumn<QByteArray>("action"); // %PROGRAM% stands for the path of a program that records its start

    QTest::newRow("launch") << QByteArray("<< /S /Launch /F (%PROGRAM%) >>");
    QTest::newRow("launch, Unix entry") << QByteArray("<< /S /Launch /Unix << /F (%PROGRAM%) >> >>");
    QTest::newRow("launch, Windows entry") << QByteArray("<< /S /Launch /Win << /F (%PROGRAM%) /P (-x) >> >>");
    QTest::newRow("JavaScript") << QByteArray("<< /S /JavaScript /JS (app.launchURL\\('https://example.org/'\\);) >>");
    QTest::newRow("other file") << QByteArray("<< /S /GoToR /F (andere.pdf) /D [0 /Fit] >>");
    QTest::newRow("embedded file") << QByteArray("<< /S /GoToE /D [0 /Fit] /T << /R /C /N (anhang) >> >>");
    QTest::newRow("file address") << QByteArray("<< /S /URI /URI (file://%PROGRAM%) >>");
    QTest::newRow("script address") << QByteArray("<< /S /URI /URI (javascript:alert\\(1\\)) >>");
    QTest::newRow("ftp address") << QByteArray("<< /S /URI /URI (ftp://example.org/datei) >>");
    QTest::newRow("address without scheme") << QByteArray("<< /S /URI /URI (%PROGRAM%) >>");
    QTest::newRow("web address behind a launch")
        << QByteArray("<< /S /Launch /F (%PROGRAM%) /Next << /S /URI /URI (https://example.org/) >> >>");
}

// A link of any other kind is no link: no hand, nothing started, no jump.
void tst_PdfLinks::otherKindsDoNothing()
{
    QFETCH(QByteArray, action);
    QTemporaryDir bin;
    QVERIFY(bin.isValid());
    const QString opened = bin.filePath(u"opened"_s);
    const QString started = bin.filePath(u"started"_s);
    QVERIFY(!writeRecorder(bin.filePath(u"xdg-open"_s), opened).isEmpty());
    const QString program = writeRecorder(bin.filePath(u"programm"_s), started);
    QVERIFY(!program.isEmpty());
    PathGuard path(bin.path());
    action.replace("%PROGRAM%", QFile::encodeName(program));
    // Beside it a web link that does go out: the recorders work.
    const QByteArray annots = "[" + linkAnnotation(kLinkRect, "/A " + action) + ' '
                              + linkAnnotation(kSecondRect, "/A << /S /URI /URI (https://example.org/ok) >>") + "]";
    QVERIFY(open(linkPdf(annots)));

    const QPoint at = onPage(view(), 0, kLinkMiddle);
    const int before = view()->verticalScrollBar()->value();
    moveMouse(view(), at);
    QCOMPARE(view()->viewport()->cursor().shape(), Qt::IBeamCursor);
    QVERIFY(view()->viewport()->toolTip().isEmpty());
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    // The shell layer waits for the opener's first second, so whatever was started has written by now.
    QTest::qWait(200);
    QVERIFY(!QFileInfo::exists(opened));
    QVERIFY(!QFileInfo::exists(started));
    QCOMPARE(view()->verticalScrollBar()->value(), before);
    QVERIFY(!view()->canGoBack());

    QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, onPage(view(), 0, kSecondMiddle));
    QTRY_COMPARE(readRecorded(opened), QStringList{u"https://example.org/ok"_s});
    QVERIFY(!QFileInfo::exists(started));
}

void tst_PdfLinks::brokenAnnotationsKeepPageAndOtherLinks_data()
{
    QTest::addColumn<QByteArray>("annots");       // %GOOD% stands for a working link to page 3
    QTest::addColumn<QByteArray>("catalogExtra");
    QTest::addColumn<QList<QByteArray>>("extraObjects"); // numbered from firstObjectAfterPages(kPages) = 12 on
    QTest::addColumn<bool>("goodLink");           // whether the page still has the working link

    const QList<QByteArray> none;
    QTest::newRow("not an array") << QByteArray("42") << QByteArray() << none << false;
    QTest::newRow("a missing object") << QByteArray("99 0 R") << QByteArray() << none << false;
    QTest::newRow("a dictionary instead of an array") << QByteArray("<< /Rect [0 0 1 1] >>") << QByteArray() << none << false;
    QTest::newRow("numbers, strings and missing objects")
        << QByteArray("[5 (x) 99 0 R null /Name %GOOD%]") << QByteArray() << none << true;
    QTest::newRow("no rectangle")
        << QByteArray("[<< /Type /Annot /Subtype /Link /Dest [6 0 R /Fit] >> %GOOD%]") << QByteArray() << none << true;
    QTest::newRow("rectangle of two numbers")
        << "[" + linkAnnotation("1 2", "/Dest [6 0 R /Fit]") + " %GOOD%]" << QByteArray() << none << true;
    QTest::newRow("rectangle of names")
        << "[" + linkAnnotation("/a /b /c /d", "/Dest [6 0 R /Fit]") + " %GOOD%]" << QByteArray() << none << true;
    QTest::newRow("destination to the font")
        << "[" + linkAnnotation(kSecondRect, "/Dest [3 0 R /XYZ 0 0 0]") + " %GOOD%]" << QByteArray() << none << true;
    QTest::newRow("destination to a page far away")
        << "[" + linkAnnotation(kSecondRect, "/Dest [700 /Fit]") + " %GOOD%]" << QByteArray() << none << true;
    QTest::newRow("empty destination")
        << "[" + linkAnnotation(kSecondRect, "/Dest []") + " %GOOD%]" << QByteArray() << none << true;
    QTest::newRow("unknown name")
        << "[" + linkAnnotation(kSecondRect, "/Dest /nirgends") + " %GOOD%]" << QByteArray() << none << true;
    QTest::newRow("names naming names")
        << "[" + linkAnnotation(kSecondRect, "/Dest /a") + " %GOOD%]" << QByteArray("/Dests << /a /b /b /a >>") << none
        << true;
    QTest::newRow("a names tree looping on itself")
        << "[" + linkAnnotation(kSecondRect, "/Dest (weg)") + " %GOOD%]" << QByteArray("/Names << /Dests 12 0 R >>")
        << QList<QByteArray>{"<< /Kids [12 0 R 13 0 R] >>", "<< /Kids [12 0 R] >>"} << true;
    QTest::newRow("a names tree of wrong things")
        << "[" + linkAnnotation(kSecondRect, "/Dest (weg)") + " %GOOD%]"
        << QByteArray("/Names << /Dests << /Names [1 2 (weg) 3] /Kids 7 >> >>") << none << true;
    QTest::newRow("action a string")
        << "[" + linkAnnotation(kSecondRect, "/A (GoTo)") + " %GOOD%]" << QByteArray() << none << true;
    QTest::newRow("address a number")
        << "[" + linkAnnotation(kSecondRect, "/A << /S /URI /URI 5 >>") + " %GOOD%]" << QByteArray() << none << true;
    QTest::newRow("annotation in a loop of references")
        << QByteArray("[12 0 R %GOOD%]") << QByteArray()
        << QList<QByteArray>{"<< /Type /Annot /Subtype /Link /Rect [100 600 300 630] /Dest 13 0 R >>", "14 0 R", "13 0 R"}
        << true;
}

void tst_PdfLinks::brokenAnnotationsKeepPageAndOtherLinks()
{
    QFETCH(QByteArray, annots);
    QFETCH(QByteArray, catalogExtra);
    QFETCH(QList<QByteArray>, extraObjects);
    QFETCH(bool, goodLink);
    QCOMPARE(firstObjectAfterPages(kPages), 12);
    annots.replace("%GOOD%", linkAnnotation(kLinkRect, "/Dest [" + pageRef(3) + " /Fit]"));

    // The page shows: its black bar is drawn.
    QVERIFY(open(linkPdf(annots, catalogExtra, extraObjects)));
    QVERIFY(middleOfColour(view(), qRgb(0, 0, 0)).x() >= 0);
    // The broken link is none.
    moveMouse(view(), onPage(view(), 0, kSecondMiddle));
    QCOMPARE(view()->viewport()->cursor().shape(), Qt::IBeamCursor);
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, onPage(view(), 0, kSecondMiddle));
    QCOMPARE(view()->currentPage(), 0);
    if (!goodLink)
        return;
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, onPage(view(), 0, kLinkMiddle));
    QCOMPARE(view()->currentPage(), 3);
}

// Links come from the file's structure without pdfium: they are read while another thread holds
// pdfium's one lock (a long render, an outline, another pane).
void tst_PdfLinks::linksAreReadWhilePdfiumIsBusy()
{
    const QString file = writeFixture(
        m_dir, u"busy.pdf"_s,
        linkPdf("[" + linkAnnotation(kLinkRect, "/Dest /ziel") + ' '
                    + linkAnnotation(kSecondRect, "/A << /S /URI /URI (https://example.org/) >>") + "]",
                "/Dests << /ziel [" + pageRef(2) + " /XYZ 0 400 0] >>"));
    QVERIFY(!file.isEmpty());
    PdfiumHold hold;
    PdfiumHoldRescue rescue(hold, 5000);
    const QList<QList<PdfLink>> links = readPdfLinks(file);
    const bool rescued = rescue.finish();
    hold.release();
    QVERIFY(!rescued);
    QCOMPARE(links.size(), kPages);
    QCOMPARE(links[0].size(), 2);
    QCOMPARE(links[0][0].kind, PdfLink::Kind::Page);
    QCOMPARE(links[0][0].page, 2);
    QCOMPARE(links[0][0].location, QPointF(0, 842 - 400));
    QCOMPARE(links[0][0].rect, QRectF(100, 842 - 730, 200, 30));
    QCOMPARE(links[0][1].kind, PdfLink::Kind::Web);
    QCOMPARE(links[0][1].url, QUrl(u"https://example.org/"_s));
    for (int page = 1; page < kPages; ++page)
        QVERIFY(links[page].isEmpty());
}

void tst_PdfLinks::linksFromTheHelper_data()
{
    QTest::addColumn<QString>("helper");
    QTest::addColumn<bool>("links"); // whether the document's links arrive
    QTest::newRow("helper process") << QStringLiteral(VEXLO_TEXT_PROGRAM) << true;
    QTest::newRow("thread, helper missing") << m_dir.filePath(u"no_such_helper"_s) << true;
#ifdef Q_OS_UNIX
    // Writes its arguments back, which is no answer: no links rather than wrong ones.
    QTest::newRow("damaged answer") << u"/bin/echo"_s << false;
#endif
}

// The links read by the text helper beside the program are those read here; a damaged answer
// gives none, and the page view goes on without them.
void tst_PdfLinks::linksFromTheHelper()
{
    QFETCH(QString, helper);
    QFETCH(bool, links);
    const QString file = QStringLiteral(VEXLO_BIN_DIR "/Gesetze/bw1.pdf");
    const QList<QList<PdfLink>> expected = readPdfLinks(file);
    QVERIFY(std::any_of(expected.begin(), expected.end(), [](const QList<PdfLink>& page) { return !page.isEmpty(); }));
    const QString before = PdfLibraryIndex::helperProgram();
    PdfLibraryIndex::setHelperProgram(helper);
    PdfEngine engine;
    PdfDocumentLinks read(&engine);
    QSignalSpy changed(&read, &PdfDocumentLinks::linksChanged);
    engine.load(file);
    QVERIFY(QTest::qWaitFor([&] { return read.isReady(); }, 20000));
    PdfLibraryIndex::setHelperProgram(before);
    QCOMPARE(changed.size(), 1);
    for (int page = 0; page < engine.pageCount(); ++page)
        QCOMPARE(read.links(page), links ? expected.value(page) : QList<PdfLink>());

    const QByteArray bytes = PdfDocumentPass::linksToBytes(expected);
    QCOMPARE(PdfDocumentPass::linksFromBytes(bytes), std::optional(expected));
    for (qsizetype cut : {qsizetype(1), qsizetype(8), bytes.size() / 2})
        QVERIFY(!PdfDocumentPass::linksFromBytes(bytes.chopped(cut)));
    QVERIFY(!PdfDocumentPass::linksFromBytes(bytes + "x"));
}

void tst_PdfLinks::demoDocumentContentsAndWebLink_data()
{
    QTest::addColumn<QString>("state");   // the demo document's name
    QTest::addColumn<QString>("section"); // how the section's outline entry begins
    QTest::newRow("sections") << u"bw1"_s << u"\u00a7 6 "_s;
    QTest::newRow("articles") << u"by1"_s << u"Art. 6 "_s;
}

// A demo document as a reader meets it: the lines of its contents lead where its outline does
// (as pdfium reads the outline), a click on the section's line shows the section's heading at
// the top and Alt+Left returns to the contents, and the imprint's web address goes to the opener.
void tst_PdfLinks::demoDocumentContentsAndWebLink()
{
    QFETCH(QString, state);
    QFETCH(QString, section);
    const QString file = QStringLiteral(VEXLO_BIN_DIR "/Gesetze/") + state + u".pdf"_s;
    QVERIFY2(QFileInfo::exists(file), qPrintable(file));

    QPdfDocument reference;
    QCOMPARE(reference.load(file), QPdfDocument::Error::None);
    QPdfBookmarkModel outline;
    outline.setDocument(&reference);
    struct Entry
    {
        QString title;
        int page;
        QPointF location;
    };
    QList<Entry> entries;
    const auto collect = [&](const auto& self, const QModelIndex& parent) -> void {
        for (int row = 0; row < outline.rowCount(parent); ++row) {
            const QModelIndex index = outline.index(row, 0, parent);
            entries.append({index.data(int(QPdfBookmarkModel::Role::Title)).toString(),
                            index.data(int(QPdfBookmarkModel::Role::Page)).toInt(),
                            index.data(int(QPdfBookmarkModel::Role::Location)).toPointF()});
            self(self, index);
        }
    };
    collect(collect, {});
    QVERIFY(entries.size() > 10);
    const qsizetype wanted = std::find_if(entries.cbegin(), entries.cend(), [&](const Entry& e) {
                                 return e.title.startsWith(section);
                             }) - entries.cbegin();
    QVERIFY2(wanted < entries.size(), qPrintable(section));

    QTemporaryDir bin;
    QVERIFY(bin.isValid());
    const QString opened = bin.filePath(u"opened"_s);
    QVERIFY(!writeRecorder(bin.filePath(u"xdg-open"_s), opened).isEmpty());
    PathGuard path(bin.path());
    QVERIFY(showAndLoad(*m_viewer, file, kViewerSize, ViewerPanes::PagesOnly));
    QTRY_VERIFY(view()->links()->isReady());

    // The contents' lines, one per outline entry in its order, each to the entry's page.
    struct Line
    {
        int page;
        PdfLink link;
    };
    QList<Line> lines;
    const int firstBodyPage = entries.first().page;
    for (int page = 0; page < firstBodyPage; ++page) {
        for (const PdfLink& link : view()->links()->links(page)) {
            if (link.kind == PdfLink::Kind::Page)
                lines.append({page, link});
        }
    }
    QCOMPARE(lines.size(), entries.size());
    for (qsizetype i = 0; i < lines.size(); ++i)
        QCOMPARE(lines[i].link.page, entries[i].page);

    // The section's line, brought into view as a reader scrolls there.
    const Line& line = lines[wanted];
    view()->verticalScrollBar()->setValue(
        int(belowTop(view(), line.page, line.link.rect.center().y())) + view()->verticalScrollBar()->value()
        - view()->viewport()->height() / 2);
    const int before = view()->verticalScrollBar()->value();
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, onPage(view(), line.page, line.link.rect.center()));
    QCOMPARE(view()->currentPage(), entries[wanted].page);
    const qreal heading = belowTop(view(), entries[wanted].page, entries[wanted].location.y());
    QVERIFY2(qAbs(heading) <= 1.5, qPrintable(u"the heading lies %1 px below the top"_s.arg(heading)));
    QTest::keyClick(view(), Qt::Key_Left, Qt::AltModifier);
    QVERIFY(qAbs(view()->verticalScrollBar()->value() - before) <= 1);

    // The imprint's one web link: its address, printed on the page, is what the opener gets.
    QList<Line> web;
    for (int page = 0; page < firstBodyPage; ++page) {
        for (const PdfLink& link : view()->links()->links(page)) {
            if (link.kind == PdfLink::Kind::Web)
                web.append({page, link});
        }
    }
    QCOMPARE(web.size(), 1);
    m_viewer->pageView()->goToPage(web[0].page);
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, onPage(view(), web[0].page, web[0].link.rect.center()));
    QTRY_COMPARE(readRecorded(opened).size(), 1);
    const QString address = readRecorded(opened).first();
    QVERIFY2(address.startsWith(u"https://"_s), qPrintable(address));
    QVERIFY2(reference.getAllText(web[0].page).text().contains(address), qPrintable(address));
}

QTEST_MAIN(tst_PdfLinks)
#include "tst_PdfLinks.moc"
