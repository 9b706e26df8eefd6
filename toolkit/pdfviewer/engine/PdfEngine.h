// PdfEngine: the viewer's document side, without widgets.
//
// Owns the document, the render worker and the cache of page images. Opening a document asks
// pdfium for nothing but the page count and the first page's size, so the first page can be
// drawn at once; the other page sizes and labels arrive in the background (sizes estimated from
// the first page until then), and pages are rendered only when the view asks for them. After that
// the pages' texts are extracted in the background while the user reads, so that a search of the
// whole document answers at once.
//
// Threads and locks
// - The engine, the panes and their models live on the user-interface thread. The engine's
//   PdfRenderWorker lives on a thread of its own ("PdfRenderWorker"), the only thread that uses the
//   shown document besides the engine's own one-off calls (renderNow, selectText,
//   pageTextSelection, load), which take the same lock. A document given to open() is opened
//   and its first page rendered by the worker on a document object of its own, shared with no one
//   until the engine takes it on this thread. A document the engine lets go of (open, load, close)
//   goes to the worker, which closes it between two jobs: closing waits for pdfium's lock, which a
//   slow render may hold for seconds, so switching documents never waits for the worker. The
//   outline is read in a process of its own (PdfOutlineReader), bounded in memory and time.
// - PdfRenderQueue::documentMutex: held while the worker uses a document and while the engine
//   asks the shown one. PdfRenderQueue::mutex: guards the queued jobs and which document is shown;
//   never held while pdfium works. pdfium's own process-wide lock (inside QtPdf) is taken by every
//   QtPdf call, so the order is document mutex, then pdfium's lock (PdfiumLock.h borrows the latter
//   for the one QtPdf call that forgets it). The queue mutex is never held together with either.
// - Results come back as queued signals carrying the document's epoch (bumped by every load and
//   close); the engine drops those of an older epoch.
//
// Where a request goes: a pane asks the engine (requestPages, requestThumbnails, requestTexts,
// requestMatchBounds); the engine replaces its earlier wish of that kind in the queue and wakes the
// worker, which takes one job at a time in this order:
//   0. a document to open (open()), with its first page at the view's fit,
//   1. the page labels of a newly opened document (one job, well under a millisecond per page),
//   2. page renders, the visible pages first, then the prefetch,
//   2a. closing documents the engine let go of,
//   3. outlines of matches the find panel marks,
//   4. page texts a search is waiting for,
//   5. page sizes, in batches, once the first page is on screen,
//   6. thumbnails,
//   7. the remaining pages' texts, one page per job, for the background index.
// So a render never waits for more than one lower-priority job.
//
// The whole-document pass: where the helper program is there (PdfDocumentPass), the labels (1),
// the page sizes (5) and the remaining texts (7) come instead from helper processes, started once
// the first page is on screen, the pages split among a few of them; what pdfium parses for them
// dies with them. A search that wants the texts while the pass reads none restarts it with the
// texts, its first share beginning where the search begins; while the pass reads texts the worker
// extracts only the one page a search or step waits for at once (it is warm, the helpers may be
// far from that page), not the rest, which would grow this process as the pass is to avoid. A
// helper that fails leaves its pages to the worker, as without the program.
#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointF>
#include <QPolygonF>
#include <QRect>
#include <QSet>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

#include "toolkit/pdfviewer/engine/PdfTextFinder.h"
#include "toolkit/pdfviewer/engine/PdfTypes.h"

class PdfDocumentPass;
struct PdfPassPage;
class QPdfDocument;
class QThread;
class QTimer;
class PdfRenderWorker;
struct PdfRenderQueue;

class PdfEngine : public QObject
{
    Q_OBJECT

public:
    struct Request
    {
        int page = -1;
        QSize pixelSize; // of the whole page
        // Only this part, in pixels of the whole page (null: all of it). A page that would show
        // blank gets its visible part first: pdfium draws a part in a fraction of the time.
        QRect clip;
    };

    // A thumbnail wanted: the page at that pixel size (of the turned page), turned that far.
    struct Thumbnail
    {
        int page = -1;
        QSize pixelSize;
        int rotation = 0; // clockwise degrees
    };

    explicit PdfEngine(QObject* parent = nullptr);
    ~PdfEngine() override;

