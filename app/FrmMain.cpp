// FrmMain
#include "app/FrmMain.h"

#include "app/SearchAllPane.h"

#include "appearance/SkinHandler.h"
#include "common/Global.h"
#include "platform/FileSystem.h"
#include "settings/IniAppDataLocal.h"
#include "settings/SettingsKeys.h"
#include "toolkit/ExtCtrls.h"
#include "toolkit/ImageList.h"
#include "toolkit/LayoutControl.h"
#include "toolkit/Ribbon.h"
#include "toolkit/SvgIcon.h"
#include "toolkit/pdfviewer/PDFViewer.h"
#include "toolkit/pdfviewer/PdfFindPanel.h"
#include "toolkit/pdfviewer/PdfPageView.h"
#include "toolkit/pdfviewer/engine/PdfEngine.h"
#include "toolkit/pdfviewer/engine/PdfLibraryIndex.h"
#include "toolkit/pdfviewer/engine/PdfReadingHistory.h"
#include "tools/TryFinally.h"
#include "ui/FrmAbout.h"
#include "ui/FrmEinstellungen.h"
#include "ui/Msg.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QLineEdit>
#include <QMimeData>
#include <QPdfDocument>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

TMainForm* MainForm = nullptr;

namespace {
// The icons of both image lists, in list order: 0 exit, 1 e-mail, 2 about, 3 settings,
// 4 to 19 the states in tag order, 20 order page.
constexpr const char* IconFiles[21] = {
    "exit", "mail", "about", "settings", "state_bw", "state_by", "state_bln", "state_bbg", "state_brem",
    "state_hh", "state_hs", "state_mv", "state_ns", "state_nw", "state_rp", "state_saa", "state_sa",
    "state_lsa", "state_sh", "state_th", "order"};

constexpr TColor BackgroundPanelColor = 9605778;
constexpr int RibbonGap = 3;
// In the background panel's grid: the result pane of a search across the states, then the
// background and the viewers on top of each other.
constexpr int ResultColumn = 0;
constexpr int DocumentColumn = 1;
constexpr int ResultPaneWidth = 340;

const QString ReaderMissingText = QStringLiteral(
    "Die Landeskalvung kann nicht angezeigt werden, da der Acrobat Reader nicht oder nicht korrekt "
    "installiert ist!");

// The viewers held out of sight; the shown one is dxPDFViewer.
const QString HeldViewerName = QStringLiteral("dxPDFViewerHeld");

const QString ProgramCaption = QStringLiteral("Kalvung-aktuell");

// How long a document may take to open before its pane shows empty meanwhile.
constexpr int kEmptyPaneAfterMs = 150;

QString statePath(const QString& fileName)
{
    return ProgramFolder + QStringLiteral("Gesetze") + QDir::separator() + fileName;
}

QString iconPath(int index)
{
    return QStringLiteral(":/app/icons/%1_%2.svg")
        .arg(index, 2, 10, QLatin1Char('0'))
        .arg(QString::fromLatin1(IconFiles[index]));
}

int readInt(const SettingsKeys::TIntSetting& setting)
{
    if (TAppDataLocalIni* ini = AppDataLocalIni())
        return SettingsKeys::Read(*ini, setting);
    return setting.Default;
}

QString readText(const SettingsKeys::TTextSetting& setting)
{
    if (TAppDataLocalIni* ini = AppDataLocalIni())
        return QString::fromStdU16String(SettingsKeys::Read(*ini, setting));
    return QString::fromUtf16(setting.Default);
}

// The first local file among the dragged addresses.
QString droppedFile(const QMimeData* aData)
{
    if (!aData || !aData->hasUrls())
        return {};
    for (const QUrl& url : aData->urls()) {
        if (url.isLocalFile())
            return url.toLocalFile();
    }
    return {};
}
} // namespace

