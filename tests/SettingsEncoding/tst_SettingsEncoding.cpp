// The settings file keeps every character: a new file is written in an encoding that holds all of
// them (UTF-16LE with its byte-order mark on Windows, UTF-8 elsewhere), a file that exists keeps
// its encoding.
#include "platform/Paths.h"
#include "platform/ProfileFile.h"
#include "settings/IniAppDataLocal.h"
#include "tests/support/TestSupport.h"

#include <string>

namespace {

// The ż, Ł and ź in this path have no place in code page 1252, so a file written in that code page
// would lose them and the comparisons below would fail.
const std::u16string kPolishPath = u"C:\\Użytkownicy\\Łódź\\prog.exe";

// Builds the expected bytes by hand, low byte first, so the expectation does not lean on the code
// under test: ł is U+0142 and becomes 42 01. With aBom the bytes FF FE stand in front, once for
// the whole text.
std::string utf16le(std::u16string_view aText, bool aBom = true)
{
    std::string out = aBom ? std::string("\xFF\xFE") : std::string();
    for (char16_t c : aText) {
        out += static_cast<char>(c & 0xFF);
        out += static_cast<char>(c >> 8);
    }
    return out;
}

// Reads a value back through the platform call. A missing key comes back as the default "<fehlt>",
// which keeps it apart from an empty value; the buffer is then cut to the returned length, so no
// trailing NULs spoil a comparison.
std::u16string get(const std::u16string& aFile, const char16_t* aSection, const char16_t* aKey)
{
    std::u16string buffer(2048, u'\0');
    const auto n = platform::GetPrivateProfileStringW(aSection, aKey, u"<fehlt>", buffer.data(), 2048,
                                                      aFile.c_str());
    buffer.resize(n);
    return buffer;
}

// What a new file holding the one key looks like.
std::string newFileBytes(std::u16string_view aText)
{
#ifdef _WIN32
    return utf16le(aText);
#else
    return platform::Utf16ToUtf8(aText);
#endif
}

} // namespace

TEST_CASE("a new profile file keeps every character")
{
    testsupport::TempDir dir;
    const std::u16string file = dir.file(u"neu.ini");
    // Has to run before the first write: Windows creates a new profile file in the ANSI code page
    // unless the file already starts with a UTF-16 byte-order mark.
    CHECK(platform::PrepareUnicodeProfileFile(file.c_str()));
    REQUIRE(platform::WritePrivateProfileStringW(u"Einstellungen", u"Pfad", kPolishPath.c_str(), file.c_str()));
    // 😀 lies outside the basic plane and takes two UTF-16 units, so this value also covers
    // surrogate pairs.
    REQUIRE(platform::WritePrivateProfileStringW(u"Einstellungen", u"Zeichen", u"☺ € ẞ 😀", file.c_str()));
    CHECK(get(file, u"Einstellungen", u"Pfad") == kPolishPath);
    CHECK(get(file, u"Einstellungen", u"Zeichen") == u"☺ € ẞ 😀");
    CHECK(testsupport::readBytes(testsupport::fsPath(file))
          == newFileBytes(u"[Einstellungen]\r\nPfad=" + kPolishPath + u"\r\nZeichen=☺ € ẞ 😀\r\n"));
}

