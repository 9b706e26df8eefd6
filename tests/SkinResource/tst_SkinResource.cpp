// Skin-resource files, the shipped colour scheme and the palette the skin controller applies.
#include "toolkit/SkinController.h"

#include "toolkit/LookAndFeel.h"

#include <QApplication>
#include <QFile>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QtTest>

#include <stdexcept>

namespace {

QString shippedFile()
{
    // VEXLO_BIN_DIR must expand to a quoted string literal, because the preprocessor joins it to
    // the file name at compile time.
    return QStringLiteral(VEXLO_BIN_DIR "/vexlo_colors_scheme_2024.skinres");
}

// The colour names the skin handler and the palette mapping look up.
QStringList requiredColorNames()
{
    // Together with the loop below this yields 38 names: 20 listed here and 18 grading steps.
    QStringList names = {
        QStringLiteral("Edit Foreground 100"),    QStringLiteral("Edit Background 0"),
        QStringLiteral("aGridSelection"),         QStringLiteral("Foreground 25"),
        QStringLiteral("Line 25"),                QStringLiteral("Background 0"),
        QStringLiteral("aPanel"),                 QStringLiteral("Background 100"),
        QStringLiteral("Primary Background 0"),   QStringLiteral("Primary Background 100"),
        QStringLiteral("Primary Background -100"), QStringLiteral("Primary Background -200"),
        QStringLiteral("Primary Foreground 25"),  QStringLiteral("Foreground 100"),
        QStringLiteral("Button Background 0"),    QStringLiteral("Primary Foreground 100"),
        QStringLiteral("Hyperlink"),              QStringLiteral("Hyperlink Visited"),
        QStringLiteral("Color Grading 05%"),      QStringLiteral("Color Grading full (100%)")};
    // Runs from 10% to 95% in steps of 5. The 5% step is listed above because arg(5) would give
    // "5%", while the scheme spells it "05%". The second percent sign in the pattern is literal
    // text.
    for (int p = 10; p <= 95; p += 5)
        names << QStringLiteral("Color Grading %1%").arg(p);
    return names;
}

// Compares names exactly and returns null when nothing matches. When a name occurs twice the later
// entry wins, since the loop does not stop at the first hit. The result points into the palette,
// so the palette must stay alive and unchanged while it is used.
const TdxSkinColor* find(const TdxSkinColorPalette& palette, const QString& name)
{
    const TdxSkinColor* found = nullptr;
    for (const auto& c : palette.Colors) {
        if (c.Name == name)
            found = &c;
    }
    return found;
}

// Relative luminance, enough to tell readable text from unreadable.
double luminance(const QColor& c)
{
    // Undoes the sRGB gamma of one channel given as 0 to 255. Channel value 128 becomes about
    // 0.216 rather than 0.5, so comparing raw channel values would misjudge brightness.
    auto lin = [](double v) { v /= 255.0; return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    // The weights add up to 1, so black gives 0 and white gives 1.
    return 0.2126 * lin(c.red()) + 0.7152 * lin(c.green()) + 0.0722 * lin(c.blue());
}

// Contrast ratio that does not depend on the argument order, from 1 for equal luminance to 21 for
// black against white. Luminances of 0.5 and 0.05 give 0.55 / 0.10 = 5.5. The added 0.05 also
// keeps the divisor above zero for black.
double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

// The tests share two pieces of process-wide state: the user skin slot filled by
// dxSkinsUserSkinLoadFromFile, and the application palette, which a TdxSkinController changes
// while it is skinned. The slot is emptied before each test, and controllers are local objects so
// that their effect ends with the test. Slots ending in _data fill the rows for the slot of the
// same name. Where a test asks whether something looks skinned, a luminance below 0.1 counts as
// dark and one above 0.3 as light.
class tst_SkinResource : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so no row sees
    // a skin loaded by another. The check for an empty slot in loadIntoUserSkinSlot depends on it.
    void init() { dxSkinsUserSkinClear(); }

    void readsSkinsPalettesAndColours();
    void readsWindowsLineEnds();
    void rejectsMalformedText_data();
    void rejectsMalformedText();
    void unreadableFile();
    void loadIntoUserSkinSlot();
    void shippedSchemeHasEveryColour_data();
    void shippedSchemeHasEveryColour();
    void shippedSchemeIsReadable_data();
    void shippedSchemeIsReadable();
    void trelixCarriesTheAccent();
    void controllerSkinsOnlyWithUserSkin_data();
    void controllerSkinsOnlyWithUserSkin();
    void formAndControlEvents();
    void lookAndFeelPaintsNative_data();
    void lookAndFeelPaintsNative();
    void lookAndFeelControllerMakesFormNative();
    void edgesShowInTheDarkPalette_data();
    void edgesShowInTheDarkPalette();
};

void tst_SkinResource::readsSkinsPalettesAndColours()
{
    // One text covers several reading rules: a byte order mark and a comment before the identifier
    // line, a lower-case section keyword, blanks around a line, a colour name containing brackets
    // and a percent sign, a repeated name, both number notations, the two word values and a
    // palette without colours.
    const QByteArray text = "\xEF\xBB\xBF; comment\n"
                            "VexloSkinResource 1\n"
                            "[Skin: First]\n"
                            "[palette: A]\n"
                            "  Color Grading full (100%) = #102030  \n"
                            "Twice = #000001\n"
                            "Twice = $00FF0000\n"
                            "Unset = default\n"
                            "Gone = NONE\n"
                            "[Palette: B]\n"
                            "[Skin: Second]\n"
                            "[Palette: A]\n"
                            "X = #FFFFFF\n";
    const QList<TdxSkin> skins = ReadSkinResource(text, QStringLiteral("mem"));
    QCOMPARE(skins.size(), 2);
    QCOMPARE(skins[0].Name, QStringLiteral("First"));
    QCOMPARE(skins[0].ColorPalettes.Count(), 2);
    const TdxSkinColorPalette& a = skins[0].ColorPalettes.Items[0];
    QCOMPARE(a.Name, QStringLiteral("A"));
    // Five entries, because both lines named "Twice" are kept in file order instead of being
    // merged.
    QCOMPARE(a.Count(), 5);
    QCOMPARE(a.Colors[0].Name, QStringLiteral("Color Grading full (100%)"));
    QCOMPARE(a.Colors[0].Value, RGBToColor(0x10, 0x20, 0x30));
    QCOMPARE(a.Colors[1].Value, RGBToColor(0, 0, 1));
    QCOMPARE(a.Colors[2].Name, QStringLiteral("Twice"));
    // The $ notation is the TColor number itself, with blue in the highest of the three colour
    // bytes, so $00FF0000 is pure blue. The # notation is read as red, green, blue: #000001 above
    // is blue 1.
    QCOMPARE(a.Colors[2].Value, TColor(0x00FF0000));
    QCOMPARE(a.Colors[3].Value, clDefault);
    // The file writes NONE in capitals and "default" in small letters, so the word values do not
    // depend on that spelling.
    QCOMPARE(a.Colors[4].Value, clNone);
    // A palette header followed directly by another section still produces a palette, with zero
    // colours.
    QCOMPARE(skins[0].ColorPalettes.Items[1].Count(), 0);
    // Both skins have a palette named A. The search stays within the second skin, so it finds
    // white and not the colours of the first.
    QCOMPARE(skins[1].ColorPalettes.FindPalette(QStringLiteral("A"))->Colors[0].Value, clWhite);
    // Palette names are case-sensitive, unlike the section keywords, and a miss returns null.
    QCOMPARE(skins[1].ColorPalettes.FindPalette(QStringLiteral("a")), nullptr);
}

void tst_SkinResource::readsWindowsLineEnds()
{
    // The carriage return must not end up in a name or value: it would break the name comparisons
    // and the parsing of the hex digits.
    const QList<TdxSkin> skins = ReadSkinResource(
        "VexloSkinResource 1\r\n[Skin: S]\r\n[Palette: P]\r\nLine 25 = #0A0B0C\r\n", QStringLiteral("crlf"));
    QCOMPARE(skins.size(), 1);
    QCOMPARE(skins[0].Name, QStringLiteral("S"));
    const TdxSkinColorPalette* p = skins[0].ColorPalettes.FindPalette(QStringLiteral("P"));
    QVERIFY(p);
    // value(0) returns a default entry for an empty list, so a lost colour shows up as a failed
    // comparison instead of an out-of-range access.
    QCOMPARE(p->Colors.value(0).Name, QStringLiteral("Line 25"));
    QCOMPARE(p->Colors.value(0).Value, RGBToColor(0x0A, 0x0B, 0x0C));
}

void tst_SkinResource::rejectsMalformedText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("line");
    QTest::newRow("empty") << QByteArray() << 1;
    QTest::newRow("no identifier") << QByteArray("[Skin: A]\n") << 1;
    QTest::newRow("wrong version") << QByteArray("VexloSkinResource 2\n") << 1;
    QTest::newRow("palette outside skin") << QByteArray("VexloSkinResource 1\n[Palette: P]\n") << 2;
    QTest::newRow("colour outside palette") << QByteArray("VexloSkinResource 1\n[Skin: S]\nX = #000000\n") << 3;
    // The blank fourth line makes sure that skipped lines are counted too: identifier 1, skin 2,
    // palette 3, blank 4, bad value 5.
    QTest::newRow("short value") << QByteArray("VexloSkinResource 1\n[Skin: S]\n[Palette: P]\n\nX = #12345\n") << 5;
    QTest::newRow("not hex") << QByteArray("VexloSkinResource 1\n[Skin: S]\n[Palette: P]\nX = #GG0000\n") << 4;
    QTest::newRow("no equals sign") << QByteArray("VexloSkinResource 1\n[Skin: S]\n[Palette: P]\nX #000000\n") << 4;
    QTest::newRow("empty name") << QByteArray("VexloSkinResource 1\n[Skin: S]\n[Palette: P]\n = #000000\n") << 4;
    QTest::newRow("unknown section") << QByteArray("VexloSkinResource 1\n[Skin: S]\n[Group: G]\n") << 3;
    QTest::newRow("skin without name") << QByteArray("VexloSkinResource 1\n[Skin: ]\n") << 2;
}

