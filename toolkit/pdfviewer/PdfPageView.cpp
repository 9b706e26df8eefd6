/*
 * Draws a document's pages in a scroll area and turns mouse, wheel and key input into scrolling,
 * zooming, text selection and link jumps. The engine gives the page sizes, m_layout places them at
 * a zoom, and the scroll bars' values are the origin that viewport positions are reckoned from.
 * Changes of zoom, size or scroll value end in scheduleRequests(), which gathers them into one
 * sendRequests(); when the engine reports a rendered page, that page is repainted from the
 * engine's cache. A fit or place that needs the viewport's real size waits in m_fitPending or
 * m_pendingPlace until the view is visible.
 */
#include "toolkit/pdfviewer/PdfPageView.h"

#include "toolkit/TextLookup.h"
#include "toolkit/pdfviewer/PdfNightReading.h"
#include "toolkit/pdfviewer/engine/PdfDocumentLinks.h"
#include "toolkit/pdfviewer/engine/PdfEngine.h"
#include "toolkit/pdfviewer/engine/PdfReadingText.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>

#include <QKeyEvent>
#include <QPainter>
#include <QRegion>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QTransform>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace {

// In device-independent pixels. Qt multiplies it by the wheel's lines per notch, so at the usual
// three lines a notch scrolls 120 pixels.
constexpr int kSingleStep = 40;
constexpr qreal kWheelZoomStep = 1.2; // per notch of the wheel

// Plain text made on first request, and kept.
class LazyTextMimeData : public QMimeData
{
public:
    explicit LazyTextMimeData(std::function<QString()> make) : m_make(std::move(make)) {}

    // Announces the format without making the text, so a program that only asks what is on offer
    // costs nothing.
    QStringList formats() const override { return {QStringLiteral("text/plain")}; }
    bool hasFormat(const QString& mimeType) const override { return mimeType == u"text/plain"; }

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override
    {
        Q_UNUSED(type); // QMimeData converts the text to what is asked for
        if (mimeType != u"text/plain")
            return {};
        // Runs at most once: clearing m_make also lets go of what it captured. The test is on
        // m_make, not on the text, so an empty result is kept as well and not made again.
        if (m_make) {
            m_text = m_make();
            m_make = nullptr;
        }
        return m_text;
    }

private:
    // Both are mutable because QMimeData asks for its data through a const method, and the text is
    // made only there.
    mutable std::function<QString()> m_make;
    mutable QString m_text;
};


} // namespace

// m_history is never null: it starts as the view's own timeline, and setSharedHistory() falls back
// to that one when given null. The links and the own timeline are children of the view and go with
// it.
PdfPageView::PdfPageView(PdfEngine* engine, QWidget* parent)
    : QAbstractScrollArea(parent), m_engine(engine), m_links(new PdfDocumentLinks(engine, this)),
      m_ownHistory(new PdfReadingTimeline(this)), m_history(m_ownHistory)
{
    connect(m_history, &PdfReadingTimeline::changed, this, &PdfPageView::historyChanged);
    setObjectName(QStringLiteral("PageView"));
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The background is painted here (or left to the parent), never by the viewport itself.
    viewport()->setAutoFillBackground(false);
    // The select tool: dragging over the pages selects their text.
    viewport()->setCursor(Qt::IBeamCursor);
    // The cursor and tooltip follow the links under the mouse.
    viewport()->setMouseTracking(true);
    // The links' list has been replaced, so a press on an old link must not count as a click on a
    // new one. The mouse may be resting over a link that has just appeared, hence the look at the
    // cursor without waiting for a move.
    connect(m_links, &PdfDocumentLinks::linksChanged, this, [this] {
        m_pressedLink.reset();
        updateLinkHover(viewport()->mapFromGlobal(QCursor::pos()));
    });
    connect(m_engine, &PdfEngine::documentChanged, this, &PdfPageView::onDocumentChanged);
    // A function and not a value, so the fit is taken from the viewport as it is when the engine
    // asks.
    m_engine->setFirstPageGuess([this] { return firstPageFit(); });
    connect(this, &PdfPageView::selectionChanged, this, &PdfPageView::offerPrimarySelection);
    connect(m_engine, &PdfEngine::pageSizesChanged, this, &PdfPageView::onPageSizesChanged);
    connect(m_engine, &PdfEngine::pageRendered, this, [this](int page) {
        if (pageRect(page).intersects(viewport()->rect()))
            viewport()->update(pageRect(page));
    });
}

// An invalid colour leaves the area around the pages unpainted, so what lies beneath the viewport
// shows there.
void PdfPageView::setBackground(const QColor& color)
{
    m_background = color;
    // With a colour of its own the viewport paints every pixel, so Qt need not paint the widgets
    // beneath it first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent, m_background.isValid());
    viewport()->update();
}

// Gives a function that foretells the pixel size of the new document's first page at fit-to-width,
// so the page can be rendered before this view has laid the document out. An empty function means
// that no guess can be made.
PdfFirstPageFit PdfPageView::firstPageFit() const
{
    // Before the first showing the viewport has no dependable size, and a document that opens at a
    // restored place may need another page or zoom than this guess.
    if (!m_shownOnce || !m_nextOpensAtStart)
        return {};
    // As applyFitWidth will fit the new document, with its sizes estimated from its first page;
    // copies only, for the worker.
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
    // The width as it would be without a scroll bar: a viewport of 983 beside a visible bar of 17
    // counts as 1000. fitWidthZoom() gets the bar's extent separately.
    const int fullWidth = viewport()->width() + (verticalScrollBar()->isVisibleTo(this) ? extent : 0);
    const int height = viewport()->height();
    const int barExtent = verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff ? extent : 0;
    const qreal ratio = viewport()->devicePixelRatioF();
    // The lambda is mutable because it lays out its own copy of the layout, twice: first at zoom 1
    // to find the fitting zoom, then at that zoom to read the page's size. m_layout itself is not
    // touched.
    return [layout = m_layout, fullWidth, height, barExtent, ratio](QSizeF first, int pageCount) mutable -> QSize {
        const QList<QSizeF> sizes(pageCount, first);
        layout.layOut(sizes, 1.0);
        const std::optional<qreal> zoom = layout.fitWidthZoom(fullWidth, height, barExtent);
        if (!zoom)
            return {};
        layout.layOut(sizes, *zoom);
        const QSize size = layout.pageSize(0);
        // Rounded as in pixelSizeFor(): 801 at a ratio of 1.5 is 1201.5 and becomes 1202 in both.
        // A size off by one pixel would not match the one the view asks the engine for later.
        return QSize(int(std::lround(size.width() * ratio)), int(std::lround(size.height() * ratio)));
    };
}

void PdfPageView::onDocumentChanged()
{
    // A place to come is given right after the document arrives: the pages are asked for then.
    const bool placeToCome = !m_nextOpensAtStart;
    // The flag holds for one loaded document. A change that only unloads leaves it alone, so it
    // still reaches the document that comes next.
    if (m_engine->isLoaded())
        m_nextOpensAtStart = true;
    // While the fit is pending sendRequests() sends nothing, so no page is rendered at the zoom
    // left over from the document before.
    m_fitPending = m_engine->isLoaded();
    m_zoomMode = m_engine->isLoaded() ? ZoomMode::FitWidth : ZoomMode::Factor;
    m_pendingPlace.reset();
    m_pageLevelRefit = -1;
    m_firstPaintPending = m_engine->isLoaded();
    m_highlightPage = -1;
    m_highlight.clear();
    m_matchMarks.clear();
    m_selectionFrom = m_selectionTo = {};
    m_selectedAll = false;
    m_dragging = false;
    // The kept selections are looked up by page number alone, so those of the old document would
    // pass for the new one's.
    m_selectionPages.clear();
    // A shared history keeps the places of every document the reader saw.
    if (m_history == m_ownHistory)
        m_history->clear();
    else
        Q_EMIT historyChanged(); // whether it can be walked follows the document
    // Laid out at the old zoom first: the scroll ranges and applyFitWidth() below both work from a
    // layout of the new document's pages.
    relayout(zoomFactor());
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    // In a hidden view the fit stays pending, and showEvent() does it.
    if (m_fitPending && isVisible())
        applyFitWidth();
    // The first page goes to the worker now, not after the next event-loop turn.
    if (placeToCome)
        scheduleRequests();
    else
        sendRequests();
    viewport()->update();
}

