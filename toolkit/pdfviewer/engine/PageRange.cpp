#include "toolkit/pdfviewer/engine/PageRange.h"

#include "toolkit/TextLookup.h"

#include <utility>

namespace {

// A page number: digits only, after trimming. Returns -1 when the text is no number; numbers too
// large for int count as out of range rather than as unreadable.
qint64 readNumber(QStringView text, bool* ok)
{
    const QStringView t = text.trimmed();
    *ok = false;
    if (t.isEmpty())
        return -1;
    qint64 value = 0;
    for (QChar c : t) {
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c.unicode() - u'0');
        if (value > (qint64(1) << 40))
            value = qint64(1) << 40; // saturate: far beyond any page count
    }
    *ok = true;
    return value;
}

} // namespace

PageRangeParseResult parsePageRange(QStringView text, int pageCount, PageRangeSyntax syntax)
{
    PageRangeParseResult result;
    QList<bool> wanted(qMax(pageCount, 0), false);
    bool any = false;
    bool outOfRange = false;
    const bool printList = syntax == PageRangeSyntax::PrintList;

    for (QStringView item : text.split(u',')) {
        if (item.trimmed().isEmpty())
            continue; // "1,,3" and a trailing comma name no page but are no mistake either
        qint64 first = 0;
        qint64 last = 0;
        bool ok = false;
        const qsizetype dash = printList ? qMax(item.indexOf(u'-'), item.indexOf(u'\u2013')) : item.indexOf(u'-');
        if (dash < 0) {
            first = last = readNumber(item, &ok);
            if (!ok)
                return {PageRangeError::Invalid, {}};
        } else {
            bool ok2 = false;
            const QStringView from = item.left(dash);
            const QStringView to = item.mid(dash + 1);
            const bool openStart = printList && from.trimmed().isEmpty();
            const bool openEnd = printList && to.trimmed().isEmpty();
            // "-" alone names nothing; a second dash ("1-2-3") leaves a part unreadable.
            if (openStart && openEnd)
                return {PageRangeError::Invalid, {}};
            first = openStart ? 1 : readNumber(from, &ok);
            last = openEnd ? pageCount : readNumber(to, &ok2);
            ok = ok || openStart;
            ok2 = ok2 || openEnd;
            if (printList && first > last)
                std::swap(first, last);
            if (!ok || !ok2 || first > last)
                return {PageRangeError::Invalid, {}};
        }
        any = true;
        if (first < 1 || last > pageCount) {
            outOfRange = true;
            continue; // keep reading: an unreadable item later still counts as unreadable
        }
        for (qint64 p = first; p <= last; ++p)
            wanted[int(p - 1)] = true;
    }
    if (!any)
        return {PageRangeError::Invalid, {}};
    if (outOfRange)
        return {PageRangeError::OutOfRange, {}};
    for (int i = 0; i < wanted.size(); ++i) {
        if (wanted[i])
            result.pages.append(i);
    }
    return result;
}

QString pageRangeErrorMessage(PageRangeError error, int pageCount)
{
    switch (error) {
    case PageRangeError::None:
        break;
    case PageRangeError::Invalid:
        return cxGetResourceString(u"sdxPrintDialogInvalidPageRanges", u"Invalid page ranges");
    case PageRangeError::OutOfRange: {
        QString text = cxGetResourceString(u"sdxPrintDialogPageNumbersOutOfRange",
                                           u"Page numbers out of range (%d - %d)");
        // The pack's texts carry printf placeholders; fill them in order.
        const QString values[2] = {QString::number(1), QString::number(pageCount)};
        for (const QString& v : values) {
            const qsizetype at = text.indexOf(u"%d");
            if (at < 0)
                break;
            text.replace(at, 2, v);
        }
        return text;
    }
    }
    return {};
}

QString pageRangeLegend()
{
    return cxGetResourceString(u"sdxPrintDialogRangeLegend",
                               u"Enter page number and/or page ranges\r\nseparated by commas. For example: 1,3,5-12.");
}

QString noPagesText()
{
    return cxGetResourceString(u"sdxPreviewNoPages", u"There are no pages to display");
}
