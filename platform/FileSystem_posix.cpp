// FileSystem, POSIX side.
#include "platform/FileSystem.h"

#include "platform/Paths.h"

#include <ctime>
#include <string>
#include <sys/stat.h>

namespace platform {

namespace {

bool statFollowing(const std::u16string& aPath, struct stat& aInfo)
{
    if (aPath.empty())
        return false;
    return ::stat(Utf16ToUtf8(aPath).c_str(), &aInfo) == 0;
}

} // namespace

bool FileExists(const std::u16string& aFileName)
{
    struct stat info{};
    return statFollowing(aFileName, info) && !S_ISDIR(info.st_mode);
}

bool DirectoryExists(const std::u16string& aDir)
{
    struct stat info{};
    return statFollowing(aDir, info) && S_ISDIR(info.st_mode);
}

bool ForceDirectories(const std::u16string& aDir)
{
    std::string path = Utf16ToUtf8(aDir);
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (path.empty())
        return false;
    // Create each level from the top and judge only the end: a level may exist already (also
    // behind a link) or refuse creation while existing; anything else in the way shows below.
    for (std::size_t pos = path.find('/', 1);; pos = path.find('/', pos + 1)) {
        ::mkdir(path.substr(0, pos).c_str(), 0777);
        if (pos == std::string::npos)
            break;
    }
    struct stat info{};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

double FileModificationDate(const std::u16string& aFileName)
{
    struct stat info{};
    if (!statFollowing(aFileName, info) || S_ISDIR(info.st_mode))
        return 0;
    const std::time_t seconds = info.st_mtim.tv_sec;
    std::tm local{};
    if (!localtime_r(&seconds, &local))
        return 0;
    return EncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                          local.tm_min, local.tm_sec,
                          static_cast<int>(info.st_mtim.tv_nsec / 1000000));
}

} // namespace platform
