// The profile-file functions: file bytes before, the call, its result, the file bytes after; failed
// writes that must leave everything as it was; two programs writing at once; a writer killed mid-way.
#include "platform/ProfileFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <optional>
#include <vector>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

enum Op { Get, Write };

constexpr char16_t kFill = 0xFFFF; // marks buffer cells the call must not touch
const QString Null;                // a null pointer argument

const char16_t* arg(const QString& s)
{
    return s.isNull() ? nullptr : reinterpret_cast<const char16_t*>(s.utf16());
}

QByteArray utf16le(const QString& s, bool bom = true)
{
    QByteArray out = bom ? "\xFF\xFE"_ba : QByteArray();
    for (QChar c : s) {
        out += char(c.unicode() & 0xFF);
        out += char(c.unicode() >> 8);
    }
    return out;
}

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QString getValue(const QString& path, const QString& section, const QString& key,
                 const QString& dflt = u"<fehlt>"_s)
{
    std::vector<char16_t> buf(200000);
    const auto n = platform::GetPrivateProfileStringW(arg(section), arg(key), arg(dflt), buf.data(),
                                                      std::uint32_t(buf.size()), arg(path));
    return QString::fromUtf16(buf.data(), n);
}

QStringList getList(const QString& path, const QString& section)
{
    std::vector<char16_t> buf(1 << 20);
    const auto n = platform::GetPrivateProfileStringW(arg(section), nullptr, nullptr, buf.data(),
                                                      std::uint32_t(buf.size()), arg(path));
    QStringList names = QString::fromUtf16(buf.data(), n).split(QChar(0));
    if (!names.isEmpty())
        names.removeLast(); // after the last NUL
    return names;
}

bool put(const QString& path, const QString& section, const QString& key, const QString& value)
{
    return platform::WritePrivateProfileStringW(arg(section), arg(key), arg(value), arg(path));
}

// Every file in a folder tree with its bytes, to prove a failed call changed nothing.
QMap<QString, QByteArray> snapshot(const QString& root)
{
    QMap<QString, QByteArray> files;
    QDir dir(root);
    for (const QFileInfo& fi : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (fi.isDir()) {
            files.insert(fi.fileName() + u'/', {});
            const auto inner = snapshot(fi.absoluteFilePath());
            for (auto it = inner.begin(); it != inner.end(); ++it)
                files.insert(fi.fileName() + u'/' + it.key(), it.value());
        } else {
            struct stat st {};
            const bool regular = ::stat(QFile::encodeName(fi.absoluteFilePath()).constData(), &st) == 0
                                 && S_ISREG(st.st_mode);
            files.insert(fi.fileName(), regular ? readBytes(fi.absoluteFilePath()) : "<special>"_ba);
        }
    }
    return files;
}

struct FileId {
    dev_t dev = 0;
    ino_t ino = 0;
    bool operator==(const FileId& o) const { return dev == o.dev && ino == o.ino; }
};

FileId fileId(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {st.st_dev, st.st_ino};
}

// Files shared by several rows: lists, duplicate sections and keys, three sections, quotes, a window.
const QByteArray kLists = "[Ansicht]\r\nZoom=100\r\nSeite=\"3\"\r\nnurtext\r\nModus=a\r\n[Pfade]\r\n"_ba;
const QByteArray kDuplicates = "[D]\r\nk=1\r\nk=2\r\n; c\r\n[d]\r\nk=3\r\nj=4\r\n"_ba;
const QByteArray kThree = "[eins]\r\n[zwei]\r\n[drei]\r\n"_ba;
const QByteArray kQuotes = "[q]\r\nd=\"quoted\"\r\ns='single'\r\nsp=\" spaced \"\r\ndbl=\"\"dbl\"\"\r\n"
                           "mid=\"a\"b\"\r\nun=\"unbalanced\r\nmix=\"'\r\none=\"\r\nin=x\"y\"\r\n"_ba;
const QByteArray kWindow = "[Fenster]\r\nBreite=800\r\nHoehe=600\r\n[Pfade]\r\nLetzte=a.pdf\r\n"_ba;

void getRow(const char* name, const std::optional<QByteArray>& before, const QString& section,
            const QString& key, const QString& dflt, int size, int ret, const QString& cells)
{
    QTest::newRow(name) << int(Get) << before.value_or(QByteArray()) << before.has_value() << section
                        << key << dflt << size << ret << cells << before.value_or(QByteArray())
                        << before.has_value();
}

void writeRow(const char* name, const std::optional<QByteArray>& before, const QString& section,
              const QString& key, const QString& value, bool ret, const std::optional<QByteArray>& after)
{
    QTest::newRow(name) << int(Write) << before.value_or(QByteArray()) << before.has_value() << section
                        << key << value << 0 << int(ret) << QString() << after.value_or(QByteArray())
                        << after.has_value();
}

} // namespace

class tst_ProfileFile : public QObject
{
    Q_OBJECT

private slots:
    void cases_data();
    void cases();
    void caseFolding_data();
    void caseFolding();
    void roundTrip_data();
    void roundTrip();
    void unchangedFileIsNotRewritten_data();
    void unchangedFileIsNotRewritten();
    void failedWriteChangesNothing_data();
    void failedWriteChangesNothing();
    void writeKeepsPermissions();
    void writeFollowsSymlink_data();
    void writeFollowsSymlink();
    void concurrentWritersLoseNothing();
    void killedWriterLeavesWholeFile();
};

