// Fuzz target: any bytes as a skin-resource file. The reader either gives skins or refuses the
// file with its message; nothing else may happen.
#include "toolkit/SkinController.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        for (const TdxSkin& skin : ReadSkinResource(text, QStringLiteral("fuzz.skinres"))) {
            // A skin that was read has a name, and so has each of its palettes.
            if (skin.Name.isEmpty())
                __builtin_trap();
            for (const TdxSkinColorPalette& palette : skin.ColorPalettes.Items)
                if (palette.Name.isEmpty())
                    __builtin_trap();
        }
    } catch (const std::runtime_error&) {
        // refused with its message: the expected answer to a damaged file
    }
    return 0;
}
