// A click to the first page on screen. The program's main window gets a synthetic click on a state
// button, a bare Qt program (a button and a widget that, on the click, opens the document with
// QtPdf and paints its first page at the width the program shows it) gets the same; each is timed
// from the button's release to the moment the window's backing store has been flushed with the
// page's pixels: after every flush the benchmark reads rows of the window back from the screen and
// compares them with the page rendered beforehand. Prints the medians and their ratio per document,
// on the offscreen platform and on X11 (the display given, else an Xvfb started for the run).
// Usage: bench_ClickToPaint [--rounds N] [document.pdf ...]   (goal: ratio <= 1.15)
//
// Each side runs in a process of its own (this program started again with --program or --bare);
// every click opens the document afresh (the program's viewers are emptied in between).
#include "app/FrmMain.h"
#include "common/Global.h"
#include "common/Konstanten.h"
#include "settings/IniAppDataLocal.h"
#include "toolkit/Ribbon.h"
#include "toolkit/pdfviewer/PDFViewer.h"
#include "toolkit/pdfviewer/PdfPageView.h"

#include "bench/BenchDocuments.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <cstdio>
#include <functional>
#include <map>
#include <vector>

namespace {

constexpr QSize kWindowSize(1280, 900);
constexpr int kTimeoutMs = 30000;

bool dark(QRgb pixel) { return qGray(pixel) < 128; }

// Rows of the page, as they must appear in the window once the page is painted.
class PageProbe
{
public:
    // The page rendered at its pixel size on white; origin: where its top left lies in the window;
    // visible: what the window shows of it. The darkest row of each of eight bands is kept.
    PageProbe(const QImage& page, QPoint origin, const QRect& visible)
    {
        const int bands = 8;
        const int top = visible.top() - origin.y();
        const int height = visible.height();
        for (int band = 0; band < bands && height > 0; ++band) {
            int bestRow = -1;
            std::vector<int> bestDark;
            for (int y = top + band * height / bands; y < top + (band + 1) * height / bands; ++y) {
                if (y < 0 || y >= page.height())
                    continue;
                std::vector<int> xs;
                for (int x = visible.left() - origin.x(); x <= visible.right() - origin.x() && x < page.width(); ++x) {
                    if (x >= 0 && dark(page.pixel(x, y)))
                        xs.push_back(x + origin.x() - visible.left());
                }
                if (xs.size() > bestDark.size()) {
                    bestDark = std::move(xs);
                    bestRow = y;
                }
            }
            if (bestRow >= 0)
                m_rows.push_back({bestRow + origin.y(), std::move(bestDark)});
        }
        m_left = visible.left();
        m_width = visible.width();
        for (const Row& row : m_rows)
            m_darkCount += int(row.xs.size());
    }

    bool valid() const { return m_darkCount > 20; }

    // Whether the window's flushed pixels show the page (most of its dark pixels in those rows).
    bool shown(QWindow* window) const
    {
        QScreen* screen = window->screen();
        int matched = 0;
        for (const Row& row : m_rows) {
            // Three rows, and a pixel's neighbours count: a part rendered first may round its
            // edges a pixel apart from the whole page.
            const QImage band = screen->grabWindow(window->winId(), m_left, row.y - 1, m_width, 3).toImage();
            if (band.height() < 3)
                return false;
            for (int x : row.xs) {
                bool found = false;
                for (int dy = 0; dy < 3 && !found; ++dy)
                    for (int dx = std::max(0, x - 1); dx <= std::min(band.width() - 1, x + 1) && !found; ++dx)
                        found = dark(band.pixel(dx, dy));
                matched += found;
            }
        }
        return matched * 10 >= m_darkCount * 8;
    }

private:
    struct Row
    {
        int y;
        std::vector<int> xs; // from m_left
    };
    std::vector<Row> m_rows;
    int m_left = 0;
    int m_width = 0;
    int m_darkCount = 0;
};

// Looks at the screen after every flush of a top-level window, while a probe is set.
class WatchingApplication : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        const bool result = QApplication::notify(receiver, event);
        if (m_probe && (type == QEvent::UpdateRequest || type == QEvent::Expose) && !m_checking) {
            m_checking = true;
            const qint64 now = m_clock.nsecsElapsed();
            if (m_probe->shown(m_window)) {
                m_paintedAt = now;
                m_probe = nullptr;
                if (m_loop)
                    m_loop->quit();
            }
            m_checking = false;
        }
        return result;
    }

    // Milliseconds from the release to the flush that showed the page; negative after the timeout.
    double timeClick(QWidget* button, QWindow* window, const PageProbe& probe)
    {
        m_window = window;
        QTest::mousePress(button, Qt::LeftButton);
        QEventLoop loop;
        m_loop = &loop;
        m_paintedAt = -1;
        m_probe = &probe;
        QTimer::singleShot(kTimeoutMs, &loop, &QEventLoop::quit);
        m_clock.start();
        QTest::mouseRelease(button, Qt::LeftButton);
        if (m_probe)
            loop.exec();
        m_loop = nullptr;
        m_probe = nullptr;
        return m_paintedAt < 0 ? -1 : double(m_paintedAt) / 1e6;
    }

