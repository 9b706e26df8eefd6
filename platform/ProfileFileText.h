// ProfileFileText: the text side of a profile file (encodings, lines, sections, keys), without I/O.
// Used by the POSIX profile-file functions, which add the file access, locking and atomic replace.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::profile {

// Simple case fold of one UTF-16 unit (Latin, Greek, Cyrillic, Armenian, full-width Latin).
char16_t foldCase(char16_t c);
// Names compared without regard to case.
bool sameName(std::u16string_view a, std::u16string_view b);
// Removes spaces and tabs at both ends.
std::u16string_view trimBlanks(std::u16string_view s);
// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string toUtf8(std::u16string_view s);
// UTF-8 to UTF-16; bytes that are not valid UTF-8 are taken as code page 1252 characters.
std::u16string fromAnsiBytes(std::string_view bytes);
// A value as a read returns it: one pair of matching quotes (" or ') around it removed.
std::u16string_view unquote(std::u16string_view value);

// A parsed profile file that writes back every line it was not asked to change byte for byte.
class Document
{
public:
    explicit Document(std::string_view fileBytes = {});

    std::string bytes() const;

    // Every header name in file order, duplicates and empty names included.
    std::vector<std::u16string> sectionNames() const;
    // The key names of the first section of that name; nullopt when there is no such section.
    std::optional<std::vector<std::u16string>> keyNames(std::u16string_view section) const;
    // The trimmed value text (quotes kept) of the first such key in the first such section.
    std::optional<std::u16string> value(std::u16string_view section, std::u16string_view key) const;

    // Each returns whether the content changed. Names are expected trimmed.
    bool setValue(std::u16string_view section, std::u16string_view key, std::u16string_view value);
    bool removeKey(std::u16string_view section, std::u16string_view key);
    bool removeSection(std::u16string_view section);

private:
    enum class Kind { Other, Header, Key };
    struct Line {
        std::size_t begin = 0;      // first unit
        std::size_t contentEnd = 0; // where the line end starts
        std::size_t end = 0;        // after the line end
        std::size_t valueBegin = 0; // Key: first unit of the value (after '=' and blanks)
        Kind kind = Kind::Other;
        bool blank = false;         // only blanks on the line
        std::u16string name;        // Header / Key name, trimmed
        std::u16string value;       // Key value, trimmed
    };
    struct Section {
        std::size_t header = 0;     // line index of the header
        std::size_t endLine = 0;    // line index of the next header, or the line count
    };

    void parse();
    std::u16string decode(std::size_t begin, std::size_t end) const;
    std::u16string encode(std::u16string_view text) const;
    const Section* findSection(std::u16string_view name) const;
    const Line* findKey(const Section& section, std::u16string_view key) const;
    // Replaces units [begin, end) with text and parses again.
    void splice(std::size_t begin, std::size_t end, std::u16string_view text);

    bool m_utf16 = false;       // the file starts with the UTF-16LE byte-order mark
    std::u16string m_units;     // UTF-16 units, or for other files one unit per byte
    std::string m_tail;         // an odd last byte of a UTF-16 file, kept as it was
    std::vector<Line> m_lines;
    std::vector<Section> m_sections;
};

} // namespace platform::profile
