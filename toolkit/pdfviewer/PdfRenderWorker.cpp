#include "toolkit/pdfviewer/PdfRenderWorker.h"

#include <QMutexLocker>
#include <QPdfDocument>
#include <QPdfDocumentRenderOptions>
#include <QPdfSelection>

#include <algorithm>


bool PdfRenderWorker::hasWork(const PdfRenderQueue& queue)
{
    return !queue.jobs.isEmpty() || !queue.boundsJobs.isEmpty() || !queue.textPages.isEmpty()
           || (queue.sizesEnabled && queue.nextSizePage < queue.pageCount);
}

void PdfRenderWorker::process()
{
    PdfRenderJob job;
    PdfBoundsJob bounds;
    int textPage = -1;
    int firstSize = -1;
    int endSize = -1;
    {
        QMutexLocker lock(&m_queue->mutex);
        m_queue->scheduled = false;
        if (!m_queue->jobs.isEmpty()) {
            job = m_queue->jobs.takeFirst();
        } else if (!m_queue->boundsJobs.isEmpty()) {
            bounds = m_queue->boundsJobs.takeFirst();
        } else if (!m_queue->textPages.isEmpty()) {
            textPage = m_queue->textPages.takeFirst();
        } else if (m_queue->sizesEnabled && m_queue->nextSizePage < m_queue->pageCount) {
            firstSize = m_queue->nextSizePage;
            endSize = std::min(firstSize + kSizeBatch, m_queue->pageCount);
            m_queue->nextSizePage = endSize;
        }
    }

    if (job.page >= 0)
        renderJob(job);
    else if (bounds.page >= 0)
        findBounds(bounds);
    else if (textPage >= 0)
        extractText(textPage);
    else if (firstSize >= 0)
        fetchSizes(firstSize, endSize);

    QMutexLocker lock(&m_queue->mutex);
    if (hasWork(*m_queue) && !m_queue->scheduled) {
        m_queue->scheduled = true;
        QMetaObject::invokeMethod(this, &PdfRenderWorker::process, Qt::QueuedConnection);
    }
}

void PdfRenderWorker::extractText(int page)
{
    QString text;
    quint64 epoch = 0;
    {
        QMutexLocker documentLock(&m_queue->documentMutex);
        if (!m_queue->document || page >= m_queue->document->pageCount())
            return;
        epoch = m_queue->epoch.load();
        text = m_queue->document->getAllText(page).text();
    }
    Q_EMIT textExtracted(epoch, page, text);
}

void PdfRenderWorker::findBounds(const PdfBoundsJob& job)
{
    QList<QPolygonF> bounds;
    {
        QMutexLocker documentLock(&m_queue->documentMutex);
        if (job.epoch != m_queue->epoch.load() || !m_queue->document)
            return;
        bounds = m_queue->document->getSelectionAtIndex(job.page, job.start, job.length).bounds();
    }
    Q_EMIT boundsFound(job.epoch, job.page, job.start, job.length, bounds);
}

void PdfRenderWorker::renderJob(const PdfRenderJob& job)
{
    QImage image;
    {
        QMutexLocker documentLock(&m_queue->documentMutex);
        // A load or close since the request: the page belongs to another document.
        if (job.epoch != m_queue->epoch.load() || !m_queue->document)
            return;
        QPdfDocumentRenderOptions options;
        options.setRenderFlags(QPdfDocumentRenderOptions::RenderFlag::Annotations);
        switch (job.rotation) {
        case 90: options.setRotation(QPdfDocumentRenderOptions::Rotation::Clockwise90); break;
        case 180: options.setRotation(QPdfDocumentRenderOptions::Rotation::Clockwise180); break;
        case 270: options.setRotation(QPdfDocumentRenderOptions::Rotation::Clockwise270); break;
        default: break;
        }
        if (job.clip.isNull()) {
            image = m_queue->document->render(job.page, job.pixelSize, options);
        } else {
            options.setScaledSize(job.pixelSize);
            // QtPdf scales the part by (right - left) / image width, and QRect's right() is one
            // short of the edge; one pixel more on the clip gives the page's own scale exactly.
            options.setScaledClipRect(job.clip.adjusted(0, 0, 1, 1));
            image = m_queue->document->render(job.page, job.clip.size(), options);
        }
    }
    // Premultiplied is the pixmap's own format, so the user-interface thread takes the image
    // without converting it.
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    Q_EMIT rendered(job.epoch, job.page, job.pixelSize, job.clip, job.rotation, image);
}

void PdfRenderWorker::fetchSizes(int firstPage, int endPage)
{
    QList<QSizeF> sizes;
    quint64 epoch = 0;
    {
        QMutexLocker documentLock(&m_queue->documentMutex);
        if (!m_queue->document)
            return;
        epoch = m_queue->epoch.load();
        sizes.reserve(endPage - firstPage);
        for (int page = firstPage; page < endPage; ++page)
            sizes.append(m_queue->document->pagePointSize(page));
    }
    Q_EMIT pageSizesFetched(epoch, firstPage, sizes);
}
