#include "toolkit/pdfviewer/PDFViewer.h"

#include "toolkit/MessageDialog.h"
#include "toolkit/TextLookup.h"
#include "toolkit/pdfviewer/NavigationPane.h"
#include "toolkit/pdfviewer/PdfEngine.h"
#include "toolkit/pdfviewer/PdfFindPanel.h"
#include "toolkit/pdfviewer/PdfPageView.h"
#include "toolkit/pdfviewer/PdfPrinting.h"
#include "toolkit/pdfviewer/ThumbnailsPage.h"
#include "toolkit/pdfviewer/ViewerDialogs.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <numeric>

TdxPDFViewer::TdxPDFViewer(QWidget* parent) : QWidget(parent), m_engine(new PdfEngine(this))
{
    m_pageView = new PdfPageView(m_engine, this);
    m_findPanel = new PdfFindPanel(m_engine, m_pageView, this);
    m_navigationPane = new NavigationPane(this);
    // The find panel across the top; below it the navigation pane beside the pages.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_findPanel);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_navigationPane);
    row->addWidget(m_pageView, 1);
    layout->addLayout(row, 1);

    // The engine swaps its document object on every load, so the pane takes it anew each time;
    // only once the first page is on screen, as its thumbnails and outline would hold up pdfium.
    // Until then it keeps showing the previous document (closing that one is safe for it), so
    // nothing but the page view repaints before the first page.
    connect(m_engine, &PdfEngine::documentChanged, this, [this] {
        if (!m_engine->isLoaded())
            m_navigationPane->setDocument(nullptr);
    });
    connect(m_pageView, &PdfPageView::firstPagePainted, this, [this] {
        // After everyone has heard of the first page: building the outline takes a moment.
        const quint64 epoch = m_engine->epoch();
        QTimer::singleShot(0, this, [this, epoch] {
            if (m_engine->isLoaded() && m_engine->epoch() == epoch)
                m_navigationPane->setDocument(m_engine->document());
        });
    });
    connect(m_navigationPane, &NavigationPane::pageActivated, m_pageView, [this](int page) { m_pageView->goToPage(page); });
    connect(m_navigationPane, &NavigationPane::bookmarkActivated, m_pageView,
            [this](int page, QPointF location, qreal) { m_pageView->goToPage(page, location); });
    connect(m_navigationPane, &NavigationPane::printPagesRequested, this,
            [this](const QList<int>& pages) { print(m_pageView->currentPage(), pages); });
    m_pageView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_pageView, &QWidget::customContextMenuRequested, this, [this](QPoint pos) {
        QMenu* menu = createPageMenu(m_pageView->viewport()->mapFrom(m_pageView, pos));
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(m_pageView->mapToGlobal(pos));
    });
    connect(m_pageView, &PdfPageView::currentPageChanged, m_navigationPane, [this](int page) {
        if (m_navigationPane->document() == m_engine->document())
            m_navigationPane->setCurrentPage(page);
    });
    setFocusProxy(m_pageView);
    connect(m_pageView, &PdfPageView::firstPagePainted, this, &TdxPDFViewer::firstPagePainted);

    // "Alles auswählen" as a command for whoever offers it; Ctrl+A on the pages does the same.
    m_selectAllAction = new QAction(cxGetResourceString(u"sdxPDFViewerActionSelectAllCaption", u"Select All"), this);
    m_selectAllAction->setObjectName(QStringLiteral("SelectAllAction"));
    m_selectAllAction->setToolTip(cxGetResourceString(u"sdxPDFViewerActionSelectAllHint", u"Select all text in a document"));
    connect(m_selectAllAction, &QAction::triggered, m_pageView, &PdfPageView::selectAll);
    // Back and forth between reading positions; Alt+Left and Alt+Right on the pages do the same.
    m_previousViewAction = new QAction(cxGetResourceString(u"sdxPDFViewerActionGoToPrevViewCaption", u"Previous View"), this);
    m_previousViewAction->setObjectName(QStringLiteral("PreviousViewAction"));
    m_previousViewAction->setToolTip(cxGetResourceString(u"sdxPDFViewerActionGoToPrevViewHint", u"Return to the previous view"));
    connect(m_previousViewAction, &QAction::triggered, m_pageView, &PdfPageView::goBack);
    m_nextViewAction = new QAction(cxGetResourceString(u"sdxPDFViewerActionGoToNextViewCaption", u"Next View"), this);
    m_nextViewAction->setObjectName(QStringLiteral("NextViewAction"));
    m_nextViewAction->setToolTip(cxGetResourceString(u"sdxPDFViewerActionGoToNextViewHint", u"Go to the next view"));
    connect(m_nextViewAction, &QAction::triggered, m_pageView, &PdfPageView::goForward);
    auto updateHistoryActions = [this] {
        m_previousViewAction->setEnabled(m_pageView->canGoBack());
        m_nextViewAction->setEnabled(m_pageView->canGoForward());
    };
    connect(m_pageView, &PdfPageView::historyChanged, this, updateHistoryActions);
    updateHistoryActions();
    // The zoom commands; the page view has their keys.
    auto zoomAction = [this](const char* name, const char16_t* caption, const char16_t* english, const char16_t* hint,
                             const char16_t* englishHint, void (PdfPageView::*slot)()) {
        auto* action = new QAction(cxGetResourceString(caption, english), this);
        action->setObjectName(QLatin1StringView(name));
        if (hint)
            action->setToolTip(cxGetResourceString(hint, englishHint));
        connect(action, &QAction::triggered, m_pageView, slot);
        m_zoomActions.append(action);
    };
    zoomAction("ZoomInAction", u"sdxPDFViewerActionZoomInCaption", u"Zoom In", u"sdxPDFViewerActionZoomInHint",
               u"Zoom in to get a close-up view of the PDF document", &PdfPageView::zoomIn);
    zoomAction("ZoomOutAction", u"sdxPDFViewerActionZoomOutCaption", u"Zoom Out", u"sdxPDFViewerActionZoomOutHint",
               u"Zoom out to see more of the page at a reduced size", &PdfPageView::zoomOut);
    zoomAction("ZoomActualSizeAction", u"sdxPDFViewerActionZoomActualSizeCaption", u"Actual Size", nullptr, nullptr,
               &PdfPageView::zoomActualSize);
    zoomAction("ZoomToPageLevelAction", u"sdxPDFViewerActionZoomToPageLevelCaption", u"Zoom to Page Level", nullptr,
               nullptr, &PdfPageView::zoomToPageLevel);
    auto rotateAction = [this](const char* name, const char16_t* caption, const char16_t* english, const char16_t* hint,
                               const char16_t* englishHint, int degrees) {
        auto* action = new QAction(cxGetResourceString(caption, english), this);
        action->setObjectName(QLatin1StringView(name));
        action->setToolTip(cxGetResourceString(hint, englishHint));
        connect(action, &QAction::triggered, this, [this, degrees] {
            QList<int> pages(m_engine->pageCount());
            std::iota(pages.begin(), pages.end(), 0);
            rotatePages(pages, degrees);
        });
        return action;
    };
    m_rotateClockwiseAction = rotateAction("RotateClockwiseAction", u"sdxPDFViewerActionRotateClockwiseCaption",
                                           u"Rotate Clockwise", u"sdxPDFViewerActionRotateClockwiseHint",
                                           u"Rotate the current view clockwise", 90);
    m_rotateCounterclockwiseAction = rotateAction(
        "RotateCounterclockwiseAction", u"sdxPDFViewerActionRotateCounterclockwiseCaption", u"Rotate Counterclockwise",
        u"sdxPDFViewerActionRotateCounterclockwiseHint", u"Rotate the current view counterclockwise", -90);
    connect(m_navigationPane, &NavigationPane::rotatePagesRequested, this, &TdxPDFViewer::askRotatePages);
    zoomAction("ZoomFitWidthAction", u"sdxPDFViewerActionZoomFitWidthCaption", u"Fit Width", nullptr, nullptr,
               &PdfPageView::fitWidth);
    applyColor();
    applyFrame();
    applyFindPanel();
    applyNavigationPane();
}

