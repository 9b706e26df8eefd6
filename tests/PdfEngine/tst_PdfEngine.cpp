// The viewer's engine without a GUI: the one rule by which its worker takes jobs, the pdfium lock it
// borrows from QtPdf, and thumbnails rendered by the worker for the current document only.
#include "toolkit/pdfviewer/engine/PdfEngine.h"
#include "toolkit/pdfviewer/engine/PdfRenderWorker.h"
#include "toolkit/pdfviewer/engine/PdfiumLock.h"
#include "tests/support/PdfFixture.h"
#include "tests/support/PdfiumHold.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPdfDocument>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <memory>
#include <optional>
#include <stdexcept>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace Qt::StringLiterals;

namespace {

using Kind = PdfWorkerTask::Kind;

// Pages of one colour each (RGB 0..1), 200 x 300 points.
QByteArray colouredPdf(const QList<QByteArray>& colours)
{
    QList<FixturePage> pages;
    for (const QByteArray& rgb : colours)
        pages.append(colourPage(QSize(200, 300), rgb));
    return pagesPdf(pages);
}

PdfRenderKey job(int page, QSize pixelSize)
{
    PdfRenderKey key;
    key.page = page;
    key.pixelSize = pixelSize;
    return key;
}

QString kindName(Kind kind)
{
    switch (kind) {
    case Kind::None: return u"none"_s;
    case Kind::Open: return u"open"_s;
    case Kind::Labels: return u"labels"_s;
    case Kind::Render: return u"render"_s;
    case Kind::Retire: return u"close"_s;
    case Kind::Bounds: return u"bounds"_s;
    case Kind::WantedText: return u"wanted text"_s;
    case Kind::Sizes: return u"sizes"_s;
    case Kind::Thumbnail: return u"thumbnail"_s;
    case Kind::BackgroundText: return u"background text"_s;
    }
    return {};
}

} // namespace

class tst_PdfEngine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void loadRefusesWhatIsNoFile_data();
    void loadRefusesWhatIsNoFile();
    void workerOrder_data();
    void workerOrder();
    void switchingNeverWaitsForPdfium_data();
    void switchingNeverWaitsForPdfium();
    void pdfiumLockShutsOutOtherThreads();
    void thumbnailsOfCurrentDocumentOnly();
    void thumbnailListReplacesEarlierOne();

private:
    QString write(const QString& name, const QByteArray& data);
    QTemporaryDir m_dir;
};

void tst_PdfEngine::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

// Only a regular file reaches pdfium: a FIFO or a device would hold the opening thread for good.
// What is refused is said in German with its path; nothing blocks.
void tst_PdfEngine::loadRefusesWhatIsNoFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message"); // %1: the path
    QTest::newRow("folder") << u"folder"_s << u"Die Datei \"%1\" ist keine PDF-Datei."_s;
#ifdef Q_OS_UNIX
    QTest::newRow("FIFO") << u"fifo"_s << u"Die Datei \"%1\" ist keine PDF-Datei."_s;
    QTest::newRow("link to a device") << u"device"_s << u"Die Datei \"%1\" ist keine PDF-Datei."_s;
    QTest::newRow("no read permission") << u"unreadable"_s << u"Die Datei \"%1\" kann nicht gelesen werden."_s;
#endif
}

void tst_PdfEngine::loadRefusesWhatIsNoFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    const QString path = m_dir.filePath(kind + u".pdf"_s);
    if (kind == u"folder")
        QVERIFY(QDir(m_dir.path()).mkpath(path));
