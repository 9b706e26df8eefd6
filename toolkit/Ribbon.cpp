// Ribbon
#include "toolkit/Ribbon.h"

#include "toolkit/ImageList.h"
#include "toolkit/TextLookup.h"

#include <QAbstractButton>
#include <QActionGroup>
#include <QApplication>
#include <QBoxLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QShortcut>
#include <QTimer>
#include <QToolTip>
#include <QLabel>
#include <QLineEdit>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QWheelEvent>
#include <QToolButton>
#include <QWindow>

// ---------------------------------------------------------------------------------------------
// Buttons, separators, manager, groups, tabs

TdxBarLargeButton::TdxBarLargeButton(QObject* parent, const QString& name) : QAction(parent)
{
    setObjectName(name);
}

// Sets the icon text along with the text because a tool button shows the icon text.
// applyButtonFont later replaces only the icon text with the wrapped form, so menus and key tips
// keep the caption in one line.
void TdxBarLargeButton::SetCaption(const QString& caption)
{
    setText(caption);
    setIconText(caption);
}

void TdxBarLargeButton::SetLargeImageIndex(int index)
{
    m_largeImageIndex = index;
    // Only a button whose parent is a manager gets its picture here; any other just remembers the
    // index.
    if (auto* manager = qobject_cast<TdxBarManager*>(parent()))
        manager->applyImage(this);
    Q_EMIT imageChanged();
}

// Signals real changes only, since each one repaints the button. The badge is drawn over the
// picture and takes no part in the button's size.
void TdxBarLargeButton::SetBadge(const QString& badge)
{
    if (badge == m_badge)
        return;
    m_badge = badge;
    Q_EMIT badgeChanged();
}

// Stores the tip only. assignKeyTips reads it, so it counts from the next AddTab, tab caption
// change or RebuildGroups.
void TdxBarLargeButton::SetKeyTip(const QString& keyTip)
{
    m_keyTip = keyTip;
    Q_EMIT changed();
}

// Shown at the small level, where the button's width depends on it.
void TdxBarLargeButton::SetShortCaption(const QString& caption)
{
    m_shortCaption = caption;
    Q_EMIT changed();
}

void TdxBarLargeButton::SetDescription(const QString& description)
{
    if (description == m_description)
        return;
    m_description = description;
    Q_EMIT changed();
}

void TdxBarLargeButton::SetAccessibleName(const QString& name)
{
    m_accessibleName = name;
    Q_EMIT changed();
}

void TdxBarLargeButton::SetGroupIndex(int index, bool allowAllUp)
{
    // Both values must be stored before joinGroup, which reads them from the button. Index 0 takes
    // the button out of its group.
    m_groupIndex = index;
    m_allowAllUp = allowAllUp;
    if (auto* manager = qobject_cast<TdxBarManager*>(parent()))
        manager->joinGroup(this);
}

TdxBarSeparator::TdxBarSeparator(QObject* parent, const QString& name) : QObject(parent)
{
    setObjectName(name);
}

TdxBarManager::TdxBarManager(QObject* parent, const QString& name) : QObject(parent), m_font(new TFont(this))
{
    setObjectName(name);
    // A font change is passed on as the manager's change, which the ribbon answers by measuring
    // and fitting its groups again.
    connect(m_font, &TFont::changed, this, &TdxBarManager::changed);
}

void TdxBarManager::SetLargeImageList(TcxImageList* images)
{
    m_largeImages = images;
    // Reaches the direct children, which is where AddLargeButton puts its buttons.
    for (auto* button : findChildren<TdxBarLargeButton*>(Qt::FindDirectChildrenOnly))
        applyImage(button);
}

void TdxBarManager::applyImage(TdxBarLargeButton* button)
{
    // Without a list the button keeps the icon it has, so setting a null list does not clear
    // pictures.
    if (m_largeImages)
        button->setIcon(m_largeImages->icon(button->LargeImageIndex()));
}

TdxBarLargeButton* TdxBarManager::AddLargeButton(const QString& name, const QString& caption,
                                                 const QString& hint, int largeImageIndex)
{
    // The manager is the parent from the start, which is how SetLargeImageIndex below finds the
    // image list.
    auto* button = new TdxBarLargeButton(this, name);
    button->SetCaption(caption);
    button->SetHint(hint);
    button->SetLargeImageIndex(largeImageIndex);
    return button;
}

// Groups are made on demand by joinGroup and carry their index as a property. Null means that no
// button has used the index yet.
QActionGroup* TdxBarManager::ToggleGroup(int groupIndex) const
{
    for (QActionGroup* g : m_groups) {
        if (g->property("groupIndex").toInt() == groupIndex)
            return g;
    }
    return nullptr;
}

void TdxBarManager::joinGroup(TdxBarLargeButton* button)
{
    // Leaving every group first keeps a button in at most one, also when its index changes from
    // one group to another.
    for (QActionGroup* g : m_groups)
        g->removeAction(button);
    if (button->m_groupIndex == 0)
        return;
    // An exclusive group works on checkable actions only. Leaving a group by index 0 returns above
    // and so does not take the checkable state away.
    button->setCheckable(true);
    QActionGroup* group = ToggleGroup(button->m_groupIndex);
    if (!group) {
        group = new QActionGroup(this);
        group->setProperty("groupIndex", button->m_groupIndex);
        m_groups.append(group);
    }
    // All buttons up is allowed: a click on the down button releases it.
    group->setExclusionPolicy(button->m_allowAllUp ? QActionGroup::ExclusionPolicy::ExclusiveOptional
                                                   : QActionGroup::ExclusionPolicy::Exclusive);
    // The policy set above belongs to the whole group, so the button that joined last decides it
    // for all members.
    group->addAction(button);
}

TdxBar::TdxBar(QObject* parent, const QString& name, const QString& caption)
    : QObject(parent), m_caption(caption)
{
    setObjectName(name);
}

TdxBarSeparator* TdxBar::AddSeparator()
{
    auto* separator = new TdxBarSeparator(this);
    // Separators and commands share one list, whose order is the order in the group.
    m_items.append(separator);
    return separator;
}

TdxRibbonTab::TdxRibbonTab(TdxRibbon* ribbon, const QString& name, const QString& caption)
    : QObject(ribbon), m_ribbon(ribbon), m_caption(caption)
{
    setObjectName(name);
}

void TdxRibbonTab::SetCaption(const QString& caption)
{
    m_caption = caption;
    // The caption decides the tab's width and key tip, so both are worked out again at once.
    m_ribbon->tabsChanged();
}

// Adds to the model only. The group appears with the next RebuildGroups, which makes the widgets
// for all tabs.
TdxBar* TdxRibbonTab::AddGroup(const QString& name, const QString& caption)
{
    auto* bar = new TdxBar(this, name, caption);
    m_groups.append(bar);
    return bar;
}

bool TdxRibbonTab::Active() const
{
    return m_ribbon->ActiveTab() == this;
}

void TdxRibbonTab::SetActive(bool active)
{
    // Passing false does nothing: a tab is left only by choosing another.
    if (active)
        m_ribbon->SetActiveTab(this);
}

// ---------------------------------------------------------------------------------------------
// Parts of the ribbon's drawing

namespace Vexlo::Toolkit::RibbonParts {

// A caption button of the title bar, drawn as a thin glyph.
class CaptionButton : public QAbstractButton
{
public:
    enum Kind { Minimize, Maximize, Close };
    CaptionButton(Kind kind, TdxRibbon* ribbon, QWidget* parent)
        : QAbstractButton(parent), m_kind(kind), m_ribbon(ribbon)
    {
        // captionRect reserves three times this width for the buttons, so 46 must stay the same in
        // both places.
        setFixedSize(46, TdxRibbon::TitleBarHeight);
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor text = m_ribbon->titleTextColor();
        if (underMouse() || isDown()) {
            // The close button gets an opaque red under the mouse, the others a veil of the
            // title's text colour: 35 of 255 when hovered and 60 when pressed.
            QColor hover = m_kind == Close ? QColor(0xE8, 0x11, 0x23) : text;
            if (m_kind != Close)
                hover.setAlpha(isDown() ? 60 : 35);
            p.fillRect(rect(), hover);
        }
        QPen pen(underMouse() && m_kind == Close ? QColor(Qt::white) : text, 1.0);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        const QPointF c = QRectF(rect()).center();
        const qreal s = 5;
        switch (m_kind) {
        case Minimize:
            p.drawLine(QPointF(c.x() - s, c.y()), QPointF(c.x() + s, c.y()));
            break;
        case Maximize:
            // Maximised, the glyph is two overlapping windows: with s at 5 an 8 by 8 square in
            // front, and the top and right edges of a second one shifted up and to the right by 2.
            if (window()->isMaximized()) {
                p.drawRect(QRectF(c.x() - s, c.y() - s + 2, 2 * s - 2, 2 * s - 2));
                p.drawLine(QPointF(c.x() - s + 2, c.y() - s), QPointF(c.x() + s, c.y() - s));
                p.drawLine(QPointF(c.x() + s, c.y() - s), QPointF(c.x() + s, c.y() + s - 2));
            } else {
                p.drawRect(QRectF(c.x() - s, c.y() - s, 2 * s, 2 * s));
            }
            break;
        case Close:
            p.drawLine(QPointF(c.x() - s, c.y() - s), QPointF(c.x() + s, c.y() + s));
            p.drawLine(QPointF(c.x() - s, c.y() + s), QPointF(c.x() + s, c.y() - s));
            break;
        }
    }

private:
    Kind m_kind;
    TdxRibbon* m_ribbon;
};

// The bar the ribbon draws in place of the system's: caption, an optional widget and the three
// window buttons. Only the buttons are in the layout. The caption and the widget share the
// remaining room through captionRect, which painting and placeWidget both use so that they agree.
class TitleBar : public QWidget
{
public:
    explicit TitleBar(TdxRibbon* ribbon) : QWidget(ribbon), m_ribbon(ribbon)
    {
        setObjectName(QStringLiteral("dxRibbonTitleBar"));
        setFixedHeight(TdxRibbon::TitleBarHeight);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        // The stretch pushes the buttons to the right end.
        row->addStretch(1);
        m_min = new CaptionButton(CaptionButton::Minimize, ribbon, this);
        m_max = new CaptionButton(CaptionButton::Maximize, ribbon, this);
        m_close = new CaptionButton(CaptionButton::Close, ribbon, this);
        m_min->setObjectName(QStringLiteral("dxRibbonMinimizeButton"));
        m_max->setObjectName(QStringLiteral("dxRibbonMaximizeButton"));
        m_close->setObjectName(QStringLiteral("dxRibbonCloseButton"));
        row->addWidget(m_min);
        row->addWidget(m_max);
        row->addWidget(m_close);
        // window() is asked at the click, not here, because the ribbon may move to another window
        // later.
        connect(m_min, &QAbstractButton::clicked, this, [this] { window()->showMinimized(); });
        connect(m_max, &QAbstractButton::clicked, this, [this] { toggleMaximized(); });
        connect(m_close, &QAbstractButton::clicked, this, [this] { window()->close(); });
        updateHints();
    }

    // Shared by the maximise button and the double-click on the bar.
    void toggleMaximized()
    {
        QWidget* w = window();
        if (w->isMaximized())
            w->showNormal();
        else
            w->showMaximized();
    }

