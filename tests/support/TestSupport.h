// Helpers of the doctest programs for the standard-library layers, on every system: a temporary
// folder, file bytes, environment variables for one scope, file times and identities, and whether
// the Windows programs run under Wine. What differs between the systems lives in TestSupport_posix.cpp and
// TestSupport_win.cpp.
#pragma once

#include <doctest/doctest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace testsupport {

// A new empty folder below the system's temporary folder, removed with its contents at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    // A name inside the folder in the platform layer's form (UTF-16, the system's separator).
    std::u16string file(std::u16string_view aRelative) const;
    std::u16string u16() const;

private:
    std::filesystem::path m_path;
};

std::filesystem::path fsPath(std::u16string_view aPath);
std::optional<std::string> readBytes(const std::filesystem::path& aPath);
bool writeBytes(const std::filesystem::path& aPath, std::string_view aBytes);

// Sets (or, for a null value, removes) an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* aName, const char* aValue);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

std::optional<std::string> getEnv(const char* aName);
void setEnv(const char* aName, const char* aValue); // null removes it

// Sets a file's modification time to a local time of this system's time zone.
bool setModifiedLocal(const std::filesystem::path& aPath, int aYear, int aMonth, int aDay, int aHour,
                      int aMinute, int aSecond, int aMillisecond);

// True for a Windows program that Wine runs (never on other systems).
bool runningUnderWine();

// The home folder of the user's account entry (POSIX systems; nothing on Windows).
std::optional<std::string> accountHome();

// Makes a FIFO under the name (POSIX systems; false on Windows, which has none in its file system).
bool makeFifo(const std::filesystem::path& aPath);

// What tells one file from another whatever its name (device and inode; volume and file index);
// nothing when there is no such file.
std::optional<std::pair<std::uint64_t, std::uint64_t>> fileIdentity(const std::filesystem::path& aPath);

} // namespace testsupport

namespace doctest {
// UTF-16 texts print as UTF-8 in failure messages.
template <>
struct StringMaker<std::u16string> {
    static String convert(const std::u16string& aValue);
};
} // namespace doctest
