// The library index's text reader: a process of its own per document, so that several documents
// are read at once (pdfium has one lock per process) and the window's lock stays free. Started by
// PdfLibraryIndex only.
#include "toolkit/pdfviewer/engine/PdfLibraryIndex.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return PdfLibraryIndex::runHelper(app.arguments());
}
