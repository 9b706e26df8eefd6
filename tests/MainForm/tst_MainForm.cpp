// Main window: state buttons in every display mode, missing documents, the commands, and the
// window settings, driven through the ribbon with the settings file really written and read; a
// document from outside (command line, drop), the keys of the window and its title.
#include "app/CommandLine.h"
#include "app/FrmMain.h"
#include "common/Global.h"
#include "platform/ShellOpen.h"
#include "settings/IniAppDataLocal.h"
#include "toolkit/Editors.h"
#include "toolkit/ExtCtrls.h"
#include "toolkit/ImageList.h"
#include "toolkit/LayoutControl.h"
#include "toolkit/MessageDialog.h"
#include "toolkit/Ribbon.h"
#include "toolkit/TextLookup.h"
#include "toolkit/pdfviewer/BookmarksPage.h"
#include "toolkit/pdfviewer/NavigationPane.h"
#include "toolkit/pdfviewer/PDFViewer.h"
#include "toolkit/pdfviewer/PdfFindPanel.h"
#include "toolkit/pdfviewer/PdfPageView.h"
#include "toolkit/pdfviewer/engine/PdfEngine.h"
#include "ui/FrmAbout.h"
#include "ui/FrmEinstellungen.h"
#include "ui/Msg.h"
#include "tests/support/PdfFixture.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QToolTip>
#include <QApplication>
#include <QActionGroup>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QProcess>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QMessageBox>
#include <QTimer>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>

namespace {
// A one-page PDF with a line of text.
QByteArray tinyPdf(const QByteArray& text)
{
    FixtureOptions options;
    options.winAnsiFont = false;
    return pagesPdf({{QSize(612, 792), "BT /F1 18 Tf 72 720 Td (" + text + ") Tj ET\n"}}, options);
}

// A state document of many pages, its first with a line of text.
QByteArray longPdf(const QByteArray& text, int pageCount)
{
    FixtureOptions options;
    options.winAnsiFont = false;
    QList<FixturePage> pages{{QSize(612, 792), "BT /F1 18 Tf 72 720 Td (" + text + ") Tj ET\n"}};
    for (int page = 2; page <= pageCount; ++page)
        pages.append(textPage(QSize(612, 792), page));
    return pagesPdf(pages, options);
}

struct ShellCall {
    QString file;
    QStringList arguments;
};

// The states whose documents are long enough to read in: Brandenburg, Bremen, Hessen,
// Niedersachsen and Nordrhein-Westfalen, each with 60 pages and an outline.
constexpr int Brandenburg = 3, Bremen = 4, Hessen = 6, Niedersachsen = 8, NordrheinWestfalen = 9, Sachsen = 12;
constexpr int LongPages = 60;

const QString ReaderText = u"Die Landeskalvung kann nicht angezeigt werden, da der Acrobat Reader nicht oder "
                           "nicht korrekt installiert ist!"_qs;
} // namespace

class tst_MainForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void ribbonLayout();
    void backgroundPanelPaints();
    void displayModes_data();
    void displayModes();
    void missingDocument_data();
    void missingDocument();
    void missingDocumentKeepsViewerDocument();
    void viewerLoadError();
    void secondStateMovesDownAndLoads();
    void heldStateShowsAtOnce();
    void longDocumentsOutOfSightEvicted();
    void fifthStateEvictsLeastRecentlyShown();
    void failedLoadLeavesNoEmptyViewer();
    void switchWhileOpening();
    void historyAcrossStates_data();
    void historyAcrossStates();
    void releasingShowsBackground_data();
    void releasingShowsBackground();
    void keysReachTheDocumentAtOnce_data();
    void keysReachTheDocumentAtOnce();
    void pageDownStepsAScreenAndLeavesTheRibbon();
    void ribbonTakesNoFocus();
    void releasingGivesTheFocusToTheWindow();
    void openCommandGivesThePagesTheFocus();
    void settingsCommandRereadsDisplayMode();
    void nightReadingKeptForEveryDocument();
    void windowSettings_data();
    void windowSettings();
    void closeWritesWindowSettings_data();
    void closeWritesWindowSettings();
    void oversizedWindowKeepsStoredSize();
    void statePlacesKept();
    void unreadableStatePlaces();
    void orderAndMailCommands();
    void aboutCommandShowsAboutBox();
    void titleBar();
    void commandLine_data();
    void commandLine();
    void programAnswersHelpAndVersion_data();
    void programAnswersHelpAndVersion();
    void outsideDocument_data();
    void outsideDocument();
    void outsideDocumentProblems_data();
    void outsideDocumentProblems();
    void droppedFileShown();
    void quitKeyClosesAsBeenden();
    void fullScreenKeys_data();
    void fullScreenKeys();
    void titleNamesTheDocument();
    void narrowWindowScrollsTheRibbon();
    void everyCommandReachableAtEachWidth_data();
    void everyCommandReachableAtEachWidth();
    void foldedGroupRunsItsCommands();
    void keyTips_data();
    void keyTips();
    void altWithAnotherKeyIsItsShortcut();
    void altGrTypesInTheSearchField_data();
    void altGrTypesInTheSearchField();
    void ribbonByKeyboard();
    void accessibleTexts();
    void stateToolTips();
    void ribbonMinimizedAndKept();
    void ribbonPropertiesByName();
    void messageCaption_data();
    void messageCaption();
    void messageBoxes_data();
    void messageBoxes();
    void askYesNoOnTheRealDialog_data();
    void askYesNoOnTheRealDialog();

private:
    // Presses the named button of the next modal dialog of class Dialog once it is showing.
    template <class Dialog>
    void pressWhenShown(const QString& buttonName, bool* shown)
    {
        QTimer::singleShot(50, this, [this, buttonName, shown] {
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                pressWhenShown<Dialog>(buttonName, shown);
                return;
            }
            *shown = dialog->isVisible();
            if (auto* button = dialog->template findChild<QAbstractButton*>(buttonName))
                button->click();
        });
    }
    // Runs the step on the next modal dialog of class Dialog once it is showing.
    template <class Dialog>
    void whenShown(const std::function<void(Dialog*)>& step)
    {
        QTimer::singleShot(50, this, [this, step] {
            if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget()))
                step(dialog);
            else
                whenShown<Dialog>(step);
        });
    }
    TMainForm* createForm();
    void click(TdxBarLargeButton* button);
    // Waits until no viewer is opening a document; false when one still is after a while.
    [[nodiscard]] bool opened() const;
    TdxBarLargeButton* state(int tag) const { return m_form->StateButton(tag); }
    QString docPath(const QString& file) const { return m_programFolder + u"Gesetze/"_qs + file; }
    bool backgroundShown() const;
    bool viewerShown() const;
    void activate();
    void showLongDocument();
    QScrollBar* ribbonScrollBar(Qt::Orientation orientation) const;
    // Clicks the state and waits until its document's first page and outline are on screen.
    [[nodiscard]] bool showState(int tag);
    // Whether the images of the pages in view are rendered at the size they are shown.
    static bool pagesInViewRendered(TdxPDFViewer* viewer);
    void writeSetting(const char16_t* section, const char16_t* key, int value);
    TdxRibbon* ribbon() const { return m_form->findChild<TdxRibbon*>(u"dxRibbon"_qs); }
    // Where keys go now: an open menu, else the focus widget, else the window.
    QWidget* keyTarget() const;
    // Plays a script of keys and clicks: "alt", "f10", "esc", "click", "focus", or letters.
    void play(const QString& script);
    // The key tips in view, sorted, separated by blanks.
    QString shownKeyTips() const;
    TdxPDFViewer* pdfViewer() const { return m_form->findChild<TdxPDFViewer*>(u"dxPDFViewer"_qs); }
    // The page number the viewer's page field shows, as the reader sees it (from 1).
    QString shownPage() const { return pdfViewer()->findChild<QLineEdit*>(u"PageNumber"_qs)->text(); }

    // A file of the user's, outside the program folder.
    QString outsidePath(const QString& name) const { return m_root.filePath(u"Eigene Dateien/"_qs + name); }
    QString caption() const { return m_form->windowTitle(); }

    QTemporaryDir m_config;
    QTemporaryDir m_root;
    QString m_programFolder;
    std::unique_ptr<TMainForm> m_form;
    std::deque<int> m_shellResults;
    QList<ShellCall> m_shellCalls;
    QList<MessageDialogRequest> m_messages;
};

