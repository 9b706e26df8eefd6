// PdfRenderWorker: the one thread that asks pdfium for page images and page sizes.
//
// QtPdf serialises pdfium behind one global lock, so a second worker would only wait. The engine
// and the worker share a PdfRenderQueue: the engine replaces the wanted pages whenever the view
// moves, and the worker takes one job at a time, so stale requests never reach pdfium.
#pragma once

#include <QImage>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPolygonF>
#include <QString>
#include <QRect>
#include <QSize>
#include <QSizeF>

#include <atomic>

class QPdfDocument;

struct PdfRenderJob
{
    int page = -1;
    QSize pixelSize; // of the whole page
    QRect clip;      // the part to render, in pixels of the whole page; null: all of it
    quint64 epoch = 0;
    int rotation = 0; // clockwise degrees; the pixel size is the turned page's
};

struct PdfBoundsJob
{
    int page = -1;
    int start = 0;
    int length = 0;
    quint64 epoch = 0;
};

// State shared between the engine (user-interface thread) and the worker.
struct PdfRenderQueue
{
    // Held while the worker uses the document and while the engine replaces it.
    QMutex documentMutex;
    QPdfDocument* document = nullptr; // owned by the engine
    // Bumped on every load and close; jobs of an older epoch are dropped.
    std::atomic<quint64> epoch{0};

    // Guards everything below.
    QMutex mutex;
    QList<PdfRenderJob> jobs; // most important first
    QList<PdfBoundsJob> boundsJobs;
    QList<int> textPages;     // pages whose text is wanted, in this order
    int pageCount = 0;
    int nextSizePage = 0;     // page sizes below this one have been fetched
    bool sizesEnabled = false;
    bool scheduled = false;   // a process() call is queued
};

class PdfRenderWorker : public QObject
{
    Q_OBJECT

public:
    explicit PdfRenderWorker(PdfRenderQueue* queue) : m_queue(queue) {}

    // Does one job (a render, else a match's outline, else a page's text, else a batch of page
    // sizes) and queues itself again while work is left.
    void process();

    static constexpr int kSizeBatch = 16;
    // Whether anything is queued (call with the queue's mutex held).
    static bool hasWork(const PdfRenderQueue& queue);

Q_SIGNALS:
    void rendered(quint64 epoch, int page, QSize pixelSize, QRect clip, int rotation, QImage image);
    void pageSizesFetched(quint64 epoch, int firstPage, QList<QSizeF> sizes);
    void textExtracted(quint64 epoch, int page, QString text);
    void boundsFound(quint64 epoch, int page, int start, int length, QList<QPolygonF> bounds);

private:
    void renderJob(const PdfRenderJob& job);
    void fetchSizes(int firstPage, int endPage);
    void extractText(int page);
    void findBounds(const PdfBoundsJob& job);

    PdfRenderQueue* m_queue; // owned by the engine, outlives the worker
};
