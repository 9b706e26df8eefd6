#include "toolkit/pdfviewer/PDFViewer.h"

#include "platform/ShellOpen.h"
#include "toolkit/MessageDialog.h"
#include "toolkit/TextLookup.h"
#include "toolkit/pdfviewer/NavigationPane.h"
#include "toolkit/pdfviewer/PaneIcons.h"
#include "toolkit/pdfviewer/engine/PdfEngine.h"
#include "toolkit/pdfviewer/engine/PdfLinks.h"
#include "toolkit/pdfviewer/engine/PdfTextFinder.h"
#include "toolkit/pdfviewer/PdfFindPanel.h"
#include "toolkit/pdfviewer/PdfGoToField.h"
#include "toolkit/pdfviewer/PdfPageView.h"
#include "toolkit/pdfviewer/PdfPrinting.h"
#include "toolkit/pdfviewer/ThumbnailsPage.h"
#include "toolkit/pdfviewer/ViewerDialogs.h"

#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QFileDialog>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QLabel>
#include <QLocale>
#include <QStyle>
#include <QStyleOptionMenuItem>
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
#include <functional>
#include <stdexcept>
#include <utility>
#include <numeric>

using namespace Qt::StringLiterals;

namespace {

// A text of the pane: its identity in the text lookup and its English default.
struct PaneText
{
    const char16_t* identity = nullptr;
    const char16_t* english = nullptr;
};

enum Checkable { notCheckable, checkable };
enum NeedsDocument { noDocument, needsDocument };

// One of the pane's commands, as TdxPDFViewer::buildCommands makes a QAction of it.
struct ViewerCommand
{
    const char* name; // the action's object name
    PaneText caption;
    PaneText hint; // the tooltip
    QKeySequence keys;
    const char* picture; // ":/pdfviewer/commands/<picture>.svg"
    Checkable check;
    NeedsDocument needs; // switched off while the pane has no document
    std::function<void(bool checked)> run; // on triggered; on toggled for a checkable command
};

// The command bar from left to right: commands and the bar's fields by object name, "|" for a
// separator.
constexpr const char* kCommandBarItems[] = {
    "OpenDocumentAction", "CloseDocumentAction", "|",
    "NavigationAction", "FindAction", "|",
    "GoToFirstPageAction", "GoToPrevPageAction", "PageNumber", "PageCount", "GoToNextPageAction",
    "GoToLastPageAction", "edtGeheZu", "PreviousViewAction", "NextViewAction", "|",
    "HandToolAction", "SelectToolAction", "SelectAllAction", "PrintAction", "|",
    "RotateCounterclockwiseAction", "RotateClockwiseAction", "NightReadingAction", "|",
    "ZoomOutAction", "ZoomList", "ZoomInAction", "ZoomActualSizeAction", "ZoomToPageLevelAction", "ZoomFitWidthAction",
};

} // namespace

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

    // The navigation pane takes each new document only once its first page is on screen, as its
    // thumbnails and outline would hold up pdfium. Until then it keeps showing the previous one and
    // asks the engine for nothing, so nothing but the page view repaints before the first page.
    connect(m_pageView, &PdfPageView::firstPagePainted, this, [this] {
        // After everyone has heard of the first page: building the outline takes a moment.
        const quint64 epoch = m_engine->epoch();
        QTimer::singleShot(0, this, [this, epoch] {
            if (m_engine->isLoaded() && m_engine->epoch() == epoch) {
                m_navigationPane->setEngine(m_engine);
                // Pages turned before the pane had the document (a restored place) show turned there too.
                for (int page = 0; page < m_engine->pageCount(); ++page) {
                    if (const int degrees = m_engine->pageRotation(page))
                        m_navigationPane->thumbnailsPage()->setPageRotation(page, degrees);
                }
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
    connect(m_pageView, &PdfPageView::linkActivated, this, &TdxPDFViewer::openLink);
    // After the page view has heard of it: documentOpened finds the pages laid out.
    connect(m_engine, &PdfEngine::documentChanged, this, [this] {
        const bool arrived = m_awaitingOpen && m_engine->isLoaded() && m_engine->fileName() == m_openingFile;
        m_awaitingOpen = m_engine->isOpening();
        if (arrived) {
            m_lastFolder = QFileInfo(m_engine->fileName()).absolutePath();
            Q_EMIT documentOpened();
        }
    });
    connect(m_engine, &PdfEngine::openFailed, this, [this](const QString& message, bool passwordError) {
        const QString fileName = m_openingFile;
        if (passwordError && m_passwordPrompt) {
            // The prompt waits for the user anyway: loaded here as LoadFromFile does.
            try {
                LoadFromFile(fileName);
                Q_EMIT documentOpened();
            } catch (const std::exception& e) {
                Q_EMIT loadFailed(QString::fromUtf8(e.what()));
            }
            return;
        }
        Q_EMIT loadFailed(message);
    });

    // F3 and Shift+F3 step through the matches from anywhere in the pane, as Enter and Shift+Enter
    // do in the find field; the focus stays where it is. With nothing to find they open the panel.
    // They belong to the find panel, not to the command bar, but answer in the whole pane.
    for (const bool forward : {true, false}) {
        auto* step = new QAction(m_findPanel);
        step->setObjectName(forward ? u"FindNextAction"_s : u"FindPreviousAction"_s);
        step->setShortcut(forward ? QKeySequence(Qt::Key_F3) : QKeySequence(Qt::SHIFT | Qt::Key_F3));
        step->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(step, &QAction::triggered, this, [this, forward] {
            if (PdfTextFinder::normalizeQuery(m_findPanel->searchField()->text(), true).isEmpty()) {
                showFindPanel();
                return;
            }
            if (m_findPanelDisplayMode != TdxPDFViewerFindPanelDisplayMode::fpdmNever)
                m_findPanel->show();
            forward ? m_findPanel->findNext() : m_findPanel->findPrevious();
        });
        addAction(step);
    }

    buildCommands();
    connect(m_navigationPane, &NavigationPane::rotatePagesRequested, this, &TdxPDFViewer::askRotatePages);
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

void TdxPDFViewer::OpenFile(const QString& fileName)
{
    m_openingFile = fileName;
    m_engine->open(fileName);
}

bool TdxPDFViewer::IsDocumentOpening() const { return m_engine->isOpening(); }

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

PdfViewerPlace TdxPDFViewer::ViewPlace() const
{
    PdfViewerPlace place;
    if (!m_engine->isLoaded() || m_engine->pageCount() == 0)
        return place;
    const PdfPageView::Place view = m_pageView->place();
    place.page = std::max(0, view.position.page);
    place.fraction = view.position.fraction;
    switch (view.zoomMode) {
    case PdfPageView::ZoomMode::Factor: place.zoomMode = PdfViewerPlace::ZoomMode::Factor; break;
    case PdfPageView::ZoomMode::FitWidth: place.zoomMode = PdfViewerPlace::ZoomMode::FitWidth; break;
    case PdfPageView::ZoomMode::PageLevel: place.zoomMode = PdfViewerPlace::ZoomMode::PageLevel; break;
    }
    place.zoomFactor = view.zoom;
    // The view's turn is the one most pages have; a few pages turned on their own do not count.
    QHash<int, int> turns; // degrees -> pages
    for (int page = 0; page < m_engine->pageCount(); ++page)
        ++turns[m_engine->pageRotation(page)];
    for (auto it = turns.cbegin(); it != turns.cend(); ++it) {
        if (it.value() > turns.value(place.rotation) || (it.value() == turns.value(place.rotation) && it.key() < place.rotation))
            place.rotation = it.key();
    }
    place.navigationExpanded = m_navigationPane->isExpanded();
    place.navigationPage = m_navigationPane->activePage() == NavigationPane::Page::Thumbnails
                               ? PdfViewerPlace::NavigationPage::Thumbnails
                               : PdfViewerPlace::NavigationPage::Bookmarks;
    switch (m_navigationPane->bookmarksPage()->textSize()) {
    case BookmarksPage::TextSize::Small: place.bookmarkTextSize = PdfViewerPlace::TextSize::Small; break;
    case BookmarksPage::TextSize::Medium: place.bookmarkTextSize = PdfViewerPlace::TextSize::Medium; break;
    case BookmarksPage::TextSize::Large: place.bookmarkTextSize = PdfViewerPlace::TextSize::Large; break;
    }
    return place;
}

void TdxPDFViewer::SetViewPlace(const PdfViewerPlace& place)
{
    if (!m_engine->isLoaded() || m_engine->pageCount() == 0)
        return;
    m_navigationPane->setActivePage(place.navigationPage == PdfViewerPlace::NavigationPage::Thumbnails
                                        ? NavigationPane::Page::Thumbnails
                                        : NavigationPane::Page::Bookmarks);
    m_navigationPane->setExpanded(place.navigationExpanded);
    switch (place.bookmarkTextSize) {
    case PdfViewerPlace::TextSize::Small: m_navigationPane->bookmarksPage()->setTextSize(BookmarksPage::TextSize::Small); break;
    case PdfViewerPlace::TextSize::Medium: m_navigationPane->bookmarksPage()->setTextSize(BookmarksPage::TextSize::Medium); break;
    case PdfViewerPlace::TextSize::Large: m_navigationPane->bookmarksPage()->setTextSize(BookmarksPage::TextSize::Large); break;
    }
    // Turned first: the zoom fits the pages as they are shown. One turn per group of pages that
    // stand alike, so the view lays out once per group, not once per page.
    QHash<int, QList<int>> byTurn;
    for (int page = 0; page < m_engine->pageCount(); ++page) {
        if (m_engine->pageRotation(page) != place.rotation)
            byTurn[m_engine->pageRotation(page)].append(page);
    }
    for (auto it = byTurn.cbegin(); it != byTurn.cend(); ++it)
        rotatePages(it.value(), place.rotation - it.key());

    PdfPageView::Place view;
    switch (place.zoomMode) {
    case PdfViewerPlace::ZoomMode::Factor: view.zoomMode = PdfPageView::ZoomMode::Factor; break;
    case PdfViewerPlace::ZoomMode::FitWidth: view.zoomMode = PdfPageView::ZoomMode::FitWidth; break;
    case PdfViewerPlace::ZoomMode::PageLevel: view.zoomMode = PdfPageView::ZoomMode::PageLevel; break;
    }
    view.zoom = place.zoomFactor;
    view.position.page = place.page;
    view.position.fraction = place.fraction;
    view.position.document = m_engine->fileName();
    m_pageView->setPlace(view);
}

void TdxPDFViewer::setSharedHistory(PdfReadingTimeline* history)
{
    m_pageView->setSharedHistory(history);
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

void TdxPDFViewer::rotateAllPages(int degrees)
{
    QList<int> pages(m_engine->pageCount());
    std::iota(pages.begin(), pages.end(), 0);
    rotatePages(pages, degrees);
}

// The pane's commands, one row each. A command's keys work anywhere in the pane: after a click in
// the outline its tree has the focus, and Alt+Left must still go back from there. The zoom
// commands have no keys here, the page view has them.
void TdxPDFViewer::buildCommands()
{
    const ViewerCommand commands[] = {
        // name, caption, hint (none: the tooltip is the caption), keys, picture, checkable, needs a document, handler
        {"OpenDocumentAction", {u"sdxPDFViewerActionOpenDocumentCaption", u"Open"},
         {u"sdxPDFViewerActionOpenDocumentHint", u"Open a PDF file"}, QKeySequence::Open, "open", notCheckable,
         noDocument, [this](bool) { openDocumentFromDialog(); }},
        {"CloseDocumentAction", {u"sdxPDFViewerActionCloseDocumentCaption", u"Close"},
         {u"sdxPDFViewerActionCloseDocumentHint", u"Close a document"}, Qt::CTRL | Qt::Key_W, "close", notCheckable,
         needsDocument, [this](bool) { CloseDocument(); }},
        {"NavigationAction", {u"sdxPDFViewerActionNavigationCaption", u"Navigation"}, {}, Qt::Key_F4, "navigation",
         checkable, noDocument, [this](bool checked) { SetNavigationPaneVisible(checked); }},
        {"FindAction", {u"sdxPDFViewerActionFindCaption", u"Find"}, {u"sdxPDFViewerActionFindHint", u"Find text"},
         QKeySequence::Find, "find", notCheckable, noDocument, [this](bool) { showFindPanel(); }},
        {"GoToFirstPageAction", {u"sdxPDFViewerActionGoToFirstPageCaption", u"First Page"},
         {u"sdxPDFViewerActionGoToFirstPageHint", u"Show first page"}, Qt::CTRL | Qt::Key_Home, "first", notCheckable,
         needsDocument, [this](bool) { m_pageView->goToPage(0); }},
        {"GoToPrevPageAction", {u"sdxPDFViewerActionGoToPrevPageCaption", u"Previous Page"},
         {u"sdxPDFViewerActionGoToPrevPageHint", u"Show previous page"}, Qt::CTRL | Qt::Key_PageUp, "previous",
         notCheckable, needsDocument,
         [this](bool) { m_pageView->goToPage(std::max(0, m_pageView->currentPage() - 1)); }},
        {"GoToNextPageAction", {u"sdxPDFViewerActionGoToNextPageCaption", u"Next Page"},
         {u"sdxPDFViewerActionGoToNextPageHint", u"Show next page"}, Qt::CTRL | Qt::Key_PageDown, "next", notCheckable,
         needsDocument,
         [this](bool) { m_pageView->goToPage(std::min(m_engine->pageCount() - 1, m_pageView->currentPage() + 1)); }},
        {"GoToLastPageAction", {u"sdxPDFViewerActionGoToLastPageCaption", u"Last Page"},
         {u"sdxPDFViewerActionGoToLastPageHint", u"Show last page"}, Qt::CTRL | Qt::Key_End, "last", notCheckable,
         needsDocument, [this](bool) { m_pageView->goToPage(m_engine->pageCount() - 1); }},
        // Back and forth between reading positions; the page view answers the same keys and the mouse's side buttons.
        {"PreviousViewAction", {u"sdxPDFViewerActionGoToPrevViewCaption", u"Previous View"},
         {u"sdxPDFViewerActionGoToPrevViewHint", u"Return to the previous view"}, Qt::ALT | Qt::Key_Left,
         "previous-view", notCheckable, noDocument, [this](bool) { m_pageView->goBack(); }},
        {"NextViewAction", {u"sdxPDFViewerActionGoToNextViewCaption", u"Next View"},
         {u"sdxPDFViewerActionGoToNextViewHint", u"Go to the next view"}, Qt::ALT | Qt::Key_Right, "next-view",
         notCheckable, noDocument, [this](bool) { m_pageView->goForward(); }},
        {"HandToolAction", {u"sdxPDFViewerActionHandToolCaption", u"Hand Tool"}, {}, {}, "hand", checkable,
         noDocument, [this](bool checked) { m_pageView->setHandTool(checked); }},
        {"SelectToolAction", {u"sdxPDFViewerActionSelectToolCaption", u"Select Tool"}, {}, {}, "select", checkable,
         noDocument, {}},
        // Ctrl+A on the pages does the same.
        {"SelectAllAction", {u"sdxPDFViewerActionSelectAllCaption", u"Select All"},
         {u"sdxPDFViewerActionSelectAllHint", u"Select all text in a document"}, {}, "select-all", notCheckable,
         needsDocument, [this](bool) { m_pageView->selectAll(); }},
        // The thumbnails' selection is offered beside all pages, the current page and page ranges.
        {"PrintAction", {u"sdxPDFViewerActionPrintCaption", u"&Print"}, {u"sdxPDFViewerActionPrintHint", u"Print"},
         QKeySequence::Print, "print", notCheckable, needsDocument,
         [this](bool) {
             const bool thumbnails = m_navigationPane->showsEngineDocument();
             const QList<int> selected = thumbnails ? m_navigationPane->thumbnailsPage()->selectedPages() : QList<int>();
             print(m_pageView->currentPage(), selected, false);
         }},
        {"RotateClockwiseAction", {u"sdxPDFViewerActionRotateClockwiseCaption", u"Rotate Clockwise"},
         {u"sdxPDFViewerActionRotateClockwiseHint", u"Rotate the current view clockwise"},
         Qt::CTRL | Qt::SHIFT | Qt::Key_Plus, "rotate-clockwise", notCheckable, needsDocument,
         [this](bool) { rotateAllPages(90); }},
        {"RotateCounterclockwiseAction", {u"sdxPDFViewerActionRotateCounterclockwiseCaption", u"Rotate Counterclockwise"},
         {u"sdxPDFViewerActionRotateCounterclockwiseHint", u"Rotate the current view counterclockwise"},
         Qt::CTRL | Qt::SHIFT | Qt::Key_Minus, "rotate-counterclockwise", notCheckable, needsDocument,
         [this](bool) { rotateAllPages(-90); }},
        // Light text on dark pages, from the rendered images; the thumbnails follow.
        {"NightReadingAction", {u"sdxPDFViewerActionNightReadingCaption", u"Dark Pages"}, {}, {}, "night", checkable,
         noDocument, [this](bool checked) {
             m_pageView->setNightReading(checked);
             m_navigationPane->thumbnailsPage()->setNightReading(checked);
             Q_EMIT nightReadingChanged(checked);
         }},
        {"ZoomInAction", {u"sdxPDFViewerActionZoomInCaption", u"Zoom In"},
         {u"sdxPDFViewerActionZoomInHint", u"Zoom in to get a close-up view of the PDF document"}, {}, "zoom-in",
         notCheckable, needsDocument, [this](bool) { m_pageView->zoomIn(); }},
        {"ZoomOutAction", {u"sdxPDFViewerActionZoomOutCaption", u"Zoom Out"},
         {u"sdxPDFViewerActionZoomOutHint", u"Zoom out to see more of the page at a reduced size"}, {}, "zoom-out",
         notCheckable, needsDocument, [this](bool) { m_pageView->zoomOut(); }},
        {"ZoomActualSizeAction", {u"sdxPDFViewerActionZoomActualSizeCaption", u"Actual Size"}, {}, {}, "actual-size",
         notCheckable, needsDocument, [this](bool) { m_pageView->zoomActualSize(); }},
        {"ZoomToPageLevelAction", {u"sdxPDFViewerActionZoomToPageLevelCaption", u"Zoom to Page Level"}, {}, {},
         "zoom-page-level", notCheckable, needsDocument, [this](bool) { m_pageView->zoomToPageLevel(); }},
        {"ZoomFitWidthAction", {u"sdxPDFViewerActionZoomFitWidthCaption", u"Fit Width"}, {}, {}, "fit-width",
         notCheckable, needsDocument, [this](bool) { m_pageView->fitWidth(); }},
    };
    for (const ViewerCommand& command : commands) {
        auto* action = new QAction(cxGetResourceString(command.caption.identity, command.caption.english), this);
        action->setObjectName(QLatin1StringView(command.name));
        if (command.hint.identity)
            action->setToolTip(cxGetResourceString(command.hint.identity, command.hint.english));
        if (!command.keys.isEmpty()) {
            action->setShortcut(command.keys);
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            addAction(action);
        }
        action->setCheckable(command.check == checkable);
        if (command.run)
            connect(action, command.check == checkable ? &QAction::toggled : &QAction::triggered, this, command.run);
        if (command.needs == needsDocument)
            m_documentCommands.append(action);
        m_commandIcons.append({action, QString::fromLatin1(command.picture)});
    }

    m_selectAllAction = action(u"SelectAllAction"_s);
    m_previousViewAction = action(u"PreviousViewAction"_s);
    m_nextViewAction = action(u"NextViewAction"_s);
    m_rotateClockwiseAction = action(u"RotateClockwiseAction"_s);
    m_rotateCounterclockwiseAction = action(u"RotateCounterclockwiseAction"_s);
    for (const char* name : {"ZoomInAction", "ZoomOutAction", "ZoomActualSizeAction", "ZoomToPageLevelAction",
                             "ZoomFitWidthAction"})
        m_zoomActions.append(action(QLatin1StringView(name)));
    // The hand and the select tool take turns, the select tool first. The navigation command is
    // checked with the pane's setting (applyNavigationPane).
    auto* tools = new QActionGroup(this);
    tools->addAction(action(u"HandToolAction"_s));
    tools->addAction(action(u"SelectToolAction"_s))->setChecked(true);
    auto updateHistoryActions = [this] {
        m_previousViewAction->setEnabled(m_pageView->canGoBack());
        m_nextViewAction->setEnabled(m_pageView->canGoForward());
    };
    connect(m_pageView, &PdfPageView::historyChanged, this, updateHistoryActions);
    updateHistoryActions();
}

// The command bar: open and close, navigation pane, find, the pages, the tools, print, rotate
// and zoom, with the page field and the zoom list between them.
void TdxPDFViewer::buildCommandBar()
{
    m_commandBar = new QToolBar(this);
    m_commandBar->setObjectName(QStringLiteral("CommandBar"));
    m_commandBar->setIconSize(QSize(16, 16));
    m_commandBar->setToolButtonStyle(Qt::ToolButtonIconOnly);

    // The page field takes a page label where the document has them, else a page number.
    m_pageField = new QLineEdit(m_commandBar);
    m_pageField->setObjectName(QStringLiteral("PageNumber"));
    m_pageField->setAlignment(Qt::AlignRight);
    m_pageField->setFixedWidth(m_pageField->fontMetrics().horizontalAdvance(u"00000000"_s));
    m_pageField->setToolTip(cxGetResourceString(u"sdxPDFViewerPageNumberHint", u"Page"));
    connect(m_pageField, &QLineEdit::returnPressed, this, &TdxPDFViewer::goToTypedPage);
    // Sections as the law cites them ("§ 6 Abs. 2", "Art. 6") or pages; Ctrl+G anywhere in the pane.
    m_goToField = new PdfGoToField(m_engine, m_pageView, m_navigationPane->bookmarksPage(), m_commandBar);
    addAction(m_goToField->focusAction());
    m_pageCountLabel = new QLabel(m_commandBar);
    m_pageCountLabel->setObjectName(QStringLiteral("PageCount"));
    m_pageCountLabel->setContentsMargins(4, 0, 4, 0);
    m_zoomList = new QComboBox(m_commandBar);
    m_zoomList->setObjectName(QStringLiteral("ZoomList"));
    m_zoomList->setEditable(true);
    m_zoomList->setInsertPolicy(QComboBox::NoInsert);
    m_zoomList->setToolTip(cxGetResourceString(u"sdxPDFViewerActionZoomListHint", u"Change the zoom level of the PDF document"));
    m_zoomList->setAccessibleName(cxGetResourceString(u"sdxPDFViewerActionZoomListCaption", u"Zoom"));
    m_zoomList->addItem(cxGetResourceString(u"sdxPDFViewerZoomListFitWidth", u"Page Width"), kZoomListFitWidth);
    m_zoomList->addItem(cxGetResourceString(u"sdxPDFViewerZoomListPageLevel", u"Whole Page"), kZoomListPageLevel);
    for (int level : PdfPageView::kZoomLevels)
        m_zoomList->addItem(QString::number(level) + u" %"_s, level);
    {
        // The list's items as high as the other menus' items, not the combo box's tight rows.
        QStyleOptionMenuItem item;
        item.initFrom(m_zoomList);
        item.menuItemType = QStyleOptionMenuItem::Normal;
        item.text = m_zoomList->itemText(0);
        const QFontMetrics metrics = m_zoomList->fontMetrics();
        const QSize contents(metrics.horizontalAdvance(item.text), metrics.height());
        const int height = m_zoomList->style()->sizeFromContents(QStyle::CT_MenuItem, &item, contents, m_zoomList).height();
        int widest = 0;
        for (int i = 0; i < m_zoomList->count(); ++i) {
            m_zoomList->setItemData(i, QSize(0, std::max(height, metrics.height())), Qt::SizeHintRole);
            widest = std::max(widest, metrics.horizontalAdvance(m_zoomList->itemText(i)));
        }
        // The whole list at once and every entry readable ("Seitenbreite" is wider than the field).
        m_zoomList->setMaxVisibleItems(m_zoomList->count());
        m_zoomList->view()->setMinimumWidth(widest + 4 * metrics.averageCharWidth()
                                            + 2 * m_zoomList->view()->frameWidth());
    }
    connect(m_zoomList, &QComboBox::activated, this, [this](int index) {
        const int choice = m_zoomList->itemData(index).toInt();
        if (choice == kZoomListFitWidth)
            m_pageView->fitWidth();
        else if (choice == kZoomListPageLevel)
            m_pageView->zoomToPageLevel();
        else
            m_pageView->setZoomPercent(choice);
        // The field shows the result at once, which it does not while it has the focus.
        m_pageView->setFocus();
        updateZoomList();
    });
    connect(m_zoomList->lineEdit(), &QLineEdit::returnPressed, this, &TdxPDFViewer::applyTypedZoom);

    for (const char* item : kCommandBarItems) {
        const QLatin1StringView name(item);
        if (name == "|"_L1)
            m_commandBar->addSeparator();
        else if (auto* field = m_commandBar->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly))
            m_commandBar->addWidget(field);
        else
            m_commandBar->addAction(action(name));
    }

    // Commands that need a document wait for one.
    auto update = [this] {
        for (QAction* action : std::as_const(m_documentCommands))
            action->setEnabled(m_engine->isLoaded());
        m_pageField->setEnabled(m_engine->isLoaded());
        m_goToField->setEnabled(m_engine->isLoaded());
        m_zoomList->setEnabled(m_engine->isLoaded());
        updatePageField();
        updateZoomList();
    };
    connect(m_engine, &PdfEngine::documentChanged, this, update);
    connect(m_pageView, &PdfPageView::currentPageChanged, this, &TdxPDFViewer::updatePageField);
    // Labels beyond the first page arrive from the worker after the load.
    connect(m_engine, &PdfEngine::pageLabelsChanged, this, &TdxPDFViewer::updatePageField);
    connect(m_pageView, &PdfPageView::viewMoved, this, &TdxPDFViewer::updateZoomList);
    applyCommandIcons();
    m_commandBar->installEventFilter(this);
    update();
}

QAction* TdxPDFViewer::action(const QString& objectName) const { return findChild<QAction*>(objectName); }

void TdxPDFViewer::SetNightReading(bool on)
{
    // The command's toggled handler switches the panes.
    action(u"NightReadingAction"_s)->setChecked(on);
}

bool TdxPDFViewer::NightReading() const
{
    return m_pageView->nightReading();
}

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
    // Whatever held the focus before the dialog, the keys now belong to the document's pages.
    m_pageView->setFocus();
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
    const int percent = qRound(m_pageView->zoomPercent());
    int current = -1;
    switch (m_pageView->zoomMode()) {
    case PdfPageView::ZoomMode::FitWidth: current = m_zoomList->findData(kZoomListFitWidth); break;
    case PdfPageView::ZoomMode::PageLevel: current = m_zoomList->findData(kZoomListPageLevel); break;
    case PdfPageView::ZoomMode::Factor: current = m_zoomList->findData(percent); break;
    }
    // The entry of the zoom in use is marked in the list; the field always shows the level.
    for (int i = 0; i < m_zoomList->count(); ++i) {
        QFont font = m_zoomList->font();
        font.setBold(i == current);
        m_zoomList->setItemData(i, font, Qt::FontRole);
    }
    m_zoomList->setCurrentIndex(-1);
    m_zoomList->setEditText(QString::number(percent) + u" %"_s);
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
        m_pageView->setZoomPercent(std::clamp(value, lowest, highest));
    }
    m_pageView->setFocus();
    updateZoomList();
}

void TdxPDFViewer::setLinkOpener(LinkOpener opener)
{
    m_linkOpener = std::move(opener);
}

void TdxPDFViewer::openLink(const QUrl& url)
{
    // Only http, https and mailto leave the program, whoever asks.
    if (!isOpenableLinkUrl(url))
        return;
    // One opener, set by the program, rather than a signal: an address clicked is opened exactly
    // once. A pane nobody set one for (another program, a test) still hands it to the shell layer,
    // which gives the desktop's opener the address as its one argument, never a shell.
    if (m_linkOpener) {
        m_linkOpener(url);
        return;
    }
    platform::ShellOpenRequest request;
    request.file = url.toString(QUrl::FullyEncoded).toStdString();
    platform::ShellExecuteOpen(request);
}
