// What a reader types to go to a provision ("§ 6 Abs. 2", "Art. 6", "S. 12"), the section an
// outline title names, the entry a section is found at, and the line its subsection begins on.
#include "toolkit/pdfviewer/engine/PdfSectionRef.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

using Sign = PdfSectionRef::Sign;
using Kind = PdfSectionRef::Kind;

// One outline entry in the few values the tests vary; indexOf fills in the rest with zeros.
struct TestEntry
{
    QString title;
    // Zero-based page; -1 marks an entry without destination, as "§ 7 Ohne Ziel" in
    // paragraphOutline.
    int page;
    // Grows down the page: with an entry at 100, a position of 50 on the same page lies above it.
    qreal y;
    // Depth in the outline tree, 0 for the outermost entries.
    int level;
};

// Entries are appended in the order listed, and the tests that hand plain numbers to nextEntry
// rely on it: in nestedOutline, 2 is "§ 1 Anfang". A new entry in the middle of a list shifts
// those numbers.
PdfSectionIndex indexOf(const QList<TestEntry>& entries)
{
    PdfOutline outline;
    for (const TestEntry& e : entries)
        outline.append(e.title, e.page, QPointF(0, e.y), 0, e.level);
    return PdfSectionIndex(outline);
}

// Lets the tests compare titles instead of entry numbers. A negative entry gives an empty string,
// so an empty expected title means "not found"; no entry listed here may therefore have an empty
// title.
QString titleAt(const PdfSectionIndex& index, int entry)
{
    return entry < 0 ? QString() : index.outline().at(entry).title;
}

// A paragraph-numbered outline with the neighbours "§ 6" must not be confused with; "§ 7" has an
// entry without destination before the one that leads somewhere.
PdfSectionIndex paragraphOutline()
{
    // The order matters twice: "§ 7 Ohne Ziel" has to come before "§ 7 Teilung" for find to have
    // something to pass over, and nextEntry addresses it as entry 5.
    return indexOf({
        {u"Teil 1 – Allgemeine Vorschriften"_s, 0, 80, 0},
        {u"§ 5 Vorher"_s, 0, 120, 1},
        {u"§ 6 Abstandsflächen, Abstände"_s, 1, 300, 1},
        {u"§ 6a Zusätzliche Abstände"_s, 2, 100, 1},
        {u"§ 60 Sechzig"_s, 3, 100, 1},
        {u"§ 7 Ohne Ziel"_s, -1, 0, 1},
        {u"§ 7 Teilung"_s, 4, 100, 1},
    });
}

// No title starts with §, so the document's sign is the article. 6 and 60 share their first digit,
// which would expose a comparison by leading characters.
PdfSectionIndex articleOutline()
{
    return indexOf({
        {u"Teil 1 – Allgemeine Vorschriften"_s, 0, 80, 0},
        {u"Art. 6 Abstandsflächen, Abstände"_s, 1, 300, 1},
        {u"Art. 60 Sechzig"_s, 3, 100, 1},
    });
}

// An amending law: articles, and sections inside the first.
PdfSectionIndex mixedOutline()
{
    // Number 1 exists under both signs and number 2 only as an article, so a lookup that ignored
    // the sign would give a wrong entry for "§ 1" or "§ 2".
    return indexOf({
        {u"Art. 1 Änderung der Bauordnung"_s, 0, 80, 0},
        {u"§ 1 Anwendungsbereich"_s, 0, 200, 1},
        {u"Art. 2 Inkrafttreten"_s, 2, 80, 0},
    });
}

// The titles carry numbers but neither sign, so "6" must not lead to "Kapitel 6 Anhang".
PdfSectionIndex chapterOutline()
{
    return indexOf({{u"Kapitel 1 Einleitung"_s, 0, 80, 0}, {u"Kapitel 6 Anhang"_s, 5, 80, 0}});
}