TMainForm::TMainForm(QWidget* owner) : TdxRibbonForm(owner)
{
    setObjectName(QStringLiteral("MainForm"));
    SetCaption(ProgramCaption);
    QFont formFont(QStringLiteral("Tahoma"));
    formFont.setPixelSize(11);
    setFont(formFont);
    setMinimumSize(500, 500);
    SetClientSize(958, 641);

    cxImageList16 = new TcxImageList(this, 16, 16);
    cxImageList16->setObjectName(QStringLiteral("cxImageList16"));
    cxImageList32 = new TcxImageList(this, 32, 32);
    cxImageList32->setObjectName(QStringLiteral("cxImageList32"));
    for (int i = 0; i < 21; ++i) {
        cxImageList16->AddSvg(iconPath(i));
        cxImageList32->AddSvg(iconPath(i));
    }

    dxBarManager1 = new TdxBarManager(this, QStringLiteral("dxBarManager1"));
    dxBarManager1->Font()->SetName(QStringLiteral("Tahoma"));
    dxBarManager1->Font()->SetHeight(-12);
    dxBarManager1->SetImageList(cxImageList16);
    dxBarManager1->SetLargeImageList(cxImageList32);

    dxRibbon = new TdxRibbon(this, QStringLiteral("dxRibbon"));
    dxRibbon->SetColorSchemeName(QStringLiteral("Colorful"));
    dxRibbon->SetSupportNonClientDrawing(true);
    dxRibbon->SetBarManager(dxBarManager1);
    dxRibbon->Font()->setFont(font());

    RibbonTabKalvungen = dxRibbon->AddTab(QStringLiteral("RibbonTabKalvungen"), QStringLiteral("Landeskalvungen"));
    RibbonTabExtras = dxRibbon->AddTab(QStringLiteral("RibbonTabExtras"), QStringLiteral("Extras"));
    BarLaender = RibbonTabKalvungen->AddGroup(QStringLiteral("BarLaender"), QStringLiteral("Landeskalvungen"));
    BarProgramm = RibbonTabKalvungen->AddGroup(QStringLiteral("BarProgramm"), QStringLiteral("Programm"));
    BarExtras = RibbonTabExtras->AddGroup(QStringLiteral("BarExtras"), QStringLiteral("Extras"));

    for (int tag = 0; tag < StateCount; ++tag) {
        const TStateEntry* state = StateEntry(tag);
        auto* button = dxBarManager1->AddLargeButton(QString::fromLatin1(state->control),
                                                     QString::fromUtf8(state->caption),
                                                     QString::fromUtf8(state->hint), state->largeImage);
        button->SetTag(tag);
        // The official two-letter code: the key tip and the caption of a small button; a screen
        // reader reads the state's name spelt right.
        button->SetKeyTip(QString::fromLatin1(state->code));
        button->SetShortCaption(QString::fromLatin1(state->code));
        button->SetAccessibleName(QString::fromUtf8(state->hint));
        button->SetButtonStyle(bsChecked);
        button->SetGroupIndex(1, true);
        // The action group has toggled the down state when triggered arrives.
        connect(button, &QAction::triggered, this, [this, button] {
            runGuarded([this, button] { MenuKalvungenClick(button); });
        });
        BarLaender->AddButton(button);
        StateButtons[tag] = button;
    }
    MenuProgrammEnde = addCommand(BarProgramm, "MenuProgrammEnde", QStringLiteral("Beenden"),
                                  QStringLiteral("Beenden"), 0, &TMainForm::MenuProgrammEndeClick);
    MenuEinstellungen = addCommand(BarExtras, "MenuEinstellungen", QStringLiteral("Einstellungen"),
                                   QStringLiteral("Einstellungen"), 3, &TMainForm::MenuEinstellungenClick);
    dxBarLargeButtonBestellschein = addCommand(
        BarExtras, "dxBarLargeButtonBestellschein", QStringLiteral("Bestellung"),
        QStringLiteral("Öffnet Ihren Browser und die Webseiten von Vexlo-Software zu Trelix-aktuell."), 20,
        &TMainForm::dxBarLargeButtonBestellscheinClick);
    dxBarLargeButtonMailVexloSoftware = addCommand(
        BarExtras, "dxBarLargeButtonMailVexloSoftware", QStringLiteral("E-Mail"),
        QStringLiteral("Haben Sie Fragen? Schreiben Sie uns eine E-Mail."), 1,
        &TMainForm::dxBarLargeButtonMailVexloSoftwareClick);
    BarExtras->AddSeparator();
    MenuAbout = addCommand(BarExtras, "MenuAbout", QStringLiteral("Über"), QStringLiteral("Über"), 2,
                           &TMainForm::MenuAboutClick);
    // The pictures of the groups folded into one button in a narrow window.
    BarLaender->SetGlyph(QIcon(QStringLiteral(":/app/icons/group_states.svg")));
    BarProgramm->SetGlyph(cxImageList32->icon(0));
    BarExtras->SetGlyph(cxImageList32->icon(3));
    updateStateDescriptions();
    dxRibbon->RebuildGroups();
    // The stored form has "Extras" active; the creation handler switches to the states.
    dxRibbon->SetActiveTab(RibbonTabExtras);

    PanelHintergrund = new TPanel(this);
    PanelHintergrund->setObjectName(QStringLiteral("PanelHintergrund"));
    PanelHintergrund->SetBevelOuter(bvNone);
    PanelHintergrund->SetParentBackground(false);
    PanelHintergrund->SetColor(BackgroundPanelColor);

    dxLayoutControlHintergrund =
        new TdxLayoutControl(PanelHintergrund, QStringLiteral("dxLayoutControlHintergrundGroup_Root"));
    dxLayoutControlHintergrund->setObjectName(QStringLiteral("dxLayoutControlHintergrund"));
    dxLayoutControlHintergrund->SetTransparent(true);
    TdxLayoutGroup* root = dxLayoutControlHintergrund->Root();
    root->SetHidden(true);
    root->SetShowBorder(false);
    root->SetAlignHorz(TdxLayoutAlignHorz::ahClient);
    root->SetAlignVert(TdxLayoutAlignVert::avClient);
    dxLayoutItemHintergrund = new TdxLayoutItem(root, QStringLiteral("dxLayoutItemHintergrund"));
    dxLayoutItemHintergrund->CaptionOptions()->SetVisible(false);
    dxLayoutItemHintergrund->SetAlignHorz(TdxLayoutAlignHorz::ahCenter);
    dxLayoutItemHintergrund->SetAlignVert(TdxLayoutAlignVert::avCenter);
    ImageHintergrund = new TImage;
    ImageHintergrund->setObjectName(QStringLiteral("ImageHintergrund"));
    ImageHintergrund->SetTransparent(true);
    ImageHintergrund->SetAutoSize(true);
    ImageHintergrund->LoadPicture(QStringLiteral(":/app/background.jpg"));
    dxLayoutItemHintergrund->SetControl(ImageHintergrund);

    // The background and the viewers lie on top of each other and fill the panel; one of them is
    // visible. The results of a search across the states open on their left.
    auto* stack = new QGridLayout(PanelHintergrund);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->setColumnStretch(DocumentColumn, 1);
    stack->addWidget(dxLayoutControlHintergrund, 0, DocumentColumn);
    FReadingHistory = new PdfReadingTimeline(this);
    connect(FReadingHistory, &PdfReadingTimeline::placeRequested, this, [this](const ReadingPosition& place) {
        runGuarded([this, &place] { showHistoryPlace(place); });
    });
    dxPDFViewer = makeViewer();
    dxPDFViewer->setObjectName(QStringLiteral("dxPDFViewer"));
    createSearchAll();

    // F6 passes the keyboard on: ribbon, search field, page, and Shift+F6 back.
    for (const bool forward : {true, false}) {
        auto* cycle = new QShortcut(forward ? QKeySequence(Qt::Key_F6) : QKeySequence(Qt::SHIFT | Qt::Key_F6), this);
        cycle->setObjectName(forward ? QStringLiteral("FokusWeiterShortcut") : QStringLiteral("FokusZurueckShortcut"));
        cycle->setContext(Qt::WindowShortcut);
        connect(cycle, &QShortcut::activated, this, [this, forward] { cycleFocus(forward); });
    }

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(RibbonGap);
    column->addWidget(dxRibbon);
    column->addWidget(PanelHintergrund, 1);
    setAutoFillBackground(true);

    // A PDF file dragged from the file manager anywhere onto the window.
    setAcceptDrops(true);
    // Ctrl+Q ends the program as "Beenden" does; F11 shows the documents on the whole screen.
    auto* quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this);
    quit->setObjectName(QStringLiteral("BeendenShortcut"));
    quit->setContext(Qt::WindowShortcut);
    connect(quit, &QShortcut::activated, this, [this] { runGuarded([this] { MenuProgrammEndeClick(MenuProgrammEnde); }); });
    auto* fullScreen = new QShortcut(QKeySequence(Qt::Key_F11), this);
    fullScreen->setObjectName(QStringLiteral("VollbildShortcut"));
    fullScreen->setContext(Qt::WindowShortcut);
    connect(fullScreen, &QShortcut::activated, this, &TMainForm::toggleFullScreen);
}

