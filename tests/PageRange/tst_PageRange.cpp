// The page ranges a user types in the print dialog ("1,3,5-12"), read into pages.
#include "toolkit/pdfviewer/engine/PageRange.h"

#include <QtTest>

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
    const int none = int(PageRangeError::None), invalid = int(PageRangeError::Invalid),
              out = int(PageRangeError::OutOfRange);
    QTest::newRow("list and range") << u"1-3,5"_qs << 10 << none << QList<int>{0, 1, 2, 4};
    QTest::newRow("blanks") << u" 2 , 4 - 5 "_qs << 10 << none << QList<int>{1, 3, 4};
    QTest::newRow("repeats, any order") << u"7,3,3-4,1"_qs << 10 << none << QList<int>{0, 2, 3, 6};
    QTest::newRow("last page") << u"10"_qs << 10 << none << QList<int>{9};
    QTest::newRow("empty items skipped") << u"1,,3,"_qs << 10 << none << QList<int>{0, 2};
    QTest::newRow("empty") << QString() << 10 << invalid << QList<int>{};
    QTest::newRow("commas only") << u" , "_qs << 10 << invalid << QList<int>{};
    QTest::newRow("letters") << u"abc"_qs << 10 << invalid << QList<int>{};
    QTest::newRow("open range") << u"1-"_qs << 10 << invalid << QList<int>{};
    QTest::newRow("backwards") << u"5-3"_qs << 10 << invalid << QList<int>{};
    QTest::newRow("semicolon") << u"1;3"_qs << 10 << invalid << QList<int>{};
    QTest::newRow("negative") << u"-2"_qs << 10 << invalid << QList<int>{};
    QTest::newRow("unreadable after good") << u"1,x"_qs << 10 << invalid << QList<int>{};
    QTest::newRow("unreadable after too large") << u"12,x"_qs << 10 << invalid << QList<int>{};
    QTest::newRow("zero") << u"0"_qs << 10 << out << QList<int>{};
    QTest::newRow("beyond count") << u"11"_qs << 10 << out << QList<int>{};
    QTest::newRow("range beyond count") << u"2-12"_qs << 10 << out << QList<int>{};
    QTest::newRow("huge number") << u"99999999999999999999"_qs << 10 << out << QList<int>{};
    QTest::newRow("no pages at all") << u"1"_qs << 0 << out << QList<int>{};
}

void tst_PageRange::pageRange()
{
    QFETCH(QString, text);
    QFETCH(int, pageCount);
    QFETCH(int, error);
    QFETCH(QList<int>, pages);
    const PageRangeParseResult r = parsePageRange(text, pageCount);
    QCOMPARE(int(r.error), error);
    QCOMPARE(r.pages, pages);
}

QTEST_GUILESS_MAIN(tst_PageRange)
#include "tst_PageRange.moc"