// Maps points of the upright page to pixels of the whole laid-out content, before scrolling.
// QTransform applies the step added last to a point first, so a point is turned about the page's
// origin, moved back into positive coordinates, scaled, and then set at the page's place.
QTransform PdfPageView::contentTransform(int page) const
{
    const QRect rect = contentRect(page);
    const QSizeF points = m_engine->pageSize(page);
    const int rotation = m_engine->pageRotation(page);
    QTransform transform;
    // Without a rectangle or a size there is nothing to scale by, and the division below could be
    // by zero; the result is then the identity.
    if (rect.isNull() || points.isEmpty())
        return transform;
    // A quarter turn swaps the sides: a page of 600 by 800 points turned by 90 and shown 1200
    // pixels wide has the scale 1200 / 800 = 1.5. Its upper left corner then maps to (0, 0), moves
    // to (800, 0) and lands 1200 pixels to the right, in the upper right corner.
    const qreal scale = rect.width() / (rotation % 180 ? points.height() : points.width());
    transform.translate(rect.left(), rect.top());
    transform.scale(scale, scale);
    switch (rotation) {
    case 90: transform.translate(points.height(), 0); break;
    case 180: transform.translate(points.width(), points.height()); break;
    case 270: transform.translate(0, points.width()); break;
    default: break;
    }
    transform.rotate(rotation);
    return transform;
}

// From page points to viewport pixels. It holds only for the scroll values of the moment, so it
// has to be asked for again after a scroll.
QTransform PdfPageView::pageTransform(int page) const
{
    return contentTransform(page) * QTransform::fromTranslate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
}

// Shows the page with the location, in page points, at the viewport's upper left corner as far as
// the scroll ranges allow. A negative coordinate means that it was not given.
void PdfPageView::goToPage(int page, QPointF location)
{
    // Checked before the history is touched, so a jump to a page that does not exist leaves no
    // step behind.
    if (page < 0 || page >= m_layout.pageCount())
        return;
    // Has to come before the scroll bars move, or the history would hold the place jumped to and
    // not the one left.
    rememberPosition();
    const QRect rect = contentRect(page);
    // The location is a point of the upright page; on a turned page both of its coordinates count.
    const bool turned = m_engine->pageRotation(page) != 0;
    // Coordinates not given are mapped as 0, to have a valid point; hasY and hasX decide whether
    // the result is used.
    const QPointF at = contentTransform(page).map(QPointF(std::max(0.0, location.x()), std::max(0.0, location.y())));
    const bool hasY = location.y() >= 0 || (turned && location.x() >= 0);
    const bool hasX = location.x() >= 0 || (turned && location.y() >= 0);
    // Without a height the page's top is shown with its margin above it. Without a sideways place
    // the horizontal position stays as it is.
    verticalScrollBar()->setValue(hasY ? int(std::lround(at.y())) : rect.top() - kPageMargin);
    if (hasX)
        horizontalScrollBar()->setValue(int(std::lround(at.x())));
}

// The place at the viewport's upper left corner, as a page and a fraction of its size, so it stays
// right at another zoom. The fraction may lie outside 0 to 1 when that corner is beside or below
// the page.
ReadingPosition PdfPageView::readingPosition() const
{
    ReadingPosition position;
    position.page = pageAt(QPointF(0, 0), &position.fraction);
    position.document = m_engine->fileName();
    return position;
}

// Scrolls without a step in the history. With a page that starts at 1000 and is 800 high, a
// fraction of 0.25 scrolls to 1200. A page the document does not have is ignored; the document's
// name is not compared here, as arriveAt() does that.
void PdfPageView::restore(const ReadingPosition& position)
{
    const QRect rect = contentRect(position.page);
    if (rect.isNull())
        return;
    horizontalScrollBar()->setValue(int(std::lround(rect.left() + position.fraction.x() * rect.width())));
    verticalScrollBar()->setValue(int(std::lround(rect.top() + position.fraction.y() * rect.height())));
}

// Like readingPosition(), but a corner in the gap between two pages is told by the page below it.
// The last page has no page below, so there the plain position stays.
ReadingPosition PdfPageView::topPosition() const
{
    ReadingPosition position = readingPosition();
    if (position.page < 0 || position.page + 1 >= m_layout.pageCount() || position.fraction.y() < 1.0)
        return position;
    // Below the page's bottom: in the gap above the next one.
    const QRect next = contentRect(position.page + 1);
    if (next.isEmpty())
        return position;
    const QPoint origin(horizontalScrollBar()->value(), verticalScrollBar()->value());
    position.page += 1;
    // Negative in the gap: with the next page starting at 1000, 800 high, and the view at 992, the
    // height is -8 / 800 = -0.01. restore() turns that back into 992.
    position.fraction = QPointF(qreal(origin.x() - next.left()) / next.width(), qreal(origin.y() - next.top()) / next.height());
    return position;
}

// A place that still waits for the view to be shown is answered as if it were in force, so callers
// see the mode that was asked for.
PdfPageView::ZoomMode PdfPageView::zoomMode() const
{
    return m_pendingPlace ? m_pendingPlace->zoomMode : m_zoomMode;
}

// Asked while hidden, it gives back the place that was set and not yet applied, so a view that was
// never shown does not lose it.
PdfPageView::Place PdfPageView::place() const
{
    if (m_pendingPlace)
        return *m_pendingPlace;
    return {m_zoomMode, zoomFactor(), topPosition()};
}

void PdfPageView::setPlace(const Place& place)
{
    if (!m_engine->isLoaded() || m_layout.pageCount() == 0)
        return;
    Place clamped = place;
    if (clamped.position.page >= m_layout.pageCount()) {
        // A shorter document than the one the place was left in.
        clamped.position.page = m_layout.pageCount() - 1;
        // The fraction belonged to a page that is not there, so the last page is shown from its
        // top.
        clamped.position.fraction.setY(0);
    }
    clamped.position.page = std::max(0, clamped.position.page);
    // Hidden, the viewport may not have its size yet: a fit would fit the wrong one.
    if (!isVisible()) {
        // A later setPlace() in a view still hidden replaces the one that waits;
        // onDocumentChanged() drops it.
        m_pendingPlace = clamped;
        return;
    }
    applyPlace(clamped);
}

void PdfPageView::applyPlace(const Place& place)
{
    m_pendingPlace.reset();
    switch (place.zoomMode) {
    case ZoomMode::FitWidth: fitWidth(); break;
    case ZoomMode::PageLevel:
        zoomPageToLevel(place.position.page);
        // If the page's size is still an estimate, the page is noted, so that onPageSizesChanged()
        // can fit it again once the real size comes.
        m_pageLevelRefit = m_engine->isPageSizeKnown(place.position.page) ? -1 : place.position.page;
        m_pageLevelFittedSize = m_engine->displaySize(place.position.page);
        break;
    case ZoomMode::Factor: setZoomFactor(place.zoom); break;
    }
    // After the zoom, since the fraction is turned into pixels of the layout made for that zoom,
    // and fitting a page has moved the scroll bars itself.
    restore(place.position);
    scheduleRequests();
}

