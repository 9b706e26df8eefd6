/*
 * Reads colour schemes from a line-based text format and puts the chosen palette on the whole
 * application, together with a Fusion-based style. Loading parses a file into skins and keeps one
 * of them in a static slot; the active controller then looks up a palette there, maps its named
 * colours to QPalette roles and sets the result on QApplication and its windows. The look in force
 * before the skin is captured once, ahead of the first change, and serves both to go back and to
 * exempt single windows or controls. Controllers share a static list in which the newest living
 * one is active; the others keep their settings without touching the application.
 */
#include "toolkit/SkinController.h"

#include "toolkit/SvgIcon.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

#include <memory>
#include <stdexcept>

// ---- palettes --------------------------------------------------------------------------------

TdxSkinColorPalette* TdxSkinColorPalettes::FindPalette(const QString& name)
{
    // The match is exact and case-sensitive, and of two palettes with one name the first is found.
    // The result points into Items, so look it up again after Items changes.
    for (auto& p : Items) {
        if (p.Name == name)
            return &p;
    }
    return nullptr;
}

const TdxSkinColorPalette* TdxSkinColorPalettes::FindPalette(const QString& name) const
{
    for (const auto& p : Items) {
        if (p.Name == name)
            return &p;
    }
    return nullptr;
}

// Adds without looking for the name first, so a repeated name gives a second entry that
// FindPalette does not reach. Use the reference before the next Add.
TdxSkinColorPalette& TdxSkinColorPalettes::Add(const QString& name)
{
    Items.append(TdxSkinColorPalette{name, {}});
    return Items.last();
}

// ---- skin-resource reader --------------------------------------------------------------------

namespace {

// A colour-scheme file is a few kilobytes; anything this large is not one.
constexpr qint64 kMaxSkinResourceSize = 4 * 1024 * 1024;

// Does not return, so the parser can call it as a plain check and rely on the condition from then
// on.
[[noreturn]] void formatError(const QString& sourceName, int line, const QString& what)
{
    throw std::runtime_error(QStringLiteral("Die Skin-Datei \"%1\" ist fehlerhaft (Zeile %2): %3")
                                 .arg(sourceName)
                                 .arg(line)
                                 .arg(what)
                                 .toStdString());
}

// Accepts "default", "none", "#" with six hex digits, or "$" with one to eight. On false, color is
// left as it was. "#FF8000" gives rgb 0xFF8000, which splits into red 255, green 128 and blue 0.
bool parseColor(const QString& text, TColor& color)
{
    const QString t = text.trimmed();
    bool ok = false;
    if (t.compare(QLatin1String("default"), Qt::CaseInsensitive) == 0) {
        color = clDefault;
        return true;
    }
    if (t.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0) {
        color = clNone;
        return true;
    }
    if (t.startsWith(QLatin1Char('#')) && t.size() == 7) {
        const uint rgb = t.mid(1).toUInt(&ok, 16);
        if (!ok)
            return false;
        color = RGBToColor(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                           static_cast<int>(rgb & 0xFF));
        return true;
    }
    // The number becomes the TColor as it stands, without the split into red, green and blue done
    // for "#". At most nine characters means at most eight digits, which fit into 32 bits.
    if (t.startsWith(QLatin1Char('$')) && t.size() >= 2 && t.size() <= 9) {
        const uint value = t.mid(1).toUInt(&ok, 16);
        if (!ok)
            return false;
        color = static_cast<TColor>(value);
        return true;
    }
    return false;
}

// "[Kind: Name]" → Name when the kind matches (case-insensitive).
bool sectionName(const QString& line, QLatin1String kind, QString& name)
{
    if (!line.startsWith(QLatin1Char('[')) || !line.endsWith(QLatin1Char(']')))
        return false;
    const QString inner = line.mid(1, line.size() - 2);
    // The first colon ends the kind, so a name may hold further colons: "[Palette: Dark: Blue]"
    // gives "Dark: Blue". "[Skin:]" matches with an empty name, which the caller reports with its
    // line number.
    const auto colon = inner.indexOf(QLatin1Char(':'));
    if (colon < 0 || inner.left(colon).trimmed().compare(kind, Qt::CaseInsensitive) != 0)
        return false;
    name = inner.mid(colon + 1).trimmed();
    return true;
}

} // namespace