TEST_CASE("a profile file that exists keeps its encoding")
{
    testsupport::TempDir dir;
    const std::u16string file = dir.file(u"alt.ini");
    // Reads the file anew on each call. The marker text stands for a file that is gone, so that
    // case can't pass for an empty file.
    const auto bytes = [&] { return testsupport::readBytes(testsupport::fsPath(file)).value_or("<keine Datei>"); };

    SUBCASE("code page 1252, as Windows writes it")
    {
        REQUIRE(testsupport::writeBytes(testsupport::fsPath(file), "[S]\r\nk=\xE4\r\n"));
        CHECK(platform::PrepareUnicodeProfileFile(file.c_str()));
        // Preparing adds no byte-order mark to a file that already has content.
        CHECK(bytes() == "[S]\r\nk=\xE4\r\n");
        REQUIRE(platform::WritePrivateProfileStringW(u"S", u"n", u"ö", file.c_str()));
        // Outside Windows the file now mixes a lone E4 byte with UTF-8 text, and both values must
        // still read correctly.
        CHECK(get(file, u"S", u"k") == u"ä");
        CHECK(get(file, u"S", u"n") == u"ö");
#ifdef _WIN32
        CHECK(bytes() == "[S]\r\nk=\xE4\r\nn=\xF6\r\n");
#else
        CHECK(bytes() == "[S]\r\nk=\xE4\r\nn=\xC3\xB6\r\n"); // new text in UTF-8, the old bytes kept
#endif
    }
    SUBCASE("UTF-16LE")
    {
        REQUIRE(testsupport::writeBytes(testsupport::fsPath(file), utf16le(u"[S]\r\nk=ł\r\n")));
        CHECK(platform::PrepareUnicodeProfileFile(file.c_str()));
        REQUIRE(platform::WritePrivateProfileStringW(u"S", u"n", u"Łódź", file.c_str()));
        CHECK(bytes() == utf16le(u"[S]\r\nk=ł\r\nn=Łódź\r\n"));
    }
    SUBCASE("empty")
    {
        // An empty file counts as one that exists: it gets no byte-order mark either.
        REQUIRE(testsupport::writeBytes(testsupport::fsPath(file), ""));
        CHECK(platform::PrepareUnicodeProfileFile(file.c_str()));
        CHECK(bytes().empty());
    }
}

TEST_CASE("a missing folder is not created")
{
    testsupport::TempDir dir;
    const std::u16string file = dir.file(u"fehlt/neu.ini");
#ifdef _WIN32
    CHECK(!platform::PrepareUnicodeProfileFile(file.c_str()));
#else
    CHECK(platform::PrepareUnicodeProfileFile(file.c_str())); // nothing to prepare here
#endif
    CHECK(!platform::WritePrivateProfileStringW(u"S", u"k", u"v", file.c_str()));
    CHECK(!std::filesystem::exists(dir.path() / "fehlt"));
}

// On Windows the store's folder is the user's own roaming folder; only Wine's folder of the test
// build may be written.
#ifdef _WIN32
const bool kStoreFolderIsOurs = testsupport::runningUnderWine();
#else
const bool kStoreFolderIsOurs = true;
#endif

// The skip condition is evaluated while the test case is registered, during static initialisation,
// so the constant must stay defined above it in this file.
TEST_CASE("the settings store writes a chosen program path unchanged" * doctest::skip(!kStoreFolderIsOurs))
{
    testsupport::TempDir root;
    // Set before the first store is made, so that a folder taken from this variable lies in the
    // temporary directory.
    testsupport::ScopedEnv config("XDG_CONFIG_HOME", root.path().string().c_str());
    std::u16string fileName;
    {
        TAppDataLocalIni ini;
        fileName = ini.FileName();
        // Keys or an encoding left over in an older file would break the byte comparison at the
        // end; removing a file that is not there is no error.
        std::filesystem::remove(testsupport::fsPath(fileName));
        ini.WriteString(u"Einstellungen", u"Pfad", kPolishPath);
        CHECK(ini.ReadString(u"Einstellungen", u"Pfad", u"") == kPolishPath);
        ini.WriteInt(u"StyleWindow", u"WindowMode", 3);
        CHECK(ini.ReadInt(u"StyleWindow", u"WindowMode", 0) == 3);
    }
    // Read after the first store has gone out of scope, so the bytes are those it leaves behind
    // for good.
    CHECK(testsupport::readBytes(testsupport::fsPath(fileName))
          == newFileBytes(u"[Einstellungen]\r\nPfad=" + kPolishPath + u"\r\n[StyleWindow]\r\nWindowMode=3\r\n"));
    // A second store reads what the first wrote.
    TAppDataLocalIni again;
    CHECK(again.ReadString(u"Einstellungen", u"Pfad", u"") == kPolishPath);
    std::filesystem::remove(testsupport::fsPath(fileName));
}
