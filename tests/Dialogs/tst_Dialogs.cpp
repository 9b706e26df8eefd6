// The dialogs: base frame and its deferred height step, the edit protocol, the settings dialog and
// the about box, driven as a user drives them.
#include "appearance/SkinHandler.h"
#include "common/Global.h"
#include "platform/FileSystem.h"
#include "platform/ShellOpen.h"
#include "settings/IniAppDataLocal.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Editors.h"
#include "toolkit/ExtCtrls.h"
#include "toolkit/ImageList.h"
#include "toolkit/LayoutControl.h"
#include "toolkit/MessageDialog.h"
#include "ui/CustomDialog.h"
#include "ui/CustomEditDialog.h"
#include "ui/FrmAbout.h"
#include "ui/FrmEinstellungen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <functional>
#include <memory>

using namespace Vexlo::UI;

namespace {

// Result of a form that runModal() had to close itself. It must differ from the results the tests
// expect; keys() uses 98, one less, for a dialog it closes on purpose, so the two cases stay
// apart.
constexpr int TimedOut = 99;

// Runs the form modally; the action runs once the loop is up. A form still open after a few
// seconds is closed with TimedOut so a wrong close query fails the test instead of hanging it.
int runModal(TForm* form, const std::function<void()>& action)
{
    // The form is the context object, so the action is dropped if the form is destroyed before the
    // timer fires.
    QTimer::singleShot(0, form, action);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, form, [form] { form->SetModalResult(TimedOut); });
    // The guard runs beside the action, so an action that waits has to stay well below 5000 ms in
    // total. As a local object the timer stops on return and cannot touch the form afterwards.
    guard.start(5000);
    return form->ShowModal();
}

// Fixed-size boxes in the root group so the content needs a known height.
void addContent(TfrmCustomDialog* dialog, int boxes, int boxHeight)
{
    // The needed height grows with the number of boxes: 8 boxes of 100 ask for at least 800
    // pixels, 2 boxes for 200 plus the dialog's own parts.
    for (int i = 0; i < boxes; ++i) {
        auto* item = new TdxLayoutItem(dialog->dxLayoutControlGroup_Root, QStringLiteral("box%1").arg(i));
        item->CaptionOptions()->SetVisible(false);
        item->SetIndex(i);
        auto* box = new QWidget;
        // A fixed size leaves the layout no room to shrink the boxes, so content that is too tall
        // stays too tall.
        box->setFixedSize(200, boxHeight);
        item->SetControl(box);
    }
}

// Counts the calls of two hooks of the base dialog: InitDialog, which has run once when creation
// ends, and AfterShowDialog, which runs with each showing. It also notes whether Loading() was
// still true inside the second one. The tests create it through makeForm, as a base class
// constructor could not reach these overrides.
class ProbeDialog : public TfrmCustomDialog
{
public:
    using TfrmCustomDialog::TfrmCustomDialog;
    int initCalls = 0;
    int afterShowCalls = 0;
    bool loadingAtAfterShow = false;

protected:
    void InitDialog() override { ++initCalls; }
    void AfterShowDialog() override
    {
        ++afterShowCalls;
        loadingAtAfterShow = Loading();
    }
};

// An edit dialog whose outcome the tests control: "valid" decides what ValidateData() returns, and
// SaveData() only counts. With the third constructor argument set it marks itself modified during
// creation, in FormCreate as well as in InitDialog, to imitate fields that report a change while
// they are being filled.
class ProbeEditDialog : public TfrmCustomEditDialog
{
public:
    ProbeEditDialog(QWidget* owner, Vexlo::Tools::TSkinHandler* handler, bool modifiedWhileLoading = false)
        : TfrmCustomEditDialog(owner, handler), m_modifiedWhileLoading(modifiedWhileLoading)
    {
        auto* item = new TdxLayoutItem(dxLayoutControlGroup_Root, QStringLiteral("probeItem"));
        item->SetIndex(1);
        item->CaptionOptions()->SetVisible(false);
        edit = new QLineEdit;
        edit->setObjectName(QStringLiteral("probeEdit"));
        item->SetControl(edit);
    }
    // Starts as true, so a test that is not about validation can save without further setup.
    bool valid = true;
    int saves = 0;
    QLineEdit* edit;
    bool ValidateData() override { return valid; }
    void SaveData() override { ++saves; }

protected:
    void FormCreate(QObject* sender) override
    {
        // The base version runs first, so its setup cannot undo the mark set after it.
        TfrmCustomEditDialog::FormCreate(sender);
        if (m_modifiedWhileLoading)
            SetModified(true);
    }
    void InitDialog() override
    {
        if (m_modifiedWhileLoading)
            SetModified(true);
    }

private:
    // Set in the initialiser list, so it is known by the time FormCreate and InitDialog read it.
    bool m_modifiedWhileLoading;
};

// Records the message dialogs and answers them.
struct MessageRecorder {
    // Filled in the order in which the dialogs were asked for. Tests check the size too, so an
    // unexpected question is noticed.
    QList<MessageDialogRequest> requests;
    // Taken from the front, one for each dialog. Once the list is used up, every further dialog is
    // answered with IDOK, which is neither yes nor no.
    QList<int> answers;
    MessageRecorder()
    {
        // The hook holds a pointer to this object, so a recorder must not be copied or moved while
        // it is in use.
        setMessageDialogHook([this](const MessageDialogRequest& r) {
            requests.append(r);
            return answers.isEmpty() ? IDOK : answers.takeFirst();
        });
    }
    // Clears the hook instead of restoring an earlier one, so the lifetimes of two recorders must
    // not overlap.
    ~MessageRecorder() { setMessageDialogHook({}); }
};

// Reads the store directly, past the dialog. A missing entry gives "<fehlt>", which lets a test
// tell "never written" from any value the dialogs write.
QString Setting(const char16_t* key)
{
    return QString::fromStdU16String(AppDataLocalIni()->ReadString(u"Einstellungen", key, u"<fehlt>"));
}

} // namespace

// Qt Test calls the private slots in the order of their declaration: initTestCase once at the
// start, init before each test function and each data row, cleanupTestCase at the end. A function
// ending in _data supplies the rows for the test of the same name. The tests share the settings
// store, whose file init() deletes, and count on the global skin handler being null, so a test
// that creates one has to remove it again.
class tst_Dialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    // Editors and the file-open dialog
    void radioButtonsExcludeAcrossParents();
    void radioButtonAutoSize();
    void openDialogNameFilters_data();
    void openDialogNameFilters();
    void openDialogOffersExecutablesOnly();

    // Base dialog
    void heightStepAfterShowing_data();
    void heightStepAfterShowing();
    void dialogFreedBeforeHeightStep();
    void heightStepWhileUiThreadWaits();
    void noSkinHandlerStillRunsHooks();
    void setDlgPicture_data();
    void setDlgPicture();
    void setDlgFontSize();
    void footerLayout();

    // Edit dialog
    void cancelWithChangesClosesWithoutQuestion();
    void closeBox_data();
    void closeBox();
    void okProtocol();
    void keys_data();
    void keys();
    void modifiedWhileLoadingOpensUnmodified();
    void editPictureForms();

    // Settings dialog
    void settingsFirstOpening();
    void settingsStoredManualMode();
    void settingsReadsMode_data();
    void settingsReadsMode();
    void settingsOkWithoutClickWritesNothing();
    void settingsClickThenCancelWritesNothing();
    void settingsReadsLook_data();
    void settingsReadsLook();
    void settingsWritesOnlyTheLookChanged_data();
    void settingsWritesOnlyTheLookChanged();
    void settingsLookTakesEffectOnOpenWindows();
    void settingsCloseBoxAnswerNoWritesNothing();
    void settingsManualWithoutProgramWarns();
    void settingsManualWithTypedProgram();
    void settingsStandardKeepsPath();
    void settingsPathChangeAloneIsSaved();
    void settingsBrowse();

    // About box
    void aboutTexts();
    void aboutVersionLineFromProgramFileDate();
    void aboutVersionDate_data();
    void aboutVersionDate();
    void aboutLinks();
    void aboutKeepsItsHeight();

    // Windows they belong to
    void dialogsStayAboveTheirOpener_data();
    void dialogsStayAboveTheirOpener();
    void fixedBorderCannotResizeOrMaximise();

private:
    QString makeProgram(const QString& name);

    // Holds the settings file of this run; the folder is deleted together with the test object.
    QTemporaryDir m_config;
    // Holds the small programs written by makeProgram().
    QTemporaryDir m_files;
    // Taken from the store itself, so init() deletes the file that is really in use.
    QString m_iniPath;
};

void tst_Dialogs::initTestCase()
{
    QVERIFY(m_config.isValid());
    // Has to be set before the store is initialised, as it decides where the settings file lies.
    // The check further down confirms that the path is inside the temporary folder before init()
    // starts to delete it.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    InitializeIniAppDataLocal();
    QVERIFY(AppDataLocalIni());
    m_iniPath = QString::fromStdU16String(AppDataLocalIni()->FileName());
    QVERIFY(m_iniPath.startsWith(m_config.path()));
    // Most tests here run without a skin, and the sizes, fonts and colours they compare are the
    // unskinned ones.
    QCOMPARE(Vexlo::Tools::SkinHandler, nullptr);
}

