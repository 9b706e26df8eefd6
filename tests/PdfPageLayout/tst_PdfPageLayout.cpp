// The page view's arithmetic without a widget: where the pages lie at a zoom, which page a
// position or a band of the content falls on, the fit zooms, and the way back and forth.
#include "toolkit/pdfviewer/engine/PdfPageLayout.h"
#include "toolkit/pdfviewer/engine/PdfReadingHistory.h"

#include <QTest>

#include <algorithm>
#include <optional>

namespace {

constexpr int kMargin = PdfPageLayout::kPageMargin;
constexpr int kSpacing = PdfPageLayout::kPageSpacing;

// Three upright pages 100 wide, 100, 50 and 200 high at zoom 1: tops 10, 120, 180, the gaps
// below the first two at rows 110..119 and 170..179, the content 390 high.
PdfPageLayout threePages()
{
    PdfPageLayout layout;
    // The numbers follow from a margin of 10 and a spacing of 10: 10 + 100 + 10 = 120, 120 + 50 +
    // 10 = 180, and 180 + 200 + 10 = 390. Changing a height here moves the rows expected in the
    // pageAtContentY and visiblePages tables.
    layout.layOut({QSizeF(100, 100), QSizeF(100, 50), QSizeF(100, 200)}, 1.0);
    return layout;
}

// A place as the rows below name it: the page, and the fraction down the page when there is one.
QString placeName(const ReadingPosition& position)
{
    // A null fraction means x and y are both 0, so the top of page 5 is named "5" and not "5@0".
    if (position.fraction.isNull())
        return QString::number(position.page);
    // Just the vertical part goes into the name; two places differing sideways alone would read
    // the same here.
    return QStringLiteral("%1@%2").arg(position.page).arg(position.fraction.y());
}

// Every place the history leads back to from here, nearest first, walked on a copy.
QStringList backTrail(PdfReadingHistory history, ReadingPosition here)
{
    QStringList trail;
    // goBack takes the place being left, so each round must pass on the place just reached. The
    // walk ends when the history returns an empty optional. The history parameter is a copy, which
    // leaves the caller's own trails as they were.
    while (const std::optional<ReadingPosition> target = history.goBack(here)) {
        trail.append(placeName(*target));
        here = *target;
    }
    return trail;
}

// The mirror of backTrail: the places ahead, nearest first, again on a copy so that both trails
// can be read from the same history one after the other.
QStringList forwardTrail(PdfReadingHistory history, ReadingPosition here)
{
    QStringList trail;
    while (const std::optional<ReadingPosition> target = history.goForward(here)) {
        trail.append(placeName(*target));
        here = *target;
    }
    return trail;
}

} // namespace

// Qt Test runs each slot ending in _data first to fill a table, then calls the slot of the same
// name once per row. A column's name and type must match its QFETCH exactly, or the test stops
// there.
class tst_PdfPageLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void layOut_data();
    void layOut();
    void contentRectCentres_data();
    void contentRectCentres();
    void pageAtContentY_data();
    void pageAtContentY();
    void visiblePages_data();
    void visiblePages();
    void pageAt_data();
    void pageAt();
    void fitWidthZoom_data();
    void fitWidthZoom();
    void pageLevelZoom_data();
    void pageLevelZoom();
    void history_data();
    void history();
};

