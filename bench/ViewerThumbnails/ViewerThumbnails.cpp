// Turning the navigation pane to its thumbnails: time until every thumbnail of the first screenful
// is rendered and painted, against the bare engine rendering the same pages at the same sizes
// (QPdfDocument::render on a loaded document), in the same run.
// Goal: the pane takes at most 1.2 times the engine's time.
#include "toolkit/pdfviewer/PDFViewer.h"
#include "bench/BenchDocuments.h"
#include "toolkit/pdfviewer/NavigationPane.h"
#include "toolkit/pdfviewer/PdfEngine.h"
#include "toolkit/pdfviewer/ThumbnailsPage.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QImage>
#include <QListView>
#include <QPdfDocument>
#include <QPdfDocumentRenderOptions>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

constexpr int kRounds = 5;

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

using Job = std::pair<int, QSize>;

// Milliseconds from turning to the thumbnails until the screenful is painted; the jobs rendered.
double timeViewer(TdxPDFViewer& viewer, const QString& path, std::vector<Job>* jobs)
{
    NavigationPane* pane = viewer.navigationPane();
    ThumbnailsPage* page = pane->thumbnailsPage();
    pane->setActivePage(NavigationPane::Page::Bookmarks);
    QEventLoop loop;
    const auto loaded = QObject::connect(&viewer, &TdxPDFViewer::firstPagePainted, &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    viewer.LoadFromFile(path);
    loop.exec();
    QObject::disconnect(loaded);
    pane->setExpanded(true);
    waitIdle(viewer);

    auto* model = qobject_cast<ThumbnailModel*>(page->view()->model());
    jobs->clear();
    const auto rendered = QObject::connect(page->renderer(), &ThumbnailRenderer::rendered, page,
                                           [jobs](int p, QSize size) { jobs->emplace_back(p, size); });
    QElapsedTimer timer;
    timer.start();
    pane->setActivePage(NavigationPane::Page::Thumbnails);
    auto done = [&] {
        const QList<int> visible = page->visiblePages();
        if (visible.isEmpty() || !model)
            return false;
        return std::all_of(visible.begin(), visible.end(), [&](int p) { return model->hasThumbnail(p); });
    };
    while (!done() && timer.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    // The pixmaps reach the screen with the next paint.
    page->view()->viewport()->repaint();
    const double ms = timer.nsecsElapsed() / 1e6;
    QObject::disconnect(rendered);
    waitIdle(viewer);
    return ms;
}

double timeEngine(QPdfDocument& doc, const std::vector<Job>& jobs)
{
    QElapsedTimer timer;
    timer.start();
    for (const Job& job : jobs) {
        const QImage image = doc.render(job.first, job.second, {});
        if (image.isNull())
            return -1;
    }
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

    TdxPDFViewer viewer;
    viewer.resize(1200, 900);
    viewer.show();
    QEventLoop settle;
    QTimer::singleShot(200, &settle, &QEventLoop::quit);
    settle.exec();

    std::printf("%-24s %6s %7s %10s %10s %7s\n", "document", "pages", "thumbs", "engine ms", "viewer ms", "ratio");
    std::vector<double> ratios;
    for (const QString& path : std::as_const(files)) {
        std::vector<double> engineTimes;
        std::vector<double> viewerTimes;
        std::vector<Job> jobs;
        QPdfDocument doc;
        if (doc.load(path) != QPdfDocument::Error::None) {
            std::printf("%-24s does not load\n", qPrintable(QFileInfo(path).fileName()));
            continue;
        }
        try {
            timeViewer(viewer, path, &jobs);
            timeEngine(doc, jobs);
            for (int round = 0; round < kRounds; ++round) {
                viewerTimes.push_back(timeViewer(viewer, path, &jobs));
                engineTimes.push_back(timeEngine(doc, jobs));
            }
        } catch (const std::exception& error) {
            std::printf("%-24s %s\n", qPrintable(QFileInfo(path).fileName()), error.what());
            continue;
        }
        const double engine = Bench::median(engineTimes);
        const double shown = Bench::median(viewerTimes);
        const double ratioOf = engine > 0 ? shown / engine : 0;
        ratios.push_back(ratioOf);
        std::printf("%-24s %6d %7zu %10.1f %10.1f %7.2f   (%dx%d px)\n", qPrintable(QFileInfo(path).fileName()),
                    viewer.PageCount(), jobs.size(), engine, shown, ratioOf,
                    jobs.empty() ? 0 : jobs.front().second.width(), jobs.empty() ? 0 : jobs.front().second.height());
    }
    if (!ratios.empty())
        std::printf("median ratio %.2f (goal at most 1.2)\n", Bench::median(ratios));
    return 0;
}
