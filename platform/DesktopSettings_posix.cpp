// DesktopSettings, POSIX side: X11 and Wayland send no such message.
#include "platform/DesktopSettings.h"

namespace platform {

bool IsColorSchemeChangeMessage(const char*, const void*)
{
    return false;
}

} // namespace platform
