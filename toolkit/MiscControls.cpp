/*
 * Implements small Qt controls whose properties turn into palettes, style sheets or delegate
 * drawing. Property objects such as the edit style and the progress bar properties emit changed,
 * and the control that owns them answers by applying its whole look again. Group boxes, the status
 * bar, tab sheets and page controls work through palettes, where an empty QPalette means
 * inheriting again. The tree view asks a handler about each item at paint time, so nothing about
 * an item's colour is stored.
 */
#include "toolkit/MiscControls.h"

#include "toolkit/SkinController.h"

#include <QCheckBox>
#include <QEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

// ---- edit style and group boxes --------------------------------------------------------------

TcxEditStyle::TcxEditStyle(QObject* owner)
    : QObject(owner), m_lookAndFeel(new TcxLookAndFeel(this))
{
    // Passes the look and feel's change on as the style's own, so the group box needs to listen to
    // the style alone.
    connect(m_lookAndFeel, &TcxLookAndFeel::changed, this, &TcxEditStyle::changed);
}

void TcxEditStyle::SetTextColor(TColor color)
{
    m_textColor = color;
    Q_EMIT changed();
}

TcxCustomGroupBox::TcxCustomGroupBox(QWidget* parent)
    : QGroupBox(parent), m_style(new TcxEditStyle(this))
{
    connect(m_style, &TcxEditStyle::changed, this, &TcxCustomGroupBox::applyStyle);
}

void TcxCustomGroupBox::applyStyle()
{
    // A native look takes the palette the application had before any skin.
    const bool native = m_style->LookAndFeel()->PaintsNative() && TdxSkinController::Active() &&
                        TdxSkinController::Active()->IsSkinned();
    // setPalette sends a palette change at once, which comes back through changeEvent. The flag
    // keeps that call from setting the text colour halfway; applyTextColor then runs once, after
    // the flag is down.
    m_applying = true;
    setPalette(native ? TdxSkinController::NativePalette() : QPalette());
    m_applying = false;
    applyTextColor();
}

// The style's text colour wins over whatever palette the box is given from outside.
void TcxCustomGroupBox::applyTextColor()
{
    const TColor text = m_style->TextColor();
    // clDefault and clNone leave the text colour to the palette in force.
    if (text == clDefault || text == clNone || m_applying)
        return;
    const QColor wanted = toQColor(text);
    // The colour alone is not enough: an inherited one may match now and change with the next
    // palette. The mask bit tells that the role was set on this box itself.
    if (palette().color(QPalette::WindowText) == wanted &&
        (palette().resolveMask() & (QPalette::ResolveMask(1) << QPalette::WindowText)))
        return;
    m_applying = true;
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, wanted);
    setPalette(pal);
    m_applying = false;
}

// A palette set from outside overwrites the text colour, so it is put back here. The setPalette
// this causes returns here once more and stops at m_applying.
void TcxCustomGroupBox::changeEvent(QEvent* event)
{
    QGroupBox::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyTextColor();
}

TcxCheckGroup::TcxCheckGroup(QWidget* parent) : TcxCustomGroupBox(parent)
{
    // The layout must exist before the first AddItem, which adds to it without a check.
    new QVBoxLayout(this);
}

QCheckBox* TcxCheckGroup::AddItem(const QString& caption)
{
    auto* box = new QCheckBox(caption, this);
    layout()->addWidget(box);
    return box;
}

// ---- status bar ------------------------------------------------------------------------------

TdxStatusBar::TdxStatusBar(QWidget* parent) : QStatusBar(parent)
{
    SetPaintStyle(stpsStandard);
}

void TdxStatusBar::SetPaintStyle(int style)
{
    m_paintStyle = style;
    // The empty palette lets the bar inherit the skin's colours; every other style pins the native
    // palette.
    if (style == stpsUseLookAndFeel) {
        setPalette(QPalette());
        setAutoFillBackground(true);
    } else {
        setPalette(TdxSkinController::NativePalette());
        setAutoFillBackground(true);
    }
}

// ---- tab sheet and page control --------------------------------------------------------------

namespace {
// With the parent's colour the control fills no background of its own and takes the palette it
// inherits; else it fills its background with its Color.
void applyWindowColor(QWidget* control, bool parentColor, TColor color)
{
    if (parentColor) {
        control->setAutoFillBackground(false);
        control->setPalette(QPalette());
        return;
    }
    QPalette pal = control->palette();
    pal.setColor(QPalette::Window, toQColor(color));
    control->setPalette(pal);
    control->setAutoFillBackground(true);
}
} // namespace

TcxTabSheet::TcxTabSheet(QWidget* parent) : QWidget(parent)
{
    applyColor();
}

void TcxTabSheet::SetCaption(const QString& caption)
{
    m_caption = caption;
    // QTabWidget keeps its pages in an inner stacked widget, so the tab control is the sheet's
    // grandparent. A sheet not yet added only stores the caption, which AddSheet reads later.
    if (auto* tabs = qobject_cast<QTabWidget*>(parentWidget() ? parentWidget()->parentWidget() : nullptr)) {
        const int index = tabs->indexOf(this);
        if (index >= 0)
            tabs->setTabText(index, caption);
    }
}

