// Shell open: arguments arrive whole, nothing runs through a shell, and failures are reported.
#include "platform/ShellOpen.h"
#include "platform/Paths.h"
#include "tests/support/TestSupport.h"

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <shellapi.h>
#endif

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

namespace {

// Sets only the file and the arguments. Verb, show value and directory keep the defaults of the
// request type, which the hook test checks.
platform::ShellOpenRequest request(const std::string& aFile, const Args& aArgs = {})
{
    platform::ShellOpenRequest r;
    r.file = aFile;
    r.arguments = aArgs;
    return r;
}

} // namespace

TEST_CASE("arguments quoted by the rules of CommandLineToArgvW")
{
    // The line is the exact text expected from joinWindowsArguments, the arguments are what a
    // parser must get back from it.
    struct Row {
        const char* name;
        Args args;
        std::string line;
    };
    // Empty text, blanks and quotes call for surrounding quotes. Backslashes double only in front
    // of a quote: two of them before a quote become 2*2+1 = 5, and the one at the end of "C:\My
    // Dir\" doubles because the closing quote follows. A path without blanks keeps its backslashes
    // as they are.
    const Row rows[] = {
        {"plain", {"C:\\Gesetze\\by1.pdf"}, "C:\\Gesetze\\by1.pdf"},
        {"blanks", {"C:\\Program Files\\K\\by1.pdf"}, "\"C:\\Program Files\\K\\by1.pdf\""},
        {"empty", {""}, "\"\""},
        {"quote", {"a\"b"}, "\"a\\\"b\""},
        {"backslashes before quote", {"a\\\\\"b"}, "\"a\\\\\\\\\\\"b\""},
        {"trailing backslash with blank", {"C:\\My Dir\\"}, "\"C:\\My Dir\\\\\""},
        {"two arguments", {"-x", "a b"}, "-x \"a b\""},
        {"umlauts", {"C:\\Użytkownicy\\Łódź\\by1.pdf"}, "C:\\Użytkownicy\\Łódź\\by1.pdf"},
    };
    for (const Row& r : rows) {
        INFO(std::string(r.name));
        const std::string line = platform::joinWindowsArguments(r.args);
        CHECK(line == r.line);
#ifdef _WIN32
        // The system's own parser gives every argument back whole.
        const std::u16string command = u"prog.exe " + platform::Utf8ToUtf16(line);
        // CommandLineToArgvW reads the first word as the program name by simpler rules, so
        // "prog.exe" goes in front and the comparison starts at index 1.
        int count = 0;
        LPWSTR* parsed = CommandLineToArgvW(reinterpret_cast<LPCWSTR>(command.c_str()), &count);
        REQUIRE(parsed);
        Args back;
        for (int i = 1; i < count; ++i)
            back.push_back(platform::Utf16ToUtf8(reinterpret_cast<const char16_t*>(parsed[i])));
        // The pointer array and its strings are one block, so this single call frees both; the
        // texts must have been copied before it.
        LocalFree(parsed);
        CHECK(back == r.args);
#endif
    }
}

TEST_CASE("the hook replaces the shell")
{
    std::vector<platform::ShellOpenRequest> seen;
    // The hook holds a reference to the local vector, so the previous hook has to be put back
    // before this test ends.
    auto previous = platform::setShellExecuteHook([&seen](const platform::ShellOpenRequest& r) {
        seen.push_back(r);
        return 7;
    });
    // The hook's own number must come back unchanged, even one that counts as a failure by the
    // shell's rule that success is above 32.
    CHECK(platform::ShellExecuteOpen(request("/no/such/program", {"a b"})) == 7);
    platform::setShellExecuteHook(previous);
    // Stops the test here when nothing was recorded, because the next lines index the vector.
    REQUIRE(seen.size() == std::size_t(1));
    CHECK(seen[0].file == "/no/such/program");
    CHECK(seen[0].arguments == Args{"a b"});
    // Neither value was set by request(), so these are the defaults of the request type.
    CHECK(seen[0].verb == "open");
    CHECK(seen[0].show == 5);
    // Restored: the real shell answers again (the program does not exist).
    CHECK(platform::ShellExecuteOpen(request("/no/such/program")) <= 32);
}

#ifdef _WIN32

TEST_CASE("a missing program is a failure")
{
    testsupport::TempDir dir;
    const std::string missing = platform::Utf16ToUtf8(dir.file(u"fehlt\\AcroRd32.exe"));
    CHECK(platform::ShellExecuteSystem(request(missing, {"C:\\Gesetze\\by1.pdf"})) <= 32);
}

#else

namespace {

// The shell recorder: a stand-in program that writes each argument it gets, NUL-terminated, into
// a file, so a test sees exactly what a started program received.
fs::path writeRecorder(const fs::path& aPath, const fs::path& aOutFile, int aExitCode = 0)
{
    // NUL ends each argument because it is the one character an argument cannot contain, while
    // blanks, quotes and line breaks can. The output path stands in single quotes in the script,
    // so it must hold no single quote itself.
    const std::string script = "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > '" + aOutFile.string()
                               + "'\nexit " + std::to_string(aExitCode) + "\n";
    REQUIRE(testsupport::writeBytes(aPath, script));
    // The file is written as plain data; without the execute permission it could not be started.
    fs::permissions(aPath, fs::perms::owner_exec, fs::perm_options::add);
    return aPath;
}

// The arguments a recorder wrote, in order; none when it did not run.
Args readRecorded(const fs::path& aOutFile)
{
    const auto bytes = testsupport::readBytes(aOutFile);
    Args args;
    if (!bytes)
        return args;
    // Cuts at each NUL: "a b\0c\0" gives "a b" and "c". A tail without its NUL is dropped, so a
    // half-written file yields fewer arguments and the waiting function below looks again.
    std::size_t start = 0;
    for (std::size_t end; (end = bytes->find('\0', start)) != std::string::npos; start = end + 1)
        args.push_back(bytes->substr(start, end - start));
    return args;
}

// The recorder runs on its own: waits until it has written what is expected, or five seconds.
Args waitForRecorded(const fs::path& aOutFile, const Args& aExpected)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    Args args = readRecorded(aOutFile);
    // Ends as soon as the arguments match. On a mismatch it returns the last reading, so the
    // failed check shows what really arrived.
    while (args != aExpected && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        args = readRecorded(aOutFile);
    }
    return args;
}

} // namespace

