/*
 * Loads a skin file into the skin controller, picks the bright or dark palette for the chosen
 * mode, and rewrites the properties of a form's controls to match. InitializeSkinHandlerUnit must
 * run first, because StartupLoadSkin and ApplySkinMode do nothing without the global SkinHandler.
 * From there loadSkin finds the file and selects the palette, and adjustFormControls caches the
 * palette's default colours and visits the controls and components. Controls are recognised by
 * class and property names through Qt's meta-object system. A later change of mode goes through
 * ApplySkinMode, which puts the remembered colours back before it adjusts the visible forms again.
 */
#include "appearance/SkinHandler.h"

#include "appearance/DesktopColorScheme.h"
#include "platform/Paths.h"
#include "toolkit/Forms.h"
#include "toolkit/LookAndFeel.h"
#include "toolkit/MiscControls.h"
#include "toolkit/SkinController.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMetaProperty>

#include <stdexcept>

namespace Vexlo::Tools {

namespace {

// Used both as the controller's skin name in loadSkin and as a ribbon's ColorSchemeName in
// AdjustControl, so the two change together.
const QString kUserSkin = QStringLiteral("UserSkin");
const QString kDarkness = QString::fromLatin1(DarkPaletteName);
const QString kDefaultPalette = QStringLiteral("Default");

// The keys carry no root; the caller names it: the Common key is read below LocalMachine, the
// Personalize key below CurrentUser.
const char16_t* const kCommonKey = u"\\Software\\Quorix GmbH\\Common";
const char16_t* const kCommonValue = u"Common";
const char16_t* const kPersonalizeKey = u"\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
const char16_t* const kAppsUseLightTheme = u"AppsUseLightTheme";

std::u16string toU16(const QString& s)
{
    return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<std::size_t>(s.size()));
}

QString fromU16(const std::u16string& s)
{
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

// A backslash counts only where it is the platform's separator, since on POSIX systems it is a
// legal character in a file name.
bool isSeparator(QChar c)
{
    return c == QLatin1Char('/') || (QDir::separator() == QLatin1Char('\\') && c == QLatin1Char('\\'));
}

// Joins two path parts with exactly one separator of the platform between them.
QString joinPath(const QString& first, const QString& second)
{
    // "/opt/a//" and "/b" give "/opt/a/b". A root "/" is stripped to nothing and gets its
    // separator back below, so "/" and "b" give "/b"; for the same reason an empty first part
    // yields a path from the root.
    QString head = first;
    while (!head.isEmpty() && isSeparator(head.back()))
        head.chop(1);
    QString tail = second;
    while (!tail.isEmpty() && isSeparator(tail.front()))
        tail.remove(0, 1);
    return head + QDir::separator() + tail;
}

// A colour property: a published TColor (reported as int) with a colour's name. TColor is a plain
// integer type, so the meta-object cannot tell it from other integers by itself.
bool isColorProperty(const QMetaProperty& p)
{
    // The type is tested before the name, so that a bool property whose name ends in "Color" is
    // turned away.
    const int id = p.metaType().id();
    if (id != QMetaType::Int && id != QMetaType::UInt)
        return false;
    const QLatin1String name(p.name());
    return name == QLatin1String("Color") || name == QLatin1String("TextColor") ||
           name == QLatin1String("Background") || name.endsWith(QLatin1String("Color"));
}

bool isBoolProperty(const QMetaProperty& p)
{
    return p.metaType().id() == QMetaType::Bool;
}

// Null stands for a missing property, a value that is not a QObject pointer, and a pointer that is
// itself null, so callers need only one test.
QObject* objectValue(const QVariant& value)
{
    if (!(value.metaType().flags() & QMetaType::PointerToQObject))
        return nullptr;
    return value.value<QObject*>();
}

// Gives an object-valued property a new object, whatever QObject pointer type it is declared with.
bool setObjectProperty(QObject* target, const char* name, QObject* value)
{
    // Goes through the declared property instead of QObject::setProperty, which would quietly
    // create a dynamic property for an unknown name. The conversion to the declared pointer type
    // succeeds only where a qobject_cast would, so an object of the wrong class is refused with
    // false.
    const QMetaObject* mo = target->metaObject();
    const int index = mo->indexOfProperty(name);
    if (index < 0)
        return false;
    const QMetaProperty p = mo->property(index);
    QVariant v = QVariant::fromValue(value);
    if (p.metaType().isValid() && p.metaType() != v.metaType() && !v.convert(p.metaType()))
        return false;
    return p.write(target, v);
}

// What a control had before the first adjustment changed it, so that a switch of the palette can
// adjust the window from its description again: a panel's colour rule looks at the colour it has.
constexpr const char* kDescribedColor = "_vexlo_described_Color";
constexpr const char* kDescribedTextColor = "_vexlo_described_TextColor";

// Call this before writing the new colour. Only the first call stores anything: a later one would
// otherwise record an already adjusted colour as the described one. Where the object lacks the
// property, the invalid value leaves no mark and restoreDescribed does nothing.
void rememberDescribed(QObject* object, const char* mark, const char* property)
{
    if (!object->property(mark).isValid())
        object->setProperty(mark, object->property(property));
}

// The mark stays after restoring, so each later switch of the palette starts from the same
// described colour. A colour set by other code in the meantime is overwritten here.
void restoreDescribed(QObject* object, const char* mark, const char* property)
{
    const QVariant described = object->property(mark);
    if (described.isValid())
        object->setProperty(property, described);
}

// Every control below the form, depth first in child order, each after its descendants.
void collectControls(QWidget* parent, QList<QPointer<QWidget>>& list)
{
    for (QObject* child : parent->children()) {
        if (!child->isWidgetType())
            continue;
        auto* w = static_cast<QWidget*>(child);
        if (w->isWindow())
            continue; // a window of its own is a form, not a control
        collectControls(w, list);
        // Held by QPointer, because adjusting one control can run code that deletes another one
        // still in the list; the caller skips entries that became null.
        list.append(w);
    }
}

} // namespace

// ---- life cycle ------------------------------------------------------------------------------

TSkinHandler::TSkinHandler()
{
    // With tsmNone adjustFormControls returns at once, so forms stay untouched until loadSkin has
    // set a mode.
    FSkinMode = TSkinMode::tsmNone;
    FDefaultValuesLoaded = false;
    if (!FSkinController) {
        FSkinController = std::make_unique<TdxSkinController>();
        FSkinController->SetScrollbarMode(sbmClassic);
    }
    if (!FUnskinControlList)
        FUnskinControlList = std::make_unique<QList<QPointer<QWidget>>>();
}

TSkinHandler::~TSkinHandler()
{
    // Dropped first: tree views can outlive the handler, and their drawing callbacks check this
    // token before they use it.
    FAliveToken.reset();
    FSkinController.reset();
    FUnskinControlList.reset();
}

void InitializeSkinHandlerUnit()
{
    if (!SkinHandler)
        SkinHandler = new TSkinHandler();
}

void FinalizeSkinHandlerUnit()
{
    // Stopped before the handler goes, because the callback for a desktop change works through
    // SkinHandler. The global is then cleared before the delete, so code that runs during
    // destruction finds null and not a half-destroyed object.
    FollowDesktopColorScheme(false);
    TSkinHandler* handler = SkinHandler;
    SkinHandler = nullptr;
    delete handler;
}

void StartupLoadSkin(TSkinMode aSkinMode, const std::function<void(const QString&)>& reportError)
{
    if (!SkinHandler)
        return;
    // Stored by hand, a mode may be anything: only the three the user can choose count.
    if (aSkinMode != TSkinMode::tsmWindows && aSkinMode != TSkinMode::tsmDark)
        aSkinMode = TSkinMode::tsmBright;
    try {
        // Watched before the palette is chosen, so that the choice already reads the desktop's
        // current preference.
        FollowDesktopColorScheme(aSkinMode == TSkinMode::tsmWindows);
        // Without a form this only loads the skin and selects the palette, since
        // adjustFormControls returns for a null form. The empty path makes loadSkin look for the
        // file itself.
        SkinHandler->loadSkin(aSkinMode, nullptr, TVexloProg::vpKalvungAktuell, true, true, QString());
    } catch (const std::exception& e) {
        // The program goes on unskinned: no form may be adjusted to a skin that is not there.
        FollowDesktopColorScheme(false);
        SkinHandler->FSkinMode = TSkinMode::tsmNone;
        SkinHandler->FIsDarkMode = false;
        if (reportError)
            reportError(QString::fromUtf8(e.what()));
    }
}

void ApplySkinMode(TSkinMode aSkinMode, TVexloProg aProgramm)
{
    TSkinHandler* handler = SkinHandler;
    if (!handler || aSkinMode == TSkinMode::tsmNone)
        return;
    // Also reached from the desktop's own change signal. Following is already on then, so this
    // call returns early and does not destroy the source that is still emitting.
    FollowDesktopColorScheme(aSkinMode == TSkinMode::tsmWindows);
    TdxSkinController* controller = handler->FSkinController.get();
    // loadSkin sets FSkinMode before it reads the skin file, so a mode alone does not show that a
    // skin is in use; the controller is asked as well.
    if (handler->FSkinMode == TSkinMode::tsmNone || !controller->IsSkinned())
        return;
    // The name decides whether any repainting is needed. Going from tsmWindows on a dark desktop
    // to tsmDark stores the new mode, but the palette stays the same and the forms are left alone.
    const QString before = controller->SkinPaletteName();
    handler->SetSkinMode(aSkinMode);
    if (controller->SkinPaletteName() == before)
        return;
    // As a start in this mode would have it: the program's own colours in the dark palette, and
    // the default colours taken from the palette now shown, not the one of the first window.
    handler->ApplyProgramColors(aProgramm);
    handler->FDefaultValuesLoaded = false;
    TdxSkinController::Refresh();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // A hidden form keeps its present properties until adjustFormControls is called for it.
        if (!window->isVisible() || !qobject_cast<TForm*>(window))
            continue;
        // Restored for the whole window before any control is adjusted. Without it a panel
        // described with clBtnFace, which the first pass gave the background colour, would no
        // longer match clBtnFace in the second pass and would get the panel colour instead.
        for (QObject* object : window->findChildren<QObject*>()) {
            restoreDescribed(object, kDescribedColor, "Color");
            restoreDescribed(object, kDescribedTextColor, "TextColor");
        }
        handler->adjustFormControls(window, true, false, true);
        window->update();
    }
}