// One pass over the lines, with the section last opened as its state. It is all or nothing: the
// first bad line throws, and the skins read so far are dropped. An identifier line with nothing
// after it gives an empty list.
QList<TdxSkin> ReadSkinResource(const QByteArray& text, const QString& sourceName)
{
    QList<TdxSkin> skins;
    const QString all = QString::fromUtf8(text);
    // Splitting at the line feed is enough for Windows files too, since trimmed() takes the
    // carriage return off each line.
    const QStringList lines = all.split(QLatin1Char('\n'));
    bool headerSeen = false;
    TdxSkinColorPalette* palette = nullptr;
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        QString line = lines[i].trimmed();
        // trimmed() does not remove a byte order mark; left in front, it would make the identifier
        // comparison fail.
        if (i == 0 && line.startsWith(QChar(0xFEFF)))
            line = line.mid(1).trimmed();
        // Skipped ahead of the identifier check, so comments and blank lines may precede the
        // identifier. They still count in lineNo.
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (!headerSeen) {
            if (line != QLatin1String("VexloSkinResource 1"))
                formatError(sourceName, lineNo, QStringLiteral("Kennung \"VexloSkinResource 1\" fehlt"));
            headerSeen = true;
            continue;
        }
        QString name;
        if (sectionName(line, QLatin1String("Skin"), name)) {
            if (name.isEmpty())
                formatError(sourceName, lineNo, QStringLiteral("Skin ohne Namen"));
            skins.append(TdxSkin{name, {}});
            // A colour line straight after a skin header has to be an error and not land in the
            // previous skin's palette. The append may also have moved the skins, so the old
            // pointer must not be used again.
            palette = nullptr;
            continue;
        }
        if (sectionName(line, QLatin1String("Palette"), name)) {
            if (skins.isEmpty())
                formatError(sourceName, lineNo, QStringLiteral("Palette außerhalb eines Skins"));
            if (name.isEmpty())
                formatError(sourceName, lineNo, QStringLiteral("Palette ohne Namen"));
            // The pointer holds until the next section header, because in between only this
            // palette's Colors list grows.
            palette = &skins.last().ColorPalettes.Add(name);
            continue;
        }
        if (line.startsWith(QLatin1Char('[')))
            formatError(sourceName, lineNo, QStringLiteral("unbekannter Abschnitt"));
        // The last equals sign separates, as no colour value contains one while a name may: "A=B =
        // #FF0000" gives the name "A=B".
        const auto eq = line.lastIndexOf(QLatin1Char('='));
        if (eq < 0)
            formatError(sourceName, lineNo, QStringLiteral("\"Name = Farbe\" erwartet"));
        if (!palette)
            formatError(sourceName, lineNo, QStringLiteral("Farbe außerhalb einer Palette"));
        const QString colorName = line.left(eq).trimmed();
        TColor value = clDefault;
        if (colorName.isEmpty())
            formatError(sourceName, lineNo, QStringLiteral("Farbe ohne Namen"));
        if (!parseColor(line.mid(eq + 1), value))
            formatError(sourceName, lineNo, QStringLiteral("ungültiger Farbwert"));
        // A repeated name is kept as a further entry; lookup() settles which one counts.
        palette->Colors.append(TdxSkinColor{colorName, value});
    }
    // Reached without the identifier only when the text is empty or holds nothing but blank lines
    // and comments.
    if (!headerSeen)
        formatError(sourceName, 1, QStringLiteral("Kennung \"VexloSkinResource 1\" fehlt"));
    return skins;
}

