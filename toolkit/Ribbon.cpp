// Ribbon
#include "toolkit/Ribbon.h"

#include "toolkit/ImageList.h"
#include "toolkit/TextLookup.h"

#include <QAbstractButton>
#include <QActionGroup>
#include <QApplication>
#include <QBoxLayout>
#include <QFrame>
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

void TdxBarLargeButton::SetCaption(const QString& caption)
{
    setText(caption);
    setIconText(caption);
}

void TdxBarLargeButton::SetLargeImageIndex(int index)
{
    m_largeImageIndex = index;
    if (auto* manager = qobject_cast<TdxBarManager*>(parent()))
        manager->applyImage(this);
    Q_EMIT imageChanged();
}

void TdxBarLargeButton::SetBadge(const QString& badge)
{
    if (badge == m_badge)
        return;
    m_badge = badge;
    Q_EMIT badgeChanged();
}

void TdxBarLargeButton::SetGroupIndex(int index, bool allowAllUp)
{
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
    connect(m_font, &TFont::changed, this, &TdxBarManager::changed);
}

void TdxBarManager::SetLargeImageList(TcxImageList* images)
{
    m_largeImages = images;
    for (auto* button : findChildren<TdxBarLargeButton*>(Qt::FindDirectChildrenOnly))
        applyImage(button);
}

void TdxBarManager::applyImage(TdxBarLargeButton* button)
{
    if (m_largeImages)
        button->setIcon(m_largeImages->icon(button->LargeImageIndex()));
}

