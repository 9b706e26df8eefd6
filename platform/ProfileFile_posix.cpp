// ProfileFile (POSIX side): the profile-file functions on our own parser, with writes that replace
// the file atomically under a lock, so a crash or a second program never loses a setting.
#include "platform/ProfileFile.h"

#include "platform/ProfileFileArgs.h"
#include "platform/ProfileFileText.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

using profile::Document;

std::string pathOf(const char16_t* fileName)
{
    return fileName ? profile::toUtf8(fileName) : std::string();
}

std::u16string_view trimmed(const char16_t* s)
{
    return profile::trimBlanks(s ? std::u16string_view(s) : std::u16string_view());
}

int openRetry(const char* path, int flags, mode_t mode = 0)
{
    int fd;
    do {
        fd = ::open(path, flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// The file's bytes, or nullopt when there is no regular file to read (missing, a folder, a device).
std::optional<std::string> readFile(const std::string& path)
{
    if (path.empty())
        return std::nullopt;
    // Non-blocking, so a FIFO in the file's place cannot hang the caller.
    const int fd = openRetry(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    std::optional<std::string> result;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        std::string bytes;
        char chunk[65536];
        for (;;) {
            const ssize_t got = ::read(fd, chunk, sizeof chunk);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                if (got == 0)
                    result = std::move(bytes);
                break;
            }
            bytes.append(chunk, std::size_t(got));
        }
    }
    ::close(fd);
    return result;
}

std::string folderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a write goes to: symbolic links are followed, so the rename replaces the file they lead
// to and the links stay. A link to a missing file gives that file's path, which the write creates.
// Empty for a loop of links.
std::string writeTarget(std::string path)
{
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        std::string link(PATH_MAX, '\0');
        const ssize_t len = ::readlink(path.c_str(), link.data(), link.size());
        if (len <= 0 || std::size_t(len) >= link.size())
            return {};
        link.resize(std::size_t(len));
        path = link.front() == '/' ? link : folderOf(path) + "/" + link;
    }
    return {};
}

enum class Target { Missing, Writable, Refused };

// Whether a write may go ahead: the folder must exist, the file must be a regular file that is not
// read-only (checked before anything else, so a write that would change nothing fails on a
// read-only file too). Read-only means no write permission for us, or no write bit at all (so the file stays
// protected from root too, like Windows' read-only attribute).
Target checkTarget(const std::string& path)
{
    struct stat dir {};
    if (::stat(folderOf(path).c_str(), &dir) != 0 || !S_ISDIR(dir.st_mode))
        return Target::Refused;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return errno == ENOENT ? Target::Missing : Target::Refused;
    if (!S_ISREG(st.st_mode) || (st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0)
        return Target::Refused;
    return Target::Writable;
}

// Serialises the read-modify-write of every program writing this file. The lock lives on a file
// beside it because the rename gives the profile file a new inode with every write. The lock file is
// never removed: removing it would let a waiting writer lock an inode nobody else sees.
class WriteLock
{
public:
    explicit WriteLock(const std::string& path)
    {
        const std::string lockPath = path + ".lock";
        m_fd = openRetry(lockPath.c_str(), O_RDWR | O_CREAT, 0666);
        if (m_fd < 0 && errno == EACCES)
            m_fd = openRetry(lockPath.c_str(), O_RDONLY); // another user's lock file locks as well
        if (m_fd < 0)
            return;
        int rc;
        do {
            rc = ::flock(m_fd, LOCK_EX);
        } while (rc != 0 && errno == EINTR);
        // A file system without locks still gets the write; losing the setting would be worse.
        m_ok = rc == 0 || errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL;
    }
    ~WriteLock()
    {
        if (m_fd >= 0)
            ::close(m_fd); // releases the lock
    }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;
    bool ok() const { return m_fd >= 0 && m_ok; }

private:
    int m_fd = -1;
    bool m_ok = false;
};

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        bytes.remove_prefix(std::size_t(put));
    }
    return true;
}

constexpr std::string_view kTempMark = ".tmp";

std::string uniqueSuffix()
{
    static std::atomic<unsigned> counter{0};
    const auto ticks = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    return std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-"
           + std::to_string(ticks % 1000000007ULL);
}

// Removes temporary files that a writer killed between creating and renaming them left behind.
// Called under the lock: every writer creates and renames its temporary file while it holds the
// lock, so any such file found then belongs to nobody.
void removeStaleTemporaries(const std::string& path)
{
    const std::string folder = folderOf(path);
    const std::string prefix = path.substr(path.find_last_of('/') + 1) + std::string(kTempMark);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    auto isOurSuffix = [](std::string_view rest) {
        // <pid>-<counter>-<ticks>, as uniqueSuffix makes it
        int parts = 1;
        for (char c : rest) {
            if (c == '-')
                ++parts;
            else if (c < '0' || c > '9')
                return false;
        }
        return parts == 3 && rest.front() != '-' && rest.back() != '-';
    };
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name.size() > prefix.size() && name.substr(0, prefix.size()) == prefix
            && isOurSuffix(name.substr(prefix.size())))
            stale.emplace_back(name);
    }
    ::closedir(dir);
    for (const std::string& name : stale)
        ::unlink((folder + "/" + name).c_str());
}

