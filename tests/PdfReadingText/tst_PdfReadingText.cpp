// Copied text in paragraphs: the joining rules on lines of text, and the room between lines read
// from the outlines pdfium gives a selection. Pure functions; the copy of a real page is tested
// with the viewer.
#include "toolkit/pdfviewer/engine/PdfReadingText.h"

#include <QtTest>

using namespace Qt::StringLiterals;

// The test tables carry their values through Qt's meta-type system, so the line type is declared
// to it. The macro belongs outside any namespace, which is why it stands above the anonymous one.
Q_DECLARE_METATYPE(PdfTextLine)

namespace {

// U+FFFE is a Unicode noncharacter, so it does not clash with a letter or hyphen of the text
// itself.
const QString kMark(QChar(0xFFFE)); // pdfium's line-end hyphen

// The flags say how a line follows the one above it: first that there is room between them, then
// that a new page starts with it.
PdfTextLine line(const QString& text) { return {text, false, false}; }
PdfTextLine afterGap(const QString& text) { return {text, true, false}; }
PdfTextLine onNextPage(const QString& text) { return {text, false, true}; }

// A line's outline on the page, in points from the top: its left, top, width and height.
QPolygonF box(qreal left, qreal top, qreal width, qreal height) { return QPolygonF(QRectF(left, top, width, height)); }

} // namespace

// The rows follow the text's way in reverse. join() is tested on lines made by hand, then lines()
// on extracted text alone, and last lines() on a selection with outlines, which can add gaps the
// text does not show.
class tst_PdfReadingText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void joined_data();
    void joined();
    void linesOfText_data();
    void linesOfText();
    void roomBetweenRows_data();
    void roomBetweenRows();
};

