// Unit Vexlo.Tools.SkinHandler: the program's look. One skin controller for the whole application,
// the skin mode, the shared colour-scheme file, the active palette and its colours, and the
// adjustment of a form's controls to the skin when the form is shown.
#pragma once

#include "appearance/VexloConsts.h"
#include "platform/Registry.h"
#include "toolkit/Graphics.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>

class QObject;
class QTreeWidgetItem;
class TdxSkinController;
class TdxSkinColorPalettes;
class TcxTreeView;
class TcxCanvas;

namespace Vexlo::Tools {

void StartupLoadSkin(Vexlo::Core::TSkinMode aSkinMode, const std::function<void(const QString&)>& reportError);
void ApplySkinMode(Vexlo::Core::TSkinMode aSkinMode, Vexlo::Core::TVexloProg aProgramm);

using Vexlo::Core::TSkinMode;
using Vexlo::Core::TVexloProg;

// The file name of the shared colour-scheme file and the skin it must hold.
inline constexpr const char* SkinResFileName = "vexlo_colors_scheme_2024.skinres";
inline constexpr const char* SkinResSkinName = "Vexlo Software Colors";
inline constexpr const char* DarkPaletteName = "Darkness";

// The palette's name of the graded colour for 5, 10, ..., 100 percent ("Color Grading 05%",
// "Color Grading 35%", "Color Grading full (100%)"); any other value raises an error.
QString ColorGradeName(int aProzent);

class TSkinHandler
{
public:
    // create: mode tsmNone, a skin controller with classic scroll bars, an empty unskin list.
    TSkinHandler();
    static TSkinHandler* create() { return new TSkinHandler(); }
    // Destroy: frees the skin controller and the unskin list (never the controls in it).
    virtual ~TSkinHandler();

    TSkinHandler(const TSkinHandler&) = delete;
    TSkinHandler& operator=(const TSkinHandler&) = delete;

    void loadSkin(TSkinMode aSkinMode, QWidget* aForm, TVexloProg aProgramm, bool aHandle,
                  bool aDisableAero, const QString& aSkinResFilePath = QString());
    QString getSkinResFilePath() const;

    void adjustFormControls(QWidget* aForm, bool aHandle, bool aNativeStyle, bool aDisableAero);

    // Palette colours. The current palette is the one the skin controller paints with.
    TColor GetColor(TdxSkinColorPalettes* aColorPalettes, const QString& aPaletteName,
                    const QString& aColorName, TColor aDefault) const;
    TColor GetColor(const QString& aColorName, TColor aDefault) const;
    void SetColor(TdxSkinColorPalettes* aColorPalettes, const QString& aPaletteName,
                  const QString& aColorName, TColor aColor);
    void SetColor(const QString& aColorName, TColor aColor);
    // The palette's graded colour for 5, 10, ..., 100 percent; any other value raises an error.
    TColor GetColorGrade(int aProzent, TColor aDefault) const;

    // Properties.
    TSkinMode SkinMode() const { return FSkinMode; }
    void SetSkinMode(TSkinMode aSkinMode);
    TdxSkinController* SkinController() const { return FSkinController.get(); }
    QList<QPointer<QWidget>>& UnSkinControlList() { return *FUnskinControlList; }
    bool IsDarkMode() const;

private:
    friend struct SkinHandlerProbe; // white-box access for the tests
    friend void StartupLoadSkin(TSkinMode aSkinMode, const std::function<void(const QString&)>& reportError);
    friend void ApplySkinMode(TSkinMode aSkinMode, TVexloProg aProgramm);

    QString PaletteNameForMode(TSkinMode aSkinMode, const QString& aBrightName) const;
    bool IsWindowsAppDarkMode() const;
    QVariant ReadRegistryValue(const QString& aKeyPath, const QString& aValueName,
                               platform::RegRoot aRootKey) const;
    void SkinControlHandler(QObject* Sender, QWidget* AControl, bool& UseSkin);
    void SkinFormHandler(QObject* Sender, QWidget* AForm, QString& ASkinName, bool& UseSkin);
    bool CurrentPaletteIsDark() const;

    void LoadDefaultColors();
    void ApplyProgramColors(TVexloProg aProgramm);

    void AdjustControl(QWidget* aControl, QWidget* aForm, bool aNativeStyle, bool aDisableAero);
    void AdjustControlProperties(QObject* aControl);
    void AdjustComponentProperties(QObject* aComponent);
    void RecolorNestedPanels(QWidget* aControl, TColor aColor);
    void HookTreeViewDrawing(TcxTreeView* aTreeView);
    void TreeViewCustomDrawItem(TcxTreeView* Sender, TcxCanvas* ACanvas, QTreeWidgetItem* ANode,
                                bool& ADefaultDraw);
    bool InUnskinList(const QWidget* aControl) const;

    std::unique_ptr<TdxSkinController> FSkinController;
    QString FSkinPaletteNameBright;
    TSkinMode FSkinMode = TSkinMode::tsmNone;
    bool FIsDarkMode = false;
    std::unique_ptr<QList<QPointer<QWidget>>> FUnskinControlList;
    TColor FDefaultTextColor = 0;
    TColor FDefaultEditBackgroundColor = 0;
    TColor FDefaultSelectionColor = 0;
    TColor FDefaultDisabledColor = 0;
    TColor FDefaultBorderColor = 0;
    TColor FDefaultBackgroundColor = 0;
    TColor FDefaultPanelColor = 0;
    TColor FDefaultHeaderColor = 0;
    bool FDefaultValuesLoaded = false;

    // Expires with the handler, so a tree view that outlives it stops calling back.
    std::shared_ptr<int> FAliveToken = std::make_shared<int>(0);
};

// The one handler of the program. Created by InitializeSkinHandlerUnit (unless already set) and
// freed by FinalizeSkinHandlerUnit; the program entry calls both.
inline TSkinHandler* SkinHandler = nullptr;

void InitializeSkinHandlerUnit();
void FinalizeSkinHandlerUnit();

// The start-up hook, called at the end of the preparation step: loads the skin for this program in
// the mode the user chose (bright when there is no choice; after the desktop, it follows the
// desktop from then on). An error while reading the registry or the colour-scheme file is handed to
// reportError (when given) and the program goes on without a skin, so it still starts.
void StartupLoadSkin(TSkinMode aSkinMode, const std::function<void(const QString&)>& reportError);
inline void StartupLoadSkin(const std::function<void(const QString&)>& reportError)
{
    StartupLoadSkin(TSkinMode::tsmBright, reportError);
}
inline void StartupLoadSkin() { StartupLoadSkin(TSkinMode::tsmBright, {}); }

// Switches the running program to a skin mode of the skin loaded at start-up: the palette through
// the mode setter, in the dark palette the program's own colours, then every open window adjusted
// to it at once, as if it were shown anew. After the desktop (tsmWindows) the palette follows the
// desktop's preference from then on, until another mode is chosen. Without a loaded skin only the
// following starts or stops; the windows stay as they are.
void ApplySkinMode(TSkinMode aSkinMode, TVexloProg aProgramm = TVexloProg::vpKalvungAktuell);

} // namespace Vexlo::Tools
