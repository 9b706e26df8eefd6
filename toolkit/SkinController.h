// SkinController: the skin controller of the component pack, its colour palettes, and the reader
// of our skin-resource files (format: resources/skinres-format.md).
// A loaded skin goes into the one "UserSkin" slot. While the active controller uses that skin, the
// application paints with the Fusion style and a QPalette built from the selected colour palette.
#pragma once

#include "toolkit/Graphics.h"

#include <QList>
#include <QObject>
#include <QPalette>
#include <QString>

#include <functional>

class QWidget;

struct TdxSkinColor
{
    QString Name;
    TColor Value = clDefault;
};

// One named palette: its colours in file order; a name may occur more than once.
class TdxSkinColorPalette
{
public:
    QString Name;
    QList<TdxSkinColor> Colors;

    int Count() const { return static_cast<int>(Colors.size()); }
};

// The palettes of one skin, in file order.
class TdxSkinColorPalettes
{
public:
    int Count() const { return static_cast<int>(Items.size()); }
    // The first palette of that name (exact, case-sensitive), or nullptr.
    TdxSkinColorPalette* FindPalette(const QString& name);
    const TdxSkinColorPalette* FindPalette(const QString& name) const;
    TdxSkinColorPalette& Add(const QString& name);

    QList<TdxSkinColorPalette> Items;
};

class TdxSkin
{
public:
    QString Name;
    TdxSkinColorPalettes ColorPalettes;
};

// Reads every skin of a skin-resource text. Raises std::runtime_error (German message) when the
// text breaks the format; sourceName names the file in that message.
QList<TdxSkin> ReadSkinResource(const QByteArray& text, const QString& sourceName);
// Reads a skin-resource file; raises std::runtime_error when it cannot be read or is malformed.
QList<TdxSkin> ReadSkinResourceFile(const QString& fileName);

// Loads the skin of that name from the file into the "UserSkin" slot. Returns false when the file
// holds no such skin (the slot is then unchanged); read and format errors are raised.
bool dxSkinsUserSkinLoadFromFile(const QString& fileName, const QString& skinName);
// The skin in the "UserSkin" slot, or nullptr.
TdxSkin* dxSkinsUserSkin();
// Empties the slot.
void dxSkinsUserSkinClear();

inline constexpr const char* UserSkinName = "UserSkin";

enum TdxSkinFormCorners { fcDefault, fcRounded, fcSmallRounded, fcSquare };
enum TdxScrollbarMode { sbmDefault, sbmClassic, sbmTouch, sbmHybrid };

// The QPalette of a colour palette: each palette role comes from a named colour (see the table in
// SkinController.cpp); a colour the palette lacks keeps the role of the base palette.
QPalette SkinPalette(const TdxSkinColorPalette& palette, const QPalette& base);

class TdxSkinController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool NativeStyle READ NativeStyle WRITE SetNativeStyle)
    Q_PROPERTY(QString SkinName READ SkinName WRITE SetSkinName)
    Q_PROPERTY(bool UseSkins READ UseSkins WRITE SetUseSkins)
    Q_PROPERTY(int FormCorners READ FormCorners WRITE SetFormCorners)
    Q_PROPERTY(QString SkinPaletteName READ SkinPaletteName WRITE SetSkinPaletteName)
    Q_PROPERTY(int ScrollbarMode READ ScrollbarMode WRITE SetScrollbarMode)

public:
    // Raised for each control of a skinned window; UseSkin false leaves the control native.
    using TdxSkinControlEvent = std::function<void(QObject* Sender, QWidget* AControl, bool& UseSkin)>;
    // Raised for each window; UseSkin false leaves the whole window native.
    using TdxSkinFormEvent =
        std::function<void(QObject* Sender, QWidget* AForm, QString& ASkinName, bool& UseSkin)>;

    // The newest controller is the one the application follows.
    explicit TdxSkinController(QObject* owner = nullptr);
    ~TdxSkinController() override;

    bool NativeStyle() const { return m_nativeStyle; }
    void SetNativeStyle(bool value);
    QString SkinName() const { return m_skinName; }
    void SetSkinName(const QString& value);
    bool UseSkins() const { return m_useSkins; }
    void SetUseSkins(bool value);
    int FormCorners() const { return m_formCorners; }
    void SetFormCorners(int value) { m_formCorners = value; }
    // A name the skin does not hold is kept as given; painting then uses the skin's first palette.
    QString SkinPaletteName() const { return m_skinPaletteName; }
    void SetSkinPaletteName(const QString& value);
    int ScrollbarMode() const { return m_scrollbarMode; }
    void SetScrollbarMode(int value) { m_scrollbarMode = value; }

    TdxSkinControlEvent OnSkinControl;
    TdxSkinFormEvent OnSkinForm;

    // Whether the application paints with a skin through this controller.
    bool IsSkinned() const;
    // The palette set the application paints with, or nullptr when it paints without a skin.
    TdxSkinColorPalettes* CurrentColorPalettes() const;

    // The controller the application follows, or nullptr.
    static TdxSkinController* Active();
    // Repaints every window with the current skin state (the class-wide refresh).
    static void Refresh();
    // The palette and style the application had before it was first skinned.
    static QPalette NativePalette();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply();
    void applyToWindow(QWidget* window);

    bool m_nativeStyle = true;
    QString m_skinName;
    bool m_useSkins = false;
    int m_formCorners = fcDefault;
    QString m_skinPaletteName;
    int m_scrollbarMode = sbmDefault;
    bool m_filterInstalled = false;
};