// Deletes the settings file before each test and each data row. Tests can therefore take a missing
// file as proof that nothing was written. If there is no file, remove() just returns false.
void tst_Dialogs::init()
{
    QFile::remove(m_iniPath);
}

void tst_Dialogs::cleanupTestCase()
{
    // Runs while m_config still exists, so the store is closed before its folder is removed.
    FinalizeIniAppDataLocal();
}

// Writes a tiny shell script into m_files, makes it executable and returns its path, or a null
// string if the file cannot be opened. A second call with the same name would overwrite the file,
// so each test uses names of its own.
QString tst_Dialogs::makeProgram(const QString& name)
{
    const QString path = m_files.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write("#!/bin/sh\n");
    f.close();
    // Adds the execute bits to the permissions the file already has, so it stays readable and
    // removable for the tests.
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    return path;
}

// ---------------------------------------------------------------------------------------------
// Editors and the file-open dialog

void tst_Dialogs::radioButtonsExcludeAcrossParents()
{
    // A sits under one parent, B and C under another. Qt's own exclusion works only among buttons
    // of the same parent, so A giving way to B must come from the control's group index, which A
    // and B share by default.
    QWidget window;
    auto* left = new QWidget(&window);
    auto* right = new QWidget(&window);
    auto* a = new TcxRadioButton(left);
    auto* b = new TcxRadioButton(right);
    auto* c = new TcxRadioButton(right);
    a->SetCaption(QStringLiteral("A"));
    b->SetCaption(QStringLiteral("B"));
    c->SetCaption(QStringLiteral("C"));
    c->SetGroupIndex(2); // another group
    a->SetChecked(true);
    c->SetChecked(true);
    // The spies start after the two calls above, because checking in code reports a click as well
    // and would be counted.
    QSignalSpy clicksA(a, &TcxRadioButton::OnClick);
    QSignalSpy clicksB(b, &TcxRadioButton::OnClick);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(b, Qt::LeftButton);
    QVERIFY(b->Checked());
    QVERIFY(!a->Checked());
    QVERIFY(c->Checked());
    QCOMPARE(clicksB.count(), 1);
    // The signal's argument is the button that was clicked.
    QCOMPARE(clicksB.at(0).at(0).value<QObject*>(), b);
    // A click on the checked button keeps it checked and reports nothing new.
    QTest::mouseClick(b, Qt::LeftButton);
    QVERIFY(b->Checked());
    QCOMPARE(clicksB.count(), 1);
    // Checking in code reports a click, as the user's click does.
    a->SetChecked(true);
    // The count goes from 0 to 1 here, which also shows that A reported nothing when the click on
    // B unchecked it.
    QCOMPARE(clicksA.count(), 1);
    QVERIFY(!b->Checked());
}

void tst_Dialogs::radioButtonAutoSize()
{
    TcxRadioButton button;
    button.SetCaption(QStringLiteral("Kurz"));
    button.SetWidth(40);
    // With automatic sizing off, the longer caption must leave the width at the 40 pixels set
    // before. Switching it on again makes the width follow the caption.
    button.SetAutoSize(false);
    button.SetCaption(QStringLiteral("Eine deutlich längere Beschriftung"));
    QCOMPARE(button.sizeHint().width(), 40);
    button.SetAutoSize(true);
    // A loose lower bound, since the exact width depends on the font.
    QVERIFY(button.sizeHint().width() > 150);
}

void tst_Dialogs::openDialogNameFilters_data()
{
    // A filter string is a row of pairs, description and pattern, separated by "|"; several
    // patterns in one pair are separated by ";". Qt wants one string for each pair, with the
    // patterns in brackets and separated by spaces.
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("nameFilters");
    // The description already ends with its pattern, so it is taken over unchanged and not
    // extended to "(*.exe) (*.exe)".
    QTest::newRow("description with pattern") << QStringLiteral("Exe-Dateien (*.exe)|*.exe")
                                              << QStringList{QStringLiteral("Exe-Dateien (*.exe)")};
    // Here the patterns are missing from the description and get appended: "Programme" with
    // "*.exe;*.com" becomes "Programme (*.exe *.com)".
    QTest::newRow("bare description, two patterns") << QStringLiteral("Programme|*.exe;*.com")
                                                    << QStringList{QStringLiteral("Programme (*.exe *.com)")};
    QTest::newRow("two pairs") << QStringLiteral("PDF (*.pdf)|*.pdf|Alle Dateien|*")
                               << QStringList{QStringLiteral("PDF (*.pdf)"), QStringLiteral("Alle Dateien (*)")};
    // A description alone forms no pair, so no filter results.
    QTest::newRow("pattern missing") << QStringLiteral("Nur Text") << QStringList();
}

void tst_Dialogs::openDialogNameFilters()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, nameFilters);
    TOpenDialog dialog;
    dialog.SetFilter(filter);
    QCOMPARE(dialog.nameFilters(), nameFilters);
}

void tst_Dialogs::openDialogOffersExecutablesOnly()
{
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("programm"));
    const QString document = dir.filePath(QStringLiteral("dokument.txt"));
    for (const QString& path : {program, document}) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // Only this file gets an execute bit. Neither name ends in ".exe", so the permission alone has
    // to decide what is offered.
    QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("ordner")));

    TOpenDialog dialog;
    dialog.SetExecutablesOnly(true);
    dialog.SetFileName(program);
    QStringList shown;
    // Runs inside the loop of Execute(), where the file dialog is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* fileDialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(fileDialog);
        QAbstractItemModel* model = fileDialog->proxyModel();
        QVERIFY(model);
        auto* source = qobject_cast<QFileSystemModel*>(static_cast<QSortFilterProxyModel*>(model)->sourceModel());
        QVERIFY(source);
        // The file system model loads a folder in the background, and a plain model index may
        // become invalid as rows arrive. The index is therefore looked up anew each time instead
        // of being kept.
        auto folderIndex = [&] {
            return static_cast<QSortFilterProxyModel*>(model)->mapFromSource(source->index(dir.path()));
        };
        QTRY_VERIFY(model->rowCount(folderIndex()) >= 2);
        // Two rows are the expected folder and program. The extra time lets a wrongly offered
        // "dokument.txt" turn up as well, so that it would be seen.
        QTest::qWait(200);
        const QModelIndex folder = folderIndex();
        for (int row = 0; row < model->rowCount(folder); ++row)
            shown << model->index(row, 0, folder).data().toString();
        // Ends the loop of Execute(), which then returns false as after a click on cancel.
        fileDialog->reject();
    });
    QVERIFY(!dialog.Execute(nullptr));
    // Sorted, so the comparison does not depend on the order in which the model lists folders and
    // files.
    shown.sort();
    QCOMPARE(shown, QStringList({QStringLiteral("ordner"), QStringLiteral("programm")}));
    QCOMPARE(dialog.FileName(), program); // cancel keeps the preset
}

// ---------------------------------------------------------------------------------------------
// Base dialog

void tst_Dialogs::heightStepAfterShowing_data()
{
    QTest::addColumn<bool>("fixedBorder");
    QTest::addColumn<int>("boxes");
    QTest::addColumn<bool>("grows");
    // 8 boxes of 100 need far more than the client height of 640; 2 fit.
    QTest::newRow("fixed border, content too tall") << true << 8 << true;
    QTest::newRow("fixed border, content fits") << true << 2 << false;
    // A window the user can resize keeps its height even when the content does not fit; only the
    // fixed border makes the dialog grow.
    QTest::newRow("sizeable, content too tall") << false << 8 << false;
}

void tst_Dialogs::heightStepAfterShowing()
{
    QFETCH(bool, fixedBorder);
    QFETCH(int, boxes);
    QFETCH(bool, grows);
    std::unique_ptr<TfrmCustomDialog> dialog(TfrmCustomDialog::create(nullptr, nullptr));
    if (fixedBorder)
        dialog->SetBorderStyle(TFormBorderStyle::bsDialog);
    // The content is added before show(), because showing starts the delayed step that measures
    // it.
    addContent(dialog.get(), boxes, 100);
    dialog->show();
    // Nothing happens at once: the step waits about 100 ms.
    QCOMPARE(dialog->height(), 640);
    QCOMPARE(dialog->width(), 829);
    // The target is measured and not written down as a number, so the test depends only on which
    // side of 640 it lies.
    const int needed = dialog->dxLayoutControl->OccupiedClientHeight();
    // Checks the test's own setup: 8 boxes must need more than 640, and 2 boxes must not.
    QCOMPARE(needed > 640, boxes == 8);
    if (grows) {
        QTRY_COMPARE_WITH_TIMEOUT(dialog->height(), needed, 2000);
        // The layout control has to take up the new height too, so the content really gains the
        // room.
        QCOMPARE(dialog->dxLayoutControl->height(), needed);
    } else {
        // Waits well past the 100 ms, so a step that wrongly changed the height would have done so
        // by now.
        QTest::qWait(400);
        QCOMPARE(dialog->height(), 640);
    }
    // The step may change the height only; the width stays as created in all three cases.
    QCOMPARE(dialog->width(), 829);
}

