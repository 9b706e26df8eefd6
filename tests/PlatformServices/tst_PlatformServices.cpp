// Platform services: folders, file tests and dates, checked against real files.
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "tests/support/TestSupport.h"

#include <cmath>
#include <ctime>
#include <string>
#include <vector>


namespace fs = std::filesystem;
using testsupport::TempDir;

namespace {

// The paths the tests use, in the system's form, and the "/" of a row turned into its separator.
std::u16string native(std::u16string aPath)
{
    // Where the system's separator is "/" itself, the loop puts back the same character, so the
    // rows need no second form.
    for (auto& c : aPath) {
        if (c == u'/')
            c = platform::PathDelim;
    }
    return aPath;
}

std::u16string join(const TempDir& aDir, std::u16string_view aRelative)
{
    return aDir.file(aRelative);
}

// The test program's time zone: on POSIX systems a zone with a UTC offset and daylight saving, so
// that local time differs from UTC in winter and summer by different amounts; Windows programs use
// the system's zone, which the expected values are worked out in.
struct ZoneSetup {
    ZoneSetup()
    {
#ifndef _WIN32
        // In a POSIX TZ string the offset is counted westward, so CET-1 is one hour ahead of UTC.
        // The rules after it start CEST, two hours ahead, on the last Sunday of March and end it
        // on the last Sunday of October at 3:00.
        testsupport::setEnv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
        // tzset reads TZ, so it must follow the assignment; local-time conversions made later in
        // this process then use the zone above.
        tzset();
#endif
    }
};
// A namespace-scope object is constructed before the test cases below run, so the zone is in place
// when files are first given local times.
const ZoneSetup zoneSetup;

#ifndef _WIN32
bool makeLink(const fs::path& aTarget, const fs::path& aLink, bool aDirectory)
{
    // Passing an error_code makes a failed link a false result for REQUIRE to report instead of an
    // exception.
    std::error_code error;
    if (aDirectory)
        fs::create_directory_symlink(aTarget, aLink, error);
    else
        fs::create_symlink(aTarget, aLink, error);
    return !error;
}
#endif

} // namespace

TEST_CASE("date-time values from and to their parts")
{
    struct Row {
        const char* name;
        int year, month, day, hour, minute, second, ms;
        // Days since 1899-12-30, with the time of day as the fraction: 10:30 is 10.5 / 24 =
        // 0.4375. Before the epoch the fraction still counts forward within its day, so -1.25 is
        // day -1 at 06:00, not at 18:00.
        double value;
    };
    const Row rows[] = {
        {"epoch", 1899, 12, 30, 0, 0, 0, 0, 0.0},
        {"1900-01-01", 1900, 1, 1, 0, 0, 0, 0, 2.0},
        {"leap day 2000 noon", 2000, 2, 29, 12, 0, 0, 0, 36585.5},
        {"2025-03-03 10:30", 2025, 3, 3, 10, 30, 0, 0, 45719.4375},
        {"before epoch, time forward", 1899, 12, 29, 6, 0, 0, 0, -1.25},
        {"milliseconds", 1970, 1, 1, 0, 0, 0, 864, 25569.00001},
    };
    for (const Row& r : rows) {
        INFO(std::string(r.name));
        const double encoded = platform::EncodeDateTime(r.year, r.month, r.day, r.hour, r.minute, r.second, r.ms);
        // 1e-9 day is about 0.09 ms, while one millisecond is about 1.16e-8 day, so rounding noise
        // passes and an error of a single millisecond does not.
        CHECK(std::fabs(encoded - r.value) < 1e-9);
        // Decoding starts from the table's value, not from the encoded one, so two errors that
        // cancel each other out would still show.
        const platform::DateTimeParts parts = platform::DecodeDateTime(r.value);
        CHECK(parts.Year == r.year);
        CHECK(parts.Month == r.month);
        CHECK(parts.Day == r.day);
        CHECK(parts.Hour == r.hour);
        CHECK(parts.Minute == r.minute);
        CHECK(parts.Second == r.second);
        CHECK(parts.Millisecond == r.ms);
    }
}