void tst_MainForm::initTestCase()
{
    QVERIFY(m_config.isValid() && m_root.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    InitializeIniAppDataLocal();
    QVERIFY(AppDataLocalIni());
    // A program folder with blanks in its name, so every path handed on contains them.
    m_programFolder = m_root.filePath(u"Kalvung aktuell"_qs) + u'/';
    QVERIFY(QDir().mkpath(m_programFolder + u"Gesetze"_qs));
    {
        // Nordrhein-Westfalen: pages enough to scroll through.
        QFile f(docPath(u"nw1.pdf"_qs));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(textPagesPdf(QList<QSize>(8, QSize(612, 792))));
    }
    for (const char* name : {"bw1.pdf", "by1.pdf", "bln1.pdf", "th1.pdf"}) {
        QFile f(docPath(QString::fromLatin1(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Bayern and Berlin are long enough to be read somewhere in the middle.
        const QByteArray text = QByteArray("Landeskalvung ") + name;
        f.write(qstrcmp(name, "by1.pdf") == 0 ? longPdf(text, 60) : qstrcmp(name, "bln1.pdf") == 0 ? longPdf(text, 12) : tinyPdf(text));
    }
    for (int tag : {Brandenburg, Bremen, Hessen, Niedersachsen, NordrheinWestfalen}) {
        QFile f(docPath(*StateFileName(tag)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(outlinePdf(LongPages, {{"Teil 1", 0}, {"Teil 2", 30}}));
    }
    QFile broken(docPath(u"sh1.pdf"_qs));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("Dies ist kein PDF.");

    // The user's own files: one with a title in its document information, one without, one that
    // shares a state's file name, a link to a state's document, and one that is no PDF.
    QVERIFY(QDir().mkpath(outsidePath({})));
    {
        FixtureOptions titled;
        titled.extraObjects = {"<< /Title (Bauordnung Musterland) >>"};
        titled.trailerExtra = "/Info " + QByteArray::number(firstObjectAfterPages(1)) + " 0 R";
        QFile f(outsidePath(u"Musterland.pdf"_qs));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(textPagesPdf({QSize(612, 792)}, {}, titled));
    }
    for (const char* name : {"Beispiel.pdf", "by1.pdf"}) {
        QFile f(outsidePath(QString::fromLatin1(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(tinyPdf(QByteArray("Eigene Datei ") + name));
    }
    QVERIFY(QFile::link(docPath(u"by1.pdf"_qs), outsidePath(u"Bayern.pdf"_qs)));
    QFile text(outsidePath(u"Notiz.pdf"_qs));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("Nur eine Notiz.");

    platform::setShellExecuteHook([this](const platform::ShellOpenRequest& r) {
        ShellCall call{QString::fromStdString(r.file), {}};
        for (const std::string& a : r.arguments)
            call.arguments.append(QString::fromStdString(a));
        m_shellCalls.append(call);
        if (m_shellResults.empty())
            return platform::SE_ERR_SUCCESS;
        const int result = m_shellResults.front();
        m_shellResults.pop_front();
        return result;
    });
    setMessageDialogHook([this](const MessageDialogRequest& r) {
        m_messages.append(r);
        return IDOK;
    });
}

void tst_MainForm::init()
{
    QFile::remove(QString::fromStdU16String(AppDataLocalIni()->FileName()));
    ProgramFolder = m_programFolder;
    m_shellResults.clear();
    m_shellCalls.clear();
    m_messages.clear();
}

void tst_MainForm::cleanup()
{
    m_form.reset();
}

void tst_MainForm::cleanupTestCase()
{
    platform::setShellExecuteHook({});
    setMessageDialogHook({});
    FinalizeIniAppDataLocal();
    FinalizeGlobal();
}

TMainForm* tst_MainForm::createForm()
{
    m_form.reset(makeForm<TMainForm>());
    m_form->show();
    if (!QTest::qWaitForWindowExposed(m_form.get()))
        qWarning("main window not exposed");
    return m_form.get();
}

void tst_MainForm::click(TdxBarLargeButton* button)
{
    auto* ribbon = m_form->findChild<TdxRibbon*>(u"dxRibbon"_qs);
    QToolButton* tool = ribbon->ButtonFor(button);
    QVERIFY(tool);
    for (int i = 0; i < ribbon->TabCount() && !tool->isVisible(); ++i)
        ribbon->SetActiveTabIndex(i);
    QVERIFY(tool->isVisible());
    // A button outside a narrow ribbon is brought in with the scroll arrows, as a user would.
    auto inView = [&] { return ribbon->rect().contains(QRect(tool->mapTo(ribbon, QPoint(0, 0)), tool->size())); };
    for (const char* arrow : {"dxRibbonScrollRight", "dxRibbonScrollLeft"}) {
        auto* scroller = m_form->findChild<QAbstractButton*>(QString::fromLatin1(arrow));
        for (int i = 0; i < 100 && !inView() && scroller->isVisible(); ++i)
            QTest::mouseClick(scroller, Qt::LeftButton);
    }
    QVERIFY(inView());
    QTest::mouseClick(tool, Qt::LeftButton);
    // A document is opened off the user-interface thread; what a test checks after a click is the
    // document once it is open, or the error once it failed.
    QVERIFY(opened());
}

bool tst_MainForm::opened() const
{
    return QTest::qWaitFor([this] {
        const QList<TdxPDFViewer*> viewers = m_form->findChildren<TdxPDFViewer*>();
        return std::none_of(viewers.begin(), viewers.end(), [](TdxPDFViewer* v) { return v->IsDocumentOpening(); });
    }, 20000);
}

// Another state, or the same one released, while a document still opens: only the last wish shows,
// the error display stays quiet, and nothing waits for the document given up.
void tst_MainForm::switchWhileOpening()
{
    createForm();
    auto* ribbon = m_form->findChild<TdxRibbon*>(u"dxRibbon"_qs);
    auto opening = [this] {
        const QList<TdxPDFViewer*> viewers = m_form->findChildren<TdxPDFViewer*>();
        return std::any_of(viewers.begin(), viewers.end(), [](TdxPDFViewer* v) { return v->IsDocumentOpening(); });
    };
    ribbon->ButtonFor(state(Brandenburg))->click();
    QVERIFY(opening());
    ribbon->ButtonFor(state(Bremen))->click();
    QTRY_VERIFY_WITH_TIMEOUT(!opening(), 20000);
    QVERIFY(state(Bremen)->Down() && !state(Brandenburg)->Down());
    QCOMPARE(pdfViewer()->DocumentFileName(), docPath(*StateFileName(Bremen)));
    QVERIFY(pdfViewer()->IsDocumentLoaded());
    QTRY_VERIFY_WITH_TIMEOUT(pdfViewer()->navigationPane()->showsEngineDocument(), 20000);

    // Released at once: back to the background; a broken document opened meanwhile says nothing.
    for (int tag : {Hessen, 14}) {
        ribbon->ButtonFor(state(tag))->click();
        ribbon->ButtonFor(state(tag))->click();
        QVERIFY(backgroundShown());
        QTRY_VERIFY_WITH_TIMEOUT(!opening(), 20000);
        QVERIFY(backgroundShown());
        QVERIFY(!state(tag)->Down());
    }
    QTest::qWait(100);
    QCOMPARE(m_messages.size(), 0);
    // The document held before is shown from its viewer at once.
    click(state(Bremen));
    QVERIFY(pdfViewer()->IsDocumentLoaded());
    QCOMPARE(pdfViewer()->DocumentFileName(), docPath(*StateFileName(Bremen)));
}

bool tst_MainForm::backgroundShown() const
{
    return m_form->findChild<TdxLayoutControl*>(u"dxLayoutControlHintergrund"_qs)->isVisible();
}

bool tst_MainForm::viewerShown() const
{
    return m_form->findChild<TdxPDFViewer*>(u"dxPDFViewer"_qs)->isVisible();
}

// The focus follows only in the active window, on the offscreen platform too.
void tst_MainForm::activate()
{
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

// The active window showing the long document in the viewer, laid out for scrolling.
void tst_MainForm::showLongDocument()
{
    createForm();
    activate();
    if (QTest::currentTestFailed())
        return;
    click(state(9));
    QVERIFY(pdfViewer()->isVisible());
    QTRY_VERIFY(pdfViewer()->pageView()->verticalScrollBar()->maximum() > 0);
}

QScrollBar* tst_MainForm::ribbonScrollBar(Qt::Orientation orientation) const
{
    auto* area = m_form->findChild<TdxRibbon*>(u"dxRibbon"_qs)->findChild<QScrollArea*>();
    return orientation == Qt::Vertical ? area->verticalScrollBar() : area->horizontalScrollBar();
}

bool tst_MainForm::pagesInViewRendered(TdxPDFViewer* viewer)
{
    PdfPageView* view = viewer->pageView();
    const qreal ratio = view->viewport()->devicePixelRatioF();
    const QList<int> visible = view->visiblePages();
    return !visible.isEmpty() && std::all_of(visible.begin(), visible.end(), [&](int page) {
        const QSize size = view->pageRect(page).size();
        return !viewer->engine()->cachedPixmap(page, QSize(qRound(size.width() * ratio), qRound(size.height() * ratio))).isNull();
    });
}

bool tst_MainForm::showState(int tag)
{
    click(state(tag));
    return QTest::qWaitFor([this, tag] {
        TdxPDFViewer* viewer = pdfViewer();
        return viewer->isVisible() && viewer->DocumentFileName() == docPath(*StateFileName(tag))
               && viewer->navigationPane()->showsEngineDocument()
               && viewer->navigationPane()->bookmarksPage()->isLoaded();
    }, 20000);
}

void tst_MainForm::writeSetting(const char16_t* section, const char16_t* key, int value)
{
    AppDataLocalIni()->WriteInt(section, key, value);
}

void tst_MainForm::ribbonLayout()
{
    createForm();
    QCOMPARE(m_form->windowTitle(), u"Kalvung-aktuell"_qs);
    QCOMPARE(m_form->minimumSize(), QSize(500, 500));
    auto* ribbon = m_form->findChild<TdxRibbon*>(u"dxRibbon"_qs);
    QCOMPARE(ribbon->TabCount(), 2);
    QCOMPARE(ribbon->Tab(0)->objectName(), u"RibbonTabKalvungen"_qs);
    QCOMPARE(ribbon->Tab(0)->Caption(), u"Landeskalvungen"_qs);
    QCOMPARE(ribbon->Tab(1)->Caption(), u"Extras"_qs);
    QCOMPARE(ribbon->ActiveTab(), ribbon->Tab(0));
    QCOMPARE(ribbon->property("ColorSchemeName").toString(), u"Colorful"_qs);
    QVERIFY(m_form->windowFlags().testFlag(Qt::FramelessWindowHint));
    auto* sh = state(14);
    QCOMPARE(sh->objectName(), u"dxBarLargeButtonSchleswigHolstein"_qs);
    QCOMPARE(sh->Caption(), u"Schleswig-Hollstein"_qs);
    QCOMPARE(sh->Hint(), u"Schleswig-Holstein"_qs);
    QCOMPARE(state(15)->Caption(), u"Thüringen"_qs);
    for (int tag = 0; tag < 16; ++tag) {
        QCOMPARE(state(tag)->Tag(), tag);
        QCOMPARE(state(tag)->LargeImageIndex(), tag + 4);
        QVERIFY(!state(tag)->Down());
        QVERIFY(!state(tag)->icon().pixmap(QSize(32, 32)).isNull());
    }
    auto* images = m_form->findChild<TcxImageList*>(u"cxImageList32"_qs);
    QCOMPARE(images->Count(), 21);
    // The icons are real pictures, not empty squares.
    const QImage exitIcon = images->pixmap(0, 2.0).toImage();
    QCOMPARE(exitIcon.size(), QSize(64, 64));
    QVERIFY(exitIcon.pixelColor(16, 32).alpha() > 0);
    auto* manager = m_form->findChild<TdxBarManager*>(u"dxBarManager1"_qs);
    QCOMPARE(manager->Font()->Height(), -12);
    QCOMPARE(manager->ToggleGroup(1)->exclusionPolicy(), QActionGroup::ExclusionPolicy::ExclusiveOptional);
    QCOMPARE(m_form->findChild<TdxBarLargeButton*>(u"dxBarLargeButtonMailVexloSoftware"_qs)->Hint(),
             u"Haben Sie Fragen? Schreiben Sie uns eine E-Mail."_qs);
    auto* panel = m_form->findChild<TPanel*>(u"PanelHintergrund"_qs);
    QCOMPARE(panel->Color(), 9605778);
    QCOMPARE(panel->geometry().top(), ribbon->geometry().bottom() + 1 + 3);
    QVERIFY(backgroundShown());
    QVERIFY(!viewerShown());
    // The background picture sits in the middle of the panel.
    auto* picture = m_form->findChild<TImage*>(u"ImageHintergrund"_qs);
    QCOMPARE(picture->size(), QSize(640, 480));
    const QSize besidePanel = m_form->size() - panel->size();
    m_form->resize(1200, 900);
    // The layouts may follow through the event loop.
    QTRY_COMPARE(panel->size(), m_form->size() - besidePanel);
    const QPoint centre = picture->mapTo(panel, picture->rect().center());
    QVERIFY(qAbs(centre.x() - panel->width() / 2) <= 2);
    QVERIFY(qAbs(centre.y() - panel->height() / 2) <= 2);
}

void tst_MainForm::backgroundPanelPaints()
{
    writeSetting(u"StyleWindow", u"WindowMode", 0);
    writeSetting(u"StyleWindow", u"WindowHeight", 800);
    writeSetting(u"StyleWindow", u"WindowWidth", 1000);
    createForm();
    auto* panel = m_form->findChild<TPanel*>(u"PanelHintergrund"_qs);
    QImage shot = panel->grab().toImage();
    // Outside the picture the panel shows its own grey; inside, the picture is drawn.
    QCOMPARE(shot.pixelColor(2, 2).rgb(), QColor(146, 146, 146).rgb());
    const QPoint centre = panel->rect().center();
    QVERIFY(shot.pixelColor(centre).rgb() != QColor(146, 146, 146).rgb());
    // The rules set colours by name.
    QVERIFY(panel->setProperty("Color", QVariant::fromValue<TColor>(RGBToColor(10, 20, 30))));
    QCOMPARE(panel->grab().toImage().pixelColor(2, 2).rgb(), QColor(10, 20, 30).rgb());
    QVERIFY(panel->setProperty("ParentBackground", true));
    QVERIFY(panel->grab().toImage().pixelColor(2, 2).rgb() != QColor(10, 20, 30).rgb());
}

void tst_MainForm::displayModes_data()
{
    QTest::addColumn<int>("aufruf");
    QTest::addColumn<QList<int>>("results");
    QTest::addColumn<QStringList>("expectedFiles");
    QTest::addColumn<bool>("readerMessage");
    QTest::addColumn<bool>("inViewer");
    const QString doc = u"<doc>"_qs;
    QTest::newRow("0 association") << 0 << QList<int>{42} << QStringList{doc} << false << false;
    QTest::newRow("0 fallback") << 0 << QList<int>{31, 42} << QStringList{doc, u"AcroRd32.exe"_qs} << false << false;
    QTest::newRow("0 both fail") << 0 << QList<int>{2, 0} << QStringList{doc, u"AcroRd32.exe"_qs} << true << false;
    QTest::newRow("1 program") << 1 << QList<int>{33} << QStringList{u"/opt/Mein Leser/leser"_qs} << false << false;
    QTest::newRow("1 program fails") << 1 << QList<int>{32} << QStringList{u"/opt/Mein Leser/leser"_qs} << true << false;
    QTest::newRow("2 viewer") << 2 << QList<int>{} << QStringList{} << false << true;
    QTest::newRow("258 is 2") << 258 << QList<int>{} << QStringList{} << false << true;
    QTest::newRow("3 nothing") << 3 << QList<int>{} << QStringList{} << false << false;
}

void tst_MainForm::displayModes()
{
    QFETCH(int, aufruf);
    QFETCH(QList<int>, results);
    QFETCH(QStringList, expectedFiles);
    QFETCH(bool, readerMessage);
    QFETCH(bool, inViewer);
    writeSetting(u"Einstellungen", u"Aufruf", aufruf);
    AppDataLocalIni()->WriteString(u"Einstellungen", u"Pfad", u"/opt/Mein Leser/leser");
    m_shellResults.assign(results.begin(), results.end());
    createForm();

    click(state(1));
    const QString path = docPath(u"by1.pdf"_qs);
    QVERIFY(state(1)->Down());
    QCOMPARE(m_shellCalls.size(), expectedFiles.size());
    for (int i = 0; i < expectedFiles.size(); ++i) {
        const QString file = expectedFiles[i] == u"<doc>"_qs ? path : expectedFiles[i];
        QCOMPARE(m_shellCalls[i].file, file);
        // The document alone is the file; otherwise it is the one argument, whole and unquoted.
        QCOMPARE(m_shellCalls[i].arguments, file == path ? QStringList{} : QStringList{path});
    }
    if (readerMessage) {
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(m_messages[0].caption, u"Fehler"_qs);
        QCOMPARE(m_messages[0].text, ReaderText);
        QCOMPARE(m_messages[0].type, TMsgDlgType::mtError);
    } else {
        QCOMPARE(m_messages.size(), 0);
    }
    QCOMPARE(viewerShown(), inViewer);
    QCOMPARE(backgroundShown(), !inViewer);
    if (inViewer)
        QCOMPARE(m_form->findChild<TdxPDFViewer*>(u"dxPDFViewer"_qs)->DocumentFileName(), path);
}

void tst_MainForm::missingDocument_data()
{
    QTest::addColumn<int>("aufruf");
    for (int mode : {0, 1, 2, 3})
        QTest::addRow("mode %d", mode) << mode;
}

void tst_MainForm::missingDocument()
{
    QFETCH(int, aufruf);
    writeSetting(u"Einstellungen", u"Aufruf", aufruf);
    createForm();
    click(state(5)); // Hamburg: no hh1.pdf in the folder
    QCOMPARE(m_shellCalls.size(), 0);
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages[0].caption, ApplicationTitle());
    QCOMPARE(m_messages[0].text,
             u"Die Landeskalvung \"%1\" ist nicht vorhanden."_qs.arg(docPath(u"hh1.pdf"_qs)));
    QCOMPARE(m_messages[0].type, TMsgDlgType::mtError);
    QVERIFY(state(5)->Down());
    QVERIFY(backgroundShown());
    QVERIFY(!viewerShown());
}

void tst_MainForm::missingDocumentKeepsViewerDocument()
{
    createForm(); // no settings file: the viewer mode
    click(state(0));
    TdxPDFViewer* viewer = pdfViewer();
    QCOMPARE(viewer->DocumentFileName(), docPath(u"bw1.pdf"_qs));
    click(state(7)); // Mecklenburg-Vorpommern is missing
    QCOMPARE(m_messages.size(), 1);
    QVERIFY(m_messages[0].text.contains(u"mv1.pdf"_qs));
    QVERIFY(state(7)->Down());
    QVERIFY(!state(0)->Down());
    QVERIFY(viewerShown());
    QCOMPARE(pdfViewer(), viewer);
    QCOMPARE(viewer->DocumentFileName(), docPath(u"bw1.pdf"_qs));
}

void tst_MainForm::viewerLoadError()
{
    createForm();
    click(state(14)); // sh1.pdf is no PDF
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages[0].caption, ApplicationTitle());
    QVERIFY(!m_messages[0].text.isEmpty());
    QVERIFY(m_messages[0].text.endsWith(u'.'));
    QVERIFY(!m_messages[0].text.contains(u"Landeskalvung"_qs));
    QVERIFY(viewerShown());
    QVERIFY(!backgroundShown());
    QVERIFY(state(14)->Down());
}

void tst_MainForm::secondStateMovesDownAndLoads()
{
    createForm();
    click(state(1));
    click(state(15));
    QVERIFY(state(15)->Down());
    QVERIFY(!state(1)->Down());
    QCOMPARE(pdfViewer()->DocumentFileName(), docPath(u"th1.pdf"_qs));
    QVERIFY(viewerShown());
    QCOMPARE(m_messages.size(), 0);
}

// Going back to a state still held shows the viewer as it was left: the same engine and document,
// the page read, the outline, and the page images in view, without loading or rendering anew.
// Out of sight a viewer extracts no text in the background.
void tst_MainForm::heldStateShowsAtOnce()
{
    createForm();
    QVERIFY(showState(Brandenburg));
    TdxPDFViewer* held = pdfViewer();
    PdfEngine* engine = held->engine();
    held->pageView()->goToPage(19);
    QTRY_VERIFY_WITH_TIMEOUT(pagesInViewRendered(held), 20000);
    const quint64 epoch = engine->epoch();

    QVERIFY(showState(Bremen));
    TdxPDFViewer* other = pdfViewer();
    QVERIFY(other != held);
    QVERIFY(!held->isVisible());
    QVERIFY(held->objectName() != u"dxPDFViewer"_qs);
    QVERIFY(!engine->backgroundIndexing());
    QVERIFY(other->engine()->backgroundIndexing());
    // Out of sight it keeps about two screens of images (here: the page in view and a little).
    const QSize screen = held->pageView()->viewport()->size() * held->pageView()->viewport()->devicePixelRatioF();
    QVERIFY(engine->cacheCostKiB() <= 2 * qint64(screen.width()) * screen.height() * 4 / 1024);

    click(state(Brandenburg));
    QCOMPARE(pdfViewer(), held);
    QVERIFY(held->isVisible());
    QVERIFY(!other->isVisible());
    QCOMPARE(engine->epoch(), epoch);
    QCOMPARE(held->pageView()->currentPage(), 19);
    QVERIFY(held->navigationPane()->showsEngineDocument());
    QVERIFY(held->navigationPane()->bookmarksPage()->isLoaded());
    QVERIFY(engine->backgroundIndexing());
    QVERIFY(!other->engine()->backgroundIndexing());
    // The pages in view are painted from the images kept, at the size they are shown.
    QVERIFY(pagesInViewRendered(held));
    QCOMPARE(engine->pendingRenderCount(), 0);
    // Only the shown one carries the name and is visible.
    const QList<TdxPDFViewer*> viewers = m_form->findChildren<TdxPDFViewer*>();
    QCOMPARE(std::count_if(viewers.begin(), viewers.end(), [](TdxPDFViewer* v) { return v->isVisible(); }), 1);
    QCOMPARE(std::count_if(viewers.begin(), viewers.end(),
                           [](TdxPDFViewer* v) { return v->objectName() == u"dxPDFViewer"_qs; }), 1);

    // Behind the background as well.
    click(state(Brandenburg));
    QVERIFY(backgroundShown());
    QCOMPARE(pdfViewer(), held);
    QVERIFY(!held->isVisible());
    QVERIFY(!engine->backgroundIndexing());
    click(state(Brandenburg));
    QCOMPARE(pdfViewer(), held);
    QVERIFY(engine->backgroundIndexing());
    QCOMPARE(engine->epoch(), epoch);
}

// The documents out of sight hold a bounded number of pages: a very long one goes once another is
// shown, however few documents are held.
void tst_MainForm::longDocumentsOutOfSightEvicted()
{
    {
        QFile f(docPath(*StateFileName(Sachsen)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(textPagesPdf(QList<QSize>(2001, QSize(100, 140)))); // more than the page budget out of sight
    }
    createForm();
    QVERIFY(showState(Sachsen));
    QPointer<TdxPDFViewer> longOne = pdfViewer();
    QVERIFY(showState(Brandenburg));
    QTRY_VERIFY(longOne.isNull());
    // A short one stays held.
    QPointer<TdxPDFViewer> shortOne = pdfViewer();
    QVERIFY(showState(Bremen));
    QVERIFY(!shortOne.isNull());
    QCOMPARE(shortOne->DocumentFileName(), docPath(*StateFileName(Brandenburg)));
    QCOMPARE(m_messages.size(), 0);
}

void tst_MainForm::fifthStateEvictsLeastRecentlyShown()
{
    createForm();
    QMap<int, QPointer<TdxPDFViewer>> viewers;
    for (int tag : {Brandenburg, Bremen, Hessen, Niedersachsen}) {
        click(state(tag));
        viewers[tag] = pdfViewer();
    }
    // The documents held, each once.
    auto held = [this] {
        QStringList files;
        for (TdxPDFViewer* viewer : m_form->findChildren<TdxPDFViewer*>()) {
            if (viewer->IsDocumentLoaded())
                files << viewer->DocumentFileName();
        }
        files.sort();
        return files;
    };
    auto files = [this](std::initializer_list<int> tags) {
        QStringList list;
        for (int tag : tags)
            list << docPath(*StateFileName(tag));
        list.sort();
        return list;
    };
    QCOMPARE(held(), files({Brandenburg, Bremen, Hessen, Niedersachsen}));
    click(state(Brandenburg)); // now Bremen is the one shown longest ago
    QCOMPARE(pdfViewer(), viewers[Brandenburg].data());
    // The fifth document goes into the viewer of the one shown longest ago.
    click(state(NordrheinWestfalen));
    QCOMPARE(pdfViewer(), viewers[Bremen].data());
    QCOMPARE(held(), files({Brandenburg, Hessen, Niedersachsen, NordrheinWestfalen}));
    for (int tag : {Brandenburg, Hessen, Niedersachsen})
        QCOMPARE(viewers[tag]->DocumentFileName(), docPath(*StateFileName(tag)));
    // No spare is made while every place is taken.
    QTRY_VERIFY(pdfViewer()->navigationPane()->showsEngineDocument());
    QCOMPARE(m_form->findChildren<TdxPDFViewer*>().size(), 4);
    // The state that made room loads again; now Hessen makes room.
    click(state(Bremen));
    QCOMPARE(pdfViewer()->DocumentFileName(), docPath(*StateFileName(Bremen)));
    QCOMPARE(pdfViewer(), viewers[Hessen].data());
    QCOMPARE(held(), files({Brandenburg, Bremen, Niedersachsen, NordrheinWestfalen}));
    QCOMPARE(m_form->findChildren<TdxPDFViewer*>().size(), 4);
    QCOMPARE(m_messages.size(), 0);
}

// A document that does not load leaves the pane empty, as ever; the viewer behind stays held, and
// the empty one goes once another is shown.
void tst_MainForm::failedLoadLeavesNoEmptyViewer()
{
    createForm();
    click(state(Brandenburg));
    TdxPDFViewer* held = pdfViewer();
    click(state(14)); // sh1.pdf is no PDF
    QCOMPARE(m_messages.size(), 1);
    TdxPDFViewer* failed = pdfViewer();
    QVERIFY(failed != held);
    QVERIFY(failed->isVisible() && !failed->IsDocumentLoaded());
    QVERIFY(!held->isVisible());
    click(state(Brandenburg));
    QCOMPARE(pdfViewer(), held);
    QTRY_COMPARE(m_form->findChildren<TdxPDFViewer*>().size(), 1);
    // The empty one takes the next load that fails, and is left alone by one that works.
    click(state(14));
    click(state(14));
    click(state(Bremen));
    QTRY_COMPARE(m_form->findChildren<TdxPDFViewer*>().size(), 2);
    QCOMPARE(m_messages.size(), 2);
}

void tst_MainForm::historyAcrossStates_data()
{
    // Steps: "s4" clicks the state with tag 4, "j50" types page 50 into the page field, "p3"
    // scrolls page 3 to the top (no jump), "b" and "f" are Alt+Left and Alt+Right, "m" the mouse's
    // back button (the keys go to the widget with the focus, as a user's do). Then the state down and the page shown (from 1), and whether the way back and
    // forth is open.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("tag");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("back");
    QTest::addColumn<bool>("forward");

    const QString bb = QString::number(Brandenburg), hb = QString::number(Bremen);
    const QString he = QString::number(Hessen), ni = QString::number(Niedersachsen);
    const QString nw = QString::number(NordrheinWestfalen);
    QTest::newRow("back to the state left") << QStringList{"s" + bb, "j50", "s" + hb, "p3", "b"} << Brandenburg
                                            << 50 << true << true;
    QTest::newRow("and forth again") << QStringList{"s" + bb, "j50", "s" + hb, "p3", "b", "f"} << Bremen << 3
                                     << true << false;
    QTest::newRow("mouse back button") << QStringList{"s" + bb, "j50", "s" + hb, "p3", "m"} << Brandenburg << 50
                                       << true << true;
    // Back where it was by a click, the step before is the other state, not the first page.
    QTest::newRow("chronological") << QStringList{"s" + he, "j40", "s" + ni, "j7", "s" + he, "b"} << Niedersachsen
                                   << 7 << true << true;
    QTest::newRow("chronological, twice")
        << QStringList{"s" + he, "j40", "s" + ni, "j7", "s" + he, "b", "b"} << Niedersachsen << 1 << true << true;
    QTest::newRow("into a state no longer held")
        << QStringList{"s" + bb, "j50", "s" + hb, "s" + he, "s" + ni, "s" + nw, "b", "b", "b", "b"} << Brandenburg
        << 50 << true << true;
    QTest::newRow("the first place") << QStringList{"s" + bb, "s" + hb, "b"} << Brandenburg << 1 << false << true;
}

void tst_MainForm::historyAcrossStates()
{
    QFETCH(QStringList, steps);
    QFETCH(int, tag);
    QFETCH(int, page);
    QFETCH(bool, back);
    QFETCH(bool, forward);
    createForm();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    bool readerHasKeys = false;
    for (const QString& step : std::as_const(steps)) {
        const int number = QStringView(step).mid(1).toInt();
        PdfPageView* view = pdfViewer()->pageView();
        switch (step.front().toLatin1()) {
        case 's': QVERIFY(showState(number)); break;
        case 'j': {
            auto* field = pdfViewer()->findChild<QLineEdit*>(u"PageNumber"_qs);
            field->setText(QString::number(number));
            QTest::keyClick(field, Qt::Key_Return);
            break;
        }
        case 'p':
            view->verticalScrollBar()->setValue(view->verticalScrollBar()->value() + view->pageRect(number - 1).top());
            break;
        case 'b':
        case 'f': {
            const bool goingBack = step == u"b"_qs;
            QAction* action = pdfViewer()->action(goingBack ? u"PreviousViewAction"_qs : u"NextViewAction"_qs);
            QVERIFY(action->isEnabled());
            QCOMPARE(action->shortcut(), QKeySequence(Qt::ALT | (goingBack ? Qt::Key_Left : Qt::Key_Right)));
            // The reader clicks into the pages once; from then on the keys go where the focus is.
            if (!readerHasKeys) {
                QTest::mouseClick(view->viewport(), Qt::LeftButton);
                readerHasKeys = true;
            }
            QVERIFY(QApplication::focusWidget() && pdfViewer()->isAncestorOf(QApplication::focusWidget()));
            QTest::keyClick(QApplication::focusWidget(), goingBack ? Qt::Key_Left : Qt::Key_Right, Qt::AltModifier);
            break;
        }
        case 'm': QTest::mouseClick(view->viewport(), Qt::BackButton); break;
        default: QFAIL(qPrintable(u"unknown step "_qs + step));
        }
        QVERIFY(opened());
        QCOMPARE(m_messages.size(), 0);
    }
    TdxPDFViewer* viewer = pdfViewer();
    QVERIFY(viewer->isVisible());
    QCOMPARE(viewer->DocumentFileName(), docPath(*StateFileName(tag)));
    QCOMPARE(viewer->pageView()->currentPage(), page - 1);
    for (int t = 0; t < StateCount; ++t)
        QCOMPARE(state(t)->Down(), t == tag);
    QCOMPARE(viewer->previousViewAction()->isEnabled(), back);
    QCOMPARE(viewer->nextViewAction()->isEnabled(), forward);
    // Still there once the document has settled (a fresh load learns its page sizes meanwhile).
    QTRY_VERIFY_WITH_TIMEOUT(viewer->engine()->allPageSizesKnown() && pagesInViewRendered(viewer), 20000);
    QCOMPARE(viewer->pageView()->currentPage(), page - 1);
}

void tst_MainForm::releasingShowsBackground_data()
{
    QTest::addColumn<int>("aufruf");
    for (int mode : {0, 1, 2})
        QTest::addRow("mode %d", mode) << mode;
}

void tst_MainForm::releasingShowsBackground()
{
    QFETCH(int, aufruf);
    writeSetting(u"Einstellungen", u"Aufruf", aufruf);
    createForm();
    click(state(2));
    QVERIFY(state(2)->Down());
    QCOMPARE(viewerShown(), aufruf == 2);
    const qsizetype calls = m_shellCalls.size();
    click(state(2));
    QVERIFY(!state(2)->Down());
    for (int tag = 0; tag < 16; ++tag)
        QVERIFY(!state(tag)->Down());
    QVERIFY(backgroundShown());
    QVERIFY(!viewerShown());
    // Releasing opens nothing.
    QCOMPARE(m_shellCalls.size(), calls);
}

namespace {
enum KeyEffect { PageDown, PageUp, LineDown, LineUp, ToTop, ToBottom, ZoomIn, ZoomOut, ZoomPage, FindField };
}

void tst_MainForm::keysReachTheDocumentAtOnce_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("effect");
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    QTest::newRow("PageDown") << int(Qt::Key_PageDown) << none << int(PageDown);
    QTest::newRow("PageUp") << int(Qt::Key_PageUp) << none << int(PageUp);
    QTest::newRow("Space") << int(Qt::Key_Space) << none << int(PageDown);
    QTest::newRow("Shift+Space") << int(Qt::Key_Space) << Qt::KeyboardModifiers(Qt::ShiftModifier) << int(PageUp);
    QTest::newRow("Down") << int(Qt::Key_Down) << none << int(LineDown);
    QTest::newRow("Up") << int(Qt::Key_Up) << none << int(LineUp);
    QTest::newRow("Home") << int(Qt::Key_Home) << none << int(ToTop);
    QTest::newRow("End") << int(Qt::Key_End) << none << int(ToBottom);
    QTest::newRow("Ctrl+plus") << int(Qt::Key_Plus) << Qt::KeyboardModifiers(Qt::ControlModifier) << int(ZoomIn);
    QTest::newRow("Ctrl+minus") << int(Qt::Key_Minus) << Qt::KeyboardModifiers(Qt::ControlModifier) << int(ZoomOut);
    QTest::newRow("Ctrl+0") << int(Qt::Key_0) << Qt::KeyboardModifiers(Qt::ControlModifier) << int(ZoomPage);
    QTest::newRow("Ctrl+F") << int(Qt::Key_F) << Qt::KeyboardModifiers(Qt::ControlModifier) << int(FindField);
}

// Right after the state button, without a click into the page, the keys work on the document.
void tst_MainForm::keysReachTheDocumentAtOnce()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, effect);
    showLongDocument();
    if (QTest::currentTestFailed())
        return;
    TdxPDFViewer* viewer = pdfViewer();
    PdfPageView* pages = viewer->pageView();
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus);
    QVERIFY2(focus == pages || viewer->isAncestorOf(focus), focus->metaObject()->className());
    QScrollBar* bar = pages->verticalScrollBar();
    // Half-way down, so that the keys upwards have somewhere to go.
    bar->setValue(bar->maximum() / 2);
    const int before = bar->value();
    const qreal zoom = pages->zoomFactor();

    QTest::keyClick(focus, Qt::Key(key), modifiers);

    switch (effect) {
    case PageDown: QCOMPARE(bar->value(), before + bar->pageStep()); break;
    case PageUp: QCOMPARE(bar->value(), before - bar->pageStep()); break;
    case LineDown: QCOMPARE(bar->value(), before + bar->singleStep()); break;
    case LineUp: QCOMPARE(bar->value(), before - bar->singleStep()); break;
    case ToTop: QCOMPARE(bar->value(), 0); break;
    case ToBottom: QCOMPARE(bar->value(), bar->maximum()); break;
    case ZoomIn: QVERIFY(pages->zoomFactor() > zoom); break;
    case ZoomOut: QVERIFY(pages->zoomFactor() < zoom); break;
    case ZoomPage: {
        QVERIFY(pages->zoomFactor() != zoom);
        const qreal keyed = pages->zoomFactor();
        pages->zoomToPageLevel();
        QCOMPARE(pages->zoomFactor(), keyed);
        break;
    }
    case FindField:
        QCOMPARE(QApplication::focusWidget(), viewer->findPanel()->searchField());
        break;
    }
}

void tst_MainForm::pageDownStepsAScreenAndLeavesTheRibbon()
{
    showLongDocument();
    if (QTest::currentTestFailed())
        return;
    TdxPDFViewer* viewer = pdfViewer();
    QScrollBar* bar = viewer->pageView()->verticalScrollBar();
    const int screen = viewer->pageView()->viewport()->height();
    QVERIFY(bar->maximum() > 3 * screen);
    const int ribbonTop = ribbonScrollBar(Qt::Vertical)->value();
    const int ribbonLeft = ribbonScrollBar(Qt::Horizontal)->value();
    for (int i = 1; i <= 3; ++i) {
        const int before = bar->value();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
        const int moved = bar->value() - before;
        QVERIFY2(moved > screen * 3 / 4 && moved <= screen, qPrintable(QString::number(moved)));
    }
    QCOMPARE(ribbonScrollBar(Qt::Vertical)->value(), ribbonTop);
    QCOMPARE(ribbonScrollBar(Qt::Horizontal)->value(), ribbonLeft);
}

// A click on the ribbon that shows nothing new leaves the keyboard with the document, and no part
// of the ribbon would take the focus from a click or the wheel either.
void tst_MainForm::ribbonTakesNoFocus()
{
    showLongDocument();
    if (QTest::currentTestFailed())
        return;
    TdxPDFViewer* viewer = pdfViewer();
    QCOMPARE(QApplication::focusWidget(), viewer->pageView());
    click(state(5)); // Hamburg is missing: the error box, and the viewer stays
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(QApplication::focusWidget(), viewer->pageView());
    auto* ribbon = m_form->findChild<TdxRibbon*>(u"dxRibbon"_qs);
    QWidget* groups = ribbon->findChild<QScrollArea*>()->viewport();
    QTest::mouseClick(groups, Qt::LeftButton, {}, QPoint(groups->width() - 5, groups->height() / 2));
    QCOMPARE(QApplication::focusWidget(), viewer->pageView());
    // The search field in the title bar is the one part meant to take the keyboard.
    QWidget* field = ribbon->TitleBarWidget();
    QVERIFY(field);
    for (QWidget* w : ribbon->findChildren<QWidget*>()) {
        if (w == field || field->isAncestorOf(w))
            continue;
        QVERIFY2(w->focusPolicy() == Qt::NoFocus, qPrintable(w->objectName() + u' ' + w->metaObject()->className()));
    }
}

void tst_MainForm::releasingGivesTheFocusToTheWindow()
{
    showLongDocument();
    if (QTest::currentTestFailed())
        return;
    TdxPDFViewer* viewer = pdfViewer();
    QCOMPARE(QApplication::focusWidget(), viewer->pageView());
    click(state(9));
    QVERIFY(!viewerShown());
    QCOMPARE(QApplication::focusWidget(), m_form.get());
    // Keys now go to the window, and the ribbon stays as it is.
    const int ribbonTop = ribbonScrollBar(Qt::Vertical)->value();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
    QCOMPARE(ribbonScrollBar(Qt::Vertical)->value(), ribbonTop);
}

// The viewer's own Open command: the pages have the keys once the file dialog is gone.
void tst_MainForm::openCommandGivesThePagesTheFocus()
{
    showLongDocument();
    if (QTest::currentTestFailed())
        return;
    TdxPDFViewer* viewer = pdfViewer();
    QLineEdit* field = viewer->findPanel()->searchField();
    field->setFocus();
    QCOMPARE(QApplication::focusWidget(), field);
    const QString path = docPath(u"bw1.pdf"_qs);
    bool shown = false;
    QObject waiting; // ends the polling with this test
    std::function<void()> answer = [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            QTimer::singleShot(20, &waiting, answer);
            return;
        }
        shown = true;
        dialog->selectFile(path);
        static_cast<QDialog*>(dialog)->accept();
    };
    QTimer::singleShot(0, &waiting, answer);
    viewer->findChild<QAction*>(u"OpenDocumentAction"_qs)->trigger();
    QVERIFY(shown);
    QCOMPARE(viewer->DocumentFileName(), path);
    // The window gets the keyboard back with the dialog gone, to the widget that it kept for it.
    QCOMPARE(m_form->focusWidget(), viewer->pageView());
    activate();
    QCOMPARE(QApplication::focusWidget(), viewer->pageView());
}

void tst_MainForm::nightReadingKeptForEveryDocument()
{
    writeSetting(u"Einstellungen", u"SeitenDunkel", 1);
    createForm();
    QVERIFY(showState(Bremen));
    TdxPDFViewer* bremen = pdfViewer();
    QVERIFY(bremen->NightReading());
    QVERIFY(showState(Hessen));
    TdxPDFViewer* hessen = pdfViewer();
    QVERIFY(hessen != bremen); // a viewer of its own, made after the start
    QVERIFY(hessen->NightReading());

    // Switched off in one viewer's command bar: off in all, and so kept.
    hessen->action(u"NightReadingAction"_qs)->trigger();
    for (TdxPDFViewer* viewer : m_form->findChildren<TdxPDFViewer*>())
        QVERIFY(!viewer->NightReading());
    QCOMPARE(AppDataLocalIni()->ReadInt(u"Einstellungen", u"SeitenDunkel", -1), 0);

    // On again in the settings dialog's group "Darstellung".
    bool saved = false;
    whenShown<TFormEinstellungen>([&saved](TFormEinstellungen* dialog) {
        QVERIFY(!dialog->cxCheckBoxSeitenDunkel->Checked());
        QTest::mouseClick(dialog->cxCheckBoxSeitenDunkel, Qt::LeftButton);
        saved = dialog->cxCheckBoxSeitenDunkel->Checked();
        dialog->cxBtnOK->click();
    });
    click(m_form->findChild<TdxBarLargeButton*>(u"MenuEinstellungen"_qs));
    QVERIFY(saved);
    QCOMPARE(AppDataLocalIni()->ReadInt(u"Einstellungen", u"SeitenDunkel", -1), 1);
    for (TdxPDFViewer* viewer : m_form->findChildren<TdxPDFViewer*>())
        QVERIFY(viewer->NightReading());
    QVERIFY(showState(Bremen));
    QVERIFY(pdfViewer()->NightReading());
}

void tst_MainForm::settingsCommandRereadsDisplayMode()
{
    writeSetting(u"StyleWindow", u"WindowMode", 0);
    writeSetting(u"StyleWindow", u"WindowHeight", 600);
    writeSetting(u"StyleWindow", u"WindowWidth", 700);
    createForm();
    const QSize before = m_form->frameGeometry().size();
    QCOMPARE(before, QSize(700, 600));

    writeSetting(u"Einstellungen", u"Aufruf", 1);
    AppDataLocalIni()->WriteString(u"Einstellungen", u"Pfad", u"/usr/local/bin/leser");
    writeSetting(u"StyleWindow", u"WindowMode", 2);
    writeSetting(u"StyleWindow", u"WindowWidth", 900);
    // Before the command the window keeps the mode it read at creation.
    click(state(0));
    QCOMPARE(m_shellCalls.size(), 0);
    QVERIFY(viewerShown());

    // The user leaves the settings dialog with "Abbrechen"; the command re-reads the mode anyway.
    bool dialogShown = false;
    pressWhenShown<TFormEinstellungen>(u"cxBtnClose"_qs, &dialogShown);
    click(m_form->findChild<TdxBarLargeButton*>(u"MenuEinstellungen"_qs));
    QVERIFY(dialogShown);
    click(state(2));
    QCOMPARE(m_messages.size(), 0);
    QCOMPARE(m_shellCalls.size(), 1);
    QCOMPARE(m_shellCalls[0].file, u"/usr/local/bin/leser"_qs);
    QCOMPARE(m_shellCalls[0].arguments, QStringList{docPath(u"bln1.pdf"_qs)});
    QCOMPARE(m_form->frameGeometry().size(), before);
    QCOMPARE(m_form->WindowState(), TWindowState::wsNormal);
}

void tst_MainForm::aboutCommandShowsAboutBox()
{
    createForm();
    bool dialogShown = false;
    pressWhenShown<TFormAbout>(u"cxBtnClose"_qs, &dialogShown);
    click(m_form->findChild<TdxBarLargeButton*>(u"MenuAbout"_qs));
    QVERIFY(dialogShown);
    // The command's scope has freed the dialog.
    const auto dialogs = QApplication::topLevelWidgets();
    QVERIFY(std::none_of(dialogs.begin(), dialogs.end(),
                         [](QWidget* w) { return qobject_cast<TFormAbout*>(w) != nullptr; }));
}

void tst_MainForm::windowSettings_data()
{
    QTest::addColumn<int>("mode"); // -1: no settings file
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("expectedState");
    QTest::addColumn<QSize>("expectedSize"); // invalid: not checked
    QTest::newRow("normal") << 0 << 640 << 780 << 0 << QSize(780, 640);
    QTest::newRow("normal below minimum") << 0 << 300 << 200 << 0 << QSize(500, 500);
    QTest::newRow("minimised") << 1 << 640 << 820 << 1 << QSize(958, 641);
    QTest::newRow("maximised") << 2 << 640 << 820 << 2 << QSize();
    QTest::newRow("no settings") << -1 << 0 << 0 << 2 << QSize();
    QTest::newRow("unknown mode keeps normal, reads size") << 7 << 555 << 666 << 0 << QSize(666, 555);
    // Larger than the screen: the screen's room, so title bar and ribbon stay in reach.
    QTest::newRow("larger than the screen") << 0 << 0x7fffffff << 0x7fffffff << 0 << QSize();
}

void tst_MainForm::windowSettings()
{
    QFETCH(int, mode);
    QFETCH(int, height);
    QFETCH(int, width);
    QFETCH(int, expectedState);
    QFETCH(QSize, expectedSize);
    if (mode >= 0) {
        writeSetting(u"StyleWindow", u"WindowMode", mode);
        writeSetting(u"StyleWindow", u"WindowHeight", height);
        writeSetting(u"StyleWindow", u"WindowWidth", width);
    }
    // Read at creation, before the window shows.
    m_form.reset(makeForm<TMainForm>());
    QCOMPARE(static_cast<int>(m_form->WindowState()), expectedState);
    if (expectedSize.isValid())
        QCOMPARE(m_form->size(), expectedSize);
    // Centred on the screen, also where a maximised window will restore to.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect normal = expectedState == 2 ? m_form->normalGeometry() : m_form->frameGeometry();
    QVERIFY(normal.isValid());
    if (expectedState == 0)
        QVERIFY2(screen.contains(normal), qPrintable(u"%1 x %2"_qs.arg(normal.width()).arg(normal.height())));
    QVERIFY(qAbs(normal.center().x() - screen.center().x()) <= 1);
    QVERIFY(qAbs(normal.center().y() - screen.center().y()) <= 1);
}

void tst_MainForm::closeWritesWindowSettings_data()
{
    QTest::addColumn<bool>("maximise");
    QTest::newRow("normal") << false;
    QTest::newRow("maximised") << true;
}

void tst_MainForm::closeWritesWindowSettings()
{
    QFETCH(bool, maximise);
    writeSetting(u"StyleWindow", u"WindowMode", 0);
    writeSetting(u"StyleWindow", u"WindowHeight", 620);
    writeSetting(u"StyleWindow", u"WindowWidth", 780);
    createForm();
    if (maximise) {
        m_form->showMaximized();
        // The window system answers with the new geometry through the event loop.
        QTRY_COMPARE(m_form->frameGeometry(), m_form->screen()->availableGeometry());
    }
    const QSize size = m_form->frameGeometry().size();
    click(m_form->findChild<TdxBarLargeButton*>(u"MenuProgrammEnde"_qs));
    QVERIFY(!m_form->isVisible());

    QFile file(QString::fromStdU16String(AppDataLocalIni()->FileName()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QVERIFY(text.contains(u"WindowMode=%1"_qs.arg(maximise ? 2 : 0)));
    QVERIFY(text.contains(u"WindowHeight=%1"_qs.arg(size.height())));
    QVERIFY(text.contains(u"WindowWidth=%1"_qs.arg(size.width())));
    if (!maximise)
        QCOMPARE(size, QSize(780, 620));
}

// A stored size larger than the screen is kept in the file until the user gives the window one.
void tst_MainForm::oversizedWindowKeepsStoredSize()
{
    writeSetting(u"StyleWindow", u"WindowMode", 0);
    writeSetting(u"StyleWindow", u"WindowHeight", 0x7fffffff);
    writeSetting(u"StyleWindow", u"WindowWidth", 0x7fffffff);
    const auto closeAndRead = [this](const QString& key) {
        click(m_form->findChild<TdxBarLargeButton*>(u"MenuProgrammEnde"_qs));
        return AppDataLocalIni()->ReadInt(u"StyleWindow", key.toStdU16String(), -1);
    };
    createForm();
    QVERIFY(m_form->screen()->availableGeometry().contains(m_form->frameGeometry()));
    QCOMPARE(closeAndRead(u"WindowWidth"_qs), 0x7fffffff);
    QCOMPARE(AppDataLocalIni()->ReadInt(u"StyleWindow", u"WindowHeight", -1), 0x7fffffff);

    createForm();
    m_form->resize(640, 520);
    QTRY_COMPARE(m_form->size(), QSize(640, 520));
    const QSize chosen = m_form->frameGeometry().size();
    QCOMPARE(closeAndRead(u"WindowWidth"_qs), chosen.width());
    QCOMPARE(AppDataLocalIni()->ReadInt(u"StyleWindow", u"WindowHeight", -1), chosen.height());
}

// Each state document opens where the reader left it, across state switches and a restart.
void tst_MainForm::statePlacesKept()
{
    createForm();
    // Each state shows in a viewer of its own: always the shown one.
    auto view = [this] { return pdfViewer()->pageView(); };
    auto wholePage = [&view] { return view()->viewport()->rect().contains(view()->pageRect(view()->currentPage())); };
    click(state(1)); // Bayern, to page 40, the whole page in view
    QCOMPARE(shownPage(), u"1"_qs);
    view()->goToPage(39);
    view()->zoomToPageLevel();
    QCOMPARE(shownPage(), u"40"_qs);
    click(state(2)); // Berlin opens at its start, as a document without a place always does
    QCOMPARE(pdfViewer()->DocumentFileName(), docPath(u"bln1.pdf"_qs));
    QCOMPARE(shownPage(), u"1"_qs);
    QCOMPARE(view()->zoomMode(), PdfPageView::ZoomMode::FitWidth);
    view()->setZoomFactor(1.5);
    view()->goToPage(6);
    QCOMPARE(shownPage(), u"7"_qs);

    click(state(1));
    QCOMPARE(pdfViewer()->DocumentFileName(), docPath(u"by1.pdf"_qs));
    QCOMPARE(shownPage(), u"40"_qs);
    QCOMPARE(view()->zoomMode(), PdfPageView::ZoomMode::PageLevel);
    QVERIFY(wholePage());
    // Released and pressed again: the same place.
    view()->verticalScrollBar()->setValue(view()->verticalScrollBar()->value() + 200);
    const int scrolled = view()->verticalScrollBar()->value();
    click(state(1));
    QVERIFY(!viewerShown());
    click(state(1));
    QCOMPARE(view()->verticalScrollBar()->value(), scrolled);
    view()->verticalScrollBar()->setValue(scrolled - 200);

    click(m_form->findChild<TdxBarLargeButton*>(u"MenuProgrammEnde"_qs));
    QFile file(QString::fromStdU16String(AppDataLocalIni()->FileName()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QVERIFY2(text.contains(u"[Leseposition]"_qs), qPrintable(text));
    QVERIFY2(text.contains(u"by1.pdf=1;p=39;"_qs) && text.contains(u"bln1.pdf=1;p=6;"_qs), qPrintable(text));
    QVERIFY2(text.contains(u"z=page"_qs) && text.contains(u"z=1.5000"_qs), qPrintable(text));

    // As after a restart: only the settings file knows the places.
    m_form.reset();
    createForm();
    click(state(2));
    QCOMPARE(shownPage(), u"7"_qs);
    QCOMPARE(view()->zoomMode(), PdfPageView::ZoomMode::Factor);
    QCOMPARE(view()->zoomFactor(), 1.5);
    click(state(1));
    QCOMPARE(shownPage(), u"40"_qs);
    QCOMPARE(view()->zoomMode(), PdfPageView::ZoomMode::PageLevel);
    QVERIFY(wholePage());
    QCOMPARE(m_messages.size(), 0);
}

// Whatever the settings file holds as places, every state opens without an error: at its start
// where the place cannot be read, at its last page where the document has no page of that number.
void tst_MainForm::unreadableStatePlaces()
{
    AppDataLocalIni()->WriteString(u"Leseposition", u"bw1.pdf", u"Quatsch");
    AppDataLocalIni()->WriteString(u"Leseposition", u"by1.pdf", u"7;p=40;z=page");
    AppDataLocalIni()->WriteString(u"Leseposition", u"bln1.pdf", u"1;p=-3;y=nan;x=;z=riesig;r=45;;=");
    AppDataLocalIni()->WriteString(u"Leseposition", u"th1.pdf", u"1;p=999;z=page");
    createForm();
    // Each state shows in a viewer of its own: always the shown one.
    auto view = [this] { return pdfViewer()->pageView(); };
    for (int tag : {0, 1, 2}) {
        click(state(tag));
        QVERIFY(viewerShown());
        QCOMPARE(shownPage(), u"1"_qs);
        QCOMPARE(view()->currentPage(), 0);
        QVERIFY(view()->pageRect(0).top() > 0); // the first page's top edge in view
        QCOMPARE(view()->zoomMode(), PdfPageView::ZoomMode::FitWidth);
    }
    click(state(15)); // Thüringen has one page
    QCOMPARE(shownPage(), u"1"_qs);
    QCOMPARE(view()->zoomMode(), PdfPageView::ZoomMode::PageLevel);
    QCOMPARE(m_messages.size(), 0);
}

void tst_MainForm::orderAndMailCommands()
{
    createForm();
    m_shellResults.assign({2, 2});
    click(m_form->findChild<TdxBarLargeButton*>(u"dxBarLargeButtonBestellschein"_qs));
    click(m_form->findChild<TdxBarLargeButton*>(u"dxBarLargeButtonMailVexloSoftware"_qs));
    QCOMPARE(m_shellCalls.size(), 2);
    QCOMPARE(m_shellCalls[0].file, OrderPageAddress());
    QVERIFY(m_shellCalls[0].file.startsWith(u"https://"_qs));
    QVERIFY(m_shellCalls[0].file.endsWith(u"/software_trelix_aktuell"_qs));
    QCOMPARE(m_shellCalls[1].file, u"mailto:"_qs + MakerMailAddress() + u"?subject=Kalvung-aktuell"_qs);
    QVERIFY(MakerMailAddress().contains(u'@'));
    // Failures of these two are ignored.
    QCOMPARE(m_messages.size(), 0);
}

void tst_MainForm::titleBar()
{
    // The title bar's texts are the pack's replaceable texts.
    for (const auto& [id, text] : {std::pair{u"dxSBAR_RIBBONFORM_MAXIMIZE", u"Maximieren"},
                                   {u"dxSBAR_RIBBONFORM_RESTOREDOWN", u"Verkleinern"},
                                   {u"dxSBAR_RIBBONFORM_SYSMENU_RESTORE", u"&Wiederherstellen"},
                                   {u"dxSBAR_RIBBONFORM_SYSMENU_MINIMIZE", u"Mi&nimieren"},
                                   {u"dxSBAR_RIBBONFORM_SYSMENU_MAXIMIZE", u"Ma&ximieren"},
                                   {u"dxSBAR_RIBBONFORM_SYSMENU_CLOSE", u"&Schließen"}})
        cxSetResourceString(QStringView(id), QString::fromUtf16(text));
    writeSetting(u"StyleWindow", u"WindowMode", 0);
    createForm();
    auto* title = m_form->findChild<QWidget*>(u"dxRibbonTitleBar"_qs);
    QVERIFY(title && title->isVisible());
    QTest::mouseDClick(title, Qt::LeftButton, {}, QPoint(title->width() / 2, title->height() / 2));
    QTRY_COMPARE(m_form->WindowState(), TWindowState::wsMaximized);
    auto* maximize = m_form->findChild<QAbstractButton*>(u"dxRibbonMaximizeButton"_qs);
    QTest::mouseClick(maximize, Qt::LeftButton);
    QTRY_COMPARE(m_form->WindowState(), TWindowState::wsNormal);
    // The window menu of the drawn title bar.
    QString entries;
    QTimer::singleShot(0, this, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* a : menu->actions()) {
            if (!a->isSeparator())
                entries += a->text() + (a->isEnabled() ? u"|"_qs : u"(aus)|"_qs);
        }
        menu->actions().at(2)->trigger(); // maximise
        menu->close();
    });
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(20, 10), title->mapToGlobal(QPoint(20, 10)));
    QApplication::sendEvent(title, &menuEvent);
    QCOMPARE(entries, u"&Wiederherstellen(aus)|Mi&nimieren|Ma&ximieren|&Schließen|"_qs);
    QTRY_COMPARE(m_form->WindowState(), TWindowState::wsMaximized);
    QCOMPARE(maximize->toolTip(), u"Verkleinern"_qs);
    m_form->showNormal();
    QTRY_COMPARE(m_form->WindowState(), TWindowState::wsNormal);
    QCOMPARE(maximize->toolTip(), u"Maximieren"_qs);

    // The close button closes as the command does, so the window settings are written.
    m_form->resize(700, 500);
    QTRY_COMPARE(m_form->size(), QSize(700, 500));
    QTest::mouseClick(m_form->findChild<QAbstractButton*>(u"dxRibbonCloseButton"_qs), Qt::LeftButton);
    QVERIFY(!m_form->isVisible());
    QCOMPARE(AppDataLocalIni()->ReadInt(u"StyleWindow", u"WindowMode", -1), 0);
    QCOMPARE(AppDataLocalIni()->ReadInt(u"StyleWindow", u"WindowWidth", -1), m_form->frameGeometry().width());
}

void tst_MainForm::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("request");
    QTest::addColumn<QString>("document"); // relative to the current folder, or absolute
    using R = TCommandLine::Request;
    const QString absolute = QDir::cleanPath(m_root.filePath(u"Eigene Dateien/Beispiel.pdf"_qs));
    QTest::newRow("nothing") << QStringList{} << int(R::Run) << QString();
    QTest::newRow("file") << QStringList{u"Beispiel.pdf"_qs} << int(R::Run) << u"Beispiel.pdf"_qs;
    QTest::newRow("folder and file") << QStringList{u"../Pläne/Bau plan.pdf"_qs} << int(R::Run) << u"../Pläne/Bau plan.pdf"_qs;
    QTest::newRow("absolute") << QStringList{absolute} << int(R::Run) << absolute;
    QTest::newRow("address") << QStringList{QUrl::fromLocalFile(absolute).toString()} << int(R::Run) << absolute;
    QTest::newRow("first file only") << QStringList{u"a.pdf"_qs, u"b.pdf"_qs} << int(R::Run) << u"a.pdf"_qs;
    QTest::newRow("unknown options passed over") << QStringList{u"--vollbild"_qs, u"-x"_qs, u"a.pdf"_qs} << int(R::Run) << u"a.pdf"_qs;
    QTest::newRow("after --") << QStringList{u"--"_qs, u"-datei.pdf"_qs} << int(R::Run) << u"-datei.pdf"_qs;
    QTest::newRow("--help") << QStringList{u"--help"_qs} << int(R::Help) << QString();
    QTest::newRow("-h") << QStringList{u"-h"_qs, u"a.pdf"_qs} << int(R::Help) << u"a.pdf"_qs;
    QTest::newRow("-?") << QStringList{u"-?"_qs} << int(R::Help) << QString();
    QTest::newRow("--version") << QStringList{u"--version"_qs} << int(R::Version) << QString();
    QTest::newRow("-v") << QStringList{u"-v"_qs} << int(R::Version) << QString();
    QTest::newRow("help before version") << QStringList{u"--version"_qs, u"--help"_qs} << int(R::Help) << QString();
    QTest::newRow("after an unknown option") << QStringList{u"--gibtsnicht"_qs, u"--version"_qs} << int(R::Version) << QString();
}

void tst_MainForm::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, request);
    QFETCH(QString, document);
    const TCommandLine line = ParseCommandLine(QStringList{u"/usr/bin/kalvung-aktuell"_qs} + arguments);
    QCOMPARE(int(line.request), request);
    QCOMPARE(line.document, document.isEmpty() ? QString() : QDir::cleanPath(QDir::current().absoluteFilePath(document)));
    QCOMPARE(line.programName, u"kalvung-aktuell"_qs);
    QVERIFY(CommandLineHelpText(line.programName).startsWith(u"Aufruf: kalvung-aktuell [Optionen] [Datei]\n"_qs));
}

// The real program, without any window system: it prints and ends before one is needed.
void tst_MainForm::programAnswersHelpAndVersion_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("expected");
    QTest::newRow("--help") << u"--help"_qs << CommandLineHelpText(u"Kalvung-aktuell"_qs);
    QTest::newRow("-h") << u"-h"_qs << CommandLineHelpText(u"Kalvung-aktuell"_qs);
    QTest::newRow("--version") << u"--version"_qs << CommandLineVersionText();
    QTest::newRow("-v with a file") << u"-v"_qs << CommandLineVersionText();
}

void tst_MainForm::programAnswersHelpAndVersion()
{
    QFETCH(QString, option);
    QFETCH(QString, expected);
    QVERIFY(CommandLineVersionText().startsWith(u"Kalvung-aktuell, Version "_qs));
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    env.insert(u"XDG_CONFIG_HOME"_qs, m_config.filePath(u"aufruf"_qs));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(VEXLO_PROGRAM), {option, outsidePath(u"Beispiel.pdf"_qs)});
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(program.readAllStandardOutput()), expected);
    QCOMPARE(program.readAllStandardError(), QByteArray());
    // Nothing was started that would write the settings.
    QVERIFY(!QFileInfo::exists(m_config.filePath(u"aufruf"_qs)));
}

