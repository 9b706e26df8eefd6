// Paths, Windows side.
#include "platform/Paths.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <shlobj.h>

#include <vector>

namespace platform {

// The casts between wchar_t and char16_t buffers below rely on both units having the same size.
static_assert(sizeof(wchar_t) == sizeof(char16_t));

bool IsPathDelimiter(char16_t aChar)
{
    return aChar == u'\\' || aChar == u'/';
}

bool HasValidPathChars(std::u16string_view aPath)
{
    for (char16_t c : aPath) {
        // The test for values below 32 covers NUL as well.
        if (c < 32 || c == u'"' || c == u'<' || c == u'>' || c == u'|')
            return false;
    }
    return true;
}

std::u16string RoamingAppDataPath()
{
    // SHGetFolderPathW takes no size argument and expects room for MAX_PATH characters.
    wchar_t buffer[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, buffer)))
        return {};
    return std::u16string(reinterpret_cast<const char16_t*>(buffer));
}

std::u16string RunningProgramPath()
{
    // GetModuleFileNameW truncates silently on older systems, so grow while the buffer is full.
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0)
            return {};
        // On success n leaves out the terminating NUL and is therefore smaller than the buffer; n
        // equal to the size means truncation.
        if (n < buffer.size())
            return std::u16string(reinterpret_cast<const char16_t*>(buffer.data()), n);
        // Doubling from 260 reaches 33280; if even that is too small, the path is reported as
        // empty.
        if (buffer.size() >= 32768)
            return {};
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace platform
