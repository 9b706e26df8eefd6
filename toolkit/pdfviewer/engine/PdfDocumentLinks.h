// PdfDocumentLinks: the links of the document an engine shows, read in the background.
//
// Each document the engine loads is read once, whole, by readPdfLinks in a pool thread on a qpdf
// document of its own, so neither the user-interface thread nor the render worker waits for it
// and pdfium's lock is never taken. Until the links arrive (linksChanged) a page has none.
#pragma once

#include "toolkit/pdfviewer/engine/PdfLinks.h"

#include <QList>
#include <QObject>
#include <QPointF>

class PdfEngine;
template <typename T>
class QFutureWatcher;

class PdfDocumentLinks : public QObject
{
    Q_OBJECT

public:
    // Follows the engine's documents (not owned; it must outlive this object).
    explicit PdfDocumentLinks(PdfEngine* engine, QObject* parent = nullptr);
    ~PdfDocumentLinks() override;

    // Whether the shown document's links have been read (false without a document).
    bool isReady() const { return m_ready; }
    QList<PdfLink> links(int page) const { return m_links.value(page); }
    // The link at a point of the page (in points of the page as drawn), the topmost of
    // overlapping ones, or null. Valid until linksChanged.
    const PdfLink* linkAt(int page, QPointF point) const;

Q_SIGNALS:
    // The links of the shown document arrived, or went with it.
    void linksChanged();

private:
    void onDocumentChanged();

    PdfEngine* m_engine;
    QFutureWatcher<QList<QList<PdfLink>>>* m_reading = nullptr; // owned as child while it reads
    QList<QList<PdfLink>> m_links;
    bool m_ready = false;
};
