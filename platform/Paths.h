// Paths: where the running program and the user's roaming application data live.
// Paths are std::u16string (UTF-16, as the Windows wide API takes them) with the platform's
// separator; on POSIX systems they are converted to and from the locale's UTF-8 file names.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The platform's path separator: '\\' on Windows, '/' elsewhere.
#ifdef _WIN32
inline constexpr char16_t PathDelim = u'\\';
#else
inline constexpr char16_t PathDelim = u'/';
#endif

// True for a character that separates path parts here ('\\' and '/' on Windows, '/' elsewhere).
bool IsPathDelimiter(char16_t aChar);

// False when aPath holds a character that no path may contain (NUL; on Windows also control
// characters and '"', '<', '>', '|').
bool HasValidPathChars(std::u16string_view aPath);

// The current user's roaming application-data folder, without a trailing separator (except a
// bare root). Windows: the shell's CSIDL_APPDATA folder (current, not default path). POSIX:
// $XDG_CONFIG_HOME when set and absolute, else $HOME/.config, else the passwd entry's home
// folder joined with ".config". Empty when none can be found.
std::u16string RoamingAppDataPath();

// Full path of the running program file; empty when the system cannot report it.
std::u16string RunningProgramPath();

// UTF-16 <-> UTF-8 conversion for file names and messages. Malformed input (a lone surrogate,
// an invalid byte sequence) becomes U+FFFD rather than failing.
std::string Utf16ToUtf8(std::u16string_view aText);
std::u16string Utf8ToUtf16(std::string_view aText);

} // namespace platform
