// Scrolling a shown viewer pane through the whole document, a page per timer tick: the longest
// stall of the event loop (a heartbeat timer's longest gap), and the process's peak memory against
// a bare program that opens the same document and renders ten pages at the same pixel size. Each
// side runs in its own process (this program started again), so each peak is its own.
// Goals: no stall over 50 ms; peak memory at most 1.3 times the bare program's.
//
// Where the memory goes: the viewer's peak with its window shown before any document, once the
// first page is painted, and after the scroll; the page-image cache's cost and bound at the end;
// and, for comparison, a bare program that renders every page (pdfium's own caches grow with
// the pages it has drawn). With --thumbnails the navigation pane shows its thumbnails meanwhile.
// With --search=WORD the word is searched in the whole document after the scroll, until every
// match is known, and the viewer's peak after it is shown as well (the texts then held).
// The ratio is against the bare program that rendered ten pages; "all ratio" against the one that
// rendered every page, as the scroll has.
#include "toolkit/pdfviewer/PDFViewer.h"
#include "bench/BenchDocuments.h"
#include "toolkit/pdfviewer/NavigationPane.h"
#include "toolkit/pdfviewer/engine/PdfEngine.h"
#include "toolkit/pdfviewer/PdfFindPanel.h"
#include "toolkit/pdfviewer/PdfPageView.h"
#include "toolkit/pdfviewer/ThumbnailsPage.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPdfDocument>
#include <QPdfDocumentRenderOptions>
#include <QProcess>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kStepMs = 20;
constexpr int kHeartbeatMs = 2;

long peakRssKiB() { return Bench::statusKiB("VmHWM:"); }

