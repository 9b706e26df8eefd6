// Graphics
#include "toolkit/Graphics.h"

#include <QGuiApplication>
#include <QPalette>

#include <cmath>

// Translates framework colour values to Qt colours and back, and wraps one QFont with a text
// colour. Each font setter emits changed, even for an unchanged value. Point and pixel size
// replace each other in the QFont, so the last one set wins and the getters convert at 96 dpi.
QColor toQColor(TColor color)
{
    // Tested first, since the low bytes of clNone would otherwise give opaque white.
    if (color == clNone)
        return QColor(Qt::transparent);
    if ((color & clSystemColor) == clSystemColor) {
        const QPalette pal = QGuiApplication::palette();
        switch (color & 0xFF) {
        case 5: return pal.color(QPalette::Base);
        case 8: return pal.color(QPalette::Text);
        case 13: return pal.color(QPalette::Highlight);
        case 14: return pal.color(QPalette::HighlightedText);
        case 18: return pal.color(QPalette::ButtonText);
        case 15:
        default: return pal.color(QPalette::Window);
        }
    }
    // Without this test clDefault, whose low 24 bits are zero, would come out black.
    if (color == clDefault)
        return QGuiApplication::palette().color(QPalette::Window);
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

TColor fromQColor(const QColor& color)
{
    return RGBToColor(color.red(), color.green(), color.blue());
}

TFont::TFont(QObject* parent) : QObject(parent) {}

void TFont::SetName(const QString& name)
{
    m_font.setFamily(name);
    Q_EMIT changed();
}

int TFont::Size() const
{
    // The point size is -1 after SetHeight; 16 pixels then read as 12 points.
    if (m_font.pointSizeF() > 0)
        return static_cast<int>(std::lround(m_font.pointSizeF()));
    return static_cast<int>(std::lround(m_font.pixelSize() * 72.0 / 96.0));
}

void TFont::SetSize(int points)
{
    m_font.setPointSize(points);
    Q_EMIT changed();
}

int TFont::Height() const
{
    // After SetSize(8) no pixel size is set, so 10.67 rounds to -11.
    if (m_font.pixelSize() > 0)
        return -m_font.pixelSize();
    return -static_cast<int>(std::lround(m_font.pointSizeF() * 96.0 / 72.0));
}

void TFont::SetHeight(int height)
{
    // Pixels at 96 dpi are Qt's device-independent pixels.
    m_font.setPixelSize(std::abs(height));
    Q_EMIT changed();
}

void TFont::SetColor(TColor color)
{
    m_color = color;
    Q_EMIT changed();
}

void TFont::SetBold(bool bold)
{
    m_font.setBold(bold);
    Q_EMIT changed();
}

void TFont::setFont(const QFont& font)
{
    m_font = font;
    Q_EMIT changed();
}
