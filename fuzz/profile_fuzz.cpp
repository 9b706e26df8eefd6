// Fuzz target: any bytes as a profile file. Reads a value, the section list and key lists with
// buffers of every size, then writes, and checks that a write changes the one value it was asked to
// and no other.
#include "platform/ProfileFile.h"
#include "platform/ProfileFileText.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

using platform::GetPrivateProfileStringW;
using platform::WritePrivateProfileStringW;

struct Paths {
    std::string folder;
    std::string file;
    std::u16string wide;
};

const Paths& paths()
{
    // Every write syncs the file to its disk: point TMPDIR at a tmpfs folder for more runs a second.
    // Never destroyed, so the clean-up at exit still finds the names.
    static const Paths* const p = [] {
        std::string dir = (std::filesystem::temp_directory_path() / "profile_fuzz.XXXXXX").string();
        if (!mkdtemp(dir.data()))
            std::abort();
        std::atexit([] {
            for (const char* name : {"/f.ini", "/f.ini.lock"})
                unlink((paths().folder + name).c_str());
            rmdir(paths().folder.c_str());
        });
        return new Paths{dir, dir + "/f.ini", platform::profile::fromAnsiBytes(dir + "/f.ini")};
    }();
    return *p;
}

const std::u16string& filePath()
{
    return paths().wide;
}

void store(const uint8_t* data, size_t size)
{
    FILE* f = std::fopen(paths().file.c_str(), "wb");
    if (!f || (size && std::fwrite(data, 1, size, f) != size) || std::fclose(f) != 0)
        std::abort();
}

void check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

// A read into a buffer of exactly size cells, so the sanitizer catches any write beyond it.
std::u16string get(const char16_t* section, const char16_t* key, const char16_t* dflt, uint32_t size)
{
    std::vector<char16_t> buf(size ? size : 1, u'#');
    const uint32_t n = GetPrivateProfileStringW(section, key, dflt, size ? buf.data() : nullptr, size,
                                                filePath().c_str());
    check(size == 0 ? n == 0 : n < size);
    return std::u16string(buf.data(), size ? n : 0);
}

std::vector<std::u16string> split(const std::u16string& list)
{
    std::vector<std::u16string> names;
    std::size_t start = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] == u'\0') {
            names.push_back(list.substr(start, i - start));
            start = i + 1;
        }
    }
    return names;
}

using Values = std::map<std::pair<std::u16string, std::u16string>, std::u16string>;

// Every section's keys and values as the reads give them, for the first section of each name.
Values allValues(uint32_t big, std::vector<std::u16string>& sections)
{
    Values values;
    sections = split(get(nullptr, nullptr, nullptr, big));
    for (const auto& s : sections) {
        const std::u16string keys = get(s.c_str(), nullptr, nullptr, big);
        for (const auto& k : split(keys))
            values[{s, k}] = get(s.c_str(), k.c_str(), u"\x1F", big);
    }
    return values;
}

std::string fileBytes()
{
    std::string bytes;
    if (FILE* f = std::fopen(paths().file.c_str(), "rb")) {
        char chunk[4096];
        for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;)
            bytes.append(chunk, n);
        std::fclose(f);
    }
    return bytes;
}

// A buffer that holds every list and value of the file as it is now.
uint32_t capacity()
{
    return uint32_t(2 * fileBytes().size() + 16);
}

// Writes one value and checks the outcome: a refused write leaves the file byte for byte, an
// accepted one reads back as a read gives it (trimmed, outer quotes removed), and no other value
// of the file changes. Names are compared as the functions compare them, so a later duplicate
// section reads as the first one.
void checkedWrite(const std::u16string& section, const std::u16string& key, const std::u16string& value)
{
    using platform::profile::sameName;
    using platform::profile::trimBlanks;
    using platform::profile::unquote;

    std::vector<std::u16string> sections;
    const std::string bytesBefore = fileBytes();
    const Values before = allValues(capacity(), sections);
    const bool written = WritePrivateProfileStringW(section.c_str(), key.c_str(), value.c_str(),
                                                    filePath().c_str());
    if (!written) {
        check(fileBytes() == bytesBefore);
        return;
    }
    const uint32_t big = capacity();
    check(get(section.c_str(), key.c_str(), u"\x1F", big) == unquote(trimBlanks(value)));
    const Values now = allValues(big, sections);
    for (const auto& [name, old] : before) {
        if (sameName(name.first, trimBlanks(section)) && sameName(name.second, trimBlanks(key)))
            continue;
        const auto it = now.find(name);
        check(it != now.end() && it->second == old);
    }
}

// Up to three NUL-separated names from the end of the input, one character per byte.
std::vector<std::u16string> namesFrom(const uint8_t* data, size_t size)
{
    const size_t n = size < 48 ? size : 48;
    std::vector<std::u16string> parts(1);
    for (size_t i = size - n; i < size && parts.size() <= 3; ++i) {
        if (data[i] == 0)
            parts.emplace_back();
        else
            parts.back() += char16_t(data[i]);
    }
    parts.resize(3);
    return parts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    store(data, size);
    const uint32_t big = uint32_t(2 * size + 16);

    // Every buffer size up to a few cells, then one that fits everything.
    for (uint32_t n = 0; n < 6; ++n) {
        get(u"S", u"k", u"dflt  ", n);
        get(nullptr, nullptr, nullptr, n);
        get(u"S", nullptr, u"dflt", n);
    }
    // Change one existing value (or add one), add a key in a new section, then write names and a
    // value made of the input's own bytes (line breaks and other refused text included).
    std::vector<std::u16string> sections = split(get(nullptr, nullptr, nullptr, big));
    std::u16string section = u"S", key = u"k";
    if (!sections.empty() && size > 1) {
        section = sections[data[0] % sections.size()];
        const auto keys = split(get(section.c_str(), nullptr, nullptr, big));
        if (!keys.empty())
            key = keys[data[1] % keys.size()];
    }
    checkedWrite(section, key, u"wert");
    checkedWrite(u"Neu\u00e4\u263a", u"n\u00fc", u"\" x \"");
    const auto names = namesFrom(data, size);
    checkedWrite(names[0], names[1], names[2]);

    // Deletes run through the same parser; they must leave a readable file behind.
    WritePrivateProfileStringW(section.c_str(), key.c_str(), nullptr, filePath().c_str());
    WritePrivateProfileStringW(section.c_str(), nullptr, nullptr, filePath().c_str());
    get(nullptr, nullptr, nullptr, capacity());
    return 0;
}