QList<TdxSkin> ReadSkinResourceFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("Die Skin-Datei \"%1\" kann nicht gelesen werden.").arg(fileName).toStdString());
    // A file of exactly 4194304 bytes still passes.
    if (file.size() > kMaxSkinResourceSize)
        throw std::runtime_error(
            QStringLiteral("Die Skin-Datei \"%1\" ist zu groß.").arg(fileName).toStdString());
    // The bound keeps memory use limited even if the file grows after the size check.
    const QByteArray text = file.read(kMaxSkinResourceSize + 1);
    // A failed read can return partial data, which would otherwise be parsed as if it were
    // complete.
    if (file.error() != QFileDevice::NoError)
        throw std::runtime_error(
            QStringLiteral("Die Skin-Datei \"%1\" kann nicht gelesen werden.").arg(fileName).toStdString());
    return ReadSkinResource(text, fileName);
}

namespace {
// Holds the one user skin of the process, made on first use; the slot owns it and callers get
// plain pointers.
std::unique_ptr<TdxSkin>& userSkinSlot()
{
    static std::unique_ptr<TdxSkin> slot;
    return slot;
}
} // namespace

// Parses the whole file before touching the slot, so an exception or an unknown skin name (false)
// leaves the skin loaded earlier in place. The name must match exactly, and the first match is
// taken.
bool dxSkinsUserSkinLoadFromFile(const QString& fileName, const QString& skinName)
{
    const QList<TdxSkin> skins = ReadSkinResourceFile(fileName);
    for (const auto& skin : skins) {
        if (skin.Name == skinName) {
            // Filled in place, so a palette set handed out before stays a valid object.
            if (userSkinSlot())
                *userSkinSlot() = skin;
            else
                userSkinSlot() = std::make_unique<TdxSkin>(skin);
            // Asked after the slot is filled, because IsSkinned() needs a loaded skin. A
            // controller that already names the user skin is thus refreshed on the very first
            // load.
            if (auto* controller = TdxSkinController::Active(); controller && controller->IsSkinned())
                TdxSkinController::Refresh();
            return true;
        }
    }
    return false;
}

// Null before the first successful load and after a clear. The slot keeps ownership, so callers
// must not delete the result.
TdxSkin* dxSkinsUserSkin()
{
    return userSkinSlot().get();
}

void dxSkinsUserSkinClear()
{
    // Pointers got from dxSkinsUserSkin() or CurrentColorPalettes() end here. The application
    // keeps its colours until the next apply(), which then finds IsSkinned() false.
    userSkinSlot().reset();
}

// ---- palette mapping -------------------------------------------------------------------------

