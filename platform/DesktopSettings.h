// DesktopSettings: word from the operating system that the user changed a desktop setting.
#pragma once

namespace platform {

// Whether a native window message (as Qt hands it to a native event filter: its event type name and
// the message) announces a change of the light or dark app theme. Windows: WM_SETTINGCHANGE for
// "ImmersiveColorSet", after which the personalisation value holds the new choice. Elsewhere
// always false: there the desktop's preference is watched by other means.
bool IsColorSchemeChangeMessage(const char* eventType, const void* message);

} // namespace platform