void tst_Dialogs::dialogFreedBeforeHeightStep()
{
    // A plain pointer, since the test deletes this dialog itself while its step is still pending.
    auto* freed = makeForm<ProbeDialog>(nullptr, nullptr);
    freed->SetBorderStyle(TFormBorderStyle::bsDialog);
    addContent(freed, 8, 100);
    std::unique_ptr<TfrmCustomDialog> kept(TfrmCustomDialog::create(nullptr, nullptr));
    kept->SetBorderStyle(TFormBorderStyle::bsDialog);
    addContent(kept.get(), 8, 100);
    // The dialog to be freed is shown first, so its step is due before that of the other one.
    freed->show();
    kept->show();
    delete freed; // closed and freed within the 100 ms
    // The other dialog's step still comes, so the freed one's step has had its turn as well.
    QTRY_VERIFY_WITH_TIMEOUT(kept->height() > 640, 2000);
    // Keeps the event loop running a little longer, so a call still queued for the freed dialog
    // would arrive within this test.
    QTest::qWait(200);
}

void tst_Dialogs::heightStepWhileUiThreadWaits()
{
    std::unique_ptr<TfrmCustomDialog> dialog(TfrmCustomDialog::create(nullptr, nullptr));
    dialog->SetBorderStyle(TFormBorderStyle::bsDialog);
    addContent(dialog.get(), 8, 100);
    dialog->show();
    // The UI thread blocks on the pool while the task wants the UI thread: no deadlock.
    QVERIFY(QThreadPool::globalInstance()->waitForDone(10000));
    // waitForDone() handles no events, so the height cannot have changed yet although the pool has
    // finished.
    QCOMPARE(dialog->height(), 640);
    // The step was handed over all the same and runs once the UI thread gets to it.
    QTRY_COMPARE_WITH_TIMEOUT(dialog->height(), dialog->dxLayoutControl->OccupiedClientHeight(), 2000);
}

void tst_Dialogs::noSkinHandlerStillRunsHooks()
{
    QCOMPARE(Vexlo::Tools::SkinHandler, nullptr);
    std::unique_ptr<ProbeDialog> dialog(makeForm<ProbeDialog>(nullptr, nullptr));
    // InitDialog has already run when creation ends, while AfterShowDialog waits for the first
    // showing.
    QCOMPARE(dialog->initCalls, 1);
    QVERIFY(dialog->Loading());
    QCOMPARE(dialog->afterShowCalls, 0);
    dialog->SetBorderStyle(TFormBorderStyle::bsDialog);
    addContent(dialog.get(), 8, 100);
    dialog->show();
    // No event loop has run since show(), so the hook must have been called directly from it.
    QCOMPARE(dialog->afterShowCalls, 1);
    // Loading() is true from creation up to and including the hook, and false once show() has
    // returned. Code in the hook can therefore still fill fields as part of loading.
    QVERIFY(dialog->loadingAtAfterShow);
    QVERIFY(!dialog->Loading());
    QTRY_VERIFY_WITH_TIMEOUT(dialog->height() > 640, 2000);
    // Every showing runs the show step again.
    dialog->hide();
    dialog->show();
    QCOMPARE(dialog->afterShowCalls, 2);
}

void tst_Dialogs::setDlgPicture_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("empty");
    QTest::addColumn<bool>("vector");
    QTest::addColumn<QSize>("size");
    // For the empty picture the test reads neither the "vector" nor the "size" column.
    QTest::newRow("tdBlanco") << int(tdBlanco) << true << false << QSize();
    QTest::newRow("tdEingabe") << int(tdEingabe) << false << true << QSize(72, 72);
    QTest::newRow("tdFehler") << int(tdFehler) << false << true << QSize(72, 72);
    QTest::newRow("tdLogo") << int(tdLogo) << false << true << QSize(72, 72);
    // The one bitmap among the kinds listed here; the vector pictures are 72 by 72.
    QTest::newRow("tdSchlussel") << int(tdSchlussel) << false << false << QSize(64, 64);
}

void tst_Dialogs::setDlgPicture()
{
    QFETCH(int, kind);
    QFETCH(bool, empty);
    QFETCH(bool, vector);
    QFETCH(QSize, size);
    std::unique_ptr<TfrmCustomDialog> dialog(TfrmCustomDialog::create(nullptr, nullptr));
    // The kinds serve as indexes into this collection, so the valid ones run from 0 to 6. The
    // values 7 and -1 used further down lie just outside at either end.
    QCOMPARE(dialog->cxImageCollectionDlgPictures->Count(), 7);
    TcxImage image;
    // Something in the image first, so emptying is visible.
    image.SetBitmap(QImage(10, 10, QImage::Format_ARGB32));
    dialog->SetDlgPicture(static_cast<TDlgPic>(kind), &image);
    QCOMPARE(image.Picture().Empty(), empty);
    if (!empty) {
        QCOMPARE(image.Picture().IsVector(), vector);
        QCOMPARE(image.Picture().Size(), size);
        // A copy: the collection keeps its own picture.
        image.SetPicture(TdxSmartImage());
        QVERIFY(!dialog->cxImageCollectionDlgPictures->Items(kind)->Picture().Empty());
    }
    // A value outside the kinds changes nothing.
    image.SetBitmap(QImage(10, 10, QImage::Format_ARGB32));
    dialog->SetDlgPicture(static_cast<TDlgPic>(7), &image);
    dialog->SetDlgPicture(static_cast<TDlgPic>(-1), &image);
    // The 10 by 10 bitmap set above is still there, so neither call replaced or emptied it.
    QCOMPARE(image.Picture().Size(), QSize(10, 10));
}

void tst_Dialogs::setDlgFontSize()
{
    std::unique_ptr<TfrmCustomEditDialog> dialog(TfrmCustomEditDialog::create(nullptr, nullptr));
    dialog->SetDlgFontSize(10);
    QCOMPARE(dialog->dxLAFGroupCaptionsBold->GroupCaptionFont()->Size(), 10);
    QVERIFY(dialog->dxLAFGroupCaptionsBold->GroupCaptionFont()->Bold());
    QCOMPARE(dialog->dxLAFItemCaptionsBold->ItemCaptionFont()->Size(), 10);
    QVERIFY(dialog->dxLAFItemCaptionsBold->ItemCaptionFont()->Bold());
    // The large variant gets one point more than the size asked for: 10 becomes 11.
    QCOMPARE(dialog->dxLAFItemCaptionsBoldLarge->ItemCaptionFont()->Size(), 11);
    // Fonts that were not named stay.
    QCOMPARE(dialog->dxLAFGroupCaptionsBold->ItemCaptionFont()->Height(), -12);
    QCOMPARE(dialog->dxLAFItemCaptionsBold->GroupCaptionFont()->Height(), -12);
    // The controls show the new size.
    QCOMPARE(dialog->cxBtnClose->font().pointSize(), 10);
    QCOMPARE(dialog->cxBtnOK->font().pointSize(), 10);
    QCOMPARE(dialog->cxLblInfoText->font().pointSize(), 10);
    QCOMPARE(dialog->cxLblInfoCaption->font().pointSize(), 10);
    QVERIFY(dialog->cxLblInfoCaption->font().bold());
}

void tst_Dialogs::footerLayout()
{
    std::unique_ptr<TfrmCustomEditDialog> dialog(TfrmCustomEditDialog::create(nullptr, nullptr));
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    // The buttons sit inside the layout control, so their own position is relative to a parent.
    // mapTo() converts it to the dialog's coordinates, which makes the two rectangles comparable
    // with each other and with the dialog's edges.
    const QRect ok(dialog->cxBtnOK->mapTo(dialog.get(), QPoint()), dialog->cxBtnOK->size());
    const QRect close(dialog->cxBtnClose->mapTo(dialog.get(), QPoint()), dialog->cxBtnClose->size());
    QCOMPARE(ok.size(), QSize(85, 25));
    QCOMPARE(close.size(), QSize(85, 25));
    // OK left of "Abbrechen", both at the bottom right, header above.
    QVERIFY(ok.right() < close.left());
    QCOMPARE(ok.top(), close.top());
    // The limits of 30, 40 and 130 pixels leave room for margins; they fix the corner and not the
    // exact position.
    QVERIFY(close.right() > dialog->width() - 30);
    QVERIFY(close.bottom() > dialog->height() - 30);
    const QPoint picture = dialog->cxImgDlgPic->mapTo(dialog.get(), QPoint());
    QVERIFY(picture.y() < 40);
    QVERIFY(picture.x() > dialog->width() - 130);
    QCOMPARE(dialog->cxImgDlgPic->Picture().Size(), QSize(72, 72));
    QCOMPARE(dialog->cxImgDlgPic->BorderStyle(), TcxEditBorderStyle::ebsNone);
    // Unskinned, the form is white and its font is Tahoma at 12 pixels.
    QCOMPARE(dialog->grab().toImage().pixelColor(5, 5), QColor(Qt::white));
    QCOMPARE(dialog->font().family(), QStringLiteral("Tahoma"));
    QCOMPARE(dialog->font().pixelSize(), 12);
    QVERIFY(!(dialog->windowFlags() & Qt::WindowMinimizeButtonHint));
}

// ---------------------------------------------------------------------------------------------
// Edit dialog

