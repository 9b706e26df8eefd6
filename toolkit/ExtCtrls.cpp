// ExtCtrls
#include "toolkit/ExtCtrls.h"

#include <QPainter>
#include <QPaintEvent>

namespace {
// The framework font's changes reach the widget's font and text colour.
void bindFont(QWidget* widget, TFont* font)
{
    // Copied before the connection is made, so this first step does not come back to the widget as
    // an explicit font of its own.
    font->setFont(widget->font());
    QObject::connect(font, &TFont::changed, widget, [widget, font] {
        widget->setFont(font->font());
        QPalette p = widget->palette();
        // The default colour leaves the palette's present text colour in place.
        if (font->Color() != clDefault)
            p.setColor(QPalette::WindowText, toQColor(font->Color()));
        widget->setPalette(p);
        widget->update();
    });
}
} // namespace

TPanel::TPanel(QWidget* parent) : QWidget(parent), m_font(new TFont(this))
{
    bindFont(this, m_font);
}

void TPanel::SetColor(TColor color)
{
    m_color = color;
    update();
}

void TPanel::SetParentBackground(bool value)
{
    m_parentBackground = value;
    update();
}

void TPanel::SetBevelOuter(int bevel)
{
    m_bevelOuter = bevel;
    update();
}

void TPanel::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    // Only the exposed part is filled, while the bevel below is worked out from the full
    // rectangle.
    if (fillsBackground())
        p.fillRect(event->rect(), toQColor(m_color));
    if (m_bevelOuter == bvLowered || m_bevelOuter == bvRaised) {
        const QColor light = palette().color(QPalette::Light);
        const QColor dark = palette().color(QPalette::Dark);
        const QRect r = rect().adjusted(0, 0, -1, -1);
        // Light from the top left makes a panel look raised; swapping the two colours makes it
        // look sunken. Other bevel values draw no edge.
        const QColor topLeft = m_bevelOuter == bvRaised ? light : dark;
        const QColor bottomRight = m_bevelOuter == bvRaised ? dark : light;
        p.setPen(topLeft);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(bottomRight);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    }
}

TShape::TShape(QWidget* parent) : QWidget(parent)
{
    // Qt then skips erasing the background, so paintEvent must cover every exposed pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TShape::SetBrush(TColor color)
{
    m_brush = color;
    update();
}

void TShape::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.fillRect(event->rect(), toQColor(m_brush));
}

TImage::TImage(QWidget* parent) : QWidget(parent) {}

bool TImage::LoadPicture(const QString& fileName)
{
    QImage image;
    // A failed load returns before SetPicture, so the earlier picture stays.
    if (!image.load(fileName))
        return false;
    SetPicture(image);
    return true;
}

void TImage::SetPicture(const QImage& picture)
{
    m_picture = picture;
    // The fixed size is set before the repaint is requested, and the layout is told even without
    // AutoSize because the size hint has changed.
    applyAutoSize();
    updateGeometry();
    update();
}

void TImage::SetTransparent(bool value)
{
    m_transparent = value;
    update();
}

void TImage::SetStretch(bool value)
{
    m_stretch = value;
    update();
}

void TImage::SetCenter(bool value)
{
    m_center = value;
    update();
}

void TImage::SetAutoSize(bool value)
{
    m_autoSize = value;
    applyAutoSize();
}

void TImage::applyAutoSize()
{
    // With no picture there is no size to take, so the control keeps the one it has.
    if (m_autoSize && !m_picture.isNull())
        setFixedSize(m_picture.size());
}

QSize TImage::sizeHint() const
{
    // An empty control still asks for 105 by 105, so that a layout does not collapse it.
    return m_picture.isNull() ? QSize(105, 105) : m_picture.size();
}

void TImage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!m_transparent)
        p.fillRect(rect(), palette().color(QPalette::Window));
    if (m_picture.isNull())
        return;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Starts at natural size in the top left corner. Stretch wins over centring and ignores
    // proportions. Centred in a 100 by 100 control, a 40 by 20 picture lands at (30, 40).
    QRect target(QPoint(0, 0), m_picture.size());
    if (m_stretch)
        target = rect();
    else if (m_center)
        target.moveCenter(rect().center());
    p.drawImage(target, m_picture);
}

TLabel::TLabel(QWidget* parent) : QLabel(parent), m_font(new TFont(this))
{
    bindFont(this, m_font);
    // Goes through the setter so that the flag and the widget's background fill agree from the
    // start.
    SetTransparent(true);
}

void TLabel::SetTransparent(bool value)
{
    m_transparent = value;
    setAutoFillBackground(!value);
    setAttribute(Qt::WA_TranslucentBackground, value);
    update();
}