    // The maximise button's words depend on the window state, so the ribbon calls this again after
    // each state change as well as the constructor.
    void updateHints()
    {
        m_min->setToolTip(cxGetResourceString(u"dxSBAR_RIBBONFORM_MINIMIZE", u"Minimize"));
        m_max->setToolTip(window()->isMaximized()
                              ? cxGetResourceString(u"dxSBAR_RIBBONFORM_RESTOREDOWN", u"Restore Down")
                              : cxGetResourceString(u"dxSBAR_RIBBONFORM_MAXIMIZE", u"Maximize"));
        const QString close = cxGetResourceString(u"dxSBAR_RIBBONFORM_CLOSE", u"Close");
        const QString closeKeys = QKeySequence(Qt::ALT | Qt::Key_F4).toString(QKeySequence::NativeText);
        m_close->setToolTip(QStringLiteral("%1 (%2)").arg(close, closeKeys));
        // A screen reader reads the same words, and what the button does.
        m_min->setAccessibleName(m_min->toolTip());
        m_min->setAccessibleDescription(QStringLiteral("Legt das Fenster in die Taskleiste."));
        m_max->setAccessibleName(m_max->toolTip());
        m_max->setAccessibleDescription(window()->isMaximized() ? QStringLiteral("Gibt dem Fenster seine vorige Größe.")
                                                                : QStringLiteral("Lässt das Fenster den Bildschirm füllen."));
        m_close->setAccessibleName(close);
        m_close->setAccessibleDescription(QStringLiteral("Schließt das Fenster und beendet das Programm (%1).").arg(closeKeys));
        m_max->update();
    }

    // Takes ownership: the earlier widget is deleted, and null just removes it. The new one
    // becomes a child first, since setParent hides it and the show below must come after.
    void setWidget(QWidget* widget)
    {
        if (m_widget == widget)
            return;
        delete m_widget.data();
        m_widget = widget;
        if (widget) {
            widget->setParent(this);
            widget->installEventFilter(this);
            styleWidget();
            widget->show();
        }
        placeWidget();
        update();
    }
    QWidget* widget() const { return m_widget; }

    // The caption's place and, with a widget, the widget's: the widget sits in the middle of the
    // bar at up to its full width, the caption ends just left of it; when the window narrows the
    // widget gives way first, down to its minimum, and only then is the caption cut off.
    QRect captionRect(QRect* widgetRect = nullptr) const
    {
        // Without a widget the same 138 pixels are kept free on both sides, so the caption stays
        // in the middle: a bar 1000 wide leaves it 724, starting at 138.
        constexpr int buttons = 3 * 46;
        constexpr int gap = 10;
        if (!m_widget || m_widget->isHidden()) {
            // Centred on the whole bar, as the pack draws it, unless the buttons are in the way.
            return rect().adjusted(buttons, 0, -buttons, 0);
        }
        const int titleWidth = QFontMetrics(m_ribbon->Font()->font()).horizontalAdvance(window()->windowTitle());
        const int right = width() - buttons - gap; // the widget ends here at the latest
        int w = TdxRibbon::TitleWidgetWidth;
        // The widget is centred unless the caption is too long, in which case it starts right
        // after the caption with a gap on either side of the text.
        int x = std::max((width() - w) / 2, gap + titleWidth + gap);
        if (x + w > right)
            w = right - x;
        // Below its minimum the widget stops shrinking and is set against the buttons instead,
        // moving left over the caption's room but never nearer to the edge than the gap.
        if (w < TdxRibbon::TitleWidgetMinWidth) {
            w = TdxRibbon::TitleWidgetMinWidth;
            x = std::max(gap, right - w);
        }
        // At least 2 pixels stay free above and below, and the widget is never higher than 22.
        const int h = std::min(height() - 4, 22);
        if (widgetRect)
            *widgetRect = QRect(x, (height() - h) / 2, w, h);
        // The caption ends one gap before the widget: with the widget at 200 it runs from 10 to
        // 190. When nothing is left the width is 0, not negative.
        return QRect(gap, 0, std::max(0, x - 2 * gap), height());
    }

    void placeWidget()
    {
        if (!m_widget)
            return;
        QRect r;
        captionRect(&r);
        m_widget->setGeometry(r);
    }

    // Light text on a lighter shade of the accent, as the caption reads; the panel's colours
    // while the widget has the focus, where the user types.
    void styleWidget()
    {
        if (!m_widget)
            return;
        // Blends channel by channel: t at 0 gives a, at 1 gives b, and 0.2 moves a fifth of the
        // way, as from 0.5 to 0.6 when b is 1.
        auto mix = [](const QColor& a, const QColor& b, qreal t) {
            return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                                    float(a.greenF() + (b.greenF() - a.greenF()) * t),
                                    float(a.blueF() + (b.blueF() - a.blueF()) * t));
        };
        const QColor accent = m_ribbon->accentColor();
        const QColor title = m_ribbon->titleTextColor();
        const bool focused = m_widget->hasFocus();
        const QColor base = focused ? m_ribbon->panelColor() : mix(accent, title, 0.2);
        const QColor text = focused ? m_ribbon->panelTextColor() : title;
        const QColor border = focused ? mix(accent, title, 0.6) : mix(accent, title, 0.45);
        QColor placeholder = text;
        placeholder.setAlpha(focused ? 140 : 200);
        if (qobject_cast<QLineEdit*>(m_widget)) {
            // The text colour stays the palette's: a colour rule here would colour the placeholder
            // too. Set first, since a new style sheet puts back the palette it found.
            m_widget->setStyleSheet(QStringLiteral("QLineEdit { background: %1; border: 1px solid %2; "
                                                   "border-radius: 4px; padding: 0px 4px; }")
                                        .arg(base.name(), border.name()));
        }
        QPalette pal = m_widget->palette();
        pal.setColor(QPalette::Base, base);
        pal.setColor(QPalette::Window, base);
        pal.setColor(QPalette::Text, text);
        pal.setColor(QPalette::WindowText, text);
        pal.setColor(QPalette::ButtonText, text);
        pal.setColor(QPalette::PlaceholderText, placeholder);
        m_widget->setPalette(pal);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Watches the focus only to restyle; the event goes on to the widget.
        if (watched == m_widget && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
            styleWidget();
        return QWidget::eventFilter(watched, event);
    }

    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        // The widget is in no layout, so it must be placed again by hand on each resize.
        placeWidget();
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), m_ribbon->accentColor());
        p.setPen(m_ribbon->titleTextColor());
        p.setFont(m_ribbon->Font()->font());
        const QRect textRect = captionRect();
        // With a widget the caption is set against it on the right; alone it is centred. What does
        // not fit ends in dots.
        const Qt::Alignment align = m_widget && !m_widget->isHidden() ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignCenter;
        p.drawText(textRect, align,
                   p.fontMetrics().elidedText(window()->windowTitle(), Qt::ElideRight, textRect.width()));
    }

    // The window manager takes over once the mouse moves with the button down; starting the move on
    // the press itself would let it swallow the second click of a double-click.
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton) {
            // Only remembers the place. Accepting the press keeps it from the parent, and the
            // moves that decide about dragging come here.
            m_pressPos = event->position().toPoint();
            m_pressed = true;
            event->accept();
            return;
        }
        QWidget::mousePressEvent(event);
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        // Three pixels counted across and down together start the move, so 2 right and 1 down is
        // enough. Clearing the flag makes it one start per press, as the window manager takes the
        // mouse from then on.
        if (m_pressed && (event->buttons() & Qt::LeftButton)
            && (event->position().toPoint() - m_pressPos).manhattanLength() >= 3) {
            m_pressed = false;
            if (QWindow* handle = window()->windowHandle())
                handle->startSystemMove();
        }
        event->accept();
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        m_pressed = false;
        QWidget::mouseReleaseEvent(event);
    }

    // The window menu a system title bar offers, for the title bar the ribbon draws instead.
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        QWidget* w = window();
        QMenu menu(this);
        menu.setObjectName(QStringLiteral("dxRibbonWindowMenu"));
        QAction* restore = menu.addAction(cxGetResourceString(u"dxSBAR_RIBBONFORM_SYSMENU_RESTORE", u"&Restore"),
                                          w, &QWidget::showNormal);
        // Restore and Maximize are enabled from the state at the moment the menu opens; the menu
        // is built anew each time.
        restore->setEnabled(w->isMaximized() || w->isMinimized());
        menu.addAction(cxGetResourceString(u"dxSBAR_RIBBONFORM_SYSMENU_MINIMIZE", u"Mi&nimize"), w,
                       &QWidget::showMinimized);
        QAction* maximize = menu.addAction(
            cxGetResourceString(u"dxSBAR_RIBBONFORM_SYSMENU_MAXIMIZE", u"Ma&ximize"), w, &QWidget::showMaximized);
        maximize->setEnabled(!w->isMaximized());
        menu.addSeparator();
        QAction* close = menu.addAction(cxGetResourceString(u"dxSBAR_RIBBONFORM_SYSMENU_CLOSE", u"&Close"), w,
                                        &QWidget::close);
        close->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
        menu.exec(event->globalPos());
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton) {
            // The first click of the pair starts no move, as the mouse has hardly moved, so the
            // double-click arrives here whole.
            toggleMaximized();
            event->accept();
            return;
        }
        QWidget::mouseDoubleClickEvent(event);
    }

private:
    TdxRibbon* m_ribbon;
    QPointer<QWidget> m_widget; // child
    QPoint m_pressPos;
    bool m_pressed = false;
    CaptionButton* m_min;
    CaptionButton* m_max;
    CaptionButton* m_close;
};

// A tab of the tab row: a button of its own, so the keyboard and a screen reader reach it.
class TabButton : public QAbstractButton
{
public:
    // The index is the button's place in the row and never changes; syncButtons reuses the button
    // for whatever tab stands at that place.
    TabButton(int index, TdxRibbon* ribbon, QWidget* parent) : QAbstractButton(parent), m_index(index), m_ribbon(ribbon)
    {
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_Hover);
        // A press chooses the tab at once, as the pack does; the click that follows does nothing more.
        connect(this, &QAbstractButton::pressed, this, [this] {
            // Minimised, a press shows the tab's groups over the window, a second one hides them.
            const bool again = m_index == m_ribbon->ActiveTabIndex() && m_ribbon->GroupsPoppedUp();
            // Whether this is a second press must be known before this call. Afterwards the
            // pressed tab is always the active one, and with the groups showing, a press on
            // another tab would hide them instead of switching.
            m_ribbon->SetActiveTabIndex(m_index);
            if (m_ribbon->Minimized())
                m_ribbon->popUpGroups(!again);
        });
    }
    int index() const { return m_index; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setFont(m_ribbon->Font()->font());
        // Minimised, no tab looks chosen until its groups are shown over the window.
        const bool active = m_index == m_ribbon->ActiveTabIndex() && !m_ribbon->Minimized();
        const bool open = m_index == m_ribbon->ActiveTabIndex() && m_ribbon->GroupsPoppedUp();
        if (active || open) {
            QPainterPath path;
            // The shape reaches 4 pixels below the button, so its lower round corners are cut off
            // and the tab runs straight into the panel.
            path.addRoundedRect(QRectF(rect()).adjusted(0, 1, 0, 4), 3, 3);
            p.fillPath(path, m_ribbon->panelColor());
            p.setPen(m_ribbon->activeTabTextColor());
        } else {
            if (underMouse()) {
                QColor h = m_ribbon->titleTextColor();
                h.setAlpha(40);
                p.fillRect(rect().adjusted(0, 2, 0, 0), h);
            }
            p.setPen(m_ribbon->titleTextColor());
        }
        p.drawText(rect(), Qt::AlignCenter, text());
        if (hasFocus()) {
            QPen pen(active || open ? m_ribbon->accentColor() : m_ribbon->titleTextColor(), 1.0, Qt::DotLine);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(rect()).adjusted(2.5, 3.5, -2.5, -1.5), 2, 2);
        }
    }

    // A double-click on a tab minimises the ribbon to its tabs, or brings the groups back.
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton) {
            // The second click of the pair comes here and not as a press. When minimised, the
            // first press has already popped the groups up, and SetMinimized puts them back before
            // it shows them in place.
            m_ribbon->SetMinimized(!m_ribbon->Minimized());
            event->accept();
            return;
        }
        QAbstractButton::mouseDoubleClickEvent(event);
    }

private:
    int m_index;
    TdxRibbon* m_ribbon;
};

// Paints only the coloured strip; the tabs are child buttons without a layout. tabRects works out
// their places and syncButtons applies them, so it must run whenever a caption, the font or the
// number of tabs changes.
class TabRow : public QWidget
{
public:
    explicit TabRow(TdxRibbon* ribbon) : QWidget(ribbon), m_ribbon(ribbon)
    {
        setObjectName(QStringLiteral("dxRibbonTabRow"));
        setFixedHeight(TdxRibbon::TabRowHeight);
    }