void tst_SkinResource::rejectsMalformedText()
{
    QFETCH(QByteArray, text);
    QFETCH(int, line);
    // Stays empty when nothing is thrown, so input that is wrongly accepted fails the prefix check
    // below.
    QString message;
    try {
        ReadSkinResource(text, QStringLiteral("probe.skinres"));
    } catch (const std::runtime_error& e) {
        message = QString::fromUtf8(e.what());
    }
    QVERIFY2(message.startsWith(QStringLiteral("Die Skin-Datei \"probe.skinres\" ist fehlerhaft (Zeile %1)").arg(line)),
             qPrintable(message));
}

void tst_SkinResource::unreadableFile()
{
    QTemporaryDir dir;
    QString message;
    try {
        // A folder cannot be read as a file.
        ReadSkinResourceFile(dir.path());
    } catch (const std::runtime_error& e) {
        message = QString::fromUtf8(e.what());
    }
    // Looks for the phrase anywhere in the message, so the wording around it may change. As above,
    // the message is empty when no exception came.
    QVERIFY2(message.contains(QStringLiteral("kann nicht gelesen werden")), qPrintable(message));
}

void tst_SkinResource::loadIntoUserSkinSlot()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.skinres"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("VexloSkinResource 1\n[Skin: Wanted]\n[Palette: P]\nX = #010203\n");
    // Closing writes out the buffered data; without it the load below could find an empty file.
    f.close();
    // A readable file without a skin of the requested name counts as a failed load: it returns
    // false and leaves the empty slot empty.
    QVERIFY(!dxSkinsUserSkinLoadFromFile(path, QStringLiteral("Other")));
    QCOMPARE(dxSkinsUserSkin(), nullptr);
    QVERIFY(dxSkinsUserSkinLoadFromFile(path, QStringLiteral("Wanted")));
    QVERIFY(dxSkinsUserSkin());
    QCOMPARE(dxSkinsUserSkin()->Name, QStringLiteral("Wanted"));
    // Loading again refills the slot: palettes handed out before still point at the skin.
    TdxSkinColorPalettes* palettes = &dxSkinsUserSkin()->ColorPalettes;
    // Overwrites a colour so that the second load has something to restore. Comparing addresses
    // alone would not show that the contents were read again.
    palettes->Items[0].Colors[0].Value = clBlack;
    QVERIFY(dxSkinsUserSkinLoadFromFile(path, QStringLiteral("Wanted")));
    // The address must be the same as before, because code holding this pointer would otherwise be
    // left with a dangling one after a reload.
    QCOMPARE(&dxSkinsUserSkin()->ColorPalettes, palettes);
    QCOMPARE(palettes->Items[0].Colors[0].Value, RGBToColor(1, 2, 3));
    // A failed load keeps what the slot holds.
    QVERIFY(!dxSkinsUserSkinLoadFromFile(path, QStringLiteral("wanted")));
    QCOMPARE(dxSkinsUserSkin()->Name, QStringLiteral("Wanted"));
}

