// ImageList: the component pack's image list of vector icons.
// Each entry is an SVG picture; icons are drawn from the vector source at the size and pixel
// density asked for, so they stay sharp at any scale.
#pragma once

#include <QIcon>
#include <QImage>
#include <QList>
#include <QObject>
#include <QStringList>

class TcxImageList : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)

public:
    explicit TcxImageList(QObject* parent = nullptr, int width = 16, int height = 16);

    int Width() const { return m_width; }
    void SetWidth(int width) { m_width = width; }
    int Height() const { return m_height; }
    void SetHeight(int height) { m_height = height; }

    // Appends an SVG picture (a file or a ":/" resource); returns its index.
    int AddSvg(const QString& fileName);
    // Appends a bitmap picture; returns its index.
    int Add(const QImage& image);
    int Count() const { return static_cast<int>(m_files.size()); }
    // The picture at index as a bitmap at the list's size (null outside the list).
    QImage Image(int index, qreal devicePixelRatio = 1.0) const;
    QString FileName(int index) const;

    // The icon at index, drawn from its vector source; a null icon for an index outside the list.
    QIcon icon(int index) const;
    // The picture at index, rendered at the list's size times the pixel ratio.
    QPixmap pixmap(int index, qreal devicePixelRatio = 1.0) const;

private:
    int m_width;
    int m_height;
    QStringList m_files;     // SVG source per entry (empty for a bitmap entry)
    QList<QImage> m_bitmaps; // bitmap per entry (null for an SVG entry)
};
