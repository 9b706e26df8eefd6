// The search across every state document, driven as a user drives it: the field in the title
// bar, the result pane beside the document, the counts on the state buttons, a hit opened in the
// viewer pane, with the text index's helper program reading real files.
#include "app/FrmMain.h"
#include "app/SearchAllPane.h"
#include "common/Global.h"
#include "common/Konstanten.h"
#include "platform/ShellOpen.h"
#include "settings/IniAppDataLocal.h"
#include "toolkit/Ribbon.h"
#include "toolkit/MessageDialog.h"
#include "toolkit/pdfviewer/PDFViewer.h"
#include "toolkit/pdfviewer/PdfFindPanel.h"
#include "toolkit/pdfviewer/PdfPageView.h"
#include "toolkit/pdfviewer/engine/PdfLibraryIndex.h"
#include "tests/support/PdfFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Each number is a position in the state table. The same number picks the fixture file, the ribbon
// button and the pane's document, so these must follow the table's order.
constexpr int BadenWuerttemberg = 0, Bayern = 1, Berlin = 2, Sachsen = 12, SchleswigHolstein = 14;
// Must stay above 8, the highest page index used by name. Berlin fills pages 3 to 11 with "Frist",
// 9 pages of 12 words, and manyHitsListedOnRequest expects the resulting 108 hits.
constexpr int PageCount = 12;

// Twelve pages, each headed "Seite n", with the given lines on the given pages (from 0).
QList<QStringList> pagesWith(const QList<std::pair<int, QStringList>>& lines)
{
    QList<QStringList> pages;
    for (int page = 0; page < PageCount; ++page)
        pages.append({u"Seite %1"_s.arg(page + 1)});
    // Lines are appended below the page's heading, and two entries for one page add up. A page
    // index must lie below PageCount.
    for (const auto& [page, text] : lines)
        pages[page] += text;
    return pages;
}

} // namespace

// The fixture files are written once in initTestCase and shared by the tests, while each test
// builds its own main window. The expected counts in the tests follow from the lines written
// there, so a changed fixture line means recounting them.
class tst_SearchAll : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void fieldInTheTitleBar();
    void resultsAcrossTheStates();
    void matching_data();
    void matching();
    void openingAHit();
    void hitsOfAnotherDisplayModeShowInTheViewer();
    void manyHitsListedOnRequest();
    void earlyQueryFillsIn();

private:
    void createForm();
    // Types the query into the field and presses Enter, as a user does.
    void searchFor(const QString& query);
    // Returns the outcome instead of checking it here, because QVERIFY leaves just the function it
    // stands in. The calling test has to wrap it in QVERIFY to stop on a timeout.
    [[nodiscard]] bool waitForIndex();
    QLineEdit* field() const { return m_form->findChild<QLineEdit*>(u"edtSucheAlle"_s); }
    SearchAllPane* pane() const { return m_form->findChild<SearchAllPane*>(u"SuchergebnisseAlle"_s); }
    TdxPDFViewer* viewer() const { return m_form->findChild<TdxPDFViewer*>(u"dxPDFViewer"_s); }
    QString shownPage() const { return viewer()->findChild<QLineEdit*>(u"PageNumber"_s)->text(); }
    QStringList topLevelTexts() const;
    // Returns null as long as the pane has no row for that hit, so tests can poll it with
    // QTRY_VERIFY. Both numbers count from 0.
    QTreeWidgetItem* hitRow(int document, int hit) const;
    void clickRow(QTreeWidgetItem* row);

    QTemporaryDir m_config;
    QTemporaryDir m_root;
    QString m_programFolder;
    std::unique_ptr<TMainForm> m_form;
    // Files handed to the desktop, recorded by the hook set in initTestCase and emptied before
    // each test.
    QList<QString> m_shellFiles;
};

