// Qt's own texts in German, loaded the way the program loads them, from where the build puts the
// catalog beside the program.
#include "l10n/QtTranslations.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The folder comes from the compile-time VEXLO_BIN_DIR, not from where the test executable runs,
// unlike the first search folder checked in searchOrder().
QString besideProgram()
{
    return QDir(QStringLiteral(VEXLO_BIN_DIR)).filePath(QStringLiteral("translations"));
}

} // namespace

class TestQtTranslations : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this after each test function and each data row. A catalog left installed would
    // make the rows that expect "&Undo" read German.
    void cleanup() { RemoveQtGermanTranslations(); }

    void searchOrder()
    {
        const QStringList dirs = QtTranslationSearchDirs();
        QCOMPARE(dirs.size(), qsizetype(2));
        QCOMPARE(dirs.at(0), QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations")));
    }

    // An empty "first" adds no extra folder. Only the text "damaged" is compared, so "empty" just
    // leaves the temporary folder without a file.
    void catalogFound_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<bool>("withBeside");
        QTest::addColumn<bool>("installed");
        QTest::newRow("beside the program") << QString() << true << true;
        QTest::newRow("first folder without it") << QStringLiteral("empty") << true << true;
        QTest::newRow("first folder with a damaged file") << QStringLiteral("damaged") << true << true;
        QTest::newRow("nowhere") << QStringLiteral("empty") << false << false;
        QTest::newRow("only a damaged file") << QStringLiteral("damaged") << false << false;
    }

    void catalogFound()
    {
        QFETCH(QString, first);
        QFETCH(bool, withBeside);
        QFETCH(bool, installed);
        QTemporaryDir other;
        QVERIFY(other.isValid());
        // The file object goes out of scope with this block, which flushes and closes it before
        // the install call searches the folder.
        if (first == u"damaged") {
            QFile file(other.filePath(QStringLiteral("qtbase_de.qm")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not a catalog");
        }
        // The temporary folder goes in front, so a row that succeeds with both folders shows that
        // the search goes on past a missing or unreadable catalog.
        QStringList dirs;
        if (!first.isEmpty())
            dirs << other.path();
        if (withBeside)
            dirs << besideProgram();

        QCOMPARE(InstallQtGermanTranslations(dirs), installed);
        // translate() returns its source text when no catalog answers, so "&Undo" shows that
        // nothing is installed.
        const QString undo = QCoreApplication::translate("QLineEdit", "&Undo");
        if (installed) {
            QVERIFY(InstalledQtTranslationFile().startsWith(besideProgram()));
            QCOMPARE(undo, QStringLiteral("&Rückgängig"));
        } else {
            QVERIFY(InstalledQtTranslationFile().isEmpty());
            QCOMPARE(undo, QStringLiteral("&Undo"));
        }
    }

    void widgetsReadGerman()
    {
        QVERIFY(InstallQtGermanTranslations({besideProgram()}));
        // A second call keeps the one catalog.
        const QString file = InstalledQtTranslationFile();
        QVERIFY(InstallQtGermanTranslations());
        QCOMPARE(InstalledQtTranslationFile(), file);

        QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Abbrechen"));

        QLineEdit edit;
        // The caller owns this menu. Declared after the line edit, it is destroyed first.
        std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        QStringList texts;
        // An action's text can carry its shortcut after a tab; the part before it is compared.
        for (QAction* action : menu->actions())
            texts << action->text().section(u'\t', 0, 0);
        QVERIFY2(texts.contains(QStringLiteral("&Rückgängig")), qPrintable(texts.join(u", ")));
        QVERIFY2(texts.contains(QStringLiteral("Alles auswählen")), qPrintable(texts.join(u", ")));
    }
};

// The widgets above need a QApplication, which this macro creates before it runs the tests.
QTEST_MAIN(TestQtTranslations)
#include "tst_QtTranslations.moc"
