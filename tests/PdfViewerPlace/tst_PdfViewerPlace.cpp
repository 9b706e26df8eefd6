// PdfViewerPlace's setting text: every place reads back as written, and no text, however mangled,
// gives more than the default place for what it cannot read.
#include "toolkit/pdfviewer/PdfViewerPlace.h"

#include <QtTest>

#include <limits>

using namespace Qt::StringLiterals;

// The meta type lets addColumn and QFETCH carry a PdfViewerPlace column; it has to be declared at
// global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(PdfViewerPlace)

namespace {

using Zoom = PdfViewerPlace::ZoomMode;
using Nav = PdfViewerPlace::NavigationPage;
using Size = PdfViewerPlace::TextSize;

// Rows of malformed_data() pass only the fields their text sets, so the default arguments here
// must equal the defaults of PdfViewerPlace itself. If one drifts apart, rows such as "1;r=450"
// fail although the reader is unchanged.
PdfViewerPlace place(int page, QPointF fraction, Zoom zoom, qreal factor = 1.0, int rotation = 0, bool expanded = true,
                     Nav nav = Nav::Bookmarks, Size size = Size::Medium)
{
    PdfViewerPlace p;
    p.page = page;
    p.fraction = fraction;
    p.zoomMode = zoom;
    p.zoomFactor = factor;
    p.rotation = rotation;
    p.navigationExpanded = expanded;
    p.navigationPage = nav;
    p.bookmarkTextSize = size;
    return p;
}

// Leaves every other field at the type's own default, so rows built with it follow a change of
// those defaults.
PdfViewerPlace pageOnly(int page)
{
    PdfViewerPlace p;
    p.page = page;
    return p;
}

// The fractions go through four decimals; the rest must be exact.
bool samePlace(const PdfViewerPlace& a, const PdfViewerPlace& b)
{
    // With b's fraction copied in, operator== compares only the remaining fields; the fractions
    // are compared apart, with a tolerance. Rounding to four decimals shifts a value by at most
    // 0.00005, which stays under 1e-4.
    PdfViewerPlace rounded = a;
    rounded.fraction = b.fraction;
    return rounded == b && qAbs(a.fraction.x() - b.fraction.x()) < 1e-4 && qAbs(a.fraction.y() - b.fraction.y()) < 1e-4;
}

} // namespace

// Qt Test runs the private slots as tests and pairs a slot with its _data slot by name, once for
// each row, so the two must be renamed together.
class tst_PdfViewerPlace : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTrip_data();
    void roundTrip();
    void malformed_data();
    void malformed();
    void everyPrefixReads();
};

void tst_PdfViewerPlace::roundTrip_data()
{
    QTest::addColumn<PdfViewerPlace>("place");
    QTest::newRow("default") << PdfViewerPlace();
    // Pages count from zero: 40 is the page a reader would call 41.
    QTest::newRow("page level on page 41") << place(40, QPointF(0, -0.0123), Zoom::PageLevel);
    QTest::newRow("150 percent, inside the page") << place(6, QPointF(0.25, 0.6180), Zoom::Factor, 1.5);
    QTest::newRow("fit width, turned, thumbnails, pane closed")
        << place(123, QPointF(-0.5, 0.99), Zoom::FitWidth, 1.0, 270, false, Nav::Thumbnails, Size::Small);
    QTest::newRow("turned upside down, large text") << place(0, QPointF(), Zoom::Factor, 0.1, 180, true, Nav::Bookmarks, Size::Large);
    // 2 and -1 are also where malformed_data() expects y=7 and x=-30 to be clamped, and 10.0 is a
    // zoom it accepts, so these extremes must come back unmoved.
    QTest::newRow("last int page, highest zoom") << place(std::numeric_limits<int>::max(), QPointF(2, -1), Zoom::Factor, 10.0, 90);
}

void tst_PdfViewerPlace::roundTrip()
{
    QFETCH(PdfViewerPlace, place);
    const QString text = place.toSetting();
    // The leading version matters to the reader: without it the whole text is dropped for the
    // default place.
    QVERIFY2(text.startsWith(u"1;"_s), qPrintable(text));
    const PdfViewerPlace read = PdfViewerPlace::fromSetting(text);
    QVERIFY2(samePlace(read, place), qPrintable(text + u" read as "_s + read.toSetting()));
}

