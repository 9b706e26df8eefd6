// Splash screen and start-up preparation: bars, status text, layout, program folder.
#include "app/FrmSplashScreen.h"
#include "app/Vorbereiten.h"
#include "common/Global.h"
#include "toolkit/ExtCtrls.h"

#include <QApplication>
#include <QDir>
#include <QScopeGuard>
#include <QWindow>
#include <QTest>

#include <memory>

namespace {
// Asks isHidden() and not isVisible(): a child of a window not yet shown is never visible, but it
// is hidden only if someone hid it. This lets the helper work on a splash screen that was never
// shown. Expects children named Shape1 to Shape4.
QList<bool> barsVisible(const TSplash& splash)
{
    QList<bool> visible;
    for (int k = 1; k <= 4; ++k)
        visible.append(!splash.findChild<TShape*>(QStringLiteral("Shape%1").arg(k))->isHidden());
    return visible;
}
} // namespace

// Most checks go through the child controls by object name, so those names are part of what is
// tested. PrepareStart reaches the splash screen through the global Splash pointer; tests that set
// it must clear it before their splash screen is destroyed.
class tst_Splash : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void storedLayout();
    void barsFollowTheTexts_data();
    void barsFollowTheTexts();
    void textIsTrimmed_data();
    void textIsTrimmed();
    void barsArePainted();
    void eachTextPaintedBeforeTheNextStep();
    void prepareStart();
    void programFolderOf_data();
    void programFolderOf();
};

void tst_Splash::storedLayout()
{
    TSplash splash;
    QCOMPARE(splash.size(), QSize(460, 305));
    QVERIFY(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(splash.windowTitle(), u"Splash"_qs);
    QCOMPARE(splash.State(), 0);
    // All four bars are there before the first text; that text then hides the last three.
    QCOMPARE(barsVisible(splash), (QList<bool>{true, true, true, true}));
    // Four bars of width 115 fill the 460 pixels exactly. Colours are TColor numbers with red in
    // the lowest byte: 5052296 = 77 * 65536 + 23 * 256 + 136, which is red 136, green 23, blue 77.
    const struct { int left; TColor color; } bars[4] = {{0, 5052296}, {115, 7414472}, {230, 8796380}, {345, 9519593}};
    for (int k = 0; k < 4; ++k) {
        auto* shape = splash.findChild<TShape*>(QStringLiteral("Shape%1").arg(k + 1));
        QCOMPARE(shape->geometry(), QRect(bars[k].left, 285, 115, 5));
        QCOMPARE(shape->property("Brush").toInt(), bars[k].color);
    }
    auto* label = splash.findChild<TLabel*>(u"cxLabelStatusText"_qs);
    QCOMPARE(label->geometry(), QRect(-5, 286, 460, 20));
    QCOMPARE(label->Caption(), u"Starten"_qs);
    auto* image = splash.findChild<TImage*>(u"ImageSplash"_qs);
    QCOMPARE(image->Picture().size(), QSize(460, 305));
}

void tst_Splash::barsFollowTheTexts_data()
{
    QTest::addColumn<int>("texts");
    QTest::addColumn<QList<bool>>("visible");
    // The state counts texts but stops at 4, as the rows with 5 and 9 texts show; the bars then
    // all stay visible.
    QTest::addColumn<int>("state");
    QTest::newRow("1") << 1 << QList<bool>{true, false, false, false} << 1;
    QTest::newRow("2") << 2 << QList<bool>{true, true, false, false} << 2;
    QTest::newRow("3") << 3 << QList<bool>{true, true, true, false} << 3;
    QTest::newRow("4") << 4 << QList<bool>{true, true, true, true} << 4;
    QTest::newRow("5") << 5 << QList<bool>{true, true, true, true} << 4;
    QTest::newRow("9") << 9 << QList<bool>{true, true, true, true} << 4;
}

void tst_Splash::barsFollowTheTexts()
{
    QFETCH(int, texts);
    QFETCH(QList<bool>, visible);
    QFETCH(int, state);
    TSplash splash;
    splash.show();
    for (int i = 0; i < texts; ++i)
        splash.setStatusText(QStringLiteral("Schritt %1").arg(i));
    QCOMPARE(barsVisible(splash), visible);
    QCOMPARE(splash.State(), state);
}

void tst_Splash::textIsTrimmed_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("blanks") << u"  Initialisieren  "_qs << u"Initialisieren"_qs;
    QTest::newRow("tabs and line breaks") << u"\t\r\nLaden ...\n"_qs << u"Laden ..."_qs;
    // Everything up to U+0020 is cut from both ends, control characters included. U+007F lies
    // above that limit, so it stays and also ends the trimming on the right.
    QTest::newRow("control characters") << u"\x01\x1f" "Text\x7f\x02"_qs << u"Text\x7f"_qs;
    QTest::newRow("inner blanks kept") << u" a  b "_qs << u"a  b"_qs;
    QTest::newRow("blanks only") << u"   \t "_qs << QString();
    QTest::newRow("empty") << QString() << QString();
    // QString::trimmed() would remove the no-break spaces, and it would keep \x01 in the row
    // above, so it cannot stand in for this trimming.
    QTest::newRow("no-break space kept") << u"\u00A0x\u00A0"_qs << u"\u00A0x\u00A0"_qs;
}

void tst_Splash::textIsTrimmed()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    TSplash splash;
    splash.setStatusText(text);
    QCOMPARE(splash.findChild<TLabel*>(u"cxLabelStatusText"_qs)->text(), shown);
    // Even a text that trims to nothing counts.
    QCOMPARE(splash.State(), 1);
    QCOMPARE(barsVisible(splash), (QList<bool>{true, false, false, false}));
}

