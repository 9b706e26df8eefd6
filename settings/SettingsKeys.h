// SettingsKeys: every section and key of the settings file with its type and default, declared
// once so that readers and writers share the literals.
//
//   int mode = SettingsKeys::Read(*AppDataLocalIni(), SettingsKeys::WindowMode);
//   SettingsKeys::Write(*AppDataLocalIni(), SettingsKeys::Pfad, path);
#pragma once

#include "settings/IniAppDataLocal.h"

#include <array>
#include <string>

namespace SettingsKeys {

struct TIntSetting {
    const char16_t* Section;
    const char16_t* Key;
    int Default;
};

struct TTextSetting {
    const char16_t* Section;
    const char16_t* Key;
    const char16_t* Default;
};

inline constexpr const char16_t* SectionStyleWindow = u"StyleWindow";
inline constexpr const char16_t* SectionEinstellungen = u"Einstellungen";
inline constexpr const char16_t* SectionLeseposition = u"Leseposition";

// A setting per file: the key is the file's name ("by1.pdf"), the value text, empty when missing.
struct TFileSetting {
    const char16_t* Section;
};

// Main window state: 0 normal, 1 minimised, 2 maximised.
inline constexpr TIntSetting WindowMode{SectionStyleWindow, u"WindowMode", 2};
// Outer size in pixels, used when the restored state is normal.
inline constexpr TIntSetting WindowHeight{SectionStyleWindow, u"WindowHeight", 1000};
inline constexpr TIntSetting WindowWidth{SectionStyleWindow, u"WindowWidth", 900};
// Whether the main window's ribbon shows its tabs only (1) or its groups too (0).
inline constexpr TIntSetting RibbonMinimized{SectionStyleWindow, u"RibbonMinimized", 0};
// Display mode of the state documents (the ordinal of TPDFAufruf; readers keep the low 8 bits).
inline constexpr TIntSetting Aufruf{SectionEinstellungen, u"Aufruf", 2};
// The look: the skin mode's ordinal (1 after the desktop, 2 bright, 3 dark); missing means bright.
inline constexpr TIntSetting Farbschema{SectionEinstellungen, u"Farbschema", 2};
// Pages drawn dark with light text in the viewer pane: 1 on, 0 off.
inline constexpr TIntSetting SeitenDunkel{SectionEinstellungen, u"SeitenDunkel", 0};
// Program that opens the documents in display mode 1.
inline constexpr TTextSetting Pfad{SectionEinstellungen, u"Pfad", u""};
// Where the reader left each state document, keyed by its file name; the value as the viewer's
// PdfViewerPlace writes it ("1;p=40;y=0.2500;..."), anything unreadable meaning the document's start.
inline constexpr TFileSetting Leseposition{SectionLeseposition};

inline constexpr std::array<TIntSetting, 7> IntSettings{WindowMode, WindowHeight, WindowWidth, Aufruf,
                                                        RibbonMinimized, Farbschema, SeitenDunkel};
inline constexpr std::array<TTextSetting, 1> TextSettings{Pfad};

inline int Read(const TAppDataLocalIni& aIni, const TIntSetting& aSetting)
{
    return aIni.ReadInt(aSetting.Section, aSetting.Key, aSetting.Default);
}

inline std::u16string Read(const TAppDataLocalIni& aIni, const TTextSetting& aSetting)
{
    return aIni.ReadString(aSetting.Section, aSetting.Key, aSetting.Default);
}

inline void Write(TAppDataLocalIni& aIni, const TIntSetting& aSetting, int aValue)
{
    aIni.WriteInt(aSetting.Section, aSetting.Key, aValue);
}

inline void Write(TAppDataLocalIni& aIni, const TTextSetting& aSetting,
                  const std::u16string& aValue)
{
    aIni.WriteString(aSetting.Section, aSetting.Key, aValue);
}

inline std::u16string Read(const TAppDataLocalIni& aIni, const TFileSetting& aSetting,
                           const std::u16string& aFileName)
{
    return aIni.ReadString(aSetting.Section, aFileName, u"");
}

inline void Write(TAppDataLocalIni& aIni, const TFileSetting& aSetting, const std::u16string& aFileName,
                  const std::u16string& aValue)
{
    aIni.WriteString(aSetting.Section, aFileName, aValue);
}

} // namespace SettingsKeys
