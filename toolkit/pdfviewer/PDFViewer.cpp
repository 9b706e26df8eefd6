#include "toolkit/pdfviewer/PDFViewer.h"

#include "toolkit/MessageDialog.h"
#include "toolkit/TextLookup.h"
#include "toolkit/pdfviewer/NavigationPane.h"
#include "toolkit/pdfviewer/PaneIcons.h"
#include "toolkit/pdfviewer/engine/PdfEngine.h"
#include "toolkit/pdfviewer/PdfFindPanel.h"
#include "toolkit/pdfviewer/PdfPageView.h"
#include "toolkit/pdfviewer/PdfPrinting.h"
#include "toolkit/pdfviewer/ThumbnailsPage.h"
#include "toolkit/pdfviewer/ViewerDialogs.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QFileDialog>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>
#include <QLabel>
#include <QLocale>
#include <QToolBar>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPdfDocument>
#include <QPrinter>
#include <QProgressDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>
#include <numeric>

using namespace Qt::StringLiterals;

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
    connect(m_pageView, &PdfPageView::firstPagePainted, this, [this] {
        // After everyone has heard of the first page: building the outline takes a moment.
        const quint64 epoch = m_engine->epoch();
        QTimer::singleShot(0, this, [this, epoch] {
            if (m_engine->isLoaded() && m_engine->epoch() == epoch) {
                m_navigationPane->setEngine(m_engine);
                // The page view told its first page before the pane had the document.
                updateReadingPosition();
            }
        });
    });
    connect(m_navigationPane, &NavigationPane::pageActivated, m_pageView, [this](int page) { m_pageView->goToPage(page); });
    connect(m_navigationPane, &NavigationPane::bookmarkActivated, m_pageView,
            [this](int page, QPointF location, qreal) { m_pageView->goToPage(page, location); });
    connect(m_navigationPane, &NavigationPane::printPagesRequested, this,
            [this](const QList<int>& pages) { print(m_pageView->currentPage(), pages, true); });
    m_pageView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_pageView, &QWidget::customContextMenuRequested, this, [this](QPoint pos) {
        QMenu* menu = createPageMenu(m_pageView->viewport()->mapFrom(m_pageView, pos));
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(m_pageView->mapToGlobal(pos));
    });
    // Every change of the current page comes with a move of the view.
    connect(m_pageView, &PdfPageView::viewMoved, this, &TdxPDFViewer::updateReadingPosition);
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
    // From anywhere in the pane: after a click in the outline its tree has the focus, and the way
    // back must still be Alt+Left there.
    for (auto [action, key] : {std::pair{m_previousViewAction, Qt::Key_Left}, std::pair{m_nextViewAction, Qt::Key_Right}}) {
        action->setShortcut(QKeySequence(Qt::ALT | key));
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
    }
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
    buildCommandBar();
    layout->insertWidget(0, m_commandBar);
    applyColor();
    applyFrame();
    applyFindPanel();
    applyNavigationPane();
}

TdxPDFViewer::~TdxPDFViewer() = default;

