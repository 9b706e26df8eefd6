// ProfileFileText: lines, sections and keys of a profile file, and its two encodings.
#include "platform/ProfileFileText.h"

#include <algorithm>

namespace platform::profile {

namespace {

constexpr char16_t kCr = u'\r';
constexpr char16_t kLf = u'\n';
constexpr std::u16string_view kCrLf = u"\r\n";

bool isBlank(char16_t c)
{
    // Space and tab only: the blanks Windows documents for these files. Other control characters
    // (form feed, ^Z, ...) stay part of the text, which is what a rewrite keeps anyway.
    return c == u' ' || c == u'\t';
}

bool evenToOdd(char16_t c, char16_t first, char16_t last)
{
    return c >= first && c <= last && ((c - first) % 2 == 0);
}

// Code page 1252 characters for the bytes 0x80..0x9F; the five unassigned bytes map to the C1
// control of the same number, as Windows converts them.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t cp1252(unsigned char b)
{
    return (b >= 0x80 && b <= 0x9F) ? kCp1252High[b - 0x80] : char16_t(b);
}

// Length of the valid UTF-8 sequence at s[i] and its code point, or 0 when it is not valid.
std::size_t utf8Sequence(std::string_view s, std::size_t i, char32_t& cp)
{
    const auto b0 = static_cast<unsigned char>(s[i]);
    std::size_t len = 0;
    char32_t min = 0;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    } else if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (s.size() - i < len)
        return 0;
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

} // namespace

char16_t foldCase(char16_t c)
{
    if (c < 0x80)
        return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
    if (c < 0x100) {
        if ((c >= 0xC0 && c <= 0xDE && c != 0xD7))
            return char16_t(c + 32);
        if (c == 0xB5) // micro sign folds to Greek mu
            return 0x03BC;
        return c;
    }
    if (c < 0x180) {
        if (c == 0x178)
            return 0xFF;
        if (c == 0x17F) // long s
            return u's';
        if (evenToOdd(c, 0x100, 0x12F) || evenToOdd(c, 0x132, 0x137) || evenToOdd(c, 0x14A, 0x177))
            return char16_t(c + 1);
        if (evenToOdd(c, 0x139, 0x148) || evenToOdd(c, 0x179, 0x17E))
            return char16_t(c + 1);
        return c;
    }
    if (c < 0x250) {
        if (evenToOdd(c, 0x1CD, 0x1DC) || evenToOdd(c, 0x1DE, 0x1EF) || evenToOdd(c, 0x1F8, 0x21F)
            || evenToOdd(c, 0x222, 0x233) || evenToOdd(c, 0x246, 0x24F))
            return char16_t(c + 1);
        return c;
    }
    if (c >= 0x370 && c < 0x400) {
        if (c == 0x386)
            return 0x3AC;
        if (c >= 0x388 && c <= 0x38A)
            return char16_t(c + 37);
        if (c == 0x38C)
            return 0x3CC;
        if (c == 0x38E || c == 0x38F)
            return char16_t(c + 63);
        if ((c >= 0x391 && c <= 0x3A1) || (c >= 0x3A3 && c <= 0x3AB))
            return char16_t(c + 32);
        if (c == 0x3C2) // final sigma
            return 0x3C3;
        if (evenToOdd(c, 0x3D8, 0x3EF))
            return char16_t(c + 1);
        return c;
    }
    if (c >= 0x400 && c < 0x530) {
        if (c <= 0x40F)
            return char16_t(c + 80);
        if (c <= 0x42F)
            return char16_t(c + 32);
        if (evenToOdd(c, 0x460, 0x481) || evenToOdd(c, 0x48A, 0x4BF) || evenToOdd(c, 0x4D0, 0x52F))
            return char16_t(c + 1);
        if (c == 0x4C0)
            return 0x4CF;
        if (evenToOdd(c, 0x4C1, 0x4CE))
            return char16_t(c + 1);
        return c;
    }
    if (c >= 0x531 && c <= 0x556)
        return char16_t(c + 48);
    if (c >= 0x1E00 && c <= 0x1EFF) {
        if (c == 0x1E9E) // capital sharp s
            return 0xDF;
        if (evenToOdd(c, 0x1E00, 0x1E95) || evenToOdd(c, 0x1EA0, 0x1EFF))
            return char16_t(c + 1);
        return c;
    }
    if (c == 0x212A) // Kelvin sign
        return u'k';
    if (c == 0x212B) // Angstrom sign
        return 0xE5;
    if (c >= 0xFF21 && c <= 0xFF3A)
        return char16_t(c + 32);
    return c;
}

bool sameName(std::u16string_view a, std::u16string_view b)
{
    return a.size() == b.size()
           && std::equal(a.begin(), a.end(), b.begin(),
                         [](char16_t x, char16_t y) { return foldCase(x) == foldCase(y); });
}

std::u16string_view trimBlanks(std::u16string_view s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

std::string toUtf8(std::u16string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t cp = s[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp < 0x800) {
            out += char(0xC0 | (cp >> 6));
            out += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += char(0xE0 | (cp >> 12));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        } else {
            out += char(0xF0 | (cp >> 18));
            out += char(0x80 | ((cp >> 12) & 0x3F));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

std::u16string fromAnsiBytes(std::string_view bytes)
{
    std::u16string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        char32_t cp = 0;
        const std::size_t len = utf8Sequence(bytes, i, cp);
        if (len == 0) {
            out += cp1252(static_cast<unsigned char>(bytes[i]));
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            out += char16_t(0xD800 + ((cp - 0x10000) >> 10));
            out += char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out += char16_t(cp);
        }
        i += len;
    }
    return out;
}

std::u16string_view unquote(std::u16string_view value)
{
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'')
        && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

Document::Document(std::string_view fileBytes)
{
    if (fileBytes.size() >= 2 && static_cast<unsigned char>(fileBytes[0]) == 0xFF
        && static_cast<unsigned char>(fileBytes[1]) == 0xFE) {
        m_utf16 = true;
        const std::size_t count = (fileBytes.size() - 2) / 2;
        m_units.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            m_units[i] = char16_t(static_cast<unsigned char>(fileBytes[2 + 2 * i])
                                  | (static_cast<unsigned char>(fileBytes[3 + 2 * i]) << 8));
        }
        if ((fileBytes.size() - 2) % 2)
            m_tail.assign(1, fileBytes.back());
    } else {
        // Any other file, a UTF-8 byte-order mark included, is bytes: Windows does not take EF BB BF
        // as a mark, so it stays part of the first line. One unit per byte keeps every byte as it was.
        m_units.resize(fileBytes.size());
        std::transform(fileBytes.begin(), fileBytes.end(), m_units.begin(),
                       [](char b) { return char16_t(static_cast<unsigned char>(b)); });
    }
    parse();
}

std::string Document::bytes() const
{
    std::string out;
    if (m_utf16) {
        out.reserve(2 + 2 * m_units.size() + m_tail.size());
        out += "\xFF\xFE";
        for (char16_t u : m_units) {
            out += char(u & 0xFF);
            out += char(u >> 8);
        }
        out += m_tail;
    } else {
        out.resize(m_units.size());
        std::transform(m_units.begin(), m_units.end(), out.begin(), [](char16_t u) { return char(u); });
    }
    return out;
}

std::u16string Document::decode(std::size_t begin, std::size_t end) const
{
    if (m_utf16)
        return m_units.substr(begin, end - begin);
    std::string bytes(end - begin, '\0');
    std::transform(m_units.begin() + begin, m_units.begin() + end, bytes.begin(),
                   [](char16_t u) { return char(u); });
    return fromAnsiBytes(bytes);
}

std::u16string Document::encode(std::u16string_view text) const
{
    if (m_utf16)
        return std::u16string(text);
    const std::string utf8 = toUtf8(text);
    std::u16string out(utf8.size(), u'\0');
    std::transform(utf8.begin(), utf8.end(), out.begin(),
                   [](char b) { return char16_t(static_cast<unsigned char>(b)); });
    return out;
}

void Document::parse()
{
    m_lines.clear();
    m_sections.clear();
    const std::size_t n = m_units.size();
    std::size_t pos = 0;
    while (pos < n) {
        Line line;
        line.begin = pos;
        std::size_t e = pos;
        while (e < n && m_units[e] != kCr && m_units[e] != kLf)
            ++e;
        line.contentEnd = e;
        if (e < n)
            e += (m_units[e] == kCr && e + 1 < n && m_units[e + 1] == kLf) ? 2 : 1;
        line.end = e;
        pos = e;

        // The line's text ends at a NUL; what follows it is kept in the file but never read.
        std::size_t textEnd = line.begin;
        while (textEnd < line.contentEnd && m_units[textEnd] != u'\0')
            ++textEnd;
        std::size_t p = line.begin;
        while (p < textEnd && isBlank(m_units[p]))
            ++p;
        line.blank = (p == line.contentEnd);

        // A header's name runs to the last ']' on the line, so a name holding ']' (which a write
        // puts into the file as given) reads back as written.
        if (p < textEnd && m_units[p] == u'[') {
            std::size_t close = textEnd;
            while (close > p + 1 && m_units[close - 1] != u']')
                --close;
            if (close > p + 1) {
                line.kind = Kind::Header;
                line.name = std::u16string(trimBlanks(decode(p + 1, close - 1)));
            }
        }
        if (line.kind == Kind::Other && p < textEnd && m_units[p] != u';') {
            std::size_t eq = p;
            while (eq < textEnd && m_units[eq] != u'=')
                ++eq;
            if (eq < textEnd) {
                line.kind = Kind::Key;
                line.name = std::u16string(trimBlanks(decode(p, eq)));
                std::size_t v = eq + 1;
                while (v < textEnd && isBlank(m_units[v]))
                    ++v;
                line.valueBegin = v;
                line.value = std::u16string(trimBlanks(decode(v, textEnd)));
            }
        }
        if (line.kind == Kind::Header) {
            if (!m_sections.empty())
                m_sections.back().endLine = m_lines.size();
            m_sections.push_back({m_lines.size(), 0});
        }
        m_lines.push_back(std::move(line));
    }
    if (!m_sections.empty())
        m_sections.back().endLine = m_lines.size();
}

const Document::Section* Document::findSection(std::u16string_view name) const
{
    // Only the first section of a name counts; later ones of the same name are never used.
    for (const Section& s : m_sections) {
        if (sameName(m_lines[s.header].name, name))
            return &s;
    }
    return nullptr;
}

const Document::Line* Document::findKey(const Section& section, std::u16string_view key) const
{
    for (std::size_t i = section.header + 1; i < section.endLine; ++i) {
        if (m_lines[i].kind == Kind::Key && sameName(m_lines[i].name, key))
            return &m_lines[i];
    }
    return nullptr;
}

std::vector<std::u16string> Document::sectionNames() const
{
    std::vector<std::u16string> names;
    names.reserve(m_sections.size());
    for (const Section& s : m_sections)
        names.push_back(m_lines[s.header].name);
    return names;
}

std::optional<std::vector<std::u16string>> Document::keyNames(std::u16string_view section) const
{
    const Section* s = findSection(section);
    if (!s)
        return std::nullopt;
    std::vector<std::u16string> names;
    for (std::size_t i = s->header + 1; i < s->endLine; ++i) {
        if (m_lines[i].kind == Kind::Key)
            names.push_back(m_lines[i].name);
    }
    return names;
}

std::optional<std::u16string> Document::value(std::u16string_view section, std::u16string_view key) const
{
    const Section* s = findSection(section);
    if (!s)
        return std::nullopt;
    const Line* line = findKey(*s, key);
    if (!line)
        return std::nullopt;
    return line->value;
}

void Document::splice(std::size_t begin, std::size_t end, std::u16string_view text)
{
    m_units.replace(begin, end - begin, text);
    parse();
}

bool Document::setValue(std::u16string_view section, std::u16string_view key, std::u16string_view value)
{
    const std::u16string newLine = encode(key) + u"=" + encode(value) + std::u16string(kCrLf);
    const Section* s = findSection(section);
    if (!s) {
        // A new section goes to the end of the file, after a line break if the last line lacks one.
        std::u16string text;
        if (!m_lines.empty() && m_lines.back().contentEnd == m_lines.back().end)
            text += kCrLf;
        text += u"[" + encode(section) + u"]" + std::u16string(kCrLf) + newLine;
        splice(m_units.size(), m_units.size(), text);
        return true;
    }
    // A line without '=' of the same name is no key: it stays as the user wrote it and the key is
    // added like any new one. The value goes in as given, leading blanks included.
    if (const Line* line = findKey(*s, key)) {
        if (line->value == value)
            return false;
        // The key keeps its spelling and the spacing up to the value; only the value is replaced.
        splice(line->valueBegin, line->contentEnd, encode(value));
        return true;
    }
    // A new key goes after the last line of its section that is not blank, so blank lines that
    // separate it from the next section stay where the user put them. (Windows' own placement next
    // to blank lines is not documented; this keeps the file's layout.)
    std::size_t last = s->header;
    for (std::size_t i = s->header + 1; i < s->endLine; ++i) {
        if (!m_lines[i].blank)
            last = i;
    }
    const Line& after = m_lines[last];
    std::u16string text;
    if (after.contentEnd == after.end)
        text += kCrLf;
    text += newLine;
    splice(after.end, after.end, text);
    return true;
}

bool Document::removeKey(std::u16string_view section, std::u16string_view key)
{
    const Section* s = findSection(section);
    const Line* line = s ? findKey(*s, key) : nullptr;
    if (!line)
        return false;
    splice(line->begin, line->end, {});
    return true;
}

bool Document::removeSection(std::u16string_view section)
{
    const Section* s = findSection(section);
    if (!s)
        return false;
    // The header and every line up to the next header go, comments included.
    splice(m_lines[s->header].begin, m_lines[s->endLine - 1].end, {});
    return true;
}

} // namespace platform::profile
