// FrmEinstellungen
#include "ui/FrmEinstellungen.h"

#include "appearance/SkinHandler.h"
#include "common/Konstanten.h"
#include "platform/FileSystem.h"
#include "settings/IniAppDataLocal.h"
#include "settings/SettingsKeys.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Editors.h"
#include "toolkit/LayoutControl.h"
#include "ui/Msg.h"

#include <QLineEdit>

#include <stdexcept>

using namespace Vexlo::UI;

namespace {

// Lets the user choose how PDF files are opened and how the program looks, and keeps both in the
// local settings file. FormCreate loads the stored values into the controls through ReadSettings
// and ReadLookSettings and then clears the modified flag, which the click and typing handlers set
// again. The base dialog's OK button calls ValidateData and then SaveData, which writes only when
// something was modified. The look values last read or written stay in FStoredSkinMode and
// FStoredDarkPages, so that unchanged ones are not written.
const QString PathPlaceholder = QStringLiteral("Pfad auswählen...");

// Every read and write in this dialog fetches the settings through here. Turning a null pointer
// into an exception lets callers work with a plain reference and stops a save before its first
// write.
TAppDataLocalIni& Store()
{
    TAppDataLocalIni* ini = AppDataLocalIni();
    if (!ini)
        throw std::runtime_error("Die Einstellungsdatei ist nicht verfügbar.");
    return *ini;
}

// An empty path counts as missing without asking the file system. The placeholder text fails too,
// as long as no file of that name exists, so callers need no separate test for it.
bool FileExistsAt(const QString& path)
{
    return !path.isEmpty() && platform::FileExists(path.toStdU16String());
}

// Puts a control into a group. The item's own caption is hidden because the controls bring their
// own text. The offsets give the indentation: hints and the path field use 27 on the left and so
// stand to the right of their option at 10 or 15.
TdxLayoutItem* addItem(TdxLayoutGroup* group, const QString& name, QWidget* control, int left, int top)
{
    auto* item = new TdxLayoutItem(group, name);
    item->CaptionOptions()->SetVisible(false);
    item->SetAlignHorz(TdxLayoutAlignHorz::ahClient);
    item->Offsets()->SetLeft(left);
    item->Offsets()->SetTop(top);
    item->SetControl(control);
    return item;
}

// The button is created without a parent and gets its place when addItem hands it to a layout
// item.
TcxRadioButton* makeOption(const QString& name, const QString& caption)
{
    auto* button = new TcxRadioButton;
    button->setObjectName(name);
    button->SetCaption(caption);
    button->SetAutoSize(true);
    button->SetTransparent(true);
    return button;
}

// Explanatory text under an option; wordWrap is set for the long hint that would not fit on one
// line.
TcxLabel* makeHint(const QString& name, const QString& caption, bool wordWrap)
{
    auto* label = new TcxLabel;
    label->setObjectName(name);
    label->SetCaption(caption);
    label->SetWordWrap(wordWrap);
    label->SetTransparent(true);
    return label;
}

} // namespace

