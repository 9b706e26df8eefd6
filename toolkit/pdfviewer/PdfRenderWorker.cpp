#include "toolkit/pdfviewer/PdfRenderWorker.h"

#include <QMutexLocker>
#include <QPdfDocument>
#include <QPdfDocumentRenderOptions>

#include <algorithm>


void PdfRenderWorker::process()
{
    PdfRenderJob job;
    int firstSize = -1;
    int endSize = -1;
    {
        QMutexLocker lock(&m_queue->mutex);
        m_queue->scheduled = false;
        if (!m_queue->jobs.isEmpty()) {
            job = m_queue->jobs.takeFirst();
        } else if (m_queue->sizesEnabled && m_queue->nextSizePage < m_queue->pageCount) {
            firstSize = m_queue->nextSizePage;
            endSize = std::min(firstSize + kSizeBatch, m_queue->pageCount);
            m_queue->nextSizePage = endSize;
        }
    }

    if (job.page >= 0)
        renderJob(job);
    else if (firstSize >= 0)
        fetchSizes(firstSize, endSize);

    QMutexLocker lock(&m_queue->mutex);
    const bool more = !m_queue->jobs.isEmpty()
                      || (m_queue->sizesEnabled && m_queue->nextSizePage < m_queue->pageCount);
    if (more && !m_queue->scheduled) {
        m_queue->scheduled = true;
        QMetaObject::invokeMethod(this, &PdfRenderWorker::process, Qt::QueuedConnection);
    }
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
    Q_EMIT rendered(job.epoch, job.page, job.pixelSize, job.clip, image);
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