#ifdef Q_OS_UNIX
    if (kind == u"fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    if (kind == u"device")
        QVERIFY(QFile::link(u"/dev/zero"_s, path));
    if (kind == u"unreadable") {
        QVERIFY(!write(kind + u".pdf"_s, colouredPdf({"1 0 0"})).isEmpty());
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        if (QFile file(path); file.open(QIODevice::ReadOnly))
            QSKIP("this user reads files whatever their permissions say");
    }
#endif
    PdfEngine engine;
    // A shown document goes, as with any failed load.
    engine.load(write(u"shown.pdf"_s, colouredPdf({"0 1 0"})));
    QVERIFY(engine.isLoaded());
    try {
        engine.load(path);
        QFAIL("loaded");
    } catch (const std::runtime_error& error) {
        QCOMPARE(QString::fromStdString(error.what()), message.arg(QDir::toNativeSeparators(path)));
    }
    QVERIFY(!engine.isLoaded());

    // Opened off the user-interface thread, as a state click opens it: the worker is never held.
    QSignalSpy failed(&engine, &PdfEngine::openFailed);
    engine.open(path);
    QVERIFY(failed.wait(5000));
    QCOMPARE(failed[0][0].toString(), message.arg(QDir::toNativeSeparators(path)));
    QCOMPARE(failed[0][1].toBool(), false);
    engine.open(write(u"after.pdf"_s, colouredPdf({"0 0 1"})));
    QTRY_VERIFY(engine.isLoaded());
}

QString tst_PdfEngine::write(const QString& name, const QByteArray& data)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        return {};
    return path;
}

void tst_PdfEngine::workerOrder_data()
{
    // Which jobs wait (a letter each: o a document to open, l labels, r render, c a document to
    // close, b bounds, w wanted text, s sizes, t thumbnail, x background text) and the kinds the
    // worker takes, in order.
    QTest::addColumn<QString>("queued");
    QTest::addColumn<QStringList>("taken");
    const QStringList all = {u"open"_s,        u"labels"_s,      u"render"_s, u"render"_s,
                             u"close"_s,       u"bounds"_s,      u"wanted text"_s, u"sizes"_s,
                             u"thumbnail"_s,   u"thumbnail"_s,   u"background text"_s};
    QTest::newRow("everything") << u"olrcbwstx"_s << all;
    QTest::newRow("a document closed before the background work")
        << u"cst"_s << QStringList{u"close"_s, u"sizes"_s, u"thumbnail"_s, u"thumbnail"_s};
    QTest::newRow("renders before thumbnails and texts")
        << u"rtx"_s
        << QStringList{u"render"_s, u"render"_s, u"sizes"_s, u"thumbnail"_s, u"thumbnail"_s, u"background text"_s};
    QTest::newRow("sizes before thumbnails") << u"st"_s
                                             << QStringList{u"sizes"_s, u"thumbnail"_s, u"thumbnail"_s};
    QTest::newRow("the background waits for every page size") << u"x"_s << QStringList{u"sizes"_s, u"background text"_s};
    QTest::newRow("a search's text before the sizes") << u"ws"_s << QStringList{u"wanted text"_s, u"sizes"_s};
}

void tst_PdfEngine::workerOrder()
{
    QFETCH(QString, queued);
    QFETCH(QStringList, taken);
    PdfRenderQueue queue;
    queue.pageCount = 10; // one batch of sizes is left: pages 1 to 9
    queue.textTaken.assign(10, false);
    queue.textsLeft = 10;
    queue.nextSizePage = queued.contains(u's') || queued.contains(u'x') ? 1 : 10;
    queue.sizesEnabled = true;
    queue.indexEnabled = queued.contains(u'x');
    queue.labelsWanted = queued.contains(u'l');
    if (queued.contains(u'o'))
        queue.openJob = PdfOpenJob{u"next.pdf"_s, {}, {}, 0};
    if (queued.contains(u'r'))
        queue.renders = {job(0, QSize(100, 150)), job(1, QSize(100, 150))};
    if (queued.contains(u'c'))
        queue.retired = {nullptr}; // only taken here, never closed
    if (queued.contains(u'b'))
        queue.boundsJobs = {PdfBoundsJob{2, 0, 5, 0}};
    if (queued.contains(u'w'))
        queue.textPages = {4};
    if (queued.contains(u't'))
        queue.thumbnails = {job(5, QSize(60, 90)), job(6, QSize(60, 90))};

    QStringList kinds;
    while (queue.hasWork() && kinds.size() < 20) {
        const PdfWorkerTask task = queue.takeNext();
        QVERIFY(task.kind != Kind::None);
        kinds << kindName(task.kind);
        // The background goes on until every text is taken; one is enough here.
        if (task.kind == Kind::BackgroundText)
            queue.indexEnabled = false;
    }
    QCOMPARE(kinds, taken);
    // A page whose text a search took is not extracted a second time.
    if (queued.contains(u'w'))
        QVERIFY(queue.textTaken[4]);
}