TFormEinstellungen::TFormEinstellungen(QWidget* pOwner, Vexlo::Tools::TSkinHandler* pSkinHandler)
    : TfrmCustomEditDialog(pOwner, pSkinHandler)
{
    setObjectName(QStringLiteral("FormEinstellungen"));
    SetCaption(QStringLiteral("Einstellungen"));
    // Room for the group "Darstellung" below the display modes.
    SetClientSize(829, 577);
    // Replaces the placeholder captions that the base constructor gave the header labels.
    cxLblInfoCaption->SetCaption(QStringLiteral("Einstellungen"));
    cxLblInfoText->SetCaption(QStringLiteral("In diesem Dialog können Sie Kalvung-aktuell anpassen."));

    dxLayoutGroupMain = new TdxLayoutGroup(dxLayoutControlGroup_Root, QStringLiteral("dxLayoutGroupMain"));
    // The base header holds index 0, so this group follows it and "Darstellung" comes after with
    // index 2.
    dxLayoutGroupMain->SetIndex(1);
    dxLayoutGroupMain->SetCaption(QStringLiteral("Anzeigeeinstellungen der Landeskalvungen"));
    dxLayoutGroupMain->SetAlignHorz(TdxLayoutAlignHorz::ahClient);
    // This group takes the spare height, while "Darstellung" is aligned to the top and keeps to
    // what its content needs.
    dxLayoutGroupMain->SetAlignVert(TdxLayoutAlignVert::avClient);
    dxLayoutGroupMain->SetShowBorder(true);

    cxRadioButtonStandardaufruf = makeOption(QStringLiteral("cxRadioButtonStandardaufruf"), QStringLiteral("Standardaufruf"));
    dxLayoutItem_RadioBtn_Standard = addItem(dxLayoutGroupMain, QStringLiteral("dxLayoutItem_RadioBtn_Standard"),
                                             cxRadioButtonStandardaufruf, 10, 15);
    cxLabelStandardaufruf = makeHint(QStringLiteral("cxLabelStandardaufruf"),
                                     QStringLiteral("Wählen Sie diese Option, wenn Sie die Windows-Standardeinstellungen zum "
                                                    "Öffnen von PDF-Dateien verwenden möchten."),
                                     true);
    dxLayoutItem_Lbl_StandardHinweis = addItem(dxLayoutGroupMain, QStringLiteral("dxLayoutItem_Lbl_StandardHinweis"),
                                               cxLabelStandardaufruf, 27, 0);

    cxRadioButtonManuellerAufruf = makeOption(QStringLiteral("cxRadioButtonManuellerAufruf"), QStringLiteral("Manueller Aufruf"));
    dxLayoutItem_RadioBtn_Manuell = addItem(dxLayoutGroupMain, QStringLiteral("dxLayoutItem_RadioBtn_Manuell"),
                                            cxRadioButtonManuellerAufruf, 15, 10);
    cxButtonEditManuellerAufruf = new TcxButtonEdit;
    cxButtonEditManuellerAufruf->setObjectName(QStringLiteral("cxButtonEditManuellerAufruf"));
    cxButtonEditManuellerAufruf->SetButtonWidth(30);
    // Matches the preselected option "Programmoberfläche benutzen", which needs no path.
    // cxRadioButtonEditChangeClick enables the field once the manual option is checked.
    cxButtonEditManuellerAufruf->setEnabled(false);
    dxLayoutItem_TextEdit_ManuellerAufruf = addItem(dxLayoutGroupMain, QStringLiteral("dxLayoutItem_TextEdit_ManuellerAufruf"),
                                                    cxButtonEditManuellerAufruf, 27, 0);
    cxLabelManuellerAufruf = makeHint(QStringLiteral("cxLabelManuellerAufruf"),
                                      QStringLiteral("Geben Sie hier den Pfad zu dem Programm an, mit dem die PDF-Datei "
                                                     "geöffnet werden soll."),
                                      false);
    dxLayoutItem_Lbl_ManuellHinweis = addItem(dxLayoutGroupMain, QStringLiteral("dxLayoutItem_Lbl_ManuellHinweis"),
                                              cxLabelManuellerAufruf, 27, 0);

    cxRadioButtonProgrammOberflaeche = makeOption(QStringLiteral("cxRadioButtonProgrammOberflaeche"),
                                                  QStringLiteral("Programmoberfläche benutzen"));
    // Remains the choice when ReadSettings finds a stored value it does not know.
    cxRadioButtonProgrammOberflaeche->SetChecked(true);
    dxLayoutItem_RadioBtn_ExternesProg = addItem(dxLayoutGroupMain, QStringLiteral("dxLayoutItem_RadioBtn_ExternesProg"),
                                                 cxRadioButtonProgrammOberflaeche, 15, 10);
    cxLabelProgrammOberflaeche = makeHint(QStringLiteral("cxLabelProgrammOberflaeche"),
                                          QStringLiteral("Wählen Sie diese Option, um die Landeskalvungen im Programmfenster "
                                                         "anzuzeigen."),
                                          false);
    dxLayoutItem_Lbl_ExternesProgHinweis = addItem(dxLayoutGroupMain, QStringLiteral("dxLayoutItem_Lbl_ExternesProgHinweis"),
                                                   cxLabelProgrammOberflaeche, 27, 0);

    dxLayoutGroupDarstellung = new TdxLayoutGroup(dxLayoutControlGroup_Root, QStringLiteral("dxLayoutGroupDarstellung"));
    dxLayoutGroupDarstellung->SetIndex(2);
    dxLayoutGroupDarstellung->SetCaption(QStringLiteral("Darstellung"));
    dxLayoutGroupDarstellung->SetAlignHorz(TdxLayoutAlignHorz::ahClient);
    dxLayoutGroupDarstellung->SetAlignVert(TdxLayoutAlignVert::avTop);
    dxLayoutGroupDarstellung->SetShowBorder(true);
    dxLayoutGroupDarstellung_Farbschema =
        new TdxLayoutGroup(dxLayoutGroupDarstellung, QStringLiteral("dxLayoutGroupDarstellung_Farbschema"));
    dxLayoutGroupDarstellung_Farbschema->SetHidden(true);
    dxLayoutGroupDarstellung_Farbschema->SetLayoutDirection(TdxLayoutDirection::ldHorizontal);
    dxLayoutGroupDarstellung_Farbschema->SetAlignHorz(TdxLayoutAlignHorz::ahLeft);
    cxRadioButtonHell = makeOption(QStringLiteral("cxRadioButtonHell"), QStringLiteral("Hell"));
    cxRadioButtonDunkel = makeOption(QStringLiteral("cxRadioButtonDunkel"), QStringLiteral("Dunkel"));
    cxRadioButtonWieSystem = makeOption(QStringLiteral("cxRadioButtonWieSystem"), QStringLiteral("Wie das System"));
    // Preset before the click signal is connected below, so it cannot mark the dialog as modified.
    cxRadioButtonHell->SetChecked(true);
    dxLayoutItem_RadioBtn_Hell = addItem(dxLayoutGroupDarstellung_Farbschema, QStringLiteral("dxLayoutItem_RadioBtn_Hell"),
                                         cxRadioButtonHell, 10, 10);
    dxLayoutItem_RadioBtn_Dunkel = addItem(dxLayoutGroupDarstellung_Farbschema,
                                           QStringLiteral("dxLayoutItem_RadioBtn_Dunkel"), cxRadioButtonDunkel, 20, 10);
    dxLayoutItem_RadioBtn_WieSystem = addItem(dxLayoutGroupDarstellung_Farbschema,
                                              QStringLiteral("dxLayoutItem_RadioBtn_WieSystem"), cxRadioButtonWieSystem, 20, 10);
    cxCheckBoxSeitenDunkel = new TcxCheckBox;
    cxCheckBoxSeitenDunkel->setObjectName(QStringLiteral("cxCheckBoxSeitenDunkel"));
    cxCheckBoxSeitenDunkel->SetCaption(QStringLiteral("Seiten dunkel darstellen"));
    cxCheckBoxSeitenDunkel->SetTransparent(true);
    dxLayoutItem_CheckBox_SeitenDunkel = addItem(dxLayoutGroupDarstellung, QStringLiteral("dxLayoutItem_CheckBox_SeitenDunkel"),
                                                 cxCheckBoxSeitenDunkel, 10, 10);
    // The skin modes are a choice of their own beside the display modes.
    for (auto* option : {cxRadioButtonHell, cxRadioButtonDunkel, cxRadioButtonWieSystem}) {
        // Sharing a group with the display modes would let a click on "Dunkel" clear the chosen
        // way of opening PDF files.
        option->SetGroupIndex(2);
        connect(option, &TcxRadioButton::OnClick, this, [this](QObject* sender) {
            runGuarded([this, sender] { cxDarstellungClick(sender); });
        });
    }
    connect(cxCheckBoxSeitenDunkel, &TcxCheckBox::OnClick, this, [this](QObject* sender) {
        runGuarded([this, sender] { cxDarstellungClick(sender); });
    });

    // Radio buttons size themselves to their captions; their items must not stretch them.
    for (auto* item : {dxLayoutItem_RadioBtn_Standard, dxLayoutItem_RadioBtn_Manuell, dxLayoutItem_RadioBtn_ExternesProg,
                       dxLayoutItem_RadioBtn_Hell, dxLayoutItem_RadioBtn_Dunkel, dxLayoutItem_RadioBtn_WieSystem,
                       dxLayoutItem_CheckBox_SeitenDunkel})
        item->SetAlignHorz(TdxLayoutAlignHorz::ahLeft);

    // All three options share one handler, because checking any of them can change whether the
    // path field is usable.
    for (auto* option : {cxRadioButtonStandardaufruf, cxRadioButtonManuellerAufruf, cxRadioButtonProgrammOberflaeche}) {
        connect(option, &TcxRadioButton::OnClick, this, [this](QObject* sender) {
            runGuarded([this, sender] { cxRadioButtonEditChangeClick(sender); });
        });
    }
    connect(cxButtonEditManuellerAufruf, &TcxButtonEdit::OnButtonClick, this, [this](QObject* sender, int index) {
        runGuarded([this, sender, index] { cxButtonEditManuellerAufrufPropertiesButtonClick(sender, index); });
    });
    // A path the user types is a change of its own, so it is saved with OK like a new option.
    connect(cxButtonEditManuellerAufruf->edit(), &QLineEdit::textEdited, this, [this] { SetModified(true); });

    OpenDialog = new TOpenDialog(this);
    OpenDialog->setObjectName(QStringLiteral("OpenDialog"));
    // Offers only program files, since the path names the program that is to open the PDF.
    OpenDialog->SetFilter(QStringLiteral("Exe-Dateien (*.exe)|*.exe"));
#ifndef Q_OS_WIN
    OpenDialog->SetExecutablesOnly(true); // programs carry no extension here
#endif
}