// "Teil 1" and "Abschnitt 1" share page 0 and height 100 on purpose: entryAt has to choose between
// them, and nextEntry has to step over the second.
PdfSectionIndex nestedOutline()
{
    return indexOf({
        {u"Teil 1"_s, 0, 100, 0},
        {u"Abschnitt 1"_s, 0, 100, 1},
        {u"§ 1 Anfang"_s, 0, 150, 2},
        {u"§ 2 Weiter"_s, 1, 400, 2},
        {u"Teil 2"_s, 2, 50, 0},
        {u"§ 3 Schluss"_s, 2, 300, 1},
    });
}

} // namespace

// Qt Test finds the tests through their being private slots, and runs a test once for each row of
// the slot with the same name plus "_data". documentSign and nextEntry have no such slot and run
// once.
class tst_PdfSectionRef : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data();
    void parse();
    void fromTitle_data();
    void fromTitle();
    void find_data();
    void find();
    void documentSign();
    void entryAt_data();
    void entryAt();
    void nextEntry();
    void findSubsection_data();
    void findSubsection();
    void findHeading_data();
    void findHeading();
};

// The enums travel as int, and parse() casts the results likewise before comparing. Every row must
// stream one value per column, in column order and with the column's exact type, which is why text
// left empty is written as QString().
void tst_PdfSectionRef::parse_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("sign");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("letter");
    QTest::addColumn<int>("subsection");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("cited"); // a bare number cited as a §

    const int section = int(Kind::Section), page = int(Kind::Page), none = int(Kind::None);
    const int par = int(Sign::Paragraph), art = int(Sign::Article), any = int(Sign::Any);
    QTest::newRow("§ 6") << u"§ 6"_s << section << par << 6 << QString() << 0 << QString() << u"§ 6"_s;
    QTest::newRow("§6") << u"§6"_s << section << par << 6 << QString() << 0 << QString() << u"§ 6"_s;
    QTest::newRow("no-break space, blanks around") << u"  §\u00a06 "_s << section << par << 6 << QString() << 0
                                                  << QString() << u"§ 6"_s;
    // Without a sign the reference stays open (Sign::Any), yet it is still cited with a §.
    QTest::newRow("bare number") << u"6"_s << section << any << 6 << QString() << 0 << QString() << u"§ 6"_s;
    QTest::newRow("Art. 6") << u"Art. 6"_s << section << art << 6 << QString() << 0 << QString() << u"Art. 6"_s;
    QTest::newRow("Artikel 6") << u"Artikel 6"_s << section << art << 6 << QString() << 0 << QString() << u"Art. 6"_s;
    QTest::newRow("art 6, lower case, no dot") << u"art 6"_s << section << art << 6 << QString() << 0 << QString()
                                               << u"Art. 6"_s;
    QTest::newRow("§ 6 Abs. 2") << u"§ 6 Abs. 2"_s << section << par << 6 << QString() << 2 << QString()
                                << u"§ 6 Abs. 2"_s;
    QTest::newRow("§6 Abs.2") << u"§6 Abs.2"_s << section << par << 6 << QString() << 2 << QString() << u"§ 6 Abs. 2"_s;
    QTest::newRow("Absatz written out") << u"§ 6 Absatz 2"_s << section << par << 6 << QString() << 2 << QString()
                                        << u"§ 6 Abs. 2"_s;
    // What follows the subsection is accepted but not kept: "Satz 1" is missing from the cited
    // form.
    QTest::newRow("sentence after the subsection") << u"§ 6 Abs. 2 Satz 1"_s << section << par << 6 << QString() << 2
                                                   << QString() << u"§ 6 Abs. 2"_s;
    QTest::newRow("§ 6a") << u"§ 6a"_s << section << par << 6 << u"a"_s << 0 << QString() << u"§ 6a"_s;
    QTest::newRow("§ 6 a, letter apart") << u"§ 6 a"_s << section << par << 6 << u"a"_s << 0 << QString() << u"§ 6a"_s;
    // The letter is stored in lower case, so "6A" and "6a" end up as the same reference.
    QTest::newRow("§ 6A, capital letter") << u"§ 6A"_s << section << par << 6 << u"a"_s << 0 << QString() << u"§ 6a"_s;
    QTest::newRow("§ 6a Abs. 3") << u"§ 6a Abs. 3"_s << section << par << 6 << u"a"_s << 3 << QString()
                                 << u"§ 6a Abs. 3"_s;
    QTest::newRow("Art. 6 Abs. 2") << u"Art. 6 Abs. 2"_s << section << art << 6 << QString() << 2 << QString()
                                   << u"Art. 6 Abs. 2"_s;
    QTest::newRow("bare with subsection") << u"6 Abs. 2"_s << section << any << 6 << QString() << 2 << QString()
                                          << u"§ 6 Abs. 2"_s;
    QTest::newRow("bare 12") << u"12"_s << section << any << 12 << QString() << 0 << QString() << u"§ 12"_s;
    // For a page, the text after the sign goes into page as a string and number stays 0. That is
    // what lets a label such as "iv" through below.
    QTest::newRow("S. 12") << u"S. 12"_s << page << any << 0 << QString() << 0 << u"12"_s << u"S. 12"_s;
    QTest::newRow("Seite 12") << u"Seite 12"_s << page << any << 0 << QString() << 0 << u"12"_s << u"S. 12"_s;
    QTest::newRow("S.12") << u"S.12"_s << page << any << 0 << QString() << 0 << u"12"_s << u"S. 12"_s;
    QTest::newRow("s 12") << u"s 12"_s << page << any << 0 << QString() << 0 << u"12"_s << u"S. 12"_s;
    QTest::newRow("page label") << u"S. iv"_s << page << any << 0 << QString() << 0 << u"iv"_s << u"S. iv"_s;
    // From here on the rows expect no reference. parse() stops after kind and isValid() for them,
    // so the values after kind only fill the columns.
    QTest::newRow("empty") << QString() << none << any << 0 << QString() << 0 << QString() << QString();
    QTest::newRow("§ alone") << u"§"_s << none << any << 0 << QString() << 0 << QString() << QString();
    QTest::newRow("letters") << u"abc"_s << none << any << 0 << QString() << 0 << QString() << QString();
    QTest::newRow("§ -1") << u"§ -1"_s << none << any << 0 << QString() << 0 << QString() << QString();
    QTest::newRow("§ 0") << u"§ 0"_s << none << any << 0 << QString() << 0 << QString() << QString();
    QTest::newRow("§§ 6") << u"§§ 6"_s << none << any << 0 << QString() << 0 << QString() << QString();
    // An unfinished subsection makes the whole text invalid; it does not fall back to plain "§ 6".
    QTest::newRow("Abs. without number") << u"§ 6 Abs."_s << none << any << 0 << QString() << 0 << QString()
                                         << QString();
    // In subsection, 0 means that none was given, so a typed "Abs. 0" has to be refused rather
    // than stored.
    QTest::newRow("Abs. 0") << u"§ 6 Abs. 0"_s << none << any << 0 << QString() << 0 << QString() << QString();
    QTest::newRow("Abs. without section") << u"Abs. 2"_s << none << any << 0 << QString() << 0 << QString()
                                          << QString();
    // One letter after the number is part of the section, as in "6a"; several are not.
    QTest::newRow("word after the number") << u"6abc"_s << none << any << 0 << QString() << 0 << QString()
                                           << QString();
    QTest::newRow("two numbers") << u"12 13"_s << none << any << 0 << QString() << 0 << QString() << QString();
    QTest::newRow("S. without page") << u"S."_s << none << any << 0 << QString() << 0 << QString() << QString();
    QTest::newRow("Seite without page") << u"Seite"_s << none << any << 0 << QString() << 0 << QString() << QString();
    // The number is larger than a 32-bit int can hold (2147483647) and must give no reference
    // instead of a wrapped number.
    QTest::newRow("number too long") << u"§ 12345678901"_s << none << any << 0 << QString() << 0 << QString()
                                     << QString();
}

