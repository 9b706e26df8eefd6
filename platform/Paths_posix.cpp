// Paths, POSIX side.
#include "platform/Paths.h"

#include <cstdlib>
#include <pwd.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// An unset variable and an empty one both come back as an empty string, so callers need only one
// test.
std::string envValue(const char* aName)
{
    const char* value = std::getenv(aName);
    return value ? std::string(value) : std::string();
}

std::string passwdHome()
{
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when the system names no limit, hence the fixed fallback size.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A missing entry is reported as success with found left null, so both are tested. pw_dir
    // points into buffer and must be copied into the returned string before buffer goes away.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found
        || !found->pw_dir)
        return {};
    return found->pw_dir;
}

std::string withoutTrailingSlashes(std::string aPath)
{
    // Stops at one character so that the root "/" survives.
    while (aPath.size() > 1 && aPath.back() == '/')
        aPath.pop_back();
    return aPath;
}

} // namespace

bool IsPathDelimiter(char16_t aChar)
{
    return aChar == u'/';
}

bool HasValidPathChars(std::u16string_view aPath)
{
    return aPath.find(u'\0') == std::u16string_view::npos;
}

std::u16string RoamingAppDataPath()
{
    // The XDG base directory rules: a relative XDG_CONFIG_HOME is invalid and ignored.
    const std::string xdg = envValue("XDG_CONFIG_HOME");
    if (!xdg.empty() && xdg.front() == '/')
        return Utf8ToUtf16(withoutTrailingSlashes(xdg));
    std::string home = envValue("HOME");
    if (home.empty())
        home = passwdHome();
    if (home.empty())
        return {};
    home = withoutTrailingSlashes(home);
    // Root already ends in its separator; adding another would give "//.config" instead of
    // "/.config".
    if (home != "/")
        home += '/';
    return Utf8ToUtf16(home + ".config");
}

std::u16string RunningProgramPath()
{
    // readlink does not say whether it truncated, so grow until the result leaves room.
    std::vector<char> buffer(512);
    for (;;) {
        const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0)
            return {};
        // A result that fills the buffer exactly may be cut short, so it counts as truncated and
        // is retried at 1024, 2048 and so on. readlink writes no terminating NUL, so the length is
        // passed along.
        if (static_cast<std::size_t>(n) < buffer.size())
            return Utf8ToUtf16(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace platform