// Prints: pages, page width, page height (device pixels), longest stall ms, peak KiB, peak KiB
// with the window shown and no document, peak KiB at the first page, cache cost KiB and cache
// bound KiB at the end, resident KiB at the end, the helpers' largest peak KiB (0: none ran), the
// peak KiB after searching the word (0: no word).
int runViewer(const QString& path, bool thumbnails, const QString& word)
{
    Bench::readOutlinesAsTheProgramDoes();
    TdxPDFViewer viewer;
    viewer.resize(1200, 900);
    viewer.show();
    if (thumbnails)
        viewer.navigationPane()->setActivePage(NavigationPane::Page::Thumbnails);
    Bench::settle(300);
    const long emptyPeak = peakRssKiB();
    QEventLoop loop;
    QObject::connect(&viewer, &TdxPDFViewer::firstPagePainted, &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    viewer.LoadFromFile(path);
    loop.exec();
    if (!viewer.IsDocumentLoaded())
        return 1;
    const long firstPeak = peakRssKiB();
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
    heartbeat.stop();
    const long scrollPeak = peakRssKiB();
    const long scrollRss = Bench::statusKiB("VmRSS:");
    long searchPeak = 0;
    if (!word.isEmpty()) {
        PdfFindPanel* panel = viewer.findPanel();
        QEventLoop searched;
        QObject::connect(panel, &PdfFindPanel::allMatchesFound, &searched, &QEventLoop::quit);
        QTimer::singleShot(600000, &searched, &QEventLoop::quit);
        panel->searchField()->setText(word);
        panel->findNext();
        if (!panel->allMatchesKnown())
            searched.exec();
        searchPeak = peakRssKiB();
    }
    std::printf("%d %d %d %.1f %ld %ld %ld %lld %lld %ld %ld %ld\n", pages, qRound(first.width() * ratio),
                qRound(first.height() * ratio), longest / 1e6, scrollPeak, emptyPeak, firstPeak,
                viewer.engine()->cacheCostKiB(), viewer.engine()->cacheLimitKiB(), scrollRss,
                Bench::childrenPeakKiB(), searchPeak);
    return 0;
}

// Prints: peak KiB.
int runBare(const QString& path, QSize size, int pageLimit)
{
    QPdfDocument doc;
    if (doc.load(path) != QPdfDocument::Error::None)
        return 1;
    QPdfDocumentRenderOptions options;
    options.setRenderFlags(QPdfDocumentRenderOptions::RenderFlag::Annotations);
    for (int page = 0; page < std::min(pageLimit, doc.pageCount()); ++page) {
        const QImage image = doc.render(page, size, options);
        if (image.isNull())
            return 1;
    }
    std::printf("%ld\n", peakRssKiB());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 4 && args[0] == QLatin1String("--viewer"))
        return runViewer(args[1], args[2] == QLatin1String("1"), args[3].mid(1));
    if (args.size() == 5 && args[0] == QLatin1String("--bare"))
        return runBare(args[1], QSize(args[2].toInt(), args[3].toInt()), args[4].toInt());
    const bool thumbnails = args.contains(QLatin1String("--thumbnails"));
    QString word;
    for (const QString& arg : args) {
        if (arg.startsWith(QLatin1String("--search=")))
            word = arg.mid(9);
    }

    const QStringList files = Bench::documents(argc, argv, QStringLiteral(VEXLO_BIN_DIR));
    if (files.isEmpty()) {
        std::fprintf(stderr, "no documents\n");
        return 2;
    }
    std::printf("peak memory in MiB; empty: the viewer's window before the document, first: at its first page,\n"
                "cache: the page images held at the end / their bound, outline: the peak of the helper process reading\n"
                "the outline and the whole-document pass (not in the viewer's), bare all: a bare program rendering every\n"
                "page, search: the viewer after searching \"%s\"%s\n",
                qPrintable(word), thumbnails ? "; thumbnails shown" : "");
    std::printf("%-12s %5s %8s %7s %7s %7s %11s %7s %6s %8s %6s %9s %7s\n", "document", "pages", "stall ms", "viewer", "empty",
                "first", "cache", "helpers", "bare", "bare all", "ratio", "all ratio", "search");
    auto mib = [](long kib) { return kib / 1024.0; };
    double worstStall = 0;
    double worstRatio = 0;
    std::vector<double> ratios;
    std::vector<double> allRatios;
    for (const QString& path : std::as_const(files)) {
        const QString name = QFileInfo(path).fileName();
        // The word behind a mark, so that an empty one is an argument too.
        const QList<QByteArray> shown = Bench::runSelf({QStringLiteral("--viewer"), path, thumbnails ? QStringLiteral("1") : QStringLiteral("0"),
                                                 QLatin1Char('=') + word});
        if (shown.size() != 12) {
            std::printf("%-12s the viewer run failed\n", qPrintable(name));
            continue;
        }
        const QString width = QString::fromLatin1(shown[1]);
        const QString height = QString::fromLatin1(shown[2]);
        const QList<QByteArray> bare = Bench::runSelf({QStringLiteral("--bare"), path, width, height, QStringLiteral("10")});
        const QList<QByteArray> bareAll = Bench::runSelf({QStringLiteral("--bare"), path, width, height, shown[0]});
        if (bare.size() != 1 || bareAll.size() != 1) {
            std::printf("%-12s the bare run failed\n", qPrintable(name));
            continue;
        }
        const double stall = shown[3].toDouble();
        const double ratio = double(shown[4].toLong()) / double(std::max(1L, bare[0].toLong()));
        const double allRatio = double(shown[4].toLong()) / double(std::max(1L, bareAll[0].toLong()));
        worstStall = std::max(worstStall, stall);
        worstRatio = std::max(worstRatio, ratio);
        ratios.push_back(ratio);
        allRatios.push_back(allRatio);
        const QString cache = QString::asprintf("%.1f/%.1f", mib(shown[7].toLong()), mib(shown[8].toLong()));
        std::printf("%-12s %5s %8.1f %7.1f %7.1f %7.1f %11s %7.1f %6.1f %8.1f %6.2f %9.2f %7.1f   (pages at %sx%s px)\n",
                    qPrintable(name), shown[0].constData(), stall, mib(shown[4].toLong()), mib(shown[5].toLong()),
                    mib(shown[6].toLong()), qPrintable(cache), mib(shown[10].toLong()), mib(bare[0].toLong()),
                    mib(bareAll[0].toLong()), ratio, allRatio, mib(shown[11].toLong()), shown[1].constData(),
                    shown[2].constData());
    }
    if (!ratios.empty())
        std::printf("longest stall %.1f ms (goal at most 50 ms), memory ratio median %.2f, worst %.2f, against bare all "
                    "median %.2f, worst %.2f (goal at most 1.3)\n",
                    worstStall, Bench::median(ratios), worstRatio, Bench::median(allRatios),
                    *std::max_element(allRatios.begin(), allRatios.end()));
    return 0;
}
