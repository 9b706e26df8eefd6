// FormatSettings: the regional number, date and time formats picked up from the user's
// environment (the C++ locale named by LC_ALL/LC_NUMERIC/LC_TIME/LANG; "C" when that locale is
// unknown). Used for the settings file's floating-point and date-time values.
#pragma once

#include <locale>
#include <optional>
#include <string>

enum class TDateOrder { DMY, MDY, YMD };

struct TFormatSettings {
    char16_t DecimalSeparator = u'.';
    char16_t DateSeparator = u'/';
    char16_t TimeSeparator = u':';
    TDateOrder DateOrder = TDateOrder::MDY;

    static TFormatSettings FromLocale(const std::locale& aLocale);
};

// The formats of the user's environment, worked out at the first call.
TFormatSettings& FormatSettings();

// Shortest text that reads back as the same number, with the regional decimal separator.
std::u16string FloatToStr(double aValue, const TFormatSettings& aFormat);
// Accepts only the regional decimal separator; no digit grouping.
std::optional<double> TryStrToFloat(const std::u16string& aText, const TFormatSettings& aFormat);

// Regional date (four-digit year) and a space and the time "hh:mm:ss" with the regional
// separators.
std::u16string DateTimeToStr(double aValue, const TFormatSettings& aFormat);
// Accepts the date alone or with the time (seconds optional).
std::optional<double> TryStrToDateTime(const std::u16string& aText,
                                       const TFormatSettings& aFormat);