void tst_Dialogs::cancelWithChangesClosesWithoutQuestion()
{
    // No question is expected, yet the recorder is needed: a question asked by mistake is recorded
    // and answered and does not block the test.
    MessageRecorder messages;
    std::unique_ptr<ProbeEditDialog> dialog(makeForm<ProbeEditDialog>(nullptr, nullptr));
    const int result = runModal(dialog.get(), [&] {
        dialog->SetModified(true);
        QTest::mouseClick(dialog->cxBtnClose, Qt::LeftButton);
    });
    // The button gives mrAbort, while the close box gives mrCancel, as closeBox_data() lists. Only
    // the close box asks about changes.
    QCOMPARE(result, int(mrAbort));
    QCOMPARE(messages.requests.size(), 0);
    QCOMPARE(dialog->saves, 0);
    QCOMPARE(dialog->EditingResult(), erCancel);
}

void tst_Dialogs::closeBox_data()
{
    QTest::addColumn<bool>("modified");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("saves");
    QTest::addColumn<int>("editingResult");
    // Without changes nothing is asked, so the prepared answer 0 stays unused.
    QTest::newRow("no changes") << false << 0 << true << false << true << int(mrCancel) << 0 << int(erCancel);
    QTest::newRow("changes, yes, valid") << true << int(IDYES) << true << true << true << int(mrOk) << 1 << int(erSave);
    // The user wants to save, but the data fails validation, so the dialog stays open and nothing
    // is saved. The 0 in the result column is not compared, as closeBox() expects mrAbort for a
    // dialog that stayed open.
    QTest::newRow("changes, yes, invalid") << true << int(IDYES) << false << true << false << 0 << 0 << int(erCancel);
    QTest::newRow("changes, no") << true << int(IDNO) << true << true << true << int(mrCancel) << 0 << int(erCancel);
    // Any answer other than yes or no keeps the dialog open, so changes are neither saved nor
    // dropped.
    QTest::newRow("changes, dialog left otherwise") << true << int(IDCANCEL) << true << true << false << 0 << 0 << int(erCancel);
}

void tst_Dialogs::closeBox()
{
    QFETCH(bool, modified);
    QFETCH(int, answer);
    QFETCH(bool, valid);
    QFETCH(bool, asked);
    QFETCH(bool, closes);
    QFETCH(int, result);
    QFETCH(int, saves);
    QFETCH(int, editingResult);
    MessageRecorder messages;
    messages.answers << answer;
    std::unique_ptr<ProbeEditDialog> dialog(makeForm<ProbeEditDialog>(nullptr, nullptr));
    dialog->valid = valid;
    bool stillOpen = false;
    const int r = runModal(dialog.get(), [&] {
        dialog->SetModified(modified);
        dialog->close(); // the close box
        // Read directly after close(): mrNone means that the close was refused and the modal loop
        // goes on.
        stillOpen = dialog->ModalResult() == mrNone;
        // A dialog that stayed open is closed through its button. That gives mrAbort and asks
        // nothing, so the number of questions checked below remains 1.
        if (stillOpen)
            QTest::mouseClick(dialog->cxBtnClose, Qt::LeftButton);
    });
    QCOMPARE(stillOpen, !closes);
    QCOMPARE(r, closes ? result : int(mrAbort));
    QCOMPARE(messages.requests.size(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(messages.requests.at(0).text, QStringLiteral("Möchten Sie Ihre Änderungen speichern?"));
        QCOMPARE(messages.requests.at(0).caption, QStringLiteral("Bestätigung"));
        QCOMPARE(messages.requests.at(0).buttons, unsigned(MB_YESNO));
    }
    QCOMPARE(dialog->saves, saves);
    // The editing result is erSave only after a real save; in all other rows it stays erCancel.
    QCOMPARE(int(dialog->EditingResult()), editingResult);
}

void tst_Dialogs::okProtocol()
{
    std::unique_ptr<ProbeEditDialog> dialog(makeForm<ProbeEditDialog>(nullptr, nullptr));
    dialog->valid = false;
    bool openAfterInvalidOk = false;
    // Starts with the value that is not expected, so the check further down fails if the action
    // never ran.
    TEditingResult afterInvalid = erSave;
    const int r = runModal(dialog.get(), [&] {
        QTest::mouseClick(dialog->cxBtnOK, Qt::LeftButton);
        // The first click must fail on the invalid data and leave the dialog open. The second
        // click, made in the same modal run, then saves and ends it.
        openAfterInvalidOk = dialog->ModalResult() == mrNone;
        afterInvalid = dialog->EditingResult();
        // Valid data saves even when nothing was modified.
        dialog->valid = true;
        QTest::mouseClick(dialog->cxBtnOK, Qt::LeftButton);
    });
    QVERIFY(openAfterInvalidOk);
    QCOMPARE(afterInvalid, erCancel);
    QCOMPARE(r, int(mrOk));
    // One save for two clicks, so the refused one saved nothing.
    QCOMPARE(dialog->saves, 1);
    QCOMPARE(dialog->EditingResult(), erSave);
    QVERIFY(!dialog->Modified());
}

void tst_Dialogs::keys_data()
{
    QTest::addColumn<bool>("inControl");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("result"); // 0: the dialog stays open
    QTest::newRow("Ctrl+O on the form") << false << int(Qt::Key_O) << int(Qt::ControlModifier) << int(mrOk);
    // Shift in addition makes no difference: the shortcut needs Ctrl and O and tolerates the extra
    // modifier.
    QTest::newRow("Ctrl+Shift+O on the form") << false << int(Qt::Key_O) << int(Qt::ControlModifier | Qt::ShiftModifier) << int(mrOk);
    QTest::newRow("Esc on the form") << false << int(Qt::Key_Escape) << int(Qt::NoModifier) << int(mrAbort);
    QTest::newRow("O alone on the form") << false << int(Qt::Key_O) << int(Qt::NoModifier) << 0;
    // With the focus in a control, the keys that save or cancel on the form must not end the
    // dialog.
    QTest::newRow("Ctrl+O in a control") << true << int(Qt::Key_O) << int(Qt::ControlModifier) << 0;
    QTest::newRow("Esc in a control") << true << int(Qt::Key_Escape) << int(Qt::NoModifier) << 0;
}

void tst_Dialogs::keys()
{
    QFETCH(bool, inControl);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, result);
    std::unique_ptr<ProbeEditDialog> dialog(makeForm<ProbeEditDialog>(nullptr, nullptr));
    bool stillOpen = false;
    const int r = runModal(dialog.get(), [&] {
        dialog->activateWindow();
        // The two branches have unrelated pointer types, so one is cast to QWidget* to give the
        // expression a common type.
        QWidget* target = inControl ? static_cast<QWidget*>(dialog->edit) : dialog.get();
        target->setFocus();
        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        stillOpen = dialog->ModalResult() == mrNone;
        // A dialog the key left open is closed with 98. That differs from mrOk and mrAbort as well
        // as from the 99 of the timeout, so the result shows how the dialog ended.
        if (stillOpen)
            dialog->SetModalResult(TimedOut - 1);
    });
    QCOMPARE(stillOpen, result == 0);
    QCOMPARE(r, result == 0 ? TimedOut - 1 : result);
    // Only a key that ends with mrOk may save; Esc and the keys without effect must not.
    QCOMPARE(dialog->saves, result == mrOk ? 1 : 0);
}

void tst_Dialogs::modifiedWhileLoadingOpensUnmodified()
{
    // The third argument makes the dialog mark itself as modified during creation. show() has to
    // clear that mark, or closing an untouched dialog would ask whether to save.
    std::unique_ptr<ProbeEditDialog> dialog(makeForm<ProbeEditDialog>(nullptr, nullptr, true));
    QVERIFY(dialog->Modified());
    QCOMPARE(dialog->EditingResult(), erCancel);
    dialog->show();
    QVERIFY(!dialog->Modified());
}

void tst_Dialogs::editPictureForms()
{
    // Goes through the forms of SetDlgPicture(): kind, bitmap, image list with index, and icon.
    // Each valid call brings another size or type than the picture before it, so a call without
    // effect would be noticed.
    std::unique_ptr<TfrmCustomEditDialog> dialog(TfrmCustomEditDialog::create(nullptr, nullptr));
    QCOMPARE(dialog->cxImgDlgPic->Picture().IsVector(), true); // the tdEingabe default
    dialog->SetDlgPicture(tdSchlussel);
    QCOMPARE(dialog->cxImgDlgPic->Picture().Size(), QSize(64, 64));
    QImage bitmap(30, 20, QImage::Format_ARGB32);
    bitmap.fill(Qt::red);
    dialog->SetDlgPicture(bitmap);
    QCOMPARE(dialog->cxImgDlgPic->Picture().Size(), QSize(30, 20));
    TcxImageList list(nullptr, 16, 16);
    // The list now holds a single image, and its index is returned. Index 5 below is therefore out
    // of range.
    const int svg = list.AddSvg(QStringLiteral(":/dialogs/hinweis.svg"));
    dialog->SetDlgPicture(&list, svg);
    QVERIFY(dialog->cxImgDlgPic->Picture().IsVector());
    dialog->SetDlgPicture(&list, 5); // outside the list: unchanged
    QVERIFY(dialog->cxImgDlgPic->Picture().IsVector());
    QPixmap iconPixmap(48, 48);
    iconPixmap.fill(Qt::blue);
    dialog->SetDlgPicture(QIcon(iconPixmap));
    QCOMPARE(dialog->cxImgDlgPic->Picture().Size(), QSize(48, 48));
    dialog->SetDlgPicture(tdBlanco);
    QVERIFY(dialog->cxImgDlgPic->Picture().Empty());
    // Proportional stretching: a wide bitmap fills the 100×100 control's width.
    dialog->SetDlgPicture(QImage(50, 25, QImage::Format_ARGB32));
    QCOMPARE(dialog->cxImgDlgPic->pictureRect().size(), QSizeF(50, 25));
    // Fitting scales both sides by the same factor, the smaller of 100/50 = 2 and 100/25 = 4. The
    // 50 by 25 picture thus becomes 100 by 50 and keeps its proportions.
    dialog->SetPictureFit();
    QCOMPARE(dialog->cxImgDlgPic->pictureRect().size(), QSizeF(100, 50));
}

