// DesktopColorScheme, POSIX side: the desktop portal's colour scheme over the session bus, where
// the desktop states a preference there, else GTK's settings files.
#include "appearance/DesktopColorScheme.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QFileInfo>

namespace Vexlo::Tools {

namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kPortalSettings = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kColorScheme = QStringLiteral("color-scheme");
// The portal answers in a few milliseconds; one that is not running must not hold up the start.
constexpr int kPortalTimeoutMs = 500;

// A session bus to ask: without one, libdbus would try to launch one for the display.
bool sessionBusPresent()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(QDir(runtime).filePath(QStringLiteral("bus")));
}

// The portal's value (1 prefer dark, 2 prefer light, 0 no preference), wrapped in one or two
// variants depending on the portal's version.
std::optional<bool> decodeColorScheme(QVariant value)
{
    while (value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    bool ok = false;
    const uint scheme = value.toUInt(&ok);
    if (!ok)
        return std::nullopt;
    if (scheme == 1)
        return true;
    if (scheme == 2)
        return false;
    return std::nullopt; // no preference: the GTK settings may have one
}

class PortalColorScheme final : public ColorSchemeSource
{
    Q_OBJECT

public:
    explicit PortalColorScheme(QObject* parent = nullptr) : ColorSchemeSource(parent)
    {
        if (!sessionBusPresent())
            return;
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected())
            return;
        QDBusMessage call = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kPortalSettings,
                                                           QStringLiteral("Read"));
        call << kAppearance << kColorScheme;
        const QDBusMessage reply = bus.call(call, QDBus::Block, kPortalTimeoutMs);
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
            m_value = decodeColorScheme(reply.arguments().constFirst());
        bus.connect(kPortalService, kPortalPath, kPortalSettings, QStringLiteral("SettingChanged"), this,
                    SLOT(settingChanged(QString, QString, QDBusVariant)));
    }

    std::optional<bool> prefersDark() override { return m_value; }

private Q_SLOTS:
    void settingChanged(const QString& aNamespace, const QString& aKey, const QDBusVariant& aValue)
    {
        if (aNamespace != kAppearance || aKey != kColorScheme)
            return;
        m_value = decodeColorScheme(aValue.variant());
        Q_EMIT changed();
    }

private:
    std::optional<bool> m_value;
};

// The portal where it states a preference, else GTK's settings; a change of either is passed on.
class LinuxColorScheme final : public ColorSchemeSource
{
public:
    LinuxColorScheme() : m_portal(new PortalColorScheme(this)), m_gtk(new GtkSettingsColorScheme(QString(), this))
    {
        connect(m_portal, &ColorSchemeSource::changed, this, &ColorSchemeSource::changed);
        connect(m_gtk, &ColorSchemeSource::changed, this, &ColorSchemeSource::changed);
    }

    std::optional<bool> prefersDark() override
    {
        if (const std::optional<bool> portal = m_portal->prefersDark())
            return portal;
        return m_gtk->prefersDark();
    }

private:
    ColorSchemeSource* m_portal; // owned as child
    ColorSchemeSource* m_gtk;    // owned as child
};

} // namespace

std::unique_ptr<ColorSchemeSource> makeDesktopColorSchemeSource()
{
    return std::make_unique<LinuxColorScheme>();
}

} // namespace Vexlo::Tools

#include "DesktopColorScheme_posix.moc"
