// Forms
#include "toolkit/Forms.h"

#include "toolkit/MessageDialog.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QShowEvent>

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

void TForm::SetBorderStyle(TFormBorderStyle style)
{
    m_borderStyle = style;
    const bool fixed = style == TFormBorderStyle::bsDialog || style == TFormBorderStyle::bsSingle
                       || style == TFormBorderStyle::bsToolWindow;
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, fixed);
    setWindowFlag(Qt::FramelessWindowHint, style == TFormBorderStyle::bsNone);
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
    resize(width(), std::max(height - frame, minimumHeight()));
}

void TForm::SetOuterWidth(int width)
{
    const int frame = frameGeometry().width() - geometry().width();
    resize(std::max(width - frame, minimumWidth()), height());
}

int TForm::ShowModal()
{
    m_modalResult = mrNone;
    QEventLoop loop;
    m_modalLoop = &loop;
    setWindowModality(Qt::ApplicationModal);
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
