// FormatSettings: regional number and date-time texts.
#include "settings/FormatSettings.h"

#include "platform/FileSystem.h"
#include "settings/Guid.h"

#include <charconv>
#include <cwctype>
#include <cmath>
#include <ctime>
#include <iomanip>
#include <sstream>
#include <vector>

namespace {

bool isDigit(char16_t aChar)
{
    return aChar >= u'0' && aChar <= u'9';
}

// Passes 1 to 0xD7FF, where one UTF-16 unit has the same value as the character. Zero and
// everything from 0xD800 up give aFallback, so a separator is one whole character.
char16_t narrowToUtf16(wchar_t aChar, char16_t aFallback)
{
    return aChar > 0 && static_cast<unsigned long>(aChar) < 0xD800 ? static_cast<char16_t>(aChar)
                                                                   : aFallback;
}

// Formats a fixed date or time with the locale's %x / %X to learn its layout.
std::wstring probe(const std::locale& aLocale, const wchar_t* aFormat)
{
    // Day 3, month 2 and year 1 all differ, so FromLocale can tell by the value alone which part
    // stands where.
    std::tm tm{};
    tm.tm_year = 2001 - 1900;
    tm.tm_mon = 1; // 2001-02-03 04:05:06
    tm.tm_mday = 3;
    tm.tm_hour = 4;
    tm.tm_min = 5;
    tm.tm_sec = 6;
    std::wostringstream out;
    out.imbue(aLocale);
    out << std::put_time(&tm, aFormat);
    return out.str();
}

// Strips spaces and tabs only, at both ends; a text of nothing else becomes empty.
std::u16string trimmed(const std::u16string& aText)
{
    const auto first = aText.find_first_not_of(u" \t");
    if (first == std::u16string::npos)
        return {};
    const auto last = aText.find_last_not_of(u" \t");
    return aText.substr(first, last - first + 1);
}

// Widens char by char, which is right for ASCII only; padded hands it plain digits.
std::u16string ascii(const std::string& aText)
{
    return std::u16string(aText.begin(), aText.end());
}

// Fills with zeros on the left but never cuts: 5 at width 2 gives "05", 2001 at width 2 stays
// "2001".
std::u16string padded(int aValue, int aWidth)
{
    std::string digits = std::to_string(aValue);
    if (static_cast<int>(digits.size()) < aWidth)
        digits.insert(0, static_cast<std::size_t>(aWidth) - digits.size(), '0');
    return ascii(digits);
}

// Splits aText at aSeparator into unsigned decimal numbers; false when a part is not one.
bool numbers(const std::u16string& aText, char16_t aSeparator, std::vector<int>& aOut,
             std::vector<std::size_t>* aWidths = nullptr)
{
    // aOut is cleared here, but aWidths is only appended to, so the caller passes an empty one.
    // After a false result both may hold the parts read so far.
    aOut.clear();
    std::size_t start = 0;
    for (;;) {
        const auto end = aText.find(aSeparator, start);
        const std::u16string part = aText.substr(start, end == std::u16string::npos ? end : end - start);
        // Four digits at most keep the int far from overflow. The test for an empty part refuses
        // doubled, leading and trailing separators: after a trailing one the next round starts at
        // the end of the text and finds nothing.
        if (part.empty() || part.size() > 4)
            return false;
        int value = 0;
        for (char16_t c : part) {
            if (!isDigit(c))
                return false;
            value = value * 10 + (c - u'0');
        }
        aOut.push_back(value);
        // The width keeps what the value loses: "01" and "0001" are both 1, but only the first is
        // a short year to TryStrToDateTime.
        if (aWidths)
            aWidths->push_back(part.size());
        if (end == std::u16string::npos)
            return true;
        start = end + 1;
    }
}

// aMonth must be 1 to 12, since it indexes the table directly.
int daysInMonth(int aYear, int aMonth)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // By this rule 2000 is a leap year and 1900 is not.
    const bool leap = (aYear % 4 == 0 && aYear % 100 != 0) || aYear % 400 == 0;
    return aMonth == 2 && leap ? 29 : days[aMonth - 1];
}

int currentYear()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    // The two functions take their arguments in opposite order.
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    return local.tm_year + 1900;
}

} // namespace