// ---------------------------------------------------------------------------------------------
// Settings dialog

void tst_Dialogs::settingsFirstOpening()
{
    // Makes sure that the dialog starts from a store without entries, so the values below are the
    // defaults.
    QVERIFY(!QFile::exists(m_iniPath));
    std::unique_ptr<TFormEinstellungen> dialog(TFormEinstellungen::create(nullptr, nullptr));
    dialog->show();
    QCOMPARE(dialog->Caption(), QStringLiteral("Einstellungen"));
    QVERIFY(dialog->cxRadioButtonProgrammOberflaeche->Checked());
    QVERIFY(!dialog->cxRadioButtonStandardaufruf->Checked());
    QVERIFY(!dialog->cxRadioButtonManuellerAufruf->Checked());
    // The path field can be used only in manual mode, which is not the default.
    QVERIFY(!dialog->cxButtonEditManuellerAufruf->isEnabled());
    // The hint is real text in the field, not a Qt placeholder, so the tests that type a path
    // select everything first.
    QCOMPARE(dialog->cxButtonEditManuellerAufruf->Text(), QStringLiteral("Pfad auswählen..."));
    QVERIFY(!dialog->Modified());
    // The display modes' height and below them the group "Darstellung".
    QCOMPARE(dialog->height(), 577);
    QCOMPARE(dialog->cxLblInfoCaption->text(), QStringLiteral("Einstellungen"));
}

void tst_Dialogs::settingsStoredManualMode()
{
    const QString program = makeProgram(QStringLiteral("betrachter"));
    // Written before the dialog is created, as the settings are read during creation. The second
    // dialog further down shows this: its text is checked without show().
    AppDataLocalIni()->WriteInt(u"Einstellungen", u"Aufruf", 1);
    AppDataLocalIni()->WriteString(u"Einstellungen", u"Pfad", program.toStdU16String());
    std::unique_ptr<TFormEinstellungen> dialog(TFormEinstellungen::create(nullptr, nullptr));
    dialog->show();
    QVERIFY(dialog->cxRadioButtonManuellerAufruf->Checked());
    QVERIFY(!dialog->cxRadioButtonProgrammOberflaeche->Checked());
    QVERIFY(dialog->cxButtonEditManuellerAufruf->isEnabled());
    QVERIFY(dialog->cxButtonEditManuellerAufruf->button()->isEnabled());
    QCOMPARE(dialog->cxButtonEditManuellerAufruf->Text(), program);
    QVERIFY(!dialog->Modified());

    // A stored path whose file is gone is not shown.
    QVERIFY(QFile::remove(program));
    // A new dialog is needed, because the first one read the path while the file still existed.
    std::unique_ptr<TFormEinstellungen> again(TFormEinstellungen::create(nullptr, nullptr));
    QCOMPARE(again->cxButtonEditManuellerAufruf->Text(), QStringLiteral("Pfad auswählen..."));
}

void tst_Dialogs::settingsReadsMode_data()
{
    QTest::addColumn<QString>("stored"); // empty: no entry
    QTest::addColumn<QString>("checked");
    // The null string tells the test to write no entry at all, which is not the same as writing a
    // blank one.
    QTest::newRow("no entry") << QString() << QStringLiteral("cxRadioButtonProgrammOberflaeche");
    QTest::newRow("0") << QStringLiteral("0") << QStringLiteral("cxRadioButtonStandardaufruf");
    QTest::newRow("1") << QStringLiteral("1") << QStringLiteral("cxRadioButtonManuellerAufruf");
    QTest::newRow("2") << QStringLiteral("2") << QStringLiteral("cxRadioButtonProgrammOberflaeche");
    // Only the low byte of the stored number counts: 256 is 0x100 with low byte 0, and 257 is
    // 0x101 with low byte 1.
    QTest::newRow("256: low byte 0") << QStringLiteral("256") << QStringLiteral("cxRadioButtonStandardaufruf");
    QTest::newRow("257: low byte 1") << QStringLiteral("257") << QStringLiteral("cxRadioButtonManuellerAufruf");
    // A number without a mode and a text that is no number both lead to the mode that also applies
    // without an entry.
    QTest::newRow("7: no such mode") << QStringLiteral("7") << QStringLiteral("cxRadioButtonProgrammOberflaeche");
    QTest::newRow("not a number") << QStringLiteral("zwei") << QStringLiteral("cxRadioButtonProgrammOberflaeche");
}

void tst_Dialogs::settingsReadsMode()
{
    QFETCH(QString, stored);
    QFETCH(QString, checked);
    if (!stored.isNull())
        AppDataLocalIni()->WriteString(u"Einstellungen", u"Aufruf", stored.toStdU16String());
    std::unique_ptr<TFormEinstellungen> dialog(TFormEinstellungen::create(nullptr, nullptr));
    dialog->show();
    // The display modes; the skin modes beside them are a choice of their own.
    const auto options = dialog->dxLayoutGroupMain->findChildren<TcxRadioButton*>();
    QCOMPARE(options.size(), 3);
    // Every option is compared, so a second checked button would fail the test as well as a wrong
    // one.
    for (const TcxRadioButton* option : options)
        QCOMPARE(option->Checked(), option->objectName() == checked);
    QCOMPARE(dialog->cxButtonEditManuellerAufruf->isEnabled(), checked == QStringLiteral("cxRadioButtonManuellerAufruf"));
    // Setting a radio button in code reports a click, as a user's click does. The dialog must
    // nevertheless open as unmodified.
    QVERIFY(!dialog->Modified());
}

void tst_Dialogs::settingsOkWithoutClickWritesNothing()
{
    std::unique_ptr<TFormEinstellungen> dialog(TFormEinstellungen::create(nullptr, nullptr));
    const int r = runModal(dialog.get(), [&] { QTest::mouseClick(dialog->cxBtnOK, Qt::LeftButton); });
    // OK counts as a completed save even here, with mrOk and erSave. As nothing was changed, the
    // settings file is not even created.
    QCOMPARE(r, int(mrOk));
    QCOMPARE(dialog->EditingResult(), erSave);
    QVERIFY(!QFile::exists(m_iniPath));
}

void tst_Dialogs::settingsClickThenCancelWritesNothing()
{
    std::unique_ptr<TFormEinstellungen> dialog(TFormEinstellungen::create(nullptr, nullptr));
    const int r = runModal(dialog.get(), [&] {
        QTest::mouseClick(dialog->cxRadioButtonStandardaufruf, Qt::LeftButton);
        // Confirms that there was a change to discard; otherwise the missing file would prove
        // nothing about Cancel.
        QVERIFY(dialog->Modified());
        QTest::mouseClick(dialog->cxBtnClose, Qt::LeftButton);
    });
    QCOMPARE(r, int(mrAbort));
    QVERIFY(!QFile::exists(m_iniPath));
}

void tst_Dialogs::settingsReadsLook_data()
{
    QTest::addColumn<QString>("scheme"); // empty: no entry
    QTest::addColumn<QString>("darkPages");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<bool>("pagesChecked");
    QTest::newRow("no entries: bright") << QString() << QString() << "cxRadioButtonHell" << false;
    // The stored numbers are 1 for following the desktop, 2 for bright and 3 for dark. The check
    // box for the pages is stored on its own and combines with each of them.
    QTest::newRow("after the desktop") << "1" << "0" << "cxRadioButtonWieSystem" << false;
    QTest::newRow("bright") << "2" << "1" << "cxRadioButtonHell" << true;
    QTest::newRow("dark") << "3" << "1" << "cxRadioButtonDunkel" << true;
    // As with the display mode only the low byte counts: 259 is 0x103, so it is read as 3.
    QTest::newRow("259: low byte 3") << "259" << QString() << "cxRadioButtonDunkel" << false;
    // The dialog has no option for 0, so it shows bright, as it does for a missing entry or an
    // unknown number.
    QTest::newRow("no skin: bright") << "0" << "0" << "cxRadioButtonHell" << false;
    // The text "ja" is no number, so the box for dark pages stays unchecked.
    QTest::newRow("no such mode") << "9" << "ja" << "cxRadioButtonHell" << false;
}