private:
    const PageProbe* m_probe = nullptr;
    QWindow* m_window = nullptr;
    QEventLoop* m_loop = nullptr;
    QElapsedTimer m_clock;
    qint64 m_paintedAt = -1;
    bool m_checking = false;
};

QImage renderFirstPage(const QString& path, QSize size)
{
    QPdfDocument document;
    if (document.load(path) != QPdfDocument::Error::None)
        return {};
    // On white, as both sides show it.
    QImage paper(size, QImage::Format_RGB32);
    paper.fill(Qt::white);
    QPainter painter(&paper);
    painter.drawImage(0, 0, document.render(0, size));
    return paper;
}

void printTimes(const char* tag, const QString& path, const std::vector<double>& times, QSize size)
{
    std::printf("%s\t%d\t%d\t%s", tag, size.width(), size.height(), qPrintable(path));
    for (double t : times)
        std::printf("\t%.2f", t);
    std::printf("\n");
    std::fflush(stdout);
}

// The program's side: its main window, every document given under one state's file name.
int runProgram(int argc, char** argv, const QStringList& documents, int rounds)
{
    WatchingApplication app(argc, argv);
    InitializeIniAppDataLocal();
    Bench::readOutlinesAsTheProgramDoes();
    QTemporaryDir folder;
    QDir(folder.path()).mkdir(QStringLiteral("Gesetze"));
    ProgramFolder = folder.path() + QLatin1Char('/');
    TMainForm* form = makeForm<TMainForm>();
    form->resize(kWindowSize);
    form->showNormal();
    if (!QTest::qWaitForWindowExposed(form))
        return 1;
    Bench::settle(500);
    auto* ribbon = form->findChild<TdxRibbon*>(QStringLiteral("dxRibbon"));

    for (int index = 0; index < documents.size(); ++index) {
        // Each document under its own state, so no place kept for another applies.
        const int tag = index % StateCount;
        const QString statePath = ProgramFolder + QStringLiteral("Gesetze/") + *StateFileName(tag);
        QFile::remove(statePath);
        QFile::link(QFileInfo(documents[index]).absoluteFilePath(), statePath);
        TdxBarLargeButton* state = form->StateButton(tag);
        QToolButton* button = ribbon->ButtonFor(state);
        // Back to the background with no document held, so the next click opens it afresh.
        auto reset = [&] {
            for (TdxPDFViewer* viewer : form->findChildren<TdxPDFViewer*>()) {
                if (viewer->IsDocumentLoaded())
                    viewer->CloseDocument();
            }
            if (state->Down())
                QTest::mouseClick(button, Qt::LeftButton);
            Bench::settle(400);
        };
        // A first click shows where the page lies and at what size.
        {
            QEventLoop loop;
            auto* viewer = form->findChild<TdxPDFViewer*>(QStringLiteral("dxPDFViewer"));
            QObject::connect(viewer, &TdxPDFViewer::firstPagePainted, &loop, &QEventLoop::quit);
            QTimer::singleShot(kTimeoutMs, &loop, &QEventLoop::quit);
            QTest::mouseClick(button, Qt::LeftButton);
            loop.exec();
        }
        Bench::settle(300);
        auto* viewer = form->findChild<TdxPDFViewer*>(QStringLiteral("dxPDFViewer"));
        PdfPageView* view = viewer->pageView();
        const QRect pageRect = view->pageRect(0);
        QWidget* viewport = view->viewport();
        const QPoint origin = viewport->mapTo(form, pageRect.topLeft());
        const QRect visible = QRect(origin, pageRect.size()).intersected(QRect(viewport->mapTo(form, QPoint(0, 0)), viewport->size()));
        const QImage page = renderFirstPage(documents[index], pageRect.size());
        const PageProbe probe(page, origin, visible);
        if (!probe.valid()) {
            std::fprintf(stderr, "%s: no text on the visible part of the first page, skipped\n", qPrintable(documents[index]));
            reset();
            continue;
        }
        reset();
        std::vector<double> times;
        for (int round = 0; round < rounds; ++round) {
            times.push_back(app.timeClick(button, form->windowHandle(), probe));
            reset();
        }
        printTimes("program", documents[index], times, pageRect.size());
    }
    delete form;
    FinalizeIniAppDataLocal();
    return 0;
}

