// Paths: the parts shared by every platform.
#include "platform/Paths.h"

namespace platform {

namespace {

constexpr char32_t Replacement = 0xFFFD;

// Does not check aCode itself: callers must pass a code point up to U+10FFFF that is not a
// surrogate. The lead byte carries the length and the top bits, each later byte six more; U+20AC
// becomes E2 82 AC.
void appendUtf8(std::string& aOut, char32_t aCode)
{
    if (aCode < 0x80) {
        aOut += static_cast<char>(aCode);
    } else if (aCode < 0x800) {
        aOut += static_cast<char>(0xC0 | (aCode >> 6));
        aOut += static_cast<char>(0x80 | (aCode & 0x3F));
    } else if (aCode < 0x10000) {
        aOut += static_cast<char>(0xE0 | (aCode >> 12));
        aOut += static_cast<char>(0x80 | ((aCode >> 6) & 0x3F));
        aOut += static_cast<char>(0x80 | (aCode & 0x3F));
    } else {
        aOut += static_cast<char>(0xF0 | (aCode >> 18));
        aOut += static_cast<char>(0x80 | ((aCode >> 12) & 0x3F));
        aOut += static_cast<char>(0x80 | ((aCode >> 6) & 0x3F));
        aOut += static_cast<char>(0x80 | (aCode & 0x3F));
    }
}

void appendUtf16(std::u16string& aOut, char32_t aCode)
{
    if (aCode < 0x10000) {
        aOut += static_cast<char16_t>(aCode);
    } else {
        // The subtraction leaves 20 bits, ten for each surrogate: U+1F600 gives 0xF600, which
        // splits into D83D DE00.
        aCode -= 0x10000;
        aOut += static_cast<char16_t>(0xD800 | (aCode >> 10));
        aOut += static_cast<char16_t>(0xDC00 | (aCode & 0x3FF));
    }
}

} // namespace

std::string Utf16ToUtf8(std::u16string_view aText)
{
    std::string out;
    out.reserve(aText.size());
    for (std::size_t i = 0; i < aText.size(); ++i) {
        char32_t c = aText[i];
        // The bounds test comes before the look at the next unit, so a high surrogate at the very
        // end falls through to the replacement branch.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < aText.size() && aText[i + 1] >= 0xDC00
            && aText[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (aText[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = Replacement;
        }
        appendUtf8(out, c);
    }
    return out;
}

std::u16string Utf8ToUtf16(std::string_view aText)
{
    std::u16string out;
    out.reserve(aText.size());
    std::size_t i = 0;
    while (i < aText.size()) {
        const auto b = static_cast<unsigned char>(aText[i]);
        int extra = 0;
        char32_t c = 0;
        // Smallest code that needs this many bytes; anything below it is an overlong form. C0 80
        // decodes to 0, under 0x80, and is rejected.
        char32_t minimum = 0;
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1, c = b & 0x1F, minimum = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2, c = b & 0x0F, minimum = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3, c = b & 0x07, minimum = 0x10000;
        } else {
            appendUtf16(out, Replacement);
            ++i;
            continue;
        }
        // Catches a sequence cut off by the end of the text before the loop reads past it: E2 82
        // alone fails because 0 + 2 < 2 is false.
        bool ok = i + static_cast<std::size_t>(extra) < aText.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto t = static_cast<unsigned char>(aText[i + k]);
            if ((t & 0xC0) != 0x80)
                ok = false;
            else
                c = (c << 6) | (t & 0x3F);
        }
        // The range tests also stop encoded surrogates and lead bytes F5 to F7, which the mask
        // above lets through. For E2 82 41 the result is U+FFFD twice, then 'A'.
        if (!ok || c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            // Skip only the lead byte, so the next valid sequence is kept.
            appendUtf16(out, Replacement);
            ++i;
            continue;
        }
        appendUtf16(out, c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

} // namespace platform
