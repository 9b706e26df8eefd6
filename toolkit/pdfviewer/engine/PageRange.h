// PageRange: the page ranges a user types ("1,3,5-12") and the messages of their check.
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

enum class PageRangeError {
    None,       // the text names pages of the document
    Invalid,    // the text cannot be read as page numbers and ranges
    OutOfRange, // a page number lies outside 1 to the page count
};

struct PageRangeParseResult
{
    PageRangeError error = PageRangeError::None;
    QList<int> pages; // 0-based, ascending, each once; empty unless error is None
};

enum class PageRangeSyntax {
    Strict,    // "a-b" with a <= b only, as the page dialogs take it
    PrintList, // as readers take a print list: "12-" runs to the last page, "-3" from the first, a
               // range typed backwards ("7-3") means the same pages forwards, an en dash is a dash
};

// Reads page numbers (1-based) and ranges separated by commas; blanks are allowed around every
// number and at least one page must be named. An open end reaches the last page and is never out
// of range itself.
PageRangeParseResult parsePageRange(QStringView text, int pageCount,
                                    PageRangeSyntax syntax = PageRangeSyntax::Strict);

// The message the page-range check shows for the error (empty for None); the out-of-range message
// names 1 and the page count.
QString pageRangeErrorMessage(PageRangeError error, int pageCount);

// The legend shown below the pages field.
QString pageRangeLegend();

// The text a page view shows when it has no pages.
QString noPagesText();
