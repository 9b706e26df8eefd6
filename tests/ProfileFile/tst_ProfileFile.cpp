// The profile-file functions: file bytes before, the call, its result, the file bytes after; failed
// writes that must leave everything as it was; two programs writing at once; a writer killed mid-way.
// The same table runs against our own functions on POSIX systems and against the system's on
// Windows. Where Windows differs from our POSIX side by design (a new file, a file without a
// byte-order mark: the ANSI code page there, UTF-8 here), a row says what Windows does. Where Wine
// is known to answer otherwise than Windows, or where only Wine's answer is known, a row says what
// Wine does and why; under Wine that answer is checked and reported, and a row whose Windows answer
// is not known is checked only under Wine.
#include "platform/ProfileFile.h"
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include "tests/support/ChildProcess.h"
#endif

namespace fs = std::filesystem;
using testsupport::TempDir;

namespace {

#ifdef _WIN32
// Also true for a Windows program running under Wine; testsupport::runningUnderWine tells the two
// apart at run time.
constexpr bool kWindows = true;
#else
constexpr bool kWindows = false;
#endif

// The length comes from the compiler, so NULs inside the literal survive: u"k\0k\0\0"_s has five
// cells, where a string built from the bare pointer would have one.
std::u16string operator""_s(const char16_t* aText, std::size_t aLength)
{
    return std::u16string(aText, aLength);
}

// The same for file bytes, which may hold NULs, as in "k=ab\0cd".
std::string operator""_ba(const char* aText, std::size_t aLength)
{
    return std::string(aText, aLength);
}

using Text = std::optional<std::u16string>; // nothing: a null pointer argument
// Not the same as u""_s. An empty section or key is a name that can be looked up, while a null one
// asks for a list in a read and a deletion in a write.
const Text Null;

enum Op { Get, Write };

// U+FFFF is not a character, so it does not occur in the expected answers. A cell that still holds
// it counts as unwritten.
constexpr char16_t kFill = 0xFFFF; // marks buffer cells the call must not touch

// The pointer belongs to aText, so it is valid only while that object lives. A temporary passed
// within a call expression lasts until the call has returned.
const char16_t* arg(const Text& aText)
{
    return aText ? aText->c_str() : nullptr;
}

std::string utf16le(const std::u16string& aText, bool aBom = true)
{
    std::string out = aBom ? "\xFF\xFE"_ba : std::string();
    // Low byte first: ä, U+00E4, becomes E4 00. Characters beyond the BMP need no special case,
    // since their two surrogates are written as two units in order.
    for (char16_t c : aText) {
        out += static_cast<char>(c & 0xFF);
        out += static_cast<char>(c >> 8);
    }
    return out;
}

// Encodes by hand, so that the bytes a test puts into a file do not depend on the conversion
// functions of the platform library. It expects well-formed UTF-16: a high surrogate is paired
// with whatever unit follows it.
std::string utf8(const std::u16string& aText)
{
    std::string out;
    for (std::size_t i = 0; i < aText.size(); ++i) {
        char32_t c = aText[i];
        // A pair yields one character, and ++i consumes its second half. For D83D DE00 that is
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < aText.size())
            c = 0x10000 + ((c - 0xD800) << 10) + (aText[++i] - 0xDC00);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            // The leading byte carries the top five bits and the next byte the low six: ä, 0xE4,
            // gives C3 A4.
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | c >> 12);
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | c >> 18);
            out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// File bytes as printable text, so that a failed comparison shows them: "<no file>" for none.
std::string shown(const std::optional<std::string>& aBytes)
{
    if (!aBytes)
        return "<no file>";
    std::string out;
    // unsigned matters here: with a signed char, bytes from 0x80 up would be negative, and %02X
    // would print them as FFFFFFE4 and the like.
    for (unsigned char c : *aBytes) {
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c < 0x20 || c >= 0x7F || c == '\\') {
            // A backslash is written as \x5C too, so the text "\r" in a file cannot be mistaken
            // for a real CR. The longest escape takes four characters and the terminator.
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else
            out += static_cast<char>(c);
    }
    return out;
}

std::optional<std::string> readBytes(const std::u16string& aPath)
{
    return testsupport::readBytes(testsupport::fsPath(aPath));
}

bool writeBytes(const std::u16string& aPath, const std::string& aBytes)
{
    return testsupport::writeBytes(testsupport::fsPath(aPath), aBytes);
}

// The default "<fehlt>" tells a key that is not there from a key with an empty value, which comes
// back as an empty string.
std::u16string getValue(const std::u16string& aPath, const Text& aSection, const Text& aKey,
                        const Text& aDefault = u"<fehlt>"_s)
{
    // Values of 200000 characters or more would come back cut; the longest one read through this
    // helper has 65000.
    std::vector<char16_t> buf(200000);
    const auto n = platform::GetPrivateProfileStringW(arg(aSection), arg(aKey), arg(aDefault), buf.data(),
                                                      std::uint32_t(buf.size()), aPath.c_str());
    return std::u16string(buf.data(), n);
}

// A null key asks for the names of all keys in the section. With the null default a section that
// does not exist gives an empty list.
std::vector<std::u16string> getList(const std::u16string& aPath, const Text& aSection)
{
    // About a million cells. The list has to fit whole, because the tests count its names and a
    // cut list would look like lost keys.
    std::vector<char16_t> buf(1 << 20);
    const auto n = platform::GetPrivateProfileStringW(arg(aSection), nullptr, nullptr, buf.data(),
                                                      std::uint32_t(buf.size()), aPath.c_str());
    std::vector<std::u16string> names;
    std::u16string name;
    // The count covers the NUL after each name but not the extra one that ends the list:
    // "k\0k\0\0" returns 4 and yields two names. Going by the count instead of stopping at a
    // double NUL also keeps an empty key name in the list.
    for (std::uint32_t i = 0; i < n; ++i) {
        if (buf[i] == u'\0') {
            names.push_back(name);
            name.clear();
        } else {
            name += buf[i];
        }
    }
    return names;
}

// A null value deletes the key, and a null key deletes the whole section.
bool put(const std::u16string& aPath, const Text& aSection, const Text& aKey, const Text& aValue)
{
    return platform::WritePrivateProfileStringW(arg(aSection), arg(aKey), arg(aValue), aPath.c_str());
}

// Every entry in a folder tree with its bytes, to prove a failed call changed nothing.
std::map<std::string, std::string> snapshot(const fs::path& aRoot)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(aRoot)) {
        const std::string name = fs::relative(entry.path(), aRoot).generic_string();
        // The added slash keeps a folder distinct from a file of the same name. Something that is
        // neither, such as a FIFO, is recorded without being opened, since reading a FIFO that has
        // no writer would block.
        if (entry.is_directory())
            files[name + "/"] = {};
        else
            files[name] = entry.is_regular_file() ? testsupport::readBytes(entry.path()).value_or("<?>") : "<special>";
    }
    return files;
}

// What a call gives: its result, the buffer cells a read writes (NULs included), and the file
// afterwards (nothing: no file).
struct Outcome {
    // For a read the number of characters reported, without the final NUL; for a write 1 or 0.
    int ret = 0;
    std::u16string cells;
    std::optional<std::string> after;
};

// One call with its expected outcome. The builder functions fill the common part and ours, and the
// chained methods below add what differs on Windows or under Wine. expectedHere then picks the one
// outcome that applies to the running system.
struct Row {
    const char* name = "";
    Op op = Get;
    // Nothing means that no file exists before the call, which is not the same as an empty file.
    std::optional<std::string> before;
    Text section, key, text; // text: default of a read, value of a write
    // Buffer size passed to a read, in cells; writes do not use it.
    int size = 0;
    Outcome ours;             // our POSIX side, and Windows unless said below
    std::optional<std::string> windowsBefore; // the file as Windows would have written it
    std::optional<Outcome> windows;           // where Windows answers otherwise by design
    bool windowsKnown = true;                 // false: only Wine's answer is known
    std::optional<Outcome> wine;              // where Wine answers otherwise
    const char* wineReason = nullptr;

    // The file to start from on this system. It returns a reference into the row, so the result
    // must not outlive it.
    const std::optional<std::string>& beforeHere() const { return kWindows && windowsBefore ? windowsBefore : before; }

