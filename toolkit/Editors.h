// Editors: the component pack's button, label, radio button, button edit, picture control, the
// vector-or-bitmap picture and the image collection, on Qt Widgets.
// Published properties carry the pack's names (Transparent, AutoSize, Font), so the appearance rules
// set them by name; each one changes what the control shows.
#pragma once

#include "toolkit/Graphics.h"

#include <QByteArray>
#include <QCheckBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVector>
#include <QWidget>

class QLineEdit;
class QPainter;
class QToolButton;

// A picture that is either a vector drawing (SVG) or a bitmap; copies share nothing mutable.
class TdxSmartImage
{
public:
    TdxSmartImage() = default;
    static TdxSmartImage fromSvg(const QByteArray& svg);
    static TdxSmartImage fromImage(const QImage& image);
    // Loads a file or ":/" resource: SVG by its content, anything else as a bitmap.
    static TdxSmartImage fromFile(const QString& fileName);

    bool Empty() const { return m_svg.isEmpty() && m_image.isNull(); }
    bool IsVector() const { return !m_svg.isEmpty(); }
    // Natural size: the drawing's size, or the bitmap's in pixels.
    QSize Size() const;
    const QImage& Bitmap() const { return m_image; }
    const QByteArray& SvgData() const { return m_svg; }
    // Draws the picture into the rectangle.
    void paint(QPainter* painter, const QRectF& target) const;
    // A bitmap of the picture at the given size.
    QImage toImage(const QSize& size) const;

    void Clear() { m_svg.clear(); m_image = QImage(); }

private:
    QByteArray m_svg;
    QImage m_image;
};

enum class TcxImageFitMode { ifmNormal, ifmStretch, ifmProportionalStretch, ifmFit };
enum class TcxEditBorderStyle { ebsNone, ebsSingle };

// A push button; a modal result closes its modal form with that result when it is clicked.
class TcxButton : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(int ModalResult READ ModalResult WRITE SetModalResult)
    Q_PROPERTY(TFont* Font READ Font)

public:
    explicit TcxButton(QWidget* parent = nullptr);
    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    int ModalResult() const { return m_modalResult; }
    void SetModalResult(int result) { m_modalResult = result; }
    TFont* Font() const;
    // Acts as a mouse click does.
    void Click() { click(); }

Q_SIGNALS:
    void OnClick(QObject* sender);

private:
    void clicked_();
    TFont* m_font;
    int m_modalResult = 0;
};

// A label; word-wrapped labels break at their width, transparent ones show what lies below.
class TcxLabel : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(TFont* Font READ Font)

public:
    explicit TcxLabel(QWidget* parent = nullptr);
    QString Caption() const { return text(); }
    void SetCaption(const QString& caption);
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool value);
    bool WordWrap() const { return wordWrap(); }
    void SetWordWrap(bool value) { setWordWrap(value); }
    TFont* Font() const;

protected:
    // A label that no layout places takes the size of its text whenever font or text change.
    void changeEvent(QEvent* event) override;

private:
    void fitToText();
    TFont* m_font;
    bool m_transparent = false;
};

// A radio button. Buttons with the same group index in one window exclude each other, wherever in
// the window they sit. Becoming checked, by the user or by SetChecked, reports a click.
class TcxRadioButton : public QRadioButton
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(TFont* Font READ Font)

public:
    explicit TcxRadioButton(QWidget* parent = nullptr);
    QString Caption() const { return text(); }
    void SetCaption(const QString& caption);
    bool Checked() const { return isChecked(); }
    void SetChecked(bool checked) { setChecked(checked); }
    int GroupIndex() const { return m_groupIndex; }
    void SetGroupIndex(int index) { m_groupIndex = index; }
    // AutoSize: the button takes the width its caption needs; otherwise the width it was given.
    bool AutoSize() const { return m_autoSize; }
    void SetWidth(int width);
    void SetAutoSize(bool value);
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool value);
    TFont* Font() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void OnClick(QObject* sender);

protected:
    void nextCheckState() override;

private:
    void becameChecked();
    TFont* m_font;
    int m_groupIndex = 1;
    bool m_autoSize = false;
    bool m_transparent = false;
    int m_givenWidth = -1;
};

// A one-line edit field with one ellipsis button at its right end.
// The pack's check box: a caption beside a box that a click turns on or off.
class TcxCheckBox : public QCheckBox
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(TFont* Font READ Font)

public:
    explicit TcxCheckBox(QWidget* parent = nullptr);
    QString Caption() const { return text(); }
    void SetCaption(const QString& caption);
    bool Checked() const { return isChecked(); }
    void SetChecked(bool checked) { setChecked(checked); }
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool value);
    TFont* Font() const;

Q_SIGNALS:
    // A click by the user (not a change made by the program).
    void OnClick(QObject* sender);

private:
    TFont* m_font;
    bool m_transparent = false;
};

class TcxButtonEdit : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(TFont* Font READ Font)

public:
    explicit TcxButtonEdit(QWidget* parent = nullptr);
    QString Text() const;
    void SetText(const QString& text);
    TFont* Font() const;
    QLineEdit* edit() const { return m_edit; }
    QToolButton* button() const { return m_button; }
    void SetButtonWidth(int width);

Q_SIGNALS:
    // Properties.OnButtonClick: the button's index (0, the only one).
    void OnButtonClick(QObject* sender, int buttonIndex);

private:
    TFont* m_font;
    QLineEdit* m_edit;
    QToolButton* m_button;
};

// A picture control for vector or bitmap pictures.
class TcxImage : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)

public:
    explicit TcxImage(QWidget* parent = nullptr);

    const TdxSmartImage& Picture() const { return m_picture; }
    // Takes a copy of the picture; an empty one clears the control.
    void SetPicture(const TdxSmartImage& picture);
    void SetBitmap(const QImage& bitmap) { SetPicture(TdxSmartImage::fromImage(bitmap)); }
    void SetIcon(const QIcon& icon);

    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool value);
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool value) { m_readOnly = value; }
    TcxImageFitMode FitMode() const { return m_fitMode; }
    void SetFitMode(TcxImageFitMode mode);
    TcxEditBorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(TcxEditBorderStyle style);
    bool ShowFocusRect() const { return m_showFocusRect; }
    void SetShowFocusRect(bool value);
    // Where the picture is drawn within the control.
    QRectF pictureRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TdxSmartImage m_picture;
    bool m_transparent = false;
    bool m_readOnly = false;
    bool m_showFocusRect = true;
    TcxImageFitMode m_fitMode = TcxImageFitMode::ifmFit;
    TcxEditBorderStyle m_borderStyle = TcxEditBorderStyle::ebsSingle;
};

// One entry of an image collection, named as in the form description.
class TcxImageCollectionItem : public QObject
{
    Q_OBJECT

public:
    TcxImageCollectionItem(QObject* collection, const QString& name, const TdxSmartImage& picture);
    const TdxSmartImage& Picture() const { return m_picture; }

private:
    TdxSmartImage m_picture;
};

class TcxImageCollection : public QObject
{
    Q_OBJECT

public:
    explicit TcxImageCollection(QObject* parent = nullptr) : QObject(parent) {}
    TcxImageCollectionItem* Add(const QString& name, const TdxSmartImage& picture);
    int Count() const { return static_cast<int>(m_items.size()); }
    TcxImageCollectionItem* Items(int index) const { return m_items.value(index); }

private:
    QVector<TcxImageCollectionItem*> m_items; // children of this collection
};
