// Graphics: the framework's colour value and font object.
// TColor is $00BBGGRR; system colours carry the high byte $FF (index in the low byte), clNone and
// clDefault are special values. Conversion to QColor happens only at the toolkit's edge.
#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QString>

#include <cstdint>

using TColor = std::int32_t;

inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clSystemColor = static_cast<TColor>(0xFF000000);
inline constexpr TColor clWindow = clSystemColor | 5;
inline constexpr TColor clWindowText = clSystemColor | 8;
inline constexpr TColor clBtnFace = clSystemColor | 15;
inline constexpr TColor clBtnText = clSystemColor | 18;
inline constexpr TColor clHighlight = clSystemColor | 13;
inline constexpr TColor clHighlightText = clSystemColor | 14;

inline constexpr TColor RGBToColor(int r, int g, int b) { return (b << 16) | (g << 8) | r; }

// The colour to draw; system colours come from the application's palette, clNone is transparent.
QColor toQColor(TColor color);
// A QColor as framework colour value (alpha dropped).
TColor fromQColor(const QColor& color);

// Font object of a control: changing it changes the control's font (through the changed signal).
class TFont : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(int Size READ Size WRITE SetSize)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(bool Bold READ Bold WRITE SetBold)

public:
    explicit TFont(QObject* parent = nullptr);

    QString Name() const { return m_font.family(); }
    void SetName(const QString& name);
    // Size in points.
    int Size() const;
    void SetSize(int points);
    // The framework's height: negative is the character height in pixels at 96 dpi.
    int Height() const;
    void SetHeight(int height);
    TColor Color() const { return m_color; }
    void SetColor(TColor color);
    bool Bold() const { return m_font.bold(); }
    void SetBold(bool bold);

    const QFont& font() const { return m_font; }
    void setFont(const QFont& font);

Q_SIGNALS:
    void changed();

private:
    QFont m_font;
    TColor m_color = clWindowText;
};

Q_DECLARE_METATYPE(TFont*)
