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

} // namespace platform