void tst_SearchAll::initTestCase()
{
    QVERIFY(m_config.isValid() && m_root.isValid());
    // Has to come before InitializeIniAppDataLocal, so that the settings file is made in the
    // temporary folder and not among the user's own settings.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    InitializeIniAppDataLocal();
    QVERIFY(AppDataLocalIni());
    const QString helper = QStringLiteral(VEXLO_TEXT_PROGRAM);
    QVERIFY2(QFileInfo(helper).isExecutable(), qPrintable(helper));
    // Set before the first form exists, since the form's index needs the helper to read the files.
    PdfLibraryIndex::setHelperProgram(helper);

    // The trailing slash is part of the value: "Gesetze/" is appended to it directly, and
    // ProgramFolder receives it in this form.
    m_programFolder = m_root.filePath(u"Kalvung aktuell"_s) + u'/';
    const QString folder = m_programFolder + u"Gesetze/"_s;
    QVERIFY(QDir().mkpath(folder));
    for (int tag = 0; tag < StateCount; ++tag) {
        // Page 0 of each readable document names its state. None of the queries used in the tests
        // occurs in this line, so it adds no hits.
        QList<std::pair<int, QStringList>> lines{{0, {u"Landeskalvung %1"_s.arg(QString::fromUtf8(StateEntry(tag)->hint))}}};
        QList<FixtureHeading> outline;
        switch (tag) {
        case BadenWuerttemberg: // one plain, one broken at a line's end
            // Two hits for "Feuerungsanlagen": the whole word in the first line, and "Feuerungs-"
            // joined with "anlagen" across the line break.
            lines.append({2, {u"Feuerungsanlagen m\374ssen sicher sein."_s, u"Die Feuerungs-"_s, u"anlagen und Kamine."_s}});
            break;
        case Bayern:
            lines.append({4, {u"Art. 6 Abstandsfl\344chen"_s, u"Feuerungsanlagen sind zu pr\374fen."_s}});
            // The heading's page counts from 0, like the lines. The doubled backslash leaves \344
            // in the string as a PDF octal escape for the umlaut.
            outline = {{"Art. 6 Abstandsfl\\344chen", 4, 820, false}};
            break;
        case Berlin:
            // Serves several rows of matching_data. "Bau" occurs as a word and inside
            // "Bauordnung", "die" occurs twice in small letters and once as "Die", and both
            // spellings of "Strasse" stand side by side. An extra word here can shift those
            // counts.
            lines.append({1, {u"Die Stra\337e und die Strasse."_s, u"Nach \247 6 Abs. 2 gilt die Bauordnung."_s,
                              u"Der Bau ist fertig. Abstandsfl\344chen sind frei."_s}});
            // More hits of one word than the pane lists at first.
            for (int page = 3; page < PageCount; ++page)
                lines.append({page, {QStringList(12, u"Frist"_s).join(u' ')}});
            break;
        case Sachsen: // far apart, under two headings, one of them a hit
            // Three hits for "Feuerungsanlagen": one on page 1, then two on page 8, in the heading
            // and in the sentence below it. The gap between the pages lets openingAHit tell
            // whether the view really moved.
            lines.append({1, {u"\247 6 Abstandsfl\344chen"_s, u"Feuerungsanlagen halten Abstand."_s}});
            lines.append({8, {u"\247 32 Feuerungsanlagen"_s, u"Die Feuerungsanlagen sind dicht."_s}});
            outline = {{"\\247 6 Abstandsfl\\344chen", 1, 820, false}, {"\\247 32 Feuerungsanlagen", 8, 820, false}};
            break;
        default:
            break;
        }
        QFile file(folder + *StateFileName(tag));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Plain text under a PDF's file name, so that one document fails to be read and lands in
        // the group "nicht durchsuchbar".
        if (tag == SchleswigHolstein)
            file.write("Dies ist kein PDF.");
        else
            file.write(outline.isEmpty() ? pdfWithTexts(pagesWith(lines)) : outlinedPdf(pagesWith(lines), outline));
    }
    // Records the request and reports success, so a test can check that no file was passed to the
    // desktop. The lambda holds this, which is why cleanupTestCase takes the hook out again.
    platform::setShellExecuteHook([this](const platform::ShellOpenRequest& r) {
        m_shellFiles.append(QString::fromStdString(r.file));
        return platform::SE_ERR_SUCCESS;
    });
    // Answers message dialogs with OK at once, as nobody is there to close a modal one.
    setMessageDialogHook([](const MessageDialogRequest&) { return IDOK; });
}

void tst_SearchAll::init()
{
    // Each test starts from default settings. Without this, the display mode written by
    // hitsOfAnotherDisplayModeShowInTheViewer would carry over into the tests after it.
    QFile::remove(QString::fromStdU16String(AppDataLocalIni()->FileName()));
    ProgramFolder = m_programFolder;
    m_shellFiles.clear();
}

void tst_SearchAll::cleanup()
{
    // QtTest calls this after a failed test too, so no window lives on into the next test's init.
    m_form.reset();
}