void tst_ProfileFile::cases_data()
{
    QTest::addColumn<int>("op");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text"); // default of a read, value of a write
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("ret");
    QTest::addColumn<QString>("cells"); // the buffer cells a read writes, NULs included
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<bool>("existsAfter");

    const std::optional<QByteArray> noFile;

    // Missing file
    getRow("missing file: default", noFile, u"S"_s, u"k"_s, u"dflt"_s, 2048, 4, u"dflt\0"_s);
    getRow("missing file: section list sets one cell", noFile, Null, Null, Null, 10, 0, u"\0"_s);
    getRow("missing file: key list gives the default", noFile, u"S"_s, Null, Null, 2048, 0, u"\0"_s);

    // Lines, sections, keys
    getRow("CR alone ends a line", "[A]\rx=1\r[B]\ry=2\r"_ba, u"B"_s, u"y"_s, Null, 2048, 1, u"2\0"_s);
    getRow("mixed line ends, no final line break", "[A]\nx=1\r\n[B]\ry=2\r\nz=3"_ba, u"b"_s, u"z"_s,
           Null, 2048, 1, u"3\0"_s);
    getRow("header and name arguments trimmed", "  [  Sp Sec  ]  \r\n  key one  =   val one   \r\n"_ba,
           u" sp sec "_s, u" KEY ONE "_s, Null, 2048, 7, u"val one\0"_s);
    getRow("text after the closing bracket ignored", "[p] ; note\r\nk=v\r\n"_ba, u"p"_s, u"k"_s, Null,
           2048, 1, u"v\0"_s);
    getRow("section name ends at the last bracket", "[x]y]\r\nk=v\r\n"_ba, u"x]y"_s, u"k"_s, Null, 2048,
           1, u"v\0"_s);
    getRow("line without closing bracket is no header", "[a]\r\n[noclose\r\nk=1\r\n"_ba, u"a"_s, u"k"_s,
           Null, 2048, 1, u"1\0"_s);
    getRow("brackets in the argument find nothing", "[Sp Sec]\r\nk=v\r\n"_ba, u"[Sp Sec]"_s,
           u"k"_s, u"dflt"_s, 2048, 4, u"dflt\0"_s);
    getRow("value after the first equals sign", "[s]\r\neq=a=b=c\r\n"_ba, u"s"_s, u"eq"_s, Null, 2048,
           5, u"a=b=c\0"_s);
    getRow("tabs trimmed around key and value", "[s]\r\ntab\t=\tv\t\r\n"_ba, u"s"_s, u"tab"_s, Null,
           2048, 1, u"v\0"_s);
    getRow("semicolon inside a value kept", "[s]\r\nsemi=a;b ; c\r\n"_ba, u"s"_s, u"semi"_s, Null, 2048,
           7, u"a;b ; c\0"_s);
    getRow("semicolon line is a comment, not a key", "[s]\r\n;comment=hidden\r\n"_ba, u"s"_s,
           u";comment"_s, u"dflt"_s, 2048, 4, u"dflt\0"_s);
    getRow("hash line is a key", "[s]\r\n# hash=h\r\n"_ba, u"s"_s, u"# hash"_s, Null, 2048, 1, u"h\0"_s);
    getRow("line without equals sign is no key", "[s]\r\nnoeq\r\n"_ba, u"s"_s, u"noeq"_s, u"dflt"_s,
           2048, 4, u"dflt\0"_s);
    getRow("empty key name is a key", "[s]\r\n=novalkey\r\n"_ba, u"s"_s, u""_s, Null, 2048, 8,
           u"novalkey\0"_s);
    getRow("empty key name in the key list", "[s]\r\neq=1\r\n=x\r\nk=2\r\n"_ba, u"s"_s, Null, Null, 2048,
           6, u"eq\0\0k\0\0"_s);
    getRow("empty section name is the [] section", "vorher=1\r\n[]\r\nvorher=2\r\n"_ba, u""_s,
           u"vorher"_s, u""_s, 100, 1, u"2\0"_s);
    getRow("later duplicate section invisible", kDuplicates, u"d"_s, u"j"_s, Null, 2048, 0, u"\0"_s);
    getRow("duplicate headers all listed", kDuplicates, Null, Null, Null, 2048, 4, u"D\0d\0\0"_s);
    getRow("first duplicate key counts", kDuplicates, u"D"_s, u"k"_s, Null, 2048, 1, u"1\0"_s);
    getRow("duplicate keys both listed", kDuplicates, u"D"_s, Null, Null, 2048, 4, u"k\0k\0\0"_s);
    const QByteArray longValue = "[s]\r\nlong="_ba + QByteArray(70000, 'x') + "\r\nnext=n\r\n"_ba;
    getRow("70000-character value read whole", longValue, u"s"_s, u"long"_s, Null, 70001, 70000,
           QString(70000, u'x') + QChar(0));
    getRow("line after a 70000-character value found", longValue, u"s"_s, u"next"_s, Null, 2048, 1,
           u"n\0"_s);

    // Value reads: truncation, quotes, defaults
    const QByteArray p = "[s]\r\np=abcdef\r\n"_ba;
    getRow("value fits exactly", p, u"s"_s, u"p"_s, Null, 7, 6, u"abcdef\0"_s);
    getRow("value cut to size - 1", p, u"s"_s, u"p"_s, Null, 6, 5, u"abcde\0"_s);
    getRow("one-cell buffer", p, u"s"_s, u"p"_s, Null, 1, 0, u"\0"_s);
    getRow("zero-size buffer untouched", p, u"s"_s, u"p"_s, Null, 0, 0, u""_s);
    getRow("double quotes removed", kQuotes, u"q"_s, u"d"_s, Null, 2048, 6, u"quoted\0"_s);
    getRow("single quotes removed", kQuotes, u"q"_s, u"s"_s, Null, 2048, 6, u"single\0"_s);
    getRow("quotes keep blanks", kQuotes, u"q"_s, u"sp"_s, Null, 2048, 8, u" spaced \0"_s);
    getRow("only the outer quotes removed", kQuotes, u"q"_s, u"dbl"_s, Null, 2048, 5, u"\"dbl\"\0"_s);
    getRow("unbalanced quote kept", kQuotes, u"q"_s, u"un"_s, Null, 2048, 11, u"\"unbalanced\0"_s);
    getRow("different quote characters kept", kQuotes, u"q"_s, u"mix"_s, Null, 2048, 2, u"\"'\0"_s);
    getRow("lone quote kept", kQuotes, u"q"_s, u"one"_s, Null, 2048, 1, u"\"\0"_s);
    getRow("quotes not at the start kept", kQuotes, u"q"_s, u"in"_s, Null, 2048, 4, u"x\"y\"\0"_s);
    getRow("quoted value with size - 1 inner characters whole", "[s]\r\nq=\"abcdef\"\r\n"_ba, u"s"_s,
           u"q"_s, Null, 7, 6, u"abcdef\0"_s);
    getRow("empty value is a value", "[s]\r\nempty=\r\n"_ba, u"s"_s, u"empty"_s, u"dflt"_s, 2048, 0,
           u"\0"_s);
    const QByteArray kv = "[s]\r\nk=v\r\n"_ba;
    getRow("trailing spaces removed from the default", kv, u"s"_s, u"missing"_s, u"zwei Worte  "_s, 2048,
           10, u"zwei Worte\0"_s);
    getRow("trailing tab and leading blanks of the default stay", kv, u"s"_s, u"missing"_s,
           u"  def\t"_s, 2048, 6, u"  def\t\0"_s);
    getRow("default cut like a value", kv, u"s"_s, u"missing"_s, u"Vorgabe"_s, 4, 3, u"Vor\0"_s);
    getRow("default keeps its quotes", kv, u"s"_s, u"missing"_s, u"\"qd\""_s, 2048, 4, u"\"qd\"\0"_s);

    // Lists
    getRow("key list", kLists, u"Ansicht"_s, Null, u"x"_s, 260, 17, u"Zoom\0Seite\0Modus\0\0"_s);
    getRow("section list ignores key and default", kLists, Null, u"Zoom"_s, u"x"_s, 260, 14,
           u"Ansicht\0Pfade\0\0"_s);
    getRow("section list cut to size - 2", kLists, Null, Null, Null, 12, 10, u"Ansicht\0Pf\0\0"_s);
    getRow("key list cut to size - 2", kLists, u"Ansicht"_s, Null, Null, 12, 10, u"Zoom\0Seite\0\0"_s);
    getRow("key list of a section without keys gives the default", kLists, u"Pfade"_s, Null,
           u"dflt  "_s, 260, 4, u"dflt\0"_s);
    getRow("key list of a missing section gives the default", kLists, u"nosec"_s, Null, u"dflt"_s, 260,
           4, u"dflt\0"_s);
    getRow("[] header not listed", "[]\r\na=1\r\n[x]\r\n"_ba, Null, Null, Null, 100, 2, u"x\0\0"_s);
    getRow("list with a cell to spare", kThree, Null, Null, Null, 17, 15, u"eins\0zwei\0drei\0\0"_s);
    getRow("list fitting exactly returns size - 2", kThree, Null, Null, Null, 16, 14,
           u"eins\0zwei\0drei\0\0"_s);
    getRow("list one cell short is cut", kThree, Null, Null, Null, 15, 13, u"eins\0zwei\0dre\0\0"_s);
    getRow("three-cell list buffer", kThree, Null, Null, Null, 3, 1, u"e\0\0"_s);
    getRow("two-cell list buffer", kThree, Null, Null, Null, 2, 0, u"\0\0"_s);
    getRow("one-cell list buffer", kThree, Null, Null, Null, 1, 0, u"\0"_s);

    // Encodings
    getRow("UTF-16LE with byte-order mark", utf16le(u"[S]\r\nk=ä\r\n"_s), u"S"_s, u"k"_s, Null, 2048, 1,
           u"ä\0"_s);
    getRow("UTF-8 without byte-order mark", "[S]\r\nk=\xC3\xA4\r\n"_ba, u"S"_s, u"k"_s, Null, 2048, 1,
           u"ä\0"_s);
    getRow("invalid UTF-8 read as code page 1252", "[S]\r\nk=\xE4\x80\xC3\r\n"_ba, u"S"_s, u"k"_s, Null,
           2048, 3, u"ä€Ã\0"_s);
    getRow("UTF-8 byte-order mark hides a first-line header", "\xEF\xBB\xBF[S]\r\nk=1\r\n"_ba, u"S"_s,
           u"k"_s, u"dflt"_s, 2048, 4, u"dflt\0"_s);
    getRow("UTF-16 without byte-order mark finds nothing", utf16le(u"[S]\r\nk=v\r\n"_s, false), u"S"_s,
           u"k"_s, u"dflt"_s, 2048, 4, u"dflt\0"_s);
    getRow("NUL ends a line's text", "[S]\r\nk=ab\0cd\r\nn=1\r\n"_ba, u"S"_s, u"k"_s, Null, 2048, 2,
           u"ab\0"_s);
    getRow("odd last byte of a UTF-16 file", utf16le(u"[S]\r\nk=v\r\n"_s) + "A"_ba, u"S"_s, u"k"_s, Null,
           2048, 1, u"v\0"_s);

    // Writes: new file, new sections and keys
    writeRow("new file", noFile, u"Neu"_s, u"Schluessel"_s, u""_s, true, "[Neu]\r\nSchluessel=\r\n"_ba);
    writeRow("new file is UTF-8 without byte-order mark", noFile, u"Neu"_s, u"Schlüssel"_s,
             u"Wert äöüß€"_s, true, "[Neu]\r\nSchl\xC3\xBCssel=Wert \xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F\xE2\x82\xAC\r\n"_ba);
    writeRow("new section appended", kWindow, u"Zuletzt"_s, u"Datei1"_s, u"b.pdf"_s, true,
             kWindow + "[Zuletzt]\r\nDatei1=b.pdf\r\n"_ba);
    writeRow("line break added before a new section", "junk"_ba, u"Sec"_s, u"k"_s, u"v"_s, true,
             "junk\r\n[Sec]\r\nk=v\r\n"_ba);
    writeRow("line break added before a new key", "[A]\r\nx=1"_ba, u"A"_s, u"new"_s, u"n"_s, true,
             "[A]\r\nx=1\r\nnew=n\r\n"_ba);
    writeRow("new key after the section's comments", "[D]\r\nk=9\r\nk=2\r\n; c\r\n[d]\r\nk=3\r\n"_ba,
             u"D"_s, u"j"_s, u"5"_s, true, "[D]\r\nk=9\r\nk=2\r\n; c\r\nj=5\r\n[d]\r\nk=3\r\n"_ba);
    writeRow("new key before the blank lines ending its section", "[A]\r\nx=1\r\n\r\n[B]\r\n"_ba, u"A"_s,
             u"y"_s, u"2"_s, true, "[A]\r\nx=1\r\ny=2\r\n\r\n[B]\r\n"_ba);
    writeRow("new key goes to the first duplicate section", kDuplicates, u"d"_s, u"j"_s, u"5"_s, true,
             "[D]\r\nk=1\r\nk=2\r\n; c\r\nj=5\r\n[d]\r\nk=3\r\nj=4\r\n"_ba);
    writeRow("names trimmed, value written as given", ""_ba, u" W "_s, u" padded "_s, u" val "_s, true,
             "[W]\r\npadded= val \r\n"_ba);
    writeRow("empty section name writes a [] header", "vorher=1\r\n"_ba, u""_s, u"k"_s, u"v"_s, true,
             "vorher=1\r\n[]\r\nk=v\r\n"_ba);
    writeRow("line without equals sign left as it is", "[s]\r\nnoeq\r\n"_ba, u"s"_s, u"noeq"_s, u"now"_s,
             true, "[s]\r\nnoeq\r\nnoeq=now\r\n"_ba);

    // Writes: changing values
    writeRow("existing key keeps its spelling and spacing", "[W]\r\n  KEY = 1  \r\nz=0\n"_ba, u"w"_s,
             u"key"_s, u"2"_s, true, "[W]\r\n  KEY = 2\r\nz=0\n"_ba);
    writeRow("only the changed line changes",
             "; head comment\r\n\r\n[A]\r\n  x   =  1  \r\n; inner = comment\r\n\r\n\r\nnoeq line\r\ny=2\r\n\r\n[B]\r\nz=3\r\n\r\n"_ba,
             u"A"_s, u"y"_s, u"22"_s, true,
             "; head comment\r\n\r\n[A]\r\n  x   =  1  \r\n; inner = comment\r\n\r\n\r\nnoeq line\r\ny=22\r\n\r\n[B]\r\nz=3\r\n\r\n"_ba);
    writeRow("write changes the first duplicate key", kDuplicates, u"D"_s, u"K"_s, u"9"_s, true,
             "[D]\r\nk=9\r\nk=2\r\n; c\r\n[d]\r\nk=3\r\nj=4\r\n"_ba);
    writeRow("empty value written as key=", "[W]\r\n"_ba, u"W"_s, u"e"_s, u""_s, true,
             "[W]\r\ne=\r\n"_ba);
    writeRow("value written as given", "[W]\r\n"_ba, u"W"_s, u"q"_s, u"\"a;b\" =#\t"_s, true,
             "[W]\r\nq=\"a;b\" =#\t\r\n"_ba);
    writeRow("NUL bytes elsewhere survive", "\0\x01junk\0\r\n[S]\r\nk=1\r\n"_ba, u"S"_s, u"k"_s, u"2"_s,
             true, "\0\x01junk\0\r\n[S]\r\nk=2\r\n"_ba);
    writeRow("LF line ends of other lines kept", "[S]\nk=1\n"_ba, u"S"_s, u"n"_s, u"2"_s, true,
             "[S]\nk=1\nn=2\r\n"_ba);
    writeRow("key found without regard to case of umlauts", "[Württemberg]\r\nSchlüssel=1\r\n"_ba,
             u"WÜRTTEMBERG"_s, u"SCHLÜSSEL"_s, u"2"_s, true, "[Württemberg]\r\nSchlüssel=2\r\n"_ba);

    // Writes: deleting
    writeRow("delete key removes its line, header stays",
             "[Pfade]\r\nLetzte=a.pdf\r\n[Zuletzt]\r\nDatei1=b.pdf\r\n"_ba, u"Zuletzt"_s, u"Datei1"_s, Null,
             true, "[Pfade]\r\nLetzte=a.pdf\r\n[Zuletzt]\r\n"_ba);
    writeRow("delete removes the first duplicate key only", kDuplicates, u"D"_s, u"K"_s, Null, true,
             "[D]\r\nk=2\r\n; c\r\n[d]\r\nk=3\r\nj=4\r\n"_ba);
    writeRow("delete the last line without line break", "[A]\r\nx=1\r\ny=2"_ba, u"A"_s, u"y"_s, Null,
             true, "[A]\r\nx=1\r\n"_ba);
    writeRow("delete section up to the next header, value ignored",
             "[Fenster]\r\nBreite=800\r\n; Kommentar\r\n[Pfade]\r\nLetzte=a.pdf\r\n[Zuletzt]\r\n"_ba,
             u"fenster"_s, Null, u"egal"_s, true, "[Pfade]\r\nLetzte=a.pdf\r\n[Zuletzt]\r\n"_ba);
    writeRow("delete the only section leaves an empty file", "[S]\r\nk=v\r\n; c\r\n"_ba, u"s"_s, Null,
             Null, true, ""_ba);
    writeRow("delete from a missing file leaves an empty file", noFile, u"S"_s, u"k"_s, Null, true,
             ""_ba);
    writeRow("key without section fails", noFile, Null, u"k"_s, u"v"_s, false, noFile);
    writeRow("flush writes nothing", kv, Null, Null, Null, false, kv);

    // Writes: encodings
    writeRow("UTF-16LE file stays UTF-16LE", utf16le(u"[S]\r\nk=ä\r\n"_s), u"S"_s, u"n"_s, u"☺"_s, true,
             utf16le(u"[S]\r\nk=ä\r\nn=☺\r\n"_s));
    writeRow("byte-order mark alone makes the file UTF-16LE", "\xFF\xFE"_ba, u"S"_s, u"k"_s, u"ä"_s, true,
             utf16le(u"[S]\r\nk=ä\r\n"_s));
    writeRow("odd last byte of a UTF-16 file stays last", utf16le(u"[S]\r\n"_s) + "A"_ba, u"S"_s, u"k"_s,
             u"v"_s, true, utf16le(u"[S]\r\nk=v\r\n"_s) + "A"_ba);
    writeRow("code page 1252 bytes kept on rewrite", "[S]\r\nalt=\xE4\x80\r\n"_ba, u"S"_s, u"neu"_s,
             u"ü"_s, true, "[S]\r\nalt=\xE4\x80\r\nneu=\xC3\xBC\r\n"_ba);
    writeRow("key spelled in code page 1252 keeps its bytes", "[S]\r\nGr\xF6\xDF" "e=1\r\n"_ba, u"S"_s,
             u"GRÖßE"_s, u"2"_s, true, "[S]\r\nGr\xF6\xDF" "e=2\r\n"_ba);
    writeRow("UTF-8 byte-order mark stays, its first-line header is not found",
             "\xEF\xBB\xBF[S]\r\nk=1\r\n"_ba, u"S"_s, u"k"_s, u"2"_s, true,
             "\xEF\xBB\xBF[S]\r\nk=1\r\n[S]\r\nk=2\r\n"_ba);

    // Writes refused because they would not read back as written
    const QByteArray w = "[W]\r\nk=1\r\n"_ba;
    writeRow("line break in a value refused", w, u"W"_s, u"nl"_s, u"line1\r\nline2"_s, false, w);
    writeRow("line break in a section refused", w, u"W\n[X"_s, u"k"_s, u"v"_s, false, w);
    writeRow("equals sign in a key refused", w, u"W"_s, u"eqkey=x"_s, u"v"_s, false, w);
    writeRow("key reading as a comment refused", w, u"W"_s, u" ;k"_s, u"v"_s, false, w);
    writeRow("key reading as a header refused", w, u"W"_s, u"[X"_s, u"]"_s, false, w);
    writeRow("key starting with [ but no ] written", w, u"W"_s, u"[x"_s, u"v"_s, true,
             w + "[x=v\r\n"_ba);
}

