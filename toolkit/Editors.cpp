// Editors
#include "toolkit/Editors.h"

#include "toolkit/Forms.h"

#include <QFile>
#include <QFocusEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyleOptionFocusRect>
#include <QSvgRenderer>
#include <QToolButton>

namespace {

// A control's font object starts as the font the control inherits; once changed, it is the
// control's own font (colour included).
TFont* makeFontObject(QWidget* control)
{
    // The control is the parent, so both live equally long and the captured pointers stay valid in
    // the handler.
    auto* font = new TFont(control);
    QObject::connect(font, &TFont::changed, control, [control, font] {
        control->setFont(font->font());
        // These two colours count as no choice of their own, so the palette is left alone for
        // them.
        if (font->Color() != clWindowText && font->Color() != clDefault) {
            QPalette pal = control->palette();
            // The colour goes into three roles because labels, buttons and edit fields each draw
            // their text with a different one.
            const QColor c = toQColor(font->Color());
            pal.setColor(QPalette::WindowText, c);
            pal.setColor(QPalette::ButtonText, c);
            pal.setColor(QPalette::Text, c);
            control->setPalette(pal);
        }
        control->updateGeometry();
    });
    return font;
}

TFont* syncedFont(const QWidget* control, TFont* font)
{
    // The first request copies the control's font as it is then. The mark stops later requests
    // from copying again, which would overwrite what a caller has set on the object.
    if (!font->property("vexloOwnFont").toBool()) {
        // Without the blocker this copy would fire the change handler, which would set the font on
        // the control explicitly and cut it off from its parent's font.
        const QSignalBlocker blocker(font);
        font->setFont(control->font());
        font->setProperty("vexloOwnFont", true);
    }
    return font;
}

void setFilled(QWidget* control, bool transparent)
{
    control->setAutoFillBackground(!transparent);
    control->update();
}

} // namespace

// ---------------------------------------------------------------------------------------------

TdxSmartImage TdxSmartImage::fromSvg(const QByteArray& svg)
{
    TdxSmartImage p;
    // Data that does not parse leaves the picture empty, so a vector picture always holds a
    // drawing that loaded once.
    if (QSvgRenderer(svg).isValid())
        p.m_svg = svg;
    return p;
}

TdxSmartImage TdxSmartImage::fromImage(const QImage& image)
{
    TdxSmartImage p;
    p.m_image = image;
    return p;
}

TdxSmartImage TdxSmartImage::fromFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    // The extension plays no part: the tag must appear within the first 512 bytes. Bytes that are
    // neither SVG nor a readable bitmap give an empty picture, as a file that cannot be opened
    // does.
    if (data.left(512).contains("<svg"))
        return fromSvg(data);
    return fromImage(QImage::fromData(data));
}

QSize TdxSmartImage::Size() const
{
    if (IsVector())
        return QSvgRenderer(m_svg).defaultSize();
    return m_image.size();
}

// Fills the whole target without keeping proportions; a caller that wants them must pass a
// rectangle of the right shape, as pictureRect does. The SVG is parsed again on each call, and an
// empty picture draws nothing.
void TdxSmartImage::paint(QPainter* painter, const QRectF& target) const
{
    if (IsVector()) {
        QSvgRenderer renderer(m_svg);
        renderer.render(painter, target);
    } else if (!m_image.isNull()) {
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawImage(target, m_image);
    }
}

QImage TdxSmartImage::toImage(const QSize& size) const
{
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it must be cleared before a picture with transparent
    // parts is drawn on it.
    out.fill(Qt::transparent);
    QPainter p(&out);
    paint(&p, QRectF(QPointF(0, 0), QSizeF(size)));
    return out;
}

// ---------------------------------------------------------------------------------------------

TcxButton::TcxButton(QWidget* parent) : QPushButton(parent), m_font(makeFontObject(this))
{
    connect(this, &QPushButton::clicked, this, &TcxButton::clicked_);
}

TFont* TcxButton::Font() const
{
    return syncedFont(this, m_font);
}

void TcxButton::clicked_()
{
    // The handler runs before the modal result is read, so it can still change the result, or set
    // it to 0 to keep the form open.
    Q_EMIT OnClick(this);
    if (m_modalResult != 0) {
        if (auto* form = qobject_cast<TForm*>(window()))
            form->SetModalResult(m_modalResult);
    }
}

// ---------------------------------------------------------------------------------------------

TcxLabel::TcxLabel(QWidget* parent) : QLabel(parent), m_font(makeFontObject(this))
{
    // Captions are shown literally; otherwise Qt could take text with angle brackets for markup.
    setTextFormat(Qt::PlainText);
    SetTransparent(false);
}

void TcxLabel::SetCaption(const QString& caption)
{
    setText(caption);
    fitToText();
}

