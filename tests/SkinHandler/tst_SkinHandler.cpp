// The skin handler: loading the colour scheme, palette colours and adjusting a form's controls.
#include "appearance/SkinHandler.h"

#include "appearance/DesktopColorScheme.h"
#include "platform/Registry.h"
#include "toolkit/Editors.h"
#include "toolkit/ExtCtrls.h"
#include "toolkit/Forms.h"
#include "toolkit/LayoutControl.h"
#include "toolkit/LookAndFeel.h"
#include "toolkit/MiscControls.h"
#include "toolkit/ImageList.h" // the ribbon header needs the complete image list
#include "toolkit/Ribbon.h"
#include "toolkit/SkinController.h"

#include "toolkit/SvgIcon.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProxyStyle>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using namespace Vexlo::Tools;
using Vexlo::Core::TSkinMode;
using Vexlo::Core::TVexloProg;

namespace Vexlo::Tools {
// Reaches the handler's private state and operations.
struct SkinHandlerProbe
{
    // These accesses compile only while TSkinHandler grants this struct access to its private
    // members; a renamed field has to be renamed here too.
    static QString brightName(const TSkinHandler& h) { return h.FSkinPaletteNameBright; }
    static bool valuesLoaded(const TSkinHandler& h) { return h.FDefaultValuesLoaded; }
    static TColor defaultBackground(const TSkinHandler& h) { return h.FDefaultBackgroundColor; }
    static TColor defaultText(const TSkinHandler& h) { return h.FDefaultTextColor; }
    static void loadDefaultColors(TSkinHandler& h) { h.LoadDefaultColors(); }
    static QList<TColor> defaults(const TSkinHandler& h)
    {
        // Gathers the captured default colours so that a test can hold all of them against one
        // value, as noCurrentPalette does with clNone.
        return {h.FDefaultTextColor,       h.FDefaultEditBackgroundColor, h.FDefaultSelectionColor,
                h.FDefaultDisabledColor,   h.FDefaultBorderColor,         h.FDefaultBackgroundColor,
                h.FDefaultPanelColor,      h.FDefaultHeaderColor};
    }
};
} // namespace Vexlo::Tools

// Needed for using the two enums as column types in the data tables; it has to stand in the global
// namespace and before the first addColumn or QFETCH with them.
Q_DECLARE_METATYPE(TSkinMode)
Q_DECLARE_METATYPE(TVexloProg)

// Class names that the adjustment rules pick by name.
class TWPRichText : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool Transparent MEMBER m_transparent)
    Q_PROPERTY(bool DoubleBuffered MEMBER m_doubleBuffered)

public:
    using QWidget::QWidget;
    // Starts false, so a flag that the handler sets shows up as a change.
    bool m_transparent = false;
    bool m_doubleBuffered = false;
};

// Stands in the global namespace on purpose: Qt's className() includes the namespace, and the
// rules compare the bare name.
class TcxRichInnerEdit : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool Transparent MEMBER m_transparent)
    Q_PROPERTY(bool DoubleBuffered MEMBER m_doubleBuffered)

public:
    using QWidget::QWidget;
    bool m_transparent = false;
    bool m_doubleBuffered = false;
};

// Any other class with the two published flags.
class TcxMemo : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool Transparent MEMBER m_transparent)
    Q_PROPERTY(bool DoubleBuffered MEMBER m_doubleBuffered)

public:
    using QWidget::QWidget;
    // With both flags published and a name of no special meaning to these tests, this class shows
    // what the general rule does.
    bool m_transparent = false;
    bool m_doubleBuffered = false;
};

class TImageEnView : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(TColor Background MEMBER m_background)

public:
    using QWidget::QWidget;
    // Neither white nor black, the two colours the handler may set, so an untouched background is
    // noticed.
    TColor m_background = 0x123456;
};

// Adds nothing to TForm but its class name, which is what keeps the skin away from it.
class TfrxPreviewForm : public TForm
{
    Q_OBJECT

public:
    using TForm::TForm;
};

namespace {

// Looked up under LocalMachine; its value "Common" names the shared folder that holds the Common04
// subfolder with the colour-scheme file.
const std::u16string kCommonKey = u"\\Software\\Quorix GmbH\\Common";
// Looked up under CurrentUser; its value "AppsUseLightTheme" decides between the palettes in the
// Windows mode.
const std::u16string kPersonalizeKey = u"\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
// Compared whole with the text of the exception, as UTF-8, so this literal and the handler's
// message must stay identical in each character.
const char* const kRegistryError =
    "Fehler beim auslesen eines Registry Wertes im Skinhandler, Resistry Datentyp wird nicht unterstützt";
const char* const kGradeError = "GetColor: Prozentwerte zulässig 5...100 in 5er Schritten";

// VEXLO_TEST_DATA comes from the build and must be a string literal, because it is joined to the
// "/" at compile time.
QString fixture(const char* name)
{
    return QStringLiteral(VEXLO_TEST_DATA "/") + QLatin1String(name);
}

// Uses native separators, as the paths returned by getSkinResFilePath() are compared with it as
// text.
QString besideProgram()
{
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                                    QLatin1String(SkinResFileName));
}

// Copies by length, counted in UTF-16 units, so the result does not depend on the terminator and
// outlives the QString.
std::u16string u16(const QString& s)
{
    return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<std::size_t>(s.size()));
}

// The value of a colour in the fixture file, as written there (#RRGGBB).
TColor rgb(unsigned value)
{
    // TColor keeps red in the lowest byte, the reverse of #RRGGBB: 0xF0E0E8 is split into F0, E0
    // and E8 and becomes the TColor 0xE8E0F0.
    return RGBToColor(static_cast<int>((value >> 16) & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                      static_cast<int>(value & 0xFF));
}

// Fixture colours of test.skinres.
constexpr unsigned kTrelixBackground = 0xF0E0E8;
// Background and panel differ in both palettes, so a panel's colour tells which of the two rules
// was applied to it.
constexpr unsigned kTrelixPanel = 0xFFF8FB;
constexpr unsigned kTrelixText = 0x202020;
constexpr unsigned kDarkBackground = 0x202020;
constexpr unsigned kDarkPanel = 0x2A2A2A;
constexpr unsigned kDarkText = 0xEEEEEE;

// A form with a button-face panel, a label and a group box holding another panel.
struct SampleForm
{
    // The members initialise in the order they are declared, so the form has to come first and
    // each parent before its children. Only the form is owned here; the other pointers belong to
    // their Qt parents and die with it.
    std::unique_ptr<TForm> form = std::make_unique<TForm>();
    TPanel* panel = new TPanel(form.get());
    TLabel* label = new TLabel(panel);
    TcxGroupBox* group = new TcxGroupBox(form.get());
    TPanel* inner = new TPanel(group);

    SampleForm()
    {
        panel->setObjectName(QStringLiteral("panel"));
        label->setObjectName(QStringLiteral("label"));
        label->SetCaption(QStringLiteral("Beschriftung"));
        group->setObjectName(QStringLiteral("group"));
        inner->setObjectName(QStringLiteral("inner"));
        // The layouts give the controls real places and sizes, which the tests that show the form
        // and compare its pictures need.
        auto* layout = new QVBoxLayout(form.get());
        layout->addWidget(panel);
        layout->addWidget(group);
        auto* groupLayout = new QVBoxLayout(group);
        groupLayout->addWidget(inner);
        form->resize(240, 200);
    }
};

} // namespace

class tst_SkinHandler : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this once before all tests, but init() and cleanup() around each data row. A
    // slot ending in _data fills the table for the slot of the same name.
    void initTestCase();
    void init();
    void cleanup();

    void loadSkinIgnored_data();
    void loadSkinIgnored();
    void missingPathFallsBackToSharedFolder_data();
    void missingPathFallsBackToSharedFolder();
    void fileBesideProgramWinsOverRegistry();
    void sharedFolderPathIsNotChecked();
    void fileWithoutTheSkinLeavesControllerUntouched();
    void brightPaletteName_data();
    void brightPaletteName();
    void windowsMode_data();
    void windowsMode();
    void registryValueTypes_data();
    void registryValueTypes();
    void darkModeFollowsMode();
    void loadedSkinChangesApplicationLook();
    void darkEdgesShow();

    void colorGradeName_data();
    void colorGradeName();
    void colorGrade_data();
    void colorGrade();
    void colorGradeRejects_data();
    void colorGradeRejects();
    void getColor_data();
    void getColor();
    void setColorChangesEveryMatch();
    void noCurrentPalette();
    void applyProgramColors_data();
    void applyProgramColors();
    void defaultColorsCapturedOnce();

    void panels_data();
    void panels();
    void groupBoxInUnskinList_data();
    void groupBoxInUnskinList();
    void exemptAndNamedClasses_data();
    void exemptAndNamedClasses();
    void autoSizeOnlyForRadioButtons_data();
    void autoSizeOnlyForRadioButtons();
    void labelFontAndText();
    void unpublishedPropertiesUntouched();
    void imageBackground_data();
    void imageBackground();
    void packControlRules();
    void treeViewItemColour();
    void showingTwiceLooksTheSame();
    void ribbon_data();
    void ribbon();
    void disableAeroNeedsAControl();
    void componentProperties_data();
    void componentProperties();
    void nativeStylePass();
    void unskinnedFormsAndControls();
    void startupHook_data();
    void startupHook();
    void startupHookMode_data();
    void startupHookMode();
    void switchReachesOpenWindows_data();
    void switchReachesOpenWindows();
    void switchWithoutSkinChangesNothing();
    void followsDesktopPreference();
    void desktopChangeUnreadable();
    void gtkSettingsRead_data();
    void gtkSettingsRead();
    void gtkSettingsWatched();
    void unitLifecycle();

private:
    // Returns a handler that has loaded test.skinres. The caller owns it, and freeing it takes the
    // skin off the application again.
    std::unique_ptr<TSkinHandler> loaded(TSkinMode mode, TVexloProg prog = TVexloProg::vpKalvungAktuell);
    // The usual adjustment: the third argument false means the skin's rules and not the native
    // pass, the last one true lets a ribbon form get DisableAero.
    void adjust(TSkinHandler& h, QWidget* form) { h.adjustFormControls(form, true, false, true); }

    // Stands in for the system's registry, so the tests decide each value and leave the real one
    // alone.
    platform::MemoryRegistry m_registry;
};

