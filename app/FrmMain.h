// FrmMain: the main window. A ribbon with one toggle button per state and the program's commands,
// below it either the background picture or the viewer pane with the state's document.
#pragma once

#include "common/Konstanten.h"
#include "toolkit/Forms.h"
#include "toolkit/pdfviewer/PdfViewerPlace.h"

#include <QHash>
#include <QSize>
#include <QString>

#include <QList>

#include <functional>
#include <optional>

class PdfLibraryIndex;
class QDragEnterEvent;
class QDropEvent;
class QKeyEvent;
class QLineEdit;
class SearchAllPane;
class TcxImageList;
class TdxBarLargeButton;
class TdxBarManager;
class TdxBar;
class TdxLayoutControl;
class TdxLayoutItem;
class TdxPDFViewer;
class TdxRibbon;
class TdxRibbonTab;
class TImage;
class TPanel;
class PdfReadingTimeline;
struct ReadingPosition;

class TMainForm : public TdxRibbonForm
{
    Q_OBJECT

public:
    explicit TMainForm(QWidget* owner = nullptr);
    ~TMainForm() override;

    // The ribbon button of a state (tag 0 to 15), none outside.
    TdxBarLargeButton* StateButton(int aTag) const;
    // The text index over the sixteen state documents, in tag order; it starts reading once the
    // window has painted and the event loop is idle.
    PdfLibraryIndex* SearchIndex() const { return FSearchIndex; }
    // Shows a PDF file from outside (the command line, a drop) in the viewer pane, whatever the
    // display mode; a state's own file presses its state button. A missing file is reported.
    void OpenDocumentFile(const QString& aPath);
    // Writes what closing the window writes (window settings, the states' reading places), the
    // window staying open.
    void SaveSettings();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    void FormCreate(QObject* Sender) override;
    void FormShow(QObject* Sender) override;
    void FormClose(QObject* Sender, TCloseAction& Action) override;

private:
    // Event handlers of the ribbon commands.
    void MenuKalvungenClick(QObject* Sender);
    void MenuEinstellungenClick(QObject* Sender);
    void MenuAboutClick(QObject* Sender);
    void MenuProgrammEndeClick(QObject* Sender);
    void dxBarLargeButtonBestellscheinClick(QObject* Sender);
    void dxBarLargeButtonMailVexloSoftwareClick(QObject* Sender);

    void ShowStateDocument(int aIndex);
    void OpenWithAssociation(const QString& aPath);
    void OpenWithProgram(const QString& aPath);
    void OpenInViewer(const QString& aPath);
    void LoadSettings(bool aWindowSettings);
    // Night reading for every viewer, from the settings or from one viewer's command.
    void ApplyNightReading(bool aOn);
    void SaveWindowSettings();
    // Where the reader is in each state document, by file name: kept while the program runs and in
    // the settings, saved when a state is left and when the program closes, restored after a load.
    void SaveStatePlace();
    std::optional<PdfViewerPlace> StatePlace(const QString& aPath) const;
    // The documents shown last stay loaded, each in a viewer of its own, so that going back to one
    // shows its place at once. Four cover going back and forth between the few states a reader
    // compares. A hidden viewer keeps only about two screens of page images; what stays is pdfium's
    // parsed document and the texts of its index: measured, about 21 MiB for each demo document
    // and about 165 MiB for a 1,321-page manual, so four stay well below what a desktop has.
    static constexpr int kHeldDocuments = 4;
    // And the byte budget, counted in pages, since what a held document keeps grows with its pages
    // (about 0.1 MiB a page as measured): the documents out of sight hold at most this many pages
    // together, some 250 MiB, so a few long manuals do not take a gigabyte.
    static constexpr int kHeldPages = 2000;
    // A viewer set up as the form describes, hidden, following the window's reading history.
    TdxPDFViewer* makeViewer();
    // The viewer a new document goes into: one without a document, else the least recently shown
    // when every place is taken, else a new one.
    TdxPDFViewer* viewerForLoad();
    // Makes a viewer ready for the next new document while places are free.
    void prepareSpareViewer();
    // The viewer that holds the document, or none.
    TdxPDFViewer* heldViewer(const QString& aPath) const;
    // Shows the document: its viewer as it was left, or else a fresh open off this thread, then at
    // the place given (one from the reading history) or the one stored for the file. aThen runs
    // once the document is shown with its pages laid out (not when it fails to open).
    void showDocument(const QString& aPath, const ReadingPosition* aPlace, const std::function<void()>& aThen = {});
    // Makes the viewer the shown one (dxPDFViewer) in place of the background or the viewer before.
    void showViewer(TdxPDFViewer* aViewer);
    // A viewer out of sight: it stops indexing and keeps few page images.
    void hideViewer(TdxPDFViewer* aViewer);
    // Destroys the least recently shown viewers beyond kHeldDocuments and kHeldPages.
    void evictViewers();
    // The reading history went back or forth into another document.
    void showHistoryPlace(const ReadingPosition& aPlace);