void tst_SearchAll::cleanupTestCase()
{
    // The hooks go before the test object that the first one points to.
    platform::setShellExecuteHook({});
    setMessageDialogHook({});
    FinalizeIniAppDataLocal();
    FinalizeGlobal();
}

void tst_SearchAll::createForm()
{
    m_form.reset(makeForm<TMainForm>());
    m_form->resize(1400, 900);
    m_form->show();
    // Waiting for exposure and then for activation matters for the tests that compare
    // QApplication::focusWidget, which is null while no window of the program is active.
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

void tst_SearchAll::searchFor(const QString& query)
{
    field()->setFocus(Qt::ShortcutFocusReason);
    // Selecting the old text makes the typed query replace it instead of extending it.
    field()->selectAll();
    QTest::keyClicks(field(), query);
    QTest::keyClick(field(), Qt::Key_Return);
}

bool tst_SearchAll::waitForIndex()
{
    // qWaitFor keeps the event loop running, so the index can go on reading while the test waits.
    // It gives up after 30 seconds and returns false.
    return QTest::qWaitFor([this] { return m_form->SearchIndex()->isComplete(); }, 30000);
}

QStringList tst_SearchAll::topLevelTexts() const
{
    QStringList texts;
    QTreeWidget* tree = pane()->tree();
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        texts.append(tree->topLevelItem(i)->text(0));
    return texts;
}

QTreeWidgetItem* tst_SearchAll::hitRow(int document, int hit) const
{
    // Walks rows at all levels, including those in collapsed groups. The kind is compared as well
    // as the numbers, because group rows carry a document number too.
    for (QTreeWidgetItemIterator it(pane()->tree()); *it; ++it) {
        if ((*it)->data(0, SearchAllPane::KindRole).toInt() == SearchAllPane::Hit
            && (*it)->data(0, SearchAllPane::DocumentRole).toInt() == document
            && (*it)->data(0, SearchAllPane::HitRole).toInt() == hit)
            return *it;
    }
    return nullptr;
}

void tst_SearchAll::clickRow(QTreeWidgetItem* row)
{
    QTreeWidget* tree = pane()->tree();
    // Scrolling also opens collapsed parents. A row out of sight or in a closed group could have
    // no valid rectangle to click, which the check below would report.
    tree->scrollToItem(row);
    const QRect rect = tree->visualItemRect(row);
    QVERIFY(rect.isValid());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
}

void tst_SearchAll::fieldInTheTitleBar()
{
    createForm();
    auto* ribbon = m_form->findChild<TdxRibbon*>(u"dxRibbon"_s);
    QVERIFY(field());
    QCOMPARE(ribbon->TitleBarWidget(), field());
    QCOMPARE(field()->placeholderText(), u"In allen Landeskalvungen suchen"_s);
    QVERIFY(field()->isVisible());

    // Ctrl+Shift+F from the pages of a shown document.
    QTest::mouseClick(ribbon->ButtonFor(m_form->StateButton(Berlin)), Qt::LeftButton);
    // The document loads after the click returns, so the test polls until it is there before
    // sending keys to its pages.
    QTRY_VERIFY(viewer()->isVisible() && viewer()->IsDocumentLoaded());
    QTRY_COMPARE(QApplication::focusWidget(), viewer()->pageView());
    QTest::keyClick(viewer()->pageView(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), field());

    // Esc leaves the field and closes the results, the keyboard back in the document.
    QTest::keyClicks(field(), u"Feuerungsanlagen"_s);
    QTest::keyClick(field(), Qt::Key_Return);
    QVERIFY(pane()->isVisible());
    QTest::keyClick(field(), Qt::Key_Escape);
    QVERIFY(!pane()->isVisible());
    // The keyboard returns to the pages because they had it before Ctrl+Shift+F.
    QCOMPARE(QApplication::focusWidget(), viewer()->pageView());
    for (int tag = 0; tag < StateCount; ++tag)
        QVERIFY(m_form->StateButton(tag)->Badge().isEmpty());

    // As the window narrows, the field shrinks before the title is cut.
    const int wide = field()->width();
    QCOMPARE(wide, TdxRibbon::TitleWidgetWidth);
    // The title's full width in the ribbon's own font, the measure for whether the caption has
    // been cut.
    const int title = QFontMetrics(ribbon->Font()->font()).horizontalAdvance(m_form->windowTitle());
    bool shrank = false;
    for (int width = 1400; width >= 500; width -= 20) {
        m_form->resize(width, 700);
        QCoreApplication::processEvents();
        // A resize below the window's minimum is clamped, and such a width would repeat a size
        // already checked.
        if (m_form->width() != width)
            continue; // below the window's minimum
        QVERIFY(field()->isVisible());
        // Above its minimum width the field still has room to give, so the caption must hold the
        // whole title. Once the field is at its minimum, the title may be cut.
        if (field()->width() > TdxRibbon::TitleWidgetMinWidth)
            QVERIFY2(ribbon->TitleCaptionRect().width() >= title, qPrintable(QString::number(width)));
        shrank = shrank || field()->width() < wide;
    }
    // Without this the loop would also pass for a field that keeps its full width throughout.
    QVERIFY(shrank);
}

void tst_SearchAll::resultsAcrossTheStates()
{
    createForm();
    searchFor(u"Feuerungsanlagen"_s);
    QVERIFY(waitForIndex());
    // The label goes when the search has covered the documents, so the groups read below are
    // final.
    QTRY_VERIFY(!pane()->findChild<QLabel*>(u"SuchergebnisseAlleFortschritt"_s)->isVisible());

    // The ribbon's order, then the document that cannot be read, then the states without a hit.
    const QStringList groups = topLevelTexts();
    QCOMPARE(groups, (QStringList{u"Baden-Württemberg (2)"_s, u"Bayern (1)"_s, u"Sachsen (3)"_s,
                                  u"nicht durchsuchbar"_s, u"ohne Treffer"_s}));
    QTreeWidget* tree = pane()->tree();
    // The fixed positions 3 and 4 rely on the group order compared just above.
    QTreeWidgetItem* unreadable = tree->topLevelItem(3);
    QCOMPARE(unreadable->childCount(), 1);
    QVERIFY2(unreadable->child(0)->text(0).startsWith(u"Schleswig-Holstein: "_s), qPrintable(unreadable->child(0)->text(0)));
    // Some text must follow the state's name, so that the user is told a reason.
    QVERIFY(unreadable->child(0)->text(0).size() > u"Schleswig-Holstein: "_s.size());
    QTreeWidgetItem* noHits = tree->topLevelItem(4);
    // Three states have hits and one is unreadable, which leaves 16 - 4 = 12 states here.
    QCOMPARE(noHits->childCount(), StateCount - 4);
    QVERIFY(!noHits->isExpanded());

    // The hit's place: page, heading, text.
    const QString second = hitRow(Sachsen, 2)->text(0);
    QVERIFY2(second.startsWith(u"S. 9 \247 32 Feuerungsanlagen: "_s), qPrintable(second));
    QVERIFY2(second.contains(u"Die Feuerungsanlagen sind dicht."_s), qPrintable(second));

    // The same counts on the ribbon.
    for (int tag = 0; tag < StateCount; ++tag) {
        // States without a hit show an empty badge rather than a 0, and so does the unreadable
        // one.
        const QString expected = tag == BadenWuerttemberg ? u"2"_s : tag == Sachsen ? u"3"_s : tag == Bayern ? u"1"_s : QString();
        QCOMPARE(m_form->StateButton(tag)->Badge(), expected);
    }
    // And the close button takes them away.
    QTest::mouseClick(pane()->findChild<QToolButton*>(u"SuchergebnisseAlleSchliessen"_s), Qt::LeftButton);
    QVERIFY(!pane()->isVisible());
    QVERIFY(m_form->StateButton(Sachsen)->Badge().isEmpty());
}

void tst_SearchAll::matching_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("option"); // the objectName of the pane's check box to tick, or none
    QTest::addColumn<int>("document");
    QTest::addColumn<int>("hits");

    QTest::newRow("a word broken at a line's end") << u"Feuerungsanlagen"_s << QString() << BadenWuerttemberg << 2;
    // The fixture has a space between the sign and the number, the query has none.
    QTest::newRow("\2476 for \247 6") << u"\2476"_s << QString() << Berlin << 1;
    QTest::newRow("Strasse for Stra\337e") << u"Strasse"_s << QString() << Berlin << 2;
    QTest::newRow("part of a word") << u"Bau"_s << QString() << Berlin << 2;
    QTest::newRow("whole word misses the compound") << u"Bau"_s << u"SuchergebnisseAlleGanzeWoerter"_s << Berlin << 1;
    // "Die" at the start of Berlin's line drops out once case counts. That leaves the two small
    // ones, where the default search would find three.
    QTest::newRow("case") << u"die"_s << u"SuchergebnisseAlleGrossKlein"_s << Berlin << 2;
    // Expecting 0 shows that the spelling with "ae" matches by the option alone, which the next
    // row switches on.
    QTest::newRow("ae without the option") << u"Abstandsflaechen"_s << QString() << Berlin << 0;
    QTest::newRow("ae as \344") << u"Abstandsflaechen"_s << u"SuchergebnisseAlleUmlaute"_s << Berlin << 1;
}

