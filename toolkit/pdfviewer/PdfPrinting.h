// PdfPrinting: printing a document's pages through the system's print dialog.
#pragma once

#include <QHash>
#include <QList>
#include <QPrinter>
#include <QString>

#include <functional>
#include <optional>

class QPdfDocument;
class QWidget;

// Told before the printer is started and before each page is rendered: the pages done so far and
// the pages in all. Returning false stops the print; the pages not yet rendered are not printed and
// the print counts as failed. (A print that was told of and not stopped, yet failed, failed at the
// printer.)
using PrintProgress = std::function<bool(int done, int total)>;

// The highest resolution pages are rendered at; finer printers get the page scaled up. A page at
// 1200 dpi would take half a gigabyte as one image.
inline constexpr int kMaxPrintDpi = 600;

// Shows the print dialog (all pages, page ranges, the current page and, when given, the selected
// pages, which are then preselected) and prints what the user chose. Returns false when cancelled or
// when nothing was printed. currentPage and selectedPages are 0-based. A printer passed in keeps the
// user's choices from one print to the next; without one, a fresh printer is used.
// rotations: pages the user turned (page -> clockwise degrees) print turned, as they are shown.
// initialRange: the range the dialog starts with; by default the selection when one is given, else
// all pages. A range the dialog cannot offer falls back to all pages.
bool printPdfDocument(QPdfDocument* document, int currentPage, const QList<int>& selectedPages = {},
                      QWidget* parent = nullptr, QPrinter* printer = nullptr,
                      const QHash<int, int>& rotations = {},
                      std::optional<QPrinter::PrintRange> initialRange = std::nullopt,
                      const PrintProgress& progress = {});

// A name for the file a document prints to, from its title: the title with anything that could
// reach outside a folder or that file systems refuse replaced, else the document file's base name.
QString printFileBaseName(const QString& title, const QString& fileName);

// The pages (0-based, in print order) that the printer's settings ask for.
QList<int> pagesToPrint(const QPrinter& printer, int pageCount, int currentPage,
                        const QList<int>& selectedPages = {});

// Prints the pages onto the printer, each rendered at the printer's resolution (at most
// kMaxPrintDpi) and fitted into the printable area, centred. Returns false when the printer
// could not be started, a page could not be rendered or progress stopped it (the job is then
// aborted where the printer allows it).
bool printPdfPages(QPdfDocument* document, QPrinter* printer, const QList<int>& pages,
                   const QHash<int, int>& rotations = {}, const PrintProgress& progress = {});