void tst_Dialogs::settingsReadsLook()
{
    QFETCH(QString, scheme);
    QFETCH(QString, darkPages);
    QFETCH(QString, checked);
    QFETCH(bool, pagesChecked);
    if (!scheme.isNull())
        AppDataLocalIni()->WriteString(u"Einstellungen", u"Farbschema", scheme.toStdU16String());
    if (!darkPages.isNull())
        AppDataLocalIni()->WriteString(u"Einstellungen", u"SeitenDunkel", darkPages.toStdU16String());
    std::unique_ptr<TFormEinstellungen> dialog(TFormEinstellungen::create(nullptr, nullptr));
    dialog->show();
    QCOMPARE(dialog->dxLayoutGroupDarstellung->Caption(), QStringLiteral("Darstellung"));
    const auto options = dialog->dxLayoutGroupDarstellung->findChildren<TcxRadioButton*>();
    // The check box of this group is no TcxRadioButton and is not counted.
    QCOMPARE(options.size(), 3);
    for (const TcxRadioButton* option : options)
        QCOMPARE(option->Checked(), option->objectName() == checked);
    QCOMPARE(dialog->cxRadioButtonHell->Caption(), QStringLiteral("Hell"));
    QCOMPARE(dialog->cxRadioButtonDunkel->Caption(), QStringLiteral("Dunkel"));
    QCOMPARE(dialog->cxRadioButtonWieSystem->Caption(), QStringLiteral("Wie das System"));
    QCOMPARE(dialog->cxCheckBoxSeitenDunkel->Caption(), QStringLiteral("Seiten dunkel darstellen"));
    QCOMPARE(dialog->cxCheckBoxSeitenDunkel->Checked(), pagesChecked);
    // The display modes are a choice of their own: the one read stays checked.
    QVERIFY(dialog->cxRadioButtonProgrammOberflaeche->Checked());
    QVERIFY(!dialog->Modified());
}

void tst_Dialogs::settingsWritesOnlyTheLookChanged_data()
{
    // Object names of the controls to click, in this order.
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("scheme");    // written; "<fehlt>": not
    QTest::addColumn<QString>("darkPages"); // written; "<fehlt>": not
    QTest::addColumn<QString>("aufruf");    // the display mode, written with every save as always
    // A look entry is written only if it differs from what the dialog read. Dark therefore writes
    // 3, while the entry for the pages stays missing. The display mode is saved along with it as
    // 2, the value shown when there is no entry.
    QTest::newRow("dark") << QStringList{"cxRadioButtonDunkel"} << "3" << "<fehlt>" << "2";
    QTest::newRow("after the desktop") << QStringList{"cxRadioButtonWieSystem"} << "1" << "<fehlt>" << "2";
    // The choice is back where it began, so no look entry is written although two clicks were
    // made.
    QTest::newRow("dark, then bright again") << QStringList{"cxRadioButtonDunkel", "cxRadioButtonHell"} << "<fehlt>"
                                             << "<fehlt>" << "2";
    QTest::newRow("dark pages") << QStringList{"cxCheckBoxSeitenDunkel"} << "<fehlt>" << "1" << "2";
    QTest::newRow("dark pages on and off") << QStringList{"cxCheckBoxSeitenDunkel", "cxCheckBoxSeitenDunkel"}
                                           << "<fehlt>" << "<fehlt>" << "2";
    QTest::newRow("a display mode only") << QStringList{"cxRadioButtonStandardaufruf"} << "<fehlt>" << "<fehlt>" << "0";
}

void tst_Dialogs::settingsWritesOnlyTheLookChanged()
{
    QFETCH(QStringList, clicks);
    QFETCH(QString, scheme);
    QFETCH(QString, darkPages);
    QFETCH(QString, aufruf);
    std::unique_ptr<TFormEinstellungen> dialog(TFormEinstellungen::create(nullptr, nullptr));
    const int r = runModal(dialog.get(), [&] {
        for (const QString& click : clicks) {
            // Looked up as QAbstractButton, the common base through which one loop can click both
            // radio buttons and the check box.
            auto* control = dialog->findChild<QAbstractButton*>(click);
            QVERIFY(control);
            QTest::mouseClick(control, Qt::LeftButton);
        }
        // Also holds for the rows that return to the starting choice: the flag says that something
        // was clicked, not that a value now differs.
        QVERIFY(dialog->Modified());
        QTest::mouseClick(dialog->cxBtnOK, Qt::LeftButton);
    });
    QCOMPARE(r, int(mrOk));
    QCOMPARE(Setting(u"Farbschema"), scheme);
    QCOMPARE(Setting(u"SeitenDunkel"), darkPages);
    QCOMPARE(Setting(u"Aufruf"), aufruf);
    // The choice seen again when the dialog opens next.
    std::unique_ptr<TFormEinstellungen> again(TFormEinstellungen::create(nullptr, nullptr));
    for (const char* name : {"cxRadioButtonHell", "cxRadioButtonDunkel", "cxRadioButtonWieSystem", "cxCheckBoxSeitenDunkel"}) {
        const QString objectName = QLatin1String(name);
        QCOMPARE(again->findChild<QAbstractButton*>(objectName)->isChecked(),
                 dialog->findChild<QAbstractButton*>(objectName)->isChecked());
    }
}

void tst_Dialogs::settingsLookTakesEffectOnOpenWindows()
{
    using namespace Vexlo::Tools;
    InitializeSkinHandlerUnit();
    // Removes the handler even when a failing check leaves the function early. Later tests expect
    // the global handler to be null.
    auto finalize = qScopeGuard([] { FinalizeSkinHandlerUnit(); });
    // Loads the scheme file from the build's output folder, so this test needs that file to be in
    // place.
    SkinHandler->loadSkin(Vexlo::Core::TSkinMode::tsmBright, nullptr, Vexlo::Core::TVexloProg::vpKalvungAktuell, true,
                          true, QStringLiteral(VEXLO_BIN_DIR "/") + QLatin1String(SkinResFileName));
    QCOMPARE(SkinHandler->SkinMode(), Vexlo::Core::TSkinMode::tsmBright);
    // A window already open, as the main window is while the dialog is up.
    TForm open;
    auto* panel = new TPanel(&open);
    panel->resize(100, 100);
    open.show();
    // Colours the window with the bright skin first, so the colours read next are the skin's and
    // not the form's defaults.
    SkinHandler->adjustFormControls(&open, true, false, true);
    // Both bright colours are taken before any switch; the end of the test compares against them.
    const TColor bright = panel->Color();
    const QColor brightWindow = QApplication::palette().color(QPalette::Window);

    std::unique_ptr<TFormEinstellungen> dialog(TFormEinstellungen::create(nullptr, nullptr));
    // Cancel changes nothing.
    runModal(dialog.get(), [&] {
        // The click alone must not switch anything: the skin still has to be bright after Cancel.
        QTest::mouseClick(dialog->cxRadioButtonDunkel, Qt::LeftButton);
        QTest::mouseClick(dialog->cxBtnClose, Qt::LeftButton);
    });
    QVERIFY(!SkinHandler->IsDarkMode());
    QCOMPARE(panel->Color(), bright);

    // A new dialog for each round, so each starts from the stored settings and not from the last
    // clicks. reset() gets the new dialog first and then deletes the old one.
    dialog.reset(TFormEinstellungen::create(nullptr, nullptr));
    runModal(dialog.get(), [&] {
        QTest::mouseClick(dialog->cxRadioButtonDunkel, Qt::LeftButton);
        QTest::mouseClick(dialog->cxBtnOK, Qt::LeftButton);
    });
    QCOMPARE(Setting(u"Farbschema"), QStringLiteral("3"));
    // The handler itself has switched by the time the dialog returns, without a restart.
    QCOMPARE(SkinHandler->SkinMode(), Vexlo::Core::TSkinMode::tsmDark);
    QVERIFY(SkinHandler->IsDarkMode());
    // Compares only which palette is darker, so other dark shades in the scheme would not break
    // the test.
    QVERIFY(QApplication::palette().color(QPalette::Window).lightness() < brightWindow.lightness());
    QCOMPARE(panel->Color(), SkinHandler->GetColor(QStringLiteral("Background 0"), clNone));
    // Rules out a scheme in which both modes give the panel the same colour; the check above would
    // then not show a switch.
    QVERIFY(panel->Color() != bright);

    dialog.reset(TFormEinstellungen::create(nullptr, nullptr));
    runModal(dialog.get(), [&] {
        QTest::mouseClick(dialog->cxRadioButtonHell, Qt::LeftButton);
        QTest::mouseClick(dialog->cxBtnOK, Qt::LeftButton);
    });
    // Bright is written as 2 this time, because the dialog read 3. When bright was the starting
    // choice, no entry was written.
    QCOMPARE(Setting(u"Farbschema"), QStringLiteral("2"));
    QVERIFY(!SkinHandler->IsDarkMode());
    QCOMPARE(panel->Color(), bright);
    // Switching back must restore exactly the starting colours, in the open window as well as in
    // the application's palette.
    QCOMPARE(QApplication::palette().color(QPalette::Window), brightWindow);
}

void tst_Dialogs::settingsCloseBoxAnswerNoWritesNothing()
{
    MessageRecorder messages;
    messages.answers << IDNO;
    std::unique_ptr<TFormEinstellungen> dialog(TFormEinstellungen::create(nullptr, nullptr));
    const int r = runModal(dialog.get(), [&] {
        // This one click marks the dialog as modified; without it the close box would not ask.
        QTest::mouseClick(dialog->cxRadioButtonStandardaufruf, Qt::LeftButton);
        dialog->close();
    });
    // Answering no closes the dialog with the same result as a close without changes.
    QCOMPARE(r, int(mrCancel));
    QCOMPARE(messages.requests.size(), 1);
    QCOMPARE(messages.requests.at(0).text, QStringLiteral("Möchten Sie Ihre Änderungen speichern?"));
    QVERIFY(!QFile::exists(m_iniPath));
}

