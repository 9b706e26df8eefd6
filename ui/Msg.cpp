// Vexlo.UI.Msg
#include "ui/Msg.h"

#include "toolkit/MessageDialog.h"

namespace Vexlo::UI {

// The boxes below fetch their captions here by number, so renumbering a case means changing those
// calls too.
QString MessageCaption(int aKind)
{
    switch (aKind) {
    case 0: return QStringLiteral("Fehler");
    case 1: return QStringLiteral("Warnung");
    case 2: return QStringLiteral("Information");
    case 3: return QStringLiteral("Bestätigung");
    default: return {};
    }
}

void ShowErrorMessage(const QString& aText)
{
    MessageDlg(MessageCaption(0), aText, TMsgDlgType::mtError, MB_OK);
}

void ShowWarningMessage(const QString& aText)
{
    MessageDlg(MessageCaption(1), aText, TMsgDlgType::mtWarning, MB_OK);
}

int AskYesNo(const QString& aText, const QString& aCaption)
{
    // Only an empty caption is replaced; one made of blanks is kept.
    const QString caption = aCaption.isEmpty() ? MessageCaption(3) : aCaption;
    // The dialog's code is passed on unchanged; callers must compare it with 6, since 7 for no is
    // nonzero too.
    return MessageDlg(caption, aText, TMsgDlgType::mtConfirmation, MB_YESNO, 0);
}

} // namespace Vexlo::UI
