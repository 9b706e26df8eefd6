// The system-independent helpers of TestSupport.h.
#include "tests/support/TestSupport.h"

#include "platform/Paths.h"

#include <fstream>
#include <random>

namespace testsupport {

// Gives tests folders, file contents and environment changes that clean up after themselves.
// TempDir tries random names until it has created a folder that did not exist, so no two tests
// share one, and removes it in the destructor. ScopedEnv saves the old value and puts it back, so
// nested scopes on one variable unwind in order.
TempDir::TempDir()
{
    std::random_device random;
    const auto base = std::filesystem::temp_directory_path();
    for (;;) {
        const auto candidate = base / ("vexlo-test-" + std::to_string(random()));
        std::error_code error;
        if (std::filesystem::create_directory(candidate, error)) {
            m_path = candidate;
            return;
        }
        // A name already taken by a folder returns false without an error and leads to another
        // try; a real error must throw, or the loop could run forever.
        if (error)
            throw std::filesystem::filesystem_error("no temporary folder", candidate, error);
    }
}

TempDir::~TempDir()
{
    // Errors are collected here rather than thrown, as a destructor must not throw; remove_all
    // runs even when the walk stopped early.
    std::error_code error;
    // Read-only files left by a test must not keep the folder alive.
    for (auto it = std::filesystem::recursive_directory_iterator(m_path, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, error);
    std::filesystem::remove_all(m_path, error);
}

std::u16string TempDir::u16() const
{
    return m_path.u16string();
}

std::u16string TempDir::file(std::u16string_view aRelative) const
{
    std::u16string relative(aRelative);
    for (auto& c : relative) {
        if (c == u'/')
            c = platform::PathDelim;
    }
    return u16() + platform::PathDelim + relative;
}

std::filesystem::path fsPath(std::u16string_view aPath)
{
    return std::filesystem::path(std::u16string(aPath));
}

// An empty file gives an empty string, and only one that cannot be opened gives nothing.
std::optional<std::string> readBytes(const std::filesystem::path& aPath)
{
    std::ifstream in(aPath, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool writeBytes(const std::filesystem::path& aPath, std::string_view aBytes)
{
    std::ofstream out(aPath, std::ios::binary | std::ios::trunc);
    out.write(aBytes.data(), static_cast<std::streamsize>(aBytes.size()));
    // Flushing first brings out errors of bytes still in the buffer, such as a full disk.
    return static_cast<bool>(out.flush());
}

ScopedEnv::ScopedEnv(const char* aName, const char* aValue) : m_name(aName), m_old(getEnv(aName))
{
    setEnv(aName, aValue);
}

ScopedEnv::~ScopedEnv()
{
    // A variable that was not set before is removed again rather than left empty.
    setEnv(m_name.c_str(), m_old ? m_old->c_str() : nullptr);
}

} // namespace testsupport

doctest::String doctest::StringMaker<std::u16string>::convert(const std::u16string& aValue)
{
    const std::string text = "u\"" + platform::Utf16ToUtf8(aValue) + "\"";
    return doctest::String(text.c_str());
}