TFormatSettings TFormatSettings::FromLocale(const std::locale& aLocale)
{
    TFormatSettings format;
    format.DecimalSeparator =
        narrowToUtf16(std::use_facet<std::numpunct<wchar_t>>(aLocale).decimal_point(), u'.');

    // The order of day, month and year and the separator, from the locale's own date text.
    const std::wstring date = probe(aLocale, L"%x");
    // Cuts the date text into runs of digits. "03.02.2001" gives the groups 03, 02 and 2001 with
    // the separator '.'.
    std::vector<std::wstring> groups;
    std::wstring separator;
    for (std::size_t i = 0; i < date.size();) {
        if (std::iswdigit(date[i])) {
            std::size_t j = i;
            while (j < date.size() && std::iswdigit(date[j]))
                ++j;
            groups.push_back(date.substr(i, j - i));
            i = j;
        } else {
            // Only the first character after the first number counts; text ahead of that number is
            // passed over.
            if (separator.empty() && !groups.empty())
                separator = date.substr(i, 1);
            ++i;
        }
    }
    if (groups.size() == 3 && !separator.empty()) {
        auto is = [](const std::wstring& aGroup, int aValue) { return std::stoi(aGroup) == aValue; };
        // A two-digit year shows as "01". The classic locale's "02/03/01" starts with neither year
        // nor day and has 2 before 3, so it becomes MDY. When no order matches, the default MDY
        // stays while the separator is still taken over.
        const bool yearFirst = is(groups[0], 2001) || (groups[0].size() == 2 && is(groups[0], 1));
        if (yearFirst && is(groups[1], 2) && is(groups[2], 3))
            format.DateOrder = TDateOrder::YMD;
        else if (is(groups[0], 3) && is(groups[1], 2))
            format.DateOrder = TDateOrder::DMY;
        else if (is(groups[0], 2) && is(groups[1], 3))
            format.DateOrder = TDateOrder::MDY;
        format.DateSeparator = narrowToUtf16(separator[0], u'/');
    }

    const std::wstring time = probe(aLocale, L"%X");
    // The separator is the first character after the leading digits, ':' in "04:05:06". A time
    // text without digits, or with nothing after them, leaves the default.
    const auto digit = time.find_first_of(L"0123456789");
    const auto sep = digit == std::wstring::npos
                         ? std::wstring::npos
                         : time.find_first_not_of(L"0123456789", digit);
    if (sep != std::wstring::npos)
        format.TimeSeparator = narrowToUtf16(time[sep], u':');
    return format;
}

TFormatSettings& FormatSettings()
{
    // The static is set up once, on the first call, and every caller gets a reference to the same
    // object, so a change made through it shows everywhere.
    static TFormatSettings settings = [] {
        try {
            // The empty name asks for the environment's locale; std::locale throws
            // std::runtime_error when it cannot be built.
            return TFormatSettings::FromLocale(std::locale(""));
        } catch (const std::runtime_error&) {
            // The environment names a locale this system does not have.
            return TFormatSettings::FromLocale(std::locale::classic());
        }
    }();
    return settings;
}

std::u16string FloatToStr(double aValue, const TFormatSettings& aFormat)
{
    // The shortest form of a double takes about two dozen characters, so 64 always suffice and the
    // error code needs no look.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, aValue);
    std::u16string text(buffer, result.ptr);
    // Only the point is exchanged; sign and exponent stay. With a comma as separator 1.5 becomes
    // "1,5".
    for (auto& c : text) {
        if (c == u'.')
            c = aFormat.DecimalSeparator;
    }
    return text;
}

std::optional<double> TryStrToFloat(const std::u16string& aText, const TFormatSettings& aFormat)
{
    const std::u16string text = trimmed(aText);
    std::string plain;
    plain.reserve(text.size());
    for (char16_t c : text) {
        // This test must come first: where the regional separator is itself '.', the next branch
        // would refuse it. With a comma, "1,5" becomes "1.5" for from_chars, while "1.5" is
        // refused.
        if (c == aFormat.DecimalSeparator)
            plain += '.';
        else if (c == u'.' || c > 0x7F)
            return std::nullopt; // a foreign separator would read as a different number
        else
            plain += static_cast<char>(c);
    }
    std::size_t start = 0;
    // from_chars knows no leading plus, so one is skipped here. "+-5" keeps its plus and therefore
    // fails.
    if (plain.size() > 1 && plain[0] == '+' && plain[1] != '-')
        start = 1;
    double value = 0;
    const char* first = plain.data() + start;
    const char* last = plain.data() + plain.size();
    const auto result = std::from_chars(first, last, value);
    // The whole text must be used up, so "1,5x" is refused, as are an empty text and a number
    // outside the range of double.
    if (first == last || result.ec != std::errc() || result.ptr != last)
        return std::nullopt;
    return value;
}

