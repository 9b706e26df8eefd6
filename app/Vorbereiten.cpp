// Vorbereiten
#include "app/Vorbereiten.h"

#include "app/FrmSplashScreen.h"
#include "appearance/SkinHandler.h"
#include "common/Global.h"
#include "settings/IniAppDataLocal.h"
#include "settings/SettingsKeys.h"
#include "ui/Msg.h"

void PrepareStart()
{
    if (Splash)
        Splash->setStatusText(QStringLiteral("Initialisieren"));
    SetProgramFolderFromExecutable();
    if (Splash)
        Splash->setStatusText(QStringLiteral("Landeskalvungen laden ..."));
    // The look the user chose in the settings dialog; none stored means bright.
    const TAppDataLocalIni* ini = AppDataLocalIni();
    const int mode = ini ? SettingsKeys::Read(*ini, SettingsKeys::Farbschema) : SettingsKeys::Farbschema.Default;
    // A broken colour scheme must not keep the user from the documents: report it and go on unskinned.
    Vexlo::Tools::StartupLoadSkin(static_cast<Vexlo::Core::TSkinMode>(mode & 0xFF),
                                  [](const QString& message) { Vexlo::UI::ShowErrorMessage(message); });
}
