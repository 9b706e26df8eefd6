// PdfPageView: the viewer's pages in one continuous vertical scroll.
//
// Lays the pages out from the engine's page sizes (estimated until known), paints what the
// engine has rendered and a blank page of the right size for the rest, and tells the engine
// which pages it shows after every scroll, zoom or resize. It never renders itself.
#pragma once

#include "toolkit/pdfviewer/engine/PdfPageLayout.h"
#include "toolkit/pdfviewer/engine/PdfReadingHistory.h"
#include "toolkit/pdfviewer/engine/PdfTypes.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QRect>

#include <algorithm>
#include <optional>


class PdfDocumentLinks;
class PdfEngine;
class QTransform;
class QUrl;
struct PdfLink;

class PdfPageView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit PdfPageView(PdfEngine* engine, QWidget* parent = nullptr);

    // Device-independent pixels per point.
    qreal zoomFactor() const { return m_layout.zoom(); }
    // Sets the zoom, keeping the document point under viewport position anchor where it is.
    void setZoomFactor(qreal zoom, QPointF anchor);
    void setZoomFactor(qreal zoom) { setZoomFactor(zoom, QPointF(0, 0)); }
    // Fits the widest known page into the viewport's width, and keeps it fitted as the viewport
    // changes size until the zoom is set.
    void fitWidth();
    // How the zoom was last chosen: a factor, fitted to the width (kept fitted), or the page in
    // view made to fit the viewport whole (once). A document opens fitted to the width.
    enum class ZoomMode { Factor, FitWidth, PageLevel };
    ZoomMode zoomMode() const;

    // The zoom commands (Ctrl++, Ctrl+-, Ctrl+1, Ctrl+0, Ctrl+2 on the pages): a step up or down
    // the zoom levels about the viewport's centre, the page at its printed size, the page in view
    // wholly in the viewport, the widest page across it.
    void zoomIn();
    void zoomOut();
    void zoomActualSize();
    void zoomToPageLevel();
    // The zoom at which a page has its printed size on this screen: its logical dots per inch
    // for every inch of 72 points (96 / 72 on a common screen).
    qreal actualSizeZoom() const;
    // The zoom as users read it: percent of the printed size.
    qreal zoomPercent() const { return zoomFactor() / actualSizeZoom() * 100; }
    void setZoomPercent(qreal percent) { setZoomFactor(percent / 100 * actualSizeZoom()); }
    // Zoom levels, in percent of the printed size.
    static constexpr int kZoomLevels[] = {10, 25, 50, 75, 100, 125, 150, 200, 300, 400, 500, 750};

    static constexpr qreal kMinZoom = PdfPageLayout::kMinZoom;
    static constexpr qreal kMaxZoom = PdfPageLayout::kMaxZoom;
    // A page larger than this in pixels is never rendered whole, only the part in view: a huge
    // page at a high zoom would otherwise ask for gigabytes of image.
    static constexpr qint64 kMaxWholePagePixels = qint64(48) * 1024 * 1024;
    // The page images kept while reading: about this many viewports' worth of pixels (the pages
    // in view, a page or a screenful ahead and behind, and the last pages read), never less than
    // the pages in view need. Set on the engine whenever the view asks for pages.
    static constexpr int kScreensKept = 6;
    static constexpr int kPageMargin = PdfPageLayout::kPageMargin;   // around the pages
    static constexpr int kPageSpacing = PdfPageLayout::kPageSpacing; // between two pages

    // The page's rectangle in viewport coordinates.
    QRect pageRect(int page) const;
    // The page at a viewport position (or -1), and the position as a fraction of that page.
    int pageAt(QPointF viewportPos, QPointF* fraction = nullptr) const;
    // Pages that intersect the viewport.
    QList<int> visiblePages() const;
    // A viewport position as a page and a point on the upright page (in points), or -1.
    QPointF pointOnPage(QPointF viewportPos, int* page) const;

    // Scrolls the page to the top of the viewport, or the location (points on the page) when given.
    // A jump: the place left is remembered for goBack.
    void goToPage(int page, QPointF location = QPointF(-1, -1));

    // Reading positions left by jumps (outline, search, pages): Alt+Left or the mouse's back
    // button returns to the one before, Alt+Right or the forward button goes forth again.
    void rememberPosition();
    // Only from a document: a shared history may hold places while this view shows none.
    bool canGoBack() const;
    bool canGoForward() const;
    void goBack();
    void goForward();
    // Follows a history shared with other views (not owned; null: a history of its own again).
    // A shared history outlives loads: the places of a document stay when the view loads another,
    // and a place in another document is handed on (PdfReadingTimeline::placeRequested).
    void setSharedHistory(PdfReadingTimeline* history);
    PdfReadingTimeline* history() const { return m_history; }
    // Scrolls to a place of this document that the history gave, remembering nothing.
    void showReadingPosition(const ReadingPosition& position);
    static constexpr int kHistoryDepth = PdfReadingHistory::kHistoryDepth;
    // The page the reader is on: the one a third of the way down the viewport.
    int currentPage() const;

    // Where the reader is and how the pages are zoomed: the page at the viewport's top (in the
    // gap between two pages the one below, with a fraction a little below 0) and the fractions of
    // it above the top and left of the left edge.
    struct Place
    {
        ZoomMode zoomMode = ZoomMode::FitWidth;
        qreal zoom = 1.0; // for ZoomMode::Factor
        ReadingPosition position;
    };
    Place place() const;
    // Zooms as the place says and scrolls to its position (a page past the end: the last page's
    // top). Right after a load it may be called before the view is shown: it then waits for the
    // show, so the zoom fits the viewport as it is then. The position is kept while the pages'
    // real sizes replace the estimated ones.
    void setPlace(const Place& place);
    // Whether the next document opens at its start, fitted to the width (the default), or at a
    // place given after its load; only at its start is its first page rendered before the view
    // is laid out for it.
    void setNextOpensAtStart(bool atStart) { m_nextOpensAtStart = atStart; }

    // Marks a found text on a page (outlines in points of the page) and scrolls it into view;
    // an empty list clears the mark.
    void setHighlight(int page, const QList<QPolygonF>& bounds);
    int highlightPage() const { return m_highlightPage; }
    // The mark in viewport coordinates (empty when there is none).
    QRect highlightRect() const;

    // Every match of the search, marked faintly beneath the current one's mark: one match's
    // outlines in points of its page. Cleared with clearMatchMarks.
    void addMatchMark(int page, const QList<QPolygonF>& bounds);
    void clearMatchMarks();
    // The faint marks on the visible pages, one rectangle per match, in viewport coordinates.
    QList<QRect> matchMarkRects() const;

    static constexpr QRgb kMatchMarkColor = qRgba(255, 225, 0, 80);
    static constexpr QRgb kCurrentMarkColor = qRgba(255, 120, 0, 150);

    // The text the user selected by dragging over the pages (or all of it), with its lines
    // joined as a reader expects; copied to the clipboard by Ctrl+C.
    bool hasSelection() const;
    // Whether there is text to copy; for the whole document without extracting every page.
    bool hasSelectedText();
    QString selectedText();
    void selectAll();
    // With the hand tool a drag with the left button moves the pages instead of selecting text.
    void setHandTool(bool enabled);
    bool handTool() const { return m_handTool; }
    void clearSelection();
    void copySelection();
    // The selection's outlines on the visible pages, in viewport coordinates.
    QList<QRect> selectionRects();

    static constexpr QRgb kSelectionColor = qRgba(0, 110, 220, 90);

    // Filled around the pages; an invalid colour lets the parent show through.
    void setBackground(const QColor& color);

    // Night reading: the pages drawn with their lightness inverted (light text on a dark page),
    // from the rendered images as they are; switched off, the engine's images are drawn unchanged.
    void setNightReading(bool on);
    bool nightReading() const { return m_nightReading; }

    // The shown document's links (owned as child). Over one the cursor is a pointing hand and the
    // tooltip names its target; a click on it (press and release on it without a drag, with
    // either tool) jumps to its page, remembered for goBack, or hands its address on
    // (linkActivated).
    PdfDocumentLinks* links() const { return m_links; }
    // The link at a viewport position, or null; valid until the links change.
    const PdfLink* linkAt(QPointF viewportPos, int* page = nullptr) const;
    // What the tooltip over the link says: "Seite 12" (the page's label where the document has
    // labels) or the address.
    QString linkToolTip(const PdfLink& link) const;

