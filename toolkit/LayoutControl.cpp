// LayoutControl
#include "toolkit/LayoutControl.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariant>

#include <algorithm>

namespace {

// Frame and padding of a framed group: caption band on top, padding inside the line.
constexpr int FramePadding = 8;
constexpr int FrameCaptionGap = 6;

TFont* fontProperty(const QObject* lookAndFeel, const char* name)
{
    if (!lookAndFeel)
        return nullptr;
    const QVariant v = lookAndFeel->property(name);
    return v.isValid() ? v.value<TFont*>() : nullptr;
}

} // namespace

// ---------------------------------------------------------------------------------------------

TdxCustomLayoutItem::TdxCustomLayoutItem(TdxLayoutGroup* parentGroup, const QString& name)
    : QWidget(parentGroup), m_parentGroup(parentGroup), m_offsets(new TdxLayoutOffsets(this)),
      m_captionOptions(new TdxLayoutCaptionOptions(this))
{
    setObjectName(name);
    connect(m_offsets, &TdxLayoutOffsets::changed, this, [this] {
        setContentsMargins(m_offsets->Left(), m_offsets->Top(), m_offsets->Right(), m_offsets->Bottom());
        notifyParent();
    });
    connect(m_captionOptions, &TdxLayoutCaptionOptions::changed, this, [this] {
        refresh();
        notifyParent();
    });
    if (m_parentGroup)
        m_parentGroup->addItem(this);
}

TdxCustomLayoutItem::~TdxCustomLayoutItem()
{
    if (m_parentGroup)
        m_parentGroup->removeItem(this);
}

TdxLayoutControl* TdxCustomLayoutItem::Container() const
{
    const TdxCustomLayoutItem* item = this;
    while (item->m_parentGroup)
        item = item->m_parentGroup;
    const auto* root = qobject_cast<const TdxLayoutGroup*>(item);
    return root ? root->m_control : nullptr;
}

int TdxCustomLayoutItem::Index() const
{
    return m_parentGroup ? static_cast<int>(m_parentGroup->m_items.indexOf(const_cast<TdxCustomLayoutItem*>(this))) : -1;
}

void TdxCustomLayoutItem::SetIndex(int index)
{
    if (!m_parentGroup)
        return;
    auto& items = m_parentGroup->m_items;
    items.removeAll(this);
    items.insert(std::clamp(index, 0, static_cast<int>(items.size())), this);
    m_parentGroup->rebuild();
}

void TdxCustomLayoutItem::SetCaption(const QString& caption)
{
    m_caption = caption;
    refresh();
    notifyParent();
}

void TdxCustomLayoutItem::SetAlignHorz(TdxLayoutAlignHorz align)
{
    m_alignHorz = align;
    notifyParent();
}

void TdxCustomLayoutItem::SetAlignVert(TdxLayoutAlignVert align)
{
    m_alignVert = align;
    notifyParent();
}

void TdxCustomLayoutItem::SetLayoutLookAndFeel(QObject* lookAndFeel)
{
    m_lookAndFeel = lookAndFeel;
    if (auto* control = Container())
        control->watchLookAndFeel(lookAndFeel);
    refresh();
    notifyParent();
}

QObject* TdxCustomLayoutItem::effectiveLookAndFeel() const
{
    for (const TdxCustomLayoutItem* item = this; item; item = item->m_parentGroup) {
        if (item->m_lookAndFeel)
            return item->m_lookAndFeel;
    }
    auto* control = Container();
    return control ? control->LookAndFeel() : nullptr;
}

QFont TdxCustomLayoutItem::itemCaptionFont() const
{
    if (const TFont* f = fontProperty(effectiveLookAndFeel(), "ItemCaptionFont"))
        return f->font();
    auto* control = Container();
    return control ? control->font() : font();
}

QFont TdxCustomLayoutItem::groupCaptionFont() const
{
    if (const TFont* f = fontProperty(effectiveLookAndFeel(), "GroupCaptionFont"))
        return f->font();
    auto* control = Container();
    return control ? control->font() : font();
}

QColor TdxCustomLayoutItem::itemCaptionColor() const
{
    const QObject* laf = effectiveLookAndFeel();
    if (laf) {
        const QVariant v = laf->property("ItemCaptionTextColor");
        if (v.isValid()) {
            const TColor c = v.value<TColor>();
            if (c != clDefault && c != clNone)
                return toQColor(c);
        }
    }
    return palette().color(QPalette::WindowText);
}

void TdxCustomLayoutItem::notifyParent()
{
    if (m_parentGroup)
        m_parentGroup->rebuild();
    updateGeometry();
}

// ---------------------------------------------------------------------------------------------

