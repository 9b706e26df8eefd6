// Switching between states in the main window. Prints medians and ratios against baselines measured
// in the same run:
//  1. back to a state still held, until its kept place is painted from the page images kept, against
//     a bare widget painting a pixmap of that page at the same pixel size (goal: at most 2.0);
//  2. to a state not held, until its kept place is painted with the page rendered: never shown (the
//     place read from the settings) and evicted (the place kept in memory), against the bare engine's
//     open and render of that page at the same pixel size (goal: at most 1.15); for reference also
//     while the document shown before is still being indexed;
//  3. the peak memory with four documents held against one, each in a process of its own (this
//     program started again), each document indexed before the next is shown.
// Between the measurements the shown document's text index is stopped, so that it does not hold
// pdfium's lock while the next one runs.
// Usage: bench_StateSwitch [--rounds=N] [document.pdf ...]
// Without documents the states show the demo documents beside the built program; with some, a
// temporary program folder gets them under the states' file names, in turn.
#include "app/FrmMain.h"
#include "bench/BenchDocuments.h"
#include "common/Global.h"
#include "common/Konstanten.h"
#include "settings/IniAppDataLocal.h"
#include "settings/SettingsKeys.h"
#include "toolkit/MessageDialog.h"
#include "toolkit/Ribbon.h"
#include "toolkit/pdfviewer/PDFViewer.h"
#include "toolkit/pdfviewer/PdfPageView.h"
#include "toolkit/pdfviewer/PdfViewerPlace.h"
#include "toolkit/pdfviewer/engine/PdfEngine.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfDocumentRenderOptions>
#include <QPixmap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace {

// The place each state is left at: well inside the document, so a switch back paints that page and
// not the first (a shorter document's last page).
constexpr int kKeptPage = 40;
// States 0 to 4 are clicked in turn: one more than the window holds, so each click finds its state
// evicted. State 5 is shown first, to pay for the set-up that only the first load has.
constexpr int kCycleStates = 5;
constexpr int kWarmUpState = 5;
constexpr int kSwitchTimeoutMs = 60000;
constexpr int kMemoryRounds = 3;
constexpr int kIndexTimeoutMs = 300000;

QString statePath(const QString& programFolder, int tag)
{
    return programFolder + QStringLiteral("Gesetze/") + *StateFileName(tag);
}

QSize devicePixels(const PdfPageView* view, QSize size)
{
    const qreal ratio = view->viewport()->devicePixelRatioF();
    return QSize(qRound(size.width() * ratio), qRound(size.height() * ratio));
}

// Whether the images of the pages in view are cached at the size they are shown.
bool pagesInViewRendered(const TdxPDFViewer* viewer)
{
    const PdfPageView* view = viewer->pageView();
    const QList<int> visible = view->visiblePages();
    return !visible.isEmpty() && std::all_of(visible.begin(), visible.end(), [&](int page) {
        return !viewer->engine()->cachedPixmap(page, devicePixels(view, view->pageRect(page).size())).isNull();
    });
}

int keptPage(const TdxPDFViewer* viewer)
{
    return std::min(kKeptPage, std::max(0, viewer->PageCount() - 1));
}

// Every state of the cycle and the warm-up keeps its place at the kept page, as if read there in an
// earlier run.
void storeKeptPlaces()
{
    PdfViewerPlace place;
    place.page = kKeptPage;
    for (int tag = 0; tag <= kWarmUpState; ++tag)
        SettingsKeys::Write(*AppDataLocalIni(), SettingsKeys::Leseposition, StateFileName(tag)->toStdU16String(),
                            place.toSetting().toStdU16String());
}

TdxPDFViewer* shownViewer(const TMainForm& form)
{
    return form.findChild<TdxPDFViewer*>(QStringLiteral("dxPDFViewer"));
}

bool isHeld(const TMainForm& form, const QString& path)
{
    const QList<TdxPDFViewer*> viewers = form.findChildren<TdxPDFViewer*>();
    return std::any_of(viewers.begin(), viewers.end(),
                       [&](const TdxPDFViewer* v) { return v->IsDocumentLoaded() && v->DocumentFileName() == path; });
}

int loadedViewers(const TMainForm& form)
{
    const QList<TdxPDFViewer*> viewers = form.findChildren<TdxPDFViewer*>();
    return int(std::count_if(viewers.begin(), viewers.end(), [](const TdxPDFViewer* v) { return v->IsDocumentLoaded(); }));
}

