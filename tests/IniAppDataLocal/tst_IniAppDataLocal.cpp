// The settings store against real files below a temporary roaming folder.
#include "settings/FormatSettings.h"
#include "settings/IniAppDataLocal.h"
#include "settings/SettingsKeys.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

Q_DECLARE_METATYPE(TGUID)

namespace {

std::u16string u16(const QString& aText)
{
    return aText.toStdU16String();
}

QString q(const std::u16string& aText)
{
    return QString::fromStdU16String(aText);
}

const TGUID SampleGuid{0x6B29FC40, 0xCA47, 0x1067, {0xB3, 0x1D, 0x00, 0xDD, 0x01, 0x06, 0x62, 0xDA}};

} // namespace

class tst_IniAppDataLocal : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstRunCreatesFolderAndNoFile();
    void existingFolderIsLeftUntouched();
    void folderJoinedWithoutDoubledSeparator();
    void missingRoamingFolderIsCreated();
    void keysTableNamesTheFileEntries_data();
    void keysTableNamesTheFileEntries();
    void readInt_data();
    void readInt();
    void readBool_data();
    void readBool();
    void writtenForms_data();
    void writtenForms();
    void longValueIsCut();
    void guidRoundTrip();
    void readGuid_data();
    void readGuid();
    void sectionGuids();
    void sectionGuidsRejectsOtherKeys();
    void sectionGuidsBeyondOneBuffer();
    void clearSection();
    void refusedWrite_data();
    void refusedWrite();
    void floatRegionalFormat_data();
    void floatRegionalFormat();
    void dateTimeRegionalFormat_data();
    void dateTimeRegionalFormat();
    void dateTimeParsing_data();
    void dateTimeParsing();
    void formatsOfTheCLocale();
    void globalInstance();

private:
    QString homePath() const { return m_root->path() + "/Vexlo Software/Kalvung"; }
    QString iniPath() const { return homePath() + "/user_settings.ini"; }
    bool writeRaw(const QByteArray& aContent) const;
    QByteArray readRaw() const;

    std::unique_ptr<QTemporaryDir> m_root;
    TFormatSettings m_savedFormat;
};

void tst_IniAppDataLocal::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_root->path()));
    m_savedFormat = FormatSettings();
}

void tst_IniAppDataLocal::cleanup()
{
    FormatSettings() = m_savedFormat;
    qunsetenv("XDG_CONFIG_HOME");
    m_root.reset();
}

bool tst_IniAppDataLocal::writeRaw(const QByteArray& aContent) const
{
    QDir().mkpath(homePath());
    QFile file(iniPath());
    return file.open(QIODevice::WriteOnly) && file.write(aContent) == aContent.size();
}