void tst_Dialogs::settingsManualWithoutProgramWarns()
{
    MessageRecorder messages;
    std::unique_ptr<TFormEinstellungen> dialog(TFormEinstellungen::create(nullptr, nullptr));
    bool stillOpen = false;
    bool fieldEnabled = false;
    const int r = runModal(dialog.get(), [&] {
        QTest::mouseClick(dialog->cxRadioButtonManuellerAufruf, Qt::LeftButton);
        // Read while manual mode is selected, to show that the click enables the field at once and
        // not only after saving.
        fieldEnabled = dialog->cxButtonEditManuellerAufruf->isEnabled();
        QTest::mouseClick(dialog->cxBtnOK, Qt::LeftButton);
        // The field still holds the hint and not a path, so validation fails: OK shows a warning
        // and the dialog stays open.
        stillOpen = dialog->ModalResult() == mrNone;
        QTest::mouseClick(dialog->cxBtnClose, Qt::LeftButton);
    });
    QVERIFY(fieldEnabled);
    QVERIFY(stillOpen);
    QCOMPARE(r, int(mrAbort));
    // The one request is the warning. Cancel asks nothing, although the selected mode was changed.
    QCOMPARE(messages.requests.size(), 1);
    QCOMPARE(messages.requests.at(0).text, QStringLiteral("Bitte überprüfen Sie die Pfadangabe."));
    QCOMPARE(messages.requests.at(0).caption, QStringLiteral("Warnung"));
    QCOMPARE(messages.requests.at(0).type, TMsgDlgType::mtWarning);
    QVERIFY(!QFile::exists(m_iniPath));
}

void tst_Dialogs::settingsManualWithTypedProgram()
{
    const QString program = makeProgram(QStringLiteral("leser"));
    std::unique_ptr<TFormEinstellungen> dialog(TFormEinstellungen::create(nullptr, nullptr));
    const int r = runModal(dialog.get(), [&] {
        QTest::mouseClick(dialog->cxRadioButtonManuellerAufruf, Qt::LeftButton);
        QLineEdit* edit = dialog->cxButtonEditManuellerAufruf->edit();
        // Selects the hint text, so the typed path replaces it and is not added to it.
        edit->selectAll();
        // The blanks around the path have to be removed before it is checked and saved; the entry
        // compared below is the bare path.
        QTest::keyClicks(edit, QStringLiteral("  ") + program + QStringLiteral("\t "));
        QTest::mouseClick(dialog->cxBtnOK, Qt::LeftButton);
    });
    QCOMPARE(r, int(mrOk));
    QCOMPARE(Setting(u"Aufruf"), QStringLiteral("1"));
    QCOMPARE(Setting(u"Pfad"), program);
}

void tst_Dialogs::settingsStandardKeepsPath()
{
    const QString program = makeProgram(QStringLiteral("alt"));
    AppDataLocalIni()->WriteInt(u"Einstellungen", u"Aufruf", 1);
    AppDataLocalIni()->WriteString(u"Einstellungen", u"Pfad", program.toStdU16String());
    std::unique_ptr<TFormEinstellungen> dialog(TFormEinstellungen::create(nullptr, nullptr));
    const int r = runModal(dialog.get(), [&] {
        // Leaving manual mode disables the field but keeps the stored path, so a user who switches
        // back later finds it again.
        QTest::mouseClick(dialog->cxRadioButtonStandardaufruf, Qt::LeftButton);
        QTest::mouseClick(dialog->cxBtnOK, Qt::LeftButton);
    });
    QCOMPARE(r, int(mrOk));
    QVERIFY(!dialog->cxButtonEditManuellerAufruf->isEnabled());
    QCOMPARE(Setting(u"Aufruf"), QStringLiteral("0"));
    QCOMPARE(Setting(u"Pfad"), program);
}

void tst_Dialogs::settingsPathChangeAloneIsSaved()
{
    const QString oldProgram = makeProgram(QStringLiteral("erstes"));
    const QString newProgram = makeProgram(QStringLiteral("zweites"));
    AppDataLocalIni()->WriteInt(u"Einstellungen", u"Aufruf", 1);
    AppDataLocalIni()->WriteString(u"Einstellungen", u"Pfad", oldProgram.toStdU16String());
    std::unique_ptr<TFormEinstellungen> dialog(TFormEinstellungen::create(nullptr, nullptr));
    const int r = runModal(dialog.get(), [&] {
        QLineEdit* edit = dialog->cxButtonEditManuellerAufruf->edit();
        edit->selectAll();
        // No option is clicked here. The typing alone has to count as a change, or OK would write
        // nothing and the old path would remain.
        QTest::keyClicks(edit, newProgram);
        QTest::mouseClick(dialog->cxBtnOK, Qt::LeftButton);
    });
    QCOMPARE(r, int(mrOk));
    QCOMPARE(Setting(u"Aufruf"), QStringLiteral("1"));
    QCOMPARE(Setting(u"Pfad"), newProgram);
}

void tst_Dialogs::settingsBrowse()
{
    const QString first = makeProgram(QStringLiteral("vorher"));
    const QString picked = makeProgram(QStringLiteral("gewaehlt"));
    AppDataLocalIni()->WriteInt(u"Einstellungen", u"Aufruf", 1);
    AppDataLocalIni()->WriteString(u"Einstellungen", u"Pfad", first.toStdU16String());
    QStringList presets;
    QString answer;
    // Takes the place of the real file dialog: it notes the preset file name and returns the
    // current answer. As the answer is captured by reference, assigning it later changes the next
    // reply; while it is still unset, the reply counts as cancel.
    const OpenDialogHook previous = setOpenDialogHook([&](const TOpenDialog& d) {
        presets << d.FileName();
        return answer;
    });
    std::unique_ptr<TFormEinstellungen> dialog(TFormEinstellungen::create(nullptr, nullptr));
    dialog->show();
    QToolButton* ellipsis = dialog->cxButtonEditManuellerAufruf->button();
    // Cancel in the open dialog leaves the field alone.
    QTest::mouseClick(ellipsis, Qt::LeftButton);
    QCOMPARE(dialog->cxButtonEditManuellerAufruf->Text(), first);
    QVERIFY(!dialog->Modified());
    // A confirmed file goes into the field, with the existing path as the preset.
    answer = picked;
    QTest::mouseClick(ellipsis, Qt::LeftButton);
    QCOMPARE(dialog->cxButtonEditManuellerAufruf->Text(), picked);
    QVERIFY(dialog->Modified());
    // Both openings were given the first path, since the field changed only after the second one.
    QCOMPARE(presets, QStringList({first, first}));
    // Put back before the local variables that the hook refers to go out of scope.
    setOpenDialogHook(previous);
#ifndef Q_OS_WIN
    // The execute permission decides outside Windows, where programs usually carry no ".exe"
    // ending.
    QVERIFY(dialog->OpenDialog->ExecutablesOnly());
#endif
    QCOMPARE(dialog->OpenDialog->nameFilters(), QStringList{QStringLiteral("Exe-Dateien (*.exe)")});
}

// ---------------------------------------------------------------------------------------------
// About box

void tst_Dialogs::aboutTexts()
{
    std::unique_ptr<TFormAbout> about(TFormAbout::create(nullptr, nullptr));
    QCOMPARE(about->Caption(), QStringLiteral("Über Kalvung-aktuell"));
    QCOMPARE(about->cxLabelProgramm->text(), QStringLiteral("Kalvung-aktuell"));
    QCOMPARE(about->dxLayoutLabeledItem_Build->Caption(), QStringLiteral("Build: Release"));
    QCOMPARE(about->dxLayoutLabeledItem_Lizenz->captionLabel()->font().bold(), true);
    QCOMPARE(about->dxLayoutLabeledItem_Firma->captionLabel()->font().bold(), false);
    QCOMPARE(about->dxLayoutLabeledItem_EMail->Caption(), MakerMailAddress());
    QCOMPARE(about->cxBtnClose->text(), QStringLiteral("Schließen"));
    // The button carries its result itself, so a click on it ends the modal run with mrCancel.
    QCOMPARE(about->cxBtnClose->ModalResult(), int(mrCancel));
    // The header label keeps its whole text when the skin gives it another font.
    about->cxLabelProgramm->Font()->SetName(QStringLiteral("Segoe UI"));
    about->cxLabelProgramm->Font()->SetHeight(-30);
    QCOMPARE(about->cxLabelProgramm->size(), about->cxLabelProgramm->sizeHint());
    QCOMPARE(about->cxLabelProgramm->pos(), QPoint(51, 6));
    // The strip cuts the bars to 3 pixels.
    about->show();
    QVERIFY(QTest::qWaitForWindowExposed(about.get()));
    QCOMPARE(about->PanelShapes->height(), 3);
    // The parts follow each other without a gap: the strip starts at 76 and is 3 high, so the
    // layout control starts at 79. With its height of 313 it ends at 392, the height of the whole
    // box.
    QCOMPARE(about->PanelShapes->mapTo(about.get(), QPoint()).y(), 76);
    QCOMPARE(about->dxLayoutControl->mapTo(about.get(), QPoint()).y(), 79);
    QCOMPARE(about->dxLayoutControl->height(), 313);
    const QImage strip = about->PanelShapes->grab().toImage();
    // grab() returns device pixels. At a ratio of 2 the image has 6 rows, which are again 3 after
    // the division.
    QCOMPARE(strip.height() / qRound(strip.devicePixelRatio()), 3);
    // The two points lie on bars of different colour, one near the left end and one at 400. The
    // second x value is multiplied by the ratio to hit the same place on a screen with a higher
    // resolution.
    QCOMPARE(QColor(strip.pixel(10, 1)), QColor(0x88, 0x17, 0x4D));
    QCOMPARE(QColor(strip.pixel(400 * strip.devicePixelRatio(), 1)), QColor(0xE9, 0x41, 0x91));
}

