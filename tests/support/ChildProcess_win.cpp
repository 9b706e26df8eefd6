// ChildProcess, Windows side.
#include "tests/support/ChildProcess.h"

#include "platform/Paths.h"
#include "platform/ShellOpen.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace testsupport {

// Starts a program with CreateProcessW and keeps its process and thread handles until the
// destructor, which first ends a process that still runs. A null hProcess marks a failed start:
// wait then returns true at once and exitCode gives nothing. killed is set by a successful kill,
// so that the code passed to TerminateProcess is not reported as the program's own.
struct ChildProcess::Data {
    PROCESS_INFORMATION info{};
    bool killed = false;
};

ChildProcess::ChildProcess(const std::string& aProgram, const std::vector<std::string>& aArguments)
    : m_data(new Data)
{
    std::vector<std::string> args{aProgram};
    args.insert(args.end(), aArguments.begin(), aArguments.end());
    // CreateProcessW may write into its command line, so this must be a modifiable string of its
    // own; the program's path is passed separately.
    std::u16string line = platform::Utf8ToUtf16(platform::joinWindowsArguments(args));
    const std::u16string program = platform::Utf8ToUtf16(aProgram);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (!CreateProcessW(reinterpret_cast<LPCWSTR>(program.c_str()), reinterpret_cast<LPWSTR>(line.data()),
                        nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &m_data->info))
        m_data->info = PROCESS_INFORMATION{};
}

ChildProcess::~ChildProcess()
{
    if (started()) {
        if (!wait(0)) {
            kill();
            wait(10000);
        }
        CloseHandle(m_data->info.hThread);
        CloseHandle(m_data->info.hProcess);
    }
    delete m_data;
}

bool ChildProcess::started() const
{
    return m_data->info.hProcess != nullptr;
}

bool ChildProcess::wait(int aMilliseconds)
{
    return !started()
           || WaitForSingleObject(m_data->info.hProcess, static_cast<DWORD>(aMilliseconds)) == WAIT_OBJECT_0;
}

void ChildProcess::kill()
{
    if (started() && TerminateProcess(m_data->info.hProcess, 1))
        m_data->killed = true;
}

std::optional<int> ChildProcess::exitCode() const
{
    DWORD code = 0;
    // A process that still runs reports STILL_ACTIVE, which counts as no exit code; unlike on
    // POSIX, no earlier wait is needed.
    if (!started() || m_data->killed || !GetExitCodeProcess(m_data->info.hProcess, &code) || code == STILL_ACTIVE)
        return std::nullopt;
    return static_cast<int>(code);
}

} // namespace testsupport
