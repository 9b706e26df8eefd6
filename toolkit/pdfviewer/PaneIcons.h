// PaneIcons: the viewer pane's pictures, inked in the colours of the widget that shows them.
//
// The pictures are drawn with one dark ink on white paper; each is drawn anew in the widget's text
// and field colours, so it reads on bright and dark skins alike. Other colours (the blue accents)
// stay as drawn.
#pragma once

#include <QIcon>
#include <QString>

class QAbstractButton;
class QPalette;

namespace PaneIcons {

// The picture at the resource path in the palette's button-text and field colours, at the sizes
// the pane shows, each drawn when it is first shown.
QIcon inked(const QString& resource, const QPalette& palette);

// Shows the picture on the button, drawn anew whenever the button's palette changes (a skin change).
void attach(QAbstractButton* button, const QString& resource);

} // namespace PaneIcons
