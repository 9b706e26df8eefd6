/*
 * Opens and closes one PDF through a child QPdfDocument, whose own status decides whether a
 * document counts as loaded.
 */
#include "toolkit/pdfviewer/PdfEngine.h"

#include <QPdfDocument>

#include <stdexcept>

PdfEngine::PdfEngine(QObject* parent) : QObject(parent), m_document(new QPdfDocument(this)) {}

PdfEngine::~PdfEngine() = default;

void PdfEngine::load(const QString& fileName)
{
    close();
    const QPdfDocument::Error error = m_document->load(fileName);
    if (error != QPdfDocument::Error::None) {
        close();
        throw std::runtime_error("The document format is not recognized as valid PDF.");
    }
    // Reached only on success: after a failed load the name stays empty, as close() cleared it.
    m_fileName = fileName;
}

void PdfEngine::close()
{
    m_document->close();
    m_fileName.clear();
}

bool PdfEngine::isLoaded() const { return m_document->status() == QPdfDocument::Status::Ready; }

// Zero unless the status is Ready.
int PdfEngine::pageCount() const { return isLoaded() ? m_document->pageCount() : 0; }