void PdfPageView::rememberPosition()
{
    if (!m_engine->isLoaded() || m_layout.pageCount() == 0)
        return;
    m_history->remember(readingPosition());
}

// A shared timeline may hold places while this view shows no document, so the engine is asked too.
bool PdfPageView::canGoBack() const
{
    return m_engine->isLoaded() && m_history->canGoBack();
}

bool PdfPageView::canGoForward() const
{
    return m_engine->isLoaded() && m_history->canGoForward();
}

// Hands the timeline the place being left together with the request, so it is known for the way
// forward.
void PdfPageView::goBack()
{
    if (canGoBack())
        arriveAt(m_history->goBack(readingPosition()));
}

void PdfPageView::goForward()
{
    if (canGoForward())
        arriveAt(m_history->goForward(readingPosition()));
}

// The view scrolls only within the document it shows. A place in another one goes to the timeline
// as a request, and nothing moves here.
void PdfPageView::arriveAt(const std::optional<ReadingPosition>& target)
{
    if (!target)
        return;
    if (target->document == m_engine->fileName())
        restore(*target);
    else
        m_history->requestPlace(*target);
}

void PdfPageView::showReadingPosition(const ReadingPosition& position)
{
    restore(position);
}

// Changes the timeline that jumps are recorded in; null returns to the view's own. Places already
// recorded are not carried from one to the other.
void PdfPageView::setSharedHistory(PdfReadingTimeline* history)
{
    PdfReadingTimeline* next = history ? history : m_ownHistory;
    if (next == m_history)
        return;
    // Drops the destroyed connection along with the changed one, so the end of a timeline no
    // longer in use cannot replace the current one.
    disconnect(m_history, nullptr, this, nullptr);
    m_history = next;
    connect(m_history, &PdfReadingTimeline::changed, this, &PdfPageView::historyChanged);
    // Its owner may go first: the view keeps working on a history of its own.
    if (m_history != m_ownHistory)
        connect(m_history, &QObject::destroyed, this, [this] { setSharedHistory(nullptr); });
    Q_EMIT historyChanged();
}

// The page a third of the way down, where the eye rests, and not the one whose last lines are
// still at the top: in a viewport 900 high the page at 300 counts. Without pages it is -1.
int PdfPageView::currentPage() const
{
    if (m_layout.pageCount() == 0)
        return -1;
    return pageAt(QPointF(0, viewport()->height() / 3.0));
}

// Runs at each scroll and layout, so the signal is sent only when the page has changed.
void PdfPageView::updateCurrentPage()
{
    const int page = currentPage();
    if (page != m_currentPage) {
        m_currentPage = page;
        Q_EMIT currentPageChanged(page);
    }
}

// Marks the current match and scrolls to it when it is not wholly in view; a mark in view leaves
// the pages still. Empty bounds take the mark away. No step in the history is made here.
void PdfPageView::setHighlight(int page, const QList<QPolygonF>& bounds)
{
    m_highlightPage = bounds.isEmpty() ? -1 : page;
    m_highlight = bounds;
    const QRect mark = highlightRect();
    // In a viewport 900 high, a mark whose top is 1500 below the upper edge moves the scroll value
    // by 1500 - 300 = 1200, which leaves it 300 down.
    if (!mark.isEmpty() && !viewport()->rect().contains(mark)) {
        // Bring it to a third of the way down, and sideways only as far as needed.
        verticalScrollBar()->setValue(verticalScrollBar()->value() + mark.top() - viewport()->height() / 3);
        QScrollBar* horizontal = horizontalScrollBar();
        // The sideways values were taken before the vertical scroll, which does not change them. A
        // mark wider than the viewport is centred too, so both its ends may stay out of view.
        if (mark.left() < 0 || mark.right() > viewport()->width())
            horizontal->setValue(horizontal->value() + mark.center().x() - viewport()->width() / 2);
    }
    viewport()->update();
}

QRect PdfPageView::highlightRect() const
{
    if (m_highlightPage < 0 || m_highlightPage >= m_layout.pageCount())
        return {};
    // contentTransform() gives the identity for a page without a size, and the mark's points would
    // then be taken for pixels.
    if (m_engine->pageSize(m_highlightPage).isEmpty())
        return {};
    QRectF united;
    for (const QPolygonF& polygon : m_highlight)
        united |= polygon.boundingRect();
    return pageTransform(m_highlightPage).mapRect(united).toAlignedRect();
}

void PdfPageView::addMatchMark(int page, const QList<QPolygonF>& bounds)
{
    if (page < 0 || page >= m_layout.pageCount() || bounds.isEmpty())
        return;
    // The polygons of one match stay together as one entry, since a match that runs over a line's
    // end has several; matchMarkRects() gives one rectangle for each entry.
    m_matchMarks[page].append(bounds);
    if (pageRect(page).intersects(viewport()->rect()))
        viewport()->update(pageRect(page));
}

void PdfPageView::clearMatchMarks()
{
    if (m_matchMarks.isEmpty())
        return;
    m_matchMarks.clear();
    viewport()->update();
}

// Only the marks on pages in view, in viewport coordinates, so the result is out of date after a
// scroll.
QList<QRect> PdfPageView::matchMarkRects() const
{
    QList<QRect> rects;
    for (int page : visiblePages()) {
        const QSizeF points = m_engine->pageSize(page);
        if (points.isEmpty())
            continue;
        for (const QList<QPolygonF>& match : m_matchMarks.value(page)) {
            QRectF united;
            for (const QPolygonF& polygon : match)
                united |= polygon.boundingRect();
            rects.append(pageTransform(page).mapRect(united).toAlignedRect());
        }
    }
    return rects;
}

// A press alone sets both ends to the same point and counts as no selection. Two ends that differ
// count even if no text lies between them; hasSelectedText() tells that apart.
bool PdfPageView::hasSelection() const
{
    if (!m_engine->isLoaded())
        return false;
    if (m_selectedAll)
        return m_engine->pageCount() > 0;
    return m_selectionFrom.page >= 0 && m_selectionTo.page >= 0
           && (m_selectionFrom.page != m_selectionTo.page || m_selectionFrom.point != m_selectionTo.point);
}

// May read the text of the pages selected, so it costs more than hasSelection(). A selection of
// the whole document counts without its text being read.
bool PdfPageView::hasSelectedText()
{
    return hasSelection() && (m_selectedAll || !selectedText().isEmpty());
}

// Runs at each press of the select tool, so the signal and the repaint come only when there was
// something selected.
void PdfPageView::clearSelection()
{
    const bool had = hasSelection();
    m_selectionFrom = m_selectionTo = {};
    m_selectedAll = false;
    m_selectionPages.clear();
    if (had) {
        viewport()->update();
        Q_EMIT selectionChanged();
    }
}

void PdfPageView::selectAll()
{
    if (!m_engine->isLoaded() || m_engine->pageCount() == 0)
        return;
    m_selectedAll = true;
    // Cleared before the signal: offerPrimarySelection() answers it and does nothing while a drag
    // goes on. Further moves of a button still held then leave the selection alone.
    m_dragging = false;
    m_selectionPages.clear();
    viewport()->update();
    Q_EMIT selectionChanged();
}

// The epoch ties the copy to the document it was made in, so a later use can tell that the pages
// have changed.
PdfPageView::Selection PdfPageView::currentSelection() const
{
    return {m_selectionFrom, m_selectionTo, m_selectedAll, m_engine->epoch()};
}