TdxPDFViewer::~TdxPDFViewer()
{
    // The thumbnails render on a thread of their own; let go of the document before it goes.
    m_navigationPane->setDocument(nullptr);
}

void TdxPDFViewer::LoadFromFile(const QString& fileName)
{
    // A protected document: ask for its password until it opens or the user gives up; a wrong
    // one is said so first. Giving up fails the load with the viewer's password message.
    QString password;
    for (bool asked = false;; asked = true) {
        try {
            m_engine->load(fileName, password);
            return;
        } catch (const PdfPasswordError&) {
            if (!m_passwordPrompt)
                throw;
            if (asked)
                MessageDlg(cxGetResourceString(u"sdxPDFViewerPasswordDialogCaption", u"Enter Password"),
                           incorrectPasswordMessage(), TMsgDlgType::mtError, MB_OK);
            PdfPasswordDialog dialog(this);
            if (dialog.exec() != QDialog::Accepted)
                throw;
            password = dialog.password();
        }
    }
}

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

QMenu* TdxPDFViewer::createPageMenu(QPoint viewportPos)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PageMenu"));
    const int page = m_engine->isLoaded() ? m_pageView->pageAt(viewportPos) : -1;
    QAction* copyImage = menu->addAction(cxGetResourceString(u"sdxPDFViewerPopupMenuCopyImage", u"Copy Image"),
                                         this, [this, page] { copyPageImage(page); });
    copyImage->setEnabled(page >= 0);
    QAction* copyText = menu->addAction(cxGetResourceString(u"sdxPDFViewerPopupMenuCopyText", u"Copy"), m_pageView,
                                        &PdfPageView::copySelection);
    copyText->setEnabled(m_engine->isLoaded() && m_pageView->hasSelectedText());
    menu->addSeparator();
    QAction* properties = menu->addAction(
        cxGetResourceString(u"sdxPDFViewerPopupMenuDocumentProperties", u"Document Properties..."), this,
        [this, page] { showDocumentProperties(std::max(page, 0)); });
    properties->setEnabled(m_engine->isLoaded());
    QAction* printAction = menu->addAction(cxGetResourceString(u"sdxPDFViewerPopupMenuPrint", u"Print..."), this,
                                           [this, page] { print(std::max(page, 0), {}); });
    printAction->setEnabled(m_engine->isLoaded());
    return menu;
}

