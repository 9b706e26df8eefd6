// Ribbon: the component pack's ribbon, its tabs, groups, large buttons and bar manager.
// Commands are data: each button is a QAction; the ribbon lays out one QToolButton per button with
// the action as its default action. The ribbon can draw its window's title bar (caption, minimise,
// maximise/restore, close) and keeps the frameless window movable and resizable through the window
// manager.
#pragma once

#include "toolkit/Graphics.h"
#include "toolkit/ImageList.h"

#include <QAction>
#include <QColor>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QWidget>

class QActionGroup;
class QKeyEvent;
class QAbstractButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class TdxBar;
class TdxRibbon;

enum TdxBarButtonStyle : int { bsDefault = 0, bsChecked = 1 };

// A large ribbon button: 32 × 32 picture above its caption. Tag, group index and down state as the
// pack has them; buttons of one group index with AllowAllUp form an exclusive-optional group.
class TdxBarLargeButton : public QAction
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(int LargeImageIndex READ LargeImageIndex WRITE SetLargeImageIndex)
    Q_PROPERTY(int ImageIndex READ ImageIndex WRITE SetImageIndex)
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
    Q_PROPERTY(int GroupIndex READ GroupIndex)
    Q_PROPERTY(bool Down READ Down WRITE SetDown)
    Q_PROPERTY(QString Badge READ Badge WRITE SetBadge)

public:
    explicit TdxBarLargeButton(QObject* parent, const QString& name = {});

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption);
    QString Hint() const { return toolTip(); }
    void SetHint(const QString& hint) { setToolTip(hint); setStatusTip(hint); }
    int LargeImageIndex() const { return m_largeImageIndex; }
    void SetLargeImageIndex(int index);
    int ImageIndex() const { return m_imageIndex; }
    void SetImageIndex(int index) { m_imageIndex = index; }
    int Tag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }
    int GroupIndex() const { return m_groupIndex; }
    TdxBarButtonStyle ButtonStyle() const { return isCheckable() ? bsChecked : bsDefault; }
    void SetButtonStyle(TdxBarButtonStyle style) { setCheckable(style == bsChecked); }
    bool Down() const { return isChecked(); }
    void SetDown(bool down) { setChecked(down); }

    // Puts the button into the toggle group of the given index (0: none); see TdxBarManager.
    void SetGroupIndex(int index, bool allowAllUp);

    // A short text (a count) the ribbon draws in the button's top right corner; empty: none.
    QString Badge() const { return m_badge; }
    void SetBadge(const QString& badge);

    // The letters that run the button in key-tip mode; empty: the ribbon picks letters of the
    // caption that no other command of the tab uses.
    QString KeyTip() const { return m_keyTip; }
    void SetKeyTip(const QString& keyTip);
    // The caption of a small button in a narrow ribbon; empty: the caption.
    QString ShortCaption() const { return m_shortCaption.isEmpty() ? Caption() : m_shortCaption; }
    void SetShortCaption(const QString& caption);
    // A further line of the tooltip and of the accessible description (such as a document's date).
    QString Description() const { return m_description; }
    void SetDescription(const QString& description);
    // The name a screen reader reads; empty: the caption.
    QString AccessibleName() const { return m_accessibleName.isEmpty() ? Caption() : m_accessibleName; }
    void SetAccessibleName(const QString& name);

Q_SIGNALS:
    void imageChanged();
    void badgeChanged();

private:
    friend class TdxBarManager;
    int m_largeImageIndex = -1;
    int m_imageIndex = -1;
    int m_tag = 0;
    int m_groupIndex = 0;
    bool m_allowAllUp = false;
    QString m_badge;
    QString m_keyTip;
    QString m_shortCaption;
    QString m_description;
    QString m_accessibleName;
};

// A separator between the buttons of a group.
class TdxBarSeparator : public QObject
{
    Q_OBJECT

public:
    explicit TdxBarSeparator(QObject* parent, const QString& name = {});
};

// The bar manager: the buttons' font and image lists, and the toggle groups of the buttons.
class TdxBarManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(TFont* Font READ Font)

public:
    explicit TdxBarManager(QObject* parent, const QString& name = {});

    TFont* Font() const { return m_font; }
    TcxImageList* ImageList() const { return m_images; }
    void SetImageList(TcxImageList* images) { m_images = images; }
    TcxImageList* LargeImageList() const { return m_largeImages; }
    void SetLargeImageList(TcxImageList* images);

    // Creates a large button owned by the manager.
    TdxBarLargeButton* AddLargeButton(const QString& name, const QString& caption, const QString& hint,
                                      int largeImageIndex);

    // The toggle group of a group index (none for 0 or an unused index).
    QActionGroup* ToggleGroup(int groupIndex) const;

