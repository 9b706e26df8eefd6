// The German table applied to the text lookup, as the program entry applies it.
#include "l10n/cxConstantsGerman.h"
#include "l10n/cxConstantsGermanTable.h"
#include "toolkit/FormatController.h"
#include "toolkit/TextLookup.h"

#include <QHash>
#include <QSet>
#include <QTest>

using cxConstantsGerman::Entry;
using cxConstantsGerman::Table;
using cxConstantsGerman::TextFamily;

namespace {

// No length is passed, so the text must end in a null character; fromUtf16 reads up to it.
QString str(const char16_t* s)
{
    return QString::fromUtf16(s);
}

// The texts the table deliberately sets twice.
const QSet<QString>& intendedTwice()
{
    // This set is compared as a whole with the duplicates found in the table, so adding an
    // unlisted duplicate fails the test, and so does removing one half of a listed pair. It is
    // static because the function returns a reference to it.
    static const QSet<QString> ids = {
        // with two different German texts
        QStringLiteral("dxSBAR_CP_CAPTION"),
        QStringLiteral("dxSBAR_CUSTOMIZERIBBON"),
        QStringLiteral("sdxRibbonCustomizationFormAllTabs"),
        QStringLiteral("sdxRibbonCustomizationFormCaptionRibbonTitle"),
        QStringLiteral("sdxRibbonCustomizationFormCaptionRibbonSource"),
        QStringLiteral("sdxSubjectLabelCaption"),
        QStringLiteral("sdxLocationLabelCaption"),
        QStringLiteral("sdxRecurrenceLabelCaption"),
        QStringLiteral("sdxRecurrencePatternLabelCaption"),
        QStringLiteral("sdxInconsistentTrifoldStyle"),
        QStringLiteral("sdxCannotPrintNoSelectedItems"),
        QStringLiteral("sdxBandHeaderStyle"),
        QStringLiteral("scxConfirmLostExceptions"),
        // in both blocks of the ribbon customisation dialog with the same text
        QStringLiteral("sdxRibbonCustomizationFormNewGroup"),
    };
    return ids;
}

} // namespace

