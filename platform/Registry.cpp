#include "platform/Registry.h"

#include <utility>

namespace platform {

namespace {
Registry* g_registry = nullptr; // not owned; nullptr means the system's registry

DarkPreference& darkPreferenceSlot()
{
    static DarkPreference preference;
    return preference;
}

std::u16string normalised(const std::u16string& text, bool stripLeadingBackslash)
{
    std::u16string result;
    result.reserve(text.size());
    std::size_t start = 0;
    if (stripLeadingBackslash) {
        while (start < text.size() && text[start] == u'\\')
            ++start;
    }
    for (std::size_t i = start; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
        result.push_back(c);
    }
    return result;
}
} // namespace

RegistryValue RegistryValue::string(std::u16string value, RegType type)
{
    RegistryValue v;
    v.type = type;
    v.text = std::move(value);
    return v;
}

RegistryValue RegistryValue::dword(std::uint32_t value)
{
    RegistryValue v;
    v.type = RegType::RegDword;
    v.number = static_cast<std::int32_t>(value);
    return v;
}

RegistryValue RegistryValue::qword(std::uint64_t value)
{
    RegistryValue v;
    v.type = RegType::RegQword;
    v.number = static_cast<std::int64_t>(value);
    return v;
}

RegistryValue RegistryValue::raw(RegType type, std::vector<std::uint8_t> bytes)
{
    RegistryValue v;
    v.type = type;
    v.data = std::move(bytes);
    return v;
}

Registry& currentRegistry()
{
    return g_registry ? *g_registry : systemRegistry();
}

void setRegistry(Registry* registry)
{
    g_registry = registry;
}

void setDesktopDarkPreference(DarkPreference preference)
{
    darkPreferenceSlot() = std::move(preference);
}

const DarkPreference& desktopDarkPreference()
{
    return darkPreferenceSlot();
}

MemoryRegistry::Key MemoryRegistry::makeKey(RegRoot root, const std::u16string& keyPath,
                                            const std::u16string& valueName)
{
    return {root, normalised(keyPath, true), normalised(valueName, false)};
}

void MemoryRegistry::set(RegRoot root, const std::u16string& keyPath,
                         const std::u16string& valueName, RegistryValue value)
{
    m_values[makeKey(root, keyPath, valueName)] = std::move(value);
}

void MemoryRegistry::remove(RegRoot root, const std::u16string& keyPath,
                            const std::u16string& valueName)
{
    m_values.erase(makeKey(root, keyPath, valueName));
}

std::optional<RegistryValue> MemoryRegistry::read(RegRoot root, const std::u16string& keyPath,
                                                  const std::u16string& valueName) const
{
    const auto it = m_values.find(makeKey(root, keyPath, valueName));
    if (it == m_values.end())
        return std::nullopt;
    return it->second;
}

ScopedRegistry::ScopedRegistry(Registry* registry) : m_previous(g_registry)
{
    g_registry = registry;
}

ScopedRegistry::~ScopedRegistry()
{
    g_registry = m_previous;
}

} // namespace platform
