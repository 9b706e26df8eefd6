// TestSupport, POSIX side.
#include "tests/support/TestSupport.h"

#include <cstdlib>
#include <ctime>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

// Answers the system questions of the test helpers through POSIX calls: environment, file times,
// account, FIFOs and file identity. Failures come back as false or as no value, not as errno.
// getEnv copies the value, so the result outlives a later setEnv on the same name.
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
    // writeBytes truncates, so it runs only for a missing file, which is created empty.
    if (!std::filesystem::exists(aPath) && !writeBytes(aPath, {}))
        return false;
    std::tm local{};
    local.tm_year = aYear - 1900;
    local.tm_mon = aMonth - 1;
    local.tm_mday = aDay;
    local.tm_hour = aHour;
    local.tm_min = aMinute;
    local.tm_sec = aSecond;
    // Lets mktime work out whether daylight saving time applies on that date.
    local.tm_isdst = -1;
    const std::time_t when = std::mktime(&local);
    // Access and modification time are both set; 250 milliseconds become 250000000 nanoseconds.
    const timespec times[2] = {{when, aMillisecond * 1000000L}, {when, aMillisecond * 1000000L}};
    return ::utimensat(AT_FDCWD, aPath.c_str(), times, 0) == 0;
}

bool runningUnderWine()
{
    return false;
}

std::optional<std::string> accountHome()
{
    // Looks up the user id and not HOME, so a changed environment does not alter the answer.
    const passwd* entry = getpwuid(getuid());
    if (!entry || !entry->pw_dir)
        return std::nullopt;
    return std::string(entry->pw_dir);
}

bool makeFifo(const std::filesystem::path& aPath)
{
    return ::mkfifo(aPath.c_str(), 0644) == 0;
}

std::optional<std::pair<std::uint64_t, std::uint64_t>> fileIdentity(const std::filesystem::path& aPath)
{
    struct stat info {};
    // stat follows symbolic links, so a link and its target have the same identity.
    if (::stat(aPath.c_str(), &info) != 0)
        return std::nullopt;
    return std::pair<std::uint64_t, std::uint64_t>(info.st_dev, info.st_ino);
}

} // namespace testsupport
