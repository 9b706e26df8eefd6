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
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            const QRgb p = line[x];
            const int a = opaque ? 255 : qAlpha(p);
            const int r = qRed(p), g = qGreen(p), b = qBlue(p);
            const int shift = a - std::max({r, g, b}) - std::min({r, g, b});
            line[x] = qRgba(r + shift, g + shift, b + shift, a);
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
