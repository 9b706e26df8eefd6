#include "toolkit/pdfviewer/engine/PdfRenderWorker.h"

#include "toolkit/pdfviewer/engine/PdfFileCheck.h"
#include "toolkit/pdfviewer/engine/PdfiumLock.h"

#include <QMutexLocker>
#include <QPdfDocument>
#include <QPdfDocumentRenderOptions>
#include <QPdfSelection>

#include <algorithm>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// The page on white paper, opaque: the view then copies it to the screen as it is, with no fill
// beneath and no blending.
QImage onPaper(QImage image)
{
    if (image.isNull())
        return image;
    // Premultiplied, a pixel over white is its colour plus the white let through: one addition,
    // never past 255 as no channel exceeds its alpha.
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    const int width = image.width();
    const int height = image.height();
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = line[x];
            line[x] = (pixel | 0xff000000u) + (255u - (pixel >> 24)) * 0x010101u;
        }
    }
    image.reinterpretAsFormat(QImage::Format_RGB32);
    return image;
}

// A long document leaves hundreds of megabytes in glibc's free lists when it closes; without a
// trim the process keeps them resident, and holding a few documents adds up.
void releaseFreedMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

// Closed documents kept for the next ones to open in: making one waits for pdfium's lock.
constexpr std::size_t kSpareDocuments = 3;

} // namespace

bool PdfRenderQueue::hasWork() const
{
    return openJob || labelsWanted || !renders.isEmpty() || !retired.empty() || !boundsJobs.isEmpty() || !textPages.isEmpty()
           || fetchingSizes() || !thumbnails.isEmpty() || indexing();
}

PdfWorkerTask PdfRenderQueue::takeNext()
{
    using Kind = PdfWorkerTask::Kind;
    PdfWorkerTask task;
    task.epoch = epoch.load();
    task.document = document;
    auto takeText = [&](Kind kind, int page) {
        textTaken[std::size_t(page)] = true;
        --textsLeft;
        task.kind = kind;
        task.page = page;
    };
    // The order of this chain is the worker's whole priority rule.
    if (openJob) {
        task.kind = Kind::Open;
        task.open = std::move(*openJob);
        openJob.reset();
        return task;
    }
    if (labelsWanted) {
        labelsWanted = false;
        task.kind = Kind::Labels;
        return task;
    }
    if (!renders.isEmpty()) {
        task.kind = Kind::Render;
        task.render = renders.takeFirst();
        return task;
    }
    if (!retired.empty()) {
        task.kind = Kind::Retire;
        task.document = retired.back();
        retired.pop_back();
        return task;
    }
    if (!boundsJobs.isEmpty()) {
        task.kind = Kind::Bounds;
        task.bounds = boundsJobs.takeFirst();
        return task;
    }
    while (!textPages.isEmpty()) {
        const int page = textPages.takeFirst();
        if (untaken(page)) {
            takeText(Kind::WantedText, page);
            return task;
        }
    }
    if (fetchingSizes()) {
        task.kind = Kind::Sizes;
        task.page = nextSizePage;
        task.endPage = std::min(nextSizePage + kSizeBatch, pageCount);
        nextSizePage = task.endPage;
        return task;
    }
    if (!thumbnails.isEmpty()) {
        task.kind = Kind::Thumbnail;
        task.render = thumbnails.takeFirst();
        return task;
    }
    if (indexing()) {
        while (!untaken(nextIndexPage))
            nextIndexPage = (nextIndexPage + 1) % pageCount;
        takeText(Kind::BackgroundText, nextIndexPage);
    }
    return task;
}

bool PdfRenderQueue::isCurrent(const PdfWorkerTask& task) const
{
    return task.document && task.epoch == epoch.load();
}

void PdfRenderQueue::clear()
{
    openJob.reset();
    renders.clear();
    boundsJobs.clear();
    textPages.clear();
    thumbnails.clear();
    pageCount = 0;
    nextSizePage = 0;
    sizesEnabled = false;
    textTaken.clear();
    textsLeft = 0;
    labelsWanted = false;
    nextIndexPage = 0;
    passOutside = false;
}

void PdfRenderQueue::deliveredByPass(int page)
{
    if (untaken(page)) {
        textTaken[std::size_t(page)] = true;
        --textsLeft;
    }
}

void PdfRenderWorker::process()
{
    PdfWorkerTask task;
    {
        QMutexLocker lock(&m_queue->mutex);
        m_queue->scheduled = false;
        task = m_queue->takeNext();
    }

    QImage image;
    bool drawn = false; // also when pdfium gave no image: the engine stops waiting for it
    if (task.kind == PdfWorkerTask::Kind::Open) {
        openDocument(task.open);
    } else if (task.kind == PdfWorkerTask::Kind::Retire) {
        retireDocument(task.document);
    } else if (task.kind != PdfWorkerTask::Kind::None) {
        QMutexLocker documentLock(&m_queue->documentMutex);
        // A load or close since the job was taken: it belongs to another document.
        if (m_queue->isCurrent(task)) {
            switch (task.kind) {
            case PdfWorkerTask::Kind::Labels: fetchLabels(task); break;
            case PdfWorkerTask::Kind::Render:
            case PdfWorkerTask::Kind::Thumbnail: image = render(task.document, task.render); drawn = true; break;
            case PdfWorkerTask::Kind::Bounds: findBounds(task); break;
            case PdfWorkerTask::Kind::WantedText:
            case PdfWorkerTask::Kind::BackgroundText: extractText(task); break;
            case PdfWorkerTask::Kind::Sizes: fetchSizes(task); break;
            case PdfWorkerTask::Kind::Open:
            case PdfWorkerTask::Kind::Retire:
            case PdfWorkerTask::Kind::None: break;
            }
        }
    }
    if (drawn) {
        // Done outside the lock, which a load may be waiting for.
        if (task.kind == PdfWorkerTask::Kind::Thumbnail) {
            // Premultiplied is the pixmap's own format, so the user-interface thread takes the
            // image without converting it.
            image.convertTo(QImage::Format_ARGB32_Premultiplied);
            Q_EMIT thumbnailRendered(task.render, image);
        } else {
            Q_EMIT rendered(task.render, onPaper(std::move(image)));
        }
    }

    QMutexLocker lock(&m_queue->mutex);
    if (m_queue->hasWork() && !m_queue->scheduled) {
        m_queue->scheduled = true;
        QMetaObject::invokeMethod(this, &PdfRenderWorker::process, Qt::QueuedConnection);
    }
}

