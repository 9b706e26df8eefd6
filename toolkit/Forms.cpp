// Forms
#include "toolkit/Forms.h"

#include "toolkit/MessageDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QShowEvent>
#include <QTimer>
#include <QWindow>

#include <exception>

QString exceptionMessage(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

void runGuarded(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& e) {
        ShowDefaultError(exceptionMessage(e));
    } catch (...) {
        ShowDefaultError(QStringLiteral("Unbekannter Fehler"));
    }
}

QString ApplicationTitle()
{
    QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    if (name.isEmpty())
        name = QCoreApplication::applicationName();
    const auto dot = name.indexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);
    if (name.size() > 1)
        name = name.left(1) + name.mid(1).toLower();
    return name;
}

bool WindowSystemPlacesWindows()
{
    return QGuiApplication::platformName().startsWith(u"wayland");
}

void ShowDefaultError(const QString& message)
{
    QString text = message;
    if (!text.isEmpty() && text.back() > u'.')
        text += u'.';
    MessageDlg(ApplicationTitle(), text, TMsgDlgType::mtError, MB_OK);
}

TForm::TForm(QWidget* owner) : QWidget(owner, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
}

TForm::~TForm()
{
    if (m_modalLoop)
        m_modalLoop->quit();
}

void TForm::afterConstruction()
{
    runGuarded([this] { FormCreate(this); });
}

void TForm::SetModalResult(int result)
{
    m_modalResult = result;
    // Inside the close query or close event a new result only replaces the one being closed with.
    if (m_modalLoop && result != mrNone && !m_closing)
        closeModal();
}

TWindowState TForm::WindowState() const
{
    const auto state = windowState();
    if (state & Qt::WindowMinimized)
        return TWindowState::wsMinimized;
    if (state & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return TWindowState::wsMaximized;
    return TWindowState::wsNormal;
}

void TForm::SetWindowState(TWindowState state)
{
    switch (state) {
    case TWindowState::wsNormal: setWindowState(Qt::WindowNoState); break;
    case TWindowState::wsMinimized: setWindowState(Qt::WindowMinimized); break;
    case TWindowState::wsMaximized: setWindowState(Qt::WindowMaximized); break;
    }
}

bool TForm::hasFixedBorder() const
{
    return m_borderStyle == TFormBorderStyle::bsDialog || m_borderStyle == TFormBorderStyle::bsSingle
           || m_borderStyle == TFormBorderStyle::bsToolWindow;
}

void TForm::SetBorderStyle(TFormBorderStyle style)
{
    m_borderStyle = style;
    const bool fixed = hasFixedBorder();
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, fixed);
    setWindowFlag(Qt::FramelessWindowHint, style == TFormBorderStyle::bsNone);
    // A fixed border offers no minimise or maximise button on any window system that honours the
    // flags (X11 window managers, Windows); changeEvent undoes the states where it does not.
    Qt::WindowFlags flags = windowFlags() & ~(Qt::WindowMinMaxButtonsHint | Qt::CustomizeWindowHint);
    if (fixed)
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    setWindowFlags(flags);
    if (!fixed && m_sizeFixed) {
        m_sizeFixed = false;
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

void TForm::setClientArea(int width, int height)
{
    if (m_sizeFixed)
        setFixedSize(width, height);
    else
        resize(width, height);
}

QWidget* TForm::TransientOwner() const
{
    if (parentWidget())
        return parentWidget()->window();
    QWidget* active = QApplication::activeWindow();
    if (active && active != this)
        return active;
    // No window active (the program is in the background): the visible main window.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != this && w->isVisible() && w->inherits("TdxRibbonForm") && w->windowModality() == Qt::NonModal)
            return w;
    }
    return nullptr;
}

int TForm::OuterHeight() const
{
    return frameGeometry().height();
}

int TForm::OuterWidth() const
{
    return frameGeometry().width();
}

void TForm::SetOuterHeight(int height)
{
    const int frame = frameGeometry().height() - geometry().height();
    setClientArea(width(), m_sizeFixed ? height - frame : std::max(height - frame, minimumHeight()));
}

void TForm::SetOuterWidth(int width)
{
    const int frame = frameGeometry().width() - geometry().width();
    setClientArea(m_sizeFixed ? width - frame : std::max(width - frame, minimumWidth()), height());
}

int TForm::ShowModal()
{
    m_modalResult = mrNone;
    QEventLoop loop;
    m_modalLoop = &loop;
    setWindowModality(Qt::ApplicationModal);
    // Transient for the window that opened it, so that the window system keeps it above that
    // window, places it over it and moves it with it: a click on the main window can then never
    // bury the dialog that blocks it.
    if (QWidget* owner = TransientOwner(); owner && owner->windowHandle()) {
        // X11 names the owner (WM_TRANSIENT_FOR) only for windows of the dialog type.
        if (windowType() == Qt::Window)
            setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
        winId();
        windowHandle()->setTransientParent(owner->windowHandle());
    }
    show();
    raise();
    activateWindow();
    QPointer<TForm> self(this);
    loop.exec(QEventLoop::DialogExec);
    if (!self)
        return mrCancel;
    m_modalLoop = nullptr;
    hide();
    setWindowModality(Qt::NonModal);
    return m_modalResult;
}

bool TForm::closeModal()
{
    m_closing = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_closing};
    bool canClose = false;
    runGuarded([this, &canClose] { canClose = CloseQuery(); });
    if (!canClose) {
        m_modalResult = mrNone;
        return false;
    }
    TCloseAction action = TCloseAction::caHide;
    runGuarded([this, &action] { FormClose(this, action); });
    if (action == TCloseAction::caNone) {
        m_modalResult = mrNone;
        return false;
    }
    if (m_modalLoop)
        m_modalLoop->quit();
    return true;
}

void TForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        runGuarded([this] { FormShow(this); });
    if (hasFixedBorder() && !m_sizeFixed) {
        m_sizeFixed = true;
        setFixedSize(size());
    }
}

void TForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Where the window system maximises or minimises a fixed-border form anyway (a compositor's
    // own title bar, a key), it goes back at once.
    if (event->type() == QEvent::WindowStateChange && hasFixedBorder()
        && (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))) {
        QTimer::singleShot(0, this, [this] {
            if (hasFixedBorder())
                setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
        });
    }
}

void TForm::closeEvent(QCloseEvent* event)
{
    if (m_modalLoop) {
        // The close box of a modal form answers "cancel", then asks as any other modal result does.
        if (m_modalResult == mrNone)
            m_modalResult = mrCancel;
        closeModal();
        event->ignore();
        return;
    }
    bool canClose = false;
    runGuarded([this, &canClose] { canClose = CloseQuery(); });
    if (!canClose) {
        event->ignore();
        return;
    }
    TCloseAction action = TCloseAction::caHide;
    runGuarded([this, &action] { FormClose(this, action); });
    if (action == TCloseAction::caNone) {
        event->ignore();
        return;
    }
    event->accept();
}
