// FileSystem: existence tests, folder creation and file dates. Paths as in Paths.h:
// std::u16string with the platform's separator. Symbolic links are always followed.
#pragma once

#include <string>

namespace platform {

// True when something that is not a directory exists under aFileName.
bool FileExists(const std::u16string& aFileName);

// True when a directory exists under aDir.
bool DirectoryExists(const std::u16string& aDir);

// Creates aDir together with every missing parent. True when the directory exists afterwards;
// false for an empty path or when a part cannot be created (e.g. a file stands in its place).
bool ForceDirectories(const std::u16string& aDir);

// Last modification time of the file aFileName in local time, as a date-time value: days since
// 30 December 1899, the time of day as the fraction (millisecond precision). 0 when no file
// (directories do not count) exists under that name.
double FileModificationDate(const std::u16string& aFileName);

// Date-time values in the same encoding, from and to calendar parts. For days before
// 30 December 1899 the value is negative and the time of day still counts forward, so
// -1.25 is 29 December 1899, 06:00.
double EncodeDateTime(int aYear, int aMonth, int aDay, int aHour, int aMinute, int aSecond,
                      int aMillisecond);

struct DateTimeParts {
    int Year = 1899, Month = 12, Day = 30, Hour = 0, Minute = 0, Second = 0, Millisecond = 0;
};
// Rounds to the nearest millisecond.
DateTimeParts DecodeDateTime(double aValue);

} // namespace platform