// The part of a selection on one page. From page 3 to page 5, page 4 gives its whole text, page 3
// runs from the start point to its last character, and page 5 from its first character to the end
// point.
PdfTextSelection PdfPageView::pageSelection(const Selection& selection, int page)
{
    if (selection.epoch != m_engine->epoch())
        return {};
    SelectionEnd from = selection.from;
    SelectionEnd to = selection.to;
    // A drag upwards ends before it started. The ends are put in reading order on copies, so the
    // selection itself keeps its starting point while the drag goes on.
    if (from.page > to.page || (from.page == to.page && from.point.y() > to.point.y()))
        std::swap(from, to);
    if (selection.all || (page > from.page && page < to.page))
        return m_engine->pageTextSelection(page);
    if (page != from.page && page != to.page)
        return {};
    // On the first and last page the selection runs to the page's last and from its first
    // character; pdfium wants points near characters, so those come from the page's text.
    QPointF start = from.point;
    QPointF end = to.point;
    if (from.page != to.page) {
        const PdfTextSelection whole = m_engine->pageTextSelection(page);
        if (!whole.bounds.isEmpty()) {
            const QRectF first = whole.bounds.first().boundingRect();
            const QRectF last = whole.bounds.last().boundingRect();
            if (page == from.page)
                end = QPointF(last.right() - 0.5, last.center().y());
            else
                start = QPointF(first.left() + 0.5, first.center().y());
        }
    }
    return m_engine->selectText(page, start, end);
}

// Keeps each page's part, since painting, selectionRects() and copying ask for the same ones. The
// reference points into that store, which is emptied by each move of a drag, by clearSelection()
// and by a new document, so it must not be held across those.
const PdfTextSelection& PdfPageView::selectionOn(int page)
{
    auto it = m_selectionPages.find(page);
    if (it != m_selectionPages.end())
        return *it;
    return *m_selectionPages.insert(page, pageSelection(currentSelection(), page));
}

QString PdfPageView::selectedText()
{
    if (!hasSelection())
        return {};
    return textOf(currentSelection());
}

// Also works for a selection that is no longer the current one, as the X selection needs. If the
// document has changed since, the text is empty.
QString PdfPageView::textOf(const Selection& selection)
{
    if (selection.epoch != m_engine->epoch() || !m_engine->isLoaded())
        return {};
    // The kept parts belong to the current selection only. An older one is worked out afresh, page
    // by page, and leaves them as they are.
    const bool current = selection == currentSelection();
    int first = 0;
    int last = m_engine->pageCount() - 1;
    if (!selection.all) {
        // The ends may be in either order, and the range is held within the document's pages.
        first = std::max(0, std::min(selection.from.page, selection.to.page));
        last = std::min(last, std::max(selection.from.page, selection.to.page));
    }
    // Pages are parts of one text: a paragraph may go on over a page's end.
    QList<PdfTextLine> lines;
    for (int page = first; page <= last; ++page) {
        QList<PdfTextLine> pageLines = PdfReadingText::lines(current ? selectionOn(page) : pageSelection(selection, page));
        if (pageLines.isEmpty())
            continue;
        // Marks where a later page's lines begin, but not at the start of the whole text: pages
        // without lines before the first text do not count.
        pageLines.first().pageStart = !lines.isEmpty();
        lines += pageLines;
    }
    return PdfReadingText::join(lines);
}

// A selection without text, such as one over a picture, leaves the clipboard as it was.
void PdfPageView::copySelection()
{
    const QString text = selectedText();
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

void PdfPageView::offerPrimarySelection()
{
    // During a drag the selection changes with every move; taking the X selection costs a round
    // trip to the server each time, so it is offered once, when the button is released.
    if (m_dragging)
        return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard->supportsSelection() || !hasSelection())
        return;
    // A whole document's text takes a while: the text is made only when some program asks for
    // it, from the selection as it stood, so it still pastes after the selection was let go
    // (though not once another document is open).
    const QPointer<PdfPageView> view(this);
    const Selection selection = currentSelection();
    // The clipboard takes ownership of the data and may outlive the view, so the view is held by a
    // QPointer; once it is gone the text is empty.
    clipboard->setMimeData(new LazyTextMimeData([view, selection] { return view ? view->textOf(selection) : QString(); }),
                           QClipboard::Selection);
}

// One rectangle for each polygon of the selection on the pages in view, in viewport coordinates.
// Pages out of view are left out, so their text is not read for this.
QList<QRect> PdfPageView::selectionRects()
{
    QList<QRect> rects;
    if (!hasSelection())
        return rects;
    // With everything selected the two ends may be unset or left from an earlier drag, so they are
    // not consulted.
    const int first = m_selectedAll ? 0 : std::min(m_selectionFrom.page, m_selectionTo.page);
    const int last = m_selectedAll ? m_engine->pageCount() - 1 : std::max(m_selectionFrom.page, m_selectionTo.page);
    for (int page : visiblePages()) {
        if (page < first || page > last)
            continue;
        const QTransform transform = pageTransform(page);
        for (const QPolygonF& polygon : selectionOn(page).bounds)
            rects.append(transform.mapRect(polygon.boundingRect()).toAlignedRect());
    }
    return rects;
}

QPointF PdfPageView::pointOnPage(QPointF viewportPos, int* page) const
{
    *page = pageAt(viewportPos);
    if (*page < 0)
        return {};
    const QSizeF points = m_engine->pageSize(*page);
    const QPointF point = pageTransform(*page).inverted().map(viewportPos);
    // A position beside the page is pulled to its edge: 10 points left of the page gives x = 0. So
    // a selection can start or end in the margin around a page.
    return QPointF(std::clamp(point.x(), 0.0, points.width()), std::clamp(point.y(), 0.0, points.height()));
}

// A left press starts up to two things at once: a possible click on a link, and a pan or a text
// selection. Which one was meant is settled at the release.
void PdfPageView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::BackButton || event->button() == Qt::ForwardButton) {
        if (event->button() == Qt::BackButton)
            goBack();
        else
            goForward();
        event->accept();
        return;
    }
    if (event->button() != Qt::LeftButton || !m_engine->isLoaded()) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    // Before the tools part ways, so links can be clicked with the hand tool as well as with the
    // select tool.
    pressLink(event->position());
    if (m_handTool) {
        m_panning = true;
        m_panFrom = event->position();
        viewport()->setCursor(Qt::ClosedHandCursor);
        event->accept();
        return;
    }
    clearSelection();
    SelectionEnd start;
    start.point = pointOnPage(event->position(), &start.page);
    // Both ends at the same point: nothing is selected until the mouse moves.
    m_selectionFrom = m_selectionTo = start;
    // A press that hits no page starts no selection, and the moves after it go to the base class.
    m_dragging = start.page >= 0;
    event->accept();
}

void PdfPageView::mouseMoveEvent(QMouseEvent* event)
{
    // Skipped while panning, or the link cursor would replace the closed hand as links pass under
    // the mouse.
    if (!m_panning)
        updateLinkHover(event->position());
    if (m_panning && (event->buttons() & Qt::LeftButton)) {
        const QPointF delta = event->position() - m_panFrom;
        // Each move scrolls by the distance since the last one, so the start point moves along.
        m_panFrom = event->position();
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - qRound(delta.x()));
        verticalScrollBar()->setValue(verticalScrollBar()->value() - qRound(delta.y()));
        event->accept();
        return;
    }
    if (!m_dragging || !(event->buttons() & Qt::LeftButton)) {
        QAbstractScrollArea::mouseMoveEvent(event);
        return;
    }
    SelectionEnd end;
    end.point = pointOnPage(event->position(), &end.page);
    // Off the pages the selection keeps the last end it had.
    if (end.page < 0)
        return;
    m_selectionTo = end;
    // The end has moved, so the parts kept for the pages no longer fit, not even on pages between
    // the ends, which may now lie outside.
    m_selectionPages.clear();
    viewport()->update();
    Q_EMIT selectionChanged();
    event->accept();
}

