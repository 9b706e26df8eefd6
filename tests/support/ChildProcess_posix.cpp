// ChildProcess, POSIX side.
#include "tests/support/ChildProcess.h"

#include <chrono>
#include <csignal>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Starts a program in the constructor and follows it by its pid until waitpid has collected it.
// wait polls for the end and stores the status; kill and exitCode go by that record, so exitCode
// gives nothing until a wait has seen the child end. The destructor kills a child that still runs
// and gives it up to ten seconds to be collected.
extern char** environ;

namespace testsupport {

struct ChildProcess::Data {
    pid_t pid = -1;
    bool ended = false;
    int status = 0;
};

ChildProcess::ChildProcess(const std::string& aProgram, const std::vector<std::string>& aArguments)
    : m_data(new Data)
{
    std::vector<std::string> args{aProgram};
    args.insert(args.end(), aArguments.begin(), aArguments.end());
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&m_data->pid, aProgram.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        m_data->pid = -1;
}

ChildProcess::~ChildProcess()
{
    if (started() && !wait(0)) {
        kill();
        wait(10000);
    }
    delete m_data;
}

bool ChildProcess::started() const
{
    return m_data->pid > 0;
}

bool ChildProcess::wait(int aMilliseconds)
{
    if (!started())
        return true;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(aMilliseconds);
    while (!m_data->ended) {
        // With WNOHANG the call returns at once while the child runs, which lets the loop check
        // its deadline. Success uses up the pid, so ended keeps later calls from asking again.
        if (waitpid(m_data->pid, &m_data->status, WNOHANG) == m_data->pid) {
            m_data->ended = true;
            break;
        }
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

void ChildProcess::kill()
{
    // Once collected, the pid may belong to another process, so no signal is sent after ended.
    if (started() && !m_data->ended)
        ::kill(m_data->pid, SIGKILL);
}

std::optional<int> ChildProcess::exitCode() const
{
    // A child ended by a signal, such as the SIGKILL from kill, has no exit code.
    if (!m_data->ended || !WIFEXITED(m_data->status))
        return std::nullopt;
    return WEXITSTATUS(m_data->status);
}

} // namespace testsupport