namespace {

struct RoleColor
{
    QPalette::ColorGroup group; // QPalette::All for every group
    QPalette::ColorRole role;
    const char* colorName;
};

// Which palette colour paints which role. Roles are set in this order, so a later entry that the
// palette holds wins: a disabled entry after the All entry, "Hyperlink" over the accent.
constexpr RoleColor kRoleColors[] = {
    {QPalette::All, QPalette::Window, "Background 0"},
    {QPalette::All, QPalette::WindowText, "Foreground 100"},
    {QPalette::All, QPalette::Base, "Edit Background 0"},
    {QPalette::All, QPalette::AlternateBase, "Background 100"},
    {QPalette::All, QPalette::Text, "Edit Foreground 100"},
    {QPalette::All, QPalette::Button, "Button Background 0"},
    {QPalette::All, QPalette::ButtonText, "Foreground 100"},
    {QPalette::All, QPalette::Light, "Line 0"},
    {QPalette::All, QPalette::Midlight, "Background 50"},
    {QPalette::All, QPalette::Mid, "Line 25"},
    {QPalette::All, QPalette::Dark, "Line 50"},
    {QPalette::All, QPalette::Shadow, "Line 100"},
    {QPalette::All, QPalette::Highlight, "Primary Background 0"},
    {QPalette::All, QPalette::HighlightedText, "Primary Foreground 100"},
    {QPalette::All, QPalette::ToolTipBase, "Background 100"},
    {QPalette::All, QPalette::ToolTipText, "Foreground 100"},
    {QPalette::All, QPalette::PlaceholderText, "Foreground 25"},
    {QPalette::All, QPalette::Link, "Primary Background 0"},
    {QPalette::All, QPalette::Link, "Hyperlink"},
    {QPalette::All, QPalette::LinkVisited, "Primary Background -200"},
    {QPalette::All, QPalette::LinkVisited, "Hyperlink Visited"},
    {QPalette::All, QPalette::BrightText, "Primary Foreground 100"},
    {QPalette::Disabled, QPalette::WindowText, "Foreground 25"},
    {QPalette::Disabled, QPalette::Text, "Foreground 25"},
    {QPalette::Disabled, QPalette::ButtonText, "Foreground 25"},
    {QPalette::Disabled, QPalette::Base, "Background 0"},
    {QPalette::Disabled, QPalette::Highlight, "Line 25"},
    {QPalette::Inactive, QPalette::Highlight, "Primary Background 0"},
};

// The last colour of that name that is set (as the handler's colour lookup does).
bool lookup(const TdxSkinColorPalette& palette, const char* name, TColor& color)
{
    // The last entry of the name decides, even an unset one: "#FF0000" followed by "default" gives
    // false, although color then holds the red. Callers must go by the result, not by color.
    bool found = false;
    const QString key = QString::fromLatin1(name);
    for (const auto& c : palette.Colors) {
        if (c.Name == key) {
            found = c.Value != clDefault && c.Value != clNone;
            if (found)
                color = c.Value;
        }
    }
    return found;
}

} // namespace

// Overlays the palette's colours on base; a role whose colour is missing keeps what it has.
// Without "Foreground 25", disabled window text therefore keeps the "Foreground 100" colour that
// the All entry gave it.
QPalette SkinPalette(const TdxSkinColorPalette& palette, const QPalette& base)
{
    QPalette result = base;
    for (const auto& entry : kRoleColors) {
        TColor color = 0;
        if (!lookup(palette, entry.colorName, color))
            continue;
        const QColor qc = toQColor(color);
        if (entry.group == QPalette::All)
            result.setColor(entry.role, qc);
        else
            result.setColor(entry.group, entry.role, qc);
    }
    return result;
}

// ---- controller ------------------------------------------------------------------------------

namespace {
// In order of creation, which Active() relies on. The QPointers turn null by themselves when a
// controller goes away.
QList<QPointer<TdxSkinController>>& controllers()
{
    static QList<QPointer<TdxSkinController>> list;
    return list;
}

struct NativeLook
{
    bool captured = false;
    QPalette palette;
    QString styleName;
};

NativeLook& nativeLook()
{
    static NativeLook look;
    return look;
}

// Works once per process and has to run before the skin's style or palette is set, or the skin
// itself would be kept as the native look. Without an application it leaves captured false, so a
// later call can still succeed.
void captureNativeLook()
{
    auto& look = nativeLook();
    if (look.captured || !qApp)
        return;
    look.palette = QApplication::palette();
    look.styleName = QApplication::style() ? QApplication::style()->name() : QString();
    look.captured = true;
}

// Fusion for skinned windows. Fusion draws the edges of check boxes, radio buttons, edits and
// frames a shade darker than the window colour, which vanishes on a dark window; in a dark palette
// these edges are drawn from a lighter window colour instead.
class SkinStyle : public QProxyStyle
{
public:
    // The proxy takes ownership of the Fusion style. The property lets useSkinStyle() and
    // setStyleNamed() recognise this style on a plain QStyle pointer.
    SkinStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
    {
        setProperty(kSkinStyleMark, true);
    }

