// One step to the next match (Enter in the find field) between matches far apart: time from the
// step until the target page is on screen, sharp, with the match marked where the view comes to
// rest (its part in view: the view draws that first), against the bare engine rendering that
// page whole at the same size (QPdfDocument::render on a loaded document), in the same run; the
// median of the steps' ratios.
// Goal: a step costs no more than one render of the target page (ratio at most 1.0).
// Usage: bench_FindStep [--query=word] [--steps=n] [document.pdf ...]
#include "bench/BenchDocuments.h"
#include "toolkit/pdfviewer/PDFViewer.h"
#include "toolkit/pdfviewer/PdfFindPanel.h"
#include "toolkit/pdfviewer/PdfPageView.h"
#include "toolkit/pdfviewer/engine/PdfEngine.h"
#include "toolkit/pdfviewer/engine/PdfTextFinder.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPdfDocument>
#include <QPdfDocumentRenderOptions>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

struct Hit
{
    int page;
    PdfTextMatch match;
};

// Every match of the query, in document order, from the texts the engine holds.
std::vector<Hit> allHits(PdfEngine& engine, const QString& query, PdfFindOptions options)
{
    std::vector<Hit> hits;
    const QString needle = PdfTextFinder::normalizeQuery(query, options.caseSensitive);
    for (int page = 0; page < engine.pageCount(); ++page) {
        for (const PdfTextMatch& match : PdfTextFinder::findAll(engine.searchText(page), needle, options))
            hits.push_back({page, match});
    }
    return hits;
}

// Pairs of neighbouring matches whose pages lie so far apart that neither page is in view or
// prefetched from the other; spread over the document, at most that many.
std::vector<std::size_t> farSteps(const std::vector<Hit>& hits, int steps)
{
    std::vector<std::size_t> far;
    for (std::size_t i = 0; i + 1 < hits.size(); ++i) {
        if (hits[i + 1].page - hits[i].page >= 4)
            far.push_back(i);
    }
    if (int(far.size()) <= steps)
        return far;
    std::vector<std::size_t> spread;
    for (int k = 0; k < steps; ++k)
        spread.push_back(far[std::size_t(k) * far.size() / std::size_t(steps)]);
    return spread;
}

// Whether the step has arrived: the target page sharp where it is in view, and the match marked
// inside the view.
bool arrived(TdxPDFViewer& viewer, int page)
{
    PdfPageView* view = viewer.pageView();
    if (view->highlightPage() != page)
        return false;
    const QRect mark = view->highlightRect();
    if (mark.isEmpty() || !view->viewport()->rect().contains(mark))
        return false;
    const qreal ratio = view->viewport()->devicePixelRatioF();
    const QRect rect = view->pageRect(page);
    const QSize size = (QSizeF(rect.size()) * ratio).toSize();
    if (!viewer.engine()->cachedPixmap(page, size).isNull())
        return true;
    // Or the part in view, drawn sharp at that size, as the view paints it before the whole page.
    QRect clip;
    if (viewer.engine()->partPixmap(page, size, &clip).isNull())
        return false;
    const QRectF shown = QRectF(rect.intersected(view->viewport()->rect()).translated(-rect.topLeft()));
    return clip.adjusted(-1, -1, 1, 1).contains(QRectF(shown.topLeft() * ratio, shown.size() * ratio).toAlignedRect());
}

// Milliseconds from Enter in the find field to the target page painted with its mark.
double timeStep(TdxPDFViewer& viewer, int target)
{
    QElapsedTimer timer;
    QEventLoop wait;
    auto check = [&] {
        if (arrived(viewer, target))
            wait.quit();
    };
    const auto rendered = QObject::connect(viewer.engine(), &PdfEngine::pageRendered, &wait, check);
    const auto bounds = QObject::connect(viewer.engine(), &PdfEngine::matchBoundsReady, &wait, check, Qt::QueuedConnection);
    QTimer::singleShot(30000, &wait, &QEventLoop::quit);
    timer.start();
    QLineEdit* field = viewer.findPanel()->searchField();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(field, &press);
    if (!arrived(viewer, target))
        wait.exec();
    // The page and its mark reach the screen with the next paint.
    viewer.pageView()->viewport()->repaint();
    const double ms = timer.nsecsElapsed() / 1e6;
    QObject::disconnect(rendered);
    QObject::disconnect(bounds);
    return arrived(viewer, target) ? ms : -1;
}

