// Forms: the window framework's form classes on Qt Widgets.
// A form builds its controls in its constructor; makeForm() raises FormCreate once the object is
// complete (as the framework raises the create event after the constructor). Show and close events
// reach the virtual hooks FormShow, CloseQuery and FormClose. Every hook runs through runGuarded, so
// an error never crosses Qt's event loop but reaches the default error display.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <utility>

class QEventLoop;

// Modal results as the framework numbers them.
enum TModalResult : int {
    mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7,
    mrClose = 8
};

enum class TWindowState { wsNormal = 0, wsMinimized = 1, wsMaximized = 2 };
enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum class TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum class TCloseAction { caNone, caHide, caFree, caMinimize };

// Runs an event handler; an exception that leaves it is shown by the default error display.
void runGuarded(const std::function<void()>& handler);

// The default error display: message box with the message (a full stop added when it ends in a
// character after '.'), the application title as caption, error icon, OK.
void ShowDefaultError(const QString& message);

// The program file's name up to its first full stop, every letter after the first in lower case.
QString ApplicationTitle();

// Whether the window system places top-level windows itself and ignores positions asked for
// (Wayland): windows are then left to it rather than moved.
bool WindowSystemPlacesWindows();

// The text of an exception's message (UTF-8, as the program raises them).
QString exceptionMessage(const std::exception& e);

class TForm : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(int ModalResult READ ModalResult WRITE SetModalResult)

public:
    explicit TForm(QWidget* owner = nullptr);
    ~TForm() override;

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& caption) { setWindowTitle(caption); }

    int ModalResult() const { return m_modalResult; }
    void SetModalResult(int result);

    TWindowState WindowState() const;
    void SetWindowState(TWindowState state);

    TFormBorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(TFormBorderStyle style);

    TFormStyle FormStyle() const { return m_formStyle; }
    void SetFormStyle(TFormStyle style) { m_formStyle = style; }

    // Outer size of the window (frame included, as far as the window system tells it).
    int OuterHeight() const;
    int OuterWidth() const;
    void SetOuterHeight(int height);
    void SetOuterWidth(int width);

    // Client area size as the form description stores it.
    void SetClientSize(int width, int height) { setClientArea(width, height); }

    // Shows the form modally in its own event loop and returns the modal result.
    int ShowModal();
    bool IsModal() const { return m_modalLoop != nullptr; }

    // Closes the form as the title bar's close button does.
    void Close() { close(); }

    // Called once by makeForm after construction.
    void afterConstruction();

    // The window a modal showing of this form stays above: its parent's, or else the window that
    // was active when it was shown (forms are created without an owner).
    QWidget* TransientOwner() const;

protected:
    virtual void FormCreate(QObject* sender) { Q_UNUSED(sender); }
    virtual void FormShow(QObject* sender) { Q_UNUSED(sender); }
    virtual void FormClose(QObject* sender, TCloseAction& action) { Q_UNUSED(sender); Q_UNUSED(action); }
    // Returns whether the form may close now.
    virtual bool CloseQuery() { return true; }

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool closeModal();
    bool hasFixedBorder() const;
    // Resizes the client area; a shown form with a fixed border keeps exactly that size.
    void setClientArea(int width, int height);

    int m_modalResult = mrNone;
    QEventLoop* m_modalLoop = nullptr; // owned by ShowModal's stack frame
    bool m_closing = false;             // a modal close is being asked or carried out
    bool m_sizeFixed = false;           // shown with a fixed border: minimum and maximum size are its size
    TFormBorderStyle m_borderStyle = TFormBorderStyle::bsSizeable;
    TFormStyle m_formStyle = TFormStyle::fsNormal;
};

// The ribbon form: a form whose title bar the ribbon may draw.
class TdxRibbonForm : public TForm
{
    Q_OBJECT
    Q_PROPERTY(bool DisableAero READ DisableAero WRITE SetDisableAero)

public:
    explicit TdxRibbonForm(QWidget* owner = nullptr) : TForm(owner) {}
    bool DisableAero() const { return m_disableAero; }
    void SetDisableAero(bool value) { m_disableAero = value; }

private:
    bool m_disableAero = false;
};

// Creates a form and raises its create event, as the framework does after the constructor.
template <class Form, class... Args>
Form* makeForm(Args&&... args)
{
    auto* form = new Form(std::forward<Args>(args)...);
    form->afterConstruction();
    return form;
}
