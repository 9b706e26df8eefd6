// Unit Vexlo.UI.CustomEditDialog: the base of dialogs in which the user changes data. Adds to the
// base dialog a header (bold caption, explanatory text, picture), OK beside "Abbrechen", the
// modified and read-only flags and the protocol validate, save, close with erSave. Closing through
// the window itself with unsaved changes asks whether to save them.
#pragma once

#include "ui/CustomDialog.h"

#include <QIcon>
#include <QImage>

class TcxImageList;
class TcxLabel;
class TdxSmartImage;

namespace Vexlo::UI {

enum TEditingResult : int { erCancel = 0, erSave = 1, erDelete = 2 };

class TfrmCustomEditDialog : public TfrmCustomDialog
{
    Q_OBJECT
    Q_PROPERTY(bool Modified READ Modified WRITE SetModified)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(int EditingResult READ EditingResult)

public:
    TfrmCustomEditDialog(QWidget* pOwner, Vexlo::Tools::TSkinHandler* pSkinHandler);
    static TfrmCustomEditDialog* create(QWidget* pOwner, Vexlo::Tools::TSkinHandler* pSkinHandler);

    bool Modified() const { return prBlnModified; }
    bool ReadOnly() const { return prBlnReadOnly; }
    TEditingResult EditingResult() const { return prEditingResult; }

    virtual void SaveData() {}
    virtual void SetModified(bool value) { prBlnModified = value; }
    virtual void SetReadOnly(bool value) { prBlnReadOnly = value; }
    virtual bool ValidateData() { return true; }

    using TfrmCustomDialog::SetDlgPicture;
    void SetDlgPicture(TDlgPic dlgPic);
    void SetDlgPicture(const TdxSmartImage& pPicture);
    void SetDlgPicture(TcxImageList* pImgList, int pIntIdx);
    void SetDlgPicture(const QImage& pPicture);
    void SetDlgPicture(const QIcon& pPicture);
    void SetPictureFit();

    void SetDlgFontSize(int size) override;

    // Event handlers of the form description.
    void cxBtnOKClick(QObject* Sender);
    void FormCloseQuery(QObject* Sender, bool& CanClose);
    virtual void FormKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void FormAfterMonitorDpiChanged(QObject* Sender, int OldDPI, int NewDPI);

    // Controls of the form description.
    TcxButton* cxBtnOK;
    TdxLayoutItem* dxLayoutItemFooter_OK;
    TdxLayoutGroup* dxLayoutGroupHeader;
    TdxLayoutGroup* dxLayoutGroupHeader_Content;
    TdxLayoutSeparatorItem* dxLayoutSeparatorItemHeader;
    TdxLayoutGroup* dxLayoutGroupHeader_Info;
    TdxLayoutItem* dxLayoutItemHeader_Caption;
    TcxLabel* cxLblInfoCaption;
    TdxLayoutItem* dxLayoutItemHeader_Info;
    TcxLabel* cxLblInfoText;
    TdxLayoutItem* dxLayoutItemHeader_Picture;
    TcxImage* cxImgDlgPic;

protected:
    void FormCreate(QObject* Sender) override;
    void FormShow(QObject* Sender) override;
    bool CloseQuery() override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    TEditingResult prEditingResult = erCancel;
    bool prBlnModified = false;
    bool prBlnReadOnly = false;
    bool prBlnDpiWatched = false;
};

} // namespace Vexlo::UI