    static constexpr const char* kSkinStyleMark = "_vexlo_skin_style";

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        if (option && isDark(option->palette) && drawEdged(element, option, painter, widget))
            return;
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override
    {
        // Qt looks these up in every folder of the desktop's icon theme, for every tool bar made.
        switch (icon) {
        case SP_ToolBarHorizontalExtensionButton: return SvgIcon::fromFile(QStringLiteral(":/toolkit/toolbar-more-h.svg"));
        case SP_ToolBarVerticalExtensionButton: return SvgIcon::fromFile(QStringLiteral(":/toolkit/toolbar-more-v.svg"));
        default: return QProxyStyle::standardIcon(icon, option, widget);
        }
    }

private:
    // Lightness runs from 0 to 255: a window of #2D2D30 has 46 and counts as dark, one of #F0F0F0
    // has 240 and does not.
    static bool isDark(const QPalette& pal) { return pal.color(QPalette::Window).lightness() < 100; }

    // The window colour Fusion darkens for its edges: light enough that the edge shows.
    static QColor edgeBase(const QPalette& pal)
    {
        // Takes Mid when it is light enough, else scales its brightness by 2.2: a grey of 60
        // becomes 132.
        const QColor mid = pal.color(QPalette::Mid);
        return mid.lightness() > 100 ? mid : mid.lighter(220);
    }

    // Draws the element from a copy of the option, of the option's own type (its text and icon
    // are the copy's and go with it), with the lighter window colour; false for other elements.
    bool drawEdged(PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
    {
        // The casts pick the type drawCopy is instantiated with. Passing the base option straight
        // on would copy only the base part and lose fields such as a frame's line width. An option
        // of another type than expected is drawn from such a base copy.
        switch (element) {
        case PE_IndicatorCheckBox:
        case PE_IndicatorRadioButton:
            if (auto* o = qstyleoption_cast<const QStyleOptionButton*>(option))
                return drawCopy(element, *o, painter, widget);
            return drawCopy(element, *option, painter, widget);
        case PE_FrameLineEdit:
        case PE_FrameGroupBox:
        case PE_Frame:
            if (auto* o = qstyleoption_cast<const QStyleOptionFrame*>(option))
                return drawCopy(element, *o, painter, widget);
            return drawCopy(element, *option, painter, widget);
        case PE_FrameTabWidget:
            if (auto* o = qstyleoption_cast<const QStyleOptionTabWidgetFrame*>(option))
                return drawCopy(element, *o, painter, widget);
            return drawCopy(element, *option, painter, widget);
        default:
            return false;
        }
    }

    // The caller's option stays unchanged. The call names QProxyStyle explicitly to bypass the
    // override above; a virtual call would come back here for as long as the copied palette still
    // counted as dark.
    template <typename Option>
    bool drawCopy(PrimitiveElement element, const Option& option, QPainter* painter, const QWidget* widget) const
    {
        Option copy(option);
        QPalette pal = copy.palette;
        pal.setColor(QPalette::Window, edgeBase(option.palette));
        copy.palette = pal;
        QProxyStyle::drawPrimitive(element, &copy, painter, widget);
        return true;
    }
};

void useSkinStyle()
{
    // apply() comes here on each change of a setting, and a new style would make Qt polish every
    // widget again. QApplication takes ownership of the style.
    if (QApplication::style() && QApplication::style()->property(SkinStyle::kSkinStyleMark).toBool())
        return;
    QApplication::setStyle(new SkinStyle());
}

void setStyleNamed(const QString& name)
{
    // A marked style is replaced whatever its name, so going back also works when the native style
    // is Fusion itself.
    if (QApplication::style() && !QApplication::style()->property(SkinStyle::kSkinStyleMark).toBool() &&
        QApplication::style()->name().compare(name, Qt::CaseInsensitive) == 0)
        return;
    // A name the factory does not know gives null, and the style in force stays.
    if (QStyle* style = QStyleFactory::create(name))
        QApplication::setStyle(style);
}

// After a style change Qt may leave windows with the palette resolved before; resolving each
// window that has no palette of its own again brings the new application palette to all.
void resolveWindowPalettes()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // Windows with a palette of their own, including those setNative() gave the native one,
        // are left alone. An empty palette does not set the attribute, so this can be repeated.
        if (!w->testAttribute(Qt::WA_SetPalette))
            w->setPalette(QPalette());
    }
}

