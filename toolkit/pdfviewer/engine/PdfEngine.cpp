/*
 * Keeps one document's state on the engine's own thread and trades jobs and results with a worker
 * thread through a shared queue. load, open and close first clear the old state and advance the
 * epoch, then swap in another document; adopt fills the state once a new one is open. The request
 * methods write their wishes into the queue under its mutex and end in schedule, which wakes the
 * worker, and the handlers of worker results compare the epoch before they store anything. Sizes
 * and texts can also come from the helper pass; both sources run through acceptSize and
 * acceptText, which accept a page once. Replaced documents wait in m_retired until handOverRetired
 * gives them to the worker.
 */
#include "toolkit/pdfviewer/engine/PdfEngine.h"

#include "toolkit/pdfviewer/engine/PdfFileCheck.h"
#include "toolkit/pdfviewer/engine/PdfLibraryIndex.h"
#include "toolkit/pdfviewer/engine/PdfRenderWorker.h"
#include "toolkit/pdfviewer/engine/PdfiumLock.h"

#include <QHashFunctions>
#include <QMutexLocker>
#include <QPdfDocument>
#include <QPdfDocumentRenderOptions>
#include <QPdfSelection>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <stdexcept>
#include <utility>

// Lets the key be used in QCache and QSet. Keys that compare equal must hash alike, so a field may
// be mixed in here only if equality compares it too.
size_t qHash(const PdfRenderKey& key, size_t seed) noexcept
{
    return qHashMulti(seed, key.page, key.pixelSize.width(), key.pixelSize.height(), key.clip.x(), key.clip.y(),
                      key.clip.width(), key.clip.height(), key.rotation, key.flags.toInt(), key.epoch);
}

namespace {

// How long a replaced document waits in m_retired before the timer hands it over; onRendered does
// so sooner when no render is left.
constexpr int kRetireDelayMs = 300;

// The viewer's own messages; the German text table leaves them English.
const char* loadErrorMessage(QPdfDocument::Error error)
{
    if (error == QPdfDocument::Error::IncorrectPassword)
        return "The password you supplied is not correct.";
    // Any other error ends here, FileNotFound included, but both callers prefer the text of
    // pdfFileProblem where there is one.
    return "The document format is not recognized as valid PDF.";
}

} // namespace

// Members are built in the header's order, so m_queue must stay declared ahead of m_worker, which
// gets its raw pointer. The thread starts last, after the queue is filled and the signals are
// connected, which is why the queue is written here without its mutex.
PdfEngine::PdfEngine(QObject* parent)
    : QObject(parent)
    , m_queue(std::make_unique<PdfRenderQueue>())
    , m_thread(new QThread)
    , m_worker(new PdfRenderWorker(m_queue.get()))
    , m_document(new QPdfDocument)
    , m_retireTimer(new QTimer(this))
    , m_pass(new PdfDocumentPass(this))
{
    connect(m_pass, &PdfDocumentPass::pagesRead, this, &PdfEngine::onPassPages);
    connect(m_pass, &PdfDocumentPass::failed, this, &PdfEngine::onPassFailed);
    m_retireTimer->setSingleShot(true);
    m_retireTimer->setInterval(kRetireDelayMs);
    connect(m_retireTimer, &QTimer::timeout, this, &PdfEngine::handOverRetired);
    m_queue->document = m_document;
    // Made now, while no render holds pdfium's lock, which making one takes.
    m_queue->spares = {new QPdfDocument, new QPdfDocument};
    m_queue->engineThread = thread();
    m_cache.setMaxCost(kDefaultCacheLimitKiB);
    m_thread->setObjectName(QStringLiteral("PdfRenderWorker"));
    // Qt refuses to move an object that has a parent, so the worker is made without one and the
    // destructor deletes it by hand.
    m_worker->moveToThread(m_thread);
    // Queued, so the handlers run on the engine's thread and touch its members without a lock. A
    // signal already posted still arrives after the document has changed, hence the epoch checks
    // in the handlers.
    connect(m_worker, &PdfRenderWorker::rendered, this, &PdfEngine::onRendered, Qt::QueuedConnection);
    connect(m_worker, &PdfRenderWorker::thumbnailRendered, this, &PdfEngine::onThumbnailRendered, Qt::QueuedConnection);
    connect(m_worker, &PdfRenderWorker::pageSizesFetched, this, &PdfEngine::onPageSizesFetched, Qt::QueuedConnection);
    connect(m_worker, &PdfRenderWorker::pageLabelsFetched, this, &PdfEngine::onPageLabelsFetched, Qt::QueuedConnection);
    connect(m_worker, &PdfRenderWorker::textExtracted, this, &PdfEngine::onTextExtracted, Qt::QueuedConnection);
    connect(m_worker, &PdfRenderWorker::boundsFound, this, &PdfEngine::onBoundsFound, Qt::QueuedConnection);
    connect(m_worker, &PdfRenderWorker::documentOpened, this, &PdfEngine::onDocumentOpened, Qt::QueuedConnection);
    m_thread->start();
}