    // The search across every state document: the field in the title bar, the result pane on the
    // left of the document area, the counts on the state buttons.
    void createSearchAll();
    void startSearchIndex();
    void SearchAllClick();
    void closeSearchResults();
    void updateSearchBadges();
    // Shows the state's document in the viewer pane, whatever the display mode, at the hit, with
    // the query left in its find panel; the place left is a step of the reading history.
    void openSearchHit(int aDocument, int aHit);
    // Esc in the field: the keyboard goes back to the document, or to the window.
    void leaveSearchField();
    bool eventFilter(QObject* watched, QEvent* event) override;

    void showBackground();
    // The state buttons' further tooltip line: the date of each document file.
    void updateStateDescriptions();
    // F6 and Shift+F6: the keyboard goes on to the ribbon, the search field or the page.
    void cycleFocus(bool aForward);
    void centreOnScreen();
    // The state whose document lies at the path (0 to 15), or -1.
    int stateOfFile(const QString& aPath) const;
    // The caption, which the ribbon draws in the title bar: the document in view, then the program.
    void updateTitle();
    // F11: full screen and back to the state before.
    void toggleFullScreen();
    TdxBarLargeButton* addCommand(TdxBar* bar, const char* name, const QString& caption,
                                  const QString& hint, int image, void (TMainForm::*handler)(QObject*));

    TPDFAufruf FAufrufArt = pdfProgramm;
    QString FPfadManuellesProgramm;
    bool FSeitenDunkel = false; // night reading in every viewer
    QHash<QString, PdfViewerPlace> FStatePlaces; // by document file name

    // Controls; all owned through the widget and object tree.
    TcxImageList* cxImageList16;
    TcxImageList* cxImageList32;
    TdxBarManager* dxBarManager1;
    TdxRibbon* dxRibbon;
    TdxRibbonTab* RibbonTabKalvungen;
    TdxRibbonTab* RibbonTabExtras;
    TdxBar* BarLaender;
    TdxBar* BarProgramm;
    TdxBar* BarExtras;
    TdxBarLargeButton* StateButtons[StateCount];
    TdxBarLargeButton* MenuEinstellungen;
    TdxBarLargeButton* dxBarLargeButtonBestellschein;
    TdxBarLargeButton* dxBarLargeButtonMailVexloSoftware;
    TdxBarLargeButton* MenuAbout;
    TdxBarLargeButton* MenuProgrammEnde;
    TPanel* PanelHintergrund;
    TdxLayoutControl* dxLayoutControlHintergrund;
    TdxLayoutItem* dxLayoutItemHintergrund;
    TImage* ImageHintergrund;
    TdxPDFViewer* dxPDFViewer; // the viewer shown, or the one last shown behind the background
    QList<TdxPDFViewer*> FViewers; // every viewer, most recently shown first
    PdfReadingTimeline* FReadingHistory; // owned as child; one timeline across the documents
    QLineEdit* edtSucheAlle = nullptr;             // owned by the ribbon's title bar
    SearchAllPane* SuchergebnisseAlle = nullptr;   // owned by PanelHintergrund
    PdfLibraryIndex* FSearchIndex = nullptr;       // owned as child
    bool FSearchIndexStarted = false;
    bool FSearchIndexScheduled = false;
    // The stored outer size and the one the window got from it (smaller where the screen is).
    QSize FStoredOuterSize;
    QSize FFittedOuterSize;
};

// The application's main form; none before it is created and after it is destroyed.
extern TMainForm* MainForm;
