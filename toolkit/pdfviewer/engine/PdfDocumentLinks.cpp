#include "toolkit/pdfviewer/engine/PdfDocumentLinks.h"

#include "toolkit/pdfviewer/engine/PdfEngine.h"
#include "toolkit/pdfviewer/engine/PdfLibraryIndex.h"

#include <QFutureWatcher>
#include <QProcess>
#include <QPromise>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <utility>

PdfDocumentLinks::PdfDocumentLinks(PdfEngine* engine, QObject* parent) : QObject(parent), m_engine(engine)
{
    connect(m_engine, &PdfEngine::documentChanged, this, &PdfDocumentLinks::onDocumentChanged);
    if (m_engine->isLoaded())
        onDocumentChanged();
}

PdfDocumentLinks::~PdfDocumentLinks() { stopHelper(); }

void PdfDocumentLinks::stopHelper()
{
    if (!m_helper)
        return;
    QProcess* process = std::exchange(m_helper, nullptr);
    process->disconnect(this);
    if (process->state() != QProcess::NotRunning) {
        process->kill();
        process->waitForFinished(2000); // a killed process is gone at once; this only reaps it
    }
    process->deleteLater(); // it may be reporting right now
}

void PdfDocumentLinks::arrived(const QList<QList<PdfLink>>& links)
{
    // Pages counted otherwise than pdfium counts them (a repaired file) cannot be matched up:
    // links on the wrong pages would be worse than none.
    if (links.size() == m_engine->pageCount())
        m_links = links;
    m_ready = true;
    Q_EMIT linksChanged();
}

void PdfDocumentLinks::readInHelper()
{
    m_helper = PdfDocumentPass::newLinksHelper(this);
    QProcess* process = m_helper;
    connect(process, &QProcess::finished, this, [this, process] {
        if (process != m_helper)
            return;
        const bool written = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
        QByteArray received = written ? process->readAllStandardOutput() : QByteArray();
        stopHelper();
        // A helper that crashed or wrote nonsense gives no links; the document is not read again
        // in this process, as whatever stopped the helper would stop the window. Decoded in a pool
        // thread: a long document's thousands of addresses would hold up the window.
        readInThread([received = std::move(received)] {
            return PdfDocumentPass::linksFromBytes(
                       QByteArray::fromBase64Encoding(received, QByteArray::AbortOnBase64DecodingErrors).decoded)
                .value_or(QList<QList<PdfLink>>());
        });
    });
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return; // a crash also ends in finished()
        // Posted: the process object must not go while it reports.
        QMetaObject::invokeMethod(this, [this, process] {
            if (process != m_helper)
                return;
            stopHelper();
            readFileInThread();
        }, Qt::QueuedConnection);
    });
    PdfDocumentPass::runLinksHelper(*process, m_engine->fileName(), m_engine->password());
}

const PdfLink* PdfDocumentLinks::linkAt(int page, QPointF point) const
{
    if (page < 0 || page >= m_links.size())
        return nullptr;
    const QList<PdfLink>& links = m_links[page];
    // Annotations drawn later lie on top.
    for (auto it = links.crbegin(); it != links.crend(); ++it) {
        if (it->rect.contains(point))
            return &*it;
    }
    return nullptr;
}

void PdfDocumentLinks::onDocumentChanged()
{
    // A reading of the document before is dropped: its helper is killed, its thread finishes
    // into nothing.
    stopHelper();
    if (m_reading) {
        m_reading->disconnect(this);
        m_reading->deleteLater();
        m_reading = nullptr;
    }
    const bool hadLinks = m_ready || !m_links.isEmpty();
    m_links.clear();
    m_ready = false;
    if (hadLinks)
        Q_EMIT linksChanged();
    if (!m_engine->isLoaded())
        return;
    if (PdfDocumentPass::isAvailable())
        readInHelper();
    else
        readFileInThread();
}

void PdfDocumentLinks::readFileInThread()
{
    readInThread([fileName = m_engine->fileName(), password = m_engine->password()] {
        return readPdfLinks(fileName, password);
    });
}

void PdfDocumentLinks::readInThread(std::function<QList<QList<PdfLink>>()> read)
{
    auto promise = std::make_shared<QPromise<QList<QList<PdfLink>>>>();
    m_reading = new QFutureWatcher<QList<QList<PdfLink>>>(this);
    connect(m_reading, &QFutureWatcherBase::finished, this, [this, watcher = m_reading] {
        if (watcher != m_reading)
            return;
        m_reading = nullptr;
        watcher->deleteLater();
        arrived(watcher->future().resultCount() > 0 ? watcher->future().result() : QList<QList<PdfLink>>());
    });
    m_reading->setFuture(promise->future());
    promise->start();
    QThreadPool::globalInstance()->start([promise, read = std::move(read)] {
        promise->addResult(read());
        promise->finish();
    });
}
