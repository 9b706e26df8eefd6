// PdfTypes: the plain values the viewer's engine, its worker and the panes pass each other.
#pragma once

#include <QList>
#include <QPdfDocumentRenderOptions>
#include <QPolygonF>
#include <QRect>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <algorithm>
#include <functional>
#include <stdexcept>

// One image of a page: which page, at what pixel size (of the whole page, turned), which part of it
// (null: all), turned how far, drawn with which flags, for which document (its epoch). The cache
// keeps images under it, and each render job carries it, so a result finds its place unconverted.
struct PdfRenderKey
{
    int page = -1;
    QSize pixelSize;
    QRect clip; // in pixels of the whole page
    int rotation = 0; // clockwise degrees: 0, 90, 180 or 270
    QPdfDocumentRenderOptions::RenderFlags flags;
    quint64 epoch = 0;

    // The whole page this part belongs to (itself when it is whole).
    PdfRenderKey whole() const
    {
        PdfRenderKey key = *this;
        key.clip = QRect();
        return key;
    }

    friend bool operator==(const PdfRenderKey& a, const PdfRenderKey& b)
    {
        return a.page == b.page && a.pixelSize == b.pixelSize && a.clip == b.clip && a.rotation == b.rotation
               && a.flags == b.flags && a.epoch == b.epoch;
    }
};
size_t qHash(const PdfRenderKey& key, size_t seed = 0) noexcept;

// How the viewer's pages are drawn (thumbnails are drawn plainly, without annotations).
inline constexpr QPdfDocumentRenderOptions::RenderFlags kPageRenderFlags{QPdfDocumentRenderOptions::RenderFlag::Annotations};

// The first page's pixel size at the view's fit, from its size in points and the page count (an
// empty size: no guess). It may run on the worker, so it holds copies only.
using PdfFirstPageFit = std::function<QSize(QSizeF firstPageSize, int pageCount)>;

// Any turn in degrees (negative: counter-clockwise) as the clockwise quarter turn it comes to:
// 0, 90, 180 or 270.
constexpr int quarterTurn(int degrees)
{
    return (degrees % 360 + 360) % 360 / 90 * 90;
}

// QtPdf's rotation for clockwise degrees (0, 90, 180, 270; anything else: upright).
inline QPdfDocumentRenderOptions::Rotation pdfRotation(int degrees)
{
    switch (degrees) {
    case 90: return QPdfDocumentRenderOptions::Rotation::Clockwise90;
    case 180: return QPdfDocumentRenderOptions::Rotation::Clockwise180;
    case 270: return QPdfDocumentRenderOptions::Rotation::Clockwise270;
    default: return QPdfDocumentRenderOptions::Rotation::None;
    }
}

// Image memory of a picture of that many device pixels (32 bits each), in KiB: what every cache of
// the viewer counts.
inline qint64 imageKiB(QSize pixels)
{
    return std::max<qint64>(1, qint64(pixels.width()) * pixels.height() * 4 / 1024);
}

// Loading failed because the document wants a (different) password.
class PdfPasswordError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A run of a page's text with the outlines it covers (in points of the page).
struct PdfTextSelection
{
    QString text;
    QList<QPolygonF> bounds;
};
