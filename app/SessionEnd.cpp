#include "app/SessionEnd.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QSessionManager>
#include <QWidget>

#include <functional>

namespace SessionEnd {

void endProgram(QWidget* mainWindow)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == mainWindow || !w->isVisible() || !w->isModal())
            continue;
        // A message box without a cancel button ignores close(); reject() always ends it.
        if (auto* dialog = qobject_cast<QDialog*>(w))
            dialog->reject();
        else
            w->close();
    }
    if (mainWindow && mainWindow->isVisible())
        mainWindow->close();
    // exit, not quit: quit asks every window once more and a dialog could refuse.
    QCoreApplication::exit(0);
}

void install(QWidget* mainWindow, const std::function<void()>& saveSettings)
{
    QPointer<QWidget> window(mainWindow);
    installSystemEnd(mainWindow);
    // The desktop's session manager asks before a logout (Windows: WM_QUERYENDSESSION), which
    // another program may still cancel: the settings are written, the program goes on. The end
    // itself comes as a signal or WM_ENDSESSION and closes the window.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, mainWindow, [saveSettings](QSessionManager&) {
        if (saveSettings)
            saveSettings();
    });
    // Whatever else ends the event loop: the main window still closes as "Beenden" does.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, mainWindow, [window] {
        if (window && window->isVisible())
            window->close();
    });
}

} // namespace SessionEnd