    // The area of each tab's caption, left to right.
    QList<QRect> tabRects() const
    {
        QList<QRect> rects;
        const QFontMetrics fm(m_ribbon->Font()->font());
        int x = 8;
        for (int i = 0; i < m_ribbon->TabCount(); ++i) {
            // Each tab is its caption plus 24 pixels, with 2 between tabs and 8 before the first.
            // Captions of 40 and 60 pixels give tabs at 8, 64 wide, and at 74, 84 wide.
            const int w = fm.horizontalAdvance(m_ribbon->Tab(i)->Caption()) + 24;
            rects.append(QRect(x, 0, w, height()));
            x += w + 2;
        }
        return rects;
    }

    // One button per tab, at its place, with the tab's caption and texts for a screen reader.
    void syncButtons()
    {
        // Buttons are added and removed at the end only, so each one's index stays its place in
        // the list. Then all of them are refreshed, since a kept button may now stand for another
        // caption.
        while (m_buttons.size() > m_ribbon->TabCount())
            delete m_buttons.takeLast();
        while (m_buttons.size() < m_ribbon->TabCount()) {
            auto* button = new TabButton(static_cast<int>(m_buttons.size()), m_ribbon, this);
            // A child added to a parent that is already visible stays hidden until shown.
            button->show();
            m_buttons.append(button);
        }
        const QList<QRect> rects = tabRects();
        for (int i = 0; i < m_buttons.size(); ++i) {
            TabButton* button = m_buttons.at(i);
            TdxRibbonTab* tab = m_ribbon->Tab(i);
            button->setObjectName(tab->objectName() + QStringLiteral("Button"));
            button->setText(tab->Caption());
            button->setGeometry(rects.at(i));
            button->setFont(m_ribbon->Font()->font());
            // Read from the tips handed out last, so assignKeyTips has to run before this.
            const QString keys = m_ribbon->KeyTipFor(tab);
            const QString minimize = QKeySequence(Qt::CTRL | Qt::Key_F1).toString(QKeySequence::NativeText);
            button->setToolTip(keys.isEmpty() ? tab->Caption()
                                              : QStringLiteral("%1 (Alt, %2)\nMenüband minimieren: Doppelklick oder %3")
                                                    .arg(tab->Caption(), keys, minimize));
            button->setAccessibleName(tab->Caption());
            button->setAccessibleDescription(
                QStringLiteral("Registerkarte des Menübands. Doppelklick oder %1 minimiert das Menüband.").arg(minimize));
            button->update();
        }
    }
    // Null for an index out of range.
    TabButton* button(int index) const { return m_buttons.value(index); }
    const QList<TabButton*>& buttons() const { return m_buttons; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), m_ribbon->accentColor());
    }

private:
    TdxRibbon* m_ribbon;
    QList<TabButton*> m_buttons; // children
};

// The arrow at the left or right end of a group row that is wider than the ribbon.
class ScrollArrow : public QAbstractButton
{
public:
    ScrollArrow(bool right, TdxRibbon* ribbon, QWidget* parent)
        : QAbstractButton(parent), m_right(right), m_ribbon(ribbon)
    {
        setFixedWidth(14);
        setFocusPolicy(Qt::NoFocus);
        // Holding the arrow down repeats the click, and each one scrolls the groups by 60 pixels.
        setAutoRepeat(true);
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor face = m_ribbon->panelColor();
        p.fillRect(rect(), face);
        QColor line = m_ribbon->panelTextColor();
        line.setAlpha(underMouse() ? 220 : 140);
        p.setPen(QPen(line, 1.5));
        const QPointF c = QRectF(rect()).center();
        // The sign mirrors the drawing: the tip is at +2.5 for the right arrow and at -2.5 for the
        // left.
        const qreal d = m_right ? 2.5 : -2.5;
        p.drawLine(QPointF(c.x() - d, c.y() - 5), QPointF(c.x() + d, c.y()));
        p.drawLine(QPointF(c.x() + d, c.y()), QPointF(c.x() - d, c.y() + 5));
    }

private:
    bool m_right;
    TdxRibbon* m_ribbon;
};

// The keys that reach a command: its shortcut, if it has one, and its key tips from the Alt key.
QString commandKeys(const TdxRibbon* ribbon, const QAction* action)
{
    QStringList keys;
    if (!action->shortcut().isEmpty())
        keys.append(action->shortcut().toString(QKeySequence::NativeText));
    for (int i = 0; i < ribbon->TabCount(); ++i) {
        for (const TdxBar* bar : ribbon->Tab(i)->Groups()) {
            // The cast only matches the list's pointer type; the action is not changed.
            if (bar->Items().contains(const_cast<QAction*>(action)) && !ribbon->KeyTipFor(action).isEmpty()) {
                keys.append(QStringLiteral("Alt, %1, %2").arg(ribbon->KeyTipFor(ribbon->Tab(i)), ribbon->KeyTipFor(action)));
                return keys.join(QStringLiteral(" oder "));
            }
        }
    }
    return keys.join(QStringLiteral(" oder "));
}

// A command's tooltip: its hint, its further line, the keys that reach it.
QString commandToolTip(const TdxRibbon* ribbon, const QAction* action)
{
    const auto* large = qobject_cast<const TdxBarLargeButton*>(action);
    // Plain actions have no hint of their own, so their usual tooltip stands in.
    QString text = large ? large->Hint() : action->toolTip();
    if (large && !large->Description().isEmpty())
        text += u'\n' + large->Description();
    const QString keys = commandKeys(ribbon, action);
    if (!keys.isEmpty())
        text += QStringLiteral("\nTastatur: ") + keys;
    return text;
}

// A ribbon button. Large: the 32 × 32 icon at the top, the caption in up to two lines below it.
// Medium: a 16 × 16 icon left of the caption in one line. Small: the icon and the short caption.
// A tinted face when hovered, pressed or down, a ring while it has the keyboard.
class LargeButton : public QToolButton
{
public:
    // Height of a medium or small button; the group's grid stacks three of them.
    static constexpr int RowHeight = 20;

    LargeButton(TdxRibbon* ribbon, QWidget* parent) : QToolButton(parent), m_ribbon(ribbon)
    {
        setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        setIconSize(QSize(32, 32));
        setAutoRaise(true);
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_Hover);
    }

    TdxRibbon::TGroupLevel level() const { return m_level; }
    // Changes style, picture size and fixed size together. The group calls it from arrange, before
    // it lays the buttons out, so that the layout sees the new sizes.
    void setLevel(TdxRibbon::TGroupLevel level)
    {
        m_level = level;
        setToolButtonStyle(level == TdxRibbon::glLarge ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextBesideIcon);
        setIconSize(level == TdxRibbon::glLarge ? QSize(32, 32) : QSize(16, 16));
        refreshSize();
        update();
    }
    void refreshSize()
    {
        const QSize hint = sizeHint();
        // Large buttons are at least 44 wide, so short captions still line up. The size is fixed,
        // and the group's measured widths rest on it.
        setFixedSize(m_level == TdxRibbon::glLarge ? QSize(std::max(44, hint.width()), hint.height()) : hint);
    }

    // What the button shows at its level.
    QString shownText() const
    {
        const auto* button = qobject_cast<const TdxBarLargeButton*>(defaultAction());
        if (m_level == TdxRibbon::glSmall && button)
            return button->ShortCaption();
        if (m_level != TdxRibbon::glLarge && defaultAction())
            return defaultAction()->text();
        return text();
    }

    // The names a screen reader reads, kept up with the command.
    void updateAccessibleTexts()
    {
        QAction* action = defaultAction();
        // A group's drop-down has no default action; its texts are set by the group and stay.
        if (!action)
            return;
        const auto* button = qobject_cast<const TdxBarLargeButton*>(action);
        setAccessibleName(button ? button->AccessibleName() : action->text());
        setAccessibleDescription(commandToolTip(m_ribbon, action));
    }

    QSize sizeHint() const override
    {
        const QFontMetrics fm(font());
        // Must match paintEvent, which draws the picture at 3 and the text at 23. A text 50 pixels
        // wide gives a button of 79 by 20.
        if (m_level != TdxRibbon::glLarge)
            return QSize(3 + 16 + 4 + fm.horizontalAdvance(shownText()) + 6, RowHeight);
        int textWidth = 0;
        for (const QString& line : text().split(u'\n'))
            textWidth = std::max(textWidth, fm.horizontalAdvance(line));
        // Room for two lines of caption is kept even if there is one, so all large buttons are
        // equally high: a line spacing of 15 gives 2 + 32 + 2 + 30 + 1 = 67.
        return QSize(std::max(32, textWidth) + 10, 2 + 32 + 2 + 2 * fm.lineSpacing() + 1);
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool event(QEvent* event) override
    {
        // The tooltip names the keys too; the action's own tooltip stays its hint.
        if (event->type() == QEvent::ToolTip && defaultAction()) {
            // Shown by hand because the base class would show the action's plain tooltip;
            // returning true keeps it from doing so.
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), commandToolTip(m_ribbon, defaultAction()), this);
            return true;
        }
        return QToolButton::event(event);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor accent = m_ribbon->accentColor();
        const QRectF face = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        if (isChecked() || isDown() || underMouse()) {
            QColor fill = accent;
            // Pressed outranks down, and down outranks hovered, so a checked button under the
            // mouse keeps the stronger tint.
            fill.setAlpha(isDown() ? 90 : isChecked() ? 60 : 28);
            QColor border = accent;
            border.setAlpha(isChecked() ? 170 : 90);
            p.setPen(border);
            p.setBrush(fill);
            p.drawRoundedRect(face, 3, 3);
        }
        if (hasFocus()) {
            p.setPen(QPen(accent, 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(face.adjusted(0.75, 0.75, -0.75, -0.75), 3, 3);
        }
        const qreal dpr = devicePixelRatioF();
        const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        p.setFont(font());
        if (m_level != TdxRibbon::glLarge) {
            const QPixmap pm = icon().pixmap(QSize(16, 16), dpr, mode);
            p.drawPixmap(QRect(3, (height() - 16) / 2, 16, 16), pm);
            p.drawText(QRect(23, 0, width() - 23, height()), Qt::AlignLeft | Qt::AlignVCenter, shownText());
        } else {
            const QPixmap pm = icon().pixmap(QSize(32, 32), dpr, mode);
            p.drawPixmap(QRect((width() - 32) / 2, 2, 32, 32), pm);
            // The text starts below the picture, at 36.
            const QRect textRect(0, 2 + 32 + 2, width(), height() - 36);
            p.drawText(textRect, Qt::AlignHCenter | Qt::AlignTop, text());
            // Only a one-line caption leaves the second line free for the arrow. Its middle lies
            // one and a half line spacings down: with a spacing of 14, at 36 + 21 = 57.
            if (menu() && !text().contains(u'\n')) {
                // A folded group's button: the arrow says that a menu opens.
                const QPointF c(width() / 2.0, textRect.top() + 1.5 * p.fontMetrics().lineSpacing());
                QPainterPath arrow;
                arrow.moveTo(c.x() - 3.5, c.y() - 2);
                arrow.lineTo(c.x() + 3.5, c.y() - 2);
                arrow.lineTo(c.x(), c.y() + 2);
                arrow.closeSubpath();
                p.fillPath(arrow, p.pen().color());
            }
        }
        // Drawn last, so that the badge lies over the picture and the tinted face.
        if (const auto* button = qobject_cast<const TdxBarLargeButton*>(defaultAction()); button && !button->Badge().isEmpty())
            paintBadge(p, button->Badge());
    }

    // A pill in the accent colours in the top right corner, over the icon's edge.
    void paintBadge(QPainter& p, const QString& badge)
    {
        QFont small = font();
        small.setPixelSize(10);
        small.setBold(true);
        const QFontMetrics fm(small);
        const int h = std::min(fm.height() + 1, height() - 2);
        // Never narrower than high, so a single digit gives a circle and longer texts a pill with
        // 4 pixels on either side.
        const int w = std::max(h, fm.horizontalAdvance(badge) + 8);
        const QRectF pill(width() - w - 1.5, 1.5, w, h);
        QColor ring = palette().color(QPalette::Button);
        p.setPen(QPen(ring, 1.5));
        p.setBrush(m_ribbon->accentColor());
        p.drawRoundedRect(pill, h / 2.0, h / 2.0);
        p.setPen(m_ribbon->titleTextColor());
        p.setFont(small);
        p.drawText(pill, Qt::AlignCenter, badge);
    }

private:
    TdxRibbon* m_ribbon;
    TdxRibbon::TGroupLevel m_level = TdxRibbon::glLarge;
};

