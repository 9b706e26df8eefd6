// Program entry: the command line, the units' initialisation, the start-up sequence with the splash
// screen, the event loop, and the units' finalisation in reverse order.
#include "app/CommandLine.h"
#include "app/FrmMain.h"
#include "app/FrmSplashScreen.h"
#include "app/SessionEnd.h"
#include "app/Vorbereiten.h"
#include "appearance/SkinHandler.h"
#include "common/Global.h"
#include "l10n/QtTranslations.h"
#include "l10n/cxConstantsGerman.h"
#include "settings/IniAppDataLocal.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QIcon>
#include <QStringList>
#include <QTimer>
#include <QPointer>

#include <algorithm>
#include <cstdio>
#include <exception>

#ifdef Q_OS_WIN
#include <windows.h>
#include <shellapi.h>
#endif

namespace {

// The units that work in their initialisation, in order; the destructor undoes them in reverse
// (the settings store before the skin handler, Global's strings last).
class ProgramUnits
{
public:
    ProgramUnits()
    {
        Vexlo::Tools::InitializeSkinHandlerUnit(); // 1. the skin handler, unless one exists
        InitializeIniAppDataLocal();                // 2. the settings store
        InitializeCxConstantsGerman();              // 3. the German texts of the component pack
    }
    ~ProgramUnits()
    {
        FinalizeCxConstantsGerman();
        FinalizeIniAppDataLocal();
        Vexlo::Tools::FinalizeSkinHandlerUnit();
        FinalizeGlobal();
    }
    ProgramUnits(const ProgramUnits&) = delete;
    ProgramUnits& operator=(const ProgramUnits&) = delete;
};

// For the start-up benchmark only: reports the main window's first paint on stderr.
class FirstPaintReporter : public QObject
{
public:
    explicit FirstPaintReporter(QWidget* window, bool quit) : QObject(window), m_quit(quit)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_reported) {
            m_reported = true;
            std::fprintf(stderr, "KALVUNG_FIRST_PAINT %lld\n",
                         static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
            std::fflush(stderr);
            if (m_quit)
                QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_quit;
    bool m_reported = false;
};

// For the start-up benchmark only: reports each paint of the splash screen's status line, with the
// text it shows, on stderr.
class SplashPaintReporter : public QObject
{
public:
    explicit SplashPaintReporter(QWidget* statusLine) : QObject(statusLine) { statusLine->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            std::fprintf(stderr, "KALVUNG_SPLASH_PAINT %lld %s\n",
                         static_cast<long long>(QDateTime::currentMSecsSinceEpoch()),
                         watched->property("text").toString().toUtf8().constData());
            std::fflush(stderr);
        }
        return QObject::eventFilter(watched, event);
    }
};

// Takes the splash screen away once the main window paints, so that no empty desktop shows
// between the two, and once it has been on the screen long enough to be seen; at the latest it
// goes with the main window.
class SplashRemover : public QObject
{
public:
    SplashRemover(QWidget* window, TSplash* splash, const QElapsedTimer& shown)
        : QObject(window), m_splash(splash), m_shown(shown)
    {
        window->installEventFilter(this);
    }
    ~SplashRemover() override { delete m_splash.data(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // After this paint has reached the screen.
        if (event->type() == QEvent::Paint && m_splash && !m_leaving) {
            m_leaving = true;
            const qint64 left = TSplash::kShownAtLeastMs - m_shown.elapsed();
            QTimer::singleShot(std::max<qint64>(0, left), m_splash.data(), &QObject::deleteLater);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<TSplash> m_splash;
    QElapsedTimer m_shown;
    bool m_leaving = false;
};

int run(char* programName, const QString& document)
{
    ProgramUnits units;
    // Qt sees the program's name only: its own options (-platform, -style, -reverse ...) would
    // change how the program runs.
    int qtArgc = 1;
    char* qtArgv[] = {programName, nullptr};
    QApplication app(qtArgc, qtArgv);
    // The desktop's menu entry and icon belong to this window.
    QGuiApplication::setDesktopFileName(QStringLiteral(VEXLO_APP_ID));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/app/kalvung-aktuell.svg")));
    // Qt's own texts (dialogs, message-box buttons, edit menus) in German before the first widget.
    InstallQtGermanTranslations();

    const QByteArray bench = qgetenv("KALVUNG_BENCH");
    QElapsedTimer splashShown;
    // The benchmark's measure of what the splash screen costs: the same start without it.
    if (bench != "quit-nosplash") {
        Splash = new TSplash();
        if (!bench.isEmpty()) {
            if (auto* statusLine = Splash->findChild<QWidget*>(QStringLiteral("cxLabelStatusText")))
                new SplashPaintReporter(statusLine);
        }
        Splash->show();
        splashShown.start();
    }
    PrepareStart();
    // Each top-level window has its own taskbar button in Qt; the splash screen asks for none, so
    // the main window owns the program's button.
    QCoreApplication::processEvents();

    MainForm = makeForm<TMainForm>();
    if (!bench.isEmpty())
        new FirstPaintReporter(MainForm, bench.startsWith("quit"));

    TSplash* splash = Splash;
    Splash = nullptr;
    // A window started minimised paints nothing to wait for.
    if (MainForm->isMinimized())
        delete splash;
    else if (splash)
        new SplashRemover(MainForm, splash, splashShown);

    MainForm->show();
    SessionEnd::install(MainForm, [] {
        if (MainForm)
            MainForm->SaveSettings();
    });
    // Once the event loop runs, so the window is there before the document or its error.
    if (!document.isEmpty())
        QTimer::singleShot(0, MainForm, [document] { MainForm->OpenDocumentFile(document); });
    const int result = app.exec();
    delete MainForm;
    return result;
}

void print(const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[])
{
    // Read before anything else: --help and --version need no window system.
    QStringList arguments;
#ifdef Q_OS_WIN
    // Windows hands argv over in the ANSI code page, which cannot spell every file name.
    int count = 0;
    if (LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 0; i < count; ++i)
            arguments.append(QString::fromWCharArray(wide[i]));
        LocalFree(wide);
    }
#else
    for (int i = 0; i < argc; ++i)
        arguments.append(QFile::decodeName(argv[i]));
#endif
    const TCommandLine line = ParseCommandLine(arguments);
    switch (line.request) {
    case TCommandLine::Request::Help: print(CommandLineHelpText(line.programName)); return 0;
    case TCommandLine::Request::Version: print(CommandLineVersionText()); return 0;
    case TCommandLine::Request::Run: break;
    }
    // The start-up catches nothing itself; this is the handler of last resort.
    try {
        static char unnamed[] = "Kalvung-aktuell";
        return run(argc > 0 && argv[0] ? argv[0] : unnamed, line.document);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Kalvung-aktuell: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "Kalvung-aktuell: unbekannter Fehler\n");
    }
    return 1;
}