QByteArray tst_IniAppDataLocal::readRaw() const
{
    QFile file(iniPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void tst_IniAppDataLocal::firstRunCreatesFolderAndNoFile()
{
    QVERIFY(!QFileInfo::exists(m_root->path() + "/Vexlo Software"));
    {
        TAppDataLocalIni ini;
        QCOMPARE(q(ini.getHomePath()), homePath());
        QCOMPARE(q(ini.FileName()), iniPath());
        QVERIFY(QFileInfo(homePath()).isDir());
        QVERIFY(!QFileInfo::exists(iniPath()));

        QCOMPARE(SettingsKeys::Read(ini, SettingsKeys::WindowMode), 2);
        QCOMPARE(SettingsKeys::Read(ini, SettingsKeys::WindowHeight), 1000);
        QCOMPARE(SettingsKeys::Read(ini, SettingsKeys::WindowWidth), 900);
        QCOMPARE(SettingsKeys::Read(ini, SettingsKeys::Aufruf), 2);
        QCOMPARE(q(SettingsKeys::Read(ini, SettingsKeys::Pfad)), QString());
        QCOMPARE(q(ini.ReadString(u"Einstellungen", u"Pfad", u"vorgabe")), QStringLiteral("vorgabe"));
        QCOMPARE(ini.ReadFloat(u"X", u"f", 2.5), 2.5);
        QCOMPARE(ini.ReadDateTime(u"X", u"d"), 0.0);
        QCOMPARE(ini.ReadGuid(u"X", u"g"), TGUID{});
        QCOMPARE(ini.ReadBool(u"X", u"b", true), true);
    }
    // Neither the reads nor the flush at the end create the file.
    QVERIFY(!QFileInfo::exists(iniPath()));
}

void tst_IniAppDataLocal::existingFolderIsLeftUntouched()
{
    QVERIFY(QDir().mkpath(homePath()));
    QVERIFY(writeRaw("[StyleWindow]\r\nWindowMode=0\r\n"));
    auto listing = [this] {
        QStringList entries;
        QDirIterator it(m_root->path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            entries << it.next();
        entries.sort();
        return entries;
    };
    const QStringList before = listing();
    const QByteArray content = readRaw();
    for (int run = 0; run < 2; ++run) {
        TAppDataLocalIni ini;
        QCOMPARE(SettingsKeys::Read(ini, SettingsKeys::WindowMode), 0);
    }
    QCOMPARE(listing(), before);
    QCOMPARE(readRaw(), content);
}

void tst_IniAppDataLocal::folderJoinedWithoutDoubledSeparator()
{
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_root->path() + "/"));
    TAppDataLocalIni ini;
    QCOMPARE(q(ini.getHomePath()), homePath());
}

void tst_IniAppDataLocal::missingRoamingFolderIsCreated()
{
    const QString roaming = m_root->path() + "/neu/konfig";
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(roaming));
    TAppDataLocalIni ini;
    QCOMPARE(q(ini.getHomePath()), roaming + "/Vexlo Software/Kalvung");
    QVERIFY(QFileInfo(roaming + "/Vexlo Software/Kalvung").isDir());
    ini.WriteInt(u"StyleWindow", u"WindowMode", 0);
    QVERIFY(QFileInfo(roaming + "/Vexlo Software/Kalvung/user_settings.ini").isFile());
}

void tst_IniAppDataLocal::keysTableNamesTheFileEntries_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("WindowMode") << 0 << QByteArray("[StyleWindow]\r\nWindowMode=7\r\n");
    QTest::newRow("WindowHeight") << 1 << QByteArray("[StyleWindow]\r\nWindowHeight=7\r\n");
    QTest::newRow("WindowWidth") << 2 << QByteArray("[StyleWindow]\r\nWindowWidth=7\r\n");
    QTest::newRow("Aufruf") << 3 << QByteArray("[Einstellungen]\r\nAufruf=7\r\n");
    QTest::newRow("RibbonMinimized") << 4 << QByteArray("[StyleWindow]\r\nRibbonMinimized=7\r\n");
    QTest::newRow("Farbschema") << 5 << QByteArray("[Einstellungen]\r\nFarbschema=7\r\n");
    QTest::newRow("SeitenDunkel") << 6 << QByteArray("[Einstellungen]\r\nSeitenDunkel=7\r\n");
}

void tst_IniAppDataLocal::keysTableNamesTheFileEntries()
{
    QFETCH(int, index);
    QFETCH(QByteArray, expected);
    TAppDataLocalIni ini;
    const auto& setting = SettingsKeys::IntSettings.at(static_cast<std::size_t>(index));
    SettingsKeys::Write(ini, setting, 7);
    QCOMPARE(readRaw(), expected);
    QCOMPARE(SettingsKeys::Read(ini, setting), 7);

    // The text key goes to its own section beside it.
    SettingsKeys::Write(ini, SettingsKeys::Pfad, u"/opt/betrachter/bin/zeige");
    QVERIFY(readRaw().contains("[Einstellungen]\r\n") && readRaw().contains("Pfad=/opt/betrachter/bin/zeige\r\n"));
    QCOMPARE(q(SettingsKeys::Read(ini, SettingsKeys::Pfad)), QStringLiteral("/opt/betrachter/bin/zeige"));
}

