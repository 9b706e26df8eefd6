// Guid: the GUID value and its 38-character text form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

struct TGUID {
    std::uint32_t D1 = 0;
    std::uint16_t D2 = 0;
    std::uint16_t D3 = 0;
    std::array<std::uint8_t, 8> D4{};

    bool operator==(const TGUID&) const = default;
};

// A text that is not the form a value must have; the message is German UTF-8.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Upper-case hex digits, the registry's form.
std::u16string GUIDToString(const TGUID& aGuid);

// Accepts exactly the 38-character form, hex digits in either case; anything else throws
// EConvertError.
TGUID StringToGUID(const std::u16string& aText);
