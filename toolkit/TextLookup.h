// TextLookup: the component stand-ins' replaceable texts. Each text has an identity (its identifier,
// or its English default where it has none) and an English default; a replacement set by identity
// wins over the default. Stand-ins fetch their texts here when they build a caption, menu or dialog,
// so a replacement in force before a widget is built is what the user sees.
#pragma once

#include <QString>
#include <QStringView>

// Replaces the text with the given identity; the later of two replacements stays.
void cxSetResourceString(QStringView identity, const QString& text);

// The replacement for the text with the given identity, or its English default.
QString cxGetResourceString(QStringView identity, QStringView englishDefault);

// Whether a replacement is set for the identity.
bool cxHasResourceString(QStringView identity);

// Drops every replacement (tests only).
void cxClearResourceStrings();