TEST_CASE("decoding rounds to milliseconds")
{
    // Half a millisecond before midnight rounds into the next day, not to hour 24.
    const double lateEvening = platform::EncodeDateTime(2024, 12, 31, 23, 59, 59, 999) + 0.6 / 86400000.0;
    // 999.6 ms rounds to 1000, and the carry has to run through second, minute, hour, day, month
    // and year: 2024-12-31 23:59:59 becomes 2025-01-01 00:00:00.
    const platform::DateTimeParts parts = platform::DecodeDateTime(lateEvening);
    CHECK(parts.Year == 2025);
    CHECK(parts.Month == 1);
    CHECK(parts.Day == 1);
    CHECK(parts.Hour == 0);
    CHECK(parts.Millisecond == 0);
}

TEST_CASE("file modification dates")
{
    TempDir dir;
    const fs::path winter = dir.path() / "winter.pdf";
    const fs::path summer = dir.path() / "sommer.pdf";
    // No earlier step creates the file, so the helper has to leave it on disk with the given time.
    REQUIRE(testsupport::setModifiedLocal(winter, 2025, 3, 3, 10, 30, 0, 0));
    // In the POSIX zone set above, July is two hours from UTC and March one, so a single offset
    // applied to both files would put one of them off by 1/24 day. The 250 ms check that fractions
    // of a second are kept.
    REQUIRE(testsupport::setModifiedLocal(summer, 2025, 7, 1, 12, 0, 0, 250));
    fs::create_directory(dir.path() / "ordner");

    struct Row {
        const char* name;
        std::u16string path;
        double expected;
    };
    // Whatever is not an existing file answers 0.0 rather than an error. That number is also the
    // date 1899-12-30, so the result alone cannot tell the two apart.
    std::vector<Row> rows = {
        {"winter, local time", winter.u16string(), 45719.4375},
        {"summer time, milliseconds", summer.u16string(), 45839.5 + 250 / 86400000.0},
        {"missing", join(dir, u"fehlt.pdf"), 0.0},
        {"directory", join(dir, u"ordner"), 0.0},
        {"empty name", u"", 0.0},
    };
#ifndef _WIN32
    // Windows lets only privileged programs make links.
    REQUIRE(makeLink(winter, dir.path() / "link.pdf", false));
    // A link can be made to a name that does not exist; gone.pdf is never created.
    REQUIRE(makeLink(dir.path() / "gone.pdf", dir.path() / "dangling.pdf", false));
    // The link was made during this run, so a date taken from the link instead of its target would
    // not be the one in March 2025.
    rows.push_back({"link followed", join(dir, u"link.pdf"), 45719.4375});
    rows.push_back({"dangling link", join(dir, u"dangling.pdf"), 0.0});
#endif
    for (const Row& r : rows) {
        INFO(std::string(r.name));
        CHECK(std::fabs(platform::FileModificationDate(r.path) - r.expected) < 1e-9);
    }
}

TEST_CASE("files and directories exist")
{
    TempDir dir;
    fs::create_directories(dir.path() / "sub");
    REQUIRE(testsupport::writeBytes(dir.path() / "datei.txt", ""));

    struct Row {
        const char* name;
        std::u16string path;
        bool isFile, isDir;
    };
    // "Below a file" is not the same as "missing": a parent of the path is no directory, which the
    // system may report as a different error, and both functions must still answer false.
    std::vector<Row> rows = {
        {"file", join(dir, u"datei.txt"), true, false},
        {"directory", join(dir, u"sub"), false, true},
        {"directory with separator", join(dir, u"sub/"), false, true},
        {"missing", join(dir, u"fehlt"), false, false},
        {"below a file", join(dir, u"datei.txt/x"), false, false},
        {"empty", u"", false, false},
    };
#ifdef _WIN32
    // Appending to dir.u16() directly keeps the forward slash as typed in the middle of a Windows
    // path.
    rows.push_back({"directory with the other separator", dir.u16() + u"/sub", false, true});
#else
    REQUIRE(makeLink(dir.path() / "datei.txt", dir.path() / "linkdatei", false));
    REQUIRE(makeLink(dir.path() / "sub", dir.path() / "linkordner", true));
    REQUIRE(makeLink(dir.path() / "nichts", dir.path() / "kaputt", false));
    // Both functions judge what a link points to, not the link, so the dangling one below is
    // neither file nor directory.
    rows.push_back({"link to file", join(dir, u"linkdatei"), true, false});
    rows.push_back({"link to directory", join(dir, u"linkordner"), false, true});
    rows.push_back({"dangling link", join(dir, u"kaputt"), false, false});
#endif
    for (const Row& r : rows) {
        INFO(std::string(r.name));
        CHECK(platform::FileExists(r.path) == r.isFile);
        CHECK(platform::DirectoryExists(r.path) == r.isDir);
    }
}