void tst_PdfEngine::switchingNeverWaitsForPdfium_data()
{
    QTest::addColumn<QString>("step");
    QTest::newRow("open another") << u"open"_s;
    QTest::newRow("open another while a page renders") << u"render"_s;
    QTest::newRow("close") << u"close"_s;
}

// A slow page holds pdfium's lock for seconds; opening another document or closing this one goes
// on at once all the same, and the document let go of is closed by the worker afterwards.
void tst_PdfEngine::switchingNeverWaitsForPdfium()
{
    QFETCH(QString, step);
    const QString first = write(u"first.pdf"_s, colouredPdf({"1 0 0", "0 1 0"}));
    const QString second = write(u"second.pdf"_s, colouredPdf({"0 0 1"}));
    PdfEngine engine;
    engine.load(first);
    QSignalSpy thumbnails(&engine, &PdfEngine::thumbnailRendered);

    PdfiumHold hold;
    if (step == u"render"_s) {
        engine.requestThumbnails({{1, QSize(400, 600), 0}});
        // The worker takes the page and waits inside the render for the hold.
        QTest::qWait(50);
    }
    // Only against a hang: a switch that waits for pdfium is freed after a while and fails.
    PdfiumHoldRescue rescue(hold, 5000);
    if (step == u"close"_s)
        engine.close();
    else
        engine.open(second);
    const bool loadedAtOnce = engine.isLoaded();
    QVERIFY(!rescue.finish());
    QVERIFY(!loadedAtOnce);
    hold.release();

    if (step == u"close"_s) {
        QCOMPARE(engine.pageCount(), 0);
    } else {
        QTRY_VERIFY(engine.isLoaded());
        QCOMPARE(engine.fileName(), second);
        QCOMPARE(engine.pageCount(), 1);
    }
    // The engine goes on with the spare documents the worker closed meanwhile.
    engine.load(first);
    QCOMPARE(engine.pageCount(), 2);
    engine.requestThumbnails({{1, QSize(40, 60), 0}});
    QTRY_COMPARE(thumbnails.count(), 1);
    QCOMPARE(thumbnails[0][3].value<QImage>().pixelColor(20, 30), QColor(0, 255, 0));
}

// While the task runs under the borrowed lock, another thread's QtPdf call must wait for it.
void tst_PdfEngine::pdfiumLockShutsOutOtherThreads()
{
    const QString file = write(u"lock.pdf"_s, colouredPdf({"1 0 0"}));
    QPdfDocument other;
    QCOMPARE(other.load(file), QPdfDocument::Error::None);
    std::atomic<bool> otherDone = false;
    bool otherDoneDuringTask = true;
    std::unique_ptr<QThread> thread;
    const bool locked = runUnderPdfiumLock([&] {
        QSemaphore started;
        thread.reset(QThread::create([&] {
            started.release();
            // Takes pdfium's lock inside QtPdf.
            (void)other.render(0, QSize(20, 30));
            otherDone = true;
        }));
        thread->start();
        started.acquire();
        // Long enough for an unlocked render of a tiny page to finish many times over.
        QElapsedTimer waited;
        waited.start();
        while (!otherDone && waited.elapsed() < 300)
            QThread::msleep(10);
        otherDoneDuringTask = otherDone;
    });
    QVERIFY2(locked, "QtPdf no longer reads the device inside load(): the task ran without pdfium's lock");
    QVERIFY2(!otherDoneDuringTask, "another thread used pdfium while the task held the borrowed lock");
    QVERIFY(thread->wait(10000));
    QVERIFY(otherDone);
}

