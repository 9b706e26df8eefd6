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

// Reads page numbers (1-based) and ranges "a-b" separated by commas; blanks are allowed around
// every number, a range may not run backwards, and at least one page must be named.
PageRangeParseResult parsePageRange(QStringView text, int pageCount);

// The message the page-range check shows for the error (empty for None); the out-of-range message
// names 1 and the page count.
QString pageRangeErrorMessage(PageRangeError error, int pageCount);

// The legend shown below the pages field.
QString pageRangeLegend();

// The text a page view shows when it has no pages.
QString noPagesText();
