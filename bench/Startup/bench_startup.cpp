// Start-up benchmark. Prints medians and ratios against baselines measured in the same run:
//  1. process start to the main window's first paint, against a bare Qt window (goal: at most 1.5);
//     every run must have painted the splash screen with its last status text before that, and the
//     splash screen's cost is the same start without it (goal: a few milliseconds);
//  2. a click on a state button to the first painted page of its document, against the engine's
//     bare open and render of that page at the same width (goal: at most 1.3).
// Usage: bench_startup [runs]   (the desktop's platform; offscreen when there is no display)
#include "app/FrmMain.h"
#include "common/Global.h"
#include "common/Konstanten.h"
#include "settings/IniAppDataLocal.h"
#include "toolkit/Ribbon.h"
#include "toolkit/pdfviewer/PDFViewer.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QPdfDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <optional>
#include <cstdio>
#include <vector>

namespace {
double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// What one start reported: the first paint of the main window and, before it, the paints of the
// splash screen's status line (milliseconds from the process start, and the text shown).
struct StartReport
{
    double firstPaint = -1;
    QList<std::pair<double, QByteArray>> splashPaints;
};

StartReport startAndReport(const QString& program, const QProcessEnvironment& env, const QStringList& args = {})
{
    StartReport report;
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    const qint64 start = QDateTime::currentMSecsSinceEpoch();
    p.start(program, args);
    if (!p.waitForFinished(30000))
        return report;
    for (const QByteArray& line : p.readAllStandardError().split('\n')) {
        if (line.startsWith("KALVUNG_FIRST_PAINT ") && report.firstPaint < 0)
            report.firstPaint = static_cast<double>(line.mid(20).toLongLong() - start);
        if (line.startsWith("KALVUNG_SPLASH_PAINT ")) {
            const QByteArray rest = line.mid(21);
            const qsizetype blank = rest.indexOf(' ');
            report.splashPaints.append({static_cast<double>(rest.left(blank).toLongLong() - start),
                                        blank < 0 ? QByteArray() : rest.mid(blank + 1)});
        }
    }
    return report;
}

// Milliseconds from starting the process to its reported first paint; negative on failure.
double timeToFirstPaint(const QString& program, const QProcessEnvironment& env, const QStringList& args = {})
{
    return startAndReport(program, env, args).firstPaint;
}

// Whether the splash screen showed its last status text on the screen before the main window's
// first paint.
bool splashSeen(const StartReport& report)
{
    for (const auto& [at, text] : report.splashPaints) {
        if (text == "Landeskalvungen laden ..." && at <= report.firstPaint)
            return true;
    }
    return false;
}

double clickToFirstPage(TMainForm& form, int tag)
{
    auto* ribbon = form.findChild<TdxRibbon*>(QStringLiteral("dxRibbon"));
    QToolButton* button = ribbon->ButtonFor(form.StateButton(tag));
    QEventLoop loop;
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    QElapsedTimer timer;
    timer.start();
    button->click();
    // The window shows each document in a viewer of its own, the shown one under this name; its
    // first page is painted once the event loop runs.
    auto* viewer = form.findChild<TdxPDFViewer*>(QStringLiteral("dxPDFViewer"));
    QObject::connect(viewer, &TdxPDFViewer::firstPagePainted, &loop, &QEventLoop::quit);
    loop.exec();
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    button->click(); // release again: back to the background
    return ms;
}

double bareOpenAndRender(const QString& path, int width)
{
    QElapsedTimer timer;
    timer.start();
    QPdfDocument doc;
    if (doc.load(path) != QPdfDocument::Error::None)
        return -1;
    const QSizeF points = doc.pagePointSize(0);
    const QSize size(width, static_cast<int>(width * points.height() / points.width()));
    const QImage image = doc.render(0, size);
    if (image.isNull())
        return -1;
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}
} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;

    // 1. Start-up.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KALVUNG_BENCH"), QStringLiteral("quit"));
    const QString program = QStringLiteral(VEXLO_PROGRAM);
    const QString bare = QStringLiteral(VEXLO_BARE_WINDOW);
    QProcessEnvironment noSplash = env;
    noSplash.insert(QStringLiteral("KALVUNG_BENCH"), QStringLiteral("quit-nosplash"));
    std::vector<double> programTimes, bareTimes, textTimes, noSplashTimes, splashFirstPaints;
    int splashMissed = 0;
    timeToFirstPaint(bare, env); // warm the file cache for both
    timeToFirstPaint(program, env);
    for (int i = 0; i < runs; ++i) {
        bareTimes.push_back(timeToFirstPaint(bare, env));
        textTimes.push_back(timeToFirstPaint(bare, env, {QStringLiteral("text")}));
        const StartReport report = startAndReport(program, env);
        programTimes.push_back(report.firstPaint);
        if (splashSeen(report))
            splashFirstPaints.push_back(report.splashPaints.constFirst().first);
        else
            ++splashMissed;
        noSplashTimes.push_back(timeToFirstPaint(program, noSplash));
    }
    auto failed = [](const std::vector<double>& times) {
        return std::count_if(times.begin(), times.end(), [](double t) { return t < 0; }) > 0;
    };
    if (failed(programTimes) || failed(bareTimes) || failed(noSplashTimes)) {
        std::fprintf(stderr, "a run did not report its first paint\n");
        return 1;
    }
    const double p = median(programTimes), b = median(bareTimes);
    std::printf("start-up to first paint (median of %d): program %.1f ms, bare window %.1f ms, ratio %.2f (goal <= 1.5)\n",
                runs, p, b, p / b);
    const double t = median(textTimes);
    std::printf("  for reference: bare window drawing one line of text %.1f ms, ratio %.2f\n", t, p / t);
    const double n = median(noSplashTimes);
    std::printf("  splash screen: painted in %d of %d runs before the main window (first paint %.1f ms after the "
                "start); the start without it %.1f ms, so it costs %.1f ms, ratio %.3f (goal: a few ms)\n",
                runs - splashMissed, runs, median(splashFirstPaints), n, p - n, p / n);
    if (splashMissed > 0) {
        std::fprintf(stderr, "the splash screen was not painted in %d runs\n", splashMissed);
        return 1;
    }

    // Printed now: the part below takes a while.
    std::fflush(stdout);

    // 2. State click to the first painted page, in this process. The window holds the last few
    // documents shown, and shows a held one again without opening it; so each round clicks the
    // next state in turn, whose document was let go long before.
    QApplication app(argc, argv);
    InitializeIniAppDataLocal();
    ProgramFolder = QStringLiteral(VEXLO_BIN_DIR "/");
    auto documentOf = [](int tag) {
        const std::optional<QString> name = StateFileName(tag);
        return name ? ProgramFolder + QStringLiteral("Gesetze/") + *name : QString();
    };
    for (int tag = 0; tag < StateCount; ++tag) {
        if (!QFile::exists(documentOf(tag))) {
            std::printf("state click: %s missing, skipped\n", qPrintable(documentOf(tag)));
            FinalizeIniAppDataLocal();
            return 0;
        }
    }
    TMainForm* form = makeForm<TMainForm>();
    form->showNormal();
    form->resize(1280, 900);
    QCoreApplication::processEvents();
    std::vector<double> clickTimes, engineTimes;
    auto* viewer = form->findChild<TdxPDFViewer*>(QStringLiteral("dxPDFViewer"));
    clickToFirstPage(*form, 0); // the first load pays for the engine's set-up
    // The engine renders at the width the page view gives the page.
    const auto* pages = viewer->findChild<QAbstractScrollArea*>();
    const int pageWidth = pages ? pages->viewport()->width() : viewer->width();
    for (int i = 0; i < runs; ++i) {
        const int tag = 1 + i % (StateCount - 1);
        clickTimes.push_back(clickToFirstPage(*form, tag));
        engineTimes.push_back(bareOpenAndRender(documentOf(tag), pageWidth));
    }
    const double c = median(clickTimes), e = median(engineTimes);
    std::printf("state click to first page (median of %d): program %.1f ms, engine open+render %.1f ms, ratio %.2f (goal <= 1.3)\n",
                runs, c, e, c / e);
    delete form;
    FinalizeIniAppDataLocal();
    return 0;
}
