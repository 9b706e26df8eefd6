// MessageDialog: the skinned message dialog, given caption, text, an icon kind and a button set as
// the system's message box takes them; returns the pressed button's code as the system numbers them.
// Tests install a hook that answers in place of the user.
#pragma once

#include <QString>

#include <functional>

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// Button sets and results as the system's message box numbers them.
enum : unsigned { MB_OK = 0, MB_OKCANCEL = 1, MB_ABORTRETRYIGNORE = 2, MB_YESNOCANCEL = 3, MB_YESNO = 4,
                  MB_RETRYCANCEL = 5 };
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

struct MessageDialogRequest {
    QString caption;
    QString text;
    TMsgDlgType type = TMsgDlgType::mtInformation;
    unsigned buttons = MB_OK;
    int defaultButton = 0; // 0: the first button
};

// Shows the dialog modally, owned by the active window (or the main window when none is active).
int MessageDlg(const QString& caption, const QString& text, TMsgDlgType type, unsigned buttons,
               int defaultButton = 0);

using MessageDialogHook = std::function<int(const MessageDialogRequest&)>;
// Replaces the dialog (tests); an empty hook restores it. Returns the previous hook.
MessageDialogHook setMessageDialogHook(MessageDialogHook hook);