// Lines are joined by a space unless a rule says otherwise: a hyphen at the end joins more
// closely, while a list item, a heading, a gap or a new page starts a new line.
void tst_PdfReadingText::joined_data()
{
    QTest::addColumn<QList<PdfTextLine>>("lines");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain wrapped line") << QList{line(u"gilt für alle"_s), line(u"Gebäude im Land."_s)}
                                        << u"gilt für alle Gebäude im Land."_s;
    // A small letter after the hyphen means a divided word: "Brand-" and "schutz" become
    // "Brandschutz", with neither hyphen nor space.
    QTest::newRow("hyphen + lower case") << QList{line(u"Der Brand-"_s), line(u"schutz gilt."_s)} << u"Der Brandschutz gilt."_s;
    QTest::newRow("line-end mark + lower case") << QList{line(u"Der Brand"_s + kMark), line(u"schutz gilt."_s)}
                                                << u"Der Brandschutz gilt."_s;
    // Before a capital the hyphen belongs to the name. It stays, and no space is put after it.
    QTest::newRow("hyphen + capital") << QList{line(u"Land Nordrhein-"_s), line(u"Westfalen gilt"_s)}
                                      << u"Land Nordrhein-Westfalen gilt"_s;
    QTest::newRow("line-end mark + capital") << QList{line(u"Land Nordrhein"_s + kMark), line(u"Westfalen gilt"_s)}
                                             << u"Land Nordrhein-Westfalen gilt"_s;
    // "und" starts with a small letter too, but "Bau-und" would be wrong and "Bauund" worse.
    // Before "und" and "oder" the hyphen stays and a space follows.
    QTest::newRow("compound hyphen before und") << QList{line(u"das Bau-"_s), line(u"und Planungsrecht"_s)}
                                                << u"das Bau- und Planungsrecht"_s;
    QTest::newRow("compound hyphen before oder, marked") << QList{line(u"die Ein"_s + kMark), line(u"oder Ausfahrt"_s)}
                                                         << u"die Ein- oder Ausfahrt"_s;
    // A space before the dash shows that it ends no word, so the line is joined like any other.
    QTest::newRow("dash set apart") << QList{line(u"Bau -"_s), line(u"und Planung"_s)} << u"Bau - und Planung"_s;
    QTest::newRow("(1)") << QList{line(u"§ 6 gilt"_s), line(u"entsprechend."_s), line(u"(1) Vor den Außenwänden"_s),
                                  line(u"sind Flächen frei."_s), line(u"(2a) Sie müssen"_s)}
                         << u"§ 6 gilt entsprechend.\n(1) Vor den Außenwänden sind Flächen frei.\n(2a) Sie müssen"_s;
    QTest::newRow("1.") << QList{line(u"Verfahrensfrei sind"_s), line(u"1. Gebäude bis 10 m³,"_s), line(u"2. Garagen."_s)}
                        << u"Verfahrensfrei sind\n1. Gebäude bis 10 m³,\n2. Garagen."_s;
    QTest::newRow("1)") << QList{line(u"Es gelten"_s), line(u"1) für Wohngebäude,"_s), line(u"2) für Garagen."_s)}
                        << u"Es gelten\n1) für Wohngebäude,\n2) für Garagen."_s;
    QTest::newRow("a)") << QList{line(u"Dazu gehören"_s), line(u"a) Wände und"_s), line(u"b) Decken,"_s), line(u"aa) tragende"_s)}
                        << u"Dazu gehören\na) Wände und\nb) Decken,\naa) tragende"_s;
    // The line opens just like the list item "1. Gebäude" above, but the number is the day of a
    // date and the sentence runs on.
    QTest::newRow("date, no list item") << QList{line(u"in der Fassung vom"_s), line(u"1. März 2010 gilt."_s)}
                                        << u"in der Fassung vom 1. März 2010 gilt."_s;
    QTest::newRow("number of a reference, no list item") << QList{line(u"nach Satz 1 Nr."_s), line(u"2. Halbsatz"_s)}
                                                         << u"nach Satz 1 Nr. 2. Halbsatz"_s;
    // A heading has a line to itself: the break comes before it and also after it, although the
    // text below has no gap flag.
    QTest::newRow("heading § 6 Abstandsflächen")
        << QList{line(u"bleiben unberührt."_s), line(u"§ 6 Abstandsflächen"_s), line(u"Vor den Außenwänden sind"_s),
                 line(u"Flächen frei."_s)}
        << u"bleiben unberührt.\n§ 6 Abstandsflächen\nVor den Außenwänden sind Flächen frei."_s;
    QTest::newRow("heading Art. 6, §6a") << QList{line(u"Art. 6 Abstandsflächen"_s), line(u"Text."_s), line(u"§6a Ausnahmen"_s)}
                                         << u"Art. 6 Abstandsflächen\nText.\n§6a Ausnahmen"_s;
    QTest::newRow("heading Teil, Abschnitt")
        << QList{line(u"Ende."_s), line(u"Teil 1 – Allgemeine Vorschriften"_s), line(u"Abschnitt II"_s), line(u"Text."_s)}
        << u"Ende.\nTeil 1 – Allgemeine Vorschriften\nAbschnitt II\nText."_s;
    // Three of these lines open as a heading would, with "§ 6", "§ 30" and "Abschnitt 3", but they
    // carry sentences and must not be split off.
    QTest::newRow("section in running text")
        << QList{line(u"errichtet werden."_s), line(u"§ 6 Abs. 2 gilt entsprechend. Im"_s), line(u"Übrigen gilt"_s),
                 line(u"§ 30 Baugesetzbuch bleibt unberührt."_s), line(u"Abschnitt 3 gilt entsprechend."_s)}
        << u"errichtet werden. § 6 Abs. 2 gilt entsprechend. Im Übrigen gilt § 30 Baugesetzbuch bleibt unberührt. "
           u"Abschnitt 3 gilt entsprechend."_s;
    QTest::newRow("gap") << QList{line(u"Ende des Absatzes."_s), afterGap(u"Ein neuer Absatz"_s), line(u"ohne Nummer."_s)}
                         << u"Ende des Absatzes.\nEin neuer Absatz ohne Nummer."_s;
    QTest::newRow("page boundary") << QList{line(u"gilt für alle"_s), onNextPage(u"Gebäude im Land."_s)}
                                   << u"gilt für alle\nGebäude im Land."_s;
    // A word divided at the end of a page goes before the page break: the halves are joined, and
    // the new page starts no new line.
    QTest::newRow("word broken over a page boundary") << QList{line(u"Der Brand"_s + kMark), onNextPage(u"schutz gilt."_s)}
                                                      << u"Der Brandschutz gilt."_s;
    QTest::newRow("compound over a page boundary") << QList{line(u"Nordrhein-"_s), onNextPage(u"Westfalen gilt"_s)}
                                                   << u"Nordrhein-Westfalen gilt"_s;
    // With no line after it the mark cannot be resolved, so it becomes an ordinary hyphen; the
    // U+FFFE itself must not reach the pasted text.
    QTest::newRow("hyphen ends the selection") << QList{line(u"Der Brand"_s + kMark)} << u"Der Brand-"_s;
    // U+00AD is only a hint where a word may be divided, so it is dropped wherever it stands in
    // the line.
    QTest::newRow("soft hyphen inside a line") << QList{line(u"Bau\u00adordnung"_s)} << u"Bauordnung"_s;
    QTest::newRow("nothing") << QList<PdfTextLine>{} << QString();
}