TEST_CASE("folders created with their parents")
{
    TempDir dir;
    const fs::path base = dir.path() / "force";
    fs::create_directories(base / "da");
    REQUIRE(testsupport::writeBytes(base / "blockiert", ""));

    struct Row {
        const char* name;
        std::u16string relative;
        // Expected return value and expected state on disk in one flag. It means that the folder
        // exists afterwards, so a folder that was already there also counts as true.
        bool created;
    };
    std::vector<Row> rows = {
        {"three missing levels", u"neu/zwei/drei", true},
        {"trailing separators", u"mit/strich//", true},
        {"doubled separators inside", u"doppelt//strich//innen", true},
        {"existing", u"da", true},
        {"a file in the way", u"blockiert/innen", false},
        {"the file itself", u"blockiert", false},
        {"umlauts", u"Übergröße/ä", true},
    };
#ifndef _WIN32
    REQUIRE(makeLink(base / "da", base / "verweis", true));
    rows.push_back({"below a link to a directory", u"verweis/innen", true});
#endif
    for (const Row& r : rows) {
        INFO(std::string(r.name));
        const std::u16string path = dir.file(u"force/" + r.relative);
        CHECK(platform::ForceDirectories(path) == r.created);
        std::error_code error;
        CHECK(fs::is_directory(testsupport::fsPath(path), error) == r.created);
    }
#ifdef _WIN32
    // Both separators at once, each doubled.
    const std::u16string mixed = dir.u16() + u"\\force/gemischt\\\\a//b";
    CHECK(platform::ForceDirectories(mixed));
    CHECK(fs::is_directory(base / "gemischt" / "a" / "b"));
#endif
}

TEST_CASE("the roaming application-data folder")
{
#ifdef _WIN32
    const std::u16string path = platform::RoamingAppDataPath();
    CAPTURE(path);
    REQUIRE(path.size() > 3);
    CHECK(path[1] == u':');
    CHECK(!platform::IsPathDelimiter(path.back()));
    CHECK(platform::DirectoryExists(path));
#else
    const auto account = testsupport::accountHome();
    REQUIRE(account);
    const std::string passwdHome = *account;
    // A home of "/" is dropped first, otherwise the expected path would begin with two slashes.
    const std::u16string passwdConfig = platform::Utf8ToUtf16((passwdHome == "/" ? std::string() : passwdHome) + "/.config");

    struct Row {
        const char* name;
        const char* xdg; // null: unset
        const char* home;
        std::u16string expected;
    };
    // The rows follow the order of precedence: an absolute XDG_CONFIG_HOME, then HOME with
    // "/.config", then the home in the passwd entry. A trailing slash on either variable must
    // neither stay at the end nor be doubled in the middle.
    const Row rows[] = {
        {"XDG_CONFIG_HOME", "/daten/konfig", "/home/anna", u"/daten/konfig"},
        {"XDG_CONFIG_HOME, trailing slash", "/daten/konfig/", "/home/anna", u"/daten/konfig"},
        {"XDG_CONFIG_HOME relative: ignored", "konfig", "/home/anna", u"/home/anna/.config"},
        {"XDG_CONFIG_HOME empty: ignored", "", "/home/anna/", u"/home/anna/.config"},
        {"HOME only", nullptr, "/home/anna", u"/home/anna/.config"},
        {"HOME with umlaut", nullptr, "/home/j\xc3\xbcrgen", u"/home/jürgen/.config"},
        {"neither: passwd entry", nullptr, nullptr, passwdConfig},
    };
    for (const Row& r : rows) {
        INFO(std::string(r.name));
        // Both objects live until the end of the iteration, so the call below sees exactly this
        // row's two variables.
        testsupport::ScopedEnv xdg("XDG_CONFIG_HOME", r.xdg);
        testsupport::ScopedEnv home("HOME", r.home);
        CHECK(platform::RoamingAppDataPath() == r.expected);
    }
#endif
}

