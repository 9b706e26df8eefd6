// Documents that are broken or extreme: each either opens and shows its first page, or fails
// with the viewer's message; none crashes, hangs or makes the pane render unbounded images.
#include "toolkit/pdfviewer/PDFViewer.h"
#include "toolkit/pdfviewer/BookmarksPage.h"
#include "toolkit/pdfviewer/engine/PdfEngine.h"
#include "toolkit/pdfviewer/engine/PdfOutline.h"
#include "toolkit/pdfviewer/engine/PdfOutlineReader.h"
#include "toolkit/pdfviewer/engine/PdfTypes.h"
#include "toolkit/pdfviewer/NavigationPane.h"
#include "toolkit/pdfviewer/PdfPageView.h"
#include "toolkit/pdfviewer/ThumbnailsPage.h"
#include "tests/support/PdfFixture.h"
#include "tests/support/PdfPassword.h"
#include "tests/support/ViewerFixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QListView>
#include <QScrollBar>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <stdexcept>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#include <sys/stat.h>
#elif defined(Q_OS_WIN)
#include <windows.h>
#include <psapi.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// Pages of those sizes (in points), each filled black: whatever part of a page is drawn shows dark.
QList<FixturePage> filledPages(const QList<QSize>& sizes)
{
    QList<FixturePage> pages;
    for (QSize size : sizes)
        pages.append(filledPage(size));
    return pages;
}

FixtureOptions helveticaOwnEncoding()
{
    FixtureOptions options;
    options.winAnsiFont = false;
    return options;
}

QByteArray makePdf(const QList<QSize>& sizes) { return pagesPdf(filledPages(sizes), helveticaOwnEncoding()); }

// Protected with the standard security handler; no empty user password opens it.
QByteArray makeProtectedPdf() { return protectedPdf(filledPages({QSize(200, 200)}), helveticaOwnEncoding()); }

// Every offset in the cross-reference table points into nowhere, and startxref past the end.
QByteArray brokenXref()
{
    QByteArray pdf = makePdf({QSize(300, 400), QSize(300, 400)});
    const qsizetype xref = pdf.indexOf("xref\n");
    QByteArray table = pdf.mid(xref);
    for (qsizetype at = table.indexOf(" 00000 n "); at >= 0; at = table.indexOf(" 00000 n ", at + 1))
        table.replace(at - 10, 10, "0099999999");
    table.replace(table.lastIndexOf("startxref\n") + 10, QByteArray::number(xref).size(), "9999999");
    return pdf.left(xref) + table;
}