TFormEinstellungen* TFormEinstellungen::create(QWidget* pOwner, Vexlo::Tools::TSkinHandler* pSkinHandler)
{
    return makeForm<TFormEinstellungen>(pOwner, pSkinHandler);
}

void TFormEinstellungen::FormCreate(QObject* Sender)
{
    TfrmCustomEditDialog::FormCreate(Sender);
    // Comes before ReadSettings, which overwrites the text only if the stored path still leads to
    // a file; otherwise this prompt stays visible.
    cxButtonEditManuellerAufruf->SetText(PathPlaceholder);
    ReadSettings();
    // Has to be last: loading the controls is not a user change, and a flag left set would make
    // SaveData write without need.
    SetModified(false);
}

// Returns the field's text without the characters up to U+0020 at both ends, which covers blanks,
// tabs and other control characters. Blanks inside the path stay. Two blanks, C:\a b.exe and a tab
// make 13 characters: first stops at 2, last at 12, and the 10 between them are returned. Text
// made only of blanks ends with first equal to last and gives an empty string.
QString TFormEinstellungen::TrimmedPath() const
{
    const QString text = cxButtonEditManuellerAufruf->Text();
    qsizetype first = 0, last = text.size();
    while (first < last && text.at(first).unicode() <= u' ')
        ++first;
    while (last > first && text.at(last - 1).unicode() <= u' ')
        --last;
    return text.mid(first, last - first);
}