TdxLayoutGroup::TdxLayoutGroup(TdxLayoutGroup* parentGroup, const QString& name)
    : TdxCustomLayoutItem(parentGroup, name), m_box(new QBoxLayout(QBoxLayout::TopToBottom))
{
    setLayout(m_box);
    refresh();
}

TdxLayoutGroup::TdxLayoutGroup(TdxLayoutControl* control, const QString& name)
    : TdxCustomLayoutItem(nullptr, name), m_box(new QBoxLayout(QBoxLayout::TopToBottom)),
      m_control(control)
{
    setParent(control);
    setLayout(m_box);
    refresh();
}

TdxLayoutGroup::~TdxLayoutGroup()
{
    // The items die with this widget; they must not report back to a group being destroyed.
    for (auto* item : std::as_const(m_items))
        item->m_parentGroup = nullptr;
    m_items.clear();
}

void TdxLayoutGroup::SetLayoutDirection(TdxLayoutDirection direction)
{
    m_direction = direction;
    rebuild();
    notifyParent();
}

void TdxLayoutGroup::SetHidden(bool hidden)
{
    m_hidden = hidden;
    refresh();
    notifyParent();
}

void TdxLayoutGroup::SetShowBorder(bool show)
{
    m_showBorder = show;
    refresh();
    notifyParent();
}

void TdxLayoutGroup::SetItemSpacing(int spacing)
{
    m_spacing = spacing;
    rebuild();
}

void TdxLayoutGroup::addItem(TdxCustomLayoutItem* item)
{
    m_items.append(item);
    rebuild();
}

void TdxLayoutGroup::removeItem(TdxCustomLayoutItem* item)
{
    m_items.removeAll(item);
    rebuild();
}

QRect TdxLayoutGroup::frameRect() const
{
    const auto* o = Offsets();
    return rect().adjusted(o->Left(), o->Top(), -o->Right(), -o->Bottom());
}

void TdxLayoutGroup::refresh()
{
    // The padding puts the items inside the frame and under the caption band.
    const auto* o = Offsets();
    int left = o->Left(), top = o->Top(), right = o->Right(), bottom = o->Bottom();
    if (isFramed()) {
        left += FramePadding;
        right += FramePadding;
        bottom += FramePadding;
        top += FramePadding;
        if (!Caption().isEmpty() && CaptionOptions()->Visible())
            top += QFontMetrics(groupCaptionFont()).height() + FrameCaptionGap;
    }
    if (m_control) {
        left += TdxLayoutControl::ContentMargin;
        top += TdxLayoutControl::ContentMargin;
        right += TdxLayoutControl::ContentMargin;
        bottom += TdxLayoutControl::ContentMargin;
    }
    m_box->setContentsMargins(left, top, right, bottom);
    setContentsMargins(0, 0, 0, 0);
    update();
}

void TdxLayoutGroup::rebuild()
{
    while (QLayoutItem* li = m_box->takeAt(0))
        delete li; // the widgets stay; only the layout's entries go
    const bool horizontal = m_direction == TdxLayoutDirection::ldHorizontal;
    m_box->setDirection(horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_box->setSpacing(m_spacing);

    // Along the group's direction: leading items, then filling or centred ones, then trailing ones.
    enum Place { Leading, Centre, Filling, Trailing };
    auto placeOf = [horizontal](const TdxCustomLayoutItem* item) {
        if (horizontal) {
            switch (item->AlignHorz()) {
            case TdxLayoutAlignHorz::ahLeft: return Leading;
            case TdxLayoutAlignHorz::ahCenter: return Centre;
            case TdxLayoutAlignHorz::ahRight: return Trailing;
            case TdxLayoutAlignHorz::ahClient: return Filling;
            }
        } else {
            switch (item->AlignVert()) {
            case TdxLayoutAlignVert::avTop: return Leading;
            case TdxLayoutAlignVert::avCenter: return Centre;
            case TdxLayoutAlignVert::avBottom: return Trailing;
            case TdxLayoutAlignVert::avClient: return Filling;
            }
        }
        return Leading;
    };
    // Across the group's direction: an alignment flag, or none to fill.
    auto crossFlags = [horizontal](const TdxCustomLayoutItem* item) -> Qt::Alignment {
        if (horizontal) {
            switch (item->AlignVert()) {
            case TdxLayoutAlignVert::avTop: return Qt::AlignTop;
            case TdxLayoutAlignVert::avCenter: return Qt::AlignVCenter;
            case TdxLayoutAlignVert::avBottom: return Qt::AlignBottom;
            case TdxLayoutAlignVert::avClient: return {};
            }
        } else {
            switch (item->AlignHorz()) {
            case TdxLayoutAlignHorz::ahLeft: return Qt::AlignLeft;
            case TdxLayoutAlignHorz::ahCenter: return Qt::AlignHCenter;
            case TdxLayoutAlignHorz::ahRight: return Qt::AlignRight;
            case TdxLayoutAlignHorz::ahClient: return {};
            }
        }
        return {};
    };

    // Items keep their order. Without a filling item, a stretch before the first centred or
    // trailing item pushes those away from the leading ones, and one after the last centred item
    // keeps the centred band in the middle.
    bool anyFilling = false;
    int firstNonLeading = -1, lastCentre = -1;
    for (int i = 0; i < m_items.size(); ++i) {
        const Place place = placeOf(m_items.at(i));
        anyFilling |= place == Filling;
        if (place != Leading && place != Filling && firstNonLeading < 0)
            firstNonLeading = i;
        if (place == Centre)
            lastCentre = i;
    }
    for (int i = 0; i < m_items.size(); ++i) {
        TdxCustomLayoutItem* item = m_items.at(i);
        if (!anyFilling && i == firstNonLeading)
            m_box->addStretch(1);
        m_box->addWidget(item, placeOf(item) == Filling ? 1 : 0, crossFlags(item));
        if (!anyFilling && i == lastCentre)
            m_box->addStretch(1);
    }
    if (!anyFilling && firstNonLeading < 0)
        m_box->addStretch(1); // leading items only: they pack at the start
    m_box->invalidate();
    updateGeometry();
}

void TdxLayoutGroup::paintEvent(QPaintEvent* event)
{
    TdxCustomLayoutItem::paintEvent(event);
    if (!isFramed())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect r = frameRect().adjusted(0, 0, -1, -1);
    QColor line = palette().color(QPalette::Mid);
    p.setPen(line);
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, 0.5, 0.5), 3, 3);
    if (!Caption().isEmpty() && CaptionOptions()->Visible()) {
        p.setFont(groupCaptionFont());
        p.setPen(palette().color(QPalette::WindowText));
        const QRect band(r.left() + FramePadding, r.top() + FramePadding / 2,
                         r.width() - 2 * FramePadding, QFontMetrics(groupCaptionFont()).height() + FrameCaptionGap);
        p.drawText(band, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, Caption());
    }
}

