// Windows side: the real registry, opened read-only in the 64-bit view.
#include "platform/Registry.h"
#include "platform/RegistryDecode.h"

#include <windows.h>

#include <utility>

namespace platform {

namespace {

// Closes the key on every way out, also when the caller raises an error afterwards.
struct KeyCloser
{
    HKEY key = nullptr;
    ~KeyCloser()
    {
        if (key)
            RegCloseKey(key);
    }
};

class WindowsRegistry final : public Registry
{
public:
    std::optional<RegistryValue> read(RegRoot root, const std::u16string& keyPath,
                                      const std::u16string& valueName) const override
    {
        std::u16string path = keyPath;
        while (!path.empty() && path.front() == u'\\')
            path.erase(path.begin());
        const HKEY rootKey = root == RegRoot::CurrentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
        KeyCloser key;
        if (RegOpenKeyExW(rootKey, reinterpret_cast<LPCWSTR>(path.c_str()), 0,
                          KEY_QUERY_VALUE | KEY_WOW64_64KEY, &key.key) != ERROR_SUCCESS)
            return std::nullopt;
        const auto name = reinterpret_cast<LPCWSTR>(valueName.c_str());
        DWORD type = 0;
        auto bytes = registry::readValueBytes([&](std::uint8_t* buffer, std::uint32_t& size) {
            DWORD got = size;
            const LONG rc = RegQueryValueExW(key.key, name, nullptr, &type, buffer, &got);
            size = got;
            if (rc == ERROR_MORE_DATA)
                return registry::QueryStatus::MoreData;
            return rc == ERROR_SUCCESS ? registry::QueryStatus::Ok : registry::QueryStatus::Failed;
        });
        if (!bytes)
            return std::nullopt;
        return registry::decodeValue(type, std::move(*bytes));
    }
};

} // namespace

Registry& systemRegistry()
{
    static WindowsRegistry registry;
    return registry;
}

} // namespace platform
