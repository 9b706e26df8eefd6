// ShellOpen: the parts common to every platform.
#include "platform/ShellOpen.h"

#include <mutex>
#include <utility>

namespace platform {

namespace {
std::mutex& hookMutex()
{
    static std::mutex m;
    return m;
}

ShellExecuteHook& hookSlot()
{
    static ShellExecuteHook hook;
    return hook;
}
} // namespace

ShellExecuteHook setShellExecuteHook(ShellExecuteHook hook)
{
    std::lock_guard lock(hookMutex());
    return std::exchange(hookSlot(), std::move(hook));
}

int ShellExecuteOpen(const ShellOpenRequest& request)
{
    ShellExecuteHook hook;
    {
        std::lock_guard lock(hookMutex());
        hook = hookSlot();
    }
    if (hook)
        return hook(request);
    return ShellExecuteSystem(request);
}

std::string joinWindowsArguments(const std::vector<std::string>& arguments)
{
    std::string line;
    for (const std::string& arg : arguments) {
        if (!line.empty())
            line += ' ';
        const bool needsQuotes = arg.empty() || arg.find_first_of(" \t\n\v\"") != std::string::npos;
        if (!needsQuotes) {
            line += arg;
            continue;
        }
        line += '"';
        std::size_t backslashes = 0;
        for (char c : arg) {
            if (c == '\\') {
                ++backslashes;
                continue;
            }
            if (c == '"') {
                // Backslashes before a quote are doubled, and the quote itself is escaped.
                line.append(backslashes * 2 + 1, '\\');
            } else {
                line.append(backslashes, '\\');
            }
            backslashes = 0;
            line += c;
        }
        // Backslashes before the closing quote are doubled so that it stays a closing quote.
        line.append(backslashes * 2, '\\');
        line += '"';
    }
    return line;
}

} // namespace platform