void PdfRenderWorker::openDocument(const PdfOpenJob& job)
{
    PdfOpenedDocument result;
    result.epoch = job.epoch;
    auto document = std::make_unique<QPdfDocument>();
    document->setPassword(job.password);
    // A FIFO or a device would hold this thread for good; looking at it never blocks.
    result.problem = pdfFileProblem(job.fileName);
    result.error = result.problem ? QPdfDocument::Error::FileNotFound : document->load(job.fileName);
    if (result.error == QPdfDocument::Error::None) {
        result.pageCount = document->pageCount();
        if (result.pageCount > 0) {
            result.firstSize = document->pagePointSize(0);
            QPdfDocument* opened = document.get();
            runUnderPdfiumLock([&] { result.firstLabel = opened->pageLabel(0); });
        }
        // The first page at once, unless the document was given up meanwhile.
        const QSize size = job.fit && result.pageCount > 0 && result.firstSize.isValid() && !result.firstSize.isEmpty()
                               ? job.fit(result.firstSize, result.pageCount)
                               : QSize();
        if (!size.isEmpty() && m_queue->epoch.load() == job.epoch) {
            result.firstKey = {0, size, QRect(), 0, kPageRenderFlags, job.epoch};
            QPdfDocumentRenderOptions options;
            options.setRenderFlags(kPageRenderFlags);
            result.firstImage = onPaper(document->render(0, size, options));
        }
        document->moveToThread(m_queue->engineThread);
        result.document = std::move(document);
    }
    {
        QMutexLocker lock(&m_queue->mutex);
        m_queue->opened.push_back(std::move(result));
    }
    Q_EMIT documentOpened();
}

void PdfRenderWorker::extractText(const PdfWorkerTask& task)
{
    if (task.page >= task.document->pageCount())
        return;
    Q_EMIT textExtracted(task.epoch, task.page, task.document->getAllText(task.page).text());
}

void PdfRenderWorker::findBounds(const PdfWorkerTask& task)
{
    const PdfBoundsJob& job = task.bounds;
    const QList<QPolygonF> bounds = task.document->getSelectionAtIndex(job.page, job.start, job.length).bounds();
    Q_EMIT boundsFound(job.epoch, job.page, job.start, job.length, bounds);
}

void PdfRenderWorker::retireDocument(QPdfDocument* document)
{
    document->close();
    releaseFreedMemory();
    {
        QMutexLocker lock(&m_queue->mutex);
        if (m_queue->spares.size() < kSpareDocuments) {
            document->moveToThread(m_queue->engineThread);
            m_queue->spares.push_back(document);
            return;
        }
    }
    // Outside the queue's mutex: the destructor takes pdfium's lock.
    delete document;
}

QImage PdfRenderWorker::render(QPdfDocument* document, const PdfRenderKey& key)
{
    QPdfDocumentRenderOptions options;
    options.setRenderFlags(key.flags);
    options.setRotation(pdfRotation(key.rotation));
    QImage image;
    if (key.clip.isNull()) {
        image = document->render(key.page, key.pixelSize, options);
    } else {
        options.setScaledSize(key.pixelSize);
        // QtPdf scales the part by (right - left) / image width, and QRect's right() is one
        // short of the edge; one pixel more on the clip gives the page's own scale exactly.
        options.setScaledClipRect(key.clip.adjusted(0, 0, 1, 1));
        image = document->render(key.page, key.clip.size(), options);
    }
    return image;
}

void PdfRenderWorker::fetchSizes(const PdfWorkerTask& task)
{
    QList<QSizeF> sizes;
    sizes.reserve(task.endPage - task.page);
    for (int page = task.page; page < task.endPage; ++page)
        sizes.append(task.document->pagePointSize(page));
    Q_EMIT pageSizesFetched(task.epoch, task.page, sizes);
}

void PdfRenderWorker::fetchLabels(const PdfWorkerTask& task)
{
    QPdfDocument* document = task.document;
    const int count = document->pageCount();
    QStringList labels;
    labels.reserve(count);
    // QtPdf asks pdfium for a label's length without its lock; the outline read in a thread of
    // this process at the same time could corrupt pdfium's state.
    runUnderPdfiumLock([&] {
        for (int page = 0; page < count; ++page)
            labels.append(document->pageLabel(page));
    });
    Q_EMIT pageLabelsFetched(task.epoch, labels);
}
