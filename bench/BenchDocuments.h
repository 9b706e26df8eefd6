// Shared by the benchmarks: the documents to measure, the outline read as beside the program, a
// shown viewer pane loaded and left to finish its background work, and the median of a series.
#pragma once

#include "toolkit/pdfviewer/BookmarksPage.h"
#include "toolkit/pdfviewer/NavigationPane.h"
#include "toolkit/pdfviewer/PDFViewer.h"
#include "toolkit/pdfviewer/engine/PdfEngine.h"
#include "toolkit/pdfviewer/engine/PdfLibraryIndex.h"
#include "toolkit/pdfviewer/engine/PdfOutlineReader.h"
#include "toolkit/pdfviewer/ThumbnailsPage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <QDir>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <vector>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

namespace Bench {

// The PDF files named on the command line, else the demo documents beside the built program.
inline QStringList documents(int argc, char** argv, const QString& binDir)
{
    QStringList files;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (!arg.startsWith(QLatin1Char('-')))
            files << arg;
    }
    if (files.isEmpty()) {
        const QDir dir(binDir + QStringLiteral("/Gesetze"));
        for (const QString& name : dir.entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name))
            files << dir.filePath(name);
    }
    return files;
}

// As the program has it: the outline and the whole-document pass are read by the helper programs
// beside it, in processes of their own, not by threads of the benchmark that would hold pdfium's
// lock while the pages wait for it.
inline void readOutlinesAsTheProgramDoes()
{
    PdfOutlineReader::setHelperProgram(QStringLiteral(VEXLO_OUTLINE_PROGRAM));
    PdfLibraryIndex::setHelperProgram(QStringLiteral(VEXLO_TEXT_PROGRAM));
}

// Lets the event loop run for that long (the window settles, late events land).
inline void settle(int ms)
{
    QEventLoop wait;
    QTimer::singleShot(ms, &wait, &QEventLoop::quit);
    wait.exec();
}

// Loads the document and returns once its first page is painted (or after the time).
inline void loadAndPaint(TdxPDFViewer& viewer, const QString& path, int timeoutMs = 60000)
{
    QEventLoop loop;
    const auto connection = QObject::connect(&viewer, &TdxPDFViewer::firstPagePainted, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    viewer.LoadFromFile(path);
    loop.exec();
    QObject::disconnect(connection);
}

// Waits until the pane's background work is done: renders, page sizes, thumbnails and the outline
// hold pdfium's lock or a core, and would slow whatever is measured next.
inline void waitIdle(TdxPDFViewer& viewer, int timeoutMs = 60000)
{
    QElapsedTimer idle;
    idle.start();
    auto busy = [&viewer] {
        return viewer.engine()->pendingRenderCount() > 0 || !viewer.engine()->allPageSizesKnown()
               || viewer.engine()->pendingThumbnailCount() > 0
               || viewer.navigationPane()->bookmarksPage()->isReading();
    };
    while (busy() && idle.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A field of /proc/self/status in KiB ("VmHWM:", "VmRSS:"); -1 where there is none.
inline long statusKiB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// The largest peak memory of the helper processes that ended, in KiB; -1 where the system keeps
// none (Windows).
inline long childrenPeakKiB()
{
#ifdef Q_OS_UNIX
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children);
    return long(children.ru_maxrss);
#else
    return -1;
#endif
}

// Runs this benchmark again with the arguments (a measurement in a fresh process) and gives the
// words it printed; none when it failed.
inline QList<QByteArray> runSelf(const QStringList& arguments)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForFinished(600000) || child.exitCode() != 0)
        return {};
    return child.readAllStandardOutput().trimmed().split(' ');
}

} // namespace Bench