    // For reads only: the file is expected to be the same after the call as before it.
    Row& onWindows(int aRet, std::u16string aCells)
    {
        windows = Outcome{aRet, std::move(aCells), beforeHere()};
        return *this;
    }
    // For writes: the result stays that of our own side, so ours must already be set, which
    // writeRow does. aBefore replaces the starting file where the same text has other bytes in the
    // ANSI code page.
    Row& onWindowsLeaves(std::optional<std::string> aAfter, std::optional<std::string> aBefore = std::nullopt)
    {
        if (aBefore)
            windowsBefore = aBefore;
        windows = Outcome{ours.ret, {}, std::move(aAfter)};
        return *this;
    }
    Row& windowsUnknown()
    {
        // Keeps the row from being checked on real Windows. Under Wine it is still checked,
        // against the Wine answer if there is one and otherwise against the common one.
        windowsKnown = false;
        return *this;
    }
    Row& underWine(const char* aReason, int aRet, std::u16string aCells)
    {
        wineReason = aReason;
        // beforeHere is evaluated now, so a different starting file for Windows has to be set
        // earlier in the chain.
        wine = Outcome{aRet, std::move(aCells), beforeHere()};
        return *this;
    }
    Row& underWineLeaves(const char* aReason, std::optional<std::string> aAfter)
    {
        wineReason = aReason;
        wine = Outcome{ours.ret, {}, std::move(aAfter)};
        return *this;
    }
};

// Why Wine's answers differ from Windows' (or are all that is known).
const char* const kWineSemicolonKey = "Wine finds a key starting with ';' by name; Windows reportedly takes the line for a comment";
const char* const kWineEmptySection = "Wine takes the section name \"\" for the lines before the first header, Windows for a [] header";
const char* const kWineQuotedCut = "Wine returns one character fewer for a quoted value of exactly size - 1 inner characters";
const char* const kWineDefaultQuotes = "Wine removes the quotes around a default";
const char* const kWineListDefault = "Wine keeps the trailing spaces of the default of a key list";
const char* const kWineUtf8Bom = "Wine reads and writes a UTF-8 byte-order mark; Windows takes it for part of the first line";
const char* const kWineRewrite = "Wine writes the whole file anew from what it parsed: blank lines, spacing, LF and CR line ends go";
const char* const kWineNul = "Wine ends a line at a NUL byte and drops the rest of it";
const char* const kWineMissingDelete = "Wine creates no file when a delete meets a missing file; Windows leaves an empty one";
const char* const kWineCase = "Wine compares names without regard to case for ASCII letters only";
const char* const kWineTrimWrite = "Wine drops leading blanks of a written value and keeps trailing blanks of a new name";
const char* const kWineNoEqualsLine = "Wine turns a line without '=' into the key when that name is written";

// Shared by fillTable, which adds the rows, and the test case that runs them. The vector may move
// its rows when it grows, so a reference to a row is good only until the next one is added;
// chaining methods in the same statement keeps to that.
std::vector<Row>& table()
{
    static std::vector<Row> rows;
    return rows;
}

Row& getRow(const char* aName, const std::optional<std::string>& aBefore, const Text& aSection, const Text& aKey,
            const Text& aDefault, int aSize, int aRet, const std::u16string& aCells)
{
    Row& row = table().emplace_back();
    row.name = aName;
    row.op = Get;
    row.before = aBefore;
    row.section = aSection;
    row.key = aKey;
    row.text = aDefault;
    row.size = aSize;
    // The file after a read is the file before it, so each read row also checks that reading
    // changes and creates nothing.
    row.ours = Outcome{aRet, aCells, aBefore};
    return row;
}

Row& writeRow(const char* aName, const std::optional<std::string>& aBefore, const Text& aSection, const Text& aKey,
              const Text& aValue, bool aRet, const std::optional<std::string>& aAfter)
{
    Row& row = table().emplace_back();
    row.name = aName;
    row.op = Write;
    row.before = aBefore;
    row.section = aSection;
    row.key = aKey;
    row.text = aValue;
    // Only the file and the result count for a write, so the cells stay empty.
    row.ours = Outcome{aRet ? 1 : 0, {}, aAfter};
    return row;
}

// Files shared by several rows: lists, duplicate sections and keys, three sections, quotes, a window.
const std::string kLists = "[Ansicht]\r\nZoom=100\r\nSeite=\"3\"\r\nnurtext\r\nModus=a\r\n[Pfade]\r\n"_ba;
// [D] and [d] are the same name without regard to case, and k occurs twice in the first of them.
// The file thus shows both which section and which key a call picks.
const std::string kDuplicates = "[D]\r\nk=1\r\nk=2\r\n; c\r\n[d]\r\nk=3\r\nj=4\r\n"_ba;
// As a list this takes 3 * 5 + 1 = 16 cells, final NUL included. The rows with buffers of 17, 16
// and 15 cells lie around that number.
const std::string kThree = "[eins]\r\n[zwei]\r\n[drei]\r\n"_ba;
const std::string kQuotes = "[q]\r\nd=\"quoted\"\r\ns='single'\r\nsp=\" spaced \"\r\ndbl=\"\"dbl\"\"\r\n"
                            "mid=\"a\"b\"\r\nun=\"unbalanced\r\nmix=\"'\r\none=\"\r\nin=x\"y\"\r\n"_ba;
const std::string kWindow = "[Fenster]\r\nBreite=800\r\nHoehe=600\r\n[Pfade]\r\nLetzte=a.pdf\r\n"_ba;

