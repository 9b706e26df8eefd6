// A program started by a test, with its arguments as they are (no shell), that the test can wait
// for or kill. POSIX systems only: the tests that need it check guarantees of our own functions.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace testsupport {

class ChildProcess {
public:
    // Starts the program; started() tells whether that worked.
    ChildProcess(const std::string& aProgram, const std::vector<std::string>& aArguments);
    ~ChildProcess(); // kills a program still running
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const;
    // Waits at most aMilliseconds; true once the program has ended.
    bool wait(int aMilliseconds);
    bool running() { return !wait(0); }
    // Ends the program at once (SIGKILL).
    void kill();
    // After the end: the exit code of a program that ended by itself, nothing for one killed.
    std::optional<int> exitCode() const;

private:
    struct Data;
    Data* m_data;
};

} // namespace testsupport