void tst_PdfPageLayout::layOut_data()
{
    QTest::addColumn<QList<QSizeF>>("sizes");
    QTest::addColumn<qreal>("zoom");
    QTest::addColumn<QList<int>>("tops");
    QTest::addColumn<QList<QSize>>("pixels");
    QTest::addColumn<QSize>("content");

    // Without pages the margins go too: the content is 0 by 0, not 20 by 20.
    QTest::newRow("no pages") << QList<QSizeF>{} << 1.0 << QList<int>{} << QList<QSize>{} << QSize(0, 0);
    QTest::newRow("one page: margins all round")
        << QList<QSizeF>{{595, 842}} << 1.0 << QList<int>{10} << QList<QSize>{{595, 842}} << QSize(615, 862);
    // Portrait, turned (shown landscape) and small: each its own height, spacing between them.
    QTest::newRow("mixed sizes at half size")
        << QList<QSizeF>{{595, 842}, {842, 595}, {100, 50}} << 0.5 << QList<int>{10, 441, 749}
        << QList<QSize>{{298, 421}, {421, 298}, {50, 25}} << QSize(441, 784);
    // At zoom 2 the sizes are 200.5 by 101.5, rounded up to 201 by 102, and 200.4 by 100.4,
    // rounded down to 200 by 100. The second top builds on the rounded height: 10 + 102 + 10 =
    // 122.
    QTest::newRow("rounded to the nearest pixel")
        << QList<QSizeF>{{100.25, 50.75}, {100.2, 50.2}} << 2.0 << QList<int>{10, 122}
        << QList<QSize>{{201, 102}, {200, 100}} << QSize(221, 232);
    // Both 0.2 and 0 would round to no pixels at all. Held at one pixel, the pages still take
    // their place: the second top is 10 + 1 + 10 = 21 and the height 21 + 1 + 10 = 32.
    QTest::newRow("a page never shrinks below a pixel")
        << QList<QSizeF>{{0.2, 0.2}, {0, 0}} << 1.0 << QList<int>{10, 21} << QList<QSize>{{1, 1}, {1, 1}} << QSize(21, 32);
}

void tst_PdfPageLayout::layOut()
{
    QFETCH(QList<QSizeF>, sizes);
    QFETCH(qreal, zoom);
    QFETCH(QList<int>, tops);
    QFETCH(QList<QSize>, pixels);
    QFETCH(QSize, content);

    // The view lays the same object out again on every change: nothing of a longer document stays.
    PdfPageLayout layout;
    // Seven pages at zoom 3 are more pages and another zoom than the rows below have, so a
    // leftover entry would show in the count, the zoom or the content size.
    layout.layOut(QList<QSizeF>(7, QSizeF(300, 300)), 3.0);
    layout.layOut(sizes, zoom);

    QCOMPARE(layout.pageCount(), sizes.size());
    QCOMPARE(layout.zoom(), zoom);
    QCOMPARE(QSize(layout.contentWidth(), layout.contentHeight()), content);
    QList<int> laidTops;
    QList<QSize> laidPixels;
    for (int page = 0; page < layout.pageCount(); ++page) {
        // An area width of 0 leaves the pages centred in the content itself. The left edges are
        // not compared here; contentRectCentres does that.
        const QRect rect = layout.contentRect(page, 0);
        laidTops.append(rect.top());
        laidPixels.append(rect.size());
        QCOMPARE(layout.pageSize(page), rect.size());
    }
    QCOMPARE(laidTops, tops);
    QCOMPARE(laidPixels, pixels);
    // Pages out of range on either side give a null rectangle. In the row without pages
    // pageCount() is 0, so there even page 0 is out of range.
    QVERIFY(layout.contentRect(-1, 0).isNull());
    QVERIFY(layout.contentRect(layout.pageCount(), 0).isNull());
    QVERIFY(layout.pageSize(layout.pageCount()).isEmpty());
}

// The left edge is half of what the page leaves free in the wider of content and viewport. For the
// narrow page in the content alone that is (220 - 100) / 2 = 60.
void tst_PdfPageLayout::contentRectCentres_data()
{
    QTest::addColumn<int>("areaWidth");
    QTest::addColumn<int>("page");
    QTest::addColumn<QRect>("rect");

    // Pages 200 and 100 wide: the content is 220 wide.
    QTest::newRow("widest page inside the margins") << 0 << 0 << QRect(10, 10, 200, 100);
    QTest::newRow("narrower page centred in the content") << 0 << 1 << QRect(60, 120, 100, 100);
    // A viewport of 150 is less than the content's 220, so the content's width decides and the
    // page stays at 60, to be reached by scrolling.
    QTest::newRow("viewport narrower than the content") << 150 << 1 << QRect(60, 120, 100, 100);
    // Here the viewport decides: (500 - 200) / 2 = 150. The top keeps its margin of 10, as
    // centring works sideways alone.
    QTest::newRow("centred in a wider viewport") << 500 << 0 << QRect(150, 10, 200, 100);
    // 501 - 100 leaves 401 columns, and half of that is cut to 200, which puts 201 on the right.
    QTest::newRow("odd room: the left side gets the smaller half") << 501 << 1 << QRect(200, 120, 100, 100);
}

