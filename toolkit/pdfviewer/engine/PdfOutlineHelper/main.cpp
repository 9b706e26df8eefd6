// The viewer's outline reader: a process of its own, so that reading a long outline holds neither
// the window's PDF library lock nor its memory. Started by PdfOutlineReader only.
#include "toolkit/pdfviewer/engine/PdfOutlineReader.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return PdfOutlineReader::runHelper(app.arguments());
}