void tst_SearchAll::matching()
{
    QFETCH(QString, query);
    QFETCH(QString, option);
    QFETCH(int, document);
    QFETCH(int, hits);
    createForm();
    searchFor(query);
    QVERIFY(waitForIndex());
    if (!option.isEmpty()) {
        auto* box = pane()->findChild<QCheckBox*>(option);
        QVERIFY(box);
        // Clicks near the left edge, where the box's indicator is. The centre of a wide check box
        // can lie outside the area that reacts.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        QVERIFY(box->isChecked());
    }
    // The ticked option has to renew the search by itself, as Enter is not pressed again. An
    // expected 0 differs from the negative count of a document not searched yet.
    QTRY_COMPARE(pane()->hitCount(document), hits);
}

void tst_SearchAll::openingAHit()
{
    createForm();
    auto* ribbon = m_form->findChild<TdxRibbon*>(u"dxRibbon"_s);
    QTest::mouseClick(ribbon->ButtonFor(m_form->StateButton(Bayern)), Qt::LeftButton);
    QTRY_VERIFY(viewer()->isVisible() && viewer()->IsDocumentLoaded());
    // Bayern on its first page is the place that the last step back must reach again.
    QCOMPARE(shownPage(), u"1"_s);

    searchFor(u"Feuerungsanlagen"_s);
    QVERIFY(waitForIndex());
    QTRY_VERIFY(hitRow(Sachsen, 0));
    clickRow(hitRow(Sachsen, 0));

    // Sachsen is shown at its first hit, which is marked; its button is down, the query is in the
    // find panel, and the pages have the keyboard.
    QTRY_VERIFY(viewer()->IsDocumentLoaded() && viewer()->DocumentFileName().endsWith(u"/sa1.pdf"_s));
    QVERIFY(m_form->StateButton(Sachsen)->Down());
    QVERIFY(!m_form->StateButton(Bayern)->Down());
    PdfFindPanel* find = viewer()->findPanel();
    QCOMPARE(find->searchField()->text(), u"Feuerungsanlagen"_s);
    QVERIFY(find->hasCurrentMatch());
    // Page indexes count from 0 here, so 1 is the second page, where Sachsen's first hit stands.
    QCOMPARE(find->currentPage(), 1);
    PdfPageView* pages = viewer()->pageView();
    QTRY_COMPARE(pages->highlightPage(), 1);
    // Polled, since the view may still be scrolling. The mark must lie wholly inside the visible
    // area.
    QTRY_VERIFY(pages->viewport()->rect().contains(pages->highlightRect()));
    QCOMPARE(QApplication::focusWidget(), pages);
    // The find panel counts what the pane counts.
    QTRY_VERIFY(find->allMatchesKnown());
    QCOMPARE(find->matchCount(), pane()->hitCount(Sachsen));

    // Enter in the find panel steps on to the next hit in Sachsen, far down the document.
    QTest::keyClick(find->searchField(), Qt::Key_Return);
    QTRY_COMPARE(find->currentPage(), 8);
    QTRY_VERIFY(pages->visiblePages().contains(8));
    // Page 1 must be out of view, otherwise the step back below would prove nothing.
    QVERIFY(!pages->visiblePages().contains(1));

    // Back to the first hit, then back to Bayern where the user was.
    QTest::keyClick(pages, Qt::Key_Left, Qt::AltModifier);
    QTRY_VERIFY(pages->visiblePages().contains(1));
    QTest::keyClick(pages, Qt::Key_Left, Qt::AltModifier);
    QTRY_VERIFY(viewer()->DocumentFileName().endsWith(u"/by1.pdf"_s));
    QTRY_COMPARE(shownPage(), u"1"_s);
}