void tst_PdfEngine::thumbnailsOfCurrentDocumentOnly()
{
    const QString red = write(u"red.pdf"_s, colouredPdf({"1 0 0", "1 0 0", "1 0 0"}));
    const QString blue = write(u"blue.pdf"_s, colouredPdf({"0 0 1", "0 0 1"}));
    PdfEngine engine;
    QSignalSpy rendered(&engine, &PdfEngine::thumbnailRendered);
    QSignalSpy busy(&engine, &PdfEngine::thumbnailsBusyChanged);
    engine.load(red);
    engine.requestThumbnails({{0, QSize(40, 60), 0}, {1, QSize(40, 60), 0}, {2, QSize(40, 60), 0}});
    QCOMPARE(engine.pendingThumbnailCount(), 3);
    // Replaced before the worker is done: nothing of the red document may arrive from now on.
    engine.load(blue);
    QCOMPARE(engine.pendingThumbnailCount(), 0);
    rendered.clear();
    engine.requestThumbnails({{1, QSize(40, 60), 90}});
    QTRY_COMPARE(engine.pendingThumbnailCount(), 0);
    QCOMPARE(rendered.count(), 1);
    QCOMPARE(rendered[0][0].toInt(), 1);
    QCOMPARE(rendered[0][2].toInt(), 90);
    const QImage image = rendered[0][3].value<QImage>();
    // Turned a quarter: as wide as the page is tall.
    QCOMPARE(image.size(), QSize(40, 60));
    const QColor centre = image.pixelColor(image.width() / 2, image.height() / 2);
    QVERIFY2(centre.blue() > 200 && centre.red() < 60, qPrintable(centre.name()));
    // Busy and idle alternate, and the last word is idle.
    QVERIFY(busy.count() >= 2);
    for (int i = 0; i < busy.count(); ++i)
        QCOMPARE(busy[i][0].toBool(), i % 2 == 0);
    // Pages the document does not have are not asked for.
    engine.requestThumbnails({{7, QSize(40, 60), 0}, {-1, QSize(40, 60), 0}, {0, QSize(), 0}});
    QCOMPARE(engine.pendingThumbnailCount(), 0);
}

void tst_PdfEngine::thumbnailListReplacesEarlierOne()
{
    QList<QByteArray> colours(40, "0 1 0");
    const QString file = write(u"green.pdf"_s, colouredPdf(colours));
    PdfEngine engine;
    engine.load(file);
    QSignalSpy rendered(&engine, &PdfEngine::thumbnailRendered);
    QList<PdfEngine::Thumbnail> first;
    for (int page = 0; page < 40; ++page)
        first.append({page, QSize(200, 300), 0});
    // The worker waits on pdfium meanwhile, as behind a long render: however slowly this thread
    // runs, the second list is in place before the worker could take more than one of the first.
    PdfiumHold hold;
    engine.requestThumbnails(first);
    // The user scrolled on: only the last pages are wanted now (and what the worker has already
    // taken arrives anyway).
    engine.requestThumbnails({{38, QSize(200, 300), 0}, {39, QSize(200, 300), 0}});
    hold.release();
    QTRY_COMPARE(engine.pendingThumbnailCount(), 0);
    QSet<int> pages;
    for (const QList<QVariant>& r : rendered)
        pages.insert(r[0].toInt());
    QVERIFY(pages.contains(38) && pages.contains(39));
    QVERIFY2(pages.size() <= 4, qPrintable(QString::number(pages.size())));
}

QTEST_GUILESS_MAIN(tst_PdfEngine)
#include "tst_PdfEngine.moc"
