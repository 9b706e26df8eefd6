// PdfNightReading: pages shown light on dark for reading at night.
#pragma once

class QImage;
class QPixmap;

// The image with its lightness inverted and its hues kept: black text becomes white, the white
// page black, a red stays a red of the opposite lightness, so coloured figures stay recognisable.
// In HSL terms lightness L becomes 1 - L at the same hue and saturation, which for each pixel is one
// shift of all three channels by 255 - max - min. Alpha is kept.
QImage nightReadingImage(const QImage& image);
QPixmap nightReadingPixmap(const QPixmap& pixmap);
