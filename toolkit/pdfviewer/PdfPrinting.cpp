#include "toolkit/pdfviewer/PdfPrinting.h"

#include "toolkit/pdfviewer/engine/PdfTypes.h"

#include <QFileInfo>
#include <QPageRanges>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfDocumentRenderOptions>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <memory>
#include <cmath>

QString printFileBaseName(const QString& title, const QString& fileName)
{
    // The title comes from the document: no folder separators, no characters file systems refuse,
    // no leading dots, so that it can only name a file in the folder it is put in.
    QString name;
    for (QChar c : title.simplified()) {
        const bool refused = c.unicode() < 0x20 || QStringView(u"/\\:*?\"<>|").contains(c);
        name += refused ? u'_' : c;
    }
    while (name.startsWith(u'.') || name.startsWith(u' '))
        name.remove(0, 1);
    // File systems take 255 bytes for a name; 80 characters stay below that in any script.
    name.truncate(80);
    if (name.trimmed().isEmpty())
        name = QFileInfo(fileName).completeBaseName();
    return name;
}

QList<int> pagesToPrint(const QPrinter& printer, int pageCount, int currentPage, const QList<int>& selectedPages)
{
    QList<int> pages;
    const auto add = [&](int p) {
        if (p >= 0 && p < pageCount && !pages.contains(p))
            pages.append(p);
    };
    switch (printer.printRange()) {
    case QPrinter::AllPages:
        for (int p = 0; p < pageCount; ++p)
            pages.append(p);
        break;
    case QPrinter::CurrentPage:
        add(currentPage);
        break;
    case QPrinter::Selection:
        for (int p : selectedPages)
            add(p);
        std::sort(pages.begin(), pages.end());
        break;
    case QPrinter::PageRange:
        for (const QPageRanges::Range& r : printer.pageRanges().toRangeList()) {
            for (int p = r.from; p <= r.to && p <= pageCount; ++p)
                add(p - 1);
        }
        break;
    }
    return pages;
}

bool printPdfPages(QPdfDocument* document, QPrinter* printer, const QList<int>& pages,
                   const QHash<int, int>& rotations, const PrintProgress& progress)
{
    if (!document || !printer || pages.isEmpty())
        return false;
    const int total = int(pages.size());
    if (progress && !progress(0, total))
        return false;
    QPainter painter;
    if (!painter.begin(printer))
        return false;
    const int dpi = printer->resolution();
    const qreal renderScale = dpi > kMaxPrintDpi ? qreal(kMaxPrintDpi) / dpi : 1.0;
    bool first = true;
    int done = 0;
    for (int page : pages) {
        if (done > 0 && progress && !progress(done, total)) {
            printer->abort();
            painter.end();
            return false;
        }
        ++done;
        if (page < 0 || page >= document->pageCount())
            continue;
        if (!first && !printer->newPage()) {
            painter.end();
            return false;
        }
        first = false;
        const QRectF area = printer->pageLayout().paintRectPixels(dpi);
        const int rotation = quarterTurn(rotations.value(page));
        QSizeF points = document->pagePointSize(page);
        if (points.isEmpty() || area.isEmpty())
            continue;
        if (rotation % 180)
            points.transpose();
        // Fit the page into the printable area; the painter's origin is the area's corner.
        const QSizeF inPixels = points * (dpi / 72.0);
        const QSizeF fitted = inPixels.scaled(area.size(), Qt::KeepAspectRatio);
        const QRectF target(QPointF((area.width() - fitted.width()) / 2, (area.height() - fitted.height()) / 2),
                            fitted);
        const QSize imageSize(qMax(1, int(std::lround(fitted.width() * renderScale))),
                              qMax(1, int(std::lround(fitted.height() * renderScale))));
        QPdfDocumentRenderOptions options;
        options.setRotation(pdfRotation(rotation));
        QImage image = document->render(page, imageSize, options);
        if (image.isNull()) {
            painter.end();
            return false;
        }
        // Printers print on white; pdfium leaves unpainted parts transparent. White goes in
        // behind the page within the same image: a page at 600 dpi is over 100 MB, and a second
        // copy would double that.
        {
            QPainter paper(&image);
            paper.setCompositionMode(QPainter::CompositionMode_DestinationOver);
            paper.fillRect(image.rect(), Qt::white);
        }
        image.convertTo(QImage::Format_RGB32);
        painter.drawImage(target, image);
    }
    painter.end();
    return !first;
}

bool printPdfDocument(QPdfDocument* document, int currentPage, const QList<int>& selectedPages, QWidget* parent,
                      QPrinter* printer, const QHash<int, int>& rotations,
                      std::optional<QPrinter::PrintRange> initialRange, const PrintProgress& progress)
{
    if (!document || document->pageCount() <= 0)
        return false;
    std::unique_ptr<QPrinter> own;
    if (!printer) {
        own = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer = own.get();
    }
    const int pageCount = document->pageCount();
    // The print dialog proposes a file named after the document; keep that name a plain file name.
    printer->setDocName(
        printFileBaseName(document->metaData(QPdfDocument::MetaDataField::Title).toString(), QString()));
    printer->setFromTo(1, pageCount);
    const bool hasCurrent = currentPage >= 0 && currentPage < pageCount;
    QPrinter::PrintRange range =
        initialRange.value_or(selectedPages.isEmpty() ? QPrinter::AllPages : QPrinter::Selection);
    if ((range == QPrinter::Selection && selectedPages.isEmpty()) || (range == QPrinter::CurrentPage && !hasCurrent))
        range = QPrinter::AllPages;
    printer->setPrintRange(range);
    QPrintDialog dialog(printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, hasCurrent);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, !selectedPages.isEmpty());
    dialog.setMinMax(1, pageCount);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    return printPdfPages(document, printer, pagesToPrint(*printer, pageCount, currentPage, selectedPages),
                         rotations, progress);
}
