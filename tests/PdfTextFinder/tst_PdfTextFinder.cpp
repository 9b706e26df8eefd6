// Finding a phrase in a page's extracted text the way a reader means it, and the text a reader
// copies: pure functions on strings.
#include "toolkit/pdfviewer/engine/PdfTextFinder.h"

#include <QtTest>

using namespace Qt::StringLiterals;

// Checks how queries are matched against extracted page text and what text a reader gets when
// copying. Each of the three tests reads its cases from a table: the matches as positions, the
// spelled-out text that is searched together with its map back to the page, and the joined reading
// text. Expected positions count characters of the extracted text, so hyphens and line breaks that
// the search skips still add to a match's length. Rows share no state, so one can be added or
// removed without touching the others.
class tst_PdfTextFinder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs a table with its test by name, so a slot and its "_data" partner must be
    // renamed together.
    void matchesAsReaderMeansThem_data();
    void matchesAsReaderMeansThem();
    void searchedForms_data();
    void searchedForms();
    void readingText_data();
    void readingText();
};

// The three flags are independent, and "expected" flattens the matches in page order: {0, 7, 12,
// 7} means two matches, at 0 and at 12, each seven characters long. An empty list means the query
// must not be found.
void tst_PdfTextFinder::matchesAsReaderMeansThem_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<bool>("wholeWords");
    QTest::addColumn<bool>("umlautSpellings");
    QTest::addColumn<QList<int>>("expected"); // start, length, start, length, ...
    const QString nbsp(QChar(0x00A0));
    // The match runs from "B" at 4 to the last "g" at 16: 3 letters, the hyphen, CR, LF and 7
    // letters make 13, although the query has only 10.
    QTest::newRow("hyphen at line end") << u"Die Bau-\r\nordnung gilt"_s << u"Bauordnung"_s << false << false << false << QList<int>{4, 13};
    // CR and LF together answer to the query's single blank: 11 + 2 + 10 = 23.
    QTest::newRow("line break is a blank") << u"öffentliche\r\nSicherheit"_s << u"öffentliche Sicherheit"_s << false << false
                                           << false << QList<int>{0, 23};
    // Unlike "Bau-/ordnung", the next line starts with a capital here, and the hyphen has to be
    // part of what the query matches.
    QTest::newRow("compound hyphen kept") << u"Nordrhein-\r\nWestfalen"_s << u"Nordrhein-Westfalen"_s << false << false
                                          << false << QList<int>{0, 21};
    // pdfium hands a hyphen at a line's end over as U+FFFE, without the line break.
    QTest::newRow("line-end mark, word") << u"Die Bau"_s + QChar(0xFFFE) + u"ordnung"_s << u"Bauordnung"_s << false << false
                                         << false << QList<int>{4, 11};
    // The mark is a single character, so the length is 9 + 1 + 9 = 19, against 21 with hyphen, CR
    // and LF.
    QTest::newRow("line-end mark, compound") << u"Nordrhein"_s + QChar(0xFFFE) + u"Westfalen"_s << u"Nordrhein-Westfalen"_s
                                             << false << false << false << QList<int>{0, 19};
    // The length is that of the page's "§6", 2, not of the query's three characters; the next row
    // is the reverse.
    QTest::newRow("§ 6 finds §6") << u"nach §6 Abs. 2"_s << u"§ 6"_s << false << false << false << QList<int>{5, 2};
    QTest::newRow("§6 finds § 6") << u"nach § 6 Abs. 2"_s << u"§6"_s << false << false << false << QList<int>{5, 3};
    QTest::newRow("§ 6 finds § no-break 6") << u"nach §"_s + nbsp + u"6"_s << u"§ 6"_s << false << false << false << QList<int>{5, 3};
    // The match begins at the second "§", index 5; the one at 4 stays outside it.
    QTest::newRow("§§") << u"Die §§ 30 bis 37"_s << u"§ 30"_s << false << false << false << QList<int>{5, 4};
    QTest::newRow("no-break space is a blank") << u"mindestens 3"_s + nbsp + u"m"_s << u"3 m"_s << false << false
                                               << false << QList<int>{11, 3};
    QTest::newRow("case folded") << u"GEBÄUDE und Gebäude"_s << u"gebäude"_s << false << false << false << QList<int>{0, 7, 12, 7};
    QTest::newRow("case sensitive") << u"GEBÄUDE und Gebäude"_s << u"Gebäude"_s << true << false << false << QList<int>{12, 7};
    QTest::newRow("part of a word") << u"Gebäudeklasse Gebäude"_s << u"Gebäude"_s << false << false << false << QList<int>{0, 7, 14, 7};
    QTest::newRow("whole words") << u"Gebäudeklasse Gebäude"_s << u"Gebäude"_s << false << true << false << QList<int>{14, 7};
    // A word broken at a line's end is one word: its first part is no whole word.
    QTest::newRow("whole words, hyphen at line end") << u"Die Bau-\r\nordnung, der Bau"_s << u"Bau"_s << false << true << false
                                                     << QList<int>{23, 3};
    QTest::newRow("blank query") << u"Gebäude"_s << u"  "_s << false << false << false << QList<int>{};
    // "ß" reads as "ss" whatever the options; the match covers the "ß" in the page.
    QTest::newRow("Strasse finds Straße") << u"Die Straße"_s << u"Strasse"_s << false << false << false << QList<int>{4, 6};
    QTest::newRow("Straße finds Strasse") << u"Die Strasse"_s << u"Straße"_s << false << false << false << QList<int>{4, 7};
    QTest::newRow("capital sharp s") << u"DIE STRAẞE"_s << u"strasse"_s << false << false << false << QList<int>{4, 6};
    QTest::newRow("capital sharp s in the query") << u"Groß"_s << u"GROẞ"_s << false << false << false << QList<int>{0, 4};
    QTest::newRow("case sensitive, ß") << u"STRASSE Straße"_s << u"Strasse"_s << true << false << false << QList<int>{8, 6};
    // With case kept, "ẞ" between capitals reads "SS", so only the second word matches; "Straße"
    // reads "Strasse".
    QTest::newRow("case sensitive, capital sharp s") << u"Straße STRAẞE"_s << u"STRASSE"_s << true << false << false
                                                     << QList<int>{7, 6};
    // The query stops at the first of the two letters "ß" stands for, yet the match takes in the
    // whole character, hence 5.
    QTest::newRow("ends inside ß") << u"Straße"_s << u"Stras"_s << false << false << false << QList<int>{0, 5};
    // Both letters of the "ß" at 2 match "s" and lead back to the same character, which must be
    // reported once; the real "s" at 3 is a match of its own.
    QTest::newRow("ß marked once") << u"Maßstab"_s << u"s"_s << false << false << false << QList<int>{2, 1, 3, 1};
    QTest::newRow("ß, hyphen at line end") << u"Straßen-\r\nbau"_s << u"Strassenbau"_s << false << false << false
                                           << QList<int>{0, 13};
    QTest::newRow("ß, whole words") << u"Straßenbau, Straße."_s << u"Straße"_s << false << true << false << QList<int>{12, 6};
    // After "Mas" the second "s" of the "ß" still follows, so the match does not end at a word's
    // end.
    QTest::newRow("ends inside ß, whole words") << u"Maß"_s << u"Mas"_s << false << true << false << QList<int>{};
    // The umlaut spellings only when asked for.
    QTest::newRow("ae finds ä") << u"Das Gebäude"_s << u"Gebaeude"_s << false << false << true << QList<int>{4, 7};
    QTest::newRow("ae finds ä, not asked") << u"Das Gebäude"_s << u"Gebaeude"_s << false << false << false << QList<int>{};
    QTest::newRow("ä finds ae") << u"Das Gebaeude"_s << u"Gebäude"_s << false << false << true << QList<int>{4, 8};
    QTest::newRow("ä finds ae, not asked") << u"Das Gebaeude"_s << u"Gebäude"_s << false << false << false << QList<int>{};
    QTest::newRow("Ae finds Ä") << u"die Ärzte"_s << u"Aerzte"_s << false << false << true << QList<int>{4, 5};
    QTest::newRow("ue and ss together") << u"Mit Grüßen"_s << u"Gruessen"_s << false << false << true << QList<int>{4, 6};
    // Case also counts in the spelled-out letters: "ÄRZTE" reads "AERZTE" and matches, "Ärzte"
    // reads "Aerzte" and does not.
    QTest::newRow("umlauts, case sensitive") << u"ÄRZTE Ärzte"_s << u"AERZTE"_s << true << false << true << QList<int>{0, 5};
    QTest::newRow("umlauts, whole words") << u"Gebäudeklasse Gebäude"_s << u"Gebaeude"_s << false << true << true
                                          << QList<int>{14, 7};
}

