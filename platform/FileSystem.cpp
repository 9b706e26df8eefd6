// FileSystem: the date-time encoding shared by every platform.
#include "platform/FileSystem.h"

#include <cmath>
#include <cstdint>

namespace platform {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t daysFromCivil(std::int64_t aYear, unsigned aMonth, unsigned aDay)
{
    aYear -= aMonth <= 2;
    const std::int64_t era = (aYear >= 0 ? aYear : aYear - 399) / 400;
    const auto yoe = static_cast<unsigned>(aYear - era * 400);
    const unsigned doy = (153 * (aMonth + (aMonth > 2 ? -3 : 9)) + 2) / 5 + aDay - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void civilFromDays(std::int64_t aDays, int& aYear, int& aMonth, int& aDay)
{
    aDays += 719468;
    const std::int64_t era = (aDays >= 0 ? aDays : aDays - 146096) / 146097;
    const auto doe = static_cast<unsigned>(aDays - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    aDay = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    aMonth = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    aYear = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (aMonth <= 2));
}

const std::int64_t Epoch1899 = daysFromCivil(1899, 12, 30);
constexpr double MsPerDay = 86400000.0;

} // namespace

double EncodeDateTime(int aYear, int aMonth, int aDay, int aHour, int aMinute, int aSecond,
                      int aMillisecond)
{
    const auto days = static_cast<double>(
        daysFromCivil(aYear, static_cast<unsigned>(aMonth), static_cast<unsigned>(aDay))
        - Epoch1899);
    const double time =
        ((aHour * 60.0 + aMinute) * 60.0 + aSecond) * 1000.0 / MsPerDay + aMillisecond / MsPerDay;
    // Before the epoch the day counts backwards but the time of day still forwards.
    return days < 0 ? days - time : days + time;
}

DateTimeParts DecodeDateTime(double aValue)
{
    DateTimeParts parts;
    if (!std::isfinite(aValue))
        return parts;
    double days = std::trunc(aValue);
    auto ms = static_cast<std::int64_t>(std::llround(std::fabs(aValue - days) * MsPerDay));
    if (ms >= static_cast<std::int64_t>(MsPerDay)) {
        // Rounding carried into the next day (in the direction the value counts).
        ms -= static_cast<std::int64_t>(MsPerDay);
        days += aValue < 0 ? -1 : 1;
    }
    // -0.5 is noon of 30 December 1899: the day part is zero, the time forwards.
    civilFromDays(static_cast<std::int64_t>(days) + Epoch1899, parts.Year, parts.Month, parts.Day);
    parts.Millisecond = static_cast<int>(ms % 1000);
    const auto seconds = ms / 1000;
    parts.Second = static_cast<int>(seconds % 60);
    parts.Minute = static_cast<int>(seconds / 60 % 60);
    parts.Hour = static_cast<int>(seconds / 3600);
    return parts;
}

} // namespace platform
