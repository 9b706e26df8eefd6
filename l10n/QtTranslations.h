// QtTranslations: Qt's own texts in German (button boxes, message-box buttons, file and print
// dialogs, the context menus of line edits). The program entry calls InstallQtGermanTranslations
// right after creating the application object and before the first widget exists.
#pragma once

#include <QString>
#include <QStringList>

// Where Qt's German catalog is looked for, in this order: "translations" beside the program, then
// Qt's own translations folder.
QStringList QtTranslationSearchDirs();

// Loads Qt's German catalog from the first of the folders that has it and installs it for the
// application. Returns whether a catalog is installed (also when an earlier call installed it).
bool InstallQtGermanTranslations();
bool InstallQtGermanTranslations(const QStringList& aSearchDirs);

// The file the installed catalog came from; empty while none is installed.
QString InstalledQtTranslationFile();

// Removes the installed catalog again (tests only).
void RemoveQtGermanTranslations();