QByteArray randomBytes()
{
    QRandomGenerator generator(20240613);
    QByteArray bytes(64 * 1024, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

// One page with a line of text and the outline entries given (objects 6 on), below the root 5.
QByteArray outlinedPage(const QList<QByteArray>& entries, int first, int last)
{
    const QByteArray content = "BT /F1 24 Tf 72 700 Td (Feindliche Datei) Tj ET";
    QList<QByteArray> objects{
        "<< /Type /Catalog /Pages 2 0 R /Outlines 5 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R "
        "/Resources << /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >> >>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream",
        "<< /Type /Outlines /First " + QByteArray::number(first) + " 0 R /Last " + QByteArray::number(last)
            + " 0 R /Count " + QByteArray::number(entries.size()) + " >>"};
    objects.append(entries);
    return buildPdf(objects);
}

constexpr auto kDest = " /Dest [3 0 R /XYZ 0 842 0] >>";

// The last entry's /Next leads back to the first.
QByteArray outlineCycle()
{
    return outlinedPage({"<< /Title (A) /Parent 5 0 R /Next 7 0 R" + QByteArray(kDest),
                         "<< /Title (B) /Parent 5 0 R /Prev 6 0 R /Next 8 0 R" + QByteArray(kDest),
                         "<< /Title (C) /Parent 5 0 R /Prev 7 0 R /Next 6 0 R" + QByteArray(kDest)},
                        6, 8);
}

// A child whose /First is its parent.
QByteArray childCycle()
{
    return outlinedPage({"<< /Title (A) /Parent 5 0 R /First 7 0 R /Last 7 0 R /Count 1" + QByteArray(kDest),
                         "<< /Title (B) /Parent 6 0 R /First 6 0 R /Last 6 0 R /Count 1" + QByteArray(kDest)},
                        6, 6);
}

// Entries each below the one before, that many levels deep.
QByteArray deepOutline(int depth)
{
    QList<QByteArray> entries;
    for (int i = 0; i < depth; ++i) {
        const int n = 6 + i;
        const QByteArray kid = i + 1 < depth ? " /First " + QByteArray::number(n + 1) + " 0 R /Last "
                                                   + QByteArray::number(n + 1) + " 0 R /Count 1"
                                             : QByteArray();
        entries.append("<< /Title (Ebene " + QByteArray::number(i + 1) + ") /Parent "
                       + QByteArray::number(i == 0 ? 5 : n - 1) + " 0 R" + kid + kDest);
    }
    return outlinedPage(entries, 6, 6);
}

// That many entries side by side.
QByteArray wideOutline(int count)
{
    QList<QByteArray> entries;
    entries.reserve(count);
    for (int i = 0; i < count; ++i) {
        const int n = 6 + i;
        QByteArray entry = "<< /Title (Eintrag " + QByteArray::number(i + 1) + ") /Parent 5 0 R";
        if (i > 0)
            entry += " /Prev " + QByteArray::number(n - 1) + " 0 R";
        if (i + 1 < count)
            entry += " /Next " + QByteArray::number(n + 1) + " 0 R";
        entries.append(entry + kDest);
    }
    return outlinedPage(entries, 6, 6 + count - 1);
}

// The process's resident memory now, in MiB.
// Where the system tells it (Linux); 0 elsewhere.
[[maybe_unused]] qint64 residentMiB()
{
    QFile statm(u"/proc/self/statm"_s);
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * 4096 / (1024 * 1024) : 0;
}

constexpr auto kNotPdf = "The document format is not recognized as valid PDF.";
constexpr auto kWrongPassword = "The password you supplied is not correct.";

} // namespace

class tst_PdfViewerCorpus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The outline reader program is built beside the program, not beside the tests.
    void initTestCase() { PdfOutlineReader::setHelperProgram(QStringLiteral(VEXLO_OUTLINE_PROGRAM)); }
    void loadsOrFails_data();
    void loadsOrFails();
    void hostileFilesShownOrRefused_data();
    void hostileFilesShownOrRefused();
    void hugePageStaysBoundedWhenZoomed();
    void scrollingKeepsImagesBounded_data();
    void scrollingKeepsImagesBounded();
    void thumbnailsKeepBoundedWhileScrolling();
    void thumbnailsHoldBackTextExtraction_data();
    void thumbnailsHoldBackTextExtraction();

private:
    QTemporaryDir m_dir;
};

void tst_PdfViewerCorpus::loadsOrFails_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("pages");   // 0: the load fails
    QTest::addColumn<QString>("error"); // the viewer's message when it fails

    const QByteArray good = makePdf({QSize(300, 400), QSize(300, 400), QSize(300, 400)});
    QList<QSize> tiny(3000, QSize(12, 12));
    QTest::newRow("empty file") << QByteArray() << 0 << QString::fromLatin1(kNotPdf);
    QTest::newRow("only the header") << QByteArray("%PDF-1.4\n") << 0 << QString::fromLatin1(kNotPdf);
    QTest::newRow("random bytes") << randomBytes() << 0 << QString::fromLatin1(kNotPdf);
    QTest::newRow("truncated in the middle") << good.left(good.size() / 2) << 0 << QString::fromLatin1(kNotPdf);
    QTest::newRow("cut before the trailer") << good.left(good.indexOf("xref\n")) << 0 << QString::fromLatin1(kNotPdf);
    QTest::newRow("broken cross-reference table") << brokenXref() << 2 << QString();
    QTest::newRow("protected") << makeProtectedPdf() << 0 << QString::fromLatin1(kWrongPassword);
    QTest::newRow("huge page") << makePdf({QSize(14400, 14400)}) << 1 << QString();
    QTest::newRow("thousands of tiny pages") << makePdf(tiny) << 3000 << QString();
}

