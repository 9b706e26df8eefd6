// Unit FrmEinstellungen: the settings dialog. The user chooses how a state's document is shown
// (the display mode) and, for the manual mode, the program that opens it; both are read from the
// settings store when the dialog opens and written back when the user confirms a change.
#pragma once

#include "ui/CustomEditDialog.h"

class TcxButtonEdit;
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
    TOpenDialog* OpenDialog;

protected:
    void FormCreate(QObject* Sender) override;

private:
    // The path field's text without leading and trailing blanks and control characters.
    QString TrimmedPath() const;
};
