// PdfReadingHistory: the places a reader left by jumping (outline, search, page number), to go
// back to and forth again, as a browser's history does.
#pragma once

#include <QObject>
#include <QPointF>
#include <QString>

#include <optional>
#include <vector>

// Where the viewport's top left lies: a page and the fraction of it above and beside, in a
// document (its file name), so that one history can lead from one document to another.
struct ReadingPosition
{
    int page = -1;
    QPointF fraction;
    QString document;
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

// A reading history that page views follow: each view has one of its own, or several views,
// each on a document of its own, share one, so that going back leads across their documents in
// the order the reader saw them. A place in another document than the asking view's is handed to
// whoever shows the documents (placeRequested).
class PdfReadingTimeline : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // As PdfReadingHistory's; each change is told by changed().
    bool remember(const ReadingPosition& here);
    bool canGoBack() const { return m_places.canGoBack(); }
    bool canGoForward() const { return m_places.canGoForward(); }
    std::optional<ReadingPosition> goBack(const ReadingPosition& here);
    std::optional<ReadingPosition> goForward(const ReadingPosition& here);
    bool clear();

    // Asks for the place to be shown, in a document the asking view does not show.
    void requestPlace(const ReadingPosition& place) { Q_EMIT placeRequested(place); }

Q_SIGNALS:
    void changed();
    void placeRequested(const ReadingPosition& place);

private:
    bool told(bool changedNow);
    std::optional<ReadingPosition> told(std::optional<ReadingPosition> target);

    PdfReadingHistory m_places;
};