void tst_IniAppDataLocal::readInt_data()
{
    QTest::addColumn<QByteArray>("line"); // empty: the key is missing
    QTest::addColumn<int>("expected");    // default is 2

    QTest::newRow("missing") << QByteArray() << 2;
    QTest::newRow("empty") << QByteArray("Aufruf=") << 2;
    QTest::newRow("decimal") << QByteArray("Aufruf=258") << 258;
    QTest::newRow("negative") << QByteArray("Aufruf=-17") << -17;
    QTest::newRow("plus sign") << QByteArray("Aufruf=+5") << 5;
    QTest::newRow("hex 0x1") << QByteArray("Aufruf=0x1") << 1;
    QTest::newRow("hex upper prefix") << QByteArray("Aufruf=0X1f") << 31;
    QTest::newRow("hex wraps to signed") << QByteArray("Aufruf=0xFFFFFFFF") << -1;
    QTest::newRow("hex too large") << QByteArray("Aufruf=0x100000000") << 2;
    QTest::newRow("prefix alone") << QByteArray("Aufruf=0x") << 2;
    QTest::newRow("hex digit after digits") << QByteArray("Aufruf=1x") << 2;
    QTest::newRow("hex without prefix") << QByteArray("Aufruf=1F") << 2;
    QTest::newRow("dollar hex") << QByteArray("Aufruf=$10") << 2;
    QTest::newRow("word") << QByteArray("Aufruf=zwei") << 2;
    QTest::newRow("fraction") << QByteArray("Aufruf=1.5") << 2;
    QTest::newRow("sign alone") << QByteArray("Aufruf=-") << 2;
    QTest::newRow("largest") << QByteArray("Aufruf=2147483647") << 2147483647;
    QTest::newRow("smallest") << QByteArray("Aufruf=-2147483648") << int(-2147483647 - 1);
    QTest::newRow("overflow") << QByteArray("Aufruf=2147483648") << 2;
    QTest::newRow("blanks trimmed by the file format") << QByteArray("Aufruf =  0 ") << 0;
}

void tst_IniAppDataLocal::readInt()
{
    QFETCH(QByteArray, line);
    QFETCH(int, expected);
    QVERIFY(writeRaw("[Einstellungen]\r\n" + line + "\r\n"));
    TAppDataLocalIni ini;
    QCOMPARE(ini.ReadInt(u"Einstellungen", u"Aufruf", 2), expected);
}

void tst_IniAppDataLocal::readBool_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("defaultValue");
    QTest::addColumn<bool>("expected");

    QTest::newRow("1") << QByteArray("1") << false << true;
    QTest::newRow("7") << QByteArray("7") << false << true;
    QTest::newRow("-1") << QByteArray("-1") << false << true;
    QTest::newRow("0") << QByteArray("0") << true << false;
    QTest::newRow("hex zero") << QByteArray("0x0") << true << false;
    QTest::newRow("word, default true") << QByteArray("wahr") << true << true;
    QTest::newRow("word, default false") << QByteArray("wahr") << false << false;
    QTest::newRow("empty, default true") << QByteArray("") << true << true;
    QTest::newRow("empty, default false") << QByteArray("") << false << false;
}

void tst_IniAppDataLocal::readBool()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, defaultValue);
    QFETCH(bool, expected);
    QVERIFY(writeRaw("[S]\r\nb=" + value + "\r\n"));
    TAppDataLocalIni ini;
    QCOMPARE(ini.ReadBool(u"S", u"b", defaultValue), expected);
}

void tst_IniAppDataLocal::writtenForms_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("line");

    QTest::newRow("int") << 0 << QByteArray("k=-42");
    QTest::newRow("bool true") << 1 << QByteArray("k=1");
    QTest::newRow("bool false") << 2 << QByteArray("k=0");
    QTest::newRow("guid, upper case") << 3 << QByteArray("k={6B29FC40-CA47-1067-B31D-00DD010662DA}");
    QTest::newRow("text with umlauts") << 4 << QByteArray("k=Größe äöü");
}

void tst_IniAppDataLocal::writtenForms()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, line);
    TAppDataLocalIni ini;
    switch (kind) {
    case 0:
        ini.WriteInt(u"S", u"k", -42);
        QCOMPARE(ini.ReadInt(u"S", u"k", 0), -42);
        break;
    case 1:
        ini.WriteBool(u"S", u"k", true);
        QCOMPARE(ini.ReadBool(u"S", u"k", false), true);
        break;
    case 2:
        ini.WriteBool(u"S", u"k", false);
        QCOMPARE(ini.ReadBool(u"S", u"k", true), false);
        break;
    case 3:
        ini.WriteGuid(u"S", u"k", SampleGuid);
        QCOMPARE(ini.ReadGuid(u"S", u"k"), SampleGuid);
        break;
    case 4:
        ini.WriteString(u"S", u"k", u"Größe äöü");
        QCOMPARE(q(ini.ReadString(u"S", u"k", u"")), QString::fromUtf8("Größe äöü"));
        break;
    }
    QCOMPARE(readRaw(), "[S]\r\n" + line + "\r\n");
}

