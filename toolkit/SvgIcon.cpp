/*
 * Wraps SVG bytes in an icon engine that renders them into pixmaps and answers repeated requests
 * from a cache keyed by pixel size and mode. Painting goes through the same pixmap path, so
 * painted icons and directly requested pixmaps share that cache. The free functions build such
 * icons from bytes or a file, and the clear button is an action that uses one of them.
 */
#include "toolkit/SvgIcon.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

#include <memory>

namespace {

class SvgIconEngine : public QIconEngine
{
public:
    explicit SvgIconEngine(const QByteArray& svg) : m_svg(svg) {}

    // The copy shares the bytes but starts without a renderer and with an empty cache.
    QIconEngine* clone() const override { return new SvgIconEngine(m_svg); }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // On a device with ratio 2, a 16 by 16 rect asks for 32 by 32 pixels. The ratio is then
        // set on the local copy only, so the cached pixmap keeps ratio 1.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap drawn = pixmap(rect.size() * ratio, mode, state);
        drawn.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect, drawn);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        Q_UNUSED(state);
        if (size.isEmpty())
            return {};
        // The state is left out because on and off look the same here; 32 by 32 in normal mode
        // gives "32x32/0".
        const QString key = QString::number(size.width()) + u'x' + QString::number(size.height()) + u'/'
                            + QString::number(int(mode));
        if (const auto kept = m_pixmaps.constFind(key); kept != m_pixmaps.constEnd())
            return *kept;
        QPixmap drawn(size);
        drawn.fill(Qt::transparent);
        if (!m_renderer)
            m_renderer = std::make_unique<QSvgRenderer>(m_svg);
        QPainter painter(&drawn);
        m_renderer->render(&painter);
        painter.end();
        // Greyed and selected look as the style makes them of any picture.
        if (mode != QIcon::Normal && mode != QIcon::Active && qobject_cast<QApplication*>(QCoreApplication::instance())) {
            QStyleOption option;
            option.palette = QApplication::palette();
            drawn = QApplication::style()->generatedIconPixmap(mode, drawn, &option);
        }
        m_pixmaps.insert(key, drawn);
        return drawn;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }

    QString key() const override { return QStringLiteral("SvgIconEngine"); }

private:
    QByteArray m_svg;
    std::unique_ptr<QSvgRenderer> m_renderer; // made at the first drawing
    QHash<QString, QPixmap> m_pixmaps;
};

} // namespace

namespace SvgIcon {

QIcon fromData(const QByteArray& svg)
{
    if (svg.isEmpty())
        return {};
    return QIcon(new SvgIconEngine(svg));
}

QIcon fromFile(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? fromData(file.readAll()) : QIcon();
}

void addClearButton(QLineEdit* edit)
{
    auto* clear = new QAction(fromFile(QStringLiteral(":/toolkit/clear.svg")), QString(), edit);
    clear->setObjectName(QStringLiteral("ClearAction"));
    edit->addAction(clear, QLineEdit::TrailingPosition);
    // After adding: the field's button follows its action's changes only, not its state when added.
    clear->setVisible(!edit->text().isEmpty());
    QObject::connect(edit, &QLineEdit::textChanged, clear, [clear](const QString& text) {
        clear->setVisible(!text.isEmpty());
    });
    QObject::connect(clear, &QAction::triggered, edit, [edit] {
        if (edit->text().isEmpty())
            return;
        // QLineEdit::clear() emits textChanged, which hides the action, but not textEdited, hence
        // the explicit signal.
        edit->clear();
        Q_EMIT edit->textEdited(QString());
    });
}

} // namespace SvgIcon