void tst_SkinHandler::initTestCase()
{
    // Hands over the member's address once. The object must therefore stay in place for the whole
    // run, and init() only replaces its contents.
    platform::setRegistry(&m_registry);
}

void tst_SkinHandler::init()
{
    // Assigns an empty registry into the same object, so the address given to setRegistry stays
    // valid while the values of the last row vanish.
    m_registry = platform::MemoryRegistry();
    // The loaded user skin is global and not part of a handler, so it would reach the next test if
    // it were not cleared.
    dxSkinsUserSkinClear();
    // A file left beside the program by a run that broke off would win over the shared folder and
    // change the results of the path tests.
    QFile::remove(besideProgram());
}

void tst_SkinHandler::cleanup()
{
    // Runs after a failed check too, which leaves its test function early.
    QFile::remove(besideProgram());
}

std::unique_ptr<TSkinHandler> tst_SkinHandler::loaded(TSkinMode mode, TVexloProg prog)
{
    auto h = std::make_unique<TSkinHandler>();
    // No form is passed, so only the controller and the application's look change; controls are
    // adjusted when a test calls adjust().
    h->loadSkin(mode, nullptr, prog, true, true, fixture("test.skinres"));
    return h;
}

void tst_SkinHandler::loadSkinIgnored_data()
{
    QTest::addColumn<TSkinMode>("mode");
    QTest::addColumn<bool>("handle");
    // Each row switches off one of the two conditions: the first has a real mode but may not
    // handle it, the second may but has no mode.
    QTest::newRow("handle false") << TSkinMode::tsmDark << false;
    QTest::newRow("mode none") << TSkinMode::tsmNone << true;
}

void tst_SkinHandler::loadSkinIgnored()
{
    QFETCH(TSkinMode, mode);
    QFETCH(bool, handle);
    TSkinHandler h;
    TdxRibbonForm form;
    h.loadSkin(mode, &form, TVexloProg::vpKalvungAktuell, handle, true, fixture("test.skinres"));
    // Such a call must leave no trace: not the mode, not the bright palette's name, not the global
    // skin, and not the form. A file that lacks the skin behaves differently, since mode and name
    // are set by then.
    QCOMPARE(h.SkinMode(), TSkinMode::tsmNone);
    QVERIFY(!h.SkinController()->IsSkinned());
    QVERIFY(h.SkinController()->SkinPaletteName().isEmpty());
    QCOMPARE(dxSkinsUserSkin(), nullptr);
    QVERIFY(!form.DisableAero());
    QVERIFY(SkinHandlerProbe::brightName(h).isEmpty());
}

void tst_SkinHandler::missingPathFallsBackToSharedFolder_data()
{
    QTest::addColumn<bool>("trailingSeparator");
    QTest::newRow("folder without separator") << false;
    QTest::newRow("folder with separator") << true;
}

void tst_SkinHandler::missingPathFallsBackToSharedFolder()
{
    QFETCH(bool, trailingSeparator);
    QTemporaryDir shared;
    // The registry names only the shared folder; the Common04 part is added by the handler and has
    // to exist for the copy to succeed.
    QVERIFY(QDir(shared.path()).mkpath(QStringLiteral("Common04")));
    const QString target = shared.path() + QStringLiteral("/Common04/") + QLatin1String(SkinResFileName);
    QVERIFY(QFile::copy(fixture("test.skinres"), target));
    QString folder = QDir::toNativeSeparators(shared.path());
    // With or without the separator at the end the same path must result, with no separator
    // doubled or lost.
    if (trailingSeparator)
        folder += QDir::separator();
    m_registry.set(platform::RegRoot::LocalMachine, kCommonKey, u"Common", platform::RegistryValue::string(u16(folder)));

    TSkinHandler h;
    QCOMPARE(h.getSkinResFilePath(), QDir::toNativeSeparators(target));
    // A path that is passed in but leads to no file is given up in favour of the searched one, so
    // the load still succeeds.
    h.loadSkin(TSkinMode::tsmBright, nullptr, TVexloProg::vpKalvungAktuell, true, true,
               shared.path() + QStringLiteral("/missing.skinres"));
    QCOMPARE(h.SkinMode(), TSkinMode::tsmBright);
    QVERIFY(h.SkinController()->IsSkinned());
    QCOMPARE(h.SkinController()->SkinPaletteName(), QStringLiteral("Trelix"));
}

void tst_SkinHandler::fileBesideProgramWinsOverRegistry()
{
    QTemporaryDir shared;
    QVERIFY(QDir(shared.path()).mkpath(QStringLiteral("Common04")));
    // The shared folder's file lacks the skin: were it chosen, loading would fail.
    QVERIFY(QFile::copy(fixture("otherskin.skinres"),
                        shared.path() + QStringLiteral("/Common04/") + QLatin1String(SkinResFileName)));
    m_registry.set(platform::RegRoot::LocalMachine, kCommonKey, u"Common",
                   platform::RegistryValue::string(u16(shared.path())));
    QVERIFY(QFile::copy(fixture("test.skinres"), besideProgram()));

    TSkinHandler h;
    // Both candidates exist here, so the order of the search decides. The load below confirms it,
    // as only the file beside the program contains the skin.
    QCOMPARE(h.getSkinResFilePath(), besideProgram());
    h.loadSkin(TSkinMode::tsmBright, nullptr, TVexloProg::vpKalvungAktuell, true, true);
    QVERIFY(h.SkinController()->IsSkinned());
}

void tst_SkinHandler::sharedFolderPathIsNotChecked()
{
    TSkinHandler h;
    // No registry value: the candidate beside the program, although no file is there.
    QCOMPARE(h.getSkinResFilePath(), besideProgram());

    QTemporaryDir shared;
    m_registry.set(platform::RegRoot::LocalMachine, kCommonKey, u"Common",
                   platform::RegistryValue::string(u16(shared.path())));
    const QString expected = QDir::toNativeSeparators(shared.path() + QStringLiteral("/Common04/") +
                                                      QLatin1String(SkinResFileName));
    // The path is returned although neither Common04 nor the file exists: finding a path says
    // nothing about the file behind it.
    QCOMPARE(h.getSkinResFilePath(), expected);
    h.loadSkin(TSkinMode::tsmBright, nullptr, TVexloProg::vpKalvungAktuell, true, true);
    // The load is the step that notices the missing file, and it leaves the mode as it was.
    QCOMPARE(h.SkinMode(), TSkinMode::tsmNone);
    QVERIFY(!h.SkinController()->IsSkinned());

    // A number instead of a folder is no folder.
    m_registry.set(platform::RegRoot::LocalMachine, kCommonKey, u"Common", platform::RegistryValue::dword(7));
    QCOMPARE(h.getSkinResFilePath(), besideProgram());
}

void tst_SkinHandler::fileWithoutTheSkinLeavesControllerUntouched()
{
    TSkinHandler h;
    // This file exists and can be read, unlike the missing one in the test before, so the load
    // gets further before it stops.
    h.loadSkin(TSkinMode::tsmDark, nullptr, TVexloProg::vpKalvungAktuell, true, true, fixture("otherskin.skinres"));
    // Mode and bright name are set before the skin is loaded; the controller stays as it was.
    QCOMPARE(h.SkinMode(), TSkinMode::tsmDark);
    QCOMPARE(SkinHandlerProbe::brightName(h), QStringLiteral("Trelix"));
    QVERIFY(!h.SkinController()->IsSkinned());
    QVERIFY(h.SkinController()->NativeStyle());
    QVERIFY(h.SkinController()->SkinPaletteName().isEmpty());
}

void tst_SkinHandler::brightPaletteName_data()
{
    QTest::addColumn<TVexloProg>("prog");
    QTest::addColumn<QString>("palette");
    // Without a program the palette is "Default"; the program's own name brings its own palette.
    QTest::newRow("no program") << TVexloProg::vpNone << QStringLiteral("Default");
    QTest::newRow("this program") << TVexloProg::vpKalvungAktuell << QStringLiteral("Trelix");
}

void tst_SkinHandler::brightPaletteName()
{
    QFETCH(TVexloProg, prog);
    QFETCH(QString, palette);
    auto h = loaded(TSkinMode::tsmBright, prog);
    QCOMPARE(SkinHandlerProbe::brightName(*h), palette);
    QCOMPARE(h->SkinController()->SkinPaletteName(), palette);
    QVERIFY(!h->IsDarkMode());
    QCOMPARE(h->SkinController()->SkinName(), QStringLiteral("UserSkin"));
    // The controller hands these settings out as int, and QCOMPARE wants the same type on both
    // sides, hence the casts.
    QCOMPARE(h->SkinController()->FormCorners(), int(fcRounded));
    QCOMPARE(h->SkinController()->ScrollbarMode(), int(sbmClassic));
}

void tst_SkinHandler::windowsMode_data()
{
    QTest::addColumn<int>("kind"); // 0 none, 1 dword, 2 text, 3 binary
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("palette");
    // Only a number 0 means dark. A text "0" and four zero bytes are accepted without an error but
    // count as light, and so does a missing value.
    QTest::newRow("dark app theme") << 1 << 0 << QStringLiteral("Darkness");
    QTest::newRow("light app theme") << 1 << 1 << QStringLiteral("Trelix");
    QTest::newRow("value missing") << 0 << 0 << QStringLiteral("Trelix");
    QTest::newRow("text 0") << 2 << 0 << QStringLiteral("Trelix");
    QTest::newRow("binary") << 3 << 0 << QStringLiteral("Trelix");
}

void tst_SkinHandler::windowsMode()
{
    QFETCH(int, kind);
    QFETCH(int, value);
    QFETCH(QString, palette);
    if (kind == 1)
        m_registry.set(platform::RegRoot::CurrentUser, kPersonalizeKey, u"AppsUseLightTheme",
                       platform::RegistryValue::dword(static_cast<std::uint32_t>(value)));
    else if (kind == 2)
        m_registry.set(platform::RegRoot::CurrentUser, kPersonalizeKey, u"AppsUseLightTheme",
                       platform::RegistryValue::string(u"0"));
    else if (kind == 3)
        m_registry.set(platform::RegRoot::CurrentUser, kPersonalizeKey, u"AppsUseLightTheme",
                       platform::RegistryValue::raw(platform::RegType::RegBinary, {0, 0, 0, 0}));
    auto h = loaded(TSkinMode::tsmWindows);
    // The mode remembers that the system's choice was asked for; only the palette shows which way
    // it went.
    QCOMPARE(h->SkinMode(), TSkinMode::tsmWindows);
    QCOMPARE(h->SkinController()->SkinPaletteName(), palette);
    QCOMPARE(h->IsDarkMode(), palette == QLatin1String("Darkness"));
}