void tst_IniAppDataLocal::longValueIsCut()
{
    TAppDataLocalIni ini;
    QString value;
    for (int i = 0; i < 3000; ++i)
        value += QChar(u'a' + i % 26);
    ini.WriteString(u"Einstellungen", u"Pfad", u16(value));
    QVERIFY(readRaw().contains(value.toUtf8())); // stored whole
    QCOMPARE(q(ini.ReadString(u"Einstellungen", u"Pfad", u"")), value.left(2047));
    const QString exact = value.left(2047);
    ini.WriteString(u"Einstellungen", u"Pfad", u16(exact));
    QCOMPARE(q(ini.ReadString(u"Einstellungen", u"Pfad", u"")), exact);
}

void tst_IniAppDataLocal::guidRoundTrip()
{
    TAppDataLocalIni ini;
    const TGUID all{0xFFFFFFFF, 0xFFFF, 0x0000, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};
    for (const TGUID& guid : {SampleGuid, all, TGUID{}}) {
        ini.WriteGuid(u"G", u"id", guid);
        QCOMPARE(ini.ReadGuid(u"G", u"id"), guid);
    }
    QCOMPARE(q(GUIDToString(all)), QStringLiteral("{FFFFFFFF-FFFF-0000-0123-456789ABCDEF}"));
}

void tst_IniAppDataLocal::readGuid_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<TGUID>("expected");

    QTest::newRow("upper case") << QByteArray("{6B29FC40-CA47-1067-B31D-00DD010662DA}") << true << SampleGuid;
    QTest::newRow("lower case") << QByteArray("{6b29fc40-ca47-1067-b31d-00dd010662da}") << true << SampleGuid;
    QTest::newRow("empty") << QByteArray("") << true << TGUID{};
    QTest::newRow("braces only") << QByteArray("{}") << false << TGUID{};
    QTest::newRow("no braces") << QByteArray("6B29FC40-CA47-1067-B31D-00DD010662DA") << false << TGUID{};
    QTest::newRow("hyphen misplaced") << QByteArray("{6B29FC4-0CA47-1067-B31D-00DD010662DA}") << false << TGUID{};
    QTest::newRow("not hex") << QByteArray("{6B29FC40-CA47-1067-B31D-00DD010662DG}") << false << TGUID{};
    QTest::newRow("one digit more") << QByteArray("{6B29FC40-CA47-1067-B31D-00DD010662DA0}") << false << TGUID{};
    QTest::newRow("word") << QByteArray("kein") << false << TGUID{};
}

void tst_IniAppDataLocal::readGuid()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, valid);
    QFETCH(TGUID, expected);
    QVERIFY(writeRaw("[G]\r\nid=" + value + "\r\n"));
    TAppDataLocalIni ini;
    if (valid) {
        QCOMPARE(ini.ReadGuid(u"G", u"id"), expected);
    } else {
        try {
            ini.ReadGuid(u"G", u"id");
            QFAIL("no conversion error");
        } catch (const EConvertError& error) {
            QCOMPARE(QString::fromUtf8(error.what()),
                     "'" + QString::fromUtf8(value) + QString::fromUtf8("' ist kein gültiger GUID-Wert"));
        }
    }
}