void restoreNativeLook();

// Marks widgets whose palette we set for an unskinned window or control.
constexpr const char* kNativeMark = "_vexlo_native_palette";
} // namespace

namespace {
void restoreNativeLook()
{
    // The style goes first, so that the palette set after it is the one in force, whatever the
    // style change did to the palette.
    setStyleNamed(nativeLook().styleName);
    QApplication::setPalette(TdxSkinController::NativePalette());
    resolveWindowPalettes();
}
} // namespace

TdxSkinController::TdxSkinController(QObject* owner) : QObject(owner)
{
    // The new controller is active from here on, but nothing changes on screen until a setter or
    // Refresh() runs apply().
    controllers().append(this);
}

TdxSkinController::~TdxSkinController()
{
    // Both are asked before the list changes, since Active() would name another controller
    // afterwards. Only the end of an active, skinned controller affects the screen: the next one
    // in line applies its settings, or the native look returns.
    const bool wasActive = Active() == this;
    const bool wasSkinned = IsSkinned();
    controllers().removeAll(QPointer<TdxSkinController>(this));
    controllers().removeAll(QPointer<TdxSkinController>());
    if (wasActive && wasSkinned && qApp) {
        if (auto* next = Active())
            next->apply();
        else if (nativeLook().captured) {
            // Back to the look the application had before the skin.
            restoreNativeLook();
        }
    }
}

TdxSkinController* TdxSkinController::Active()
{
    auto& list = controllers();
    // Walks from the newest to the oldest and skips controllers already gone; null when none is
    // left.
    for (auto it = list.crbegin(); it != list.crend(); ++it) {
        if (*it)
            return it->data();
    }
    return nullptr;
}

// Captures first, so a call made before the first skin already fixes the native look. Without an
// application to capture from, it copies the current default palette.
QPalette TdxSkinController::NativePalette()
{
    captureNativeLook();
    const QPalette source = nativeLook().captured ? nativeLook().palette : QApplication::palette();
    // Every role set explicitly: a palette without resolved roles would just follow the skin.
    QPalette result;
    for (int g = 0; g < QPalette::NColorGroups; ++g) {
        for (int r = 0; r < QPalette::NColorRoles; ++r) {
            const auto group = static_cast<QPalette::ColorGroup>(g);
            const auto role = static_cast<QPalette::ColorRole>(r);
            result.setBrush(group, role, source.brush(group, role));
        }
    }
    return result;
}

// Like the other setters, stores the value and applies it at once, even if it is unchanged. On a
// controller that is not active only the value is kept, for the time it becomes active and
// applies.
void TdxSkinController::SetNativeStyle(bool value)
{
    m_nativeStyle = value;
    apply();
}

void TdxSkinController::SetSkinName(const QString& value)
{
    m_skinName = value;
    apply();
}

void TdxSkinController::SetUseSkins(bool value)
{
    m_useSkins = value;
    apply();
}

void TdxSkinController::SetSkinPaletteName(const QString& value)
{
    m_skinPaletteName = value;
    apply();
}

bool TdxSkinController::IsSkinned() const
{
    // Worked out anew on each call, so loading or clearing the user skin changes the answer
    // without a setter. A skin name other than UserSkinName counts as unskinned.
    return !m_nativeStyle && m_useSkins && m_skinName == QLatin1String(UserSkinName) &&
           dxSkinsUserSkin() != nullptr;
}

TdxSkinColorPalettes* TdxSkinController::CurrentColorPalettes() const
{
    // Points into the user skin's slot; null while unskinned, so check it before use.
    return IsSkinned() ? &dxSkinsUserSkin()->ColorPalettes : nullptr;
}