// Runs each row twice: on the plain string, then on a kept page text and its copy, which must give
// the same positions.
void tst_PdfTextFinder::matchesAsReaderMeansThem()
{
    QFETCH(QString, text);
    QFETCH(QString, query);
    QFETCH(bool, caseSensitive);
    QFETCH(bool, wholeWords);
    QFETCH(bool, umlautSpellings);
    QFETCH(QList<int>, expected);
    // The bools are set by position, so two swapped ones would still compile and quietly test the
    // wrong option.
    const PdfFindOptions options{caseSensitive, wholeWords, umlautSpellings};
    QList<int> found;
    for (const PdfTextMatch& match : PdfTextFinder::findAll(text, query, options))
        found << match.start << match.length;
    QCOMPARE(found, expected);
    // A kept page text searched before in its other forms (made on first use) finds the same,
    // with the query normalized once as the search model does, and in a copy.
    const PdfSearchText kept(text);
    // Asks for all four combinations of case and umlaut spelling and drops the results, so that
    // the checks below meet a page on which the other forms were used before. Whole words stays
    // false, as it is no part of a form.
    for (const bool exact : {false, true}) {
        for (const bool umlauts : {false, true})
            PdfTextFinder::findAll(kept, PdfTextFinder::normalizeQuery(query, exact), {exact, false, umlauts});
    }
    const PdfSearchText copy = kept;
    for (const PdfSearchText* page : {&kept, &copy}) {
        QList<int> again;
        for (const PdfTextMatch& match : PdfTextFinder::findAll(*page, PdfTextFinder::normalizeQuery(query, caseSensitive), options))
            again << match.start << match.length;
        QCOMPARE(again, expected);
    }
}