void tst_PdfViewerCorpus::loadsOrFails()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, pages);
    QFETCH(QString, error);
    const QString path = writeFixture(m_dir, QString::fromLatin1(QTest::currentDataTag()) + u".pdf"_s, bytes);
    QVERIFY(!path.isEmpty());
    TdxPDFViewer viewer;
    viewer.SetPasswordPrompt(false);
    QVERIFY(showViewer(viewer, QSize(800, 600)));
    QSignalSpy painted(&viewer, &TdxPDFViewer::firstPagePainted);
    QString message;
    try {
        viewer.LoadFromFile(path);
    } catch (const std::runtime_error& e) {
        message = QString::fromUtf8(e.what());
    }
    QCOMPARE(message, error);
    QCOMPARE(viewer.IsDocumentLoaded(), pages > 0);
    QCOMPARE(viewer.PageCount(), pages);
    if (pages == 0) {
        // The pane stays usable: it paints its empty state without a document.
        viewer.repaint();
        return;
    }
    QVERIFY(painted.count() > 0 || painted.wait(kFirstPageTimeoutMs));
    // The first page really is on screen: its black fill, not the empty pane's background.
    const QImage shot = viewer.pageView()->viewport()->grab().toImage();
    const QRect first = viewer.pageView()->pageRect(0).intersected(viewer.pageView()->viewport()->rect());
    QVERIFY(!first.isEmpty());
    QCOMPARE(QColor(shot.pixel(first.center() * shot.devicePixelRatio())).lightness() < 60, true);
}

// Files made to hurt a reader: each shows its page (with its outline read as far as it is sound)
// or is refused with its German message, in bounded time and memory.
void tst_PdfViewerCorpus::hostileFilesShownOrRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("entries"); // outline entries shown; -1: refused
    QTest::newRow("outline cycle") << u"cycle"_s << 3;
    QTest::newRow("child leads to its parent") << u"child"_s << 2;
    QTest::newRow("5,000 levels deep") << u"deep"_s << 257; // read to the depth anyone writes
    QTest::newRow("100,000 entries") << u"wide"_s << 100000;
#ifdef Q_OS_UNIX
    QTest::newRow("FIFO") << u"fifo"_s << -1;
    QTest::newRow("link to a device") << u"device"_s << -1;
    QTest::newRow("no read permission") << u"unreadable"_s << -1;
#endif
}

