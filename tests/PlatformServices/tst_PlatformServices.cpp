// Platform services: folders, file tests and dates, checked against real files.
#include "platform/FileSystem.h"
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>
#include <pwd.h>
#include <unistd.h>

namespace {

std::u16string u16(const QString& aText)
{
    return aText.toStdU16String();
}

QString q(const std::u16string& aText)
{
    return QString::fromStdU16String(aText);
}

// Restores an environment variable when the test ends, however it ends.
class EnvGuard {
public:
    explicit EnvGuard(const char* aName)
        : m_name(aName), m_had(qEnvironmentVariableIsSet(aName)), m_value(qgetenv(aName))
    {
    }
    ~EnvGuard()
    {
        if (m_had)
            qputenv(m_name, m_value);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had;
    QByteArray m_value;
};

bool setModified(const QString& aPath, const QDateTime& aWhen)
{
    QFile file(aPath);
    return file.open(QIODevice::ReadWrite) && file.setFileTime(aWhen, QFileDevice::FileModificationTime);
}

} // namespace

class tst_PlatformServices : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void dateTimeEncoding_data();
    void dateTimeEncoding();
    void decodeRoundsToMilliseconds();
    void fileModificationDate_data();
    void fileModificationDate();
    void existence_data();
    void existence();
    void forceDirectories_data();
    void forceDirectories();
    void roamingAppDataPath_data();
    void roamingAppDataPath();
    void runningProgramPath();
    void pathCharacters_data();
    void pathCharacters();
    void utfConversion_data();
    void utfConversion();

private:
    QTemporaryDir m_dir;
};

void tst_PlatformServices::initTestCase()
{
    // A zone with a UTC offset and daylight saving, so that local time differs from UTC in
    // winter and summer by different amounts.
    qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
    tzset();
    QVERIFY(m_dir.isValid());
}

void tst_PlatformServices::dateTimeEncoding_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("ms");
    QTest::addColumn<double>("value");

    QTest::newRow("epoch") << 1899 << 12 << 30 << 0 << 0 << 0 << 0 << 0.0;
    QTest::newRow("1900-01-01") << 1900 << 1 << 1 << 0 << 0 << 0 << 0 << 2.0;
    QTest::newRow("leap day 2000 noon") << 2000 << 2 << 29 << 12 << 0 << 0 << 0 << 36585.5;
    QTest::newRow("2025-03-03 10:30") << 2025 << 3 << 3 << 10 << 30 << 0 << 0 << 45719.4375;
    QTest::newRow("before epoch, time forward") << 1899 << 12 << 29 << 6 << 0 << 0 << 0 << -1.25;
    QTest::newRow("milliseconds") << 1970 << 1 << 1 << 0 << 0 << 0 << 864 << 25569.00001;
}

void tst_PlatformServices::dateTimeEncoding()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(int, second);
    QFETCH(int, ms);
    QFETCH(double, value);

    const double encoded = platform::EncodeDateTime(year, month, day, hour, minute, second, ms);
    QVERIFY2(qAbs(encoded - value) < 1e-9, qPrintable(QString::number(encoded, 'f', 10)));

    const platform::DateTimeParts parts = platform::DecodeDateTime(value);
    QCOMPARE(parts.Year, year);
    QCOMPARE(parts.Month, month);
    QCOMPARE(parts.Day, day);
    QCOMPARE(parts.Hour, hour);
    QCOMPARE(parts.Minute, minute);
    QCOMPARE(parts.Second, second);
    QCOMPARE(parts.Millisecond, ms);
}

void tst_PlatformServices::decodeRoundsToMilliseconds()
{
    // Half a millisecond before midnight rounds into the next day, not to hour 24.
    const double lateEvening = platform::EncodeDateTime(2024, 12, 31, 23, 59, 59, 999)
                               + 0.6 / 86400000.0;
    const platform::DateTimeParts parts = platform::DecodeDateTime(lateEvening);
    QCOMPARE(parts.Year, 2025);
    QCOMPARE(parts.Month, 1);
    QCOMPARE(parts.Day, 1);
    QCOMPARE(parts.Hour, 0);
    QCOMPARE(parts.Millisecond, 0);
}

