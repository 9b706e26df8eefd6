// FrmSplashScreen, POSIX side: X11 and Wayland offer no corner preference; the window stays square.
#include "app/FrmSplashScreen.h"

void RequestRoundedCorners(QWidget*)
{
}