PdfEngine::~PdfEngine()
{
    m_pass->cancel();
    {
        QMutexLocker lock(&m_queue->mutex);
        m_queue->clear();
    }
    m_queue->epoch.fetch_add(1);
    m_thread->quit();
    // Blocks until the job in hand is done, since quit takes effect once control is back in the
    // thread's event loop. The worker must not be freed before that, and deleting a QThread that
    // still runs aborts the program.
    m_thread->wait();
    delete m_worker;
    delete m_thread;
    // The worker is gone: whatever it had not closed yet goes here.
    qDeleteAll(m_retired);
    // No lock is needed from here on: with the thread ended, nobody else reaches the queue.
    qDeleteAll(m_queue->retired);
    qDeleteAll(m_queue->spares);
    delete m_document;
}

quint64 PdfEngine::epoch() const { return m_queue->epoch.load(); }

// Leaves m_document alone; the callers swap it afterwards. The first-page guess and the indexing
// setting also outlive the document.
void PdfEngine::resetDocumentState()
{
    // The helpers go with their document.
    m_pass->cancel();
    m_passBegun = false;
    m_textsWanted = false;
    m_textsFrom = 0;
    // From here on, results of jobs queued for the old document carry an outdated number and are
    // dropped on arrival, even if the worker is in the middle of one.
    m_queue->epoch.fetch_add(1);
    {
        QMutexLocker lock(&m_queue->mutex);
        m_queue->clear();
    }
    // Read before the set is cleared, because the signal is due only on a change. It goes out
    // after the clearing, so a listener asking pendingThumbnailCount gets zero.
    const bool thumbnailsBusy = !m_postedThumbnails.isEmpty();
    m_postedThumbnails.clear();
    if (thumbnailsBusy)
        Q_EMIT thumbnailsBusyChanged(false);
    m_fileName.clear();
    m_password.clear();
    m_loaded = false;
    m_opening = false;
    m_pageCount = 0;
    m_sizes.clear();
    m_sizeKnown.clear();
    m_unknownSizes = 0;
    m_labels.clear();
    m_texts.clear();
    m_textKnown.clear();
    m_knownTexts = 0;
    m_searchTexts.clear();
    m_rotations.clear();
    m_latest.clear();
    m_posted.clear();
    // Freeing many large images takes milliseconds and, done while the worker renders, slows it
    // down; the old epoch's images are unreachable already and go once rendering is idle.
    m_staleImages = true;
}

void PdfEngine::load(const QString& fileName, const QString& password)
{
    const std::optional<QString> problem = pdfFileProblem(fileName);
    resetDocumentState();
    // Hands over what earlier switches left, so that the delay started by replaceDocument below
    // serves the document shown until now.
    handOverRetired();
    QPdfDocument::Error error;
    QSizeF firstSize;
    QString firstLabel;
    int pageCount = 0;
    // Loaded in a document of its own; the worker may still be rendering the shown one.
    QPdfDocument* loaded = takeSpare();
    // QPdfDocument uses the password while loading, so it has to be set first.
    loaded->setPassword(password);
    // If the check found a problem, the file is not given to pdfium at all. FileNotFound then only
    // steers the code into the failure branch; the text thrown below is the problem's own.
    error = problem ? QPdfDocument::Error::FileNotFound : loaded->load(fileName);
    if (error == QPdfDocument::Error::None) {
        pageCount = loaded->pageCount();
        if (pageCount > 0) {
            firstSize = loaded->pagePointSize(0);
            // The document is still private to this call, but pdfium's lock covers the whole
            // process and the worker may be inside pdfium now.
            runUnderPdfiumLock([&] { firstLabel = loaded->pageLabel(0); });
        }
        replaceDocument(loaded);
    } else {
        // A failed load replaces the shown document all the same.
        m_retired.push_back(loaded);
        // An empty document takes the place of the shown one, which keeps m_document non-null.
        // With no new first page to wait for, the old documents go to the worker at once.
        replaceDocument(takeSpare());
        handOverRetired();
    }
    if (error != QPdfDocument::Error::None) {
        // Emitted before the throw, so by the time the caller catches the exception the listeners
        // have already seen the empty state.
        Q_EMIT documentChanged();
        if (problem)
            throw std::runtime_error(problem->toStdString());
        if (error == QPdfDocument::Error::IncorrectPassword)
            throw PdfPasswordError(loadErrorMessage(error));
        throw std::runtime_error(loadErrorMessage(error));
    }

    adopt(fileName, password, pageCount, firstSize, firstLabel);
    // The first page goes to the worker now, before the panes hear of the document.
    if (const PdfFirstPageFit fit = m_firstPageGuess ? m_firstPageGuess() : PdfFirstPageFit(); fit && pageCount > 0) {
        // Needs adopt to have run: it filled m_sizes, and with a usable size even if the file gave
        // none for its first page. An empty result means the page is not rendered ahead.
        const QSize size = fit(m_sizes[0], pageCount);
        if (!size.isEmpty()) {
            // Rotation 0 is right here because resetDocumentState has cleared the rotations. The
            // key must equal the one requestPages builds, or the page would be rendered a second
            // time.
            const PdfRenderKey key{0, size, QRect(), 0, kPageRenderFlags, m_queue->epoch.load()};
            QMutexLocker lock(&m_queue->mutex);
            m_queue->renders.append(key);
            // Recorded under the same lock as the queueing. If the worker has taken the job by the
            // time a pane asks for the same key, requestPages finds it here and does not queue it
            // again.
            m_posted.insert(key);
        }
    }
    schedule();
    Q_EMIT documentChanged();
}