void tst_PdfSectionRef::parse()
{
    QFETCH(QString, typed);
    QFETCH(int, kind);
    QFETCH(int, sign);
    QFETCH(int, number);
    QFETCH(QString, letter);
    QFETCH(int, subsection);
    QFETCH(QString, page);
    QFETCH(QString, cited);
    const PdfSectionRef ref = PdfSectionRef::parse(typed);
    QCOMPARE(int(ref.kind), kind);
    // isValid() has to agree with kind in every row, the refused ones included.
    QCOMPARE(ref.isValid(), kind != int(Kind::None));
    if (!ref.isValid())
        return;
    QCOMPARE(int(ref.sign), sign);
    QCOMPARE(ref.number, number);
    QCOMPARE(ref.letter, letter);
    QCOMPARE(ref.subsection, subsection);
    QCOMPARE(ref.page, page);
    QCOMPARE(ref.cited(), cited);
    // Only a bare number on its own may stand for a page.
    QCOMPARE(ref.couldBePage(), kind == int(Kind::Section) && sign == int(Sign::Any) && letter.isEmpty() && subsection == 0);
}

// Unlike typed text, a title may run on freely after the number, but it has to open with a sign; a
// number alone does not make it a section.
void tst_PdfSectionRef::fromTitle_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("sign"); // -1: no section
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("letter");
    const int par = int(Sign::Paragraph), art = int(Sign::Article);
    // The word after the number begins with an "A" that must not be taken for a section letter.
    // Only a letter standing alone counts, as in "§ 6 a Abweichungen" two rows below.
    QTest::newRow("§ 6 and a word") << u"§ 6 Abstandsflächen, Abstände"_s << par << 6 << QString();
    QTest::newRow("§ 6a") << u"§ 6a Abweichungen"_s << par << 6 << u"a"_s;
    QTest::newRow("§ 6 a") << u"§ 6 a Abweichungen"_s << par << 6 << u"a"_s;
    QTest::newRow("§ 60") << u"§ 60 Vorrang"_s << par << 60 << QString();
    QTest::newRow("§6 without blank") << u"§6 Abstand"_s << par << 6 << QString();
    QTest::newRow("number only") << u"§ 6"_s << par << 6 << QString();
    QTest::newRow("blanks before") << u"  § 6 Abstand"_s << par << 6 << QString();
    QTest::newRow("Art. 6") << u"Art. 6 Abstandsflächen"_s << art << 6 << QString();
    QTest::newRow("Artikel 6") << u"Artikel 6 Abstandsflächen"_s << art << 6 << QString();
    QTest::newRow("Art. 6a") << u"Art. 6a Abweichungen"_s << art << 6 << u"a"_s;
    QTest::newRow("part") << u"Teil 1 – Allgemeine Vorschriften"_s << -1 << 0 << QString();
    // The 6 belongs to a division here, so neither the number nor the "Abs" at the start may turn
    // the title into a section.
    QTest::newRow("division with number") << u"Abschnitt 6 – Bauprodukte"_s << -1 << 0 << QString();
    // The doubled sign names a range, which has no single number to go to.
    QTest::newRow("several sections") << u"§§ 6 bis 8 (weggefallen)"_s << -1 << 0 << QString();
    QTest::newRow("annex") << u"Anlage 6"_s << -1 << 0 << QString();
    // Only blanks may come before the sign; a § after a word is a reference to a section, not its
    // title.
    QTest::newRow("section further on") << u"Zu § 6"_s << -1 << 0 << QString();
}

