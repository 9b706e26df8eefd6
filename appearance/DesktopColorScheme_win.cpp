// DesktopColorScheme, Windows side: the registry holds the personalisation value, read anew each
// time the palette is chosen; the source only passes on Windows' word that it changed, which the
// native event filter of the following sees (WM_SETTINGCHANGE).
#include "appearance/DesktopColorScheme.h"

namespace Vexlo::Tools {

namespace {
class PersonalizeColorScheme final : public ColorSchemeSource
{
public:
    std::optional<bool> prefersDark() override { return std::nullopt; }
};
} // namespace

std::unique_ptr<ColorSchemeSource> makeDesktopColorSchemeSource()
{
    return std::make_unique<PersonalizeColorScheme>();
}

} // namespace Vexlo::Tools
