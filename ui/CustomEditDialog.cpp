// Vexlo.UI.CustomEditDialog
#include "ui/CustomEditDialog.h"

#include "toolkit/Editors.h"
#include "toolkit/ImageList.h"
#include "toolkit/LayoutControl.h"
#include "ui/Msg.h"

#include <QKeyEvent>
#include <QScreen>
#include <QWindow>

namespace Vexlo::UI {

// Builds an editing dialog on top of the base form and runs its save protocol. The constructor
// adds the OK button and the header, and FormCreate and FormShow put the result and the modified
// flag back to their starting values. From then on two routes end in saving: OK, reached by click
// or Ctrl+O, and the question asked in FormCloseQuery. Both call ValidateData before SaveData and
// finish with erSave and mrOk, so derived dialogs override those two hooks and report changes
// through SetModified. The remaining code keeps the header picture and its border in order.
TfrmCustomEditDialog::TfrmCustomEditDialog(QWidget* pOwner, Vexlo::Tools::TSkinHandler* pSkinHandler)
    : TfrmCustomDialog(pOwner, pSkinHandler)
{
    setObjectName(QStringLiteral("frmCustomEditDialog"));
    SetCaption(QStringLiteral("frmCustomEditDialog"));
    // The form only sees the keys that reach it itself (no key preview).
    setFocusPolicy(Qt::StrongFocus);

    cxBtnClose->SetCaption(QStringLiteral("Abbrechen"));
    // mrAbort keeps this button apart from closing by mrCancel, the one result for which
    // FormCloseQuery asks about unsaved changes. With mrCancel here, "Abbrechen" and Escape would
    // bring up that question too.
    cxBtnClose->SetModalResult(mrAbort);

    dxLayoutItemFooter_OK = new TdxLayoutItem(dxLayoutGroupFooter_Buttons, QStringLiteral("dxLayoutItemFooter_OK"));
    dxLayoutItemFooter_OK->SetAlignHorz(TdxLayoutAlignHorz::ahRight);
    dxLayoutItemFooter_OK->CaptionOptions()->SetVisible(false);
    dxLayoutItemFooter_OK->SetIndex(0);
    cxBtnOK = new TcxButton;
    cxBtnOK->setObjectName(QStringLiteral("cxBtnOK"));
    cxBtnOK->SetCaption(QStringLiteral("&OK"));
    cxBtnOK->setFixedSize(85, 25);
    dxLayoutItemFooter_OK->SetControl(cxBtnOK);
    // An exception from ValidateData or SaveData passes through runGuarded before it can reach the
    // signal code.
    connect(cxBtnOK, &TcxButton::OnClick, this, [this](QObject* sender) {
        runGuarded([this, sender] { cxBtnOKClick(sender); });
    });

    // The header nests as follows: the outer group holds the horizontal content group and the
    // separator; the content group holds the info group with the two labels and, beside it, the
    // picture.
    dxLayoutGroupHeader = new TdxLayoutGroup(dxLayoutControlGroup_Root, QStringLiteral("dxLayoutGroupHeader"));
    dxLayoutGroupHeader->SetIndex(0);
    dxLayoutGroupHeader->SetShowBorder(false);
    dxLayoutGroupHeader->SetAlignHorz(TdxLayoutAlignHorz::ahClient);
    dxLayoutGroupHeader_Content = new TdxLayoutGroup(dxLayoutGroupHeader, QStringLiteral("dxLayoutGroupHeader_Content"));
    dxLayoutGroupHeader_Content->SetShowBorder(false);
    dxLayoutGroupHeader_Content->SetAlignHorz(TdxLayoutAlignHorz::ahClient);
    dxLayoutGroupHeader_Content->SetLayoutDirection(TdxLayoutDirection::ldHorizontal);
    dxLayoutSeparatorItemHeader = new TdxLayoutSeparatorItem(dxLayoutGroupHeader, QStringLiteral("dxLayoutSeparatorItemHeader"));

    dxLayoutGroupHeader_Info = new TdxLayoutGroup(dxLayoutGroupHeader_Content, QStringLiteral("dxLayoutGroupHeader_Info"));
    dxLayoutGroupHeader_Info->SetShowBorder(false);
    dxLayoutGroupHeader_Info->SetAlignHorz(TdxLayoutAlignHorz::ahClient);

    dxLayoutItemHeader_Caption = new TdxLayoutItem(dxLayoutGroupHeader_Info, QStringLiteral("dxLayoutItemHeader_Caption"));
    dxLayoutItemHeader_Caption->SetAlignHorz(TdxLayoutAlignHorz::ahClient);
    dxLayoutItemHeader_Caption->CaptionOptions()->SetVisible(false);
    dxLayoutItemHeader_Caption->Offsets()->SetTop(10);
    cxLblInfoCaption = new TcxLabel;
    cxLblInfoCaption->setObjectName(QStringLiteral("cxLblInfoCaption"));
    // Placeholder text, as is the info text below; a derived dialog sets both captions, as
    // TFormEinstellungen does in its constructor.
    cxLblInfoCaption->SetCaption(QStringLiteral("< Caption >"));
    cxLblInfoCaption->SetWordWrap(true);
    cxLblInfoCaption->SetTransparent(true);
    dxLayoutItemHeader_Caption->SetControl(cxLblInfoCaption);
    cxLblInfoCaption->Font()->SetBold(true);

    dxLayoutItemHeader_Info = new TdxLayoutItem(dxLayoutGroupHeader_Info, QStringLiteral("dxLayoutItemHeader_Info"));
    dxLayoutItemHeader_Info->SetAlignHorz(TdxLayoutAlignHorz::ahClient);
    dxLayoutItemHeader_Info->CaptionOptions()->SetVisible(false);
    dxLayoutItemHeader_Info->Offsets()->SetLeft(10);
    cxLblInfoText = new TcxLabel;
    cxLblInfoText->setObjectName(QStringLiteral("cxLblInfoText"));
    cxLblInfoText->SetCaption(QStringLiteral("< Info Text >"));
    cxLblInfoText->SetWordWrap(true);
    cxLblInfoText->SetTransparent(true);
    dxLayoutItemHeader_Info->SetControl(cxLblInfoText);

    dxLayoutItemHeader_Picture = new TdxLayoutItem(dxLayoutGroupHeader_Content, QStringLiteral("dxLayoutItemHeader_Picture"));
    dxLayoutItemHeader_Picture->CaptionOptions()->SetVisible(false);
    cxImgDlgPic = new TcxImage;
    cxImgDlgPic->setObjectName(QStringLiteral("cxImgDlgPic"));
    cxImgDlgPic->setFixedSize(100, 100);
    cxImgDlgPic->SetReadOnly(true);
    cxImgDlgPic->SetShowFocusRect(false);
    cxImgDlgPic->SetTransparent(true);
    // If the picture took the focus, keyPressEvent would treat keys as belonging to a control, and
    // Ctrl+O and Escape would no longer reach FormKeyDown.
    cxImgDlgPic->setFocusPolicy(Qt::NoFocus);
    dxLayoutItemHeader_Picture->SetControl(cxImgDlgPic);
    // Calls the base overload that takes the target image, so cxImgDlgPic must already exist here.
    TfrmCustomDialog::SetDlgPicture(tdEingabe, cxImgDlgPic);
}

TfrmCustomEditDialog* TfrmCustomEditDialog::create(QWidget* pOwner, Vexlo::Tools::TSkinHandler* pSkinHandler)
{
    return makeForm<TfrmCustomEditDialog>(pOwner, pSkinHandler);
}

// Starts with erCancel, so a dialog left by any way other than a save reports that nothing was
// saved.
void TfrmCustomEditDialog::FormCreate(QObject* Sender)
{
    TfrmCustomDialog::FormCreate(Sender);
    prEditingResult = erCancel;
    cxImgDlgPic->SetBorderStyle(TcxEditBorderStyle::ebsNone);
}

// Values put into the controls before the dialog appears do not count as changes. A derived dialog
// that fills controls after this call must clear the flag itself.
void TfrmCustomEditDialog::FormShow(QObject* Sender)
{
    TfrmCustomDialog::FormShow(Sender);
    SetModified(false);
}

// Hooks up the DPI signals on the first show that has a native window. Before that windowHandle()
// is null and there is nothing to connect to, so the flag stays false and the next show tries
// again. Once set, it keeps repeated shows from connecting everything anew.
void TfrmCustomEditDialog::showEvent(QShowEvent* event)
{
    TfrmCustomDialog::showEvent(event);
    if (prBlnDpiWatched || !windowHandle())
        return;
    // After a change of the monitor's resolution the picture's border is set again.
    prBlnDpiWatched = true;
    auto watchScreen = [this](QScreen* screen) {
        // A null screen is skipped here; the screenChanged handler below counts it as 96 DPI.
        if (!screen)
            return;
        connect(screen, &QScreen::logicalDotsPerInchChanged, this, [this, screen](qreal dpi) {
            runGuarded([this, screen, dpi] {
                FormAfterMonitorDpiChanged(this, qRound(screen->logicalDotsPerInch()), qRound(dpi));
            });
        });
    };
    watchScreen(windowHandle()->screen());
    connect(windowHandle(), &QWindow::screenChanged, this, [this, watchScreen](QScreen* screen) {
        watchScreen(screen);
        runGuarded([this, screen] {
            const int dpi = screen ? qRound(screen->logicalDotsPerInch()) : 96;
            FormAfterMonitorDpiChanged(this, dpi, dpi);
        });
    });
}

void TfrmCustomEditDialog::SetDlgPicture(TDlgPic dlgPic)
{
    TfrmCustomDialog::SetDlgPicture(dlgPic, cxImgDlgPic);
}

void TfrmCustomEditDialog::SetDlgPicture(const TdxSmartImage& pPicture)
{
    cxImgDlgPic->SetPicture(pPicture);
}

// An index outside the list leaves the current picture in place: with five entries 0 to 4 are
// accepted, while -1 and 5 return at once.
void TfrmCustomEditDialog::SetDlgPicture(TcxImageList* pImgList, int pIntIdx)
{
    if (!pImgList || pIntIdx < 0 || pIntIdx >= pImgList->Count())
        return;
    // Vector entries stay vectors; bitmap entries are copied as they are.
    const QString source = pImgList->FileName(pIntIdx);
    const TdxSmartImage picture = source.isEmpty() ? TdxSmartImage::fromImage(pImgList->Image(pIntIdx))
                                                   : TdxSmartImage::fromFile(source);
    SetDlgPicture(picture);
}

void TfrmCustomEditDialog::SetDlgPicture(const QImage& pPicture)
{
    cxImgDlgPic->SetBitmap(pPicture);
}

void TfrmCustomEditDialog::SetDlgPicture(const QIcon& pPicture)
{
    cxImgDlgPic->SetIcon(pPicture);
}

void TfrmCustomEditDialog::SetPictureFit()
{
    cxImgDlgPic->SetFitMode(TcxImageFitMode::ifmProportionalStretch);
}

// The base sets its own controls first; the texts added by this class are set one by one, so a new
// label here needs its own line.
void TfrmCustomEditDialog::SetDlgFontSize(int size)
{
    TfrmCustomDialog::SetDlgFontSize(size);
    cxLblInfoCaption->Font()->SetSize(size);
    cxLblInfoText->Font()->SetSize(size);
    cxBtnOK->Font()->SetSize(size);
}

void TfrmCustomEditDialog::cxBtnOKClick(QObject* Sender)
{
    Q_UNUSED(Sender);
    if (!ValidateData())
        return;
    // Set before SaveData, so an override can already read erSave from EditingResult(). mrOk comes
    // last: if SaveData throws, it is not set.
    prEditingResult = erSave;
    SaveData();
    SetModalResult(mrOk);
}

bool TfrmCustomEditDialog::CloseQuery()
{
    // FormCloseQuery only ever withdraws the permission, so it has to start as true.
    bool canClose = true;
    FormCloseQuery(this, canClose);
    return canClose;
}

void TfrmCustomEditDialog::FormCloseQuery(QObject* Sender, bool& CanClose)
{
    Q_UNUSED(Sender);
    // After OK the result is mrOk, so data just saved is neither asked about nor saved a second
    // time.
    if (ModalResult() != mrCancel)
        return;
    if (!Modified())
        return;
    const int answer = AskYesNo(QStringLiteral("Möchten Sie Ihre Änderungen speichern?"));
    if (answer == mrYes) {
        // Invalid data keeps the dialog open with the input intact, and nothing is saved.
        if (!ValidateData()) {
            CanClose = false;
            return;
        }
        SaveData();
        prEditingResult = erSave;
        // Replaces mrCancel, so the caller sees the same outcome as after the OK button.
        SetModalResult(mrOk);
    } else if (answer == mrNo) {
        SetModalResult(mrCancel);
    } else {
        // Any answer other than yes or no means the user stays in the dialog.
        CanClose = false;
    }
}

void TfrmCustomEditDialog::keyPressEvent(QKeyEvent* event)
{
    // Keys typed into a control reach the form only when the control passes them on; those are
    // not the form's.
    QWidget* focus = focusWidget();
    if (focus && focus != this) {
        TfrmCustomDialog::keyPressEvent(event);
        return;
    }
    // The handler gets the key by reference and sets it to 0 once it has used it; what it leaves
    // unchanged goes on to the base class.
    int key = event->key();
    runGuarded([this, &key, event] { FormKeyDown(this, key, event->modifiers()); });
    if (key == 0)
        event->accept();
    else
        TfrmCustomDialog::keyPressEvent(event);
}

void TfrmCustomEditDialog::FormKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift)
{
    Q_UNUSED(Sender);
    if (Key == Qt::Key_O && Shift.testFlag(Qt::ControlModifier)) {
        // Clicking the button instead of calling its handler sends the shortcut down the same path
        // as the mouse. Only Ctrl is tested, so Ctrl+Shift+O works as well.
        cxBtnOK->Click();
        Key = 0;
    } else if (Key == Qt::Key_Escape) {
        cxBtnClose->Click();
        Key = 0;
    }
}

void TfrmCustomEditDialog::FormAfterMonitorDpiChanged(QObject* Sender, int OldDPI, int NewDPI)
{
    Q_UNUSED(Sender);
    Q_UNUSED(OldDPI);
    Q_UNUSED(NewDPI);
    cxImgDlgPic->SetBorderStyle(TcxEditBorderStyle::ebsNone);
}

} // namespace Vexlo::UI