void TdxPDFViewer::LoadFromFile(const QString& fileName)
{
    // A protected document: ask for its password until it opens or the user gives up; a wrong
    // one is said so first. Giving up fails the load with the viewer's password message.
    QString password;
    for (bool asked = false;; asked = true) {
        try {
            m_engine->load(fileName, password);
            m_lastFolder = QFileInfo(fileName).absolutePath();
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
                                           [this, page] { print(std::max(page, 0), {}, false); });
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
    if (m_navigationPane->showsEngineDocument()) {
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

void TdxPDFViewer::print(int page, const QList<int>& selectedPages, bool startWithSelection)
{
    if (!m_engine->isLoaded())
        return;
    // Pages print as they are shown, turned where the user turned them.
    QHash<int, int> rotations;
    for (int p = 0; p < m_engine->pageCount(); ++p) {
        if (const int degrees = m_engine->pageRotation(p))
            rotations.insert(p, degrees);
    }
    // A page at the printer's resolution takes a second or more; from the second page on, the
    // window shows how far the print got and lets the user stop it. The progress dialog is made
    // at the first page, not before the print dialog, which it would otherwise come up over.
    std::unique_ptr<QProgressDialog> progress;
    bool stopped = false;
    auto report = [this, &progress, &stopped](int done, int total) {
        if (!progress) {
            progress = std::make_unique<QProgressDialog>(this);
            progress->setObjectName(QStringLiteral("PrintProgress"));
            progress->setWindowTitle(cxGetResourceString(u"sdxPDFViewerActionPrintHint", u"Print"));
            progress->setWindowModality(Qt::WindowModal);
            progress->setMinimumDuration(0);
            progress->setAutoReset(false);
            progress->setRange(0, total);
        }
        QString text = cxGetResourceString(u"sdxPDFViewerPrintingPageMessage", u"Printing page %d of %d");
        for (int value : {done + 1, total}) {
            const qsizetype at = text.indexOf(u"%d");
            if (at >= 0)
                text.replace(at, 2, QString::number(value));
        }
        progress->setLabelText(text);
        progress->setValue(done); // modal: lets the window repaint and the cancel button answer
        stopped = progress->wasCanceled();
        return !stopped;
    };
    // Printed to a file before, and now another document: it gets a file of its own beside that
    // one, so that printing it does not overwrite the other's.
    QPrinter* target = printer();
    if (target->outputFormat() == QPrinter::PdfFormat && !target->outputFileName().isEmpty()
        && !m_printedDocument.isEmpty() && m_printedDocument != m_engine->fileName()) {
        const QString title = m_engine->document()->metaData(QPdfDocument::MetaDataField::Title).toString();
        const QString name = printFileBaseName(title, m_engine->fileName()) + u".pdf"_s;
        target->setOutputFileName(QFileInfo(target->outputFileName()).absoluteDir().filePath(name));
    }
    m_printedDocument = m_engine->fileName();
    const bool printed = printPdfDocument(m_engine->document(), page, selectedPages, this, target, rotations,
                                          startWithSelection ? QPrinter::Selection : QPrinter::AllPages, report);
    // Chosen in the dialog and not stopped, yet not printed: the printer or its file refused.
    if (!printed && progress && !stopped) {
        progress.reset();
        MessageDlg(cxGetResourceString(u"sdxPDFViewerActionPrintHint", u"Print"),
                   cxGetResourceString(u"sdxPDFViewerPrintingFailedMessage", u"The document could not be printed."),
                   TMsgDlgType::mtError, MB_OK);
    }
}

QPrinter* TdxPDFViewer::printer()
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return m_printer.get();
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
        showFindPanel();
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

void TdxPDFViewer::applyNavigationPane()
{
    m_navigationPane->setVisible(m_navigationPaneVisible);
    if (QAction* navigation = action(QStringLiteral("NavigationAction")))
        navigation->setChecked(m_navigationPaneVisible);
}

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


void TdxPDFViewer::applyCommandIcons()
{
    for (const auto& [commandAction, name] : std::as_const(m_commandIcons))
        commandAction->setIcon(PaneIcons::inked(u":/pdfviewer/commands/"_s + name + u".svg"_s, m_commandBar->palette()));
}

bool TdxPDFViewer::eventFilter(QObject* watched, QEvent* event)
{
    // A skin change gives the bar new colours; its pictures follow.
    if (watched == m_commandBar && event->type() == QEvent::PaletteChange)
        applyCommandIcons();
    return QWidget::eventFilter(watched, event);
}

// The command bar: open and close, navigation pane, find, the pages, the tools, print, rotate
// and zoom, with the page field and the zoom list between them.
void TdxPDFViewer::buildCommandBar()
{
    m_commandBar = new QToolBar(this);
    m_commandBar->setObjectName(QStringLiteral("CommandBar"));
    m_commandBar->setIconSize(QSize(16, 16));
    m_commandBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    auto command = [this](const char* name, const char16_t* caption, const char16_t* english,
                          const char16_t* hint = nullptr, const char16_t* englishHint = nullptr,
                          const QKeySequence& keys = {}) {
        auto* action = new QAction(cxGetResourceString(caption, english), this);
        action->setObjectName(QLatin1StringView(name));
        if (hint)
            action->setToolTip(cxGetResourceString(hint, englishHint));
        if (!keys.isEmpty()) {
            action->setShortcut(keys);
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            addAction(action);
        }
        return action;
    };
    auto withKeys = [this](QAction* action, const QKeySequence& keys) {
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
    };

    QAction* open = command("OpenDocumentAction", u"sdxPDFViewerActionOpenDocumentCaption", u"Open",
                            u"sdxPDFViewerActionOpenDocumentHint", u"Open a PDF file", QKeySequence::Open);
    connect(open, &QAction::triggered, this, &TdxPDFViewer::openDocumentFromDialog);
    QAction* close = command("CloseDocumentAction", u"sdxPDFViewerActionCloseDocumentCaption", u"Close",
                             u"sdxPDFViewerActionCloseDocumentHint", u"Close a document",
                             QKeySequence(Qt::CTRL | Qt::Key_W));
    connect(close, &QAction::triggered, this, &TdxPDFViewer::CloseDocument);
    QAction* navigation = command("NavigationAction", u"sdxPDFViewerActionNavigationCaption", u"Navigation", nullptr,
                                  nullptr, QKeySequence(Qt::Key_F4));
    navigation->setCheckable(true);
    navigation->setChecked(m_navigationPaneVisible);
    connect(navigation, &QAction::toggled, this, &TdxPDFViewer::SetNavigationPaneVisible);
    QAction* find = command("FindAction", u"sdxPDFViewerActionFindCaption", u"Find", u"sdxPDFViewerActionFindHint",
                            u"Find text", QKeySequence::Find);
    connect(find, &QAction::triggered, this, &TdxPDFViewer::showFindPanel);

    QAction* first = command("GoToFirstPageAction", u"sdxPDFViewerActionGoToFirstPageCaption", u"First Page",
                             u"sdxPDFViewerActionGoToFirstPageHint", u"Show first page",
                             QKeySequence(Qt::CTRL | Qt::Key_Home));
    connect(first, &QAction::triggered, this, [this] { m_pageView->goToPage(0); });
    QAction* previous = command("GoToPrevPageAction", u"sdxPDFViewerActionGoToPrevPageCaption", u"Previous Page",
                                u"sdxPDFViewerActionGoToPrevPageHint", u"Show previous page",
                                QKeySequence(Qt::CTRL | Qt::Key_PageUp));
    connect(previous, &QAction::triggered, this, [this] { m_pageView->goToPage(std::max(0, m_pageView->currentPage() - 1)); });
    QAction* next = command("GoToNextPageAction", u"sdxPDFViewerActionGoToNextPageCaption", u"Next Page",
                            u"sdxPDFViewerActionGoToNextPageHint", u"Show next page",
                            QKeySequence(Qt::CTRL | Qt::Key_PageDown));
    connect(next, &QAction::triggered, this, [this] {
        m_pageView->goToPage(std::min(m_engine->pageCount() - 1, m_pageView->currentPage() + 1));
    });
    QAction* last = command("GoToLastPageAction", u"sdxPDFViewerActionGoToLastPageCaption", u"Last Page",
                            u"sdxPDFViewerActionGoToLastPageHint", u"Show last page",
                            QKeySequence(Qt::CTRL | Qt::Key_End));
    connect(last, &QAction::triggered, this, [this] { m_pageView->goToPage(m_engine->pageCount() - 1); });

    QAction* hand = command("HandToolAction", u"sdxPDFViewerActionHandToolCaption", u"Hand Tool");
    QAction* select = command("SelectToolAction", u"sdxPDFViewerActionSelectToolCaption", u"Select Tool");
    auto* tools = new QActionGroup(this);
    for (QAction* tool : {hand, select}) {
        tool->setCheckable(true);
        tools->addAction(tool);
    }
    select->setChecked(true);
    connect(hand, &QAction::toggled, m_pageView, &PdfPageView::setHandTool);
    QAction* printAction = command("PrintAction", u"sdxPDFViewerActionPrintCaption", u"&Print",
                                   u"sdxPDFViewerActionPrintHint", u"Print", QKeySequence::Print);
    // The thumbnails' selection is offered beside all pages, the current page and page ranges.
    connect(printAction, &QAction::triggered, this, [this] {
        const bool thumbnails = m_navigationPane->showsEngineDocument();
        const QList<int> selected = thumbnails ? m_navigationPane->thumbnailsPage()->selectedPages() : QList<int>();
        print(m_pageView->currentPage(), selected, false);
    });
    withKeys(m_rotateClockwiseAction, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Plus));
    withKeys(m_rotateCounterclockwiseAction, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Minus));

    // The page field takes a page label where the document has them, else a page number.
    m_pageField = new QLineEdit(m_commandBar);
    m_pageField->setObjectName(QStringLiteral("PageNumber"));
    m_pageField->setAlignment(Qt::AlignRight);
    m_pageField->setFixedWidth(m_pageField->fontMetrics().horizontalAdvance(u"00000000"_s));
    m_pageField->setToolTip(cxGetResourceString(u"sdxPDFViewerPageNumberHint", u"Page"));
    connect(m_pageField, &QLineEdit::returnPressed, this, &TdxPDFViewer::goToTypedPage);
    m_pageCountLabel = new QLabel(m_commandBar);
    m_pageCountLabel->setObjectName(QStringLiteral("PageCount"));
    m_pageCountLabel->setContentsMargins(4, 0, 4, 0);
    m_zoomList = new QComboBox(m_commandBar);
    m_zoomList->setObjectName(QStringLiteral("ZoomList"));
    m_zoomList->setEditable(true);
    m_zoomList->setInsertPolicy(QComboBox::NoInsert);
    m_zoomList->setToolTip(cxGetResourceString(u"sdxPDFViewerActionZoomListHint", u"Change the zoom level of the PDF document"));
    m_zoomList->setAccessibleName(cxGetResourceString(u"sdxPDFViewerActionZoomListCaption", u"Zoom"));
    for (int level : PdfPageView::kZoomLevels)
        m_zoomList->addItem(QString::number(level) + u" %"_s, level);
    connect(m_zoomList, &QComboBox::activated, this, [this](int index) {
        m_pageView->setZoomFactor(m_zoomList->itemData(index).toInt() / 100.0);
    });
    connect(m_zoomList->lineEdit(), &QLineEdit::returnPressed, this, &TdxPDFViewer::applyTypedZoom);

    m_commandBar->addAction(open);
    m_commandBar->addAction(close);
    m_commandBar->addSeparator();
    m_commandBar->addAction(navigation);
    m_commandBar->addAction(find);
    m_commandBar->addSeparator();
    m_commandBar->addAction(first);
    m_commandBar->addAction(previous);
    m_commandBar->addWidget(m_pageField);
    m_commandBar->addWidget(m_pageCountLabel);
    m_commandBar->addAction(next);
    m_commandBar->addAction(last);
    m_commandBar->addAction(m_previousViewAction);
    m_commandBar->addAction(m_nextViewAction);
    m_commandBar->addSeparator();
    m_commandBar->addAction(hand);
    m_commandBar->addAction(select);
    m_commandBar->addAction(m_selectAllAction);
    m_commandBar->addAction(printAction);
    m_commandBar->addSeparator();
    m_commandBar->addAction(m_rotateCounterclockwiseAction);
    m_commandBar->addAction(m_rotateClockwiseAction);
    m_commandBar->addSeparator();
    m_commandBar->addAction(m_zoomActions.value(1)); // out
    m_commandBar->addWidget(m_zoomList);
    m_commandBar->addAction(m_zoomActions.value(0)); // in
    for (int i = 2; i < m_zoomActions.size(); ++i)
        m_commandBar->addAction(m_zoomActions[i]);

    // Commands that need a document wait for one.
    QList<QAction*> needDocument = {close, first, previous, next, last, printAction, m_selectAllAction,
                                    m_rotateClockwiseAction, m_rotateCounterclockwiseAction};
    needDocument += m_zoomActions;
    auto update = [this, needDocument] {
        for (QAction* action : needDocument)
            action->setEnabled(m_engine->isLoaded());
        m_pageField->setEnabled(m_engine->isLoaded());
        m_zoomList->setEnabled(m_engine->isLoaded());
        updatePageField();
        updateZoomList();
    };
    connect(m_engine, &PdfEngine::documentChanged, this, update);
    connect(m_pageView, &PdfPageView::currentPageChanged, this, &TdxPDFViewer::updatePageField);
    // Labels beyond the first page arrive from the worker after the load.
    connect(m_engine, &PdfEngine::pageLabelsChanged, this, &TdxPDFViewer::updatePageField);
    connect(m_pageView, &PdfPageView::viewMoved, this, &TdxPDFViewer::updateZoomList);
    m_commandIcons = {{open, u"open"_s},
                      {close, u"close"_s},
                      {navigation, u"navigation"_s},
                      {find, u"find"_s},
                      {first, u"first"_s},
                      {previous, u"previous"_s},
                      {next, u"next"_s},
                      {last, u"last"_s},
                      {m_previousViewAction, u"previous-view"_s},
                      {m_nextViewAction, u"next-view"_s},
                      {hand, u"hand"_s},
                      {select, u"select"_s},
                      {m_selectAllAction, u"select-all"_s},
                      {printAction, u"print"_s},
                      {m_rotateClockwiseAction, u"rotate-clockwise"_s},
                      {m_rotateCounterclockwiseAction, u"rotate-counterclockwise"_s},
                      {m_zoomActions.value(0), u"zoom-in"_s},
                      {m_zoomActions.value(1), u"zoom-out"_s},
                      {m_zoomActions.value(2), u"actual-size"_s},
                      {m_zoomActions.value(3), u"zoom-page-level"_s},
                      {m_zoomActions.value(4), u"fit-width"_s}};
    applyCommandIcons();
    m_commandBar->installEventFilter(this);
    update();
}

QAction* TdxPDFViewer::action(const QString& objectName) const { return findChild<QAction*>(objectName); }

void TdxPDFViewer::CloseDocument()
{
    m_engine->close();
}

void TdxPDFViewer::showFindPanel()
{
    if (m_findPanelDisplayMode == TdxPDFViewerFindPanelDisplayMode::fpdmNever)
        return;
    m_findPanel->show();
    m_findPanel->searchField()->setFocus();
    m_findPanel->searchField()->selectAll();
}

void TdxPDFViewer::openDocumentFromDialog()
{
    const QString fileName = QFileDialog::getOpenFileName(
        this, cxGetResourceString(u"sdxPDFViewerActionOpenDocumentHint", u"Open a PDF file"),
        m_lastFolder,
        u"PDF (*.pdf)"_s);
    if (fileName.isEmpty())
        return;
    try {
        LoadFromFile(fileName);
    } catch (const std::runtime_error& error) {
        MessageDlg(QString(), QString::fromUtf8(error.what()), TMsgDlgType::mtError, MB_OK);
    }
}

void TdxPDFViewer::updateReadingPosition()
{
    if (!m_navigationPane->showsEngineDocument())
        return;
    // The line read lies a little below the view's top: a heading just under the edge is the
    // section being read.
    const qreal height = m_pageView->viewport()->height();
    PdfViewSpan span;
    span.topY = m_pageView->pointOnPage(QPointF(0, height / 10), &span.topPage).y();
    span.bottomY = m_pageView->pointOnPage(QPointF(0, height), &span.bottomPage).y();
    m_navigationPane->setReadingPosition(m_pageView->currentPage(), span);
}

void TdxPDFViewer::updatePageField()
{
    if (!m_engine->isLoaded() || m_engine->pageCount() == 0) {
        m_pageField->clear();
        m_pageCountLabel->clear();
        return;
    }
    const int page = std::max(0, m_pageView->currentPage());
    const QString label = m_engine->pageLabel(page);
    if (!m_pageField->hasFocus())
        m_pageField->setText(label.isEmpty() ? QString::number(page + 1) : label);
    // The pack's text carries a printf placeholder for the count.
    QString count = cxGetResourceString(u"sdxPDFViewerPageCountCaption", u"of %d");
    count.replace(u"%d"_s, QString::number(m_engine->pageCount()));
    m_pageCountLabel->setText(count);
}

void TdxPDFViewer::goToTypedPage()
{
    if (!m_engine->isLoaded())
        return;
    const QString typed = m_pageField->text().trimmed();
    int target = -1;
    // A page label first (they may be numbers that differ from the position), then a number.
    for (int page = 0; page < m_engine->pageCount() && target < 0; ++page) {
        if (m_engine->pageLabel(page) == typed)
            target = page;
    }
    bool isNumber = false;
    const int number = typed.toInt(&isNumber);
    if (target < 0 && isNumber && number >= 1 && number <= m_engine->pageCount())
        target = number - 1;
    if (target >= 0) {
        m_pageView->rememberPosition();
        m_pageView->goToPage(target);
    }
    m_pageView->setFocus();
    updatePageField();
}

void TdxPDFViewer::updateZoomList()
{
    if (m_zoomList->lineEdit()->hasFocus())
        return;
    m_zoomList->setCurrentIndex(-1);
    m_zoomList->setEditText(QString::number(qRound(m_pageView->zoomFactor() * 100)) + u" %"_s);
}

void TdxPDFViewer::applyTypedZoom()
{
    QString typed = m_zoomList->currentText();
    typed.remove(u'%');
    bool ok = false;
    const double percent = QLocale().toDouble(typed.trimmed(), &ok);
    const double value = ok ? percent : typed.trimmed().toDouble(&ok);
    if (ok && value > 0) {
        const double lowest = PdfPageView::kZoomLevels[0];
        const double highest = PdfPageView::kZoomLevels[std::size(PdfPageView::kZoomLevels) - 1];
        m_pageView->setZoomFactor(std::clamp(value, lowest, highest) / 100.0);
    }
    m_pageView->setFocus();
    updateZoomList();
}