// A file from outside is shown in the viewer pane in every display mode; the state that was down
// goes up, unless the file is a state's own document, whose button goes down.
void tst_MainForm::outsideDocument_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("downState");
    QTest::addColumn<QString>("title");
    for (int mode : {0, 1, 2}) {
        const QByteArray m = " (Anzeige " + QByteArray::number(mode) + ')';
        QTest::newRow("titled" + m) << mode << outsidePath(u"Musterland.pdf"_qs) << outsidePath(u"Musterland.pdf"_qs)
                                    << -1 << u"Bauordnung Musterland – Kalvung-aktuell"_qs;
        QTest::newRow("untitled" + m) << mode << outsidePath(u"Beispiel.pdf"_qs) << outsidePath(u"Beispiel.pdf"_qs)
                                      << -1 << u"Beispiel.pdf – Kalvung-aktuell"_qs;
        QTest::newRow("state's file name" + m) << mode << outsidePath(u"by1.pdf"_qs) << outsidePath(u"by1.pdf"_qs) << -1
                                               << u"by1.pdf – Kalvung-aktuell"_qs;
        QTest::newRow("state document" + m) << mode << docPath(u"by1.pdf"_qs) << docPath(u"by1.pdf"_qs) << 1
                                            << u"Bayern – Kalvung-aktuell"_qs;
        QTest::newRow("state document by a link" + m) << mode << outsidePath(u"Bayern.pdf"_qs) << docPath(u"by1.pdf"_qs)
                                                      << 1 << u"Bayern – Kalvung-aktuell"_qs;
        QTest::newRow("state document through .." + m)
            << mode << m_programFolder + u"Gesetze/../Gesetze/th1.pdf"_qs << docPath(u"th1.pdf"_qs) << 15
            << u"Thüringen – Kalvung-aktuell"_qs;
    }
}

