// PdfPageLayout: where the pages lie in the page view's one continuous vertical scroll.
//
// The pages stand one below the other at one zoom, each centred across the view, sized from
// their sizes as shown (turned) in points. Content coordinates are device-independent pixels
// before scrolling. Plain values in and out: no widget, no document.
#pragma once

#include <QList>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QSizeF>

#include <optional>
#include <vector>

class PdfPageLayout
{
public:
    static constexpr qreal kMinZoom = 0.1;
    static constexpr qreal kMaxZoom = 10.0;
    static constexpr int kPageMargin = 10;  // around the pages
    static constexpr int kPageSpacing = 10; // between two pages

    // Lays the pages out at zoom (device-independent pixels per point); a page is never less
    // than a pixel either way.
    void layOut(const QList<QSizeF>& displaySizes, qreal zoom);
    qreal zoom() const { return m_zoom; }
    int pageCount() const { return int(m_tops.size()); }
    int contentWidth() const { return m_contentWidth; }
    int contentHeight() const { return m_contentHeight; }
    // The page's size in device-independent pixels; empty for a page that is not there.
    QSize pageSize(int page) const;

    // The page's rectangle in content coordinates, centred in the wider of the content and
    // areaWidth (the viewport's width, less a scroll bar about to come); null for no page.
    QRect contentRect(int page, int areaWidth) const;
    // The page at a content y: the last one whose top is at or above it, so the margin above the
    // first page belongs to the first and the gap below a page to that page; -1 without pages.
    int pageAtContentY(int y) const;
    // Pages that intersect the content rectangle's rows.
    QList<int> visiblePages(const QRect& area) const;
    // The page at a viewport position, with the viewport's top left at origin in the content
    // (or -1), and the position as a fraction of that page's rectangle.
    int pageAt(QPointF viewportPos, QPoint origin, int areaWidth, QPointF* fraction = nullptr) const;

    // The zoom that fits the widest page across fullWidth (the viewport's width, a shown vertical
    // scroll bar counted in), less barExtent when the pages at that zoom are taller than
    // viewportHeight, so the scroll bar they need has room; none without a page of any width.
    std::optional<qreal> fitWidthZoom(int fullWidth, int viewportHeight, int barExtent) const;
    // The zoom that shows the page wholly inside the viewport, leaving barExtent for the scroll
    // bar when there is more than one page; not clamped. None for no page or one of no size.
    std::optional<qreal> pageLevelZoom(int page, QSize viewport, int barExtent) const;

private:
    qreal m_zoom = 1.0;
    QList<QSizeF> m_points;     // each page as shown, in points
    std::vector<int> m_tops;    // content y of each page
    std::vector<int> m_heights; // in device-independent pixels
    std::vector<int> m_widths;
    int m_contentWidth = 0;
    int m_contentHeight = 0;
};