void tst_SkinResource::shippedSchemeHasEveryColour_data()
{
    QTest::addColumn<QString>("palette");
    // The palette name serves as both row name and value. shippedSchemeIsReadable_data reuses
    // these rows, so a palette added here gets the readability checks as well.
    for (const char* p : {"Default", "Darkness", "Trelix"})
        QTest::newRow(p) << QString::fromLatin1(p);
}

void tst_SkinResource::shippedSchemeHasEveryColour()
{
    QFETCH(QString, palette);
    QVERIFY(QFile::exists(shippedFile()));
    // Reads the file directly, without the user skin slot. The list has to outlive the skin,
    // palette and colour pointers taken from it below.
    const QList<TdxSkin> skins = ReadSkinResourceFile(shippedFile());
    const TdxSkin* skin = nullptr;
    for (const auto& s : skins) {
        if (s.Name == QLatin1String("Vexlo Software Colors"))
            skin = &s;
    }
    QVERIFY(skin);
    const TdxSkinColorPalette* p = skin->ColorPalettes.FindPalette(palette);
    QVERIFY(p);
    for (const QString& name : requiredColorNames()) {
        const TdxSkinColor* c = find(*p, name);
        QVERIFY2(c, qPrintable(name));
        // clDefault and clNone are legal in a file but name no concrete colour, so a required
        // entry must not use them.
        QVERIFY2(c->Value != clDefault && c->Value != clNone, qPrintable(name));
    }
}

