// Unit FrmEinstellungen: the settings dialog. The user chooses how a state's document is shown
// (the display mode) and, for the manual mode, the program that opens it; both are read from the
// settings store when the dialog opens and written back when the user confirms a change.
#pragma once

#include "ui/CustomEditDialog.h"

class TcxButtonEdit;
class TcxCheckBox;
class TcxLabel;
class TcxRadioButton;
class TOpenDialog;

class TFormEinstellungen : public Vexlo::UI::TfrmCustomEditDialog
{
    Q_OBJECT

public:
    TFormEinstellungen(QWidget* pOwner, Vexlo::Tools::TSkinHandler* pSkinHandler);
    static TFormEinstellungen* create(QWidget* pOwner, Vexlo::Tools::TSkinHandler* pSkinHandler);

    void ReadSettings();
    void WriteSettings();
    bool ValidateData() override;
    void SaveData() override;

    void cxRadioButtonEditChangeClick(QObject* Sender);
    // A click in the group "Darstellung": the look is saved with OK.
    void cxDarstellungClick(QObject* Sender);
    void cxButtonEditManuellerAufrufPropertiesButtonClick(QObject* Sender, int AButtonIndex);

    // Controls of the form description.
    TdxLayoutGroup* dxLayoutGroupMain;
    TdxLayoutItem* dxLayoutItem_RadioBtn_Standard;
    TcxRadioButton* cxRadioButtonStandardaufruf;
    TdxLayoutItem* dxLayoutItem_Lbl_StandardHinweis;
    TcxLabel* cxLabelStandardaufruf;
    TdxLayoutItem* dxLayoutItem_RadioBtn_Manuell;
    TcxRadioButton* cxRadioButtonManuellerAufruf;
    TdxLayoutItem* dxLayoutItem_TextEdit_ManuellerAufruf;
    TcxButtonEdit* cxButtonEditManuellerAufruf;
    TdxLayoutItem* dxLayoutItem_Lbl_ManuellHinweis;
    TcxLabel* cxLabelManuellerAufruf;
    TdxLayoutItem* dxLayoutItem_RadioBtn_ExternesProg;
    TcxRadioButton* cxRadioButtonProgrammOberflaeche;
    TdxLayoutItem* dxLayoutItem_Lbl_ExternesProgHinweis;
    TcxLabel* cxLabelProgrammOberflaeche;
    // The look: the skin mode (bright, dark, after the desktop) and the pages drawn dark.
    TdxLayoutGroup* dxLayoutGroupDarstellung;
    TdxLayoutGroup* dxLayoutGroupDarstellung_Farbschema;
    TdxLayoutItem* dxLayoutItem_RadioBtn_Hell;
    TcxRadioButton* cxRadioButtonHell;
    TdxLayoutItem* dxLayoutItem_RadioBtn_Dunkel;
    TcxRadioButton* cxRadioButtonDunkel;
    TdxLayoutItem* dxLayoutItem_RadioBtn_WieSystem;
    TcxRadioButton* cxRadioButtonWieSystem;
    TdxLayoutItem* dxLayoutItem_CheckBox_SeitenDunkel;
    TcxCheckBox* cxCheckBoxSeitenDunkel;
    TOpenDialog* OpenDialog;

protected:
    void FormCreate(QObject* Sender) override;

private:
    // Reads and writes the group "Darstellung"; a changed skin mode takes effect on every open
    // window at once.
    void ReadLookSettings();
    void WriteLookSettings();
    int ChosenSkinMode() const;
    int FStoredSkinMode = 2;
    bool FStoredDarkPages = false;
    // The path field's text without leading and trailing blanks and control characters.
    QString TrimmedPath() const;
};
