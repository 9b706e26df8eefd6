/*
 * Builds the windows that are rendered to images and publishes them as one table of name and
 * factory pairs. A caller walks the table through shotForms(), calls a factory and owns the
 * top-level widget it gets back. Two factories assemble sample forms from toolkit controls, the
 * others create real windows of the program. The main window variants build on each other: night
 * reading calls the document variant, which calls the plain one. They depend on the settings store
 * and the program folder, which live outside, so the night variant resets its setting before it
 * returns.
 */
#include "skinshots/ShotForms.h"

#include "app/FrmMain.h"
#include "app/FrmSplashScreen.h"
#include "common/Global.h"
#include "settings/IniAppDataLocal.h"
#include "settings/SettingsKeys.h"
#include "ui/FrmAbout.h"
#include "ui/FrmEinstellungen.h"
#include "toolkit/ExtCtrls.h"
#include "toolkit/Forms.h"
#include "toolkit/ImageList.h"
#include "toolkit/MiscControls.h"
#include "toolkit/Ribbon.h"
#include "toolkit/pdfviewer/PDFViewer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QTimer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Typical controls of the program's forms, each in the state a user meets it.
QWidget* controlsForm()
{
    auto* form = new TForm();
    form->SetCaption(QStringLiteral("Steuerelemente"));
    auto* outer = new QVBoxLayout(form);

    auto* top = new TPanel(form);
    top->SetColor(clBtnFace);
    auto* topLayout = new QHBoxLayout(top);
    auto* caption = new TLabel(top);
    caption->SetCaption(QStringLiteral("Landeskalvungen – Übersicht"));
    topLayout->addWidget(caption);
    topLayout->addStretch();
    auto* ok = new QPushButton(QStringLiteral("OK"), top);
    // Default, plain and disabled buttons stand side by side, so one image covers three states of
    // the button drawing.
    ok->setDefault(true);
    topLayout->addWidget(ok);
    topLayout->addWidget(new QPushButton(QStringLiteral("Abbrechen"), top));
    auto* off = new QPushButton(QStringLiteral("Gesperrt"), top);
    off->setEnabled(false);
    topLayout->addWidget(off);
    outer->addWidget(top);

    auto* middle = new QHBoxLayout();
    auto* group = new TcxGroupBox(form);
    group->SetCaption(QStringLiteral("Anzeige der Dokumente"));
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QRadioButton(QStringLiteral("Mit dem Standardprogramm"), group), 0, 0, 1, 2);
    auto* own = new QRadioButton(QStringLiteral("Im Programm"), group);
    // Radio buttons with the same parent exclude each other, so checking this one leaves the one
    // above unchecked.
    own->setChecked(true);
    grid->addWidget(own, 1, 0, 1, 2);
    auto* check = new QCheckBox(QStringLiteral("Fenstergröße merken"), group);
    check->setChecked(true);
    grid->addWidget(check, 2, 0, 1, 2);
    auto* path = new QLineEdit(QStringLiteral("C:\\Programme\\Betrachter.exe"), group);
    grid->addWidget(new TLabel(group), 3, 0);
    grid->addWidget(path, 3, 1);
    auto* disabledEdit = new QLineEdit(QStringLiteral("nicht änderbar"), group);
    disabledEdit->setEnabled(false);
    grid->addWidget(disabledEdit, 4, 1);
    auto* empty = new QLineEdit(group);
    empty->setPlaceholderText(QStringLiteral("Suchbegriff eingeben"));
    grid->addWidget(empty, 5, 1);
    auto* combo = new QComboBox(group);
    combo->addItems({QStringLiteral("Bayern"), QStringLiteral("Berlin"), QStringLiteral("Sachsen")});
    grid->addWidget(combo, 6, 1);
    grid->addWidget(new QSpinBox(group), 7, 1);
    auto* inner = new TPanel(group);
    inner->SetColor(clBtnFace);
    inner->setMinimumHeight(36);
    auto* innerLayout = new QHBoxLayout(inner);
    auto* innerLabel = new TLabel(inner);
    innerLabel->SetCaption(QStringLiteral("Tafel in der Gruppe"));
    innerLayout->addWidget(innerLabel);
    grid->addWidget(inner, 8, 0, 1, 2);
    middle->addWidget(group, 3);

    auto* list = new QListWidget(form);
    for (const char* state : {"Baden-Württemberg", "Bayern", "Berlin", "Brandenburg", "Bremen", "Hamburg",
                              "Hessen", "Mecklenburg-Vorpommern", "Niedersachsen", "Nordrhein-Westfalen",
                              "Rheinland-Pfalz", "Saarland", "Sachsen", "Sachsen-Anhalt",
                              "Schleswig-Holstein", "Thüringen"})
        list->addItem(QString::fromUtf8(state));
    // Row 1 is the second entry, "Bayern", so the image holds a selected row among unselected
    // ones.
    list->setCurrentRow(1);
    // Forced on, so the scroll bar is in the picture whatever height the layout gives the list.
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    middle->addWidget(list, 2);
    outer->addLayout(middle);

    auto* pages = new TcxPageControl(form);
    auto* sheet1 = new TcxTabSheet();
    sheet1->SetCaption(QStringLiteral("Verlauf"));
    auto* tree = new TcxTreeView(sheet1);
    auto* root = new QTreeWidgetItem(tree, {QStringLiteral("Landesbauordnung")});
    new QTreeWidgetItem(root, {QStringLiteral("Teil 1 Allgemeine Vorschriften")});
    new QTreeWidgetItem(root, {QStringLiteral("Teil 2 Das Grundstück")});
    // Expands the items present now, so it has to follow the creation of the two children.
    tree->expandAll();
    auto* sheetLayout = new QVBoxLayout(sheet1);
    sheetLayout->addWidget(tree);
    auto* sheet2 = new TcxTabSheet();
    sheet2->SetCaption(QStringLiteral("Notizen"));
    auto* notes = new QTextEdit(sheet2);
    notes->setPlainText(QStringLiteral("Abstandsflächen prüfen."));
    (new QVBoxLayout(sheet2))->addWidget(notes);
    pages->AddSheet(sheet1);
    pages->AddSheet(sheet2);
    pages->setMinimumHeight(130);
    outer->addWidget(pages);

    auto* progress = new TcxProgressBar(form);
    progress->setValue(60);
    outer->addWidget(progress);
    auto* status = new TdxStatusBar(form);
    status->showMessage(QStringLiteral("Bereit"));
    outer->addWidget(status);

    form->resize(640, 560);
    return form;
}

