// Searching all documents at once through the text index. Prints medians and ratios against
// baselines measured in the same run:
//  1. indexing every document with four helper processes against the bare engine's text extraction
//     of the same documents in one process (QPdfDocument::getAllText of every page, one document
//     after the other); goal: at most 0.5 on a machine with at least four cores. One and two
//     helpers for reference;
//  2. each query over the complete index, until the result pane lists the last document's hits
//     and has painted them (each with heading and snippet); goal: at most 50 ms. The index's own
//     search, every hit with its heading and snippet, for reference;
//  3. the longest event of this thread while four helpers index (a heartbeat timer's longest gap,
//     as the scrolling benchmark measures its stalls); goal: at most 50 ms;
//  4. the peak memory of a process holding the complete index, of one showing the first document
//     in the viewer pane, and of one doing both, each a process of its own (this program started
//     again); the helpers' peak is their own and printed beside.
// Usage: bench_SearchAll [--rounds=N] [document.pdf ...] (default: the demo documents).
#include "app/SearchAllPane.h"
#include "bench/BenchDocuments.h"
#include "toolkit/pdfviewer/PDFViewer.h"
#include "toolkit/pdfviewer/engine/PdfLibraryIndex.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QProcess>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kHeartbeatMs = 2;
constexpr int kQueryRuns = 9;

const QStringList kQueries = {QStringLiteral("Feuerungsanlagen"), QStringLiteral("die"), QStringLiteral("\u00a7 6")};

// The bare engine: every page's text of every document, in this process, one after the other.
// Returns the milliseconds; the characters read go to *chars.
double bareExtraction(const QStringList& files, qint64* chars)
{
    QElapsedTimer timer;
    timer.start();
    qint64 total = 0;
    for (const QString& path : files) {
        QPdfDocument document;
        if (document.load(path) != QPdfDocument::Error::None)
            continue;
        for (int page = 0; page < document.pageCount(); ++page)
            total += document.getAllText(page).text().size();
    }
    *chars = total;
    return timer.nsecsElapsed() / 1e6;
}

struct IndexRun
{
    double ms = 0;
    double longestEventMs = 0;
    int failed = 0;
};

// Indexes the documents with that many helpers until the index is complete, a heartbeat timer
// measuring this thread's longest event meanwhile.
IndexRun indexAll(PdfLibraryIndex& index, const QStringList& files, int helpers)
{
    index.setHelperCount(helpers);
    index.setDocuments(files);
    IndexRun run;
    QElapsedTimer beat;
    qint64 longest = 0;
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        longest = std::max(longest, beat.nsecsElapsed());
        beat.restart();
    });
    QEventLoop loop;
    const auto done = QObject::connect(&index, &PdfLibraryIndex::progressChanged, &loop, [&](int count, int total) {
        if (count == total)
            loop.quit();
    });
    QTimer::singleShot(600000, &loop, &QEventLoop::quit);
    QElapsedTimer timer;
    timer.start();
    beat.start();
    heartbeat.start(kHeartbeatMs);
    index.start();
    if (!index.isComplete())
        loop.exec();
    run.ms = timer.nsecsElapsed() / 1e6;
    heartbeat.stop();
    QObject::disconnect(done);
    run.longestEventMs = longest / 1e6;
    for (int i = 0; i < files.size(); ++i)
        run.failed += index.status(i) == PdfLibraryIndex::Status::Failed ? 1 : 0;
    return run;
}

// Milliseconds for the index's own search over every document, every hit with its snippet; the
// hits go to *count.
double searchAll(const PdfLibraryIndex& index, const QString& query, int* count)
{
    QElapsedTimer timer;
    timer.start();
    int hits = 0;
    for (int i = 0; i < index.documents().size(); ++i)
        hits += int(index.search(i, query, {}).size());
    *count = hits;
    return timer.nsecsElapsed() / 1e6;
}

// Milliseconds for the query in the result pane, until it has listed every document and painted.
double listAll(SearchAllPane& pane, const QString& query, int* count)
{
    QElapsedTimer timer;
    timer.start();
    pane.search(query, {});
    pane.repaint();
    QCoreApplication::processEvents();
    const double ms = timer.nsecsElapsed() / 1e6;
    *count = pane.totalCount();
    pane.clear();
    return ms;
}

