// Fuzz target: any bytes as the outline program's answer. Either nothing is read, or an outline
// whose entries hang together, and that writes back to the same bytes.
#include "toolkit/pdfviewer/engine/PdfOutline.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<PdfOutline> outline = PdfOutline::fromBytes(bytes);
    if (!outline)
        return 0;
    for (int i = 0; i < outline->size(); ++i) {
        const PdfOutlineEntry& entry = outline->at(i);
        if (entry.parent >= i || (entry.parent < 0) != (entry.level == 0))
            __builtin_trap();
        if (entry.parent >= 0 && outline->at(entry.parent).level != entry.level - 1)
            __builtin_trap();
    }
    const std::optional<PdfOutline> again = PdfOutline::fromBytes(outline->toBytes());
    if (!again || again->toBytes() != outline->toBytes())
        __builtin_trap();
    return 0;
}
