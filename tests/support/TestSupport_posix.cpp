// TestSupport, POSIX side.
#include "tests/support/TestSupport.h"

#include <cstdlib>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>

namespace testsupport {

std::optional<std::string> getEnv(const char* aName)
{
    const char* value = std::getenv(aName);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void setEnv(const char* aName, const char* aValue)
{
    if (aValue)
        ::setenv(aName, aValue, 1);
    else
        ::unsetenv(aName);
}

bool setModifiedLocal(const std::filesystem::path& aPath, int aYear, int aMonth, int aDay, int aHour,
                      int aMinute, int aSecond, int aMillisecond)
{
    if (!std::filesystem::exists(aPath) && !writeBytes(aPath, {}))
        return false;
    std::tm local{};
    local.tm_year = aYear - 1900;
    local.tm_mon = aMonth - 1;
    local.tm_mday = aDay;
    local.tm_hour = aHour;
    local.tm_min = aMinute;
    local.tm_sec = aSecond;
    local.tm_isdst = -1;
    const std::time_t when = std::mktime(&local);
    const timespec times[2] = {{when, aMillisecond * 1000000L}, {when, aMillisecond * 1000000L}};
    return ::utimensat(AT_FDCWD, aPath.c_str(), times, 0) == 0;
}

bool runningUnderWine()
{
    return false;
}

} // namespace testsupport