// The thin line between the buttons of one group.
class SeparatorLine : public QWidget
{
public:
    // Seven pixels wide, which puts the line at 3 with 3 free on each side.
    SeparatorLine(TdxRibbon* ribbon, QWidget* parent) : QWidget(parent), m_ribbon(ribbon) { setFixedWidth(7); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QColor line = m_ribbon->panelTextColor();
        line.setAlpha(45);
        p.setPen(line);
        p.drawLine(width() / 2, 3, width() / 2, height() - 3);
    }

private:
    TdxRibbon* m_ribbon;
};

// A captioned group: its buttons above the caption, a thin line at its right edge. At the large
// level the buttons stand in a row; medium and small buttons stand three to a column; folded, one
// drop-down button with the group's caption and picture holds the commands in its menu.
class GroupBox : public QWidget
{
public:
    // Makes both forms of the group at once, the buttons and the drop-down with its menu, from the
    // same actions. arrange then only shows one and hides the other, so folding needs no
    // rebuilding. Items added to the bar later are not picked up here; RebuildGroups makes the
    // group anew.
    GroupBox(TdxBar* bar, int tabIndex, TdxRibbon* ribbon, QWidget* parent)
        : QWidget(parent), m_bar(bar), m_tabIndex(tabIndex), m_ribbon(ribbon), m_content(new QWidget(this)),
          m_dropDown(new LargeButton(ribbon, this)), m_caption(new QLabel(bar->Caption(), this))
    {
        setObjectName(bar->objectName() + QStringLiteral("Group"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(4, 1, 5, 1);
        column->setSpacing(0);
        column->addWidget(m_content, 1);
        column->addWidget(m_dropDown, 0, Qt::AlignTop | Qt::AlignHCenter);
        column->addWidget(m_caption);
        m_caption->setObjectName(bar->objectName() + QStringLiteral("Caption"));
        m_caption->setAlignment(Qt::AlignCenter);

        auto* menu = new QMenu(m_dropDown);
        menu->setObjectName(bar->objectName() + QStringLiteral("Menu"));
        m_dropDown->setObjectName(bar->objectName() + QStringLiteral("DropDown"));
        m_dropDown->setText(bar->Caption());
        // May be null, in which case the first command with a picture lends its own further down.
        m_dropDown->setIcon(bar->Glyph());
        m_dropDown->setMenu(menu);
        m_dropDown->setPopupMode(QToolButton::InstantPopup);
        // Needs the key tips of the tab and the group, which is why RebuildGroups assigns them
        // before it makes any group.
        const QString keys = QStringLiteral("Alt, %1, %2").arg(ribbon->KeyTipFor(ribbon->Tab(tabIndex)), ribbon->KeyTipFor(bar));
        m_dropDown->setToolTip(QStringLiteral("%1\nTastatur: %2").arg(bar->Caption(), keys));
        m_dropDown->setAccessibleName(bar->Caption());
        m_dropDown->setAccessibleDescription(
            QStringLiteral("Zeigt die Befehle der Gruppe %1. Tastatur: %2").arg(bar->Caption(), keys));
        m_dropDown->hide();
        for (QObject* item : bar->Items()) {
            if (auto* action = qobject_cast<QAction*>(item)) {
                auto* button = new LargeButton(ribbon, m_content);
                button->setDefaultAction(action);
                // A badge changes no size, so a repaint is enough.
                if (auto* large = qobject_cast<TdxBarLargeButton*>(action))
                    connect(large, &TdxBarLargeButton::badgeChanged, button, qOverload<>(&QWidget::update));
                // A changed caption may change the width. The button is the connection's context,
                // so the connection ends when the group is deleted while the action lives on.
                connect(action, &QAction::changed, button, [button] {
                    button->updateAccessibleTexts();
                    button->refreshSize();
                });
                if (m_dropDown->icon().isNull())
                    m_dropDown->setIcon(action->icon());
                m_items.append(button);
                m_buttons.append(button);
                // The menu shares the action with the button, so its state, text and picture are
                // the same in both.
                menu->addAction(action);
            } else {
                m_items.append(new SeparatorLine(ribbon, m_content));
                menu->addSeparator();
            }
        }
        // Must come last, since it lays out the items collected above.
        arrange();
    }

    TdxBar* bar() const { return m_bar; }
    int tabIndex() const { return m_tabIndex; }
    const QList<LargeButton*>& buttons() const { return m_buttons; }
    LargeButton* dropDown() const { return m_dropDown; }
    QLabel* caption() const { return m_caption; }
    TdxRibbon::TGroupLevel level() const { return m_level; }

    void setLevel(TdxRibbon::TGroupLevel level)
    {
        // fitGroups calls this for every group on each resize, so an unchanged level must not lay
        // everything out again.
        if (level == m_level)
            return;
        m_level = level;
        arrange();
    }

    // The group's width at each level, measured with the font in force.
    void measure()
    {
        const TdxRibbon::TGroupLevel kept = m_level;
        for (int level = TdxRibbon::glLarge; level <= TdxRibbon::glCollapsed; ++level) {
            // Set directly, since setLevel would skip the level the group already has, and that
            // one must be laid out with the new font too.
            m_level = static_cast<TdxRibbon::TGroupLevel>(level);
            arrange();
            // From the layouts themselves: a widget's size hint may still be the one cached before.
            const QMargins margins = layout()->contentsMargins();
            const int inner = level == TdxRibbon::glCollapsed
                                  ? m_dropDown->width()
                                  : std::max(m_content->layout()->totalSizeHint().width(), m_caption->sizeHint().width());
            // The levels index this array, so their enum must run from 0 to 3 in the order large,
            // medium, small, collapsed. The margins of the column add 4 and 5.
            m_widths[level] = inner + margins.left() + margins.right();
        }
        // The group ends as it began; choosing a level is left to fitGroups.
        m_level = kept;
        arrange();
    }
    // Gives 0 until measure has run.
    int widthAt(TdxRibbon::TGroupLevel level) const { return m_widths[level]; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QColor line = m_ribbon->panelTextColor();
        line.setAlpha(45);
        p.setPen(line);
        p.drawLine(width() - 1, 4, width() - 1, height() - 4);
    }

private:
    // Builds the layout for m_level from nothing. The group itself keeps its column; only the
    // inner layout of m_content is replaced.
    void arrange()
    {
        // A widget holds one layout at a time, so the old one goes before a new one is made.
        // Deleting a layout leaves the buttons in it alive.
        delete m_content->layout();
        const bool folded = m_level == TdxRibbon::glCollapsed;
        m_content->setVisible(!folded);
        m_dropDown->setVisible(folded);
        m_caption->setVisible(!folded);
        m_dropDown->setText(m_caption->text());
        // The text must be set before this, as the width comes from it. The height chosen here is
        // replaced just below.
        m_dropDown->refreshSize();
        // Folded, the drop-down takes the height of the buttons and the caption together.
        m_dropDown->setFixedHeight(folded ? std::max(m_dropDown->height(), m_ribbon->RibbonHeight - TdxRibbon::TitleBarHeight
                                                                              - TdxRibbon::TabRowHeight - 4)
                                          : m_dropDown->sizeHint().height());
        // Folded, the buttons are hidden with m_content; the large level merely gives them a
        // defined state.
        const TdxRibbon::TGroupLevel buttons = folded ? TdxRibbon::glLarge : m_level;
        for (LargeButton* button : m_buttons)
            button->setLevel(buttons);
        if (m_level == TdxRibbon::glLarge || folded) {
            auto* row = new QHBoxLayout(m_content);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(1);
            for (QWidget* item : m_items)
                row->addWidget(item, 0, dynamic_cast<LargeButton*>(item) ? Qt::AlignTop : Qt::Alignment());
        } else {
            auto* grid = new QGridLayout(m_content);
            grid->setContentsMargins(0, 1, 0, 0);
            grid->setHorizontalSpacing(2);
            grid->setVerticalSpacing(0);
            int row = 0;
            int column = 0;
            for (QWidget* item : m_items) {
                if (!dynamic_cast<LargeButton*>(item)) {
                    // A separator ends the current column, even a part-filled one, and takes a
                    // whole column itself. Buttons A and B, a separator, then C give A and B in
                    // column 0, the line in column 1 and C at the top of column 2. After a full
                    // column the step is already done, so row is 0 and nothing is skipped.
                    if (row > 0)
                        ++column;
                    grid->addWidget(item, 0, column, 3, 1);
                    ++column;
                    row = 0;
                    continue;
                }
                grid->addWidget(item, row, column, Qt::AlignLeft | Qt::AlignTop);
                if (++row == 3) {
                    row = 0;
                    ++column;
                }
            }
            // The empty fourth row takes the spare height, which keeps the three rows together at
            // the top.
            grid->setRowStretch(3, 1);
        }
        // Drops the cached size hints; otherwise measure and the page's layout would go on with
        // the sizes of the previous level.
        m_content->updateGeometry();
        m_dropDown->updateGeometry();
        if (QLayout* own = layout())
            own->invalidate();
    }

    TdxBar* m_bar;
    int m_tabIndex;
    TdxRibbon* m_ribbon;
    QWidget* m_content;       // child: the buttons and separators
    LargeButton* m_dropDown;  // child: the folded group
    QLabel* m_caption;        // child
    QList<QWidget*> m_items;  // children of m_content, in the group's order
    QList<LargeButton*> m_buttons;
    TdxRibbon::TGroupLevel m_level = TdxRibbon::glLarge;
    // Filled by measure and indexed by level.
    int m_widths[4] = {0, 0, 0, 0};
};

// A key tip: the letters over a tab or a command, in the title bar's colours of the skin in force,
// which are chosen to read against each other in the bright and the dark palette alike.
class KeyTipLabel : public QWidget
{
public:
    KeyTipLabel(const QString& text, TdxRibbon* ribbon, QWidget* parent) : QWidget(parent), m_text(text), m_ribbon(ribbon)
    {
        setObjectName(QStringLiteral("dxRibbonKeyTip"));
        setProperty("keyTip", text);
        setAccessibleName(text);
        // A click on a tip goes through to the button below it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        QFont f = ribbon->Font()->font();
        f.setPixelSize(11);
        f.setBold(true);
        setFont(f);
        const QFontMetrics fm(f);
        // At least as wide as high, so a single letter sits in a square.
        resize(std::max(fm.horizontalAdvance(text) + 8, fm.height() + 2), fm.height() + 2);
    }
    QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(m_ribbon->titleTextColor(), 1.0));
        p.setBrush(m_ribbon->accentColor());
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        p.setFont(font());
        p.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
    TdxRibbon* m_ribbon;
};

// The key tips of one ribbon: which level shows, the letters typed so far, and the keys that lead
// there (Alt alone, F10).
class KeyTips : public QObject
{
public:
    // Takes part in the application's events through filter, which the ribbon calls first for each
    // one. The tips are a state machine: none, tabs, commands, menu. Each step forward or back
    // clears the labels and builds the next level's.
    explicit KeyTips(TdxRibbon* ribbon) : QObject(ribbon), m_ribbon(ribbon)
    {
        // A focus change from outside leaves key-tip mode; the ones it makes itself do not.
        connect(qApp, &QApplication::focusChanged, this, [this] {
            if (m_level != TdxRibbon::ktNone && !m_busy && m_level != TdxRibbon::ktMenu)
                hide();
        });
    }

    TdxRibbon::TKeyTipLevel level() const { return m_level; }

