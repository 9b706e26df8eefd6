#include "appearance/DesktopColorScheme.h"

#include "appearance/SkinHandler.h"
#include "platform/DesktopSettings.h"
#include "platform/Registry.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QPointer>
#include <QStandardPaths>

#include <exception>

namespace Vexlo::Tools {

// ---- GTK settings ----------------------------------------------------------------------------

namespace {

const char* const kGtkFolders[] = {"gtk-4.0", "gtk-3.0"};

// GTK's settings file is a few lines; anything larger is not one.
constexpr qint64 kMaxSettingsSize = 64 * 1024;

bool isOn(const QString& value)
{
    const QString text = value.toLower();
    return text == QLatin1String("1") || text == QLatin1String("true") || text == QLatin1String("yes");
}

// The two keys of the [Settings] group. Read by hand: QSettings keeps what it read of a file and
// may miss a rewrite within the same second.
std::optional<bool> readGtkSettings(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text) || file.size() > kMaxSettingsSize)
        return std::nullopt;
    bool inSettings = false;
    std::optional<QString> preferDark;
    QString theme;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inSettings = line == QLatin1String("[Settings]");
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (!inSettings || eq < 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == QLatin1String("gtk-application-prefer-dark-theme"))
            preferDark = value;
        else if (key == QLatin1String("gtk-theme-name"))
            theme = value;
    }
    if (!preferDark && theme.isEmpty())
        return std::nullopt;
    return (preferDark && isOn(*preferDark)) || theme.endsWith(QLatin1String("-dark"), Qt::CaseInsensitive) ||
           theme.endsWith(QLatin1String(":dark"), Qt::CaseInsensitive);
}

} // namespace

GtkSettingsColorScheme::GtkSettingsColorScheme(const QString& configFolder, QObject* parent)
    : ColorSchemeSource(parent),
      m_folder(configFolder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                                      : configFolder),
      m_watcher(new QFileSystemWatcher(this))
{
    auto onChange = [this] {
        // An editor or GTK itself writes a new file in place of the old one: watch that one.
        watch();
        Q_EMIT changed();
    };
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, onChange);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, onChange);
    watch();
}

void GtkSettingsColorScheme::watch()
{
    QStringList wanted;
    const QDir base(m_folder);
    bool gtkFolderSeen = false;
    for (const char* folder : kGtkFolders) {
        const QString dir = base.filePath(QLatin1String(folder));
        gtkFolderSeen = gtkFolderSeen || QFileInfo(dir).isDir();
        wanted << dir << QDir(dir).filePath(QStringLiteral("settings.ini"));
    }
    // The configuration folder itself only until a GTK folder is there: every program writes in
    // it, and each change would read the preference anew.
    if (!gtkFolderSeen)
        wanted << base.absolutePath();
    else if (m_watcher->directories().contains(base.absolutePath()))
        m_watcher->removePath(base.absolutePath());
    QStringList missing;
    for (const QString& path : std::as_const(wanted)) {
        if (QFileInfo::exists(path) && !m_watcher->files().contains(path) && !m_watcher->directories().contains(path))
            missing << path;
    }
    if (!missing.isEmpty())
        m_watcher->addPaths(missing);
}

std::optional<bool> GtkSettingsColorScheme::prefersDark()
{
    for (const char* folder : kGtkFolders) {
        if (const std::optional<bool> dark =
                readGtkSettings(QDir(m_folder).filePath(QLatin1String(folder) + QStringLiteral("/settings.ini"))))
            return dark;
    }
    return std::nullopt;
}

// ---- following -------------------------------------------------------------------------------

namespace {

// Word from the window system that a desktop setting changed (Windows: WM_SETTINGCHANGE).
class SettingMessages final : public QAbstractNativeEventFilter
{
public:
    explicit SettingMessages(ColorSchemeSource* source) : m_source(source) {}
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (m_source && platform::IsColorSchemeChangeMessage(eventType.constData(), message))
            QMetaObject::invokeMethod(m_source, &ColorSchemeSource::changed, Qt::QueuedConnection);
        return false;
    }

private:
    QPointer<ColorSchemeSource> m_source;
};

struct Following
{
    std::unique_ptr<ColorSchemeSource> injected; // a test's source, used in place of the platform's
    std::unique_ptr<ColorSchemeSource> source;   // the one followed, while following
    std::unique_ptr<SettingMessages> messages;
    QMetaObject::Connection connection;
    bool following = false;
    bool postRoutineAdded = false;
};

Following& following()
{
    static Following state;
    return state;
}

void startWith(ColorSchemeSource* source)
{
    Following& f = following();
    platform::setDesktopDarkPreference([source] { return source->prefersDark(); });
    f.connection = QObject::connect(source, &ColorSchemeSource::changed, source, [] {
        // Only while the mode still follows the desktop; the mode setter reads the preference anew.
        if (!SkinHandler || SkinHandler->SkinMode() != TSkinMode::tsmWindows)
            return;
        try {
            ApplySkinMode(TSkinMode::tsmWindows);
        } catch (const std::exception&) {
            // A personalisation value of a type the handler refuses: the look stays as it is, and
            // nothing the user did is to blame, so nothing is shown.
        }
    });
    if (QCoreApplication::instance()) {
#ifdef Q_OS_WIN
        // Only Windows announces the change as a window message; elsewhere the filter would see
        // every event of the window system for nothing.
        f.messages = std::make_unique<SettingMessages>(source);
        QCoreApplication::instance()->installNativeEventFilter(f.messages.get());
#endif
        // The sources are Qt objects (a bus connection, a file watcher): gone with the application.
        if (!f.postRoutineAdded) {
            f.postRoutineAdded = true;
            qAddPostRoutine([] {
                FollowDesktopColorScheme(false);
                following().injected.reset();
                following().postRoutineAdded = false;
            });
        }
    }
}

void stop()
{
    Following& f = following();
    platform::setDesktopDarkPreference({});
    if (f.messages && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(f.messages.get());
    f.messages.reset();
    QObject::disconnect(f.connection);
    f.source.reset();
}

} // namespace

void FollowDesktopColorScheme(bool follow)
{
    Following& f = following();
    if (follow == f.following)
        return;
    f.following = follow;
    if (!follow) {
        stop();
        return;
    }
    if (f.injected) {
        startWith(f.injected.get());
        return;
    }
    f.source = makeDesktopColorSchemeSource();
    if (f.source)
        startWith(f.source.get());
}

bool IsFollowingDesktopColorScheme()
{
    return following().following;
}

void SetDesktopColorSchemeSource(std::unique_ptr<ColorSchemeSource> source)
{
    Following& f = following();
    const bool wasFollowing = f.following;
    if (wasFollowing)
        FollowDesktopColorScheme(false);
    f.injected = std::move(source);
    if (wasFollowing)
        FollowDesktopColorScheme(true);
}

} // namespace Vexlo::Tools
