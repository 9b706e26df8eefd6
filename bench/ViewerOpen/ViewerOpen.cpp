// Time from LoadFromFile to the first page painted in a shown viewer pane, against the bare
// engine (QPdfDocument load + render of page 1 at the same pixel size), in the same run.
// Goal: the pane takes at most 1.15 times the engine's time.
#include "toolkit/pdfviewer/PDFViewer.h"
#include "bench/BenchDocuments.h"
#include "toolkit/pdfviewer/NavigationPane.h"
#include "toolkit/pdfviewer/engine/PdfEngine.h"
#include "toolkit/pdfviewer/ThumbnailsPage.h"
#include "toolkit/pdfviewer/PdfPageView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QImage>
#include <QPdfDocument>
#include <QPdfDocumentRenderOptions>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRounds = 7;
// The fitted page is this wide on screen, in device pixels.
constexpr int kPagePixels = 1400;

// Milliseconds from LoadFromFile to firstPagePainted; the pixel size of page 1 as painted.
double timeViewer(TdxPDFViewer& viewer, const QString& path, QSize* pixelSize)
{
    QEventLoop loop;
    const auto connection = QObject::connect(&viewer, &TdxPDFViewer::firstPagePainted, &loop, &QEventLoop::quit);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    QElapsedTimer timer;
    timer.start();
    viewer.LoadFromFile(path);
    loop.exec();
    const double ms = timer.nsecsElapsed() / 1e6;
    QObject::disconnect(connection);
    const QRect page = viewer.pageView()->pageRect(0);
    const qreal ratio = viewer.pageView()->viewport()->devicePixelRatioF();
    *pixelSize = QSize(qRound(page.width() * ratio), qRound(page.height() * ratio));
    // The engine's turn follows: the pane's background work must not slow it.
    Bench::waitIdle(viewer, 30000);
    return ms;
}

double timeEngine(const QString& path, QSize pixelSize)
{
    QElapsedTimer timer;
    timer.start();
    QPdfDocument doc;
    if (doc.load(path) != QPdfDocument::Error::None)
        return -1;
    QPdfDocumentRenderOptions options;
    options.setRenderFlags(QPdfDocumentRenderOptions::RenderFlag::Annotations);
    const QImage image = doc.render(0, pixelSize, options);
    const double ms = timer.nsecsElapsed() / 1e6;
    return image.isNull() ? -1 : ms;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Bench::readOutlinesAsTheProgramDoes();
    const QStringList files = Bench::documents(argc, argv, QStringLiteral(VEXLO_BIN_DIR));
    if (files.isEmpty()) {
        std::fprintf(stderr, "no documents\n");
        return 2;
    }

    TdxPDFViewer viewer;
    viewer.SetBorderStyle(TcxControlBorderStyle::cxcbsNone);
    const qreal ratio = viewer.devicePixelRatioF();
    viewer.resize(int(kPagePixels / ratio) + 2 * PdfPageView::kPageMargin + viewer.style()->pixelMetric(QStyle::PM_ScrollBarExtent), 900);
    viewer.show();
    Bench::settle(200);
    // Widen the pane by what the navigation pane and frames take, so the page itself gets its width.
    const int besides = viewer.width() - viewer.pageView()->viewport()->width();
    viewer.resize(viewer.width() + besides, viewer.height());
    Bench::settle(200);

    std::printf("%-28s %7s %10s %10s %7s\n", "document", "pages", "engine ms", "viewer ms", "ratio");
    std::vector<double> ratios;
    for (const QString& path : std::as_const(files)) {
        std::vector<double> engineTimes;
        std::vector<double> viewerTimes;
        QSize pixelSize;
        try {
            // Alternating, after one warm-up of each, so both read a file in the page cache.
            timeViewer(viewer, path, &pixelSize);
            timeEngine(path, pixelSize);
            for (int round = 0; round < kRounds; ++round) {
                viewerTimes.push_back(timeViewer(viewer, path, &pixelSize));
                engineTimes.push_back(timeEngine(path, pixelSize));
            }
        } catch (const std::exception& error) {
            std::printf("%-28s %s\n", qPrintable(QFileInfo(path).fileName()), error.what());
            continue;
        }
        const double engine = Bench::median(engineTimes);
        const double shown = Bench::median(viewerTimes);
        const double ratioOf = engine > 0 ? shown / engine : 0;
        ratios.push_back(ratioOf);
        std::printf("%-28s %7d %10.1f %10.1f %7.2f   (page 1 at %dx%d px)\n", qPrintable(QFileInfo(path).fileName()),
                    viewer.PageCount(), engine, shown, ratioOf, pixelSize.width(), pixelSize.height());
    }
    if (!ratios.empty())
        std::printf("median ratio %.2f (goal at most 1.15)\n", Bench::median(ratios));
    return 0;
}