void tst_SkinHandler::registryValueTypes_data()
{
    QTest::addColumn<int>("type");
    // These types make the handler throw, unlike text and binary above. 42 has no name in the enum
    // and shows that unknown types end in the same error.
    QTest::newRow("REG_QWORD") << int(platform::RegType::RegQword);
    QTest::newRow("REG_MULTI_SZ") << int(platform::RegType::RegMultiSz);
    QTest::newRow("REG_NONE") << int(platform::RegType::RegNone);
    QTest::newRow("REG_DWORD_BIG_ENDIAN") << int(platform::RegType::RegDwordBigEndian);
    QTest::newRow("type without a name") << 42;
}

void tst_SkinHandler::registryValueTypes()
{
    QFETCH(int, type);
    m_registry.set(platform::RegRoot::CurrentUser, kPersonalizeKey, u"AppsUseLightTheme",
                   platform::RegistryValue::raw(static_cast<platform::RegType>(type), {0, 0, 0, 0, 0, 0, 0, 0}));
    TSkinHandler h;
    QString message;
    // If nothing is thrown, the message stays empty and the comparison fails; an exception of
    // another kind would leave the test as an error.
    try {
        h.loadSkin(TSkinMode::tsmWindows, nullptr, TVexloProg::vpKalvungAktuell, true, true, fixture("test.skinres"));
    } catch (const std::runtime_error& e) {
        message = QString::fromUtf8(e.what());
    }
    QCOMPARE(message, QString::fromUtf8(kRegistryError));
}

void tst_SkinHandler::darkModeFollowsMode()
{
    {
        TSkinHandler h;
        // The palette's name alone does not make the mode dark: this handler has loaded nothing
        // and its mode is still tsmNone.
        h.SkinController()->SetSkinPaletteName(QStringLiteral("Darkness"));
        QVERIFY(!h.IsDarkMode());
    }
    auto h = loaded(TSkinMode::tsmBright);
    QVERIFY(!h->IsDarkMode());
    // Switches the mode of a skin that is already loaded, without reading the file again.
    h->SetSkinMode(TSkinMode::tsmDark);
    QCOMPARE(h->SkinMode(), TSkinMode::tsmDark);
    QVERIFY(h->IsDarkMode());
    QCOMPARE(h->SkinController()->SkinPaletteName(), QStringLiteral("Darkness"));
    // Switching the palette applies none of the program's own dark colours.
    QCOMPARE(h->GetColor(QStringLiteral("Primary Background 0"), clNone), rgb(0x111111));
    // The skin stays loaded here, but without a mode the handler no longer counts as dark.
    h->SetSkinMode(TSkinMode::tsmNone);
    QVERIFY(!h->IsDarkMode());
}

void tst_SkinHandler::loadedSkinChangesApplicationLook()
{
    auto h = loaded(TSkinMode::tsmBright);
    QCOMPARE(QApplication::palette().color(QPalette::Window), toQColor(rgb(kTrelixBackground)));
    QCOMPARE(QApplication::palette().color(QPalette::Text), toQColor(rgb(kTrelixText)));
    // Fusion paints the skinned windows (below the skin's own adjustments).
    const auto* proxy = qobject_cast<QProxyStyle*>(QApplication::style());
    // The application's style may be wrapped in a proxy that adds the skin's changes, so the name
    // is taken from the style underneath when there is one.
    QCOMPARE((proxy ? proxy->baseStyle() : QApplication::style())->name().toLower(), QStringLiteral("fusion"));
    // A tool bar's overflow button shows our own picture, not one looked up in the icon theme.
    const std::pair<QStyle::StandardPixmap, QString> overflow[] = {
        {QStyle::SP_ToolBarHorizontalExtensionButton, QStringLiteral(":/toolkit/toolbar-more-h.svg")},
        {QStyle::SP_ToolBarVerticalExtensionButton, QStringLiteral(":/toolkit/toolbar-more-v.svg")}};
    for (const auto& [pixmap, picture] : overflow) {
        // Both pictures are rendered at 16 pixels and compared as images, because two icons cannot
        // be compared directly.
        const QImage shown = QApplication::style()->standardIcon(pixmap).pixmap(16).toImage();
        QVERIFY(!shown.isNull());
        QCOMPARE(shown, SvgIcon::fromFile(picture).pixmap(16).toImage());
    }
    h->SetSkinMode(TSkinMode::tsmDark);
    QCOMPARE(QApplication::palette().color(QPalette::Window), toQColor(rgb(kDarkBackground)));
    QCOMPARE(QApplication::palette().color(QPalette::Text), toQColor(rgb(kDarkText)));
    // Copied before the handler goes, as the application's palette changes with it.
    const QColor skinned = QApplication::palette().color(QPalette::Window);
    h.reset();
    // Freeing the handler gives the application its own look back.
    QVERIFY(QApplication::palette().color(QPalette::Window) != skinned);
}

// On the dark palette the edges of check boxes, radio buttons and edits are drawn lighter than
// Fusion draws them, so they show on the dark window.
void tst_SkinHandler::darkEdgesShow()
{
    auto h = loaded(TSkinMode::tsmDark);
    // A plain Fusion style to measure against. A widget does not own a style set on it, and this
    // one is declared before the widgets so that it outlives them.
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    QCheckBox check(QStringLiteral("Abstandsflächen"));
    QRadioButton radio(QStringLiteral("Dunkel"));
    QLineEdit edit;
    for (QWidget* w : std::initializer_list<QWidget*>{&check, &radio, &edit}) {
        w->resize(120, 24);
        // The brightest pixel of the edge region (the indicator, or the edit's left border).
        auto brightest = [&] {
            const QImage image = w->grab().toImage();
            int best = 0;
            // Looks at the six leftmost columns over the full height. They hold the edge but not
            // the caption, whose light letters would otherwise win on the dark palette.
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < 6; ++x)
                    best = std::max(best, QColor(image.pixel(x, y)).lightness());
            return best;
        };
        const int skinned = brightest();
        // A style set on the widget overrides the application's, so the same widget is drawn once
        // with the skin and once without; nullptr gives it back to the application's style.
        w->setStyle(fusion.get());
        const int plain = brightest();
        w->setStyle(nullptr);
        // Asks for more than 10 steps of lightness on the scale from 0 to 255, so a tiny
        // difference in drawing does not count as a lighter edge.
        QVERIFY2(skinned > plain + 10, qPrintable(QStringLiteral("%1: %2 vs %3")
                                                    .arg(QString::fromLatin1(w->metaObject()->className()))
                                                    .arg(skinned).arg(plain)));
    }
}

void tst_SkinHandler::colorGradeName_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<QString>("name");
    // Steps below 10 are padded to two digits, and 100 has a name of its own. These are the names
    // in the skin file, so a different spelling would find no colour.
    QTest::newRow("5") << 5 << "Color Grading 05%";
    QTest::newRow("10") << 10 << "Color Grading 10%";
    QTest::newRow("35") << 35 << "Color Grading 35%";
    QTest::newRow("95") << 95 << "Color Grading 95%";
    QTest::newRow("100") << 100 << "Color Grading full (100%)";
}

void tst_SkinHandler::colorGradeName()
{
    QFETCH(int, percent);
    QFETCH(QString, name);
    QCOMPARE(ColorGradeName(percent), name);
}

void tst_SkinHandler::colorGrade_data()
{
    QTest::addColumn<int>("percent");
    // Takes the smallest and the largest step, the first with two digits, and two in between.
    for (int p : {5, 10, 35, 95, 100})
        QTest::addRow("%d", p) << p;
}

void tst_SkinHandler::colorGrade()
{
    QFETCH(int, percent);
    auto h = loaded(TSkinMode::tsmBright);
    // The fixture's grading step for p percent is #0000pp.
    QCOMPARE(h->GetColorGrade(percent, clNone), rgb(static_cast<unsigned>(percent)));
}

void tst_SkinHandler::colorGradeRejects_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<bool>("skinned");
    // 0, -5 and 101 lie outside the range, although 0 and -5 are multiples of 5; 1, 7, 96 and 99
    // lie inside it or below but between the steps.
    for (int p : {0, 1, 7, 96, 99, 101, -5})
        QTest::addRow("%d", p) << p << true;
    // The percentage is checked even where there is no skin to look in, so a wrong call does not
    // quietly return the default.
    QTest::newRow("7 without a skin") << 7 << false;
}

void tst_SkinHandler::colorGradeRejects()
{
    QFETCH(int, percent);
    QFETCH(bool, skinned);
    // The unskinned handler has no palette at all, which makes the order of the two checks
    // visible.
    auto h = skinned ? loaded(TSkinMode::tsmBright) : std::make_unique<TSkinHandler>();
    QString message;
    try {
        h->GetColorGrade(percent, clNone);
    } catch (const std::runtime_error& e) {
        message = QString::fromUtf8(e.what());
    }
    QCOMPARE(message, QString::fromUtf8(kGradeError));
}

void tst_SkinHandler::getColor_data()
{
    QTest::addColumn<QString>("palette");
    QTest::addColumn<QString>("name");
    QTest::addColumn<TColor>("expected");
    // The value passed as default, so a row that expects it says that no colour was found or that
    // the entry has no value.
    const TColor fallback = 0x0ABCDE;
    QTest::newRow("plain colour") << "Trelix" << "aPanel" << rgb(kTrelixPanel);
    // The palette holds "Dup" twice and the later entry wins, so a search must not stop at the
    // first match.
    QTest::newRow("last of equal names") << "Trelix" << "Dup" << rgb(0x000002);
    QTest::newRow("value default") << "Trelix" << "Unset" << fallback;
    QTest::newRow("last equal name is default") << "Trelix" << "Unset2" << fallback;
    QTest::newRow("unknown colour") << "Trelix" << "Nowhere" << fallback;
    QTest::newRow("names are case-sensitive") << "Trelix" << "apanel" << fallback;
    QTest::newRow("unknown palette") << "Nowhere" << "aPanel" << fallback;
    // Shows that a palette can be read by name while the other one is the current one.
    QTest::newRow("other palette") << "Darkness" << "aPanel" << rgb(kDarkPanel);
}