void tst_PdfSectionRef::fromTitle()
{
    QFETCH(QString, title);
    QFETCH(int, sign);
    QFETCH(int, number);
    QFETCH(QString, letter);
    const PdfSectionRef ref = PdfSectionRef::fromTitle(title);
    QCOMPARE(ref.isValid(), sign >= 0);
    // For titles without a section only the validity is checked; number and letter in those rows
    // are fillers.
    if (sign < 0)
        return;
    QCOMPARE(int(ref.kind), int(Kind::Section));
    QCOMPARE(int(ref.sign), sign);
    QCOMPARE(ref.number, number);
    QCOMPARE(ref.letter, letter);
}

void tst_PdfSectionRef::find_data()
{
    QTest::addColumn<int>("outline"); // 0 paragraphs, 1 articles, 2 mixed
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("title"); // empty: not found
    QTest::newRow("§ 6, not § 60 or § 6a") << 0 << u"§ 6"_s << u"§ 6 Abstandsflächen, Abstände"_s;
    QTest::newRow("bare 6") << 0 << u"6"_s << u"§ 6 Abstandsflächen, Abstände"_s;
    QTest::newRow("§ 60, not § 6") << 0 << u"§ 60"_s << u"§ 60 Sechzig"_s;
    QTest::newRow("§ 6a, not § 6") << 0 << u"§ 6a"_s << u"§ 6a Zusätzliche Abstände"_s;
    // A letter that is not in the outline gives nothing; the search does not settle for § 6.
    QTest::newRow("§ 6b is none") << 0 << u"§ 6b"_s << QString();
    QTest::newRow("subsection goes to its section") << 0 << u"§ 6 Abs. 2"_s << u"§ 6 Abstandsflächen, Abstände"_s;
    // The outline has sections under one sign only, so the other sign is taken to mean the same
    // section. In the mixed outline this must not happen: "§ 2" finds nothing there although "Art.
    // 2" exists.
    QTest::newRow("Art. in a document of §") << 0 << u"Art. 6"_s << u"§ 6 Abstandsflächen, Abstände"_s;
    QTest::newRow("§ 99 is none") << 0 << u"§ 99"_s << QString();
    QTest::newRow("entry without destination passed over") << 0 << u"§ 7"_s << u"§ 7 Teilung"_s;
    // The number matches § 6, but a reference of kind Page is never looked up among the sections.
    QTest::newRow("a page is no section") << 0 << u"S. 6"_s << QString();
    QTest::newRow("Art. 6") << 1 << u"Art. 6"_s << u"Art. 6 Abstandsflächen, Abstände"_s;
    QTest::newRow("Artikel 60") << 1 << u"Artikel 60"_s << u"Art. 60 Sechzig"_s;
    QTest::newRow("§ in a document of Art.") << 1 << u"§ 6"_s << u"Art. 6 Abstandsflächen, Abstände"_s;
    QTest::newRow("bare number in a document of Art.") << 1 << u"6"_s << u"Art. 6 Abstandsflächen, Abstände"_s;
    QTest::newRow("Art. 99 is none") << 1 << u"Art. 99"_s << QString();
    QTest::newRow("mixed: Art. 1") << 2 << u"Art. 1"_s << u"Art. 1 Änderung der Bauordnung"_s;
    QTest::newRow("mixed: § 1") << 2 << u"§ 1"_s << u"§ 1 Anwendungsbereich"_s;
    // A bare number follows documentSign(), which is § for the mixed outline, so "1" gives "§ 1"
    // although "Art. 1" comes first.
    QTest::newRow("mixed: bare number is a §") << 2 << u"1"_s << u"§ 1 Anwendungsbereich"_s;
    QTest::newRow("mixed: § 2 is no Art. 2") << 2 << u"§ 2"_s << QString();
}