void tst_ProfileFile::cases()
{
    QFETCH(int, op);
    QFETCH(QByteArray, before);
    QFETCH(bool, exists);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(int, size);
    QFETCH(int, ret);
    QFETCH(QString, cells);
    QFETCH(QByteArray, after);
    QFETCH(bool, existsAfter);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"p.ini"_s);
    if (exists)
        QVERIFY(writeBytes(path, before));

    if (op == Get) {
        std::vector<char16_t> buf(std::max<qsizetype>(size, cells.size()) + 8, kFill);
        const auto n = platform::GetPrivateProfileStringW(arg(section), arg(key), arg(text), buf.data(),
                                                          std::uint32_t(size), arg(path));
        QCOMPARE(int(n), ret);
        QCOMPARE(QString::fromUtf16(buf.data(), cells.size()), cells);
        const auto touched = std::find_if(buf.begin() + cells.size(), buf.end(),
                                          [](char16_t c) { return c != kFill; });
        QVERIFY2(touched == buf.end(), "a cell after the expected ones was written");
    } else {
        QCOMPARE(int(put(path, section, key, text)), ret);
    }

    QCOMPARE(QFileInfo::exists(path), existsAfter);
    if (existsAfter)
        QCOMPARE(readBytes(path), after);
    // A read creates nothing; a write leaves nothing behind but the writers' lock file.
    QStringList others = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    others.removeAll(u"p.ini"_s);
    if (op == Write)
        others.removeAll(u"p.ini.lock"_s);
    QCOMPARE(others, QStringList());
}

