// PdfOutline::readFile: a file's outline read with its cycles cut (qpdf finds and cuts them, so
// pdfium never walks in a circle). Apart from PdfOutline.cpp, which needs no qpdf.
#include "toolkit/pdfviewer/engine/PdfOutline.h"

#include "toolkit/pdfviewer/engine/PdfFileCheck.h"
#include "toolkit/pdfviewer/engine/PdfQpdf.h"

#include <QDir>
#include <QFile>
#include <QPdfDocument>
#include <QTemporaryFile>

#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <memory>
#include <set>
#include <vector>

namespace {

// Cuts every /First and /Next that leads to an outline entry met before, walking the tree as
// pdfium does (first child, then the next sibling). True when something was cut.
bool cutOutlineCycles(QPDF& pdf)
{
    QPDFObjectHandle root = pdf.getRoot().getKey("/Outlines");
    if (!root.isDictionary())
        return false;
    std::set<QPDFObjGen> seen{root.getObjGen()};
    std::vector<QPDFObjectHandle> pending;
    bool cut = false;
    const auto follow = [&](QPDFObjectHandle node, const char* key) {
        QPDFObjectHandle next = node.getKey(key);
        if (!next.isDictionary())
            return;
        // A direct dictionary has no number to come back to; only indirect entries can close a cycle.
        if (next.isIndirect() && !seen.insert(next.getObjGen()).second) {
            node.removeKey(key);
            cut = true;
            return;
        }
        pending.push_back(next);
    };
    follow(root, "/First");
    while (!pending.empty()) {
        QPDFObjectHandle node = pending.back();
        pending.pop_back();
        follow(node, "/First");
        follow(node, "/Next");
    }
    return cut;
}

// A copy of the file with its outline's cycles cut, in a private temporary file; none when the
// outline has no cycle or qpdf cannot read the file (pdfium may still open what qpdf refuses).
std::unique_ptr<QTemporaryFile> withoutOutlineCycles(const QString& fileName, const QString& password)
{
    try {
        QPDF pdf;
        openWithQpdf(pdf, fileName, password);
        if (!cutOutlineCycles(pdf))
            return nullptr;
        auto copy = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/vexlo-outline-XXXXXX.pdf"));
        if (!copy->open())
            return nullptr;
        const QByteArray copyPath = QFile::encodeName(copy->fileName());
        // The copy keeps the document's encryption, so nothing protected lies on disk in the clear.
        QPDFWriter writer(pdf, copyPath.constData());
        writer.write();
        return copy;
    } catch (const std::exception&) {
        return nullptr;
    }
}

} // namespace

PdfOutline PdfOutline::readFile(const QString& fileName, const QString& password, bool* opened)
{
    // A FIFO or a device would hold qpdf and pdfium for good.
    if (pdfFileState(fileName) != PdfFileState::Readable) {
        if (opened)
            *opened = false;
        return PdfOutline();
    }
    const std::unique_ptr<QTemporaryFile> repaired = withoutOutlineCycles(fileName, password);
    QPdfDocument document;
    document.setPassword(password);
    const bool ok = document.load(repaired ? repaired->fileName() : fileName) == QPdfDocument::Error::None;
    if (opened)
        *opened = ok;
    return ok ? read(document) : PdfOutline();
}


PdfOutline PdfOutline::read(QPdfDocument& document, const QString& fileName, const QString& password)
{
    const std::unique_ptr<QTemporaryFile> repaired = withoutOutlineCycles(fileName, password);
    if (!repaired)
        return read(document);
    QPdfDocument copy;
    copy.setPassword(password);
    return copy.load(repaired->fileName()) == QPdfDocument::Error::None ? read(copy) : PdfOutline();
}
