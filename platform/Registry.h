// Registry: read-only typed values of the system registry.
// On Windows the real registry in the 64-bit view; on POSIX systems the values the program reads
// come from their natural places (see Registry_posix.cpp). Tests put a registry of chosen values in
// place with setRegistry().
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace platform {

enum class RegRoot { CurrentUser, LocalMachine };

// Value types with the registry's numbers.
enum class RegType : std::uint32_t {
    RegNone = 0,
    RegSz = 1,
    RegExpandSz = 2,
    RegBinary = 3,
    RegDword = 4,
    RegDwordBigEndian = 5,
    RegLink = 6,
    RegMultiSz = 7,
    RegResourceList = 8,
    RegQword = 11
};

struct RegistryValue
{
    RegType type = RegType::RegNone;
    std::u16string text;             // REG_SZ, REG_EXPAND_SZ (unexpanded), REG_MULTI_SZ
    std::int64_t number = 0;         // REG_DWORD (as signed 32 bit), REG_QWORD
    std::vector<std::uint8_t> data;  // the raw bytes of every other type

    static RegistryValue string(std::u16string value, RegType type = RegType::RegSz);
    static RegistryValue dword(std::uint32_t value);
    static RegistryValue qword(std::uint64_t value);
    static RegistryValue raw(RegType type, std::vector<std::uint8_t> bytes);
};

class Registry
{
public:
    virtual ~Registry() = default;
    // The value of a key (path with or without leading backslash) under a root key, opened read-only;
    // nothing when the key cannot be opened or holds no value of that name.
    virtual std::optional<RegistryValue> read(RegRoot root, const std::u16string& keyPath,
                                              const std::u16string& valueName) const = 0;
};

// The system's registry.
Registry& systemRegistry();
// The registry the program reads: the system's, unless a test put another in place.
Registry& currentRegistry();
// Puts a registry in place (not owned); nullptr restores the system's.
void setRegistry(Registry* registry);

// Where the desktop's light or dark preference comes from while the program watches it: true for
// dark, false for light, nothing when unknown. On POSIX systems the registry's "AppsUseLightTheme"
// asks it after GTK_THEME and before gsettings; the Windows registry holds the value itself and
// never asks. An empty function takes it away again.
using DarkPreference = std::function<std::optional<bool>()>;
void setDesktopDarkPreference(DarkPreference preference);
const DarkPreference& desktopDarkPreference();

// A registry of chosen values, for tests. Key paths and value names compare case-insensitively
// (ASCII), a leading backslash is ignored, as in the registry.
class MemoryRegistry : public Registry
{
public:
    void set(RegRoot root, const std::u16string& keyPath, const std::u16string& valueName,
             RegistryValue value);
    void remove(RegRoot root, const std::u16string& keyPath, const std::u16string& valueName);
    std::optional<RegistryValue> read(RegRoot root, const std::u16string& keyPath,
                                      const std::u16string& valueName) const override;

private:
    using Key = std::tuple<RegRoot, std::u16string, std::u16string>;
    static Key makeKey(RegRoot root, const std::u16string& keyPath, const std::u16string& valueName);
    std::map<Key, RegistryValue> m_values;
};

// Places a registry for one scope and restores the previous one at its end.
class ScopedRegistry
{
public:
    explicit ScopedRegistry(Registry* registry);
    ~ScopedRegistry();
    ScopedRegistry(const ScopedRegistry&) = delete;
    ScopedRegistry& operator=(const ScopedRegistry&) = delete;

private:
    Registry* m_previous;
};

} // namespace platform