void tst_IniAppDataLocal::sectionGuids()
{
    const TGUID second{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    const TGUID third{0xDEADBEEF, 0, 0xFFFF, {}};
    QVERIFY(writeRaw("[Andere]\r\n{00000000-0000-0000-0000-000000000009}=1\r\n"
                     "[Liste]\r\n{6b29fc40-ca47-1067-b31d-00dd010662da}=1\r\n"
                     "{00000001-0002-0003-0405-060708090A0B}=0\r\n"
                     "; Kommentar\r\n"
                     "{DEADBEEF-0000-FFFF-0000-000000000000}=\r\n"));
    TAppDataLocalIni ini;
    const std::unique_ptr<std::vector<TGUID>> list = ini.getSectionGuids(u"Liste");
    QVERIFY(list);
    QCOMPARE(list->size(), std::size_t(3));
    QCOMPARE(list->at(0), SampleGuid);
    QCOMPARE(list->at(1), second);
    QCOMPARE(list->at(2), third);

    const auto absent = ini.getSectionGuids(u"Fehlt");
    QVERIFY(absent);
    QVERIFY(absent->empty());

    // A key written by GUID joins the list at its end.
    const TGUID added{0x12345678, 0x9ABC, 0xDEF0, {1, 1, 2, 3, 5, 8, 13, 21}};
    ini.WriteBool(u"Liste", added, true);
    QVERIFY(readRaw().contains("{12345678-9ABC-DEF0-0101-020305080D15}=1\r\n"));
    const auto grown = ini.getSectionGuids(u"Liste");
    QCOMPARE(grown->size(), std::size_t(4));
    QCOMPARE(grown->back(), added);
    QCOMPARE(ini.ReadBool(u"Liste", GUIDToString(added), false), true);
}

void tst_IniAppDataLocal::sectionGuidsRejectsOtherKeys()
{
    QVERIFY(writeRaw("[Liste]\r\n{6B29FC40-CA47-1067-B31D-00DD010662DA}=1\r\nFenster=2\r\n"));
    TAppDataLocalIni ini;
    QVERIFY_THROWS_EXCEPTION(EConvertError, ini.getSectionGuids(u"Liste"));
}

void tst_IniAppDataLocal::sectionGuidsBeyondOneBuffer()
{
    // 600 keys of 39 characters each are far more than one 16384-character list buffer holds.
    QByteArray content = "[Viele]\r\n";
    for (int i = 0; i < 600; ++i)
        content += QString::asprintf("{%08X-0000-0000-0000-000000000000}=1\r\n", i).toLatin1();
    QVERIFY(writeRaw(content));
    TAppDataLocalIni ini;
    const auto list = ini.getSectionGuids(u"Viele");
    QCOMPARE(list->size(), std::size_t(600));
    for (std::size_t i = 0; i < list->size(); ++i)
        QCOMPARE(list->at(i).D1, std::uint32_t(i));
}

void tst_IniAppDataLocal::clearSection()
{
    TAppDataLocalIni ini;
    ini.WriteInt(u"StyleWindow", u"WindowMode", 0);
    ini.WriteInt(u"StyleWindow", u"WindowWidth", 640);
    ini.WriteInt(u"Einstellungen", u"Aufruf", 1);
    ini.ClearSection(u"StyleWindow");
    QCOMPARE(ini.ReadInt(u"StyleWindow", u"WindowMode", 2), 2);
    QCOMPARE(ini.ReadInt(u"StyleWindow", u"WindowWidth", 900), 900);
    QCOMPARE(ini.ReadInt(u"Einstellungen", u"Aufruf", 2), 1);
    QVERIFY(!readRaw().contains("StyleWindow"));
    QVERIFY(ini.getSectionGuids(u"StyleWindow")->empty());
}

void tst_IniAppDataLocal::refusedWrite_data()
{
    QTest::addColumn<int>("operation");
    QTest::newRow("WriteInt") << 0;
    QTest::newRow("WriteString") << 1;
    QTest::newRow("WriteBool") << 2;
    QTest::newRow("WriteBool by GUID") << 3;
    QTest::newRow("WriteGuid") << 4;
    QTest::newRow("WriteFloat") << 5;
    QTest::newRow("WriteDateTime") << 6;
    QTest::newRow("ClearSection") << 7;
}

void tst_IniAppDataLocal::refusedWrite()
{
    QFETCH(int, operation);
    // A regular file where the maker's folder should be: the folder cannot be created and no
    // write can succeed, whatever rights the user has.
    QFile blocker(m_root->path() + "/Vexlo Software");
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    TAppDataLocalIni ini; // the failed creation is not reported here
    QCOMPARE(q(ini.getHomePath()), homePath());
    try {
        switch (operation) {
        case 0: ini.WriteInt(u"Einstellungen", u"Aufruf", 1); break;
        case 1: ini.WriteString(u"Einstellungen", u"Aufruf", u"1"); break;
        case 2: ini.WriteBool(u"Einstellungen", u"Aufruf", false); break;
        case 3: ini.WriteBool(u"Einstellungen", SampleGuid, false); break;
        case 4: ini.WriteGuid(u"Einstellungen", u"Aufruf", SampleGuid); break;
        case 5: ini.WriteFloat(u"Einstellungen", u"Aufruf", 1.0); break;
        case 6: ini.WriteDateTime(u"Einstellungen", u"Aufruf", 45719.4375); break;
        case 7: ini.ClearSection(u"Einstellungen"); break;
        }
        QFAIL("the refused write was reported as success");
    } catch (const EIniFileException& error) {
        QCOMPARE(QString::fromUtf8(error.what()), "In " + iniPath() + " kann nicht geschrieben werden");
    }
    QCOMPARE(ini.ReadInt(u"Einstellungen", u"Aufruf", 2), 2);
    QVERIFY(ini.getSectionGuids(u"Einstellungen")->empty());
    QVERIFY(QFileInfo(m_root->path() + "/Vexlo Software").isFile());
}

void tst_IniAppDataLocal::floatRegionalFormat_data()
{
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("written");

    QTest::newRow("comma") << QChar(u',') << 1.5 << QByteArray("1,5");
    QTest::newRow("comma, tenth") << QChar(u',') << 0.1 << QByteArray("0,1");
    QTest::newRow("comma, negative") << QChar(u',') << -1234.25 << QByteArray("-1234,25");
    QTest::newRow("point") << QChar(u'.') << 1.5 << QByteArray("1.5");
    QTest::newRow("point, third") << QChar(u'.') << 1.0 / 3 << QByteArray("0.3333333333333333");
    QTest::newRow("integral") << QChar(u',') << 3.0 << QByteArray("3");
    QTest::newRow("large") << QChar(u',') << 1.5e300 << QByteArray("1,5e+300");
}

void tst_IniAppDataLocal::floatRegionalFormat()
{
    QFETCH(QChar, separator);
    QFETCH(double, value);
    QFETCH(QByteArray, written);
    FormatSettings().DecimalSeparator = separator.unicode();

    TAppDataLocalIni ini;
    ini.WriteFloat(u"F", u"x", value);
    QCOMPARE(readRaw(), "[F]\r\nx=" + written + "\r\n");
    QCOMPARE(ini.ReadFloat(u"F", u"x", -1), value); // exactly the same number

    // The other separator is not this region's number, and neither is an empty value.
    const char16_t other = separator == u',' ? u'.' : u',';
    ini.WriteString(u"F", u"y", std::u16string(u"2") + other + u"5");
    QCOMPARE(ini.ReadFloat(u"F", u"y", -1), -1.0);
    ini.WriteString(u"F", u"y", u"");
    QCOMPARE(ini.ReadFloat(u"F", u"y", -1), -1.0);
    ini.WriteString(u"F", u"y", u"zwei");
    QCOMPARE(ini.ReadFloat(u"F", u"y", -1), -1.0);
}

void tst_IniAppDataLocal::dateTimeRegionalFormat_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<QChar>("dateSeparator");
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("written");

    QTest::newRow("German") << int(TDateOrder::DMY) << QChar(u'.') << 45719.4375
                            << QByteArray("03.03.2025 10:30:00");
    QTest::newRow("month first") << int(TDateOrder::MDY) << QChar(u'/') << 45839.5 + 1.0 / 86400
                                 << QByteArray("07/01/2025 12:00:01");
    QTest::newRow("year first") << int(TDateOrder::YMD) << QChar(u'-') << 2.0
                                << QByteArray("1900-01-01 00:00:00");
    QTest::newRow("before 1899, time forward") << int(TDateOrder::DMY) << QChar(u'.') << -1.25
                                               << QByteArray("29.12.1899 06:00:00");
}