void tst_SkinHandler::getColor()
{
    QFETCH(QString, palette);
    QFETCH(QString, name);
    QFETCH(TColor, expected);
    auto h = loaded(TSkinMode::tsmBright);
    TdxSkinColorPalettes* palettes = h->SkinController()->CurrentColorPalettes();
    QVERIFY(palettes);
    QCOMPARE(h->GetColor(palettes, palette, name, 0x0ABCDE), expected);
    // The short form always reads the current palette, so it is compared only in the rows that
    // name that palette.
    if (palette == QLatin1String("Trelix"))
        QCOMPARE(h->GetColor(name, 0x0ABCDE), expected);
}

void tst_SkinHandler::setColorChangesEveryMatch()
{
    auto h = loaded(TSkinMode::tsmBright);
    // Writing reaches each entry of the name while reading returns only the last one, so the
    // result is checked in the list itself and not through GetColor.
    h->SetColor(QStringLiteral("Dup"), 0x445566);
    h->SetColor(QStringLiteral("Missing Name"), 0x445566);
    const TdxSkinColorPalette* trelix = h->SkinController()->CurrentColorPalettes()->FindPalette(QStringLiteral("Trelix"));
    QVERIFY(trelix);
    int changed = 0;
    for (const auto& c : trelix->Colors) {
        if (c.Name == QLatin1String("Dup")) {
            QCOMPARE(c.Value, TColor(0x445566));
            ++changed;
        }
        QVERIFY(c.Name != QLatin1String("Missing Name")); // nothing is added
        // A neighbour with another name must keep the colour from the file.
        if (c.Name == QLatin1String("Other"))
            QCOMPARE(c.Value, rgb(0x0000AA));
    }
    // Guards against a loop that never met the name: both entries must have been seen and changed.
    QCOMPARE(changed, 2);
    // Other palettes of the skin keep their colours.
    QCOMPARE(h->GetColor(h->SkinController()->CurrentColorPalettes(), QStringLiteral("Darkness"),
                         QStringLiteral("aPanel"), clNone), rgb(kDarkPanel));
}

void tst_SkinHandler::noCurrentPalette()
{
    // A loaded skin that the controller does not paint with is no current palette.
    QVERIFY(dxSkinsUserSkinLoadFromFile(fixture("test.skinres"), QLatin1String(SkinResSkinName)));
    TSkinHandler h;
    // Gives the controller a palette name that exists in the loaded skin; it still does not count,
    // as the controller is not skinned.
    h.SkinController()->SetSkinPaletteName(QStringLiteral("Trelix"));
    QCOMPARE(h.GetColor(QStringLiteral("aPanel"), 0x111), TColor(0x111));
    // Writes nothing, since there is no current palette. The next check reads the skin's own list
    // to prove it.
    h.SetColor(QStringLiteral("aPanel"), 0x222);
    QCOMPARE(h.GetColor(&dxSkinsUserSkin()->ColorPalettes, QStringLiteral("Trelix"), QStringLiteral("aPanel"), clNone),
             rgb(kTrelixPanel));
    // Without a palette each default colour falls back to clNone and none of them keeps an older
    // value.
    SkinHandlerProbe::loadDefaultColors(h);
    for (TColor c : SkinHandlerProbe::defaults(h))
        QCOMPARE(c, clNone);
}

void tst_SkinHandler::applyProgramColors_data()
{
    QTest::addColumn<TSkinMode>("mode");
    QTest::addColumn<TVexloProg>("prog");
    QTest::addColumn<bool>("applied");
    // The program's colours need both the dark mode and a program; each of the other two rows
    // lacks one of them.
    QTest::newRow("bright") << TSkinMode::tsmBright << TVexloProg::vpKalvungAktuell << false;
    QTest::newRow("dark") << TSkinMode::tsmDark << TVexloProg::vpKalvungAktuell << true;
    QTest::newRow("dark, no program") << TSkinMode::tsmDark << TVexloProg::vpNone << false;
}

void tst_SkinHandler::applyProgramColors()
{
    QFETCH(TSkinMode, mode);
    QFETCH(TVexloProg, prog);
    QFETCH(bool, applied);
    auto h = loaded(mode, prog);
    auto* palettes = h->SkinController()->CurrentColorPalettes();
    // Names the dark palette outright, so the helper also works in the row where the bright one is
    // current.
    auto dark = [&](const char* name) {
        return h->GetColor(palettes, QStringLiteral("Darkness"), QLatin1String(name), clNone);
    };
    if (applied) {
        // 6167718 is 0x5E1CA6, in TColor order red A6, green 1C, blue 5E. That is the QColor(166,
        // 28, 94) expected as the highlight further down.
        QCOMPARE(dark("Primary Background 0"), TColor(6167718));
        QCOMPARE(dark("Primary Background 100"), TColor(11574996));
        QCOMPARE(dark("Primary Background -100"), TColor(14538219));
        QCOMPARE(dark("Primary Background -200"), TColor(6895534));
        QCOMPARE(dark("Primary Foreground 25"), TColor(6895534));
        // Both entries of the doubled name were written.
        const auto* p = palettes->FindPalette(QStringLiteral("Darkness"));
        // GetColor would show only the last entry of a doubled name, so the list is walked to see
        // the first one as well.
        for (const auto& c : p->Colors) {
            if (c.Name == QLatin1String("Primary Foreground 25"))
                QCOMPARE(c.Value, TColor(6895534));
        }
        // The refresh after writing shows them: the selection is the program's purple.
        QCOMPARE(QApplication::palette().color(QPalette::Highlight), QColor(166, 28, 94));
    } else {
        // These are the values from the fixture file, so nothing was written over them.
        QCOMPARE(dark("Primary Background 0"), rgb(0x111111));
        QCOMPARE(dark("Primary Foreground 25"), rgb(0x161616));
    }
    // The bright palette is never changed.
    QCOMPARE(h->GetColor(palettes, QStringLiteral("Trelix"), QStringLiteral("Primary Background 0"), clNone),
             rgb(0xC82271));
}

void tst_SkinHandler::defaultColorsCapturedOnce()
{
    auto h = loaded(TSkinMode::tsmDark);
    // Loading the skin does not capture the default colours yet; the first adjustment of a form
    // does.
    QVERIFY(!SkinHandlerProbe::valuesLoaded(*h));
    SampleForm first;
    adjust(*h, first.form.get());
    QVERIFY(SkinHandlerProbe::valuesLoaded(*h));
    QCOMPARE(SkinHandlerProbe::defaultBackground(*h), rgb(kDarkBackground));
    QCOMPARE(first.panel->Color(), rgb(kDarkBackground));

    h->SetSkinMode(TSkinMode::tsmBright);
    // A full load of the bright skin does not refresh the captured colours. The second form,
    // adjusted by the same handler, therefore still gets the dark background.
    h->loadSkin(TSkinMode::tsmBright, nullptr, TVexloProg::vpKalvungAktuell, true, true, fixture("test.skinres"));
    SampleForm second;
    adjust(*h, second.form.get());
    QCOMPARE(SkinHandlerProbe::defaultBackground(*h), rgb(kDarkBackground));
    QCOMPARE(SkinHandlerProbe::defaultText(*h), rgb(kDarkText));
    QCOMPARE(second.panel->Color(), rgb(kDarkBackground));
}

void tst_SkinHandler::panels_data()
{
    QTest::addColumn<TSkinMode>("mode");
    QTest::addColumn<TColor>("start");
    QTest::addColumn<bool>("inGroupBox");
    QTest::addColumn<TColor>("expected");
    // On the form a button-face panel takes the background colour and one with its own colour
    // takes the panel colour. Inside a group box the bright skin gives both the panel colour,
    // while the dark one keeps the background for button face.
    QTest::newRow("bright, button face") << TSkinMode::tsmBright << clBtnFace << false << rgb(kTrelixBackground);
    QTest::newRow("bright, own colour") << TSkinMode::tsmBright << TColor(0x0000FF) << false << rgb(kTrelixPanel);
    QTest::newRow("dark, button face") << TSkinMode::tsmDark << clBtnFace << false << rgb(kDarkBackground);
    QTest::newRow("dark, own colour") << TSkinMode::tsmDark << TColor(0x0000FF) << false << rgb(kDarkPanel);
    QTest::newRow("bright, group box, button face") << TSkinMode::tsmBright << clBtnFace << true << rgb(kTrelixPanel);
    QTest::newRow("bright, group box, own colour") << TSkinMode::tsmBright << TColor(0x0000FF) << true << rgb(kTrelixPanel);
    QTest::newRow("dark, group box, button face") << TSkinMode::tsmDark << clBtnFace << true << rgb(kDarkBackground);
}

void tst_SkinHandler::panels()
{
    QFETCH(TSkinMode, mode);
    QFETCH(TColor, start);
    QFETCH(bool, inGroupBox);
    QFETCH(TColor, expected);
    auto h = loaded(mode);
    SampleForm f;
    TPanel* panel = inGroupBox ? f.inner : f.panel;
    panel->SetColor(start);
    // A precondition: the flag has to be on at the start, or the check after the adjustment would
    // prove nothing.
    QVERIFY(panel->ParentBackground());
    adjust(*h, f.form.get());
    QCOMPARE(panel->Color(), expected);
    // The flag has to be off afterwards, so that the panel paints its own new colour and not its
    // parent's background.
    QVERIFY(!panel->ParentBackground());
}

void tst_SkinHandler::groupBoxInUnskinList_data()
{
    QTest::addColumn<bool>("checkGroup");
    QTest::newRow("group box") << false;
    QTest::newRow("check group") << true;
}

