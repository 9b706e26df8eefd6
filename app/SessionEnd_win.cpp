#include "app/SessionEnd.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

#include <windows.h>

namespace {

// Windows ends the session with WM_QUERYENDSESSION (Qt answers it through commitDataRequest) and
// then WM_ENDSESSION, after which the process may be ended at any moment: the window closes then.
class EndSessionFilter : public QAbstractNativeEventFilter
{
public:
    explicit EndSessionFilter(QWidget* window) : m_window(window) {}
    bool nativeEventFilter(const QByteArray&, void* message, qintptr*) override
    {
        const MSG* msg = static_cast<const MSG*>(message);
        if (msg->message == WM_ENDSESSION && msg->wParam && !m_ended) {
            m_ended = true;
            SessionEnd::endProgram(m_window);
        }
        return false;
    }

private:
    QPointer<QWidget> m_window;
    bool m_ended = false;
};

} // namespace

namespace SessionEnd {

void installSystemEnd(QWidget* mainWindow)
{
    static EndSessionFilter* filter = nullptr;
    if (filter)
        return;
    filter = new EndSessionFilter(mainWindow);
    QCoreApplication::instance()->installNativeEventFilter(filter);
}

} // namespace SessionEnd
