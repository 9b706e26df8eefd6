// FrmMain: the main window. A ribbon with one toggle button per state and the program's commands,
// below it either the background picture or the viewer pane with the state's document.
#pragma once

#include "common/Konstanten.h"
#include "toolkit/Forms.h"
#include "toolkit/pdfviewer/PdfViewerPlace.h"

#include <QHash>
#include <QString>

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

class TMainForm : public TdxRibbonForm
{
    Q_OBJECT

public:
    explicit TMainForm(QWidget* owner = nullptr);
    ~TMainForm() override;

    // The ribbon button of a state (tag 0 to 15), none outside.
    TdxBarLargeButton* StateButton(int aTag) const;

protected:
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
    void SaveWindowSettings();
    // Where the reader is in each state document, by file name: kept while the program runs and in
    // the settings, saved when a state is left and when the program closes, restored after a load.
    void SaveStatePlace();
    void RestoreStatePlace(TdxPDFViewer* aViewer, const QString& aPath);

    void showBackground();
    void centreOnScreen();
    TdxBarLargeButton* addCommand(TdxBar* bar, const char* name, const QString& caption,
                                  const QString& hint, int image, void (TMainForm::*handler)(QObject*));

    TPDFAufruf FAufrufArt = pdfProgramm;
    QString FPfadManuellesProgramm;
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
    TdxPDFViewer* dxPDFViewer;
};

// The application's main form; none before it is created and after it is destroyed.
extern TMainForm* MainForm;