void tst_MainForm::outsideDocument()
{
    QFETCH(int, mode);
    QFETCH(QString, file);
    QFETCH(QString, shown);
    QFETCH(int, downState);
    QFETCH(QString, title);
    writeSetting(u"Einstellungen", u"Aufruf", mode);
    createForm();
    click(state(2)); // Berlin, shown in its display mode
    m_shellCalls.clear();
    m_form->OpenDocumentFile(file);
    QVERIFY(opened());
    QVERIFY(viewerShown());
    QVERIFY(!backgroundShown());
    QVERIFY(pdfViewer()->IsDocumentLoaded());
    QCOMPARE(pdfViewer()->DocumentFileName(), shown);
    for (int tag = 0; tag < StateCount; ++tag)
        QCOMPARE(state(tag)->Down(), tag == downState);
    QCOMPARE(caption(), title);
    QVERIFY(m_shellCalls.isEmpty());
    QCOMPARE(m_messages.size(), 0);
    if (downState >= 0) {
        // The button is down as after a click: a click on it releases it.
        click(state(downState));
        QVERIFY(backgroundShown());
        QCOMPARE(caption(), u"Kalvung-aktuell"_qs);
    }
    // Only a state's document keeps its place in the settings; a file of the same name elsewhere
    // must not take it.
    m_form->Close();
    const QString key = QFileInfo(shown).fileName();
    QCOMPARE(AppDataLocalIni()->ReadString(u"Leseposition", key.toStdU16String(), u"").empty(), downState < 0);
}

