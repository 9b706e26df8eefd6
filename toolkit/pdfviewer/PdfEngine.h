// PdfEngine: the viewer's document side, without widgets.
//
// Owns the document, the render worker and the cache of page images. Opening a document asks
// pdfium for nothing but the page count and the first page's size, so the first page can be
// drawn at once; the other page sizes and labels arrive in the background (sizes estimated from
// the first page until then), and pages are rendered only when the view asks for them. After that
// the pages' texts are extracted in the background while the user reads, so that a search of the
// whole document answers at once.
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

#include <memory>
#include <stdexcept>
#include <vector>

#include "toolkit/pdfviewer/PdfTextFinder.h"

class QPdfDocument;
class QThread;
class QTimer;
class PdfRenderWorker;
struct PdfRenderQueue;

// One rendered image: page, pixel size, the part of the page (null: all) and the document's epoch.
struct PdfRenderKey
{
    int page = -1;
    QSize pixelSize;
    quint64 epoch = 0;
    QRect clip;
    int rotation = 0;

    friend bool operator==(const PdfRenderKey& a, const PdfRenderKey& b)
    {
        return a.page == b.page && a.pixelSize == b.pixelSize && a.epoch == b.epoch && a.clip == b.clip
               && a.rotation == b.rotation;
    }
};
size_t qHash(const PdfRenderKey& key, size_t seed = 0) noexcept;

// Loading failed because the document wants a (different) password.
class PdfPasswordError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A run of a page's text with the outlines it covers (in points of the page).
struct PdfTextSelection
{
    QString text;
    QList<QPolygonF> bounds;
};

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

    explicit PdfEngine(QObject* parent = nullptr);
    ~PdfEngine() override;

    // Replaces the document, opening it with the password if one is given. On failure no
    // document is open and std::runtime_error (PdfPasswordError for a missing or wrong password)
    // carries the viewer's message (UTF-8).
    void load(const QString& fileName, const QString& password = QString());
    void close();
    bool isLoaded() const { return m_loaded; }
    QString fileName() const { return m_fileName; }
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

    // The document for models that read it on this thread (bookmarks, search). Each load opens
    // the new file in a second document object and swaps, so the pointer changes with every
    // documentChanged; models take it again then.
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
    // Where a run of a page's text stands on the page, in points; answered by matchBoundsReady.
    void requestMatchBounds(int page, int start, int length);

    // The text between two points of a page (in points, each near a character), and all of a
    // page's text; asked of pdfium at once, on this thread, for the user's selection.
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

private:
    void onRendered(quint64 epoch, int page, QSize pixelSize, QRect clip, int rotation, QImage image);
    void onPageSizesFetched(quint64 epoch, int firstPage, const QList<QSizeF>& sizes);
    void onPageLabelsFetched(quint64 epoch, const QStringList& labels);
    void onTextExtracted(quint64 epoch, int page, const QString& text);
    void onBoundsFound(quint64 epoch, int page, int start, int length, const QList<QPolygonF>& bounds);
    void resetDocumentState();
    void schedule();
    void insertPixmap(const PdfRenderKey& key, const QPixmap& pixmap);
    void closeRetired();
    void dropStaleImages();

    std::unique_ptr<PdfRenderQueue> m_queue;
    QThread* m_thread;           // owned by this engine; quit and waited for in the destructor
    PdfRenderWorker* m_worker;   // lives on m_thread, deleted after it ends
    QPdfDocument* m_document;    // owned as child; the one shown
    // Owned as child: the previous document, closed a moment after the swap, so closing a large
    // file does not delay the new one's first page.
    QPdfDocument* m_retired;
    bool m_retiredOpen = false;
    bool m_staleImages = false; // the cache holds images of an earlier epoch
    QTimer* m_retireTimer;       // owned as child
    QString m_fileName;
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
};