void tst_ProfileFile::caseFolding_data()
{
    QTest::addColumn<QString>("inFile");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<bool>("found");

    QTest::newRow("umlauts") << u"Württemberg"_s << u"WÜRTTEMBERG"_s << true;
    QTest::newRow("sharp s with upper-case letters") << u"Größe"_s << u"GRÖßE"_s << true;
    QTest::newRow("capital sharp s") << u"STRAẞE"_s << u"straße"_s << true;
    QTest::newRow("Latin Extended-A") << u"Łódź"_s << u"ŁÓDŹ"_s << true;
    QTest::newRow("Greek accents and final sigma") << u"Ωμέγας"_s << u"ΩΜΈΓΑΣ"_s << true;
    QTest::newRow("Cyrillic") << u"Ёлка"_s << u"ёЛКА"_s << true;
    QTest::newRow("umlaut is not its base letter") << u"Bär"_s << u"BAR"_s << false;
    QTest::newRow("sharp s is not ss") << u"Straße"_s << u"STRASSE"_s << false;
}

void tst_ProfileFile::caseFolding()
{
    QFETCH(QString, inFile);
    QFETCH(QString, asked);
    QFETCH(bool, found);

    QTemporaryDir dir;
    const QString path = dir.filePath(u"p.ini"_s);
    QVERIFY(writeBytes(path, (u"["_s + inFile + u"]\r\n"_s + inFile + u"=1\r\n"_s).toUtf8()));
    QCOMPARE(getValue(path, asked, asked), found ? u"1"_s : u"<fehlt>"_s);
    QCOMPARE(getList(path, asked), found ? QStringList{inFile} : QStringList());
}

