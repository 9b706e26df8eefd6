#include "toolkit/pdfviewer/PDFViewer.h"

#include "toolkit/pdfviewer/PdfEngine.h"
#include "toolkit/pdfviewer/PdfPageView.h"

#include <QVBoxLayout>

TdxPDFViewer::TdxPDFViewer(QWidget* parent) : QWidget(parent), m_engine(new PdfEngine(this))
{
    m_pageView = new PdfPageView(m_engine, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pageView);
}

TdxPDFViewer::~TdxPDFViewer() = default;

void TdxPDFViewer::LoadFromFile(const QString& fileName) { m_engine->load(fileName); }

void TdxPDFViewer::BeginUpdate()
{
    if (m_updateCount++ == 0)
        setUpdatesEnabled(false);
}

void TdxPDFViewer::EndUpdate()
{
    if (m_updateCount > 0 && --m_updateCount == 0)
        setUpdatesEnabled(true);
}

bool TdxPDFViewer::IsDocumentLoaded() const { return m_engine->isLoaded(); }
QString TdxPDFViewer::DocumentFileName() const { return m_engine->fileName(); }
int TdxPDFViewer::PageCount() const { return m_engine->pageCount(); }

void TdxPDFViewer::SetBorderStyle(TcxControlBorderStyle style) { m_borderStyle = style; applyFrame(); }
void TdxPDFViewer::SetParentColor(bool value) { m_parentColor = value; applyColor(); }
void TdxPDFViewer::SetColor(TColor color) { m_color = color; m_parentColor = false; applyColor(); }
void TdxPDFViewer::SetScrollBarStyle(TdxPDFViewerScrollBarStyle style) { m_scrollBarStyle = style; }
void TdxPDFViewer::SetFindPanelDisplayMode(TdxPDFViewerFindPanelDisplayMode mode) { m_findPanelDisplayMode = mode; }
void TdxPDFViewer::SetNavigationPaneVisible(bool value) { m_navigationPaneVisible = value; }
void TdxPDFViewer::SetAttachmentsPageVisible(bool value) { m_attachmentsPageVisible = value; }

void TdxPDFViewer::applyColor() {}
void TdxPDFViewer::applyFrame() {}
