// cxConstantsGerman: the table of German texts for the component stand-ins, as data.
// The program only needs InitializeCxConstantsGerman (cxConstantsGerman.h); the table is open to
// the tests, which check it against the store.
#pragma once

#include <span>

namespace cxConstantsGerman {

// The component family a text belongs to, in the order of the family's first entry.
enum class TextFamily {
    Registry,
    FilterBuilder,
    FilterOperators,
    EditControls,
    DateWords,
    Export,
    DataGrid,
    GridHeaderMenu,
    BarsAndRibbon,
    RibbonCustomization,
    PrintingSystem,
    Scheduler,
    PageRanges,
    BasicColours,
    TreeList,
    RichText,
    SpreadsheetFilter,
    SpellChecker,
    PDFViewer,
};

// One entry: the identity of the text (scheme in toolkit/TextLookup.h), its English default and
// the German text that replaces it. ownAddition marks texts our stand-ins show beyond the pack's
// table, translated in the same style.
struct Entry
{
    TextFamily family;
    const char16_t* identity;
    const char16_t* englishDefault;
    const char16_t* german;
    bool ownAddition = false;
};

// The entries in the order in which they are applied.
std::span<const Entry> Table();

} // namespace cxConstantsGerman
