// Shell open: arguments arrive whole, nothing runs through a shell, and failures are reported.
#include "platform/ShellOpen.h"
#include "tests/support/ShellRecorder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The recorder programs are shell scripts and the opener is the desktop's; Windows has neither.
#ifdef Q_OS_WIN
#define SKIP_ON_WINDOWS() QSKIP("POSIX shell behaviour")
#else
#define SKIP_ON_WINDOWS() (void)0
#endif

namespace {
platform::ShellOpenRequest request(const QString& file, const QStringList& args = {})
{
    platform::ShellOpenRequest r;
    r.file = file.toStdString();
    for (const QString& a : args)
        r.arguments.push_back(a.toStdString());
    return r;
}
} // namespace

class tst_ShellOpen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void windowsQuoting_data();
    void windowsQuoting();
    void programGetsOneIntactArgument_data();
    void programGetsOneIntactArgument();
    void missingProgramFails_data();
    void missingProgramFails();
    void documentsGoToTheOpener_data();
    void documentsGoToTheOpener();
    void noOpenerIsAFailure();
    void hookReplacesTheShell();
};

void tst_ShellOpen::windowsQuoting_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("line");
    QTest::newRow("plain") << QStringList{u"C:\\Gesetze\\by1.pdf"_qs} << u"C:\\Gesetze\\by1.pdf"_qs;
    QTest::newRow("blanks") << QStringList{u"C:\\Program Files\\K\\by1.pdf"_qs}
                            << u"\"C:\\Program Files\\K\\by1.pdf\""_qs;
    QTest::newRow("empty") << QStringList{QString()} << u"\"\""_qs;
    QTest::newRow("quote") << QStringList{u"a\"b"_qs} << u"\"a\\\"b\""_qs;
    QTest::newRow("backslashes before quote") << QStringList{u"a\\\\\"b"_qs} << u"\"a\\\\\\\\\\\"b\""_qs;
    QTest::newRow("trailing backslash with blank") << QStringList{u"C:\\My Dir\\"_qs}
                                                   << u"\"C:\\My Dir\\\\\""_qs;
    QTest::newRow("two arguments") << QStringList{u"-x"_qs, u"a b"_qs} << u"-x \"a b\""_qs;
}

void tst_ShellOpen::windowsQuoting()
{
    QFETCH(QStringList, args);
    QFETCH(QString, line);
    std::vector<std::string> v;
    for (const QString& a : args)
        v.push_back(a.toStdString());
    QCOMPARE(QString::fromStdString(platform::joinWindowsArguments(v)), line);
}

void tst_ShellOpen::programGetsOneIntactArgument_data()
{
    QTest::addColumn<QString>("programFolder");
    QTest::addColumn<QString>("argument");
    QTest::newRow("blanks") << u"prog"_qs << u"/opt/Kalvung aktuell/Gesetze/by1.pdf"_qs;
    QTest::newRow("quotes") << u"prog"_qs << u"/srv/a \"b\" 'c'.pdf"_qs;
    QTest::newRow("semicolon") << u"prog"_qs << u"x.pdf; touch INJECTED"_qs;
    QTest::newRow("command substitution") << u"prog"_qs << u"$(touch INJECTED) `touch INJECTED`.pdf"_qs;
    QTest::newRow("umlauts") << u"prog"_qs << u"/home/jörg/Gesetze/Thüringen Größe.pdf"_qs;
    QTest::newRow("program with blanks") << u"mein Programm"_qs << u"by1.pdf"_qs;
}

void tst_ShellOpen::programGetsOneIntactArgument()
{
    SKIP_ON_WINDOWS();
    QFETCH(QString, programFolder);
    QFETCH(QString, argument);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(programFolder));
    const QString out = dir.filePath(u"args.bin"_qs);
    const QString program = writeRecorder(dir.filePath(programFolder + u"/viewer"_qs), out);
    QVERIFY(!program.isEmpty());

    auto r = request(program, {argument});
    r.directory = dir.path().toStdString(); // a stray "touch" would land here
    QVERIFY(platform::ShellExecuteSystem(r) > 32);
    QTRY_VERIFY(QFile::exists(out) && !readRecorded(out).isEmpty());
    QTRY_COMPARE(readRecorded(out), QStringList{argument});
    QVERIFY(!QFile::exists(dir.filePath(u"INJECTED"_qs)));
}

void tst_ShellOpen::missingProgramFails_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("absolute path") << u"/nonexistent/folder/AcroRd32.exe"_qs;
    QTest::newRow("name on the search path") << u"AcroRd32.exe"_qs;
    QTest::newRow("empty") << QString();
}

