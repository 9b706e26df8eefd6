// Finding a phrase in a page's extracted text the way a reader means it, and the text a reader
// copies: pure functions on strings.
#include "toolkit/pdfviewer/engine/PdfTextFinder.h"

#include <QtTest>

using namespace Qt::StringLiterals;

class tst_PdfTextFinder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void matchesAsReaderMeansThem_data();
    void matchesAsReaderMeansThem();
    void readingText_data();
    void readingText();
};

void tst_PdfTextFinder::matchesAsReaderMeansThem_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<bool>("wholeWords");
    QTest::addColumn<QList<int>>("expected"); // start, length, start, length, ...
    const QString nbsp(QChar(0x00A0));
    QTest::newRow("hyphen at line end") << u"Die Bau-\r\nordnung gilt"_s << u"Bauordnung"_s << false << false << QList<int>{4, 13};
    QTest::newRow("line break is a blank") << u"öffentliche\r\nSicherheit"_s << u"öffentliche Sicherheit"_s << false << false
                                           << QList<int>{0, 23};
    QTest::newRow("compound hyphen kept") << u"Nordrhein-\r\nWestfalen"_s << u"Nordrhein-Westfalen"_s << false << false
                                          << QList<int>{0, 21};
    // pdfium hands a hyphen at a line's end over as U+FFFE, without the line break.
    QTest::newRow("line-end mark, word") << u"Die Bau"_s + QChar(0xFFFE) + u"ordnung"_s << u"Bauordnung"_s << false << false
                                         << QList<int>{4, 11};
    QTest::newRow("line-end mark, compound") << u"Nordrhein"_s + QChar(0xFFFE) + u"Westfalen"_s << u"Nordrhein-Westfalen"_s
                                             << false << false << QList<int>{0, 19};
    QTest::newRow("§ 6 finds §6") << u"nach §6 Abs. 2"_s << u"§ 6"_s << false << false << QList<int>{5, 2};
    QTest::newRow("§6 finds § 6") << u"nach § 6 Abs. 2"_s << u"§6"_s << false << false << QList<int>{5, 3};
    QTest::newRow("§ 6 finds § no-break 6") << u"nach §"_s + nbsp + u"6"_s << u"§ 6"_s << false << false << QList<int>{5, 3};
    QTest::newRow("§§") << u"Die §§ 30 bis 37"_s << u"§ 30"_s << false << false << QList<int>{5, 4};
    QTest::newRow("no-break space is a blank") << u"mindestens 3"_s + nbsp + u"m"_s << u"3 m"_s << false << false
                                               << QList<int>{11, 3};
    QTest::newRow("case folded") << u"GEBÄUDE und Gebäude"_s << u"gebäude"_s << false << false << QList<int>{0, 7, 12, 7};
    QTest::newRow("case sensitive") << u"GEBÄUDE und Gebäude"_s << u"Gebäude"_s << true << false << QList<int>{12, 7};
    QTest::newRow("part of a word") << u"Gebäudeklasse Gebäude"_s << u"Gebäude"_s << false << false << QList<int>{0, 7, 14, 7};
    QTest::newRow("whole words") << u"Gebäudeklasse Gebäude"_s << u"Gebäude"_s << false << true << QList<int>{14, 7};
    QTest::newRow("blank query") << u"Gebäude"_s << u"  "_s << false << false << QList<int>{};
}

void tst_PdfTextFinder::matchesAsReaderMeansThem()
{
    QFETCH(QString, text);
    QFETCH(QString, query);
    QFETCH(bool, caseSensitive);
    QFETCH(bool, wholeWords);
    QFETCH(QList<int>, expected);
    QList<int> found;
    for (const PdfTextMatch& match : PdfTextFinder::findAll(text, query, {caseSensitive, wholeWords}))
        found << match.start << match.length;
    QCOMPARE(found, expected);
}

void tst_PdfTextFinder::readingText_data()
{
    QTest::addColumn<QString>("extracted");
    QTest::addColumn<QString>("expected");
    QTest::newRow("hyphen at line end") << u"Die Bau-\r\nordnung gilt"_s << u"Die Bauordnung gilt"_s;
    QTest::newRow("compound keeps its hyphen") << u"Nordrhein-\r\nWestfalen"_s << u"Nordrhein-Westfalen"_s;
    QTest::newRow("line-end mark, word") << u"Die Bau"_s + QChar(0xFFFE) + u"ordnung"_s << u"Die Bauordnung"_s;
    QTest::newRow("line-end mark, compound") << u"Nordrhein"_s + QChar(0xFFFE) + u"Westfalen"_s << u"Nordrhein-Westfalen"_s;
    QTest::newRow("lines of a paragraph") << u"gilt für alle \r\nGebäude\r\nim Land."_s << u"gilt für alle Gebäude im Land."_s;
    QTest::newRow("empty line parts paragraphs") << u"Ende.\r\n\r\n§ 2 Begriffe"_s << u"Ende.\n§ 2 Begriffe"_s;
    QTest::newRow("dash between words stays") << u"Bau - und\r\nPlanung"_s << u"Bau - und Planung"_s;
    QTest::newRow("soft hyphen inside a line") << u"Bau"_s + QChar(0x00AD) + u"ordnung"_s << u"Bauordnung"_s;
    QTest::newRow("trailing break") << u"Text.\r\n"_s << u"Text."_s;
}

void tst_PdfTextFinder::readingText()
{
    QFETCH(QString, extracted);
    QFETCH(QString, expected);
    QCOMPARE(PdfTextFinder::readingText(extracted), expected);
}

QTEST_GUILESS_MAIN(tst_PdfTextFinder)
#include "tst_PdfTextFinder.moc"