    // Replaces the document, opening it with the password if one is given. On failure no
    // document is open and std::runtime_error (PdfPasswordError for a missing or wrong password)
    // carries the viewer's message (UTF-8).
    void load(const QString& fileName, const QString& password = QString());
    void close();
    // Opens the document on the worker, so this thread goes on at once: the shown document goes
    // now (documentChanged, isOpening()), and once the new one is open documentChanged tells of it,
    // with its first page rendered already where the view's fit is known; on failure openFailed
    // carries the message load would throw, and no document is open. A later load, open or close
    // gives the pending open up.
    void open(const QString& fileName, const QString& password = QString());
    bool isOpening() const { return m_opening; }
    // How large the view will show the first page of the next document, asked by load and open
    // before they open it (an empty function: the view cannot tell). The page is then rendered as
    // soon as the document is open, while the window still lays the pane out.
    void setFirstPageGuess(std::function<PdfFirstPageFit()> guess) { m_firstPageGuess = std::move(guess); }
    // Whether the whole page at that size is with the worker or queued.
    bool isRenderPending(int page, QSize pixelSize) const;
    bool isLoaded() const { return m_loaded; }
    // Also of the document being opened.
    QString fileName() const { return m_fileName; }
    // The password the document was opened with (empty for none).
    QString password() const { return m_password; }
    int pageCount() const { return m_pageCount; }
    // Changes with every load and close.
    quint64 epoch() const;

    // The page's size in points: the real one once known, else an estimate from its neighbours.
    QSizeF pageSize(int page) const;
    bool isPageSizeKnown(int page) const;
    bool allPageSizesKnown() const { return m_unknownSizes == 0; }

    // How the page is shown turned, in clockwise degrees (0, 90, 180, 270). Images are rendered
    // turned; pageSizesChanged tells the view. Back to upright with every load.
    void setPageRotation(int page, int degrees);
    // Turns the pages a further number of clockwise degrees (negative: counter-clockwise).
    void rotatePages(const QList<int>& pages, int degrees);
    int pageRotation(int page) const { return m_rotations.value(page); }
    // The page's size as shown, turned, in points.
    QSizeF displaySize(int page) const;

    // The document, for the one-off readers on this thread (the properties and rotate dialogs,
    // printing); the panes ask the engine instead. Each load opens the new file in a second document
    // object and swaps, so the pointer changes with every documentChanged: never keep it.
    QPdfDocument* document() const { return m_document; }

    // The pages wanted now, visible ones first, then prefetch. Replaces every earlier wish, so
    // requests for pages that scrolled away or for an old zoom are dropped before they render.
    void requestPages(const QList<Request>& visible, const QList<Request>& prefetch);
    // The page's image at exactly that pixel size, or a null pixmap.
    QPixmap cachedPixmap(int page, QSize pixelSize) const;
    // The page's most recent image at any size (to show scaled meanwhile), or a null pixmap.
    QPixmap latestPixmap(int page) const;
    // A rendered part of the page at that pixel size (null when there is none), and where it lies.
    QPixmap partPixmap(int page, QSize pixelSize, QRect* clip) const;
    // The page's label ("iv", "A-3"), empty where the document gives none and until it is known:
    // the first page's comes with the load, the others from the worker before the first image
    // (pageLabelsChanged). Never asks pdfium, so it does not wait while the worker or another
    // pane holds pdfium's lock.
    QString pageLabel(int page) const;
    // Renders a page at once, on this thread (for a one-off copy, not for the screen).
    QImage renderNow(int page, QSize pixelSize);
    // Requests queued or rendering.
    int pendingRenderCount() const;

    // Thumbnails, most important first; replaces the earlier list, so thumbnails scrolled past are
    // never rendered. Drawn without annotations, below every other job but the background texts,
    // and answered by thumbnailRendered.
    void requestThumbnails(const QList<Thumbnail>& thumbnails);
    // Thumbnails queued or rendering.
    int pendingThumbnailCount() const { return int(m_postedThumbnails.size()); }

    // Text, extracted in the background: asks for every page's text not yet known, beginning
    // at the given page and going round; replaces an earlier such wish. It goes before the
    // background extraction of the remaining pages, which follows once the first page is shown
    // and every page size is known.
    void requestTexts(int fromPage);
    bool hasPageText(int page) const;
    QString pageText(int page) const;
    int knownTextCount() const { return m_knownTexts; }
    bool allPageTextsKnown() const { return m_knownTexts == m_pageCount; }
    // The page's text as searched, normalized when the text arrives and kept (empty while the
    // text is not known). Valid until the next load or close.
    const PdfSearchText& searchText(int page);
    // Whether the remaining pages' texts are extracted in the background (on by default).
    void setBackgroundIndexing(bool enabled);
    bool backgroundIndexing() const;
    // The whole-document pass in helper processes, for a look at its helpers.
    const PdfDocumentPass* documentPass() const { return m_pass; }
    // Where a run of a page's text stands on the page, in points; answered by matchBoundsReady.
    void requestMatchBounds(int page, int start, int length);

    // The text between two points of a page (in points, each near a character), and all of a
    // page's text; asked of pdfium at once, on this thread, for the user's selection. The bounds
    // are pdfium's rectangles, one or more to a line, in the text's order: PdfReadingText reads
    // the room between the lines from them.
    PdfTextSelection selectText(int page, QPointF from, QPointF to);
    PdfTextSelection pageTextSelection(int page);

