// PdfSectionRef: a place in a law text as its readers cite it, and where it lies in the document.
//
// Laws are cited by section, not by page: "§ 6", "§6", "§ 6a", "§ 6 Abs. 2", and by article where
// a state numbers them so ("Art. 6", "Artikel 6 Abs. 2"). A page is asked for as "S. 12" or
// "Seite 12", meaning its label as printed on it before its position. A bare number ("6", "6a",
// "6 Abs. 2") names a section where the document's outline has sections ("§ n …" or "Art. n …"
// titles), else a page: a reader of a law says "6" for § 6, while a document without sections has
// nothing but pages to go to.
//
// A section is found through the outline: the first entry whose title begins with that § or Art.,
// number and letter alike ("§ 6" is neither "§ 60" nor "§ 6a"). Where the document numbers by the
// other sign only, a "§ 6" finds "Art. 6" and the other way round (a Bavarian reader citing § 6
// means Art. 6). A subsection ("Abs. 2") is the line that begins with "(2)" in the section's text.
#pragma once

#include "toolkit/pdfviewer/engine/PdfOutline.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

struct PdfSectionRef
{
    enum class Kind { None, Section, Page };
    // How a section is numbered; Any for a bare number, which takes what the document uses.
    enum class Sign { Any, Paragraph, Article };

    Kind kind = Kind::None;
    Sign sign = Sign::Any;
    int number = 0;     // of a section, from 1
    QString letter;     // "a" of "§ 6a" (lower case); empty for none
    int subsection = 0; // "Abs. n"; 0 for none
    QString page;       // of a page: what follows "S." (a label or a number)

    bool isValid() const { return kind != Kind::None; }
    // A bare number without letter or subsection: a page where the document has no sections.
    bool couldBePage() const { return kind == Kind::Section && sign == Sign::Any && letter.isEmpty() && subsection == 0; }

    // What the user typed; Kind::None for anything else ("§", "abc", "§ -1", "§ 0").
    static PdfSectionRef parse(QStringView typed);
    // The section an outline title begins with ("§ 6a Abstandsflächen", "Art. 6 Abstände"), else
    // Kind::None.
    static PdfSectionRef fromTitle(QStringView title);

    // As cited: "§ 6a Abs. 2", "Art. 6", "S. 12"; a bare number with the sign given.
    QString cited(Sign bareAs = Sign::Paragraph) const;
    // The same section: sign, number and letter (the subsection does not count).
    bool sameSection(const PdfSectionRef& other) const;
};

// A document's outline indexed for going to its sections and for telling which section is read.
class PdfSectionIndex
{
public:
    PdfSectionIndex() = default;
    explicit PdfSectionIndex(PdfOutline outline);

    const PdfOutline& outline() const { return m_outline; }
    bool isEmpty() const { return m_outline.isEmpty(); }
    // The sign a bare number takes: Paragraph where an entry is titled "§ n …", else Article where
    // one is titled "Art. n …", else Any: the document has no sections.
    PdfSectionRef::Sign documentSign() const;

    // The entry of the section (see the top of this file), or -1.
    int find(const PdfSectionRef& ref) const;
    // The entry that starts next after the entry, in the order of the pages (where its section's
    // text ends), or -1.
    int nextEntry(int entry) const;
    // The deepest entry that starts at or before the point (page from 0, y in points from the
    // page's top): the section being read there; -1 above the first entry.
    int entryAt(int page, qreal y) const;

private:
    struct Start
    {
        int page;
        qreal y;
        int entry;
    };
    PdfOutline m_outline;
    std::vector<PdfSectionRef> m_sections; // per entry; Kind::None where the title names none
    std::vector<Start> m_byPlace;          // entries with a page, by where they start, then outline order
    std::vector<int> m_placeOf;            // per entry: its index in m_byPlace, or -1
    bool m_hasParagraphs = false;
    bool m_hasArticles = false;
};

// Where a subsection or a heading begins: in which of the texts given (index into them) and where
// in that text it stands ("(n)", or the heading's line); page -1 when it is not there.
struct PdfTextSpot
{
    int page = -1;
    int index = -1;
    int length = 0;
};

// The first line that begins with "(n)" below the section's heading and above the next heading.
// pageTexts are the texts of the section's pages, its first page first (as the engine extracts
// them, one line per line); heading and nextHeading the titles of the section's entry and of the
// entry after it, which are looked for as lines (a heading broken over lines too). Without the
// heading on the first page its whole text counts; without the next heading (or with none given)
// the section runs to the end of the last text.
PdfTextSpot findSubsection(const QStringList& pageTexts, QStringView heading, QStringView nextHeading, int subsection);

// The heading's line on its page (page 0 of the spot; -1 when it is not there): the line that is
// the heading's title (its first line, for a heading broken over lines), else the first that begins
// with its section. For an outline whose entries lead to a page but to no place on it.
PdfTextSpot findHeading(const QString& pageText, QStringView heading);