    // The tabs' tips, and those of the active tab's commands in view, so that the states are two
    // letters away from Alt.
    void showTabs()
    {
        // Covers all focus changes and hidden menus up to the end of the method, so the step does
        // not end the mode it is starting.
        Busy busy(this);
        clear();
        m_level = TdxRibbon::ktTabs;
        for (int i = 0; i < m_ribbon->TabCount(); ++i) {
            QWidget* tab = m_ribbon->TabButton(i);
            // Runs when the tab's letters are typed: the tab is chosen first, since showCommands
            // collects the active tab's buttons.
            add(m_ribbon->KeyTipFor(m_ribbon->Tab(i)), tab, Below, [this, i] {
                m_ribbon->SetActiveTabIndex(i);
                showCommands();
            });
        }
        // A minimised ribbon has no buttons in view, so the tabs' tips stand alone until one is
        // chosen.
        if (!m_ribbon->Minimized())
            addCommands();
    }

    void showCommands()
    {
        Busy busy(this);
        clear();
        m_level = TdxRibbon::ktCommands;
        // The groups must be on the screen before the tips are added, because add shows a label
        // only over a visible button.
        if (m_ribbon->Minimized())
            m_ribbon->popUpGroups(true);
        addCommands();
    }

    void addCommands()
    {
        for (GroupBox* group : std::as_const(m_ribbon->m_groups)) {
            // Groups of all tabs are in one list; only those of the active tab can be seen.
            if (group->tabIndex() != m_ribbon->ActiveTabIndex())
                continue;
            if (group->level() == TdxRibbon::glCollapsed) {
                // A folded group's commands have no visible buttons, so one tip on the drop-down
                // leads to its menu.
                add(m_ribbon->KeyTipFor(group->bar()), group->dropDown(), Bottom, [this, group] { showMenu(group); });
                continue;
            }
            for (LargeButton* button : group->buttons()) {
                const Placement place = button->level() == TdxRibbon::glLarge ? Bottom : Left;
                add(m_ribbon->KeyTipFor(button->defaultAction()), button, place, [this, button] {
                    // The mode ends before the command runs, so a dialog or a new layout the
                    // command brings meets no leftover tips.
                    hide();
                    button->click();
                });
            }
        }
    }

    // A folded group's menu, with the tips of its commands beside them.
    void showMenu(GroupBox* group)
    {
        Busy busy(this);
        clear();
        m_level = TdxRibbon::ktMenu;
        QMenu* menu = group->dropDown()->menu();
        // Set after clear, which would otherwise close the menu it is about to show.
        m_menu = menu;
        connect(menu, &QMenu::aboutToHide, this, [this] {
            // Closed by a click elsewhere: key-tip mode ends with it.
            if (m_level == TdxRibbon::ktMenu && !m_busy)
                QTimer::singleShot(0, this, [this] {
                    if (m_level == TdxRibbon::ktMenu)
                        hide();
                });
        }, Qt::SingleShotConnection);
        // Shown before the tips are placed, since the entries' places are read from the menu once
        // it is laid out.
        menu->popup(group->dropDown()->mapToGlobal(QPoint(0, group->dropDown()->height())));
        for (QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            const QRect r = menu->actionGeometry(action);
            // The menu is the parent here: it is a window of its own, and a label in the ribbon's
            // window would lie under it.
            auto* label = new KeyTipLabel(m_ribbon->KeyTipFor(action), m_ribbon, menu);
            label->move(r.left() + 2, r.top() + (r.height() - label->height()) / 2);
            label->show();
            label->raise();
            // Entered directly and not through add, which places its labels in the ribbon's
            // window.
            m_tips.append({label->text(), label, [this, action] {
                hide();
                action->trigger();
            }});
        }
    }

    // Esc: one level back; from the tabs, out of key-tip mode.
    void back()
    {
        switch (m_level) {
        // showCommands closes the menu while m_busy is set, so the menu's closing does not count
        // as the user leaving.
        case TdxRibbon::ktMenu: showCommands(); break;
        case TdxRibbon::ktCommands:
            // On a minimised ribbon the commands were reached by popping up the groups, so going
            // back to the tabs puts them away.
            if (m_ribbon->GroupsPoppedUp())
                m_ribbon->popUpGroups(false);
            showTabs();
            break;
        default: hide(); break;
        }
    }

    // The common way out. It clears the labels, the typed letters and an open menu, and may be
    // called when no tips are shown.
    void hide()
    {
        Busy busy(this);
        clear();
        m_level = TdxRibbon::ktNone;
    }

    // Sees every event of the application before its receiver; true: the event is used up.
    bool filter(QObject* watched, QEvent* event)
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
            // Alt held while clicking is no key tip either.
            m_altAlone = false;
            // A click into the open menu runs its command, which then ends key-tip mode.
            if (m_level == TdxRibbon::ktMenu && watched->isWidgetType() && m_menu
                && static_cast<QWidget*>(watched)->window() == m_menu)
                return false;
            // The click itself is not used up and still reaches its target.
            if (m_level != TdxRibbon::ktNone && watched->isWidgetType())
                hide();
            return false;
        case QEvent::WindowDeactivate:
            // Opening the menu may itself deactivate the window, so that level is left out and
            // ends with its menu.
            if (watched == m_ribbon->window() && m_level != TdxRibbon::ktNone && m_level != TdxRibbon::ktMenu)
                hide();
            m_altAlone = false;
            return false;
        case QEvent::Resize:
            // The tips would stand beside their buttons.
            if (watched == m_ribbon->window() && m_level != TdxRibbon::ktNone)
                hide();
            return false;
        default:
            return false;
        }
        if (!watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        // The open menu is a separate window, yet its keys belong to the tips while they show.
        const bool inMenu = m_menu && m_level == TdxRibbon::ktMenu && widget->window() == m_menu;
        if (widget->window() != m_ribbon->window() && !inMenu) {
            // A key going to another window means that Alt is not being pressed for this ribbon.
            m_altAlone = false;
            return false;
        }
        auto* key = static_cast<QKeyEvent*>(event);
        if (m_level == TdxRibbon::ktNone) {
            // A key with Alt held that is a shortcut comes as its override alone, never as a press.
            if (event->type() == QEvent::ShortcutOverride && key->key() != Qt::Key_Alt)
                m_altAlone = false;
            if (event->type() == QEvent::KeyPress) {
                // A held Alt repeats its press; skipping the repeats leaves the flag as the first
                // press set it.
                if (key->isAutoRepeat())
                    return false;
                // Only the Alt key itself: AltGr comes as a key of its own (or, on some systems, with
                // Ctrl), and any key pressed meanwhile makes Alt part of that key's shortcut.
                m_altAlone = key->key() == Qt::Key_Alt && !key->modifiers().testFlag(Qt::ControlModifier)
                             && !key->modifiers().testFlag(Qt::ShiftModifier);
                if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::NoModifier && canStart()) {
                    showTabs();
                    return true;
                }
                return false;
            }
            if (event->type() == QEvent::KeyRelease && key->key() == Qt::Key_Alt && !key->isAutoRepeat()) {
                // Reads and resets the flag in one step, so one press of Alt can start the mode
                // only once. Alt down and up shows the tips; with Alt, S, both up, the S has
                // cleared the flag.
                const bool alone = std::exchange(m_altAlone, false);
                if (alone && canStart()) {
                    showTabs();
                    return true;
                }
            }
            return false;
        }
        // In key-tip mode every key goes to the tips, none to a shortcut or the focus widget.
        if (event->type() == QEvent::ShortcutOverride) {
            // Accepting the override tells Qt not to run a shortcut for this key; it then comes
            // again as a plain press, which is handled below.
            event->accept();
            return true;
        }
        // Releases are used up too, among them that of the key that led here, so no other widget
        // sees half a keystroke.
        if (event->type() == QEvent::KeyRelease)
            return true;
        switch (key->key()) {
        case Qt::Key_Escape: back(); return true;
        case Qt::Key_Alt:
        case Qt::Key_F10: hide(); return true;
        case Qt::Key_Backspace:
            // Does nothing on an empty text, and filterTips then shows all tips.
            m_typed.chop(1);
            filterTips();
            return true;
        default: break;
        }
        const QString text = key->text().toUpper();
        // Keys without a single letter or digit, such as arrows, are used up without effect.
        if (text.size() != 1 || !text.at(0).isLetterOrNumber())
            return true;
        type(text);
        return true;
    }

    // What a test or the window typed: the same as the keys.
    void type(const QString& letters)
    {
        for (const QChar c : letters) {
            m_typed += c.toUpper();
            bool any = false;
            for (const Tip& tip : std::as_const(m_tips)) {
                if (tip.text == m_typed) {
                    // A copy is needed: running the tip clears m_tips, which destroys the function
                    // in the list while it is still working.
                    const std::function<void()> run = tip.run;
                    run();
                    return;
                }
                any = any || tip.text.startsWith(m_typed);
            }
            // A letter that no tip goes on with is ignored.
            if (!any)
                m_typed.chop(1);
            filterTips();
        }
    }

private:
    enum Placement { Below, Bottom, Left };
    struct Tip {
        QString text;
        // Becomes null when the label's window or menu deletes it first, so clear never deletes it
        // twice.
        QPointer<KeyTipLabel> label;
        std::function<void()> run;
    };
    // Marks the focus changes and menus that key-tip mode makes itself.
    struct Busy {
        // Keeps the earlier value and puts it back at the end, so that steps may be nested and the
        // flag falls only with the outermost one.
        explicit Busy(KeyTips* tips) : m_tips(tips), m_was(std::exchange(tips->m_busy, true)) {}
        ~Busy() { m_tips->m_busy = m_was; }
        KeyTips* m_tips;
        bool m_was;
    };

    bool canStart() const
    {
        // Not over a menu or a dialog, and not in a window that is not the ribbon's.
        return !QApplication::activePopupWidget() && !QApplication::activeModalWidget() && m_ribbon->isVisible();
    }

    void add(const QString& text, QWidget* anchor, Placement place, std::function<void()> run)
    {
        // A target without letters gets no tip.
        if (text.isEmpty() || !anchor)
            return;
        QWidget* window = m_ribbon->window();
        // A child of the window and not of the button, so that the label may reach over the
        // button's edge.
        auto* label = new KeyTipLabel(text, m_ribbon, window);
        const QRect r(anchor->mapTo(window, QPoint(0, 0)), anchor->size());
        QPoint at;
        switch (place) {
        case Below: at = QPoint(r.center().x() - label->width() / 2, r.bottom() - label->height() / 3); break;
        // On the lower edge of the large picture, so the caption below stays readable.
        case Bottom: at = QPoint(r.center().x() - label->width() / 2, r.top() + 2 + 32 - label->height() + 1); break;
        case Left: at = QPoint(r.left() + 2, r.top() + (r.height() - label->height()) / 2 + 4); break;
        }
        label->move(at);
        // A tip whose button is not in view keeps its letters but starts hidden.
        label->setVisible(anchor->isVisible());
        label->raise();
        m_tips.append({text, label, std::move(run)});
    }

    void filterTips()
    {
        // With nothing typed every tip matches, as each text starts with the empty one.
        for (const Tip& tip : std::as_const(m_tips)) {
            if (tip.label)
                tip.label->setVisible(tip.text.startsWith(m_typed));
        }
    }

    void clear()
    {
        for (const Tip& tip : std::as_const(m_tips))
            delete tip.label.data();
        m_tips.clear();
        m_typed.clear();
        if (m_menu) {
            // m_menu is emptied before the menu is hidden, because hiding calls back into this
            // object and must find no menu there.
            QPointer<QMenu> menu = std::exchange(m_menu, nullptr);
            if (menu->isVisible())
                menu->hide();
        }
    }

    TdxRibbon* m_ribbon;
    TdxRibbon::TKeyTipLevel m_level = TdxRibbon::ktNone;
    QList<Tip> m_tips;
    QString m_typed;
    QPointer<QMenu> m_menu;
    // True from a lone press of Alt until any other key, click or window change; the release of
    // Alt asks for it.
    bool m_altAlone = false;
    // Set through Busy only.
    bool m_busy = false;
};

} // namespace Vexlo::Toolkit::RibbonParts