void tst_ShellOpen::missingProgramFails()
{
    SKIP_ON_WINDOWS();
    QFETCH(QString, file);
    QTemporaryDir emptyPath;
    PathGuard path(emptyPath.path());
    QVERIFY(platform::ShellExecuteSystem(request(file, {u"/srv/Gesetze/by1.pdf"_qs})) <= 32);
}

void tst_ShellOpen::documentsGoToTheOpener_data()
{
    QTest::addColumn<bool>("isAddress");
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("openerExit");
    QTest::addColumn<bool>("success");
    QTest::newRow("document") << false << u"Gesetze mit Blank/by1.pdf"_qs << 0 << true;
    QTest::newRow("web page") << true << u"https://www.vexlo-software.example/a?b=1;c"_qs << 0 << true;
    QTest::newRow("mail") << true << u"mailto:info@vexlo-software.example?subject=Kalvung-aktuell"_qs << 0 << true;
    QTest::newRow("opener finds no program") << false << u"by1.pdf"_qs << 3 << false;
    QTest::newRow("opener fails") << true << u"https://www.vexlo-software.example"_qs << 4 << false;
    QTest::newRow("name like an option") << false << u"--help.pdf"_qs << 0 << true;
}

void tst_ShellOpen::documentsGoToTheOpener()
{
    SKIP_ON_WINDOWS();
    QFETCH(bool, isAddress);
    QFETCH(QString, target);
    QFETCH(int, openerExit);
    QFETCH(bool, success);
    QTemporaryDir dir;
    const QString bin = dir.filePath(u"bin"_qs);
    QVERIFY(QDir().mkpath(bin));
    const QString out = dir.filePath(u"opener-args.bin"_qs);
    writeRecorder(bin + u"/xdg-open"_qs, out, openerExit);
    QString file = target;
    if (!isAddress) {
        file = dir.filePath(target);
        QVERIFY(QDir().mkpath(QFileInfo(file).path()));
        QFile doc(file);
        QVERIFY(doc.open(QIODevice::WriteOnly));
        doc.write("%PDF-1.4\n");
    }
    PathGuard path(bin);
    auto r = request(file);
    if (target.startsWith(u'-')) {
        // Relative to the working folder: the opener must not take it for an option.
        r = request(target);
        r.directory = dir.path().toStdString();
        const QString cwd = QDir::currentPath();
        QDir::setCurrent(dir.path());
        const int result = platform::ShellExecuteSystem(r);
        QDir::setCurrent(cwd);
        QCOMPARE(result > 32, success);
        QTRY_COMPARE(readRecorded(out), QStringList{u"./"_qs + target});
        return;
    }
    const int result = platform::ShellExecuteSystem(r);
    QCOMPARE(result > 32, success);
    QTRY_COMPARE(readRecorded(out), QStringList{file});
}

void tst_ShellOpen::noOpenerIsAFailure()
{
    SKIP_ON_WINDOWS();
    QTemporaryDir dir;
    const QString doc = dir.filePath(u"by1.pdf"_qs);
    QFile f(doc);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4\n");
    f.close();
    PathGuard path(dir.filePath(u"no-such-bin"_qs));
    QVERIFY(platform::ShellExecuteSystem(request(doc)) <= 32);
    QVERIFY(platform::ShellExecuteSystem(request(u"https://www.vexlo-software.example"_qs)) <= 32);
}

void tst_ShellOpen::hookReplacesTheShell()
{
    std::vector<platform::ShellOpenRequest> seen;
    auto previous = platform::setShellExecuteHook([&seen](const platform::ShellOpenRequest& r) {
        seen.push_back(r);
        return 7;
    });
    QCOMPARE(platform::ShellExecuteOpen(request(u"/no/such/program"_qs, {u"a b"_qs})), 7);
    platform::setShellExecuteHook(previous);
    QCOMPARE(seen.size(), std::size_t(1));
    QCOMPARE(seen[0].file, std::string("/no/such/program"));
    QCOMPARE(seen[0].arguments, std::vector<std::string>{"a b"});
    QCOMPARE(seen[0].verb, std::string("open"));
    QCOMPARE(seen[0].show, 5);
    // Restored: the real shell answers again (the program does not exist).
    QVERIFY(platform::ShellExecuteOpen(request(u"/no/such/program"_qs)) <= 32);
}

QTEST_GUILESS_MAIN(tst_ShellOpen)
#include "tst_ShellOpen.moc"
