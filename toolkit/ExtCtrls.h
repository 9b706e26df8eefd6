// ExtCtrls: the window framework's panel, shape, picture and label controls on Qt Widgets.
// Their published properties carry the framework's names, so rules can set them by name.
#pragma once

#include "toolkit/Graphics.h"

#include <QImage>
#include <QLabel>
#include <QWidget>

enum TBevelCut : int { bvNone = 0, bvLowered = 1, bvRaised = 2, bvSpace = 3 };

// A container that fills itself with its colour unless it shows its parent's background.
class TPanel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(bool ParentBackground READ ParentBackground WRITE SetParentBackground)
    // Qt paints every widget through a back buffer already; the flag is kept for the rules that set it.
    Q_PROPERTY(bool DoubleBuffered READ DoubleBuffered WRITE SetDoubleBuffered)
    Q_PROPERTY(TFont* Font READ Font)
    Q_PROPERTY(int BevelOuter READ BevelOuter WRITE SetBevelOuter)

public:
    explicit TPanel(QWidget* parent = nullptr);

    TColor Color() const { return m_color; }
    void SetColor(TColor color);
    bool ParentBackground() const { return m_parentBackground; }
    void SetParentBackground(bool value);
    bool DoubleBuffered() const { return m_doubleBuffered; }
    void SetDoubleBuffered(bool value) { m_doubleBuffered = value; }
    TFont* Font() const { return m_font; }
    int BevelOuter() const { return m_bevelOuter; }
    void SetBevelOuter(int bevel);

    // Whether the panel fills its area with Color (false: the parent shows through).
    bool fillsBackground() const { return !m_parentBackground && m_color != clNone; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TColor m_color = clBtnFace;
    bool m_parentBackground = true;
    bool m_doubleBuffered = false;
    int m_bevelOuter = bvRaised;
    TFont* m_font; // owned as child
};

// A filled rectangle.
class TShape : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(TColor Brush READ Brush WRITE SetBrush)

public:
    explicit TShape(QWidget* parent = nullptr);
    TColor Brush() const { return m_brush; }
    void SetBrush(TColor color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TColor m_brush = clWhite;
};

// A picture; drawn at its own size, centred, or stretched to the control. A picture is painted
// at the screen's pixel density from its full-resolution source, so it stays sharp when scaled.
class TImage : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(bool Stretch READ Stretch WRITE SetStretch)
    Q_PROPERTY(bool Center READ Center WRITE SetCenter)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)

public:
    explicit TImage(QWidget* parent = nullptr);

    // Loads the picture (a file or a ":/" resource); false when it cannot be read.
    bool LoadPicture(const QString& fileName);
    void SetPicture(const QImage& picture);
    const QImage& Picture() const { return m_picture; }

    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool value);
    bool Stretch() const { return m_stretch; }
    void SetStretch(bool value);
    bool Center() const { return m_center; }
    void SetCenter(bool value);
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool value);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyAutoSize();

    QImage m_picture;
    bool m_transparent = false;
    bool m_stretch = false;
    bool m_center = false;
    bool m_autoSize = false;
};

// A text label; transparent labels let what lies below show through around the text.
class TLabel : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(TFont* Font READ Font)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)

public:
    explicit TLabel(QWidget* parent = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    TFont* Font() const { return m_font; }
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool value);

private:
    TFont* m_font; // owned as child
    bool m_transparent = true;
};