void PdfPageView::mouseReleaseEvent(QMouseEvent* event)
{
    // Asked first, and for the left button only, because the question also uses up the pressed
    // link. The pan or drag is ended below in either case.
    const bool clicked = event->button() == Qt::LeftButton && releaseOnPressedLink(event->position());
    if (event->button() == Qt::LeftButton && m_panning) {
        m_panning = false;
        viewport()->setCursor(toolCursor());
        event->accept();
    } else if (event->button() == Qt::LeftButton && m_dragging) {
        // Cleared first, since offerPrimarySelection() does nothing while a drag goes on; this is
        // the one offer of the whole drag.
        m_dragging = false;
        offerPrimarySelection();
        event->accept();
    } else if (!clicked) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    // Followed last, when pan and drag are over: a jump scrolls the pages and clears the
    // selection.
    if (clicked) {
        event->accept();
        int page = -1;
        if (const PdfLink* link = linkAt(event->position(), &page)) {
            const PdfLink followed = *link; // a jump may change the links' list
            activateLink(followed);
        }
    }
    // After a jump, or at the end of a drag, something else may lie under the mouse although it
    // has not moved.
    updateLinkHover(event->position());
}

// The pointer leads into the links' own list and is good only until that list changes; callers
// that act on a link copy it first. The page is reported even where no link is found.
const PdfLink* PdfPageView::linkAt(QPointF viewportPos, int* page) const
{
    const int at = pageAt(viewportPos);
    if (page)
        *page = at;
    // A page without a size has no usable transform from pixels to points.
    if (at < 0 || !m_links->isReady() || m_engine->pageSize(at).isEmpty())
        return nullptr;
    return m_links->linkAt(at, pageTransform(at).inverted().map(viewportPos));
}

QString PdfPageView::linkToolTip(const PdfLink& link) const
{
    if (link.kind == PdfLink::Kind::Web)
        return link.url.toDisplayString();
    // A page without a label is named by its number from 1, so index 4 reads as 5.
    const QString label = m_engine->pageLabel(link.page);
    // The page field's own word ("Seite" in German), with the number the page field shows.
    return cxGetResourceString(u"sdxPDFViewerPageNumberHint", u"Page") + u' '
           + (label.isEmpty() ? QString::number(link.page + 1) : label);
}

Qt::CursorShape PdfPageView::toolCursor() const
{
    return m_handTool ? Qt::OpenHandCursor : Qt::IBeamCursor;
}

void PdfPageView::updateLinkHover(QPointF viewportPos)
{
    // The position may lie outside the viewport when it comes from the global cursor and not from
    // a mouse event.
    const PdfLink* link = viewport()->rect().contains(viewportPos.toPoint()) ? linkAt(viewportPos) : nullptr;
    // While text is being selected the cursor stays the select tool's.
    const bool over = link && !(m_dragging && !m_pressedLink);
    if (over) {
        viewport()->setCursor(Qt::PointingHandCursor);
        viewport()->setToolTip(linkToolTip(*link));
    } else if (m_overLink) {
        // Restored only on leaving a link, so a move over plain text sets neither cursor nor
        // tooltip again.
        viewport()->setCursor(toolCursor());
        viewport()->setToolTip(QString());
    }
    m_overLink = over;
}

// Keeps a copy of the link's rectangle and page, not a pointer, as the list may be replaced before
// the release.
void PdfPageView::pressLink(QPointF viewportPos)
{
    m_pressedLink.reset();
    int page = -1;
    if (const PdfLink* link = linkAt(viewportPos, &page))
        m_pressedLink = PressedLink{page, link->rect, viewportPos};
}

bool PdfPageView::releaseOnPressedLink(QPointF viewportPos)
{
    // Taken and cleared in one step, so one press gives at most one click, whatever the answer.
    const std::optional<PressedLink> pressed = std::exchange(m_pressedLink, std::nullopt);
    if (!pressed)
        return false;
    // Moved farther than a drag starts: the user selected or panned, and meant no click.
    if ((viewportPos - pressed->at).manhattanLength() >= QApplication::startDragDistance())
        return false;
    int page = -1;
    const PdfLink* link = linkAt(viewportPos, &page);
    // Press and release must be on the same link, told by its page and rectangle.
    return link && page == pressed->page && link->rect == pressed->rect;
}

void PdfPageView::activateLink(const PdfLink& link)
{
    if (link.kind == PdfLink::Kind::Web) {
        // Web addresses are handed on by signal and not opened here; those that
        // isOpenableLinkUrl() turns down are dropped without a word.
        if (isOpenableLinkUrl(link.url))
            Q_EMIT linkActivated(link.url);
        return;
    }
    // A click leaves no selection behind it.
    clearSelection();
    goToPage(link.page, link.location);
}

void PdfPageView::onPageSizesChanged()
{
    // Keep the page at the top of the viewport where it is while sizes above it change; in the
    // gap above a page that page, not the one before, whose size may change the gap's place.
    const ReadingPosition top = topPosition();
    relayout(zoomFactor());
    if (top.page >= 0) {
        const QRect rect = contentRect(top.page);
        // The fraction is applied to the page's new rectangle, so sizes that arrive for pages
        // above do not move the text being read.
        verticalScrollBar()->setValue(int(std::lround(rect.top() + top.fraction.y() * rect.height())));
    }
    // Fits again only when the size differs from the one last fitted, not at each batch of sizes.
    if (m_pageLevelRefit >= 0 && m_zoomMode == ZoomMode::PageLevel
        && m_engine->displaySize(m_pageLevelRefit) != m_pageLevelFittedSize) {
        const int page = m_pageLevelRefit;
        m_pageLevelFittedSize = m_engine->displaySize(page);
        zoomPageToLevel(page);
        // zoomPageToLevel() has scrolled to the top of its page, so the reader's place is set
        // again.
        restore(top);
    }
    // The refit ends when the page's real size is known, or when another zoom mode has been chosen
    // meanwhile.
    if (m_pageLevelRefit >= 0 && (m_zoomMode != ZoomMode::PageLevel || m_engine->isPageSizeKnown(m_pageLevelRefit)))
        m_pageLevelRefit = -1;
    scheduleRequests();
    viewport()->update();
}

// Stays in force: resizeEvent() fits again while this mode is set, until another zoom is chosen.
void PdfPageView::fitWidth()
{
    m_zoomMode = ZoomMode::FitWidth;
    applyFitWidth();
}

void PdfPageView::applyFitWidth()
{
    if (m_layout.pageCount() == 0)
        return;
    // From here on sendRequests() may ask for pages. With no pages laid out the fit stays pending.
    m_fitPending = false;
    // The vertical scroll bar that a long document needs narrows the viewport; its layout
    // follows only later, so count it in now.
    const bool barShown = verticalScrollBar()->isVisible();
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
    const int fullWidth = viewport()->width() + (barShown ? extent : 0);
    const int barExtent = verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff ? extent : 0;
    if (const std::optional<qreal> zoom = m_layout.fitWidthZoom(fullWidth, viewport()->height(), barExtent))
        applyZoom(*zoom, QPointF(0, 0));
}