// Gives all per-page vectors pageCount entries, which the range checks of the other methods rely
// on. With 10 pages, page 0 is known at once, m_unknownSizes starts at 9 and all ten entries hold
// the first page's size as an estimate.
void PdfEngine::adopt(const QString& fileName, const QString& password, int pageCount, QSizeF firstSize,
                      const QString& firstLabel)
{
    m_fileName = fileName;
    m_password = password;
    m_loaded = true;
    m_pageCount = pageCount;
    // A missing or empty first size would leave the view nothing to lay out, and it would spread
    // to the other pages as their estimate.
    if (!firstSize.isValid() || firstSize.isEmpty())
        firstSize = QSizeF(595, 842);
    m_sizes.assign(std::size_t(pageCount), firstSize);
    m_sizeKnown.assign(std::size_t(pageCount), false);
    if (pageCount > 0)
        m_sizeKnown[0] = true;
    // Without the max, a document of no pages would give -1 and allPageSizesKnown would stay
    // false.
    m_unknownSizes = std::max(0, pageCount - 1);
    m_labels.assign(std::size_t(pageCount), QString());
    if (pageCount > 0)
        m_labels[0] = firstLabel;
    m_texts.assign(std::size_t(pageCount), QString());
    m_textKnown.assign(std::size_t(pageCount), false);
    // resize instead of assign, as unique_ptr cannot be copied. The entries are null because
    // resetDocumentState emptied the vector.
    m_searchTexts.resize(std::size_t(pageCount));
    QMutexLocker lock(&m_queue->mutex);
    m_queue->pageCount = pageCount;
    // Page 0 has its size already, so the worker's batches begin at page 1.
    m_queue->nextSizePage = 1;
    m_queue->textTaken.assign(std::size_t(pageCount), false);
    m_queue->textsLeft = pageCount;
    // A one-page document has its size and label from the opening, so no helpers are started for
    // it. Otherwise the labels are assigned to one side: the helpers if the program is available,
    // else the worker.
    m_queue->passOutside = pageCount > 1 && PdfDocumentPass::isAvailable();
    m_queue->labelsWanted = pageCount > 1 && !m_queue->passOutside;
}

void PdfEngine::open(const QString& fileName, const QString& password)
{
    resetDocumentState();
    handOverRetired();
    // The shown document goes as with load; the worker has nothing of it left to do in this
    // epoch, and closes it once the new one is open.
    replaceDocument(takeSpare());
    // Set after the reset, which clears both. They answer fileName() while the document opens and
    // are what onDocumentOpened later passes to adopt.
    m_fileName = fileName;
    m_password = password;
    m_opening = true;
    {
        QMutexLocker lock(&m_queue->mutex);
        // The guess is asked here, on the engine's thread; the job carries the fit it returned.
        // The epoch is the one set by the reset above, so a later load, open or close makes this
        // job's result outdated.
        m_queue->openJob = PdfOpenJob{fileName, password, m_firstPageGuess ? m_firstPageGuess() : PdfFirstPageFit(),
                                      m_queue->epoch.load()};
    }
    schedule();
    Q_EMIT documentChanged();
}

void PdfEngine::onDocumentOpened()
{
    // The signal has no arguments; the opened documents wait in the queue. One call may take
    // several of them, and the signals that follow then find the list empty.
    std::vector<PdfOpenedDocument> arrived;
    {
        QMutexLocker lock(&m_queue->mutex);
        arrived.swap(m_queue->opened);
    }
    for (PdfOpenedDocument& opened : arrived) {
        if (!m_opening || opened.epoch != m_queue->epoch.load()) {
            // Given up meanwhile: closed where closing cannot hold this thread up.
            if (opened.document)
                m_retired.push_back(opened.document.release());
            continue;
        }
        // Cleared before any signal goes out, so listeners find isOpening() false.
        m_opening = false;
        if (opened.error != QPdfDocument::Error::None) {
            m_fileName.clear();
            m_password.clear();
            Q_EMIT documentChanged();
            // The password flag is set only if the file check found no problem, so a caller does
            // not ask for a password because of an unreadable file.
            Q_EMIT openFailed(opened.problem ? *opened.problem : QString::fromUtf8(loadErrorMessage(opened.error)),
                              !opened.problem && opened.error == QPdfDocument::Error::IncorrectPassword);
            continue;
        }
        // release passes ownership to m_document. The document must be in place before adopt and
        // the signal, since listeners may fetch it through document().
        replaceDocument(opened.document.release());
        adopt(m_fileName, m_password, opened.pageCount, opened.firstSize, opened.firstLabel);
        // This image comes along with the document rather than through onRendered, so the same
        // bookkeeping is done here: the cache, the latest key, the sizes and the pass. Without an
        // image, onRendered does it for the first page that arrives.
        if (opened.firstKey.page == 0 && !opened.firstImage.isNull()) {
            insertPixmap(opened.firstKey, QPixmap::fromImage(std::move(opened.firstImage)));
            m_latest.insert(0, opened.firstKey);
            // A first page is as good as on screen: page sizes may come.
            {
                QMutexLocker lock(&m_queue->mutex);
                m_queue->sizesEnabled = true;
            }
            beginPassAfterPaint(opened.firstKey.epoch);
        }
        schedule();
        Q_EMIT documentChanged();
    }
}