void tst_PdfViewerPlace::malformed_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<PdfViewerPlace>("expected");
    const PdfViewerPlace start;
    QTest::newRow("empty") << QString() << start;
    QTest::newRow("blanks") << u"   "_s << start;
    QTest::newRow("garbage") << u"Hallo Welt; ;=;==;"_s << start;
    QTest::newRow("binary noise") << QString::fromLatin1("\x01\x02\xff;p=\x7f") << start;
    // A version other than a plain 1 discards everything after it, even fields that are valid on
    // their own.
    QTest::newRow("wrong version") << u"2;p=40;z=page"_s << start;
    QTest::newRow("no version") << u"p=40;z=page"_s << start;
    QTest::newRow("version with a fraction") << u"1.0;p=40"_s << start;
    QTest::newRow("version only") << u"1"_s << start;
    QTest::newRow("negative page") << u"1;p=-5"_s << pageOnly(0);
    // A number that is readable but too large for int is clamped to the largest int. The next
    // row's number exceeds 64 bits too and counts as unreadable: the page stays 0, while z=page
    // still applies.
    QTest::newRow("huge page") << u"1;p=99999999999"_s << pageOnly(std::numeric_limits<int>::max());
    QTest::newRow("page beyond any number") << u"1;p=99999999999999999999999999;z=page"_s
                                            << place(0, QPointF(), Zoom::PageLevel);
    QTest::newRow("page not a number") << u"1;p=vierzig;y=0.5"_s << place(0, QPointF(0, 0.5), Zoom::FitWidth);
    QTest::newRow("page with a fraction") << u"1;p=4.5"_s << start;
    QTest::newRow("NaN and infinite fractions") << u"1;p=3;y=nan;x=inf"_s << pageOnly(3);
    QTest::newRow("fractions far out") << u"1;y=7;x=-30"_s << place(0, QPointF(-1, 2), Zoom::FitWidth);
    QTest::newRow("fraction with a comma") << u"1;y=0,5"_s << start;
    QTest::newRow("unknown zoom") << u"1;p=2;z=riesig"_s << pageOnly(2);
    // Unlike page and fractions, a zoom out of range is not clamped: 999999 does not become 10 but
    // leaves the default fit width.
    QTest::newRow("zero zoom") << u"1;z=0"_s << start;
    QTest::newRow("negative zoom") << u"1;z=-2"_s << start;
    QTest::newRow("NaN zoom") << u"1;z=nan"_s << start;
    QTest::newRow("zoom too high") << u"1;z=999999"_s << start;
    QTest::newRow("zoom too low") << u"1;z=0.001"_s << start;
    QTest::newRow("highest zoom") << u"1;z=10"_s << place(0, QPointF(), Zoom::Factor, 10.0);
    QTest::newRow("rotation no quarter turn") << u"1;r=45"_s << start;
    // Multiples of 90 are brought into one turn: -90 + 360 = 270, and 450 - 360 = 90.
    QTest::newRow("rotation counter-clockwise") << u"1;r=-90"_s << place(0, QPointF(), Zoom::FitWidth, 1.0, 270);
    QTest::newRow("rotation beyond a turn") << u"1;r=450"_s << place(0, QPointF(), Zoom::FitWidth, 1.0, 90);
    QTest::newRow("unknown pane values") << u"1;n=ja;t=outline;s=xl"_s << start;
    QTest::newRow("truncated in a value") << u"1;p=40;y=0.2500;x=0.0000;z=pa"_s << place(40, QPointF(0, 0.25), Zoom::FitWidth);
    QTest::newRow("truncated after a key") << u"1;p=40;y=0.2500;x"_s << place(40, QPointF(0, 0.25), Zoom::FitWidth);
    QTest::newRow("truncated after the equals sign") << u"1;p=12;z="_s << pageOnly(12);
    QTest::newRow("extra fields") << u"1;p=7;q=12;zukunft=ja;z=page;;;=5;"_s << place(7, QPointF(), Zoom::PageLevel);
    // The later z replaces the mode as well as the factor: page level gives way to Factor at 1.25.
    QTest::newRow("a later field wins") << u"1;p=3;z=page;p=9;z=1.25"_s << place(9, QPointF(), Zoom::Factor, 1.25);
    QTest::newRow("blanks around") << u" 1 ; p = 12 ; t = thumbs ; n = 0 "_s
                                   << place(12, QPointF(), Zoom::FitWidth, 1.0, 0, false, Nav::Thumbnails);
}

void tst_PdfViewerPlace::malformed()
{
    QFETCH(QString, text);
    QFETCH(PdfViewerPlace, expected);
    const PdfViewerPlace read = PdfViewerPlace::fromSetting(text);
    // Exact comparison fits here, as the text is read once and no fraction has been rounded by
    // writing.
    QVERIFY2(read == expected, qPrintable(read.toSetting() + u" instead of "_s + expected.toSetting()));
}

// A value cut off anywhere, as a half-written file may hold it, still reads, and what it reads
// as is a place that writes and reads back unchanged.
void tst_PdfViewerPlace::everyPrefixReads()
{
    const QString full = place(40, QPointF(0.125, 0.25), Zoom::Factor, 1.5, 90, false, Nav::Thumbnails, Size::Large).toSetting();
    // The bound is inclusive, so both the empty text and the whole one are tried.
    for (qsizetype length = 0; length <= full.size(); ++length) {
        const PdfViewerPlace read = PdfViewerPlace::fromSetting(QStringView(full).left(length));
        // A cut inside a number can leave another valid number, as p=40 becomes p=4, so the prefix
        // is not compared with the original place, only with its own second reading.
        QVERIFY2(samePlace(PdfViewerPlace::fromSetting(read.toSetting()), read), qPrintable(full.left(length)));
    }
    // The loop alone would also pass for a reader that always returned the default place; this
    // check ties the full text to its actual values.
    QVERIFY(samePlace(PdfViewerPlace::fromSetting(full), place(40, QPointF(0.125, 0.25), Zoom::Factor, 1.5, 90, false,
                                                               Nav::Thumbnails, Size::Large)));
}

// The guiless main creates a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(tst_PdfViewerPlace)
#include "tst_PdfViewerPlace.moc"
