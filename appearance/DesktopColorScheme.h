// DesktopColorScheme: the desktop's light or dark preference, watched while the program runs, for
// the skin mode that follows the desktop.
#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QFileSystemWatcher;

namespace Vexlo::Tools {

// One place the preference is read from; changed() whenever it may have changed.
class ColorSchemeSource : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    // True for dark, false for light, nothing when this source cannot tell.
    virtual std::optional<bool> prefersDark() = 0;

Q_SIGNALS:
    void changed();
};

// GTK's settings files, gtk-4.0/settings.ini before gtk-3.0/settings.ini below the configuration
// folder (the user's, $XDG_CONFIG_HOME or ~/.config, when none is given): dark when
// "gtk-application-prefer-dark-theme" is on or the theme's name ends in "-dark". The files and
// their folders are watched, so a file that is written anew or made later is seen too.
class GtkSettingsColorScheme : public ColorSchemeSource
{
    Q_OBJECT

public:
    explicit GtkSettingsColorScheme(const QString& configFolder = QString(), QObject* parent = nullptr);
    std::optional<bool> prefersDark() override;

private:
    void watch();
    QString m_folder;
    QFileSystemWatcher* m_watcher; // owned as child
};

// The platform's source. Linux: the desktop portal's colour scheme
// (org.freedesktop.appearance color-scheme), where it states a preference, else the GTK settings.
// Windows: the personalisation value itself is read by the registry; this source announces its
// changes (WM_SETTINGCHANGE).
std::unique_ptr<ColorSchemeSource> makeDesktopColorSchemeSource();

// Starts or stops following the desktop. While following, the registry's light-theme value comes
// from the source (on POSIX systems) and every change of the source that changes the palette
// brings every open window to it (ApplySkinMode), as long as the skin mode follows the desktop.
void FollowDesktopColorScheme(bool follow);
bool IsFollowingDesktopColorScheme();

// For tests: the source to follow instead of the platform's (nullptr: the platform's again). Set
// before following starts; a source set while following takes over at once.
void SetDesktopColorSchemeSource(std::unique_ptr<ColorSchemeSource> source);

} // namespace Vexlo::Tools
