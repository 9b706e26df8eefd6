// Turning the navigation pane to its thumbnails: time until every thumbnail of the first screenful
// is rendered and painted, against the bare engine rendering the same pages at the same sizes
// (QPdfDocument::render on a loaded document), in the same run, each the median of several rounds.
// Goal: the pane takes at most 1.2 times the engine's time.
#include "toolkit/pdfviewer/PDFViewer.h"
#include "bench/BenchDocuments.h"
#include "toolkit/pdfviewer/NavigationPane.h"
#include "toolkit/pdfviewer/engine/PdfEngine.h"
#include "toolkit/pdfviewer/PdfPageView.h"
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

constexpr int kRounds = 7;

using Job = std::pair<int, QSize>;

// Milliseconds from turning to the thumbnails until the screenful is painted; the jobs rendered;
// when the first of them was asked of the engine.
double timeViewer(TdxPDFViewer& viewer, const QString& path, std::vector<Job>* jobs, double* firstStart = nullptr)
{
    NavigationPane* pane = viewer.navigationPane();
    ThumbnailsPage* page = pane->thumbnailsPage();
    pane->setActivePage(NavigationPane::Page::Bookmarks);
    Bench::loadAndPaint(viewer, path);
    pane->setExpanded(true);
    Bench::waitIdle(viewer);

    auto* model = qobject_cast<ThumbnailModel*>(page->view()->model());
    jobs->clear();
    const auto rendered = QObject::connect(viewer.engine(), &PdfEngine::thumbnailRendered, page,
                                           [jobs](int p, QSize size) { jobs->emplace_back(p, size); });
    QElapsedTimer timer;
    double started = -1;
    const auto start = QObject::connect(page, &ThumbnailsPage::renderingChanged, page, [&](bool rendering) {
        if (rendering && started < 0)
            started = timer.nsecsElapsed() / 1e6;
    });
    timer.start();
    pane->setActivePage(NavigationPane::Page::Thumbnails);
    auto done = [&] {
        const QList<int> visible = page->visiblePages();
        if (visible.isEmpty() || !model)
            return false;
        return std::all_of(visible.begin(), visible.end(), [&](int p) { return model->hasThumbnail(p); });
    };
    // Waits as the program's own event loop does, asleep until the next thumbnail arrives: a
    // loop spinning on processEvents would take a core from the worker's thread.
    if (!done()) {
        QEventLoop wait;
        const auto stored = QObject::connect(model, &QAbstractItemModel::dataChanged, &wait, [&] {
            if (done())
                wait.quit();
        });
        QTimer::singleShot(60000, &wait, &QEventLoop::quit);
        wait.exec();
        QObject::disconnect(stored);
    }
    // The pixmaps reach the screen with the next paint.
    page->view()->viewport()->repaint();
    const double ms = timer.nsecsElapsed() / 1e6;
    QObject::disconnect(rendered);
    QObject::disconnect(start);
    if (firstStart)
        *firstStart = started;
    Bench::waitIdle(viewer);
    return ms;
}

// The same renders on a document just opened that has drawn its first page at the viewer's size,
// as the viewer's has when the thumbnails are turned to: pdfium keeps glyphs per document and
// scale, so a document that rendered these thumbnails in an earlier round would draw them faster.
double timeEngine(const QString& path, QSize firstPage, const std::vector<Job>& jobs)
{
    QPdfDocument doc;
    if (doc.load(path) != QPdfDocument::Error::None)
        return -1;
    QPdfDocumentRenderOptions options;
    options.setRenderFlags(QPdfDocumentRenderOptions::RenderFlag::Annotations);
    if (doc.render(0, firstPage, options).isNull())
        return -1;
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

    Bench::readOutlinesAsTheProgramDoes();
    TdxPDFViewer viewer;
    viewer.resize(1200, 900);
    viewer.show();
    Bench::settle(200);

    std::printf("medians of %d rounds, each a bare engine and then the viewer; ratio: the median of the rounds' ratios;\n"
                "first job: when the viewer asked the engine for its first thumbnail\n",
                kRounds);
    std::printf("%-24s %6s %7s %10s %10s %10s %7s\n", "document", "pages", "thumbs", "engine ms", "viewer ms",
                "first job", "ratio");
    std::vector<double> ratios;
    for (const QString& path : std::as_const(files)) {
        std::vector<double> engineTimes;
        std::vector<double> viewerTimes;
        std::vector<double> startTimes;
        std::vector<double> roundRatios;
        std::vector<Job> jobs;
        try {
            timeViewer(viewer, path, &jobs);
            const qreal ratio = viewer.pageView()->viewport()->devicePixelRatioF();
            const QSize firstPage = (QSizeF(viewer.pageView()->pageRect(0).size()) * ratio).toSize();
            if (timeEngine(path, firstPage, jobs) < 0) {
                std::printf("%-24s does not render\n", qPrintable(QFileInfo(path).fileName()));
                continue;
            }
            for (int round = 0; round < kRounds; ++round) {
                engineTimes.push_back(timeEngine(path, firstPage, jobs));
                double firstStart = -1;
                viewerTimes.push_back(timeViewer(viewer, path, &jobs, &firstStart));
                startTimes.push_back(firstStart);
                // Side by side in time, so a slower spell of the machine weighs on both.
                roundRatios.push_back(engineTimes.back() > 0 ? viewerTimes.back() / engineTimes.back() : 0);
            }
        } catch (const std::exception& error) {
            std::printf("%-24s %s\n", qPrintable(QFileInfo(path).fileName()), error.what());
            continue;
        }
        const double engine = Bench::median(engineTimes);
        const double shown = Bench::median(viewerTimes);
        const double ratioOf = Bench::median(roundRatios);
        ratios.push_back(ratioOf);
        std::printf("%-24s %6d %7zu %10.1f %10.1f %10.1f %7.2f   (%dx%d px)\n", qPrintable(QFileInfo(path).fileName()),
                    viewer.PageCount(), jobs.size(), engine, shown, Bench::median(startTimes), ratioOf,
                    jobs.empty() ? 0 : jobs.front().second.width(), jobs.empty() ? 0 : jobs.front().second.height());
    }
    if (!ratios.empty())
        std::printf("median ratio %.2f, worst %.2f (goal at most 1.2)\n", Bench::median(ratios),
                    *std::max_element(ratios.begin(), ratios.end()));
    return 0;
}
