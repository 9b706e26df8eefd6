/*
 * Finds a query's matches in the engine's page texts and keeps them per page, with one flat list
 * once the last page is searched. A new query or document clears the old results, asks the engine
 * for texts and starts a timer. When it fires, or earlier if a page's matches are asked for, the
 * pages with known text are searched; the others follow as their texts arrive. Listeners may
 * restart the search from within a signal, so a generation number tells a running search that its
 * results are gone.
 */
#include "toolkit/pdfviewer/engine/PdfSearchModel.h"

#include "toolkit/pdfviewer/engine/PdfEngine.h"

#include <QTimer>

#include <algorithm>
#include <utility>

PdfSearchModel::PdfSearchModel(PdfEngine* engine, QObject* parent)
    : QObject(parent), m_engine(engine), m_searchTimer(new QTimer(this))
{
    // With no interval the search runs from the event loop, so several query changes in a row end
    // in one search, for the last of them.
    m_searchTimer->setSingleShot(true);
    m_searchTimer->setInterval(0);
    connect(m_searchTimer, &QTimer::timeout, this, &PdfSearchModel::searchKnownPages);
    // A new document is shown from its start, so its texts are wanted from there.
    connect(m_engine, &PdfEngine::documentChanged, this, [this] { restart(0); });
    connect(m_engine, &PdfEngine::pageTextReady, this, [this](int page) {
        // Until the query's search begins, pages that arrive wait to be searched with the others.
        const quint64 generation = m_generation;
        if (m_prepared && searchPage(page) && generation == m_generation)
            Q_EMIT pageSearched(page);
    });
}

void PdfSearchModel::setQuery(const QString& query, PdfFindOptions options, int textsFrom)
{
    m_query = query;
    m_options = options;
    restart(textsFrom);
}

bool PdfSearchModel::isActive() const
{
    return m_engine->pageCount() > 0 && !PdfTextFinder::normalizeQuery(m_query, true).isEmpty();
}

void PdfSearchModel::reset()
{
    m_searchTimer->stop();
    ++m_generation;
    m_prepared = false;
    m_needle.clear();
    m_pageMatches.clear();
    m_pageSearched.clear();
    m_pagesSearched = 0;
    m_matchCount = 0;
    m_hits.clear();
    m_allFound = false;
}

void PdfSearchModel::restart(int textsFrom)
{
    // Comes before the check, so that an empty query also drops the old matches and ends a search
    // still running.
    reset();
    if (!isActive())
        return;
    // The texts are wanted soon. The engine asks only for those it does not know yet.
    m_engine->requestTexts(textsFrom);
    m_searchTimer->start();
}

void PdfSearchModel::searchKnownPages()
{
    // matchesOn() can get here before the timer fires; the timeout would then have nothing left to
    // do.
    m_searchTimer->stop();
    if (m_prepared)
        return;
    const int count = m_engine->pageCount();
    m_needle = PdfTextFinder::normalizeQuery(m_query, m_options.caseSensitive);
    if (m_needle.isEmpty() || count == 0)
        return;
    m_prepared = true;
    m_pageMatches.assign(std::size_t(count), {});
    m_pageSearched.assign(std::size_t(count), false);
    // A listener may change the query meanwhile; then this search ends.
    const quint64 generation = m_generation;
    for (int page = 0; page < count && generation == m_generation; ++page) {
        if (searchPage(page) && generation == m_generation)
            Q_EMIT pageSearched(page);
    }
}

bool PdfSearchModel::searchPage(int page)
{
    // A page counts once: a repeated text signal must not add its matches to the totals again. A
    // page without text stays unsearched until its text arrives.
    if (!m_prepared || page < 0 || page >= int(m_pageSearched.size()) || m_pageSearched[std::size_t(page)]
        || !m_engine->hasPageText(page))
        return false;
    QList<PdfTextMatch>& matches = m_pageMatches[std::size_t(page)];
    matches = PdfTextFinder::findAll(m_engine->searchText(page), m_needle, m_options);
    m_pageSearched[std::size_t(page)] = true;
    ++m_pagesSearched;
    m_matchCount += int(matches.size());
    if (m_pagesSearched < int(m_pageSearched.size()))
        return true;
    // Reached once per search, with the last page. Pages may be searched in any order, so the flat
    // list is built only now, in page order.
    m_hits.reserve(std::size_t(m_matchCount));
    for (int p = 0; p < int(m_pageMatches.size()); ++p) {
        for (const PdfTextMatch& match : std::as_const(m_pageMatches[std::size_t(p)]))
            m_hits.push_back({p, match});
    }
    m_allFound = true;
    Q_EMIT allMatchesFound(m_matchCount);
    return true;
}

// May run the pending search and so emit its signals before returning. The reference holds only
// until the next reset.
const QList<PdfTextMatch>& PdfSearchModel::matchesOn(int page)
{
    static const QList<PdfTextMatch> none;
    searchKnownPages();
    if (!m_prepared || page < 0 || page >= int(m_pageMatches.size()))
        return none;
    return m_pageMatches[std::size_t(page)];
}

bool PdfSearchModel::isMatch(int page, int start, int length) const
{
    if (!m_prepared || page < 0 || page >= int(m_pageMatches.size()))
        return false;
    const QList<PdfTextMatch>& matches = m_pageMatches[std::size_t(page)];
    // The binary search relies on the page's matches being ordered by start.
    const auto it = std::lower_bound(matches.begin(), matches.end(), start,
                                     [](const PdfTextMatch& match, int at) { return match.start < at; });
    return it != matches.end() && it->start == start && it->length == length;
}

// The match's place in the whole document, from 0. With 2, 0 and 3 matches on pages 0 to 2, the
// second match on page 2 gives 2 + 0 + 1 = 3.
int PdfSearchModel::matchIndex(int page, int start) const
{
    if (!m_prepared || page < 0 || page >= int(m_pageMatches.size()))
        return -1;
    int before = 0;
    for (int p = 0; p <= page; ++p) {
        // An unsearched page up to this one could still add matches before it, so the index is not
        // known yet.
        if (!m_pageSearched[std::size_t(p)])
            return -1;
        if (p < page)
            before += int(m_pageMatches[std::size_t(p)].size());
    }
    const QList<PdfTextMatch>& matches = m_pageMatches[std::size_t(page)];
    const auto it = std::lower_bound(matches.begin(), matches.end(), start,
                                     [](const PdfTextMatch& match, int at) { return match.start < at; });
    if (it == matches.end() || it->start != start)
        return -1;
    return before + int(it - matches.begin());
}
