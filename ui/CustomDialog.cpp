// Vexlo.UI.CustomDialog
#include "ui/CustomDialog.h"

#include "appearance/SkinHandler.h"
#include "toolkit/Editors.h"
#include "toolkit/LayoutControl.h"
#include "toolkit/LookAndFeel.h"
#include "toolkit/SkinController.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QSemaphore>
#include <QShowEvent>
#include <QThread>
#include <QThreadPool>
#include <QVBoxLayout>

#include <chrono>
#include <memory>

namespace Vexlo::UI {

namespace {

// The size is in pixels, so it does not follow the screen's point scaling. The whole font is
// replaced, so bold has to be given even when it is false.
void setCaptionFont(TFont* font, const QString& name, int pixels, bool bold)
{
    QFont f(name);
    f.setPixelSize(pixels);
    f.setBold(bold);
    font->setFont(f);
}

TdxLayoutCxLookAndFeel* addEntry(TdxLayoutLookAndFeelList* list, const QString& name)
{
    auto* entry = list->CreateItem<TdxLayoutCxLookAndFeel>();
    entry->setObjectName(name);
    return entry;
}

} // namespace

// Builds the controls and their fixed settings only. InitDialog is not called here, because a
// virtual call made during construction would not reach a derived form's override; FormCreate
// calls it later.
TfrmCustomDialog::TfrmCustomDialog(QWidget* pOwner, Vexlo::Tools::TSkinHandler* pSkinHandler)
    : TdxRibbonForm(pOwner), prSkinHandler(pSkinHandler)
{
    setObjectName(QStringLiteral("frmCustomDialog"));
    SetCaption(QStringLiteral("frmCustomDialog"));
    // System menu and maximise button, no minimise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    SetClientSize(829, 640);
    setAutoFillBackground(true);
    ApplyFormColor();
    QFont formFont(QStringLiteral("Tahoma"));
    formFont.setPixelSize(12);
    setFont(formFont);

    // Installed as the form's own layout. clientLayout casts layout() back to this type, so the
    // form must keep a QVBoxLayout.
    auto* client = new QVBoxLayout(this);
    client->setContentsMargins(0, 0, 0, 0);
    client->setSpacing(0);
    // The content never resizes the form by itself: the deferred adjustment decides.
    client->setSizeConstraint(QLayout::SetNoConstraint);

    dxLayoutControl = new TdxLayoutControl(this, QStringLiteral("dxLayoutControlGroup_Root"));
    dxLayoutControl->setObjectName(QStringLiteral("dxLayoutControl"));
    dxLayoutControl->SetTransparent(true);
    // The stretch of 1 gives the layout control the height left over by widgets a derived form
    // inserts above it with no stretch of their own.
    client->addWidget(dxLayoutControl, 1);

    dxLayoutControlGroup_Root = dxLayoutControl->Root();
    dxLayoutControlGroup_Root->SetHidden(true);
    dxLayoutControlGroup_Root->SetShowBorder(false);
    dxLayoutControlGroup_Root->SetAlignHorz(TdxLayoutAlignHorz::ahClient);
    dxLayoutControlGroup_Root->SetAlignVert(TdxLayoutAlignVert::avClient);

    dxLayoutGroupFooter = new TdxLayoutGroup(dxLayoutControlGroup_Root, QStringLiteral("dxLayoutGroupFooter"));
    dxLayoutGroupFooter->SetShowBorder(false);
    dxLayoutGroupFooter->SetAlignHorz(TdxLayoutAlignHorz::ahClient);
    dxLayoutGroupFooter->SetAlignVert(TdxLayoutAlignVert::avBottom);
    dxLayoutSeparatorItemFooter = new TdxLayoutSeparatorItem(dxLayoutGroupFooter, QStringLiteral("dxLayoutSeparatorItemFooter"));
    dxLayoutGroupFooter_Buttons = new TdxLayoutGroup(dxLayoutGroupFooter, QStringLiteral("dxLayoutGroupFooter_Buttons"));
    dxLayoutGroupFooter_Buttons->SetShowBorder(false);
    dxLayoutGroupFooter_Buttons->SetAlignHorz(TdxLayoutAlignHorz::ahClient);
    dxLayoutGroupFooter_Buttons->SetLayoutDirection(TdxLayoutDirection::ldHorizontal);

    dxLayoutItemFooter_Close = new TdxLayoutItem(dxLayoutGroupFooter_Buttons, QStringLiteral("dxLayoutItemFooter_Close"));
    dxLayoutItemFooter_Close->SetAlignHorz(TdxLayoutAlignHorz::ahRight);
    dxLayoutItemFooter_Close->CaptionOptions()->SetVisible(false);
    cxBtnClose = new TcxButton;
    cxBtnClose->setObjectName(QStringLiteral("cxBtnClose"));
    cxBtnClose->SetCaption(QStringLiteral("Schließen"));
    cxBtnClose->SetModalResult(mrCancel);
    cxBtnClose->setFixedSize(85, 25);
    dxLayoutItemFooter_Close->SetControl(cxBtnClose);

    dxLayoutLookAndFeelList = new TdxLayoutLookAndFeelList(this);
    dxLayoutLookAndFeelList->setObjectName(QStringLiteral("dxLayoutLookAndFeelList"));
    // Each entry carries a group font and an item font, but only the one it is named for is bold;
    // the other stays at normal weight. SetDlgFontSize later resizes just the bold ones.
    dxLAFItemCaptionsBold = addEntry(dxLayoutLookAndFeelList, QStringLiteral("dxLAFItemCaptionsBold"));
    setCaptionFont(dxLAFItemCaptionsBold->GroupCaptionFont(), QStringLiteral("Tahoma"), 12, false);
    setCaptionFont(dxLAFItemCaptionsBold->ItemCaptionFont(), QStringLiteral("Tahoma"), 12, true);
    dxLAFGroupCaptionsBold = addEntry(dxLayoutLookAndFeelList, QStringLiteral("dxLAFGroupCaptionsBold"));
    setCaptionFont(dxLAFGroupCaptionsBold->GroupCaptionFont(), QStringLiteral("Segoe UI"), 12, true);
    setCaptionFont(dxLAFGroupCaptionsBold->ItemCaptionFont(), QStringLiteral("Tahoma"), 12, false);
    dxLAFItemCaptionsBoldLarge = addEntry(dxLayoutLookAndFeelList, QStringLiteral("dxLAFItemCaptionsBoldLarge"));
    setCaptionFont(dxLAFItemCaptionsBoldLarge->GroupCaptionFont(), QStringLiteral("Tahoma"), 12, false);
    setCaptionFont(dxLAFItemCaptionsBoldLarge->ItemCaptionFont(), QStringLiteral("Tahoma"), 13, true);

    cxImageCollectionDlgPictures = new TcxImageCollection(this);
    cxImageCollectionDlgPictures->setObjectName(QStringLiteral("cxImageCollectionDlgPictures"));
    // The order must match TDlgPic, since SetDlgPicture uses the enum value as the index:
    // tdHinweis is 3 and finds hinweis.svg. The first entry has no file but must stay, as it holds
    // index 0 and supplies the empty picture.
    const struct {
        const char* name;
        const char* file;
    } pictures[] = {
        {"cxImageCollectionDlgPicturesItemBlanco", nullptr},
        {"cxImageCollectionDlgPicturesItemEingabe", ":/dialogs/eingabe.svg"},
        {"cxImageCollectionDlgPicturesItemFehler", ":/dialogs/fehler.svg"},
        {"cxImageCollectionDlgPicturesItemHinweis", ":/dialogs/hinweis.svg"},
        {"cxImageCollectionDlgPicturesItemOptionen", ":/dialogs/optionen.svg"},
        {"cxImageCollectionDlgPicturesItemLogo", ":/dialogs/logo.svg"},
        {"cxImageCollectionDlgPicturesItemSchlussel", ":/dialogs/schlussel.png"},
    };
    for (const auto& p : pictures) {
        cxImageCollectionDlgPictures->Add(QString::fromLatin1(p.name),
                                          p.file ? TdxSmartImage::fromFile(QString::fromLatin1(p.file)) : TdxSmartImage());
    }

    prBlnSetDlgHeightToUsedContentHeight = true;
}

TfrmCustomDialog::~TfrmCustomDialog() = default;

TfrmCustomDialog* TfrmCustomDialog::create(QWidget* pOwner, Vexlo::Tools::TSkinHandler* pSkinHandler)
{
    return makeForm<TfrmCustomDialog>(pOwner, pSkinHandler);
}

QVBoxLayout* TfrmCustomDialog::clientLayout() const
{
    return static_cast<QVBoxLayout*>(layout());
}

void TfrmCustomDialog::SetDlgPicture(TDlgPic dlgPic, TcxImage* pImg)
{
    // The value goes straight into Items as an index, so a number cast to TDlgPic from outside the
    // enum has to be stopped first.
    const int index = static_cast<int>(dlgPic);
    if (!pImg || index < tdBlanco || index > tdSchlussel)
        return;
    pImg->SetPicture(cxImageCollectionDlgPictures->Items(index)->Picture());
}

// Keeps the large item caption one step above the others, as the constructor does with 12 and 13:
// a size of 14 gives it 15.
void TfrmCustomDialog::SetDlgFontSize(int size)
{
    dxLAFGroupCaptionsBold->GroupCaptionFont()->SetSize(size);
    dxLAFItemCaptionsBold->ItemCaptionFont()->SetSize(size);
    dxLAFItemCaptionsBoldLarge->ItemCaptionFont()->SetSize(size + 1);
    cxBtnClose->Font()->SetSize(size);
}

void TfrmCustomDialog::FormCreate(QObject* Sender)
{
    Q_UNUSED(Sender);
    // Set before InitDialog, so a derived form's initial filling runs with Loading true. It stays
    // true until FormShow clears it.
    SetLoading(true);
    InitDialog();
}

void TfrmCustomDialog::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, such as when a minimised window is
    // restored, and must not move the dialog. The flag is set even when no move follows, so a
    // later showing keeps the position the user chose.
    if (!prBlnPlaced && !event->spontaneous()) {
        // Placed in the centre of the screen at its first showing; where the window system
        // places windows itself, it puts the dialog over the window it belongs to.
        prBlnPlaced = true;
        if (QScreen* screen = QGuiApplication::primaryScreen(); screen && !WindowSystemPlacesWindows()) {
            // The frame's rectangle is centred, and move() also places the frame, so the two
            // agree. With 1920 x 1040 available from (0, 0) and a frame of 845 x 680, the top left
            // corner lands at (537, 180).
            QRect r = frameGeometry();
            r.moveCenter(screen->availableGeometry().center());
            move(r.topLeft());
        }
    }
    // Repeated at each showing, since the active skin may have changed while the dialog was
    // hidden.
    ApplyFormColor();
    TdxRibbonForm::showEvent(event);
}

