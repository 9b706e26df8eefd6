// Scrolling a shown viewer pane through the whole document, a page per timer tick: the longest
// stall of the event loop (a heartbeat timer's longest gap), and the process's peak memory against
// a bare program that opens the same document and renders ten pages at the same pixel size. Each
// side runs in its own process (this program started again), so each peak is its own.
// Goals: no stall over 50 ms; peak memory at most 1.3 times the bare program's.
#include "toolkit/pdfviewer/PDFViewer.h"
#include "bench/BenchDocuments.h"
#include "toolkit/pdfviewer/NavigationPane.h"
#include "toolkit/pdfviewer/PdfEngine.h"
#include "toolkit/pdfviewer/PdfPageView.h"
#include "toolkit/pdfviewer/ThumbnailsPage.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPdfDocument>
#include <QPdfDocumentRenderOptions>
#include <QProcess>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kStepMs = 20;
constexpr int kHeartbeatMs = 2;

// Peak resident set of this process, in KiB.
long peakRssKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// Prints: pages, page width, page height (device pixels), longest stall ms, peak KiB.
int runViewer(const QString& path)
{
    TdxPDFViewer viewer;
    viewer.resize(1200, 900);
    viewer.show();
    QEventLoop loop;
    QObject::connect(&viewer, &TdxPDFViewer::firstPagePainted, &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    viewer.LoadFromFile(path);
    loop.exec();
    if (!viewer.IsDocumentLoaded())
        return 1;
    const qreal ratio = viewer.pageView()->viewport()->devicePixelRatioF();
    const QRect first = viewer.pageView()->pageRect(0);
    const int pages = viewer.PageCount();

    int next = 1;
    QElapsedTimer beat;
    qint64 longest = 0;
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        // Where the long ones happen, to find their cause.
        if (beat.nsecsElapsed() > 30000000)
            std::fprintf(stderr, "stall %.1f ms before page %d\n", beat.nsecsElapsed() / 1e6, next);
        longest = std::max(longest, beat.nsecsElapsed());
        beat.restart();
    });
    QTimer stepper;
    QObject::connect(&stepper, &QTimer::timeout, [&] {
        if (next >= pages) {
            stepper.stop();
            QTimer::singleShot(500, &loop, &QEventLoop::quit); // the last renders land
            return;
        }
        viewer.pageView()->goToPage(next++);
    });
    beat.start();
    heartbeat.start(kHeartbeatMs);
    stepper.start(kStepMs);
    loop.exec();
    std::printf("%d %d %d %.1f %ld\n", pages, qRound(first.width() * ratio), qRound(first.height() * ratio),
                longest / 1e6, peakRssKiB());
    return 0;
}

// Prints: peak KiB.
int runBare(const QString& path, QSize size)
{
    QPdfDocument doc;
    if (doc.load(path) != QPdfDocument::Error::None)
        return 1;
    QPdfDocumentRenderOptions options;
    options.setRenderFlags(QPdfDocumentRenderOptions::RenderFlag::Annotations);
    for (int page = 0; page < std::min(10, doc.pageCount()); ++page) {
        const QImage image = doc.render(page, size, options);
        if (image.isNull())
            return 1;
    }
    std::printf("%ld\n", peakRssKiB());
    return 0;
}

QList<QByteArray> runSelf(const QStringList& arguments)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForFinished(600000) || child.exitCode() != 0)
        return {};
    return child.readAllStandardOutput().trimmed().split(' ');
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args[0] == QLatin1String("--viewer"))
        return runViewer(args[1]);
    if (args.size() == 4 && args[0] == QLatin1String("--bare"))
        return runBare(args[1], QSize(args[2].toInt(), args[3].toInt()));

    const QStringList files = Bench::documents(argc, argv, QStringLiteral(VEXLO_BIN_DIR));
    if (files.isEmpty()) {
        std::fprintf(stderr, "no documents\n");
        return 2;
    }
    std::printf("%-24s %6s %10s %11s %11s %7s\n", "document", "pages", "stall ms", "viewer KiB", "bare KiB",
                "ratio");
    double worstStall = 0;
    double worstRatio = 0;
    for (const QString& path : std::as_const(files)) {
        const QString name = QFileInfo(path).fileName();
        const QList<QByteArray> shown = runSelf({QStringLiteral("--viewer"), path});
        if (shown.size() != 5) {
            std::printf("%-24s the viewer run failed\n", qPrintable(name));
            continue;
        }
        const QList<QByteArray> bare =
            runSelf({QStringLiteral("--bare"), path, QString::fromLatin1(shown[1]), QString::fromLatin1(shown[2])});
        if (bare.size() != 1) {
            std::printf("%-24s the bare run failed\n", qPrintable(name));
            continue;
        }
        const double stall = shown[3].toDouble();
        const double ratio = double(shown[4].toLong()) / double(std::max(1L, bare[0].toLong()));
        worstStall = std::max(worstStall, stall);
        worstRatio = std::max(worstRatio, ratio);
        std::printf("%-24s %6s %10.1f %11s %11s %7.2f   (pages at %sx%s px)\n", qPrintable(name), shown[0].constData(),
                    stall, shown[4].constData(), bare[0].constData(), ratio, shown[1].constData(),
                    shown[2].constData());
    }
    std::printf("longest stall %.1f ms (goal at most 50 ms), worst memory ratio %.2f (goal at most 1.3)\n",
                worstStall, worstRatio);
    return 0;
}