// ---------------------------------------------------------------------------------------------

TdxLayoutItem::TdxLayoutItem(TdxLayoutGroup* parentGroup, const QString& name)
    : TdxCustomLayoutItem(parentGroup, name), m_label(new QLabel(this)), m_box(new QBoxLayout(QBoxLayout::LeftToRight, this))
{
    m_label->setObjectName(name + QStringLiteral("_Caption"));
    m_box->setContentsMargins(0, 0, 0, 0);
    m_box->setSpacing(6);
    m_box->addWidget(m_label, 0, Qt::AlignVCenter);
    refresh();
}

void TdxLayoutItem::SetControl(QWidget* control)
{
    if (m_control)
        m_box->removeWidget(m_control);
    m_control = control;
    if (control) {
        control->setParent(this);
        m_box->addWidget(control, 1);
        control->show();
    }
    refresh();
    notifyParent();
}

void TdxLayoutItem::refresh()
{
    const bool top = CaptionOptions()->Layout() == TdxCaptionLayout::clTop;
    m_box->setDirection(top ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    m_box->setAlignment(m_label, top ? Qt::AlignLeft : Qt::AlignVCenter);
    const bool showCaption = CaptionOptions()->Visible() && !Caption().isEmpty();
    m_label->setVisible(showCaption);
    m_label->setText(Caption());
    m_label->setFont(itemCaptionFont());
    QPalette pal = m_label->palette();
    pal.setColor(QPalette::WindowText, itemCaptionColor());
    m_label->setPalette(pal);
}

// ---------------------------------------------------------------------------------------------

TdxLayoutLabeledItem::TdxLayoutLabeledItem(TdxLayoutGroup* parentGroup, const QString& name)
    : TdxCustomLayoutItem(parentGroup, name), m_label(new QLabel(this))
{
    m_label->setObjectName(name + QStringLiteral("_Caption"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->installEventFilter(this);
    auto* box = new QBoxLayout(QBoxLayout::LeftToRight, this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(m_label);
    refresh();
}

void TdxLayoutLabeledItem::SetWordWrap(bool wrap)
{
    m_label->setWordWrap(wrap);
    notifyParent();
}

void TdxLayoutLabeledItem::refresh()
{
    m_label->setVisible(CaptionOptions()->Visible());
    m_label->setText(Caption());
    m_label->setFont(itemCaptionFont());
    QPalette pal = m_label->palette();
    pal.setColor(QPalette::WindowText, itemCaptionColor());
    m_label->setPalette(pal);
}

bool TdxLayoutLabeledItem::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_label) {
        if (event->type() == QEvent::Enter) {
            // A caption that somebody listens to reads as a link.
            const bool clickable = isSignalConnected(QMetaMethod::fromSignal(&TdxLayoutLabeledItem::OnCaptionClick));
            m_label->setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            auto* me = static_cast<QMouseEvent*>(event);
            if (me->button() == Qt::LeftButton && m_label->rect().contains(me->position().toPoint()))
                Q_EMIT OnCaptionClick(this);
        }
    }
    return TdxCustomLayoutItem::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------

TdxLayoutSeparatorItem::TdxLayoutSeparatorItem(TdxLayoutGroup* parentGroup, const QString& name)
    : TdxCustomLayoutItem(parentGroup, name)
{
    // A separator spans its group.
    SetAlignHorz(TdxLayoutAlignHorz::ahClient);
    refresh();
}

void TdxLayoutSeparatorItem::refresh()
{
    const bool vertical = Parent() && Parent()->LayoutDirection() == TdxLayoutDirection::ldHorizontal;
    setSizePolicy(vertical ? QSizePolicy::Fixed : QSizePolicy::Expanding,
                  vertical ? QSizePolicy::Expanding : QSizePolicy::Fixed);
}

QSize TdxLayoutSeparatorItem::sizeHint() const
{
    const auto* o = Offsets();
    return QSize(9 + o->Left() + o->Right(), 9 + o->Top() + o->Bottom());
}

void TdxLayoutSeparatorItem::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::Mid));
    const QRect r = contentsRect();
    const bool vertical = Parent() && Parent()->LayoutDirection() == TdxLayoutDirection::ldHorizontal;
    if (vertical)
        p.drawLine(r.center().x(), r.top(), r.center().x(), r.bottom());
    else
        p.drawLine(r.left(), r.center().y(), r.right(), r.center().y());
}