TdxBarLargeButton* TdxBarManager::AddLargeButton(const QString& name, const QString& caption,
                                                 const QString& hint, int largeImageIndex)
{
    auto* button = new TdxBarLargeButton(this, name);
    button->SetCaption(caption);
    button->SetHint(hint);
    button->SetLargeImageIndex(largeImageIndex);
    return button;
}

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
    for (QActionGroup* g : m_groups)
        g->removeAction(button);
    if (button->m_groupIndex == 0)
        return;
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
    m_ribbon->update();
}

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
        connect(m_min, &QAbstractButton::clicked, this, [this] { window()->showMinimized(); });
        connect(m_max, &QAbstractButton::clicked, this, [this] { toggleMaximized(); });
        connect(m_close, &QAbstractButton::clicked, this, [this] { window()->close(); });
        updateHints();
    }

    void toggleMaximized()
    {
        QWidget* w = window();
        if (w->isMaximized())
            w->showNormal();
        else
            w->showMaximized();
    }

    void updateHints()
    {
        m_min->setToolTip(cxGetResourceString(u"dxSBAR_RIBBONFORM_MINIMIZE", u"Minimize"));
        m_max->setToolTip(window()->isMaximized()
                              ? cxGetResourceString(u"dxSBAR_RIBBONFORM_RESTOREDOWN", u"Restore Down")
                              : cxGetResourceString(u"dxSBAR_RIBBONFORM_MAXIMIZE", u"Maximize"));
        m_close->setToolTip(cxGetResourceString(u"dxSBAR_RIBBONFORM_CLOSE", u"Close"));
        m_max->update();
    }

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
        constexpr int buttons = 3 * 46;
        constexpr int gap = 10;
        if (!m_widget || m_widget->isHidden()) {
            // Centred on the whole bar, as the pack draws it, unless the buttons are in the way.
            return rect().adjusted(buttons, 0, -buttons, 0);
        }
        const int titleWidth = QFontMetrics(m_ribbon->Font()->font()).horizontalAdvance(window()->windowTitle());
        const int right = width() - buttons - gap; // the widget ends here at the latest
        int w = TdxRibbon::TitleWidgetWidth;
        int x = std::max((width() - w) / 2, gap + titleWidth + gap);
        if (x + w > right)
            w = right - x;
        if (w < TdxRibbon::TitleWidgetMinWidth) {
            w = TdxRibbon::TitleWidgetMinWidth;
            x = std::max(gap, right - w);
        }
        const int h = std::min(height() - 4, 22);
        if (widgetRect)
            *widgetRect = QRect(x, (height() - h) / 2, w, h);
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
        if (watched == m_widget && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
            styleWidget();
        return QWidget::eventFilter(watched, event);
    }

    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        placeWidget();
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), m_ribbon->accentColor());
        p.setPen(m_ribbon->titleTextColor());
        p.setFont(m_ribbon->Font()->font());
        const QRect textRect = captionRect();
        const Qt::Alignment align = m_widget && !m_widget->isHidden() ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignCenter;
        p.drawText(textRect, align,
                   p.fontMetrics().elidedText(window()->windowTitle(), Qt::ElideRight, textRect.width()));
    }

    // The window manager takes over once the mouse moves with the button down; starting the move on
    // the press itself would let it swallow the second click of a double-click.
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton) {
            m_pressPos = event->position().toPoint();
            m_pressed = true;
            event->accept();
            return;
        }
        QWidget::mousePressEvent(event);
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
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
            const int w = fm.horizontalAdvance(m_ribbon->Tab(i)->Caption()) + 24;
            rects.append(QRect(x, 0, w, height()));
            x += w + 2;
        }
        return rects;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), m_ribbon->accentColor());
        p.setFont(m_ribbon->Font()->font());
        const QList<QRect> rects = tabRects();
        for (int i = 0; i < rects.size(); ++i) {
            const QRect r = rects.at(i);
            const bool active = i == m_ribbon->ActiveTabIndex();
            if (active) {
                QPainterPath path;
                path.addRoundedRect(QRectF(r).adjusted(0, 1, 0, 4), 3, 3);
                p.fillPath(path, m_ribbon->panelColor());
                p.setPen(m_ribbon->activeTabTextColor());
            } else {
                if (i == m_hover) {
                    QColor h = m_ribbon->titleTextColor();
                    h.setAlpha(40);
                    p.fillRect(r.adjusted(0, 2, 0, 0), h);
                }
                p.setPen(m_ribbon->titleTextColor());
            }
            p.drawText(r, Qt::AlignCenter, m_ribbon->Tab(i)->Caption());
        }
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        const QList<QRect> rects = tabRects();
        for (int i = 0; i < rects.size(); ++i) {
            if (rects.at(i).contains(event->position().toPoint())) {
                m_ribbon->SetActiveTabIndex(i);
                return;
            }
        }
        QWidget::mousePressEvent(event);
    }

    // Double-clicking a tab does not collapse the ribbon.
    void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        int hover = -1;
        const QList<QRect> rects = tabRects();
        for (int i = 0; i < rects.size(); ++i) {
            if (rects.at(i).contains(event->position().toPoint()))
                hover = i;
        }
        if (hover != m_hover) {
            m_hover = hover;
            update();
        }
    }

    void leaveEvent(QEvent*) override
    {
        m_hover = -1;
        update();
    }

private:
    TdxRibbon* m_ribbon;
    int m_hover = -1;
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
        const qreal d = m_right ? 2.5 : -2.5;
        p.drawLine(QPointF(c.x() - d, c.y() - 5), QPointF(c.x() + d, c.y()));
        p.drawLine(QPointF(c.x() + d, c.y()), QPointF(c.x() - d, c.y() + 5));
    }

private:
    bool m_right;
    TdxRibbon* m_ribbon;
};

