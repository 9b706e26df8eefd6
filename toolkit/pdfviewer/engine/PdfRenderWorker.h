// PdfRenderWorker: the one thread that asks pdfium for anything the panes want in the background:
// page images, thumbnails, page sizes and labels, page texts and the outlines of matches.
//
// QtPdf serialises pdfium behind one process-wide lock, so a second worker would only wait. The
// engine and the worker share a PdfRenderQueue: the engine replaces the wanted pages and thumbnails
// whenever a view moves, and the worker takes one job at a time, in the order of one rule
// (PdfRenderQueue::takeNext), so stale requests never reach pdfium and a render never waits for
// more than one page's worth of lower-priority work. The rule and the threads-and-locks contract
// are stated in PdfEngine.h.
#pragma once

#include "toolkit/pdfviewer/engine/PdfTypes.h"

#include <QImage>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPdfDocument>
#include <QPolygonF>
#include <QSizeF>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QThread;

// Where a run of a page's text stands on the page (a match to mark).
struct PdfBoundsJob
{
    int page = -1;
    int start = 0;
    int length = 0;
    quint64 epoch = 0;
};

// A document to open on the worker.
struct PdfOpenJob
{
    QString fileName;
    QString password;
    PdfFirstPageFit fit; // may be empty: no first page rendered with the open
    quint64 epoch = 0;
};

// A document the worker opened (or failed to), waiting for the engine.
struct PdfOpenedDocument
{
    quint64 epoch = 0;
    QPdfDocument::Error error = QPdfDocument::Error::None;
    std::optional<QString> problem;         // why the file was not even opened (pdfFileProblem)
    std::unique_ptr<QPdfDocument> document; // moved to the engine's thread
    int pageCount = 0;
    QSizeF firstSize;
    QString firstLabel;
    PdfRenderKey firstKey; // page -1: no first image
    QImage firstImage;
};

// One job the worker took, of the kind the rule chose.
struct PdfWorkerTask
{
    enum class Kind { None, Open, Labels, Render, Retire, Bounds, WantedText, Sizes, Thumbnail, BackgroundText };
    Kind kind = Kind::None;
    // The shown document when the job was taken; Retire: the one to close. The worker alone
    // closes a document that leaves the engine, so this stays valid while the job runs.
    QPdfDocument* document = nullptr;
    PdfOpenJob open;      // Open
    PdfRenderKey render;  // Render, Thumbnail
    PdfBoundsJob bounds;  // Bounds
    int page = -1;        // WantedText, BackgroundText; Sizes: the first page
    int endPage = -1;     // Sizes: one past the last page
    quint64 epoch = 0;    // of the document the job was taken for
};

// State shared between the engine (user-interface thread) and the worker.
struct PdfRenderQueue
{
    // Held while the worker uses a document and while the engine asks the shown one on its own
    // thread; never taken to replace or close a document, so a switch never waits for a render.
    QMutex documentMutex;
    // Bumped on every load and close; jobs of an older epoch are dropped.
    std::atomic<quint64> epoch{0};

    QThread* engineThread = nullptr; // where opened documents go

    // Guards everything below.
    QMutex mutex;
    std::optional<PdfOpenJob> openJob;
    std::vector<PdfOpenedDocument> opened; // taken by the engine
    QPdfDocument* document = nullptr; // the shown one, owned by the engine
    // Documents the engine let go of, living on the worker's thread, which closes them (pdfium's
    // lock, which a render holds, is then never waited for on the engine's thread) ...
    std::vector<QPdfDocument*> retired;
    // ... and gives them back closed, on the engine's thread, for the next document to open in.
    std::vector<QPdfDocument*> spares;
    QList<PdfRenderKey> renders;    // visible pages, then prefetch
    QList<PdfBoundsJob> boundsJobs;
    QList<int> textPages;           // pages whose text a search wants, in this order
    QList<PdfRenderKey> thumbnails; // most important first
    int pageCount = 0;
    int nextSizePage = 0;     // page sizes below this one have been fetched
    bool sizesEnabled = false;
    bool labelsWanted = false; // the document's page labels are still to be fetched
    // Pages whose text the worker has taken in this epoch; each page is extracted once.
    std::vector<bool> textTaken;
    int textsLeft = 0;        // pages not taken yet
    int nextIndexPage = 0;    // where the background extraction looks next
    bool indexEnabled = true;
    // The page sizes, labels and remaining texts come from the whole-document pass in helper
    // processes (PdfDocumentPass); the worker does none of them, only the texts a search waits for.
    bool passOutside = false;
    bool scheduled = false;   // a process() call is queued

    static constexpr int kSizeBatch = 16;

    // Whether anything is queued (call with the mutex held).
    bool hasWork() const;
    // Takes the most important job (call with the mutex held): a document to open, the page labels of a new document,
    // renders, a document to close, outlines of matches, texts a search wants, a batch of page sizes, thumbnails, then
    // one more page's text for the background index.
    PdfWorkerTask takeNext();
    // Whether the job is still for the shown document (no load or close since it was taken).
    bool isCurrent(const PdfWorkerTask& task) const;
    // Forgets every job of the document (call with the mutex held).
    void clear();
    // The pass delivered the page's text: the worker need not extract it (call with the mutex held).
    void deliveredByPass(int page);

private:
    bool indexing() const
    {
        return indexEnabled && !passOutside && sizesEnabled && nextSizePage >= pageCount && textsLeft > 0;
    }
    bool fetchingSizes() const { return sizesEnabled && !passOutside && nextSizePage < pageCount; }
    bool untaken(int page) const { return page >= 0 && page < pageCount && !textTaken[std::size_t(page)]; }
};

class PdfRenderWorker : public QObject
{
    Q_OBJECT

public:
    explicit PdfRenderWorker(PdfRenderQueue* queue) : m_queue(queue) {}

    // Does the next job and queues itself again while work is left.
    void process();

Q_SIGNALS:
    void rendered(const PdfRenderKey& key, const QImage& image);
    void thumbnailRendered(const PdfRenderKey& key, const QImage& image);
    void pageSizesFetched(quint64 epoch, int firstPage, const QList<QSizeF>& sizes);
    void pageLabelsFetched(quint64 epoch, const QStringList& labels);
    void textExtracted(quint64 epoch, int page, const QString& text);
    void boundsFound(quint64 epoch, int page, int start, int length, const QList<QPolygonF>& bounds);
    // An open job is done; its result waits in the queue's opened list.
    void documentOpened();

private:
    // Opens the document on this thread and renders its first page; touches no shared document.
    void openDocument(const PdfOpenJob& job);
    // Each runs with the document mutex held, on the task's document, of the task's epoch.
    QImage render(QPdfDocument* document, const PdfRenderKey& key);
    void fetchSizes(const PdfWorkerTask& task);
    void extractText(const PdfWorkerTask& task);
    void fetchLabels(const PdfWorkerTask& task);
    void findBounds(const PdfWorkerTask& task);
    // Closes a document the engine let go of and hands it back as a spare.
    void retireDocument(QPdfDocument* document);

    PdfRenderQueue* m_queue; // owned by the engine, outlives the worker
};