void TdxPDFViewer::copyPageImage(int page)
{
    if (page < 0 || page >= m_engine->pageCount())
        return;
    // The page as rendered for the screen when there is such an image, else rendered now.
    const QRect rect = m_pageView->pageRect(page);
    const qreal ratio = m_pageView->viewport()->devicePixelRatioF();
    QPixmap pixmap = m_engine->cachedPixmap(page, QSize(qRound(rect.width() * ratio), qRound(rect.height() * ratio)));
    QImage image;
    if (!pixmap.isNull()) {
        image = pixmap.toImage();
    } else {
        // Twice the points, but no larger than the view ever renders a page whole.
        QSizeF pixels = m_engine->displaySize(page) * 2;
        const qreal area = pixels.width() * pixels.height();
        if (area > qreal(PdfPageView::kMaxWholePagePixels))
            pixels *= std::sqrt(qreal(PdfPageView::kMaxWholePagePixels) / area);
        image = m_engine->renderNow(page, pixels.toSize());
    }
    // On white paper, as it is seen.
    QImage paper(image.size(), QImage::Format_RGB32);
    paper.fill(Qt::white);
    QPainter painter(&paper);
    painter.drawImage(0, 0, image);
    painter.end();
    QGuiApplication::clipboard()->setImage(paper);
}

void TdxPDFViewer::showDocumentProperties(int page)
{
    if (!m_engine->isLoaded())
        return;
    DocumentPropertiesDialog dialog(m_engine->document(), m_engine->fileName(), page, this);
    dialog.exec();
}

void TdxPDFViewer::rotatePages(const QList<int>& pages, int degrees)
{
    if (!m_engine->isLoaded())
        return;
    m_engine->rotatePages(pages, degrees);
    // The thumbnails show the pages as the view does, once they have the document.
    if (m_navigationPane->document() == m_engine->document()) {
        for (int page : pages)
            m_navigationPane->thumbnailsPage()->setPageRotation(page, m_engine->pageRotation(page));
    }
}

// "Seite drehen..." among the thumbnails: the rotate-pages dialog, for the current page or the
// thumbnails chosen.
void TdxPDFViewer::askRotatePages()
{
    if (!m_engine->isLoaded())
        return;
    RotatePagesDialog dialog(m_engine->document(), m_pageView->currentPage(),
                             m_navigationPane->thumbnailsPage()->selectedPages(), this);
    if (dialog.exec() == QDialog::Accepted)
        rotatePages(dialog.pages(), dialog.rotation());
}

void TdxPDFViewer::print(int page, const QList<int>& selectedPages)
{
    if (m_engine->isLoaded())
        printPdfDocument(m_engine->document(), page, selectedPages, this);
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
void TdxPDFViewer::SetNavigationPaneVisible(bool value)
{
    m_navigationPaneVisible = value;
    applyNavigationPane();
}

// The pane has no attachments page to show; the setting is kept for the rules that set it.
void TdxPDFViewer::SetAttachmentsPageVisible(bool value) { m_attachmentsPageVisible = value; }

void TdxPDFViewer::applyNavigationPane() { m_navigationPane->setVisible(m_navigationPaneVisible); }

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