TMainForm::~TMainForm()
{
    // The viewers go after this object's own members: none of them may rename the window then.
    for (TdxPDFViewer* viewer : std::as_const(FViewers))
        disconnect(viewer->engine(), nullptr, this, nullptr);
    if (MainForm == this)
        MainForm = nullptr;
}

TdxPDFViewer* TMainForm::makeViewer()
{
    auto* viewer = new TdxPDFViewer(PanelHintergrund);
    viewer->setObjectName(HeldViewerName);
    viewer->SetBorderStyle(TcxControlBorderStyle::cxcbsNone);
    viewer->SetScrollBarStyle(TdxPDFViewerScrollBarStyle::sbsClassic);
    viewer->SetParentColor(true);
    viewer->SetFindPanelDisplayMode(TdxPDFViewerFindPanelDisplayMode::fpdmAlways);
    viewer->SetNavigationPaneVisible(true);
    viewer->SetAttachmentsPageVisible(false);
    viewer->setVisible(false);
    viewer->setSharedHistory(FReadingHistory);
    // A web or mail link in a document goes to the desktop's opener through our shell layer.
    viewer->setLinkOpener([this](const QUrl& url) { ShellOpen(this, url.toString(QUrl::FullyEncoded)); });
    // Every open, load and failure of the document in view renames the window.
    connect(viewer->engine(), &PdfEngine::documentChanged, this, [this, viewer] {
        if (viewer == dxPDFViewer)
            updateTitle();
    });
    // Night reading is one choice for all documents, kept in the settings.
    viewer->SetNightReading(FSeitenDunkel);
    connect(viewer, &TdxPDFViewer::nightReadingChanged, this, [this](bool on) {
        if (on == FSeitenDunkel)
            return;
        ApplyNightReading(on);
        if (TAppDataLocalIni* ini = AppDataLocalIni())
            SettingsKeys::Write(*ini, SettingsKeys::SeitenDunkel, on ? 1 : 0);
    });
    static_cast<QGridLayout*>(PanelHintergrund->layout())->addWidget(viewer, 0, DocumentColumn);
    FViewers.append(viewer);
    return viewer;
}

TdxBarLargeButton* TMainForm::addCommand(TdxBar* bar, const char* name, const QString& caption,
                                         const QString& hint, int image,
                                         void (TMainForm::*handler)(QObject*))
{
    auto* button = dxBarManager1->AddLargeButton(QString::fromLatin1(name), caption, hint, image);
    connect(button, &QAction::triggered, this, [this, button, handler] {
        runGuarded([this, button, handler] { (this->*handler)(button); });
    });
    bar->AddButton(button);
    return button;
}

TdxBarLargeButton* TMainForm::StateButton(int aTag) const
{
    return aTag >= 0 && aTag < StateCount ? StateButtons[aTag] : nullptr;
}

void TMainForm::FormCreate(QObject*)
{
    dxRibbon->SetActiveTab(RibbonTabKalvungen);
    // Centred at the stored size first, so that a window started maximised restores to the middle;
    // moving a maximised hidden window would clear its state, so after reading the settings only a
    // window that is not maximised is placed again.
    centreOnScreen();
    LoadSettings(true);
    if (WindowState() != TWindowState::wsMaximized)
        centreOnScreen();
}

void TMainForm::updateStateDescriptions()
{
    for (int tag = 0; tag < StateCount; ++tag) {
        const QFileInfo file(statePath(*StateFileName(tag)));
        StateButtons[tag]->SetDescription(
            file.exists() ? QStringLiteral("Dokument vom %1").arg(QLocale(QLocale::German).toString(file.lastModified().date(), QStringLiteral("dd.MM.yyyy")))
                          : QStringLiteral("Dokument nicht vorhanden"));
    }
}

