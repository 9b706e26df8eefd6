// FrmSplashScreen: the borderless splash screen shown during start-up, with its picture, four
// coloured bars that fill up with each status text, and a status line.
#pragma once

#include "toolkit/Forms.h"

class QWindow;
class TImage;
class TLabel;
class TShape;

class TSplash : public TForm
{
    Q_OBJECT

public:
    explicit TSplash(QWidget* owner = nullptr);

    // Shows the next status text: the bars follow the number of texts shown before this one, the
    // text loses every character at or below the blank at both ends, and the splash screen is
    // painted on the screen before the call returns (once the window system has exposed it).
    void setStatusText(const QString& aText);

    // How long a shown splash screen waits at most for the window system to expose it.
    static constexpr int kExposeWaitMs = 300;
    // How long it waits at most, where the compositor shows frames at its own pace (Wayland), for
    // a painted frame to be on the screen.
    static constexpr int kFrameWaitMs = 100;
    // How long it stays on the screen at least: the main window paints beneath it meanwhile, so
    // the start-up waits for nothing, and the splash is seen also where the main window is ready
    // within a few frames.
    static constexpr int kShownAtLeastMs = 250;

    // Number of status texts shown so far, at most 4.
    int State() const { return FState; }

    // Removes every character at or below the blank from both ends.
    static QString TrimControl(const QString& text);

private:
    // Paints the splash screen onto the screen now: a window that is shown but not yet exposed
    // drops what is painted into it, so first the window system's expose is awaited (bounded).
    void PaintNow();
    void WaitForFrameShown(QWindow* window);
    int FState = 0;
    TImage* ImageSplash;
    TShape* Shape1;
    TShape* Shape2;
    TShape* Shape3;
    TShape* Shape4;
    TLabel* cxLabelStatusText;
};

// The one splash screen while start-up runs; none before and after.
extern TSplash* Splash;

// Asks the window system for rounded corners where it offers them.
void RequestRoundedCorners(QWidget* window);