void tst_PlatformServices::fileModificationDate_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("expected");

    const QString dir = m_dir.path();
    const QString winter = dir + "/winter.pdf";
    const QString summer = dir + "/sommer.pdf";
    QVERIFY(setModified(winter, QDateTime(QDate(2025, 3, 3), QTime(10, 30), Qt::LocalTime)));
    QVERIFY(setModified(summer, QDateTime(QDate(2025, 7, 1), QTime(12, 0, 0, 250), Qt::LocalTime)));
    QVERIFY(QFile::link(winter, dir + "/link.pdf"));
    QVERIFY(QFile::link(dir + "/gone.pdf", dir + "/dangling.pdf"));
    QVERIFY(QDir(dir).mkpath("ordner"));

    QTest::newRow("winter, local time") << winter << 45719.4375;
    QTest::newRow("summer time, milliseconds") << summer << 45839.5 + 250 / 86400000.0;
    QTest::newRow("link followed") << dir + "/link.pdf" << 45719.4375;
    QTest::newRow("missing") << dir + "/fehlt.pdf" << 0.0;
    QTest::newRow("dangling link") << dir + "/dangling.pdf" << 0.0;
    QTest::newRow("directory") << dir + "/ordner" << 0.0;
    QTest::newRow("empty name") << QString() << 0.0;
}

void tst_PlatformServices::fileModificationDate()
{
    QFETCH(QString, name);
    QFETCH(double, expected);
    const double value = platform::FileModificationDate(u16(name));
    QVERIFY2(qAbs(value - expected) < 1e-9, qPrintable(QString::number(value, 'f', 10)));
}

void tst_PlatformServices::existence_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("isFile");
    QTest::addColumn<bool>("isDir");

    const QString dir = m_dir.path() + "/exist";
    QVERIFY(QDir().mkpath(dir + "/sub"));
    QFile file(dir + "/datei.txt");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(QFile::link(dir + "/datei.txt", dir + "/linkdatei"));
    QVERIFY(QFile::link(dir + "/sub", dir + "/linkordner"));
    QVERIFY(QFile::link(dir + "/nichts", dir + "/kaputt"));

    QTest::newRow("file") << dir + "/datei.txt" << true << false;
    QTest::newRow("directory") << dir + "/sub" << false << true;
    QTest::newRow("directory with separator") << dir + "/sub/" << false << true;
    QTest::newRow("link to file") << dir + "/linkdatei" << true << false;
    QTest::newRow("link to directory") << dir + "/linkordner" << false << true;
    QTest::newRow("dangling link") << dir + "/kaputt" << false << false;
    QTest::newRow("missing") << dir + "/fehlt" << false << false;
    QTest::newRow("below a file") << dir + "/datei.txt/x" << false << false;
    QTest::newRow("empty") << QString() << false << false;
}

void tst_PlatformServices::existence()
{
    QFETCH(QString, name);
    QFETCH(bool, isFile);
    QFETCH(bool, isDir);
    QCOMPARE(platform::FileExists(u16(name)), isFile);
    QCOMPARE(platform::DirectoryExists(u16(name)), isDir);
}

void tst_PlatformServices::forceDirectories_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<bool>("created");

    const QString base = m_dir.path() + "/force";
    QVERIFY(QDir().mkpath(base + "/da"));
    QFile blocker(base + "/blockiert");
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QVERIFY(QFile::link(base + "/da", base + "/verweis"));

    QTest::newRow("three missing levels") << "neu/zwei/drei" << true;
    QTest::newRow("trailing separators") << "mit/strich//" << true;
    QTest::newRow("existing") << "da" << true;
    QTest::newRow("below a link to a directory") << "verweis/innen" << true;
    QTest::newRow("a file in the way") << "blockiert/innen" << false;
    QTest::newRow("the file itself") << "blockiert" << false;
    QTest::newRow("umlauts") << QString::fromUtf8("Übergröße/ä") << true;
}

void tst_PlatformServices::forceDirectories()
{
    QFETCH(QString, relative);
    QFETCH(bool, created);
    const QString path = m_dir.path() + "/force/" + relative;
    QCOMPARE(platform::ForceDirectories(u16(path)), created);
    QCOMPARE(QFileInfo(path).isDir(), created);
}