void TMainForm::cycleFocus(bool aForward)
{
    // The page: the document in view, else the window itself.
    QWidget* page = dxPDFViewer->isVisible() && dxPDFViewer->IsDocumentLoaded() ? static_cast<QWidget*>(dxPDFViewer->pageView())
                                                                                 : static_cast<QWidget*>(this);
    QWidget* focus = QApplication::focusWidget();
    const int at = dxRibbon->HasKeyboardFocus() ? 0 : focus == edtSucheAlle ? 1 : 2;
    switch ((at + (aForward ? 1 : 2)) % 3) {
    case 0: dxRibbon->FocusRibbon(); break;
    case 1:
        edtSucheAlle->setFocus(Qt::TabFocusReason);
        edtSucheAlle->selectAll();
        break;
    default: page->setFocus(Qt::TabFocusReason); break;
    }
}

void TMainForm::FormShow(QObject*)
{
    // A document replaced since the start shows its new date.
    updateStateDescriptions();
    if (Vexlo::Tools::SkinHandler)
        Vexlo::Tools::SkinHandler->adjustFormControls(this, true, false, true);
    // The text index starts once the window has painted, so it never delays the first paint.
    if (!FSearchIndexScheduled) {
        FSearchIndexScheduled = true;
        dxRibbon->installEventFilter(this);
    }
}

void TMainForm::FormClose(QObject*, TCloseAction&)
{
    SaveSettings();
}

void TMainForm::SaveSettings()
{
    SaveStatePlace();
    SaveWindowSettings();
}

void TMainForm::centreOnScreen()
{
    // Where the window system places windows itself, a move would be ignored (or misread).
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || WindowSystemPlacesWindows())
        return;
    QRect r(QPoint(0, 0), frameGeometry().size());
    r.moveCenter(screen->availableGeometry().center());
    move(r.topLeft());
}

void TMainForm::LoadSettings(bool aWindowSettings)
{
    if (aWindowSettings) {
        switch (readInt(SettingsKeys::WindowMode)) {
        case 0: SetWindowState(TWindowState::wsNormal); break;
        case 1: SetWindowState(TWindowState::wsMinimized); break;
        case 2: SetWindowState(TWindowState::wsMaximized); break;
        default: break;
        }
        if (WindowState() == TWindowState::wsNormal) {
            // A stored size larger than the screen would put the title bar out of reach; the
            // window gets the screen's room, and the stored size stays until the user chooses one.
            const QSize stored(readInt(SettingsKeys::WindowWidth), readInt(SettingsKeys::WindowHeight));
            const QScreen* screen = QGuiApplication::primaryScreen();
            const QSize room = screen ? screen->availableGeometry().size() : stored;
            SetOuterHeight(std::min(stored.height(), room.height()));
            SetOuterWidth(std::min(stored.width(), room.width()));
            FStoredOuterSize = stored;
            FFittedOuterSize = QSize(OuterWidth(), OuterHeight());
        }
        dxRibbon->SetMinimized(readInt(SettingsKeys::RibbonMinimized) == 1);
    }
    const TAppDataLocalIni* ini = AppDataLocalIni();
    FAufrufArt = ini ? ReadPDFAufruf(*ini) : static_cast<TPDFAufruf>(SettingsKeys::Aufruf.Default);
    FPfadManuellesProgramm = readText(SettingsKeys::Pfad);
    ApplyNightReading(readInt(SettingsKeys::SeitenDunkel) != 0);
    if (SuchergebnisseAlle)
        SuchergebnisseAlle->setShowsExternalMode(FAufrufArt != pdfProgramm);
}

void TMainForm::ApplyNightReading(bool aOn)
{
    FSeitenDunkel = aOn;
    for (TdxPDFViewer* viewer : std::as_const(FViewers))
        viewer->SetNightReading(aOn);
}

void TMainForm::SaveWindowSettings()
{
    TAppDataLocalIni* ini = AppDataLocalIni();
    if (!ini)
        return;
    SettingsKeys::Write(*ini, SettingsKeys::WindowMode, static_cast<int>(WindowState()));
    const QSize outer(OuterWidth(), OuterHeight());
    const QSize kept = outer == FFittedOuterSize ? FStoredOuterSize : outer;
    SettingsKeys::Write(*ini, SettingsKeys::WindowHeight, kept.height());
    SettingsKeys::Write(*ini, SettingsKeys::WindowWidth, kept.width());
    SettingsKeys::Write(*ini, SettingsKeys::RibbonMinimized, dxRibbon->Minimized() ? 1 : 0);
}

void TMainForm::SaveStatePlace()
{
    // Places are kept for the states' documents only: a file from outside may share a state's name.
    if (dxPDFViewer->isHidden() || !dxPDFViewer->IsDocumentLoaded() || stateOfFile(dxPDFViewer->DocumentFileName()) < 0)
        return;
    const QString fileName = QFileInfo(dxPDFViewer->DocumentFileName()).fileName();
    const PdfViewerPlace place = dxPDFViewer->ViewPlace();
    FStatePlaces.insert(fileName, place);
    if (TAppDataLocalIni* ini = AppDataLocalIni())
        SettingsKeys::Write(*ini, SettingsKeys::Leseposition, fileName.toStdU16String(),
                            place.toSetting().toStdU16String());
}

std::optional<PdfViewerPlace> TMainForm::StatePlace(const QString& aPath) const
{
    if (stateOfFile(aPath) < 0)
        return std::nullopt;
    const QString fileName = QFileInfo(aPath).fileName();
    if (const auto kept = FStatePlaces.constFind(fileName); kept != FStatePlaces.constEnd())
        return *kept;
    if (const TAppDataLocalIni* ini = AppDataLocalIni()) {
        const std::u16string stored = SettingsKeys::Read(*ini, SettingsKeys::Leseposition, fileName.toStdU16String());
        // Nothing stored, or nothing readable (the default place): the document opens as always.
        if (const PdfViewerPlace read = PdfViewerPlace::fromSetting(QString::fromStdU16String(stored));
            read != PdfViewerPlace())
            return read;
    }
    return std::nullopt;
}

