// POSIX side: there is no registry, so the two values the program reads come from their natural
// places on a Linux desktop.
//  - HKCU ...\Themes\Personalize "AppsUseLightTheme": the desktop's light or dark preference
//    (GTK_THEME when set, else what the program watches of the desktop, else the GNOME setting
//    "color-scheme"); 0 means dark, 1 light.
//  - HKLM ...\Common "Common": the folder of the maker's shared files, key "Common" of
//    vexlo-software/common.ini in the system-wide configuration folders ($XDG_CONFIG_DIRS, else
//    /etc/xdg), read in the [Common] section or before any section.
#include "platform/Registry.h"

#include "platform/Paths.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {

namespace {

std::string lowerAscii(std::string s)
{
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

// UTF-16 key path as lower-case ASCII without leading backslashes (non-ASCII never matches).
std::string keyOf(const std::u16string& text)
{
    std::string s;
    std::size_t i = 0;
    while (i < text.size() && text[i] == u'\\')
        ++i;
    for (; i < text.size(); ++i)
        s.push_back(text[i] < 0x80 ? static_cast<char>(text[i]) : '\x01');
    return lowerAscii(s);
}

std::string trim(const std::string& s)
{
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Runs gsettings (found on PATH, no shell, fixed arguments) and returns its output, or nothing
// when it cannot run, fails or does not answer within two seconds.
std::optional<std::string> gsettingsColorScheme()
{
    int fds[2];
    if (pipe(fds) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    char arg0[] = "gsettings";
    char arg1[] = "get";
    char arg2[] = "org.gnome.desktop.interface";
    char arg3[] = "color-scheme";
    char* argv[] = {arg0, arg1, arg2, arg3, nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "gsettings", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return std::nullopt;
    }
    std::string output;
    char buffer[256];
    bool timedOut = false;
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        const int ready = poll(&p, 1, 2000);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            timedOut = true;
            break;
        }
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        output.append(buffer, static_cast<std::size_t>(n));
        if (output.size() > 4096)
            break;
    }
    close(fds[0]);
    if (timedOut)
        kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (timedOut || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return trim(output);
}

std::optional<RegistryValue> appsUseLightTheme()
{
    if (const char* theme = std::getenv("GTK_THEME"); theme && *theme) {
        const std::string t = lowerAscii(theme);
        const bool dark = (t.size() >= 5 && t.compare(t.size() - 5, 5, ":dark") == 0) ||
                          t.find("-dark") != std::string::npos;
        return RegistryValue::dword(dark ? 0 : 1);
    }
    if (const DarkPreference& watched = desktopDarkPreference()) {
        if (const std::optional<bool> dark = watched())
            return RegistryValue::dword(*dark ? 0 : 1);
    }
    const auto scheme = gsettingsColorScheme();
    if (!scheme)
        return std::nullopt;
    if (*scheme == "'prefer-dark'")
        return RegistryValue::dword(0);
    if (*scheme == "'prefer-light'" || *scheme == "'default'")
        return RegistryValue::dword(1);
    return std::nullopt;
}

std::optional<RegistryValue> commonFolder()
{
    std::string dirs;
    if (const char* env = std::getenv("XDG_CONFIG_DIRS"); env && *env)
        dirs = env;
    else
        dirs = "/etc/xdg";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        const auto colon = dirs.find(':', start);
        const std::string dir =
            dirs.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        start = colon == std::string::npos ? dirs.size() + 1 : colon + 1;
        // Only absolute folders: a relative entry would depend on the working folder.
        if (dir.empty() || dir.front() != '/')
            continue;
        std::ifstream in(dir + "/vexlo-software/common.ini");
        if (!in)
            continue;
        std::string line;
        std::string section;
        while (std::getline(in, line)) {
            line = trim(line);
            if (line.empty() || line.front() == ';' || line.front() == '#')
                continue;
            if (line.front() == '[') {
                section = lowerAscii(trim(line.substr(1, line.find(']') - 1)));
                continue;
            }
            const auto eq = line.find('=');
            if (eq == std::string::npos)
                continue;
            if ((section.empty() || section == "common") &&
                lowerAscii(trim(line.substr(0, eq))) == "common") {
                const std::string value = trim(line.substr(eq + 1));
                if (!value.empty())
                    return RegistryValue::string(Utf8ToUtf16(value));
            }
        }
    }
    return std::nullopt;
}

class PosixRegistry final : public Registry
{
public:
    std::optional<RegistryValue> read(RegRoot root, const std::u16string& keyPath,
                                      const std::u16string& valueName) const override
    {
        const std::string key = keyOf(keyPath);
        const std::string name = keyOf(valueName);
        if (root == RegRoot::CurrentUser &&
            key == "software\\microsoft\\windows\\currentversion\\themes\\personalize" &&
            name == "appsuselighttheme")
            return appsUseLightTheme();
        if (root == RegRoot::LocalMachine && key == "software\\quorix gmbh\\common" &&
            name == "common")
            return commonFolder();
        return std::nullopt;
    }
};

} // namespace

Registry& systemRegistry()
{
    static PosixRegistry registry;
    return registry;
}

} // namespace platform
