#include "toolkit/pdfviewer/engine/PdfFileCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

PdfFileState pdfFileState(const QString& fileName)
{
    // QFileInfo follows links and only looks at the file's entry.
    const QFileInfo info(fileName);
    if (!info.exists())
        return PdfFileState::Missing;
    if (!info.isFile())
        return PdfFileState::NotAFile;
    // Opening a regular file does not block; a try says more than the permission bits (access
    // lists, a user that may read anything).
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? PdfFileState::Readable : PdfFileState::Unreadable;
}

std::optional<QString> pdfFileProblem(const QString& fileName)
{
    const QString shown = QDir::toNativeSeparators(fileName);
    switch (pdfFileState(fileName)) {
    case PdfFileState::NotAFile: return QStringLiteral("Die Datei \"%1\" ist keine PDF-Datei.").arg(shown);
    case PdfFileState::Unreadable: return QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden.").arg(shown);
    case PdfFileState::Missing:
    case PdfFileState::Readable: break;
    }
    return std::nullopt;
}
