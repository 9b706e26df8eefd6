// Searching a whole document in a shown viewer pane against the bare engine, in the same run:
// - bare: open the document, every page's text extracted (QPdfDocument::getAllText) and the word
//   counted;
// - first search: the word typed into the find panel and Enter, on a document whose texts are not
//   extracted yet (the background extraction held back), until the panel knows every match of
//   the document; the count must equal the bare count;
// - indexed: the document opened with the background extraction on and left until every page's
//   text is known, then a first search of the word until every match is known (the searchable
//   texts were made as the texts arrived);
// - second search: another word in the same document, whose searchable texts the pane keeps;
// - one Enter step (median over the first steps), as information;
// - why the searchable texts are kept: making them from every page's extracted text, against
//   searching them once made (the bare texts, on this thread).
// Goals: first search at most 0.5 times the bare time (the median of the rounds' ratios, each
// round measuring both; the whole-document pass runs in helper processes side by side); any later
// search at most 50 ms.
//
// bench_ViewerSearch [--words=first,second] [document.pdf ...]: the two words searched (by default
// "die" and "Gebäude"), in the documents given (by default the demo documents).
#include "toolkit/pdfviewer/PDFViewer.h"
#include "bench/BenchDocuments.h"
#include "toolkit/pdfviewer/BookmarksPage.h"
#include "toolkit/pdfviewer/NavigationPane.h"
#include "toolkit/pdfviewer/engine/PdfEngine.h"
#include "toolkit/pdfviewer/PdfFindPanel.h"
#include "toolkit/pdfviewer/PdfPageView.h"
#include "toolkit/pdfviewer/engine/PdfTextFinder.h"
#include "toolkit/pdfviewer/ThumbnailsPage.h"

#include <QApplication>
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

constexpr int kRounds = 5;
constexpr int kSteps = 200;