// A large button: the 32 × 32 icon at the top, the caption in up to two lines right below it, a
// tinted face when hovered, pressed or down.
class LargeButton : public QToolButton
{
public:
    LargeButton(TdxRibbon* ribbon, QWidget* parent) : QToolButton(parent), m_ribbon(ribbon)
    {
        setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        setIconSize(QSize(32, 32));
        setAutoRaise(true);
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_Hover);
    }

    QSize sizeHint() const override
    {
        const QFontMetrics fm(font());
        int textWidth = 0;
        for (const QString& line : text().split(u'\n'))
            textWidth = std::max(textWidth, fm.horizontalAdvance(line));
        return QSize(std::max(32, textWidth) + 10, 2 + 32 + 2 + 2 * fm.lineSpacing() + 1);
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor accent = m_ribbon->accentColor();
        const QRectF face = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        if (isChecked() || isDown() || underMouse()) {
            QColor fill = accent;
            fill.setAlpha(isDown() ? 90 : isChecked() ? 60 : 28);
            QColor border = accent;
            border.setAlpha(isChecked() ? 170 : 90);
            p.setPen(border);
            p.setBrush(fill);
            p.drawRoundedRect(face, 3, 3);
        }
        const qreal dpr = devicePixelRatioF();
        const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
        const QPixmap pm = icon().pixmap(QSize(32, 32), dpr, mode);
        p.drawPixmap(QRect((width() - 32) / 2, 2, 32, 32), pm);
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        p.setFont(font());
        const QRect textRect(0, 2 + 32 + 2, width(), height() - 36);
        p.drawText(textRect, Qt::AlignHCenter | Qt::AlignTop, text());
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
        const int h = fm.height() + 1;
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
};

// The thin line between the buttons of one group.
class SeparatorLine : public QWidget
{
public:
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

// A captioned group: its buttons in a row above the caption, a thin line at its right edge.
class GroupBox : public QWidget
{
public:
    GroupBox(TdxRibbon* ribbon, QWidget* parent) : QWidget(parent), m_ribbon(ribbon) {}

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
    TdxRibbon* m_ribbon;
};

} // namespace Vexlo::Toolkit::RibbonParts

using namespace Vexlo::Toolkit::RibbonParts;

namespace {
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
            if (best < 0 || std::abs(i - caption.size() / 2) < std::abs(best - caption.size() / 2))
                best = i;
        }
    }
    if (best < 0)
        return caption;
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
    m_scroll->viewport()->installEventFilter(this);
    m_pages->setAutoFillBackground(true);
    m_scrollLeft = new ScrollArrow(false, this, m_scroll);
    m_scrollRight = new ScrollArrow(true, this, m_scroll);
    m_scrollLeft->setObjectName(QStringLiteral("dxRibbonScrollLeft"));
    m_scrollRight->setObjectName(QStringLiteral("dxRibbonScrollRight"));
    connect(m_scrollLeft, &QAbstractButton::clicked, this, [this] { scrollGroups(-60); });
    connect(m_scrollRight, &QAbstractButton::clicked, this, [this] { scrollGroups(60); });
    connect(m_scroll->horizontalScrollBar(), &QScrollBar::rangeChanged, this, &TdxRibbon::updateScrollArrows);
    connect(m_scroll->horizontalScrollBar(), &QScrollBar::valueChanged, this, &TdxRibbon::updateScrollArrows);
    setFixedHeight(RibbonHeight);
    connect(m_font, &TFont::changed, this, [this] {
        m_titleBar->placeWidget();
        m_titleBar->update();
        m_tabRow->update();
    });
    applyScheme();
    if (parent)
        parent->window()->installEventFilter(this);
    m_watchedWindow = parent ? parent->window() : nullptr;
    qApp->installEventFilter(this);
    applyFrame();
}

TdxRibbon::~TdxRibbon()
{
    qApp->removeEventFilter(this);
}

void TdxRibbon::SetColorSchemeName(const QString& name)
{
    if (name == m_colorSchemeName)
        return;
    m_colorSchemeName = name;
    applyScheme();
}

void TdxRibbon::SetSupportNonClientDrawing(bool value)
{
    m_nonClientDrawing = value;
    applyFrame();
}

