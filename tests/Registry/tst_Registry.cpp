// The read-only registry: a registry of chosen values, and on POSIX systems where the two values
// the program reads come from.
#include "platform/Registry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>

namespace {

const std::u16string kCommonKey = u"\\Software\\Quorix GmbH\\Common";
const std::u16string kPersonalizeKey = u"\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

QString text(const std::u16string& s)
{
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

// Sets an environment variable for one scope.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const QByteArray& value) : m_name(name), m_old(qgetenv(name)), m_had(qEnvironmentVariableIsSet(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    QByteArray m_old;
    bool m_had;
};

void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

} // namespace

class tst_Registry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void memoryRegistry();
    void scopedRegistry();
#ifndef Q_OS_WIN
    void sharedFolderFromConfiguration_data();
    void sharedFolderFromConfiguration();
    void appThemeFromGtkTheme_data();
    void appThemeFromGtkTheme();
    void appThemeWithoutDesktop();
#endif
};

void tst_Registry::memoryRegistry()
{
    platform::MemoryRegistry reg;
    reg.set(platform::RegRoot::LocalMachine, u"Software\\Quorix GmbH\\Common", u"Common",
            platform::RegistryValue::string(u"C:\\Daten"));
    reg.set(platform::RegRoot::CurrentUser, kPersonalizeKey, u"AppsUseLightTheme", platform::RegistryValue::dword(0xFFFFFFFF));
    // Leading backslash and letter case do not matter, the root does.
    const auto common = reg.read(platform::RegRoot::LocalMachine, u"\\SOFTWARE\\quorix gmbh\\common", u"COMMON");
    QVERIFY(common);
    QCOMPARE(common->type, platform::RegType::RegSz);
    QCOMPARE(text(common->text), QStringLiteral("C:\\Daten"));
    QVERIFY(!reg.read(platform::RegRoot::CurrentUser, kCommonKey, u"Common"));
    const auto theme = reg.read(platform::RegRoot::CurrentUser, kPersonalizeKey, u"AppsUseLightTheme");
    QVERIFY(theme);
    QCOMPARE(theme->number, std::int64_t(-1)); // a DWORD reads as signed 32 bit
    reg.remove(platform::RegRoot::CurrentUser, kPersonalizeKey, u"appsuselighttheme");
    QVERIFY(!reg.read(platform::RegRoot::CurrentUser, kPersonalizeKey, u"AppsUseLightTheme"));
}

void tst_Registry::scopedRegistry()
{
    platform::MemoryRegistry outer, inner;
    inner.set(platform::RegRoot::CurrentUser, u"K", u"V", platform::RegistryValue::qword(5));
    QCOMPARE(&platform::currentRegistry(), &platform::systemRegistry());
    {
        platform::ScopedRegistry a(&outer);
        {
            platform::ScopedRegistry b(&inner);
            QCOMPARE(&platform::currentRegistry(), static_cast<platform::Registry*>(&inner));
            QCOMPARE(platform::currentRegistry().read(platform::RegRoot::CurrentUser, u"k", u"v")->type,
                     platform::RegType::RegQword);
        }
        QCOMPARE(&platform::currentRegistry(), static_cast<platform::Registry*>(&outer));
    }
    QCOMPARE(&platform::currentRegistry(), &platform::systemRegistry());
}

#ifndef Q_OS_WIN
void tst_Registry::sharedFolderFromConfiguration_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected"); // empty: no value
    QTest::newRow("top level") << QByteArray("Common=/srv/vexlo\n") << "/srv/vexlo";
    QTest::newRow("section, blanks, comment") << QByteArray("; shared files\n[Common]\n  common =  /opt/Vexlo Daten  \n")
                                              << "/opt/Vexlo Daten";
    QTest::newRow("other section only") << QByteArray("[Other]\nCommon=/nope\n") << QString();
    QTest::newRow("empty value") << QByteArray("Common=\n") << QString();
    QTest::newRow("umlauts") << QByteArray("Common=/srv/Gemeinsame Dateien/\xC3\xBC\n") << QString::fromUtf8("/srv/Gemeinsame Dateien/ü");
}

void tst_Registry::sharedFolderFromConfiguration()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);
    QTemporaryDir first, second;
    writeFile(second.filePath(QStringLiteral("vexlo-software/common.ini")), content);
    // The first folder has no file; relative entries are skipped.
    const QByteArray dirs = "relative/dir:" + QFile::encodeName(first.path()) + ":" + QFile::encodeName(second.path());
    ScopedEnv env("XDG_CONFIG_DIRS", dirs);
    const auto value = platform::systemRegistry().read(platform::RegRoot::LocalMachine, kCommonKey, u"Common");
    if (expected.isEmpty()) {
        QVERIFY(!value);
        return;
    }
    QVERIFY(value);
    QCOMPARE(value->type, platform::RegType::RegSz);
    QCOMPARE(text(value->text), expected);
    // Only that value of that key answers.
    QVERIFY(!platform::systemRegistry().read(platform::RegRoot::CurrentUser, kCommonKey, u"Common"));
    QVERIFY(!platform::systemRegistry().read(platform::RegRoot::LocalMachine, kCommonKey, u"Other"));
}

void tst_Registry::appThemeFromGtkTheme_data()
{
    QTest::addColumn<QByteArray>("theme");
    QTest::addColumn<int>("light");
    QTest::newRow("dark variant") << QByteArray("Adwaita:dark") << 0;
    QTest::newRow("dark theme name") << QByteArray("Arc-Dark") << 0;
    QTest::newRow("light theme") << QByteArray("Adwaita") << 1;
}

void tst_Registry::appThemeFromGtkTheme()
{
    QFETCH(QByteArray, theme);
    QFETCH(int, light);
    ScopedEnv env("GTK_THEME", theme);
    const auto value = platform::systemRegistry().read(platform::RegRoot::CurrentUser, kPersonalizeKey, u"AppsUseLightTheme");
    QVERIFY(value);
    QCOMPARE(value->type, platform::RegType::RegDword);
    QCOMPARE(value->number, std::int64_t(light));
}

void tst_Registry::appThemeWithoutDesktop()
{
    // No theme variable and no settings program on the search path: the value is missing.
    QTemporaryDir emptyBin;
    ScopedEnv theme("GTK_THEME", QByteArray());
    ScopedEnv path("PATH", QFile::encodeName(emptyBin.path()));
    QVERIFY(!platform::systemRegistry().read(platform::RegRoot::CurrentUser, kPersonalizeKey, u"AppsUseLightTheme"));

    // A settings program that answers "prefer-dark" gives 0.
    const QString fake = emptyBin.filePath(QStringLiteral("gsettings"));
    writeFile(fake, "#!/bin/sh\necho \"'prefer-dark'\"\n");
    QFile::setPermissions(fake, QFile::permissions(fake) | QFileDevice::ExeUser);
    const auto value = platform::systemRegistry().read(platform::RegRoot::CurrentUser, kPersonalizeKey, u"AppsUseLightTheme");
    QVERIFY(value);
    QCOMPARE(value->number, std::int64_t(0));
}
#endif

QTEST_GUILESS_MAIN(tst_Registry)
#include "tst_Registry.moc"
