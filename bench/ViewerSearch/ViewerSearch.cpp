// Searching a whole document in a shown viewer pane, stepping from hit to hit with "Weiter" until
// the pane says no more are found, against the bare engine: every page's text extracted
// (QPdfDocument::getAllText) and the word counted, in the same run. Then a second word in the
// same document, whose texts the pane already holds.
// Goals: the first search takes at most 1.2 times the engine's time; the second at most 50 ms.
#include "toolkit/pdfviewer/PDFViewer.h"
#include "bench/BenchDocuments.h"
#include "toolkit/pdfviewer/NavigationPane.h"
#include "toolkit/pdfviewer/PdfEngine.h"
#include "toolkit/pdfviewer/PdfFindPanel.h"
#include "toolkit/pdfviewer/PdfPageView.h"
#include "toolkit/pdfviewer/ThumbnailsPage.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QLineEdit>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRounds = 3;

void waitIdle(TdxPDFViewer& viewer)
{
    QElapsedTimer idle;
    idle.start();
    auto busy = [&viewer] {
        return viewer.engine()->pendingRenderCount() > 0 || !viewer.engine()->allPageSizesKnown()
               || viewer.navigationPane()->thumbnailsPage()->renderer()->isBusy();
    };
    while (busy() && idle.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void load(TdxPDFViewer& viewer, const QString& path)
{
    QEventLoop loop;
    const auto connection = QObject::connect(&viewer, &TdxPDFViewer::firstPagePainted, &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    viewer.LoadFromFile(path);
    loop.exec();
    QObject::disconnect(connection);
    waitIdle(viewer);
}

// Milliseconds from entering the word to the last hit selected; the number of hits stepped through.
double timeSearch(TdxPDFViewer& viewer, const QString& word, int* hits)
{
    PdfFindPanel* panel = viewer.findPanel();
    panel->searchField()->clear();
    viewer.pageView()->goToPage(0);
    QCoreApplication::processEvents();
    *hits = 0;
    double lastHit = -1;
    QEventLoop loop;
    QElapsedTimer timer;
    const auto connection = QObject::connect(panel, &PdfFindPanel::searchFinished, &loop, [&] {
        if (!panel->message().isEmpty() || !panel->hasCurrentMatch()) {
            loop.quit();
            return;
        }
        ++*hits;
        lastHit = timer.nsecsElapsed() / 1e6;
        // The next click, after the events the step left (painting, outlines) as a user would see.
        QTimer::singleShot(0, panel, &PdfFindPanel::findNext);
    });
    QTimer::singleShot(600000, &loop, &QEventLoop::quit);
    timer.start();
    panel->searchField()->setText(word);
    panel->findNext();
    if (panel->isSearching() || *hits > 0)
        loop.exec();
    QObject::disconnect(connection);
    return lastHit;
}

double timeEngine(const QString& path, const QString& word, int* count)
{
    QElapsedTimer timer;
    timer.start();
    QPdfDocument doc;
    if (doc.load(path) != QPdfDocument::Error::None)
        return -1;
    *count = 0;
    for (int page = 0; page < doc.pageCount(); ++page)
        *count += int(doc.getAllText(page).text().count(word, Qt::CaseInsensitive));
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList files = Bench::documents(argc, argv, QStringLiteral(VEXLO_BIN_DIR));
    if (files.isEmpty()) {
        std::fprintf(stderr, "no documents\n");
        return 2;
    }
    const QString first = QStringLiteral("die");
    const QString second = QStringLiteral("Gebäude");

    TdxPDFViewer viewer;
    viewer.resize(1200, 900);
    viewer.show();
    QEventLoop settle;
    QTimer::singleShot(200, &settle, &QEventLoop::quit);
    settle.exec();

    std::printf("%-24s %6s %8s %8s %10s %10s %6s %8s %10s\n", "document", "pages", "hits", "counted", "engine ms",
                "viewer ms", "ratio", "hits 2", "second ms");
    std::vector<double> ratios;
    std::vector<double> seconds;
    for (const QString& path : std::as_const(files)) {
        std::vector<double> engineTimes;
        std::vector<double> viewerTimes;
        std::vector<double> secondTimes;
        int hits = 0;
        int counted = 0;
        int secondHits = 0;
        try {
            timeEngine(path, first, &counted); // warm the page cache
            for (int round = 0; round < kRounds; ++round) {
                load(viewer, path);
                viewerTimes.push_back(timeSearch(viewer, first, &hits));
                secondTimes.push_back(timeSearch(viewer, second, &secondHits));
                engineTimes.push_back(timeEngine(path, first, &counted));
            }
        } catch (const std::exception& error) {
            std::printf("%-24s %s\n", qPrintable(QFileInfo(path).fileName()), error.what());
            continue;
        }
        const double engine = Bench::median(engineTimes);
        const double shown = Bench::median(viewerTimes);
        const double ratioOf = engine > 0 ? shown / engine : 0;
        ratios.push_back(ratioOf);
        seconds.push_back(Bench::median(secondTimes));
        std::printf("%-24s %6d %8d %8d %10.1f %10.1f %6.2f %8d %10.1f\n", qPrintable(QFileInfo(path).fileName()),
                    viewer.PageCount(), hits, counted, engine, shown, ratioOf, secondHits, seconds.back());
    }
    if (!ratios.empty()) {
        std::printf("median ratio %.2f (goal at most 1.2)\n", Bench::median(ratios));
        std::printf("slowest second search %.1f ms (goal at most 50 ms)\n", *std::max_element(seconds.begin(), seconds.end()));
    }
    return 0;
}