// Appends to the shared table, so it must run once per program; a second run would add each row
// again.
void fillTable()
{
    const std::optional<std::string> noFile;

    // Missing file
    getRow("missing file: default", noFile, u"S"_s, u"k"_s, u"dflt"_s, 2048, 4, u"dflt\0"_s);
    // The list of a file that does not exist is a single NUL, not the two that end a list with
    // names.
    getRow("missing file: section list sets one cell", noFile, Null, Null, Null, 10, 0, u"\0"_s);
    getRow("missing file: key list gives the default", noFile, u"S"_s, Null, Null, 2048, 0, u"\0"_s);

    // Lines, sections, keys
    getRow("CR alone ends a line", "[A]\rx=1\r[B]\ry=2\r"_ba, u"B"_s, u"y"_s, Null, 2048, 1, u"2\0"_s);
    // LF, CRLF and a lone CR each end a line here, and the last line counts although no line break
    // follows it.
    getRow("mixed line ends, no final line break", "[A]\nx=1\r\n[B]\ry=2\r\nz=3"_ba, u"b"_s, u"z"_s,
           Null, 2048, 1, u"3\0"_s);
    // Blanks go at the ends only: "key one" and "val one" keep the one inside. The arguments are
    // trimmed in the same way before the comparison.
    getRow("header and name arguments trimmed", "  [  Sp Sec  ]  \r\n  key one  =   val one   \r\n"_ba,
           u" sp sec "_s, u" KEY ONE "_s, Null, 2048, 7, u"val one\0"_s);
    getRow("text after the closing bracket ignored", "[p] ; note\r\nk=v\r\n"_ba, u"p"_s, u"k"_s, Null,
           2048, 1, u"v\0"_s);
    getRow("section name ends at the last bracket", "[x]y]\r\nk=v\r\n"_ba, u"x]y"_s, u"k"_s, Null, 2048,
           1, u"v\0"_s)
        .windowsUnknown();
    // Without "]" the line opens no section, and without "=" it is no key either, so k still
    // belongs to [a].
    getRow("line without closing bracket is no header", "[a]\r\n[noclose\r\nk=1\r\n"_ba, u"a"_s, u"k"_s,
           Null, 2048, 1, u"1\0"_s);
    getRow("brackets in the argument find nothing", "[Sp Sec]\r\nk=v\r\n"_ba, u"[Sp Sec]"_s,
           u"k"_s, u"dflt"_s, 2048, 4, u"dflt\0"_s);
    getRow("value after the first equals sign", "[s]\r\neq=a=b=c\r\n"_ba, u"s"_s, u"eq"_s, Null, 2048,
           5, u"a=b=c\0"_s);
    getRow("tabs trimmed around key and value", "[s]\r\ntab\t=\tv\t\r\n"_ba, u"s"_s, u"tab"_s, Null,
           2048, 1, u"v\0"_s);
    getRow("semicolon inside a value kept", "[s]\r\nsemi=a;b ; c\r\n"_ba, u"s"_s, u"semi"_s, Null, 2048,
           7, u"a;b ; c\0"_s);
    // On our side the leading semicolon settles it before any name is compared, so even the exact
    // key name gives the default.
    getRow("semicolon line is a comment, not a key", "[s]\r\n;comment=hidden\r\n"_ba, u"s"_s,
           u";comment"_s, u"dflt"_s, 2048, 4, u"dflt\0"_s)
        .underWine(kWineSemicolonKey, 6, u"hidden\0"_s);
    getRow("hash line is a key", "[s]\r\n# hash=h\r\n"_ba, u"s"_s, u"# hash"_s, Null, 2048, 1, u"h\0"_s);
    getRow("line without equals sign is no key", "[s]\r\nnoeq\r\n"_ba, u"s"_s, u"noeq"_s, u"dflt"_s,
           2048, 4, u"dflt\0"_s);
    getRow("empty key name is a key", "[s]\r\n=novalkey\r\n"_ba, u"s"_s, u""_s, Null, 2048, 8,
           u"novalkey\0"_s);
    // The empty name takes one cell, its NUL: 3 for "eq", 1 for "", 2 for "k", together 6. Two
    // NULs in a row therefore do not always mark the end of the list.
    getRow("empty key name in the key list", "[s]\r\neq=1\r\n=x\r\nk=2\r\n"_ba, u"s"_s, Null, Null, 2048,
           6, u"eq\0\0k\0\0"_s)
        .windowsUnknown();
    // The empty string is looked up like any other section name. The line before the header has
    // the value 1, so the answer shows which of the two places was read.
    getRow("empty section name is the [] section", "vorher=1\r\n[]\r\nvorher=2\r\n"_ba, u""_s,
           u"vorher"_s, u""_s, 100, 1, u"2\0"_s)
        .underWine(kWineEmptySection, 1, u"1\0"_s);
    // j stands only in the second of the two sections. The search ends with the first header that
    // matches, so the key is not found and the null default gives an empty answer.
    getRow("later duplicate section invisible", kDuplicates, u"d"_s, u"j"_s, Null, 2048, 0, u"\0"_s)
        .windowsUnknown();
    // Headers are listed as they stand, without merging equal names, although a lookup reaches
    // only the first of them.
    getRow("duplicate headers all listed", kDuplicates, Null, Null, Null, 2048, 4, u"D\0d\0\0"_s)
        .windowsUnknown();
    getRow("first duplicate key counts", kDuplicates, u"D"_s, u"k"_s, Null, 2048, 1, u"1\0"_s)
        .windowsUnknown();
    getRow("duplicate keys both listed", kDuplicates, u"D"_s, Null, Null, 2048, 4, u"k\0k\0\0"_s)
        .windowsUnknown();
    // Longer than 65535, so a length or position held in 16 bits anywhere on the way would show,
    // in the value itself or in the line after it.
    const std::string longValue = "[s]\r\nlong="_ba + std::string(70000, 'x') + "\r\nnext=n\r\n"_ba;
    // 70001 cells are exactly the value and its NUL.
    getRow("70000-character value read whole", longValue, u"s"_s, u"long"_s, Null, 70001, 70000,
           std::u16string(70000, u'x') + std::u16string(1, u'\0'));
    getRow("line after a 70000-character value found", longValue, u"s"_s, u"next"_s, Null, 2048, 1,
           u"n\0"_s);

    // Value reads: truncation, quotes, defaults
    const std::string p = "[s]\r\np=abcdef\r\n"_ba;
    // Seven cells hold six characters and the NUL. With one cell fewer, in the next row, the text
    // is cut to five and the result is 5, the characters stored and not the value's full length.
    getRow("value fits exactly", p, u"s"_s, u"p"_s, Null, 7, 6, u"abcdef\0"_s);
    getRow("value cut to size - 1", p, u"s"_s, u"p"_s, Null, 6, 5, u"abcde\0"_s);
    getRow("one-cell buffer", p, u"s"_s, u"p"_s, Null, 1, 0, u"\0"_s);
    // With size 0 there is no room even for a NUL; no cells are expected, and runRow checks that
    // the fill is still everywhere.
    getRow("zero-size buffer untouched", p, u"s"_s, u"p"_s, Null, 0, 0, u""_s);
    getRow("double quotes removed", kQuotes, u"q"_s, u"d"_s, Null, 2048, 6, u"quoted\0"_s);
    getRow("single quotes removed", kQuotes, u"q"_s, u"s"_s, Null, 2048, 6, u"single\0"_s);
    getRow("quotes keep blanks", kQuotes, u"q"_s, u"sp"_s, Null, 2048, 8, u" spaced \0"_s);
    // One pair goes and the inner pair stays: ""dbl"" reads as "dbl" with its quotes, five
    // characters.
    getRow("only the outer quotes removed", kQuotes, u"q"_s, u"dbl"_s, Null, 2048, 5, u"\"dbl\"\0"_s);
    getRow("unbalanced quote kept", kQuotes, u"q"_s, u"un"_s, Null, 2048, 11, u"\"unbalanced\0"_s);
    getRow("different quote characters kept", kQuotes, u"q"_s, u"mix"_s, Null, 2048, 2, u"\"'\0"_s);
    // A single quote character is both the first and the last of its value, so a test for matching
    // ends must also ask for a length of at least two.
    getRow("lone quote kept", kQuotes, u"q"_s, u"one"_s, Null, 2048, 1, u"\"\0"_s);
    getRow("quotes not at the start kept", kQuotes, u"q"_s, u"in"_s, Null, 2048, 4, u"x\"y\"\0"_s);
    // The quotes are removed before the value is cut: seven cells hold the six inner characters
    // and the NUL, although the line has eight characters with its quotes.
    getRow("quoted value with size - 1 inner characters whole", "[s]\r\nq=\"abcdef\"\r\n"_ba, u"s"_s,
           u"q"_s, Null, 7, 6, u"abcdef\0"_s)
        .windowsUnknown().underWine(kWineQuotedCut, 5, u"abcde\0"_s);
    // The key exists, so the default is not used; the default is for a key that is not there.
    getRow("empty value is a value", "[s]\r\nempty=\r\n"_ba, u"s"_s, u"empty"_s, u"dflt"_s, 2048, 0,
           u"\0"_s);
    const std::string kv = "[s]\r\nk=v\r\n"_ba;
    getRow("trailing spaces removed from the default", kv, u"s"_s, u"missing"_s, u"zwei Worte  "_s, 2048,
           10, u"zwei Worte\0"_s);
    // Only trailing spaces are removed from a default. The tab at its end stays, and so do the two
    // leading blanks, which makes 2 + 3 + 1 = 6.
    getRow("trailing tab and leading blanks of the default stay", kv, u"s"_s, u"missing"_s,
           u"  def\t"_s, 2048, 6, u"  def\t\0"_s);
    getRow("default cut like a value", kv, u"s"_s, u"missing"_s, u"Vorgabe"_s, 4, 3, u"Vor\0"_s);
    getRow("default keeps its quotes", kv, u"s"_s, u"missing"_s, u"\"qd\""_s, 2048, 4, u"\"qd\"\0"_s)
        .windowsUnknown().underWine(kWineDefaultQuotes, 2, u"qd\0"_s);

    // Lists
    getRow("key list", kLists, u"Ansicht"_s, Null, u"x"_s, 260, 17, u"Zoom\0Seite\0Modus\0\0"_s);
    // Ansicht and Pfade with a NUL each make 8 + 6 = 14. The line without "=" in kLists appears in
    // neither list.
    getRow("section list ignores key and default", kLists, Null, u"Zoom"_s, u"x"_s, 260, 14,
           u"Ansicht\0Pfade\0\0"_s);
    // A cut list still ends with two NULs, so 12 cells leave room for 10: "Ansicht", its NUL and
    // "Pf".
    getRow("section list cut to size - 2", kLists, Null, Null, Null, 12, 10, u"Ansicht\0Pf\0\0"_s);
    // The cut falls exactly behind "Seite", so the name is whole, but its own NUL is no longer
    // part of the count.
    getRow("key list cut to size - 2", kLists, u"Ansicht"_s, Null, Null, 12, 10, u"Zoom\0Seite\0\0"_s);
    getRow("key list of a section without keys gives the default", kLists, u"Pfade"_s, Null,
           u"dflt  "_s, 260, 4, u"dflt\0"_s)
        .windowsUnknown().underWine(kWineListDefault, 6, u"dflt  \0"_s);
    getRow("key list of a missing section gives the default", kLists, u"nosec"_s, Null, u"dflt"_s, 260,
           4, u"dflt\0"_s);
    // The section can still be read by asking for the empty name, as an earlier row does; it is
    // only left out of the list.
    getRow("[] header not listed", "[]\r\na=1\r\n[x]\r\n"_ba, Null, Null, Null, 100, 2, u"x\0\0"_s);
    getRow("list with a cell to spare", kThree, Null, Null, Null, 17, 15, u"eins\0zwei\0drei\0\0"_s);
    // Everything fits, yet the result is 14, the size - 2 that also reports a cut list. The caller
    // cannot tell the two cases apart and needs a larger buffer to be sure; with 17 cells the
    // result is 15.
    getRow("list fitting exactly returns size - 2", kThree, Null, Null, Null, 16, 14,
           u"eins\0zwei\0drei\0\0"_s);
    getRow("list one cell short is cut", kThree, Null, Null, Null, 15, 13, u"eins\0zwei\0dre\0\0"_s);
    getRow("three-cell list buffer", kThree, Null, Null, Null, 3, 1, u"e\0\0"_s);
    getRow("two-cell list buffer", kThree, Null, Null, Null, 2, 0, u"\0\0"_s);
    // The smallest buffer has room for one NUL only, so the usual pair at the end is not there.
    getRow("one-cell list buffer", kThree, Null, Null, Null, 1, 0, u"\0"_s);

    // Encodings
    getRow("UTF-16LE with byte-order mark", utf16le(u"[S]\r\nk=ä\r\n"_s), u"S"_s, u"k"_s, Null, 2048, 1,
           u"ä\0"_s);
    // C3 A4 is one character in UTF-8 but two in the ANSI code page, so Windows returns 2 for the
    // same bytes.
    getRow("UTF-8 without byte-order mark", "[S]\r\nk=\xC3\xA4\r\n"_ba, u"S"_s, u"k"_s, Null, 2048, 1,
           u"ä\0"_s)
        .onWindows(2, u"Ã¤\0"_s);
    // E4 announces two continuation bytes and C3 is none, so the value is not UTF-8. In code page
    // 1252 each byte is a character of its own: ä, € and Ã.
    getRow("invalid UTF-8 read as code page 1252", "[S]\r\nk=\xE4\x80\xC3\r\n"_ba, u"S"_s, u"k"_s, Null,
           2048, 3, u"ä€Ã\0"_s);
    // The three bytes stand before "[", so the first line does not start with a bracket and is no
    // header. With it the whole section is out of reach.
    getRow("UTF-8 byte-order mark hides a first-line header", "\xEF\xBB\xBF[S]\r\nk=1\r\n"_ba, u"S"_s,
           u"k"_s, u"dflt"_s, 2048, 4, u"dflt\0"_s)
        .underWine(kWineUtf8Bom, 1, u"1\0"_s);
    // The byte-order mark is what makes a file UTF-16. Without it the zero byte after each letter
    // stays in the text, and no header matches.
    getRow("UTF-16 without byte-order mark finds nothing", utf16le(u"[S]\r\nk=v\r\n"_s, false), u"S"_s,
           u"k"_s, u"dflt"_s, 2048, 4, u"dflt\0"_s)
        .windowsUnknown();
    getRow("NUL ends a line's text", "[S]\r\nk=ab\0cd\r\nn=1\r\n"_ba, u"S"_s, u"k"_s, Null, 2048, 2,
           u"ab\0"_s)
        .windowsUnknown();
    getRow("odd last byte of a UTF-16 file", utf16le(u"[S]\r\nk=v\r\n"_s) + "A"_ba, u"S"_s, u"k"_s, Null,
           2048, 1, u"v\0"_s)
        .windowsUnknown();

    // Writes: new file, new sections and keys
    writeRow("new file", noFile, u"Neu"_s, u"Schluessel"_s, u""_s, true, "[Neu]\r\nSchluessel=\r\n"_ba);
    // The euro sign takes three bytes, E2 82 AC, in UTF-8 and the single byte 80 in the ANSI code
    // page. The umlauts take two bytes and one.
    writeRow("new file is UTF-8 without byte-order mark", noFile, u"Neu"_s, u"Schlüssel"_s,
             u"Wert äöüß€"_s, true, "[Neu]\r\nSchl\xC3\xBCssel=Wert \xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F\xE2\x82\xAC\r\n"_ba)
        .onWindowsLeaves("[Neu]\r\nSchl\xFCssel=Wert \xE4\xF6\xFC\xDF\x80\r\n"_ba);
    writeRow("new section appended", kWindow, u"Zuletzt"_s, u"Datei1"_s, u"b.pdf"_s, true,
             kWindow + "[Zuletzt]\r\nDatei1=b.pdf\r\n"_ba);
    // The break is added only because the last line has none; otherwise the new header would join
    // "junk" and not be read as one.
    writeRow("line break added before a new section", "junk"_ba, u"Sec"_s, u"k"_s, u"v"_s, true,
             "junk\r\n[Sec]\r\nk=v\r\n"_ba);
    writeRow("line break added before a new key", "[A]\r\nx=1"_ba, u"A"_s, u"new"_s, u"n"_s, true,
             "[A]\r\nx=1\r\nnew=n\r\n"_ba);
    // Comment lines belong to the section above them, so the new key goes behind "; c" and
    // directly before the next header.
    writeRow("new key after the section's comments", "[D]\r\nk=9\r\nk=2\r\n; c\r\n[d]\r\nk=3\r\n"_ba,
             u"D"_s, u"j"_s, u"5"_s, true, "[D]\r\nk=9\r\nk=2\r\n; c\r\nj=5\r\n[d]\r\nk=3\r\n"_ba)
        .windowsUnknown();
    // Unlike comments, blank lines at the end of a section stay behind the new key, so the gap
    // before [B] is kept.
    writeRow("new key before the blank lines ending its section", "[A]\r\nx=1\r\n\r\n[B]\r\n"_ba, u"A"_s,
             u"y"_s, u"2"_s, true, "[A]\r\nx=1\r\ny=2\r\n\r\n[B]\r\n"_ba)
        .windowsUnknown().underWineLeaves(kWineRewrite, "[A]\r\nx=1\r\ny=2\r\n[B]\r\n"_ba);
    writeRow("new key goes to the first duplicate section", kDuplicates, u"d"_s, u"j"_s, u"5"_s, true,
             "[D]\r\nk=1\r\nk=2\r\n; c\r\nj=5\r\n[d]\r\nk=3\r\nj=4\r\n"_ba)
        .windowsUnknown();
    // Starts from an empty file, not from none. The blanks around the value are stored, although a
    // read trims them unless quotes protect them.
    writeRow("names trimmed, value written as given", ""_ba, u" W "_s, u" padded "_s, u" val "_s, true,
             "[W]\r\npadded= val \r\n"_ba)
        .windowsUnknown().underWineLeaves(kWineTrimWrite, "[W ]\r\npadded =val \r\n"_ba);
    writeRow("empty section name writes a [] header", "vorher=1\r\n"_ba, u""_s, u"k"_s, u"v"_s, true,
             "vorher=1\r\n[]\r\nk=v\r\n"_ba)
        .underWineLeaves(kWineEmptySection, "vorher=1\r\nk=v\r\n"_ba);
    // Without "=" the line is no key, as the matching read shows, so the name counts as new and
    // gets a line of its own.
    writeRow("line without equals sign left as it is", "[s]\r\nnoeq\r\n"_ba, u"s"_s, u"noeq"_s, u"now"_s,
             true, "[s]\r\nnoeq\r\nnoeq=now\r\n"_ba)
        .windowsUnknown().underWineLeaves(kWineNoEqualsLine, "[s]\r\nnoeq=now\r\n"_ba);

    // Writes: changing values
    writeRow("existing key keeps its spelling and spacing", "[W]\r\n  KEY = 1  \r\nz=0\n"_ba, u"w"_s,
             u"key"_s, u"2"_s, true, "[W]\r\n  KEY = 2\r\nz=0\n"_ba)
        .windowsUnknown().underWineLeaves(kWineRewrite, "[W]\r\nKEY=2\r\nz=0\r\n"_ba);
    // Our side replaces one line and copies the rest byte for byte, including odd spacing, blank
    // lines and lines that are no keys.
    writeRow("only the changed line changes",
             "; head comment\r\n\r\n[A]\r\n  x   =  1  \r\n; inner = comment\r\n\r\n\r\nnoeq line\r\ny=2\r\n\r\n[B]\r\nz=3\r\n\r\n"_ba,
             u"A"_s, u"y"_s, u"22"_s, true,
             "; head comment\r\n\r\n[A]\r\n  x   =  1  \r\n; inner = comment\r\n\r\n\r\nnoeq line\r\ny=22\r\n\r\n[B]\r\nz=3\r\n\r\n"_ba)
        .underWineLeaves(kWineRewrite, "; head comment\r\n[A]\r\nx=1\r\n; inner=comment\r\nnoeq line\r\ny=22\r\n[B]\r\nz=3\r\n"_ba);
    // The key is asked for as "K" but keeps the spelling of the file. The second k and the one in
    // [d] stay as they are.
    writeRow("write changes the first duplicate key", kDuplicates, u"D"_s, u"K"_s, u"9"_s, true,
             "[D]\r\nk=9\r\nk=2\r\n; c\r\n[d]\r\nk=3\r\nj=4\r\n"_ba)
        .windowsUnknown();
    // An empty value is stored as a key with nothing behind "="; only a null value would delete
    // the key.
    writeRow("empty value written as key=", "[W]\r\n"_ba, u"W"_s, u"e"_s, u""_s, true,
             "[W]\r\ne=\r\n"_ba);
    // No quotes are added or doubled, so what a later read makes of the value depends on what the
    // caller wrote.
    writeRow("value written as given", "[W]\r\n"_ba, u"W"_s, u"q"_s, u"\"a;b\" =#\t"_s, true,
             "[W]\r\nq=\"a;b\" =#\t\r\n"_ba);
    writeRow("NUL bytes elsewhere survive", "\0\x01junk\0\r\n[S]\r\nk=1\r\n"_ba, u"S"_s, u"k"_s, u"2"_s,
             true, "\0\x01junk\0\r\n[S]\r\nk=2\r\n"_ba)
        .underWineLeaves(kWineNul, "\r\n[S]\r\nk=2\r\n"_ba);
    // The added line ends in CRLF even in a file that uses LF throughout, so the result has mixed
    // line ends, which reads accept.
    writeRow("LF line ends of other lines kept", "[S]\nk=1\n"_ba, u"S"_s, u"n"_s, u"2"_s, true,
             "[S]\nk=1\nn=2\r\n"_ba)
        .underWineLeaves(kWineRewrite, "[S]\r\nk=1\r\nn=2\r\n"_ba);
    writeRow("key found without regard to case of umlauts", "[Württemberg]\r\nSchlüssel=1\r\n"_ba,
             u"WÜRTTEMBERG"_s, u"SCHLÜSSEL"_s, u"2"_s, true, "[Württemberg]\r\nSchlüssel=2\r\n"_ba)
        .windowsUnknown().onWindowsLeaves("[W\xFCrttemberg]\r\nSchl\xFCssel=2\r\n"_ba, "[W\xFCrttemberg]\r\nSchl\xFCssel=1\r\n"_ba).underWineLeaves(kWineCase, "[W\xFCrttemberg]\r\nSchl\xFCssel=1\r\n[W\xDCRTTEMBERG]\r\nSCHL\xDCSSEL=2\r\n"_ba);

    // Writes: deleting
    writeRow("delete key removes its line, header stays",
             "[Pfade]\r\nLetzte=a.pdf\r\n[Zuletzt]\r\nDatei1=b.pdf\r\n"_ba, u"Zuletzt"_s, u"Datei1"_s, Null,
             true, "[Pfade]\r\nLetzte=a.pdf\r\n[Zuletzt]\r\n"_ba);
    // Only one line goes, so k=2, hidden until now, becomes the value that the next read of k
    // returns.
    writeRow("delete removes the first duplicate key only", kDuplicates, u"D"_s, u"K"_s, Null, true,
             "[D]\r\nk=2\r\n; c\r\n[d]\r\nk=3\r\nj=4\r\n"_ba)
        .windowsUnknown();
    // The line goes without a break of its own, and the break that ended x=1 stays, so the file
    // ends cleanly after it.
    writeRow("delete the last line without line break", "[A]\r\nx=1\r\ny=2"_ba, u"A"_s, u"y"_s, Null,
             true, "[A]\r\nx=1\r\n"_ba);
    // The comment inside the section goes with it, and the next header is the first line to stay.
    // With a null key the value argument has no effect.
    writeRow("delete section up to the next header, value ignored",
             "[Fenster]\r\nBreite=800\r\n; Kommentar\r\n[Pfade]\r\nLetzte=a.pdf\r\n[Zuletzt]\r\n"_ba,
             u"fenster"_s, Null, u"egal"_s, true, "[Pfade]\r\nLetzte=a.pdf\r\n[Zuletzt]\r\n"_ba);
    writeRow("delete the only section leaves an empty file", "[S]\r\nk=v\r\n; c\r\n"_ba, u"s"_s, Null,
             Null, true, ""_ba);
    // Deleting something that is not there is a success and, on our side, still creates the file
    // with no bytes in it.
    writeRow("delete from a missing file leaves an empty file", noFile, u"S"_s, u"k"_s, Null, true,
             ""_ba)
        .underWineLeaves(kWineMissingDelete, std::nullopt);
    // A key needs a section, so the call fails before a file comes into being.
    writeRow("key without section fails", noFile, Null, u"k"_s, u"v"_s, false, noFile);
    // Three null arguments ask for nothing to be changed. The call returns false here although
    // nothing went wrong.
    writeRow("flush writes nothing", kv, Null, Null, Null, false, kv)
        .windowsUnknown();

    // Writes: encodings
    writeRow("UTF-16LE file stays UTF-16LE", utf16le(u"[S]\r\nk=ä\r\n"_s), u"S"_s, u"n"_s, u"☺"_s, true,
             utf16le(u"[S]\r\nk=ä\r\nn=☺\r\n"_s));
    // The two bytes alone settle the encoding of everything written later, which gives callers a
    // way to get a UTF-16 file.
    writeRow("byte-order mark alone makes the file UTF-16LE", "\xFF\xFE"_ba, u"S"_s, u"k"_s, u"ä"_s, true,
             utf16le(u"[S]\r\nk=ä\r\n"_s));
    // The last byte is half a character and cannot be a line. New text goes before it, so the
    // units ahead of it stay aligned in pairs.
    writeRow("odd last byte of a UTF-16 file stays last", utf16le(u"[S]\r\n"_s) + "A"_ba, u"S"_s, u"k"_s,
             u"v"_s, true, utf16le(u"[S]\r\nk=v\r\n"_s) + "A"_ba)
        .windowsUnknown().underWineLeaves("Wine reads an odd last byte of a UTF-16 file as one more character and writes it as a line", utf16le(u"[S]\r\nA\r\nk=v\r\n"_s));
    // The existing line keeps its old bytes while the new one is UTF-8, so our side leaves a file
    // with both encodings in it rather than change lines it was not asked to touch.
    writeRow("code page 1252 bytes kept on rewrite", "[S]\r\nalt=\xE4\x80\r\n"_ba, u"S"_s, u"neu"_s,
             u"ü"_s, true, "[S]\r\nalt=\xE4\x80\r\nneu=\xC3\xBC\r\n"_ba)
        .onWindowsLeaves("[S]\r\nalt=\xE4\x80\r\nneu=\xFC\r\n"_ba);
    // The name is decoded for the comparison only; its bytes in the file stay. The literal is
    // split after \xDF because the following "e" would be read as another hex digit.
    writeRow("key spelled in code page 1252 keeps its bytes", "[S]\r\nGr\xF6\xDF" "e=1\r\n"_ba, u"S"_s,
             u"GRÖßE"_s, u"2"_s, true, "[S]\r\nGr\xF6\xDF" "e=2\r\n"_ba)
        .windowsUnknown().underWineLeaves(kWineCase, "[S]\r\nGr\xF6\xDF" "e=1\r\nGR\xD6\xDF" "E=2\r\n"_ba);
    // Since the first header is hidden by the mark, the section counts as new and is appended with
    // its key, and the old lines stay unchanged.
    writeRow("UTF-8 byte-order mark stays, its first-line header is not found",
             "\xEF\xBB\xBF[S]\r\nk=1\r\n"_ba, u"S"_s, u"k"_s, u"2"_s, true,
             "\xEF\xBB\xBF[S]\r\nk=1\r\n[S]\r\nk=2\r\n"_ba)
        .underWineLeaves(kWineUtf8Bom, "\xEF\xBB\xBF[S]\r\nk=2\r\n"_ba);

    // Writes refused because they would not read back as written
    const std::string w = "[W]\r\nk=1\r\n"_ba;
    // The second half would become a line of its own when the file is read again.
    writeRow("line break in a value refused", w, u"W"_s, u"nl"_s, u"line1\r\nline2"_s, false, w);
    writeRow("line break in a section refused", w, u"W\n[X"_s, u"k"_s, u"v"_s, false, w);
    // The line would be "eqkey=x=v", which reads back as the key "eqkey" with the value "x=v".
    writeRow("equals sign in a key refused", w, u"W"_s, u"eqkey=x"_s, u"v"_s, false, w);
    // Names are trimmed, so the blank in front does not help: the line would start with a
    // semicolon.
    writeRow("key reading as a comment refused", w, u"W"_s, u" ;k"_s, u"v"_s, false, w);
    // Neither argument is a header alone, but the line "[X=]" is one, so the check has to look at
    // key and value together.
    writeRow("key reading as a header refused", w, u"W"_s, u"[X"_s, u"]"_s, false, w);
    // "[x=v" has no closing bracket, so it reads as a key and nothing speaks against writing it.
    writeRow("key starting with [ but no ] written", w, u"W"_s, u"[x"_s, u"v"_s, true,
             w + "[x=v\r\n"_ba);
}