void tst_PdfPageLayout::contentRectCentres()
{
    QFETCH(int, areaWidth);
    QFETCH(int, page);
    QFETCH(QRect, rect);

    PdfPageLayout layout;
    layout.layOut({QSizeF(200, 100), QSizeF(100, 100)}, 1.0);
    QCOMPARE(layout.contentRect(page, areaWidth), rect);
}

// The last page starting at or above the row is the answer, so a gap counts for the page above it.
// Rows above the first page give page 0 and rows past the end give the last page; a document with
// pages has an answer for each row tested.
void tst_PdfPageLayout::pageAtContentY_data()
{
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("page");

    QTest::newRow("above the content") << -5 << 0;
    QTest::newRow("top margin") << 0 << 0;
    QTest::newRow("first row of the first page") << 10 << 0;
    QTest::newRow("last row of the first page") << 109 << 0;
    QTest::newRow("first row of the gap") << 110 << 0;
    QTest::newRow("last row of the gap") << 119 << 0;
    QTest::newRow("first row of the second page") << 120 << 1;
    QTest::newRow("last row of the second page") << 169 << 1;
    QTest::newRow("gap below the second page") << 175 << 1;
    QTest::newRow("first row of the last page") << 180 << 2;
    QTest::newRow("bottom margin") << 385 << 2;
    QTest::newRow("below the content") << 10000 << 2;
}

void tst_PdfPageLayout::pageAtContentY()
{
    QFETCH(int, y);
    QFETCH(int, page);

    QCOMPARE(threePages().pageAtContentY(y), page);
    // Without pages there is nothing to clamp to, and the answer is -1 whatever the row.
    QCOMPARE(PdfPageLayout().pageAtContentY(y), -1);
}

// A band covers the rows from top to top + height - 1, and a page is listed when at least one of
// its own rows is among them. Unlike in pageAtContentY, a gap belongs to no page here.
void tst_PdfPageLayout::visiblePages_data()
{
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("height");
    QTest::addColumn<QList<int>>("pages");

    QTest::newRow("the whole content") << 0 << 390 << QList<int>{0, 1, 2};
    // 120 rows from 0 end at row 119, one short of the second page's top at 120; the next row's
    // band of 121 reaches it.
    QTest::newRow("ends just above the second page") << 0 << 120 << QList<int>{0};
    QTest::newRow("ends on the second page's first row") << 0 << 121 << QList<int>{0, 1};
    // Rows 109 to 128 hold the first page's last row, the whole gap and the start of the second
    // page.
    QTest::newRow("starts on the first page's last row") << 109 << 20 << QList<int>{0, 1};
    QTest::newRow("just the gap") << 110 << 10 << QList<int>{};
    QTest::newRow("inside the last page") << 200 << 50 << QList<int>{2};
    QTest::newRow("from a gap into the last page") << 175 << 10 << QList<int>{2};
    // Row 390 is the first one past the content. The list stays empty, where pageAtContentY would
    // still name the last page.
    QTest::newRow("below the content") << 390 << 100 << QList<int>{};
}

void tst_PdfPageLayout::visiblePages()
{
    QFETCH(int, top);
    QFETCH(int, height);
    QFETCH(QList<int>, pages);

    // Only the rows count: the band's sideways place and width change nothing.
    QCOMPARE(threePages().visiblePages(QRect(0, top, 1000, height)), pages);
    QCOMPARE(threePages().visiblePages(QRect(-300, top, 5, height)), pages);
    QCOMPARE(PdfPageLayout().visiblePages(QRect(0, top, 1000, height)), QList<int>{});
}