void tst_PdfSectionRef::find()
{
    QFETCH(int, outline);
    QFETCH(QString, typed);
    QFETCH(QString, title);
    const PdfSectionIndex index = outline == 0 ? paragraphOutline() : outline == 1 ? articleOutline() : mixedOutline();
    // The typed text goes through parse() first, so a row here can also fail because of the
    // parser.
    QCOMPARE(titleAt(index, index.find(PdfSectionRef::parse(typed))), title);
}

// A bare number is a section where the outline has sections, else a page.
void tst_PdfSectionRef::documentSign()
{
    QCOMPARE(int(paragraphOutline().documentSign()), int(Sign::Paragraph));
    QCOMPARE(int(articleOutline().documentSign()), int(Sign::Article));
    // The first entry is an article, yet one § in the outline is enough to make § the document's
    // sign.
    QCOMPARE(int(mixedOutline().documentSign()), int(Sign::Paragraph));
    QCOMPARE(int(chapterOutline().documentSign()), int(Sign::Any));
    // A default-constructed index has no entries and must answer like an outline without sections.
    QCOMPARE(int(PdfSectionIndex().documentSign()), int(Sign::Any));
    QCOMPARE(chapterOutline().find(PdfSectionRef::parse(u"6"_s)), -1);
}

void tst_PdfSectionRef::entryAt_data()
{
    QTest::addColumn<int>("page");
    // The rows write 50.0 and not 50 because the streamed type has to be qreal; an int would not
    // match the column.
    QTest::addColumn<qreal>("y");
    QTest::addColumn<QString>("title"); // empty: none
    QTest::newRow("above the first entry") << 0 << 50.0 << QString();
    // Both entries start at exactly 100. The later and deeper one wins, so the reader is shown the
    // closest division.
    QTest::newRow("at a part and its division: the deeper") << 0 << 100.0 << u"Abschnitt 1"_s;
    QTest::newRow("below them") << 0 << 120.0 << u"Abschnitt 1"_s;
    QTest::newRow("at § 1") << 0 << 150.0 << u"§ 1 Anfang"_s;
    // Pages are compared before heights: 0 on page 1 comes after 150 on page 0, so § 1 still runs
    // on.
    QTest::newRow("next page, top") << 1 << 0.0 << u"§ 1 Anfang"_s;
    // Half a unit above the entry at 400 still belongs to the section before it, so any tolerance
    // has to stay below 0.5.
    QTest::newRow("just above § 2") << 1 << 399.5 << u"§ 1 Anfang"_s;
    QTest::newRow("at § 2") << 1 << 400.0 << u"§ 2 Weiter"_s;
    // § 2 lies deeper but began on page 1, and § 3 starts only at 300. The last entry begun
    // counts, whatever its level.
    QTest::newRow("a part before its section") << 2 << 100.0 << u"Teil 2"_s;
    QTest::newRow("past the last") << 5 << 0.0 << u"§ 3 Schluss"_s;
}