void TFormEinstellungen::ReadSettings()
{
    switch (ReadPDFAufruf(Store())) {
    case pdfStandard: cxRadioButtonStandardaufruf->SetChecked(true); break;
    case pdfManuell: cxRadioButtonManuellerAufruf->SetChecked(true); break;
    case pdfProgramm: cxRadioButtonProgrammOberflaeche->SetChecked(true); break;
    default: break; // the description's choice stays
    }
    // The path is loaded whichever option is stored, so it is ready if the user switches to the
    // manual call. One that no longer exists is not shown.
    const QString path = QString::fromStdU16String(SettingsKeys::Read(Store(), SettingsKeys::Pfad));
    if (FileExistsAt(path))
        cxButtonEditManuellerAufruf->SetText(path);
    ReadLookSettings();
}

void TFormEinstellungen::ReadLookSettings()
{
    // Only the low byte counts, so a stored 257 is read as 1.
    const int mode = SettingsKeys::Read(Store(), SettingsKeys::Farbschema) & 0xFF;
    // Any value other than the Windows or dark mode becomes the bright one. Because the corrected
    // value is remembered, an unknown number in the file is not rewritten as long as the user
    // leaves "Hell" selected.
    FStoredSkinMode = mode == static_cast<int>(Vexlo::Core::TSkinMode::tsmWindows) ||
                              mode == static_cast<int>(Vexlo::Core::TSkinMode::tsmDark)
                          ? mode
                          : static_cast<int>(Vexlo::Core::TSkinMode::tsmBright);
    switch (static_cast<Vexlo::Core::TSkinMode>(FStoredSkinMode)) {
    case Vexlo::Core::TSkinMode::tsmWindows: cxRadioButtonWieSystem->SetChecked(true); break;
    case Vexlo::Core::TSkinMode::tsmDark: cxRadioButtonDunkel->SetChecked(true); break;
    default: cxRadioButtonHell->SetChecked(true); break;
    }
    // Any number other than 0 switches dark pages on; WriteLookSettings itself writes only 0 or 1.
    FStoredDarkPages = SettingsKeys::Read(Store(), SettingsKeys::SeitenDunkel) != 0;
    cxCheckBoxSeitenDunkel->SetChecked(FStoredDarkPages);
}

// Turns the checked button back into the number that is stored. Bright is the fallback, as in
// ReadLookSettings, so both sides give comparable values and WriteLookSettings can detect a change
// by simple inequality.
int TFormEinstellungen::ChosenSkinMode() const
{
    if (cxRadioButtonWieSystem->Checked())
        return static_cast<int>(Vexlo::Core::TSkinMode::tsmWindows);
    if (cxRadioButtonDunkel->Checked())
        return static_cast<int>(Vexlo::Core::TSkinMode::tsmDark);
    return static_cast<int>(Vexlo::Core::TSkinMode::tsmBright);
}