void tst_ProfileFile::roundTrip_data()
{
    QTest::addColumn<bool>("utf16");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("readBack");

    QTest::newRow("character beyond the BMP, UTF-8 file") << false << u"a😀b"_s << u"a😀b"_s;
    QTest::newRow("character beyond the BMP, UTF-16 file") << true << u"a😀b"_s << u"a😀b"_s;
    QTest::newRow("65000 characters") << false << QString(65000, u'ö') << QString(65000, u'ö');
    QTest::newRow("quotes keep blanks") << false << u"\" x \""_s << u" x "_s;
    QTest::newRow("inner quotes stay") << false << u"a=\"b\""_s << u"a=\"b\""_s;
}

void tst_ProfileFile::roundTrip()
{
    QFETCH(bool, utf16);
    QFETCH(QString, value);
    QFETCH(QString, readBack);

    QTemporaryDir dir;
    const QString path = dir.filePath(u"p.ini"_s);
    if (utf16)
        QVERIFY(writeBytes(path, "\xFF\xFE"_ba));
    QVERIFY(put(path, u"S"_s, u"k"_s, value));
    // A later write rewrites the file around the stored line.
    QVERIFY(put(path, u"S"_s, u"danach"_s, u"1"_s));
    QCOMPARE(getValue(path, u"S"_s, u"k"_s), readBack);
    QCOMPARE(readBytes(path).startsWith("\xFF\xFE"_ba), utf16);
}