void tst_PdfSectionRef::entryAt()
{
    QFETCH(int, page);
    QFETCH(qreal, y);
    QFETCH(QString, title);
    const PdfSectionIndex index = nestedOutline();
    QCOMPARE(titleAt(index, index.entryAt(page, y)), title);
}

// Where a section's text ends: at the next entry that starts below it, not at one at its own place.
void tst_PdfSectionRef::nextEntry()
{
    const PdfSectionIndex index = nestedOutline();
    // Entry 1 starts at the same place as entry 0 and is passed over, which leaves entry 2.
    QCOMPARE(titleAt(index, index.nextEntry(0)), u"§ 1 Anfang"_s);
    QCOMPARE(titleAt(index, index.nextEntry(2)), u"§ 2 Weiter"_s);
    // The next entry ends the section even when it stands higher in the tree, here level 0 after
    // level 2.
    QCOMPARE(titleAt(index, index.nextEntry(3)), u"Teil 2"_s);
    QCOMPARE(index.nextEntry(5), -1);
    // A failed lookup gives -1, and passing that on gives -1 again.
    QCOMPARE(index.nextEntry(-1), -1);
    const PdfSectionIndex paragraphs = paragraphOutline();
    QCOMPARE(paragraphs.nextEntry(5), -1); // without destination
}