// Writes the new content into a temporary file in the same folder, flushes it to the disk and
// renames it over the old file: a crash leaves the old file or the new one, never a mix.
bool replaceFile(const std::string& path, std::string_view bytes)
{
    struct stat old {};
    const bool hadFile = ::stat(path.c_str(), &old) == 0;
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = path + std::string(kTempMark) + uniqueSuffix();
        fd = openRetry(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    bool ok = true;
    if (hadFile) {
        // Keep owner and permission bits of the file being replaced; changing the owner needs
        // privileges and is only attempted when it differs.
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
            if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
                // Not permitted: the file becomes ours, which is what any editor's save does.
            }
        }
        ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    }
    ok = ok && writeAll(fd, bytes) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable.
    const int dirFd = openRetry(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

std::uint32_t copyValue(std::u16string_view text, char16_t* buffer, std::uint32_t size)
{
    const auto n = static_cast<std::uint32_t>(std::min<std::size_t>(text.size(), size - 1));
    std::copy_n(text.begin(), n, buffer);
    buffer[n] = u'\0';
    return n;
}

std::uint32_t copyDefault(const char16_t* defaultValue, char16_t* buffer, std::uint32_t size)
{
    // Trailing spaces (not tabs) are dropped from the default; the caller's string stays untouched.
    // Quotes around a default are not removed: the caller's text comes back as given.
    std::u16string_view text = defaultValue ? std::u16string_view(defaultValue) : std::u16string_view();
    while (!text.empty() && text.back() == u' ')
        text.remove_suffix(1);
    return copyValue(text, buffer, size);
}

// Names each followed by a NUL, then one more NUL. A list that does not fit (or fits only exactly) is
// cut to size - 2 characters and the return value is size - 2, as the Windows function does.
std::uint32_t copyList(const std::vector<std::u16string>& names, char16_t* buffer, std::uint32_t size)
{
    std::u16string all;
    for (const auto& name : names) {
        all += name;
        all += u'\0';
    }
    if (all.empty()) {
        buffer[0] = u'\0';
        return 0;
    }
    if (all.size() + 1 < size) {
        std::copy(all.begin(), all.end(), buffer);
        buffer[all.size()] = u'\0';
        return static_cast<std::uint32_t>(all.size());
    }
    if (size == 1) {
        buffer[0] = u'\0';
        return 0;
    }
    std::copy_n(all.begin(), size - 2, buffer);
    buffer[size - 2] = u'\0';
    buffer[size - 1] = u'\0';
    return size - 2;
}

} // namespace

std::uint32_t GetPrivateProfileStringW(const char16_t* section, const char16_t* key,
                                       const char16_t* defaultValue, char16_t* buffer,
                                       std::uint32_t size, const char16_t* fileName)
{
    if (!buffer || size == 0)
        return 0;
    // A file that cannot be read reads like an empty one.
    const Document doc(readFile(pathOf(fileName)).value_or(std::string()));
    if (!section) {
        std::vector<std::u16string> names = doc.sectionNames();
        // A "[]" header names no section a list could show.
        names.erase(std::remove_if(names.begin(), names.end(), [](const auto& n) { return n.empty(); }),
                    names.end());
        return copyList(names, buffer, size);
    }
    if (!key) {
        const auto names = doc.keyNames(trimmed(section));
        if (names && !names->empty())
            return copyList(*names, buffer, size);
        // No such section, or no keys in it: the default, exactly as a value read gives it.
        return copyDefault(defaultValue, buffer, size);
    }
    const auto value = doc.value(trimmed(section), trimmed(key));
    if (!value)
        return copyDefault(defaultValue, buffer, size);
    // A quoted value whose inner text just fits comes back whole.
    return copyValue(profile::unquote(*value), buffer, size);
}

bool WritePrivateProfileStringW(const char16_t* section, const char16_t* key,
                                const char16_t* value, const char16_t* fileName)
{
    // Without a section there is nothing to write: the flush call (all three null) has nothing to
    // flush since every write is on the disk when it returns, and reports zero as documented; a key
    // without a section fails. Neither touches the file.
    if (!section)
        return false;
    if (!profile::isStorableWrite(section, key, value))
        return false;
    // Names are matched and written without the blanks around them (also a new entry's trailing
    // ones, which reading would ignore anyway).
    const std::string path = writeTarget(pathOf(fileName));
    if (path.empty() || checkTarget(path) == Target::Refused)
        return false;

    const WriteLock lock(path);
    if (!lock.ok())
        return false;
    // Checked again under the lock: the file may have changed while we waited.
    const Target target = checkTarget(path);
    if (target == Target::Refused)
        return false;
    std::optional<std::string> before = readFile(path);
    if (target == Target::Writable && !before)
        return false;

    Document doc(before.value_or(std::string()));
    bool changed;
    if (!key)
        changed = doc.removeSection(trimmed(section));
    else if (!value)
        changed = doc.removeKey(trimmed(section), trimmed(key));
    else
        changed = doc.setValue(trimmed(section), trimmed(key), value);

    // An unchanged file is not rewritten. A delete on a missing file still leaves an empty file,
    // as Windows does.
    if (!changed && before)
        return true;
    removeStaleTemporaries(path);
    return replaceFile(path, doc.bytes());
}

bool PrepareUnicodeProfileFile(const char16_t*)
{
    // New files are UTF-8, which holds every character.
    return true;
}

} // namespace platform
