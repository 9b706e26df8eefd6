// Shared by the benchmarks: the documents to measure, the outline read as beside the program, and
// the median of a series.
#pragma once

#include "toolkit/pdfviewer/PdfOutlineReader.h"

#include <QDir>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace Bench {

// The PDF files named on the command line, else the demo documents beside the built program.
inline QStringList documents(int argc, char** argv, const QString& binDir)
{
    QStringList files;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (!arg.startsWith(QLatin1Char('-')))
            files << arg;
    }
    if (files.isEmpty()) {
        const QDir dir(binDir + QStringLiteral("/Gesetze"));
        for (const QString& name : dir.entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name))
            files << dir.filePath(name);
    }
    return files;
}

// As the program has it: the outline is read by the helper program beside it, in a process of its
// own, not by a thread of the benchmark that would hold pdfium's lock while the pages wait for it.
inline void readOutlinesAsTheProgramDoes(const QString& binDir)
{
    PdfOutlineReader::setHelperProgram(binDir + QStringLiteral("/vexlo_pdfoutline"));
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace Bench
