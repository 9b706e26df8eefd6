// LayoutControl: the component pack's layout control on Qt Widgets.
// A TdxLayoutControl holds one root group; groups hold items, labelled items, separators and
// further groups, each laid out vertically or horizontally and aligned within its group. Groups and
// items are widgets named after the form description, so findChild finds them; the layout control
// measures the height its content needs (OccupiedClientHeight) without forcing its window to grow.
//
// Look-and-feel objects are plain QObjects read by property name, so any entry class serves:
// "ItemCaptionFont" and "GroupCaptionFont" (TFont*) and "ItemCaptionTextColor" (TColor, clDefault
// for the palette's text colour). An item without its own entry uses its group's, then the layout
// control's, then the layout control's widget font.
#pragma once

#include "toolkit/Graphics.h"
#include "toolkit/LookAndFeel.h"

#include <QPointer>
#include <QVector>
#include <QWidget>

class QBoxLayout;
class QLabel;
class TdxLayoutControl;
class TdxLayoutGroup;

enum class TdxLayoutAlignHorz { ahLeft, ahCenter, ahRight, ahClient };
enum class TdxLayoutAlignVert { avTop, avCenter, avBottom, avClient };
enum class TdxLayoutDirection { ldVertical, ldHorizontal };
enum class TdxCaptionLayout { clLeft, clTop };

// Space outside an item, in pixels at 96 dpi.
class TdxLayoutOffsets : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int Left READ Left WRITE SetLeft)
    Q_PROPERTY(int Top READ Top WRITE SetTop)
    Q_PROPERTY(int Right READ Right WRITE SetRight)
    Q_PROPERTY(int Bottom READ Bottom WRITE SetBottom)

public:
    explicit TdxLayoutOffsets(QObject* parent) : QObject(parent) {}
    int Left() const { return m_left; }
    int Top() const { return m_top; }
    int Right() const { return m_right; }
    int Bottom() const { return m_bottom; }
    void SetLeft(int v) { m_left = v; Q_EMIT changed(); }
    void SetTop(int v) { m_top = v; Q_EMIT changed(); }
    void SetRight(int v) { m_right = v; Q_EMIT changed(); }
    void SetBottom(int v) { m_bottom = v; Q_EMIT changed(); }

Q_SIGNALS:
    void changed();

private:
    int m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
};

class TdxLayoutCaptionOptions : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)

public:
    explicit TdxLayoutCaptionOptions(QObject* parent) : QObject(parent) {}
    bool Visible() const { return m_visible; }
    void SetVisible(bool v) { m_visible = v; Q_EMIT changed(); }
    TdxCaptionLayout Layout() const { return m_layout; }
    void SetLayout(TdxCaptionLayout v) { m_layout = v; Q_EMIT changed(); }

Q_SIGNALS:
    void changed();

private:
    bool m_visible = true;
    TdxCaptionLayout m_layout = TdxCaptionLayout::clLeft;
};

// Common part of groups and items: place in the parent group, alignment, offsets, caption.
class TdxCustomLayoutItem : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QObject* LayoutLookAndFeel READ LayoutLookAndFeel WRITE SetLayoutLookAndFeel)

public:
    ~TdxCustomLayoutItem() override;

    TdxLayoutGroup* Parent() const { return m_parentGroup; }
    TdxLayoutControl* Container() const;

    // Position within the parent group (0 first); a derived form uses it to put its items
    // among inherited ones.
    int Index() const;
    void SetIndex(int index);

    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption);

    TdxLayoutAlignHorz AlignHorz() const { return m_alignHorz; }
    void SetAlignHorz(TdxLayoutAlignHorz align);
    TdxLayoutAlignVert AlignVert() const { return m_alignVert; }
    void SetAlignVert(TdxLayoutAlignVert align);

    TdxLayoutOffsets* Offsets() const { return m_offsets; }
    TdxLayoutCaptionOptions* CaptionOptions() const { return m_captionOptions; }

    // The item's own look-and-feel entry (not owned), or none.
    QObject* LayoutLookAndFeel() const { return m_lookAndFeel; }
    void SetLayoutLookAndFeel(QObject* lookAndFeel);

    // The entry in force: the item's own, else the nearest group's, else the layout control's.
    QObject* effectiveLookAndFeel() const;
    QFont itemCaptionFont() const;
    QFont groupCaptionFont() const;
    QColor itemCaptionColor() const;

    // Shows or hides the item (its place in the group closes when hidden).
    void SetVisible(bool visible) { setVisible(visible); }

protected:
    TdxCustomLayoutItem(TdxLayoutGroup* parentGroup, const QString& name);
    // Re-reads fonts, captions and geometry after a change.
    virtual void refresh() {}
    void notifyParent();

private:
    friend class TdxLayoutGroup;
    friend class TdxLayoutControl;

    TdxLayoutGroup* m_parentGroup = nullptr; // the parent group owns this item as its widget
    QString m_caption;
    TdxLayoutAlignHorz m_alignHorz = TdxLayoutAlignHorz::ahLeft;
    TdxLayoutAlignVert m_alignVert = TdxLayoutAlignVert::avTop;
    TdxLayoutOffsets* m_offsets;
    TdxLayoutCaptionOptions* m_captionOptions;
    QPointer<QObject> m_lookAndFeel;
};

class TdxLayoutGroup : public TdxCustomLayoutItem
{
    Q_OBJECT
    Q_PROPERTY(bool Hidden READ Hidden WRITE SetHidden)
    Q_PROPERTY(bool ShowBorder READ ShowBorder WRITE SetShowBorder)

public:
    TdxLayoutGroup(TdxLayoutGroup* parentGroup, const QString& name);
    ~TdxLayoutGroup() override;

