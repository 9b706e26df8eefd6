// Vorbereiten
#include "app/Vorbereiten.h"

#include "app/FrmSplashScreen.h"
#include "appearance/SkinHandler.h"
#include "common/Global.h"
#include "ui/Msg.h"

void PrepareStart()
{
    if (Splash)
        Splash->setStatusText(QStringLiteral("Initialisieren"));
    SetProgramFolderFromExecutable();
    if (Splash)
        Splash->setStatusText(QStringLiteral("Landeskalvungen laden ..."));
    // A broken colour scheme must not keep the user from the documents: report it and go on unskinned.
    Vexlo::Tools::StartupLoadSkin([](const QString& message) { Vexlo::UI::ShowErrorMessage(message); });
}