Q_SIGNALS:
    void changed();

private:
    friend class TdxBarLargeButton;
    void joinGroup(TdxBarLargeButton* button);
    void applyImage(TdxBarLargeButton* button);

    TFont* m_font; // owned as child
    QPointer<TcxImageList> m_images;
    QPointer<TcxImageList> m_largeImages;
    QList<QActionGroup*> m_groups; // children of the manager
};

// A captioned group of buttons on a tab.
class TdxBar : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)

public:
    explicit TdxBar(QObject* parent, const QString& name = {}, const QString& caption = {});

    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption) { m_caption = caption; }
    // The picture of the group's drop-down button when a narrow ribbon folds the group into one.
    QIcon Glyph() const { return m_glyph; }
    void SetGlyph(const QIcon& glyph) { m_glyph = glyph; }

    void AddButton(TdxBarLargeButton* button) { m_items.append(button); }
    TdxBarSeparator* AddSeparator();
    // Buttons and separators in their order.
    const QList<QObject*>& Items() const { return m_items; }

private:
    QString m_caption;
    QIcon m_glyph;
    QList<QObject*> m_items; // buttons belong to the bar manager, separators to the bar
};

class TdxRibbonTab : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)

public:
    TdxRibbonTab(TdxRibbon* ribbon, const QString& name, const QString& caption);

    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption);
    TdxBar* AddGroup(const QString& name, const QString& caption);
    const QList<TdxBar*>& Groups() const { return m_groups; }
    TdxRibbon* Ribbon() const { return m_ribbon; }
    // Whether this tab is the ribbon's active tab.
    bool Active() const;
    void SetActive(bool active);

private:
    TdxRibbon* m_ribbon;
    QString m_caption;
    QList<TdxBar*> m_groups; // children of the tab
};

namespace Vexlo::Toolkit::RibbonParts {
class TitleBar;
class TabRow;
class TabButton;
class GroupBox;
class KeyTips;
} // namespace Vexlo::Toolkit::RibbonParts

// The ribbon. Colour schemes: "Colorful" draws its own Office look with the purple accent,
// "UserSkin" takes the application's palette (the loaded skin).
class TdxRibbon : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString ColorSchemeName READ ColorSchemeName WRITE SetColorSchemeName)
    Q_PROPERTY(bool SupportNonClientDrawing READ SupportNonClientDrawing WRITE SetSupportNonClientDrawing)
    Q_PROPERTY(TFont* Font READ Font)
    Q_PROPERTY(int ActiveTabIndex READ ActiveTabIndex WRITE SetActiveTabIndex)