// The position is in the viewport and the origin is how far the content is scrolled; their sum is
// the place in the content. The fraction is the distance from the page's corner divided by the
// page's size, and it may pass 1 in the gap below a page.
void tst_PdfPageLayout::pageAt_data()
{
    QTest::addColumn<QPointF>("position");
    QTest::addColumn<QPoint>("origin");
    QTest::addColumn<int>("areaWidth");
    QTest::addColumn<int>("page");
    QTest::addColumn<QPointF>("fraction");

    // Pages 100x100 and 200x100: the first at x 60 (centred in the 220 of content), y 10; the
    // second at x 10, y 120.
    QTest::newRow("first page's corner") << QPointF(60, 10) << QPoint(0, 0) << 0 << 0 << QPointF(0, 0);
    // The sum is (60, 120). From the second page's corner at (10, 120) that is 50 of 200 columns,
    // so 0.25, and no rows down.
    QTest::newRow("scrolled onto the second page") << QPointF(10, 20) << QPoint(50, 100) << 0 << 1 << QPointF(0.25, 0);
    // Row 119.9 is floored to 119, still in the gap. The fraction keeps the exact place: (119.9 -
    // 10) / 100 = 1.099.
    QTest::newRow("a gap belongs to the page above") << QPointF(110, 119.9) << QPoint(0, 0) << 0 << 0 << QPointF(0.5, 1.099);
    // -0.5 + 120 = 119.5 lies in row 119, the gap below the first page, at (119.5 - 10) / 100 =
    // 1.095. Cutting -0.5 to 0 before adding the origin would give row 120 and so the second page.
    QTest::newRow("rows are floored, not truncated") << QPointF(60, -0.5) << QPoint(0, 120) << 0 << 0 << QPointF(0, 1.095);
    // The viewport's 420 exceeds the content's 220, so the page starts at (420 - 100) / 2 = 160
    // and the position is 25 columns into it.
    QTest::newRow("centred in a wide viewport") << QPointF(185, 60) << QPoint(0, 0) << 420 << 0 << QPointF(0.25, 0.5);
}

void tst_PdfPageLayout::pageAt()
{
    QFETCH(QPointF, position);
    QFETCH(QPoint, origin);
    QFETCH(int, areaWidth);
    QFETCH(int, page);
    QFETCH(QPointF, fraction);

    PdfPageLayout layout;
    layout.layOut({QSizeF(100, 100), QSizeF(200, 100)}, 1.0);
    // No row expects -7, so a call that fails to write the fraction cannot pass by chance.
    QPointF found(-7, -7);
    QCOMPARE(layout.pageAt(position, origin, areaWidth, &found), page);
    QCOMPARE(found, fraction);
    // The fraction is optional: without a place to write it the same page comes back.
    QCOMPARE(layout.pageAt(position, origin, areaWidth), page);

    // When no page is found the caller's point must stay as it was, so a caller has to look at the
    // returned page before using the fraction.
    QPointF untouched(-7, -7);
    QCOMPARE(PdfPageLayout().pageAt(position, origin, areaWidth, &untouched), -1);
    QCOMPARE(untouched, QPointF(-7, -7));
}