// The bare side: a button, and below it the page, opened and painted on the click.
class BarePage : public QWidget
{
public:
    QImage image;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        if (!image.isNull()) {
            painter.fillRect(image.rect(), Qt::white);
            painter.drawImage(0, 0, image);
        }
    }
};

int runBare(int argc, char** argv, const QStringList& documents, const QList<QSize>& sizes, int rounds)
{
    WatchingApplication app(argc, argv);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* button = new QPushButton(QStringLiteral("Öffnen"), &window);
    auto* page = new BarePage;
    layout->addWidget(button);
    layout->addWidget(page, 1);
    QString path;
    QSize size;
    QObject::connect(button, &QPushButton::clicked, page, [&] {
        QPdfDocument document;
        if (document.load(path) != QPdfDocument::Error::None)
            return;
        page->image = document.render(0, size);
        page->update();
    });
    window.resize(kWindowSize);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    Bench::settle(500);
    for (int index = 0; index < documents.size(); ++index) {
        path = documents[index];
        size = sizes[index];
        const QPoint origin = page->mapTo(&window, QPoint(0, 0));
        const QRect visible = QRect(origin, size).intersected(QRect(origin, page->size()));
        const PageProbe probe(renderFirstPage(path, size), origin, visible);
        if (!probe.valid())
            continue;
        std::vector<double> times;
        for (int round = -1; round < rounds; ++round) {
            const double ms = app.timeClick(button, window.windowHandle(), probe);
            if (round >= 0) // the first one warms the engine, as the program's first click does
                times.push_back(ms);
            page->image = QImage();
            page->update();
            Bench::settle(400);
        }
        printTimes("bare", path, times, size);
    }
    return 0;
}

struct Result
{
    QSize size;
    std::vector<double> times;
};

// Runs one side in a process of its own; its results by document.
std::map<QString, Result> runSide(const QString& mode, const QStringList& arguments, const QProcessEnvironment& env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationFilePath(), QStringList{mode} + arguments);
    std::map<QString, Result> results;
    if (!process.waitForFinished(-1) || process.exitCode() != 0) {
        std::fprintf(stderr, "%s side failed\n", qPrintable(mode));
        return results;
    }
    for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() < 4)
            continue;
        Result& result = results[QString::fromLocal8Bit(fields[3])];
        result.size = QSize(fields[1].toInt(), fields[2].toInt());
        for (qsizetype i = 4; i < fields.size(); ++i)
            result.times.push_back(fields[i].toDouble());
    }
    return results;
}

bool anyFailed(const std::vector<double>& times)
{
    return times.empty() || std::any_of(times.begin(), times.end(), [](double t) { return t < 0; });
}

