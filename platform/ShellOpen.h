// ShellOpen: the shell's open operation (as ShellExecuteW with the verb "open").
// Standard library only. Strings are UTF-8.
// Windows: ShellExecuteW; the arguments are joined into one parameter string, each quoted by the
// rules of CommandLineToArgvW, so every argument arrives whole.
// POSIX: a document or an address goes to the desktop's opener (xdg-open), a program is started
// directly; neither runs through a shell, and every argument is exactly one argv element.
// Either way the result follows ShellExecuteW: above 32 is success, 32 or less a failure.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

inline constexpr int SW_SHOW_DEFAULT = 5; // SW_SHOW
inline constexpr int SE_ERR_SUCCESS = 42; // any value above 32 means success
inline constexpr int SE_ERR_FNF = 2;      // file not found
inline constexpr int SE_ERR_NOASSOC = 31; // no program is associated with the target

struct ShellOpenRequest {
    std::uintptr_t owner = 0;            // native handle of the owner window, 0 for none
    std::string verb = "open";
    std::string file;                    // document, address or program
    std::vector<std::string> arguments;  // each one argument of the started program
    std::string directory;               // empty: no working folder
    int show = SW_SHOW_DEFAULT;
};

// The operating system's implementation.
int ShellExecuteSystem(const ShellOpenRequest& request);

// Runs the request through the installed hook, else through ShellExecuteSystem.
int ShellExecuteOpen(const ShellOpenRequest& request);

using ShellExecuteHook = std::function<int(const ShellOpenRequest&)>;
// Replaces the shell (tests record requests and answer chosen results); an empty hook restores the
// system's. Returns the previous hook.
ShellExecuteHook setShellExecuteHook(ShellExecuteHook hook);

// Joins arguments into one Windows parameter string, quoting by the rules of CommandLineToArgvW.
std::string joinWindowsArguments(const std::vector<std::string>& arguments);

} // namespace platform
