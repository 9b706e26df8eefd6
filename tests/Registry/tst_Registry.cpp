// The read-only registry: a registry of chosen values; how the system's answers become values
// (a value that grows between the calls, short numbers); on POSIX systems where the two values the
// program reads come from, on Windows the real registry.
#include "platform/Registry.h"
#include "platform/RegistryDecode.h"
#include "tests/support/TestSupport.h"

#include <cstring>
#include <string>
#include <vector>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

using platform::RegRoot;
using platform::RegType;
using platform::RegistryValue;
namespace registry = platform::registry;

namespace {

// Both keys start with a backslash, while the first test stores its value under a path without
// one, so that reading has to treat the two spellings alike.
const std::u16string kCommonKey = u"\\Software\\Quorix GmbH\\Common";
const std::u16string kPersonalizeKey = u"\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

// Taking int lets callers write 0xFF without a narrowing error in the braces; each value must fit
// in a byte, as the cast keeps only the low eight bits.
std::vector<std::uint8_t> bytesOf(std::initializer_list<int> aBytes)
{
    std::vector<std::uint8_t> bytes;
    for (int b : aBytes)
        bytes.push_back(static_cast<std::uint8_t>(b));
    return bytes;
}

// Low byte first, as the registry stores UTF-16: "Ł" (U+0141) becomes 0x41, 0x01. No terminating
// NUL is added, so a caller that wants one puts it into the text.
std::vector<std::uint8_t> utf16Bytes(const std::u16string& aText)
{
    std::vector<std::uint8_t> bytes;
    for (char16_t c : aText) {
        bytes.push_back(static_cast<std::uint8_t>(c & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    return bytes;
}

// A stored value that another program rewrites: each read finds it holding the next of the given
// contents, as the system's query answers (the size alone without a buffer, "more data" when the
// buffer is too small).
class ChangingValue {
public:
    // At least one content is required, because the index below is limited to size() - 1, which
    // would wrap round for an empty list.
    explicit ChangingValue(std::vector<std::vector<std::uint8_t>> aContents) : m_contents(std::move(aContents)) {}

    // The size query and the read each use up one content. With {small, larger, larger} the size
    // query answers 8 bytes, a read with an 8-byte buffer meets 24 bytes and gets MoreData, and
    // the next read with room for 24 gets them whole.
    registry::QueryStatus operator()(std::uint8_t* aBuffer, std::uint32_t& aSize)
    {
        // After the last content the index stays there, while the counter goes on rising and so
        // still gives the true number of calls.
        const auto& now = m_contents[std::min(m_calls++, m_contents.size() - 1)];
        const std::uint32_t size = static_cast<std::uint32_t>(now.size());
        if (!aBuffer) {
            aSize = size;
            return registry::QueryStatus::Ok;
        }
        // Nothing is copied in this case; aSize tells the caller how much room this content would
        // have needed, though the next call may find a longer one.
        if (aSize < size) {
            aSize = size;
            return registry::QueryStatus::MoreData;
        }
        std::memcpy(aBuffer, now.data(), now.size());
        // The buffer may be larger than the content, so the caller has to learn how many bytes
        // were really written.
        aSize = size;
        return registry::QueryStatus::Ok;
    }
    std::size_t calls() const { return m_calls; }

private:
    std::vector<std::vector<std::uint8_t>> m_contents;
    std::size_t m_calls = 0;
};

} // namespace

TEST_CASE("a registry of chosen values")
{
    platform::MemoryRegistry reg;
    reg.set(RegRoot::LocalMachine, u"Software\\Quorix GmbH\\Common", u"Common", RegistryValue::string(u"C:\\Daten"));
    reg.set(RegRoot::CurrentUser, kPersonalizeKey, u"AppsUseLightTheme", RegistryValue::dword(0xFFFFFFFF));
    // Leading backslash and letter case do not matter, the root does.
    const auto common = reg.read(RegRoot::LocalMachine, u"\\SOFTWARE\\quorix gmbh\\common", u"COMMON");
    REQUIRE(common);
    CHECK(common->type == RegType::RegSz);
    CHECK(common->text == u"C:\\Daten");
    // The same key and value name exist under LocalMachine only.
    CHECK(!reg.read(RegRoot::CurrentUser, kCommonKey, u"Common"));
    const auto theme = reg.read(RegRoot::CurrentUser, kPersonalizeKey, u"AppsUseLightTheme");
    REQUIRE(theme);
    CHECK(theme->number == std::int64_t(-1)); // a DWORD reads as signed 32 bit
    // Removal ignores letter case too: the value was stored as "AppsUseLightTheme".
    reg.remove(RegRoot::CurrentUser, kPersonalizeKey, u"appsuselighttheme");
    CHECK(!reg.read(RegRoot::CurrentUser, kPersonalizeKey, u"AppsUseLightTheme"));
}

TEST_CASE("a scoped registry is put in place and taken back")
{
    // The outer registry stays empty; only the inner one holds a value, so a successful read also
    // tells which of the two answers.
    platform::MemoryRegistry outer, inner;
    inner.set(RegRoot::CurrentUser, u"K", u"V", RegistryValue::qword(5));
    CHECK(&platform::currentRegistry() == &platform::systemRegistry());
    {
        platform::ScopedRegistry a(&outer);
        {
            platform::ScopedRegistry b(&inner);
            // currentRegistry() is compared by address, as a base class pointer, to prove that
            // this very object is in place and not an equal one.
            CHECK(&platform::currentRegistry() == static_cast<platform::Registry*>(&inner));
            CHECK(platform::currentRegistry().read(RegRoot::CurrentUser, u"k", u"v")->type == RegType::RegQword);
        }
        // The end of the inner scope brings back the registry that was current before it, not the
        // system's. The scopes therefore have to end in the reverse order of their start.
        CHECK(&platform::currentRegistry() == static_cast<platform::Registry*>(&outer));
    }
    CHECK(&platform::currentRegistry() == &platform::systemRegistry());
}

TEST_CASE("a value read while it changes")
{
    // As bytes these are 8, 24 and 54 long, so each next text overflows a buffer sized for the one
    // before.
    const auto small = utf16Bytes(u"kurz");
    const auto larger = utf16Bytes(u"etwas länger");
    const auto largest = utf16Bytes(u"noch einmal deutlich länger");

    SUBCASE("grown once, then read whole")
    {
        ChangingValue value({small, larger, larger});
        // std::ref hands over the object itself, so the calls are counted in this one even if the
        // reader copies its callable. The limit on calls() further down depends on that.
        const auto bytes = registry::readValueBytes(std::ref(value));
        REQUIRE(bytes);
        CHECK(*bytes == larger);
    }
    SUBCASE("grown twice, then read whole")
    {
        // One retry is not enough here: the size query says 8, and the value has grown to 24 and
        // then to 54 bytes by the following two calls.
        ChangingValue value({small, larger, largest, largest});
        const auto bytes = registry::readValueBytes(std::ref(value));
        REQUIRE(bytes);
        CHECK(*bytes == largest);
    }
    SUBCASE("shrunk: the bytes read, not the size asked")
    {
        // The size query says 54 bytes but the read delivers 8. A result left at the asked size
        // would end in 46 bytes that were never read.
        ChangingValue value({largest, small});
        const auto bytes = registry::readValueBytes(std::ref(value));
        REQUIRE(bytes);
        CHECK(*bytes == small);
    }
    SUBCASE("growing at every call: nothing, never a buffer that was not filled")
    {
        std::vector<std::vector<std::uint8_t>> contents;
        // Sizes 2, 4, up to 198 give 99 contents, each two bytes longer than the last, so a buffer
        // of exactly the size last reported is always too small.
        for (std::size_t n = 2; n < 200; n += 2)
            contents.push_back(std::vector<std::uint8_t>(n, 0x41));
        ChangingValue value(contents);
        CHECK(!registry::readValueBytes(std::ref(value)));
        CHECK(value.calls() < contents.size()); // the reader gives up after a few tries
    }
    SUBCASE("empty at first, then filled")
    {
        // A size of 0 is no proof that the value is still empty at the next call. The second copy
        // of the text leaves room for one more try.
        ChangingValue value({{}, small, small});
        const auto bytes = registry::readValueBytes(std::ref(value));
        REQUIRE(bytes);
        CHECK(*bytes == small);
    }
    SUBCASE("a failing query")
    {
        CHECK(!registry::readValueBytes([](std::uint8_t*, std::uint32_t&) { return registry::QueryStatus::Failed; }));
    }
}

TEST_CASE("values from their bytes")
{
    // For rows with present set to false the number and text are not compared.
    struct Row {
        const char* name;
        RegType type;
        std::vector<std::uint8_t> bytes;
        bool present;
        std::int64_t number;
        std::u16string text;
    };
    // Texts with a NUL inside need the explicit length, since a plain literal would end at the
    // first NUL: "C:\Daten" has 8 characters, 9 with its terminator. The QWORD row sets byte 4
    // alone, which gives 1 << 32 and so shows both the byte order and that the upper half counts.
    const Row rows[] = {
        {"DWORD", RegType::RegDword, bytesOf({0x01, 0x00, 0x00, 0x00}), true, 1, u""},
        {"DWORD 0", RegType::RegDword, bytesOf({0, 0, 0, 0}), true, 0, u""},
        {"DWORD all bits: signed", RegType::RegDword, bytesOf({0xFF, 0xFF, 0xFF, 0xFF}), true, -1, u""},
        {"DWORD of two bytes holds no number", RegType::RegDword, bytesOf({0x01, 0x00}), false, 0, u""},
        {"DWORD of no bytes holds no number", RegType::RegDword, {}, false, 0, u""},
        {"QWORD", RegType::RegQword, bytesOf({0, 0, 0, 0, 1, 0, 0, 0}), true, std::int64_t(1) << 32, u""},
        {"QWORD of four bytes holds no number", RegType::RegQword, bytesOf({1, 0, 0, 0}), false, 0, u""},
        {"string with its NUL", RegType::RegSz, utf16Bytes(std::u16string(u"C:\\Daten\0", 9)), true, 0, u"C:\\Daten"},
        {"string without NUL", RegType::RegSz, utf16Bytes(u"Łódź"), true, 0, u"Łódź"},
        {"expandable string stays unexpanded", RegType::RegExpandSz, utf16Bytes(u"%APPDATA%\\x"), true, 0, u"%APPDATA%\\x"},
        {"multi-string keeps its NULs", RegType::RegMultiSz, utf16Bytes(std::u16string(u"a\0b\0\0", 5)), true, 0,
         std::u16string(u"a\0b\0\0", 5)},
        {"binary", RegType::RegBinary, bytesOf({1, 2, 3}), true, 0, u""},
    };
    for (const Row& row : rows) {
        INFO(std::string(row.name));
        const auto value = registry::decodeValue(static_cast<std::uint32_t>(row.type), row.bytes);
        // A mismatch stops the test here, so below this line a row either has its value or expects
        // none.
        REQUIRE(value.has_value() == row.present);
        if (!value)
            continue;
        CHECK(value->type == row.type);
        CHECK(value->number == row.number);
        CHECK(value->text == row.text);
        // The raw bytes stay complete for every type, including the terminating NUL that the
        // decoded text of a string drops.
        CHECK(value->data == row.bytes);
    }
}

#ifdef _WIN32

namespace {

// A key of its own below the current user's software key, removed at the end.
class TestKey {
public:
    TestKey()
    {
        // A run that broke off may have left the key behind with old values. The result is not
        // checked, because normally there is nothing to delete.
        RegDeleteTreeW(HKEY_CURRENT_USER, path());
        // The handle may only set values; reading goes through systemRegistry(), which is what the
        // test is about. The 64-bit view is named explicitly, so a 32-bit build writes to the same
        // place.
        REQUIRE(RegCreateKeyExW(HKEY_CURRENT_USER, path(), 0, nullptr, 0, KEY_SET_VALUE | KEY_WOW64_64KEY,
                                nullptr, &m_key, nullptr) == ERROR_SUCCESS);
    }
    ~TestKey()
    {
        // The handle is closed first, then the key is deleted with all its values.
        RegCloseKey(m_key);
        RegDeleteTreeW(HKEY_CURRENT_USER, path());
    }
    static const wchar_t* path() { return L"Software\\Vexlo Software\\Registry Test"; }
    // Type and bytes go to the system as given, without a check that they match. This is how the
    // two-byte DWORD gets into the registry.
    void set(const wchar_t* aName, DWORD aType, const std::vector<std::uint8_t>& aBytes)
    {
        REQUIRE(RegSetValueExW(m_key, aName, 0, aType, aBytes.data(), static_cast<DWORD>(aBytes.size()))
                == ERROR_SUCCESS);
    }

private:
    HKEY m_key = nullptr;
};

} // namespace

TEST_CASE("the system's registry")
{
    TestKey key;
    key.set(L"Licht", REG_DWORD, bytesOf({1, 0, 0, 0}));
    key.set(L"Kurz", REG_DWORD, bytesOf({0, 0}));
    // 19 characters and the terminating NUL make 20; the folder read back below must come without
    // that NUL.
    key.set(L"Ordner", REG_SZ, utf16Bytes(std::u16string(u"C:\\Użytkownicy\\Łódź\0", 20)));
    const std::u16string keyPath = u"\\Software\\Vexlo Software\\Registry Test";
    auto& reg = platform::systemRegistry();

    const auto light = reg.read(RegRoot::CurrentUser, keyPath, u"Licht");
    REQUIRE(light);
    CHECK(light->type == RegType::RegDword);
    CHECK(light->number == 1);
    // A two-byte DWORD would otherwise read as 0, i.e. "apps use the dark theme".
    CHECK(!reg.read(RegRoot::CurrentUser, keyPath, u"Kurz"));
    const auto folder = reg.read(RegRoot::CurrentUser, keyPath, u"Ordner");
    REQUIRE(folder);
    CHECK(folder->text == u"C:\\Użytkownicy\\Łódź");
    CHECK(!reg.read(RegRoot::CurrentUser, keyPath, u"Fehlt"));
    // The test key exists below the current user only, so the same path under the other root has
    // to give nothing.
    CHECK(!reg.read(RegRoot::LocalMachine, keyPath, u"Licht"));
}

#else

TEST_CASE("the shared folder from the configuration files")
{
    struct Row {
        const char* name;
        std::string content;
        std::u16string expected; // empty: no value
    };
    // The rows show the reading rules: the name counts before any section and inside [Common], in
    // any letter case, but not inside [Other]. Blanks around name and value go, those within stay,
    // so "  common =  /opt/Vexlo Daten  " gives "/opt/Vexlo Daten". An empty value counts as
    // missing, and the bytes C3 BC are read as UTF-8 "ü".
    const Row rows[] = {
        {"top level", "Common=/srv/vexlo\n", u"/srv/vexlo"},
        {"section, blanks, comment", "; shared files\n[Common]\n  common =  /opt/Vexlo Daten  \n", u"/opt/Vexlo Daten"},
        {"other section only", "[Other]\nCommon=/nope\n", u""},
        {"empty value", "Common=\n", u""},
        {"umlauts", "Common=/srv/Gemeinsame Dateien/\xC3\xBC\n", u"/srv/Gemeinsame Dateien/ü"},
    };
    for (const Row& row : rows) {
        INFO(std::string(row.name));
        testsupport::TempDir first, second;
        // Only the second folder gets the file, so a value proves that the search went past the
        // relative entry and the folder without one.
        std::filesystem::create_directories(second.path() / "vexlo-software");
        REQUIRE(testsupport::writeBytes(second.path() / "vexlo-software" / "common.ini", row.content));
        // The first folder has no file; relative entries are skipped.
        const std::string dirs = "relative/dir:" + first.path().string() + ":" + second.path().string();
        // The variable is set anew in each pass, as the temporary folders differ from row to row.
        testsupport::ScopedEnv env("XDG_CONFIG_DIRS", dirs.c_str());
        const auto value = platform::systemRegistry().read(RegRoot::LocalMachine, kCommonKey, u"Common");
        if (row.expected.empty()) {
            CHECK(!value);
            continue;
        }
        REQUIRE(value);
        CHECK(value->type == RegType::RegSz);
        CHECK(value->text == row.expected);
        // Only that value of that key answers.
        CHECK(!platform::systemRegistry().read(RegRoot::CurrentUser, kCommonKey, u"Common"));
        CHECK(!platform::systemRegistry().read(RegRoot::LocalMachine, kCommonKey, u"Other"));
    }
}

TEST_CASE("the application theme from the GTK theme")
{
    struct Row {
        const char* theme;
        int light;
    };
    // Dark is recognised both as the variant after the colon and as part of the theme's name,
    // whatever its letter case. The value answers "light theme?", so dark gives 0 and plain
    // "Adwaita" gives 1.
    const Row rows[] = {{"Adwaita:dark", 0}, {"Arc-Dark", 0}, {"Adwaita", 1}};
    for (const Row& row : rows) {
        INFO(std::string(row.theme));
        testsupport::ScopedEnv env("GTK_THEME", row.theme);
        const auto value = platform::systemRegistry().read(RegRoot::CurrentUser, kPersonalizeKey, u"AppsUseLightTheme");
        REQUIRE(value);
        CHECK(value->type == RegType::RegDword);
        CHECK(value->number == std::int64_t(row.light));
    }
}

TEST_CASE("the application theme without a desktop")
{
    // No theme variable and no settings program on the search path: the value is missing.
    testsupport::TempDir emptyBin;
    testsupport::ScopedEnv theme("GTK_THEME", nullptr);
    // The search path holds just this folder, so a settings program installed on the machine
    // cannot answer. The same folder receives the fake program below.
    testsupport::ScopedEnv path("PATH", emptyBin.path().c_str());
    CHECK(!platform::systemRegistry().read(RegRoot::CurrentUser, kPersonalizeKey, u"AppsUseLightTheme"));

    // A settings program that answers "prefer-dark" gives 0.
    const auto fake = emptyBin.path() / "gsettings";
    // The script works with this reduced search path because /bin/sh is named in full and echo is
    // built into the shell. The single quotes belong to the answer, so the reader has to cope with
    // them.
    REQUIRE(testsupport::writeBytes(fake, "#!/bin/sh\necho \"'prefer-dark'\"\n"));
    // A newly written file is not executable. Adding the one permission keeps the read permission,
    // which the shell needs to run the script.
    std::filesystem::permissions(fake, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
    // The same question had no answer a moment ago, so this also shows that the missing value was
    // not remembered.
    const auto value = platform::systemRegistry().read(RegRoot::CurrentUser, kPersonalizeKey, u"AppsUseLightTheme");
    REQUIRE(value);
    CHECK(value->number == std::int64_t(0));
}

#endif
