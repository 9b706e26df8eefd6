// Konstanten
#include "common/Konstanten.h"

#include "settings/SettingsKeys.h"

namespace {
// Tag order; the large image of tag n is 4 + n.
constexpr TStateEntry States[StateCount] = {
    {"dxBarLargeButtonBadenWuerttemberg", "Baden-Württemberg", "Baden-Württemberg", 4, "bw1.pdf"},
    {"dxBarLargeButtonBayern", "Bayern", "Bayern", 5, "by1.pdf"},
    {"dxBarLargeButtonBerlin", "Berlin", "Berlin", 6, "bln1.pdf"},
    {"dxBarLargeButtonBrandenburg", "Brandenburg", "Brandenburg", 7, "bbg1.pdf"},
    {"dxBarLargeButtonBremen", "Bremen", "Bremen", 8, "brem1.pdf"},
    {"dxBarLargeButtonHamburg", "Hamburg", "Hamburg", 9, "hh1.pdf"},
    {"dxBarLargeButtonHessen", "Hessen", "Hessen", 10, "hs1.pdf"},
    {"dxBarLargeButtonMeckVorpommern", "Mecklenburg-Vorpommern", "Mecklenburg-Vorpommern", 11, "mv1.pdf"},
    {"dxBarLargeButtonNiedersachsen", "Niedersachsen", "Niedersachsen", 12, "ns1.pdf"},
    {"dxBarLargeButtonNordrheinWestfalen", "Nordrhein-Westfalen", "Nordrhein-Westfalen", 13, "nw1.pdf"},
    {"dxBarLargeButtonRheinlandPfalz", "Rheinland-Pfalz", "Rheinland-Pfalz", 14, "rp1.pdf"},
    {"dxBarLargeButtonSaarland", "Saarland", "Saarland", 15, "saa1.pdf"},
    {"dxBarLargeButtonSachsen", "Sachsen", "Sachsen", 16, "sa1.pdf"},
    {"dxBarLargeButtonSachsenAnhalt", "Sachsen-Anhalt", "Sachsen-Anhalt", 17, "lsa1.pdf"},
    // The caption's spelling is the one the users know from the ribbon; the hint is spelt right.
    {"dxBarLargeButtonSchleswigHolstein", "Schleswig-Hollstein", "Schleswig-Holstein", 18, "sh1.pdf"},
    {"dxBarLargeButtonThueringen", "Thüringen", "Thüringen", 19, "th1.pdf"},
};
} // namespace

TPDFAufruf ReadPDFAufruf(const TAppDataLocalIni& aIni)
{
    return static_cast<TPDFAufruf>(SettingsKeys::Read(aIni, SettingsKeys::Aufruf) & 0xFF);
}

const TStateEntry* StateEntry(int tag)
{
    if (tag < 0 || tag >= StateCount)
        return nullptr;
    return &States[tag];
}

std::optional<QString> StateFileName(int tag)
{
    if (const TStateEntry* entry = StateEntry(tag))
        return QString::fromUtf8(entry->fileName);
    return std::nullopt;
}