double timeRender(QPdfDocument& doc, int page, QSize size)
{
    QPdfDocumentRenderOptions options;
    options.setRenderFlags(QPdfDocumentRenderOptions::RenderFlag::Annotations);
    QElapsedTimer timer;
    timer.start();
    const QImage image = doc.render(page, size, options);
    return image.isNull() ? -1 : timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // A word the demo documents hold a few times each, pages apart.
    QString query = QStringLiteral("Genehmigungsfreistellung");
    int steps = 9;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--query=", 8) == 0)
            query = QString::fromLocal8Bit(argv[i] + 8);
        else if (std::strncmp(argv[i], "--steps=", 8) == 0)
            steps = std::max(1, std::atoi(argv[i] + 8));
    }
    const QStringList files = Bench::documents(argc, argv, QStringLiteral(VEXLO_BIN_DIR));
    Bench::readOutlinesAsTheProgramDoes();
    TdxPDFViewer viewer;
    viewer.SetFindPanelDisplayMode(TdxPDFViewerFindPanelDisplayMode::fpdmAlways);
    viewer.resize(1200, 900);
    viewer.show();
    Bench::settle(200);

    std::printf("query \"%s\"; per document the median of up to %d steps between matches four or more pages apart,\n"
                "each a bare render of the target page and then the viewer's step; ratio: the median of the steps' ratios\n",
                qPrintable(query), steps);
    std::printf("%-24s %6s %6s %10s %10s %7s %7s\n", "document", "pages", "steps", "render ms", "step ms", "ratio", "worst");
    std::vector<double> ratios;
    for (const QString& path : files) {
        const QString name = QFileInfo(path).fileName();
        Bench::loadAndPaint(viewer, path);
        PdfEngine* engine = viewer.engine();
        // Steps through a list of every match, as once the background extraction is done.
        QElapsedTimer waited;
        waited.start();
        while (!engine->allPageTextsKnown() && waited.elapsed() < 120000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        Bench::waitIdle(viewer);
        const PdfFindOptions options{};
        const std::vector<Hit> hits = allHits(*engine, query, options);
        const std::vector<std::size_t> picked = farSteps(hits, steps);
        if (picked.empty()) {
            std::printf("%-24s %6d no matches far apart\n", qPrintable(name), engine->pageCount());
            continue;
        }
        QPdfDocument bare;
        if (bare.load(path) != QPdfDocument::Error::None) {
            std::printf("%-24s does not open\n", qPrintable(name));
            continue;
        }
        std::vector<double> renderTimes, stepTimes, stepRatios;
        PdfFindPanel* panel = viewer.findPanel();
        for (std::size_t from : picked) {
            const Hit& start = hits[from];
            const Hit& target = hits[from + 1];
            panel->showMatch(query, options, start.page, start.match);
            Bench::waitIdle(viewer);
            Bench::settle(50);
            Bench::waitIdle(viewer);
            const qreal ratio = viewer.pageView()->viewport()->devicePixelRatioF();
            const QSize size = (QSizeF(viewer.pageView()->pageRect(target.page).size()) * ratio).toSize();
            const double render = timeRender(bare, target.page, size);
            const double step = timeStep(viewer, target.page);
            if (render <= 0 || step < 0 || panel->currentPage() != target.page) {
                std::printf("%-24s step to page %d did not arrive\n", qPrintable(name), target.page + 1);
                continue;
            }
            renderTimes.push_back(render);
            stepTimes.push_back(step);
            stepRatios.push_back(step / render);
        }
        if (stepRatios.empty())
            continue;
        const double ratioOf = Bench::median(stepRatios);
        ratios.push_back(ratioOf);
        std::printf("%-24s %6d %6zu %10.1f %10.1f %7.2f %7.2f\n", qPrintable(name), engine->pageCount(), stepRatios.size(),
                    Bench::median(renderTimes), Bench::median(stepTimes), ratioOf,
                    *std::max_element(stepRatios.begin(), stepRatios.end()));
    }
    if (!ratios.empty())
        std::printf("median ratio %.2f, worst %.2f (goal at most 1.0)\n", Bench::median(ratios),
                    *std::max_element(ratios.begin(), ratios.end()));
    return 0;
}
