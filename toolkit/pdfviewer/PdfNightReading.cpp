#include "toolkit/pdfviewer/PdfNightReading.h"

#include <QImage>
#include <QPixmap>

#include <algorithm>


QImage nightReadingImage(const QImage& image)
{
    if (image.isNull())
        return image;
    // Premultiplied channels shift by alpha - max - min, which is the same shift scaled by alpha:
    // transparent parts stay transparent.
    const bool opaque = !image.hasAlphaChannel();
    QImage result = image.convertToFormat(opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    // Plain unsigned work per pixel, without branches: a page image at a high zoom has millions of
    // them. The shift may be negative; the sums wrap and each channel's true value is in 0...alpha.
    const int width = result.width();
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(result.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const quint32 p = line[x];
            const quint32 a = opaque ? 0xffu : p >> 24;
            const quint32 r = (p >> 16) & 0xffu, g = (p >> 8) & 0xffu, b = p & 0xffu;
            const quint32 shift = a - std::max(r, std::max(g, b)) - std::min(r, std::min(g, b));
            line[x] = (a << 24) | (((r + shift) & 0xffu) << 16) | (((g + shift) & 0xffu) << 8) | ((b + shift) & 0xffu);
        }
    }
    result.setDevicePixelRatio(image.devicePixelRatio());
    return result;
}

QPixmap nightReadingPixmap(const QPixmap& pixmap)
{
    if (pixmap.isNull())
        return pixmap;
    QPixmap result = QPixmap::fromImage(nightReadingImage(pixmap.toImage()));
    result.setDevicePixelRatio(pixmap.devicePixelRatio());
    return result;
}
