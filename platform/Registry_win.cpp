// Windows side: the real registry, opened read-only in the 64-bit view.
#include "platform/Registry.h"

#include <windows.h>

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
        DWORD size = 0;
        if (RegQueryValueExW(key.key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
            return std::nullopt;
        std::vector<std::uint8_t> bytes(size);
        for (int attempt = 0; attempt < 3; ++attempt) {
            DWORD got = static_cast<DWORD>(bytes.size());
            const LONG rc = RegQueryValueExW(key.key, name, nullptr, &type,
                                             bytes.empty() ? nullptr : bytes.data(), &got);
            if (rc == ERROR_MORE_DATA) {
                bytes.resize(got);
                continue;
            }
            if (rc != ERROR_SUCCESS)
                return std::nullopt;
            bytes.resize(got);
            break;
        }
        RegistryValue value;
        value.type = static_cast<RegType>(type);
        switch (type) {
        case REG_SZ:
        case REG_EXPAND_SZ:
        case REG_MULTI_SZ: {
            std::u16string text(bytes.size() / 2, u'\0');
            for (std::size_t i = 0; i < text.size(); ++i)
                text[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
            if (type != REG_MULTI_SZ) {
                // Stored strings may or may not carry their terminating NUL.
                const auto end = text.find(u'\0');
                if (end != std::u16string::npos)
                    text.resize(end);
            }
            value.text = std::move(text);
            break;
        }
        case REG_DWORD:
            if (bytes.size() >= 4)
                value.number = static_cast<std::int32_t>(bytes[0] | (bytes[1] << 8) |
                                                         (bytes[2] << 16) |
                                                         (static_cast<std::uint32_t>(bytes[3]) << 24));
            break;
        case REG_QWORD:
            if (bytes.size() >= 8) {
                std::uint64_t n = 0;
                for (int i = 7; i >= 0; --i)
                    n = (n << 8) | bytes[static_cast<std::size_t>(i)];
                value.number = static_cast<std::int64_t>(n);
            }
            break;
        default:
            break;
        }
        value.data = std::move(bytes);
        return value;
    }
};

} // namespace

Registry& systemRegistry()
{
    static WindowsRegistry registry;
    return registry;
}

} // namespace platform
