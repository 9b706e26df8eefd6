// ImageList
#include "toolkit/ImageList.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <memory>

namespace {
// Renders the SVG at whatever size the painter asks for; no bitmap is ever scaled.
class SvgIconEngine : public QIconEngine
{
public:
    explicit SvgIconEngine(const QString& fileName) : m_fileName(fileName) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        // Parsed on first use only: a ribbon full of icons costs nothing until it is painted.
        if (!m_renderer)
            m_renderer = std::make_unique<QSvgRenderer>(m_fileName);
        if (mode == QIcon::Disabled)
            painter->setOpacity(0.4);
        m_renderer->render(painter, QRectF(rect));
        painter->setOpacity(1.0);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pm(size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paint(&p, QRect(QPoint(0, 0), size), mode, state);
        return pm;
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        QPixmap pm(size * scale);
        pm.fill(Qt::transparent);
        {
            QPainter p(&pm);
            paint(&p, QRect(QPoint(0, 0), size * scale), mode, state);
        }
        pm.setDevicePixelRatio(scale);
        return pm;
    }

    QIconEngine* clone() const override { return new SvgIconEngine(m_fileName); }
    QString key() const override { return QStringLiteral("vexlo-svg"); }

private:
    QString m_fileName;
    std::unique_ptr<QSvgRenderer> m_renderer;
};
} // namespace

TcxImageList::TcxImageList(QObject* parent, int width, int height)
    : QObject(parent), m_width(width), m_height(height)
{
}

int TcxImageList::AddSvg(const QString& fileName)
{
    m_files.append(fileName);
    m_bitmaps.append(QImage());
    return static_cast<int>(m_files.size()) - 1;
}

int TcxImageList::Add(const QImage& image)
{
    m_files.append(QString());
    m_bitmaps.append(image);
    return static_cast<int>(m_files.size()) - 1;
}

QImage TcxImageList::Image(int index, qreal devicePixelRatio) const
{
    if (index < 0 || index >= m_files.size())
        return {};
    if (m_files.at(index).isEmpty())
        return m_bitmaps.at(index);
    return pixmap(index, devicePixelRatio).toImage();
}

QString TcxImageList::FileName(int index) const
{
    return index >= 0 && index < m_files.size() ? m_files.at(index) : QString();
}

QIcon TcxImageList::icon(int index) const
{
    if (index < 0 || index >= m_files.size())
        return {};
    if (m_files.at(index).isEmpty())
        return QIcon(QPixmap::fromImage(m_bitmaps.at(index)));
    return QIcon(new SvgIconEngine(m_files.at(index)));
}

QPixmap TcxImageList::pixmap(int index, qreal devicePixelRatio) const
{
    if (index < 0 || index >= m_files.size())
        return {};
    if (m_files.at(index).isEmpty())
        return QPixmap::fromImage(m_bitmaps.at(index));
    SvgIconEngine engine(m_files.at(index));
    return engine.scaledPixmap(QSize(m_width, m_height), QIcon::Normal, QIcon::Off, devicePixelRatio);
}