// The zoom makes the widest page fill the width left by the two margins: (420 - 20) / 400 = 1. If
// the document is then taller than the viewport, the scroll bar's extent comes off as well: (420 -
// 20 - 20) / 400 = 0.95.
void tst_PdfPageLayout::fitWidthZoom_data()
{
    QTest::addColumn<QList<QSizeF>>("sizes");
    QTest::addColumn<qreal>("laidOutAt");
    QTest::addColumn<int>("fullWidth");
    QTest::addColumn<int>("viewportHeight");
    QTest::addColumn<int>("barExtent");
    QTest::addColumn<bool>("fits");
    QTest::addColumn<qreal>("zoom");

    const QList<QSizeF> one{{400, 400}};
    QTest::newRow("short page: no room for a scroll bar")
        << one << 1.0 << 420 << 1000 << 20 << true << 1.0;
    QTest::newRow("tall page: room for the scroll bar")
        << one << 1.0 << 420 << 300 << 20 << true << 0.95;
    // The content is 400 + 20 = 420 high, just the viewport's height. Nothing scrolls, so the
    // comparison must be a strict one.
    QTest::newRow("exactly as tall as the viewport: no room")
        << one << 1.0 << 420 << 420 << 20 << true << 1.0;
    QTest::newRow("scroll bar never shown") << one << 1.0 << 420 << 300 << 0 << true << 1.0;
    // At half size the content is 220 high; at the fitting zoom of 1 it would be 440.
    QTest::newRow("height estimated at the new zoom: too tall")
        << one << 0.5 << 420 << 430 << 20 << true << 0.95;
    // The estimate scales the laid out height as a whole, margins included: 220 * 1 / 0.5 = 440. A
    // viewport of 450 holds that and one of 430 does not, although a layout made at zoom 1 is 420
    // high.
    QTest::newRow("height estimated at the new zoom: fits")
        << one << 0.5 << 420 << 450 << 20 << true << 1.0;
    QTest::newRow("widest of mixed pages")
        << QList<QSizeF>{{300, 400}, {600, 400}, {400, 300}} << 1.0 << 620 << 5000 << 20 << true << 1.0;
    QTest::newRow("turned page is the widest")
        << QList<QSizeF>{{400, 800}, {800, 400}} << 1.0 << 820 << 5000 << 20 << true << 1.0;
    // At zoom 1 the document is 10 + 800 + 10 + 400 + 10 = 1230 high, more than 1000, so the bar
    // counts: (820 - 20 - 20) / 800 = 0.975.
    QTest::newRow("turned page, document taller than the viewport")
        << QList<QSizeF>{{400, 800}, {800, 400}} << 1.0 << 820 << 1000 << 20 << true << 0.975;
    // A page one point wide would ask for a zoom in the hundreds; the result stops at 10. The next
    // row would need 80 / 10000 = 0.008 and stops at 0.1.
    QTest::newRow("clamped to the largest zoom") << QList<QSizeF>{{1, 1}} << 1.0 << 1000 << 5000 << 20 << true << 10.0;
    QTest::newRow("clamped to the smallest zoom") << QList<QSizeF>{{10000, 10}} << 1.0 << 100 << 5000 << 20 << true << 0.1;
    QTest::newRow("no pages") << QList<QSizeF>{} << 1.0 << 420 << 300 << 20 << false << 0.0;
    // The layout draws such pages one pixel wide, yet there is no fitting zoom: the pages' own
    // width of 0 decides, and the result is empty.
    QTest::newRow("pages of no width") << QList<QSizeF>{{0, 100}, {0, 50}} << 1.0 << 420 << 300 << 20 << false << 0.0;
}

void tst_PdfPageLayout::fitWidthZoom()
{
    QFETCH(QList<QSizeF>, sizes);
    QFETCH(qreal, laidOutAt);
    QFETCH(int, fullWidth);
    QFETCH(int, viewportHeight);
    QFETCH(int, barExtent);
    QFETCH(bool, fits);
    QFETCH(qreal, zoom);

    // A wider document laid out before must not count.
    PdfPageLayout layout;
    layout.layOut({QSizeF(5000, 10), QSizeF(10, 5000)}, laidOutAt);
    layout.layOut(sizes, laidOutAt);
    const std::optional<qreal> fitted = layout.fitWidthZoom(fullWidth, viewportHeight, barExtent);
    QCOMPARE(fitted.has_value(), fits);
    // Rows that do not fit carry 0.0 as a filler. Reading the empty optional would be undefined,
    // so the comparison needs this guard.
    if (fits)
        QCOMPARE(*fitted, zoom);
}

// The smaller of two zooms wins, the one fitting the page's width and the one fitting its height,
// each after taking off both margins. With more than one page the scroll bar's extent comes off
// the width too.
void tst_PdfPageLayout::pageLevelZoom_data()
{
    QTest::addColumn<QList<QSizeF>>("sizes");
    QTest::addColumn<int>("page");
    QTest::addColumn<QSize>("viewport");
    QTest::addColumn<int>("barExtent");
    QTest::addColumn<bool>("fits");
    QTest::addColumn<qreal>("zoom");

    const QList<QSizeF> mixed{{300, 400}, {400, 300}};
    QTest::newRow("one page, bound by the width") << QList<QSizeF>{{400, 200}} << 0 << QSize(420, 1000) << 15 << true << 1.0;
    // The width would allow (1000 - 20) / 400 = 2.45, the height just (420 - 20) / 800 = 0.5. The
    // bar's 15 is not taken off for a single page.
    QTest::newRow("one page, bound by the height") << QList<QSizeF>{{400, 800}} << 0 << QSize(1000, 420) << 15 << true << 0.5;
    // With a second page 435 - 15 - 20 = 400 columns remain, which gives the same zoom of 1 that a
    // single page reaches at 420.
    QTest::newRow("more pages leave room for the scroll bar")
        << QList<QSizeF>{{400, 200}, {400, 200}} << 0 << QSize(435, 1000) << 15 << true << 1.0;
    // The page asked for decides, not the widest: the height gives (335 - 20) / 400 = 0.7875, less
    // than the 400 / 300 of the width. For the turned page below, the width's 400 / 400 is less
    // than the height's 315 / 300.
    QTest::newRow("upright page among turned ones") << mixed << 0 << QSize(435, 335) << 15 << true << 0.7875;
    QTest::newRow("turned page among upright ones") << mixed << 1 << QSize(435, 335) << 15 << true << 1.0;
    // Left unclamped: the view's zoom setter clamps it.
    QTest::newRow("viewport smaller than the margins") << QList<QSizeF>{{100, 100}} << 0 << QSize(10, 10) << 15 << true << -0.1;
    QTest::newRow("no such page") << mixed << 2 << QSize(435, 335) << 15 << false << 0.0;
    QTest::newRow("page of no size") << QList<QSizeF>{{0, 0}} << 0 << QSize(435, 335) << 15 << false << 0.0;
    QTest::newRow("no pages") << QList<QSizeF>{} << 0 << QSize(435, 335) << 15 << false << 0.0;
}

