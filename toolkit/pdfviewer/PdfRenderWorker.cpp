#include "toolkit/pdfviewer/PdfRenderWorker.h"

#include <QMutexLocker>
#include <QPdfDocument>
#include <QPdfDocumentRenderOptions>
#include <QPdfSelection>

#include <QBuffer>

#include <algorithm>
#include <functional>

namespace {

// A device that runs a task on its first read. QtPdf reads a device it loads from while it holds
// its one pdfium lock, so the task runs with every other thread's pdfium call shut out.
class LockedRun : public QBuffer
{
public:
    explicit LockedRun(std::function<void()> task) : m_task(std::move(task))
    {
        // A document header, so pdfium asks for the first bytes; what it makes of them is no matter.
        setData(QByteArray("%PDF-1.4\n%%EOF\n").leftJustified(1024, ' '));
    }
    bool ran() const { return !m_task; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        if (m_task)
            std::exchange(m_task, nullptr)();
        return QBuffer::readData(data, maxSize);
    }

private:
    std::function<void()> m_task;
};

} // namespace

void runUnderPdfiumLock(const std::function<void()>& task)
{
    LockedRun device(task);
    device.open(QIODevice::ReadOnly);
    {
        QPdfDocument probe;
        probe.load(&device);
    }
    if (!device.ran())
        task(); // a QtPdf that loads differently: no worse than calling it plainly
}


bool PdfRenderWorker::hasWork(const PdfRenderQueue& queue)
{
    return queue.labelsWanted || !queue.jobs.isEmpty() || !queue.boundsJobs.isEmpty() || !queue.textPages.isEmpty()
           || (queue.sizesEnabled && queue.nextSizePage < queue.pageCount) || queue.indexing();
}

void PdfRenderWorker::process()
{
    PdfRenderJob job;
    PdfBoundsJob bounds;
    int textPage = -1;
    quint64 textEpoch = 0;
    int firstSize = -1;
    int endSize = -1;
    bool labels = false;
    {
        QMutexLocker lock(&m_queue->mutex);
        m_queue->scheduled = false;
        auto take = [&](int page) {
            m_queue->textTaken[std::size_t(page)] = true;
            --m_queue->textsLeft;
            textPage = page;
            textEpoch = m_queue->epoch.load();
        };
        auto untaken = [&](int page) {
            return page >= 0 && page < m_queue->pageCount && !m_queue->textTaken[std::size_t(page)];
        };
        if (m_queue->labelsWanted) {
            m_queue->labelsWanted = false;
            labels = true;
        } else if (!m_queue->jobs.isEmpty()) {
            job = m_queue->jobs.takeFirst();
        } else if (!m_queue->boundsJobs.isEmpty()) {
            bounds = m_queue->boundsJobs.takeFirst();
        } else {
            while (textPage < 0 && !m_queue->textPages.isEmpty()) {
                const int page = m_queue->textPages.takeFirst();
                if (untaken(page))
                    take(page);
            }
            if (textPage < 0 && m_queue->sizesEnabled && m_queue->nextSizePage < m_queue->pageCount) {
                firstSize = m_queue->nextSizePage;
                endSize = std::min(firstSize + kSizeBatch, m_queue->pageCount);
                m_queue->nextSizePage = endSize;
            } else if (textPage < 0 && m_queue->indexing()) {
                while (!untaken(m_queue->nextIndexPage))
                    m_queue->nextIndexPage = (m_queue->nextIndexPage + 1) % m_queue->pageCount;
                take(m_queue->nextIndexPage);
            }
        }
    }

    if (labels)
        fetchLabels();
    else if (job.page >= 0)
        renderJob(job);
    else if (bounds.page >= 0)
        findBounds(bounds);
    else if (textPage >= 0)
        extractText(textPage, textEpoch);
    else if (firstSize >= 0)
        fetchSizes(firstSize, endSize);

    QMutexLocker lock(&m_queue->mutex);
    if (hasWork(*m_queue) && !m_queue->scheduled) {
        m_queue->scheduled = true;
        QMetaObject::invokeMethod(this, &PdfRenderWorker::process, Qt::QueuedConnection);
    }
}

void PdfRenderWorker::extractText(int page, quint64 epoch)
{
    QString text;
    {
        QMutexLocker documentLock(&m_queue->documentMutex);
        // Taken for a document that has been replaced since.
        if (epoch != m_queue->epoch.load() || !m_queue->document || page >= m_queue->document->pageCount())
            return;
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

void PdfRenderWorker::fetchLabels()
{
    QStringList labels;
    quint64 epoch = 0;
    {
        QMutexLocker documentLock(&m_queue->documentMutex);
        if (!m_queue->document)
            return;
        epoch = m_queue->epoch.load();
        QPdfDocument* document = m_queue->document;
        const int count = document->pageCount();
        labels.reserve(count);
        // QtPdf asks pdfium for a label's length without its lock; a thread rendering
        // thumbnails or reading the outline at the same time could corrupt pdfium's state.
        runUnderPdfiumLock([&] {
            for (int page = 0; page < count; ++page)
                labels.append(document->pageLabel(page));
        });
    }
    Q_EMIT pageLabelsFetched(epoch, labels);
}