// The text as searched and, for each of its characters, the index in the extracted text: both
// letters a character is spelled out in stand for it.
void tst_PdfTextFinder::searchedForms_data()
{
    QTest::addColumn<QString>("extracted");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<bool>("umlautSpellings");
    QTest::addColumn<QString>("searched");
    QTest::addColumn<QList<int>>("source");
    const QString text = u"Maß-\r\nstab ÄRZTE Äß"_s;
    // 0 M, 1 a, 2 ß, 3 -, 4 \r, 5 \n, 6 s ... 9 b, 10 blank, 11 Ä, 12 R ... 15 E, 16 blank, 17 Ä, 18 ß
    const QList<int> plain{0, 1, 2, 2, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 18};
    // Each umlaut gives two entries, so 11 and 17 now appear twice and the list grows from 18 to
    // 20. Indices 3 to 5, the hyphen and line break, are missing from both lists.
    const QList<int> umlauts{0, 1, 2, 2, 6, 7, 8, 9, 10, 11, 11, 12, 13, 14, 15, 16, 17, 17, 18, 18};
    QTest::newRow("folded") << text << false << false << u"massstab ärzte äss"_s << plain;
    QTest::newRow("exact") << text << true << false << u"Massstab ÄRZTE Äss"_s << plain;
    QTest::newRow("umlauts folded") << text << false << true << u"massstab aerzte aess"_s << umlauts;
    QTest::newRow("umlauts exact") << text << true << true << u"Massstab AERZTE Aess"_s << umlauts;
    // The second letter's case depends on the surroundings: "SS" in "GROẞ", but "Ss" in "Maẞe".
    QTest::newRow("capital sharp s") << u"GROẞ Maẞe"_s << true << false << u"GROSS MaSse"_s
                                     << QList<int>{0, 1, 2, 3, 3, 4, 5, 6, 7, 7, 8};
}