void TcxTabSheet::SetParentColor(bool value)
{
    m_parentColor = value;
    applyColor();
}

void TcxTabSheet::SetColor(TColor color)
{
    m_color = color;
    // Choosing a colour ends following the parent, otherwise applyColor would ignore the new
    // colour.
    m_parentColor = false;
    applyColor();
}

void TcxTabSheet::applyColor() { applyWindowColor(this, m_parentColor, m_color); }

TcxPageControl::TcxPageControl(QWidget* parent) : QTabWidget(parent)
{
    // Runs the setter on the default style 1, so document mode is on from the start.
    SetStyle(m_style);
    applyColor();
}

void TcxPageControl::AddSheet(TcxTabSheet* sheet)
{
    addTab(sheet, sheet->Caption());
}

void TcxPageControl::SetParentColor(bool value)
{
    m_parentColor = value;
    applyColor();
}

void TcxPageControl::SetColor(TColor color)
{
    m_color = color;
    m_parentColor = false;
    applyColor();
}

void TcxPageControl::SetStyle(int style)
{
    m_style = style;
    setDocumentMode(style != 0);
}

void TcxPageControl::applyColor() { applyWindowColor(this, m_parentColor, m_color); }

// ---- tree view -------------------------------------------------------------------------------

TcxCanvas::TcxCanvas(QObject* owner) : QObject(owner), m_font(new TFont(this)) {}

namespace {
// Lets the tree view's item-drawing event choose each item's text colour.
class CustomDrawDelegate : public QStyledItemDelegate
{
public:
    explicit CustomDrawDelegate(TcxTreeView* view) : QStyledItemDelegate(view), m_view(view) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        const auto& handler = m_view->OnCustomDrawItem();
        if (!handler) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The canvas lives for one item only, so nothing a handler sets carries over to the next.
        TcxCanvas canvas;
        canvas.Font()->setFont(option.font);
        canvas.Font()->SetColor(fromQColor(option.palette.color(QPalette::Text)));
        // Kept to tell whether the handler changed the colour. Only then is the palette touched,
        // so an unchanged item keeps the exact colour it came with.
        const TColor before = canvas.Font()->Color();
        bool defaultDraw = true;
        handler(m_view, &canvas, m_view->itemFromIndex(index), defaultDraw);
        if (!defaultDraw)
            return;
        QStyleOptionViewItem opt = option;
        if (canvas.Font()->Color() != before) {
            const QColor text = toQColor(canvas.Font()->Color());
            opt.palette.setColor(QPalette::Text, text);
        }
        // The font is taken over in any case. The base class still applies the item's own font and
        // foreground roles on top of these options.
        opt.font = canvas.Font()->font();
        QStyledItemDelegate::paint(painter, opt, index);
    }

private:
    TcxTreeView* m_view;
};
} // namespace

TcxTreeView::TcxTreeView(QWidget* parent) : QTreeWidget(parent)
{
    setItemDelegate(new CustomDrawDelegate(this));
    setHeaderHidden(true);
}

void TcxTreeView::SetOnCustomDrawItem(TTVCustomDrawItemEvent handler)
{
    m_onCustomDrawItem = std::move(handler);
    // Repaints the items in view, since the handler is asked only while painting.
    viewport()->update();
}

// ---- progress bar ----------------------------------------------------------------------------

void TcxProgressBarProperties::SetBarStyle(int style)
{
    m_barStyle = style;
    Q_EMIT changed();
}

TcxProgressBar::TcxProgressBar(QWidget* parent)
    : QProgressBar(parent), m_properties(new TcxProgressBarProperties(this))
{
    connect(m_properties, &TcxProgressBarProperties::changed, this, &TcxProgressBar::applyBarStyle);
    applyBarStyle();
}

void TcxProgressBar::applyBarStyle()
{
    // Styling the chunk takes the whole bar out of the style's hands, so the frame is given too.
    const QString kFrame = QStringLiteral("QProgressBar { border: 1px solid palette(mid); border-radius: 2px;"
                                          " background: palette(base); color: palette(text);"
                                          " text-align: center; }");
    // palette() in a style sheet is resolved against the widget's palette, so the bar follows the
    // skin. Both LED styles share one look, and any unknown value draws as a gradient.
    switch (m_properties->BarStyle()) {
    case cxbsSolid:
        setStyleSheet(kFrame + QStringLiteral("QProgressBar::chunk { background-color: palette(highlight); }"));
        break;
    case cxbsLEDs:
    case cxbsGradientLEDs:
        setStyleSheet(kFrame + QStringLiteral("QProgressBar::chunk { background-color: palette(highlight);"
                                              " width: 8px; margin: 1px; }"));
        break;
    default:
        setStyleSheet(kFrame + QStringLiteral(
            "QProgressBar::chunk { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
            " stop:0 palette(light), stop:1 palette(highlight)); }"));
        break;
    }
}
