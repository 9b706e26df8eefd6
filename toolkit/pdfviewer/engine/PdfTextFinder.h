// PdfTextFinder: finding a phrase in a page's extracted text, the way a reader means it.
//
// A page's text comes out of pdfium line by line. A word broken with a hyphen at a line's end
// counts as one word (pdfium marks such a hyphen with U+FFFE), a line break as a blank, any run of blanks (no-break spaces included) as
// one blank, and "§ 6", "§6" and "§" + no-break space + "6" as the same. Matches are reported in
// the indexes of the extracted text, so they can be shown where they stand on the page.
#pragma once

#include <QList>
#include <QString>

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
};

// A page's text in the forms it is searched in, kept so that later queries search at once: the
// case-folded form (the usual search) is made at once, the exact one on first use. Both share one
// map back to the extracted text, kept as runs (a new run wherever normalizing dropped or joined
// characters), so the map costs a few bytes per line rather than four per character.
class PdfSearchText
{
public:
    PdfSearchText() = default;
    explicit PdfSearchText(const QString& extracted);

    const QString& text(bool caseSensitive) const;
    // The index in the extracted text of the searched text's character at that index.
    int sourceIndex(qsizetype index) const;

private:
    QString m_extracted; // shared with the engine's copy
    QString m_folded;
    mutable QString m_exact;
    mutable bool m_hasExact = false;
    // (index in the searched text where a run begins, source index minus that index), ascending.
    std::vector<std::pair<int, int>> m_runs;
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

    static Normalized normalize(const QString& text, bool caseSensitive);
    // The query as searched: blanks collapsed and trimmed, "§" joined to what follows.
    static QString normalizeQuery(const QString& query, bool caseSensitive);

    // Extracted text as a reader wants it copied: a word broken with a hyphen at a line's end
    // joined again (a compound such as "Nordrhein-Westfalen" keeps its hyphen), the lines of a
    // paragraph joined with one blank, and an empty line between paragraphs kept as one break.
    static QString readingText(const QString& extracted);

    // All matches of the query in one page's text, in order, without overlaps.
    static QList<PdfTextMatch> findAll(const QString& pageText, const QString& query, PdfFindOptions options);
    // The same in a kept page text, for a query normalized once (normalizeQuery) for all pages.
    static QList<PdfTextMatch> findAll(const PdfSearchText& page, const QString& normalizedQuery, PdfFindOptions options);
};