void tst_PdfTextFinder::searchedForms()
{
    QFETCH(QString, extracted);
    QFETCH(bool, caseSensitive);
    QFETCH(bool, umlautSpellings);
    QFETCH(QString, searched);
    QFETCH(QList<int>, source);
    const PdfSearchText page(extracted);
    QCOMPARE(page.text(caseSensitive, umlautSpellings), searched);
    QList<int> found;
    // The loop runs over the expected text; the comparison above leaves the test on a difference,
    // so each index also exists in the page's form.
    for (qsizetype i = 0; i < searched.size(); ++i)
        found << page.sourceIndex(i, umlautSpellings);
    QCOMPARE(found, source);
    // The form made first on its own, and as the search model's normalizing gives it.
    const PdfTextFinder::Normalized normalized = PdfTextFinder::normalize(extracted, caseSensitive, umlautSpellings);
    QCOMPARE(normalized.text, searched);
    QCOMPARE(QList<int>(normalized.source.begin(), normalized.source.end()), source);
}

void tst_PdfTextFinder::readingText_data()
{
    QTest::addColumn<QString>("extracted");
    QTest::addColumn<QString>("expected");
    QTest::newRow("hyphen at line end") << u"Die Bau-\r\nordnung gilt"_s << u"Die Bauordnung gilt"_s;
    QTest::newRow("compound keeps its hyphen") << u"Nordrhein-\r\nWestfalen"_s << u"Nordrhein-Westfalen"_s;
    QTest::newRow("line-end mark, word") << u"Die Bau"_s + QChar(0xFFFE) + u"ordnung"_s << u"Die Bauordnung"_s;
    QTest::newRow("line-end mark, compound") << u"Nordrhein"_s + QChar(0xFFFE) + u"Westfalen"_s << u"Nordrhein-Westfalen"_s;
    // The blank before the line break and the break itself must come out as one blank, not two.
    QTest::newRow("lines of a paragraph") << u"gilt für alle \r\nGebäude\r\nim Land."_s << u"gilt für alle Gebäude im Land."_s;
    // An empty line becomes a single line feed, while a lone break becomes a blank.
    QTest::newRow("empty line parts paragraphs") << u"Ende.\r\n\r\n§ 2 Begriffe"_s << u"Ende.\n§ 2 Begriffe"_s;
    // With a blank before it the hyphen is a dash, and it stays although a line break follows soon
    // after.
    QTest::newRow("dash between words stays") << u"Bau - und\r\nPlanung"_s << u"Bau - und Planung"_s;
    QTest::newRow("soft hyphen inside a line") << u"Bau"_s + QChar(0x00AD) + u"ordnung"_s << u"Bauordnung"_s;
    // A break at the very end leaves neither a blank nor a line feed.
    QTest::newRow("trailing break") << u"Text.\r\n"_s << u"Text."_s;
}

void tst_PdfTextFinder::readingText()
{
    QFETCH(QString, extracted);
    QFETCH(QString, expected);
    QCOMPARE(PdfTextFinder::readingText(extracted), expected);
}

// Starts the tests without a GUI application, which is enough as long as they work on strings
// alone; a test needing widgets or fonts would need another main.
QTEST_GUILESS_MAIN(tst_PdfTextFinder)
#include "tst_PdfTextFinder.moc"
