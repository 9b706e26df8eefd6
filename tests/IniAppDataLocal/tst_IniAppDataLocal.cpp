// The settings store against real files below a roaming folder of the test's own: on POSIX systems
// a temporary folder named by XDG_CONFIG_HOME; on Windows the user's roaming folder, which is the
// test's own only in Wine's folder of the test build (elsewhere the store's cases are skipped).
#include "platform/Paths.h"
#include "settings/FormatSettings.h"
#include "settings/IniAppDataLocal.h"
#include "settings/SettingsKeys.h"
#include "tests/support/TestSupport.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// In text this is {6B29FC40-CA47-1067-B31D-00DD010662DA}: the first two of the eight bytes make
// the fourth group, the other six the last. It has letters among its digits, so the upper and
// lower case rows really differ.
const TGUID SampleGuid{0x6B29FC40, 0xCA47, 0x1067, {0xB3, 0x1D, 0x00, 0xDD, 0x01, 0x06, 0x62, 0xDA}};

#ifdef _WIN32
// Decides whether the suite runs at all: the Store class deletes the maker's folder below the
// roaming folder, which must not happen to a user's real settings.
const bool kStoreFolderIsOurs = testsupport::runningUnderWine();
#else
const bool kStoreFolderIsOurs = true;
#endif

std::string utf8(const std::u16string& aText)
{
    return platform::Utf16ToUtf8(aText);
}

// A roaming folder without the maker's folder in it, and the regional formats as they were, for one
// case; the maker's folder is removed again at the end.
class Store {
public:
    Store()
#ifndef _WIN32
        : m_env("XDG_CONFIG_HOME", m_root.path().c_str())
#endif
    {
        // FormatSettings() is shared by the whole program, so it is copied before a case changes
        // it and put back in the destructor.
        m_savedFormat = FormatSettings();
        std::error_code error;
        // Needed where the roaming folder outlives a run: files left by a broken run would
        // otherwise be read as settings. A folder that isn't there is no error.
        fs::remove_all(root() / "Vexlo Software", error);
    }
    // Cases declare the Store before their TAppDataLocalIni, so the settings object is destroyed,
    // and flushed, before the folder is removed here.
    ~Store()
    {
        FormatSettings() = m_savedFormat;
        std::error_code error;
        // The overload with an error code is used because an exception must not leave a
        // destructor.
        fs::remove_all(root() / "Vexlo Software", error);
    }
    // A copy would restore the formats and delete the folder a second time, perhaps in the middle
    // of a case.
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    fs::path root() const
    {
#ifdef _WIN32
        return testsupport::fsPath(platform::RoamingAppDataPath());
#else
        return m_root.path();
#endif
    }
    fs::path homePath() const { return root() / "Vexlo Software" / "Kalvung"; }
    fs::path iniPath() const { return homePath() / "user_settings.ini"; }

    // Lays down a file with exactly these bytes, creating the folder first. Cases call it before
    // they open the settings object, which then finds an existing file.
    bool writeRaw(const std::string& aContent) const
    {
        fs::create_directories(homePath());
        return testsupport::writeBytes(iniPath(), aContent);
    }
    // A missing file reads as an empty string, so a case that cares about the difference asks
    // fs::exists instead.
    std::string readRaw() const { return testsupport::readBytes(iniPath()).value_or(std::string()); }
    // The file's text as UTF-8 whatever its encoding: a new file is UTF-16LE on Windows.
    std::string readText() const
    {
        const std::string bytes = readRaw();
        // Only the mark FF FE leads to decoding; other content is returned byte for byte.
        if (bytes.size() < 2 || bytes.compare(0, 2, "\xFF\xFE") != 0)
            return bytes;
        std::u16string text;
        // Starts behind the mark and joins two bytes, the low one first: F6 00 becomes 0x00F6,
        // "ö". Without the casts to unsigned char, F6 would be widened as a negative number and
        // spoil the high byte. An odd byte at the end is ignored.
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
            text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i])
                                          | static_cast<unsigned char>(bytes[i + 1]) << 8);
        return utf8(text);
    }

private:
    // Must be declared before m_env, whose initialiser uses its path. On destruction the order is
    // reversed: the variable gets its old value back before the temporary folder goes.
    testsupport::TempDir m_root;
#ifndef _WIN32
    testsupport::ScopedEnv m_env;
#endif
    TFormatSettings m_savedFormat;
};

