// Unit Vexlo.Core.VexloConsts: the enumerations the skin handler is called with.
#pragma once

#include <QString>

#include <cstdint>

namespace Vexlo::Core {

// How the program is skinned.
enum class TSkinMode : std::uint8_t {
    tsmNone = 0,    // no skin
    tsmWindows = 1, // bright or dark after the desktop's app theme
    tsmBright = 2,  // the program's bright palette
    tsmDark = 3     // the palette "Darkness"
};

// The maker's programs. Ordinal 0 is no program; this program is ordinal 21.
enum class TVexloProg : std::uint8_t {
    vpNone = 0,
    vpArchivar,
    vpBautagebuch,
    vpAufmass,
    vpKalkulation,
    vpZeiterfassung,
    vpProjektmappe,
    vpMaengel,
    vpPlanverwaltung,
    vpAngebot,
    vpRechnung,
    vpLager,
    vpFuhrpark,
    vpAdressen,
    vpTermine,
    vpDokumente,
    vpBerichte,
    vpSchriftverkehr,
    vpVertraege,
    vpNachtraege,
    vpStatik,
    vpKalvungAktuell = 21
};

inline constexpr int VexloProgCount = 22;

// The product name of a program; for this program the name of its bright palette.
QString ProgramProductName(TVexloProg aProg);

} // namespace Vexlo::Core