void TdxRibbon::applyFrame()
{
    m_titleBar->setVisible(m_nonClientDrawing);
    setFixedHeight(m_nonClientDrawing ? RibbonHeight : RibbonHeight - TitleBarHeight);
    QWidget* w = window();
    if (w == this || !w->inherits("TdxRibbonForm"))
        return;
    const bool frameless = w->windowFlags().testFlag(Qt::FramelessWindowHint);
    if (frameless == m_nonClientDrawing)
        return;
    const bool visible = w->isVisible();
    w->setWindowFlag(Qt::FramelessWindowHint, m_nonClientDrawing);
    if (visible)
        w->show();
}

void TdxRibbon::SetBarManager(TdxBarManager* manager)
{
    if (m_barManager)
        disconnect(m_barManager, nullptr, this, nullptr);
    m_barManager = manager;
    if (manager)
        connect(manager, &TdxBarManager::changed, this, &TdxRibbon::applyButtonFont);
}

TdxRibbonTab* TdxRibbon::AddTab(const QString& name, const QString& caption)
{
    auto* tab = new TdxRibbonTab(this, name, caption);
    m_tabs.append(tab);
    if (m_activeTab < 0)
        m_activeTab = 0;
    m_tabRow->update();
    return tab;
}

void TdxRibbon::SetActiveTab(TdxRibbonTab* tab)
{
    SetActiveTabIndex(static_cast<int>(m_tabs.indexOf(tab)));
}

void TdxRibbon::SetActiveTabIndex(int index)
{
    if (index < 0 || index >= m_tabs.size() || index == m_activeTab)
        return;
    m_activeTab = index;
    if (index < m_pages->count()) {
        for (int i = 0; i < m_pages->count(); ++i) {
            // Hidden pages take no width, so the scroll range is the shown page's.
            m_pages->widget(i)->setSizePolicy(i == index ? QSizePolicy::Preferred : QSizePolicy::Ignored,
                                              QSizePolicy::Preferred);
        }
        m_pages->setCurrentIndex(index);
        m_scroll->horizontalScrollBar()->setValue(0);
    }
    m_tabRow->update();
    Q_EMIT activeTabChanged(index);
}

