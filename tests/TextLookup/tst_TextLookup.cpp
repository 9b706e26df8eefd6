// The text lookup's store and the format controller's input rules built from it.
#include "toolkit/FormatController.h"
#include "toolkit/TextLookup.h"

#include <QTest>

// Exercises the text store through its free functions and then the TcxFormatController that builds
// its input rules from the store. The store is shared by the test functions, so it is emptied
// before each one runs; that is why counts can be compared with fixed numbers, and why a test sets
// the replacements it needs itself. The last three tests create their own controller, and whether
// a word is replaced before or after that moment matters, because the rules are read at
// construction and again in GetFormats().
class TestTextLookup : public QObject
{
    Q_OBJECT

private slots:
    void init() { cxClearResourceStrings(); }
    void cleanupTestCase() { cxClearResourceStrings(); }

    // Looking up an unknown identity hands back the caller's default without storing anything, so
    // the count is still 0 afterwards.
    void unreplacedTextGivesItsDefault()
    {
        QCOMPARE(cxGetResourceString(u"sdxPDFViewerFindPanelFindCaption", u"Search"), QStringLiteral("Search"));
        QVERIFY(!cxHasResourceString(u"sdxPDFViewerFindPanelFindCaption"));
        QCOMPARE(cxResourceStringCount(), qsizetype(0));
    }

    void laterReplacementStaysAndTextCountsOnce()
    {
        cxSetResourceString(u"dxSBAR_CUSTOMIZERIBBON", u"Customize the &Ribbon...", QStringLiteral("Das &Ribbon anpassen"));
        cxSetResourceString(u"sdxPDFViewerFindPanelFindCaption", u"Search", QStringLiteral("Suche"));
        cxSetResourceString(u"dxSBAR_CUSTOMIZERIBBON", u"Customize the &Ribbon...",
                            QStringLiteral("Schaltflächenband anpassen"));

        QCOMPARE(cxGetResourceString(u"dxSBAR_CUSTOMIZERIBBON", u"Customize the &Ribbon..."),
                 QStringLiteral("Schaltflächenband anpassen"));
        // Three calls name two identities, so the count is 2; the repeated one replaces its text
        // in place and keeps index 0.
        QCOMPARE(cxResourceStringCount(), qsizetype(2));
        // The two lists stay in step: order of first entry, default beside its latest replacement.
        const QList<TcxResourceStringEntry> entries = cxResourceStrings();
        QCOMPARE(entries.at(0).identity, QStringLiteral("dxSBAR_CUSTOMIZERIBBON"));
        QCOMPARE(entries.at(0).englishDefault, QStringLiteral("Customize the &Ribbon..."));
        QCOMPARE(entries.at(0).replacement, QStringLiteral("Schaltflächenband anpassen"));
        QCOMPARE(entries.at(1).identity, QStringLiteral("sdxPDFViewerFindPanelFindCaption"));
        QCOMPARE(entries.at(1).replacement, QStringLiteral("Suche"));
    }

    void emptyReplacementIsNotTheDefault()
    {
        // An empty replacement is a replacement: the text reads empty, not English.
        cxSetResourceString(u"cxSGridNone", u"None", QStringLiteral(""));
        QVERIFY(cxHasResourceString(u"cxSGridNone"));
        // QString treats null and empty as equal, so this comparison alone would also accept a
        // null string; the isNull() check below tells them apart.
        QCOMPARE(cxGetResourceString(u"cxSGridNone", u"None"), QString());
        QVERIFY(!cxGetResourceString(u"cxSGridNone", u"None").isNull());
    }

    // The key is the identity, never the English text: two identities with the default "True" are
    // replaced independently.
    void sameDefaultDifferentIdentities()
    {
        cxSetResourceString(u"cxSTextTrue", u"True", QStringLiteral("Ja"));
        QCOMPARE(cxGetResourceString(u"cxSTextTrue", u"True"), QStringLiteral("Ja"));
        QCOMPARE(cxGetResourceString(u"cxSEditCheckBoxChecked", u"True"), QStringLiteral("True"));
        // Qualified identities keep apart what the plain name would merge.
        cxSetResourceString(cxQualifiedIdentity(u"PrintingSystem", u"sdxShow"), u"Show", QStringLiteral("Zeigen"));
        // The replacement was stored under the qualified key, so a lookup by the plain name finds
        // no entry and gives the default.
        QCOMPARE(cxGetResourceString(u"sdxShow", u"Show"), QStringLiteral("Show"));
        QCOMPARE(cxGetResourceString(cxQualifiedIdentity(u"PrintingSystem", u"sdxShow"), u"Show"), QStringLiteral("Zeigen"));
    }