void tst_Dialogs::aboutVersionLineFromProgramFileDate()
{
    const QString program = QCoreApplication::applicationFilePath();
    QFile file(program);
    // Kept so that the program file gets its own date back after the test.
    const QDateTime before = QFileInfo(program).lastModified();
    // A running program cannot be opened for writing; changing its time needs no write access.
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Noon leaves the date unchanged if the time is converted between local time and UTC, in
    // nearly every time zone.
    QVERIFY(file.setFileTime(QDateTime(QDate(2025, 3, 3), QTime(12, 0)), QFileDevice::FileModificationTime));
    // A default-constructed QLocale is a copy of the current default, so this one can restore it.
    // The American locale set next would put the month first and use slashes; the version line
    // must keep its German form all the same.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    std::unique_ptr<TFormAbout> about(TFormAbout::create(nullptr, nullptr));
    QLocale::setDefault(previous);
    // Restored before the comparison, because a failing QCOMPARE leaves the function at once.
    file.setFileTime(before, QFileDevice::FileModificationTime);
    QCOMPARE(about->dxLayoutLabeledItem_Version->Caption(), QStringLiteral("Software-Version (Datum): 03.03.2025"));
}

void tst_Dialogs::aboutVersionDate_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    // The value counts days from 30 December 1899, so 0 gives that day.
    QTest::newRow("unreadable date") << 0.0 << QStringLiteral("30.12.1899");
    // The fraction of the value is the time of day. One minute before midnight must still give the
    // same day and not be rounded up to the next.
    QTest::newRow("3 March 2025, evening") << platform::EncodeDateTime(2025, 3, 3, 23, 59, 0, 0) << QStringLiteral("03.03.2025");
    // One second after midnight, the other edge: the day must not slip back, and neither month nor
    // year may change.
    QTest::newRow("New Year's Eve") << platform::EncodeDateTime(2024, 12, 31, 0, 0, 1, 0) << QStringLiteral("31.12.2024");
}

void tst_Dialogs::aboutVersionDate()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(TFormAbout::FormatVersionDate(value), text);
}

void tst_Dialogs::aboutLinks()
{
    // Collects what would have been opened, so the test starts neither a browser nor a mail
    // program.
    std::vector<platform::ShellOpenRequest> requests;
    const auto previous = platform::setShellExecuteHook([&](const platform::ShellOpenRequest& r) {
        requests.push_back(r);
        return 2; // no handler: the about box does not care
    });
    MessageRecorder messages;
    std::unique_ptr<TFormAbout> about(TFormAbout::create(nullptr, nullptr));
    about->show();
    QVERIFY(QTest::qWaitForWindowExposed(about.get()));
    // Company and telephone number are plain captions, and a click on them must not open anything.
    QTest::mouseClick(about->dxLayoutLabeledItem_Firma->captionLabel(), Qt::LeftButton);
    QTest::mouseClick(about->dxLayoutLabeledItem_Tel->captionLabel(), Qt::LeftButton);
    QCOMPARE(requests.size(), size_t(0));
    QTest::mouseClick(about->dxLayoutLabeledItem_Webseite->captionLabel(), Qt::LeftButton);
    QTest::mouseClick(about->dxLayoutLabeledItem_EMail->captionLabel(), Qt::LeftButton);
    // Restored before the checks, since the hook refers to the local vector and a failing check
    // returns at once.
    platform::setShellExecuteHook(previous);
    QCOMPARE(requests.size(), size_t(2));
    QCOMPARE(QString::fromStdString(requests[0].file), MakerWebAddress());
    QCOMPARE(QString::fromStdString(requests[1].file),
             QStringLiteral("mailto:") + MakerMailAddress() + QStringLiteral("?subject=Kalvung-aktuell"));
    for (const auto& r : requests) {
        // The about box is named as the owner window of each request. internalWinId() returns the
        // handle it already has and does not create one.
        QCOMPARE(r.owner, static_cast<std::uintptr_t>(about->internalWinId()));
        QCOMPARE(r.verb, std::string("open"));
    }
    // Both requests were reported as failed, and still no message may appear.
    QCOMPARE(messages.requests.size(), 0);
    // The link captions are drawn in the link colour.
    QCOMPARE(about->dxLayoutLabeledItem_Webseite->captionLabel()->palette().color(QPalette::WindowText),
             about->palette().color(QPalette::Link));
}

void tst_Dialogs::aboutKeepsItsHeight()
{
    std::unique_ptr<TFormAbout> about(TFormAbout::create(nullptr, nullptr));
    about->show();
    QVERIFY(QTest::qWaitForWindowExposed(about.get()));
    // Its content fits the layout control, so the step measures it and leaves the box alone.
    QVERIFY(about->dxLayoutControl->OccupiedClientHeight() <= 313);
    // Longer than the 100 ms after which the height step runs, so the size checked next is the
    // final one.
    QTest::qWait(400);
    QCOMPARE(about->height(), 392);
    QCOMPARE(about->width(), 494);
    // The step is called once more directly, without its delay, and must again find nothing to
    // change.
    about->AdjustDlgHeightToUsedContentHeight();
    QCOMPARE(about->height(), 392);
}

void tst_Dialogs::dialogsStayAboveTheirOpener_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::newRow("settings") << u"settings"_qs;
    QTest::newRow("about") << u"about"_qs;
}

// Created without an owner, a dialog shown modally is transient for the window that opened it, so
// the window system keeps it above that window.
void tst_Dialogs::dialogsStayAboveTheirOpener()
{
    QFETCH(QString, dialog);
    TdxRibbonForm opener;
    opener.resize(600, 400);
    opener.show();
    opener.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&opener));
    // The two create functions return different types, so one result is cast to the common base
    // class for the conditional expression.
    std::unique_ptr<TfrmCustomDialog> form(dialog == u"about"_qs
                                               ? static_cast<TfrmCustomDialog*>(TFormAbout::create(nullptr, nullptr))
                                               : TFormEinstellungen::create(nullptr, nullptr));
    QWindow* transientParent = nullptr;
    QCOMPARE(runModal(form.get(), [&] {
        // Read while the dialog is up, because windowHandle() is null until the native window
        // exists and the opener is known only when the dialog is shown.
        transientParent = form->windowHandle()->transientParent();
        form->SetModalResult(mrCancel);
    }), int(mrCancel));
    QCOMPARE(transientParent, opener.windowHandle());

    // Also when no window is active at that moment: the visible main window.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    // Hiding the active window leaves no window active, while the opener from above is still
    // visible.
    other.hide();
    // Activation changes arrive as events, so the test has to wait until Qt reports no active
    // window.
    QTRY_COMPARE(QApplication::activeWindow(), nullptr);
    std::unique_ptr<TFormAbout> about(TFormAbout::create(nullptr, nullptr));
    runModal(about.get(), [&] {
        transientParent = about->windowHandle()->transientParent();
        about->SetModalResult(mrCancel);
    });
    QCOMPARE(transientParent, opener.windowHandle());
}

// The about box's fixed border: no minimise or maximise button, its size fixed once shown (also
// after the height step), and a maximised state undone.
void tst_Dialogs::fixedBorderCannotResizeOrMaximise()
{
    std::unique_ptr<TFormAbout> about(TFormAbout::create(nullptr, nullptr));
    const Qt::WindowFlags flags = about->windowFlags();
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    about->show();
    QVERIFY(QTest::qWaitForWindowExposed(about.get()));
    QCOMPARE(about->size(), QSize(494, 392));
    // Equal minimum and maximum sizes are how a Qt window is kept from being resized by the user.
    QCOMPARE(about->minimumSize(), about->size());
    QCOMPARE(about->maximumSize(), about->size());
    // Code may still change the height. The limits have to move along with it, 392 + 20 = 412, as
    // the old maximum would otherwise hold the window at 392.
    about->SetOuterHeight(about->OuterHeight() + 20);
    QCOMPARE(about->height(), 412);
    QCOMPARE(about->maximumSize(), QSize(494, 412));
    // Setting the state in code works without the missing button, as a window manager could do it
    // too. The form has to return to the normal state and its last size; this takes some events,
    // so both checks wait.
    about->setWindowState(Qt::WindowMaximized);
    QTRY_COMPARE(about->windowState(), Qt::WindowNoState);
    QTRY_COMPARE(about->size(), QSize(494, 412));

    // A sizeable form has the buttons and no fixed size.
    TForm sizeable;
    sizeable.SetBorderStyle(TFormBorderStyle::bsSizeable);
    sizeable.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sizeable));
    // The user can drag this window between two different limits.
    QVERIFY(sizeable.minimumSize() != sizeable.maximumSize());
}

// Supplies main() with a QApplication and runs the slots of the class. The class is declared in a
// source file, so its generated meta-object code has to be included below.
QTEST_MAIN(tst_Dialogs)
#include "tst_Dialogs.moc"
