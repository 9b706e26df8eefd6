// PdfReadingHistory: the places a reader left by jumping (outline, search, page number), to go
// back to and forth again, as a browser's history does.
#pragma once

#include <QPointF>

#include <optional>
#include <vector>

// Where the viewport's top left lies: a page and the fraction of it above and beside.
struct ReadingPosition
{
    int page = -1;
    QPointF fraction;
    friend bool operator==(const ReadingPosition&, const ReadingPosition&) = default;
};

class PdfReadingHistory
{
public:
    static constexpr int kHistoryDepth = 100;

    // Remembers the place a jump leaves, and forgets the way forward. A place on no page, or the
    // one remembered last, is not remembered again. Returns whether the history changed.
    bool remember(const ReadingPosition& here);
    bool canGoBack() const { return !m_back.empty(); }
    bool canGoForward() const { return !m_forward.empty(); }
    // The place to return to, with here kept for the way forward; none when there is none.
    std::optional<ReadingPosition> goBack(const ReadingPosition& here);
    // The place to go forth to, with here kept for the way back; none when there is none.
    std::optional<ReadingPosition> goForward(const ReadingPosition& here);
    // Forgets every place. Returns whether there was one.
    bool clear();

private:
    std::vector<ReadingPosition> m_back;    // most recent last
    std::vector<ReadingPosition> m_forward; // most recent last
};