void tst_SkinResource::shippedSchemeIsReadable_data()
{
    // Calls the other data function, which adds its column and rows to the table of the test now
    // being prepared.
    shippedSchemeHasEveryColour_data();
}

void tst_SkinResource::shippedSchemeIsReadable()
{
    QFETCH(QString, palette);
    QVERIFY(dxSkinsUserSkinLoadFromFile(shippedFile(), QStringLiteral("Vexlo Software Colors")));
    const TdxSkinColorPalette* p = dxSkinsUserSkin()->ColorPalettes.FindPalette(palette);
    QVERIFY(p);
    // Maps the skin colours onto palette roles, starting from a default QPalette. No controller
    // takes part, so the application palette is not touched.
    const QPalette pal = SkinPalette(*p, QPalette());
    // One text role, the background it is drawn on and the lowest contrast accepted. Ordinary text
    // needs 7.0; selected text and links may go down to 4.5.
    struct Pair { QPalette::ColorRole text, back; double min; };
    const Pair pairs[] = {{QPalette::WindowText, QPalette::Window, 7.0}, {QPalette::Text, QPalette::Base, 7.0},
                          {QPalette::ButtonText, QPalette::Button, 7.0},
                          {QPalette::HighlightedText, QPalette::Highlight, 4.5},
                          {QPalette::Link, QPalette::Window, 4.5},
                          {QPalette::LinkVisited, QPalette::Window, 4.5}};
    for (const auto& pr : pairs) {
        const double ratio = contrast(pal.color(QPalette::Active, pr.text), pal.color(QPalette::Active, pr.back));
        QVERIFY2(ratio >= pr.min, qPrintable(QStringLiteral("role %1 on %2: %3").arg(pr.text).arg(pr.back).arg(ratio)));
    }
    // Disabled text stays distinguishable but readable.
    const double disabled = contrast(pal.color(QPalette::Disabled, QPalette::WindowText), pal.color(QPalette::Window));
    // The lower bound keeps disabled text visible, and the upper bound keeps it below the 7.0
    // demanded of enabled window text, so the two states can be told apart.
    QVERIFY2(disabled >= 2.0 && disabled < 7.0, qPrintable(QString::number(disabled)));
    const bool dark = luminance(pal.color(QPalette::Window)) < 0.1;
    // Checks both directions: Darkness must have a dark window colour, and the other two palettes
    // must not.
    QCOMPARE(dark, palette == QLatin1String("Darkness"));
}