// Applies the table once and lets the test functions read the resulting store and the shared
// format controller. Nothing is reset between them, so a function that changes a text must put it
// back. Qt Test runs them in the order of declaration, which leaves the one that alters the store
// for the end.
class TestCxConstantsGerman : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The store has to be empty before the table is applied, because a later test expects its
        // count to equal the number of distinct identities in the table.
        QCOMPARE(cxResourceStringCount(), qsizetype(0));
        InitializeCxConstantsGerman();
    }

    void germanTexts_data()
    {
        QTest::addColumn<QString>("identity");
        QTest::addColumn<QString>("englishDefault");
        QTest::addColumn<QString>("german");
        // Streams the values in the order in which the columns were added; QFETCH finds them by
        // column name.
        auto row = [](const char* name, const QString& id, const QString& en, const QString& de) {
            QTest::newRow(name) << id << en << de;
        };
        row("set twice: later stays (ribbon menu)", QStringLiteral("dxSBAR_CUSTOMIZERIBBON"),
            QStringLiteral("Customize the &Ribbon..."), QStringLiteral("Schaltflächenband anpassen"));
        // The later entry repeats the English text, and it still has to win over the earlier
        // German one.
        row("set twice: later stays (all tabs)", QStringLiteral("sdxRibbonCustomizationFormAllTabs"),
            QStringLiteral("All Tabs"), QStringLiteral("All Tabs"));
        row("set twice: later stays (popup caption)", QStringLiteral("dxSBAR_CP_CAPTION"), QStringLiteral("Name:"),
            QStringLiteral("Standard Style"));
        // Same English word as in the next row but another German form, which works only because
        // texts are found by identity and not by their default.
        row("Next on the viewer's find panel", QStringLiteral("sdxPDFViewerFindPanelNextButtonCaption"),
            QStringLiteral("Next"), QStringLiteral("Nächster"));
        row("Next on the tree list's find panel", QStringLiteral("scxTreeListFindPanelNextButtonCaption"),
            QStringLiteral("Next"), QStringLiteral("Nächstes"));
        row("Cancel in the password dialog", QStringLiteral("sdxPDFViewerPasswordDialogButtonCancel"),
            QStringLiteral("Cancel"), QStringLiteral("Abbrechen"));
        // The ampersand is part of the stored text, so this differs from the password dialog's
        // "Abbrechen" although both defaults are "Cancel".
        row("Cancel of the printing system", QStringLiteral("sdxBtnCancel"), QStringLiteral("Cancel"),
            QStringLiteral("&Abbrechen"));
        // A replacement equal to the default is still an entry, and germanTexts() asks for that
        // entry explicitly.
        row("None stays None", QStringLiteral("cxSGridNone"), QStringLiteral("None"), QStringLiteral("None"));
        row("None becomes Keine", QStringLiteral("cxSGridNoneMenuItem"), QStringLiteral("None"),
            QStringLiteral("Keine"));
        row("True stays True", QStringLiteral("cxSEditCheckBoxChecked"), QStringLiteral("True"),
            QStringLiteral("True"));
        row("True becomes Ja", QStringLiteral("cxSTextTrue"), QStringLiteral("True"), QStringLiteral("Ja"));
        // Here the default is a null string and the expected German text an empty one.
        row("empty stays empty", QStringLiteral("cxSRadioGroupDefaultCaption"), QString(), QStringLiteral(""));
        // Two families both have a text named Black. The qualified identity keeps the lower-case
        // palette name and the capitalised basic colour apart.
        row("palette colour, lower case", cxQualifiedIdentity(u"PrintingSystem", u"Black"), QStringLiteral("Black"),
            QStringLiteral("schwarz"));
        row("basic colour, capitalised", cxQualifiedIdentity(u"BasicColours", u"Black"), QStringLiteral("Black"),
            QStringLiteral("Schwarz"));
        // With no identifier to use, the English text itself serves as the name within its family.
        row("text without identifier", cxQualifiedIdentity(u"TreeList", u"Conditional Formatting..."),
            QStringLiteral("Conditional Formatting..."), QStringLiteral("Bedingte Formatierung"));
        row("line break dropped by the German text", QStringLiteral("sdxPrintDialogRangeLegend"),
            QStringLiteral("Enter page number and/or page ranges\r\nseparated by commas. For example: 1,3,5-12."),
            QStringLiteral("Geben Sie die Seitennummern/bereiche getrenntdurch Komma ein. Zum Beispiel: 1,3,5-12."));
        // The blanks belong to the text: trimming anywhere between the table and the lookup would
        // make this row fail.
        row("leading and trailing blanks kept", QStringLiteral("sdxPrintDialogPrinter"), QStringLiteral(" Printer "),
            QStringLiteral(" Drucker "));
        // The German sentence moves %s to the front, which is harmless with a single placeholder.
        // With several, their order would have to stay as in English.
        row("placeholder kept", QStringLiteral("dxSBAR_ADDTOQATITEMNAME"),
            QStringLiteral("&Add %s to Quick Access Toolbar"),
            QStringLiteral("%s &zu Symbolleiste für den Schnellzugriff hinzufügen"));
        row("title-bar hint", QStringLiteral("dxSBAR_RIBBONFORM_RESTOREDOWN"), QStringLiteral("Restore Down"),
            QStringLiteral("Verkleinern"));
        row("page range message", QStringLiteral("sdxPrintDialogPageNumbersOutOfRange"),
            QStringLiteral("Page numbers out of range (%d - %d)"), QStringLiteral("Seitenbreich nicht zulässig (%d - %d)"));
        row("find panel caption", QStringLiteral("sdxPDFViewerFindPanelFindCaption"), QStringLiteral("Search"),
            QStringLiteral("Suche"));
        row("our addition: title-bar menu", QStringLiteral("dxSBAR_RIBBONFORM_SYSMENU_RESTORE"),
            QStringLiteral("&Restore"), QStringLiteral("&Wiederherstellen"));
    }

    void germanTexts()
    {
        QFETCH(QString, identity);
        QFETCH(QString, englishDefault);
        QFETCH(QString, german);
        QCOMPARE(cxGetResourceString(identity, englishDefault), german);
        // Needed for rows such as "None stays None", where the lookup above would give the same
        // result if the table had no entry at all.
        QVERIFY(cxHasResourceString(identity));
        // The store keeps the default it got from the table and ignores the one passed in the
        // lookup above. A row whose English text differs from the table's is therefore caught
        // here, even when its German text is right.
        QCOMPARE(cxGetResourceStringDefault(identity), englishDefault.isNull() ? QStringLiteral("") : englishDefault);
    }

    void textsLeftOutKeepTheirDefault_data()
    {
        QTest::addColumn<QString>("identity");
        QTest::addColumn<QString>("englishDefault");
        QTest::newRow("rotate-pages caption") << QStringLiteral("sdxPDFViewerRotatePagesDialogCaption")
                                              << QStringLiteral("Rotate Pages");
        QTest::newRow("rotate-pages label") << QStringLiteral("sdxPDFViewerRotatePagesDialogRotation")
                                            << QStringLiteral("&Rotation:");
        QTest::newRow("viewer's wrong password") << QStringLiteral("sdxPDFViewerIncorrectPasswordMessage")
                                                 << QStringLiteral("The password you supplied is not correct.");
        // The printing system's sdxShow is keyed by family; the other family's plain one stays.
        QTest::newRow("identifier of two families") << QStringLiteral("sdxShow") << QStringLiteral("Show");
    }

    void textsLeftOutKeepTheirDefault()
    {
        QFETCH(QString, identity);
        QFETCH(QString, englishDefault);
        // Shows that the English result below comes from a missing entry and not from an entry
        // that repeats the default.
        QVERIFY(!cxHasResourceString(identity));
        QCOMPARE(cxGetResourceString(identity, englishDefault), englishDefault);
        // ... beside German neighbours of the same dialog.
        QCOMPARE(cxGetResourceString(u"sdxPrintDialogAll", u"&All"), QStringLiteral("&Alles"));
    }

    void onlyIntendedTextsStandTwice()
    {
        // Entries are appended in table order, so the last one in each list is the one applied
        // last. The identities in the table are already qualified where needed, which is why the
        // keys can go straight into the lookup further down.
        QHash<QString, QList<const Entry*>> byIdentity;
        for (const Entry& e : Table())
            byIdentity[str(e.identity)].append(&e);

        QSet<QString> twice;
        for (auto it = byIdentity.cbegin(); it != byIdentity.cend(); ++it) {
            if (it->size() > 1) {
                // A third entry for the same identity is refused even for the listed texts.
                QCOMPARE(it->size(), qsizetype(2));
                twice.insert(it.key());
                // Both entries name the same text.
                QCOMPARE(str(it->at(0)->englishDefault), str(it->at(1)->englishDefault));
                QCOMPARE(it->at(0)->family, it->at(1)->family);
                // Entries marked as own additions may not take part in a pair: they must neither
                // override a text of the table nor be overridden by one.
                QVERIFY2(!it->at(0)->ownAddition && !it->at(1)->ownAddition, qPrintable(it.key()));
            }
        }
        QCOMPARE(twice, intendedTwice());
        // The store holds each text once, with its last entry's German text and its default.
        QCOMPARE(cxResourceStringCount(), qsizetype(byIdentity.size()));
        for (auto it = byIdentity.cbegin(); it != byIdentity.cend(); ++it) {
            const Entry* last = it->last();
            // The odd default is a probe. If the store held no default for this identity, it would
            // learn "(unknown)" from this call and the comparison below would fail.
            QCOMPARE(cxGetResourceString(it.key(), u"(unknown)"), str(last->german));
            QCOMPARE(cxGetResourceStringDefault(it.key()), str(last->englishDefault));
        }
        // Of the texts set twice, all but the one in both customisation blocks change their text.
        QCOMPARE(str(byIdentity.value(QStringLiteral("sdxRibbonCustomizationFormNewGroup")).at(0)->german),
                 str(byIdentity.value(QStringLiteral("sdxRibbonCustomizationFormNewGroup")).at(1)->german));
        for (const QString& id : intendedTwice()) {
            // A listed pair with equal texts would be a plain repetition, so only the one
            // exception may have it; the other 13 must differ.
            if (id != u"sdxRibbonCustomizationFormNewGroup")
                QVERIFY2(str(byIdentity[id].at(0)->german) != str(byIdentity[id].at(1)->german), qPrintable(id));
        }
    }

    void familiesGivenInFullAreComplete_data()
    {
        // The family is passed as an int, which Qt's meta-type system knows without a declaration,
        // and is compared with int(e.family).
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("distinctTexts");
        // The numbers count distinct identities, not table rows, so they must change when a text
        // is added to or removed from one of these families.
        QTest::newRow("PDF viewer pane") << int(TextFamily::PDFViewer) << 93;
        QTest::newRow("page ranges and page preview") << int(TextFamily::PageRanges) << 8;
        QTest::newRow("typed date words") << int(TextFamily::DateWords) << 20;
        QTest::newRow("edit controls") << int(TextFamily::EditControls) << 37;
    }

    void familiesGivenInFullAreComplete()
    {
        QFETCH(int, family);
        QFETCH(int, distinctTexts);
        QSet<QString> ids;
        for (const Entry& e : Table()) {
            // Own additions are left out of the count, and the set makes an identity that stands
            // twice count once.
            if (int(e.family) == family && !e.ownAddition)
                ids.insert(str(e.identity));
        }
        QCOMPARE(ids.size(), qsizetype(distinctTexts));
    }

    void onlyTheTwoEmptyTexts()
    {
        QSet<QString> empty;
        for (const Entry& e : Table()) {
            if (str(e.german).isEmpty())
                empty.insert(str(e.identity));
            // Line breaks in the table are carriage return and line feed, never a bare one.
            const QString de = str(e.german);
            // Each line feed must belong to a carriage return and line feed pair. A text
            // "a\r\nb\nc" has two line feeds but one pair, so 2 against 1 fails.
            QCOMPARE(de.count(u'\n'), de.count(QStringLiteral("\r\n")));
        }
        // The parentheses keep the comma inside the braces from splitting the macro's arguments.
        QCOMPARE(empty, (QSet<QString>{QStringLiteral("cxSEditCheckBoxGrayed"),
                                       QStringLiteral("cxSRadioGroupDefaultCaption")}));
    }

    // Wherever a row accepts the input as a date, it accepts it as a date-time too; the reverse
    // does not hold, as Jetzt and the inputs with a time show.
    void dateRules_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("date");
        QTest::addColumn<bool>("dateTime");
        QTest::newRow("Heute") << QStringLiteral("Heute") << true << true;
        // The words are matched without regard to case.
        QTest::newRow("typed lower case") << QStringLiteral("heute") << true << true;
        QTest::newRow("Jetzt only with a time") << QStringLiteral("Jetzt") << false << true;
        QTest::newRow("Jetzt+2") << QStringLiteral("Jetzt+2") << false << true;
        QTest::newRow("Morgen+1") << QStringLiteral("Morgen+1") << true << true;
        // An offset is a sign and up to four digits: -1234 passes and -12345 in the next row does
        // not. Sign and digits need each other, so "Heute+" and "Heute3" fail as well.
        QTest::newRow("Gestern-1234") << QStringLiteral("Gestern-1234") << true << true;
        QTest::newRow("five digits") << QStringLiteral("Gestern-12345") << false << false;
        QTest::newRow("sign without digits") << QStringLiteral("Heute+") << false << false;
        QTest::newRow("digits without sign") << QStringLiteral("Heute3") << false << false;
        QTest::newRow("EDM-1") << QStringLiteral("EDM-1") << true << true;
        QTest::newRow("Siebter") << QStringLiteral("Siebter") << true << true;
        QTest::newRow("the table's Sontag") << QStringLiteral("Sontag") << true << true;
        // The German words take the place of the English ones; they are not accepted side by side.
        QTest::newRow("English word gone") << QStringLiteral("today") << false << false;
        QTest::newRow("English now gone") << QStringLiteral("now") << false << false;
        QTest::newRow("German date") << QStringLiteral("31.12.2026") << true << true;
        QTest::newRow("date with time") << QStringLiteral("31.12.2026 13:45") << false << true;
        QTest::newRow("date with seconds") << QStringLiteral("31.12.2026 13:45:10") << false << true;
        // The year needs all four digits, as in the format dd.MM.yyyy.
        QTest::newRow("two-digit year") << QStringLiteral("31.12.26") << false << false;
        QTest::newRow("ISO date") << QStringLiteral("2026-12-31") << false << false;
        // One input holds a single word, with or without an offset; words cannot be chained.
        QTest::newRow("two words") << QStringLiteral("HeuteMorgen") << false << false;
        QTest::newRow("empty") << QString() << false << false;
    }

    void dateRules()
    {
        QFETCH(QString, input);
        QFETCH(bool, date);
        QFETCH(bool, dateTime);
        // This is the shared controller, not a local one. It accepts German words only if its
        // formats were read after the table had been applied.
        QCOMPARE(cxFormatController().IsValidDateInput(input), date);
        QCOMPARE(cxFormatController().IsValidDateTimeInput(input), dateTime);
    }

    void secondApplicationChangesNothing()
    {
        const qsizetype count = cxResourceStringCount();
        // Taken before the second call, so that an unchanged number proves that the formats were
        // not read again.
        const int reads = cxFormatController().FormatsReadCount();
        // Makes a second pass over the table visible: if it were applied again, this text would go
        // back to "Suche".
        cxSetResourceString(u"sdxPDFViewerFindPanelFindCaption", u"Search", QStringLiteral("geändert"));

        InitializeCxConstantsGerman();
        QCOMPARE(cxGetResourceString(u"sdxPDFViewerFindPanelFindCaption", u"Search"), QStringLiteral("geändert"));
        QCOMPARE(cxResourceStringCount(), count);
        QCOMPARE(cxFormatController().FormatsReadCount(), reads);

        // Finalising only counts down: the texts stay.
        FinalizeCxConstantsGerman();
        // The two calls balance the two initialisations, the one in initTestCase() and the one
        // above, so the count has come down fully when the text is checked.
        FinalizeCxConstantsGerman();
        QCOMPARE(cxGetResourceString(u"sdxPDFViewerFindPanelNextButtonCaption", u"Next"), QStringLiteral("Nächster"));
        // Puts back the table's text that this test replaced, since nothing else resets the store.
        cxSetResourceString(u"sdxPDFViewerFindPanelFindCaption", u"Search", QStringLiteral("Suche"));
    }
};

QTEST_GUILESS_MAIN(TestCxConstantsGerman)
#include "tst_cxConstantsGerman.moc"