bool PdfEngine::isRenderPending(int page, QSize pixelSize) const
{
    // The key has to match the one from requestPages in every field. The null clip means a pending
    // part of the page does not count.
    return m_posted.contains({page, pixelSize, QRect(), pageRotation(page), kPageRenderFlags, m_queue->epoch.load()});
}

// Costs one test unless resetDocumentState has run since the last call, so onRendered can call it
// whenever rendering is idle.
void PdfEngine::dropStaleImages()
{
    if (!m_staleImages)
        return;
    m_staleImages = false;
    const quint64 epoch = m_queue->epoch.load();
    // keys() returns a list of its own, so entries can be removed from the cache while the loop
    // runs.
    const QList<PdfRenderKey> keys = m_cache.keys();
    for (const PdfRenderKey& key : keys) {
        if (key.epoch != epoch)
            m_cache.remove(key);
    }
    if (m_oversizeKey.epoch != epoch) {
        m_oversize = QPixmap();
        m_oversizeKey = {};
    }
    for (auto it = m_parts.begin(); it != m_parts.end();)
        it = it->key.epoch != epoch ? m_parts.erase(it) : std::next(it);
}

// Takes ownership of the given document and keeps the previous one in m_retired. The pointer in
// the queue is changed under the mutex because the worker reads it from its own thread.
void PdfEngine::replaceDocument(QPdfDocument* document)
{
    QPdfDocument* previous = std::exchange(m_document, document);
    {
        QMutexLocker lock(&m_queue->mutex);
        m_queue->document = m_document;
    }
    // Even an empty one: a job the worker took before the swap may still be using it.
    m_retired.push_back(previous);
    // Starting a running timer begins the interval anew.
    m_retireTimer->start();
}

// The caller owns the result and must pass it on, to replaceDocument or to m_retired.
QPdfDocument* PdfEngine::takeSpare()
{
    {
        // The lock ends with this block, so the queue mutex is not held while a new document waits
        // for pdfium's lock.
        QMutexLocker lock(&m_queue->mutex);
        if (!m_queue->spares.empty()) {
            QPdfDocument* spare = m_queue->spares.back();
            m_queue->spares.pop_back();
            return spare;
        }
    }
    // Only after several switches within a moment: making one waits for pdfium's lock.
    return new QPdfDocument;
}

void PdfEngine::handOverRetired()
{
    m_retireTimer->stop();
    if (m_retired.empty())
        return;
    // An object can be pushed to another thread only from the one it lives in, so this happens
    // here, and before the worker can see the documents in the queue.
    for (QPdfDocument* document : m_retired)
        document->moveToThread(m_thread);
    {
        QMutexLocker lock(&m_queue->mutex);
        m_queue->retired.insert(m_queue->retired.end(), m_retired.begin(), m_retired.end());
    }
    // The worker's side owns them now; keeping the pointers would make the destructor delete them
    // twice.
    m_retired.clear();
    schedule();
}

void PdfEngine::close()
{
    resetDocumentState();
    replaceDocument(takeSpare());
    handOverRetired();
    // No render follows that would trigger this through onRendered, so the images are freed at
    // once.
    dropStaleImages();
    Q_EMIT documentChanged();
}

QSizeF PdfEngine::pageSize(int page) const
{
    if (page < 0 || page >= m_pageCount)
        return {};
    return m_sizes[std::size_t(page)];
}

void PdfEngine::setPageRotation(int page, int degrees)
{
    // Expressed as a difference because rotatePages adds to the present turn: a page at 270 set to
    // 90 is turned by 90 - 270 = -180.
    rotatePages({page}, degrees - pageRotation(page));
}

void PdfEngine::rotatePages(const QList<int>& pages, int degrees)
{
    bool changed = false;
    for (int page : pages) {
        if (page < 0 || page >= m_pageCount)
            continue;
        const int turned = quarterTurn(pageRotation(page) + degrees);
        if (turned == pageRotation(page))
            continue;
        // Upright pages have no entry; pageRotation returns 0 for a missing one.
        if (turned == 0)
            m_rotations.remove(page);
        else
            m_rotations.insert(page, turned);
        // Parts are drawn upright and no longer fit the page. Whole images stay in the cache:
        // their keys include the rotation, so turning the page back can find them again.
        m_parts.remove(page);
        changed = true;
    }
    // One signal for the whole list, so the view lays out once however many pages were turned.
    if (changed)
        Q_EMIT pageSizesChanged();
}

QSizeF PdfEngine::displaySize(int page) const
{
    const QSizeF size = pageSize(page);
    // 90 and 270 leave a remainder of 90 and swap the sides, while 0 and 180 do not: a page of 595
    // by 842 turned by 90 is shown as 842 by 595.
    return pageRotation(page) % 180 ? size.transposed() : size;
}

bool PdfEngine::isPageSizeKnown(int page) const
{
    return page >= 0 && page < m_pageCount && m_sizeKnown[std::size_t(page)];
}

void PdfEngine::onPageLabelsFetched(quint64 epoch, const QStringList& labels)
{
    if (epoch != m_queue->epoch.load())
        return;
    bool labelled = false;
    // Starts at 1 because the first label came with the document. The list may be longer or
    // shorter than the page count, and empty labels change nothing.
    for (int page = 1; page < labels.size() && page < m_pageCount; ++page) {
        if (!labels[page].isEmpty()) {
            m_labels[std::size_t(page)] = labels[page];
            labelled = true;
        }
    }
    if (labelled)
        Q_EMIT pageLabelsChanged();
}