// Ends a state switch at the end of the first paint of the shown page view that shows the document
// at its kept place with the images of every page in view. Watches the whole application, as the
// viewer of a document not held only comes into being during the click.
class PaintWatch : public QObject
{
public:
    PaintWatch(const TMainForm& form, QString path, QEventLoop& loop)
        : m_form(form), m_path(std::move(path)), m_loop(loop)
    {
        m_timer.start();
        qApp->installEventFilter(this);
    }
    ~PaintWatch() override { qApp->removeEventFilter(this); }

    std::optional<double> ms; // set once the place is painted
    int page = -1;
    QSize pixelSize;
    QPixmap pixmap;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || m_painting || ms)
            return false;
        auto* view = qobject_cast<PdfPageView*>(watched->parent());
        if (!view || view->viewport() != watched)
            return false;
        // The page view paints now, inside this paint event, so the time taken is that of its end.
        m_painting = true;
        QCoreApplication::sendEvent(watched, event);
        m_painting = false;
        const double elapsed = static_cast<double>(m_timer.nsecsElapsed()) / 1e6;
        const TdxPDFViewer* viewer = shownViewer(m_form);
        if (viewer && viewer->pageView() == view && viewer->DocumentFileName() == m_path
            && view->visiblePages().contains(keptPage(viewer)) && pagesInViewRendered(viewer)) {
            ms = elapsed;
            page = keptPage(viewer);
            pixelSize = devicePixels(view, view->pageRect(page).size());
            pixmap = viewer->engine()->cachedPixmap(page, pixelSize);
            m_loop.quit();
        }
        return true;
    }

private:
    const TMainForm& m_form;
    QString m_path;
    QEventLoop& m_loop;
    QElapsedTimer m_timer;
    bool m_painting = false;
};

struct Switch
{
    double ms = -1;
    int page = -1;
    QSize pixelSize;
    QPixmap pixmap;
};

// What the shown document does in the background after a switch: its text index stops, so that
// nothing holds pdfium's lock at the next measurement; or it goes on into the next click; or it
// runs to its end (as after reading for a while).
enum class Afterwards { Quiet, Indexing, Indexed };