Q_SIGNALS:
    // The first page of the current document was painted with its rendered image.
    void firstPagePainted();
    void currentPageChanged(int page);
    // The view scrolled or changed its layout, so other pages may be in view.
    void viewMoved();
    void selectionChanged();
    void historyChanged();
    // A web or mail link was clicked (http, https or mailto only).
    void linkActivated(const QUrl& url);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void onDocumentChanged();
    void onPageSizesChanged();
    // Lays the pages out afresh from the engine's sizes.
    void relayout(qreal zoom);
    void applyZoom(qreal zoom, QPointF anchor);
    void applyFitWidth();
    void updateScrollBars();
    void scheduleRequests();
    void sendRequests();
    QSize pixelSizeFor(int page) const;
    // Content coordinates of page rectangles (before scrolling).
    QRect contentRect(int page) const;
    // The width the pages are centred in.
    int centringWidth() const;
    // From points of the upright page to content (before scrolling) or viewport coordinates,
    // turned as the page is shown.
    QTransform contentTransform(int page) const;
    QTransform pageTransform(int page) const;
    // One end of a selection: a point on a page, in points.
    struct SelectionEnd
    {
        int page = -1;
        QPointF point;

        friend bool operator==(const SelectionEnd& a, const SelectionEnd& b) { return a.page == b.page && a.point == b.point; }
    };
    // A selection as it stood: from one end to the other, or every page, in the document of that
    // epoch.
    struct Selection
    {
        SelectionEnd from;
        SelectionEnd to;
        bool all = false;
        quint64 epoch = 0;

        friend bool operator==(const Selection& a, const Selection& b)
        {
            return a.from == b.from && a.to == b.to && a.all == b.all && a.epoch == b.epoch;
        }
    };
    Selection currentSelection() const;
    // What a selection covers on a page, asked of the engine; for the current one, kept.
    PdfTextSelection pageSelection(const Selection& selection, int page);
    const PdfTextSelection& selectionOn(int page);
    // A selection's text, its pages' lines joined into paragraphs.
    QString textOf(const Selection& selection);
    // Offers the selection as the primary selection (a middle click pastes it elsewhere), as
    // readers on X11 do.
    void offerPrimarySelection();
    ReadingPosition readingPosition() const;
    void restore(const ReadingPosition& position);
    ReadingPosition topPosition() const;
    void applyPlace(const Place& place);
    void zoomPageToLevel(int page);
    // The place the history went back or forth to: here, or in another document.
    void arriveAt(const std::optional<ReadingPosition>& target);
    // The cursor and tooltip for the mouse at a viewport position.
    void updateLinkHover(QPointF viewportPos);
    Qt::CursorShape toolCursor() const;
    void activateLink(const PdfLink& link);
    // The link a left-button press went down on, to be followed when the button comes up there.
    void pressLink(QPointF viewportPos);
    bool releaseOnPressedLink(QPointF viewportPos);

    PdfEngine* m_engine; // owned by the viewer
    PdfPageLayout m_layout; // at the zoom factor
    bool m_fitPending = false; // a fit waits for the view to be shown
    ZoomMode m_zoomMode = ZoomMode::Factor;
    std::optional<Place> m_pendingPlace; // set while hidden, applied when shown
    // A page fitted whole by its estimated size, fitted again when its size turns out otherwise.
    int m_pageLevelRefit = -1;
    QSizeF m_pageLevelFittedSize; // as shown, in points
    bool m_firstPaintPending = false;
    bool m_requestsScheduled = false;
    bool m_shownOnce = false; // laid out at its size at least once
    bool m_nextOpensAtStart = true;
    // The first page's pixel size at the fit this view will give the engine's next document; empty
    // when the view cannot tell (never shown, a place to come).
    PdfFirstPageFit firstPageFit() const;
    QColor m_background;
    void updateCurrentPage();
    // The image drawn for one of the engine's: itself, or in night reading its night form, made once
    // per image (cacheKey) and kept while its page is in view.
    QPixmap shownPixmap(int page, const QPixmap& source, bool part);
    bool m_nightReading = false;
    struct NightImage
    {
        qint64 sourceKey = 0;
        QPixmap image;
    };
    QHash<int, NightImage> m_nightPages; // page -> night form of its whole image
    QHash<int, NightImage> m_nightParts; // page -> night form of its part in view

    int m_currentPage = -1;
    int m_highlightPage = -1;
    QList<QPolygonF> m_highlight; // in points of the page
    QHash<int, QList<QList<QPolygonF>>> m_matchMarks; // page -> each match's outlines, in points
    // The selection runs from one point on a page to another (in points), or over every page.
    SelectionEnd m_selectionFrom;
    SelectionEnd m_selectionTo;
    bool m_selectedAll = false;
    bool m_dragging = false;
    bool m_handTool = false;
    bool m_panning = false;
    QPointF m_panFrom;
    QHash<int, PdfTextSelection> m_selectionPages; // what the selection covers, asked page by page
    PdfDocumentLinks* m_links; // owned as child
    struct PressedLink
    {
        int page = -1;
        QRectF rect; // in points of the page
        QPointF at;  // where the button went down, in viewport coordinates
    };
    std::optional<PressedLink> m_pressedLink;
    bool m_overLink = false;
    PdfReadingTimeline* m_ownHistory;  // owned as child
    PdfReadingTimeline* m_history;     // the own one or a shared one
};