void PdfEngine::onPageSizesFetched(quint64 epoch, int firstPage, const QList<QSizeF>& sizes)
{
    if (epoch != m_queue->epoch.load())
        return;
    bool changed = false;
    // acceptSize stands first on purpose: with changed in front, the short circuit would skip the
    // remaining sizes after the first change.
    for (int i = 0; i < sizes.size(); ++i)
        changed = acceptSize(firstPage + i, sizes[i]) || changed;
    if (changed)
        Q_EMIT pageSizesChanged();
}

// Returns whether a stored size changed, not whether the page became known; a size equal to its
// estimate gives false. With page 3 known and page 1 arriving, pages 1 and 2 take the new size,
// the loop stops at page 3, and page 0 is untouched. A page already known is refused, so
// m_unknownSizes drops once per page.
bool PdfEngine::acceptSize(int page, QSizeF size)
{
    if (page < 0 || page >= m_pageCount || m_sizeKnown[std::size_t(page)] || !size.isValid() || size.isEmpty())
        return false;
    bool changed = false;
    m_sizeKnown[std::size_t(page)] = true;
    --m_unknownSizes;
    if (m_sizes[std::size_t(page)] != size) {
        m_sizes[std::size_t(page)] = size;
        changed = true;
    }
    // Pages still unknown after this one look like their nearest known neighbour.
    for (int next = page + 1; next < m_pageCount && !m_sizeKnown[std::size_t(next)]; ++next) {
        if (m_sizes[std::size_t(next)] != size) {
            m_sizes[std::size_t(next)] = size;
            changed = true;
        }
    }
    return changed;
}

// Sizes and labels of the whole batch are stored first and announced with one signal each. The
// texts come last because acceptText emits for every page it accepts.
void PdfEngine::onPassPages(const QList<PdfPassPage>& pages)
{
    bool sized = false;
    bool labelled = false;
    {
        QMutexLocker lock(&m_queue->mutex);
        for (const PdfPassPage& read : pages) {
            if (read.hasText)
                m_queue->deliveredByPass(read.page);
        }
    }
    for (const PdfPassPage& read : pages) {
        if (read.page < 0 || read.page >= m_pageCount)
            continue;
        sized = acceptSize(read.page, read.size) || sized;
        if (!read.label.isEmpty() && m_labels[std::size_t(read.page)] != read.label) {
            m_labels[std::size_t(read.page)] = read.label;
            labelled = true;
        }
    }
    if (sized)
        Q_EMIT pageSizesChanged();
    if (labelled)
        Q_EMIT pageLabelsChanged();
    const quint64 epoch = m_queue->epoch.load();
    for (const PdfPassPage& read : pages) {
        // A listener may have replaced the document meanwhile.
        if (epoch != m_queue->epoch.load())
            return;
        if (read.hasText)
            acceptText(read.page, read.text);
    }
}

void PdfEngine::onPassFailed()
{
    // The pages a helper left are read by the worker, as without the helper program; the other
    // helpers go on, and each page is taken once.
    {
        QMutexLocker lock(&m_queue->mutex);
        // Several helpers may fail for one document. The first failure switches to the worker, and
        // later ones find the flag cleared and return.
        if (!m_queue->passOutside)
            return;
        m_queue->passOutside = false;
        m_queue->labelsWanted = true;
    }
    // With passOutside now false, this lists all pages whose text is still unknown, where before
    // it may have listed just one.
    if (m_textsWanted)
        requestTexts(m_textsFrom);
    schedule();
}

void PdfEngine::updatePass()
{
    bool indexing = false;
    {
        QMutexLocker lock(&m_queue->mutex);
        if (!m_loaded || !m_passBegun || !m_queue->passOutside)
            return;
        indexing = m_queue->indexEnabled;
    }
    // Texts are read for the index or for a search, and not once all of them are known.
    const bool texts = m_knownTexts < m_pageCount && (indexing || m_textsWanted);
    // A running pass of the right kind is left alone, so repeated calls do not throw away the
    // helpers' progress.
    if (m_pass->isRunning() && m_pass->readsTexts() == texts)
        return;
    // Beginning where the search began (or at the first page), round the document.
    QList<int> pages;
    for (int k = 0; k < m_pageCount; ++k) {
        // With 5 pages and m_textsFrom 3 the order is 3, 4, 0, 1, 2. With no pages the loop body
        // does not run, so clamp is not called with an upper bound of -1.
        const int page = (std::clamp(m_textsFrom, 0, m_pageCount - 1) + k) % m_pageCount;
        if (!m_sizeKnown[std::size_t(page)] || (texts && !m_textKnown[std::size_t(page)]))
            pages.append(page);
    }
    if (pages.isEmpty()) {
        m_pass->cancel();
        return;
    }
    if (texts) {
        // The pass's first helper begins where the search's texts were wanted from.
        QMutexLocker lock(&m_queue->mutex);
        m_queue->textPages.clear();
    }
    // Helpers that cannot be started count as a failure, and the worker takes over. onPassFailed
    // locks the queue mutex, so it must not be held here.
    if (!m_pass->start(m_fileName, m_password, m_pageCount, pages, texts))
        onPassFailed();
}