// The memory runs. Prints: peak KiB of this process, the helpers' peak KiB (0: none ran).
int runMemory(const QString& what, const QStringList& files)
{
    const bool withIndex = what != QLatin1String("viewer");
    const bool withViewer = what != QLatin1String("index");
    std::unique_ptr<TdxPDFViewer> viewer;
    if (withViewer) {
        Bench::readOutlinesAsTheProgramDoes();
        viewer = std::make_unique<TdxPDFViewer>();
        viewer->resize(1200, 900);
        viewer->show();
        Bench::loadAndPaint(*viewer, files.first());
        if (!viewer->IsDocumentLoaded())
            return 1;
        Bench::waitIdle(*viewer);
    }
    PdfLibraryIndex index;
    if (withIndex) {
        indexAll(index, files, 4);
        int count = 0;
        for (const QString& query : kQueries)
            searchAll(index, query, &count);
    }
    Bench::settle(300);
    std::printf("%ld %ld\n", Bench::statusKiB("VmHWM:"), Bench::childrenPeakKiB());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    PdfLibraryIndex::setHelperProgram(QStringLiteral(VEXLO_TEXT_PROGRAM));
    const QStringList args = app.arguments().mid(1);
    if (args.size() >= 3 && args[0] == QLatin1String("--memory"))
        return runMemory(args[1], args.mid(2));

    int rounds = 3;
    for (const QString& arg : args) {
        if (arg.startsWith(QLatin1String("--rounds=")))
            rounds = std::max(1, arg.mid(9).toInt());
    }
    const QStringList files = Bench::documents(argc, argv, QStringLiteral(VEXLO_BIN_DIR));
    if (files.isEmpty()) {
        std::fprintf(stderr, "no documents\n");
        return 2;
    }
    std::printf("%lld documents, %d cores, median of %d rounds\n", qlonglong(files.size()), QThread::idealThreadCount(), rounds);

    // 1 and 3: each round measures the bare extraction and every helper count, so that a busy
    // machine slows both sides alike.
    const QList<int> helperCounts{4, 2, 1};
    std::vector<double> bare;
    std::vector<std::vector<double>> indexed(std::size_t(helperCounts.size()));
    std::vector<std::vector<double>> ratios(std::size_t(helperCounts.size()));
    std::vector<double> longest;
    qint64 chars = 0;
    int failed = 0;
    for (int round = 0; round < rounds; ++round) {
        bare.push_back(bareExtraction(files, &chars));
        for (int h = 0; h < helperCounts.size(); ++h) {
            PdfLibraryIndex index;
            const IndexRun run = indexAll(index, files, helperCounts[h]);
            indexed[std::size_t(h)].push_back(run.ms);
            ratios[std::size_t(h)].push_back(run.ms / bare.back());
            if (helperCounts[h] == 4)
                longest.push_back(run.longestEventMs);
            failed = run.failed;
        }
    }
    std::printf("\nindexing (%.1f million characters%s):\n", chars / 1e6,
                failed ? qPrintable(QStringLiteral(", %1 documents not readable").arg(failed)) : "");
    std::printf("  bare engine, one process     %8.0f ms\n", Bench::median(bare));
    for (int h = 0; h < helperCounts.size(); ++h)
        std::printf("  index, %d helper%s            %8.0f ms   ratio %.2f%s\n", helperCounts[h], helperCounts[h] == 1 ? " " : "s",
                    Bench::median(indexed[std::size_t(h)]), Bench::median(ratios[std::size_t(h)]),
                    helperCounts[h] == 4 ? "   (goal at most 0.50)" : "");
    std::printf("  longest event of this thread while 4 helpers index: median %.1f ms, worst %.1f ms (goal at most 50 ms)\n",
                Bench::median(longest), *std::max_element(longest.begin(), longest.end()));

    // 2: over the complete index.
    PdfLibraryIndex index;
    indexAll(index, files, 4);
    QStringList names;
    for (const QString& file : files)
        names.append(QFileInfo(file).completeBaseName());
    SearchAllPane pane(&index, names);
    pane.resize(340, 900);
    pane.show();
    Bench::settle(100);
    std::printf("\nqueries over the complete index (median of %d): listed and painted in the result pane; the index's search of every snippet\n",
                kQueryRuns);
    double worst = 0;
    for (const QString& query : kQueries) {
        std::vector<double> listed;
        std::vector<double> searched;
        int count = 0;
        int listedCount = 0;
        for (int run = 0; run < kQueryRuns; ++run) {
            listed.push_back(listAll(pane, query, &listedCount));
            searched.push_back(searchAll(index, query, &count));
        }
        worst = std::max(worst, Bench::median(listed));
        std::printf("  %-18s %7d hits   listed %7.1f ms   every snippet %7.1f ms%s\n",
                    qPrintable(QLatin1Char('"') + query + QLatin1Char('"')), count, Bench::median(listed),
                    Bench::median(searched), listedCount == count ? "" : "   (the pane counted otherwise!)");
    }
    std::printf("  slowest listing %.1f ms (goal at most 50 ms)\n", worst);

    // 4: a process each.
    const QList<QByteArray> viewer = Bench::runSelf(QStringList{QStringLiteral("--memory"), QStringLiteral("viewer")} + files);
    const QList<QByteArray> held = Bench::runSelf(QStringList{QStringLiteral("--memory"), QStringLiteral("index")} + files);
    const QList<QByteArray> both = Bench::runSelf(QStringList{QStringLiteral("--memory"), QStringLiteral("both")} + files);
    if (viewer.size() != 2 || held.size() != 2 || both.size() != 2) {
        std::fprintf(stderr, "a memory run failed\n");
        return 1;
    }
    auto mib = [](const QByteArray& kib) { return kib.toLong() / 1024.0; };
    std::printf("\npeak memory (VmHWM), a process each:\n");
    std::printf("  viewer pane showing %s   %7.1f MiB\n", qPrintable(QFileInfo(files.first()).fileName()), mib(viewer[0]));
    std::printf("  complete index, no window      %7.1f MiB   ratio to the viewer %.2f   (helpers' peak %.1f MiB each, their own)\n",
                mib(held[0]), mib(held[0]) / mib(viewer[0]), mib(held[1]));
    std::printf("  viewer pane and complete index %7.1f MiB   ratio to the viewer %.2f\n", mib(both[0]),
                mib(both[0]) / mib(viewer[0]));
    return 0;
}