void TMainForm::MenuKalvungenClick(QObject* Sender)
{
    auto* button = qobject_cast<TdxBarLargeButton*>(Sender);
    if (!button)
        return;
    if (button->Down()) {
        ShowStateDocument(button->Tag());
    } else {
        SaveStatePlace();
        showBackground();
    }
}

void TMainForm::showBackground()
{
    hideViewer(dxPDFViewer);
    dxLayoutControlHintergrund->setVisible(true);
    // The window itself holds the keyboard, so no hidden widget keeps it.
    setFocus();
    updateTitle();
}

int TMainForm::stateOfFile(const QString& aPath) const
{
    // The name a state's button uses first: it asks nothing of the file system, and the window
    // asks this on every change of the document in view.
    const QString absolute = QFileInfo(aPath).absoluteFilePath();
    for (int tag = 0; tag < StateCount; ++tag) {
        if (QFileInfo(statePath(*StateFileName(tag))).absoluteFilePath() == absolute)
            return tag;
    }
    // The same file by another name (a link, ".."), as long as both exist.
    const QString canonical = QFileInfo(aPath).canonicalFilePath();
    if (canonical.isEmpty())
        return -1;
    for (int tag = 0; tag < StateCount; ++tag) {
        if (QFileInfo(statePath(*StateFileName(tag))).canonicalFilePath() == canonical)
            return tag;
    }
    return -1;
}

void TMainForm::OpenDocumentFile(const QString& aPath)
{
    runGuarded([this, aPath] {
        if (aPath.isEmpty())
            return;
        const int tag = stateOfFile(aPath);
        // A state's document under the name its button uses, so that the viewer holding it is found.
        const QString path = tag >= 0 ? statePath(*StateFileName(tag)) : QFileInfo(aPath).absoluteFilePath();
        // The viewer tells a folder or an unreadable file in its own words; a name that leads
        // nowhere it would take for a damaged document.
        if (!QFileInfo::exists(path))
            throw std::runtime_error(QStringLiteral("Die Datei \"%1\" ist nicht vorhanden.")
                                         .arg(QDir::toNativeSeparators(path))
                                         .toStdString());
        // As a click on the state does, or, for any other file, no state is down.
        for (int i = 0; i < StateCount; ++i)
            StateButtons[i]->SetDown(i == tag);
        if (dxPDFViewer->isVisible() && dxPDFViewer->IsDocumentLoaded() && dxPDFViewer->DocumentFileName() != path)
            dxPDFViewer->pageView()->rememberPosition();
        showDocument(path, nullptr);
    });
}

void TMainForm::updateTitle()
{
    QString document;
    if (!dxPDFViewer->isHidden() && (dxPDFViewer->IsDocumentLoaded() || dxPDFViewer->IsDocumentOpening())) {
        const QString path = dxPDFViewer->DocumentFileName();
        if (const int tag = stateOfFile(path); tag >= 0) {
            document = QString::fromUtf8(StateEntry(tag)->hint); // the state's name spelt right
        } else {
            if (dxPDFViewer->IsDocumentLoaded())
                document = dxPDFViewer->engine()->document()->metaData(QPdfDocument::MetaDataField::Title).toString().simplified();
            if (document.isEmpty())
                document = QFileInfo(path).fileName();
        }
    }
    SetCaption(document.isEmpty() ? ProgramCaption : document + QStringLiteral(" – ") + ProgramCaption);
}

void TMainForm::toggleFullScreen()
{
    // The bit alone, so that a window maximised before is maximised again afterwards.
    setWindowState(windowState() ^ Qt::WindowFullScreen);
}