TEST_CASE("the running program's path")
{
    const std::u16string path = platform::RunningProgramPath();
    CAPTURE(path);
    const fs::path program = testsupport::fsPath(path);
    CHECK(program.is_absolute());
    CHECK(platform::FileExists(path));
#ifdef _WIN32
    CHECK(program.filename() == fs::path(u"tst_PlatformServices.exe"));
#else
    // canonical resolves links on both sides, so a program started through a linked folder still
    // compares equal. /proc/self/exe is the kernel's own link to the running program.
    CHECK(fs::canonical(program) == fs::canonical("/proc/self/exe"));
    CHECK(program.filename() == fs::path("tst_PlatformServices"));
#endif
}

TEST_CASE("characters a path may hold")
{
    struct Row {
        const char* name;
        std::u16string path;
        bool valid;
    };
    // The NUL row gives its length, 10, because a string built from the bare pointer would end
    // after "/daten/a" and be valid.
    std::vector<Row> rows = {
        {"plain", native(u"/home/anna/.config/Vexlo Software"), true},
        {"NUL", std::u16string(u"/daten/a\0b", 10), false},
    };
#ifdef _WIN32
    rows.push_back({"quotes and bars are not", u"C:\\daten\\\"a\"", false});
    rows.push_back({"angle brackets are not", u"C:\\daten\\<b>", false});
    rows.push_back({"bar is not", u"C:\\daten\\a|b", false});
    rows.push_back({"control character is not", u"C:\\daten\\a\u0001b", false});
    rows.push_back({"umlauts and blanks", u"C:\\Użytkownicy\\Łódź\\prog.exe", true});
#else
    rows.push_back({"quotes and bars are names here", u"/daten/\"a\"|<b>", true});
#endif
    for (const Row& r : rows) {
        INFO(std::string(r.name));
        CHECK(platform::HasValidPathChars(r.path) == r.valid);
    }
    CHECK(platform::IsPathDelimiter(u'/'));
#ifdef _WIN32
    CHECK(platform::IsPathDelimiter(u'\\'));
#else
    CHECK(!platform::IsPathDelimiter(u'\\')); // a backslash is part of a POSIX file name
#endif
}

TEST_CASE("UTF-8 and UTF-16")
{
    struct Row {
        const char* name;
        std::string utf8;
        std::u16string utf16;
        // False where the input was not valid UTF-8: U+FFFD replaces the bad bytes, so converting
        // back cannot restore them.
        bool roundTrip;
    };
    // C0 AF is a two-byte spelling of "/" that UTF-8 forbids; it must become two replacements,
    // never a slash. Literals are split after \x9f and \xff because the "e" or "b" that follows
    // would be read as another hex digit.
    const Row rows[] = {
        {"ascii", "Vexlo Software", u"Vexlo Software", true},
        {"umlauts", "Gr\xc3\xb6\xc3\x9f" "e", u"Größe", true},
        {"outside the BMP", "\xf0\x9f\x93\x84", u"📄", true},
        {"invalid byte kept as replacement", "a\xff" "b", u"a\uFFFDb", false},
        {"cut sequence", "a\xc3", u"a\uFFFD", false},
        {"overlong slash", "\xc0\xaf", u"\uFFFD\uFFFD", false},
    };
    for (const Row& r : rows) {
        INFO(std::string(r.name));
        CHECK(platform::Utf8ToUtf16(r.utf8) == r.utf16);
        if (r.roundTrip)
            CHECK(platform::Utf16ToUtf8(r.utf16) == r.utf8);
    }
}
