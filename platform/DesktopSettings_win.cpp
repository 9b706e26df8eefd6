// DesktopSettings, Windows side: Windows broadcasts WM_SETTINGCHANGE with the area
// "ImmersiveColorSet" when the app theme (light or dark) changes.
#include "platform/DesktopSettings.h"

#include <cstring>
#include <cwchar>

#include <windows.h>

namespace platform {

bool IsColorSchemeChangeMessage(const char* eventType, const void* message)
{
    if (!eventType || !message || std::strcmp(eventType, "windows_generic_MSG") != 0)
        return false;
    const auto* msg = static_cast<const MSG*>(message);
    if (msg->message != WM_SETTINGCHANGE || msg->lParam == 0)
        return false;
    const auto* area = reinterpret_cast<const wchar_t*>(msg->lParam);
    return std::wcscmp(area, L"ImmersiveColorSet") == 0;
}

} // namespace platform
