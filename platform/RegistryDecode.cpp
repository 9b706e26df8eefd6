#include "platform/RegistryDecode.h"

#include <utility>

namespace platform::registry {

std::optional<std::vector<std::uint8_t>> readValueBytes(const Query& aQuery)
{
    std::uint32_t size = 0;
    if (aQuery(nullptr, size) != QueryStatus::Ok)
        return std::nullopt;
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::vector<std::uint8_t> bytes(size);
        std::uint32_t got = size;
        const QueryStatus status = aQuery(bytes.empty() ? nullptr : bytes.data(), got);
        if (status == QueryStatus::Failed)
            return std::nullopt;
        // Without a buffer the system answers "done" with the size it needs.
        if (status == QueryStatus::MoreData || got > bytes.size()) {
            size = got;
            continue;
        }
        bytes.resize(got);
        return bytes;
    }
    return std::nullopt;
}

std::optional<RegistryValue> decodeValue(std::uint32_t aType, std::vector<std::uint8_t> aBytes)
{
    RegistryValue value;
    value.type = static_cast<RegType>(aType);
    switch (value.type) {
    case RegType::RegSz:
    case RegType::RegExpandSz:
    case RegType::RegMultiSz: {
        std::u16string text(aBytes.size() / 2, u'\0');
        for (std::size_t i = 0; i < text.size(); ++i)
            text[i] = static_cast<char16_t>(aBytes[2 * i] | (aBytes[2 * i + 1] << 8));
        if (value.type != RegType::RegMultiSz) {
            // Stored strings may or may not carry their terminating NUL.
            const auto end = text.find(u'\0');
            if (end != std::u16string::npos)
                text.resize(end);
        }
        value.text = std::move(text);
        break;
    }
    case RegType::RegDword:
        if (aBytes.size() < 4)
            return std::nullopt;
        value.number = static_cast<std::int32_t>(aBytes[0] | (aBytes[1] << 8) | (aBytes[2] << 16)
                                                 | (static_cast<std::uint32_t>(aBytes[3]) << 24));
        break;
    case RegType::RegQword: {
        if (aBytes.size() < 8)
            return std::nullopt;
        std::uint64_t n = 0;
        for (int i = 7; i >= 0; --i)
            n = (n << 8) | aBytes[static_cast<std::size_t>(i)];
        value.number = static_cast<std::int64_t>(n);
        break;
    }
    default:
        break;
    }
    value.data = std::move(aBytes);
    return value;
}

} // namespace platform::registry
