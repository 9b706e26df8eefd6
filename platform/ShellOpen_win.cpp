// ShellOpen, Windows side: ShellExecuteW with the arguments quoted into one parameter string.
#include "platform/ShellOpen.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <shellapi.h>

namespace platform {

namespace {
std::wstring widen(const std::string& s)
{
    // MultiByteToWideChar treats a source length of 0 as an error, so an empty text is answered
    // before the call.
    if (s.empty())
        return {};
    // With no output buffer this call only counts. The explicit length leaves the terminator out,
    // so n is the exact size of the wide text.
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring w(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
    return w;
}
} // namespace

int ShellExecuteSystem(const ShellOpenRequest& request)
{
    const std::wstring verb = widen(request.verb);
    const std::wstring file = widen(request.file);
    const std::wstring params = widen(joinWindowsArguments(request.arguments));
    const std::wstring dir = widen(request.directory);
    // The pointers refer to the local strings, which must live until the call returns. An empty
    // verb goes as null, which selects the file type's default action.
    const HINSTANCE result = ::ShellExecuteW(reinterpret_cast<HWND>(request.owner),
                                             verb.empty() ? nullptr : verb.c_str(), file.c_str(),
                                             params.empty() ? nullptr : params.c_str(),
                                             dir.empty() ? nullptr : dir.c_str(), request.show);
    // The HINSTANCE is really a number: above 32 means success, lower values are error codes.
    return static_cast<int>(reinterpret_cast<INT_PTR>(result));
}

} // namespace platform