bool contains(const std::string& aText, const std::string& aPart)
{
    return aText.find(aPart) != std::string::npos;
}

// Gathers the paths of files and folders at all depths. A set is sorted, so two listings compare
// equal whatever order the file system returns; contents are not compared.
std::set<fs::path> listing(const fs::path& aRoot)
{
    std::set<fs::path> entries;
    for (const auto& entry : fs::recursive_directory_iterator(aRoot))
        entries.insert(entry.path());
    return entries;
}

} // namespace

// With skip(true) doctest leaves out the whole suite, so no Store is ever built where the folder
// is not the test's own.
TEST_SUITE("settings store" * doctest::skip(!kStoreFolderIsOurs))
{

TEST_CASE("the first run creates the folder and no file")
{
    Store s;
    // Checks the starting point, so that the folder found further down is known to come from the
    // constructor of the settings object.
    CHECK(!fs::exists(s.root() / "Vexlo Software"));
    {
        // Lives in an inner block so that its destructor has run before the last check looks for
        // the file.
        TAppDataLocalIni ini;
        CHECK(testsupport::fsPath(ini.getHomePath()) == s.homePath());
        CHECK(testsupport::fsPath(ini.FileName()) == s.iniPath());
        CHECK(fs::is_directory(s.homePath()));
        CHECK(!fs::exists(s.iniPath()));

        // With no file to read, these reads return the defaults held in the keys table.
        CHECK(SettingsKeys::Read(ini, SettingsKeys::WindowMode) == 2);
        CHECK(SettingsKeys::Read(ini, SettingsKeys::WindowHeight) == 1000);
        CHECK(SettingsKeys::Read(ini, SettingsKeys::WindowWidth) == 900);
        CHECK(SettingsKeys::Read(ini, SettingsKeys::Aufruf) == 2);
        CHECK(SettingsKeys::Read(ini, SettingsKeys::Pfad) == u"");
        // The same key as in the line above, but read directly: here the caller's default counts,
        // not the table's.
        CHECK(ini.ReadString(u"Einstellungen", u"Pfad", u"vorgabe") == u"vorgabe");
        CHECK(ini.ReadFloat(u"X", u"f", 2.5) == 2.5);
        CHECK(ini.ReadDateTime(u"X", u"d") == 0.0);
        // A missing GUID reads as all zeros and does not raise the conversion error that a
        // malformed one does.
        CHECK(ini.ReadGuid(u"X", u"g") == TGUID{});
        CHECK(ini.ReadBool(u"X", u"b", true) == true);
    }
    // Neither the reads nor the flush at the end create the file.
    CHECK(!fs::exists(s.iniPath()));
}

TEST_CASE("an existing folder is left untouched")
{
    Store s;
    // The value 0 differs from the default 2, so reading 0 proves that the file was used.
    REQUIRE(s.writeRaw("[StyleWindow]\r\nWindowMode=0\r\n"));
    const auto before = listing(s.root());
    const std::string content = s.readRaw();
    // Two rounds, so that opening and closing the store on a file it has already handled is
    // covered as well.
    for (int run = 0; run < 2; ++run) {
        TAppDataLocalIni ini;
        CHECK(SettingsKeys::Read(ini, SettingsKeys::WindowMode) == 0);
    }
    CHECK(listing(s.root()) == before);
    CHECK(s.readRaw() == content);
}

#ifndef _WIN32
TEST_CASE("the folder is joined without a doubled separator")
{
    Store s;
    // Overrides the variable set by the Store and is undone before it, as it is declared later.
    testsupport::ScopedEnv env("XDG_CONFIG_HOME", (s.root().string() + "/").c_str());
    TAppDataLocalIni ini;
    CHECK(testsupport::fsPath(ini.getHomePath()) == s.homePath());
    // Compared as text on purpose: fs::path treats "a//b" and "a/b" as equal, so the check above
    // would not notice a doubled separator.
    CHECK(utf8(ini.getHomePath()) == s.homePath().string());
}

TEST_CASE("a missing roaming folder is created")
{
    Store s;
    // Two levels are missing here, so creating just the last folder would not be enough.
    const fs::path roaming = s.root() / "neu" / "konfig";
    testsupport::ScopedEnv env("XDG_CONFIG_HOME", roaming.c_str());
    TAppDataLocalIni ini;
    CHECK(utf8(ini.getHomePath()) == (roaming / "Vexlo Software" / "Kalvung").string());
    CHECK(fs::is_directory(roaming / "Vexlo Software" / "Kalvung"));
    // The folder exists from construction on; the file appears with this first write.
    ini.WriteInt(u"StyleWindow", u"WindowMode", 0);
    CHECK(fs::is_regular_file(roaming / "Vexlo Software" / "Kalvung" / "user_settings.ini"));
}
#endif

TEST_CASE("the keys table names the file's entries")
{
    const char* expected[] = {"[StyleWindow]\r\nWindowMode=7\r\n",       "[StyleWindow]\r\nWindowHeight=7\r\n",
                              "[StyleWindow]\r\nWindowWidth=7\r\n",      "[Einstellungen]\r\nAufruf=7\r\n",
                              "[StyleWindow]\r\nRibbonMinimized=7\r\n",  "[Einstellungen]\r\nFarbschema=7\r\n",
                              "[Einstellungen]\r\nSeitenDunkel=7\r\n"};
    // A key added to the table without a row here stops the build. Rows and table are paired by
    // index, so their order must match too.
    static_assert(std::size(expected) == SettingsKeys::IntSettings.size());
    for (std::size_t index = 0; index < std::size(expected); ++index) {
        INFO(expected[index]);
        // A new Store per row keeps the file down to the one entry under test.
        Store s;
        TAppDataLocalIni ini;
        const auto& setting = SettingsKeys::IntSettings.at(index);
        SettingsKeys::Write(ini, setting, 7);
        // The file is read while the settings object is still open, so this also shows that a
        // write reaches the disk at once.
        CHECK(s.readText() == expected[index]);
        CHECK(SettingsKeys::Read(ini, setting) == 7);

        // The text key goes to its own section beside it.
        SettingsKeys::Write(ini, SettingsKeys::Pfad, u"/opt/betrachter/bin/zeige");
        CHECK(contains(s.readText(), "[Einstellungen]\r\n"));
        CHECK(contains(s.readText(), "Pfad=/opt/betrachter/bin/zeige\r\n"));
        CHECK(SettingsKeys::Read(ini, SettingsKeys::Pfad) == u"/opt/betrachter/bin/zeige");
    }
}

TEST_CASE("integers read")
{
    struct Row {
        const char* name;
        // Written as a line of its own below the section heading; empty gives just a blank line.
        std::string line; // empty: the key is missing
        // Where this is 2, the text was missing or rejected and the default came back. Hexadecimal
        // input may use the full 32 bits: 0xFFFFFFFF has all of them set and reads as -1, while
        // 0x100000000 needs a 33rd and is rejected. Decimal input stops at the signed limits, so
        // 2147483648 is rejected.
        int expected;     // default is 2
    };
    const Row rows[] = {
        {"missing", "", 2},
        {"empty", "Aufruf=", 2},
        {"decimal", "Aufruf=258", 258},
        {"negative", "Aufruf=-17", -17},
        {"plus sign", "Aufruf=+5", 5},
        {"hex 0x1", "Aufruf=0x1", 1},
        {"hex upper prefix", "Aufruf=0X1f", 31},
        {"hex wraps to signed", "Aufruf=0xFFFFFFFF", -1},
        {"hex too large", "Aufruf=0x100000000", 2},
        {"prefix alone", "Aufruf=0x", 2},
        {"hex digit after digits", "Aufruf=1x", 2},
        {"hex without prefix", "Aufruf=1F", 2},
        {"dollar hex", "Aufruf=$10", 2},
        {"word", "Aufruf=zwei", 2},
        {"fraction", "Aufruf=1.5", 2},
        {"sign alone", "Aufruf=-", 2},
        {"largest", "Aufruf=2147483647", 2147483647},
        {"smallest", "Aufruf=-2147483648", int(-2147483647 - 1)},
        {"overflow", "Aufruf=2147483648", 2},
        {"blanks trimmed by the file format", "Aufruf =  0 ", 0},
    };
    for (const Row& row : rows) {
        INFO(std::string(row.name));
        Store s;
        REQUIRE(s.writeRaw("[Einstellungen]\r\n" + row.line + "\r\n"));
        TAppDataLocalIni ini;
        CHECK(ini.ReadInt(u"Einstellungen", u"Aufruf", 2) == row.expected);
    }
}

TEST_CASE("booleans read")
{
    struct Row {
        std::string value;
        bool defaultValue;
        bool expected;
    };
    // The value is read as an integer and anything but 0 is true, so 7 and -1 are true and 0x0 is
    // false. Text that is no number gives the default, which is why "wahr" and the empty value
    // appear with both defaults.
    const Row rows[] = {
        {"1", false, true},    {"7", false, true},     {"-1", false, true},
        {"0", true, false},    {"0x0", true, false},   {"wahr", true, true},
        {"wahr", false, false}, {"", true, true},      {"", false, false},
    };
    for (const Row& row : rows) {
        INFO(row.value, " default ", row.defaultValue);
        Store s;
        REQUIRE(s.writeRaw("[S]\r\nb=" + row.value + "\r\n"));
        TAppDataLocalIni ini;
        CHECK(ini.ReadBool(u"S", u"b", row.defaultValue) == row.expected);
    }
}

TEST_CASE("the written forms")
{
    struct Row {
        const char* name;
        // Selects the case in the switch below that writes the value and reads it back.
        int kind;
        std::string line;
    };
    const Row rows[] = {
        {"int", 0, "k=-42"},
        {"bool true", 1, "k=1"},
        {"bool false", 2, "k=0"},
        {"guid, upper case", 3, "k={6B29FC40-CA47-1067-B31D-00DD010662DA}"},
        {"text with umlauts", 4, "k=Größe äöü"},
    };
    for (const Row& row : rows) {
        INFO(std::string(row.name));
        Store s;
        TAppDataLocalIni ini;
        switch (row.kind) {
        case 0:
            ini.WriteInt(u"S", u"k", -42);
            // The default passed to this and the following reads differs from the written value,
            // so a failed read cannot pass for a good one.
            CHECK(ini.ReadInt(u"S", u"k", 0) == -42);
            break;
        case 1:
            ini.WriteBool(u"S", u"k", true);
            CHECK(ini.ReadBool(u"S", u"k", false) == true);
            break;
        case 2:
            ini.WriteBool(u"S", u"k", false);
            CHECK(ini.ReadBool(u"S", u"k", true) == false);
            break;
        case 3:
            ini.WriteGuid(u"S", u"k", SampleGuid);
            CHECK(ini.ReadGuid(u"S", u"k") == SampleGuid);
            break;
        case 4:
            ini.WriteString(u"S", u"k", u"Größe äöü");
            CHECK(ini.ReadString(u"S", u"k", u"") == u"Größe äöü");
            break;
        }
        // Compares the whole file: one section, one entry, CR LF line ends and nothing else.
        CHECK(s.readText() == "[S]\r\n" + row.line + "\r\n");
    }
}

TEST_CASE("a long value is cut when read")
{
    Store s;
    TAppDataLocalIni ini;
    std::u16string value;
    // Running through the alphabet makes neighbouring characters differ, so a cut one place off
    // shows up in the comparison.
    for (int i = 0; i < 3000; ++i)
        value += static_cast<char16_t>(u'a' + i % 26);
    ini.WriteString(u"Einstellungen", u"Pfad", value);
    CHECK(contains(s.readText(), utf8(value))); // stored whole
    // A read returns at most 2047 characters; the other 953 remain in the file but do not come
    // back.
    CHECK(ini.ReadString(u"Einstellungen", u"Pfad", u"") == value.substr(0, 2047));
    // The longest value that survives a round trip whole, to pin the limit from the other side.
    const std::u16string exact = value.substr(0, 2047);
    ini.WriteString(u"Einstellungen", u"Pfad", exact);
    CHECK(ini.ReadString(u"Einstellungen", u"Pfad", u"") == exact);
}

TEST_CASE("GUIDs written and read back")
{
    Store s;
    TAppDataLocalIni ini;
    // Uses all sixteen hex digits, and has a zero group and a byte below 0x10 to show that leading
    // zeros are kept: 0x0000 is written "0000" and 0x01 "01".
    const TGUID all{0xFFFFFFFF, 0xFFFF, 0x0000, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};
    for (const TGUID& guid : {SampleGuid, all, TGUID{}}) {
        ini.WriteGuid(u"G", u"id", guid);
        CHECK(ini.ReadGuid(u"G", u"id") == guid);
    }
    CHECK(GUIDToString(all) == u"{FFFFFFFF-FFFF-0000-0123-456789ABCDEF}");
}

TEST_CASE("GUIDs read")
{
    struct Row {
        const char* name;
        std::string value;
        // False means that reading must raise EConvertError; expected is then not looked at. An
        // empty value counts as valid and reads as all zeros, unlike "{}".
        bool valid;
        TGUID expected;
    };
    const Row rows[] = {
        {"upper case", "{6B29FC40-CA47-1067-B31D-00DD010662DA}", true, SampleGuid},
        {"lower case", "{6b29fc40-ca47-1067-b31d-00dd010662da}", true, SampleGuid},
        {"empty", "", true, TGUID{}},
        {"braces only", "{}", false, TGUID{}},
        {"no braces", "6B29FC40-CA47-1067-B31D-00DD010662DA", false, TGUID{}},
        {"hyphen misplaced", "{6B29FC4-0CA47-1067-B31D-00DD010662DA}", false, TGUID{}},
        {"not hex", "{6B29FC40-CA47-1067-B31D-00DD010662DG}", false, TGUID{}},
        {"one digit more", "{6B29FC40-CA47-1067-B31D-00DD010662DA0}", false, TGUID{}},
        {"word", "kein", false, TGUID{}},
    };
    for (const Row& row : rows) {
        INFO(std::string(row.name));
        Store s;
        REQUIRE(s.writeRaw("[G]\r\nid=" + row.value + "\r\n"));
        TAppDataLocalIni ini;
        if (row.valid) {
            CHECK(ini.ReadGuid(u"G", u"id") == row.expected);
            continue;
        }
        // Stays empty if nothing is thrown, and an empty optional is unequal to any text, so a
        // missing exception fails the check below.
        std::optional<std::string> message;
        try {
            ini.ReadGuid(u"G", u"id");
        } catch (const EConvertError& error) {
            message = error.what();
        }
        // The message quotes the value just as it stands in the file.
        CHECK(message == "'" + row.value + "' ist kein gültiger GUID-Wert");
    }
}

TEST_CASE("the GUIDs of a section")
{
    Store s;
    const TGUID second{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    const TGUID third{0xDEADBEEF, 0, 0xFFFF, {}};
    // Only the keys matter: entries with the values 1, 0 and none at all are all listed. The key
    // in [Andere] must not turn up, the comment line is passed over, and a key in lower case is
    // accepted.
    REQUIRE(s.writeRaw("[Andere]\r\n{00000000-0000-0000-0000-000000000009}=1\r\n"
                       "[Liste]\r\n{6b29fc40-ca47-1067-b31d-00dd010662da}=1\r\n"
                       "{00000001-0002-0003-0405-060708090A0B}=0\r\n"
                       "; Kommentar\r\n"
                       "{DEADBEEF-0000-FFFF-0000-000000000000}=\r\n"));
    TAppDataLocalIni ini;
    // The caller owns the list; its order is that of the file.
    const std::unique_ptr<std::vector<TGUID>> list = ini.getSectionGuids(u"Liste");
    REQUIRE(list);
    REQUIRE(list->size() == std::size_t(3));
    CHECK(list->at(0) == SampleGuid);
    CHECK(list->at(1) == second);
    CHECK(list->at(2) == third);

    const auto absent = ini.getSectionGuids(u"Fehlt");
    // An absent section gives an empty list, not a null pointer, so callers need not tell the two
    // cases apart.
    REQUIRE(absent);
    CHECK(absent->empty());

    // A key written by GUID joins the list at its end.
    const TGUID added{0x12345678, 0x9ABC, 0xDEF0, {1, 1, 2, 3, 5, 8, 13, 21}};
    ini.WriteBool(u"Liste", added, true);
    // The eight bytes are written in hex: 1, 1 give "0101", and 2, 3, 5, 8, 13, 21 give
    // "020305080D15".
    CHECK(contains(s.readText(), "{12345678-9ABC-DEF0-0101-020305080D15}=1\r\n"));
    const auto grown = ini.getSectionGuids(u"Liste");
    REQUIRE(grown->size() == std::size_t(4));
    CHECK(grown->back() == added);
    // Writing by GUID and reading by its text meet at the same key, as both use the form
    // GUIDToString gives.
    CHECK(ini.ReadBool(u"Liste", GUIDToString(added), false) == true);
}

TEST_CASE("the GUIDs of a section: another key is an error")
{
    Store s;
    REQUIRE(s.writeRaw("[Liste]\r\n{6B29FC40-CA47-1067-B31D-00DD010662DA}=1\r\nFenster=2\r\n"));
    TAppDataLocalIni ini;
    // One key that is no GUID fails the whole call; the valid key before it is not returned on its
    // own.
    CHECK_THROWS_AS(ini.getSectionGuids(u"Liste"), EConvertError);
}

TEST_CASE("the GUIDs of a section beyond one buffer")
{
    Store s;
    // 600 keys of 39 characters each are far more than one 16384-character list buffer holds.
    std::string content = "[Viele]\r\n";
    for (int i = 0; i < 600; ++i) {
        char line[64];
        // The running number becomes the first group, so 255 gives {000000FF-0000-…}. A line takes
        // 42 characters and its terminator, well within the buffer.
        std::snprintf(line, sizeof line, "{%08X-0000-0000-0000-000000000000}=1\r\n", static_cast<unsigned>(i));
        content += line;
    }
    REQUIRE(s.writeRaw(content));
    TAppDataLocalIni ini;
    const auto list = ini.getSectionGuids(u"Viele");
    REQUIRE(list->size() == std::size_t(600));
    // The number must equal the position, so an entry lost, repeated or cut where one buffer ends
    // and the next begins is found.
    for (std::size_t i = 0; i < list->size(); ++i)
        CHECK(list->at(i).D1 == std::uint32_t(i));
}

TEST_CASE("a section cleared")
{
    Store s;
    TAppDataLocalIni ini;
    // These values differ from the defaults used in the reads below, so a default coming back
    // proves that the entry is gone.
    ini.WriteInt(u"StyleWindow", u"WindowMode", 0);
    ini.WriteInt(u"StyleWindow", u"WindowWidth", 640);
    ini.WriteInt(u"Einstellungen", u"Aufruf", 1);
    ini.ClearSection(u"StyleWindow");
    CHECK(ini.ReadInt(u"StyleWindow", u"WindowMode", 2) == 2);
    CHECK(ini.ReadInt(u"StyleWindow", u"WindowWidth", 900) == 900);
    // The other section keeps its written 1; the default would be 2.
    CHECK(ini.ReadInt(u"Einstellungen", u"Aufruf", 2) == 1);
    // The heading goes along with its entries; no empty section stays behind.
    CHECK(!contains(s.readText(), "StyleWindow"));
    CHECK(ini.getSectionGuids(u"StyleWindow")->empty());
}

TEST_CASE("a refused write")
{
    // Names for the report only; their order must be that of the cases in the switch below.
    const char* operations[] = {"WriteInt", "WriteString", "WriteBool", "WriteBool by GUID",
                                "WriteGuid", "WriteFloat", "WriteDateTime", "ClearSection"};
    for (int operation = 0; operation < 8; ++operation) {
        INFO(operations[operation]);
        Store s;
        // A regular file where the maker's folder should be: the folder cannot be created and no
        // write can succeed, whatever rights the user has.
        REQUIRE(testsupport::writeBytes(s.root() / "Vexlo Software", ""));

        TAppDataLocalIni ini; // the failed creation is not reported here
        // The path is worked out even though the folder could not be made, so the error message
        // can name the file.
        CHECK(testsupport::fsPath(ini.getHomePath()) == s.homePath());
        std::optional<std::string> message;
        try {
            switch (operation) {
            case 0: ini.WriteInt(u"Einstellungen", u"Aufruf", 1); break;
            case 1: ini.WriteString(u"Einstellungen", u"Aufruf", u"1"); break;
            case 2: ini.WriteBool(u"Einstellungen", u"Aufruf", false); break;
            case 3: ini.WriteBool(u"Einstellungen", SampleGuid, false); break;
            case 4: ini.WriteGuid(u"Einstellungen", u"Aufruf", SampleGuid); break;
            case 5: ini.WriteFloat(u"Einstellungen", u"Aufruf", 1.0); break;
            case 6: ini.WriteDateTime(u"Einstellungen", u"Aufruf", 45719.4375); break;
            case 7: ini.ClearSection(u"Einstellungen"); break;
            }
        } catch (const EIniFileException& error) {
            message = error.what();
        }
        // The same message for all eight operations, clearing a section included. If nothing were
        // thrown, the empty optional would fail here.
        CHECK(message == "In " + utf8(ini.FileName()) + " kann nicht geschrieben werden");
        CHECK(utf8(ini.FileName()) == utf8(s.iniPath().u16string()));
        // The refused value must not linger in memory: the read gives the default 2, not the 1
        // that some of the operations tried to write.
        CHECK(ini.ReadInt(u"Einstellungen", u"Aufruf", 2) == 2);
        CHECK(ini.getSectionGuids(u"Einstellungen")->empty());
        // The file that is in the way has been neither deleted nor replaced by a folder.
        CHECK(fs::is_regular_file(s.root() / "Vexlo Software"));
    }
}

TEST_CASE("floating-point numbers in the regional format")
{
    struct Row {
        const char* name;
        char16_t separator;
        double value;
        // The shortest usual form: 3.0 has no separator at all, and very large numbers take an
        // exponent after the region's separator.
        std::string written;
    };
    const Row rows[] = {
        {"comma", u',', 1.5, "1,5"},
        {"comma, tenth", u',', 0.1, "0,1"},
        {"comma, negative", u',', -1234.25, "-1234,25"},
        {"point", u'.', 1.5, "1.5"},
        {"point, third", u'.', 1.0 / 3, "0.3333333333333333"},
        {"integral", u',', 3.0, "3"},
        {"large", u',', 1.5e300, "1,5e+300"},
    };
    for (const Row& row : rows) {
        INFO(std::string(row.name));
        Store s;
        // Set only after the Store has saved the shared formats, and before the number is written,
        // as writing and reading both follow it.
        FormatSettings().DecimalSeparator = row.separator;

        TAppDataLocalIni ini;
        ini.WriteFloat(u"F", u"x", row.value);
        CHECK(s.readText() == "[F]\r\nx=" + row.written + "\r\n");
        // An exact comparison is right here: the digits written must be enough to give back the
        // same double, as the sixteen threes do for 1/3.
        CHECK(ini.ReadFloat(u"F", u"x", -1) == row.value); // exactly the same number

        // The other separator is not this region's number, and neither is an empty value.
        const char16_t other = row.separator == u',' ? u'.' : u',';
        ini.WriteString(u"F", u"y", std::u16string(u"2") + other + u"5");
        // With a comma as separator "2.5" is rejected as a whole and not read as 2 or 25; -1 is
        // the default passed in.
        CHECK(ini.ReadFloat(u"F", u"y", -1) == -1.0);
        ini.WriteString(u"F", u"y", u"");
        CHECK(ini.ReadFloat(u"F", u"y", -1) == -1.0);
        ini.WriteString(u"F", u"y", u"zwei");
        CHECK(ini.ReadFloat(u"F", u"y", -1) == -1.0);
    }
}

TEST_CASE("date-times in the regional format")
{
    struct Row {
        const char* name;
        TDateOrder order;
        char16_t dateSeparator;
        // Days since 30 December 1899, with the time of day as the fraction: 0.4375 × 24 = 10.5,
        // so 45719.4375 is 10:30 on 3 March 2025. Before that day the fraction still counts
        // forward: -1.25 is one day back, the 29th, and then a quarter of a day on, 06:00.
        double value;
        std::string written;
    };
    const Row rows[] = {
        {"German", TDateOrder::DMY, u'.', 45719.4375, "03.03.2025 10:30:00"},
        {"month first", TDateOrder::MDY, u'/', 45839.5 + 1.0 / 86400, "07/01/2025 12:00:01"},
        {"year first", TDateOrder::YMD, u'-', 2.0, "1900-01-01 00:00:00"},
        {"before 1899, time forward", TDateOrder::DMY, u'.', -1.25, "29.12.1899 06:00:00"},
    };
    for (const Row& row : rows) {
        INFO(std::string(row.name));
        Store s;
        FormatSettings().DateOrder = row.order;
        FormatSettings().DateSeparator = row.dateSeparator;
        FormatSettings().TimeSeparator = u':';

        TAppDataLocalIni ini;
        ini.WriteDateTime(u"D", u"t", row.value);
        CHECK(s.readText() == "[D]\r\nt=" + row.written + "\r\n");
        // The fraction is worked out again from whole seconds, so it may differ in the last bits.
        // The tolerance is under a tenth of a millisecond, while one second is about 0.0000116 of
        // a day and would fail.
        CHECK(std::fabs(ini.ReadDateTime(u"D", u"t") - row.value) < 1e-9);
    }
}

TEST_CASE("date-times parsed")
{
    struct Row {
        const char* name;
        std::u16string text;
        // ReadDateTime gives 0 for text it cannot parse, so 30 December 1899 at midnight would
        // look like a failure; no row uses that date.
        double expected; // 0: not a date-time
    };
    const Row rows[] = {
        {"date and time", u"03.03.2025 10:30:00", 45719.4375},
        {"without seconds", u"03.03.2025 10:30", 45719.4375},
        {"date alone", u"03.03.2025", 45719.0},
        {"single digits", u"3.3.2025 6:00", 45719.25},
        {"leap day", u"29.02.2024 00:00:00", 45351.0},
        {"no leap day", u"29.02.2025", 0.0},
        {"31 April", u"31.04.2025", 0.0},
        {"month 13", u"01.13.2025", 0.0},
        {"hour 24", u"03.03.2025 24:00:00", 0.0},
        {"other separator", u"03/03/2025", 0.0},
        {"two parts", u"03.03", 0.0},
        {"trailing word", u"03.03.2025 10:30 Uhr", 0.0},
        {"word", u"gestern", 0.0},
    };
    for (const Row& row : rows) {
        INFO(std::string(row.name));
        Store s;
        // Sets all four fields, so the rows do not depend on the formats of the machine: decimal
        // comma, point in dates, colon in times, day first.
        FormatSettings() = TFormatSettings{u',', u'.', u':', TDateOrder::DMY};
        TAppDataLocalIni ini;
        // Stored as plain text so that the parser gets it unchanged. Nothing may be left over or
        // out of range: "10:30 Uhr" and hour 24 fail as a whole, they are not shortened or carried
        // into the next day.
        ini.WriteString(u"D", u"t", row.text);
        const double value = ini.ReadDateTime(u"D", u"t");
        CAPTURE(value);
        CHECK(std::fabs(value - row.expected) < 1e-9);
    }
}

TEST_CASE("the one store of the program")
{
    Store s;
    // The pointer is null until the store is initialised, so code that runs earlier has to check
    // it.
    CHECK(!AppDataLocalIni());
    InitializeIniAppDataLocal();
    TAppDataLocalIni* first = AppDataLocalIni();
    REQUIRE(first);
    CHECK(testsupport::fsPath(first->getHomePath()) == s.homePath());
    InitializeIniAppDataLocal(); // a second initialisation keeps the one store
    CHECK(AppDataLocalIni() == first);
    AppDataLocalIni()->WriteInt(u"StyleWindow", u"WindowMode", 1);
    // Must come before the Store object ends, as the program's store works in that object's
    // folder. Pointers taken earlier, such as first, are not to be used after this.
    FinalizeIniAppDataLocal();
    CHECK(!AppDataLocalIni());
    CHECK(s.readText() == "[StyleWindow]\r\nWindowMode=1\r\n");
}

} // TEST_SUITE

// Stands outside the suite because it touches no folder and so can run everywhere. The formats are
// passed as arguments, which leaves the shared ones unchanged.
TEST_CASE("the formats of the C locale")
{
    const TFormatSettings format = TFormatSettings::FromLocale(std::locale::classic());
    CHECK(format.DecimalSeparator == u'.');
    CHECK(format.DateSeparator == u'/');
    CHECK(format.TimeSeparator == u':');
    CHECK(format.DateOrder == TDateOrder::MDY);
    // Four-digit years even where the locale's own date writes two, so no century is lost.
    CHECK(DateTimeToStr(73051.0, format) == u"01/01/2100 00:00:00");
    // A two-digit year would be written "00" and could not be told from 1900. If parsing fails,
    // value_or gives 0, which is not 73051.
    CHECK(TryStrToDateTime(u"01/01/2100 00:00:00", format).value_or(0) == 73051.0);

    // The decimal separator comes from the locale's number punctuation.
    struct Comma : std::numpunct<wchar_t> {
        wchar_t do_decimal_point() const override { return L','; }
    };
    // The locale takes over the new facet and deletes it with its last copy, so there is no delete
    // here. Comma inherits the id of numpunct<wchar_t> and therefore replaces that facet, while
    // the rest stays classic.
    const std::locale comma(std::locale::classic(), new Comma);
    CHECK(TFormatSettings::FromLocale(comma).DecimalSeparator == u',');
}
