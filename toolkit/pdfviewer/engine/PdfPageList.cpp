#include "toolkit/pdfviewer/engine/PdfPageList.h"

#include <QList>

#include <algorithm>
#include <optional>

namespace {

// A page number: digits only, after trimming; nullopt when the text is anything else. Numbers too
// large for int stay large (saturated), so they count as out of range rather than as unreadable.
std::optional<qint64> pageNumber(QStringView text)
{
    const QStringView digits = text.trimmed();
    if (digits.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = std::min(value * 10 + (c.unicode() - u'0'), qint64(1) << 40);
    }
    return value;
}

} // namespace

PageRangeParseResult parsePdfPageList(QStringView text, int pageCount)
{
    QList<bool> wanted(std::max(pageCount, 0), false);
    bool any = false;
    bool outOfRange = false;
    for (QStringView item : text.split(u',')) {
        if (item.trimmed().isEmpty())
            continue; // "1,,3" and a comma at the end name no page, but are no mistake either
        const qsizetype dash = std::max(item.indexOf(u'-'), item.indexOf(u'\u2013'));
        qint64 first = 0;
        qint64 last = 0;
        if (dash < 0) {
            const std::optional<qint64> page = pageNumber(item);
            if (!page)
                return {PageRangeError::Invalid, {}};
            first = last = *page;
        } else {
            const QStringView from = item.left(dash);
            const QStringView to = item.mid(dash + 1);
            const bool openStart = from.trimmed().isEmpty();
            const bool openEnd = to.trimmed().isEmpty();
            const std::optional<qint64> start = openStart ? std::optional<qint64>(1) : pageNumber(from);
            const std::optional<qint64> end = openEnd ? std::optional<qint64>(pageCount) : pageNumber(to);
            // "-" alone names nothing; a second dash ("1-2-3", "1-–3") leaves a part unreadable.
            if ((openStart && openEnd) || !start || !end)
                return {PageRangeError::Invalid, {}};
            // Backwards is forwards; "12-" in ten pages thus reaches page 12 and is out of range.
            first = std::min(*start, *end);
            last = std::max(*start, *end);
        }
        any = true;
        if (first < 1 || last > pageCount) {
            outOfRange = true;
            continue; // read on: an unreadable part further on still makes the list Invalid
        }
        for (qint64 page = first; page <= last; ++page)
            wanted[int(page - 1)] = true;
    }
    if (!any)
        return {PageRangeError::Invalid, {}};
    if (outOfRange)
        return {PageRangeError::OutOfRange, {}};
    PageRangeParseResult result;
    for (int page = 0; page < wanted.size(); ++page) {
        if (wanted[page])
            result.pages.append(page);
    }
    return result;
}