void tst_SkinHandler::groupBoxInUnskinList()
{
    QFETCH(bool, checkGroup);
    auto h = loaded(TSkinMode::tsmBright);
    TForm form;
    // The two classes differ, so one side is cast to the shared base to give the conditional a
    // single type.
    TcxCustomGroupBox* group = checkGroup ? static_cast<TcxCustomGroupBox*>(new TcxCheckGroup(&form))
                                          : new TcxGroupBox(&form);
    auto* inner = new TPanel(group);
    auto* layout = new QVBoxLayout(&form);
    layout->addWidget(group);
    // Must happen before the adjustment, which consults the list for each control.
    h->UnSkinControlList().append(group);
    // Assigns one more value to the look and feel beforehand. The exact comparison of the assigned
    // values below then shows that it has been reset.
    group->Style()->LookAndFeel()->SetKind(lfFlat);
    adjust(*h, &form);
    // The panel got the background colour and is not recoloured by the group box.
    QCOMPARE(inner->Color(), rgb(kTrelixBackground));
    TcxLookAndFeel* lookAndFeel = group->Style()->LookAndFeel();
    // Exactly these two may be assigned: a native style and an empty skin name. Anything else
    // would mean that settings from before have survived.
    QCOMPARE(lookAndFeel->AssignedValues(), int(lfvNativeStyle | lfvSkinName));
    QVERIFY(lookAndFeel->NativeStyle());
    QVERIFY(lookAndFeel->SkinName().isEmpty());
    QCOMPARE(group->Style()->TextColor(), rgb(kTrelixText));
    form.show();
    // The palette is checked on a shown window, as showing is a moment at which the skin could
    // still take hold of the group box.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Native look: not the skin's window colour; the caption in the default text colour.
    QVERIFY(group->palette().color(QPalette::Window) != toQColor(rgb(kTrelixBackground)));
    QCOMPARE(group->palette().color(QPalette::WindowText), toQColor(rgb(kTrelixText)));
}

void tst_SkinHandler::exemptAndNamedClasses_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<bool>("doubleBuffered");
    // The first class is left alone entirely, the second gets only DoubleBuffered, and a class
    // without a rule of its own gets both.
    QTest::newRow("TWPRichText") << "TWPRichText" << false << false;
    QTest::newRow("TcxRichInnerEdit") << "TcxRichInnerEdit" << false << true;
    QTest::newRow("TcxMemo") << "TcxMemo" << true << true;
}

void tst_SkinHandler::exemptAndNamedClasses()
{
    QFETCH(QString, className);
    QFETCH(bool, transparent);
    QFETCH(bool, doubleBuffered);
    auto h = loaded(TSkinMode::tsmBright);
    TForm form;
    QWidget* control = nullptr;
    if (className == QLatin1String("TWPRichText"))
        control = new TWPRichText(&form);
    else if (className == QLatin1String("TcxRichInnerEdit"))
        control = new TcxRichInnerEdit(&form);
    else
        control = new TcxMemo(&form);
    // Confirms that Qt reports the bare name. A class moved into a namespace would miss its rule,
    // and this check would say why.
    QCOMPARE(QLatin1String(control->metaObject()->className()), className);
    control->setProperty("Transparent", false);
    control->setProperty("DoubleBuffered", false);
    adjust(*h, &form);
    QCOMPARE(control->property("Transparent").toBool(), transparent);
    QCOMPARE(control->property("DoubleBuffered").toBool(), doubleBuffered);
}

void tst_SkinHandler::autoSizeOnlyForRadioButtons_data()
{
    QTest::addColumn<bool>("radio");
    QTest::addColumn<bool>("expected");
    // Both controls start with AutoSize off, so the second row shows that the property alone does
    // not trigger the rule; the class matters.
    QTest::newRow("TcxRadioButton") << true << true;
    QTest::newRow("TImage") << false << false;
}

void tst_SkinHandler::autoSizeOnlyForRadioButtons()
{
    QFETCH(bool, radio);
    QFETCH(bool, expected);
    auto h = loaded(TSkinMode::tsmBright);
    TForm form;
    QWidget* control = radio ? static_cast<QWidget*>(new TcxRadioButton(&form)) : new TImage(&form);
    control->setProperty("AutoSize", false);
    adjust(*h, &form);
    QCOMPARE(control->property("AutoSize").toBool(), expected);
}

void tst_SkinHandler::labelFontAndText()
{
    auto h = loaded(TSkinMode::tsmBright);
    SampleForm f;
    f.panel->Font()->SetColor(0x00FF00);
    f.label->Font()->SetColor(0x00FF00);
    // A different font to start with, so that the name found afterwards must come from the
    // handler.
    f.panel->Font()->SetName(QStringLiteral("Courier"));
    adjust(*h, f.form.get());
    QCOMPARE(f.label->Font()->Name(), QStringLiteral("Segoe UI"));
    QCOMPARE(f.label->Font()->Color(), rgb(kTrelixText));
    QCOMPARE(f.panel->Font()->Name(), QStringLiteral("Segoe UI"));
    // A label gets both the font name and the text colour, a panel only the name: its font keeps
    // the green set above.
    QCOMPARE(f.panel->Font()->Color(), TColor(0x00FF00));
}

void tst_SkinHandler::unpublishedPropertiesUntouched()
{
    auto h = loaded(TSkinMode::tsmBright);
    TForm form;
    // Dynamic properties carry the rules' names but are not published.
    auto* plain = new QWidget(&form);
    // A property set by name on a class that does not declare it lives in that one object only, so
    // the handler cannot find it among the class's declared properties.
    plain->setProperty("Transparent", false);
    plain->setProperty("DoubleBuffered", false);
    auto* radio = new TcxRadioButton(&form);
    radio->setProperty("DoubleBuffered", false); // TcxRadioButton publishes no DoubleBuffered
    radio->setProperty("Transparent", false);
    adjust(*h, &form);
    QCOMPARE(plain->property("Transparent").toBool(), false);
    QCOMPARE(plain->property("DoubleBuffered").toBool(), false);
    QCOMPARE(radio->property("DoubleBuffered").toBool(), false);
    // Transparent is declared by this class and is set, next to a DoubleBuffered on the same
    // object that is not: the rule looks at each property for itself.
    QVERIFY(radio->property("Transparent").toBool());
}

void tst_SkinHandler::imageBackground_data()
{
    QTest::addColumn<TSkinMode>("mode");
    QTest::addColumn<TColor>("expected");
    // The image view gets plain white or black by mode, not a colour from the palette.
    QTest::newRow("bright") << TSkinMode::tsmBright << clWhite;
    QTest::newRow("dark") << TSkinMode::tsmDark << clBlack;
}

void tst_SkinHandler::imageBackground()
{
    QFETCH(TSkinMode, mode);
    QFETCH(TColor, expected);
    auto h = loaded(mode);
    TForm form;
    auto* image = new TImageEnView(&form);
    adjust(*h, &form);
    QCOMPARE(image->m_background, expected);
}

void tst_SkinHandler::packControlRules()
{
    auto h = loaded(TSkinMode::tsmBright);
    TForm form;
    auto* status = new TdxStatusBar(&form);
    auto* pages = new TcxPageControl(&form);
    auto* sheet = new TcxTabSheet(pages);
    pages->AddSheet(sheet);
    auto* progress = new TcxProgressBar(&form);
    // Starts with a bar style other than solid, so the change to cxbsSolid can be seen.
    progress->Properties()->SetBarStyle(cxbsLEDs);
    auto* layoutControl = new TdxLayoutControl(&form);
    // Preconditions for the two checks below: neither value may already be what the handler is to
    // set.
    QVERIFY(!sheet->ParentColor());
    QVERIFY(pages->Style() != 0);
    adjust(*h, &form);
    QCOMPARE(status->PaintStyle(), int(stpsUseLookAndFeel));
    QVERIFY(sheet->ParentColor());
    QVERIFY(pages->ParentColor());
    QCOMPARE(pages->Style(), 0);
    QVERIFY(!pages->documentMode());
    QCOMPARE(progress->Properties()->BarStyle(), int(cxbsSolid));
    auto* lookAndFeel = qobject_cast<TdxLayoutSkinLookAndFeel*>(layoutControl->LookAndFeel());
    QVERIFY(lookAndFeel);
    // The chain of parents shows the ownership: the look and feel belongs to a list and the list
    // to the layout control, so both are freed with the control.
    auto* list = qobject_cast<TdxLayoutLookAndFeelList*>(lookAndFeel->parent());
    QVERIFY(list);
    QCOMPARE(list->parent(), layoutControl);
}

void tst_SkinHandler::treeViewItemColour()
{
    auto h = loaded(TSkinMode::tsmBright);
    TForm form;
    auto* tree = new TcxTreeView(&form);
    // Wide letters, large and bold below, give strokes thick enough to contain pixels of the pure
    // text colour and not just blended edges.
    auto* item = new QTreeWidgetItem(tree, {QStringLiteral("WWWWWWWW")});
    QFont big = tree->font();
    big.setPixelSize(24);
    big.setBold(true);
    tree->setFont(big);
    auto layout = new QVBoxLayout(&form);
    layout->addWidget(tree);
    form.resize(300, 120);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The event's colour is the colour the item is drawn in.
    tree->SetOnCustomDrawItem([](TcxTreeView*, TcxCanvas* canvas, QTreeWidgetItem*, bool& defaultDraw) {
        canvas->Font()->SetColor(0x0000FF);
        defaultDraw = true;
    });
    // Searches the drawn picture for a clearly red pixel; the bounds leave room for smoothing. The
    // 0x0000FF set in the event is red, as TColor keeps red in the low byte.
    auto hasRedText = [tree] {
        const QImage image = tree->viewport()->grab().toImage();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
                    return true;
            }
        }
        return false;
    };
    QVERIFY(hasRedText());
    adjust(*h, &form);
    QVERIFY(!hasRedText()); // the handler's drawing replaced the one before
    QVERIFY(tree->OnCustomDrawItem());
    // The handler's drawing event is now called directly with a canvas of the test's own, which
    // gives the exact colour without reading pixels.
    TcxCanvas canvas;
    canvas.Font()->SetColor(0x00FF00);
    bool defaultDraw = true;
    tree->OnCustomDrawItem()(tree, &canvas, item, defaultDraw);
    // One less than the text colour: 0x202020 becomes 0x20201F, so only red drops by one step,
    // which the eye does not notice.
    QCOMPARE(canvas.Font()->Color(), rgb(kTrelixText) - 1);

    // A tree view that outlives the handler stops calling into it.
    h.reset();
    // The event is still set on the tree and can be called; with the handler gone it must leave
    // the canvas as it is.
    canvas.Font()->SetColor(0x00FF00);
    tree->OnCustomDrawItem()(tree, &canvas, item, defaultDraw);
    QCOMPARE(canvas.Font()->Color(), TColor(0x00FF00));
}