void PdfPageView::zoomIn()
{
    if (!m_engine->isLoaded())
        return;
    // The levels have to be in ascending order: this takes the first one above the current zoom,
    // and zoomOut() walks them backwards. Past the last level nothing happens.
    for (int level : kZoomLevels) {
        const qreal zoom = level / 100.0 * actualSizeZoom();
        // The margin of a thousandth keeps a rounding difference from making the current level
        // count as the next. At 96 dpi a level of 150 is a zoom of 2.0, and from there only zooms
        // above 2.002 count.
        if (zoom > zoomFactor() * 1.001) {
            setZoomFactor(zoom, QPointF(viewport()->rect().center()));
            return;
        }
    }
}

// From a zoom between two levels, as a fit to width often gives, this goes to the nearest level
// below.
void PdfPageView::zoomOut()
{
    if (!m_engine->isLoaded())
        return;
    for (auto it = std::rbegin(kZoomLevels); it != std::rend(kZoomLevels); ++it) {
        const qreal zoom = *it / 100.0 * actualSizeZoom();
        if (zoom < zoomFactor() / 1.001) {
            setZoomFactor(zoom, QPointF(viewport()->rect().center()));
            return;
        }
    }
}

void PdfPageView::zoomActualSize()
{
    if (m_engine->isLoaded())
        setZoomFactor(actualSizeZoom(), QPointF(viewport()->rect().center()));
}

// A zoom of 1 shows one point, a 72nd of an inch, as one pixel. At 96 dpi the actual size is
// therefore 96 / 72 = 1.33, and a page 600 points wide takes 800 pixels.
qreal PdfPageView::actualSizeZoom() const
{
    // Qt's device-independent pixels stand for the screen's logical dots; the device pixel ratio
    // is applied on top, so it does not enter here.
    return viewport()->logicalDpiX() / 72.0;
}

void PdfPageView::zoomToPageLevel()
{
    zoomPageToLevel(currentPage());
}

// Scales so that the given page is shown at page level, and scrolls to its top. Where the layout
// finds no such zoom, everything stays as it is.
void PdfPageView::zoomPageToLevel(int page)
{
    if (!m_engine->isLoaded() || page < 0)
        return;
    // Room for a scroll bar that is not there yet.
    const int barExtent = !verticalScrollBar()->isVisible() && verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff
                              ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar())
                              : 0;
    const std::optional<qreal> zoom = m_layout.pageLevelZoom(page, viewport()->size(), barExtent);
    if (!zoom)
        return;
    setZoomFactor(*zoom);
    // Only after setZoomFactor(), which sets the mode to Factor.
    m_zoomMode = ZoomMode::PageLevel;
    const QRect rect = contentRect(page);
    verticalScrollBar()->setValue(rect.top() - kPageMargin);
    horizontalScrollBar()->setValue(0);
}

// A zoom chosen outright ends any fitting, pending or in force, so a later resize keeps it. The
// anchor, in viewport pixels, is the point that stays in place.
void PdfPageView::setZoomFactor(qreal zoom, QPointF anchor)
{
    m_zoomMode = ZoomMode::Factor;
    m_fitPending = false;
    applyZoom(zoom, anchor);
}

void PdfPageView::applyZoom(qreal zoom, QPointF anchor)
{
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    QPointF fraction;
    // Has to be read before relayout(), while the old layout can still tell what lies under the
    // anchor.
    const int page = pageAt(anchor, &fraction);
    relayout(zoom);
    if (page >= 0) {
        const QRect rect = contentRect(page);
        const qreal x = rect.left() + fraction.x() * rect.width() - anchor.x();
        // Puts the same spot of the page under the anchor again. A spot a quarter down its page,
        // anchored at 300, on a page that now starts at 2000 and is 1600 high, scrolls to 2000 +
        // 400 - 300 = 2100.
        const qreal y = rect.top() + fraction.y() * rect.height() - anchor.y();
        horizontalScrollBar()->setValue(int(std::lround(x)));
        verticalScrollBar()->setValue(int(std::lround(y)));
    }
    scheduleRequests();
    viewport()->update();
}

// Lays out all pages at the zoom. It does not keep the reader's place; callers note it before and
// set it again after.
void PdfPageView::relayout(qreal zoom)
{
    const int count = m_engine->pageCount();
    QList<QSizeF> sizes;
    sizes.reserve(count);
    for (int page = 0; page < count; ++page)
        sizes.append(m_engine->displaySize(page));
    m_layout.layOut(sizes, zoom);
    // The ranges come before the current page, as a shorter range can pull the scroll value back
    // and so change which page is shown.
    updateScrollBars();
    updateCurrentPage();
    Q_EMIT viewMoved();
}

void PdfPageView::updateScrollBars()
{
    const QSize area = viewport()->size();
    // The last value shows the content's end at the viewport's bottom: 5000 high in a viewport of
    // 900 gives 4100. Content that fits gives 0, and the bar is hidden as not needed.
    verticalScrollBar()->setRange(0, std::max(0, m_layout.contentHeight() - area.height()));
    verticalScrollBar()->setPageStep(area.height());
    verticalScrollBar()->setSingleStep(kSingleStep);
    horizontalScrollBar()->setRange(0, std::max(0, m_layout.contentWidth() - area.width()));
    horizontalScrollBar()->setPageStep(area.width());
    horizontalScrollBar()->setSingleStep(kSingleStep);
}

