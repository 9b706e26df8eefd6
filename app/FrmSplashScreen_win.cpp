// FrmSplashScreen, Windows side: Windows 11 rounds the corners on request; older versions ignore it.
#include "app/FrmSplashScreen.h"

#include <windows.h>
#include <dwmapi.h>

void RequestRoundedCorners(QWidget* window)
{
    constexpr DWORD cornerPreference = 33; // DWMWA_WINDOW_CORNER_PREFERENCE
    constexpr int round = 2;               // DWMWCP_ROUND
    const auto hwnd = reinterpret_cast<HWND>(window->winId());
    ::DwmSetWindowAttribute(hwnd, cornerPreference, &round, sizeof round);
}