void tst_IniAppDataLocal::dateTimeRegionalFormat()
{
    QFETCH(int, order);
    QFETCH(QChar, dateSeparator);
    QFETCH(double, value);
    QFETCH(QByteArray, written);
    FormatSettings().DateOrder = static_cast<TDateOrder>(order);
    FormatSettings().DateSeparator = dateSeparator.unicode();
    FormatSettings().TimeSeparator = u':';

    TAppDataLocalIni ini;
    ini.WriteDateTime(u"D", u"t", value);
    QCOMPARE(readRaw(), "[D]\r\nt=" + written + "\r\n");
    QVERIFY(qAbs(ini.ReadDateTime(u"D", u"t") - value) < 1e-9);
}

void tst_IniAppDataLocal::dateTimeParsing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected"); // 0: not a date-time

    QTest::newRow("date and time") << "03.03.2025 10:30:00" << 45719.4375;
    QTest::newRow("without seconds") << "03.03.2025 10:30" << 45719.4375;
    QTest::newRow("date alone") << "03.03.2025" << 45719.0;
    QTest::newRow("single digits") << "3.3.2025 6:00" << 45719.25;
    QTest::newRow("leap day") << "29.02.2024 00:00:00" << 45351.0;
    QTest::newRow("no leap day") << "29.02.2025" << 0.0;
    QTest::newRow("31 April") << "31.04.2025" << 0.0;
    QTest::newRow("month 13") << "01.13.2025" << 0.0;
    QTest::newRow("hour 24") << "03.03.2025 24:00:00" << 0.0;
    QTest::newRow("other separator") << "03/03/2025" << 0.0;
    QTest::newRow("two parts") << "03.03" << 0.0;
    QTest::newRow("trailing word") << "03.03.2025 10:30 Uhr" << 0.0;
    QTest::newRow("word") << "gestern" << 0.0;
}

