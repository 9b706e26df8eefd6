// PdfFileCheck: what may reach the PDF engine. pdfium reads a file to its end as soon as it opens
// it: a FIFO or a device never ends, and the reading thread waits for good. Only regular files
// (or links to them) are opened, and a file the user may not read is said so, not taken for a
// damaged document.
#pragma once

#include <QString>

#include <optional>

enum class PdfFileState {
    Missing,    // nothing by that name
    NotAFile,   // a folder, a FIFO, a device, or a link to one of them
    Unreadable, // a regular file this user may not read
    Readable,
};

// Looks at the file without ever blocking: a FIFO is not opened.
PdfFileState pdfFileState(const QString& fileName);

// The German message, naming the path, why the file cannot be opened as a document, or nothing
// when it may be (also when it does not exist: the caller reports that in its own words).
std::optional<QString> pdfFileProblem(const QString& fileName);
