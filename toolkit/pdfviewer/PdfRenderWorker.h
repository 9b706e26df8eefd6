// PdfRenderWorker: the one thread that asks pdfium for page images, page sizes and labels, and
// page texts.
//
// The page labels of a new document are fetched first, in one job: pdfium gives them in well
// under a millisecond for a thousand pages, and then the page field never has to ask it on the
// user-interface thread, where it would wait for whatever holds pdfium's lock.
//
// QtPdf serialises pdfium behind one global lock, so a second worker would only wait. The engine
// and the worker share a PdfRenderQueue: the engine replaces the wanted pages whenever the view
// moves, and the worker takes one job at a time, so stale requests never reach pdfium. Once the
// first page is shown and every page's size is known, the worker goes on to extract the texts of
// the remaining pages, one page per job and only when nothing else is wanted, so the whole
// document can be searched at once later while a render never waits for more than one page.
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
#include <QStringList>

#include <atomic>
#include <vector>

#include <functional>

class QPdfDocument;

// Runs the task while this thread holds QtPdf's one pdfium lock, for the QtPdf calls that use
// pdfium without taking it (pageLabel asks for the label's length unguarded).
void runUnderPdfiumLock(const std::function<void()>& task);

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
    bool labelsWanted = false; // the document's page labels are still to be fetched
    // Pages whose text the worker has taken in this epoch; each page is extracted once.
    std::vector<bool> textTaken;
    int textsLeft = 0;        // pages not taken yet
    int nextIndexPage = 0;    // where the background extraction looks next
    bool indexEnabled = true;
    bool scheduled = false;   // a process() call is queued

    // Whether the background extraction may take a page now.
    bool indexing() const { return indexEnabled && sizesEnabled && nextSizePage >= pageCount && textsLeft > 0; }
};

class PdfRenderWorker : public QObject
{
    Q_OBJECT

public:
    explicit PdfRenderWorker(PdfRenderQueue* queue) : m_queue(queue) {}

    // Does one job (the page labels of a new document, else a render, else a match's outline, else a page's text that the find panel
    // wants, else a batch of page sizes and labels, else one more page's text for the background
    // index) and queues itself again while work is left.
    void process();

    static constexpr int kSizeBatch = 16;
    // Whether anything is queued (call with the queue's mutex held).
    static bool hasWork(const PdfRenderQueue& queue);

Q_SIGNALS:
    void rendered(quint64 epoch, int page, QSize pixelSize, QRect clip, int rotation, QImage image);
    void pageSizesFetched(quint64 epoch, int firstPage, QList<QSizeF> sizes);
    void pageLabelsFetched(quint64 epoch, QStringList labels);
    void textExtracted(quint64 epoch, int page, QString text);
    void boundsFound(quint64 epoch, int page, int start, int length, QList<QPolygonF> bounds);

private:
    void renderJob(const PdfRenderJob& job);
    void fetchSizes(int firstPage, int endPage);
    void extractText(int page, quint64 epoch);
    void fetchLabels();
    void findBounds(const PdfBoundsJob& job);

    PdfRenderQueue* m_queue; // owned by the engine, outlives the worker
};
