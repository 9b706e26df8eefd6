// Konstanten: the display modes of the state documents and the state table.
// Kept free of widgets so that the dialogs can use it without the main window.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

class TAppDataLocalIni;

// How a state document is shown; stored in the settings as its ordinal ("Einstellungen"/"Aufruf").
// Kept as one byte: a stored value is narrowed to its lowest byte, so values without a member can occur.
enum TPDFAufruf : std::uint8_t {
    pdfStandard = 0, // the program associated with the document, falling back to the reader
    pdfManuell = 1,  // the program the user chose ("Einstellungen"/"Pfad")
    pdfProgramm = 2  // the main window's own viewer pane
};

// The display mode stored in the settings, narrowed to its lowest byte.
TPDFAufruf ReadPDFAufruf(const TAppDataLocalIni& aIni);

// One state of the ribbon: the button's tag is the index into the table.
struct TStateEntry {
    const char* control;  // objectName of the ribbon button
    const char* caption;  // UTF-8
    const char* hint;     // UTF-8
    int largeImage;       // index into the image lists
    const char* fileName; // document below "Gesetze"
    const char* code;     // the state's official two-letter code ("BY"), its key tip and short caption
};

inline constexpr int StateCount = 16;

// The entry for a button tag; none for a tag outside 0 to 15.
const TStateEntry* StateEntry(int tag);

// The document file name for a button tag; none for a tag outside the table.
std::optional<QString> StateFileName(int tag);