void tst_PdfSectionRef::findSubsection_data()
{
    // One string per page; the position in this list is what the found spot reports as its page.
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("nextHeading");
    QTest::addColumn<int>("subsection");
    QTest::addColumn<int>("page"); // -1: not found
    QTest::addColumn<QString>("line"); // from the mark to the line's end

    // The pages are full of false hits for (2) and (3): the subsections of § 5, marks in the
    // middle of a line, "(20)", and the (3) that belongs to § 6a. The real (2) is indented and
    // follows a page header.
    const QStringList twoPages = {
        u"§ 5 Vorher\r\n(1) Erster von fünf.\r\n(2) Zweiter von fünf.\r\n§ 6 Abstandsflächen, Abstände\r\n"
        "(1) Erster Absatz nach (2) und (3).\r\n(20) Zwanzigster.\r\n"_s,
        u"Landeskalvung – Seite 2\r\n  (2) Zweiter Absatz.\r\n§ 6a Zusätzliche Abstände\r\n(3) Von sechs a.\r\n"_s,
    };
    const QString heading = u"§ 6 Abstandsflächen, Abstände"_s;
    const QString next = u"§ 6a Zusätzliche Abstände"_s;
    QTest::newRow("below the heading, not the section before") << twoPages << heading << next << 2 << 1
                                                               << u"(2) Zweiter Absatz."_s;
    QTest::newRow("on the heading's page") << twoPages << heading << next << 1 << 0 << u"(1) Erster Absatz nach (2) und (3)."_s;
    QTest::newRow("not past the next heading") << twoPages << heading << next << 3 << -1 << QString();
    // With an empty next heading nothing ends the section, so the (3) of § 6a is found, the same
    // one the row before must not reach.
    QTest::newRow("without the next heading, to the end") << twoPages << heading << QString() << 3 << 1
                                                          << u"(3) Von sechs a."_s;
    // Only the first page is given. It holds "(2)" under § 5 and inside the line of (1), and
    // neither may count.
    QTest::newRow("(20) is no (2), nor a mark inside a line") << QStringList{twoPages.first()} << heading << next << 2
                                                              << -1 << QString();
    QTest::newRow("missing one") << twoPages << heading << next << 9 << -1 << QString();
    QTest::newRow("no subsection asked") << twoPages << heading << next << 0 << -1 << QString();
    // The hyphen and the line break inside the heading must not stop it from matching; otherwise
    // the "(2) Vorher." above it would be found.
    QTest::newRow("heading broken over lines") << QStringList{u"(2) Vorher.\n§ 6 Abstands-\nflächen, Abstände\n(2) Hier.\n"_s}
                                               << heading << next << 2 << 0 << u"(2) Hier."_s;
    QTest::newRow("heading with other blanks") << QStringList{u"(2) Vorher.\n§6  Abstandsflächen,Abstände\n(2) Hier.\n"_s}
                                               << heading << next << 2 << 0 << u"(2) Hier."_s;
    // The outline's title is only part of the printed line, so the line is recognised by the
    // section it starts with.
    QTest::newRow("short title: the line with its section")
        << QStringList{u"(2) Vorher.\n§ 6 Abstandsflächen\n(2) Hier.\n§ 7 Danach\n(3) Sieben.\n"_s} << u"§ 6"_s
        << u"§ 7"_s << 2 << 0 << u"(2) Hier."_s;
    QTest::newRow("short next title ends the section too")
        << QStringList{u"§ 6 Abstandsflächen\n(2) Zwei.\n§ 7 Danach\n(3) Sieben.\n"_s} << u"§ 6"_s << u"§ 7"_s << 3 << -1
        << QString();
    // Neither heading occurs in the text, so the search covers it from start to end instead of
    // giving up.
    QTest::newRow("heading not on the page: all of it") << QStringList{u"(1) Eins.\n(2) Zwei.\n"_s} << heading << next
                                                        << 2 << 0 << u"(2) Zwei."_s;
    QTest::newRow("no texts") << QStringList() << heading << next << 2 << -1 << QString();
}

