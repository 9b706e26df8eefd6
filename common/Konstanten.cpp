// Konstanten
#include "common/Konstanten.h"

#include "settings/SettingsKeys.h"

namespace {
// Tag order; the large image of tag n is 4 + n.
constexpr TStateEntry States[StateCount] = {
    {"dxBarLargeButtonBadenWuerttemberg", "Baden-Württemberg", "Baden-Württemberg", 4, "bw1.pdf", "BW"},
    {"dxBarLargeButtonBayern", "Bayern", "Bayern", 5, "by1.pdf", "BY"},
    {"dxBarLargeButtonBerlin", "Berlin", "Berlin", 6, "bln1.pdf", "BE"},
    {"dxBarLargeButtonBrandenburg", "Brandenburg", "Brandenburg", 7, "bbg1.pdf", "BB"},
    {"dxBarLargeButtonBremen", "Bremen", "Bremen", 8, "brem1.pdf", "HB"},
    {"dxBarLargeButtonHamburg", "Hamburg", "Hamburg", 9, "hh1.pdf", "HH"},
    {"dxBarLargeButtonHessen", "Hessen", "Hessen", 10, "hs1.pdf", "HE"},
    {"dxBarLargeButtonMeckVorpommern", "Mecklenburg-Vorpommern", "Mecklenburg-Vorpommern", 11, "mv1.pdf", "MV"},
    {"dxBarLargeButtonNiedersachsen", "Niedersachsen", "Niedersachsen", 12, "ns1.pdf", "NI"},
    {"dxBarLargeButtonNordrheinWestfalen", "Nordrhein-Westfalen", "Nordrhein-Westfalen", 13, "nw1.pdf", "NW"},
    {"dxBarLargeButtonRheinlandPfalz", "Rheinland-Pfalz", "Rheinland-Pfalz", 14, "rp1.pdf", "RP"},
    {"dxBarLargeButtonSaarland", "Saarland", "Saarland", 15, "saa1.pdf", "SL"},
    {"dxBarLargeButtonSachsen", "Sachsen", "Sachsen", 16, "sa1.pdf", "SN"},
    {"dxBarLargeButtonSachsenAnhalt", "Sachsen-Anhalt", "Sachsen-Anhalt", 17, "lsa1.pdf", "ST"},
    // The caption's spelling is the one the users know from the ribbon; the hint is spelt right.
    {"dxBarLargeButtonSchleswigHolstein", "Schleswig-Hollstein", "Schleswig-Holstein", 18, "sh1.pdf", "SH"},
    {"dxBarLargeButtonThueringen", "Thüringen", "Thüringen", 19, "th1.pdf", "TH"},
};
} // namespace

// Keeps the low byte of the stored number and does not check it against the members: 258 (0x102)
// reads as 2, pdfProgramm, while 3 stays 3 and matches no member. Code that branches on the result
// has to expect such values.
TPDFAufruf ReadPDFAufruf(const TAppDataLocalIni& aIni)
{
    return static_cast<TPDFAufruf>(SettingsKeys::Read(aIni, SettingsKeys::Aufruf) & 0xFF);
}

// Points into the constant table, so the entry stays valid for the whole run and is not the
// caller's to delete. The range test comes before the indexing; the caller must test for null.
const TStateEntry* StateEntry(int tag)
{
    if (tag < 0 || tag >= StateCount)
        return nullptr;
    return &States[tag];
}

// Leaves the range test to StateEntry: tag 1 gives "by1.pdf", tags -1 and 16 give no value. The
// name comes without its folder.
std::optional<QString> StateFileName(int tag)
{
    if (const TStateEntry* entry = StateEntry(tag))
        return QString::fromUtf8(entry->fileName);
    return std::nullopt;
}