int PdfPageView::centringWidth() const
{
    // Narrower pages are centred in the wider of viewport and content. A vertical scroll bar
    // that is needed but not laid out yet is counted in, so pages do not jump sideways when it comes.
    int area = viewport()->width();
    // For example 1000 wide with a bar of 17 still to come is reckoned as 983, the width it will
    // have once the bar is there.
    if (m_layout.contentHeight() > viewport()->height() && !verticalScrollBar()->isVisible()
        && verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        area -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
    return area;
}

// In content coordinates, before scrolling; pageRect() gives the same rectangle in the viewport.
QRect PdfPageView::contentRect(int page) const
{
    return m_layout.contentRect(page, centringWidth());
}

QRect PdfPageView::pageRect(int page) const
{
    return contentRect(page).translated(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
}

int PdfPageView::pageAt(QPointF viewportPos, QPointF* fraction) const
{
    const QPoint origin(horizontalScrollBar()->value(), verticalScrollBar()->value());
    // The centring width is worked out only when a fraction is wanted; without one the layout is
    // given 0.
    return m_layout.pageAt(viewportPos, origin, fraction ? centringWidth() : 0, fraction);
}

QList<int> PdfPageView::visiblePages() const
{
    const QPoint origin(horizontalScrollBar()->value(), verticalScrollBar()->value());
    return m_layout.visiblePages(QRect(origin, viewport()->size()));
}

// The size in device pixels by which images are both requested and looked up. The two must come
// from here alike, as a cached image is asked for by its size.
QSize PdfPageView::pixelSizeFor(int page) const
{
    const qreal ratio = viewport()->devicePixelRatioF();
    const QSize size = m_layout.pageSize(page);
    return QSize(int(std::lround(size.width() * ratio)), int(std::lround(size.height() * ratio)));
}

// Many changes in one event-loop turn, such as the steps of a zoom, lead to a single round of
// requests.
void PdfPageView::scheduleRequests()
{
    if (m_requestsScheduled)
        return;
    m_requestsScheduled = true;
    QTimer::singleShot(0, this, &PdfPageView::sendRequests);
}

void PdfPageView::sendRequests()
{
    m_requestsScheduled = false;
    // A hidden view, or one that has still to be fitted, would ask for images at a zoom it will
    // not show.
    if (!isVisible() || !m_engine->isLoaded() || m_fitPending)
        return;
    const QList<int> pages = visiblePages();
    if (pages.isEmpty())
        return;
    QList<PdfEngine::Request> visible;
    const qreal ratio = viewport()->devicePixelRatioF();
    // Pages that would show blank get their visible part first, then every visible page whole.
    for (int page : pages) {
        const QSize size = pixelSizeFor(page);
        // In 64 bits, as the product can pass the range of int: 50000 by 50000 is 2,500,000,000.
        const bool tooLarge = qint64(size.width()) * size.height() > kMaxWholePagePixels;
        // A page with some image, even one of another zoom, is not blank, so its whole image can
        // be awaited without a part first. A page too large to be rendered whole has only its
        // parts.
        if (!tooLarge && (!m_engine->cachedPixmap(page, size).isNull() || !m_engine->latestPixmap(page).isNull()))
            continue;
        // A new document's first page went to the worker whole as it opened; a part queued now
        // would only come after it.
        if (!tooLarge && m_firstPaintPending && m_engine->isRenderPending(page, size))
            continue;
        const QRect rect = pageRect(page);
        const QRectF shown = QRectF(rect.intersected(viewport()->rect()).translated(-rect.topLeft()));
        // The visible area moves into the page's own coordinates and then into device pixels. A
        // page whose top is 300 above the viewport, at a ratio of 2, has its clip start at row
        // 600. Rounding outwards leaves no uncovered edge.
        const QRect clip = QRectF(shown.topLeft() * ratio, shown.size() * ratio).toAlignedRect();
        // With three quarters of the page's height or more in view, a part would save little over
        // the whole page. Of a page 1200 pixels high, a part is asked for when fewer than 900 rows
        // show.
        if (tooLarge || clip.height() < size.height() * 3 / 4)
            visible.append({page, size, clip});
    }
    auto wholeFits = [this](int page) {
        const QSize size = pixelSizeFor(page);
        return qint64(size.width()) * size.height() <= kMaxWholePagePixels;
    };
    for (int page : pages) {
        // An empty clip stands for the whole page. These follow the parts, so a blank view is
        // filled first.
        if (wholeFits(page))
            visible.append({page, pixelSizeFor(page), QRect()});
    }
    // The page with the current match before the others: it is what a step to a match is for.
    std::stable_partition(visible.begin(), visible.end(),
                          [this](const PdfEngine::Request& request) { return request.page == m_highlightPage; });
    // What is kept follows the viewport, not the document: a screenful's pixels times a few,
    // and at least the pages in view, so a huge zoom still shows.
    const qint64 screenKiB = imageKiB((QSizeF(viewport()->size()) * ratio).toSize());
    qint64 visibleKiB = 0;
    for (int page : pages) {
        if (wholeFits(page))
            visibleKiB += imageKiB(pixelSizeFor(page));
    }
    const qint64 limit = std::max(kScreensKept * screenKiB, visibleKiB);
    // Set before the requests go out, so that the images they bring fall under the new bound.
    m_engine->setCacheLimitKiB(limit);
    // Prefetch a page or a screenful on either side, nearest first, as far as the bound allows:
    // an image that would push out a visible one is not worth rendering.
    QList<PdfEngine::Request> prefetch;
    const int count = m_engine->pageCount();
    qint64 used = visibleKiB;
    qint64 aheadKiB = 0;
    qint64 behindKiB = 0;
    int ahead = pages.back() + 1;
    int behind = pages.front() - 1;
    // Takes a page for prefetching if it can be rendered whole and still fits under the bound, and
    // books its size to the total and to its side. A refusal closes that side for this round, so
    // pages are not skipped to reach farther ones.
    auto take = [&](int page, qint64& side) {
        if (!wholeFits(page))
            return false;
        const qint64 cost = imageKiB(pixelSizeFor(page));
        if (used + cost > limit)
            return false;
        used += cost;
        side += cost;
        prefetch.append({page, pixelSizeFor(page), QRect()});
        return true;
    };
    bool aheadOpen = true;
    bool behindOpen = true;
    // Takes turns, ahead first: with pages 4 and 5 in view the order is 6, 3, 7, 2. A side ends at
    // the document's edge, once it holds a screenful, or when a page is refused.
    while (aheadOpen || behindOpen) {
        aheadOpen = aheadOpen && ahead < count && aheadKiB < screenKiB && take(ahead++, aheadKiB);
        behindOpen = behindOpen && behind >= 0 && behindKiB < screenKiB && take(behind--, behindKiB);
    }
    m_engine->requestPages(visible, prefetch);
}

void PdfPageView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    if (!m_engine->isLoaded() || m_engine->pageCount() == 0) {
        if (m_background.isValid())
            painter.fillRect(event->rect(), m_background);
        // A document on its way: no word of there being none.
        if (m_engine->isOpening())
            return;
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(viewport()->rect(), Qt::AlignCenter,
                         cxGetResourceString(u"sdxPreviewNoPages", u"There are no pages to display"));
        return;
    }
    // The first page of a document is the one it opens at: its start, or the place restored.
    bool firstPageDrawn = false;
    const QList<int> pages = visiblePages();
    const int firstPage = pages.isEmpty() ? -1 : pages.front();
    // Every page's rectangle is painted opaque below (its image or white), so the background
    // goes only around the pages: a fill of the whole viewport would mostly be drawn over.
    if (m_background.isValid()) {
        // The pages' rectangles are cut out of the area to paint, and what is left is filled.
        QRegion around(event->rect());
        for (int page : pages)
            around -= pageRect(page);
        for (const QRect& rect : around)
            painter.fillRect(rect, m_background);
    }
    for (int page : pages) {
        const QRect rect = pageRect(page);
        if (!rect.intersects(event->rect()))
            continue;
        QPixmap pixmap = m_engine->cachedPixmap(page, pixelSizeFor(page));
        if (pixmap.isNull())
            pixmap = m_engine->latestPixmap(page); // the previous zoom's image, scaled, until the new one arrives
        pixmap = shownPixmap(page, pixmap, false);
        // A page without an image, or one with transparency, needs paper under it; with night
        // reading that is black.
        if (pixmap.isNull() || pixmap.hasAlphaChannel())
            painter.fillRect(rect, m_nightReading ? Qt::black : Qt::white);
        if (!pixmap.isNull()) {
            // Smoothing is only for an image of another zoom, which is stretched. One of the exact
            // size is drawn pixel for pixel and stays sharp.
            painter.setRenderHint(QPainter::SmoothPixmapTransform, pixmap.size() != pixelSizeFor(page));
            painter.drawPixmap(rect, pixmap);
            firstPageDrawn |= page == firstPage;
        }
        if (pixmap.isNull() || pixmap.size() != pixelSizeFor(page)) {
            // The part in view, sharp, over the scaled image of another zoom.
            QRect clip;
            const QPixmap part = shownPixmap(page, m_engine->partPixmap(page, pixelSizeFor(page), &clip), true);
            if (!part.isNull()) {
                const qreal ratio = viewport()->devicePixelRatioF();
                // The clip is in device pixels of the page, the painter works in
                // device-independent ones: at a ratio of 2 a clip from row 600 is drawn 300 below
                // the page's top.
                const QRectF target(rect.topLeft() + QPointF(clip.topLeft()) / ratio, QSizeF(clip.size()) / ratio);
                painter.drawPixmap(target, part, QRectF(part.rect()));
                firstPageDrawn |= page == firstPage;
            }
        }
        // constFind() adds no entry for a page without marks, as the index operator would.
        const auto marks = m_matchMarks.constFind(page);
        if (page == m_highlightPage || marks != m_matchMarks.constEnd()) {
            painter.save();
            // The marks are kept in page points, so they need no change when the zoom or rotation
            // does. The restore below brings back viewport pixels for the selection and the frame.
            painter.setTransform(pageTransform(page));
            painter.setPen(Qt::NoPen);
            if (marks != m_matchMarks.constEnd()) {
                painter.setBrush(QColor::fromRgba(kMatchMarkColor));
                for (const QList<QPolygonF>& match : *marks)
                    for (const QPolygonF& polygon : match)
                        painter.drawPolygon(polygon);
            }
            if (page == m_highlightPage) {
                painter.setBrush(QColor::fromRgba(kCurrentMarkColor));
                for (const QPolygonF& polygon : std::as_const(m_highlight))
                    painter.drawPolygon(polygon);
            }
            painter.restore();
        }
        if (hasSelection()) {
            const int first = m_selectedAll ? 0 : std::min(m_selectionFrom.page, m_selectionTo.page);
            const int last = m_selectedAll ? m_engine->pageCount() - 1 : std::max(m_selectionFrom.page, m_selectionTo.page);
            if (page >= first && page <= last) {
                painter.save();
                painter.setTransform(pageTransform(page));
                painter.setPen(Qt::NoPen);
                painter.setBrush(QColor::fromRgba(kSelectionColor));
                for (const QPolygonF& polygon : selectionOn(page).bounds)
                    painter.drawPolygon(polygon);
                painter.restore();
            }
        }
        painter.setPen(QColor(160, 160, 160));
        // QPainter draws a rectangle's outline one pixel beyond its width and height, so it is
        // taken in by one to stay on the page.
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
    }
    // Night forms of pages scrolled out of view go; the engine keeps their images.
    for (auto* kept : {&m_nightPages, &m_nightParts}) {
        for (auto it = kept->begin(); it != kept->end();) {
            // Both branches move on: erase() returns the entry after the one removed.
            it = pages.contains(it.key()) ? std::next(it) : kept->erase(it);
        }
    }
    // Sent once for each document, when its first page in view shows an image and not just blank
    // paper. The timer lets the paint event finish before listeners run.
    if (firstPageDrawn && m_firstPaintPending) {
        m_firstPaintPending = false;
        QTimer::singleShot(0, this, &PdfPageView::firstPagePainted);
    }
}

// Gives the image as it is to be drawn: the source itself by day, its night form otherwise. The
// night form is kept and made again only when the source's cache key changes, so scrolling does
// not invert the same page at each paint. Whole pages and parts are kept apart, as both can be
// drawn for one page in the same paint.
QPixmap PdfPageView::shownPixmap(int page, const QPixmap& source, bool part)
{
    if (!m_nightReading || source.isNull())
        return source;
    NightImage& night = (part ? m_nightParts : m_nightPages)[page];
    if (night.image.isNull() || night.sourceKey != source.cacheKey()) {
        night.sourceKey = source.cacheKey();
        night.image = nightReadingPixmap(source);
    }
    return night.image;
}

// Needs no new rendering: the engine's images stay as they are and only their shown form changes.
void PdfPageView::setNightReading(bool on)
{
    if (on == m_nightReading)
        return;
    m_nightReading = on;
    m_nightPages.clear();
    m_nightParts.clear();
    viewport()->update();
}

void PdfPageView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A fit lays the pages out and sets the ranges itself. Other modes keep their zoom, the page
    // level too, and only the ranges follow the new size.
    if ((m_fitPending || m_zoomMode == ZoomMode::FitWidth) && isVisible())
        applyFitWidth();
    else
        updateScrollBars();
    scheduleRequests();
}