void tst_SearchAll::hitsOfAnotherDisplayModeShowInTheViewer()
{
    // The program the desktop associates with PDF files cannot be told where to go.
    AppDataLocalIni()->WriteInt(u"Einstellungen", u"Aufruf", pdfStandard);
    createForm();
    searchFor(u"Feuerungsanlagen"_s);
    QVERIFY(waitForIndex());
    auto* note = pane()->findChild<QLabel*>(u"SuchergebnisseAlleHinweis"_s);
    QVERIFY(note->isVisible());
    QCOMPARE(note->text(), u"Treffer werden in der Programmoberfläche angezeigt"_s);
    QTRY_VERIFY(hitRow(Bayern, 0));
    pane()->tree()->setFocus();
    // Opens the hit by keyboard, while openingAHit covers the mouse.
    pane()->tree()->setCurrentItem(hitRow(Bayern, 0));
    QTest::keyClick(pane()->tree(), Qt::Key_Return);
    QTRY_VERIFY(viewer()->isVisible() && viewer()->IsDocumentLoaded());
    QVERIFY(viewer()->DocumentFileName().endsWith(u"/by1.pdf"_s));
    // Bayern's hit lies on page index 4, shown as page 5. Reaching it shows that the hit was
    // opened at its place and not just its file.
    QTRY_COMPARE(shownPage(), u"5"_s);
    // Nothing went to the desktop's PDF program although the setting asks for it.
    QVERIFY(m_shellFiles.isEmpty());
}

