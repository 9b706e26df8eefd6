// ProfileFile (Windows side): the system's own profile-file functions.
#include "platform/ProfileFile.h"

#include "platform/ProfileFileArgs.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace platform {

namespace {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "UTF-16 text is passed straight through");

LPCWSTR wide(const char16_t* s)
{
    return reinterpret_cast<LPCWSTR>(s);
}

} // namespace

std::uint32_t GetPrivateProfileStringW(const char16_t* section, const char16_t* key,
                                       const char16_t* defaultValue, char16_t* buffer,
                                       std::uint32_t size, const char16_t* fileName)
{
    return ::GetPrivateProfileStringW(wide(section), wide(key), wide(defaultValue),
                                      reinterpret_cast<LPWSTR>(buffer), size, wide(fileName));
}

bool WritePrivateProfileStringW(const char16_t* section, const char16_t* key,
                                const char16_t* value, const char16_t* fileName)
{
    // The same arguments are refused as on other systems: the system function would write them
    // and break the file.
    if (section && !profile::isStorableWrite(section, key, value))
        return false;
    return ::WritePrivateProfileStringW(wide(section), wide(key), wide(value), wide(fileName)) != FALSE;
}

bool PrepareUnicodeProfileFile(const char16_t* fileName)
{
    // CREATE_NEW: a file that exists, or that another program creates meanwhile, is never touched.
    const HANDLE file = CreateFileW(wide(fileName), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_EXISTS;
    static const unsigned char bom[2] = {0xFF, 0xFE};
    DWORD written = 0;
    const bool ok = WriteFile(file, bom, sizeof bom, &written, nullptr) && written == sizeof bom;
    CloseHandle(file);
    if (!ok)
        DeleteFileW(wide(fileName));
    return ok;
}

} // namespace platform
