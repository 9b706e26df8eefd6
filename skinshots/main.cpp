// skinshots: renders each registered form in the palettes "Trelix" and "Darkness" to PNG files.
// Usage: skinshots [output folder]   (default: the current folder)
// It runs on the offscreen platform unless another is chosen, and reads the colour scheme that
// the build places beside it.
#include "skinshots/ShotForms.h"

#include "appearance/SkinHandler.h"
#include "l10n/QtTranslations.h"
#include "l10n/cxConstantsGerman.h"
#include "settings/IniAppDataLocal.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <exception>
#include <memory>

namespace {

struct Pass
{
    Vexlo::Core::TSkinMode mode;
    const char* palette;
};

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's windows read the settings store; a private one keeps the user's file untouched.
    QTemporaryDir config;
    if (!config.isValid())
        return 1;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    InitializeIniAppDataLocal();
    QApplication app(argc, argv);
    // German, as the program shows its windows.
    InstallQtGermanTranslations();
    InitializeCxConstantsGerman();
    const QStringList args = QCoreApplication::arguments();
    const QDir out(args.size() > 1 ? args.at(1) : QDir::currentPath());
    if (!out.exists() && !QDir().mkpath(out.path())) {
        std::fprintf(stderr, "skinshots: Ordner %s kann nicht angelegt werden\n", qPrintable(out.path()));
        return 1;
    }
    const QString scheme = QDir(QCoreApplication::applicationDirPath())
                               .filePath(QLatin1String(Vexlo::Tools::SkinResFileName));
    if (!QFileInfo(scheme).isFile()) {
        std::fprintf(stderr, "skinshots: %s fehlt\n", qPrintable(scheme));
        return 1;
    }

    int failures = 0;
    const Pass passes[] = {{Vexlo::Core::TSkinMode::tsmBright, "Trelix"},
                           {Vexlo::Core::TSkinMode::tsmDark, "Darkness"}};
    try {
        for (const Pass& pass : passes) {
            // A fresh handler per pass, as at a program start in that mode: the default colours
            // are captured once per handler, and a full load brings the program's dark colours.
            Vexlo::Tools::FinalizeSkinHandlerUnit();
            Vexlo::Tools::InitializeSkinHandlerUnit();
            Vexlo::Tools::SkinHandler->loadSkin(pass.mode, nullptr, Vexlo::Core::TVexloProg::vpKalvungAktuell,
                                                true, true, scheme);
            for (const ShotForm& shot : shotForms()) {
                std::unique_ptr<QWidget> form(shot.create());
                form->show();
                Vexlo::Tools::SkinHandler->adjustFormControls(form.get(), true, false, true);
                QCoreApplication::processEvents();
                const QString file = out.filePath(shot.name + QLatin1Char('-') + QLatin1String(pass.palette) +
                                                  QStringLiteral(".png"));
                if (form->grab().save(file)) {
                    QTextStream(stdout) << file << '\n';
                } else {
                    std::fprintf(stderr, "skinshots: %s kann nicht geschrieben werden\n", qPrintable(file));
                    ++failures;
                }
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "skinshots: %s\n", e.what());
        ++failures;
    }
    Vexlo::Tools::FinalizeSkinHandlerUnit();
    FinalizeCxConstantsGerman();
    FinalizeIniAppDataLocal();
    return failures == 0 ? 0 : 1;
}