// The lines of a selection joined into the text a reader pastes.
void tst_PdfReadingText::joined()
{
    QFETCH(QList<PdfTextLine>, lines);
    QFETCH(QString, expected);
    QCOMPARE(PdfReadingText::join(lines), expected);
}

void tst_PdfReadingText::linesOfText_data()
{
    QTest::addColumn<QString>("extracted");
    QTest::addColumn<QList<PdfTextLine>>("expected");
    // Both "\r\n" and a bare "\n" end a line, and blanks at either end go.
    QTest::newRow("lines, trimmed") << u"  Erste Zeile \r\nZweite\nDritte"_s
                                    << QList{line(u"Erste Zeile"_s), line(u"Zweite"_s), line(u"Dritte"_s)};
    // pdfium drops the break after its line-end hyphen; some texts keep it.
    QTest::newRow("line-end mark ends the line") << u"Der Brand"_s + kMark + u"schutz gilt"_s
                                                 << QList{line(u"Der Brand"_s + kMark), line(u"schutz gilt"_s)};
    // The mark, the blank and the break end one line together. Counted apart they would leave an
    // empty line and so a false gap before "schutz".
    QTest::newRow("line-end mark before a break") << u"Der Brand"_s + kMark + u" \r\nschutz"_s
                                                  << QList{line(u"Der Brand"_s + kMark), line(u"schutz"_s)};
    // A line of blanks counts as empty, several empty lines in a row make a single gap, and the
    // break at the very end adds no line.
    QTest::newRow("empty line is room") << u"Ende.\r\n \r\n\r\nNeu\r\n"_s << QList{line(u"Ende."_s), afterGap(u"Neu"_s)};
    // With no line above it there is nothing to be set apart from, so the first line gets no gap.
    QTest::newRow("leading empty line") << u"\r\nText"_s << QList{line(u"Text"_s)};
}

// Extracted text alone, as lines.
void tst_PdfReadingText::linesOfText()
{
    QFETCH(QString, extracted);
    QFETCH(QList<PdfTextLine>, expected);
    QCOMPARE(PdfReadingText::lines(extracted), expected);
}