// A row's expected outcome here, or nothing when it cannot be checked here.
std::optional<Outcome> expectedHere(const Row& aRow)
{
    // Asked first, because a Wine answer applies even where the row also has one for Windows or
    // none that is known.
    if (testsupport::runningUnderWine() && aRow.wine) {
        MESSAGE("expected to differ under Wine: " << std::string(aRow.wineReason));
        return aRow.wine;
    }
    // Must come before the two returns below, or real Windows would be held to an answer that
    // nobody has confirmed.
    if (kWindows && !aRow.windowsKnown && !testsupport::runningUnderWine())
        return std::nullopt;
    if (kWindows && aRow.windows)
        return aRow.windows;
    // Reached on POSIX systems, and on Windows or Wine wherever the row names no difference.
    return aRow.ours;
}

void runRow(const Row& aRow)
{
    const auto expected = expectedHere(aRow);
    if (!expected) {
        MESSAGE("not checked: only Wine's answer is known");
        return;
    }
    // Each row gets a folder of its own, so nothing that one call leaves behind can reach the
    // next.
    TempDir dir;
    const std::u16string path = dir.file(u"p.ini");
    const auto& before = aRow.beforeHere();
    if (before)
        REQUIRE(writeBytes(path, *before));

    if (aRow.op == Get) {
        // Eight guard cells lie behind the larger of the stated size and the expected answer, so a
        // write past the end lands in the test's own memory and is seen, not lost.
        std::vector<char16_t> buf(std::max<std::size_t>(aRow.size, expected->cells.size()) + 8, kFill);
        // The call is told the row's size, not the real one, which is larger by the guard cells.
        const auto n = platform::GetPrivateProfileStringW(arg(aRow.section), arg(aRow.key), arg(aRow.text),
                                                          buf.data(), std::uint32_t(aRow.size), path.c_str());
        CHECK(int(n) == expected->ret);
        CHECK(std::u16string(buf.data(), expected->cells.size()) == expected->cells);
        // Tells whether a cell from aFrom on has lost its fill; the min keeps the start inside the
        // buffer.
        auto touched = [&](std::size_t aFrom) {
            return std::any_of(buf.begin() + std::ptrdiff_t(std::min(aFrom, buf.size())), buf.end(),
                               [](char16_t c) { return c != kFill; });
        };
        // Never a cell beyond the buffer's size. Our own functions also leave the cells after the
        // answer as they were; Wine uses them as scratch space, which the Windows contract allows.
        CHECK_MESSAGE(!touched(std::max<std::size_t>(aRow.size, expected->cells.size())), "a cell beyond the buffer was written");
        if (!kWindows)
            CHECK_MESSAGE(!touched(expected->cells.size()), "a cell after the expected ones was written");
    } else {
        CHECK(int(put(path, aRow.section, aRow.key, aRow.text)) == expected->ret);
    }

    // Both sides go through shown, so a difference in line ends or encoding is readable, and a
    // file that is not there differs from an empty one.
    CHECK(shown(readBytes(path)) == shown(expected->after));
    // A read creates nothing; a write leaves nothing behind but, here, the writers' lock file.
    std::set<std::string> others;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        others.insert(entry.path().filename().string());
    others.erase("p.ini");
    // Only for writes on our side: a lock file left by a read, or by the system's functions, still
    // fails the row.
    if (aRow.op == Write && !kWindows)
        others.erase("p.ini.lock");
    CHECK(others.empty());
}

} // namespace