void tst_ProfileFile::unchangedFileIsNotRewritten_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");

    const QByteArray f = "[S]\r\n  K =  v  \r\n"_ba;
    QTest::newRow("same value") << f << u"S"_s << u"K"_s << u"v"_s;
    QTest::newRow("same value, names in other case") << f << u"s"_s << u"k"_s << u"v"_s;
    QTest::newRow("delete a missing key") << f << u"S"_s << u"x"_s << Null;
    QTest::newRow("delete a key of a missing section") << f << u"T"_s << u"k"_s << Null;
    QTest::newRow("delete a missing section") << f << u"T"_s << Null << Null;
}

void tst_ProfileFile::unchangedFileIsNotRewritten()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);

    QTemporaryDir dir;
    const QString path = dir.filePath(u"p.ini"_s);
    QVERIFY(writeBytes(path, before));
    const FileId id = fileId(path);
    QVERIFY(put(path, section, key, value));
    // Every real write renames a new file into place, so the same file means no rewrite.
    QVERIFY(fileId(path) == id);
    QCOMPARE(readBytes(path), before);
}

void tst_ProfileFile::failedWriteChangesNothing_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("readsAs");

    QTest::newRow("missing folder: set") << u"missing folder"_s << u"k"_s << u"neu"_s << u"dflt"_s;
    QTest::newRow("missing folder: delete key") << u"missing folder"_s << u"k"_s << Null << u"dflt"_s;
    QTest::newRow("file in the folder's place: set") << u"file as folder"_s << u"k"_s << u"neu"_s
                                                     << u"dflt"_s;
    QTest::newRow("folder in the file's place: set") << u"folder as file"_s << u"k"_s << u"neu"_s
                                                     << u"dflt"_s;
    QTest::newRow("folder in the file's place: delete section") << u"folder as file"_s << Null << Null
                                                                << u"dflt"_s;
    QTest::newRow("FIFO in the file's place: set") << u"fifo as file"_s << u"k"_s << u"neu"_s
                                                   << u"dflt"_s;
    QTest::newRow("read-only file: set") << u"read-only"_s << u"k"_s << u"neu"_s << u"v"_s;
    QTest::newRow("read-only file: delete key") << u"read-only"_s << u"k"_s << Null << u"v"_s;
    QTest::newRow("read-only file: delete section") << u"read-only"_s << Null << Null << u"v"_s;
}

