/*
 * Keeps two stacks of reading positions and moves places between them as the reader goes back and
 * forth. Each step pushes the current place on the opposite stack before popping its target, so
 * the step can be undone. The timeline passes every change through told, which emits changed()
 * once the stacks are updated but before the caller receives the result.
 */
#include "toolkit/pdfviewer/engine/PdfReadingHistory.h"

bool PdfReadingHistory::remember(const ReadingPosition& here)
{
    // A refused place also leaves the way forward intact.
    if (here.page < 0 || (!m_back.empty() && m_back.back() == here))
        return false;
    m_back.push_back(here);
    if (int(m_back.size()) > kHistoryDepth)
        m_back.erase(m_back.begin());
    m_forward.clear();
    return true;
}

std::optional<ReadingPosition> PdfReadingHistory::goBack(const ReadingPosition& here)
{
    if (m_back.empty())
        return std::nullopt;
    m_forward.push_back(here);
    const ReadingPosition target = m_back.back();
    m_back.pop_back();
    return target;
}

std::optional<ReadingPosition> PdfReadingHistory::goForward(const ReadingPosition& here)
{
    if (m_forward.empty())
        return std::nullopt;
    // No trimming is needed: a step keeps the stacks' combined size, which remember limits to
    // kHistoryDepth.
    m_back.push_back(here);
    const ReadingPosition target = m_forward.back();
    m_forward.pop_back();
    return target;
}

bool PdfReadingHistory::clear()
{
    const bool had = !m_back.empty() || !m_forward.empty();
    m_back.clear();
    m_forward.clear();
    return had;
}

bool PdfReadingTimeline::told(bool changedNow)
{
    if (changedNow)
        Q_EMIT changed();
    return changedNow;
}

std::optional<ReadingPosition> PdfReadingTimeline::told(std::optional<ReadingPosition> target)
{
    // has_value() selects the bool overload, so this does not call itself.
    told(target.has_value());
    return target;
}

bool PdfReadingTimeline::remember(const ReadingPosition& here)
{
    return told(m_places.remember(here));
}

std::optional<ReadingPosition> PdfReadingTimeline::goBack(const ReadingPosition& here)
{
    return told(m_places.goBack(here));
}

std::optional<ReadingPosition> PdfReadingTimeline::goForward(const ReadingPosition& here)
{
    return told(m_places.goForward(here));
}

bool PdfReadingTimeline::clear()
{
    return told(m_places.clear());
}