TEST_CASE("the profile-file functions, call by call")
{
    // The rows must be in the table before the loop starts; adding some during it could move the
    // ones being visited.
    fillTable();
    for (const Row& row : table()) {
        INFO(std::string(row.name));
        runRow(row);
    }
}

TEST_CASE("names compared without regard to case")
{
    struct Row {
        const char* name;
        std::u16string inFile, asked;
        bool found;
    };
    // Folding goes letter by letter: ẞ matches ß and ς matches Σ, but no accent is dropped and no
    // letter becomes two, as the last two rows show.
    const Row rows[] = {
        {"umlauts", u"Württemberg", u"WÜRTTEMBERG", true},
        {"sharp s with upper-case letters", u"Größe", u"GRÖßE", true},
        {"capital sharp s", u"STRAẞE", u"straße", true},
        {"Latin Extended-A", u"Łódź", u"ŁÓDŹ", true},
        {"Greek accents and final sigma", u"Ωμέγας", u"ΩΜΈΓΑΣ", true},
        {"Cyrillic", u"Ёлка", u"ёЛКА", true},
        {"umlaut is not its base letter", u"Bär", u"BAR", false},
        {"sharp s is not ss", u"Straße", u"STRASSE", false},
    };
    for (const Row& row : rows) {
        INFO(std::string(row.name));
        // A copy, because under Wine the expected answer changes; rows that expect no match stay
        // as they are.
        bool found = row.found;
        if (kWindows) {
            // Windows folds case by its own tables, which are not documented for these letters.
            if (!testsupport::runningUnderWine()) {
                MESSAGE("not checked: only Wine's answer is known");
                continue;
            }
            if (found) {
                MESSAGE("expected to differ under Wine: " << std::string(kWineCase));
                found = false;
            }
        }
        TempDir dir;
        const std::u16string path = dir.file(u"p.ini");
        // Windows reads a file without a byte-order mark in its ANSI code page, which holds few of
        // these letters: there the file is UTF-16LE.
        const std::u16string text = u"[" + row.inFile + u"]\r\n" + row.inFile + u"=1\r\n";
        REQUIRE(writeBytes(path, kWindows ? utf16le(text) : utf8(text)));
        // The same name serves as section and key, so a match needs both comparisons to work.
        CHECK(getValue(path, row.asked, row.asked) == (found ? u"1"_s : u"<fehlt>"_s));
        // The list gives the name as the file spells it, not as it was asked for.
        CHECK(getList(path, row.asked) == (found ? std::vector<std::u16string>{row.inFile} : std::vector<std::u16string>{}));
    }
}