void PdfEngine::requestTexts(int fromPage)
{
    if (!m_loaded || m_pageCount == 0)
        return;
    fromPage = std::clamp(fromPage, 0, m_pageCount - 1);
    if (!m_textsWanted) {
        // Set before updatePass, which reads it. updatePass can also come back here through
        // onPassFailed, and the nested call then skips this block instead of recursing further.
        m_textsWanted = true;
        m_textsFrom = fromPage;
        updatePass();
    }
    bool outside = false;
    {
        QMutexLocker lock(&m_queue->mutex);
        // Read only now, because updatePass above may have failed to start the helpers and cleared
        // the flag.
        outside = m_queue->passOutside;
    }
    QList<int> pages;
    if (outside && m_pass->isRunning() && m_pass->readsTexts()) {
        // The helpers bring the rest; a page they brought already is known.
        if (!m_textKnown[std::size_t(fromPage)])
            pages.append(fromPage);
    } else {
        for (int k = 0; k < m_pageCount; ++k) {
            // The order goes round the document, so the pages before fromPage follow after the
            // last one.
            const int page = (fromPage + k) % m_pageCount;
            if (!m_textKnown[std::size_t(page)])
                pages.append(page);
        }
    }
    {
        QMutexLocker lock(&m_queue->mutex);
        m_queue->textPages = pages;
    }
    schedule();
}

bool PdfEngine::hasPageText(int page) const
{
    return page >= 0 && page < m_pageCount && m_textKnown[std::size_t(page)];
}

QString PdfEngine::pageText(int page) const { return hasPageText(page) ? m_texts[std::size_t(page)] : QString(); }

void PdfEngine::requestMatchBounds(int page, int start, int length)
{
    if (!m_loaded || page < 0 || page >= m_pageCount)
        return;
    {
        QMutexLocker lock(&m_queue->mutex);
        // Appended to the jobs already waiting, not put in their place, so several matches can be
        // asked for one after the other.
        m_queue->boundsJobs.append({page, start, length, m_queue->epoch.load()});
    }
    schedule();
}

void PdfEngine::onTextExtracted(quint64 epoch, int page, const QString& text)
{
    if (epoch == m_queue->epoch.load())
        acceptText(page, text);
}

void PdfEngine::acceptText(int page, const QString& text)
{
    // The first text wins. The worker and a helper may both read a page, yet it is counted and
    // announced once.
    if (page < 0 || page >= m_pageCount || m_textKnown[std::size_t(page)])
        return;
    m_texts[std::size_t(page)] = text;
    m_textKnown[std::size_t(page)] = true;
    ++m_knownTexts;
    // Made now, while the worker extracts the next page, so no later search has to: a search
    // that normalized every page itself would take twice as long as one that only searches.
    m_searchTexts[std::size_t(page)] = std::make_unique<PdfSearchText>(text);
    // Comes after the text is stored and normalized, so a listener can call pageText or searchText
    // right away.
    Q_EMIT pageTextReady(page);
    if (m_knownTexts == m_pageCount)
        Q_EMIT allPageTextsReady();
}

const PdfSearchText& PdfEngine::searchText(int page)
{
    // One shared empty object, so a reference can be returned for a page whose text is not known.
    static const PdfSearchText none;
    if (!hasPageText(page))
        return none;
    std::unique_ptr<PdfSearchText>& kept = m_searchTexts[std::size_t(page)];
    if (!kept)
        kept = std::make_unique<PdfSearchText>(m_texts[std::size_t(page)]);
    return *kept;
}

void PdfEngine::setBackgroundIndexing(bool enabled)
{
    {
        QMutexLocker lock(&m_queue->mutex);
        m_queue->indexEnabled = enabled;
    }
    // Switching on can restart a running pass with texts. Switching off, unless a search wants
    // them, restarts it without texts or stops it if all sizes are known. The lock above has ended
    // because this call and schedule take it themselves.
    updatePass();
    schedule();
}

bool PdfEngine::backgroundIndexing() const
{
    QMutexLocker lock(&m_queue->mutex);
    return m_queue->indexEnabled;
}

void PdfEngine::onBoundsFound(quint64 epoch, int page, int start, int length, const QList<QPolygonF>& bounds)
{
    if (epoch != m_queue->epoch.load())
        return;
    Q_EMIT matchBoundsReady(page, start, length, bounds);
}

