#include "appearance/VexloConsts.h"

#include <array>

namespace Vexlo::Core {

namespace {
// One product name per ordinal; the bright palette of a program carries its product name.
constexpr std::array<const char*, VexloProgCount> kProductNames = {
    "",             "Archivar",    "Bautagebuch", "Aufmass",      "Kalkulation", "Zeiterfassung",
    "Projektmappe", "Maengel",     "Planverwaltung", "Angebot",   "Rechnung",    "Lager",
    "Fuhrpark",     "Adressen",    "Termine",     "Dokumente",    "Berichte",    "Schriftverkehr",
    "Vertraege",    "Nachtraege",  "Statik",      "Trelix"};
} // namespace

QString ProgramProductName(TVexloProg aProg)
{
    const auto index = static_cast<std::size_t>(aProg);
    return index < kProductNames.size() ? QString::fromUtf8(kProductNames[index]) : QString();
}

} // namespace Vexlo::Core