void tst_SkinResource::trelixCarriesTheAccent()
{
    // Here the palette is expected in the first skin of the file, whereas the tests above look the
    // skin up by name.
    const QList<TdxSkin> skins = ReadSkinResourceFile(shippedFile());
    const TdxSkinColorPalette* p = skins.first().ColorPalettes.FindPalette(QStringLiteral("Trelix"));
    QVERIFY(p);
    // The accent of the splash bars: selection and the accent shades.
    QCOMPARE(find(*p, QStringLiteral("Primary Background 0"))->Value, RGBToColor(200, 34, 113));
    // The darkest accent shade and the full grading step are expected to be the same colour.
    QCOMPARE(find(*p, QStringLiteral("Primary Background -200"))->Value, RGBToColor(136, 23, 77));
    QCOMPARE(find(*p, QStringLiteral("Color Grading full (100%)"))->Value, RGBToColor(136, 23, 77));
}

void tst_SkinResource::controllerSkinsOnlyWithUserSkin_data()
{
    QTest::addColumn<bool>("nativeStyle");
    QTest::addColumn<bool>("useSkins");
    QTest::addColumn<QString>("skinName");
    // Expected result. The first row meets all three conditions; each later row breaks exactly
    // one, so a failure points at the setting that was ignored.
    QTest::addColumn<bool>("skinned");
    QTest::newRow("all set") << false << true << "UserSkin" << true;
    QTest::newRow("native style") << true << true << "UserSkin" << false;
    QTest::newRow("skins off") << false << false << "UserSkin" << false;
    QTest::newRow("other skin name") << false << true << "Office" << false;
}

void tst_SkinResource::controllerSkinsOnlyWithUserSkin()
{
    QFETCH(bool, nativeStyle);
    QFETCH(bool, useSkins);
    QFETCH(QString, skinName);
    QFETCH(bool, skinned);
    // Taken before a controller exists, for the comparison after its destruction.
    const QColor before = QApplication::palette().color(QPalette::Window);
    // The skin is loaded in the unskinned rows too, so that a missing skin cannot be the reason
    // for staying plain.
    QVERIFY(dxSkinsUserSkinLoadFromFile(shippedFile(), QStringLiteral("Vexlo Software Colors")));
    {
        // The enclosing block ends the controller's life before the last check: destroying it has
        // to give the application its former palette back, whichever settings were made.
        TdxSkinController controller;
        controller.SetSkinPaletteName(QStringLiteral("Darkness"));
        controller.SetNativeStyle(nativeStyle);
        controller.SetUseSkins(useSkins);
        controller.SetSkinName(skinName);
        QCOMPARE(controller.IsSkinned(), skinned);
        QCOMPARE(controller.CurrentColorPalettes() != nullptr, skinned);
        const QColor window = QApplication::palette().color(QPalette::Window);
        // Holds for the unskinned rows as long as the plain application palette has a window
        // luminance of at least 0.1.
        QCOMPARE(luminance(window) < 0.1, skinned);
    }
    QCOMPARE(QApplication::palette().color(QPalette::Window), before);
}