// Collects the keys that are really missing, then exchanges the queued renders for them. A page in
// both lists keeps its place among the visible ones, as add skips keys it has seen.
void PdfEngine::requestPages(const QList<Request>& visible, const QList<Request>& prefetch)
{
    if (!m_loaded)
        return;
    const quint64 epoch = m_queue->epoch.load();
    QList<PdfRenderKey> jobs;
    QSet<PdfRenderKey> wanted;
    auto add = [&](const Request& request) {
        if (request.page < 0 || request.page >= m_pageCount || request.pixelSize.isEmpty())
            return;
        const int rotation = pageRotation(request.page);
        // A turned page is rendered whole: parts are only drawn upright.
        if (rotation && !request.clip.isNull())
            return;
        // The clip is cut to the page: on a page of 800 by 1000, a clip at 600, 900 of 400 by 300
        // becomes 200 by 100. One wholly outside is dropped below, since an empty clip must not
        // pass for the null one that means the whole page.
        const QRect clip = request.clip.isNull() ? QRect() : request.clip.intersected(QRect(QPoint(0, 0), request.pixelSize));
        if (!request.clip.isNull() && clip.isEmpty())
            return;
        const PdfRenderKey key{request.page, request.pixelSize, clip, rotation, kPageRenderFlags, epoch};
        const PdfRenderKey whole = key.whole();
        // A finished whole image also serves a request for a part, so the test uses the whole key.
        if (wanted.contains(key) || m_cache.contains(whole) || m_oversizeKey == whole)
            return;
        if (!clip.isNull() && m_parts.value(request.page).key == key)
            return;
        wanted.insert(key);
        jobs.append(key);
    };
    for (const Request& request : visible)
        add(request);
    for (const Request& request : prefetch)
        add(request);
    // Parts are only worth keeping for pages still on screen.
    for (auto it = m_parts.begin(); it != m_parts.end();) {
        const bool onScreen = std::any_of(visible.begin(), visible.end(), [&](const Request& r) { return r.page == it.key(); });
        it = onScreen ? std::next(it) : m_parts.erase(it);
    }

    {
        // One lock covers the whole exchange, so the worker cannot take a job halfway through. Say
        // A, B and C are posted and the worker has taken A: B and C leave m_posted, and a new wish
        // for A, C and D queues just C and D, while A arrives anyway.
        QMutexLocker lock(&m_queue->mutex);
        // What is still queued will not be rendered now; what is missing was taken by the worker.
        for (const PdfRenderKey& dropped : std::as_const(m_queue->renders))
            m_posted.remove(dropped);
        m_queue->renders.clear();
        for (const PdfRenderKey& job : std::as_const(jobs)) {
            if (!m_posted.contains(job))
                m_queue->renders.append(job);
        }
        for (const PdfRenderKey& job : std::as_const(m_queue->renders))
            m_posted.insert(job);
    }
    schedule();
}

void PdfEngine::requestThumbnails(const QList<Thumbnail>& thumbnails)
{
    if (!m_loaded)
        return;
    const bool wasBusy = !m_postedThumbnails.isEmpty();
    const quint64 epoch = m_queue->epoch.load();
    {
        QMutexLocker lock(&m_queue->mutex);
        for (const PdfRenderKey& dropped : std::as_const(m_queue->thumbnails))
            m_postedThumbnails.remove(dropped);
        m_queue->thumbnails.clear();
        for (const Thumbnail& wanted : thumbnails) {
            if (wanted.page < 0 || wanted.page >= m_pageCount || wanted.pixelSize.isEmpty())
                continue;
            // The turn comes from the request, not from pageRotation, so a thumbnail can be asked
            // for at an angle the page is not shown at.
            const PdfRenderKey key{wanted.page, wanted.pixelSize, QRect(), wanted.rotation, {}, epoch};
            // One already with the worker arrives anyway.
            if (m_postedThumbnails.contains(key))
                continue;
            m_queue->thumbnails.append(key);
            // Inserted inside the loop, so a thumbnail listed twice is queued once.
            m_postedThumbnails.insert(key);
        }
    }
    // Emits only when the state flips, in which case !wasBusy is the new state.
    if (wasBusy != !m_postedThumbnails.isEmpty())
        Q_EMIT thumbnailsBusyChanged(!wasBusy);
    schedule();
}

void PdfEngine::onThumbnailRendered(const PdfRenderKey& key, const QImage& image)
{
    // remove also tells whether the thumbnail was still awaited. A null image is passed on below,
    // so a page that could not be drawn is answered too and the busy state can end.
    if (key.epoch != m_queue->epoch.load() || !m_postedThumbnails.remove(key))
        return;
    Q_EMIT thumbnailRendered(key.page, key.pixelSize, key.rotation, image);
    if (m_postedThumbnails.isEmpty())
        Q_EMIT thumbnailsBusyChanged(false);
}

// Takes the queue mutex itself, so callers must have released it. The scheduled flag is tested and
// set under that lock, which keeps calls of process from piling up in the worker's event queue.
void PdfEngine::schedule()
{
    QMutexLocker lock(&m_queue->mutex);
    if (m_queue->hasWork() && !m_queue->scheduled) {
        m_queue->scheduled = true;
        QMetaObject::invokeMethod(m_worker, &PdfRenderWorker::process, Qt::QueuedConnection);
    }
}

void PdfEngine::onRendered(const PdfRenderKey& key, QImage image)
{
    // Removed even if the image is null, so the next requestPages may ask for the page again.
    m_posted.remove(key);
    if (key.epoch != m_queue->epoch.load() || image.isNull())
        return;
    // The worker's image is opaque RGB32 already: the pixmap takes its memory without a copy.
    const QPixmap pixmap = QPixmap::fromImage(std::move(image));
    if (key.clip.isNull()) {
        insertPixmap(key, pixmap);
        m_latest.insert(key.page, key);
        m_parts.remove(key.page);
    } else if (!m_cache.contains(key.whole())) {
        // A part that arrives after its whole image is dropped.
        m_parts.insert(key.page, {key, pixmap});
    }
    // Page sizes wait until a first page is on screen.
    bool startSizes = false;
    {
        QMutexLocker lock(&m_queue->mutex);
        if (!m_queue->sizesEnabled) {
            m_queue->sizesEnabled = true;
            startSizes = true;
        }
    }
    // Emitted once the image is stored, so a listener finds it with cachedPixmap. m_posted is
    // tested afterwards because listeners may ask for more pages here.
    Q_EMIT pageRendered(key.page);
    if (startSizes) {
        schedule();
        beginPassAfterPaint(key.epoch);
    }
    // Nothing left to render: a good moment to close the previous document and free its images.
    if (m_posted.isEmpty()) {
        handOverRetired();
        dropStaleImages();
    }
}