void tst_ProfileFile::failedWriteChangesNothing()
{
    QFETCH(QString, layout);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, readsAs);

    QTemporaryDir dir;
    QString path;
    if (layout == u"missing folder") {
        path = dir.filePath(u"fehlt/p.ini"_s);
    } else if (layout == u"file as folder") {
        QVERIFY(writeBytes(dir.filePath(u"ordner"_s), "[S]\r\nk=v\r\n"_ba));
        path = dir.filePath(u"ordner/p.ini"_s);
    } else if (layout == u"folder as file") {
        path = dir.filePath(u"p.ini"_s);
        QVERIFY(QDir(dir.path()).mkdir(u"p.ini"_s));
    } else if (layout == u"fifo as file") {
        // Nobody writes into it: a reader that opened it blocking would hang here.
        path = dir.filePath(u"p.ini"_s);
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
    } else {
        path = dir.filePath(u"p.ini"_s);
        QVERIFY(writeBytes(path, "[S]\r\nk=v\r\n"_ba));
        // The missing write bits refuse the write even to root, who may write such files anyway.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    }
    const auto before = snapshot(dir.path());

    QVERIFY(!put(path, u"S"_s, key, value));
    QCOMPARE(snapshot(dir.path()), before);
    QCOMPARE(getValue(path, u"S"_s, u"k"_s, u"dflt"_s), readsAs);
}

void tst_ProfileFile::writeKeepsPermissions()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"p.ini"_s);
    QVERIFY(writeBytes(path, "[S]\r\nk=v\r\n"_ba));
    const auto mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    QVERIFY(QFile::setPermissions(path, mode));
    QVERIFY(put(path, u"S"_s, u"k"_s, u"neu"_s));
    QCOMPARE(readBytes(path), "[S]\r\nk=neu\r\n"_ba);
    QCOMPARE(QFileInfo(path).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
             mode);
}

void tst_ProfileFile::writeFollowsSymlink_data()
{
    QTest::addColumn<bool>("targetExists");
    QTest::addColumn<bool>("relativeLink");

    QTest::newRow("absolute link") << true << false;
    QTest::newRow("relative link") << true << true;
    QTest::newRow("link to a missing file") << false << true;
}

void tst_ProfileFile::writeFollowsSymlink()
{
    QFETCH(bool, targetExists);
    QFETCH(bool, relativeLink);

    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(u"echt"_s));
    const QString target = dir.filePath(u"echt/p.ini"_s);
    const QString link = dir.filePath(u"p.ini"_s);
    if (targetExists)
        QVERIFY(writeBytes(target, "[S]\r\nk=v\r\n"_ba));
    QVERIFY(QFile::link(relativeLink ? u"echt/p.ini"_s : target, link));
    QVERIFY(put(link, u"S"_s, u"k"_s, u"neu"_s));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readBytes(target), "[S]\r\nk=neu\r\n"_ba);
}

