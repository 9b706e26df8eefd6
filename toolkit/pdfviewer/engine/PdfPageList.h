// PdfPageList: the list of pages a user types to print ("1-3, 7, 12-"), read against the document.
#pragma once

#include "toolkit/pdfviewer/engine/PageRange.h"

#include <QStringView>

// Reads page numbers (1-based) and ranges separated by commas, as readers take them: "12-" runs to
// the last page and "-3" from the first, a range typed backwards ("7-3") means the same pages
// forwards, an en dash counts as a dash, blanks may stand anywhere between the parts, and pages
// named twice print once. The pages come back 0-based and ascending. A part that is no number or
// range makes the list Invalid (so does a list that names no page); a page outside 1 to the page
// count makes it OutOfRange (an open end reaches the last page and is never out of range itself).
PageRangeParseResult parsePdfPageList(QStringView text, int pageCount);
