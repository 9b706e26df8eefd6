// Unit Vexlo.UI.CustomDialog: the frame every dialog shares. One layout control fills the form; a
// footer holds a separator and the right-aligned close button; three caption styles with bold
// fonts and a collection of stock dialog pictures come with it. When shown, the dialog follows the
// skin and, about 100 ms later, a fixed-border dialog grows until its layout content fits.
#pragma once

#include "toolkit/Forms.h"

class QVBoxLayout;
class TcxButton;
class TcxImage;
class TcxImageCollection;
class TdxLayoutControl;
class TdxLayoutCxLookAndFeel;
class TdxLayoutGroup;
class TdxLayoutItem;
class TdxLayoutLookAndFeelList;
class TdxLayoutSeparatorItem;

namespace Vexlo::Tools {
class TSkinHandler;
}

namespace Vexlo::UI {

// The stock dialog pictures, in the order of the image collection.
enum TDlgPic : int {
    tdBlanco = 0, tdEingabe = 1, tdFehler = 2, tdHinweis = 3, tdOptionen = 4, tdLogo = 5, tdSchlussel = 6
};

class TfrmCustomDialog : public TdxRibbonForm
{
    Q_OBJECT
    Q_PROPERTY(bool Loading READ Loading WRITE SetLoading)

public:
    // Use create (or makeForm), which raises the create event once the object is complete.
    TfrmCustomDialog(QWidget* pOwner, Vexlo::Tools::TSkinHandler* pSkinHandler);
    ~TfrmCustomDialog() override;

    static TfrmCustomDialog* create(QWidget* pOwner, Vexlo::Tools::TSkinHandler* pSkinHandler);

    bool Loading() const { return prBlnLoading; }
    void SetLoading(bool value) { prBlnLoading = value; }

    // Puts a copy of the collection's picture for dlgPic into pImg; a value outside 0 to 6
    // changes nothing, tdBlanco empties the image.
    void SetDlgPicture(TDlgPic dlgPic, TcxImage* pImg);

    virtual void SetDlgFontSize(int size);

    // The height adjustment that FormShow schedules (public for the tests' sake).
    void AdjustDlgHeightToUsedContentHeight();

    // Controls of the form description.
    TdxLayoutControl* dxLayoutControl;
    TdxLayoutGroup* dxLayoutControlGroup_Root;
    TdxLayoutGroup* dxLayoutGroupFooter;
    TdxLayoutSeparatorItem* dxLayoutSeparatorItemFooter;
    TdxLayoutGroup* dxLayoutGroupFooter_Buttons;
    TdxLayoutItem* dxLayoutItemFooter_Close;
    TcxButton* cxBtnClose;
    TdxLayoutLookAndFeelList* dxLayoutLookAndFeelList;
    TdxLayoutCxLookAndFeel* dxLAFItemCaptionsBold;
    TdxLayoutCxLookAndFeel* dxLAFGroupCaptionsBold;
    TdxLayoutCxLookAndFeel* dxLAFItemCaptionsBoldLarge;
    TcxImageCollection* cxImageCollectionDlgPictures;

protected:
    void FormCreate(QObject* Sender) override;
    void FormShow(QObject* Sender) override;
    virtual void InitDialog() {}
    virtual void AfterShowDialog() {}

    // The form's own layout, top to bottom; a derived form may put controls above the layout control.
    QVBoxLayout* clientLayout() const;

    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void AdjustToSkin();
    void ApplyFormColor();
    void ScheduleHeightAdjustment();

    Vexlo::Tools::TSkinHandler* prSkinHandler; // not owned; may be null
    bool prBlnLoading = false;
    bool prBlnSetDlgHeightToUsedContentHeight = false;
    bool prBlnPlaced = false; // centred on the screen at the first showing
};

} // namespace Vexlo::UI