    void defaultLearnedFromFirstLookup()
    {
        // This overload takes no English default, so the entry starts with a null one until a
        // lookup supplies it.
        cxSetResourceString(u"sdxPreviewNoPages", QStringLiteral("Keine Seiten vorhanden"));
        QVERIFY(cxGetResourceStringDefault(u"sdxPreviewNoPages").isNull());
        QCOMPARE(cxGetResourceString(u"sdxPreviewNoPages", u"There are no pages to display"),
                 QStringLiteral("Keine Seiten vorhanden"));
        QCOMPARE(cxGetResourceStringDefault(u"sdxPreviewNoPages"), QStringLiteral("There are no pages to display"));
        // A later caller naming another default does not overwrite the one the store holds.
        cxGetResourceString(u"sdxPreviewNoPages", u"Other");
        QCOMPARE(cxGetResourceStringDefault(u"sdxPreviewNoPages"), QStringLiteral("There are no pages to display"));
    }

    void rulesFollowTheLookupWhenFormatsAreRead()
    {
        TcxFormatController controller;
        QVERIFY(controller.IsValidDateTimeInput(u"now"));
        // The word for now carries a time of day, so the rule for plain dates refuses it while the
        // date-time rule accepts it.
        QVERIFY(!controller.IsValidDateInput(u"now"));

        cxSetResourceString(u"cxSDateNow", u"now", QStringLiteral("Jetzt"));
        // Built before the replacement: still the old word until the formats are read again.
        QVERIFY(!controller.IsValidDateTimeInput(u"Jetzt"));
        controller.GetFormats();
        QVERIFY(controller.IsValidDateTimeInput(u"Jetzt"));
        // Reading the formats again rebuilds the word list instead of extending it, so the old
        // English word stops working.
        QVERIFY(!controller.IsValidDateTimeInput(u"now"));
        QCOMPARE(controller.DateWords().size(), qsizetype(TcxFormatController::DateWordCount));
        QCOMPARE(controller.DateWords().last(), QStringLiteral("Jetzt"));
    }

    void wordsAreLiteralAndEmptyWordsAddNothing()
    {
        // The dot would match any character if the word went into a regular expression unescaped,
        // and "Haute" would then pass.
        cxSetResourceString(u"cxSDateToday", u"today", QStringLiteral("H.ute"));
        // If the empty word became an alternative in the rule, "+2" would read as that word with
        // an offset, and empty input would match too.
        cxSetResourceString(u"cxSDateTomorrow", u"tomorrow", QStringLiteral(""));
        TcxFormatController controller;
        QVERIFY(controller.IsValidDateInput(u"H.ute+2"));
        QVERIFY(!controller.IsValidDateInput(u"Haute"));
        QVERIFY(!controller.IsValidDateInput(u"+2"));
        QVERIFY(!controller.IsValidDateInput(u""));
    }

    void assignedCurrencyFormatSurvivesGetFormats()
    {
        TcxFormatController controller;
        QVERIFY(controller.CurrencyFormat().endsWith(u"€"));
        // An assigned currency format takes precedence over the one GetFormats() would otherwise
        // set; the date format keeps its usual value.
        controller.SetCurrencyFormat(QStringLiteral("0.00 EUR"));
        controller.GetFormats();
        QCOMPARE(controller.CurrencyFormat(), QStringLiteral("0.00 EUR"));
        QCOMPARE(controller.DateFormat(), QStringLiteral("dd.MM.yyyy"));
    }
};

QTEST_GUILESS_MAIN(TestTextLookup)
#include "tst_TextLookup.moc"