TEST_CASE("a program gets each argument whole")
{
    struct Row {
        const char* name;
        std::string programFolder;
        std::string argument;
    };
    // Each row holds characters that a shell would split at, strip or run; the last one puts the
    // blank in the program's own path instead.
    const Row rows[] = {
        {"blanks", "prog", "/opt/Kalvung aktuell/Gesetze/by1.pdf"},
        {"quotes", "prog", "/srv/a \"b\" 'c'.pdf"},
        {"semicolon", "prog", "x.pdf; touch INJECTED"},
        {"command substitution", "prog", "$(touch INJECTED) `touch INJECTED`.pdf"},
        {"umlauts", "prog", "/home/jörg/Gesetze/Thüringen Größe.pdf"},
        {"program with blanks", "mein Programm", "by1.pdf"},
    };
    for (const Row& row : rows) {
        INFO(std::string(row.name));
        testsupport::TempDir dir;
        fs::create_directories(dir.path() / row.programFolder);
        const fs::path out = dir.path() / "args.bin";
        const fs::path program = writeRecorder(dir.path() / row.programFolder / "viewer", out);

        auto r = request(program.string(), {row.argument});
        r.directory = dir.path().string(); // a stray "touch" would land here
        CHECK(platform::ShellExecuteSystem(r) > 32);
        // Must come before the check for INJECTED: the program runs on its own, and a file it
        // might create is only worth looking for once it has written its arguments.
        CHECK(waitForRecorded(out, {row.argument}) == Args{row.argument});
        CHECK(!fs::exists(dir.path() / "INJECTED"));
    }
}

TEST_CASE("a missing program is a failure")
{
    // Three ways to name no program: a full path that does not exist, a bare name to be looked up,
    // and no name at all.
    const char* rows[] = {"/nonexistent/folder/AcroRd32.exe", "AcroRd32.exe", ""};
    for (const char* file : rows) {
        INFO(std::string(file));
        testsupport::TempDir emptyPath;
        // Points PATH at an empty folder, so the bare name cannot be found on the machine that
        // runs the test.
        testsupport::ScopedEnv path("PATH", emptyPath.path().c_str());
        CHECK(platform::ShellExecuteSystem(request(file, {"/srv/Gesetze/by1.pdf"})) <= 32);
    }
}

TEST_CASE("documents and addresses go to the opener")
{
    struct Row {
        const char* name;
        bool isAddress;
        std::string target;
        int openerExit;
        bool success;
    };
    // The exit codes 3 and 4 must turn into failures, so starting the opener is not enough for
    // success: its result counts too.
    const Row rows[] = {
        {"document", false, "Gesetze mit Blank/by1.pdf", 0, true},
        {"web page", true, "https://www.vexlo-software.example/a?b=1;c", 0, true},
        {"mail", true, "mailto:info@vexlo-software.example?subject=Kalvung-aktuell", 0, true},
        {"opener finds no program", false, "by1.pdf", 3, false},
        {"opener fails", true, "https://www.vexlo-software.example", 4, false},
        {"name like an option", false, "--help.pdf", 0, true},
    };
    for (const Row& row : rows) {
        INFO(std::string(row.name));
        testsupport::TempDir dir;
        const fs::path bin = dir.path() / "bin";
        fs::create_directories(bin);
        const fs::path out = dir.path() / "opener-args.bin";
        writeRecorder(bin / "xdg-open", out, row.openerExit);
        std::string file = row.target;
        // Documents must exist on disk, with their subfolder; addresses are passed on as they
        // stand.
        if (!row.isAddress) {
            const fs::path doc = dir.path() / row.target;
            fs::create_directories(doc.parent_path());
            REQUIRE(testsupport::writeBytes(doc, "%PDF-1.4\n"));
            file = doc.string();
        }
        testsupport::ScopedEnv path("PATH", bin.c_str());
        if (row.target.front() == '-') {
            // Relative to the working folder: the opener must not take it for an option.
            auto r = request(row.target);
            r.directory = dir.path().string();
            const fs::path cwd = fs::current_path();
            fs::current_path(dir.path());
            const int result = platform::ShellExecuteSystem(r);
            // The working folder belongs to the whole process, so it is put back before any check.
            fs::current_path(cwd);
            CHECK((result > 32) == row.success);
            CHECK(waitForRecorded(out, {"./" + row.target}) == Args{"./" + row.target});
            continue;
        }
        const int result = platform::ShellExecuteSystem(request(file));
        CHECK((result > 32) == row.success);
        CHECK(waitForRecorded(out, {file}) == Args{file});
    }
}

TEST_CASE("no opener is a failure")
{
    testsupport::TempDir dir;
    const fs::path doc = dir.path() / "by1.pdf";
    REQUIRE(testsupport::writeBytes(doc, "%PDF-1.4\n"));
    // The document exists, so the failure can only come from the missing opener.
    testsupport::ScopedEnv path("PATH", (dir.path() / "no-such-bin").c_str());
    CHECK(platform::ShellExecuteSystem(request(doc.string())) <= 32);
    CHECK(platform::ShellExecuteSystem(request("https://www.vexlo-software.example")) <= 32);
}

#endif
