#include "toolkit/pdfviewer/PaneIcons.h"

#include "toolkit/SvgIcon.h"

#include <QAbstractButton>
#include <QByteArrayView>
#include <QEvent>
#include <QFile>
#include <QPalette>

namespace {

constexpr QByteArrayView kInk = "#34495e";
constexpr QByteArrayView kPaper = "\"#fff\"";

// Keeps a button's picture in the button's colours.
class InkKeeper : public QObject
{
public:
    InkKeeper(QAbstractButton* button, const QString& resource) : QObject(button), m_button(button), m_resource(resource)
    {
        button->installEventFilter(this);
        apply();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_button && event->type() == QEvent::PaletteChange)
            apply();
        return QObject::eventFilter(watched, event);
    }

private:
    void apply() { m_button->setIcon(PaneIcons::inked(m_resource, m_button->palette())); }

    QAbstractButton* m_button; // the parent
    QString m_resource;
};

} // namespace

namespace PaneIcons {

QIcon inked(const QString& resource, const QPalette& palette)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray svg = file.readAll();
    svg.replace(kInk, palette.color(QPalette::ButtonText).name().toLatin1());
    svg.replace(kPaper, '"' + palette.color(QPalette::Base).name().toLatin1() + '"');
    // Drawn at the sizes the pane shows once it shows them: most of the pictures wait in a hidden pane.
    return SvgIcon::fromData(svg);
}

void attach(QAbstractButton* button, const QString& resource)
{
    new InkKeeper(button, resource);
}

} // namespace PaneIcons