void tst_PdfSectionRef::findSubsection()
{
    QFETCH(QStringList, texts);
    QFETCH(QString, heading);
    QFETCH(QString, nextHeading);
    QFETCH(int, subsection);
    QFETCH(int, page);
    QFETCH(QString, line);
    // The :: is needed because the test slot of the same name hides the free function inside the
    // class.
    const PdfTextSpot spot = ::findSubsection(texts, heading, nextHeading, subsection);
    QCOMPARE(spot.page, page);
    // Also keeps -1 from being used as an index into texts below.
    if (page < 0)
        return;
    const QString& text = texts[page];
    // The spot covers only the mark with its parentheses, not the line.
    QCOMPARE(text.mid(spot.index, spot.length), u'(' + QString::number(subsection) + u')');
    qsizetype end = spot.index;
    // The sample texts end lines with \r\n or with \n alone, so either character stops the scan;
    // the size check covers a last line without a break.
    while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
        ++end;
    QCOMPARE(text.mid(spot.index, end - spot.index), line);
}

void tst_PdfSectionRef::findHeading_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("line"); // empty: not found

    // Before the real heading come a reference to § 6 inside a line and a "§ 60" that begins with
    // the same characters. The heading itself is indented, and the expected line leaves the indent
    // out.
    const QString page = u"Landeskalvung – Seite 2\r\n(2) Nach § 6 Abs. 1 gilt.\r\n§ 60 Sechzig\r\n"
                         "  § 6 Abstandsflächen, Abstände\r\n(1) Erster Absatz.\r\n"_s;
    const QString heading = u"§ 6 Abstandsflächen, Abstände"_s;
    QTest::newRow("its line, not a reference to it nor § 60") << page << heading << u"§ 6 Abstandsflächen, Abstände"_s;
    // The whole heading is matched across the break, but the spot ends with its first line, hyphen
    // included.
    QTest::newRow("broken over lines: its first line")
        << u"(3) Vorher.\n§ 6 Abstands-\nflächen, Abstände\n(1) Hier.\n"_s << heading << u"§ 6 Abstands-"_s;
    // The expected line keeps the page's own spacing, since the spot points into the text as it
    // is.
    QTest::newRow("other blanks") << u"(3) Vorher.\n§6  Abstandsflächen,Abstände\n"_s << heading
                                  << u"§6  Abstandsflächen,Abstände"_s;
    // The full title does not match, so the line that starts with the same section is taken.
    QTest::newRow("title differs: the line with its section")
        << u"(3) Vorher.\n§ 6 Abstandsflächen und Abstände\n(1) Eins.\n"_s << heading
        << u"§ 6 Abstandsflächen und Abstände"_s;
    QTest::newRow("short title") << page << u"§ 6"_s << u"§ 6 Abstandsflächen, Abstände"_s;
    QTest::newRow("Art.") << u"Art. 5 Vorher\nArt. 6 Abstandsflächen\n"_s << u"Art. 6 Abstandsflächen"_s
                          << u"Art. 6 Abstandsflächen"_s;
    QTest::newRow("not on the page") << u"(2) Nach § 6 Abs. 1 gilt.\n§ 60 Sechzig\n§ 6a Zusätzliche\n"_s << heading
                                     << QString();
    QTest::newRow("empty page") << QString() << heading << QString();
}

// An outline that leads to the section's page only: its heading is looked for on that page.
void tst_PdfSectionRef::findHeading()
{
    QFETCH(QString, text);
    QFETCH(QString, heading);
    QFETCH(QString, line);
    const PdfTextSpot spot = ::findHeading(text, heading);
    // Only one page's text is passed in, so a hit is always on page 0.
    QCOMPARE(spot.page, line.isEmpty() ? -1 : 0);
    if (line.isEmpty())
        return;
    // Here the length reaches to the end of the line, without the line break, whereas
    // findSubsection's spot covers just the mark.
    QCOMPARE(text.mid(spot.index, spot.length), line);
}

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(tst_PdfSectionRef)
#include "tst_PdfSectionRef.moc"
