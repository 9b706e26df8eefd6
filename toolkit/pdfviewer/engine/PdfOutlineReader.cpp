#include "toolkit/pdfviewer/engine/PdfOutlineReader.h"

#include "toolkit/pdfviewer/engine/PdfHelperProcess.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <cstdio>
#include <optional>
#include <utility>

namespace {

// The helper's exit codes besides 0 (outline written).
constexpr int kUsage = 2;
constexpr int kCannotOpen = 3;

// The helper's bounds. pgfmanual (1,321 pages, 10 MB, a long outline) reads in 1.7 s of processor
// time and 190 MB, and under an address-space limit of 384 MiB; these leave room for far larger
// documents and still stop a runaway read within seconds.
constexpr qint64 kHelperAddressSpace = qint64(1) << 30;
constexpr int kHelperCpuSeconds = 20;
// Waiting, not computing (a file on a hung network share): given up after this.
constexpr int kHelperTimeoutMs = 60000;

std::optional<QString>& helperOverride()
{
    static std::optional<QString> path;
    return path;
}

} // namespace

PdfOutlineReader::PdfOutlineReader(QObject* parent) : QObject(parent) {}

PdfOutlineReader::~PdfOutlineReader()
{
    cancel();
}

QString PdfOutlineReader::helperProgram()
{
    if (helperOverride())
        return *helperOverride();
    // Beside the running program only, never on the search path.
    return QStandardPaths::findExecutable(QStringLiteral("vexlo_pdfoutline"), {QCoreApplication::applicationDirPath()});
}

void PdfOutlineReader::setHelperProgram(const QString& path)
{
    helperOverride() = path;
}

qint64 PdfOutlineReader::helperProcessId() const
{
    return m_process ? m_process->processId() : 0;
}

void PdfOutlineReader::read(const QString& fileName, const QString& password)
{
    cancel();
    ++m_id;
    const QString program = helperProgram();
    if (program.isEmpty() || !QFileInfo(program).isExecutable()) {
        deliverNone();
        return;
    }
    m_via = Via::Helper;
    m_received.clear();
    m_process = new QProcess(this);
    m_process->setProgram(program);
    // The file as one argument, no shell; the password goes through the pipe, not the command line
    // that every user of the machine can list.
    m_process->setArguments({QFileInfo(fileName).absoluteFilePath()});
    m_process->setStandardErrorFile(QProcess::nullDevice());
    connect(m_process, &QProcess::readyReadStandardOutput, this,
            [this] { m_received += m_process->readAllStandardOutput(); });
    connect(m_process, &QProcess::finished, this, &PdfOutlineReader::helperDone);
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return; // a crash also ends in finished()
        // Posted: the process object must not go while it reports.
        const quint64 id = m_id;
        QMetaObject::invokeMethod(this, [this, id] {
            if (id != m_id || m_via != Via::Helper)
                return;
            cancel();
            m_id = id;
            deliverNone();
        }, Qt::QueuedConnection);
    });
    QTimer::singleShot(kHelperTimeoutMs, m_process, [this, id = m_id] {
        if (id != m_id || m_via != Via::Helper)
            return;
        cancel(); // kills it
        m_id = id;
        m_via = Via::Helper;
        deliver(id, PdfOutline());
    });
    m_process->start(QIODevice::ReadWrite);
    m_process->write(password.toUtf8() + '\n');
    m_process->closeWriteChannel();
}

void PdfOutlineReader::cancel()
{
    m_via = Via::None;
    if (!m_process)
        return;
    QProcess* process = std::exchange(m_process, nullptr);
    disconnect(process, nullptr, this, nullptr);
    if (process->state() != QProcess::NotRunning) {
        process->kill();
        process->waitForFinished(2000); // a killed process is gone at once; this only reaps it
    }
    process->deleteLater(); // it may be reporting right now
}

void PdfOutlineReader::helperDone()
{
    m_received += m_process->readAllStandardOutput();
    const bool written = m_process->exitStatus() == QProcess::NormalExit && m_process->exitCode() == 0;
    const QByteArray received = std::exchange(m_received, QByteArray());
    const quint64 id = m_id;
    cancel();
    m_id = id;
    // A helper that crashed or wrote nonsense gives no outline; the document is not read again in
    // this process, as whatever stopped the helper would stop the window.
    std::optional<PdfOutline> outline;
    if (written)
        outline = PdfOutline::fromBytes(
            QByteArray::fromBase64Encoding(received, QByteArray::AbortOnBase64DecodingErrors).decoded);
    m_via = Via::Helper;
    deliver(id, outline.value_or(PdfOutline()));
}

void PdfOutlineReader::deliverNone()
{
    m_via = Via::NoHelper;
    QMetaObject::invokeMethod(this, [this, id = m_id] {
        if (id == m_id && m_via == Via::NoHelper)
            deliver(id, PdfOutline());
    }, Qt::QueuedConnection);
}

bool PdfOutlineReader::waitForFinished(int msecs)
{
    if (m_via == Via::Helper && m_process)
        m_process->waitForFinished(msecs); // reports through finished(), which delivers
    if (m_via == Via::NoHelper)
        deliver(m_id, PdfOutline());
    return !isReading();
}

void PdfOutlineReader::deliver(quint64 id, const PdfOutline& outline)
{
    if (id != m_id || m_via == Via::None)
        return;
    m_via = Via::None;
    Q_EMIT finished(outline);
}

int PdfOutlineReader::runHelper(const QStringList& arguments)
{
    if (arguments.size() != 2)
        return kUsage;
    const QByteArray password = readHelperPassword();
    limitHelperProcess(kHelperAddressSpace, kHelperCpuSeconds);
    bool opened = false;
    const PdfOutline outline = PdfOutline::readFile(arguments[1], QString::fromUtf8(password), &opened);
    if (!opened)
        return kCannotOpen;
    // Base64 has no line ends for a text-mode stream to change.
    const QByteArray bytes = outline.toBytes().toBase64();
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.flush())
        return kCannotOpen;
    return 0;
}