// ---- skin loading ----------------------------------------------------------------------------

void TSkinHandler::loadSkin(TSkinMode aSkinMode, QWidget* aForm, TVexloProg aProgramm, bool aHandle,
                            bool aDisableAero, const QString& aSkinResFilePath)
{
    if (!aHandle || aSkinMode == TSkinMode::tsmNone)
        return;
    QString path;
    // A given path counts only if it names an existing file; otherwise the search in
    // getSkinResFilePath takes over.
    if (!aSkinResFilePath.isEmpty() && QFileInfo(aSkinResFilePath).isFile())
        path = aSkinResFilePath;
    else
        path = getSkinResFilePath();
    // Nothing has been changed up to here, so a missing file leaves the previous mode and skin as
    // they were.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    if (aForm && aForm->inherits("TdxRibbonForm"))
        aForm->setProperty("DisableAero", aDisableAero || FIsDarkMode);
    FSkinMode = aSkinMode;
    // Has to be settled before PaletteNameForMode is called below. SetSkinMode uses it again
    // later, so a switch from dark to bright returns to the palette of the program given here.
    FSkinPaletteNameBright = kDefaultPalette;
    if (aProgramm != TVexloProg::vpNone)
        FSkinPaletteNameBright = Core::ProgramProductName(aProgramm);
    if (!dxSkinsUserSkinLoadFromFile(path, QString::fromLatin1(SkinResSkinName)))
        return;
    FSkinController->SetNativeStyle(false);
    FSkinController->SetSkinName(kUserSkin);
    FSkinController->SetUseSkins(true);
    FSkinController->SetFormCorners(fcRounded);
    FSkinController->SetSkinPaletteName(PaletteNameForMode(aSkinMode, FSkinPaletteNameBright));
    FSkinController->OnSkinControl = [this](QObject* sender, QWidget* control, bool& useSkin) {
        SkinControlHandler(sender, control, useSkin);
    };
    FSkinController->OnSkinForm = [this](QObject* sender, QWidget* form, QString& skinName, bool& useSkin) {
        SkinFormHandler(sender, form, skinName, useSkin);
    };
    // Read after the palette is selected and before ApplyProgramColors, which does nothing unless
    // this flag is set.
    FIsDarkMode = CurrentPaletteIsDark();
    ApplyProgramColors(aProgramm);
    TdxSkinController::Refresh();
    adjustFormControls(aForm, aHandle, false, aDisableAero);
}