void TcxLabel::changeEvent(QEvent* event)
{
    // QLabel must take in the new font first, as fitToText relies on its updated size hint.
    // Changes made through Font() arrive here too, by way of setFont.
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitToText();
}

void TcxLabel::fitToText()
{
    QWidget* parent = parentWidget();
    // A label held by its parent's layout gets its size from there, and resizing it would work
    // against the layout. Word-wrapped labels are left out as well, because their width is given
    // and the text breaks to suit it.
    const bool placedByLayout = parent && parent->layout() && parent->layout()->indexOf(this) >= 0;
    if (!placedByLayout && !wordWrap())
        adjustSize();
}

void TcxLabel::SetTransparent(bool value)
{
    m_transparent = value;
    setFilled(this, value);
}

TFont* TcxLabel::Font() const
{
    return syncedFont(this, m_font);
}

// ---------------------------------------------------------------------------------------------

TcxRadioButton::TcxRadioButton(QWidget* parent) : QRadioButton(parent), m_font(makeFontObject(this))
{
    // Exclusion works across parents (each button sits in its own layout item).
    setAutoExclusive(false);
    // Only the change to checked is passed on, so the buttons that becameChecked turns off report
    // no click.
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        if (on)
            becameChecked();
    });
    SetTransparent(false);
}

void TcxRadioButton::SetCaption(const QString& caption)
{
    setText(caption);
    updateGeometry();
}

void TcxRadioButton::nextCheckState()
{
    // A click checks; it never unchecks a radio button.
    if (!isChecked())
        setChecked(true);
}

void TcxRadioButton::becameChecked()
{
    // Index 0 stands outside any group. The window is searched at this moment, so buttons added or
    // regrouped later are covered. With A and B in group 1 and A checked, checking B unchecks A
    // and then reports B alone.
    if (m_groupIndex != 0) {
        const auto buttons = window()->findChildren<TcxRadioButton*>();
        for (auto* other : buttons) {
            if (other != this && other->m_groupIndex == m_groupIndex && other->isChecked())
                other->setChecked(false);
        }
    }
    // Comes after the others are cleared, so a handler sees just one checked button in the group.
    // Checking a button that is already checked does not toggle it and so reports nothing.
    Q_EMIT OnClick(this);
}

void TcxRadioButton::SetWidth(int width)
{
    // Kept apart from the actual width because a layout may resize the button; sizeHint offers
    // this value again.
    m_givenWidth = width;
    resize(width, height());
    updateGeometry();
}

void TcxRadioButton::SetAutoSize(bool value)
{
    m_autoSize = value;
    setSizePolicy(value ? QSizePolicy::Fixed : QSizePolicy::Preferred, QSizePolicy::Fixed);
    updateGeometry();
}

QSize TcxRadioButton::sizeHint() const
{
    QSize hint = QRadioButton::sizeHint();
    // A button given 120 whose caption needs 90 asks for 120, or for 90 with AutoSize on. The
    // initial -1 means no width was given.
    if (!m_autoSize && m_givenWidth > 0)
        hint.setWidth(m_givenWidth);
    return hint;
}

void TcxRadioButton::SetTransparent(bool value)
{
    m_transparent = value;
    setFilled(this, value);
}

TFont* TcxRadioButton::Font() const
{
    return syncedFont(this, m_font);
}

// ---------------------------------------------------------------------------------------------

TcxCheckBox::TcxCheckBox(QWidget* parent) : QCheckBox(parent), m_font(makeFontObject(this))
{
    // Bound to clicked and not toggled, since setChecked emits only the latter.
    connect(this, &QAbstractButton::clicked, this, [this] { Q_EMIT OnClick(this); });
    SetTransparent(false);
}

void TcxCheckBox::SetCaption(const QString& caption)
{
    setText(caption);
    updateGeometry();
}

void TcxCheckBox::SetTransparent(bool value)
{
    m_transparent = value;
    setFilled(this, value);
}

TFont* TcxCheckBox::Font() const
{
    return syncedFont(this, m_font);
}

// ---------------------------------------------------------------------------------------------

TcxButtonEdit::TcxButtonEdit(QWidget* parent)
    : QWidget(parent), m_font(makeFontObject(this)), m_edit(new QLineEdit(this)), m_button(new QToolButton(this))
{
    auto* box = new QHBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addWidget(m_edit, 1);
    box->addWidget(m_button);
    m_button->setObjectName(QStringLiteral("EllipsisButton"));
    m_button->setText(QStringLiteral("…"));
    // Pressing the button leaves the keyboard focus in the edit field, and the proxy below sends
    // focus given to the whole control there too.
    m_button->setFocusPolicy(Qt::NoFocus);
    setFocusProxy(m_edit);
    setFixedHeight(24);
    m_button->setFixedHeight(24);
    SetButtonWidth(30);
    connect(m_button, &QToolButton::clicked, this, [this] { Q_EMIT OnButtonClick(this, 0); });
}