void tst_SearchAll::manyHitsListedOnRequest()
{
    createForm();
    // Berlin has 108 hits of "Frist", more than the pane lists at first.
    QVERIFY(waitForIndex());
    searchFor(u"Frist"_s);
    QTRY_COMPARE(pane()->hitCount(Berlin), 108);
    // Guards the test itself: if the pane listed 108 or more at first, there would be no row for
    // further hits to click.
    QVERIFY(108 > SearchAllPane::ListedAtFirst);
    const int total = pane()->hitCount(Berlin);
    QTreeWidgetItem* group = nullptr;
    for (int i = 0; i < pane()->tree()->topLevelItemCount(); ++i) {
        if (pane()->tree()->topLevelItem(i)->data(0, SearchAllPane::DocumentRole).toInt() == Berlin
            && pane()->tree()->topLevelItem(i)->data(0, SearchAllPane::KindRole).toInt() == SearchAllPane::StateGroup)
            group = pane()->tree()->topLevelItem(i);
    }
    QVERIFY(group);
    QCOMPARE(group->text(0), u"Berlin (%1)"_s.arg(total));
    // The extra child is the row that offers the remaining hits. The group's title still counts
    // all 108.
    QCOMPARE(group->childCount(), SearchAllPane::ListedAtFirst + 1);
    QTreeWidgetItem* more = group->child(SearchAllPane::ListedAtFirst);
    QCOMPARE(more->text(0), u"… %1 weitere Treffer"_s.arg(total - SearchAllPane::ListedAtFirst));
    clickRow(more);
    // The offering row is gone after the click, replaced by the remaining hits, so children and
    // hits are equal in number.
    QCOMPARE(group->childCount(), total);
    // The rows keep the hits' order: the last of the 108 carries hit number 107.
    QCOMPARE(group->child(total - 1)->data(0, SearchAllPane::HitRole).toInt(), total - 1);
}

void tst_SearchAll::earlyQueryFillsIn()
{
    // The query comes before the index has read anything; the window not even painted yet.
    m_form.reset(makeForm<TMainForm>());
    // Does without createForm, whose waits run the event loop and would let the index start before
    // the query is typed.
    m_form->show();
    searchFor(u"Feuerungsanlagen"_s);
    auto* progress = pane()->findChild<QLabel*>(u"SuchergebnisseAlleFortschritt"_s);
    QVERIFY(pane()->isVisible());
    QVERIFY(progress->isVisible());
    // The first number is left open, as it depends on how far the index has come.
    QVERIFY2(QRegularExpression(u"^\\d+ von 16 Landeskalvungen durchsucht$"_s).match(progress->text()).hasMatch(),
             qPrintable(progress->text()));
    // A negative count means not searched yet, which keeps this state apart from a search without
    // hits.
    QVERIFY(pane()->hitCount(Sachsen) < 0);

    // It fills in and completes with no further keystroke.
    QVERIFY(waitForIndex());
    QTRY_VERIFY(!progress->isVisible());
    // Baden-Württemberg 2, Bayern 1 and Sachsen 3 make 6, the same as for a query typed after
    // indexing.
    QCOMPARE(pane()->totalCount(), 6);
    QCOMPARE(pane()->hitCount(Sachsen), 3);
    QCOMPARE(m_form->StateButton(Sachsen)->Badge(), u"3"_s);
}

QTEST_MAIN(tst_SearchAll)
#include "tst_SearchAll.moc"
