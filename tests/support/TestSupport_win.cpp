// TestSupport, Windows side.
#include "tests/support/TestSupport.h"

#include "platform/Paths.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdlib>

namespace testsupport {

namespace {

// Gives portable tests the Windows answers to questions about the environment, file times and file
// identity. UTF-8 names are widened here before they reach the wide C runtime calls, and results
// are converted back, so callers deal only in UTF-8. Failures come back as false or an empty
// optional, not as exceptions of its own. Handles are opened and closed within one call, so the
// only state that outlasts a call is the process environment and the files themselves.
std::wstring wide(const char* aText)
{
    const std::u16string text = platform::Utf8ToUtf16(aText);
    return std::wstring(text.begin(), text.end());
}

} // namespace

std::optional<std::string> getEnv(const char* aName)
{
    // The runtime owns this buffer and a later change to the environment may invalidate it, so the
    // text is copied out before returning.
    const wchar_t* value = _wgetenv(wide(aName).c_str());
    if (!value)
        return std::nullopt;
    return platform::Utf16ToUtf8(reinterpret_cast<const char16_t*>(value));
}

void setEnv(const char* aName, const char* aValue)
{
    // An empty value removes a variable in the C runtime, as null does.
    _wputenv_s(wide(aName).c_str(), aValue ? wide(aValue).c_str() : L"");
}

bool setModifiedLocal(const std::filesystem::path& aPath, int aYear, int aMonth, int aDay, int aHour,
                      int aMinute, int aSecond, int aMillisecond)
{
    SYSTEMTIME local{};
    local.wYear = static_cast<WORD>(aYear);
    local.wMonth = static_cast<WORD>(aMonth);
    local.wDay = static_cast<WORD>(aDay);
    local.wHour = static_cast<WORD>(aHour);
    local.wMinute = static_cast<WORD>(aMinute);
    local.wSecond = static_cast<WORD>(aSecond);
    local.wMilliseconds = static_cast<WORD>(aMillisecond);
    SYSTEMTIME utc{};
    FILETIME written{};
    // A null zone means the machine's current one. Impossible dates such as month 13 fail here,
    // before the file is touched.
    if (!TzSpecificLocalTimeToSystemTime(nullptr, &local, &utc) || !SystemTimeToFileTime(&utc, &written))
        return false;
    // Creates an empty file when none exists. A folder cannot be opened this way, so it yields
    // false.
    const HANDLE file = CreateFileW(aPath.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    // The two nulls leave the creation and last access times as they are.
    const bool ok = SetFileTime(file, nullptr, nullptr, &written) != 0;
    CloseHandle(file);
    return ok;
}

bool runningUnderWine()
{
    // Wine's ntdll exports its version; Windows' does not.
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

std::optional<std::string> accountHome()
{
    return std::nullopt;
}

bool makeFifo(const std::filesystem::path&)
{
    return false;
}

std::optional<std::pair<std::uint64_t, std::uint64_t>> fileIdentity(const std::filesystem::path& aPath)
{
    // Asks for attributes only and shares everything, so a file open elsewhere can still be
    // identified; the backup flag is what lets folders be opened.
    const HANDLE file = CreateFileW(aPath.c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool ok = GetFileInformationByHandle(file, &info) != 0;
    CloseHandle(file);
    if (!ok)
        return std::nullopt;
    // Volume serial first, then the 64-bit index: high 1 and low 5 give 4294967301. Hard links to
    // one file give equal pairs.
    return std::pair<std::uint64_t, std::uint64_t>(
        info.dwVolumeSerialNumber, (std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow);
}

} // namespace testsupport