QString TcxButtonEdit::Text() const
{
    return m_edit->text();
}

void TcxButtonEdit::SetText(const QString& text)
{
    m_edit->setText(text);
    // Shows the start of a text too long for the field, where Qt would leave the cursor at the
    // end.
    m_edit->setCursorPosition(0);
}

TFont* TcxButtonEdit::Font() const
{
    return syncedFont(this, m_font);
}

void TcxButtonEdit::SetButtonWidth(int width)
{
    m_button->setFixedWidth(width);
}

// ---------------------------------------------------------------------------------------------

TcxImage::TcxImage(QWidget* parent) : QWidget(parent)
{
    setContextMenuPolicy(Qt::NoContextMenu);
    setFocusPolicy(Qt::StrongFocus);
    SetTransparent(false);
}

void TcxImage::SetPicture(const TdxSmartImage& picture)
{
    m_picture = picture;
    // The size hint follows the picture, so layouts have to ask again.
    updateGeometry();
    update();
}

void TcxImage::SetIcon(const QIcon& icon)
{
    const auto sizes = icon.availableSizes();
    // Starting at 32 by 32, only a larger area replaces it: sizes 16, 48 and 256 pick 256, while
    // an icon with 16 alone is asked for 32. A null icon clears the control.
    QSize best(32, 32);
    for (const QSize& s : sizes) {
        if (s.width() * s.height() > best.width() * best.height())
            best = s;
    }
    SetBitmap(icon.isNull() ? QImage() : icon.pixmap(best).toImage());
}

void TcxImage::SetTransparent(bool value)
{
    m_transparent = value;
    update();
}

void TcxImage::SetFitMode(TcxImageFitMode mode)
{
    m_fitMode = mode;
    update();
}

void TcxImage::SetBorderStyle(TcxEditBorderStyle style)
{
    m_borderStyle = style;
    update();
}

void TcxImage::SetShowFocusRect(bool value)
{
    m_showFocusRect = value;
    update();
}

QSize TcxImage::sizeHint() const
{
    const QSize s = m_picture.Size();
    return s.isEmpty() ? QSize(32, 32) : s;
}

// Centres the picture in the area inside the border. In a 102 by 102 control with a border the
// area is 100 by 100, and a 200 by 100 picture in ifmFit becomes 100 by 50 at (1, 26). A 40 by 20
// picture keeps its size there, but grows to 100 by 50 in ifmProportionalStretch.
QRectF TcxImage::pictureRect() const
{
    const int border = m_borderStyle == TcxEditBorderStyle::ebsNone ? 0 : 1;
    const QRectF area = QRectF(rect()).adjusted(border, border, -border, -border);
    const QSizeF natural = m_picture.Size();
    if (natural.isEmpty() || area.isEmpty())
        return {};
    QSizeF size = natural;
    switch (m_fitMode) {
    // A picture larger than the area reaches past it on both sides; paintEvent clips it to the
    // control.
    case TcxImageFitMode::ifmNormal: break;
    case TcxImageFitMode::ifmStretch: size = area.size(); break;
    case TcxImageFitMode::ifmProportionalStretch: size = natural.scaled(area.size(), Qt::KeepAspectRatio); break;
    case TcxImageFitMode::ifmFit:
        if (natural.width() > area.width() || natural.height() > area.height())
            size = natural.scaled(area.size(), Qt::KeepAspectRatio);
        break;
    }
    QRectF r(QPointF(0, 0), size);
    r.moveCenter(area.center());
    return r;
}

void TcxImage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!m_transparent)
        p.fillRect(rect(), palette().color(QPalette::Base));
    // Confines the clip and the smoothing hint set by the picture to this step. Border and focus
    // frame come later so that the picture cannot cover them.
    p.save();
    p.setClipRect(rect());
    m_picture.paint(&p, pictureRect());
    p.restore();
    if (m_borderStyle == TcxEditBorderStyle::ebsSingle) {
        p.setPen(palette().color(QPalette::Mid));
        // An outline is drawn one pixel beyond the rectangle's width and height, so it is shrunk
        // by one to stay visible.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    if (m_showFocusRect && hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rect().adjusted(2, 2, -2, -2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p, this);
    }
}

// ---------------------------------------------------------------------------------------------

TcxImageCollectionItem::TcxImageCollectionItem(QObject* collection, const QString& name,
                                               const TdxSmartImage& picture)
    : QObject(collection), m_picture(picture)
{
    setObjectName(name);
}

TcxImageCollectionItem* TcxImageCollection::Add(const QString& name, const TdxSmartImage& picture)
{
    // The collection is the item's parent and deletes it; the list only keeps the order. Names are
    // not checked for duplicates.
    auto* item = new TcxImageCollectionItem(this, name, picture);
    m_items.append(item);
    return item;
}