void tst_PdfViewerCorpus::hostileFilesShownOrRefused()
{
    QFETCH(QString, kind);
    QFETCH(int, entries);
    const QString path = m_dir.filePath(kind + u".pdf"_s);
    QFile::remove(path);
    if (kind == u"cycle")
        QVERIFY(!writeFixture(m_dir, kind + u".pdf"_s, outlineCycle()).isEmpty());
    else if (kind == u"child")
        QVERIFY(!writeFixture(m_dir, kind + u".pdf"_s, childCycle()).isEmpty());
    else if (kind == u"deep")
        QVERIFY(!writeFixture(m_dir, kind + u".pdf"_s, deepOutline(5000)).isEmpty());
    else if (kind == u"wide")
        QVERIFY(!writeFixture(m_dir, kind + u".pdf"_s, wideOutline(100000)).isEmpty());
#ifdef Q_OS_UNIX
    else if (kind == u"fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
#endif
    else if (kind == u"device")
        QVERIFY(QFile::link(u"/dev/zero"_s, path));
    else if (kind == u"unreadable") {
        QVERIFY(!writeFixture(m_dir, kind + u".pdf"_s, outlineCycle()).isEmpty());
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        if (QFile file(path); file.open(QIODevice::ReadOnly))
            QSKIP("this user reads files whatever their permissions say");
    }

    TdxPDFViewer viewer;
    viewer.SetPasswordPrompt(false);
    QVERIFY(showViewer(viewer, QSize(800, 600)));
    QElapsedTimer clock;
    clock.start();
    QString message;
    try {
        viewer.LoadFromFile(path);
    } catch (const std::runtime_error& e) {
        message = QString::fromUtf8(e.what());
    }
    QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
    if (entries < 0) {
        QVERIFY2(message.startsWith(u"Die Datei \""_s) && message.contains(path), qPrintable(message));
        QVERIFY(!viewer.IsDocumentLoaded());
        return;
    }
    QCOMPARE(message, QString());
    BookmarksPage* bookmarks = viewer.navigationPane()->bookmarksPage();
    QTRY_VERIFY_WITH_TIMEOUT(bookmarks->isLoaded(), 60000);
    QCOMPARE(bookmarks->outline().size(), entries);
#ifndef __SANITIZE_ADDRESS__ // which keeps freed memory in quarantine and shadows all of it
    QVERIFY2(residentMiB() < 1024, qPrintable(QString::number(residentMiB())));
#endif
}

// Zoomed all the way in, a page of 200 by 200 inches would be an image of tens of gigabytes:
// the pane renders no more than a bounded image of it and still shows what is in view.
void tst_PdfViewerCorpus::hugePageStaysBoundedWhenZoomed()
{
    const QString path = writeFixture(m_dir, u"huge.pdf"_s, makePdf({QSize(14400, 14400)}));
    QVERIFY(!path.isEmpty());
    TdxPDFViewer viewer;
    QVERIFY(showAndLoad(viewer, path, QSize(800, 600)));
    PdfPageView* view = viewer.pageView();
    PdfEngine* engine = viewer.engine();
    // At 100 % the whole page would be an image of well over a gigabyte, one that can still be
    // allocated: the process's peak memory shows whether it was.
    auto peakKiB = [] {
#ifdef Q_OS_UNIX
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return qint64(usage.ru_maxrss);
#elif defined(Q_OS_WIN)
        PROCESS_MEMORY_COUNTERS counters{};
        GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
        return qint64(counters.PeakWorkingSetSize / 1024);
#endif
    };
    const qint64 before = peakKiB();
    auto pixels = [&] {
        const QRect rect = view->pageRect(0);
        return QSize(qRound(rect.width() * view->viewport()->devicePixelRatioF()),
                     qRound(rect.height() * view->viewport()->devicePixelRatioF()));
    };
    for (int percent : {100, PdfPageView::kZoomLevels[std::size(PdfPageView::kZoomLevels) - 1]}) {
        view->setZoomFactor(percent / 100.0);
        // The view asks for the part in view once the zoom has settled; wait until it is drawn.
        QRect clip;
        QTRY_VERIFY_WITH_TIMEOUT(engine->pendingRenderCount() == 0 && !engine->partPixmap(0, pixels(), &clip).isNull(), 30000);
    }
    QVERIFY2(peakKiB() - before < 512 * 1024, qPrintable(QString::number((peakKiB() - before) / 1024) + u" MiB more"_s));
    const qint64 limit = PdfPageView::kMaxWholePagePixels;
    const QRect rect = view->pageRect(0);
    QVERIFY(qint64(rect.width()) * rect.height() > 4 * limit); // the fixture is big enough to matter
    const QPixmap latest = engine->latestPixmap(0);
    QVERIFY(qint64(latest.width()) * latest.height() <= limit);
    QRect clip;
    const QPixmap part = engine->partPixmap(0, pixels(), &clip);
    QVERIFY(!part.isNull());
    QVERIFY(qint64(part.width()) * part.height() <= limit);
    // What is in view is the page's black fill, sharp, not the pane's background.
    const QImage shot = view->viewport()->grab().toImage();
    QVERIFY(QColor(shot.pixel(shot.width() / 2, shot.height() / 2)).lightness() < 60);
}

void tst_PdfViewerCorpus::scrollingKeepsImagesBounded_data()
{
    QTest::addColumn<qreal>("zoom"); // 0: fitted to the width, as a document opens
    QTest::addColumn<int>("pages");  // far more than the bound holds at that zoom
    QTest::newRow("fitted to the width") << 0.0 << 60;
    QTest::newRow("zoomed out, several pages in view") << 0.5 << 600;
    QTest::newRow("zoomed all the way in") << PdfPageView::kMaxZoom << 5;
}

// Reading a long document page by page down to its end: the page images kept follow the viewport,
// not the document, the pages in view are drawn sharp, and the page just left is still there.
void tst_PdfViewerCorpus::scrollingKeepsImagesBounded()
{
    QFETCH(qreal, zoom);
    QFETCH(int, pages);
    const QString path = writeFixture(m_dir, u"long%1.pdf"_s.arg(pages), makePdf(QList<QSize>(pages, QSize(300, 400))));
    QVERIFY(!path.isEmpty());
    TdxPDFViewer viewer;
    QVERIFY(showAndLoad(viewer, path, QSize(800, 600)));
    PdfPageView* view = viewer.pageView();
    PdfEngine* engine = viewer.engine();
    if (zoom > 0)
        view->setZoomFactor(zoom);
    const qreal ratio = view->viewport()->devicePixelRatioF();
    auto pixels = [&](int page) { return (QSizeF(view->pageRect(page).size()) * ratio).toSize(); };
    auto visibleKiB = [&] {
        qint64 sum = 0;
        for (int page : view->visiblePages())
            sum += imageKiB(pixels(page));
        return sum;
    };
    const qint64 screensKiB = PdfPageView::kScreensKept * imageKiB((QSizeF(view->viewport()->size()) * ratio).toSize());
    auto sharp = [&] {
        const QList<int> shown = view->visiblePages();
        return !shown.isEmpty() && std::all_of(shown.begin(), shown.end(), [&](int page) {
            return !engine->cachedPixmap(page, pixels(page)).isNull();
        });
    };
    QVERIFY(3 * std::max(screensKiB, visibleKiB()) < pages * imageKiB(pixels(0)));

    // Every image that arrives finds the cache within the bound the view set for what is in view.
    qint64 over = 0;
    connect(engine, &PdfEngine::pageRendered, this, [&] {
        if (engine->cacheCostKiB() > engine->cacheLimitKiB())
            over = engine->cacheCostKiB() - engine->cacheLimitKiB();
    });
    QScrollBar* bar = view->verticalScrollBar();
    for (int step = 0; step < 400 && bar->value() < bar->maximum(); ++step) {
        QTest::keyClick(view, Qt::Key_PageDown);
        QTest::qWait(0); // the view asks for its pages once the scroll has settled
        QTRY_VERIFY_WITH_TIMEOUT(sharp(), 20000);
        const qint64 limit = engine->cacheLimitKiB();
        QVERIFY2(limit <= std::max(screensKiB, visibleKiB()), qPrintable(u"bound %1 KiB at step %2"_s.arg(limit).arg(step)));
        QVERIFY(limit >= visibleKiB());
    }
    QCOMPARE(bar->value(), bar->maximum());
    QCOMPARE(over, 0);
    QVERIFY(engine->cacheCostKiB() <= engine->cacheLimitKiB());

    // The pages in view at the end have their images at exactly their size, and show them.
    QTRY_COMPARE_WITH_TIMEOUT(engine->pendingRenderCount(), 0, 20000);
    const QList<int> atEnd = view->visiblePages();
    QVERIFY(atEnd.contains(pages - 1));
    for (int page : atEnd)
        QVERIFY2(!engine->cachedPixmap(page, pixels(page)).isNull(), qPrintable(u"page %1"_s.arg(page)));
    const QImage shot = view->viewport()->grab().toImage();
    const QRect last = view->pageRect(pages - 1).intersected(view->viewport()->rect());
    QVERIFY(QColor(shot.pixel(last.center() * shot.devicePixelRatio())).lightness() < 60);

    // One screenful back up: its pages are still there, before any render could have finished.
    QTest::keyClick(view, Qt::Key_PageUp);
    for (int page : view->visiblePages())
        QVERIFY2(!engine->cachedPixmap(page, pixels(page)).isNull(), qPrintable(u"page %1 after going back"_s.arg(page)));
}

// Scrolling the thumbnails of a long document to its end keeps a few screenfuls of them, and the
// ones in view are there.
void tst_PdfViewerCorpus::thumbnailsKeepBoundedWhileScrolling()
{
    const QString path = writeFixture(m_dir, u"thumbnails.pdf"_s, makePdf(QList<QSize>(2000, QSize(300, 400))));
    QVERIFY(!path.isEmpty());
    TdxPDFViewer viewer;
    QVERIFY(showAndLoad(viewer, path, QSize(900, 700)));
    viewer.navigationPane()->setActivePage(NavigationPane::Page::Thumbnails);
    viewer.navigationPane()->setExpanded(true);
    ThumbnailsPage* page = viewer.navigationPane()->thumbnailsPage();
    page->setThumbnailSize(ThumbnailsPage::kMinSize);
    auto* model = qobject_cast<ThumbnailModel*>(page->view()->model());
    QVERIFY(model);
    QScrollBar* bar = page->view()->verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > 0);
    const qreal ratio = page->devicePixelRatioF();
    const QSize area = (QSizeF(page->view()->viewport()->size()) * ratio).toSize();
    const qint64 screenKiB = imageKiB(area);
    qint64 highest = 0;
    connect(model, &QAbstractItemModel::dataChanged, this, [&] { highest = std::max(highest, model->cacheCostKiB()); });
    auto shown = [&] {
        const QList<int> visible = page->visiblePages();
        return !visible.isEmpty()
               && std::all_of(visible.begin(), visible.end(), [&](int p) { return model->hasThumbnail(p); });
    };
    for (int step = 0; step < 2000 && bar->value() < bar->maximum(); ++step) {
        QTest::keyClick(page->view(), Qt::Key_PageDown);
        QTest::qWait(0);
        QTRY_VERIFY_WITH_TIMEOUT(shown(), 20000);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!page->isRendering(), 20000);
    QCOMPARE(bar->value(), bar->maximum());
    const QList<int> visible = page->visiblePages();
    QVERIFY(visible.contains(1999));
    for (int p : visible)
        QVERIFY2(model->hasThumbnail(p), qPrintable(u"page %1"_s.arg(p)));
    // All of them would be several times this.
    const QSize one = model->index(1999).data(Qt::DecorationRole).value<QPixmap>().size();
    const qint64 all = 2000 * imageKiB(one);
    QVERIFY2(highest <= ThumbnailsPage::kScreensKept * screenKiB, qPrintable(u"%1 KiB kept"_s.arg(highest)));
    QVERIFY(highest < all / 3);
    QVERIFY(model->cacheCostKiB() <= model->cacheLimitKiB());
}

