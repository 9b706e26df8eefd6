// TextLookup: the component stand-ins' replaceable texts.
//
// Each replaceable text has an identity and an English default. A stand-in fetches its text with
// cxGetResourceString(identity, englishDefault) whenever it builds a caption, menu or dialog, so a
// replacement set before the widget is built is what the user sees; without one it sees the default.
//
// Identity scheme (one string per text):
//  - a text listed under an identifier that names only one text: the identifier itself,
//    e.g. "sdxPDFViewerFindPanelNextButtonCaption";
//  - an identifier that two families use for two different texts (sdxShow, sdxDetails, sdxTrue,
//    sdxFalse, sdxFontStyleBold, ...Italic, ...Underline, ...StrikeOut): "<family>:<identifier>",
//    e.g. "PrintingSystem:sdxShow";
//  - a text listed under no identifier: "<family>:<English default>", e.g. "PrintingSystem:Black"
//    and "BasicColours:Black", which are two texts with two different replacements.
// cxQualifiedIdentity builds the qualified forms. Family tags are plain ASCII words without ':'.
//
// The store keeps two lists in step: the default texts (identity and English default) and their
// replacements. Replacing a text not yet in the store appends to both lists; replacing a text that
// is in the store overwrites its replacement, so of two replacements the later one stays.
// One store per process, used from the user-interface thread only; it takes no lock.
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// One replaceable text as the store holds it.
struct TcxResourceStringEntry
{
    QString identity;
    QString englishDefault;
    QString replacement;
};

// "<family>:<name>", the identity of a text whose identifier alone is ambiguous or missing.
QString cxQualifiedIdentity(QStringView family, QStringView name);

// Replaces the text with the given identity; the later of two replacements stays. When the text is
// not yet in the store, its English default is recorded as unknown until a lookup names it.
void cxSetResourceString(QStringView identity, const QString& text);

// Replaces the text with the given identity and records its English default with it.
void cxSetResourceString(QStringView identity, QStringView englishDefault, const QString& text);

// The replacement for the text with the given identity, or the given English default.
QString cxGetResourceString(QStringView identity, QStringView englishDefault);

// Whether a replacement is set for the identity.
bool cxHasResourceString(QStringView identity);

// The English default the store holds for the identity (null when the text is not in the store or
// its default was never named).
QString cxGetResourceStringDefault(QStringView identity);

// Number of texts in the store (each counted once, however often it was replaced).
qsizetype cxResourceStringCount();

// The store's texts in the order in which they first entered it.
QList<TcxResourceStringEntry> cxResourceStrings();

// Drops every replacement (tests only).
void cxClearResourceStrings();