    TdxLayoutDirection LayoutDirection() const { return m_direction; }
    void SetLayoutDirection(TdxLayoutDirection direction);

    // A hidden group draws nothing itself (no frame, no caption, no padding).
    bool Hidden() const { return m_hidden; }
    void SetHidden(bool hidden);
    bool ShowBorder() const { return m_showBorder; }
    void SetShowBorder(bool show);

    int Count() const { return static_cast<int>(m_items.size()); }
    TdxCustomLayoutItem* Items(int index) const { return m_items.value(index); }

    // Space between neighbouring items.
    int ItemSpacing() const { return m_spacing; }
    void SetItemSpacing(int spacing);

    // Whether frame and caption are drawn.
    bool isFramed() const { return !m_hidden && m_showBorder; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void refresh() override;

private:
    friend class TdxCustomLayoutItem;
    friend class TdxLayoutControl;
    TdxLayoutGroup(TdxLayoutControl* control, const QString& name);
    void addItem(TdxCustomLayoutItem* item);
    void removeItem(TdxCustomLayoutItem* item);
    void rebuild();
    QRect frameRect() const;

    QVector<TdxCustomLayoutItem*> m_items;
    QBoxLayout* m_box = nullptr;
    TdxLayoutControl* m_control = nullptr; // set for the root group only
    TdxLayoutDirection m_direction = TdxLayoutDirection::ldVertical;
    bool m_hidden = false;
    bool m_showBorder = true;
    int m_spacing = 6;
};

// An item holding one control, with an optional caption left of or above it.
class TdxLayoutItem : public TdxCustomLayoutItem
{
    Q_OBJECT

public:
    TdxLayoutItem(TdxLayoutGroup* parentGroup, const QString& name);

    QWidget* Control() const { return m_control; }
    // Puts the control into the item (the item becomes its parent).
    void SetControl(QWidget* control);

    QLabel* captionLabel() const { return m_label; }

protected:
    void refresh() override;

private:
    QLabel* m_label;
    QPointer<QWidget> m_control;
    QBoxLayout* m_box;
};

// An item that shows only its caption; a click on the caption is reported.
class TdxLayoutLabeledItem : public TdxCustomLayoutItem
{
    Q_OBJECT

public:
    TdxLayoutLabeledItem(TdxLayoutGroup* parentGroup, const QString& name);

    QLabel* captionLabel() const { return m_label; }
    // Word-wrapped captions break at the item's width.
    void SetWordWrap(bool wrap);

Q_SIGNALS:
    void OnCaptionClick(QObject* sender);

protected:
    void refresh() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_label;
};

// A line across its group (horizontal in vertical groups, vertical in horizontal ones).
class TdxLayoutSeparatorItem : public TdxCustomLayoutItem
{
    Q_OBJECT

public:
    TdxLayoutSeparatorItem(TdxLayoutGroup* parentGroup, const QString& name);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void refresh() override;
};

class TdxLayoutControl : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(QObject* LookAndFeel READ LookAndFeel WRITE SetLookAndFeel)

public:
    explicit TdxLayoutControl(QWidget* parent = nullptr, const QString& rootName = QString());

    TdxLayoutGroup* Root() const { return m_root; }

    // Transparent: the parent shows through; otherwise the palette's window colour fills it.
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool transparent);

    // The layout control's look-and-feel (not owned), or none.
    QObject* LookAndFeel() const { return m_lookAndFeel; }
    void SetLookAndFeel(QObject* lookAndFeel);

    // The client height that the items need at the control's present width.
    int OccupiedClientHeight() const;
    // The same for the width.
    int OccupiedClientWidth() const;

    // Every group and item takes up fonts and geometry again (after a look-and-feel change).
    void refreshAll();

    // Space between the control's edge and the root group's items.
    static constexpr int ContentMargin = 10;

private:
    friend class TdxCustomLayoutItem;
    void watchLookAndFeel(QObject* lookAndFeel);

    TdxLayoutGroup* m_root;
    QPointer<QObject> m_lookAndFeel;
    QVector<QPointer<QObject>> m_watched; // entries whose fonts this control follows (not owned)
    bool m_transparent = false;
};

// A look-and-feel entry that follows the skin like the layout's skin entry, with caption fonts of
// its own and, optionally, its own item caption colour.
class TdxLayoutCxLookAndFeel : public TdxLayoutSkinLookAndFeel
{
    Q_OBJECT
    Q_PROPERTY(TFont* ItemCaptionFont READ ItemCaptionFont)
    Q_PROPERTY(TFont* GroupCaptionFont READ GroupCaptionFont)
    Q_PROPERTY(TColor ItemCaptionTextColor READ ItemCaptionTextColor WRITE SetItemCaptionTextColor)

public:
    explicit TdxLayoutCxLookAndFeel(QObject* owner = nullptr);
    TFont* ItemCaptionFont() const { return m_itemFont; }
    TFont* GroupCaptionFont() const { return m_groupFont; }
    // clDefault: the palette's text colour.
    TColor ItemCaptionTextColor() const { return m_itemColor; }
    void SetItemCaptionTextColor(TColor color);

Q_SIGNALS:
    void changed();

private:
    TFont* m_itemFont;  // owned as child
    TFont* m_groupFont; // owned as child
    TColor m_itemColor = clDefault;
};

Q_DECLARE_METATYPE(TdxLayoutControl*)