void tst_Splash::barsArePainted()
{
    TSplash splash;
    splash.show();
    splash.setStatusText(u"Eins"_qs);
    const QImage shot = splash.grab().toImage();
    // Shape1 shows its colour; where Shape2 was hidden, the picture shows through.
    QCOMPARE(QColor(shot.pixel(20, 287)), QColor(136, 23, 77));
    QVERIFY(QColor(shot.pixel(135, 287)) != QColor(200, 34, 113));
    splash.setStatusText(u"Zwei"_qs);
    QCOMPARE(QColor(splash.grab().toImage().pixel(135, 287)), QColor(200, 34, 113));
}

namespace {
// Records, for each paint of a control on the screen (its window exposed), the status text the
// splash screen showed then.
struct PaintRecorder : QObject
{
    // Keeps a plain pointer to the label without owning it, so the label has to exist for as long
    // as paint events arrive.
    explicit PaintRecorder(const TLabel* label) : status(label) {}
    const TLabel* status;
    QStringList shownWith;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The cast relies on the filter being installed on widgets only. windowHandle() is null
        // until the native window has been created, hence the check below.
        const QWindow* window = static_cast<QWidget*>(watched)->window()->windowHandle();
        // The filter runs before the control handles the event, so the recorded text is the one
        // about to be painted. Paints without an exposed window are left out, as nobody could see
        // them.
        if (event->type() == QEvent::Paint && window && window->isExposed())
            shownWith << status->text();
        // Returning true would swallow the event and the control would never be painted.
        return false;
    }
};
} // namespace

void tst_Splash::eachTextPaintedBeforeTheNextStep()
{
    auto splash = std::make_unique<TSplash>();
    auto* status = splash->findChild<TLabel*>(u"cxLabelStatusText"_qs);
    PaintRecorder line(status);
    PaintRecorder secondBar(status);
    status->installEventFilter(&line);
    splash->findChild<TShape*>(u"Shape2"_qs)->installEventFilter(&secondBar);
    Splash = splash.get();
    // Clears the global pointer even when a failed check returns early. Being declared after the
    // splash screen, the guard runs before that is destroyed.
    auto reset = qScopeGuard([] { Splash = nullptr; });
    // Shown, then at once the steps of the start-up, as the program entry does: no event is
    // processed between them but what the splash screen waits for itself.
    splash->show();
    splash->setStatusText(u"Initialisieren"_qs);
    // The test itself processes no events, so the window can be exposed here only because
    // setStatusText waited for it.
    QVERIFY(splash->windowHandle()->isExposed());
    // For an empty list the index is -1 and value() returns an empty string, so a missing paint
    // fails the comparison.
    QCOMPARE(line.shownWith.value(line.shownWith.size() - 1), u"Initialisieren"_qs);
    PrepareStart();
    QVERIFY(line.shownWith.contains(u"Initialisieren"_qs));
    QCOMPARE(line.shownWith.value(line.shownWith.size() - 1), u"Landeskalvungen laden ..."_qs);
    // The second bar came on the screen with the second text.
    QVERIFY(secondBar.shownWith.contains(u"Landeskalvungen laden ..."_qs));
    QVERIFY(!secondBar.shownWith.contains(u"Initialisieren"_qs));
}

void tst_Splash::prepareStart()
{
    // Empties ProgramFolder, which an earlier test may have filled through PrepareStart; otherwise
    // the checks below could pass on an old value.
    FinalizeGlobal();
    QVERIFY(ProgramFolder.isEmpty());
    auto splash = std::make_unique<TSplash>();
    Splash = splash.get();
    splash->show();
    PrepareStart();
    // Cleared before the checks, since a failing one returns at once and would leave the pointer
    // aimed at a destroyed splash screen.
    Splash = nullptr;
    QCOMPARE(splash->findChild<TLabel*>(u"cxLabelStatusText"_qs)->text(), u"Landeskalvungen laden ..."_qs);
    // Two bars on a fresh splash screen correspond to two status texts set during PrepareStart.
    QCOMPARE(barsVisible(*splash), (QList<bool>{true, true, false, false}));
    // The trailing separator lets callers append a file name directly.
    QVERIFY(ProgramFolder.endsWith(QDir::separator()));
    QCOMPARE(ProgramFolder, QDir::toNativeSeparators(QCoreApplication::applicationDirPath()) + QDir::separator());
}

void tst_Splash::programFolderOf_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("folder");
    QTest::newRow("folder") << u"/opt/Kalvung aktuell/Kalvung-aktuell"_qs << u"/opt/Kalvung aktuell/"_qs;
    // The folder reaches up to and including the last separator, so a program in the root gives a
    // single slash and not two.
    QTest::newRow("root") << u"/Kalvung-aktuell"_qs << u"/"_qs;
    QTest::newRow("dots in names") << u"/opt/v1.2/Kalvung.aktuell"_qs << u"/opt/v1.2/"_qs;
}

void tst_Splash::programFolderOf()
{
    QFETCH(QString, program);
    QFETCH(QString, folder);
    // The rows are written with forward slashes; the expected folder is converted so that they
    // also hold where the native separator is a backslash.
    QCOMPARE(ProgramFolderOf(program), QDir::toNativeSeparators(folder));
}

QTEST_MAIN(tst_Splash)
#include "tst_Splash.moc"
