// Small PDF files the tests write themselves: numbered object bodies (1..n) put together with a
// correct cross-reference table, so each fixture shows only what it is about.
#pragma once

#include <QByteArray>
#include <QList>

inline QByteArray buildPdf(const QList<QByteArray>& objects, const QByteArray& trailerExtra = {},
                           const QByteArray& version = "1.6")
{
    QByteArray out = "%PDF-" + version + "\n%\xe2\xe3\xcf\xd3\n";
    QList<qsizetype> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        offsets.append(out.size());
        out += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = out.size();
    out += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype o : offsets)
        out += QByteArray::number(o).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R " + trailerExtra
           + " >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}
