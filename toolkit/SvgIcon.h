// SvgIcon: an icon drawn from SVG data at the size it is shown, when it is first shown.
//
// Drawing every picture at every size up front costs the start of the program several
// milliseconds for pictures most users never see (a hidden pane's commands); this icon parses
// and draws its picture only when a widget asks for a size, and keeps what it drew.
#pragma once

#include <QByteArray>
#include <QIcon>
#include <QString>

class QLineEdit;

namespace SvgIcon {

// The picture in the SVG data; a null icon for empty data.
QIcon fromData(const QByteArray& svg);
// The picture in the SVG file (one of our resources); a null icon when it cannot be read.
QIcon fromFile(const QString& fileName);

// Gives the field a clear button showing our own picture (Qt's own button looks its picture up
// in every icon folder of the desktop's theme). Like Qt's, it shows while there is text, and a
// click clears the field as an edit of the user's (textEdited is emitted).
void addClearButton(QLineEdit* edit);

} // namespace SvgIcon