void tst_PdfViewerCorpus::thumbnailsHoldBackTextExtraction_data()
{
    QTest::addColumn<bool>("indexing"); // the engine's background extraction before
    QTest::newRow("extracting in the background") << true;
    QTest::newRow("not extracting") << false;
}

// Thumbnails and the engine's background text extraction both need pdfium's one lock: while
// thumbnails are wanted the extraction waits (but for the one page it may have begun), without
// being switched off or on.
void tst_PdfViewerCorpus::thumbnailsHoldBackTextExtraction()
{
    QFETCH(bool, indexing);
    const QString path = writeFixture(m_dir, u"index.pdf"_s, makePdf(QList<QSize>(300, QSize(300, 400))));
    QVERIFY(!path.isEmpty());
    TdxPDFViewer viewer;
    QVERIFY(showAndLoad(viewer, path, QSize(900, 700)));
    PdfEngine* engine = viewer.engine();
    engine->setBackgroundIndexing(indexing);
    ThumbnailsPage* page = viewer.navigationPane()->thumbnailsPage();
    QTRY_VERIFY_WITH_TIMEOUT(engine->allPageSizesKnown(), 20000);
    const int textsBefore = engine->knownTextCount();
    QSignalSpy rendering(page, &ThumbnailsPage::renderingChanged);
    // The worker's results arrive in the order it made them: texts between two thumbnails were
    // extracted while thumbnails were waiting.
    QString order; // t: a thumbnail, x: a text
    connect(engine, &PdfEngine::thumbnailRendered, this, [&] { order += u't'; });
    connect(engine, &PdfEngine::pageTextReady, this, [&] { order += u'x'; });
    viewer.navigationPane()->setActivePage(NavigationPane::Page::Thumbnails);
    viewer.navigationPane()->setExpanded(true);
    QTRY_VERIFY(!rendering.isEmpty());
    QCOMPARE(rendering.first().first().toBool(), true);
    QTRY_VERIFY_WITH_TIMEOUT(!page->isRendering(), 20000);
    const qsizetype first = order.indexOf(u't');
    const qsizetype last = order.lastIndexOf(u't');
    QVERIFY(first >= 0);
    QVERIFY2(order.mid(first, last - first).count(u'x') == 0, qPrintable(order));
    QCOMPARE(engine->backgroundIndexing(), indexing);
    if (indexing)
        QTRY_VERIFY_WITH_TIMEOUT(engine->allPageTextsKnown(), 30000);
    else
        QCOMPARE(engine->knownTextCount(), textsBefore);
}

QTEST_MAIN(tst_PdfViewerCorpus)
#include "tst_PdfViewerCorpus.moc"