TEST_CASE("values written and read back")
{
    struct Row {
        const char* name;
        bool utf16;
        std::u16string value, readBack;
        // True also for the UTF-16 row, whose file does not use the ANSI code page at all. False
        // makes the test skip the row on Windows.
        bool inAnsi; // Windows' ANSI code page holds every character
    };
    const Row rows[] = {
        {"character beyond the BMP, UTF-8 file", false, u"a😀b", u"a😀b", false},
        {"character beyond the BMP, UTF-16 file", true, u"a😀b", u"a😀b", true},
        {"65000 characters", false, std::u16string(65000, u'ö'), std::u16string(65000, u'ö'), true},
        {"quotes keep blanks", false, u"\" x \"", u" x ", true},
        {"inner quotes stay", false, u"a=\"b\"", u"a=\"b\"", true},
    };
    for (const Row& row : rows) {
        INFO(std::string(row.name));
        if (kWindows && !row.inAnsi) {
            MESSAGE("not checked: a new Windows file is in the ANSI code page, which cannot hold the value");
            continue;
        }
        TempDir dir;
        const std::u16string path = dir.file(u"p.ini");
        // A file holding only the mark makes the writes below use UTF-16LE; without it the first
        // write creates the file.
        if (row.utf16)
            REQUIRE(writeBytes(path, "\xFF\xFE"_ba));
        REQUIRE(put(path, u"S"_s, u"k"_s, row.value));
        // A later write rewrites the file around the stored line.
        REQUIRE(put(path, u"S"_s, u"danach"_s, u"1"_s));
        CHECK(getValue(path, u"S"_s, u"k"_s) == row.readBack);
        // Searching backwards from position 0 can match only at the very start, so the result is 0
        // or npos: a test for the prefix.
        CHECK(readBytes(path).value_or("").rfind("\xFF\xFE", 0) == (row.utf16 ? 0 : std::string::npos));
    }
}