std::u16string DateTimeToStr(double aValue, const TFormatSettings& aFormat)
{
    const platform::DateTimeParts parts = platform::DecodeDateTime(aValue);
    // The year must fit the four digits that padded writes here and numbers accepts when the text
    // is read back.
    if (!std::isfinite(aValue) || parts.Year < 1 || parts.Year > 9999)
        throw EConvertError("Ungültiges Argument für Datumskodierung");
    const std::u16string day = padded(parts.Day, 2);
    const std::u16string month = padded(parts.Month, 2);
    const std::u16string year = padded(parts.Year, 4);
    const char16_t s = aFormat.DateSeparator;
    std::u16string text;
    switch (aFormat.DateOrder) {
    case TDateOrder::DMY:
        text = day + s + month + s + year;
        break;
    case TDateOrder::MDY:
        text = month + s + day + s + year;
        break;
    case TDateOrder::YMD:
        text = year + s + month + s + day;
        break;
    }
    const char16_t t = aFormat.TimeSeparator;
    // The text ends at whole seconds, so a finer part of aValue does not survive writing and
    // reading.
    return text + u' ' + padded(parts.Hour, 2) + t + padded(parts.Minute, 2) + t
           + padded(parts.Second, 2);
}

std::optional<double> TryStrToDateTime(const std::u16string& aText,
                                       const TFormatSettings& aFormat)
{
    const std::u16string text = trimmed(aText);
    // The first space divides date from time. Without one, substr takes the whole text as the date
    // and the time stays empty.
    const auto space = text.find(u' ');
    const std::u16string datePart = text.substr(0, space);
    const std::u16string timePart =
        space == std::u16string::npos ? std::u16string() : trimmed(text.substr(space + 1));

    std::vector<int> date;
    std::vector<std::size_t> widths;
    if (!numbers(datePart, aFormat.DateSeparator, date, &widths) || date.size() != 3)
        return std::nullopt;
    int year = 0, month = 0, day = 0;
    std::size_t yearWidth = 0;
    switch (aFormat.DateOrder) {
    case TDateOrder::DMY:
        day = date[0], month = date[1], year = date[2], yearWidth = widths[2];
        break;
    case TDateOrder::MDY:
        month = date[0], day = date[1], year = date[2], yearWidth = widths[2];
        break;
    case TDateOrder::YMD:
        year = date[0], month = date[1], day = date[2], yearWidth = widths[0];
        break;
    }
    if (yearWidth <= 2) {
        // A two-digit year lies within fifty years of today, as the framework reads it.
        const int now = currentYear();
        // Starts in the current century and moves by one if needed. If now is 2024, 74 gives 2074
        // and stays, while 75 gives 2075, more than fifty years ahead, and becomes 1975. The test
        // goes by width, so "0075" remains the year 75.
        year += now / 100 * 100;
        if (year <= now - 50)
            year += 100;
        else if (year > now + 50)
            year -= 100;
    }
    // The order matters: the month is checked before daysInMonth uses it as an index.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month))
        return std::nullopt;

    // A date without a time means midnight.
    int hour = 0, minute = 0, second = 0;
    if (!timePart.empty()) {
        std::vector<int> time;
        // Two or three parts are needed: "4:05" reads as 04:05:00. As numbers accepts digits only,
        // no value is negative and the upper limits below are enough.
        if (!numbers(timePart, aFormat.TimeSeparator, time) || time.size() < 2 || time.size() > 3)
            return std::nullopt;
        hour = time[0];
        minute = time[1];
        second = time.size() == 3 ? time[2] : 0;
        if (hour > 23 || minute > 59 || second > 59)
            return std::nullopt;
    }
    return platform::EncodeDateTime(year, month, day, hour, minute, second, 0);
}