void PdfPageView::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    // From now on the viewport's size can be relied on, and firstPageFit() gives guesses.
    m_shownOnce = true;
    if (m_pendingPlace)
        applyPlace(*m_pendingPlace);
    else if (m_fitPending)
        applyFitWidth();
    // A document loaded while the view was hidden has asked for nothing yet: its first page goes
    // to the worker now, before the window's repaint, not an event-loop turn later.
    if (m_firstPaintPending)
        sendRequests();
    else
        scheduleRequests();
}

void PdfPageView::wheelEvent(QWheelEvent* event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        // Qt counts 120 for a notch, and fine wheels send less: half a notch zooms by the square
        // root of 1.2, about 1.095, and two notches by 1.44.
        const qreal notches = event->angleDelta().y() / 120.0;
        // An event without vertical movement is left out, as even a factor of 1 would end the fit
        // to width. The point under the mouse stays in place.
        if (notches != 0 && m_engine->isLoaded())
            setZoomFactor(zoomFactor() * std::pow(kWheelZoomStep, notches), event->position());
        // Taken even when nothing was zoomed, so a widget above does not scroll with it.
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

void PdfPageView::keyPressEvent(QKeyEvent* event)
{
    QScrollBar* vertical = verticalScrollBar();
    QScrollBar* horizontal = horizontalScrollBar();
    if (event->modifiers() == Qt::AltModifier && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
        if (event->key() == Qt::Key_Left)
            goBack();
        else
            goForward();
        event->accept();
        return;
    }
    // Shift is disregarded because many keyboard layouts need it for the plus sign, and the keypad
    // flag so that its keys work as well.
    if ((event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) == Qt::ControlModifier) {
        bool zoomed = true;
        switch (event->key()) {
        case Qt::Key_Plus:
        case Qt::Key_Equal: zoomIn(); break;
        case Qt::Key_Minus: zoomOut(); break;
        case Qt::Key_1: zoomActualSize(); break;
        case Qt::Key_0: zoomToPageLevel(); break;
        case Qt::Key_2: fitWidth(); break;
        // Other keys held with Ctrl go on to the switch below, where copying and selecting all are
        // found.
        default: zoomed = false;
        }
        if (zoomed) {
            event->accept();
            return;
        }
    }
    // Modifiers are not looked at here except for the space bar, so Ctrl+Home does the same as
    // Home.
    switch (event->key()) {
    case Qt::Key_Up: vertical->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
    case Qt::Key_Down: vertical->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
    case Qt::Key_Left: horizontal->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
    case Qt::Key_Right: horizontal->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
    case Qt::Key_PageUp: vertical->triggerAction(QAbstractSlider::SliderPageStepSub); break;
    case Qt::Key_PageDown: vertical->triggerAction(QAbstractSlider::SliderPageStepAdd); break;
    case Qt::Key_Space:
        vertical->triggerAction(event->modifiers() & Qt::ShiftModifier ? QAbstractSlider::SliderPageStepSub
                                                                       : QAbstractSlider::SliderPageStepAdd);
        break;
    // Some browsers go back with it; a reader that loses its place on a stray key is worse.
    case Qt::Key_Backspace: break;
    case Qt::Key_Home: vertical->triggerAction(QAbstractSlider::SliderToMinimum); break;
    case Qt::Key_End: vertical->triggerAction(QAbstractSlider::SliderToMaximum); break;
    default:
        if (event->matches(QKeySequence::Copy)) {
            copySelection();
            break;
        }
        if (event->matches(QKeySequence::SelectAll)) {
            selectAll();
            break;
        }
        // Keys the view has no use for go to the base class, and the return leaves them unaccepted
        // here.
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

// Qt calls this for each change of a scroll bar's value, so code that sets a value needs no
// repaint or request of its own. The base class is not called, and the whole viewport is painted
// anew rather than shifted.
void PdfPageView::scrollContentsBy(int, int)
{
    viewport()->update();
    scheduleRequests();
    updateCurrentPage();
    Q_EMIT viewMoved();
}

void PdfPageView::setHandTool(bool enabled)
{
    m_handTool = enabled;
    // A change of tool in the middle of a pan ends it. With m_overLink cleared, the next mouse
    // move decides afresh whether the link cursor is due.
    m_panning = false;
    m_overLink = false;
    viewport()->setCursor(toolCursor());
}