TEST_CASE("a write that changes nothing leaves the file alone")
{
    struct Row {
        const char* name;
        Text section, key, value;
    };
    const Row rows[] = {
        {"same value", u"S"_s, u"K"_s, u"v"_s},
        {"same value, names in other case", u"s"_s, u"k"_s, u"v"_s},
        {"delete a missing key", u"S"_s, u"x"_s, Null},
        {"delete a key of a missing section", u"T"_s, u"k"_s, Null},
        {"delete a missing section", u"T"_s, Null, Null},
    };
    // The blanks show a rewrite. Storing "v" again would leave "  K = v", so the write has to
    // compare with the trimmed value and then stop.
    const std::string before = "[S]\r\n  K =  v  \r\n"_ba;
    for (const Row& row : rows) {
        INFO(std::string(row.name));
        TempDir dir;
        const std::u16string path = dir.file(u"p.ini");
        REQUIRE(writeBytes(path, before));
        // A rewrite shows in the file's time, put far back, and with our own functions also in a
        // new file taking the name.
        REQUIRE(testsupport::setModifiedLocal(testsupport::fsPath(path), 2001, 2, 3, 4, 5, 6, 0));
        // Read back rather than computed, so the comparison uses the time exactly as the file
        // system stored it.
        const auto written = fs::last_write_time(testsupport::fsPath(path));
        const auto identity = testsupport::fileIdentity(testsupport::fsPath(path));
        REQUIRE(identity);
        // Nothing to do still counts as success, also when the key or section to delete is not
        // there.
        CHECK(put(path, row.section, row.key, row.value));
        CHECK(fs::last_write_time(testsupport::fsPath(path)) == written);
        CHECK(testsupport::fileIdentity(testsupport::fsPath(path)) == identity);
        CHECK(readBytes(path) == before);
    }
}