// Opens the document and waits until the first page is painted; returns the milliseconds from
// then until every page's text is known (indexing on), else -1.
double load(TdxPDFViewer& viewer, const QString& path, bool indexing)
{
    viewer.engine()->setBackgroundIndexing(indexing);
    // A query left in the field would search the new document at once.
    viewer.findPanel()->searchField()->clear();
    Bench::loadAndPaint(viewer, path);
    if (!indexing) {
        Bench::waitIdle(viewer);
        // The thumbnails hold the extraction back while they render and give it back after;
        // this search is to find nothing extracted.
        viewer.engine()->setBackgroundIndexing(false);
        if (viewer.engine()->knownTextCount() > 0)
            std::fprintf(stderr, "%d pages' texts were extracted before the first search\n", viewer.engine()->knownTextCount());
        return -1;
    }
    QElapsedTimer timer;
    timer.start();
    while (!viewer.engine()->allPageTextsKnown() && timer.elapsed() < 600000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double indexed = timer.nsecsElapsed() / 1e6;
    Bench::waitIdle(viewer);
    return indexed;
}

// Milliseconds from typing the word and Enter until the panel knows every match; the count.
double timeSearch(TdxPDFViewer& viewer, const QString& word, int* count)
{
    PdfFindPanel* panel = viewer.findPanel();
    panel->searchField()->clear();
    viewer.pageView()->goToPage(0);
    QCoreApplication::processEvents();
    QEventLoop loop;
    const auto connection = QObject::connect(panel, &PdfFindPanel::allMatchesFound, &loop, &QEventLoop::quit);
    QTimer::singleShot(600000, &loop, &QEventLoop::quit);
    QElapsedTimer timer;
    timer.start();
    panel->searchField()->setText(word);
    panel->findNext();
    if (!panel->allMatchesKnown())
        loop.exec();
    const double elapsed = timer.nsecsElapsed() / 1e6;
    QObject::disconnect(connection);
    *count = panel->allMatchesKnown() ? panel->matchCount() : -1;
    return elapsed;
}

// The median milliseconds of one Enter step through the known matches: until the view shows the
// new match highlighted and has painted it.
double timeSteps(TdxPDFViewer& viewer)
{
    PdfFindPanel* panel = viewer.findPanel();
    PdfPageView* view = viewer.pageView();
    std::vector<double> steps;
    QElapsedTimer timer;
    for (int i = 0; i < kSteps && i < panel->matchCount(); ++i) {
        const QRect before = view->highlightRect();
        timer.start();
        panel->findNext();
        while ((view->highlightPage() != panel->currentPage() || view->highlightRect() == before) && timer.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::processEvents();
        steps.push_back(timer.nsecsElapsed() / 1e6);
    }
    return steps.empty() ? 0 : Bench::median(steps);
}

double timeEngine(const QString& path, const QString& word, int* count, std::vector<QString>* texts = nullptr)
{
    QElapsedTimer timer;
    timer.start();
    QPdfDocument doc;
    if (doc.load(path) != QPdfDocument::Error::None)
        return -1;
    *count = 0;
    for (int page = 0; page < doc.pageCount(); ++page) {
        const QString text = doc.getAllText(page).text();
        *count += int(text.count(word, Qt::CaseInsensitive));
        if (texts)
            texts->push_back(text);
    }
    return timer.nsecsElapsed() / 1e6;
}

// Milliseconds to make every page's searchable text, and to search them all for the word; the
// number of matches.
int timeKeptTexts(const std::vector<QString>& texts, const QString& word, double* normalize, double* search)
{
    QElapsedTimer timer;
    timer.start();
    std::vector<PdfSearchText> kept;
    kept.reserve(texts.size());
    for (const QString& text : texts)
        kept.emplace_back(text);
    *normalize = timer.nsecsElapsed() / 1e6;
    timer.restart();
    const QString needle = PdfTextFinder::normalizeQuery(word, false);
    qsizetype found = 0;
    for (const PdfSearchText& page : kept)
        found += PdfTextFinder::findAll(page, needle, {}).size();
    *search = timer.nsecsElapsed() / 1e6;
    return int(found);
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
    QString first = QStringLiteral("die");
    QString second = QStringLiteral("Gebäude");
    for (const QString& arg : app.arguments().mid(1)) {
        if (!arg.startsWith(QLatin1String("--words=")))
            continue;
        const QStringList words = arg.mid(8).split(QLatin1Char(','));
        first = words.value(0, first);
        second = words.value(1, second);
    }
    if (first.isEmpty() || second.isEmpty()) {
        std::fprintf(stderr, "--words=first,second needs two words\n");
        return 2;
    }
    std::printf("words: \"%s\" first, \"%s\" second\n", qPrintable(first), qPrintable(second));

    Bench::readOutlinesAsTheProgramDoes();
    TdxPDFViewer viewer;
    viewer.resize(1200, 900);
    viewer.show();
    Bench::settle(200);

    std::printf("%-16s %5s %7s %7s %9s %9s %6s %9s %9s %7s %9s %8s %8s %8s\n", "document", "pages", "bare", "panel",
                "bare ms", "first ms", "ratio", "index ms", "after ms", "hits 2", "second ms", "step ms", "norm ms",
                "search ms");
    std::vector<double> ratios;
    double slowestLater = 0;
    bool countsAgree = true;
    for (const QString& path : std::as_const(files)) {
        std::vector<double> engineTimes, firstTimes, roundRatios, indexTimes, afterTimes, secondTimes;
        int counted = 0;
        int found = 0;
        int afterFound = 0;
        int secondFound = 0;
        double step = 0;
        double normalize = 0;
        double search = 0;
        try {
            std::vector<QString> texts;
            timeEngine(path, first, &counted, &texts); // warm the file cache
            countsAgree = countsAgree && timeKeptTexts(texts, first, &normalize, &search) == counted;
            for (int round = 0; round < kRounds; ++round) {
                engineTimes.push_back(timeEngine(path, first, &counted));
                load(viewer, path, false);
                firstTimes.push_back(timeSearch(viewer, first, &found));
                // The machine's load drifts: each round's search against its own bare time.
                roundRatios.push_back(engineTimes.back() > 0 ? firstTimes.back() / engineTimes.back() : 0);
                secondTimes.push_back(timeSearch(viewer, second, &secondFound));
                indexTimes.push_back(load(viewer, path, true));
                afterTimes.push_back(timeSearch(viewer, first, &afterFound));
                if (round == 0)
                    step = timeSteps(viewer);
            }
        } catch (const std::exception& error) {
            std::printf("%-16s %s\n", qPrintable(QFileInfo(path).fileName()), error.what());
            continue;
        }
        const double engine = Bench::median(engineTimes);
        const double shown = Bench::median(firstTimes);
        const double ratioOf = Bench::median(roundRatios);
        ratios.push_back(ratioOf);
        const double after = Bench::median(afterTimes);
        const double secondMs = Bench::median(secondTimes);
        slowestLater = std::max({slowestLater, after, secondMs});
        countsAgree = countsAgree && found == counted && afterFound == counted;
        std::printf("%-16s %5d %7d %7d %9.1f %9.1f %6.2f %9.1f %9.1f %7d %9.2f %8.3f %8.1f %8.1f\n",
                    qPrintable(QFileInfo(path).fileName()), viewer.PageCount(), counted, found, engine, shown, ratioOf,
                    Bench::median(indexTimes), after, secondFound, secondMs, step, normalize, search);
    }
    if (!ratios.empty()) {
        std::printf("median ratio first search / bare %.2f, highest %.2f (goal at most 0.5)\n", Bench::median(ratios),
                    *std::max_element(ratios.begin(), ratios.end()));
        std::printf("slowest later search %.1f ms (goal at most 50 ms)\n", slowestLater);
        std::printf("panel counts %s the bare counts\n", countsAgree ? "equal" : "DIFFER FROM");
    }
    return 0;
}