void PdfEngine::beginPassAfterPaint(quint64 epoch)
{
    // The helpers start once the first image is painted: the paint it asked for is posted at low
    // priority, and runs before any timer is due.
    QTimer::singleShot(1, this, [this, epoch] {
        // The document may have changed while the timer ran, and m_passBegun keeps the pass from
        // being begun twice for one document. Passing this as the timer's context means the
        // function does not run once the engine is gone.
        if (epoch != m_queue->epoch.load() || m_passBegun)
            return;
        m_passBegun = true;
        updatePass();
    });
}

void PdfEngine::insertPixmap(const PdfRenderKey& key, const QPixmap& pixmap)
{
    const qint64 cost = imageKiB(pixmap.size());
    // QCache deletes an object at once if its cost exceeds the limit, so such an image needs its
    // own place. There is one, and the next oversized image replaces it.
    if (cost > m_cache.maxCost()) {
        m_oversizeKey = key;
        m_oversize = pixmap;
        return;
    }
    // The cache owns the new QPixmap, which shares its pixels with the one passed in.
    m_cache.insert(key, new QPixmap(pixmap), cost);
}

QPixmap PdfEngine::cachedPixmap(int page, QSize pixelSize) const
{
    // Built with the present rotation and epoch, so an image made before a turn or for an earlier
    // document is not found.
    const PdfRenderKey key{page, pixelSize, QRect(), pageRotation(page), kPageRenderFlags, m_queue->epoch.load()};
    if (m_oversizeKey == key)
        return m_oversize;
    if (const QPixmap* pixmap = m_cache.object(key))
        return *pixmap;
    return {};
}

QPixmap PdfEngine::latestPixmap(int page) const
{
    const auto it = m_latest.constFind(page);
    if (it == m_latest.constEnd())
        return {};
    // Only the size is taken from the latest key. The image may have been evicted or the page
    // turned since, and the result is then null.
    return cachedPixmap(page, it->pixelSize);
}

QPixmap PdfEngine::partPixmap(int page, QSize pixelSize, QRect* clip) const
{
    const auto it = m_parts.constFind(page);
    if (it == m_parts.constEnd() || it->key.pixelSize != pixelSize || it->key.epoch != m_queue->epoch.load()
        || it->key.rotation != pageRotation(page))
        return {};
    // Written only when a part is returned; a caller must not read it after a null pixmap.
    if (clip)
        *clip = it->key.clip;
    return it->pixmap;
}

QString PdfEngine::pageLabel(int page) const
{
    if (!m_loaded || page < 0 || page >= m_pageCount)
        return {};
    return m_labels[std::size_t(page)];
}

QImage PdfEngine::renderNow(int page, QSize pixelSize)
{
    if (!m_loaded || page < 0 || page >= m_pageCount || pixelSize.isEmpty())
        return {};
    // Waits while the worker uses a document, so the call can block this thread for the length of
    // a render.
    QMutexLocker documentLock(&m_queue->documentMutex);
    QPdfDocumentRenderOptions options;
    // No rotation is set in the options, so the page comes out upright whatever pageRotation says,
    // and pixelSize is that of the upright page.
    options.setRenderFlags(kPageRenderFlags);
    return m_document->render(page, pixelSize, options);
}

PdfTextSelection PdfEngine::selectText(int page, QPointF from, QPointF to)
{
    if (!m_loaded || page < 0 || page >= m_pageCount)
        return {};
    QMutexLocker documentLock(&m_queue->documentMutex);
    const QPdfSelection between = m_document->getSelection(page, from, to);
    if (!between.isValid())
        return {};
    // pdfium stops before the character under the later point; a reader who drags onto a
    // character means it too.
    const int start = between.startIndex();
    // With startIndex 10 and endIndex 14 this asks for 14 - 10 + 1 = 5 characters from index 10.
    const QPdfSelection selection = m_document->getSelectionAtIndex(page, start, between.endIndex() - start + 1);
    return {selection.text(), selection.bounds()};
}

PdfTextSelection PdfEngine::pageTextSelection(int page)
{
    if (!m_loaded || page < 0 || page >= m_pageCount)
        return {};
    QMutexLocker documentLock(&m_queue->documentMutex);
    const QPdfSelection selection = m_document->getAllText(page);
    return {selection.text(), selection.bounds()};
}

int PdfEngine::pendingRenderCount() const { return int(m_posted.size()); }

// Zero and negative limits become 1 KiB. Lowering the limit evicts images at once until the rest
// fits.
void PdfEngine::setCacheLimitKiB(qint64 limit) { m_cache.setMaxCost(std::max<qint64>(1, limit)); }
qint64 PdfEngine::cacheLimitKiB() const { return m_cache.maxCost(); }
qint64 PdfEngine::cacheCostKiB() const { return m_cache.totalCost(); }