// A ribbon form as the main window has one: the ribbon follows the skin ("UserSkin").
QWidget* ribbonForm()
{
    auto* form = new TdxRibbonForm();
    form->SetCaption(QStringLiteral("Menüband"));
    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* ribbon = new TdxRibbon(form, QStringLiteral("dxRibbon1"));
    auto* manager = new TdxBarManager(form, QStringLiteral("dxBarManager1"));
    ribbon->SetBarManager(manager);
    TdxRibbonTab* states = ribbon->AddTab(QStringLiteral("tabLaender"), QStringLiteral("Landeskalvungen"));
    TdxBar* north = states->AddGroup(QStringLiteral("barNord"), QStringLiteral("Norden"));
    int tag = 0;
    for (const char* state : {"Bremen", "Hamburg", "Niedersachsen"}) {
        auto* button = manager->AddLargeButton(QStringLiteral("btn%1").arg(tag), QString::fromUtf8(state),
                                               QString::fromUtf8(state), -1);
        // The increment comes after the name was formed, so name and tag agree: "btn1" is Hamburg
        // and carries tag 1.
        button->SetTag(tag++);
        button->SetButtonStyle(bsChecked);
        button->SetGroupIndex(1, true);
        north->AddButton(button);
    }
    ribbon->AddTab(QStringLiteral("tabProgramm"), QStringLiteral("Programm"));
    // Called once all tabs, groups and buttons are added, so it works on the full set.
    ribbon->RebuildGroups();
    layout->addWidget(ribbon);
    auto* background = new TPanel(form);
    background->SetColor(RGBToColor(255, 255, 255));
    background->setMinimumHeight(120);
    layout->addWidget(background);
    form->resize(640, 280);
    return form;
}

