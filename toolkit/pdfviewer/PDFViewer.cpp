#include "toolkit/pdfviewer/PDFViewer.h"

#include "toolkit/pdfviewer/PdfEngine.h"
#include "toolkit/pdfviewer/PdfFindPanel.h"
#include "toolkit/pdfviewer/PdfPageView.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

TdxPDFViewer::TdxPDFViewer(QWidget* parent) : QWidget(parent), m_engine(new PdfEngine(this))
{
    m_pageView = new PdfPageView(m_engine, this);
    m_findPanel = new PdfFindPanel(m_engine, m_pageView, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_findPanel);
    layout->addWidget(m_pageView, 1);
    setFocusProxy(m_pageView);
    connect(m_pageView, &PdfPageView::firstPagePainted, this, &TdxPDFViewer::firstPagePainted);
    applyColor();
    applyFrame();
    applyFindPanel();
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
    if (m_updateCount == 0)
        return;
    if (--m_updateCount == 0)
        setUpdatesEnabled(true); // repaints everything at once
}

bool TdxPDFViewer::IsDocumentLoaded() const { return m_engine->isLoaded(); }
QString TdxPDFViewer::DocumentFileName() const { return m_engine->fileName(); }
int TdxPDFViewer::PageCount() const { return m_engine->pageCount(); }

void TdxPDFViewer::SetBorderStyle(TcxControlBorderStyle style)
{
    m_borderStyle = style;
    applyFrame();
}

void TdxPDFViewer::SetParentColor(bool value)
{
    m_parentColor = value;
    applyColor();
}

void TdxPDFViewer::SetColor(TColor color)
{
    m_color = color;
    m_parentColor = false;
    applyColor();
}

// Qt's scroll bars are the classic kind; the touch style is kept for the rules that set it.
void TdxPDFViewer::SetScrollBarStyle(TdxPDFViewerScrollBarStyle style) { m_scrollBarStyle = style; }

void TdxPDFViewer::SetFindPanelDisplayMode(TdxPDFViewerFindPanelDisplayMode mode)
{
    m_findPanelDisplayMode = mode;
    applyFindPanel();
}

void TdxPDFViewer::applyFindPanel()
{
    m_findPanel->setVisible(m_findPanelDisplayMode == TdxPDFViewerFindPanelDisplayMode::fpdmAlways);
}

// Ctrl+F brings up the find panel unless it is switched off.
void TdxPDFViewer::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Find) && m_findPanelDisplayMode != TdxPDFViewerFindPanelDisplayMode::fpdmNever) {
        m_findPanel->show();
        m_findPanel->searchField()->setFocus();
        m_findPanel->searchField()->selectAll();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
void TdxPDFViewer::SetNavigationPaneVisible(bool value) { m_navigationPaneVisible = value; }
void TdxPDFViewer::SetAttachmentsPageVisible(bool value) { m_attachmentsPageVisible = value; }

void TdxPDFViewer::applyColor()
{
    // With the parent's colour nothing here fills the area around the pages.
    setAutoFillBackground(false);
    m_pageView->setBackground(m_parentColor ? QColor() : toQColor(m_color));
}

void TdxPDFViewer::applyFrame()
{
    m_pageView->setFrameShape(m_borderStyle == TcxControlBorderStyle::cxcbsNone ? QFrame::NoFrame : QFrame::StyledPanel);
}
