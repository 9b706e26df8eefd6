// Vorbereiten
#include "app/Vorbereiten.h"

#include "app/FrmSplashScreen.h"
#include "app/Global.h"

void PrepareStart()
{
    if (Splash)
        Splash->setStatusText(QStringLiteral("Initialisieren"));
    SetProgramFolderFromExecutable();
    if (Splash)
        Splash->setStatusText(QStringLiteral("Landeskalvungen laden ..."));
    // Call point (integrator): the skin is loaded here, after the second status text, through the
    // skin handler's start-up hook (Vexlo::Tools::StartupLoadSkin in appearance/SkinHandler.h).
}