// The program's own windows, as the user meets them after start-up.
QWidget* splashForm()
{
    auto* splash = new TSplash();
    splash->setStatusText(QStringLiteral("Initialisieren"));
    splash->setStatusText(QStringLiteral("Landeskalvungen laden ..."));
    return splash;
}

// Creates the real main window at a fixed size, still hidden. The document variants start from it
// too, so another size here changes three images.
QWidget* mainForm()
{
    // Comes before the form is made, so code that runs during its creation already finds the
    // program folder.
    SetProgramFolderFromExecutable();
    auto* form = makeForm<TMainForm>();
    // Back to the normal state first, so the size below applies whatever state the form starts in.
    form->SetWindowState(TWindowState::wsNormal);
    form->resize(1280, 800);
    return form;
}

// The main window as the user reads in it: Bayern shown in the viewer pane, with its outline.
QWidget* mainFormWithDocument()
{
    QWidget* form = mainForm();
    // Shown here because firstPagePainted comes from painting, which needs a visible window. A
    // further show() by the caller does no harm.
    form->show();
    auto* viewer = form->findChild<TdxPDFViewer*>(QStringLiteral("dxPDFViewer"));
    auto* bayern = static_cast<TMainForm*>(form)->StateButton(1);
    // If the viewer or the button is not found, the window is returned without a document and
    // nothing waits.
    if (viewer && bayern) {
        QEventLoop loop;
        // Connected before trigger(), or an early signal would be missed and only the long timeout
        // would end the wait. A first page painted during trigger() itself works too, as quit()
        // follows 1500 ms later, when the loop is running.
        QObject::connect(viewer, &TdxPDFViewer::firstPagePainted, &loop, [&loop] {
            // The navigation pane fills in just after the first page.
            QTimer::singleShot(1500, &loop, &QEventLoop::quit);
        });
        // Upper limit: without a painted page the loop ends after 15 seconds and the window is
        // returned as it stands. Both timers have the loop as receiver, so one still pending when
        // the loop is destroyed has no effect.
        QTimer::singleShot(15000, &loop, &QEventLoop::quit);
        bayern->trigger();
        loop.exec();
    }
    return form;
}

// The same in night reading, as a start with it kept in the settings shows it: light text on dark
// pages and thumbnails.
QWidget* mainFormNightReading()
{
    // Without a store both writes are skipped and the window is still created, with whatever page
    // colours it then uses.
    TAppDataLocalIni* ini = AppDataLocalIni();
    if (ini)
        SettingsKeys::Write(*ini, SettingsKeys::SeitenDunkel, 1);
    QWidget* form = mainFormWithDocument();
    // The window has read it; the shots after this one show the pages as printed.
    if (ini)
        SettingsKeys::Write(*ini, SettingsKeys::SeitenDunkel, 0);
    return form;
}

QWidget* settingsDialog()
{
    return TFormEinstellungen::create(nullptr, nullptr);
}

QWidget* aboutBox()
{
    return TFormAbout::create(nullptr, nullptr);
}

} // namespace

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. Its order is the order of rendering.
const std::vector<ShotForm>& shotForms()
{
    // The name becomes part of the file name, as in "Menueband-Trelix.png", so each has to be
    // unique or a later image would overwrite an earlier one.
    static const std::vector<ShotForm> forms = {
        {QStringLiteral("Steuerelemente"), controlsForm},
        {QStringLiteral("Menueband"), ribbonForm},
        {QStringLiteral("Startbild"), splashForm},
        {QStringLiteral("Hauptfenster"), mainForm},
        {QStringLiteral("Hauptfenster-Dokument"), mainFormWithDocument},
        {QStringLiteral("Hauptfenster-Nachtlesen"), mainFormNightReading},
        {QStringLiteral("Einstellungen"), settingsDialog},
        {QStringLiteral("Ueber"), aboutBox},
    };
    return forms;
}
