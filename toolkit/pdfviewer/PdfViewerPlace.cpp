/*
 * Turns a viewer's place in a document into one line of text and back. toSetting writes a version
 * followed by key=value fields joined with semicolons; fromSetting splits that line and starts
 * from a default place, overwriting just the members whose fields it can read. A missing, unknown
 * or malformed field therefore costs its own value and leaves the others intact. Ranges are
 * checked on reading, not on writing. A new field needs a branch in both methods.
 */
#include "toolkit/pdfviewer/PdfViewerPlace.h"

#include "toolkit/pdfviewer/engine/PdfPageLayout.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Compared exactly with the first field on reading, so changing it makes every line stored before
// read as the default place.
constexpr QStringView kVersion = u"1";

// Fixed notation with four decimals, without exponent or locale: 1.25 gives "1.2500", and a third
// comes back as 0.3333.
QString decimal(qreal value) { return QString::number(value, 'f', 4); }

std::optional<qreal> finiteNumber(QStringView text)
{
    bool ok = false;
    const double value = text.toDouble(&ok); // always with the decimal point, whatever the locale
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Refuses fractions and 64-bit overflow. The wide type lets a page number too large for int reach
// the clamp: 3000000000 becomes the largest int instead of being dropped.
std::optional<qlonglong> wholeNumber(QStringView text)
{
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    return ok ? std::optional<qlonglong>(value) : std::nullopt;
}

} // namespace

QString PdfViewerPlace::toSetting() const
{
    QString zoom;
    switch (zoomMode) {
    case ZoomMode::FitWidth: zoom = u"width"_s; break;
    case ZoomMode::PageLevel: zoom = u"page"_s; break;
    case ZoomMode::Factor: zoom = decimal(zoomFactor); break;
    }
    const QString size = bookmarkTextSize == TextSize::Small ? u"s"_s : bookmarkTextSize == TextSize::Large ? u"l"_s : u"m"_s;
    return QStringList{kVersion.toString(),
                       u"p="_s + QString::number(page),
                       u"y="_s + decimal(fraction.y()),
                       u"x="_s + decimal(fraction.x()),
                       u"z="_s + zoom,
                       u"r="_s + QString::number(rotation),
                       u"n="_s + (navigationExpanded ? u"1"_s : u"0"_s),
                       u"t="_s + (navigationPage == NavigationPage::Thumbnails ? u"thumbs"_s : u"bookmarks"_s),
                       u"s="_s + size}
        .join(u';');
}

PdfViewerPlace PdfViewerPlace::fromSetting(QStringView text)
{
    PdfViewerPlace place;
    const QList<QStringView> fields = text.trimmed().split(u';');
    if (fields.isEmpty() || fields.front().trimmed() != kVersion)
        return place;
    for (qsizetype i = 1; i < fields.size(); ++i) {
        const QStringView field = fields[i].trimmed();
        const qsizetype equals = field.indexOf(u'=');
        // Drops fields without an equals sign (-1) and those with an empty key (0).
        if (equals <= 0)
            continue;
        const QStringView key = field.left(equals).trimmed();
        const QStringView value = field.mid(equals + 1).trimmed();
        if (key == u"p") {
            if (const auto number = wholeNumber(value))
                place.page = int(std::clamp<qlonglong>(*number, 0, std::numeric_limits<int>::max()));
        } else if (key == u"y" || key == u"x") {
            if (const auto number = finiteNumber(value)) {
                const qreal clamped = std::clamp(*number, kMinFraction, kMaxFraction);
                key == u"y" ? place.fraction.setY(clamped) : place.fraction.setX(clamped);
            }
        } else if (key == u"z") {
            // The two words set the mode alone; zoomFactor then keeps its default, since toSetting
            // writes no factor for them.
            if (value == u"width") {
                place.zoomMode = ZoomMode::FitWidth;
            } else if (value == u"page") {
                place.zoomMode = ZoomMode::PageLevel;
            } else if (const auto number = finiteNumber(value);
                       number && *number >= PdfPageLayout::kMinZoom && *number <= PdfPageLayout::kMaxZoom) {
                // A factor the viewer cannot set was never written by it: garbage, not a wish for
                // the nearest zoom.
                place.zoomMode = ZoomMode::Factor;
                place.zoomFactor = *number;
            }
        } else if (key == u"r") {
            // The remainder keeps the sign in C++, hence the added 360: -90 becomes 270 and 450
            // becomes 90, while 45 is ignored.
            if (const auto number = wholeNumber(value); number && *number % 90 == 0)
                place.rotation = int((*number % 360 + 360) % 360);
        } else if (key == u"n") {
            if (value == u"0" || value == u"1")
                place.navigationExpanded = value == u"1";
        } else if (key == u"t") {
            if (value == u"bookmarks")
                place.navigationPage = NavigationPage::Bookmarks;
            else if (value == u"thumbs")
                place.navigationPage = NavigationPage::Thumbnails;
        } else if (key == u"s") {
            if (value == u"s")
                place.bookmarkTextSize = TextSize::Small;
            else if (value == u"m")
                place.bookmarkTextSize = TextSize::Medium;
            else if (value == u"l")
                place.bookmarkTextSize = TextSize::Large;
        }
    }
    return place;
}