void TMainForm::keyPressEvent(QKeyEvent* event)
{
    // Esc reaches the window only when the widget with the focus has no use for it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && isFullScreen()) {
        toggleFullScreen();
        event->accept();
        return;
    }
    TdxRibbonForm::keyPressEvent(event);
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event)
{
    if (!droppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event)
{
    const QString file = droppedFile(event->mimeData());
    if (file.isEmpty())
        return;
    event->acceptProposedAction();
    // After the drop has ended: the file manager waits for it, and an error box would hold it.
    QTimer::singleShot(0, this, [this, file] { OpenDocumentFile(file); });
}

void TMainForm::ShowStateDocument(int aIndex)
{
    const std::optional<QString> fileName = StateFileName(aIndex);
    if (!fileName)
        return;
    const QString path = statePath(*fileName);
    if (!platform::FileExists(path.toStdU16String()))
        throw std::runtime_error(
            QStringLiteral("Die Landeskalvung \"%1\" ist nicht vorhanden.").arg(path).toStdString());
    switch (FAufrufArt) {
    case pdfStandard: OpenWithAssociation(path); break;
    case pdfManuell: OpenWithProgram(path); break;
    case pdfProgramm: OpenInViewer(path); break;
    default: break;
    }
}

void TMainForm::OpenWithAssociation(const QString& aPath)
{
    if (ShellOpenWith(this, aPath, {}) > 32)
        return;
    if (ShellOpenWith(this, QStringLiteral("AcroRd32.exe"), {aPath}) > 32)
        return;
    Vexlo::UI::ShowErrorMessage(ReaderMissingText);
}

void TMainForm::OpenWithProgram(const QString& aPath)
{
    if (ShellOpenWith(this, FPfadManuellesProgramm, {aPath}) <= 32)
        Vexlo::UI::ShowErrorMessage(ReaderMissingText);
}

void TMainForm::OpenInViewer(const QString& aPath)
{
    // Leaving a document is a step of the reading history, as a jump within one is.
    if (dxPDFViewer->IsDocumentLoaded() && dxPDFViewer->DocumentFileName() != aPath)
        dxPDFViewer->pageView()->rememberPosition();
    showDocument(aPath, nullptr);
}

void TMainForm::showHistoryPlace(const ReadingPosition& aPlace)
{
    // The down state follows the document, as if its state had been clicked (so also when it
    // fails to load).
    TdxBarLargeButton* down = nullptr;
    for (int tag = 0; tag < StateCount && !down; ++tag) {
        const std::optional<QString> fileName = StateFileName(tag);
        if (fileName && statePath(*fileName) == aPlace.document)
            down = StateButtons[tag];
    }
    for (TdxBarLargeButton* button : StateButtons)
        button->SetDown(button == down);
    // The history has taken its step already; showing the place adds none.
    showDocument(aPlace.document, &aPlace);
}

void TMainForm::showDocument(const QString& aPath, const ReadingPosition* aPlace, const std::function<void()>& aThen)
{
    SaveStatePlace();
    // The document left stops its text index before anything of the next is asked: its worker would
    // take pdfium's one lock page after page while the next document waits for its first page.
    if (dxPDFViewer->IsDocumentLoaded())
        dxPDFViewer->engine()->setBackgroundIndexing(false);
    if (TdxPDFViewer* held = heldViewer(aPath)) {
        held->BeginUpdate();
        showViewer(held);
        if (aPlace)
            held->pageView()->showReadingPosition(*aPlace);
        held->EndUpdate();
        // Keys reach the document at once, without a click into the page first.
        held->setFocus();
        if (aThen && held->IsDocumentLoaded())
            aThen();
        else if (aThen)
            connect(held, &TdxPDFViewer::documentOpened, this, [this, held, aThen] {
                // Only while it is still the document in view: the user may have gone on meanwhile.
                if (held == dxPDFViewer)
                    aThen();
            }, Qt::SingleShotConnection);
        return;
    }
    TdxPDFViewer* viewer = viewerForLoad();
    const std::optional<PdfViewerPlace> kept = aPlace ? std::nullopt : StatePlace(aPath);
    const std::optional<ReadingPosition> position = aPlace ? std::optional<ReadingPosition>(*aPlace) : std::nullopt;
    // The document is opened by the engine's worker; this thread meanwhile answers the user. The
    // pane is laid out before the open, so the worker renders the first page at the pane's width as
    // soon as the document is open. The pane is painted once, with that page: an empty pane painted
    // first would only hold up the one that counts. A document slow to open shows the pane empty
    // meanwhile.
    viewer->BeginUpdate();
    auto locked = std::make_shared<bool>(true);
    auto unlock = [viewer, locked] {
        if (std::exchange(*locked, false))
            viewer->EndUpdate();
    };
    QTimer::singleShot(kEmptyPaneAfterMs, viewer, unlock);
    showViewer(viewer);
    viewer->pageView()->setNextOpensAtStart(!position && !kept);
    disconnect(viewer, &TdxPDFViewer::documentOpened, this, nullptr);
    disconnect(viewer, &TdxPDFViewer::loadFailed, this, nullptr);
    connect(viewer, &TdxPDFViewer::documentOpened, this, [this, viewer, aPath, kept, position, aThen, unlock] {
        disconnect(viewer, &TdxPDFViewer::loadFailed, this, nullptr);
        if (viewer->DocumentFileName() != aPath) {
            unlock();
            return;
        }
        if (kept)
            viewer->SetViewPlace(*kept);
        if (position)
            viewer->pageView()->showReadingPosition(*position);
        // Only while it is still the document in view: the user may have gone on meanwhile.
        if (aThen && viewer == dxPDFViewer)
            aThen();
        unlock();
        // Freeing a large document takes pdfium a while: not before the new one's first page is
        // on screen.
        connect(viewer, &TdxPDFViewer::firstPagePainted, this, [this] {
            evictViewers();
            prepareSpareViewer();
        }, Qt::SingleShotConnection);
    }, Qt::SingleShotConnection);
    connect(viewer, &TdxPDFViewer::loadFailed, this, [this, viewer, unlock](const QString& message) {
        disconnect(viewer, &TdxPDFViewer::documentOpened, this, nullptr);
        unlock();
        evictViewers();
        // The pane stays, empty; the error goes to the error display, for the document in view.
        if (viewer == dxPDFViewer && viewer->isVisible())
            ShowDefaultError(message);
    }, Qt::SingleShotConnection);
    viewer->OpenFile(aPath);
    viewer->setFocus();
}

TdxPDFViewer* TMainForm::viewerForLoad()
{
    // A viewer without a document: the first one, one whose load failed, or the spare.
    if (!dxPDFViewer->IsDocumentLoaded())
        return dxPDFViewer;
    for (TdxPDFViewer* viewer : std::as_const(FViewers)) {
        if (!viewer->IsDocumentLoaded())
            return viewer;
    }
    // With every place taken the least recently shown document makes room: its viewer takes the
    // new one, which spares making a viewer and the wait for freeing one.
    // So too when the documents out of sight after the switch would hold too many pages.
    int held = 0;
    int pages = 0; // of every document loaded: each is out of sight once the new one shows
    TdxPDFViewer* oldest = nullptr;
    for (TdxPDFViewer* viewer : std::as_const(FViewers)) {
        if (viewer->IsDocumentLoaded()) {
            pages += viewer->PageCount();
            if (viewer != dxPDFViewer) {
                ++held;
                oldest = viewer;
            }
        }
    }
    if (oldest && (held + 1 >= kHeldDocuments || pages > kHeldPages))
        return oldest;
    return makeViewer();
}

void TMainForm::prepareSpareViewer()
{
    // Made now, after a page is on screen, so that the next new document does not wait for a
    // viewer's widgets to be built.
    int held = 0;
    for (TdxPDFViewer* viewer : std::as_const(FViewers)) {
        if (!viewer->IsDocumentLoaded())
            return;
        ++held;
    }
    if (held < kHeldDocuments)
        makeViewer();
}

TdxPDFViewer* TMainForm::heldViewer(const QString& aPath) const
{
    for (TdxPDFViewer* viewer : FViewers) {
        if ((viewer->IsDocumentLoaded() || viewer->IsDocumentOpening()) && viewer->DocumentFileName() == aPath)
            return viewer;
    }
    return nullptr;
}

void TMainForm::showViewer(TdxPDFViewer* aViewer)
{
    TdxPDFViewer* previous = dxPDFViewer;
    if (aViewer != previous) {
        hideViewer(previous);
        previous->setObjectName(HeldViewerName);
        // A viewer without a document is worth nothing out of sight.
        if (!previous->IsDocumentLoaded()) {
            FViewers.removeOne(previous);
            previous->deleteLater(); // it may be the one whose command led here
        }
        dxPDFViewer = aViewer;
        aViewer->setObjectName(QStringLiteral("dxPDFViewer"));
    }
    FViewers.removeOne(aViewer);
    FViewers.prepend(aViewer);
    aViewer->engine()->setBackgroundIndexing(true);
    dxLayoutControlHintergrund->setVisible(false);
    aViewer->setVisible(true);
    updateTitle();
}

void TMainForm::hideViewer(TdxPDFViewer* aViewer)
{
    aViewer->setVisible(false);
    // Every engine waits for pdfium's one lock: a document out of sight must not slow the shown one.
    aViewer->engine()->setBackgroundIndexing(false);
    // About two screens of images, and never fewer than the pages in view, so that coming back
    // paints without rendering; the page view sets its own bound again when it next asks for pages.
    PdfPageView* view = aViewer->pageView();
    PdfEngine* engine = aViewer->engine();
    const qreal ratio = view->viewport()->devicePixelRatioF();
    auto pixels = [ratio](QSize size) { return QSize(qRound(size.width() * ratio), qRound(size.height() * ratio)); };
    qint64 visibleKiB = 0;
    for (int page : view->visiblePages()) {
        const QSize size = pixels(view->pageRect(page).size());
        visibleKiB += imageKiB(size);
        // Asked for last, so the cache keeps it before the prefetch that arrived after it.
        engine->cachedPixmap(page, size);
    }
    engine->setCacheLimitKiB(std::max(2 * imageKiB(pixels(view->viewport()->size())), visibleKiB));
}

void TMainForm::evictViewers()
{
    int held = 0;
    int hiddenPages = 0;
    for (TdxPDFViewer* viewer : std::as_const(FViewers)) {
        if (viewer->IsDocumentLoaded()) {
            ++held;
            if (viewer != dxPDFViewer)
                hiddenPages += viewer->PageCount();
        }
    }
    // Least recently shown first; the shown one is first in the list and stays.
    for (qsizetype i = FViewers.size() - 1; i > 0 && (held > kHeldDocuments || hiddenPages > kHeldPages); --i) {
        TdxPDFViewer* viewer = FViewers[i];
        if (!viewer->IsDocumentLoaded() || viewer == dxPDFViewer)
            continue;
        FViewers.removeAt(i);
        --held;
        hiddenPages -= viewer->PageCount();
        viewer->setObjectName(QString());
        viewer->deleteLater(); // a command of its own may still be running
    }
}

void TMainForm::createSearchAll()
{
    edtSucheAlle = new QLineEdit;
    edtSucheAlle->setObjectName(QStringLiteral("edtSucheAlle"));
    edtSucheAlle->setPlaceholderText(QStringLiteral("In allen Landeskalvungen suchen"));
    SvgIcon::addClearButton(edtSucheAlle);
    edtSucheAlle->setToolTip(QStringLiteral("In allen Landeskalvungen suchen (Strg+Umschalt+F)"));
    edtSucheAlle->setAccessibleName(QStringLiteral("In allen Landeskalvungen suchen"));
    edtSucheAlle->setAccessibleDescription(
        QStringLiteral("Sucht ein Wort in den Dokumenten aller sechzehn Länder (Strg+Umschalt+F)."));
    QFont fieldFont(QStringLiteral("Tahoma"));
    fieldFont.setPixelSize(12);
    edtSucheAlle->setFont(fieldFont);
    dxRibbon->SetTitleBarWidget(edtSucheAlle);
    edtSucheAlle->installEventFilter(this);
    connect(edtSucheAlle, &QLineEdit::returnPressed, this, [this] { runGuarded([this] { SearchAllClick(); }); });

    // From anywhere in the window, the pages included.
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F), this);
    shortcut->setObjectName(QStringLiteral("SucheAlleShortcut"));
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, [this] {
        edtSucheAlle->setFocus(Qt::ShortcutFocusReason);
        edtSucheAlle->selectAll();
    });

    FSearchIndex = new PdfLibraryIndex(this);
    QStringList names;
    for (int tag = 0; tag < StateCount; ++tag)
        names.append(QString::fromUtf8(StateEntry(tag)->hint)); // the state's name spelt right
    SuchergebnisseAlle = new SearchAllPane(FSearchIndex, names, PanelHintergrund);
    SuchergebnisseAlle->setFixedWidth(ResultPaneWidth);
    SuchergebnisseAlle->hide();
    static_cast<QGridLayout*>(PanelHintergrund->layout())->addWidget(SuchergebnisseAlle, 0, ResultColumn);
    connect(SuchergebnisseAlle, &SearchAllPane::hitActivated, this, [this](int document, int hit) {
        runGuarded([this, document, hit] { openSearchHit(document, hit); });
    });
    connect(SuchergebnisseAlle, &SearchAllPane::closeRequested, this, [this] { leaveSearchField(); });
    connect(SuchergebnisseAlle, &SearchAllPane::countsChanged, this, &TMainForm::updateSearchBadges);
}