// ---------------------------------------------------------------------------------------------

TdxLayoutControl::TdxLayoutControl(QWidget* parent, const QString& rootName)
    : QWidget(parent), m_root(new TdxLayoutGroup(this, rootName))
{
    // The root group fills the control; its own hidden state decides whether it draws a frame.
    m_root->SetHidden(true);
    m_root->SetShowBorder(false);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    // The content never resizes the control or its window; OccupiedClientHeight tells what it needs.
    box->setSizeConstraint(QLayout::SetNoConstraint);
    box->addWidget(m_root);
    SetTransparent(false);
}

void TdxLayoutControl::SetTransparent(bool transparent)
{
    m_transparent = transparent;
    setAutoFillBackground(!transparent);
    update();
}

void TdxLayoutControl::SetLookAndFeel(QObject* lookAndFeel)
{
    m_lookAndFeel = lookAndFeel;
    watchLookAndFeel(lookAndFeel);
    refreshAll();
}

void TdxLayoutControl::watchLookAndFeel(QObject* lookAndFeel)
{
    if (!lookAndFeel || m_watched.contains(lookAndFeel))
        return;
    m_watched.append(lookAndFeel);
    if (auto* entry = qobject_cast<TdxLayoutCxLookAndFeel*>(lookAndFeel)) {
        connect(entry, &TdxLayoutCxLookAndFeel::changed, this, &TdxLayoutControl::refreshAll);
        return;
    }
    for (const char* name : {"ItemCaptionFont", "GroupCaptionFont"}) {
        if (TFont* f = fontProperty(lookAndFeel, name))
            connect(f, &TFont::changed, this, &TdxLayoutControl::refreshAll);
    }
}

void TdxLayoutControl::refreshAll()
{
    const auto items = findChildren<TdxCustomLayoutItem*>();
    for (auto* item : items)
        item->refresh();
    m_root->refresh();
    for (auto* group : findChildren<TdxLayoutGroup*>())
        group->rebuild();
    m_root->rebuild();
}

int TdxLayoutControl::OccupiedClientHeight() const
{
    const int w = width();
    if (m_root->hasHeightForWidth()) {
        const int h = m_root->heightForWidth(w);
        if (h >= 0)
            return std::max(h, m_root->minimumSizeHint().height());
    }
    return m_root->sizeHint().height();
}

int TdxLayoutControl::OccupiedClientWidth() const
{
    return m_root->sizeHint().width();
}

// ---------------------------------------------------------------------------------------------

TdxLayoutCxLookAndFeel::TdxLayoutCxLookAndFeel(QObject* owner)
    : TdxLayoutSkinLookAndFeel(owner), m_itemFont(new TFont(this)), m_groupFont(new TFont(this))
{
    connect(m_itemFont, &TFont::changed, this, &TdxLayoutCxLookAndFeel::changed);
    connect(m_groupFont, &TFont::changed, this, &TdxLayoutCxLookAndFeel::changed);
}

void TdxLayoutCxLookAndFeel::SetItemCaptionTextColor(TColor color)
{
    m_itemColor = color;
    Q_EMIT changed();
}