void tst_MainForm::outsideDocumentProblems_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message"); // empty: the viewer's own, whatever it says
    QTest::addColumn<bool>("viewer");     // the viewer pane is shown, empty
    const QString missing = outsidePath(u"fehlt.pdf"_qs);
    const QString folder = outsidePath(QString()).chopped(1);
    QTest::newRow("missing") << missing << u"Die Datei \"%1\" ist nicht vorhanden."_qs.arg(missing) << false;
    QTest::newRow("missing state document") << docPath(u"hh1.pdf"_qs)
                                            << u"Die Datei \"%1\" ist nicht vorhanden."_qs.arg(docPath(u"hh1.pdf"_qs)) << false;
    QTest::newRow("folder") << folder << u"Die Datei \"%1\" ist keine PDF-Datei."_qs.arg(folder) << true;
    QTest::newRow("unreadable") << outsidePath(u"Gesperrt.pdf"_qs)
                                << u"Die Datei \"%1\" kann nicht gelesen werden."_qs.arg(outsidePath(u"Gesperrt.pdf"_qs)) << true;
    QTest::newRow("no PDF") << outsidePath(u"Notiz.pdf"_qs) << QString() << true;
}

void tst_MainForm::outsideDocumentProblems()
{
    QFETCH(QString, file);
    QFETCH(QString, message);
    QFETCH(bool, viewer);
    if (file.endsWith(u"Gesperrt.pdf"_qs)) {
        QFile locked(file);
        QVERIFY(locked.open(QIODevice::WriteOnly));
        locked.write(tinyPdf("Gesperrt"));
        locked.close();
        QVERIFY(locked.setPermissions(QFileDevice::WriteOwner));
        if (QFile probe(file); probe.open(QIODevice::ReadOnly))
            QSKIP("this user reads every file");
    }
    createForm();
    m_form->OpenDocumentFile(file);
    QVERIFY(opened());
    QTRY_COMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages[0].caption, ApplicationTitle());
    if (message.isEmpty())
        QVERIFY(!m_messages[0].text.isEmpty());
    else
        QCOMPARE(m_messages[0].text, message);
    QCOMPARE(viewerShown(), viewer);
    QCOMPARE(backgroundShown(), !viewer);
    QCOMPARE(caption(), u"Kalvung-aktuell"_qs);
    for (int tag = 0; tag < StateCount; ++tag)
        QVERIFY(!state(tag)->Down());
    // The program goes on as before.
    click(state(1));
    QVERIFY(pdfViewer()->IsDocumentLoaded());
    QCOMPARE(pdfViewer()->DocumentFileName(), docPath(u"by1.pdf"_qs));
    QCOMPARE(caption(), u"Bayern – Kalvung-aktuell"_qs);
}

