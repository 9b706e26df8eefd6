// Guid: text form of GUIDs.
#include "settings/Guid.h"

#include "platform/Paths.h"

#include <cstdio>

namespace {

// Gives 0 to 15, or -1 for anything that is not a hex digit.
int hexValue(char16_t aChar)
{
    if (aChar >= u'0' && aChar <= u'9')
        return aChar - u'0';
    if (aChar >= u'A' && aChar <= u'F')
        return aChar - u'A' + 10;
    if (aChar >= u'a' && aChar <= u'f')
        return aChar - u'a' + 10;
    return -1;
}

// Never returns, so the checks in StringToGUID can call it and go on as if the text were good.
[[noreturn]] void invalidGuid(const std::u16string& aText)
{
    throw EConvertError("'" + platform::Utf16ToUtf8(aText) + "' ist kein gültiger GUID-Wert");
}

} // namespace

std::u16string GUIDToString(const TGUID& aGuid)
{
    // 38 characters plus the null that snprintf adds; the returned string leaves that null out.
    char text[39];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  static_cast<unsigned>(aGuid.D1), static_cast<unsigned>(aGuid.D2),
                  static_cast<unsigned>(aGuid.D3), aGuid.D4[0], aGuid.D4[1], aGuid.D4[2],
                  aGuid.D4[3], aGuid.D4[4], aGuid.D4[5], aGuid.D4[6], aGuid.D4[7]);
    return std::u16string(text, text + 38);
}

TGUID StringToGUID(const std::u16string& aText)
{
    // {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}: hyphens after 8, 4, 4 and 4 digits.
    if (aText.size() != 38 || aText.front() != u'{' || aText.back() != u'}' || aText[9] != u'-'
        || aText[14] != u'-' || aText[19] != u'-' || aText[24] != u'-')
        invalidGuid(aText);
    // The position is shared by all calls of hex, so the fields must be read in the order of the
    // text. It starts behind the opening brace.
    std::size_t pos = 1;
    auto hex = [&](int aDigits) {
        std::uint32_t value = 0;
        for (int i = 0; i < aDigits; ++i, ++pos) {
            // D1 takes positions 1 to 8; the next call begins at 9, steps over the hyphen and
            // reads 10 to 13. The same step handles the hyphen inside D4, after its second byte.
            if (pos == 9 || pos == 14 || pos == 19 || pos == 24)
                ++pos; // the hyphens checked above
            const int digit = hexValue(aText[pos]);
            if (digit < 0)
                invalidGuid(aText);
            // Four bits per digit: "1F" gives 1, then 1 * 16 + 15 = 31. Eight digits just fill the
            // 32 bits.
            value = value << 4 | static_cast<std::uint32_t>(digit);
        }
        return value;
    };
    TGUID guid;
    guid.D1 = hex(8);
    guid.D2 = static_cast<std::uint16_t>(hex(4));
    guid.D3 = static_cast<std::uint16_t>(hex(4));
    for (auto& byte : guid.D4)
        byte = static_cast<std::uint8_t>(hex(2));
    return guid;
}