void TfrmCustomDialog::ApplyFormColor()
{
    // The form's own colour is white; a skin paints forms with its own colours instead.
    const TdxSkinController* skin = TdxSkinController::Active();
    if (skin && skin->IsSkinned()) {
        // A default palette sets no roles of its own, so the white from an earlier unskinned call
        // is dropped and the inherited colours show again.
        setPalette(QPalette());
        return;
    }
    // Starts from the application's palette rather than the form's present one, so the roles other
    // than Window follow a palette change.
    QPalette pal = QGuiApplication::palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

void TfrmCustomDialog::changeEvent(QEvent* event)
{
    // Only the application-wide change is handled. The setPalette call in ApplyFormColor raises
    // PaletteChange instead, so this does not call itself again.
    if (event->type() == QEvent::ApplicationPaletteChange)
        ApplyFormColor();
    TdxRibbonForm::changeEvent(event);
}

// The order matters: AfterShowDialog runs on skinned controls and still sees Loading true, and the
// height is scheduled last so that it measures what the hook left behind.
void TfrmCustomDialog::FormShow(QObject* Sender)
{
    Q_UNUSED(Sender);
    AdjustToSkin();
    AfterShowDialog();
    SetLoading(false);
    if (!prBlnSetDlgHeightToUsedContentHeight)
        return;
    ScheduleHeightAdjustment();
}

// The handler given to the constructor takes precedence over the shared one; with neither, the
// controls are left as they are.
void TfrmCustomDialog::AdjustToSkin()
{
    if (prSkinHandler)
        prSkinHandler->adjustFormControls(this, true, false, false);
    else if (Vexlo::Tools::SkinHandler)
        Vexlo::Tools::SkinHandler->adjustFormControls(this, true, false, true);
}

void TfrmCustomDialog::ScheduleHeightAdjustment()
{
    // The worker only sleeps and hands the adjustment to the UI thread. A weak reference lets a
    // dialog freed in the meantime be skipped. The worker waits for the adjustment, but gives up
    // waiting when the application is shutting down or the UI thread does not get to it (it may
    // be blocked waiting for this very pool), so nothing can deadlock; the queued step still runs
    // whenever the UI thread gets to it.
    QPointer<TfrmCustomDialog> dialog(this);
    // The worker only carries the weak reference along. It is tested inside the queued step, on
    // the UI thread where widgets are deleted, so the dialog cannot vanish between the test and
    // the call.
    QThreadPool::globalInstance()->start([dialog] {
        QThread::msleep(100);
        QCoreApplication* app = QCoreApplication::instance();
        // Checked after the sleep, because the application may have begun to close in those 100
        // ms.
        if (!app || QCoreApplication::closingDown())
            return;
        // Shared by the worker and the queued step: the worker may give up first, and the step
        // must still find a live semaphore to release.
        auto done = std::make_shared<QSemaphore>();
        QMetaObject::invokeMethod(
            app,
            [dialog, done] {
                if (dialog)
                    runGuarded([&dialog] { dialog->AdjustDlgHeightToUsedContentHeight(); });
                // Released for a freed dialog too; otherwise the worker would wait out its full
                // second.
                done->release();
            },
            Qt::QueuedConnection);
        using namespace std::chrono;
        const auto deadline = steady_clock::now() + seconds(1);
        // Waits in slices of 20 ms so that a shutdown is noticed quickly, while the deadline
        // bounds how long the pool thread is held.
        while (!done->tryAcquire(1, 20)) {
            if (QCoreApplication::closingDown() || steady_clock::now() > deadline)
                return;
        }
    });
}

// Only ever grows the dialog. With an outer height of 680 and a client height of 640, the frame
// takes 40; content of 700 needs 740 and enlarges it, while content of 500 needs 540 and changes
// nothing. The border style is read when this runs, so a style set after construction counts.
void TfrmCustomDialog::AdjustDlgHeightToUsedContentHeight()
{
    const int nonClient = OuterHeight() - height();
    const int needed = dxLayoutControl->OccupiedClientHeight() + nonClient;
    if (BorderStyle() == TFormBorderStyle::bsDialog && OuterHeight() < needed)
        SetOuterHeight(needed);
}

} // namespace Vexlo::UI
