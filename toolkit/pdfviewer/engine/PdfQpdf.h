// PdfQpdf: qpdf as the engine uses it (links, outline repair), included from here only.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// qpdf's own smart pointer is gone from its interface: std::shared_ptr throughout.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

// Opens the file: warnings kept quiet (a damaged file is read as far as it goes), the password
// passed only when there is one. Throws as QPDF::processFile does.
inline void openWithQpdf(QPDF& pdf, const QString& fileName, const QString& password)
{
    pdf.setSuppressWarnings(true);
    const QByteArray path = QFile::encodeName(fileName);
    const QByteArray secret = password.toUtf8();
    pdf.processFile(path.constData(), password.isEmpty() ? nullptr : secret.constData());
}