void tst_SkinResource::formAndControlEvents()
{
    QVERIFY(dxSkinsUserSkinLoadFromFile(shippedFile(), QStringLiteral("Vexlo Software Colors")));
    TdxSkinController controller;
    QWidget plainForm;
    QWidget nativeForm;
    nativeForm.setObjectName(QStringLiteral("native"));
    auto* nativeEdit = new QLineEdit(&plainForm);
    nativeEdit->setObjectName(QStringLiteral("nativeEdit"));
    auto* skinnedEdit = new QLineEdit(&plainForm);
    QStringList seenForms;
    // skinName and useSkin are references, so the handler answers by changing them. A failed
    // QCOMPARE in here leaves just the lambda but still marks the test as failed.
    controller.OnSkinForm = [&](QObject* sender, QWidget* form, QString& skinName, bool& useSkin) {
        QCOMPARE(sender, &controller);
        QCOMPARE(skinName, QStringLiteral("UserSkin"));
        seenForms << form->objectName();
        if (form->objectName() == QLatin1String("native"))
            useSkin = false;
    };
    // Asked per control, so a single edit can opt out while its form and its sibling stay skinned.
    controller.OnSkinControl = [&](QObject*, QWidget* control, bool& useSkin) {
        if (control == nativeEdit)
            useSkin = false;
    };
    // Both handlers are in place before these settings switch the skin on, so they are already
    // consulted when it is first applied.
    controller.SetSkinPaletteName(QStringLiteral("Darkness"));
    controller.SetNativeStyle(false);
    controller.SetUseSkins(true);
    controller.SetSkinName(QStringLiteral("UserSkin"));
    plainForm.show();
    nativeForm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&nativeForm));
    QVERIFY(seenForms.contains(QStringLiteral("native")));
    const QColor skin = QApplication::palette().color(QPalette::Window);
    QVERIFY(luminance(skin) < 0.1);
    QCOMPARE(plainForm.palette().color(QPalette::Window), skin);
    // Has the same parent as nativeEdit, which shows that excluding one control does not affect
    // its neighbour.
    QCOMPARE(skinnedEdit->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Base));
    // The application palette is dark at this point, so a light window colour can only come from
    // the form's own exclusion.
    QVERIFY(luminance(nativeForm.palette().color(QPalette::Window)) > 0.3);
    QVERIFY(luminance(nativeEdit->palette().color(QPalette::Base)) > 0.3);

    // Turning the skin off gives every window and control the application's look again.
    controller.SetUseSkins(false);
    // Equality with the application palette is compared, not mere lightness: an excluded control
    // must not keep a palette of its own once the skin is off.
    QCOMPARE(nativeEdit->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Base));
    QCOMPARE(nativeForm.palette().color(QPalette::Window), QApplication::palette().color(QPalette::Window));
}

void tst_SkinResource::lookAndFeelPaintsNative_data()
{
    QTest::addColumn<int>("assigned"); // -1 not assigned, else the NativeStyle value
    QTest::addColumn<bool>("skinned");
    QTest::addColumn<bool>("native");
    // An assigned value decides alone, whatever the application does; the last two rows leave it
    // unassigned and follow the application. That is why "own skinned, plain application" expects
    // false although the application itself paints natively.
    QTest::newRow("own native, skinned application") << 1 << true << true;
    QTest::newRow("own skinned, skinned application") << 0 << true << false;
    QTest::newRow("own skinned, plain application") << 0 << false << false;
    QTest::newRow("from a skinned application") << -1 << true << false;
    QTest::newRow("from a plain application") << -1 << false << true;
}

void tst_SkinResource::lookAndFeelPaintsNative()
{
    QFETCH(int, assigned);
    QFETCH(bool, skinned);
    QFETCH(bool, native);
    QVERIFY(dxSkinsUserSkinLoadFromFile(shippedFile(), QStringLiteral("Vexlo Software Colors")));
    TdxSkinController controller;
    // UseSkins and SkinName are the same in all rows, so native style alone decides whether the
    // application counts as skinned.
    controller.SetNativeStyle(!skinned);
    controller.SetUseSkins(true);
    controller.SetSkinName(QStringLiteral("UserSkin"));
    TcxLookAndFeel lookAndFeel;
    if (assigned >= 0) {
        lookAndFeel.SetNativeStyle(assigned == 1);
        // Assigning false marks the value as assigned just as true does. Without that mark, "own
        // skinned" could not be told from "not assigned".
        QCOMPARE(lookAndFeel.AssignedValues(), int(lfvNativeStyle));
    } else {
        QCOMPARE(lookAndFeel.AssignedValues(), 0);
    }
    QCOMPARE(lookAndFeel.PaintsNative(), native);
}