using namespace Vexlo::Toolkit::RibbonParts;

namespace {
// Width in pixels of the strip along the window's edge where the mouse resizes it.
constexpr int EdgeWidth = 5;

// Large button captions longer than a button's comfortable width break into two lines, at the blank
// or hyphen nearest the middle.
QString wrapCaption(const QString& caption, const QFontMetrics& fm)
{
    if (fm.horizontalAdvance(caption) <= 70)
        return caption;
    int best = -1;
    for (int i = 1; i < caption.size() - 1; ++i) {
        if (caption.at(i) == u' ' || caption.at(i) == u'-') {
            // Only a strictly nearer place wins, so of two equally near ones the first is kept. In
            // "Neue Datei anlegen", 18 characters with the middle at 9, the blank at 10 beats the
            // one at 4 and gives "Neue Datei" over "anlegen".
            if (best < 0 || std::abs(i - caption.size() / 2) < std::abs(best - caption.size() / 2))
                best = i;
        }
    }
    // A single long word stays in one line and makes its button wider.
    if (best < 0)
        return caption;
    // A hyphen stays at the end of the first line, while a blank is dropped at the break.
    if (caption.at(best) == u'-')
        return caption.left(best + 1) + u'\n' + caption.mid(best + 1);
    return caption.left(best) + u'\n' + caption.mid(best + 1);
}
} // namespace

// ---------------------------------------------------------------------------------------------
// TdxRibbon

TdxRibbon::TdxRibbon(QWidget* parent, const QString& name)
    : QWidget(parent), m_font(new TFont(this)), m_titleBar(new TitleBar(this)), m_tabRow(new TabRow(this)),
      m_scroll(new QScrollArea(this)), m_pages(new QStackedWidget)
{
    setObjectName(name);
    setFocusPolicy(Qt::NoFocus);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_titleBar);
    column->addWidget(m_tabRow);
    column->addWidget(m_scroll, 1);
    // A window narrower than the groups scrolls them; the arrows at the ends show that more follows.
    m_scroll->setFrameShape(QFrame::NoFrame);
    // A click or a key on the ribbon leaves the focus where it was, so the document keeps the
    // keyboard and PageDown never scrolls the groups.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->viewport()->setFocusPolicy(Qt::NoFocus);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    m_scroll->setWidget(m_pages);
    // Lets eventFilter refit the groups when the room changes and turn the wheel sideways.
    m_scroll->viewport()->installEventFilter(this);
    m_pages->setAutoFillBackground(true);
    // Must exist before the application's event filter is installed below, as eventFilter uses it
    // for every event.
    m_keyTips = new KeyTips(this);
    // Ctrl+F1 minimises the ribbon to its tabs and brings the groups back.
    auto* minimize = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F1), this);
    minimize->setObjectName(QStringLiteral("dxRibbonMinimizeShortcut"));
    minimize->setContext(Qt::WindowShortcut);
    connect(minimize, &QShortcut::activated, this, [this] { SetMinimized(!m_minimized); });
    // The ribbon's buttons take the keyboard only while it is passed on among them.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // Leaving the ribbon by a click or a window change ends keyboard mode, and the buttons
        // refuse the focus again.
        if (m_keyboardMode && !focusChain().contains(now))
            setKeyboardMode(false);
    });
    // Children of the scroll area and not of its content, so they stay at the ends while the
    // groups move.
    m_scrollLeft = new ScrollArrow(false, this, m_scroll);
    m_scrollRight = new ScrollArrow(true, this, m_scroll);
    m_scrollLeft->setObjectName(QStringLiteral("dxRibbonScrollLeft"));
    m_scrollRight->setObjectName(QStringLiteral("dxRibbonScrollRight"));
    connect(m_scrollLeft, &QAbstractButton::clicked, this, [this] { scrollGroups(-60); });
    connect(m_scrollRight, &QAbstractButton::clicked, this, [this] { scrollGroups(60); });
    connect(m_scroll->horizontalScrollBar(), &QScrollBar::rangeChanged, this, &TdxRibbon::updateScrollArrows);
    connect(m_scroll->horizontalScrollBar(), &QScrollBar::valueChanged, this, &TdxRibbon::updateScrollArrows);
    setFixedHeight(RibbonHeight);
    // This font is for the title bar and the tabs; the buttons take theirs from the bar manager.
    connect(m_font, &TFont::changed, this, [this] {
        m_titleBar->placeWidget();
        m_titleBar->update();
        m_tabRow->syncButtons();
        m_tabRow->update();
    });
    // Sets the pages' palette, which groups made later inherit.
    applyScheme();
    if (parent)
        parent->window()->installEventFilter(this);
    // Without a parent no window is watched until the ribbon gets one, which changeEvent notices.
    m_watchedWindow = parent ? parent->window() : nullptr;
    qApp->installEventFilter(this);
    applyFrame();
}

TdxRibbon::~TdxRibbon()
{
    // Events sent while the children are being deleted no longer reach this object through the
    // application.
    qApp->removeEventFilter(this);
}

void TdxRibbon::SetColorSchemeName(const QString& name)
{
    if (name == m_colorSchemeName)
        return;
    m_colorSchemeName = name;
    // Only "UserSkin" takes its colours from the application's palette; every other name gives the
    // fixed ones.
    applyScheme();
}

void TdxRibbon::SetSupportNonClientDrawing(bool value)
{
    m_nonClientDrawing = value;
    applyFrame();
}

// Fits the height and the window's frame to the two states it depends on, so it runs after either
// of them changes and after the ribbon moves to another window.
void TdxRibbon::applyFrame()
{
    m_titleBar->setVisible(m_nonClientDrawing);
    // Minimised, the tabs and the thin line below them are left.
    const int full = m_minimized ? TitleBarHeight + TabRowHeight + 1 : RibbonHeight;
    // Without its own title bar the ribbon is lower by just that part, since the system draws one.
    setFixedHeight(m_nonClientDrawing ? full : full - TitleBarHeight);
    QWidget* w = window();
    // Only a TdxRibbonForm loses its system frame; any other window keeps its flags.
    if (w == this || !w->inherits("TdxRibbonForm"))
        return;
    const bool frameless = w->windowFlags().testFlag(Qt::FramelessWindowHint);
    // Setting window flags hides the window, so nothing is done when they already match.
    if (frameless == m_nonClientDrawing)
        return;
    // Must be read before the flags change, as a window that was showing has to be shown again.
    const bool visible = w->isVisible();
    w->setWindowFlag(Qt::FramelessWindowHint, m_nonClientDrawing);
    if (visible)
        w->show();
}

void TdxRibbon::SetBarManager(TdxBarManager* manager)
{
    // The old manager's font changes must no longer reach this ribbon.
    if (m_barManager)
        disconnect(m_barManager, nullptr, this, nullptr);
    m_barManager = manager;
    // Only connects. The manager's font is taken at its next change or with the next
    // RebuildGroups.
    if (manager)
        connect(manager, &TdxBarManager::changed, this, &TdxRibbon::applyButtonFont);
}

TdxRibbonTab* TdxRibbon::AddTab(const QString& name, const QString& caption)
{
    auto* tab = new TdxRibbonTab(this, name, caption);
    m_tabs.append(tab);
    // The first tab becomes the active one without a signal.
    if (m_activeTab < 0)
        m_activeTab = 0;
    // Comes before syncButtons, which writes the letters into the tabs' tooltips. The tab's page
    // is made later, by RebuildGroups.
    assignKeyTips();
    m_tabRow->syncButtons();
    m_tabRow->update();
    return tab;
}

void TdxRibbon::SetActiveTab(TdxRibbonTab* tab)
{
    // A tab of another ribbon, or null, is not in the list and gives -1, which is ignored.
    SetActiveTabIndex(static_cast<int>(m_tabs.indexOf(tab)));
}

void TdxRibbon::SetActiveTabIndex(int index)
{
    if (index < 0 || index >= m_tabs.size() || index == m_activeTab)
        return;
    m_activeTab = index;
    // Before the first RebuildGroups there are no pages, so only the index is kept and used when
    // they are made.
    if (index < m_pages->count()) {
        for (int i = 0; i < m_pages->count(); ++i) {
            // Hidden pages take no width, so the scroll range is the shown page's.
            m_pages->widget(i)->setSizePolicy(i == index ? QSizePolicy::Preferred : QSizePolicy::Ignored,
                                              QSizePolicy::Preferred);
        }
        m_pages->setCurrentIndex(index);
        // The new page starts at its left end and not where the last one was scrolled to.
        m_scroll->horizontalScrollBar()->setValue(0);
    }
    for (QWidget* tab : m_tabRow->buttons())
        tab->update();
    m_tabRow->update();
    // Sent last, so a receiver finds the tab and its page already switched.
    Q_EMIT activeTabChanged(index);
}

// Call it after adding tabs, groups or commands: it throws all pages away and makes them again
// from the model. The order matters: tips before groups, since their texts name the keys, and
// pages before the font, which measures and fits the finished groups.
void TdxRibbon::RebuildGroups()
{
    while (m_pages->count() > 0) {
        QWidget* page = m_pages->widget(0);
        // Taking a page out of the stack does not delete it, so that is done separately.
        m_pages->removeWidget(page);
        delete page;
    }
    // Both lists point to widgets deleted with the pages and must be emptied before anything looks
    // through them.
    m_buttons.clear();
    m_groups.clear();
    assignKeyTips();
    for (int t = 0; t < m_tabs.size(); ++t) {
        TdxRibbonTab* tab = m_tabs.at(t);
        auto* page = new QWidget(m_pages);
        page->setObjectName(tab->objectName() + QStringLiteral("Page"));
        auto* row = new QHBoxLayout(page);
        row->setContentsMargins(4, 0, 4, 0);
        row->setSpacing(0);
        for (TdxBar* bar : tab->Groups()) {
            // The tab's number goes into the group, because all groups stand in one list and are
            // told apart by it.
            auto* group = new GroupBox(bar, t, this, page);
            m_groups.append(group);
            for (LargeButton* button : group->buttons()) {
                m_buttons.append(button);
                // A minimised ribbon's groups go away again once a command ran.
                connect(button, &QAbstractButton::clicked, this, [this] {
                    // Put off until the click has been dealt with, as the button sits in the very
                    // area that is hidden and moved.
                    if (GroupsPoppedUp())
                        QTimer::singleShot(0, this, [this] { popUpGroups(false); });
                });
            }
            row->addWidget(group);
        }
        row->addStretch(1);
        m_pages->addWidget(page);
    }
    // Fresh pages need the same size rule that SetActiveTabIndex applies on a change of tab.
    for (int i = 0; i < m_pages->count(); ++i)
        m_pages->widget(i)->setSizePolicy(i == m_activeTab ? QSizePolicy::Preferred : QSizePolicy::Ignored,
                                          QSizePolicy::Preferred);
    if (m_activeTab >= 0)
        m_pages->setCurrentIndex(m_activeTab);
    m_tabRow->syncButtons();
    // The new buttons inherit the pages' palette; only their font needs setting.
    applyButtonFont();
}

// Null for an action that is in no group. A command placed in several groups gives the button of
// the first.
QToolButton* TdxRibbon::ButtonFor(const QAction* action) const
{
    for (QToolButton* b : m_buttons) {
        if (b->defaultAction() == action)
            return b;
    }
    return nullptr;
}

QAbstractButton* TdxRibbon::TabButton(int index) const
{
    return m_tabRow->button(index);
}

TdxRibbon::TGroupLevel TdxRibbon::GroupLevel(const TdxBar* bar) const
{
    for (const GroupBox* group : m_groups) {
        if (group->bar() == bar)
            return group->level();
    }
    // A group without widgets yet counts as large.
    return glLarge;
}

QToolButton* TdxRibbon::GroupDropDown(const TdxBar* bar) const
{
    for (const GroupBox* group : m_groups) {
        if (group->bar() == bar)
            return group->dropDown();
    }
    return nullptr;
}