TEST_CASE("a failed write changes nothing")
{
    struct Row {
        const char* name;
        // Names the arrangement that the chain of conditions in the loop sets up; a name it does
        // not know is treated as "read-only".
        std::string layout;
        Text key, value;
        // What a read must answer afterwards: the old value where the file could be read all
        // along, otherwise the default.
        std::u16string readsAs;
    };
    std::vector<Row> rows = {
        {"missing folder: set", "missing folder", u"k"_s, u"neu"_s, u"dflt"},
        {"missing folder: delete key", "missing folder", u"k"_s, Null, u"dflt"},
        {"file in the folder's place: set", "file as folder", u"k"_s, u"neu"_s, u"dflt"},
        {"folder in the file's place: set", "folder as file", u"k"_s, u"neu"_s, u"dflt"},
        {"folder in the file's place: delete section", "folder as file", Null, Null, u"dflt"},
        {"read-only file: set", "read-only", u"k"_s, u"neu"_s, u"v"},
        {"read-only file: delete key", "read-only", u"k"_s, Null, u"v"},
        {"read-only file: delete section", "read-only", Null, Null, u"v"},
    };
#ifndef _WIN32
    rows.push_back({"FIFO in the file's place: set", "fifo as file", u"k"_s, u"neu"_s, u"dflt"});
#endif
    for (const Row& row : rows) {
        INFO(std::string(row.name));
        TempDir dir;
        std::u16string path;
        if (row.layout == "missing folder") {
            // The folder is not created here, and the call must not create it either, as the
            // snapshot shows.
            path = dir.file(u"fehlt/p.ini");
        } else if (row.layout == "file as folder") {
            // "ordner" is an ordinary file with valid content, so only its place in the path makes
            // the write fail.
            REQUIRE(writeBytes(dir.file(u"ordner"), "[S]\r\nk=v\r\n"_ba));
            path = dir.file(u"ordner/p.ini");
        } else if (row.layout == "folder as file") {
            path = dir.file(u"p.ini");
            REQUIRE(fs::create_directory(testsupport::fsPath(path)));
        } else if (row.layout == "fifo as file") {
            // Nobody writes into it: a reader that opened it blocking would hang here.
            path = dir.file(u"p.ini");
            REQUIRE(testsupport::makeFifo(testsupport::fsPath(path)));
        } else {
            path = dir.file(u"p.ini");
            REQUIRE(writeBytes(path, "[S]\r\nk=v\r\n"_ba));
            // The missing write bits refuse the write even to root, who may write such files anyway.
            fs::permissions(testsupport::fsPath(path), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
            // The system's functions refuse what the system refuses: Wine run by root opens a file
            // without write bits for writing, as root may.
            if (kWindows && std::ofstream(testsupport::fsPath(path), std::ios::app)) {
                MESSAGE("not checked: this program may write read-only files (Wine run by root)");
                continue;
            }
        }
        // Taken after the setup, so it holds just the arrangement. A lock file or a half-written
        // file left by the failed call would be an extra entry.
        const auto before = snapshot(dir.path());
        CHECK(!put(path, u"S"_s, row.key, row.value));
        CHECK(snapshot(dir.path()) == before);
        // The read runs on the same arrangement, so it too must cope with a folder or a FIFO in
        // the file's place and give an answer.
        CHECK(getValue(path, u"S"_s, u"k"_s, u"dflt"_s) == row.readsAs);
    }
}

#ifndef _WIN32

TEST_CASE("a write keeps the file's permissions")
{
    TempDir dir;
    const std::u16string path = dir.file(u"p.ini");
    REQUIRE(writeBytes(path, "[S]\r\nk=v\r\n"_ba));
    // Read and write for the owner, read for the group, nothing for others: 0640. A write that
    // puts a new file in place has to carry this over.
    const auto mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(testsupport::fsPath(path), mode);
    CHECK(put(path, u"S"_s, u"k"_s, u"neu"_s));
    CHECK(readBytes(path) == "[S]\r\nk=neu\r\n"_ba);
    CHECK(fs::status(testsupport::fsPath(path)).permissions() == mode);
}

TEST_CASE("a write follows a symbolic link")
{
    struct Row {
        const char* name;
        bool targetExists, relativeLink;
    };
    // In the last row the write creates the file at the far end of the link, so all three rows
    // expect the same bytes there.
    const Row rows[] = {{"absolute link", true, false}, {"relative link", true, true}, {"link to a missing file", false, true}};
    for (const Row& row : rows) {
        INFO(std::string(row.name));
        TempDir dir;
        fs::create_directory(dir.path() / "echt");
        const fs::path target = dir.path() / "echt" / "p.ini";
        const fs::path link = dir.path() / "p.ini";
        if (row.targetExists)
            REQUIRE(testsupport::writeBytes(target, "[S]\r\nk=v\r\n"_ba));
        // A relative target counts from the folder the link is in, not from the working directory,
        // so "echt/p.ini" leads to the same file as the absolute path.
        fs::create_symlink(row.relativeLink ? fs::path("echt/p.ini") : target, link);
        CHECK(put(link.u16string(), u"S"_s, u"k"_s, u"neu"_s));
        // Fails if the write replaced the link itself with a regular file, which would leave the
        // target with its old content.
        CHECK(fs::is_symlink(link));
        CHECK(testsupport::readBytes(target) == "[S]\r\nk=neu\r\n"_ba);
    }
}

namespace {

// A header of the two sections, or "name=value" as the writer writes them.
bool hasWrittenShape(const std::string& aLine)
{
    if (aLine == "[Alt]" || aLine == "[Neu]")
        return true;
    // True for a text that is not empty and holds only a-z, 0-9 and the extra characters given. A
    // NUL or a piece of another line does not pass.
    auto only = [](std::string_view aText, std::string_view aAllowed) {
        return !aText.empty() && std::all_of(aText.begin(), aText.end(), [&](char c) {
            return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || aAllowed.find(c) != std::string_view::npos;
        });
    };
    const auto eq = aLine.find('=');
    // Keys may hold "_", which ends the writers' prefixes; values may also hold the ":" behind the
    // repeated key.
    return eq != std::string::npos && only(std::string_view(aLine).substr(0, eq), "_")
           && only(std::string_view(aLine).substr(eq + 1), "_:");
}

std::u16string numbered(const std::string& aPrefix, int aNumber)
{
    char digits[16];
    // Must give the same digits as the format in profile_writer.cpp, which pads to six places: "a"
    // and 7 make a000007.
    std::snprintf(digits, sizeof digits, "%06d", aNumber);
    const std::string key = aPrefix + digits;
    return std::u16string(key.begin(), key.end());
}

} // namespace

// Two programs writing at once through our own functions, which lock the file against each other;
// Windows makes no such promise for its profile functions.
TEST_CASE("concurrent writers lose nothing")
{
    TempDir dir;
    const std::u16string path = dir.file(u"p.ini");
    const std::string file = testsupport::fsPath(path).string();
    const int count = 1000;
    // The values are "a000000:" padded with x to 12 characters. Different prefixes keep the keys
    // of the two programs apart, so each key has one writer.
    testsupport::ChildProcess a(PROFILE_WRITER, {file, "S", "a", std::to_string(count), "12"});
    testsupport::ChildProcess b(PROFILE_WRITER, {file, "S", "b", std::to_string(count), "12"});
    // The extra parentheses make one expression of it, since the macro cannot take && apart.
    REQUIRE((a.started() && b.started()));
    // Meanwhile a reader sees every write whole: the number of keys never goes down.
    const auto start = std::chrono::steady_clock::now();
    std::size_t seen = 0;
    while (a.running() || b.running()) {
        // The writers only add keys, so a smaller number than before would mean that the reader
        // met a file cut short or not there.
        const std::size_t now = getList(path, u"S"_s).size();
        REQUIRE_MESSAGE(now >= seen, "keys vanished for a reader while the writers ran");
        seen = now;
        a.wait(5);
        b.wait(5);
        REQUIRE_MESSAGE(std::chrono::steady_clock::now() - start < std::chrono::minutes(5), "the writers did not finish");
    }
    CHECK(a.exitCode() == 0);
    CHECK(b.exitCode() == 0);

    const auto keys = getList(path, u"S"_s);
    // The number alone would miss a wrong name, and the set below alone would miss a key listed
    // twice; together they prove that each write arrived exactly once.
    CHECK(keys.size() == std::size_t(2 * count));
    std::set<std::u16string> expected;
    for (int i = 0; i < count; ++i) {
        expected.insert(numbered("a", i));
        expected.insert(numbered("b", i));
    }
    CHECK(std::set<std::u16string>(keys.begin(), keys.end()) == expected);
    for (const auto& k : keys)
        CHECK(getValue(path, u"S"_s, k).substr(0, k.size() + 1) == k + u':');
}

TEST_CASE("a killed writer leaves the file whole")
{
    TempDir dir;
    const std::u16string path = dir.file(u"p.ini");
    const std::string file = testsupport::fsPath(path).string();
    // A large file, so that a write takes long enough to be interrupted inside.
    std::string initial = "[Alt]\r\n";
    const int oldKeys = 1000;
    // The value repeats its key before the padding, so a value that ended up under another key
    // would be noticed.
    auto oldValue = [](int i) { return "alt" + std::to_string(i) + ":" + std::string(200, 'y'); };
    for (int i = 0; i < oldKeys; ++i)
        initial += "alt" + std::to_string(i) + "=" + oldValue(i) + "\r\n";
    // The empty section stands last, so the writers' keys are added behind the old ones.
    initial += "[Neu]\r\n";
    REQUIRE(writeBytes(path, initial));

    // Seeded anew in each run, so over many runs the kill falls at different points of a write.
    std::mt19937 random(std::random_device{}());
    for (int round = 0; round < 4; ++round) {
        // A prefix per round, because the keys of earlier rounds stay in the file and would
        // otherwise hide whether this writer has begun.
        const std::string prefix = "r" + std::to_string(round) + "_";
        testsupport::ChildProcess writer(PROFILE_WRITER, {file, "Neu", prefix, "1000000", "200"});
        REQUIRE(writer.started());
        const std::u16string firstKey = numbered(prefix, 0);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Waits for the first key, so that the writer is known to be at work when it is killed;
        // the deadline keeps a writer that never starts from hanging the test.
        while (getValue(path, u"Neu"_s, firstKey) == u"<fehlt>" && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        REQUIRE(getValue(path, u"Neu"_s, firstKey) != u"<fehlt>");
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(5, 59)(random)));
        writer.kill(); // SIGKILL
        REQUIRE(writer.wait(10000));
        CHECK(!writer.exitCode()); // killed, not ended

        // The file is whole: it ends with a line break and every line has the shape a write gives it.
        const std::string bytes = readBytes(path).value_or("");
        // Needed before the next line, where size() - 2 would wrap around for a shorter file.
        REQUIRE(bytes.size() >= 2);
        CHECK(bytes.compare(bytes.size() - 2, 2, "\r\n") == 0);
        std::size_t start = 0;
        // After each round of the loop start lies just behind a line break, so at the end it marks
        // the first byte that no break follows.
        for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
            const std::string line = bytes.substr(start, end - start);
            INFO(line);
            CHECK(hasWrittenShape(line));
        }
        // Nothing may stand behind the last line break.
        CHECK(start == bytes.size());
        // Every key that was there before is still there.
        CHECK(getList(path, u"Alt"_s).size() == std::size_t(oldKeys));
        // A sample of 11 keys, 0 to 970, since each check reads the whole value anew from a large
        // file.
        for (int i = 0; i < oldKeys; i += 97) {
            const std::string key = "alt" + std::to_string(i);
            const std::string value = oldValue(i);
            CHECK(getValue(path, u"Alt"_s, std::u16string(key.begin(), key.end())) == std::u16string(value.begin(), value.end()));
        }
        // This round's keys are the writer's first m keys, without a gap.
        std::vector<std::u16string> neu;
        for (const auto& k : getList(path, u"Neu"_s)) {
            if (k.rfind(std::u16string(prefix.begin(), prefix.end()), 0) == 0)
                neu.push_back(k);
        }
        // The loop below would pass without a single check if the list were empty.
        CHECK(!neu.empty());
        // The writer stores its keys in rising order and each is added at the end, so key i must
        // stand at place i; a lost write would shift the ones after it.
        for (std::size_t i = 0; i < neu.size(); ++i) {
            const std::u16string k = numbered(prefix, int(i));
            CHECK(neu[i] == k);
            CHECK(getValue(path, u"Neu"_s, k).rfind(k + u':', 0) == 0);
        }
    }
    // The next write clears away what the killed writers left behind.
    CHECK(put(path, u"Neu"_s, u"zuletzt"_s, u"1"_s));
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        names.insert(entry.path().filename().string());
    // Exactly these two: a file that a killed writer had begun must be gone, while the lock file
    // stays.
    CHECK(names == std::set<std::string>{"p.ini", "p.ini.lock"});
}

#endif