void tst_MainForm::droppedFileShown()
{
    writeSetting(u"Einstellungen", u"Aufruf", 0); // another program: a drop shows in the pane all the same
    createForm();
    // A drop over the pages goes up to the first widget that takes drops: the window.
    TdxPDFViewer* viewer = pdfViewer();
    for (QWidget* w = viewer->pageView()->viewport(); w && w != m_form.get(); w = w->parentWidget())
        QVERIFY2(!w->acceptDrops(), qPrintable(w->objectName()));
    QVERIFY(m_form->acceptDrops());

    QMimeData web;
    web.setUrls({QUrl(u"https://www.example.org/bauordnung.pdf"_qs)});
    QDragEnterEvent refused(QPoint(200, 300), Qt::CopyAction, &web, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_form.get(), &refused);
    QVERIFY(!refused.isAccepted());

    QMimeData files;
    files.setUrls({QUrl(u"https://www.example.org/a.pdf"_qs), QUrl::fromLocalFile(outsidePath(u"Musterland.pdf"_qs)),
                   QUrl::fromLocalFile(outsidePath(u"Beispiel.pdf"_qs))});
    QDragEnterEvent enter(QPoint(200, 300), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_form.get(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(200, 300), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_form.get(), &drop);
    QVERIFY(drop.isAccepted());
    QTRY_COMPARE(pdfViewer()->DocumentFileName(), outsidePath(u"Musterland.pdf"_qs));
    QVERIFY(opened());
    QVERIFY(viewerShown());
    QCOMPARE(caption(), u"Bauordnung Musterland – Kalvung-aktuell"_qs);
    QVERIFY(m_shellCalls.isEmpty());
    QCOMPARE(m_messages.size(), 0);
}

// Ctrl+Q from the pages and from the background: closed as "Beenden" closes, the settings written.
void tst_MainForm::quitKeyClosesAsBeenden()
{
    for (const bool withDocument : {false, true}) {
        init();
        writeSetting(u"StyleWindow", u"WindowMode", 0);
        createForm();
        activate();
        if (withDocument)
            click(state(1));
        m_form->resize(720, 540);
        QTRY_COMPARE(m_form->size(), QSize(720, 540));
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        QTest::keyClick(focus, Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!m_form->isVisible());
        QCOMPARE(AppDataLocalIni()->ReadInt(u"StyleWindow", u"WindowMode", -1), 0);
        QCOMPARE(AppDataLocalIni()->ReadInt(u"StyleWindow", u"WindowWidth", -1), m_form->frameGeometry().width());
        QCOMPARE(AppDataLocalIni()->ReadInt(u"StyleWindow", u"WindowHeight", -1), m_form->frameGeometry().height());
        QCOMPARE(AppDataLocalIni()->ReadString(u"Leseposition", u"by1.pdf", u"").empty(), !withDocument);
        cleanup();
    }
}

void tst_MainForm::fullScreenKeys_data()
{
    QTest::addColumn<int>("windowMode");
    QTest::newRow("normal") << 0;
    QTest::newRow("maximised") << 2;
}

void tst_MainForm::fullScreenKeys()
{
    QFETCH(int, windowMode);
    writeSetting(u"StyleWindow", u"WindowMode", windowMode);
    createForm();
    activate();
    click(state(1));
    const Qt::WindowStates before = m_form->windowState();
    QCOMPARE(before.testFlag(Qt::WindowMaximized), windowMode == 2);
    auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };

    press(Qt::Key_F11);
    QTRY_VERIFY(m_form->isFullScreen());
    press(Qt::Key_F11);
    QTRY_COMPARE(m_form->windowState(), before);

    // Esc leaves full screen, from the pages, where it has no other use; outside full screen it
    // changes nothing.
    press(Qt::Key_F11);
    QTRY_VERIFY(m_form->isFullScreen());
    QCOMPARE(QApplication::focusWidget(), pdfViewer()->pageView());
    press(Qt::Key_Escape);
    QTRY_COMPARE(m_form->windowState(), before);
    press(Qt::Key_Escape);
    QTest::qWait(50);
    QCOMPARE(m_form->windowState(), before);

    // Where Esc has a use of its own, it keeps it: in the search field it closes the results.
    press(Qt::Key_F11);
    QTRY_VERIFY(m_form->isFullScreen());
    auto* field = m_form->findChild<QLineEdit*>(u"edtSucheAlle"_qs);
    field->setFocus(Qt::ShortcutFocusReason);
    QTRY_VERIFY(field->hasFocus());
    QTest::keyClick(field, Qt::Key_Escape);
    QTest::qWait(50);
    QVERIFY(m_form->isFullScreen());
    press(Qt::Key_F11);
    QTRY_COMPARE(m_form->windowState(), before);
}

namespace {
// Counts the paints of a widget.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget* widget) : QObject(widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

// The title the ribbon draws names the document in view, and only while it is in view.
void tst_MainForm::titleNamesTheDocument()
{
    createForm();
    QCOMPARE(caption(), u"Kalvung-aktuell"_qs);
    auto* titleBar = m_form->findChild<QWidget*>(u"dxRibbonTitleBar"_qs);
    QVERIFY(titleBar && titleBar->isVisible());
    auto* paints = new PaintCounter(titleBar);
    QTest::qWait(50);
    const int before = paints->count;
    click(state(1));
    QCOMPARE(caption(), u"Bayern – Kalvung-aktuell"_qs);
    QTRY_VERIFY(paints->count > before); // drawn anew with the new caption
    click(state(14)); // Schleswig-Holstein's document cannot be read: nothing in view
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(caption(), u"Kalvung-aktuell"_qs);
    click(state(15));
    QCOMPARE(caption(), u"Thüringen – Kalvung-aktuell"_qs);
    click(state(1)); // held: shown at once
    QCOMPARE(caption(), u"Bayern – Kalvung-aktuell"_qs);
    // The viewer's own open command: the title follows the document it loads.
    pdfViewer()->LoadFromFile(outsidePath(u"Musterland.pdf"_qs));
    QTRY_COMPARE(caption(), u"Bauordnung Musterland – Kalvung-aktuell"_qs);
    click(state(1)); // down: released
    QVERIFY(backgroundShown());
    QCOMPARE(caption(), u"Kalvung-aktuell"_qs);

    // Shown by another program, the document is not in this window.
    cleanup();
    init();
    writeSetting(u"Einstellungen", u"Aufruf", 0);
    createForm();
    click(state(1));
    QCOMPARE(m_shellCalls.size(), 1);
    QCOMPARE(caption(), u"Kalvung-aktuell"_qs);
}

// A window too narrow even for the folded groups (here with a large button font) scrolls them.
void tst_MainForm::narrowWindowScrollsTheRibbon()
{
    writeSetting(u"StyleWindow", u"WindowMode", 0);
    writeSetting(u"StyleWindow", u"WindowHeight", 500);
    writeSetting(u"StyleWindow", u"WindowWidth", 500);
    createForm();
    // The window keeps its minimum of 500, however wide the groups are.
    QCOMPARE(m_form->frameGeometry().size(), QSize(500, 500));
    m_form->findChild<TdxBarManager*>(u"dxBarManager1"_qs)->Font()->SetHeight(-40);
    auto* ribbon = m_form->findChild<TdxRibbon*>(u"dxRibbon"_qs);
    auto* programm = m_form->findChild<TdxBar*>(u"BarProgramm"_qs);
    QCOMPARE(ribbon->GroupLevel(programm), TdxRibbon::glCollapsed);
    QToolButton* last = ribbon->GroupDropDown(programm);
    auto* left = m_form->findChild<QAbstractButton*>(u"dxRibbonScrollLeft"_qs);
    auto* right = m_form->findChild<QAbstractButton*>(u"dxRibbonScrollRight"_qs);
    auto visibleInRibbon = [&](QWidget* w) { // from side to side; so large a font is higher than the ribbon
        const QRect r(w->mapTo(ribbon, QPoint(0, 0)), w->size());
        return w->isVisible() && r.left() >= 0 && r.right() < ribbon->width();
    };
    QTRY_VERIFY(right->isVisible());
    QVERIFY(!visibleInRibbon(last));
    QVERIFY(!left->isVisible());
    for (int i = 0; i < 100 && right->isVisible(); ++i)
        QTest::mouseClick(right, Qt::LeftButton);
    QVERIFY(!right->isVisible());
    QVERIFY(left->isVisible());
    QVERIFY(visibleInRibbon(last));
}

QWidget* tst_MainForm::keyTarget() const
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup;
    return QApplication::focusWidget() ? QApplication::focusWidget() : m_form.get();
}

void tst_MainForm::play(const QString& script)
{
    for (const QString& step : script.split(u' ', Qt::SkipEmptyParts)) {
        if (step == u"alt"_qs) {
            QTest::keyPress(keyTarget(), Qt::Key_Alt);
            QTest::keyRelease(keyTarget(), Qt::Key_Alt, Qt::AltModifier);
        } else if (step == u"f10"_qs) {
            QTest::keyClick(keyTarget(), Qt::Key_F10);
        } else if (step == u"esc"_qs) {
            QTest::keyClick(keyTarget(), Qt::Key_Escape);
        } else if (step == u"click"_qs) {
            auto* panel = m_form->findChild<TPanel*>(u"PanelHintergrund"_qs);
            QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(panel->width() - 10, panel->height() - 10));
        } else if (step == u"focus"_qs) {
            QWidget* field = ribbon()->TitleBarWidget();
            QWidget* other = QApplication::focusWidget() == field ? static_cast<QWidget*>(m_form.get()) : field;
            other->setFocus(Qt::MouseFocusReason);
            QCOMPARE(QApplication::focusWidget(), other);
        } else {
            for (const QChar c : step)
                QTest::keyClick(keyTarget(), Qt::Key(Qt::Key_A + (c.toUpper().unicode() - u'A')));
        }
    }
}