public:
    explicit TdxRibbon(QWidget* parent, const QString& name = {});
    ~TdxRibbon() override;

    QString ColorSchemeName() const { return m_colorSchemeName; }
    void SetColorSchemeName(const QString& name);
    bool SupportNonClientDrawing() const { return m_nonClientDrawing; }
    void SetSupportNonClientDrawing(bool value);
    TFont* Font() const { return m_font; }

    TdxBarManager* BarManager() const { return m_barManager; }
    void SetBarManager(TdxBarManager* manager);

    TdxRibbonTab* AddTab(const QString& name, const QString& caption);
    int TabCount() const { return static_cast<int>(m_tabs.size()); }
    TdxRibbonTab* Tab(int index) const { return m_tabs.value(index); }
    TdxRibbonTab* ActiveTab() const { return m_tabs.value(m_activeTab); }
    void SetActiveTab(TdxRibbonTab* tab);
    int ActiveTabIndex() const { return m_activeTab; }
    void SetActiveTabIndex(int index);

    // Builds the tool buttons after the tabs and groups are set up (again after a change).
    void RebuildGroups();
    // The tool button that shows an action (tests drive the ribbon through it).
    QToolButton* ButtonFor(const QAction* action) const;
    // The button of a tab in the tab row.
    QAbstractButton* TabButton(int index) const;

    // How a group shows its buttons: a narrower ribbon shrinks groups step by step, from the
    // right, and folds whole groups into one drop-down button only when the small buttons do not
    // fit either. Groups of one button stay large until they fold.
    enum TGroupLevel : int { glLarge = 0, glMedium = 1, glSmall = 2, glCollapsed = 3 };
    TGroupLevel GroupLevel(const TdxBar* bar) const;
    // The drop-down button a folded group shows in place of its buttons (hidden otherwise); its
    // menu holds the group's commands.
    QToolButton* GroupDropDown(const TdxBar* bar) const;

    // Minimised, the ribbon shows its tabs only; a click on a tab shows its groups over the window
    // until a command runs or the user clicks elsewhere. Double-click on a tab and Ctrl+F1 toggle it.
    bool Minimized() const { return m_minimized; }
    void SetMinimized(bool minimized);
    // Whether a minimised ribbon shows its groups over the window just now.
    bool GroupsPoppedUp() const;

    // Key tips: Alt pressed and released alone, or F10, shows a tip on each tab; a tab's letter
    // shows the tips of its commands, a command's letters run it. Esc goes back one level, a click
    // or another focus leaves. AltGr never starts them, and Alt with another key is that key's
    // shortcut.
    enum TKeyTipLevel : int { ktNone = 0, ktTabs = 1, ktCommands = 2, ktMenu = 3 };
    TKeyTipLevel KeyTipLevel() const;
    void ShowKeyTips();
    void HideKeyTips();
    // The letters assigned to a command (an action), a group's drop-down (a TdxBar) or a tab.
    QString KeyTipFor(const QObject* target) const;

    // The keyboard comes to the ribbon: the active tab has the focus, Tab and the arrow keys move
    // through the tabs and the buttons in view, Space and Enter press them, Esc goes back to the
    // widget that had the focus. Only then do the ribbon's buttons take the focus, never by a click.
    void FocusRibbon();
    bool HasKeyboardFocus() const;

    // A widget in the middle of the title bar, such as a search field; the ribbon owns it from
    // now on (null: none; the one before is deleted). It takes up to TitleWidgetWidth and, when
    // the window is narrow, gives way down to its minimum width before the caption is cut off.
    // The ribbon colours it to read on the title bar: light text on the accent, and the panel's
    // colours while it has the focus.
    void SetTitleBarWidget(QWidget* widget);
    QWidget* TitleBarWidget() const;
    // Where the caption is drawn, in the title bar's coordinates.
    QRect TitleCaptionRect() const;
    static constexpr int TitleWidgetWidth = 300;
    static constexpr int TitleWidgetMinWidth = 120;

    // Colours in force for the current scheme.
    QColor accentColor() const;
    QColor titleTextColor() const;
    QColor activeTabTextColor() const;
    QColor panelColor() const;
    QColor panelTextColor() const;

    static constexpr int TitleBarHeight = 28;
    static constexpr int TabRowHeight = 23;
    static constexpr int RibbonHeight = 130;

Q_SIGNALS:
    void activeTabChanged(int index);
    void minimizedChanged(bool minimized);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend class TdxRibbonTab;
    friend class Vexlo::Toolkit::RibbonParts::TabRow;
    friend class Vexlo::Toolkit::RibbonParts::TabButton;
    friend class Vexlo::Toolkit::RibbonParts::KeyTips;
    // Chooses the groups' levels for the width at hand.
    void fitGroups();
    void popUpGroups(bool shown);
    // The tabs and the buttons in view, in the order Tab goes through them.
    QList<QWidget*> focusChain() const;
    void setKeyboardMode(bool on);
    bool keyboardKey(QWidget* target, QKeyEvent* key);
    void assignKeyTips();
    // A tab's caption changed: its letters and its button follow.
    void tabsChanged();
    void applyScheme();
    void applyFrame();
    void applyButtonFont();
    QWidget* buildGroup(TdxBar* bar, QWidget* page);
    Qt::Edges edgesAt(const QPoint& globalPos) const;
    void updateScrollArrows();
    void scrollGroups(int delta);

    QString m_colorSchemeName = QStringLiteral("Colorful");
    bool m_nonClientDrawing = true;
    TFont* m_font; // owned as child
    QPointer<TdxBarManager> m_barManager;
    QList<TdxRibbonTab*> m_tabs; // children of the ribbon
    int m_activeTab = -1;
    Vexlo::Toolkit::RibbonParts::TitleBar* m_titleBar; // child widget
    Vexlo::Toolkit::RibbonParts::TabRow* m_tabRow;     // child widget
    QScrollArea* m_scroll;                              // child widget: holds the pages
    QStackedWidget* m_pages;                            // owned by m_scroll
    QAbstractButton* m_scrollLeft;                      // children of m_scroll
    QAbstractButton* m_scrollRight;
    QList<QToolButton*> m_buttons;                      // children of the pages
    QList<Vexlo::Toolkit::RibbonParts::GroupBox*> m_groups; // children of the pages
    Vexlo::Toolkit::RibbonParts::KeyTips* m_keyTips;   // owned as child
    QHash<const QObject*, QString> m_keyTipOf;          // by action, group or tab
    QPointer<QWidget> m_watchedWindow;
    QPointer<QWidget> m_focusBefore; // where Esc gives the keyboard back to
    bool m_resizeCursorSet = false;
    bool m_minimized = false;
    bool m_keyboardMode = false;
    bool m_fitting = false;
};
