// PdfReadingText: selected text as a reader wants it copied, in paragraphs.
//
// pdfium gives a page's text line by line, as it is set. Copied, the lines of a paragraph are
// joined with one blank, and a word broken with a hyphen at a line's end is whole again. A new
// line starts where the page shows a new paragraph: more room above a line than between the
// lines around it, a list item or a heading at a line's start, a new page.
//
// The room between the lines comes from the outlines pdfium gives a selection (PdfEngine asks for
// them under its locks); everything else is read from the text alone, so the joining is a pure
// function of the lines.
#pragma once

#include <QList>
#include <QString>

#include "toolkit/pdfviewer/engine/PdfTypes.h"

struct PdfTextLine
{
    QString text; // without its line break; a hyphen pdfium marked at the line's end as U+FFFE
    bool gapBefore = false; // more room above it than between the lines of its page
    bool pageStart = false; // the first line of a later page

    friend bool operator==(const PdfTextLine& a, const PdfTextLine& b)
    {
        return a.text == b.text && a.gapBefore == b.gapBefore && a.pageStart == b.pageStart;
    }
};

namespace PdfReadingText {

// A page's selected text as lines, each marked where the layout leaves room above it. The
// selection's outlines (pdfium gives one or more rectangles to a line, in the text's order) are
// grouped into rows; where the rows do not match the lines one to one, an empty line is the only
// room known, as in lines(const QString&).
QList<PdfTextLine> lines(const PdfTextSelection& selection);
// Extracted text alone as lines: an empty line marks room above the next one.
QList<PdfTextLine> lines(const QString& extracted);

// The lines joined into paragraphs, one paragraph a line of the result.
QString join(const QList<PdfTextLine>& lines);

} // namespace PdfReadingText