void tst_PdfPageLayout::pageLevelZoom()
{
    QFETCH(QList<QSizeF>, sizes);
    QFETCH(int, page);
    QFETCH(QSize, viewport);
    QFETCH(int, barExtent);
    QFETCH(bool, fits);
    QFETCH(qreal, zoom);

    PdfPageLayout layout;
    // Three pages come first so that page 2 did exist once. The row asking for page 2 of a
    // two-page document would find it if old sizes were kept.
    layout.layOut({QSizeF(5000, 10), QSizeF(10, 5000), QSizeF(70, 70)}, 1.0);
    layout.layOut(sizes, 1.0);
    const std::optional<qreal> fitted = layout.pageLevelZoom(page, viewport, barExtent);
    QCOMPARE(fitted.has_value(), fits);
    if (fits)
        QCOMPARE(*fitted, zoom);
}

void tst_PdfPageLayout::history_data()
{
    // Steps from the top of a page: "j5" jumps to page 5 (remembering the place left), "s0.5"
    // scrolls to half way down the page (no jump), "r" remembers the place without moving,
    // "b" and "f" go back and forward. The trace has + where a step changed the history.
    QTest::addColumn<int>("start");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("trace");
    QTest::addColumn<QString>("here");
    QTest::addColumn<QStringList>("back");
    QTest::addColumn<QStringList>("forward");

    QTest::newRow("jumps remembered, latest first")
        << 0 << QStringList{"j5", "j9"} << "++" << "9" << QStringList{"5", "0"} << QStringList{};
    QTest::newRow("back and forward again")
        << 0 << QStringList{"j5", "j9", "b", "b", "f"} << "+++++" << "5" << QStringList{"0"} << QStringList{"9"};
    // Going back hands the history the place being left, scrolled to 0.5, and forward returns
    // there. The scroll step leaves no mark, hence four marks for five steps.
    QTest::newRow("back keeps the place left, not the one jumped to")
        << 0 << QStringList{"j5", "j9", "s0.5", "b", "f"} << "++++" << "9@0.5" << QStringList{"5", "0"} << QStringList{};
    QTest::newRow("back returns into the page")
        << 0 << QStringList{"s0.25", "j9", "b"} << "++" << "0@0.25" << QStringList{} << QStringList{"9"};
    QTest::newRow("a new jump drops the way forward")
        << 0 << QStringList{"j5", "j9", "b", "j7"} << "++++" << "7" << QStringList{"5", "0"} << QStringList{};
    // The first "r" stores page 3. The second one and both jumps would store the same place again,
    // and are turned down.
    QTest::newRow("the same place once")
        << 3 << QStringList{"r", "r", "j3", "j8"} << "+---" << "8" << QStringList{"3"} << QStringList{};
    QTest::newRow("same page, other place") << 3 << QStringList{"r", "s0.5", "r"} << "++" << "3@0.5"
                                            << QStringList{"3@0.5", "3"} << QStringList{};
    QTest::newRow("nothing to go back or forward to") << 4 << QStringList{"b", "f"} << "--" << "4" << QStringList{}
                                                      << QStringList{};
    // Page -1 is refused by remember, so even the jump to page 2 leaves nothing to go back to.
    QTest::newRow("no page is no place") << -1 << QStringList{"r", "j2"} << "--" << "2" << QStringList{} << QStringList{};

    // Past the depth the oldest places go; the way forward holds as many as were walked back.
    QStringList jumps;
    QString jumpTrace;
    QStringList kept;
    for (int page = 1; page <= PdfReadingHistory::kHistoryDepth + 20; ++page) {
        jumps.append(QStringLiteral("j%1").arg(page));
        jumpTrace.append(u'+');
    }
    // The jumps leave pages 0 to kHistoryDepth + 19, which is 20 more places than fit. The oldest,
    // 0 to 19, drop out, and 20 remains the farthest way back.
    for (int page = PdfReadingHistory::kHistoryDepth + 19; page >= 20; --page)
        kept.append(QString::number(page));
    QTest::newRow("depth") << 0 << jumps << jumpTrace << QString::number(PdfReadingHistory::kHistoryDepth + 20) << kept
                           << QStringList{};
    QStringList allTheWayBack = jumps;
    QString backTrace = jumpTrace;
    // One step more than there are places: the last "b" finds nothing and must leave the reader on
    // page 20.
    for (int step = 0; step < PdfReadingHistory::kHistoryDepth + 1; ++step) {
        allTheWayBack.append(QStringLiteral("b"));
        backTrace.append(step < PdfReadingHistory::kHistoryDepth ? u'+' : u'-');
    }
    QStringList forward = kept;
    std::reverse(forward.begin(), forward.end());
    // The way forward is the kept trail turned round, less page 20, where the walk ended, plus the
    // page it started from, which was never on the way back.
    forward.removeFirst();
    forward.append(QString::number(PdfReadingHistory::kHistoryDepth + 20));
    QTest::newRow("depth, all the way back") << 0 << allTheWayBack << backTrace << "20" << QStringList{} << forward;
}