// Clicks the state and returns once its kept place is painted (ms stays negative after the time),
// and then once the shown viewer's background work is done as asked.
Switch switchTo(TMainForm& form, const QString& programFolder, int tag, Afterwards afterwards = Afterwards::Quiet)
{
    auto* ribbon = form.findChild<TdxRibbon*>(QStringLiteral("dxRibbon"));
    QToolButton* button = ribbon->ButtonFor(form.StateButton(tag));
    Switch result;
    QEventLoop loop;
    {
        PaintWatch watch(form, statePath(programFolder, tag), loop);
        QTimer::singleShot(kSwitchTimeoutMs, &loop, &QEventLoop::quit);
        button->click();
        if (!watch.ms)
            loop.exec();
        if (watch.ms)
            result = {*watch.ms, watch.page, watch.pixelSize, watch.pixmap};
    }
    if (TdxPDFViewer* viewer = shownViewer(form)) {
        // The text index of a long document runs for many seconds and holds pdfium's one lock, which
        // the baselines measured next need too. The next click turns it on again if it shows this
        // document, as it does for every document it shows.
        if (afterwards == Afterwards::Quiet)
            viewer->engine()->setBackgroundIndexing(false);
        Bench::waitIdle(*viewer);
        if (afterwards == Afterwards::Indexed) {
            QElapsedTimer indexing;
            indexing.start();
            while (!viewer->engine()->allPageTextsKnown() && indexing.elapsed() < kIndexTimeoutMs)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }
    Bench::settle(50); // evicted viewers go
    return result;
}

// A bare widget that paints one pixmap; the time from update() to the end of its paint.
class PixmapWidget : public QWidget
{
public:
    double paint(const QPixmap& pixmap)
    {
        m_pixmap = pixmap;
        m_ms.reset();
        QEventLoop loop;
        m_loop = &loop;
        QTimer::singleShot(kSwitchTimeoutMs, &loop, &QEventLoop::quit);
        m_timer.start();
        update();
        loop.exec();
        m_loop = nullptr;
        return m_ms.value_or(-1);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        {
            QPainter painter(this);
            painter.drawPixmap(QPoint(0, 0), m_pixmap);
        }
        if (m_loop && !m_ms) {
            m_ms = static_cast<double>(m_timer.nsecsElapsed()) / 1e6;
            m_loop->quit();
        }
    }

private:
    QPixmap m_pixmap;
    QEventLoop* m_loop = nullptr;
    QElapsedTimer m_timer;
    std::optional<double> m_ms;
};

double bareOpenAndRender(const QString& path, int page, QSize pixelSize)
{
    QElapsedTimer timer;
    timer.start();
    QPdfDocument doc;
    if (doc.load(path) != QPdfDocument::Error::None)
        return -1;
    QPdfDocumentRenderOptions options;
    options.setRenderFlags(QPdfDocumentRenderOptions::RenderFlag::Annotations); // as the engine renders
    if (doc.render(page, pixelSize, options).isNull())
        return -1;
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// The program's settings in a folder of their own, the kept places stored, and the main window
// shown at a fixed size.
struct Window
{
    explicit Window(const QString& programFolder)
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        InitializeIniAppDataLocal();
        storeKeptPlaces();
        ProgramFolder = programFolder;
        Bench::readOutlinesAsTheProgramDoes();
        // An error would wait for its message box's OK.
        setMessageDialogHook([](const MessageDialogRequest& r) {
            std::fprintf(stderr, "message: %s\n", qPrintable(r.text));
            return int(IDOK);
        });
        form.reset(makeForm<TMainForm>());
        form->showNormal();
        form->resize(1280, 900);
        Bench::settle(300);
    }
    ~Window()
    {
        form.reset();
        setMessageDialogHook({});
        FinalizeIniAppDataLocal();
    }

    QTemporaryDir config;
    std::unique_ptr<TMainForm> form;
};

// Shows the first states one after the other, each at its kept place, and prints the peak and the
// current resident set in KiB and the number of documents loaded.
int runMemory(int states, const QString& programFolder)
{
    Window window(programFolder);
    for (int tag = 0; tag < states; ++tag) {
        if (switchTo(*window.form, programFolder, tag, Afterwards::Indexed).ms < 0)
            return 1;
    }
    Bench::settle(300);
    std::printf("%ld %ld %d\n", Bench::statusKiB("VmHWM:"), Bench::statusKiB("VmRSS:"), loadedViewers(*window.form));
    return 0;
}

double ratio(double a, double b)
{
    return b > 0 ? a / b : 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 3 && args[0] == QLatin1String("--memory"))
        return runMemory(args[1].toInt(), args[2]);

    int rounds = 5;
    QStringList files;
    for (const QString& arg : args) {
        if (arg.startsWith(QLatin1String("--rounds=")))
            rounds = std::max(1, arg.mid(9).toInt());
        else if (!arg.startsWith(QLatin1Char('-')))
            files << QFileInfo(arg).absoluteFilePath();
    }

    // The program folder: the built program's, or one of its own for the documents given.
    QTemporaryDir root;
    QString programFolder = QStringLiteral(VEXLO_BIN_DIR "/");
    if (!files.isEmpty()) {
        programFolder = root.path() + QStringLiteral("/");
        QDir().mkpath(programFolder + QStringLiteral("Gesetze"));
        for (int tag = 0; tag <= kWarmUpState; ++tag)
            QFile::link(files[tag % files.size()], statePath(programFolder, tag));
    }
    for (int tag = 0; tag <= kWarmUpState; ++tag) {
        if (!QFile::exists(statePath(programFolder, tag))) {
            std::fprintf(stderr, "%s missing\n", qPrintable(statePath(programFolder, tag)));
            return 2;
        }
    }

    std::printf("State switches in the main window (1280x900), each state left at page %d; medians, times in ms.\n"
                "  held: back to a state still held until its place is painted from the images kept,\n"
                "        against a bare widget painting a pixmap of that page at the same pixel size;\n"
                "  not held: to a state never shown (place from the settings) or evicted (place kept),\n"
                "        until its place is painted, against the bare engine's open and render of that page;\n"
                "  memory: peak resident set with four documents held against one, a process each.\n"
                "  Between measurements the shown document's text index is stopped (pdfium has one lock).\n",
                kKeptPage + 1);
    for (int tag = 0; tag < kCycleStates; ++tag)
        std::printf("  state %d, %s: %s\n", tag, qPrintable(*StateFileName(tag)),
                    qPrintable(QFileInfo(statePath(programFolder, tag)).canonicalFilePath()));
    std::fflush(stdout);

    std::vector<double> neverShown, evicted, evictedIndexing, openRender, held, barePaint;
    bool failed = false;
    {
        Window window(programFolder);
        TMainForm& form = *window.form;
        const Switch warm = switchTo(form, programFolder, kWarmUpState);
        if (warm.ms < 0) {
            std::fprintf(stderr, "the warm-up state was not painted at its place\n");
            return 1;
        }
        bareOpenAndRender(statePath(programFolder, kWarmUpState), warm.page, warm.pixelSize);

        // 2. States not held: the first round shows each for the first time, later ones find it evicted.
        for (int round = 0; round <= rounds && !failed; ++round) {
            for (int tag = 0; tag < kCycleStates && !failed; ++tag) {
                const QString path = statePath(programFolder, tag);
                if (isHeld(form, path)) {
                    std::fprintf(stderr, "state %d is still held\n", tag);
                    failed = true;
                    break;
                }
                const Switch s = switchTo(form, programFolder, tag);
                const double bare = bareOpenAndRender(path, s.page, s.pixelSize);
                if (s.ms < 0 || bare < 0) {
                    std::fprintf(stderr, "state %d was not painted at its place\n", tag);
                    failed = true;
                    break;
                }
                (round == 0 ? neverShown : evicted).push_back(s.ms);
                openRender.push_back(bare);
            }
        }

        // For reference: the same while the document shown before is still being indexed.
        for (int tag = 0; tag < kCycleStates && !failed; ++tag) {
            const Switch s = switchTo(form, programFolder, tag, Afterwards::Indexing);
            if (s.ms < 0) {
                std::fprintf(stderr, "state %d was not painted at its place\n", tag);
                failed = true;
                break;
            }
            evictedIndexing.push_back(s.ms);
        }
        if (TdxPDFViewer* viewer = shownViewer(form)) {
            viewer->engine()->setBackgroundIndexing(false);
            Bench::waitIdle(*viewer);
        }

        // 1. Back and forth between the two states shown last, both held.
        PixmapWidget bareWidget;
        if (!failed) {
            const QWidget* viewport = shownViewer(form)->pageView()->viewport();
            bareWidget.resize(viewport->size());
            bareWidget.show();
            Bench::settle(200);
        }
        for (int i = 0; i < 2 * rounds && !failed; ++i) {
            const int tag = kCycleStates - 2 + i % 2;
            if (!isHeld(form, statePath(programFolder, tag))) {
                std::fprintf(stderr, "state %d is not held\n", tag);
                failed = true;
                break;
            }
            const Switch s = switchTo(form, programFolder, tag);
            if (s.ms < 0 || s.pixmap.isNull()) {
                std::fprintf(stderr, "state %d was not painted at its place\n", tag);
                failed = true;
                break;
            }
            held.push_back(s.ms);
            barePaint.push_back(bareWidget.paint(s.pixmap));
            if (i == 0)
                std::printf("  pages painted at %dx%d px\n", s.pixelSize.width(), s.pixelSize.height());
        }
    }
    if (failed)
        return 1;

    const double h = Bench::median(held), p = Bench::median(barePaint);
    std::printf("held state (median of %zu): %.2f ms, bare pixmap paint %.2f ms, ratio %.2f (goal <= 2.0)\n",
                held.size(), h, p, ratio(h, p));
    const double e = Bench::median(openRender);
    const double n = Bench::median(neverShown), v = Bench::median(evicted);
    std::printf("state never shown (median of %zu): %.1f ms, engine open+render %.1f ms, ratio %.2f (goal <= 1.15)\n",
                neverShown.size(), n, e, ratio(n, e));
    std::printf("state evicted (median of %zu): %.1f ms, engine open+render %.1f ms, ratio %.2f (goal <= 1.15)\n",
                evicted.size(), v, e, ratio(v, e));
    const double vi = Bench::median(evictedIndexing);
    std::printf("  for reference, evicted while the document shown before is being indexed (median of %zu): %.1f ms, ratio %.2f\n",
                evictedIndexing.size(), vi, ratio(vi, e));
    std::fflush(stdout);

    // 3. Memory, each in a process of its own.
    std::vector<double> peakOne, peakFour, restOne, restFour;
    int heldOfFour = 4;
    for (int round = 0; round < kMemoryRounds; ++round) {
        const QList<QByteArray> one = Bench::runSelf({QStringLiteral("--memory"), QStringLiteral("1"), programFolder});
        const QList<QByteArray> four = Bench::runSelf({QStringLiteral("--memory"), QStringLiteral("4"), programFolder});
        // Long documents may hold fewer than four: the page budget for documents out of sight.
        if (one.size() != 3 || four.size() != 3 || one[2].toInt() != 1 || four[2].toInt() < 1) {
            std::fprintf(stderr, "a memory run failed\n");
            return 1;
        }
        heldOfFour = std::min(heldOfFour, four[2].toInt());
        peakOne.push_back(one[0].toDouble() / 1024);
        restOne.push_back(one[1].toDouble() / 1024);
        peakFour.push_back(four[0].toDouble() / 1024);
        restFour.push_back(four[1].toDouble() / 1024);
    }
    const double m1 = Bench::median(peakOne), m4 = Bench::median(peakFour);
    std::printf("peak memory, each document indexed before the next (median of %d): four shown, %d of them held, %.1f MiB;"
                " one %.1f MiB, ratio %.2f (resident at the end %.1f and %.1f MiB)\n",
                kMemoryRounds, heldOfFour, m4, m1, ratio(m4, m1), Bench::median(restFour), Bench::median(restOne));
    return 0;
}