void tst_SkinHandler::showingTwiceLooksTheSame()
{
    auto h = loaded(TSkinMode::tsmBright);
    SampleForm f;
    auto* layoutControl = new TdxLayoutControl(f.form.get());
    // Puts the layout control into the picture, since the handler gives it a new look and feel on
    // each pass.
    f.form->layout()->addWidget(layoutControl);
    f.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    // Compare what the user sees: after the posted layout and font changes have been handled.
    adjust(*h, f.form.get());
    // Layout and font changes are posted as events. Without handling them here the first picture
    // could show a half-finished state and differ from the second.
    QCoreApplication::processEvents();
    const QImage once = f.form->grab().toImage();
    adjust(*h, f.form.get());
    QCoreApplication::processEvents();
    const QImage twice = f.form->grab().toImage();
    QCOMPARE(twice, once);
    // The inner panel starts with button face and gets the panel colour from its group box. The
    // second pass meets a panel with its own colour and must reach the same result.
    QCOMPARE(f.inner->Color(), rgb(kTrelixPanel));
    // Two passes leave two lists under the layout control, so a pass does not remove the list of
    // the one before; the picture is the same all the same.
    QCOMPARE(layoutControl->findChildren<TdxLayoutLookAndFeelList*>(QString(), Qt::FindDirectChildrenOnly).size(), 2);
}

void tst_SkinHandler::ribbon_data()
{
    QTest::addColumn<int>("placement"); // 0 on a form, 1 on an MDI child form, 2 inside a container
    QTest::addColumn<bool>("nonClient");
    // Only a ribbon placed directly on a form that is no MDI child may draw into the window frame.
    QTest::newRow("on a form") << 0 << true;
    QTest::newRow("on an MDI child form") << 1 << false;
    QTest::newRow("parent not a form") << 2 << false;
}

void tst_SkinHandler::ribbon()
{
    QFETCH(int, placement);
    QFETCH(bool, nonClient);
    auto h = loaded(TSkinMode::tsmBright);
    TdxRibbonForm form;
    if (placement == 1)
        form.SetFormStyle(TFormStyle::fsMDIChild);
    QWidget* parent = &form;
    if (placement == 2)
        parent = new QWidget(&form);
    auto* ribbon = new TdxRibbon(parent, QStringLiteral("dxRibbon1"));
    // Starts with the opposite of the expected value, so each row needs a real change and none
    // passes by default.
    ribbon->SetSupportNonClientDrawing(!nonClient);
    adjust(*h, &form);
    QCOMPARE(ribbon->ColorSchemeName(), QStringLiteral("UserSkin"));
    QCOMPARE(ribbon->SupportNonClientDrawing(), nonClient);
}

void tst_SkinHandler::disableAeroNeedsAControl()
{
    auto h = loaded(TSkinMode::tsmBright);
    TdxRibbonForm empty;
    // A component, not a control: the form has something to adjust but no control on it.
    auto* style = new TcxEditStyle(&empty);
    style->SetTextColor(0x123);
    h->SetSkinMode(TSkinMode::tsmDark);
    h->adjustFormControls(&empty, true, false, true);
    // The flag was asked for, yet it stays off on a form without controls, because it is set in
    // the pass over the controls.
    QVERIFY(!empty.DisableAero());
    QCOMPARE(style->TextColor(), clWhite); // the component pass still ran

    TdxRibbonForm withControl;
    new TPanel(&withControl);
    h->adjustFormControls(&withControl, true, false, false);
    // A control alone is not enough: the last argument has to ask for it as well.
    QVERIFY(!withControl.DisableAero());
    h->adjustFormControls(&withControl, true, false, true);
    QVERIFY(withControl.DisableAero());

    // loadSkin with a ribbon form sets DisableAero from its argument.
    TdxRibbonForm loadForm;
    h->loadSkin(TSkinMode::tsmBright, &loadForm, TVexloProg::vpKalvungAktuell, true, true, fixture("test.skinres"));
    QVERIFY(loadForm.DisableAero());
}

void tst_SkinHandler::componentProperties_data()
{
    QTest::addColumn<TSkinMode>("mode");
    QTest::addColumn<TColor>("textColor");
    // The bright mode keeps the text colour a style already has; the dark mode replaces it with
    // white, which can be read on the dark background.
    QTest::newRow("bright") << TSkinMode::tsmBright << TColor(0x123);
    QTest::newRow("dark") << TSkinMode::tsmDark << clWhite;
}

void tst_SkinHandler::componentProperties()
{
    QFETCH(TSkinMode, mode);
    QFETCH(TColor, textColor);
    auto h = loaded(mode);
    TForm form;
    auto* style = new TcxEditStyle(&form);
    style->SetTextColor(0x123);
    // Native style is switched on first, so that the adjustment has something to take back in both
    // modes.
    style->LookAndFeel()->SetNativeStyle(true);
    // Owned by a control, not by the form: no component of the form.
    auto* panel = new TPanel(&form);
    // The component pass goes over what the form itself owns. This style belongs to the panel, so
    // it keeps its colour even in the dark mode.
    auto* nested = new TcxEditStyle(panel);
    nested->SetTextColor(0x123);
    adjust(*h, &form);
    QVERIFY(!style->LookAndFeel()->NativeStyle());
    QCOMPARE(style->TextColor(), textColor);
    QCOMPARE(nested->TextColor(), TColor(0x123));
}

void tst_SkinHandler::nativeStylePass()
{
    auto h = loaded(TSkinMode::tsmBright);
    SampleForm f;
    const TColor before = f.panel->Color();
    // The third argument true selects the other branch: each control gets a controller set to
    // native style, and none of the skin's rules for colours and fonts apply.
    h->adjustFormControls(f.form.get(), true, true, true);
    // Only direct children are searched, so the count also proves that the controllers belong to
    // the form, even the one for the nested inner panel.
    const auto controllers = f.form->findChildren<TcxLookAndFeelController*>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(controllers.size(), 4); // panel, label, group box, inner panel
    for (auto* c : controllers)
        QVERIFY(c->NativeStyle());
    QCOMPARE(f.panel->Color(), before);
    QCOMPARE(f.label->Font()->Name() == QLatin1String("Segoe UI"), false);
}

void tst_SkinHandler::unskinnedFormsAndControls()
{
    auto h = loaded(TSkinMode::tsmBright);
    const QColor skin = toQColor(rgb(kTrelixBackground));
    TfrxPreviewForm report;
    auto* reportEdit = new QLineEdit(&report);
    // Nothing calls the adjustment in this test. Showing the window is enough to give it the
    // skin's palette or, as here, to keep the skin out.
    report.show();
    QVERIFY(QTest::qWaitForWindowExposed(&report));
    QVERIFY(report.palette().color(QPalette::Window) != skin);
    QVERIFY(reportEdit->palette().color(QPalette::Window) != skin);

    TForm normal;
    auto* skinned = new QLineEdit(&normal);
    auto* exempt = new QLineEdit(&normal);
    new QVBoxLayout(&normal);
    normal.layout()->addWidget(skinned);
    normal.layout()->addWidget(exempt);
    // Added before the window is shown, as the list is consulted at that moment; its neighbour in
    // the same window shows the difference.
    h->UnSkinControlList().append(exempt);
    normal.show();
    QVERIFY(QTest::qWaitForWindowExposed(&normal));
    QCOMPARE(normal.palette().color(QPalette::Window), skin);
    QCOMPARE(skinned->palette().color(QPalette::Window), skin);
    QVERIFY(exempt->palette().color(QPalette::Window) != skin);

    // Freeing the handler leaves the controls of the unskin list alive.
    QPointer<QLineEdit> watch(exempt);
    // The unskin list only refers to controls. If it owned them, freeing the handler would destroy
    // the edit, and the QPointer would turn null.
    h.reset();
    QVERIFY(watch);
}

void tst_SkinHandler::startupHook_data()
{
    QTest::addColumn<QString>("sharedFile"); // copied to the shared folder; empty: none
    QTest::addColumn<bool>("qwordFolder");
    QTest::addColumn<bool>("reported");
    QTest::addColumn<TSkinMode>("mode");
    // A missing file is an ordinary case and stays silent, while an unusable registry value or a
    // file that cannot be parsed is reported. In each of the three the program goes on without a
    // skin.
    QTest::newRow("no colour-scheme file") << QString() << false << false << TSkinMode::tsmNone;
    QTest::newRow("registry type not supported") << QString() << true << true << TSkinMode::tsmNone;
    QTest::newRow("malformed file") << "broken.skinres" << false << true << TSkinMode::tsmNone;
    QTest::newRow("good file") << "test.skinres" << false << false << TSkinMode::tsmBright;
}

void tst_SkinHandler::startupHook()
{
    QFETCH(QString, sharedFile);
    QFETCH(bool, qwordFolder);
    QFETCH(bool, reported);
    QFETCH(TSkinMode, mode);
    QTemporaryDir shared;
    if (qwordFolder) {
        // A type the handler refuses: looking for the file throws, and the text must come out
        // through the callback instead of as an exception.
        m_registry.set(platform::RegRoot::LocalMachine, kCommonKey, u"Common", platform::RegistryValue::qword(1));
    } else {
        m_registry.set(platform::RegRoot::LocalMachine, kCommonKey, u"Common",
                       platform::RegistryValue::string(u16(shared.path())));
    }
    if (!sharedFile.isEmpty()) {
        QVERIFY(QDir(shared.path()).mkpath(QStringLiteral("Common04")));
        QVERIFY(QFile::copy(fixture(sharedFile.toLatin1().constData()),
                            shared.path() + QStringLiteral("/Common04/") + QLatin1String(SkinResFileName)));
    }
    // The global handler has to be free at the start, so each test that creates it must also give
    // it back.
    QVERIFY(!SkinHandler);
    InitializeSkinHandlerUnit();
    // A failed QVERIFY or QCOMPARE returns from the function at once; the guard frees the global
    // handler on that way out too.
    auto finalize = qScopeGuard([] { FinalizeSkinHandlerUnit(); });
    QStringList messages;
    StartupLoadSkin([&messages](const QString& text) { messages << text; });
    QCOMPARE(messages.size(), reported ? 1 : 0);
    if (qwordFolder)
        QCOMPARE(messages.value(0), QString::fromUtf8(kRegistryError));
    // A message about a broken file must name the file, so the user can tell which one is meant.
    if (reported && !qwordFolder)
        QVERIFY(messages.value(0).contains(QLatin1String(SkinResFileName)));
    QCOMPARE(SkinHandler->SkinMode(), mode);
    QCOMPARE(SkinHandler->SkinController()->IsSkinned(), mode != TSkinMode::tsmNone);
    // A form shown afterwards is adjusted only when a skin is there.
    SampleForm f;
    // The call is made in each row. Without a skin it has to do nothing, which the button-face
    // colour in the next check shows.
    SkinHandler->adjustFormControls(f.form.get(), true, false, true);
    QCOMPARE(f.panel->Color(), mode == TSkinMode::tsmNone ? clBtnFace : rgb(kTrelixBackground));
    if (mode != TSkinMode::tsmNone)
        QCOMPARE(SkinHandler->SkinController()->SkinPaletteName(), QStringLiteral("Trelix"));
}

