// PdfDocumentLinks: the links of the document an engine shows, read in the background.
//
// Each document the engine loads is read once, whole, by readPdfLinks on a qpdf document of its
// own, so neither the user-interface thread nor the render worker waits for it and pdfium's lock
// is never taken: in the text helper beside the program (PdfDocumentPass::newLinksHelper), where
// what qpdf parses of a long document dies with the process, else in a pool thread. Until the
// links arrive (linksChanged) a page has none.
#pragma once

#include "toolkit/pdfviewer/engine/PdfLinks.h"

#include <QList>
#include <QObject>
#include <QPointF>

#include <functional>

class PdfEngine;
class QProcess;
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
    void readInHelper();
    void readFileInThread();
    // Runs the reading (or decoding) in a pool thread; its links arrive unless a document change
    // came first.
    void readInThread(std::function<QList<QList<PdfLink>>()> read);
    void stopHelper();
    void arrived(const QList<QList<PdfLink>>& links);

    PdfEngine* m_engine;
    QFutureWatcher<QList<QList<PdfLink>>>* m_reading = nullptr; // owned as child while it reads
    QProcess* m_helper = nullptr; // owned as child while it reads
    QList<QList<PdfLink>> m_links;
    bool m_ready = false;
};
