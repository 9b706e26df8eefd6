// PDFViewer: the component pack's PDF viewer pane on Qt Pdf.
//
// The pane shows one document: a find panel above the pages, a navigation pane (bookmarks and
// page thumbnails) beside them, and the pages in one continuous vertical scroll. Rendering runs on
// a worker thread; the first page of a new document is drawn before anything else is asked of
// the engine, so opening a large document does not wait for its page sizes, outline or text.
#pragma once

#include "toolkit/Graphics.h"
#include "toolkit/pdfviewer/PdfViewerPlace.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class NavigationPane;
class QAction;
class QMenu;
class QToolBar;
class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QUrl;
class PdfEngine;
class PdfFindPanel;
class PdfGoToField;
class PdfPageView;
class PdfReadingTimeline;

enum class TcxControlBorderStyle { cxcbsNone, cxcbsDefault };
enum class TdxPDFViewerFindPanelDisplayMode { fpdmManual, fpdmAlways, fpdmNever };
enum class TdxPDFViewerScrollBarStyle { sbsClassic, sbsTouch };

class TdxPDFViewer : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(TcxControlBorderStyle BorderStyle READ BorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(bool ParentColor READ ParentColor WRITE SetParentColor)
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(TdxPDFViewerScrollBarStyle ScrollBarStyle READ ScrollBarStyle WRITE SetScrollBarStyle)
    Q_PROPERTY(TdxPDFViewerFindPanelDisplayMode FindPanelDisplayMode READ FindPanelDisplayMode
                   WRITE SetFindPanelDisplayMode)
    Q_PROPERTY(bool NavigationPaneVisible READ NavigationPaneVisible WRITE SetNavigationPaneVisible)
    Q_PROPERTY(bool AttachmentsPageVisible READ AttachmentsPageVisible WRITE SetAttachmentsPageVisible)

public:
    explicit TdxPDFViewer(QWidget* parent = nullptr);
    ~TdxPDFViewer() override;

    // Replaces the shown document. A protected document's password is asked for ("Passwort
    // eingeben"). On failure the previous document is gone and a std::runtime_error carries the
    // viewer's own message (UTF-8): "The document format is not recognized as valid PDF." or,
    // when the user gives up on the password, "The password you supplied is not correct.".
    void LoadFromFile(const QString& fileName);
    // Replaces the shown document without waiting for the new one, which is opened off this
    // thread: the pane is empty until it is open (documentOpened), or LoadFailed carries the message
    // LoadFromFile would throw. A protected document is then loaded as LoadFromFile does, asking
    // for its password.
    void OpenFile(const QString& fileName);
    bool IsDocumentOpening() const;

    // Whether LoadFromFile asks for the password of a protected document (default) or fails at once.
    void SetPasswordPrompt(bool enabled) { m_passwordPrompt = enabled; }
    bool PasswordPrompt() const { return m_passwordPrompt; }

    // No repainting between BeginUpdate and the matching EndUpdate (nestable).
    void BeginUpdate();
    void EndUpdate();
    bool IsUpdateLocked() const { return m_updateCount > 0; }

    // Where the reader is in the shown document and how it is shown (the default place without
    // a document). SetViewPlace returns to such a place after a load, also in a changed document
    // (a page past its end: its last page), fitting the zoom to the window as it is now.
    PdfViewerPlace ViewPlace() const;
    void SetViewPlace(const PdfViewerPlace& place);

    bool IsDocumentLoaded() const;
    QString DocumentFileName() const;
    int PageCount() const;

    TcxControlBorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(TcxControlBorderStyle style);
    bool ParentColor() const { return m_parentColor; }
    void SetParentColor(bool value);
    TColor Color() const { return m_color; }
    void SetColor(TColor color);
    TdxPDFViewerScrollBarStyle ScrollBarStyle() const { return m_scrollBarStyle; }
    void SetScrollBarStyle(TdxPDFViewerScrollBarStyle style);
    TdxPDFViewerFindPanelDisplayMode FindPanelDisplayMode() const { return m_findPanelDisplayMode; }
    void SetFindPanelDisplayMode(TdxPDFViewerFindPanelDisplayMode mode);
    bool NavigationPaneVisible() const { return m_navigationPaneVisible; }
    void SetNavigationPaneVisible(bool value);
    bool AttachmentsPageVisible() const { return m_attachmentsPageVisible; }
    void SetAttachmentsPageVisible(bool value);

    // The page's context menu ("Bild kopieren", "Kopieren", "Dokumenteigenschaften", "Drucken..."),
    // for the page at the viewport position; the caller owns and shows it.
    QMenu* createPageMenu(QPoint viewportPos);

    // The page view (owned as child); for the panes and for tests.
    PdfPageView* pageView() const { return m_pageView; }
    PdfEngine* engine() const { return m_engine; }
    PdfFindPanel* findPanel() const { return m_findPanel; }
    NavigationPane* navigationPane() const { return m_navigationPane; }
    // "Alles auswählen": selects the document's whole text.
    QAction* selectAllAction() const { return m_selectAllAction; }
    // "Vorherige Ansicht" and "Nächste Ansicht": back and forth between reading positions.
    QAction* previousViewAction() const { return m_previousViewAction; }
    QAction* nextViewAction() const { return m_nextViewAction; }
    // The reading history the two follow: the pane's own, or one shared with other panes (not
    // owned; null: its own again), whose owner shows the places in other documents.
    void setSharedHistory(PdfReadingTimeline* history);
    // "Ansicht drehen (nach rechts)" and "(nach links)": every page a quarter turn.
    QAction* rotateClockwiseAction() const { return m_rotateClockwiseAction; }
    QAction* rotateCounterclockwiseAction() const { return m_rotateCounterclockwiseAction; }
    // Turns pages a further number of clockwise degrees, in the page view and the thumbnails.
    void rotatePages(const QList<int>& pages, int degrees);
    // Zoom in, zoom out, actual size, page level, fit width (in this order).
    QList<QAction*> zoomActions() const { return m_zoomActions; }
    // The command bar above the pages; its commands are QActions named "<Command>Action"
    // (OpenDocumentAction, CloseDocumentAction, NavigationAction, FindAction, GoToFirstPageAction,
    // GoToPrevPageAction, GoToNextPageAction, GoToLastPageAction, HandToolAction, SelectToolAction,
    // PrintAction and the ones above), with the zoom list "ZoomList", the page field "PageNumber" and
    // the "Gehe zu" field "edtGeheZu" (Ctrl+G).
    QToolBar* commandBar() const { return m_commandBar; }
    PdfGoToField* goToField() const { return m_goToField; }
    QAction* action(const QString& objectName) const;
    // Where a clicked web or mail link (http, https, mailto) goes, once per click; without an
    // opener set it goes straight to the shell layer (platform::ShellExecuteOpen).
    using LinkOpener = std::function<void(const QUrl&)>;
    void setLinkOpener(LinkOpener opener);
    // Night reading ("NightReadingAction"): the pages and their thumbnails light on dark.
    void SetNightReading(bool on);
    bool NightReading() const;
    // Closes the shown document; the pane shows its empty state.
    void CloseDocument();
    // The printer the print commands use; it keeps the user's choices (printer, paper, copies)
    // from one print to the next. Made on first use.
    QPrinter* printer();

Q_SIGNALS:
    // The first page of a newly loaded document has been painted with its real image.
    void firstPagePainted();
    // The document OpenFile was given is open (the pages have heard of it), or could not be.
    void documentOpened();
    void loadFailed(const QString& message);
    // Night reading was switched, by its command or by SetNightReading.
    void nightReadingChanged(bool on);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyColor();
    void applyFrame();
    void applyFindPanel();
    void applyNavigationPane();
    void copyPageImage(int page);
    void showDocumentProperties(int page);
    // The print dialog for the document, with the page as its current page; the selected pages
    // are offered, and chosen at the start when startWithSelection is set.
    void print(int page, const QList<int>& selectedPages, bool startWithSelection);
    void askRotatePages();
    // Turns every page a further number of clockwise degrees.
    void rotateAllPages(int degrees);
    // The pane's commands from their table, then the bar that shows them.
    void buildCommands();
    void buildCommandBar();
    void applyCommandIcons();
    void showFindPanel();
    void openDocumentFromDialog();
    void updatePageField();
    // Tells the navigation pane where the reader is, once it shows this document.
    void updateReadingPosition();
    void updateZoomList();
    void goToTypedPage();
    void applyTypedZoom();
    void openLink(const QUrl& url);

    PdfEngine* m_engine = nullptr;     // owned as child
    PdfPageView* m_pageView = nullptr; // owned as child
    PdfFindPanel* m_findPanel = nullptr; // owned as child
    NavigationPane* m_navigationPane = nullptr; // owned as child
    QAction* m_selectAllAction = nullptr;       // owned as child (so are the two below)
    QAction* m_previousViewAction = nullptr;
    QAction* m_nextViewAction = nullptr;
    QList<QAction*> m_zoomActions;
    QAction* m_rotateClockwiseAction = nullptr;        // owned as child
    QAction* m_rotateCounterclockwiseAction = nullptr; // owned as child
    QToolBar* m_commandBar = nullptr; // owned as child
    // The zoom list's two entries that fit the page, beside the levels in percent.
    static constexpr int kZoomListFitWidth = -1;
    static constexpr int kZoomListPageLevel = -2;
    QComboBox* m_zoomList = nullptr;  // owned by the command bar (so are the two below)
    QLineEdit* m_pageField = nullptr;
    PdfGoToField* m_goToField = nullptr;
    QLabel* m_pageCountLabel = nullptr;
    QList<std::pair<QAction*, QString>> m_commandIcons; // each command and its picture's name
    QList<QAction*> m_documentCommands; // the commands that are off while there is no document
    std::unique_ptr<QPrinter> m_printer;
    QString m_printedDocument; // the document the printer last printed
    QString m_lastFolder; // of the last document loaded; the open dialog starts there
    int m_updateCount = 0;
    bool m_passwordPrompt = true;
    QString m_openingFile; // the file OpenFile was last given
    bool m_awaitingOpen = false; // documentOpened is still to be told
    LinkOpener m_linkOpener;
    TcxControlBorderStyle m_borderStyle = TcxControlBorderStyle::cxcbsDefault;
    bool m_parentColor = false;
    TColor m_color = clWindow;
    TdxPDFViewerScrollBarStyle m_scrollBarStyle = TdxPDFViewerScrollBarStyle::sbsClassic;
    TdxPDFViewerFindPanelDisplayMode m_findPanelDisplayMode = TdxPDFViewerFindPanelDisplayMode::fpdmManual;
    bool m_navigationPaneVisible = true;
    bool m_attachmentsPageVisible = true;
};
