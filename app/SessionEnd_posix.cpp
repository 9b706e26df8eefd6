#include "app/SessionEnd.h"

#include <QPointer>
#include <QSocketNotifier>
#include <QWidget>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int endPipe[2] = {-1, -1};
std::atomic<bool> endRequested{false};

// Only what a signal handler may do: a second signal ends the program here, the first wakes the
// event loop through the pipe.
void onEndSignal(int signal)
{
    if (endRequested.exchange(true))
        _exit(128 + signal);
    const char byte = char(signal);
    [[maybe_unused]] const ssize_t written = ::write(endPipe[1], &byte, 1);
}

} // namespace

namespace SessionEnd {

void installSystemEnd(QWidget* mainWindow)
{
    if (endPipe[0] >= 0 || ::pipe(endPipe) != 0)
        return;
    for (int end : endPipe)
        ::fcntl(end, F_SETFD, FD_CLOEXEC); // helper processes do not inherit it
    ::fcntl(endPipe[1], F_SETFL, O_NONBLOCK);
    auto* notifier = new QSocketNotifier(endPipe[0], QSocketNotifier::Read, mainWindow);
    QPointer<QWidget> window(mainWindow);
    QObject::connect(notifier, &QSocketNotifier::activated, mainWindow, [notifier, window] {
        char byte = 0;
        [[maybe_unused]] const ssize_t got = ::read(endPipe[0], &byte, 1);
        notifier->setEnabled(false);
        endProgram(window);
    });
    struct sigaction action = {};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction before = {};
        if (::sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN)
            continue;
        ::sigaction(signal, &action, nullptr);
    }
}

} // namespace SessionEnd