void TdxSkinController::Refresh()
{
    // apply() repeats the lookup of the palette, so changed colours take effect; the windows are
    // then repainted even if no controller exists.
    if (auto* controller = Active())
        controller->apply();
    if (!qApp)
        return;
    for (QWidget* w : QApplication::topLevelWidgets())
        w->update();
}

void TdxSkinController::apply()
{
    if (Active() != this || !qApp)
        return;
    // The instance can be an application without widgets, which has no style or widget palette to
    // set.
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    if (!IsSkinned()) {
        // The filter flag tells that this controller has put a skin on before; without it there is
        // nothing to take back. The filter itself stays installed, and eventFilter() checks the
        // state each time.
        if (nativeLook().captured && m_filterInstalled) {
            restoreNativeLook();
        }
        for (QWidget* w : QApplication::topLevelWidgets())
            applyToWindow(w);
        return;
    }
    // Must stay ahead of useSkinStyle() and setPalette(), which overwrite what is captured here.
    captureNativeLook();
    if (!m_filterInstalled) {
        app->installEventFilter(this);
        m_filterInstalled = true;
    }
    // Not null, as IsSkinned() was true above. An unknown palette name falls back to the first
    // palette, and a skin without palettes leaves Fusion's own colours.
    const TdxSkinColorPalettes* palettes = CurrentColorPalettes();
    const TdxSkinColorPalette* palette = palettes->FindPalette(m_skinPaletteName);
    if (!palette && palettes->Count() > 0)
        palette = &palettes->Items.first();
    // Has to come before standardPalette(), which is asked of the style in force.
    useSkinStyle();
    // Fusion's own palette as the base, so roles the skin leaves open still fit together.
    const QPalette base = QApplication::style()->standardPalette();
    QApplication::setPalette(palette ? SkinPalette(*palette, base) : base);
    resolveWindowPalettes();
    for (QWidget* w : QApplication::topLevelWidgets())
        applyToWindow(w);
}

// Settles for one window, then for each control in it, whether it follows the skin or keeps the
// native palette. Runs again on each apply() and each show, so it also has to undo its own earlier
// decisions.
void TdxSkinController::applyToWindow(QWidget* window)
{
    // Clears a palette only where the mark shows it was set here; a widget that got its palette
    // from other code keeps it.
    auto setNative = [](QWidget* w, bool native) {
        if (native) {
            w->setPalette(NativePalette());
            w->setProperty(kNativeMark, true);
        } else if (w->property(kNativeMark).toBool()) {
            w->setPalette(QPalette());
            w->setProperty(kNativeMark, QVariant());
        }
    };
    bool useSkin = IsSkinned();
    QString skinName = m_skinName;
    if (useSkin && OnSkinForm)
        OnSkinForm(this, window, skinName, useSkin);
    // The native palette is needed only where the application is skinned and this window opted
    // out. With no skin at all the window follows the application palette, and an earlier mark is
    // cleared.
    setNative(window, IsSkinned() && !useSkin);
    if (!useSkin) {
        // The whole window is native; the marks of its controls are no longer needed.
        for (QWidget* child : window->findChildren<QWidget*>()) {
            // findChildren() also returns dialogs parented to this window; they are windows
            // themselves and get their own pass.
            if (!child->isWindow())
                setNative(child, false);
        }
        return;
    }
    for (QWidget* child : window->findChildren<QWidget*>()) {
        if (child->isWindow())
            continue;
        // Without a handler each control is skinned. The handler is asked for nested controls too,
        // not just for the window's direct children.
        bool controlSkin = true;
        if (OnSkinControl)
            OnSkinControl(this, child, controlSkin);
        setNative(child, !controlSkin);
    }
}

bool TdxSkinController::eventFilter(QObject* watched, QEvent* event)
{
    // Catches windows created or first shown after apply() ran. The filter outlives a switch to
    // another controller or to no skin, hence the checks here. The event is not consumed, so the
    // window shows as usual.
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        if (w->isWindow() && Active() == this && IsSkinned())
            applyToWindow(w);
    }
    return QObject::eventFilter(watched, event);
}