void tst_PdfPageLayout::history()
{
    QFETCH(int, start);
    QFETCH(QStringList, steps);
    QFETCH(QString, trace);
    QFETCH(QString, here);
    QFETCH(QStringList, back);
    QFETCH(QStringList, forward);

    PdfReadingHistory history;
    ReadingPosition place{start, {}, {}};
    QString traced;
    for (const QString& step : std::as_const(steps)) {
        bool changed = false;
        // The view points into the step's own text and is empty for "r", "b" and "f", which take
        // no number.
        const QStringView argument = QStringView(step).mid(1);
        switch (step.front().toLatin1()) {
        case 'j':
            // The place is remembered before it is overwritten, since the history stores where the
            // reader leaves from, not where the jump leads.
            changed = history.remember(place);
            place = {argument.toInt(), {}, {}};
            break;
        // continue skips the append below the switch: scrolling calls nothing on the history and
        // so gets no mark.
        case 's': place.fraction = QPointF(0, argument.toDouble()); continue;
        case 'r': changed = history.remember(place); break;
        case 'b':
            if (const std::optional<ReadingPosition> target = history.goBack(place)) {
                place = *target;
                changed = true;
            }
            break;
        case 'f':
            if (const std::optional<ReadingPosition> target = history.goForward(place)) {
                place = *target;
                changed = true;
            }
            break;
        default: QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
        traced.append(changed ? u'+' : u'-');
    }
    QCOMPARE(traced, trace);
    QCOMPARE(placeName(place), here);
    QCOMPARE(history.canGoBack(), !back.isEmpty());
    QCOMPARE(history.canGoForward(), !forward.isEmpty());
    // Both trails walk copies, so the history still holds its places for the check of clear()
    // below.
    QCOMPARE(backTrail(history, place), back);
    QCOMPARE(forwardTrail(history, place), forward);

    // clear() tells whether there was anything to drop in either direction, so a second call right
    // after it returns false.
    QCOMPARE(history.clear(), !back.isEmpty() || !forward.isEmpty());
    QVERIFY(!history.canGoBack());
    QVERIFY(!history.canGoForward());
    QVERIFY(!history.clear());
}

QTEST_GUILESS_MAIN(tst_PdfPageLayout)
#include "tst_PdfPageLayout.moc"
