// The page ranges a user types in the print dialog ("1,3,5-12"), read into pages.
#include "toolkit/pdfviewer/engine/PageRange.h"

#include <QtTest>

// Runs parsePageRange over a table of typed texts and checks both the error and the page list it
// returns. Qt Test calls pageRange_data once to fill the table, then pageRange once for each row.
// The printList column picks the syntax, so the same kind of text can be refused under Strict and
// accepted under PrintList. Rows that expect an error also expect an empty list, so no partial
// result may come back.
class tst_PageRange : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pageRange_data();
    void pageRange();
};

void tst_PageRange::pageRange_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pageCount");
    QTest::addColumn<int>("error");
    QTest::addColumn<QList<int>>("pages");
    QTest::addColumn<bool>("printList");
    const int none = int(PageRangeError::None), invalid = int(PageRangeError::Invalid),
              out = int(PageRangeError::OutOfRange);
    // The text counts pages from 1, the result from 0: "1-3,5" gives 0, 1, 2, 4.
    QTest::newRow("list and range") << u"1-3,5"_qs << 10 << none << QList<int>{0, 1, 2, 4} << false;
    QTest::newRow("blanks") << u" 2 , 4 - 5 "_qs << 10 << none << QList<int>{1, 3, 4} << false;
    // The result is ascending and names a page once, though 3 is typed twice here.
    QTest::newRow("repeats, any order") << u"7,3,3-4,1"_qs << 10 << none << QList<int>{0, 2, 3, 6} << false;
    QTest::newRow("last page") << u"10"_qs << 10 << none << QList<int>{9} << false;
    QTest::newRow("empty items skipped") << u"1,,3,"_qs << 10 << none << QList<int>{0, 2} << false;
    QTest::newRow("empty") << QString() << 10 << invalid << QList<int>{} << false;
    QTest::newRow("commas only") << u" , "_qs << 10 << invalid << QList<int>{} << false;
    QTest::newRow("letters") << u"abc"_qs << 10 << invalid << QList<int>{} << false;
    QTest::newRow("open range") << u"1-"_qs << 10 << invalid << QList<int>{} << false;
    QTest::newRow("backwards") << u"5-3"_qs << 10 << invalid << QList<int>{} << false;
    QTest::newRow("semicolon") << u"1;3"_qs << 10 << invalid << QList<int>{} << false;
    QTest::newRow("negative") << u"-2"_qs << 10 << invalid << QList<int>{} << false;
    QTest::newRow("unreadable after good") << u"1,x"_qs << 10 << invalid << QList<int>{} << false;
    // Invalid wins over OutOfRange: 12 exceeds the 10 pages, yet the parser must read on to the x
    // before it settles the error.
    QTest::newRow("unreadable after too large") << u"12,x"_qs << 10 << invalid << QList<int>{} << false;
    QTest::newRow("zero") << u"0"_qs << 10 << out << QList<int>{} << false;
    QTest::newRow("beyond count") << u"11"_qs << 10 << out << QList<int>{} << false;
    QTest::newRow("range beyond count") << u"2-12"_qs << 10 << out << QList<int>{} << false;
    // Twenty digits overflow even a 64-bit integer; this must still count as too large, not as
    // unreadable.
    QTest::newRow("huge number") << u"99999999999999999999"_qs << 10 << out << QList<int>{} << false;
    QTest::newRow("no pages at all") << u"1"_qs << 0 << out << QList<int>{} << false;
    // The print dialog's free list, as readers take it.
    QTest::newRow("print: open end") << u"1-3, 7, 12-"_qs << 14 << none << QList<int>{0, 1, 2, 6, 11, 12, 13} << true;
    QTest::newRow("print: open start") << u"-3"_qs << 10 << none << QList<int>{0, 1, 2} << true;
    // PrintList takes the bounds in either order, so 7-5 means pages 5 to 7; Strict refuses "5-3"
    // above.
    QTest::newRow("print: backwards") << u"7-5"_qs << 10 << none << QList<int>{4, 5, 6} << true;
    QTest::newRow("print: en dash") << u"2\u20133"_qs << 10 << none << QList<int>{1, 2} << true;
    // The open end stands for the last page, 10, but a start of 12 is an error, not a backwards
    // range from 12 to 10.
    QTest::newRow("print: open end past count") << u"12-"_qs << 10 << out << QList<int>{} << true;
    QTest::newRow("print: dash alone") << u"1, -"_qs << 10 << invalid << QList<int>{} << true;
    QTest::newRow("print: two dashes") << u"1-2-3"_qs << 10 << invalid << QList<int>{} << true;
    QTest::newRow("print: unreadable") << u"1-3, x"_qs << 10 << invalid << QList<int>{} << true;
}

void tst_PageRange::pageRange()
{
    QFETCH(QString, text);
    QFETCH(int, pageCount);
    QFETCH(int, error);
    QFETCH(QList<int>, pages);
    QFETCH(bool, printList);
    const PageRangeParseResult r =
        parsePageRange(text, pageCount, printList ? PageRangeSyntax::PrintList : PageRangeSyntax::Strict);
    QCOMPARE(int(r.error), error);
    QCOMPARE(r.pages, pages);
}

QTEST_GUILESS_MAIN(tst_PageRange)
#include "tst_PageRange.moc"