QString tst_MainForm::shownKeyTips() const
{
    // The menus of folded groups are the form's children too.
    QStringList tips;
    for (QWidget* tip : m_form->findChildren<QWidget*>(u"dxRibbonKeyTip"_qs)) {
        if (tip->isVisible())
            tips.append(tip->property("keyTip").toString());
    }
    tips.sort();
    return tips.join(u' ');
}

void tst_MainForm::everyCommandReachableAtEachWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("statesLevel"); // of the group of the sixteen states
    QTest::addColumn<int>("stateClicks"); // at most, for the states and "Beenden"
    QTest::newRow("1920") << 1920 << int(TdxRibbon::glLarge) << 1;
    QTest::newRow("1240") << 1240 << int(TdxRibbon::glLarge) << 1;
    // Where the large buttons used to cut off "Beenden", and to hide the last states.
    QTest::newRow("1200") << 1200 << int(TdxRibbon::glMedium) << 1;
    QTest::newRow("1024") << 1024 << int(TdxRibbon::glMedium) << 1;
    QTest::newRow("960") << 960 << int(TdxRibbon::glMedium) << 1;
    QTest::newRow("800") << 800 << int(TdxRibbon::glSmall) << 2;
}

// At each width every command is in view, or inside a group's drop-down that is: one click, or
// two with the drop-down (a tab to choose first counts as one more).
void tst_MainForm::everyCommandReachableAtEachWidth()
{
    QFETCH(int, width);
    QFETCH(int, statesLevel);
    QFETCH(int, stateClicks);
    writeSetting(u"StyleWindow", u"WindowMode", 0);
    createForm();
    m_form->resize(width, 700);
    QTRY_COMPARE(m_form->width(), width);
    TdxRibbon* r = ribbon();
    QTRY_COMPARE(int(r->GroupLevel(m_form->findChild<TdxBar*>(u"BarLaender"_qs))), statesLevel);
    auto inView = [&](QWidget* w) {
        const QRect rect(w->mapTo(r, QPoint(0, 0)), w->size());
        return w->isVisible() && r->rect().contains(rect);
    };
    QStringList report;
    for (int t = 0; t < r->TabCount(); ++t) {
        r->SetActiveTabIndex(t);
        QCoreApplication::processEvents();
        for (TdxBar* bar : r->Tab(t)->Groups()) {
            for (QObject* item : bar->Items()) {
                auto* action = qobject_cast<QAction*>(item);
                if (!action)
                    continue;
                int clicks = 99;
                if (inView(r->ButtonFor(action)))
                    clicks = 1;
                else if (QToolButton* dropDown = r->GroupDropDown(bar); inView(dropDown) && dropDown->menu()->actions().contains(action))
                    clicks = 2;
                clicks += t == 0 ? 0 : 1; // the states' tab is the one shown at start
                const bool state = qobject_cast<TdxBarLargeButton*>(action)->GroupIndex() == 1 || action->objectName() == u"MenuProgrammEnde"_qs;
                if (clicks > (state ? stateClicks : 2))
                    report.append(action->objectName() + u'=' + QString::number(clicks));
            }
        }
    }
    QVERIFY2(report.isEmpty(), qPrintable(report.join(u", "_qs)));
    // And a state at the right end answers a click where it is shown.
    r->SetActiveTabIndex(0);
    QToolButton* last = r->ButtonFor(state(15));
    QTest::mouseClick(last, Qt::LeftButton);
    QVERIFY(state(15)->Down());
}

// So narrow (a large font in the smallest window) that the groups fold: the drop-down shows the
// group's commands, and they run from its menu, by mouse and by key tips.
void tst_MainForm::foldedGroupRunsItsCommands()
{
    writeSetting(u"StyleWindow", u"WindowMode", 0);
    writeSetting(u"StyleWindow", u"WindowWidth", 500);
    createForm();
    activate();
    m_form->findChild<TdxBarManager*>(u"dxBarManager1"_qs)->Font()->SetHeight(-26);
    TdxRibbon* r = ribbon();
    auto* laender = m_form->findChild<TdxBar*>(u"BarLaender"_qs);
    QTRY_COMPARE(r->GroupLevel(laender), TdxRibbon::glCollapsed);
    QToolButton* dropDown = r->GroupDropDown(laender);
    QVERIFY(dropDown->isVisible());
    QVERIFY(!r->ButtonFor(state(1))->isVisible());
    QCOMPARE(dropDown->text(), u"Landeskalvungen"_qs);
    QCOMPARE(dropDown->menu()->actions().size(), 16);
    QString shown;
    QTimer::singleShot(0, this, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* a : menu->actions())
            shown += a->text() + u'|';
        menu->close();
        state(1)->trigger();
    });
    QTest::mouseClick(dropDown, Qt::LeftButton);
    QVERIFY(opened());
    QVERIFY(shown.startsWith(u"Baden-Württemberg|Bayern|Berlin|"_qs));
    QVERIFY(state(1)->Down());
    QCOMPARE(pdfViewer()->DocumentFileName(), docPath(u"by1.pdf"_qs));

    // Key tips: the folded group's letter opens its menu with the states' tips, Esc closes it.
    const QString groupTip = r->KeyTipFor(laender);
    QVERIFY(!groupTip.isEmpty());
    play(u"alt "_qs + groupTip);
    QCOMPARE(r->KeyTipLevel(), TdxRibbon::ktMenu);
    QTRY_VERIFY(QApplication::activePopupWidget() == dropDown->menu());
    QVERIFY2(shownKeyTips().contains(u"BE BW BY"_qs), qPrintable(shownKeyTips()));
    play(u"esc"_qs);
    QCOMPARE(r->KeyTipLevel(), TdxRibbon::ktCommands);
    QTRY_VERIFY(!dropDown->menu()->isVisible());
    play(groupTip + u" BE"_qs);
    QVERIFY(opened());
    QCOMPARE(r->KeyTipLevel(), TdxRibbon::ktNone);
    QVERIFY(state(2)->Down());
    QCOMPARE(pdfViewer()->DocumentFileName(), docPath(u"bln1.pdf"_qs));
    QVERIFY(!dropDown->menu()->isVisible());
    // With the tips in the menu, a click on one of its commands runs it all the same.
    play(u"alt "_qs + groupTip);
    QTRY_VERIFY(dropDown->menu()->isVisible());
    QMenu* menu = dropDown->menu();
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(state(15)).center());
    QVERIFY(opened());
    QVERIFY(state(15)->Down());
    QTRY_COMPARE(r->KeyTipLevel(), TdxRibbon::ktNone);
    QCOMPARE(shownKeyTips(), QString());
}

void tst_MainForm::keyTips_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("level");   // TKeyTipLevel afterwards
    QTest::addColumn<int>("down");    // the state down afterwards, -1: none
    QTest::addColumn<int>("tab");     // the active tab afterwards
    QTest::addColumn<QString>("tips"); // the tips in view afterwards; "*": not checked
    const QString states = u"BB BE BW BY HB HE HH MV NI NW RP SH SL SN ST TH"_qs;
    QTest::newRow("Alt B Y: Bayern") << u"alt B Y"_qs << 0 << 1 << 0 << QString();
    QTest::newRow("F10 B Y: Bayern") << u"f10 B Y"_qs << 0 << 1 << 0 << QString();
    QTest::newRow("Alt L N W: the tab, then the state") << u"alt L N W"_qs << 0 << 9 << 0 << QString();
    QTest::newRow("Alt: tabs and the states") << u"alt"_qs << 1 << -1 << 0 << (u"D E L "_qs + states);
    QTest::newRow("Alt B: the tips going on with B") << u"alt B"_qs << 1 << -1 << 0 << u"BB BE BW BY"_qs;
    QTest::newRow("Alt B Q: a letter leading nowhere") << u"alt B Q"_qs << 1 << -1 << 0 << u"BB BE BW BY"_qs;
    QTest::newRow("Alt Esc leaves") << u"alt esc"_qs << 0 << -1 << 0 << QString();
    QTest::newRow("Alt Alt leaves") << u"alt alt"_qs << 0 << -1 << 0 << QString();
    QTest::newRow("Alt L: the tab's commands") << u"alt L"_qs << 2 << -1 << 0 << (u"D "_qs + states);
    QTest::newRow("Alt L Esc: back to the tabs") << u"alt L esc"_qs << 1 << -1 << 0 << (u"D E L "_qs + states);
    QTest::newRow("Alt L Esc Esc leaves") << u"alt L esc esc"_qs << 0 << -1 << 0 << QString();
    QTest::newRow("Alt E: the other tab") << u"alt E"_qs << 2 << -1 << 1 << u"B I M Ü"_qs;
    QTest::newRow("Alt E Esc Esc: out, on that tab") << u"alt E esc esc"_qs << 0 << -1 << 1 << QString();
    QTest::newRow("a click leaves") << u"alt click"_qs << 0 << -1 << 0 << QString();
    QTest::newRow("another focus leaves") << u"alt focus"_qs << 0 << -1 << 0 << QString();
    QTest::newRow("F10 F10 leaves") << u"f10 f10"_qs << 0 << -1 << 0 << QString();
}

void tst_MainForm::keyTips()
{
    QFETCH(QString, script);
    QFETCH(int, level);
    QFETCH(int, down);
    QFETCH(int, tab);
    QFETCH(QString, tips);
    createForm();
    activate();
    play(script);
    QVERIFY(opened());
    TdxRibbon* r = ribbon();
    QCOMPARE(int(r->KeyTipLevel()), level);
    QCOMPARE(r->ActiveTabIndex(), tab);
    for (int tag = 0; tag < StateCount; ++tag)
        QCOMPARE(state(tag)->Down(), tag == down);
    if (down >= 0) {
        QVERIFY(viewerShown());
        QCOMPARE(pdfViewer()->DocumentFileName(), docPath(*StateFileName(down)));
        // The page has the keys, as after a click.
        QCOMPARE(QApplication::focusWidget(), pdfViewer()->pageView());
    }
    QStringList expected = tips.split(u' ', Qt::SkipEmptyParts);
    expected.sort();
    QCOMPARE(shownKeyTips(), expected.join(u' '));
}

// Alt with another key is that key's shortcut (here going back to the state read before), and no
// key tip shows when Alt goes up.
void tst_MainForm::altWithAnotherKeyIsItsShortcut()
{
    createForm();
    activate();
    QVERIFY(showState(Bremen));
    QVERIFY(showState(Hessen));
    QTest::mouseClick(pdfViewer()->pageView()->viewport(), Qt::LeftButton);
    QWidget* pages = QApplication::focusWidget();
    QTest::keyPress(pages, Qt::Key_Alt);
    QTest::keyClick(pages, Qt::Key_Left, Qt::AltModifier);
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Alt, Qt::AltModifier);
    QVERIFY(opened());
    QTRY_COMPARE(pdfViewer()->DocumentFileName(), docPath(*StateFileName(Bremen)));
    QCOMPARE(ribbon()->KeyTipLevel(), TdxRibbon::ktNone);
    QCOMPARE(shownKeyTips(), QString());
}

void tst_MainForm::altGrTypesInTheSearchField_data()
{
    QTest::addColumn<QList<int>>("held"); // the keys held down while '@' is typed
    QTest::addColumn<int>("modifiers");
    QTest::newRow("AltGr") << QList<int>{Qt::Key_AltGr} << int(Qt::GroupSwitchModifier);
    QTest::newRow("Ctrl+Alt, as AltGr comes on some systems") << QList<int>{Qt::Key_Control, Qt::Key_Alt}
                                                            << int(Qt::ControlModifier | Qt::AltModifier);
}

// German keyboards type @, €, { and the like with AltGr: the character reaches the field, and no
// key tip shows, neither then nor when the keys go up.
void tst_MainForm::altGrTypesInTheSearchField()
{
    QFETCH(QList<int>, held);
    QFETCH(int, modifiers);
    createForm();
    activate();
    auto* field = qobject_cast<QLineEdit*>(ribbon()->TitleBarWidget());
    field->setFocus();
    QCOMPARE(QApplication::focusWidget(), field);
    auto send = [field](QEvent::Type type, int key, Qt::KeyboardModifiers mods, const QString& text = {}) {
        // As the window system sends them: the override first, the press when no shortcut took it.
        if (type == QEvent::KeyPress) {
            QKeyEvent override(QEvent::ShortcutOverride, key, mods, text);
            QApplication::sendEvent(field, &override);
        }
        QKeyEvent event(type, key, mods, text);
        QApplication::sendEvent(field, &event);
    };
    Qt::KeyboardModifiers down;
    for (int key : std::as_const(held)) {
        down |= key == Qt::Key_Control ? Qt::ControlModifier : key == Qt::Key_Alt ? Qt::AltModifier : Qt::GroupSwitchModifier;
        send(QEvent::KeyPress, key, down);
    }
    send(QEvent::KeyPress, Qt::Key_At, Qt::KeyboardModifiers(modifiers), u"@"_qs);
    send(QEvent::KeyRelease, Qt::Key_At, Qt::KeyboardModifiers(modifiers), u"@"_qs);
    for (auto key = held.crbegin(); key != held.crend(); ++key)
        send(QEvent::KeyRelease, *key, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(ribbon()->KeyTipLevel(), TdxRibbon::ktNone);
    QCOMPARE(shownKeyTips(), QString());
    if (held.size() == 1)
        QCOMPARE(field->text(), u"@"_qs);
    QCOMPARE(QApplication::focusWidget(), field);
}

// F6 brings the keyboard to the ribbon; Tab and the arrow keys go through the tabs and buttons,
// Space presses the state in focus, Esc gives the keyboard back; F6 goes on round.
void tst_MainForm::ribbonByKeyboard()
{
    createForm();
    activate();
    QVERIFY(showState(NordrheinWestfalen));
    TdxRibbon* r = ribbon();
    QWidget* pages = pdfViewer()->pageView();
    QCOMPARE(QApplication::focusWidget(), pages);
    auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    };
    press(Qt::Key_F6);
    QVERIFY(r->HasKeyboardFocus());
    QCOMPARE(QApplication::focusWidget(), r->TabButton(0));
    press(Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), r->ButtonFor(state(0)));
    press(Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget(), r->ButtonFor(state(1)));
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), r->ButtonFor(state(2)));
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), r->ButtonFor(state(1)));
    press(Qt::Key_Left);
    press(Qt::Key_Left); // from the first button round to the last one of the tab
    QCOMPARE(QApplication::focusWidget(), r->ButtonFor(m_form->findChild<TdxBarLargeButton*>(u"MenuProgrammEnde"_qs)));
    press(Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), r->ButtonFor(state(15)));
    // Esc: back to the pages, and the ribbon takes no focus any more.
    press(Qt::Key_Escape);
    QCOMPARE(QApplication::focusWidget(), pages);
    QVERIFY(!r->HasKeyboardFocus());
    QCOMPARE(r->ButtonFor(state(1))->focusPolicy(), Qt::NoFocus);

    // Along the tabs: the tab in focus is the one shown.
    press(Qt::Key_F6);
    press(Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget(), r->TabButton(1));
    QCOMPARE(r->ActiveTabIndex(), 1);
    press(Qt::Key_Left);
    QCOMPARE(r->ActiveTabIndex(), 0);
    // Space presses the state in focus, as a click would; the keyboard goes to its pages.
    press(Qt::Key_Down);
    press(Qt::Key_Right);
    press(Qt::Key_Space);
    QVERIFY(opened());
    QVERIFY(state(1)->Down());
    QCOMPARE(pdfViewer()->DocumentFileName(), docPath(u"by1.pdf"_qs));
    QTRY_COMPARE(QApplication::focusWidget(), pdfViewer()->pageView());
    QVERIFY(!r->HasKeyboardFocus());

    // F6 goes round: ribbon, search field, pages; Shift+F6 back.
    press(Qt::Key_F6);
    QVERIFY(r->HasKeyboardFocus());
    press(Qt::Key_F6);
    QCOMPARE(QApplication::focusWidget(), r->TitleBarWidget());
    press(Qt::Key_F6);
    QCOMPARE(QApplication::focusWidget(), pdfViewer()->pageView());
    press(Qt::Key_F6, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), r->TitleBarWidget());
    press(Qt::Key_F6, Qt::ShiftModifier);
    QVERIFY(r->HasKeyboardFocus());
    // Enter presses too: "Beenden" closes the window.
    press(Qt::Key_Down);
    press(Qt::Key_Left);
    press(Qt::Key_Return);
    QVERIFY(!m_form->isVisible());
}