void tst_PlatformServices::roamingAppDataPath_data()
{
    QTest::addColumn<QByteArray>("xdg");
    QTest::addColumn<QByteArray>("home");
    QTest::addColumn<QString>("expected");

    const passwd* entry = getpwuid(getuid());
    QVERIFY(entry && entry->pw_dir);
    const QString passwdHome = QString::fromLocal8Bit(entry->pw_dir);
    const QString passwdConfig = (passwdHome == "/" ? QString() : passwdHome) + "/.config";

    // A null QByteArray leaves the variable unset.
    QTest::newRow("XDG_CONFIG_HOME") << QByteArray("/daten/konfig") << QByteArray("/home/anna")
                                     << "/daten/konfig";
    QTest::newRow("XDG_CONFIG_HOME, trailing slash") << QByteArray("/daten/konfig/")
                                                     << QByteArray("/home/anna") << "/daten/konfig";
    QTest::newRow("XDG_CONFIG_HOME relative: ignored") << QByteArray("konfig")
                                                       << QByteArray("/home/anna")
                                                       << "/home/anna/.config";
    QTest::newRow("XDG_CONFIG_HOME empty: ignored") << QByteArray("") << QByteArray("/home/anna/")
                                                    << "/home/anna/.config";
    QTest::newRow("HOME only") << QByteArray() << QByteArray("/home/anna") << "/home/anna/.config";
    QTest::newRow("HOME with umlaut") << QByteArray() << QByteArray("/home/j\xc3\xbcrgen")
                                      << QString::fromUtf8("/home/jürgen/.config");
    QTest::newRow("neither: passwd entry") << QByteArray() << QByteArray() << passwdConfig;
}

void tst_PlatformServices::roamingAppDataPath()
{
    QFETCH(QByteArray, xdg);
    QFETCH(QByteArray, home);
    QFETCH(QString, expected);

    EnvGuard xdgGuard("XDG_CONFIG_HOME");
    EnvGuard homeGuard("HOME");
    if (xdg.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", xdg);
    if (home.isNull())
        qunsetenv("HOME");
    else
        qputenv("HOME", home);

    QCOMPARE(q(platform::RoamingAppDataPath()), expected);
}

void tst_PlatformServices::runningProgramPath()
{
    const QString path = q(platform::RunningProgramPath());
    QVERIFY(QFileInfo(path).isAbsolute());
    QCOMPARE(QFileInfo(path).canonicalFilePath(),
             QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
    QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("tst_PlatformServices"));
}

void tst_PlatformServices::pathCharacters_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("valid");

    QTest::newRow("plain") << "/home/anna/.config/Vexlo Software" << true;
    QTest::newRow("quotes and bars are names here") << "/daten/\"a\"|<b>" << true;
    QTest::newRow("NUL") << QString("/daten/a") + QChar(0) + "b" << false;
}

void tst_PlatformServices::pathCharacters()
{
    QFETCH(QString, path);
    QFETCH(bool, valid);
    QCOMPARE(platform::HasValidPathChars(u16(path)), valid);
    QVERIFY(platform::IsPathDelimiter(u'/'));
    QVERIFY(!platform::IsPathDelimiter(u'\\')); // a backslash is part of a POSIX file name
}

void tst_PlatformServices::utfConversion_data()
{
    QTest::addColumn<QByteArray>("utf8");
    QTest::addColumn<QString>("utf16");
    QTest::addColumn<bool>("roundTrip");

    QTest::newRow("ascii") << QByteArray("Vexlo Software") << "Vexlo Software" << true;
    QTest::newRow("umlauts") << QByteArray("Gr\xc3\xb6\xc3\x9f" "e") << QString::fromUtf8("Größe") << true;
    QTest::newRow("outside the BMP") << QByteArray("\xf0\x9f\x93\x84") << QString::fromUtf8("📄") << true;
    QTest::newRow("invalid byte kept as replacement")
        << QByteArray("a\xff" "b") << QString::fromUtf8("a\uFFFDb") << false;
    QTest::newRow("cut sequence") << QByteArray("a\xc3") << QString::fromUtf8("a\uFFFD") << false;
    QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << QString::fromUtf8("\uFFFD\uFFFD")
                                    << false;
}

void tst_PlatformServices::utfConversion()
{
    QFETCH(QByteArray, utf8);
    QFETCH(QString, utf16);
    QFETCH(bool, roundTrip);

    QCOMPARE(q(platform::Utf8ToUtf16(std::string_view(utf8.constData(), utf8.size()))), utf16);
    if (roundTrip)
        QCOMPARE(QByteArray::fromStdString(platform::Utf16ToUtf8(u16(utf16))), utf8);
}

QTEST_GUILESS_MAIN(tst_PlatformServices)
#include "tst_PlatformServices.moc"