void tst_ProfileFile::concurrentWritersLoseNothing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"p.ini"_s);
    const int count = 1000;
    QProcess a, b;
    a.start(QStringLiteral(PROFILE_WRITER), {path, u"S"_s, u"a"_s, QString::number(count), u"12"_s});
    b.start(QStringLiteral(PROFILE_WRITER), {path, u"S"_s, u"b"_s, QString::number(count), u"12"_s});
    QVERIFY(a.waitForStarted() && b.waitForStarted());
    // Meanwhile a reader sees every write whole: the number of keys never goes down.
    QElapsedTimer clock;
    clock.start();
    qsizetype seen = 0;
    while (a.state() != QProcess::NotRunning || b.state() != QProcess::NotRunning) {
        const qsizetype now = getList(path, u"S"_s).size();
        QVERIFY2(now >= seen, "keys vanished for a reader while the writers ran");
        seen = now;
        a.waitForFinished(5);
        b.waitForFinished(5);
        QVERIFY2(clock.elapsed() < 300000, "the writers did not finish");
    }
    QCOMPARE(a.exitStatus(), QProcess::NormalExit);
    QCOMPARE(b.exitStatus(), QProcess::NormalExit);
    QCOMPARE(a.exitCode(), 0);
    QCOMPARE(b.exitCode(), 0);

    const QStringList keys = getList(path, u"S"_s);
    QCOMPARE(keys.size(), 2 * count);
    QSet<QString> expected;
    for (int i = 0; i < count; ++i) {
        for (const char* prefix : {"a", "b"})
            expected.insert(QString::fromLatin1(prefix) + u"%1"_s.arg(i, 6, 10, QChar(u'0')));
    }
    QCOMPARE(QSet<QString>(keys.begin(), keys.end()), expected);
    for (const QString& k : keys)
        QCOMPARE(getValue(path, u"S"_s, k).left(k.size() + 1), k + u':');
}

void tst_ProfileFile::killedWriterLeavesWholeFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"p.ini"_s);
    // A large file, so that a write takes long enough to be interrupted inside.
    QByteArray initial = "[Alt]\r\n"_ba;
    const int oldKeys = 1000;
    auto oldValue = [](int i) { return u"alt%1:"_s.arg(i) + QString(200, u'y'); };
    for (int i = 0; i < oldKeys; ++i)
        initial += u"alt%1=%2\r\n"_s.arg(i).arg(oldValue(i)).toUtf8();
    initial += "[Neu]\r\n"_ba;
    QVERIFY(writeBytes(path, initial));

    const QRegularExpression lineShape(u"^(\\[(Alt|Neu)\\]|[a-z0-9_]+=[a-z0-9_:xy]+)$"_s);
    for (int round = 0; round < 4; ++round) {
        const QString prefix = u"r%1_"_s.arg(round);
        QProcess writer;
        writer.start(QStringLiteral(PROFILE_WRITER), {path, u"Neu"_s, prefix, u"1000000"_s, u"200"_s});
        QVERIFY(writer.waitForStarted());
        const QString firstKey = prefix + u"000000"_s;
        QTRY_VERIFY_WITH_TIMEOUT(getValue(path, u"Neu"_s, firstKey) != u"<fehlt>", 20000);
        QThread::msleep(QRandomGenerator::global()->bounded(5, 60));
        writer.kill(); // SIGKILL
        QVERIFY(writer.waitForFinished(10000));
        QCOMPARE(writer.exitStatus(), QProcess::CrashExit);

        // The file is whole: it ends with a line break and every line has the shape a write gives it.
        const QByteArray bytes = readBytes(path);
        QVERIFY(bytes.endsWith("\r\n"));
        const QList<QByteArray> lines = bytes.chopped(2).split('\n');
        for (const QByteArray& line : lines) {
            QVERIFY2(line.endsWith('\r') || &line == &lines.last(), line.constData());
            const QString text = QString::fromUtf8(line.endsWith('\r') ? line.chopped(1) : line);
            QVERIFY2(lineShape.match(text).hasMatch(), qPrintable(text));
        }
        // Every key that was there before is still there.
        const QStringList alt = getList(path, u"Alt"_s);
        QCOMPARE(alt.size(), oldKeys);
        for (int i = 0; i < oldKeys; i += 97)
            QCOMPARE(getValue(path, u"Alt"_s, u"alt%1"_s.arg(i)), oldValue(i));
        // This round's keys are the writer's first m keys, without a gap.
        const QStringList neu = getList(path, u"Neu"_s).filter(prefix);
        QVERIFY(!neu.isEmpty());
        for (int i = 0; i < neu.size(); ++i) {
            const QString k = prefix + u"%1"_s.arg(i, 6, 10, QChar(u'0'));
            QCOMPARE(neu.at(i), k);
            QVERIFY(getValue(path, u"Neu"_s, k).startsWith(k + u':'));
        }
    }
    // The next write clears away what the killed writers left behind.
    QVERIFY(put(path, u"Neu"_s, u"zuletzt"_s, u"1"_s));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList({u"p.ini"_s, u"p.ini.lock"_s}));
}

QTEST_GUILESS_MAIN(tst_ProfileFile)
#include "tst_ProfileFile.moc"