    // The cache's bound, in KiB of image memory.
    void setCacheLimitKiB(qint64 limit);
    qint64 cacheLimitKiB() const;
    qint64 cacheCostKiB() const;

    static constexpr qint64 kDefaultCacheLimitKiB = 256 * 1024;

Q_SIGNALS:
    void documentChanged();
    void pageRendered(int page);
    void pageSizesChanged();
    void pageTextReady(int page);
    void allPageTextsReady();
    // Labels of further pages are known.
    void pageLabelsChanged();
    void matchBoundsReady(int page, int start, int length, const QList<QPolygonF>& bounds);
    // A thumbnail of the current document (a null image when pdfium drew none).
    void thumbnailRendered(int page, QSize pixelSize, int rotation, const QImage& image);
    // pendingThumbnailCount() went to or from zero.
    void thumbnailsBusyChanged(bool busy);
    // The document open() was given could not be opened (the viewer's message, UTF-8 as load's).
    void openFailed(const QString& message, bool passwordError);

private:
    void onRendered(const PdfRenderKey& key, QImage image);
    void onThumbnailRendered(const PdfRenderKey& key, const QImage& image);
    void onPageSizesFetched(quint64 epoch, int firstPage, const QList<QSizeF>& sizes);
    void onPageLabelsFetched(quint64 epoch, const QStringList& labels);
    void onTextExtracted(quint64 epoch, int page, const QString& text);
    void acceptText(int page, const QString& text);
    bool acceptSize(int page, QSizeF size);
    void onPassPages(const QList<PdfPassPage>& pages);
    void onPassFailed();
    // Starts, replaces or stops the pass so that it reads what is still wanted.
    void updatePass();
    void onBoundsFound(quint64 epoch, int page, int start, int length, const QList<QPolygonF>& bounds);
    void resetDocumentState();
    void onDocumentOpened();
    // Takes the newly opened document's state (the document itself is in place already).
    void adopt(const QString& fileName, const QString& password, int pageCount, QSizeF firstSize, const QString& firstLabel);
    void schedule();
    // Starts the whole-document pass (once per document) after the first image's paint.
    void beginPassAfterPaint(quint64 epoch);
    void insertPixmap(const PdfRenderKey& key, const QPixmap& pixmap);
    // Shows the document in place of the current one, which goes to the worker to be closed.
    void replaceDocument(QPdfDocument* document);
    // A document the worker closed, or a new one if none is back yet.
    QPdfDocument* takeSpare();
    // Hands the documents let go of to the worker now.
    void handOverRetired();
    void dropStaleImages();

    std::unique_ptr<PdfRenderQueue> m_queue;
    QThread* m_thread;           // owned by this engine; quit and waited for in the destructor
    PdfRenderWorker* m_worker;   // lives on m_thread, deleted after it ends
    QPdfDocument* m_document;    // owned; the one shown, never null
    // Documents let go of, handed to the worker a moment later, so closing a large file does not
    // delay the new one's first page (owned until handed over).
    std::vector<QPdfDocument*> m_retired;
    bool m_staleImages = false; // the cache holds images of an earlier epoch
    QTimer* m_retireTimer;       // owned as child
    PdfDocumentPass* m_pass;     // owned as child
    bool m_passBegun = false;    // the first page is on screen: the pass may run
    bool m_textsWanted = false;  // a search asked for the texts
    int m_textsFrom = 0;         // where it asked from
    QString m_fileName;
    QString m_password;
    bool m_loaded = false;
    int m_pageCount = 0;
    std::vector<QSizeF> m_sizes; // known or estimated
    std::vector<bool> m_sizeKnown;
    int m_unknownSizes = 0;
    std::vector<QString> m_labels;
    std::vector<QString> m_texts;
    std::vector<bool> m_textKnown;
    int m_knownTexts = 0;
    std::vector<std::unique_ptr<PdfSearchText>> m_searchTexts;
    QHash<int, int> m_rotations; // pages shown turned

    QCache<PdfRenderKey, QPixmap> m_cache;
    // An image larger than the whole cache is kept here alone, so a huge zoom still shows.
    PdfRenderKey m_oversizeKey;
    QPixmap m_oversize;
    QHash<int, PdfRenderKey> m_latest; // page -> key of its most recent image
    // Parts of visible pages, until their whole image arrives; kept outside the cache and few,
    // as they belong to pages on screen only.
    struct Part
    {
        PdfRenderKey key;
        QPixmap pixmap;
    };
    QHash<int, Part> m_parts;
    QSet<PdfRenderKey> m_posted;       // queued or rendering
    QSet<PdfRenderKey> m_postedThumbnails;
    std::function<PdfFirstPageFit()> m_firstPageGuess;
    bool m_opening = false;
};