// Both sides on one platform; the ratios printed per document.
void compare(const char* platform, const QProcessEnvironment& env, const QStringList& documents, int rounds)
{
    const QStringList roundsArg{QStringLiteral("--rounds"), QString::number(rounds)};
    const std::map<QString, Result> program = runSide(QStringLiteral("--program"), roundsArg + documents, env);
    QStringList bareArguments = roundsArg;
    for (const auto& [path, result] : program)
        bareArguments << QStringLiteral("%1x%2=%3").arg(result.size.width()).arg(result.size.height()).arg(path);
    const std::map<QString, Result> bare = runSide(QStringLiteral("--bare"), bareArguments, env);
    std::printf("%s: release to the first page flushed to the screen, medians of %d clicks\n", platform, rounds);
    std::vector<double> ratios;
    for (const QString& path : documents) {
        const auto p = program.find(path);
        const auto b = bare.find(path);
        if (p == program.end() || b == bare.end() || anyFailed(p->second.times) || anyFailed(b->second.times)) {
            std::printf("  %-28s  not measured (no page shown in time, or no text to recognise it by)\n",
                        qPrintable(QFileInfo(path).fileName()));
            continue;
        }
        const double pm = Bench::median(p->second.times), bm = Bench::median(b->second.times);
        ratios.push_back(pm / bm);
        std::printf("  %-28s  %4dx%-4d  program %7.1f ms  bare %7.1f ms  ratio %.2f\n",
                    qPrintable(QFileInfo(path).fileName()), p->second.size.width(), p->second.size.height(), pm, bm,
                    pm / bm);
    }
    if (!ratios.empty()) {
        const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
        std::printf("  ratio: median %.2f, %.2f to %.2f (goal <= 1.15)\n", Bench::median(ratios), *low, *high);
    }
    std::fflush(stdout);
}

// A display for the X11 run: the one given, else an Xvfb of our own with openbox on it.
class X11Display
{
public:
    X11Display()
    {
        if (!qEnvironmentVariableIsEmpty("DISPLAY")) {
            m_display = qEnvironmentVariable("DISPLAY");
            return;
        }
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return;
        int number = 90;
        while (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)) && number < 200)
            ++number;
        const QString display = QStringLiteral(":%1").arg(number);
        m_server.start(xvfb, {display, QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1600x1200x24"),
                              QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        QElapsedTimer waited;
        waited.start();
        while (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)) && waited.elapsed() < 5000)
            QThread::msleep(50);
        if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)))
            return;
        m_display = display;
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        if (!openbox.isEmpty()) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("DISPLAY"), display);
            m_windowManager.setProcessEnvironment(env);
            m_windowManager.start(openbox, {});
            QThread::msleep(500);
        }
    }
    ~X11Display()
    {
        for (QProcess* process : {&m_windowManager, &m_server}) {
            if (process->state() != QProcess::NotRunning) {
                process->terminate();
                process->waitForFinished(3000);
            }
        }
    }
    QString display() const { return m_display; }

private:
    QString m_display;
    QProcess m_server;
    QProcess m_windowManager;
};

} // namespace

int main(int argc, char* argv[])
{
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    int rounds = 5;
    QStringList rest;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--rounds") && i + 1 < argc)
            rounds = std::max(1, atoi(argv[++i]));
        else if (i > 1 || (arg != QLatin1String("--program") && arg != QLatin1String("--bare")))
            rest << arg;
    }
    if (mode == QLatin1String("--program"))
        return runProgram(argc, argv, rest, rounds);
    if (mode == QLatin1String("--bare")) {
        QStringList documents;
        QList<QSize> sizes;
        for (const QString& arg : std::as_const(rest)) {
            const qsizetype at = arg.indexOf(QLatin1Char('='));
            const QStringList size = arg.left(at).split(QLatin1Char('x'));
            sizes << QSize(size.value(0).toInt(), size.value(1).toInt());
            documents << arg.mid(at + 1);
        }
        return runBare(argc, argv, documents, sizes, rounds);
    }

    QCoreApplication app(argc, argv);
    QStringList documents;
    for (const QString& arg : std::as_const(rest)) {
        if (!arg.startsWith(QLatin1Char('-')))
            documents << QFileInfo(arg).absoluteFilePath();
    }
    if (documents.isEmpty()) {
        const QDir dir(QStringLiteral(VEXLO_BIN_DIR "/Gesetze"));
        for (const QString& name : dir.entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name))
            documents << dir.filePath(name);
    }
    QTemporaryDir config;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    compare("offscreen", env, documents, rounds);
    X11Display x11;
    if (x11.display().isEmpty()) {
        std::printf("X11: no display and no Xvfb, skipped\n");
        return 0;
    }
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), x11.display());
    compare("X11", env, documents, rounds);
    return 0;
}
