#include "toolkit/pdfviewer/engine/PdfDocumentLinks.h"

#include "toolkit/pdfviewer/engine/PdfEngine.h"

#include <QFutureWatcher>
#include <QPromise>
#include <QThreadPool>

#include <memory>

PdfDocumentLinks::PdfDocumentLinks(PdfEngine* engine, QObject* parent) : QObject(parent), m_engine(engine)
{
    connect(m_engine, &PdfEngine::documentChanged, this, &PdfDocumentLinks::onDocumentChanged);
    if (m_engine->isLoaded())
        onDocumentChanged();
}

PdfDocumentLinks::~PdfDocumentLinks() = default;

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
    // A reading of the document before is dropped: its thread finishes into nothing.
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
    auto promise = std::make_shared<QPromise<QList<QList<PdfLink>>>>();
    m_reading = new QFutureWatcher<QList<QList<PdfLink>>>(this);
    connect(m_reading, &QFutureWatcherBase::finished, this, [this, watcher = m_reading] {
        if (watcher != m_reading)
            return;
        m_reading = nullptr;
        watcher->deleteLater();
        // Pages counted otherwise than pdfium counts them (a repaired file) cannot be matched up:
        // links on the wrong pages would be worse than none.
        if (watcher->future().resultCount() > 0 && watcher->future().result().size() == m_engine->pageCount())
            m_links = watcher->future().result();
        m_ready = true;
        Q_EMIT linksChanged();
    });
    m_reading->setFuture(promise->future());
    promise->start();
    QThreadPool::globalInstance()->start([promise, fileName = m_engine->fileName(), password = m_engine->password()] {
        promise->addResult(readPdfLinks(fileName, password));
        promise->finish();
    });
}