void tst_IniAppDataLocal::dateTimeParsing()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    FormatSettings() = TFormatSettings{u',', u'.', u':', TDateOrder::DMY};
    TAppDataLocalIni ini;
    ini.WriteString(u"D", u"t", u16(text));
    QVERIFY2(qAbs(ini.ReadDateTime(u"D", u"t") - expected) < 1e-9,
             qPrintable(QString::number(ini.ReadDateTime(u"D", u"t"), 'f', 6)));
}

void tst_IniAppDataLocal::formatsOfTheCLocale()
{
    const TFormatSettings format = TFormatSettings::FromLocale(std::locale::classic());
    QCOMPARE(QChar(format.DecimalSeparator), QChar(u'.'));
    QCOMPARE(QChar(format.DateSeparator), QChar(u'/'));
    QCOMPARE(QChar(format.TimeSeparator), QChar(u':'));
    QCOMPARE(int(format.DateOrder), int(TDateOrder::MDY));
    // Four-digit years even where the locale's own date writes two, so no century is lost.
    QCOMPARE(q(DateTimeToStr(73051.0, format)), QStringLiteral("01/01/2100 00:00:00"));
    QCOMPARE(TryStrToDateTime(u"01/01/2100 00:00:00", format).value_or(0), 73051.0);

    // The decimal separator comes from the locale's number punctuation.
    struct Comma : std::numpunct<wchar_t> {
        wchar_t do_decimal_point() const override { return L','; }
    };
    const std::locale comma(std::locale::classic(), new Comma);
    QCOMPARE(QChar(TFormatSettings::FromLocale(comma).DecimalSeparator), QChar(u','));
}

void tst_IniAppDataLocal::globalInstance()
{
    QVERIFY(!AppDataLocalIni());
    InitializeIniAppDataLocal();
    TAppDataLocalIni* first = AppDataLocalIni();
    QVERIFY(first);
    QCOMPARE(q(first->getHomePath()), homePath());
    InitializeIniAppDataLocal(); // a second initialisation keeps the one store
    QCOMPARE(AppDataLocalIni(), first);
    AppDataLocalIni()->WriteInt(u"StyleWindow", u"WindowMode", 1);
    FinalizeIniAppDataLocal();
    QVERIFY(!AppDataLocalIni());
    QCOMPARE(readRaw(), QByteArray("[StyleWindow]\r\nWindowMode=1\r\n"));
}

QTEST_GUILESS_MAIN(tst_IniAppDataLocal)
#include "tst_IniAppDataLocal.moc"