// Sets fonts, wraps captions, measures and then fits, each step needing the one before. It runs
// for new groups and whenever the bar manager reports a change.
void TdxRibbon::applyButtonFont()
{
    const QFont font = m_barManager ? m_barManager->Font()->font() : this->font();
    const QFontMetrics fm(font);
    // Every large button is as high as a two-line caption needs, so the row lines up.
    for (GroupBox* group : std::as_const(m_groups)) {
        for (LargeButton* b : group->buttons()) {
            b->setFont(font);
            if (QAction* a = b->defaultAction())
                a->setIconText(wrapCaption(a->text(), fm));
            b->refreshSize();
            b->updateAccessibleTexts();
        }
        group->dropDown()->setFont(font);
        group->caption()->setFont(font);
        group->caption()->setFixedHeight(fm.lineSpacing());
        // Comes after the fonts of the buttons, the drop-down and the caption, all of which count
        // towards the widths.
        group->measure();
    }
    fitGroups();
}

void TdxRibbon::fitGroups()
{
    // Changing levels changes sizes, which can resize the viewport and lead back here; the flag
    // stops that second run.
    if (m_fitting || m_groups.isEmpty())
        return;
    m_fitting = true;
    // The page's margins on either side.
    const int room = m_scroll->viewport()->width() - 8;
    // All tabs are fitted, also the hidden ones, so that a change of tab needs no new fitting.
    for (int t = 0; t < m_tabs.size(); ++t) {
        QList<GroupBox*> groups;
        for (GroupBox* group : std::as_const(m_groups)) {
            if (group->tabIndex() == t)
                groups.append(group);
        }
        // Each run starts from large, so groups grow back when the window becomes wider.
        QList<TGroupLevel> levels(groups.size(), glLarge);
        int total = 0;
        for (const GroupBox* group : groups)
            total += group->widthAt(glLarge);
        // Step by step from the right: every group medium, then small, then folded.
        for (int level = glMedium; level <= glCollapsed && total > room; ++level) {
            // Stops as soon as the row fits. With room for 300 and three groups of 120 large and
            // 90 medium, the total goes from 360 to 330 to 300: the two on the right become
            // medium, the first stays large.
            for (qsizetype g = groups.size() - 1; g >= 0 && total > room; --g) {
                // One button alone is not made medium or small, but its group can still be folded.
                if (level != glCollapsed && groups.at(g)->buttons().size() < 2)
                    continue;
                // Swaps the width at the group's present level for the one at the new level, so
                // the total stays right without adding all up again.
                total += groups.at(g)->widthAt(TGroupLevel(level)) - groups.at(g)->widthAt(levels.at(g));
                levels[g] = TGroupLevel(level);
            }
        }
        for (qsizetype g = 0; g < groups.size(); ++g)
            groups.at(g)->setLevel(levels.at(g));
    }
    m_fitting = false;
}

// Letters for the tabs, and per tab for every command and every group's drop-down: a command's own
// tip, else the first letter of its caption that no other tip of the tab begins with and that
// begins no other tip, so typed letters always lead to one of them.
void TdxRibbon::assignKeyTips()
{
    m_keyTipOf.clear();
    // Tips clash when either begins the other: with S taken, SA could never be typed, as S would
    // already run.
    auto clashes = [](const QString& tip, const QStringList& taken) {
        return std::any_of(taken.begin(), taken.end(),
                           [&](const QString& t) { return t.startsWith(tip) || tip.startsWith(t); });
    };
    auto pick = [&](const QString& caption, const QStringList& taken) {
        QString letters;
        for (const QChar c : caption) {
            if (c.isLetterOrNumber())
                letters += c.toUpper();
        }
        // First try, any single letter of the caption in order: for "Start" with S taken this
        // gives T.
        for (const QChar c : std::as_const(letters)) {
            if (!clashes(QString(c), taken))
                return QString(c);
        }
        const QString first = letters.left(1);
        // Then the first letter with a later one: for "Sa" with SB and AB taken, S and A both
        // clash, but SA is free.
        for (const QChar c : letters.mid(1)) {
            if (!clashes(first + c, taken))
                return first + c;
        }
        for (int digit = 1; digit <= 9; ++digit) {
            if (!clashes(first + QString::number(digit), taken))
                return first + QString::number(digit);
        }
        return QString();
    };
    // Tabs are served first, and their letters are then closed to the commands of every tab.
    QStringList tabTips;
    for (TdxRibbonTab* tab : std::as_const(m_tabs)) {
        const QString tabTip = pick(tab->Caption(), tabTips);
        tabTips.append(tabTip);
        m_keyTipOf.insert(tab, tabTip);
    }
    for (TdxRibbonTab* tab : std::as_const(m_tabs)) {
        // The tabs' letters stay free: the active tab's commands show beside them.
        QStringList taken = tabTips;
        // Tips set on the commands are entered before any are picked, so a picked one gives way to
        // them wherever it stands.
        for (const TdxBar* bar : tab->Groups()) {
            for (QObject* item : bar->Items()) {
                if (auto* button = qobject_cast<TdxBarLargeButton*>(item); button && !button->KeyTip().isEmpty()) {
                    m_keyTipOf.insert(button, button->KeyTip().toUpper());
                    taken.append(button->KeyTip().toUpper());
                }
            }
        }
        for (const TdxBar* bar : tab->Groups()) {
            for (QObject* item : bar->Items()) {
                auto* action = qobject_cast<QAction*>(item);
                // Keeps a tip set by hand or given earlier in this run.
                if (!action || m_keyTipOf.contains(action))
                    continue;
                const QString tip = pick(action->text(), taken);
                taken.append(tip);
                m_keyTipOf.insert(action, tip);
            }
        }
        // Groups come last, so the commands have first choice of the letters. Each group gets one,
        // folded or not, since the level may change later.
        for (const TdxBar* bar : tab->Groups()) {
            const QString tip = pick(bar->Caption(), taken);
            taken.append(tip);
            m_keyTipOf.insert(bar, tip);
        }
    }
}

// The tips come first, because the buttons' tooltips show them.
void TdxRibbon::tabsChanged()
{
    assignKeyTips();
    m_tabRow->syncButtons();
    update();
}

// Empty when the target has no tip, for example a command added after the last assignment.
QString TdxRibbon::KeyTipFor(const QObject* target) const
{
    return m_keyTipOf.value(target);
}

TdxRibbon::TKeyTipLevel TdxRibbon::KeyTipLevel() const
{
    return m_keyTips->level();
}

void TdxRibbon::ShowKeyTips()
{
    m_keyTips->showTabs();
}

void TdxRibbon::HideKeyTips()
{
    m_keyTips->hide();
}

void TdxRibbon::SetMinimized(bool minimized)
{
    if (minimized == m_minimized)
        return;
    // Must run while the ribbon still counts as minimised. It brings the scroll area back into the
    // layout, so that the lines below find it in its usual place.
    popUpGroups(false);
    m_minimized = minimized;
    m_scroll->setVisible(!minimized);
    // Sets the height that belongs to the new state.
    applyFrame();
    for (QWidget* tab : m_tabRow->buttons())
        tab->update();
    Q_EMIT minimizedChanged(minimized);
}

bool TdxRibbon::GroupsPoppedUp() const
{
    // The scroll area's parent tells the state: it is the ribbon normally and the window while
    // popped up.
    return m_minimized && m_scroll->parentWidget() != this && m_scroll->isVisible();
}

// Moves the one scroll area between the ribbon and its window, so the same buttons serve both
// places. Showing works only on a minimised ribbon inside another window; hiding does nothing when
// the area is already at home.
void TdxRibbon::popUpGroups(bool shown)
{
    auto* column = static_cast<QVBoxLayout*>(layout());
    if (shown) {
        QWidget* w = window();
        if (!m_minimized || w == this)
            return;
        if (m_scroll->parentWidget() != w) {
            // Leaves the layout and the ribbon, since a child would be cut off at the minimised
            // ribbon's height.
            column->removeWidget(m_scroll);
            m_scroll->setParent(w);
        }
        // Over the window's top, right below the tabs, as wide as the ribbon, framed off the page.
        m_scroll->setFrameShape(QFrame::Box);
        const QPoint at = mapTo(w, QPoint(0, m_tabRow->geometry().bottom() + 1));
        m_scroll->setGeometry(QRect(at, QSize(width(), RibbonHeight - TitleBarHeight - TabRowHeight)));
        // Needed because setParent hides a widget.
        m_scroll->show();
        m_scroll->raise();
        // The width may have changed since the groups were last seen, so they are fitted to the
        // room they have now.
        fitGroups();
        updateScrollArrows();
    } else if (m_scroll->parentWidget() != this) {
        m_scroll->hide();
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setParent(this);
        // Place 2 is below the title bar and the tab row, where the constructor put it.
        column->insertWidget(2, m_scroll, 1);
        m_scroll->setVisible(!m_minimized);
    }
    for (QWidget* tab : m_tabRow->buttons())
        tab->update();
}

// The order in which the keyboard walks the ribbon. The tabs always come first, so an index below
// their number means a tab, which keyboardKey relies on. Buttons that cannot be seen are left out.
QList<QWidget*> TdxRibbon::focusChain() const
{
    QList<QWidget*> chain;
    for (QWidget* tab : m_tabRow->buttons())
        chain.append(tab);
    if (m_minimized && !GroupsPoppedUp())
        return chain;
    for (GroupBox* group : m_groups) {
        if (group->tabIndex() != m_activeTab)
            continue;
        if (group->level() == glCollapsed) {
            chain.append(group->dropDown());
            continue;
        }
        for (LargeButton* button : group->buttons())
            chain.append(button);
    }
    return chain;
}

void TdxRibbon::setKeyboardMode(bool on)
{
    m_keyboardMode = on;
    // Tab focus only, and only now: a click on the ribbon never takes the keyboard from the page.
    const Qt::FocusPolicy policy = on ? Qt::TabFocus : Qt::NoFocus;
    for (QWidget* tab : m_tabRow->buttons())
        tab->setFocusPolicy(policy);
    for (GroupBox* group : std::as_const(m_groups)) {
        group->dropDown()->setFocusPolicy(policy);
        for (LargeButton* button : group->buttons())
            button->setFocusPolicy(policy);
    }
}

void TdxRibbon::FocusRibbon()
{
    QWidget* before = QApplication::focusWidget();
    const QList<QWidget*> chain = focusChain();
    if (chain.isEmpty())
        return;
    // Remembered only when it lies outside the ribbon, so calling this twice does not make Esc
    // lead back to a ribbon button.
    if (!chain.contains(before))
        m_focusBefore = before;
    setKeyboardMode(true);
    // The index is -1 while no tab is active; the first tab is taken then.
    QWidget* tab = m_tabRow->button(std::max(0, m_activeTab));
    tab->setFocus(Qt::TabFocusReason);
}

bool TdxRibbon::HasKeyboardFocus() const
{
    return m_keyboardMode && focusChain().contains(QApplication::focusWidget());
}

