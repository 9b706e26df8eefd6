// FrmSplashScreen
#include "app/FrmSplashScreen.h"

#include "toolkit/ExtCtrls.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QWindow>

#include <functional>

TSplash* Splash = nullptr;

namespace {
struct BarSpec {
    const char* name;
    int left;
    TColor color;
};
// One row edge to edge, 15 pixels above the bottom, dark to light.
constexpr BarSpec Bars[4] = {
    {"Shape1", 0, 5052296}, {"Shape2", 115, 7414472}, {"Shape3", 230, 8796380}, {"Shape4", 345, 9519593}};
constexpr int BarTop = 285;
constexpr int BarWidth = 115;
constexpr int BarHeight = 5;
} // namespace

TSplash::TSplash(QWidget* owner) : TForm(owner)
{
    setObjectName(QStringLiteral("Splash"));
    SetCaption(QStringLiteral("Splash"));
    SetBorderStyle(TFormBorderStyle::bsNone);
    // A splash screen has no taskbar button of its own; the main window gets it. It stays above the
    // main window, which is shown beneath it before it goes.
    setWindowFlag(Qt::SplashScreen, true);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(12);
    setFont(f);
    setFixedSize(460, 305);

    ImageSplash = new TImage(this);
    ImageSplash->setObjectName(QStringLiteral("ImageSplash"));
    ImageSplash->LoadPicture(QStringLiteral(":/app/splash.jpg"));
    ImageSplash->SetStretch(true);
    ImageSplash->setGeometry(0, 0, 460, 305);

    TShape** shapes[4] = {&Shape1, &Shape2, &Shape3, &Shape4};
    for (int i = 0; i < 4; ++i) {
        auto* shape = new TShape(this);
        shape->setObjectName(QString::fromLatin1(Bars[i].name));
        shape->SetBrush(Bars[i].color);
        shape->setGeometry(Bars[i].left, BarTop, BarWidth, BarHeight);
        *shapes[i] = shape;
    }

    cxLabelStatusText = new TLabel(this);
    cxLabelStatusText->setObjectName(QStringLiteral("cxLabelStatusText"));
    cxLabelStatusText->SetCaption(QStringLiteral("Starten"));
    cxLabelStatusText->setAlignment(Qt::AlignCenter);
    cxLabelStatusText->SetTransparent(true);
    cxLabelStatusText->setGeometry(-5, 286, 460, 20);

    if (const QScreen* screen = QGuiApplication::primaryScreen(); screen && !WindowSystemPlacesWindows()) {
        QRect r(QPoint(0, 0), size());
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
    RequestRoundedCorners(this);
}

QString TSplash::TrimControl(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) <= u' ')
        ++begin;
    while (end > begin && text.at(end - 1) <= u' ')
        --end;
    return text.mid(begin, end - begin);
}

void TSplash::setStatusText(const QString& aText)
{
    TShape* shapes[4] = {Shape1, Shape2, Shape3, Shape4};
    for (int k = 1; k <= 4; ++k)
        shapes[k - 1]->setVisible(FState >= k - 1);
    FState = std::min(FState + 1, 4);
    cxLabelStatusText->SetCaption(TrimControl(aText));
    // The event loop does not run yet during start-up, so paint now.
    PaintNow();
}

namespace {
// Lets the window system's own events in (the map, the expose, a frame callback; no user input
// yet) until the condition holds or the time is up.
void waitUntil(const std::function<bool()>& done, int msecs)
{
    const QDeadlineTimer deadline(msecs);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (!done())
            QThread::msleep(1);
    }
}
} // namespace

void TSplash::PaintNow()
{
    QWindow* window = windowHandle();
    if (isVisible() && window && !window->isExposed())
        waitUntil([window] { return window->isExposed(); }, kExposeWaitMs);
    // Painted and handed to the window system before the next start-up step.
    repaint();
    if (window && window->isExposed() && QGuiApplication::platformName().startsWith(u"wayland"))
        WaitForFrameShown(window);
}

namespace {
// Notes the window's next update request.
class UpdateRequestWatch : public QObject
{
public:
    bool arrived = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::UpdateRequest)
            arrived = true;
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

void TSplash::WaitForFrameShown(QWindow* window)
{
    // A Wayland compositor shows a frame at its next refresh and only then asks for the next one
    // (the frame callback, which Qt turns into an update request): once asked, this frame is on
    // the screen. Bounded, as a compositor may hold back the frames of a window it does not show.
    UpdateRequestWatch watch;
    window->installEventFilter(&watch);
    window->requestUpdate();
    waitUntil([&watch] { return watch.arrived; }, kFrameWaitMs);
    window->removeEventFilter(&watch);
}
