// MessageDialog
#include "toolkit/MessageDialog.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

namespace {
// The hook lives in a function-local static, so it exists from the first call on, whoever makes
// it.
MessageDialogHook& hookSlot()
{
    static MessageDialogHook hook;
    return hook;
}

QWidget* ownerWindow()
{
    if (QWidget* active = QApplication::activeWindow())
        return active;
    // With no active window, the first visible top-level window that inherits TdxRibbonForm owns
    // the box; if there is none, the box has no owner.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->inherits("TdxRibbonForm"))
            return w;
    }
    return nullptr;
}

struct ButtonSpec {
    const char16_t* text; // the framework's German captions
    int code;
};
} // namespace

MessageDialogHook setMessageDialogHook(MessageDialogHook hook)
{
    return std::exchange(hookSlot(), std::move(hook));
}

int MessageDlg(const QString& caption, const QString& text, TMsgDlgType type, unsigned buttons,
               int defaultButton)
{
    const MessageDialogRequest request{caption, text, type, buttons, defaultButton};
    // A hook answers in full: its return value goes to the caller unchecked and no box is built.
    if (hookSlot())
        return hookSlot()(request);

    QMessageBox box(ownerWindow());
    box.setWindowTitle(caption);
    box.setText(text);
    switch (type) {
    case TMsgDlgType::mtWarning: box.setIcon(QMessageBox::Warning); break;
    case TMsgDlgType::mtError: box.setIcon(QMessageBox::Critical); break;
    case TMsgDlgType::mtInformation: box.setIcon(QMessageBox::Information); break;
    case TMsgDlgType::mtConfirmation: box.setIcon(QMessageBox::Question); break;
    case TMsgDlgType::mtCustom: break;
    }
    static constexpr ButtonSpec ok[] = {{u"OK", IDOK}};
    static constexpr ButtonSpec okCancel[] = {{u"OK", IDOK}, {u"Abbrechen", IDCANCEL}};
    static constexpr ButtonSpec abortRetryIgnore[] = {{u"&Abbrechen", IDABORT}, {u"&Wiederholen", IDRETRY},
                                                      {u"&Ignorieren", IDIGNORE}};
    static constexpr ButtonSpec yesNoCancel[] = {{u"&Ja", IDYES}, {u"&Nein", IDNO}, {u"Abbrechen", IDCANCEL}};
    static constexpr ButtonSpec yesNo[] = {{u"&Ja", IDYES}, {u"&Nein", IDNO}};
    static constexpr ButtonSpec retryCancel[] = {{u"&Wiederholen", IDRETRY}, {u"Abbrechen", IDCANCEL}};
    // One OK button is the fallback, so an unknown button set still gives a box that can be
    // closed.
    const ButtonSpec* begin = ok;
    const ButtonSpec* end = ok + 1;
    switch (buttons) {
    case MB_OKCANCEL: begin = okCancel; end = okCancel + 2; break;
    case MB_ABORTRETRYIGNORE: begin = abortRetryIgnore; end = abortRetryIgnore + 3; break;
    case MB_YESNOCANCEL: begin = yesNoCancel; end = yesNoCancel + 3; break;
    case MB_YESNO: begin = yesNo; end = yesNo + 2; break;
    case MB_RETRYCANCEL: begin = retryCancel; end = retryCancel + 2; break;
    default: break;
    }
    // Every button gets the same role, so its code is kept beside it here; after exec the clicked
    // button is looked up in this list.
    QList<std::pair<QAbstractButton*, int>> made;
    for (auto* s = begin; s != end; ++s) {
        auto* b = box.addButton(QString::fromUtf16(s->text), QMessageBox::AcceptRole);
        made.append({b, s->code});
    }
    // An index outside the set falls back to the first button: with Ja and Nein, 1 picks Nein,
    // while 2 or -1 picks Ja.
    const int defaultIndex = defaultButton >= 0 && defaultButton < made.size() ? defaultButton : 0;
    if (auto* b = qobject_cast<QPushButton*>(made[defaultIndex].first))
        box.setDefaultButton(b);
    // Escape answers cancel (or no) where the set has it, as the system's box does.
    for (const auto& [button, code] : made) {
        // With three buttons Ja, Nein and Abbrechen only Abbrechen matches; Nein stands in for it
        // just in the two-button set, and a lone button always answers Escape.
        if (code == IDCANCEL || (code == IDNO && buttons == MB_YESNO) || made.size() == 1)
            box.setEscapeButton(button);
    }
    box.exec();
    for (const auto& [button, code] : made) {
        if (box.clickedButton() == button)
            return code;
    }
    // Reached when the clicked button is none of those made above, for example when the box ended
    // without a click.
    return IDCANCEL;
}
