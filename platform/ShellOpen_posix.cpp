// ShellOpen, POSIX side: documents and addresses go to the desktop's opener, programs are started
// directly. No shell is involved, so nothing in a path or an address can change what runs.
#include "platform/ShellOpen.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {

namespace {

// How long the opener may take to report that it found no program for the target. An opener that
// is still running after that has handed the target on, which counts as success.
constexpr int OpenerReportMs = 1000;

bool isExecutableFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

bool exists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// A file with the execute bit is only a program when the system can start it: a binary or a script.
// Documents on file systems that mark every file executable stay documents.
bool looksLikeProgram(const std::string& path)
{
    if (!isExecutableFile(path))
        return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char head[4] = {};
    const ssize_t n = ::read(fd, head, sizeof head);
    ::close(fd);
    if (n >= 4 && std::memcmp(head, "\x7f" "ELF", 4) == 0)
        return true;
    return n >= 2 && head[0] == '#' && head[1] == '!';
}

std::string findOnPath(const std::string& name)
{
    const char* path = std::getenv("PATH");
    if (!path)
        return {};
    std::string all(path);
    std::size_t start = 0;
    while (start <= all.size()) {
        std::size_t end = all.find(':', start);
        if (end == std::string::npos)
            end = all.size();
        // An empty entry means the working folder.
        const std::string dir = end > start ? all.substr(start, end - start) : std::string(1, '.');
        const std::string candidate = dir + '/' + name;
        if (isExecutableFile(candidate))
            return candidate;
        start = end + 1;
    }
    return {};
}

bool isAddress(const std::string& target)
{
    if (target.rfind("mailto:", 0) == 0)
        return true;
    const auto colon = target.find("://");
    if (colon == std::string::npos || colon == 0)
        return false;
    for (std::size_t i = 0; i < colon; ++i) {
        const char c = target[i];
        const bool schemeChar = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                                || c == '+' || c == '-' || c == '.';
        if (!schemeChar)
            return false;
    }
    return true;
}

struct ChildReport {
    char kind; // 'E': exec failed (value errno), 'X': exited early (value wait status)
    int value;
};

// Starts program with argv, detached from this process (a grandchild, so no zombie stays behind).
// When waitMs > 0, an exit within that time is reported. Returns the shell-style result.
int spawnDetached(const std::string& program, const std::vector<std::string>& args,
                  const std::string& directory, int waitMs)
{
    // Everything the children need is prepared before fork: after it only async-signal-safe calls.
    std::vector<char*> argv;
    argv.reserve(args.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const char* dir = directory.empty() ? nullptr : directory.c_str();

    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return SE_ERR_NOASSOC;

    const pid_t middle = ::fork();
    if (middle < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return SE_ERR_NOASSOC;
    }
    if (middle == 0) {
        ::close(fds[0]);
        ::setsid();
        const pid_t child = ::fork();
        if (child < 0)
            ::_exit(1);
        if (child == 0) {
            // Restore default signal dispositions the started program expects.
            ::signal(SIGPIPE, SIG_DFL);
            if (dir && ::chdir(dir) != 0) {
                const ChildReport r{'E', errno};
                [[maybe_unused]] auto w = ::write(fds[1], &r, sizeof r);
                ::_exit(127);
            }
            ::execve(argv[0], argv.data(), environ);
            const ChildReport r{'E', errno};
            [[maybe_unused]] auto w = ::write(fds[1], &r, sizeof r);
            ::_exit(127);
        }
        for (int waited = 0; waited < waitMs; waited += 10) {
            int status = 0;
            if (::waitpid(child, &status, WNOHANG) == child) {
                const ChildReport r{'X', status};
                [[maybe_unused]] auto w = ::write(fds[1], &r, sizeof r);
                break;
            }
            const timespec tick{0, 10 * 1000 * 1000};
            ::nanosleep(&tick, nullptr);
        }
        ::_exit(0);
    }

    ::close(fds[1]);
    int status = 0;
    while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    ChildReport reports[2] = {};
    std::size_t got = 0;
    char* buffer = reinterpret_cast<char*>(reports);
    for (;;) {
        const ssize_t n = ::read(fds[0], buffer + got, sizeof reports - got);
        if (n > 0) {
            got += static_cast<std::size_t>(n);
            if (got == sizeof reports)
                break;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break;
    }
    ::close(fds[0]);

    if (got >= sizeof(ChildReport)) {
        const ChildReport& r = reports[0];
        if (r.kind == 'E')
            return r.value == ENOENT ? SE_ERR_FNF : SE_ERR_NOASSOC;
        if (r.kind == 'X') {
            if (WIFEXITED(r.value) && WEXITSTATUS(r.value) == 0)
                return SE_ERR_SUCCESS;
            // The opener's exit codes: 2 file not found, 3 no program found, others failures.
            if (WIFEXITED(r.value) && WEXITSTATUS(r.value) == 2)
                return SE_ERR_FNF;
            return SE_ERR_NOASSOC;
        }
    }
    return SE_ERR_SUCCESS;
}

int openWithOpener(const std::string& target, const std::string& directory)
{
    const std::string opener = findOnPath("xdg-open");
    if (opener.empty())
        return SE_ERR_NOASSOC;
    return spawnDetached(opener, {target}, directory, OpenerReportMs);
}

} // namespace

int ShellExecuteSystem(const ShellOpenRequest& request)
{
    const std::string& file = request.file;
    if (file.empty())
        return SE_ERR_FNF;
    if (isAddress(file))
        return openWithOpener(file, request.directory);

    std::string path = file;
    if (file.find('/') == std::string::npos) {
        // A bare name: a program on the search path, else a file in the working folder.
        const std::string found = findOnPath(file);
        if (!found.empty())
            return spawnDetached(found, request.arguments, request.directory, 0);
    }
    // A relative path goes on as "./...", so a name beginning with '-' never reads as an option.
    if (path.front() != '/')
        path = "./" + path;
    if (!exists(path))
        return SE_ERR_FNF;
    if (looksLikeProgram(path))
        return spawnDetached(path, request.arguments, request.directory, 0);
    return openWithOpener(path, request.directory);
}

} // namespace platform
