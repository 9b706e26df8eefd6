// FileSystem, Windows side.
#include "platform/FileSystem.h"
#include "platform/Paths.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>

namespace platform {

namespace {

const wchar_t* wide(const std::u16string& aText)
{
    return reinterpret_cast<const wchar_t*>(aText.c_str());
}

// Attributes and write time of what the name finally points to: GetFileAttributesW reports a
// symbolic link itself, so links are opened to reach their target.
bool queryFollowing(const std::u16string& aPath, DWORD& aAttributes, FILETIME* aWriteTime)
{
    if (aPath.empty())
        return false;
    const DWORD attributes = GetFileAttributesW(wide(aPath));
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return false;
    if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT) && !aWriteTime) {
        aAttributes = attributes;
        return true;
    }
    const HANDLE handle = CreateFileW(wide(aPath), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool ok = GetFileInformationByHandle(handle, &info) != 0;
    CloseHandle(handle);
    if (!ok)
        return false;
    aAttributes = info.dwFileAttributes;
    if (aWriteTime)
        *aWriteTime = info.ftLastWriteTime;
    return true;
}

// Length of the part that names a share (\\server\share), or 0 for other paths.
std::size_t rootLength(const std::u16string& aPath)
{
    if (aPath.size() < 2 || !IsPathDelimiter(aPath[0]) || !IsPathDelimiter(aPath[1]))
        return 0;
    std::size_t i = 2;
    for (int part = 0; part < 2; ++part) {
        while (i < aPath.size() && IsPathDelimiter(aPath[i]))
            ++i;
        while (i < aPath.size() && !IsPathDelimiter(aPath[i]))
            ++i;
    }
    return i;
}

} // namespace

bool FileExists(const std::u16string& aFileName)
{
    DWORD attributes = 0;
    return queryFollowing(aFileName, attributes, nullptr)
           && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryExists(const std::u16string& aDir)
{
    DWORD attributes = 0;
    return queryFollowing(aDir, attributes, nullptr) && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool ForceDirectories(const std::u16string& aDir)
{
    std::u16string path = aDir;
    while (path.size() > 1 && IsPathDelimiter(path.back()))
        path.pop_back();
    if (path.empty())
        return false;
    if (DirectoryExists(path))
        return true;
    const auto cut = path.find_last_of(u"\\/");
    // Stop at a drive ("C:") or a share (\\server\share): their parents cannot be created.
    // A doubled separator inside the path is only an empty part; the parent's trailing
    // separators are dropped by the call for it.
    if (cut != std::u16string::npos && cut > 0 && cut >= rootLength(path) && path[cut - 1] != u':')
        ForceDirectories(path.substr(0, cut));
    CreateDirectoryW(wide(path), nullptr);
    return DirectoryExists(path);
}

double FileModificationDate(const std::u16string& aFileName)
{
    DWORD attributes = 0;
    FILETIME written{};
    if (!queryFollowing(aFileName, attributes, &written) || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return 0;
    // Local time by the rules in force at that date, as the POSIX side does.
    SYSTEMTIME utc{};
    SYSTEMTIME local{};
    if (!FileTimeToSystemTime(&written, &utc) || !SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local))
        return 0;
    return EncodeDateTime(local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute,
                          local.wSecond, local.wMilliseconds);
}

} // namespace platform
