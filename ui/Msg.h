// Vexlo.UI.Msg: the program's message boxes on the skinned message dialog.
#pragma once

#include <QString>

namespace Vexlo::UI {

// Caption for a message kind: 0 error, 1 warning, 2 information, 3 confirmation; empty otherwise.
QString MessageCaption(int aKind);

// Error box: caption "Fehler", error icon, OK.
void ShowErrorMessage(const QString& aText);

// Warning box: caption "Warnung", warning icon, OK.
void ShowWarningMessage(const QString& aText);

// Question with yes (the default) and no; caption "Bestätigung" when none or an empty one is given.
// Returns 6 for yes and 7 for no (another code when the dialog was left otherwise).
int AskYesNo(const QString& aText, const QString& aCaption = {});

} // namespace Vexlo::UI