// What a screen reader reads: the state's name spelt right, what a command does and its keys.
void tst_MainForm::accessibleTexts()
{
    createForm();
    TdxRibbon* r = ribbon();
    QToolButton* sh = r->ButtonFor(state(14));
    QCOMPARE(sh->accessibleName(), u"Schleswig-Holstein"_qs);
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(sh);
    QVERIFY(reader);
    QCOMPARE(reader->text(QAccessible::Name), u"Schleswig-Holstein"_qs);
    QVERIFY2(reader->text(QAccessible::Description).contains(u"Alt, L, SH"_qs), qPrintable(reader->text(QAccessible::Description)));
    auto* order = m_form->findChild<TdxBarLargeButton*>(u"dxBarLargeButtonBestellschein"_qs);
    QCOMPARE(r->ButtonFor(order)->accessibleName(), u"Bestellung"_qs);
    QVERIFY(r->ButtonFor(order)->accessibleDescription().startsWith(order->Hint()));
    QCOMPARE(r->TabButton(0)->accessibleName(), u"Landeskalvungen"_qs);
    QCOMPARE(r->TabButton(1)->accessibleName(), u"Extras"_qs);
    for (QAbstractButton* b : r->findChildren<QAbstractButton*>()) {
        if (!b->isVisibleTo(m_form.get()) || b->objectName().startsWith(u"dxRibbonScroll"_qs))
            continue;
        QVERIFY2(!b->accessibleName().isEmpty() && !b->accessibleDescription().isEmpty(), qPrintable(b->objectName()));
    }
    QVERIFY(!m_form->findChild<QAbstractButton*>(u"dxRibbonCloseButton"_qs)->accessibleName().isEmpty());
}

// A state's tooltip: the name spelt right, the document's date, the keys that press it.
void tst_MainForm::stateToolTips()
{
    createForm();
    TdxRibbon* r = ribbon();
    QFile file(docPath(u"by1.pdf"_qs));
    QVERIFY(file.open(QIODevice::ReadWrite));
    const QDateTime when(QDate(2025, 3, 14), QTime(9, 30));
    QVERIFY(file.setFileTime(when, QFileDevice::FileModificationTime));
    file.close();
    m_form->hide();
    m_form->show(); // a document replaced meanwhile shows its new date
    QToolButton* by = r->ButtonFor(state(1));
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), by->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(by, &help);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), u"Bayern\nDokument vom 14.03.2025\nTastatur: Alt, L, BY"_qs);
    QToolTip::hideText();
    QToolButton* sh = r->ButtonFor(state(14));
    QHelpEvent shHelp(QEvent::ToolTip, QPoint(5, 5), sh->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(sh, &shHelp);
    QTRY_VERIFY(QToolTip::text().startsWith(u"Schleswig-Holstein\nDokument vom "_qs));
    QToolTip::hideText();
    // A state without its document says so.
    QVERIFY(state(5)->Description().contains(u"nicht vorhanden"_qs));
    // Every command's tooltip names its keys.
    for (auto* command : m_form->findChildren<TdxBarLargeButton*>()) {
        if (QToolButton* b = r->ButtonFor(command))
            QVERIFY2(b->accessibleDescription().contains(u"Tastatur: "_qs),
                     qPrintable(b->defaultAction()->objectName() + u": "_qs + b->accessibleDescription()));
    }
}

// Double-click on a tab or Ctrl+F1: the tabs only. A press on a tab shows its groups over the
// window until a command ran; the choice is kept in the settings file.
void tst_MainForm::ribbonMinimizedAndKept()
{
    writeSetting(u"StyleWindow", u"WindowMode", 0);
    createForm();
    activate();
    TdxRibbon* r = ribbon();
    auto* panel = m_form->findChild<TPanel*>(u"PanelHintergrund"_qs);
    const int panelTop = panel->geometry().top();
    QAbstractButton* tab = r->TabButton(0);
    QTest::mouseDClick(tab, Qt::LeftButton);
    QVERIFY(r->Minimized());
    QCOMPARE(r->height(), TdxRibbon::TitleBarHeight + TdxRibbon::TabRowHeight + 1);
    QTRY_VERIFY(panel->geometry().top() < panelTop - 60);
    QVERIFY(!r->ButtonFor(state(0))->isVisible());
    // A press on the tab shows the groups over the document area; a state click runs and hides them.
    QTest::mouseClick(tab, Qt::LeftButton);
    QVERIFY(r->GroupsPoppedUp());
    QToolButton* nw = r->ButtonFor(state(NordrheinWestfalen));
    QVERIFY(nw->isVisible());
    QVERIFY(nw->mapTo(m_form.get(), QPoint(0, 0)).y() > r->height());
    QTest::mouseClick(nw, Qt::LeftButton);
    QVERIFY(opened());
    QVERIFY(state(NordrheinWestfalen)->Down());
    QTRY_VERIFY(!r->GroupsPoppedUp());
    QVERIFY(r->Minimized());
    // A click elsewhere hides them too.
    QTest::mouseClick(tab, Qt::LeftButton);
    QVERIFY(r->GroupsPoppedUp());
    QTest::mouseClick(pdfViewer()->pageView()->viewport(), Qt::LeftButton);
    QVERIFY(!r->GroupsPoppedUp());
    // Key tips open them as well.
    play(u"alt L"_qs);
    QVERIFY(r->GroupsPoppedUp());
    play(u"esc esc"_qs);
    QVERIFY(!r->GroupsPoppedUp());
    QCOMPARE(r->KeyTipLevel(), TdxRibbon::ktNone);

    QTest::keyClick(keyTarget(), Qt::Key_F1, Qt::ControlModifier);
    QVERIFY(!r->Minimized());
    QTRY_COMPARE(panel->geometry().top(), panelTop);
    QTest::keyClick(keyTarget(), Qt::Key_F1, Qt::ControlModifier);
    QVERIFY(r->Minimized());
    m_form->Close();
    QCOMPARE(AppDataLocalIni()->ReadInt(u"StyleWindow", u"RibbonMinimized", -1), 1);
    createForm();
    QVERIFY(ribbon()->Minimized());
    ribbon()->SetMinimized(false);
    m_form->Close();
    QCOMPARE(AppDataLocalIni()->ReadInt(u"StyleWindow", u"RibbonMinimized", -1), 0);
}

void tst_MainForm::ribbonPropertiesByName()
{
    writeSetting(u"StyleWindow", u"WindowMode", 0);
    createForm();
    auto* ribbon = m_form->findChild<TdxRibbon*>(u"dxRibbon"_qs);
    auto* title = m_form->findChild<QWidget*>(u"dxRibbonTitleBar"_qs);
    const QPoint titleSpot(60, 10); // left of the caption, right of the edge
    // "Colorful": the ribbon's own purple, whatever the application palette says.
    QCOMPARE(title->grab().toImage().pixelColor(titleSpot), QColor(0x7B, 0x2F, 0x86));

    // "UserSkin" follows the application's palette, also when a skin changes it later.
    const QPalette saved = QApplication::palette();
    QVERIFY(ribbon->setProperty("ColorSchemeName", u"UserSkin"_qs));
    QPalette dark = saved;
    dark.setColor(QPalette::Window, QColor(40, 40, 40));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::Highlight, QColor(168, 60, 120));
    QApplication::setPalette(dark);
    QCoreApplication::processEvents();
    // The title bar takes the palette's accent.
    QCOMPARE(title->grab().toImage().pixelColor(titleSpot).rgb(), QColor(168, 60, 120).rgb());
    QApplication::setPalette(saved);

    // The bar manager's font is the buttons' font.
    auto* manager = m_form->findChild<TdxBarManager*>(u"dxBarManager1"_qs);
    QToolButton* bw = ribbon->ButtonFor(state(0));
    QCOMPARE(bw->font().pixelSize(), 12);
    const int narrowWidth = bw->width();
    manager->Font()->SetHeight(-16);
    QCOMPARE(bw->font().pixelSize(), 16);
    QVERIFY(bw->width() > narrowWidth);

    // Without drawing the title bar, the window gets the system's frame back.
    QVERIFY(ribbon->setProperty("SupportNonClientDrawing", false));
    QVERIFY(!title->isVisible());
    QVERIFY(!m_form->windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(m_form->isVisible());
    QCOMPARE(ribbon->height(), TdxRibbon::RibbonHeight - TdxRibbon::TitleBarHeight);
    QVERIFY(ribbon->setProperty("SupportNonClientDrawing", true));
    QVERIFY(title->isVisible());
    QVERIFY(m_form->windowFlags().testFlag(Qt::FramelessWindowHint));
}

void tst_MainForm::messageCaption_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("caption");
    QTest::newRow("error") << 0 << u"Fehler"_qs;
    QTest::newRow("warning") << 1 << u"Warnung"_qs;
    QTest::newRow("information") << 2 << u"Information"_qs;
    QTest::newRow("confirmation") << 3 << u"Bestätigung"_qs;
    QTest::newRow("other") << 4 << QString();
    QTest::newRow("negative") << -1 << QString();
}

void tst_MainForm::messageCaption()
{
    QFETCH(int, kind);
    QFETCH(QString, caption);
    QCOMPARE(Vexlo::UI::MessageCaption(kind), caption);
}

void tst_MainForm::messageBoxes_data()
{
    QTest::addColumn<int>("which"); // 0 error, 1 warning, 2 question, 3 question with caption
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("type");
    QTest::addColumn<unsigned>("buttons");
    QTest::addColumn<int>("result");
    QTest::newRow("error") << 0 << int(IDOK) << u"Fehler"_qs << int(TMsgDlgType::mtError) << unsigned(MB_OK) << -1;
    QTest::newRow("warning") << 1 << int(IDOK) << u"Warnung"_qs << int(TMsgDlgType::mtWarning) << unsigned(MB_OK) << -1;
    QTest::newRow("question yes") << 2 << int(IDYES) << u"Bestätigung"_qs << int(TMsgDlgType::mtConfirmation)
                                  << unsigned(MB_YESNO) << int(IDYES);
    QTest::newRow("question cancelled") << 2 << int(IDCANCEL) << u"Bestätigung"_qs
                                        << int(TMsgDlgType::mtConfirmation) << unsigned(MB_YESNO) << int(IDCANCEL);
    QTest::newRow("own caption") << 3 << int(IDNO) << u"Speichern"_qs << int(TMsgDlgType::mtConfirmation)
                                 << unsigned(MB_YESNO) << int(IDNO);
}

void tst_MainForm::messageBoxes()
{
    QFETCH(int, which);
    QFETCH(int, answer);
    QFETCH(QString, caption);
    QFETCH(int, type);
    QFETCH(unsigned, buttons);
    QFETCH(int, result);
    auto previous = setMessageDialogHook([this, answer](const MessageDialogRequest& r) {
        m_messages.append(r);
        return answer;
    });
    const QString text = u"Möchten Sie Ihre Änderungen speichern?"_qs;
    int got = -1;
    switch (which) {
    case 0: Vexlo::UI::ShowErrorMessage(text); break;
    case 1: Vexlo::UI::ShowWarningMessage(text); break;
    case 2: got = Vexlo::UI::AskYesNo(text); break;
    case 3: got = Vexlo::UI::AskYesNo(text, caption); break;
    }
    setMessageDialogHook(previous);
    QCOMPARE(got, result);
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages[0].caption, caption);
    QCOMPARE(m_messages[0].text, text);
    QCOMPARE(int(m_messages[0].type), type);
    QCOMPARE(m_messages[0].buttons, buttons);
    QCOMPARE(m_messages[0].defaultButton, 0);
}

void tst_MainForm::askYesNoOnTheRealDialog_data()
{
    QTest::addColumn<QString>("press"); // empty: Return on the default button
    QTest::addColumn<int>("result");
    QTest::newRow("default is yes") << QString() << int(IDYES);
    QTest::newRow("yes") << u"&Ja"_qs << int(IDYES);
    QTest::newRow("no") << u"&Nein"_qs << int(IDNO);
}

void tst_MainForm::askYesNoOnTheRealDialog()
{
    QFETCH(QString, press);
    QFETCH(int, result);
    auto previous = setMessageDialogHook({});
    QString shownCaption;
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        shownCaption = box->windowTitle();
        if (press.isEmpty()) {
            QTest::keyClick(box, Qt::Key_Return);
            return;
        }
        for (QAbstractButton* b : box->buttons()) {
            if (b->text() == press)
                b->click();
        }
    });
    const int got = Vexlo::UI::AskYesNo(u"Weiter?"_qs, QString());
    setMessageDialogHook(previous);
    QCOMPARE(shownCaption, u"Bestätigung"_qs);
    QCOMPARE(got, result);
}

QTEST_MAIN(tst_MainForm)
#include "tst_MainForm.moc"
