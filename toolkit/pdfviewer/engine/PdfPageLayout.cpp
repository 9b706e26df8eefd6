/*
 * Turns page sizes and a zoom into pixel rectangles, then answers geometry questions from them.
 * layOut must run first, since it fills the parallel arrays of tops, widths and heights that the
 * lookups index by page. Because tops rise strictly, a binary search finds a page from a height,
 * and visiblePages and pageAt build on it. The two zoom functions change nothing; their result
 * takes effect only when passed to layOut.
 */
#include "toolkit/pdfviewer/engine/PdfPageLayout.h"

#include <algorithm>
#include <cmath>

void PdfPageLayout::layOut(const QList<QSizeF>& displaySizes, qreal zoom)
{
    const int count = int(displaySizes.size());
    m_zoom = zoom;
    m_points = displaySizes;
    m_tops.resize(std::size_t(count));
    m_heights.resize(std::size_t(count));
    m_widths.resize(std::size_t(count));
    int y = kPageMargin;
    int widest = 0;
    for (int page = 0; page < count; ++page) {
        const QSizeF size = displaySizes[page];
        // Rounding could give 0 for a tiny page; at least 1 keeps the tops rising and the
        // divisions in pageAt defined.
        const int width = std::max(1, int(std::lround(size.width() * zoom)));
        const int height = std::max(1, int(std::lround(size.height() * zoom)));
        m_tops[std::size_t(page)] = y;
        m_widths[std::size_t(page)] = width;
        m_heights[std::size_t(page)] = height;
        widest = std::max(widest, width);
        y += height + kPageSpacing;
    }
    m_contentWidth = count ? widest + 2 * kPageMargin : 0;
    // y has already moved past a gap below the last page, which gives way to the margin: two pages
    // 200 high have tops 10 and 220, y ends at 430, and the height is 430 - 10 + 10 = 430.
    m_contentHeight = count ? y - kPageSpacing + kPageMargin : 0;
}

QSize PdfPageLayout::pageSize(int page) const
{
    if (page < 0 || page >= pageCount())
        return {};
    return QSize(m_widths[std::size_t(page)], m_heights[std::size_t(page)]);
}

QRect PdfPageLayout::contentRect(int page, int areaWidth) const
{
    if (page < 0 || page >= pageCount())
        return {};
    const int width = m_widths[std::size_t(page)];
    const int span = std::max(m_contentWidth, areaWidth);
    return QRect((span - width) / 2, m_tops[std::size_t(page)], width, m_heights[std::size_t(page)]);
}

int PdfPageLayout::pageAtContentY(int y) const
{
    if (m_tops.empty())
        return -1;
    // Finds the first top below y and steps one back: with tops 10 and 220, y = 215 gives page 0,
    // and y = 5 gives -1, raised to 0.
    const auto it = std::upper_bound(m_tops.begin(), m_tops.end(), y);
    return std::max(0, int(it - m_tops.begin()) - 1);
}

QList<int> PdfPageLayout::visiblePages(const QRect& area) const
{
    QList<int> pages;
    const int top = area.top();
    const int bottom = top + area.height();
    for (int page = std::max(0, pageAtContentY(top)); page < pageCount() && m_tops[std::size_t(page)] < bottom; ++page) {
        // The first candidate may end above the area when its top edge falls in the gap after that
        // page.
        if (m_tops[std::size_t(page)] + m_heights[std::size_t(page)] > top)
            pages.append(page);
    }
    return pages;
}

int PdfPageLayout::pageAt(QPointF viewportPos, QPoint origin, int areaWidth, QPointF* fraction) const
{
    // Floor, not truncation, so that -0.5 becomes row -1 rather than 0.
    const int page = pageAtContentY(int(std::floor(viewportPos.y())) + origin.y());
    if (page >= 0 && fraction) {
        // In the margins and gaps the fraction falls below 0 or above 1; it is not clamped.
        const QRect rect = contentRect(page, areaWidth).translated(-origin);
        *fraction = QPointF((viewportPos.x() - rect.left()) / rect.width(), (viewportPos.y() - rect.top()) / rect.height());
    }
    return page;
}

std::optional<qreal> PdfPageLayout::fitWidthZoom(int fullWidth, int viewportHeight, int barExtent) const
{
    qreal widest = 0;
    for (const QSizeF& size : m_points)
        widest = std::max(widest, size.width());
    if (widest <= 0)
        return std::nullopt;
    qreal zoom = std::clamp((fullWidth - 2 * kPageMargin) / widest, kMinZoom, kMaxZoom);
    // The content's height at that zoom, estimated from the present layout.
    const qreal tallEnough = m_contentHeight * zoom / std::max(m_zoom, kMinZoom);
    // A bar takes width only if needed: for a widest page of 600, fullWidth 820 gives 800 / 600 =
    // 1.33, and a bar of 20 lowers it to 1.3.
    if (tallEnough > viewportHeight)
        zoom = std::clamp((fullWidth - barExtent - 2 * kPageMargin) / widest, kMinZoom, kMaxZoom);
    return zoom;
}

std::optional<qreal> PdfPageLayout::pageLevelZoom(int page, QSize viewport, int barExtent) const
{
    if (page < 0 || page >= pageCount())
        return std::nullopt;
    const QSizeF points = m_points[page];
    if (points.isEmpty())
        return std::nullopt;
    // The scroll bar stays while the document is longer than one page.
    const int width = viewport.width() - (pageCount() > 1 ? barExtent : 0);
    return std::min((width - 2 * kPageMargin) / points.width(), (viewport.height() - 2 * kPageMargin) / points.height());
}