// Room stands out by comparison with the other lines. In the first row the tops step by 14, 14 and
// then 18, so the fourth line alone gets a gap, although the third outline is less tall than the
// rest.
void tst_PdfReadingText::roomBetweenRows_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<QPolygonF>>("bounds");
    QTest::addColumn<QList<bool>>("gaps"); // a line's gapBefore, line by line
    const QString four = u"eins\r\nzwei\r\ndrei\r\nvier"_s;
    // 11-point lines 14 points apart, as a typeset page has them: capitals and descenders make
    // a line's outline a little taller or shorter than the others.
    QTest::newRow("paragraph set apart") << four
                                         << QList{box(72, 100, 400, 9.9), box(72, 114, 420, 9.9), box(72, 128, 200, 7.6),
                                                  box(72, 146, 410, 9.9)}
                                         << QList{false, false, false, true};
    // The second outline reaches up to 112.3 but still ends at 123.9. Its top steps are 12.3 and
    // 15.7 instead of 14, and that unevenness must not pass for a gap.
    QTest::newRow("a line higher at one edge") << four
                                               << QList{box(72, 100, 400, 9.9), box(72, 112.3, 420, 11.6),
                                                        box(72, 128, 400, 7.6), box(72, 142, 410, 9.9)}
                                               << QList{false, false, false, false};
    // Four outlines stand for three lines: the boxes at 113 and 114 overlap in height and lie side
    // by side, so they count as one row. The third line then starts at 146, well below their end
    // at 124.5.
    QTest::newRow("two outlines in a row") << u"eins\r\nFett und normal\r\ndrei"_s
                                           << QList{box(72, 100, 400, 9.9), box(72, 113, 40, 11.5), box(115, 114, 300, 9.9),
                                                    box(72, 146, 410, 9.9)}
                                           << QList{false, false, true};
    // The step from 80 to 100 is 20 against 14 further down. The gap is noted on the line below
    // the heading, not on the heading itself.
    QTest::newRow("heading above") << u"§ 9 Genehmigungsfreistellung\r\nText\r\nText\r\nText"_s
                                   << QList{box(72, 80, 140, 9.9), box(72, 100, 400, 9.9), box(72, 114, 420, 9.9),
                                            box(72, 128, 400, 9.9)}
                                   << QList{false, true, false, false};
    // The third outline lies above the second, from 614 up to 100. Such a move leads to the next
    // column and is no room between paragraphs.
    QTest::newRow("up to the next column") << four
                                           << QList{box(72, 600, 200, 9.9), box(72, 614, 200, 9.9), box(320, 100, 200, 9.9),
                                                    box(320, 114, 200, 9.9)}
                                           << QList{false, false, false, false};
    // Two lines alone tell nothing of the line spacing: only a whole empty line counts.
    QTest::newRow("two lines, paragraph spacing") << u"eins\r\nzwei"_s << QList{box(72, 100, 400, 9.9), box(72, 118, 400, 9.9)}
                                                  << QList{false, false};
    // The free room is 128 - 109.9 = 18.1, more than a line's height of 9.9. In the row before it
    // is 118 - 109.9 = 8.1, too little for an empty line.
    QTest::newRow("two lines, an empty line between") << u"eins\r\nzwei"_s
                                                      << QList{box(72, 100, 400, 9.9), box(72, 128, 400, 9.9)}
                                                      << QList{false, true};
    // Outlines that do not fit the lines one to one tell nothing; an empty line still does.
    QTest::newRow("outlines not fitting the lines") << u"eins\r\nzwei\r\n\r\ndrei"_s
                                                    << QList{box(72, 100, 400, 9.9), box(72, 160, 400, 9.9)}
                                                    << QList{false, false, true};
}

// Where the layout leaves more room above a line than between the lines around it.
void tst_PdfReadingText::roomBetweenRows()
{
    QFETCH(QString, text);
    QFETCH(QList<QPolygonF>, bounds);
    QFETCH(QList<bool>, gaps);
    // The overload taking a selection reads the outlines beside the text. In the last row two
    // outlines face three lines, so the 160 counts for nothing and the gap comes from the empty
    // line in the text.
    const QList<PdfTextLine> lines = PdfReadingText::lines(PdfTextSelection{text, bounds});
    QList<bool> found;
    for (const PdfTextLine& l : lines)
        found.append(l.gapBefore);
    // Comparing whole lists also catches a wrong number of lines, not just a wrong flag.
    QCOMPARE(found, gaps);
}

// No GUI application is started; QPolygonF is a plain value type and needs none.
QTEST_GUILESS_MAIN(tst_PdfReadingText)
#include "tst_PdfReadingText.moc"
