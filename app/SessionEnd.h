// SessionEnd: the program ended from outside as "Beenden" ends it.
//
// A desktop ends its programs at logout with SIGTERM (as systemd and kill do by default), a
// terminal with SIGINT or SIGHUP, Windows with its end-of-session messages. Each closes the main
// window as "Beenden" does, so the window settings and the states' reading places are written and
// the viewers end their helper processes; a second signal ends the program at once. A signal the
// program was started to ignore (nohup) stays ignored.
#pragma once

#include <functional>

class QWidget;

namespace SessionEnd {

// Connects the signals, the end of the session and the application's end to endProgram for the
// main window, and the session manager's question before a logout to saveSettings (once per
// program).
void install(QWidget* mainWindow, const std::function<void()>& saveSettings);

// Ends the modal dialogs (each runs a loop of its own), closes the main window, which writes its
// settings, and ends the event loops with status 0.
void endProgram(QWidget* mainWindow);

// The system's side: calls the function on the main thread when a termination signal or the end
// of the session arrives.
void installSystemEnd(QWidget* mainWindow);

} // namespace SessionEnd