void tst_SkinResource::lookAndFeelControllerMakesFormNative()
{
    QVERIFY(dxSkinsUserSkinLoadFromFile(shippedFile(), QStringLiteral("Vexlo Software Colors")));
    TdxSkinController controller;
    controller.SetSkinPaletteName(QStringLiteral("Darkness"));
    controller.SetNativeStyle(false);
    controller.SetUseSkins(true);
    controller.SetSkinName(QStringLiteral("UserSkin"));
    QWidget form;
    auto* edit = new QLineEdit(&form);
    // Starting point: the edit is dark through the application skin, although the form is never
    // shown in this test.
    QVERIFY(luminance(edit->palette().color(QPalette::Base)) < 0.1);
    auto* native = new TcxLookAndFeelController(&form);
    native->SetNativeStyle(true);
    // Setting native style for the form reaches the edit inside it while the application skin
    // stays on.
    QVERIFY(luminance(edit->palette().color(QPalette::Base)) > 0.3);
    // Switching back has to bring the skin colours back to controls that were made native before.
    native->SetNativeStyle(false);
    QVERIFY(luminance(edit->palette().color(QPalette::Base)) < 0.1);
}

void tst_SkinResource::edgesShowInTheDarkPalette_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("radio button") << "radio";
    QTest::newRow("check box") << "check";
}

void tst_SkinResource::edgesShowInTheDarkPalette()
{
    QFETCH(QString, kind);
    QVERIFY(dxSkinsUserSkinLoadFromFile(shippedFile(), QStringLiteral("Vexlo Software Colors")));
    TdxSkinController controller;
    controller.SetSkinPaletteName(QStringLiteral("Darkness"));
    controller.SetNativeStyle(false);
    controller.SetUseSkins(true);
    controller.SetSkinName(QStringLiteral("UserSkin"));
    QWidget form;
    QWidget* control = nullptr;
    if (kind == QLatin1String("radio"))
        control = new QRadioButton(QStringLiteral("Auswahl"), &form);
    else
        control = new QCheckBox(QStringLiteral("Auswahl"), &form);
    // A fixed size gives the indicator room and keeps the grabbed image independent of layouts.
    control->resize(160, 28);
    form.resize(200, 40);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QImage image = control->grab().toImage();
    // An unchecked indicator shows nothing but its edge: some pixel of it must stand out from both
    // the window and the edit colour.
    const int window = QApplication::palette().color(QPalette::Window).lightness();
    const int base = QApplication::palette().color(QPalette::Base).lightness();
    int best = 0;
    QStyleOptionButton option;
    // initFrom copies the control's rectangle, state and palette; the style needs the rectangle to
    // place the indicator in the control's coordinates.
    option.initFrom(control);
    const QRect area = control->style()->subElementRect(
        kind == QLatin1String("radio") ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator,
        &option, control);
    // QRect::bottom() and right() are the last row and column inside the rectangle, hence <= in
    // both loops.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const int l = image.pixelColor(x, y).lightness();
            // The smaller of the two distances counts, so a pixel matching either background
            // scores 0. With window 40 and base 30, a pixel of 75 scores min(35, 45) = 35 and
            // would pass. The best pixel of the area decides.
            best = std::max(best, std::min(std::abs(l - window), std::abs(l - base)));
        }
    }
    QVERIFY2(best >= 30, qPrintable(QString::number(best)));
}

// Creates the QApplication that widgets and palettes need. The include after it supplies the
// meta-object code, which has to be compiled here because the Q_OBJECT class is defined in this
// source file.
QTEST_MAIN(tst_SkinResource)
#include "tst_SkinResource.moc"
