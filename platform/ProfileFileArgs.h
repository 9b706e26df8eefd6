// ProfileFileArgs: which write arguments the profile-file functions accept, on every system.
#pragma once

#include <string_view>

namespace platform::profile {

// A write is refused when it would put text into the file that reads back as something else: a line
// break in any argument would start new lines (and could forge other keys or sections), a key with
// '=' could never be read back, and a key starting with ';' (or with '[' on a line holding ']') would
// turn the line into a comment or a section header. Spaces and tabs around names are ignored, as on
// lookup. Null arguments are not checked here.
inline bool isStorableWrite(const char16_t* section, const char16_t* key, const char16_t* value)
{
    auto hasLineBreak = [](const char16_t* s) {
        return s && std::u16string_view(s).find_first_of(u"\r\n") != std::u16string_view::npos;
    };
    if (hasLineBreak(section) || hasLineBreak(key) || hasLineBreak(value))
        return false;
    if (!key)
        return true;
    std::u16string_view k(key);
    const auto first = k.find_first_not_of(u" \t");
    if (first == std::u16string_view::npos)
        return true;
    if (k.find(u'=') != std::u16string_view::npos || k[first] == u';')
        return false;
    if (k[first] == u'[') {
        const bool bracket = k.find(u']') != std::u16string_view::npos
                             || (value && std::u16string_view(value).find(u']') != std::u16string_view::npos);
        if (bracket)
            return false;
    }
    return true;
}

} // namespace platform::profile