// Handles a key for a button that has the focus in keyboard mode. True means the key is used up;
// for any other widget or an unknown key it returns false and the key goes its normal way.
bool TdxRibbon::keyboardKey(QWidget* target, QKeyEvent* key)
{
    if (!m_keyboardMode)
        return false;
    const QList<QWidget*> chain = focusChain();
    const qsizetype at = chain.indexOf(target);
    if (at < 0)
        return false;
    const qsizetype tabs = m_tabRow->buttons().size();
    const bool onTab = at < tabs;
    auto focusAt = [&](qsizetype index) {
        // Asked anew, because popping up the groups just before adds their buttons to the chain.
        const QList<QWidget*> now = focusChain();
        if (now.isEmpty())
            return;
        // Wraps round at both ends: with five entries -1 becomes 4 and 5 becomes 0. The second
        // addition is needed because the remainder of a negative number is negative.
        index = (index % now.size() + now.size()) % now.size();
        now.at(index)->setFocus(Qt::TabFocusReason);
    };
    auto press = [&] {
        if (onTab) {
            SetActiveTabIndex(static_cast<int>(at));
            if (m_minimized)
                popUpGroups(true);
            return;
        }
        auto* button = static_cast<QToolButton*>(target);
        if (button->menu()) {
            button->menu()->popup(button->mapToGlobal(QPoint(0, button->height())));
            // Marks the first entry, so that the arrow keys and Enter work in the menu at once.
            if (!button->menu()->actions().isEmpty())
                button->menu()->setActiveAction(button->menu()->actions().constFirst());
            return;
        }
        button->click();
    };
    const bool shift = key->modifiers().testFlag(Qt::ShiftModifier);
    switch (key->key()) {
    case Qt::Key_Tab:
        // Some systems report Shift+Tab as Tab with Shift held, others as Backtab; both go one
        // back.
        focusAt(shift ? at - 1 : at + 1);
        return true;
    case Qt::Key_Backtab:
        focusAt(at - 1);
        return true;
    case Qt::Key_Right:
    case Qt::Key_Left: {
        const qsizetype step = key->key() == Qt::Key_Right ? 1 : -1;
        if (onTab) {
            // Along the tabs, each tab chosen as the focus reaches it.
            const qsizetype next = ((at + step) % tabs + tabs) % tabs;
            SetActiveTabIndex(static_cast<int>(next));
            focusAt(next);
        } else {
            // Along the buttons, not back into the tabs.
            qsizetype next = at + step;
            // Wraps among the buttons alone: with three tabs and seven entries, Left from 3 goes
            // to 6 and Right from 6 to 3.
            if (next < tabs)
                next = chain.size() - 1;
            else if (next >= chain.size())
                next = tabs;
            focusAt(next);
        }
        return true;
    }
    case Qt::Key_Down:
        if (onTab) {
            // Must come before the check below, since a minimised ribbon has only tabs in its
            // chain until the groups show.
            if (m_minimized)
                popUpGroups(true);
            if (focusChain().size() > tabs)
                focusAt(tabs);
        } else if (at + 1 < chain.size()) {
            focusAt(at + 1);
        }
        return true;
    case Qt::Key_Up:
        // Goes one button back, and from the first button up to the active tab.
        if (!onTab)
            focusAt(at - 1 >= tabs ? at - 1 : std::max(0, m_activeTab));
        return true;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A held key runs the command once; its repeats are used up without effect.
        if (!key->isAutoRepeat())
            press();
        return true;
    case Qt::Key_Escape: {
        popUpGroups(false);
        // The remembered widget may have been deleted meanwhile, in which case the window takes
        // the focus.
        QWidget* back = m_focusBefore ? m_focusBefore.data() : window();
        // Switched off before the focus moves, so the focus-change handler has nothing left to do.
        setKeyboardMode(false);
        back->setFocus(Qt::OtherFocusReason);
        return true;
    }
    default:
        return false;
    }
}

void TdxRibbon::SetTitleBarWidget(QWidget* widget)
{
    // The title bar takes ownership; a widget set earlier is deleted.
    m_titleBar->setWidget(widget);
}

QWidget* TdxRibbon::TitleBarWidget() const
{
    return m_titleBar->widget();
}

QRect TdxRibbon::TitleCaptionRect() const
{
    return m_titleBar->captionRect();
}

QColor TdxRibbon::accentColor() const
{
    // Under the skin the title bar and tab row take the palette's accent (its selection colour).
    if (m_colorSchemeName == u"UserSkin")
        return QApplication::palette().color(QPalette::Highlight);
    return QColor(0x7B, 0x2F, 0x86);
}

QColor TdxRibbon::titleTextColor() const
{
    if (m_colorSchemeName == u"UserSkin")
        return QApplication::palette().color(QPalette::HighlightedText);
    return QColor(Qt::white);
}

QColor TdxRibbon::activeTabTextColor() const
{
    // The active tab sits on the panel colour: the accent reads there only when it stands out enough.
    const QColor accent = accentColor();
    const QColor panel = panelColor();
    // Lightness runs from 0 to 255. An accent of 90 on a panel of 240 differs by 150 and is used;
    // on a panel of 160 it differs by 70, and the panel's text colour is taken instead.
    return std::abs(accent.lightness() - panel.lightness()) >= 90 ? accent : panelTextColor();
}

QColor TdxRibbon::panelColor() const
{
    if (m_colorSchemeName == u"UserSkin")
        return QApplication::palette().color(QPalette::Window);
    return QColor(0xF6, 0xF4, 0xF7);
}

QColor TdxRibbon::panelTextColor() const
{
    if (m_colorSchemeName == u"UserSkin")
        return QApplication::palette().color(QPalette::WindowText);
    return QColor(0x26, 0x26, 0x26);
}

void TdxRibbon::applyScheme()
{
    // Starts from the pages' palette so that the other roles stay. The groups inherit it, which is
    // why new ones need no colours of their own.
    QPalette p = m_pages->palette();
    p.setColor(QPalette::Window, panelColor());
    p.setColor(QPalette::WindowText, panelTextColor());
    p.setColor(QPalette::ButtonText, panelTextColor());
    p.setColor(QPalette::Button, panelColor());
    QColor hover = accentColor();
    hover.setAlpha(60);
    p.setColor(QPalette::Highlight, hover);
    m_pages->setPalette(p);
    // The widget's colours are worked out from the scheme once, so they must be renewed here.
    m_titleBar->styleWidget();
    m_titleBar->update();
    m_tabRow->update();
    update();
}

void TdxRibbon::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A loaded skin arrives as a new application palette, which "UserSkin" follows.
    if (event->type() == QEvent::PaletteChange && m_colorSchemeName == u"UserSkin")
        applyScheme();
    if (event->type() == QEvent::ParentChange) {
        // The old window is let go first, or its resizes and title changes would still be taken
        // for those of the present one.
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = window();
        m_watchedWindow->installEventFilter(this);
        applyFrame();
    }
}

void TdxRibbon::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), panelColor());
    // A thin line closes the ribbon off against the client area.
    QColor line = panelTextColor();
    line.setAlpha(40);
    p.setPen(line);
    // On a minimised ribbon this line is the one extra pixel that applyFrame adds below the tabs.
    p.drawLine(0, height() - 1, width(), height() - 1);
}

void TdxRibbon::scrollGroups(int delta)
{
    QScrollBar* bar = m_scroll->horizontalScrollBar();
    // The scroll bar keeps the value within its range, so scrolling past either end simply stops
    // there.
    bar->setValue(bar->value() + delta);
}

void TdxRibbon::updateScrollArrows()
{
    // Places the arrows over the ends of the row and shows each only where something is hidden:
    // with a range of 0 to 200, only the right one at 0, both at 100. When all fits, the range is
    // empty and neither shows.
    const QScrollBar* bar = m_scroll->horizontalScrollBar();
    const int h = m_scroll->height();
    m_scrollLeft->setGeometry(0, 0, m_scrollLeft->width(), h);
    m_scrollRight->setGeometry(m_scroll->width() - m_scrollRight->width(), 0, m_scrollRight->width(), h);
    m_scrollLeft->setVisible(bar->value() > bar->minimum());
    m_scrollRight->setVisible(bar->value() < bar->maximum());
    m_scrollLeft->raise();
    m_scrollRight->raise();
}

// Two edges together mean a corner. In a window 800 wide, x from 0 to 4 is the left edge and from
// 795 to 799 the right. A window with a system frame, or one filling the screen, has none here.
Qt::Edges TdxRibbon::edgesAt(const QPoint& globalPos) const
{
    QWidget* w = m_watchedWindow;
    if (!w || !m_nonClientDrawing || w->isMaximized() || w->isFullScreen()
        || !w->windowFlags().testFlag(Qt::FramelessWindowHint))
        return {};
    const QPoint pos = w->mapFromGlobal(globalPos);
    Qt::Edges edges;
    if (pos.x() < EdgeWidth)
        edges |= Qt::LeftEdge;
    if (pos.x() >= w->width() - EdgeWidth)
        edges |= Qt::RightEdge;
    if (pos.y() < EdgeWidth)
        edges |= Qt::TopEdge;
    if (pos.y() >= w->height() - EdgeWidth)
        edges |= Qt::BottomEdge;
    return edges;
}

// Sees the events of the whole application, so each part checks whom the event is for. The order
// matters: key tips come first, then keyboard mode, then the popped-up groups, and last the
// resizing at the window's edge. True is returned only where the event is used up.
bool TdxRibbon::eventFilter(QObject* watched, QEvent* event)
{
    if (m_keyTips->filter(watched, event))
        return true;
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()
        && keyboardKey(static_cast<QWidget*>(watched), static_cast<QKeyEvent*>(event)))
        return true;
    if (GroupsPoppedUp() && watched->isWidgetType()) {
        // The groups over the window go away with a click elsewhere, Esc, or a change of the window.
        auto* widget = static_cast<QWidget*>(watched);
        // The tab row is left out because a press on a tab decides by itself whether the groups
        // show or hide. Menus are windows of their own, so clicks in them do not count either.
        const bool outside = widget != m_scroll && !m_scroll->isAncestorOf(widget) && widget != m_tabRow
                             && !m_tabRow->isAncestorOf(widget) && widget->window() == window();
        if ((event->type() == QEvent::MouseButtonPress && outside)
            || (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape
                && m_keyTips->level() == ktNone)
            || (watched == m_watchedWindow && (event->type() == QEvent::Resize || event->type() == QEvent::WindowDeactivate)))
            popUpGroups(false);
    }
    if (watched == m_scroll->viewport()) {
        if (event->type() == QEvent::Resize) {
            // Fitting comes first, since it changes which arrows are needed.
            fitGroups();
            updateScrollArrows();
        }
        if (event->type() == QEvent::Wheel) {
            // The wheel moves a row that does not fit sideways.
            const QPoint delta = static_cast<QWheelEvent*>(event)->angleDelta();
            // One notch of a common wheel is 120, so turning it up scrolls 60 to the left, as far
            // as one click on an arrow.
            scrollGroups(-(delta.y() != 0 ? delta.y() : delta.x()) / 2);
            return true;
        }
    }
    if (watched == m_watchedWindow && event->type() == QEvent::WindowTitleChange) {
        // A longer caption may push the widget aside.
        m_titleBar->placeWidget();
        m_titleBar->update();
    }
    if (watched == m_watchedWindow && event->type() == QEvent::WindowStateChange) {
        // The maximise button's hint names the opposite of the present state.
        m_titleBar->updateHints();
        if (m_watchedWindow->isMaximized())
            m_watchedWindow->unsetCursor();
    }
    if (event->type() != QEvent::MouseMove && event->type() != QEvent::MouseButtonPress)
        return QWidget::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    // Other windows, such as dialogs and menus, are left alone.
    if (!widget || !m_watchedWindow || widget->window() != m_watchedWindow)
        return QWidget::eventFilter(watched, event);
    auto* mouse = static_cast<QMouseEvent*>(event);
    const Qt::Edges edges = edgesAt(mouse->globalPosition().toPoint());
    // Only while no button is held, so a drag that passes the edge keeps its cursor.
    if (event->type() == QEvent::MouseMove && mouse->buttons() == Qt::NoButton) {
        if (edges) {
            Qt::CursorShape shape = Qt::SizeAllCursor;
            if (edges == Qt::LeftEdge || edges == Qt::RightEdge)
                shape = Qt::SizeHorCursor;
            else if (edges == Qt::TopEdge || edges == Qt::BottomEdge)
                shape = Qt::SizeVerCursor;
            else if (edges == (Qt::TopEdge | Qt::LeftEdge) || edges == (Qt::BottomEdge | Qt::RightEdge))
                shape = Qt::SizeFDiagCursor;
            else
                shape = Qt::SizeBDiagCursor;
            m_watchedWindow->setCursor(shape);
            // Remembers that the cursor is the ribbon's doing, so that only then is it removed
            // when the mouse leaves the edge.
            m_resizeCursorSet = true;
        } else if (m_resizeCursorSet) {
            m_watchedWindow->unsetCursor();
            m_resizeCursorSet = false;
        }
    } else if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton && edges) {
        if (QWindow* handle = m_watchedWindow->windowHandle()) {
            // The window system does the resizing from here on. The press is used up, or a button
            // lying at the edge would be pressed as well.
            handle->startSystemResize(edges);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