// Serves the three skin options and the check box alike. It only marks the dialog as modified; the
// new look is not applied until SaveData runs.
void TFormEinstellungen::cxDarstellungClick(QObject* Sender)
{
    Q_UNUSED(Sender);
    SetModified(true);
}

void TFormEinstellungen::WriteLookSettings()
{
    // Only what the user changed: a file without these keys keeps the look it always had.
    TAppDataLocalIni& ini = Store();
    const bool darkPages = cxCheckBoxSeitenDunkel->Checked();
    if (darkPages != FStoredDarkPages) {
        SettingsKeys::Write(ini, SettingsKeys::SeitenDunkel, darkPages ? 1 : 0);
        // Remembering the written value keeps a second save without another change from writing it
        // again.
        FStoredDarkPages = darkPages;
    }
    const int mode = ChosenSkinMode();
    // Comes after the dark pages were dealt with, so a change to the check box alone is still
    // saved although the skin mode stays the same.
    if (mode == FStoredSkinMode)
        return;
    SettingsKeys::Write(ini, SettingsKeys::Farbschema, mode);
    FStoredSkinMode = mode;
    // Applied last, when the choice has already been written, and only for a mode that differs
    // from the one before: going from "Hell" to "Dunkel" gets here, confirming "Hell" does not.
    Vexlo::Tools::ApplySkinMode(static_cast<Vexlo::Core::TSkinMode>(mode));
}

void TFormEinstellungen::cxRadioButtonEditChangeClick(QObject* Sender)
{
    Q_UNUSED(Sender);
    // Looks at the manual option itself and not at the sender, so the result is right whichever of
    // the three buttons was clicked.
    cxButtonEditManuellerAufruf->setEnabled(cxRadioButtonManuellerAufruf->Checked());
    SetModified(true);
}

void TFormEinstellungen::cxButtonEditManuellerAufrufPropertiesButtonClick(QObject* Sender, int AButtonIndex)
{
    Q_UNUSED(Sender);
    Q_UNUSED(AButtonIndex);
    const QString path = TrimmedPath();
    // Opens the file dialog on the current program if there is one. The placeholder or a mistyped
    // path is not passed on.
    if (FileExistsAt(path))
        OpenDialog->SetFileName(path);
    // Cancelling leaves both the path and the modified flag as they were.
    if (!OpenDialog->Execute(this))
        return;
    const QString chosen = OpenDialog->FileName();
    if (chosen != cxButtonEditManuellerAufruf->Text()) {
        cxButtonEditManuellerAufruf->SetText(chosen);
        // QLineEdit emits textEdited only for typing, not for text set by code, so the change has
        // to be reported here. Picking the path that is already shown changes nothing.
        SetModified(true);
    }
}

// Only the manual option depends on a path, so the other two pass even if the field holds a wrong
// one. Returning false makes the base dialog stay open without saving, both after OK and after
// answering yes to the question on closing.
bool TFormEinstellungen::ValidateData()
{
    if (!cxRadioButtonManuellerAufruf->Checked())
        return true;
    if (FileExistsAt(TrimmedPath()))
        return true;
    ShowWarningMessage(QStringLiteral("Bitte überprüfen Sie die Pfadangabe."));
    return false;
}

void TFormEinstellungen::SaveData()
{
    // OK without any change writes nothing, yet the base dialog still closes with erSave.
    if (!Modified())
        return;
    WriteSettings();
    WriteLookSettings();
}

// Writes the number of the checked option. The path is stored only with the manual one; the other
// two return earlier and leave an older stored path alone, so ReadSettings can offer it again.
void TFormEinstellungen::WriteSettings()
{
    TAppDataLocalIni& ini = Store();
    if (cxRadioButtonStandardaufruf->Checked()) {
        SettingsKeys::Write(ini, SettingsKeys::Aufruf, pdfStandard);
        return;
    }
    if (cxRadioButtonProgrammOberflaeche->Checked()) {
        SettingsKeys::Write(ini, SettingsKeys::Aufruf, pdfProgramm);
        return;
    }
    if (cxRadioButtonManuellerAufruf->Checked()) {
        SettingsKeys::Write(ini, SettingsKeys::Aufruf, pdfManuell);
        // Stores the trimmed text, the same form ValidateData tested, so blanks around a typed
        // path do not get into the file.
        SettingsKeys::Write(ini, SettingsKeys::Pfad, TrimmedPath().toStdU16String());
    }
}