namespace {

// A desktop whose preference the test sets, and announces like the real sources do.
class FakeColorScheme : public ColorSchemeSource
{
public:
    // An empty value means that the desktop gives no answer, which is different from a light one.
    std::optional<bool> dark;
    std::optional<bool> prefersDark() override { return dark; }
    void set(std::optional<bool> value)
    {
        // Stored before the signal goes out, because a receiver that asks prefersDark() while the
        // signal is being delivered must get the new answer.
        dark = value;
        Q_EMIT changed();
    }
};

// Injects a fake desktop for the scope; the platform's source is never started by a test.
struct FakeDesktop
{
    // Borrowed: the source itself is handed over in the constructor, and this pointer is good only
    // until the destructor takes the source out again.
    FakeColorScheme* source;
    FakeDesktop()
    {
        auto owned = std::make_unique<FakeColorScheme>();
        // The pointer has to be fetched before the move, which leaves the unique_ptr empty.
        source = owned.get();
        SetDesktopColorSchemeSource(std::move(owned));
    }
    ~FakeDesktop()
    {
        // Following ends first, so that nothing still listens to the source when the next line
        // takes it away.
        FollowDesktopColorScheme(false);
        SetDesktopColorSchemeSource(nullptr);
    }
};

// What a window shows of the skin after its adjustment.
struct Look
{
    // Mixes values of the application, the controls and the skin's own palette, so a switch that
    // updates only part of them gives an unequal Look.
    QString palette;
    QColor window;
    TColor panel = 0;
    TColor inner = 0;
    TColor label = 0;
    TColor primary = 0;

    friend bool operator==(const Look&, const Look&) = default;
};

// Reads the global handler and the application's palette besides the form, so it must be called
// while the handler exists and before another mode is set.
Look lookOf(const SampleForm& f)
{
    return {SkinHandler->SkinController()->SkinPaletteName(),
            QApplication::palette().color(QPalette::Window),
            f.panel->Color(),
            f.inner->Color(),
            f.label->Font()->Color(),
            SkinHandler->GetColor(QStringLiteral("Primary Background 0"), clNone)};
}

QString describe(const Look& look)
{
    // The window colour prints as #rrggbb but the TColor values as plain hex with blue first: the
    // bright background reads #f0e0e8 in one place and e8e0f0 in the other.
    return QStringLiteral("%1 window %2 panel %3 inner %4 label %5 primary %6")
        .arg(look.palette, look.window.name())
        .arg(look.panel, 0, 16)
        .arg(look.inner, 0, 16)
        .arg(look.label, 0, 16)
        .arg(look.primary, 0, 16);
}

} // namespace

void tst_SkinHandler::startupHookMode_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("desktopDark");
    QTest::addColumn<TSkinMode>("mode");
    QTest::addColumn<QString>("palette");
    // The desktop is set to the opposite of the stored mode in the first two rows, so a palette
    // that followed the desktop would be noticed.
    QTest::newRow("bright") << 2 << true << TSkinMode::tsmBright << "Trelix";
    QTest::newRow("dark") << 3 << false << TSkinMode::tsmDark << "Darkness";
    QTest::newRow("after a dark desktop") << 1 << true << TSkinMode::tsmWindows << "Darkness";
    QTest::newRow("after a light desktop") << 1 << false << TSkinMode::tsmWindows << "Trelix";
    QTest::newRow("none: bright") << 0 << true << TSkinMode::tsmBright << "Trelix";
    // A stored number outside the known modes must not leave the program unskinned; it is treated
    // like "none" and starts bright.
    QTest::newRow("no such mode: bright") << 7 << true << TSkinMode::tsmBright << "Trelix";
}

void tst_SkinHandler::startupHookMode()
{
    QFETCH(int, stored);
    QFETCH(bool, desktopDark);
    QFETCH(TSkinMode, mode);
    QFETCH(QString, palette);
    QVERIFY(QFile::copy(fixture("test.skinres"), besideProgram()));
    m_registry.set(platform::RegRoot::CurrentUser, kPersonalizeKey, u"AppsUseLightTheme",
                   platform::RegistryValue::dword(desktopDark ? 0 : 1));
    // Declared before the guard below and so destroyed after it: the unit is finalised while the
    // fake desktop is still in place. The fake has no preference set, so the theme comes from the
    // registry value above.
    FakeDesktop desktop;
    InitializeSkinHandlerUnit();
    auto finalize = qScopeGuard([] { FinalizeSkinHandlerUnit(); });
    StartupLoadSkin(static_cast<TSkinMode>(stored), {});
    QCOMPARE(SkinHandler->SkinMode(), mode);
    QCOMPARE(SkinHandler->SkinController()->SkinPaletteName(), palette);
    // The desktop is watched only in the mode that depends on it.
    QCOMPARE(IsFollowingDesktopColorScheme(), mode == TSkinMode::tsmWindows);
}

void tst_SkinHandler::switchReachesOpenWindows_data()
{
    QTest::addColumn<TSkinMode>("from");
    QTest::addColumn<TSkinMode>("to");
    QTest::newRow("bright to dark") << TSkinMode::tsmBright << TSkinMode::tsmDark;
    QTest::newRow("dark to bright") << TSkinMode::tsmDark << TSkinMode::tsmBright;
    QTest::newRow("bright to a dark desktop") << TSkinMode::tsmBright << TSkinMode::tsmWindows;
    QTest::newRow("a dark desktop to bright") << TSkinMode::tsmWindows << TSkinMode::tsmBright;
}

void tst_SkinHandler::switchReachesOpenWindows()
{
    QFETCH(TSkinMode, from);
    QFETCH(TSkinMode, to);
    // A dark desktop for all rows, so tsmWindows stands for the dark palette here.
    m_registry.set(platform::RegRoot::CurrentUser, kPersonalizeKey, u"AppsUseLightTheme",
                   platform::RegistryValue::dword(0));
    FakeDesktop desktop;
    // Covers whichever of the two handlers below exists when the test ends; the first one is also
    // finalised by hand in between.
    auto finalize = qScopeGuard([] { FinalizeSkinHandlerUnit(); });

    // What a program started in the new mode shows.
    InitializeSkinHandlerUnit();
    SkinHandler->loadSkin(to, nullptr, TVexloProg::vpKalvungAktuell, true, true, fixture("test.skinres"));
    SampleForm started;
    started.form->show();
    adjust(*SkinHandler, started.form.get());
    // The reference for the switch: a window adjusted by a fresh handler that never knew another
    // mode.
    const Look expected = lookOf(started);
    // Hidden, because a switch adjusts the windows that are shown and this one is to stay out of
    // it.
    started.form->hide();
    FinalizeSkinHandlerUnit();

    // The same window, open in the old mode while the mode is switched.
    InitializeSkinHandlerUnit();
    SkinHandler->loadSkin(from, nullptr, TVexloProg::vpKalvungAktuell, true, true, fixture("test.skinres"));
    SampleForm open;
    open.form->show();
    adjust(*SkinHandler, open.form.get());
    SampleForm hidden; // a window that is not shown is adjusted when it is
    adjust(*SkinHandler, hidden.form.get());
    const TColor hiddenPanel = hidden.panel->Color();
    // A precondition: if the two modes looked alike, the comparison after the switch would pass
    // without any switch.
    QVERIFY(!(lookOf(open) == expected));
    ApplySkinMode(to);
    QCOMPARE(SkinHandler->SkinMode(), to);
    const Look shown = lookOf(open);
    QVERIFY2(shown == expected, qPrintable(describe(shown)));
    // The switch passes over hidden windows, so this panel still has the colour of the old mode.
    QCOMPARE(hidden.panel->Color(), hiddenPanel);
    // And once more: the switch keeps nothing of the mode before.
    ApplySkinMode(from);
    ApplySkinMode(to);
    // Colours captured for one mode and then reused would show up here after the way there and
    // back.
    QVERIFY2(lookOf(open) == expected, qPrintable(describe(lookOf(open))));
}

void tst_SkinHandler::switchWithoutSkinChangesNothing()
{
    FakeDesktop desktop;
    InitializeSkinHandlerUnit();
    auto finalize = qScopeGuard([] { FinalizeSkinHandlerUnit(); });
    SampleForm f;
    f.form->show();
    // No skin has been loaded, so there is no palette to switch to: the mode stays tsmNone and the
    // open window keeps its colours.
    ApplySkinMode(TSkinMode::tsmDark);
    QCOMPARE(SkinHandler->SkinMode(), TSkinMode::tsmNone);
    QVERIFY(!SkinHandler->SkinController()->IsSkinned());
    QCOMPARE(f.panel->Color(), clBtnFace);
}

