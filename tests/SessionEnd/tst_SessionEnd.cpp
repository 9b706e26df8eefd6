// The program ended from outside as "Beenden" ends it: a termination signal to the real program
// writes its window settings and ends it normally; ended while a modal dialog is open, the dialog
// goes and the main window still writes its settings.
#include "app/FrmMain.h"
#include "app/SessionEnd.h"
#include "common/Global.h"
#include "settings/IniAppDataLocal.h"
#include "ui/FrmAbout.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

#ifdef Q_OS_UNIX
#include <signal.h>
#endif

using namespace Qt::StringLiterals;

// Checks the end of the program from two sides: signalEndsAsBeenden starts the real program and
// sends it signals, endWhileDialogOpen calls SessionEnd within the test process. Both judge the
// result by the settings file, which they share and therefore delete first.
class tst_SessionEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void signalEndsAsBeenden_data();
    void signalEndsAsBeenden();
    void endWhileDialogOpen();

private:
    // Reads the file afresh at each call and returns an empty string if it cannot be opened, so a
    // missing file counts as one without the section.
    QString settingsText() const;

    QTemporaryDir m_config;
    QString m_iniPath;
};

void tst_SessionEnd::initTestCase()
{
    QVERIFY(m_config.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    InitializeIniAppDataLocal();
    QVERIFY(AppDataLocalIni());
    m_iniPath = QString::fromStdU16String(AppDataLocalIni()->FileName());
    // The tests delete this file, so it must lie in the temporary folder and not be the user's
    // own.
    QVERIFY(m_iniPath.startsWith(m_config.path()));
}

void tst_SessionEnd::cleanupTestCase()
{
    FinalizeIniAppDataLocal();
    FinalizeGlobal();
}

QString tst_SessionEnd::settingsText() const
{
    QFile file(m_iniPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Written as the system's profile functions write it: UTF-16 or 8-bit, either shows the section.
    const QByteArray bytes = file.readAll();
    // FF FE marks UTF-16 with the low byte first. The two marker bytes are skipped and the rest is
    // halved into characters: 10 bytes give (10 - 2) / 2 = 4.
    return bytes.startsWith("\xff\xfe") ? QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                                             (bytes.size() - 2) / 2)
                                        : QString::fromUtf8(bytes);
}

void tst_SessionEnd::signalEndsAsBeenden_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("startedIgnoringHangUp"); // as nohup starts a program
#ifdef Q_OS_UNIX
    QTest::newRow("SIGTERM (logout, kill)") << int(SIGTERM) << false;
    QTest::newRow("SIGINT (Ctrl+C)") << int(SIGINT) << false;
    QTest::newRow("SIGHUP (terminal closed)") << int(SIGHUP) << false;
    // A program started with SIGHUP ignored has to keep ignoring it, so this row expects it to
    // survive SIGHUP and to end on SIGTERM.
    QTest::newRow("SIGHUP ignored since the start, then SIGTERM") << int(SIGTERM) << true;
#else
    QTest::newRow("no signals on this system") << 0 << false;
#endif
}

void tst_SessionEnd::signalEndsAsBeenden()
{
    QFETCH(int, signal);
    QFETCH(bool, startedIgnoringHangUp);
#ifndef Q_OS_UNIX
    Q_UNUSED(signal);
    Q_UNUSED(startedIgnoringHangUp);
    QSKIP("Windows ends a session by messages, not by signals");
#else
    // With the old file gone, a [StyleWindow] section found later must come from this run.
    QFile::remove(m_iniPath);
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Points the started program at the same settings folder, so that it writes the file read
    // here.
    env.insert(u"XDG_CONFIG_HOME"_s, m_config.path());
    // Reports the main window's first paint on the error channel.
    env.insert(u"KALVUNG_BENCH"_s, u"1"_s);
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::SeparateChannels);
    // An ignored signal stays ignored in the program started.
    struct sigaction ignore = {};
    struct sigaction before = {};
    ignore.sa_handler = SIG_IGN;
    // The child inherits the ignored SIGHUP when it is started. The test's own handling is kept in
    // before.
    if (startedIgnoringHangUp)
        ::sigaction(SIGHUP, &ignore, &before);
    program.start(QStringLiteral(VEXLO_PROGRAM), {});
    const bool started = program.waitForStarted();
    // Put back before the QVERIFY below, which could leave the function and keep SIGHUP ignored
    // for the rest of the test process.
    if (startedIgnoringHangUp)
        ::sigaction(SIGHUP, &before, nullptr);
    QVERIFY(started);
    QByteArray errors;
    // Collects the error channel in steps of up to 100 ms, as the marker may arrive in pieces. It
    // also stops when the program has ended, so an early crash does not cost the full 30 seconds.
    QVERIFY(QTest::qWaitFor([&] {
        program.waitForReadyRead(100);
        errors += program.readAllStandardError();
        return errors.contains("KALVUNG_FIRST_PAINT") || program.state() == QProcess::NotRunning;
    }, 30000));
    QVERIFY2(errors.contains("KALVUNG_FIRST_PAINT"), errors.constData());
    // The section must not be there yet, or finding it after the signal would prove nothing.
    QVERIFY(!settingsText().contains(u"[StyleWindow]"_s));

    if (startedIgnoringHangUp) {
        QCOMPARE(::kill(pid_t(program.processId()), SIGHUP), 0);
        // Half a second without an end is taken as proof that SIGHUP was ignored.
        QVERIFY(!program.waitForFinished(500));
        QCOMPARE(program.state(), QProcess::Running);
    }
    QCOMPARE(::kill(pid_t(program.processId()), signal), 0);
    QVERIFY(program.waitForFinished(20000));
    // A process killed by the signal's default action would be reported as CrashExit. NormalExit
    // with code 0 means that the program shut itself down.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    const QString settings = settingsText();
    QVERIFY2(settings.contains(u"[StyleWindow]"_s), qPrintable(settings));
    QVERIFY(settings.contains(u"WindowWidth="_s));
#endif
}

void tst_SessionEnd::endWhileDialogOpen()
{
    QFile::remove(m_iniPath);
    std::unique_ptr<TMainForm> main(makeForm<TMainForm>());
    main->show();
    QVERIFY(QTest::qWaitForWindowExposed(main.get()));
    std::unique_ptr<TFormAbout> about(TFormAbout::create(nullptr, nullptr));
    QPointer<TFormAbout> shown(about.get());
    bool dialogWasOpen = false;
    // The timer fires once ShowModal runs its event loop, so the end comes while the dialog is
    // open.
    QTimer::singleShot(0, about.get(), [&] {
        dialogWasOpen = shown && shown->isVisible();
        SessionEnd::endProgram(main.get());
    });
    // Should the end not reach the dialog, the test fails instead of hanging.
    QTimer::singleShot(5000, about.get(), [&] { about->SetModalResult(mrAbort); });
    const int result = about->ShowModal();
    QVERIFY(dialogWasOpen);
    // Ending the program closes the dialog as if it had been cancelled.
    QCOMPARE(result, int(mrCancel));
    QVERIFY(!about->isVisible());
    QVERIFY(!main->isVisible());
    // The main window has saved its settings although a modal dialog stood in front of it.
    QVERIFY(settingsText().contains(u"[StyleWindow]"_s));
}

QTEST_MAIN(tst_SessionEnd)
#include "tst_SessionEnd.moc"
