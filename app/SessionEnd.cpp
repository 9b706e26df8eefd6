#include "app/SessionEnd.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QSessionManager>
#include <QWidget>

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

void install(QWidget* mainWindow)
{
    QPointer<QWidget> window(mainWindow);
    installSystemEnd(mainWindow);
    // The desktop's logout through its session manager: posted, so its request is answered first.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, mainWindow, [window](QSessionManager&) {
        QMetaObject::invokeMethod(qApp, [window] { endProgram(window); }, Qt::QueuedConnection);
    });
    // Whatever else ends the event loop: the main window still closes as "Beenden" does.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, mainWindow, [window] {
        if (window && window->isVisible())
            window->close();
    });
}

} // namespace SessionEnd