void TMainForm::startSearchIndex()
{
    if (FSearchIndexStarted)
        return;
    FSearchIndexStarted = true;
    QStringList paths;
    for (int tag = 0; tag < StateCount; ++tag)
        paths.append(statePath(*StateFileName(tag)));
    FSearchIndex->setDocuments(paths);
    FSearchIndex->start();
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == dxRibbon && event->type() == QEvent::Paint) {
        // The first paint is under way: the index starts when the event loop is idle again.
        dxRibbon->removeEventFilter(this);
        QTimer::singleShot(0, this, [this] { startSearchIndex(); });
    } else if (watched == edtSucheAlle && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            leaveSearchField();
            return true;
        }
        // Down goes into the results, onto the first hit.
        if (key->key() == Qt::Key_Down && SuchergebnisseAlle->isVisible()) {
            QTreeWidget* tree = SuchergebnisseAlle->tree();
            for (QTreeWidgetItemIterator it(tree); *it; ++it) {
                if ((*it)->data(0, SearchAllPane::KindRole).toInt() == SearchAllPane::Hit) {
                    tree->setCurrentItem(*it);
                    break;
                }
            }
            tree->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return TdxRibbonForm::eventFilter(watched, event);
}

void TMainForm::SearchAllClick()
{
    const QString query = edtSucheAlle->text().trimmed();
    if (query.isEmpty()) {
        closeSearchResults();
        return;
    }
    if (FSearchIndexStarted) {
        // A document changed on disk since is read again.
        FSearchIndex->refresh();
        FSearchIndex->start();
    } else {
        startSearchIndex();
    }
    SuchergebnisseAlle->setShowsExternalMode(FAufrufArt != pdfProgramm);
    SuchergebnisseAlle->search(query, SuchergebnisseAlle->chosenOptions());
    SuchergebnisseAlle->show();
    updateSearchBadges();
}

