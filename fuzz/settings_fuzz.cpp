// Fuzz target: any bytes as the settings file. Every typed read of the keys the program uses, and
// of a section's GUID keys, gives a value or its default (a GUID text that is none: EConvertError,
// as documented); nothing else may happen.
#include "settings/Guid.h"
#include "settings/IniAppDataLocal.h"
#include "settings/SettingsKeys.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

TAppDataLocalIni& store()
{
    // A settings folder of its own, under a fresh folder in the temporary directory.
    static TAppDataLocalIni* const ini = [] {
        std::string dir = (std::filesystem::temp_directory_path() / "settings_fuzz.XXXXXX").string();
        if (!mkdtemp(dir.data()))
            std::abort();
        setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
        return new TAppDataLocalIni;
    }();
    return *ini;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TAppDataLocalIni& ini = store();
    {
        std::ofstream file(std::filesystem::path(ini.FileName()), std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    for (const auto& setting : SettingsKeys::IntSettings)
        (void)ini.ReadInt(std::u16string(setting.Section), std::u16string(setting.Key), setting.Default);
    for (const char16_t* section : {u"Einstellungen", u"StyleWindow", u"Leseposition", u"Favoriten"}) {
        for (const char16_t* key : {u"Aufruf", u"Pfad", u"WindowMode", u"bw1.pdf", u"Datum"}) {
            (void)ini.ReadString(section, key, u"");
            (void)ini.ReadBool(section, key, false);
            (void)ini.ReadFloat(section, key, 0.5);
            (void)ini.ReadDateTime(section, key);
            try {
                (void)ini.ReadGuid(section, key);
            } catch (const EConvertError&) {
            }
        }
        try {
            (void)ini.getSectionGuids(section);
        } catch (const EConvertError&) {
        }
    }
    return 0;
}