QWidget* TdxRibbon::buildGroup(TdxBar* bar, QWidget* page)
{
    auto* box = new GroupBox(this, page);
    box->setObjectName(bar->objectName() + QStringLiteral("Group"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(4, 1, 5, 1);
    column->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setSpacing(1);
    column->addLayout(row, 1);
    for (QObject* item : bar->Items()) {
        if (auto* action = qobject_cast<QAction*>(item)) {
            auto* button = new LargeButton(this, box);
            button->setDefaultAction(action);
            if (auto* large = qobject_cast<TdxBarLargeButton*>(action))
                connect(large, &TdxBarLargeButton::badgeChanged, button, qOverload<>(&QWidget::update));
            m_buttons.append(button);
            row->addWidget(button, 0, Qt::AlignTop);
        } else {
            row->addWidget(new SeparatorLine(this, box));
        }
    }
    auto* caption = new QLabel(bar->Caption(), box);
    caption->setObjectName(bar->objectName() + QStringLiteral("Caption"));
    caption->setAlignment(Qt::AlignCenter);
    column->addWidget(caption);
    return box;
}

void TdxRibbon::RebuildGroups()
{
    while (m_pages->count() > 0) {
        QWidget* page = m_pages->widget(0);
        m_pages->removeWidget(page);
        delete page;
    }
    m_buttons.clear();
    for (TdxRibbonTab* tab : m_tabs) {
        auto* page = new QWidget(m_pages);
        page->setObjectName(tab->objectName() + QStringLiteral("Page"));
        auto* row = new QHBoxLayout(page);
        row->setContentsMargins(4, 0, 4, 0);
        row->setSpacing(0);
        for (TdxBar* bar : tab->Groups())
            row->addWidget(buildGroup(bar, page));
        row->addStretch(1);
        m_pages->addWidget(page);
    }
    for (int i = 0; i < m_pages->count(); ++i)
        m_pages->widget(i)->setSizePolicy(i == m_activeTab ? QSizePolicy::Preferred : QSizePolicy::Ignored,
                                          QSizePolicy::Preferred);
    if (m_activeTab >= 0)
        m_pages->setCurrentIndex(m_activeTab);
    // The new buttons inherit the pages' palette; only their font needs setting.
    applyButtonFont();
}

QToolButton* TdxRibbon::ButtonFor(const QAction* action) const
{
    for (QToolButton* b : m_buttons) {
        if (b->defaultAction() == action)
            return b;
    }
    return nullptr;
}

void TdxRibbon::applyButtonFont()
{
    const QFont font = m_barManager ? m_barManager->Font()->font() : this->font();
    const QFontMetrics fm(font);
    // Every button is as high as a two-line caption needs, so the row lines up.
    for (QToolButton* b : m_buttons) {
        b->setFont(font);
        if (QAction* a = b->defaultAction())
            a->setIconText(wrapCaption(a->text(), fm));
        b->setFixedSize(std::max(44, b->sizeHint().width()), b->sizeHint().height());
    }
    for (QLabel* caption : m_pages->findChildren<QLabel*>()) {
        caption->setFont(font);
        caption->setFixedHeight(fm.lineSpacing());
    }
}

void TdxRibbon::SetTitleBarWidget(QWidget* widget)
{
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
    QPalette p = m_pages->palette();
    p.setColor(QPalette::Window, panelColor());
    p.setColor(QPalette::WindowText, panelTextColor());
    p.setColor(QPalette::ButtonText, panelTextColor());
    p.setColor(QPalette::Button, panelColor());
    QColor hover = accentColor();
    hover.setAlpha(60);
    p.setColor(QPalette::Highlight, hover);
    m_pages->setPalette(p);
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
    p.drawLine(0, height() - 1, width(), height() - 1);
}

void TdxRibbon::scrollGroups(int delta)
{
    QScrollBar* bar = m_scroll->horizontalScrollBar();
    bar->setValue(bar->value() + delta);
}

void TdxRibbon::updateScrollArrows()
{
    const QScrollBar* bar = m_scroll->horizontalScrollBar();
    const int h = m_scroll->height();
    m_scrollLeft->setGeometry(0, 0, m_scrollLeft->width(), h);
    m_scrollRight->setGeometry(m_scroll->width() - m_scrollRight->width(), 0, m_scrollRight->width(), h);
    m_scrollLeft->setVisible(bar->value() > bar->minimum());
    m_scrollRight->setVisible(bar->value() < bar->maximum());
    m_scrollLeft->raise();
    m_scrollRight->raise();
}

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

bool TdxRibbon::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_scroll->viewport()) {
        if (event->type() == QEvent::Resize)
            updateScrollArrows();
        if (event->type() == QEvent::Wheel) {
            // The wheel moves a row that does not fit sideways.
            const QPoint delta = static_cast<QWheelEvent*>(event)->angleDelta();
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
        m_titleBar->updateHints();
        if (m_watchedWindow->isMaximized())
            m_watchedWindow->unsetCursor();
    }
    if (event->type() != QEvent::MouseMove && event->type() != QEvent::MouseButtonPress)
        return QWidget::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !m_watchedWindow || widget->window() != m_watchedWindow)
        return QWidget::eventFilter(watched, event);
    auto* mouse = static_cast<QMouseEvent*>(event);
    const Qt::Edges edges = edgesAt(mouse->globalPosition().toPoint());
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
            m_resizeCursorSet = true;
        } else if (m_resizeCursorSet) {
            m_watchedWindow->unsetCursor();
            m_resizeCursorSet = false;
        }
    } else if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton && edges) {
        if (QWindow* handle = m_watchedWindow->windowHandle()) {
            handle->startSystemResize(edges);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
