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
#include <QList>
#include <QPointer>
#include <QWidget>

class QActionGroup;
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

    void AddButton(TdxBarLargeButton* button) { m_items.append(button); }
    TdxBarSeparator* AddSeparator();
    // Buttons and separators in their order.
    const QList<QObject*>& Items() const { return m_items; }

private:
    QString m_caption;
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend class TdxRibbonTab;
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
    QPointer<QWidget> m_watchedWindow;
    bool m_resizeCursorSet = false;
};