// Looks beside the running program first, then in the folder named by the registry. The registry
// path is returned without a check that the file exists, and so is the path beside the program
// when the registry names no folder; loadSkin makes that check.
QString TSkinHandler::getSkinResFilePath() const
{
    const QString program = fromU16(platform::RunningProgramPath());
    QString candidate;
    if (!program.isEmpty()) {
        candidate = joinPath(QDir::toNativeSeparators(QFileInfo(program).absolutePath()),
                             QString::fromLatin1(SkinResFileName));
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    const QVariant common = ReadRegistryValue(fromU16(kCommonKey), fromU16(kCommonValue),
                                              platform::RegRoot::LocalMachine);
    // A missing value arrives as an empty string and a number as an int; both fall through to the
    // path beside the program. A folder "D:\Data" gives "D:\Data\Common04\" followed by the skin
    // file's name.
    if (common.typeId() == QMetaType::QString) {
        const QString folder = common.toString();
        if (!folder.isEmpty())
            return joinPath(joinPath(folder, QStringLiteral("Common04")), QString::fromLatin1(SkinResFileName));
    }
    return candidate;
}

QString TSkinHandler::PaletteNameForMode(TSkinMode aSkinMode, const QString& aBrightName) const
{
    switch (aSkinMode) {
    case TSkinMode::tsmNone:
        return kDefaultPalette;
    case TSkinMode::tsmWindows:
        // The preference is read anew on each call, so calling SetSkinMode again with tsmWindows
        // is enough to pick up a change of the desktop.
        return IsWindowsAppDarkMode() ? kDarkness : aBrightName;
    case TSkinMode::tsmBright:
        return aBrightName;
    case TSkinMode::tsmDark:
        return kDarkness;
    }
    // Reached only by a value outside the enumeration, such as one cast from a stored number.
    return kDefaultPalette;
}

bool TSkinHandler::IsWindowsAppDarkMode() const
{
    const QVariant value = ReadRegistryValue(fromU16(kPersonalizeKey), fromU16(kAppsUseLightTheme),
                                             platform::RegRoot::CurrentUser);
    // The value says whether light is in use, so 0 means dark and 1 bright. A missing value comes
    // back as a string, fails the type test and counts as bright.
    return value.typeId() == QMetaType::Int && value.toInt() == 0;
}

QVariant TSkinHandler::ReadRegistryValue(const QString& aKeyPath, const QString& aValueName,
                                         platform::RegRoot aRootKey) const
{
    // An empty string, not an invalid QVariant, stands for a missing value, and binary data is
    // reported the same way. Callers therefore test the type of the result; isValid() would be
    // true in either case.
    QVariant result = QString();
    // The registry layer closes the key before it returns, also when we raise below.
    const auto value = platform::currentRegistry().read(aRootKey, toU16(aKeyPath), toU16(aValueName));
    if (!value)
        return result;
    switch (value->type) {
    case platform::RegType::RegSz:
    case platform::RegType::RegExpandSz:
        return fromU16(value->text);
    case platform::RegType::RegDword:
        // Taken over as a signed 32-bit number: 0xFFFFFFFF comes back as -1.
        return static_cast<int>(static_cast<std::int32_t>(value->number));
    case platform::RegType::RegBinary:
        return QString();
    default:
        // Passes up through IsWindowsAppDarkMode and PaletteNameForMode to whoever loads a skin or
        // sets a mode. StartupLoadSkin and the desktop's change callback catch it; another caller
        // must expect it.
        throw std::runtime_error("Fehler beim auslesen eines Registry Wertes im Skinhandler, Resistry "
                                 "Datentyp wird nicht unterstützt");
    }
}

// Changes the controller's palette and the dark flag but adjusts no form and does not refresh the
// controller; ApplySkinMode does both afterwards. The flag is taken from the palette, so the
// palette has to be set first.
void TSkinHandler::SetSkinMode(TSkinMode aSkinMode)
{
    FSkinMode = aSkinMode;
    FSkinController->SetSkinPaletteName(PaletteNameForMode(aSkinMode, FSkinPaletteNameBright));
    FIsDarkMode = CurrentPaletteIsDark();
}

// Asks the controller for its present palette instead of using the stored FIsDarkMode. In mode
// tsmNone the answer is false whatever palette the controller names.
bool TSkinHandler::IsDarkMode() const
{
    if (FSkinMode == TSkinMode::tsmNone)
        return false;
    return CurrentPaletteIsDark();
}

bool TSkinHandler::CurrentPaletteIsDark() const
{
    // Darkness is decided by the palette's name alone, not by its colours.
    return FSkinController->SkinPaletteName() == kDarkness;
}

bool TSkinHandler::InUnskinList(const QWidget* aControl) const
{
    // Entries of deleted controls have become null and are skipped, so a new control at the same
    // address is not mistaken for one of them.
    for (const auto& w : *FUnskinControlList) {
        if (w && w.data() == aControl)
            return true;
    }
    return false;
}

void TSkinHandler::SkinControlHandler(QObject* Sender, QWidget* AControl, bool& UseSkin)
{
    Q_UNUSED(Sender);
    // UseSkin is only ever cleared here; for other controls the value the controller passed in
    // stands.
    if (InUnskinList(AControl))
        UseSkin = false;
}

void TSkinHandler::SkinFormHandler(QObject* Sender, QWidget* AForm, QString& ASkinName, bool& UseSkin)
{
    Q_UNUSED(Sender);
    Q_UNUSED(ASkinName);
    // The meta-object's class name includes its namespace, and the text may stand anywhere in it,
    // in exactly this case.
    if (AForm && QLatin1String(AForm->metaObject()->className()).contains(QLatin1String("Tfrx")))
        UseSkin = false;
}

// ---- palette colours -------------------------------------------------------------------------

TColor TSkinHandler::GetColor(TdxSkinColorPalettes* aColorPalettes, const QString& aPaletteName,
                              const QString& aColorName, TColor aDefault) const
{
    TColor result = aDefault;
    if (!aColorPalettes)
        return result;
    const TdxSkinColorPalette* palette = aColorPalettes->FindPalette(aPaletteName);
    if (!palette)
        return aDefault;
    // The search runs to the end, so of several entries with the same name the last one wins. An
    // entry with the value clDefault is treated like a missing one and yields aDefault.
    for (const auto& color : palette->Colors) {
        if (color.Name == aColorName) {
            result = color.Value;
            if (result == clDefault)
                result = aDefault;
        }
    }
    return result;
}

TColor TSkinHandler::GetColor(const QString& aColorName, TColor aDefault) const
{
    TdxSkinColorPalettes* palettes = FSkinController->CurrentColorPalettes();
    if (!palettes)
        return aDefault;
    return GetColor(palettes, FSkinController->SkinPaletteName(), aColorName, aDefault);
}

void TSkinHandler::SetColor(TdxSkinColorPalettes* aColorPalettes, const QString& aPaletteName,
                            const QString& aColorName, TColor aColor)
{
    if (!aColorPalettes)
        return;
    for (auto& palette : aColorPalettes->Items) {
        if (palette.Name != aPaletteName)
            continue;
        // Overwrites each entry of that name, duplicates included. A name the palette lacks is
        // ignored; no entry is added.
        for (auto& color : palette.Colors) {
            if (color.Name == aColorName)
                color.Value = aColor;
        }
    }
}

void TSkinHandler::SetColor(const QString& aColorName, TColor aColor)
{
    TdxSkinColorPalettes* palettes = FSkinController->CurrentColorPalettes();
    if (!palettes)
        return;
    SetColor(palettes, FSkinController->SkinPaletteName(), aColorName, aColor);
}

// Builds the name that GetColor compares exactly with the palette's entries. 5 gives "Color
// Grading 05%" with its leading zero, 35 gives "Color Grading 35%" and 100 gives "Color Grading
// full (100%)". Other values such as 0, 7 or 105 throw.
QString ColorGradeName(int aProzent)
{
    QString suffix;
    if (aProzent == 5)
        suffix = QStringLiteral("05%");
    else if (aProzent >= 10 && aProzent <= 95 && aProzent % 5 == 0)
        suffix = QString::number(aProzent) + QLatin1Char('%');
    else if (aProzent == 100)
        suffix = QStringLiteral("full (100%)");
    else
        throw std::runtime_error("GetColor: Prozentwerte zulässig 5...100 in 5er Schritten");
    return QStringLiteral("Color Grading ") + suffix;
}

TColor TSkinHandler::GetColorGrade(int aProzent, TColor aDefault) const
{
    // aDefault covers only a colour the palette lacks; a percentage that is not allowed throws
    // before the palette is looked at.
    return GetColor(ColorGradeName(aProzent), aDefault);
}

// clNone marks a colour the palette lacks. Code that uses these fields tests for it and then
// leaves the control's own colour alone.
void TSkinHandler::LoadDefaultColors()
{
    FDefaultTextColor = GetColor(QStringLiteral("Edit Foreground 100"), clNone);
    FDefaultEditBackgroundColor = GetColor(QStringLiteral("Edit Background 0"), clNone);
    FDefaultSelectionColor = GetColor(QStringLiteral("aGridSelection"), clNone);
    FDefaultDisabledColor = GetColor(QStringLiteral("Foreground 25"), clNone);
    FDefaultBorderColor = GetColor(QStringLiteral("Line 25"), clNone);
    FDefaultBackgroundColor = GetColor(QStringLiteral("Background 0"), clNone);
    FDefaultPanelColor = GetColor(QStringLiteral("aPanel"), clNone);
    FDefaultHeaderColor = GetColor(QStringLiteral("Background 100"), clNone);
}

// Writes into the palette the controller currently shows. The dark palette must therefore be
// selected and FIsDarkMode set beforehand, and the refresh has to follow, as loadSkin and
// ApplySkinMode do it.
void TSkinHandler::ApplyProgramColors(TVexloProg aProgramm)
{
    if (!FIsDarkMode)
        return;
    struct ProgramColor
    {
        const char* name;
        TColor value;
    };
    // This program's own purple in the dark palette.
    static constexpr ProgramColor kKalvungColors[] = {
        {"Primary Background 0", 6167718},    {"Primary Background 100", 11574996},
        {"Primary Background -100", 14538219}, {"Primary Background -200", 6895534},
        {"Primary Foreground 25", 6895534},
    };
    if (aProgramm != TVexloProg::vpKalvungAktuell)
        return;
    for (const auto& c : kKalvungColors)
        SetColor(QString::fromLatin1(c.name), c.value);
}

// ---- adjusting a form's controls -------------------------------------------------------------

void TSkinHandler::adjustFormControls(QWidget* aForm, bool aHandle, bool aNativeStyle, bool aDisableAero)
{
    if (!aForm || !aHandle || FSkinMode == TSkinMode::tsmNone)
        return;
    FIsDarkMode = CurrentPaletteIsDark();
    // Read once and shared by the forms adjusted after that. ApplySkinMode clears the flag when
    // the palette changes, or the old palette's colours would be used again.
    if (!FDefaultValuesLoaded) {
        LoadDefaultColors();
        FDefaultValuesLoaded = true;
    }
    // Collected completely before the first change, because AdjustControl creates new child
    // objects and would alter the child lists while they are being walked.
    QList<QPointer<QWidget>> controls;
    collectControls(aForm, controls);
    for (const auto& control : controls) {
        if (control)
            AdjustControl(control, aForm, aNativeStyle, aDisableAero);
    }
    QList<QPointer<QObject>> components;
    // Only the form's direct children that are not widgets; components that belong to a nested
    // control are not visited.
    for (QObject* child : aForm->children()) {
        if (!child->isWidgetType())
            components.append(child);
    }
    for (const auto& component : components) {
        if (component)
            AdjustComponentProperties(component);
    }
}

void TSkinHandler::AdjustControl(QWidget* aControl, QWidget* aForm, bool aNativeStyle, bool aDisableAero)
{
    const QLatin1String className(aControl->metaObject()->className());
    // Compared exactly, so a class derived from TWPRichText is still adjusted, whereas the
    // inherits() tests below include derived classes.
    if (className == QLatin1String("TWPRichText"))
        return;
    // This path ends early: with aNativeStyle none of the property changes below are made.
    if (aNativeStyle) {
        auto* controller = new TcxLookAndFeelController(aForm);
        controller->SetNativeStyle(true);
        return;
    }
    // Runs for each control, but the test of the present value limits the write to the first one
    // that finds it unset.
    if (aDisableAero && aForm->inherits("TdxRibbonForm") && !aForm->property("DisableAero").toBool())
        aForm->setProperty("DisableAero", true);
    AdjustControlProperties(aControl);

    if (aControl->inherits("TdxStatusBar")) {
        aControl->setProperty("PaintStyle", static_cast<int>(stpsUseLookAndFeel));
    } else if (aControl->inherits("TdxLayoutControl")) {
        auto* list = new TdxLayoutLookAndFeelList(aControl);
        auto* lookAndFeel = list->CreateItem<TdxLayoutSkinLookAndFeel>();
        setObjectProperty(aControl, "LookAndFeel", lookAndFeel);
    } else if (aControl->inherits("TdxRibbon")) {
        aControl->setProperty("ColorSchemeName", kUserSkin);
        // Only a ribbon placed directly on a TForm that is not an MDI child may draw in the window
        // frame. Any other parent, or none, makes the cast null and switches it off.
        const auto* parentForm = qobject_cast<const TForm*>(aControl->parentWidget());
        const bool nonClient = parentForm && parentForm->FormStyle() != TFormStyle::fsMDIChild;
        aControl->setProperty("SupportNonClientDrawing", nonClient);
    } else if (aControl->inherits("TcxTabSheet")) {
        aControl->setProperty("ParentColor", true);
    } else if (aControl->inherits("TcxPageControl")) {
        aControl->setProperty("ParentColor", true);
        aControl->setProperty("Style", 0);
    } else {
        if (aControl->inherits("TPanel")) {
            // Must come before the colour is written, because ApplySkinMode needs the described
            // colour to choose again.
            rememberDescribed(aControl, kDescribedColor, "Color");
            aControl->setProperty("ParentBackground", false);
            // clBtnFace leads to the palette's background colour, any other colour to its panel
            // colour. If the palette lacks the chosen one, the panel keeps what it has.
            const TColor color = aControl->property("Color").toInt() == clBtnFace ? FDefaultBackgroundColor
                                                                                  : FDefaultPanelColor;
            if (color != clNone)
                aControl->setProperty("Color", color);
        }
        if (aControl->inherits("TcxGroupBox") || aControl->inherits("TcxCheckGroup")) {
            // A group box on the unskin list is switched to the native look through its own style
            // object and keeps only the palette's text colour. The flags in AssignedValues name
            // the two values set right after.
            if (InUnskinList(aControl)) {
                QObject* style = objectValue(aControl->property("Style"));
                QObject* lookAndFeel = style ? objectValue(style->property("LookAndFeel")) : nullptr;
                if (lookAndFeel) {
                    lookAndFeel->setProperty("AssignedValues", static_cast<int>(lfvNativeStyle | lfvSkinName));
                    lookAndFeel->setProperty("NativeStyle", true);
                    lookAndFeel->setProperty("SkinName", QString());
                }
                // A palette without the text colour leaves the caption as it is, never invisible.
                if (style && FDefaultTextColor != clNone)
                    style->setProperty("TextColor", FDefaultTextColor);
            } else {
                // The panels inside were adjusted earlier, since collectControls lists descendants
                // first. In a bright palette a nested panel thus goes from clBtnFace to the
                // background colour and here on to the panel colour, matching the box around it.
                RecolorNestedPanels(aControl, FDefaultPanelColor);
            }
        }
        if (auto* tree = qobject_cast<TcxTreeView*>(aControl))
            HookTreeViewDrawing(tree);
        if (aControl->inherits("TcxProgressBar")) {
            if (QObject* properties = objectValue(aControl->property("Properties")))
                properties->setProperty("BarStyle", static_cast<int>(cxbsSolid));
        }
    }
}

void TSkinHandler::AdjustControlProperties(QObject* aControl)
{
    const QMetaObject* mo = aControl->metaObject();
    const QLatin1String className(mo->className());
    // Covers declared properties, inherited ones included, but not dynamic ones. The class name is
    // compared exactly in some tests, so a class derived from TcxRadioButton or TLabel does not
    // get their special treatment.
    for (int i = 0; i < mo->propertyCount(); ++i) {
        const QMetaProperty p = mo->property(i);
        const QLatin1String name(p.name());
        if (name == QLatin1String("AutoSize") && isBoolProperty(p) && className == QLatin1String("TcxRadioButton"))
            p.write(aControl, true);
        if (name == QLatin1String("Transparent") && isBoolProperty(p) &&
            className != QLatin1String("TcxRichInnerEdit"))
            p.write(aControl, true);
        if (name == QLatin1String("DoubleBuffered") && isBoolProperty(p))
            p.write(aControl, true);
        if (name == QLatin1String("Font")) {
            // The font object is changed in place, so the property itself is not written back. The
            // typeface goes to each control with such a font, the colour only to a TLabel.
            if (auto* font = qobject_cast<TFont*>(objectValue(p.read(aControl)))) {
                font->SetName(QStringLiteral("Segoe UI"));
                // Without the palette's text colour a label keeps its own rather than going invisible.
                if (className == QLatin1String("TLabel") && FDefaultTextColor != clNone)
                    font->SetColor(FDefaultTextColor);
            }
        }
        // Plain black or white, independent of the palette's entries.
        if (name == QLatin1String("Background") && isColorProperty(p) &&
            QString::fromLatin1(className).contains(QLatin1String("TImageEn")))
            p.write(aControl, FIsDarkMode ? clBlack : clWhite);
    }
}

void TSkinHandler::AdjustComponentProperties(QObject* aComponent)
{
    const QMetaObject* mo = aComponent->metaObject();
    for (int i = 0; i < mo->propertyCount(); ++i) {
        const QMetaProperty p = mo->property(i);
        const QLatin1String name(p.name());
        if (name == QLatin1String("LookAndFeel")) {
            if (auto* lookAndFeel = qobject_cast<TcxLookAndFeel*>(objectValue(p.read(aComponent))))
                lookAndFeel->SetNativeStyle(false);
        }
        // Nothing is written in a bright palette. On a switch from dark to bright the described
        // colour comes back through restoreDescribed in ApplySkinMode, which is why it is
        // remembered first.
        if (name == QLatin1String("TextColor") && isColorProperty(p) && FIsDarkMode) {
            rememberDescribed(aComponent, kDescribedTextColor, "TextColor");
            p.write(aComponent, clWhite);
        }
    }
}

void TSkinHandler::RecolorNestedPanels(QWidget* aControl, TColor aColor)
{
    // In the dark palette nested panels keep the colour AdjustControl gave them.
    if (!aControl || FIsDarkMode || aColor == clNone)
        return;
    for (QObject* child : aControl->children()) {
        if (!child->isWidgetType())
            continue;
        auto* w = static_cast<QWidget*>(child);
        if (w->inherits("TPanel")) {
            const TColor color = w->property("Color").toInt();
            // Matches a panel that AdjustControl has already given the background colour as well
            // as one still at clBtnFace; a panel with another colour is left alone. For one
            // already adjusted, the mark from then stays, so the described colour is not lost.
            if (color == FDefaultBackgroundColor || color == clBtnFace) {
                rememberDescribed(w, kDescribedColor, "Color");
                w->setProperty("Color", aColor);
            }
        }
        // Goes on below children that are not panels too, so a panel at any depth is reached.
        // Nested group boxes cause repeated visits.
        RecolorNestedPanels(w, aColor);
    }
}

void TSkinHandler::HookTreeViewDrawing(TcxTreeView* aTreeView)
{
    // Captured as a weak pointer: a shared one would keep the token alive, and the test in the
    // callback could never notice that the handler is gone.
    std::weak_ptr<int> alive = FAliveToken;
    aTreeView->SetOnCustomDrawItem([this, alive](TcxTreeView* sender, TcxCanvas* canvas,
                                                 QTreeWidgetItem* node, bool& defaultDraw) {
        if (!alive.expired())
            TreeViewCustomDrawItem(sender, canvas, node, defaultDraw);
    });
}

void TSkinHandler::TreeViewCustomDrawItem(TcxTreeView* Sender, TcxCanvas* ACanvas, QTreeWidgetItem* ANode,
                                          bool& ADefaultDraw)
{
    Q_UNUSED(Sender);
    Q_UNUSED(ANode);
    Q_UNUSED(ADefaultDraw); // default drawing stays as the tree view set it
    // The colour is read when the item is drawn, so a tree view hooked earlier follows a new
    // palette once LoadDefaultColors has run.
    if (ACanvas && FDefaultTextColor != clNone)
        ACanvas->Font()->SetColor(FDefaultTextColor - 1);
}

} // namespace Vexlo::Tools