void tst_SkinHandler::followsDesktopPreference()
{
#ifdef Q_OS_WIN
    QSKIP("Windows' registry holds the personalisation value itself");
#else
    // The system's registry, which answers the light-theme value from what the program watches.
    platform::ScopedRegistry systemRegistry(nullptr);
    const QByteArray gtkTheme = qgetenv("GTK_THEME");
    // GTK_THEME overrides the desktop's theme for GTK programs, so a value from the developer's
    // own session could decide the result.
    qunsetenv("GTK_THEME");
    auto restoreTheme = qScopeGuard([&] {
        // A null value means the variable was not set at all, so it stays unset; one that was set
        // but empty is restored as empty.
        if (!gtkTheme.isNull())
            qputenv("GTK_THEME", gtkTheme);
    });
    FakeDesktop desktop;
    desktop.source->dark = true;
    InitializeSkinHandlerUnit();
    auto finalize = qScopeGuard([] { FinalizeSkinHandlerUnit(); });
    SkinHandler->loadSkin(TSkinMode::tsmBright, nullptr, TVexloProg::vpKalvungAktuell, true, true,
                          fixture("test.skinres"));
    SampleForm f;
    f.form->show();
    adjust(*SkinHandler, f.form.get());
    // The fake desktop is already dark, but nothing passes its preference on while the bright mode
    // is in use.
    QVERIFY(!platform::desktopDarkPreference());

    ApplySkinMode(TSkinMode::tsmWindows);
    QCOMPARE(SkinHandler->SkinController()->SkinPaletteName(), QStringLiteral("Darkness"));
    QCOMPARE(f.panel->Color(), rgb(kDarkBackground));

    // The desktop turns light, and back.
    desktop.source->set(false);
    // Checked right after the signal, with no wait: the palette, the open window and the
    // application's colours change within the call to set().
    QCOMPARE(SkinHandler->SkinController()->SkinPaletteName(), QStringLiteral("Trelix"));
    QCOMPARE(f.panel->Color(), rgb(kTrelixBackground));
    QCOMPARE(QApplication::palette().color(QPalette::Window), toQColor(rgb(kTrelixBackground)));
    desktop.source->set(true);
    QCOMPARE(SkinHandler->SkinController()->SkinPaletteName(), QStringLiteral("Darkness"));
    QCOMPARE(f.panel->Color(), rgb(kDarkBackground));

    // Another mode chosen: the desktop is no longer followed.
    ApplySkinMode(TSkinMode::tsmDark);
    QVERIFY(!IsFollowingDesktopColorScheme());
    // Leaving the mode also withdraws the preference that was passed on, so a later reader does
    // not get an old answer.
    QVERIFY(!platform::desktopDarkPreference());
    desktop.source->set(false);
    // The fake still announces its change, but nothing reacts, and the chosen dark mode stays.
    QCOMPARE(SkinHandler->SkinController()->SkinPaletteName(), QStringLiteral("Darkness"));
#endif
}

void tst_SkinHandler::desktopChangeUnreadable()
{
    m_registry.set(platform::RegRoot::CurrentUser, kPersonalizeKey, u"AppsUseLightTheme",
                   platform::RegistryValue::dword(0));
    FakeDesktop desktop;
    InitializeSkinHandlerUnit();
    auto finalize = qScopeGuard([] { FinalizeSkinHandlerUnit(); });
    SkinHandler->loadSkin(TSkinMode::tsmBright, nullptr, TVexloProg::vpKalvungAktuell, true, true,
                          fixture("test.skinres"));
    ApplySkinMode(TSkinMode::tsmWindows);
    QCOMPARE(SkinHandler->SkinController()->SkinPaletteName(), QStringLiteral("Darkness"));
    // The value turns into one the handler refuses: the change is told from the event loop,
    // where no error may arrive; the look stays.
    m_registry.set(platform::RegRoot::CurrentUser, kPersonalizeKey, u"AppsUseLightTheme",
                   platform::RegistryValue::qword(1));
    bool escaped = false;
    try {
        // The fake only triggers the reading. The theme itself comes from the memory registry,
        // which now holds a type that makes the handler throw.
        desktop.source->set(false);
    } catch (...) {
        escaped = true;
    }
    QVERIFY(!escaped);
    // The failed reading must not leave the look half switched or fall back to the bright palette.
    QCOMPARE(SkinHandler->SkinController()->SkinPaletteName(), QStringLiteral("Darkness"));
    // A readable value again is followed again.
    m_registry.set(platform::RegRoot::CurrentUser, kPersonalizeKey, u"AppsUseLightTheme",
                   platform::RegistryValue::dword(1));
    // The same announcement as before, this time with the number 1 to read: one error must not
    // have ended the following.
    desktop.source->set(false);
    QCOMPARE(SkinHandler->SkinController()->SkinPaletteName(), QStringLiteral("Trelix"));
}

void tst_SkinHandler::gtkSettingsRead_data()
{
    QTest::addColumn<QString>("gtk4"); // settings.ini of gtk-4.0; empty: none
    QTest::addColumn<QString>("gtk3");
    QTest::addColumn<int>("dark"); // -1: cannot tell
    QTest::newRow("no files") << QString() << QString() << -1;
    // The explicit setting decides first, written as 1 or true. Without it the theme's name does,
    // where the ending "-dark" means dark and a name without it light.
    QTest::newRow("dark preferred") << QString() << "[Settings]\ngtk-application-prefer-dark-theme=1\n" << 1;
    QTest::newRow("dark preferred, true") << QString() << "[Settings]\ngtk-application-prefer-dark-theme=true\n" << 1;
    QTest::newRow("light preferred") << QString() << "[Settings]\ngtk-application-prefer-dark-theme=0\n" << 0;
    QTest::newRow("dark theme") << QString() << "[Settings]\ngtk-theme-name=Adwaita-dark\n" << 1;
    QTest::newRow("light theme") << QString() << "[Settings]\ngtk-theme-name=Adwaita\n" << 0;
    // A file that says nothing on the matter gives no answer, which is not the same as light.
    QTest::newRow("other settings only") << QString() << "[Settings]\ngtk-font-name=Cantarell 11\n" << -1;
    // The GTK 4 file wins even when it says light and the other says dark; the row below shows
    // that it is passed over only when it cannot tell.
    QTest::newRow("GTK 4 first") << "[Settings]\ngtk-application-prefer-dark-theme=0\n"
                                 << "[Settings]\ngtk-application-prefer-dark-theme=1\n" << 0;
    QTest::newRow("GTK 3 when GTK 4 cannot tell") << "[Settings]\ngtk-font-name=Cantarell 11\n"
                                                  << "[Settings]\ngtk-theme-name=Yaru-dark\n" << 1;
}

void tst_SkinHandler::gtkSettingsRead()
{
    QFETCH(QString, gtk4);
    QFETCH(QString, gtk3);
    QFETCH(int, dark);
    QTemporaryDir config;
    for (const auto& [folder, text] : {std::pair{QStringLiteral("gtk-4.0"), gtk4}, std::pair{QStringLiteral("gtk-3.0"), gtk3}}) {
        // Leaves out the folder as well as the file, so the rows also cover a configuration
        // without it.
        if (text.isEmpty())
            continue;
        QVERIFY(QDir(config.path()).mkpath(folder));
        QFile file(config.filePath(folder + QStringLiteral("/settings.ini")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file is closed at the end of each turn of the loop, so its text is on disk before
        // the source below reads it.
        file.write(text.toUtf8());
    }
    GtkSettingsColorScheme source(config.path());
    const std::optional<bool> read = source.prefersDark();
    // Tests first whether there is an answer at all, so that "cannot tell" and "light" are not
    // mixed up.
    QCOMPARE(read.has_value(), dark >= 0);
    if (read)
        QCOMPARE(*read, dark == 1);
}

void tst_SkinHandler::gtkSettingsWatched()
{
    QTemporaryDir config;
    // Starts on an empty folder, so there is no settings file to watch yet; the source has to
    // notice when one appears.
    GtkSettingsColorScheme source(config.path());
    QSignalSpy changed(&source, &ColorSchemeSource::changed);
    QVERIFY(!source.prefersDark());
    const QString folder = config.filePath(QStringLiteral("gtk-3.0"));
    const QString file = folder + QStringLiteral("/settings.ini");
    auto write = [](const QString& path, const QByteArray& text) {
        QFile f(path);
        // Compares the number of bytes written, so a short write fails here and not later as a
        // puzzling timeout. The file closes on return, which brings the text to disk.
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
    };
    // Made after the start: the folder, then the file.
    QVERIFY(QDir().mkpath(folder));
    // Changes to files are reported through the event loop some time later, so the test waits in
    // it instead of checking at once.
    QTRY_VERIFY(!changed.isEmpty());
    // Forgets the signal for the new folder; otherwise the next wait would end at once without the
    // file having been noticed.
    changed.clear();
    QVERIFY(write(file, "[Settings]\ngtk-application-prefer-dark-theme=1\n"));
    QTRY_VERIFY(!changed.isEmpty());
    // Waits for the value too: a signal may already come while the file is still empty, before its
    // text has been written.
    QTRY_COMPARE(source.prefersDark(), std::optional<bool>(true));
    // Written in place.
    changed.clear();
    QVERIFY(write(file, "[Settings]\ngtk-application-prefer-dark-theme=0\n"));
    QTRY_VERIFY(!changed.isEmpty());
    QTRY_COMPARE(source.prefersDark(), std::optional<bool>(false));
    // Replaced by a new file, as editors and GTK's own tools save.
    changed.clear();
    QVERIFY(write(file + QStringLiteral(".neu"), "[Settings]\ngtk-theme-name=Adwaita-dark\n"));
    // QFile::rename does not overwrite an existing file, so the old one has to go first. For a
    // moment there is no settings file.
    QVERIFY(QFile::remove(file));
    QVERIFY(QFile::rename(file + QStringLiteral(".neu"), file));
    QTRY_VERIFY(!changed.isEmpty());
    QTRY_COMPARE(source.prefersDark(), std::optional<bool>(true));
    changed.clear();
    // Written in place once more, now to the file that took the old one's name. A watch tied to
    // the removed file would miss this change.
    QVERIFY(write(file, "[Settings]\ngtk-theme-name=Adwaita\n"));
    QTRY_VERIFY(!changed.isEmpty());
    QTRY_COMPARE(source.prefersDark(), std::optional<bool>(false));
}

void tst_SkinHandler::unitLifecycle()
{
    QVERIFY(!SkinHandler);
    auto* own = new TSkinHandler();
    // A handler set by hand before the unit starts, to show that initialising does not replace it.
    SkinHandler = own;
    InitializeSkinHandlerUnit();
    QCOMPARE(SkinHandler, own); // an existing handler is kept
    FinalizeSkinHandlerUnit();
    // Finalising clears the global even for a handler the unit did not create. The local pointer
    // must not be used from here on.
    QCOMPARE(SkinHandler, nullptr);
    InitializeSkinHandlerUnit();
    QVERIFY(SkinHandler);
    // A fresh handler starts without a mode, a dark look or exempt controls, yet with the classic
    // scroll bars already chosen.
    QCOMPARE(SkinHandler->SkinMode(), TSkinMode::tsmNone);
    QVERIFY(!SkinHandler->IsDarkMode());
    QCOMPARE(SkinHandler->SkinController()->ScrollbarMode(), int(sbmClassic));
    QVERIFY(SkinHandler->UnSkinControlList().isEmpty());
    FinalizeSkinHandlerUnit();
    QCOMPARE(SkinHandler, nullptr);
}

// Creates the QApplication that widgets and palettes need and runs the slots. The moc file is
// included afterwards because the classes with Q_OBJECT are defined in this source file and must
// be known to it.
QTEST_MAIN(tst_SkinHandler)
#include "tst_SkinHandler.moc"