void TMainForm::closeSearchResults()
{
    SuchergebnisseAlle->hide();
    SuchergebnisseAlle->clear();
    updateSearchBadges();
}

void TMainForm::leaveSearchField()
{
    closeSearchResults();
    if (dxPDFViewer->isVisible() && dxPDFViewer->IsDocumentLoaded())
        dxPDFViewer->pageView()->setFocus(Qt::OtherFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
}

void TMainForm::updateSearchBadges()
{
    const bool shown = SuchergebnisseAlle->isVisible();
    for (int tag = 0; tag < StateCount; ++tag) {
        const int count = shown ? SuchergebnisseAlle->hitCount(tag) : -1;
        StateButtons[tag]->SetBadge(count > 0 ? QString::number(count) : QString());
    }
}

void TMainForm::openSearchHit(int aDocument, int aHit)
{
    const PdfLibraryHit* found = SuchergebnisseAlle->hit(aDocument, aHit);
    const std::optional<QString> fileName = StateFileName(aDocument);
    if (!found || !fileName)
        return;
    const PdfLibraryHit hit = *found;
    const QString path = statePath(*fileName);
    if (!platform::FileExists(path.toStdU16String()))
        throw std::runtime_error(
            QStringLiteral("Die Landeskalvung \"%1\" ist nicht vorhanden.").arg(path).toStdString());
    // As a click on the state does; the viewer pane in every display mode, since another program
    // cannot be told where to go.
    for (TdxBarLargeButton* button : StateButtons)
        button->SetDown(button == StateButtons[aDocument]);
    // The place left is one step of the reading history; the hit itself adds none.
    if (dxPDFViewer->isVisible() && dxPDFViewer->IsDocumentLoaded())
        dxPDFViewer->pageView()->rememberPosition();
    showDocument(path, nullptr, [this, hit] {
        dxPDFViewer->findPanel()->showMatch(SuchergebnisseAlle->query(), SuchergebnisseAlle->options(), hit.page, hit.match);
        dxPDFViewer->pageView()->setFocus(Qt::OtherFocusReason);
    });
}

void TMainForm::MenuProgrammEndeClick(QObject*)
{
    Close();
}

void TMainForm::MenuEinstellungenClick(QObject*)
{
    Vexlo::Tools::IDoFinallyHandle scope;
    Vexlo::Tools::AddToScope(TFormEinstellungen::create(nullptr, nullptr), scope)->ShowModal();
    LoadSettings(false);
}

void TMainForm::MenuAboutClick(QObject*)
{
    Vexlo::Tools::IDoFinallyHandle scope;
    Vexlo::Tools::AddToScope(TFormAbout::create(nullptr, nullptr), scope)->ShowModal();
}

void TMainForm::dxBarLargeButtonBestellscheinClick(QObject*)
{
    ShellOpen(this, OrderPageAddress());
}

void TMainForm::dxBarLargeButtonMailVexloSoftwareClick(QObject*)
{
    ShellMailToMaker(this);
}
