// PdfTextFinder: finding a phrase in a page's extracted text, the way a reader means it.
//
// A page's text comes out of pdfium line by line. A word broken with a hyphen at a line's end
// counts as one word (pdfium marks such a hyphen with U+FFFE), a line break as a blank, any run of blanks (no-break spaces included) as
// one blank, and "§ 6", "§6" and "§" + no-break space + "6" as the same. "ß" (and the capital "ẞ")
// reads as "ss", since Swiss texts and older spellings write "Strasse" for "Straße"; as an option,
// "ae", "oe" and "ue" read as "ä", "ö" and "ü". Matches are reported in the indexes of the
// extracted text, so they can be shown where they stand on the page.
#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

struct PdfTextMatch
{
    int start = 0;  // index into the page's extracted text
    int length = 0;

    friend bool operator==(const PdfTextMatch& a, const PdfTextMatch& b) { return a.start == b.start && a.length == b.length; }
};

struct PdfFindOptions
{
    bool caseSensitive = false;
    bool wholeWords = false;
    bool umlautSpellings = false; // ae, oe, ue also match ä, ö, ü
};

// A page's text in the forms it is searched in, kept so that later queries search at once: the
// case-folded form (the usual search) is made at once, the exact one on first use. Both share one
// map back to the extracted text, kept as runs (a new run wherever normalizing dropped, joined or
// spelled out characters), so the map costs a few bytes per line rather than four per character.
// The forms with umlauts spelled out ("ä" as "ae") shift the text further; they are made, with a
// map of their own, only when a search asks for them.
// The forms made on first use are made in a const call: one PdfSearchText is for one thread.
class PdfSearchText
{
public:
    PdfSearchText() = default;
    explicit PdfSearchText(const QString& extracted);
    // A copy makes its umlaut forms again when asked: they are rare, and a pointer to them is
    // all they cost the usual page.
    PdfSearchText(const PdfSearchText& other);
    PdfSearchText& operator=(const PdfSearchText& other);
    PdfSearchText(PdfSearchText&&) noexcept = default;
    PdfSearchText& operator=(PdfSearchText&&) noexcept = default;
    ~PdfSearchText();

    const QString& text(bool caseSensitive, bool umlautSpellings = false) const;
    // The index in the extracted text of the searched text's character at that index.
    int sourceIndex(qsizetype index, bool umlautSpellings = false) const;

private:
    using Runs = std::vector<std::pair<int, int>>;
    struct Forms
    {
        QString folded;
        QString exact; // made once asked for: then as long as the folded form
        // (index in the searched text where a run begins, source index minus that index), ascending.
        Runs runs;
    };
    Forms& forms(bool umlautSpellings) const;

    QString m_extracted; // shared with the engine's copy
    mutable Forms m_plain;
    mutable std::unique_ptr<Forms> m_umlauts;
};

class PdfTextFinder
{
public:
    // The text as searched, and for each of its characters the index in the original.
    struct Normalized
    {
        QString text;
        std::vector<int> source;
    };

    static Normalized normalize(const QString& text, bool caseSensitive, bool umlautSpellings = false);
    // The query as searched: blanks collapsed and trimmed, "§" joined to what follows, "ß" as
    // "ss". findAll spells out the umlauts of a query itself when the options ask for it.
    static QString normalizeQuery(const QString& query, bool caseSensitive);
    // The same with the umlauts spelled out when the options ask for it, once for all pages.
    static QString normalizeQuery(const QString& query, PdfFindOptions options);

    // Extracted text as a reader wants it copied, read from the text alone (PdfReadingText): a
    // word broken with a hyphen at a line's end joined again (a compound such as
    // "Nordrhein-Westfalen" keeps its hyphen), the lines of a paragraph joined with one blank, and
    // a break before an empty line's paragraph, a heading or a list item.
    static QString readingText(const QString& extracted);

    // All matches of the query in one page's text, in order, without overlaps.
    static QList<PdfTextMatch> findAll(const QString& pageText, const QString& query, PdfFindOptions options);
    // The same in a kept page text, for a query normalized once (normalizeQuery) for all pages.
    static QList<PdfTextMatch> findAll(const PdfSearchText& page, const QString& normalizedQuery, PdfFindOptions options);
};
