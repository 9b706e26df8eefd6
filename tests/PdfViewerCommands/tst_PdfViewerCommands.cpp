// The viewer pane's command bar driven as a user drives it: buttons, keys, the page field, the
// zoom list, the open and print dialogs, on documents the test writes itself, with the German texts.
#include "l10n/cxConstantsGerman.h"
#include "toolkit/MessageDialog.h"
#include "toolkit/pdfviewer/NavigationPane.h"
#include "toolkit/pdfviewer/PDFViewer.h"
#include "toolkit/pdfviewer/engine/PdfEngine.h"
#include "toolkit/pdfviewer/PdfFindPanel.h"
#include "toolkit/pdfviewer/PdfPageView.h"
#include "toolkit/pdfviewer/PdfPrinting.h"
#include "toolkit/pdfviewer/ThumbnailsPage.h"
#include "toolkit/TextLookup.h"
#include "tests/support/PdfFixture.h"
#include "tests/support/ViewerFixture.h"

#include <QAbstractItemView>
#include <QAction>
#include <QFont>
#include <QWheelEvent>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfSearchModel>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Each page's bar has its own colour, so a printed page tells which page it was.
const QColor kPageColours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::magenta, Qt::cyan};

// Pages of 300 by 400 points with a wide coloured bar each; extraCatalog goes into the catalog.
QByteArray makePdf(int pageCount, const QByteArray& extraCatalog = {})
{
    QList<FixturePage> pages;
    for (int i = 0; i < pageCount; ++i) {
        const QColor c = kPageColours[i % std::size(kPageColours)];
        pages.append({QSize(300, 400), QByteArray::number(c.redF()) + ' ' + QByteArray::number(c.greenF()) + ' '
                                           + QByteArray::number(c.blueF()) + " rg 20 180 260 40 re f\n"});
    }
    FixtureOptions options;
    options.catalogExtra = extraCatalog;
    return pagesPdf(pages, options);
}

QToolButton* buttonFor(TdxPDFViewer& viewer, QAction* action)
{
    for (auto* button : viewer.commandBar()->findChildren<QToolButton*>()) {
        if (button->defaultAction() == action)
            return button;
    }
    return nullptr;
}

// Runs the action once the modal dialog of type T is up (polling, as a modal dialog's exec does not
// return until it closes); the flag says whether it came.
template <typename T>
class ModalAnswer
{
public:
    explicit ModalAnswer(std::function<void(T*)> answer) : m_answer(std::move(answer))
    {
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
            if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
                m_timer.stop();
                m_seen = true;
                m_answer(dialog);
            }
        });
        m_timer.start(20);
    }
    bool seen() const { return m_seen; }

private:
    std::function<void(T*)> m_answer;
    QTimer m_timer;
    bool m_seen = false;
};

// The colour that fills most of the page's non-white pixels, and where they lie, from a render
// at one pixel per point.
struct PrintedPage
{
    QSizeF points;
    QRect ink;
    int colour = -1; // index into kPageColours
};

PrintedPage inspectPage(QPdfDocument& document, int page)
{
    PrintedPage result;
    result.points = document.pagePointSize(page);
    // On white paper, as it comes out of the printer; unpainted parts render transparent.
    QImage image(result.points.toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter paper(&image);
    paper.drawImage(0, 0, document.render(page, image.size()));
    paper.end();
    QList<int> votes(std::size(kPageColours));
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 240 && c.green() > 240 && c.blue() > 240)
                continue;
            result.ink |= QRect(x, y, 1, 1);
            for (int i = 0; i < votes.size(); ++i) {
                const QColor& want = kPageColours[i];
                if (qAbs(c.red() - want.red()) < 40 && qAbs(c.green() - want.green()) < 40
                    && qAbs(c.blue() - want.blue()) < 40)
                    ++votes[i];
            }
        }
    }
    const auto best = std::max_element(votes.begin(), votes.end());
    if (*best > 0)
        result.colour = int(best - votes.begin());
    return result;
}

// How many of the picture's opaque pixels are near the colour.
int pixelsNear(const QImage& picture, const QColor& colour)
{
    int near = 0;
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() > 200 && qAbs(c.red() - colour.red()) < 24 && qAbs(c.green() - colour.green()) < 24
                && qAbs(c.blue() - colour.blue()) < 24)
                ++near;
        }
    }
    return near;
}

} // namespace

class tst_PdfViewerCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void germanTexts_data();
    void germanTexts();
    void optionButtonHints();
    void everyCommandIsComplete();
    void commands_data();
    void commands();
    void keys_data();
    void keys();
    void backspaceDoesNotGoBack();
    void findCountsAsTheBareEngine();
    void findSaysWhenNothingIsFound();
    void closeAndNavigation();
    void handToolDragScrolls();
    void pageField_data();
    void pageField();
    void pageFieldLearnsLabels();
    void zoomList_data();
    void zoomList();
    void pictures_data();
    void pictures();
    void picturesFollowTheSkin();
    void pageCountText_data();
    void pageCountText();
    void openThroughDialog_data();
    void openThroughDialog();
    void printThroughDialog_data();
    void printThroughDialog();
    void printStopsWhenCancelled();
    void printFailureIsReported();
    void printFileFollowsTheDocument();
    void printFileName_data();
    void printFileName();

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    void loadShown(const QString& file);

    QTemporaryDir m_dir;
    std::unique_ptr<TdxPDFViewer> m_viewer;
};

void tst_PdfViewerCommands::initTestCase()
{
    QVERIFY(m_dir.isValid());
    InitializeCxConstantsGerman();
    QFile plain(path(u"plain.pdf"_s));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.write(makePdf(6));
    plain.close();
    // Two front-matter pages numbered i, ii, then 1, 2, 3.
    QFile labelled(path(u"labelled.pdf"_s));
    QVERIFY(labelled.open(QIODevice::WriteOnly));
    labelled.write(makePdf(5, "/PageLabels << /Nums [0 << /S /r >> 2 << /S /D >>] >>"));
    labelled.close();
    setMessageDialogHook([](const MessageDialogRequest&) { return IDOK; });
}

void tst_PdfViewerCommands::init()
{
    m_viewer = std::make_unique<TdxPDFViewer>();
    QVERIFY(showViewer(*m_viewer, QSize(1000, 500)));
}

void tst_PdfViewerCommands::cleanup() { m_viewer.reset(); }

void tst_PdfViewerCommands::loadShown(const QString& file)
{
    QVERIFY(loadAndWaitForFirstPage(*m_viewer, path(file)));
}

void tst_PdfViewerCommands::germanTexts_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    QTest::newRow("open") << u"OpenDocumentAction"_s << u"öffnen"_s << u"Eine PDF-Datei öffnen"_s;
    QTest::newRow("close") << u"CloseDocumentAction"_s << u"Schließen"_s << u"Dokument schließen"_s;
    QTest::newRow("navigation") << u"NavigationAction"_s << u"Navigation"_s << u"Navigation"_s;
    QTest::newRow("find") << u"FindAction"_s << u"Suchen"_s << u"Text suchen"_s;
    QTest::newRow("first") << u"GoToFirstPageAction"_s << u"Erste Seite"_s << u"Erste Seite anzeigen"_s;
    QTest::newRow("previous") << u"GoToPrevPageAction"_s << u"Vorherige Seite"_s << u"Vorherige Seite anzeigen"_s;
    QTest::newRow("next") << u"GoToNextPageAction"_s << u"Nächste Seite"_s << u"Nächste Seite anzeigen"_s;
    QTest::newRow("last") << u"GoToLastPageAction"_s << u"Letzte Seite"_s << u"Letzte Seite anzeigen"_s;
    QTest::newRow("previous view") << u"PreviousViewAction"_s << u"Vorherige Ansicht"_s
                                   << u"Zur vorherigen Ansicht zurückkehren"_s;
    QTest::newRow("next view") << u"NextViewAction"_s << u"Nächste Ansicht"_s << u"Gehe zur nächsten Ansicht"_s;
    QTest::newRow("hand") << u"HandToolAction"_s << u"Hand-Werkzeug"_s << u"Hand-Werkzeug"_s;
    QTest::newRow("select tool") << u"SelectToolAction"_s << u"Auswahl-Werkzeug"_s << u"Auswahl-Werkzeug"_s;
    QTest::newRow("select all") << u"SelectAllAction"_s << u"Alles auswählen"_s << u"Alles auswählen"_s;
    QTest::newRow("print") << u"PrintAction"_s << u"Drucken"_s << u"Drucken"_s;
    QTest::newRow("rotate right") << u"RotateClockwiseAction"_s << u"Ansicht drehen (nach rechts)"_s
                                  << u"Ansicht drehen (nach rechts)"_s;
    QTest::newRow("rotate left") << u"RotateCounterclockwiseAction"_s << u"Ansicht drehen (nach links)"_s
                                 << u"Ansicht drehen (nach links)"_s;
    QTest::newRow("zoom in") << u"ZoomInAction"_s << u"Einzoomen"_s << u"Einzoomen"_s;
    QTest::newRow("zoom out") << u"ZoomOutAction"_s << u"Auszoomen"_s << u"Auszoomen"_s;
    QTest::newRow("actual size") << u"ZoomActualSizeAction"_s << u"Tatsächliche Größe"_s << u"Tatsächliche Größe"_s;
    QTest::newRow("page level") << u"ZoomToPageLevelAction"_s << u"Zoomen für ganze Seite"_s
                                << u"Zoomen für ganze Seite"_s;
    QTest::newRow("fit width") << u"ZoomFitWidthAction"_s << u"Zoomen auf Seitenbreite"_s << u"Zoomen auf Seitenbreite"_s;
}

// The two buttons that only open a menu say what the menu is for.
void tst_PdfViewerCommands::optionButtonHints()
{
    auto* find = m_viewer->findChild<QToolButton*>(u"FindOptionsButton"_s);
    auto* bookmarks = m_viewer->findChild<QToolButton*>(u"btnBookmarksOptions"_s);
    QVERIFY(find && bookmarks);
    QCOMPARE(find->toolTip(), u"Suchoptionen"_s);
    QCOMPARE(bookmarks->toolTip(), u"Lesezeichenoptionen"_s);
}

// Every command is on the bar, with its German caption and hint.
void tst_PdfViewerCommands::germanTexts()
{
    QFETCH(QString, action);
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    QAction* a = m_viewer->action(action);
    QVERIFY2(a, qPrintable(action));
    QVERIFY(m_viewer->commandBar()->actions().contains(a));
    QCOMPARE(a->text(), caption);
    QCOMPARE(a->toolTip(), hint);
    QToolButton* button = buttonFor(*m_viewer, a);
    QVERIFY(button);
    QVERIFY(button->isVisible());
}

// Each of the pane's commands (its own actions) has a name, a text and a picture, has a button on
// the bar, and its keys, if any, work anywhere in the pane; the bar's fields are on it too.
void tst_PdfViewerCommands::everyCommandIsComplete()
{
    QToolBar* bar = m_viewer->commandBar();
    const QList<QAction*> commands = m_viewer->findChildren<QAction*>(Qt::FindDirectChildrenOnly);
    QVERIFY(!commands.isEmpty());
    for (QAction* command : commands) {
        const QByteArray name = command->objectName().toLatin1();
        QVERIFY2(name.endsWith("Action") && name.size() > 6, name);
        QVERIFY2(!command->text().isEmpty(), name);
        QVERIFY2(!command->icon().isNull(), name);
        QVERIFY2(bar->actions().contains(command), name);
        QToolButton* button = buttonFor(*m_viewer, command);
        QVERIFY2(button && button->isVisible(), name);
        if (!command->shortcut().isEmpty()) {
            QVERIFY2(m_viewer->actions().contains(command), name);
            QVERIFY2(command->shortcutContext() == Qt::WidgetWithChildrenShortcut, name);
        }
    }
    for (const char* field : {"PageNumber", "PageCount", "ZoomList"}) {
        auto* widget = bar->findChild<QWidget*>(QLatin1StringView(field), Qt::FindDirectChildrenOnly);
        QVERIFY2(widget, field);
        const QList<QAction*> items = bar->actions();
        QVERIFY2(std::any_of(items.begin(), items.end(), [&](QAction* item) { return bar->widgetForAction(item) == widget; }),
                 field);
        QVERIFY2(widget->isVisible(), field);
    }
}

void tst_PdfViewerCommands::commands_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("startPage");
    QTest::addColumn<int>("expectedPage");
    QTest::addColumn<int>("expectedRotation");
    QTest::newRow("first") << u"GoToFirstPageAction"_s << 4 << 0 << 0;
    QTest::newRow("previous") << u"GoToPrevPageAction"_s << 3 << 2 << 0;
    QTest::newRow("previous at the first") << u"GoToPrevPageAction"_s << 0 << 0 << 0;
    QTest::newRow("next") << u"GoToNextPageAction"_s << 2 << 3 << 0;
    QTest::newRow("next at the last") << u"GoToNextPageAction"_s << 5 << 5 << 0;
    QTest::newRow("last") << u"GoToLastPageAction"_s << 1 << 5 << 0;
    QTest::newRow("rotate right") << u"RotateClockwiseAction"_s << 0 << 0 << 90;
    QTest::newRow("rotate left") << u"RotateCounterclockwiseAction"_s << 0 << 0 << 270;
}

// Clicking the command's button on the bar.
void tst_PdfViewerCommands::commands()
{
    QFETCH(QString, action);
    QFETCH(int, startPage);
    QFETCH(int, expectedPage);
    QFETCH(int, expectedRotation);
    loadShown(u"plain.pdf"_s);
    PdfPageView* view = m_viewer->pageView();
    view->goToPage(startPage);
    QTRY_COMPARE(view->currentPage(), startPage);
    QToolButton* button = buttonFor(*m_viewer, m_viewer->action(action));
    QVERIFY(button && button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_COMPARE(view->currentPage(), expectedPage);
    QCOMPARE(m_viewer->engine()->pageRotation(0), expectedRotation);
}

void tst_PdfViewerCommands::keys_data()
{
    QTest::addColumn<QKeyCombination>("keys");
    QTest::addColumn<int>("startPage");
    QTest::addColumn<int>("expectedPage");
    QTest::addColumn<int>("expectedRotation");
    QTest::newRow("Ctrl+Home") << QKeyCombination(Qt::ControlModifier, Qt::Key_Home) << 4 << 0 << 0;
    QTest::newRow("Ctrl+End") << QKeyCombination(Qt::ControlModifier, Qt::Key_End) << 1 << 5 << 0;
    QTest::newRow("Ctrl+PgDown") << QKeyCombination(Qt::ControlModifier, Qt::Key_PageDown) << 2 << 3 << 0;
    QTest::newRow("Ctrl+PgUp") << QKeyCombination(Qt::ControlModifier, Qt::Key_PageUp) << 3 << 2 << 0;
    QTest::newRow("Ctrl+Shift+Plus") << QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Plus) << 0
                                     << 0 << 90;
    QTest::newRow("Ctrl+Shift+Minus") << QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Minus) << 0
                                      << 0 << 270;
}

// The keys, typed on the pages.
void tst_PdfViewerCommands::keys()
{
    QFETCH(QKeyCombination, keys);
    QFETCH(int, startPage);
    QFETCH(int, expectedPage);
    QFETCH(int, expectedRotation);
    loadShown(u"plain.pdf"_s);
    PdfPageView* view = m_viewer->pageView();
    view->goToPage(startPage);
    QTRY_COMPARE(view->currentPage(), startPage);
    m_viewer->activateWindow();
    view->setFocus();
    QTRY_VERIFY(view->hasFocus());
    QTest::keyClick(view, keys.key(), keys.keyboardModifiers());
    QTRY_COMPARE(view->currentPage(), expectedPage);
    QCOMPARE(m_viewer->engine()->pageRotation(0), expectedRotation);
}

// Backspace on the pages leaves the reader where he is, though there is a place to go back to;
// Alt+Left does go back.
void tst_PdfViewerCommands::backspaceDoesNotGoBack()
{
    loadShown(u"plain.pdf"_s);
    PdfPageView* view = m_viewer->pageView();
    auto* field = m_viewer->commandBar()->findChild<QLineEdit*>(u"PageNumber"_s);
    m_viewer->activateWindow();
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, u"5"_s);
    QTest::keyClick(field, Qt::Key_Return);
    QTRY_COMPARE(view->currentPage(), 4);
    QVERIFY(view->canGoBack());
    QTRY_VERIFY(view->hasFocus());
    const int scrolled = view->verticalScrollBar()->value();
    QTest::keyClick(view, Qt::Key_Backspace);
    QTest::keyClick(view, Qt::Key_Backspace, Qt::ShiftModifier);
    QCOMPARE(view->currentPage(), 4);
    QCOMPARE(view->verticalScrollBar()->value(), scrolled);
    QVERIFY(view->canGoBack());
    QTest::keyClick(view, Qt::Key_Left, Qt::AltModifier);
    QTRY_COMPARE(view->currentPage(), 0);
}

namespace {

QString demoDocument(const QString& name) { return QStringLiteral(VEXLO_BIN_DIR "/Gesetze/") + name + u".pdf"_s; }

// The matches of the query in the whole document as Qt's own search model finds them, page by page.
int bareMatchCount(const QString& file, const QString& query)
{
    QPdfDocument document;
    if (document.load(file) != QPdfDocument::Error::None)
        return -1;
    // Qt's model warns of every match it finds in another case than the query's, as it looks for
    // the match's context; that says nothing here, so those warnings alone are dropped.
    static QtMessageHandler passOn = nullptr;
    passOn = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (!text.contains(u"not found in context"_s))
            passOn(type, context, text);
    });
    QPdfSearchModel model;
    model.setDocument(&document);
    model.setSearchString(query);
    int count = 0;
    for (int page = 0; page < document.pageCount(); ++page)
        count += int(model.resultsOnPage(page).size());
    qInstallMessageHandler(passOn);
    return count;
}

} // namespace

// "die" in a demo document: while the pages are searched the panel counts up with "…", then it
// shows as many matches as Qt's own search finds, before any step; Enter, F3 from the pages and
// Shift+F3 step and show the match's place.
void tst_PdfViewerCommands::findCountsAsTheBareEngine()
{
    const QString file = demoDocument(u"bw1"_s);
    const int bare = bareMatchCount(file, u"die"_s);
    QVERIFY2(bare > 100, qPrintable(QString::number(bare)));

    // Without the background index the texts come only as the search asks for them, page by page.
    m_viewer->engine()->setBackgroundIndexing(false);
    QVERIFY(loadAndWaitForFirstPage(*m_viewer, file));
    PdfFindPanel* panel = m_viewer->findPanel();
    QList<QString> shown;
    connect(m_viewer->engine(), &PdfEngine::pageTextReady, this, [&] { shown.append(panel->countText()); });
    m_viewer->activateWindow();
    m_viewer->pageView()->setFocus();
    QTest::keyClick(m_viewer->pageView(), Qt::Key_F, Qt::ControlModifier);
    QTRY_VERIFY(panel->searchField()->hasFocus());
    QTest::keyClicks(panel->searchField(), u"die"_s);
    const QString total = u"%1 Treffer"_s.arg(bare);
    QTRY_COMPARE_WITH_TIMEOUT(panel->countText(), total, 60000);
    QVERIFY(panel->allMatchesKnown());
    QCOMPARE(panel->matchCount(), bare);

    // Every text but the last arrived while pages were still unsearched.
    QVERIFY(shown.size() > 10);
    QCOMPARE(shown.back(), total);
    int last = 0;
    for (qsizetype i = 0; i + 1 < shown.size(); ++i) {
        const QString& text = shown[i];
        if (text == u"Suche läuft..."_s)
            continue;
        QVERIFY2(text.endsWith(u"Treffer…"_s), qPrintable(text));
        const int count = text.section(u' ', 0, 0).toInt();
        QVERIFY2(count >= last && count <= bare, qPrintable(text));
        last = count;
    }

    QSignalSpy finished(panel, &PdfFindPanel::searchFinished);
    QTest::keyClick(panel->searchField(), Qt::Key_Return);
    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(panel->countText(), u"Treffer 1 von %1"_s.arg(bare));
    // F3 on the pages steps on, Shift+F3 back; the focus stays on the pages.
    m_viewer->pageView()->setFocus();
    QTRY_VERIFY(m_viewer->pageView()->hasFocus());
    QTest::keyClick(m_viewer->pageView(), Qt::Key_F3);
    QTRY_COMPARE(finished.size(), 2);
    QCOMPARE(panel->countText(), u"Treffer 2 von %1"_s.arg(bare));
    QTest::keyClick(m_viewer->pageView(), Qt::Key_F3);
    QTRY_COMPARE(finished.size(), 3);
    QCOMPARE(panel->countText(), u"Treffer 3 von %1"_s.arg(bare));
    QTest::keyClick(m_viewer->pageView(), Qt::Key_F3, Qt::ShiftModifier);
    QTRY_COMPARE(finished.size(), 4);
    QCOMPARE(panel->countText(), u"Treffer 2 von %1"_s.arg(bare));
    QVERIFY(m_viewer->pageView()->hasFocus());
    // Shift+Enter in the field steps back too.
    QTest::keyClick(panel->searchField(), Qt::Key_Return, Qt::ShiftModifier);
    QTRY_COMPARE(finished.size(), 5);
    QCOMPARE(panel->countText(), u"Treffer 1 von %1"_s.arg(bare));
}

// No match: the panel says so once, before and after Enter. F3 with nothing to find opens the
// panel with the cursor in its field; with a query it steps from the navigation pane as well.
void tst_PdfViewerCommands::findSaysWhenNothingIsFound()
{
    const QList<QStringList> lines = {{u"Abstandsfl\u00e4chen"_s}, {u"Die Abst\u00e4nde"_s}, {u"Ende"_s}};
    QFile file(path(u"few.pdf"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(textPagesPdf({QSize(300, 400), QSize(300, 400), QSize(300, 400)}, lines));
    file.close();
    loadShown(u"few.pdf"_s);
    PdfFindPanel* panel = m_viewer->findPanel();
    QVERIFY(!panel->isVisible());
    m_viewer->activateWindow();
    m_viewer->pageView()->setFocus();
    QTRY_VERIFY(m_viewer->pageView()->hasFocus());
    QTest::keyClick(m_viewer->pageView(), Qt::Key_F3);
    QVERIFY(panel->isVisible());
    QTRY_VERIFY(panel->searchField()->hasFocus());
    QVERIFY(panel->countText().isEmpty());

    auto* message = panel->findChild<QLabel*>(u"FindMessage"_s);
    QTest::keyClicks(panel->searchField(), u"Treppe"_s);
    QTRY_COMPARE(panel->countText(), u"Keine Treffer gefunden"_s);
    QSignalSpy finished(panel, &PdfFindPanel::searchFinished);
    QTest::keyClick(panel->searchField(), Qt::Key_Return);
    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(panel->message(), u"Keine Treffer gefunden"_s);
    QCOMPARE(panel->countText(), u"Keine Treffer gefunden"_s);
    QVERIFY(!message->isVisible()); // said once

    panel->searchField()->selectAll();
    QTest::keyClicks(panel->searchField(), u"abst"_s);
    QTRY_COMPARE(panel->countText(), u"2 Treffer"_s);
    QTest::keyClick(panel->searchField(), Qt::Key_Return);
    QTRY_COMPARE(finished.size(), 2);
    QCOMPARE(panel->countText(), u"Treffer 1 von 2"_s);
    // F3 among the thumbnails steps on as well.
    QTest::mouseClick(m_viewer->navigationPane()->pageButton(NavigationPane::Page::Thumbnails), Qt::LeftButton);
    QListView* thumbnails = m_viewer->navigationPane()->thumbnailsPage()->view();
    QTRY_VERIFY(thumbnails->isVisible());
    thumbnails->setFocus();
    QTRY_VERIFY(thumbnails->hasFocus());
    QTest::keyClick(thumbnails, Qt::Key_F3);
    QTRY_COMPARE(finished.size(), 3);
    QCOMPARE(panel->countText(), u"Treffer 2 von 2"_s);
    QVERIFY(thumbnails->hasFocus());
    // At the end the count stays beside the message.
    QTest::keyClick(panel->searchField(), Qt::Key_F3);
    QTRY_COMPARE(finished.size(), 4);
    QCOMPARE(panel->message(), u"Keine weiteren Treffer gefunden"_s);
    QCOMPARE(panel->countText(), u"2 Treffer"_s);
    QVERIFY(message->isVisible());
}

// Close (Ctrl+W) empties the pane and leaves the page, history and zoom commands off; Navigation
// (F4) hides and shows the navigation pane; Find (Ctrl+F) opens the find panel with the focus in
// its field.
void tst_PdfViewerCommands::closeAndNavigation()
{
    loadShown(u"plain.pdf"_s);
    auto* field = m_viewer->commandBar()->findChild<QLineEdit*>(u"PageNumber"_s);
    m_viewer->activateWindow();
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, u"4"_s);
    QTest::keyClick(field, Qt::Key_Return);
    QTRY_VERIFY(m_viewer->previousViewAction()->isEnabled());
    QTest::mouseClick(buttonFor(*m_viewer, m_viewer->action(u"CloseDocumentAction"_s)), Qt::LeftButton);
    QVERIFY(!m_viewer->IsDocumentLoaded());
    for (const char* name : {"GoToNextPageAction", "PrintAction", "PreviousViewAction", "NextViewAction",
                             "ZoomInAction", "ZoomFitWidthAction"})
        QVERIFY2(!m_viewer->action(QString::fromLatin1(name))->isEnabled(), name);
    QVERIFY(!m_viewer->commandBar()->findChild<QComboBox*>(u"ZoomList"_s)->isEnabled());
    QVERIFY(m_viewer->commandBar()->findChild<QLineEdit*>(u"PageNumber"_s)->text().isEmpty());
    QVERIFY(m_viewer->action(u"OpenDocumentAction"_s)->isEnabled());

    QAction* navigation = m_viewer->action(u"NavigationAction"_s);
    QVERIFY(navigation->isChecked());
    QVERIFY(m_viewer->navigationPane()->isVisible());
    QTest::mouseClick(buttonFor(*m_viewer, navigation), Qt::LeftButton);
    QVERIFY(!m_viewer->navigationPane()->isVisible());
    QVERIFY(!m_viewer->NavigationPaneVisible());
    QTest::mouseClick(buttonFor(*m_viewer, navigation), Qt::LeftButton);
    QVERIFY(m_viewer->navigationPane()->isVisible());

    // The same by keys on the pages: F4 for the navigation pane, Ctrl+W to close.
    loadShown(u"plain.pdf"_s);
    m_viewer->activateWindow();
    m_viewer->pageView()->setFocus();
    QTRY_VERIFY(m_viewer->pageView()->hasFocus());
    QTest::keyClick(m_viewer->pageView(), Qt::Key_F4);
    QVERIFY(!m_viewer->navigationPane()->isVisible());
    QTest::keyClick(m_viewer->pageView(), Qt::Key_F4);
    QVERIFY(m_viewer->navigationPane()->isVisible());
    QTest::keyClick(m_viewer->pageView(), Qt::Key_W, Qt::ControlModifier);
    QVERIFY(!m_viewer->IsDocumentLoaded());

    QVERIFY(!m_viewer->findPanel()->isVisible());
    m_viewer->activateWindow();
    m_viewer->pageView()->setFocus();
    QTest::keyClick(m_viewer->pageView(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(m_viewer->findPanel()->isVisible());
    QTRY_VERIFY(m_viewer->findPanel()->searchField()->hasFocus());
}

// With the hand tool a drag moves the pages and selects nothing; the select tool selects again.
void tst_PdfViewerCommands::handToolDragScrolls()
{
    loadShown(u"plain.pdf"_s);
    PdfPageView* view = m_viewer->pageView();
    QAction* hand = m_viewer->action(u"HandToolAction"_s);
    QAction* select = m_viewer->action(u"SelectToolAction"_s);
    QVERIFY(select->isChecked());
    QTest::mouseClick(buttonFor(*m_viewer, hand), Qt::LeftButton);
    QVERIFY(hand->isChecked());
    QVERIFY(!select->isChecked());
    view->verticalScrollBar()->setValue(300);
    const int before = view->verticalScrollBar()->value();
    QWidget* port = view->viewport();
    const QPoint from = port->rect().center();
    QTest::mousePress(port, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(from - QPoint(0, 120)), port->mapToGlobal(QPointF(from - QPoint(0, 120))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(port, &move);
    QTest::mouseRelease(port, Qt::LeftButton, {}, from - QPoint(0, 120));
    QCOMPARE(view->verticalScrollBar()->value(), before + 120);
    QVERIFY(!view->hasSelection());

    QTest::mouseClick(buttonFor(*m_viewer, select), Qt::LeftButton);
    QVERIFY(!view->handTool());
    const int still = view->verticalScrollBar()->value();
    QTest::mousePress(port, Qt::LeftButton, {}, from);
    QMouseEvent drag(QEvent::MouseMove, QPointF(from + QPoint(80, 20)), port->mapToGlobal(QPointF(from + QPoint(80, 20))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(port, &drag);
    QTest::mouseRelease(port, Qt::LeftButton, {}, from + QPoint(80, 20));
    QCOMPARE(view->verticalScrollBar()->value(), still);
}

void tst_PdfViewerCommands::pageField_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("expectedPage");
    QTest::addColumn<QString>("shownAfter");
    QTest::addColumn<QString>("count");
    QTest::newRow("number") << u"plain.pdf"_s << u"4"_s << 3 << u"4"_s << u"von 6"_s;
    QTest::newRow("out of range stays") << u"plain.pdf"_s << u"9"_s << 0 << u"1"_s << u"von 6"_s;
    QTest::newRow("not a number stays") << u"plain.pdf"_s << u"x"_s << 0 << u"1"_s << u"von 6"_s;
    QTest::newRow("roman label") << u"labelled.pdf"_s << u"ii"_s << 1 << u"ii"_s << u"von 5"_s;
    QTest::newRow("label, not position") << u"labelled.pdf"_s << u"2"_s << 3 << u"2"_s << u"von 5"_s;
    QTest::newRow("position without label") << u"labelled.pdf"_s << u"5"_s << 4 << u"3"_s << u"von 5"_s;
}

// Typing into the page field and pressing Return jumps; the field then shows the page's label.
void tst_PdfViewerCommands::pageField()
{
    QFETCH(QString, file);
    QFETCH(QString, typed);
    QFETCH(int, expectedPage);
    QFETCH(QString, shownAfter);
    QFETCH(QString, count);
    loadShown(file);
    auto* field = m_viewer->commandBar()->findChild<QLineEdit*>(u"PageNumber"_s);
    auto* label = m_viewer->commandBar()->findChild<QLabel*>(u"PageCount"_s);
    QVERIFY(field && label);
    QCOMPARE(field->text(), file == u"labelled.pdf"_s ? u"i"_s : u"1"_s);
    QCOMPARE(label->text().trimmed(), count);
    m_viewer->activateWindow();
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, typed);
    QTest::keyClick(field, Qt::Key_Return);
    QTRY_COMPARE(m_viewer->pageView()->currentPage(), expectedPage);
    QTRY_COMPARE(field->text(), shownAfter);
}

// Labels come in after the load; a page reached before then shows its label once it is known.
void tst_PdfViewerCommands::pageFieldLearnsLabels()
{
    auto* field = m_viewer->commandBar()->findChild<QLineEdit*>(u"PageNumber"_s);
    QSignalSpy labelled(m_viewer->engine(), &PdfEngine::pageLabelsChanged);
    m_viewer->LoadFromFile(path(u"labelled.pdf"_s));
    m_viewer->pageView()->goToPage(3);
    QCOMPARE(m_viewer->pageView()->currentPage(), 3);
    QCOMPARE(labelled.size(), 0); // still on their way
    QTRY_COMPARE(labelled.size(), 1);
    QCOMPARE(field->text(), u"2"_s);
}

void tst_PdfViewerCommands::zoomList_data()
{
    QTest::addColumn<QString>("typed");  // empty: choose the list's entry
    QTest::addColumn<QString>("entry");  // the entry chosen, or the one marked after typing
    QTest::addColumn<int>("percent");    // -1: whatever the fit gives
    QTest::newRow("100 % from the list") << QString() << u"100 %"_s << 100;
    QTest::newRow("200 % from the list") << QString() << u"200 %"_s << 200;
    QTest::newRow("page width from the list") << QString() << u"Seitenbreite"_s << -1;
    QTest::newRow("whole page from the list") << QString() << u"Ganze Seite"_s << -1;
    QTest::newRow("typed with percent") << u"150 %"_s << u"150 %"_s << 150;
    QTest::newRow("typed bare") << u"80"_s << QString() << 80;
    QTest::newRow("typed above the highest") << u"5000"_s << u"750 %"_s << 750;
}

// 100 % is the printed size on this screen, and the field shows the level of every way of zooming.
void tst_PdfViewerCommands::zoomList()
{
    QFETCH(QString, typed);
    QFETCH(QString, entry);
    QFETCH(int, percent);
    loadShown(u"plain.pdf"_s);
    auto* list = m_viewer->commandBar()->findChild<QComboBox*>(u"ZoomList"_s);
    QVERIFY(list);
    QCOMPARE(list->toolTip(), u"Zoom"_s);
    QCOMPARE(list->itemText(0), u"Seitenbreite"_s);
    QCOMPARE(list->itemText(1), u"Ganze Seite"_s);
    // The open list shows every entry whole, though "Seitenbreite" is wider than the field.
    list->showPopup();
    QTRY_VERIFY(list->view()->isVisible());
    for (int i = 0; i < list->count(); ++i) {
        const QRect row = list->view()->visualRect(list->model()->index(i, 0));
        QVERIFY2(list->view()->viewport()->rect().contains(row), qPrintable(list->itemText(i)));
        QVERIFY2(row.width() > list->fontMetrics().horizontalAdvance(list->itemText(i)), qPrintable(list->itemText(i)));
    }
    list->hidePopup();
    PdfPageView* view = m_viewer->pageView();
    if (typed.isEmpty()) {
        const int index = list->findText(entry);
        QVERIFY(index >= 0);
        list->setCurrentIndex(index);
        Q_EMIT list->activated(index);
    } else {
        m_viewer->activateWindow();
        list->lineEdit()->setFocus();
        list->lineEdit()->selectAll();
        QTest::keyClicks(list->lineEdit(), typed);
        QTest::keyClick(list->lineEdit(), Qt::Key_Return);
    }
    if (percent >= 0)
        QCOMPARE(qRound(view->zoomPercent()), percent);
    // The fixture's pages are 300 points wide: at 100 % that is 300/72 inch of the screen.
    const double realWidth = 300.0 / 72 * view->viewport()->logicalDpiX();
    QVERIFY2(qAbs(view->pageRect(0).width() - realWidth * view->zoomPercent() / 100) <= 1,
             qPrintable(QString::number(view->pageRect(0).width())));
    QCOMPARE(list->currentText(), QString::number(qRound(view->zoomPercent())) + u" %"_s);
    for (int i = 0; i < list->count(); ++i)
        QCOMPARE(list->itemData(i, Qt::FontRole).value<QFont>().bold(), list->itemText(i) == entry);
    // Zoom in through the bar, and with Ctrl and the wheel: the field follows at once.
    QTest::mouseClick(buttonFor(*m_viewer, m_viewer->action(u"ZoomInAction"_s)), Qt::LeftButton);
    QVERIFY(view->zoomPercent() > percent || percent == 750);
    QCOMPARE(list->currentText(), QString::number(qRound(view->zoomPercent())) + u" %"_s);
    const qreal before = view->zoomPercent();
    const QPointF centre = QRectF(view->viewport()->rect()).center();
    QWheelEvent wheel(centre, view->viewport()->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view->viewport(), &wheel);
    QVERIFY(view->zoomPercent() < before);
    QCOMPARE(list->currentText(), QString::number(qRound(view->zoomPercent())) + u" %"_s);
}

namespace {

// Every command with a picture of its own on the bar.
const char* const kCommandsWithPictures[] = {
    "OpenDocumentAction",   "CloseDocumentAction", "NavigationAction",      "FindAction",
    "GoToFirstPageAction",  "GoToPrevPageAction",  "GoToNextPageAction",    "GoToLastPageAction",
    "PreviousViewAction",   "NextViewAction",      "HandToolAction",        "SelectToolAction",
    "SelectAllAction",      "PrintAction",         "RotateClockwiseAction", "RotateCounterclockwiseAction",
    "ZoomInAction",         "ZoomOutAction",       "ZoomActualSizeAction",  "ZoomToPageLevelAction",
    "ZoomFitWidthAction"};

QImage buttonPicture(TdxPDFViewer& viewer, const QString& action, int size)
{
    QToolButton* button = buttonFor(viewer, viewer.action(action));
    return button ? button->icon().pixmap(QSize(size, size)).toImage() : QImage();
}

} // namespace

void tst_PdfViewerCommands::pictures_data()
{
    QTest::addColumn<QString>("action");
    for (const char* name : kCommandsWithPictures)
        QTest::newRow(name) << QString::fromLatin1(name);
}

// Each command's button shows a picture of its own at 16 and at 20 pixels, unlike every other command's.
void tst_PdfViewerCommands::pictures()
{
    QFETCH(QString, action);
    for (int size : {16, 20}) {
        const QImage picture = buttonPicture(*m_viewer, action, size);
        QVERIFY2(!picture.isNull(), qPrintable(action));
        QCOMPARE(picture.size(), QSize(size, size)); // a picture of that size, not a smaller one
        for (const char* other : kCommandsWithPictures) {
            if (action != QLatin1StringView(other))
                QVERIFY2(buttonPicture(*m_viewer, QString::fromLatin1(other), size) != picture, other);
        }
    }
}

// Under a dark skin the pictures' lines turn light with the bar's text and their paper dark with
// the fields, and back under a bright one.
void tst_PdfViewerCommands::picturesFollowTheSkin()
{
    const QColor darkText(0xe6, 0xe6, 0xe6);
    const QColor darkField(0x1e, 0x1e, 0x1e);
    QPalette dark = m_viewer->palette();
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Button})
        dark.setColor(role, QColor(0x2d, 0x2d, 0x30));
    dark.setColor(QPalette::Base, darkField);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText})
        dark.setColor(role, darkText);
    QPalette bright = m_viewer->palette();
    bright.setColor(QPalette::Base, Qt::white);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText})
        bright.setColor(role, Qt::black);
    for (const char* name : kCommandsWithPictures) {
        m_viewer->setPalette(bright);
        const QImage onBright = buttonPicture(*m_viewer, QString::fromLatin1(name), 16);
        m_viewer->setPalette(dark);
        const QImage onDark = buttonPicture(*m_viewer, QString::fromLatin1(name), 16);
        QVERIFY2(pixelsNear(onBright, Qt::black) > 0, name);
        QVERIFY2(pixelsNear(onDark, Qt::black) == 0, name);
        QVERIFY2(pixelsNear(onDark, darkText) > 0, name);
        QVERIFY2(pixelsNear(onDark, Qt::white) == 0, name); // no white paper left on a dark bar
    }
}

void tst_PdfViewerCommands::pageCountText_data()
{
    QTest::addColumn<bool>("german");
    QTest::addColumn<QString>("shown");
    QTest::newRow("German table") << true << u"von 6"_s;
    QTest::newRow("no replacement") << false << u"of 6"_s;
}

// The text beside the page field comes from the text lookup, with the page count put in.
void tst_PdfViewerCommands::pageCountText()
{
    QFETCH(bool, german);
    QFETCH(QString, shown);
    // The German texts come back for the tests after this one, however this one ends.
    struct GermanAgain
    {
        bool dropped;
        ~GermanAgain()
        {
            if (dropped)
                InitializeCxConstantsGerman();
        }
    } restore{!german};
    if (!german) {
        FinalizeCxConstantsGerman();
        cxClearResourceStrings();
    }
    loadShown(u"plain.pdf"_s);
    auto* label = m_viewer->commandBar()->findChild<QLabel*>(u"PageCount"_s);
    QVERIFY(label);
    QCOMPARE(label->text(), shown);
}

void tst_PdfViewerCommands::openThroughDialog_data()
{
    QTest::addColumn<bool>("closedFirst");
    QTest::addColumn<bool>("byKeys"); // Ctrl+O on the pages instead of the bar's button
    QTest::addColumn<QString>("chosen"); // empty: the user cancels
    QTest::addColumn<QString>("shownAfter");
    QTest::addColumn<int>("pagesAfter");
    QTest::addColumn<QString>("message");
    // First, before any file dialog of this process has seen the folder and would remember it.
    QTest::newRow("after closing") << true << false << u"labelled.pdf"_s << u"labelled.pdf"_s << 5 << QString();
    QTest::newRow("a document") << false << false << u"labelled.pdf"_s << u"labelled.pdf"_s << 5 << QString();
    QTest::newRow("Ctrl+O") << false << true << u"labelled.pdf"_s << u"labelled.pdf"_s << 5 << QString();
    QTest::newRow("cancelled") << false << false << QString() << u"plain.pdf"_s << 6 << QString();
    QTest::newRow("not a PDF") << false << false << u"notes.pdf"_s << QString() << 0
                               << u"The document format is not recognized as valid PDF."_s;
}

// "öffnen" shows the file dialog in the last document's folder; the file the user picks there is
// shown in the pane, a cancelled dialog leaves the pane as it was, a broken file is reported.
void tst_PdfViewerCommands::openThroughDialog()
{
    QFETCH(bool, closedFirst);
    QFETCH(bool, byKeys);
    QFETCH(QString, chosen);
    QFETCH(QString, shownAfter);
    QFETCH(int, pagesAfter);
    QFETCH(QString, message);
    QFile notes(path(u"notes.pdf"_s));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("Einkaufsliste: Brot, Milch\n");
    notes.close();
    loadShown(u"plain.pdf"_s);
    if (closedFirst)
        m_viewer->CloseDocument();
    QStringList messages;
    setMessageDialogHook([&](const MessageDialogRequest& request) {
        messages << request.text;
        return IDOK;
    });
    QString title;
    QString folder;
    QStringList filters;
    ModalAnswer<QFileDialog> answer([&](QFileDialog* dialog) {
        title = dialog->windowTitle();
        folder = dialog->directory().absolutePath();
        filters = dialog->nameFilters();
        if (chosen.isEmpty()) {
            QTest::keyClick(dialog, Qt::Key_Escape);
            return;
        }
        auto* name = dialog->findChild<QLineEdit*>(u"fileNameEdit"_s);
        QVERIFY(name);
        name->setText(path(chosen));
        QTest::keyClick(name, Qt::Key_Return);
        if (dialog->isVisible()) // the dialog did not take the file; fail without hanging
            dialog->reject();
    });
    if (byKeys) {
        m_viewer->activateWindow();
        m_viewer->pageView()->setFocus();
        QTest::keyClick(m_viewer->pageView(), Qt::Key_O, Qt::ControlModifier);
    } else {
        QTest::mouseClick(buttonFor(*m_viewer, m_viewer->action(u"OpenDocumentAction"_s)), Qt::LeftButton);
    }
    setMessageDialogHook([](const MessageDialogRequest&) { return IDOK; });
    QVERIFY(answer.seen());
    QCOMPARE(title, u"Eine PDF-Datei öffnen"_s);
    QCOMPARE(folder, QFileInfo(path(u"plain.pdf"_s)).absolutePath());
    QVERIFY(filters.join(u' ').contains(u"*.pdf"_s));
    QCOMPARE(messages, message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(m_viewer->PageCount(), pagesAfter);
    if (!shownAfter.isEmpty()) {
        QCOMPARE(QFileInfo(m_viewer->DocumentFileName()).fileName(), shownAfter);
        QTRY_VERIFY(!m_viewer->commandBar()->findChild<QLabel*>(u"PageCount"_s)->text().isEmpty());
    }
}

void tst_PdfViewerCommands::printThroughDialog_data()
{
    QTest::addColumn<QString>("from"); // "bar", "Ctrl+P", "thumbnails" (their menu) or "page" (the page's menu)
    QTest::addColumn<QList<int>>("selected"); // thumbnails the user picked first
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("turned");        // clockwise quarter turns of the view
    QTest::addColumn<QString>("startsWith"); // the range button checked when the dialog comes up
    QTest::addColumn<QString>("choice");     // the range button the user checks ("": none, "cancel")
    QTest::addColumn<QList<int>>("printed");
    const QList<int> all{0, 1, 2, 3, 4, 5};
    QTest::newRow("bar: all pages") << u"bar"_s << QList<int>{} << 2 << 0 << u"printAll"_s << QString() << all;
    QTest::newRow("Ctrl+P") << u"Ctrl+P"_s << QList<int>{} << 4 << 0 << u"printAll"_s << u"printCurrentPage"_s
                            << QList<int>{4};
    QTest::newRow("bar: current page") << u"bar"_s << QList<int>{} << 3 << 0 << u"printAll"_s
                                       << u"printCurrentPage"_s << QList<int>{3};
    QTest::newRow("bar: pages 2 to 3") << u"bar"_s << QList<int>{} << 0 << 0 << u"printAll"_s << u"printRange"_s
                                       << QList<int>{1, 2};
    QTest::newRow("bar: thumbnails offered") << u"bar"_s << QList<int>{1, 4} << 4 << 0 << u"printAll"_s
                                             << u"printSelection"_s << QList<int>{1, 4};
    QTest::newRow("thumbnails' menu") << u"thumbnails"_s << QList<int>{0, 2} << 2 << 0 << u"printSelection"_s
                                      << QString() << QList<int>{0, 2};
    QTest::newRow("page menu: that page") << u"page"_s << QList<int>{} << 5 << 0 << u"printAll"_s
                                          << u"printCurrentPage"_s << QList<int>{5};
    QTest::newRow("turned view") << u"bar"_s << QList<int>{} << 1 << 1 << u"printAll"_s << u"printCurrentPage"_s
                                 << QList<int>{1};
    QTest::newRow("cancelled") << u"bar"_s << QList<int>{} << 0 << 0 << u"printAll"_s << u"cancel"_s
                               << QList<int>{};
}

// Printing as the user does it: the print dialog comes up with the range the command implies, the
// user may pick another, and the file that comes out holds those pages, in order, on the chosen
// paper, turned as shown and not blank.
void tst_PdfViewerCommands::printThroughDialog()
{
    QFETCH(QString, from);
    QFETCH(QList<int>, selected);
    QFETCH(int, current);
    QFETCH(int, turned);
    QFETCH(QString, startsWith);
    QFETCH(QString, choice);
    QFETCH(QList<int>, printed);
    loadShown(u"plain.pdf"_s);
    PdfPageView* view = m_viewer->pageView();
    if (!selected.isEmpty()) {
        // Ctrl+click on the thumbnails, as a user picks several.
        QTest::mouseClick(m_viewer->navigationPane()->pageButton(NavigationPane::Page::Thumbnails), Qt::LeftButton);
        ThumbnailsPage* thumbnails = m_viewer->navigationPane()->thumbnailsPage();
        QTRY_VERIFY(thumbnails->isVisible() && thumbnails->view()->model()->rowCount() == 6);
        QListView* list = thumbnails->view();
        for (int i = 0; i < selected.size(); ++i) {
            const QModelIndex index = list->model()->index(selected[i], 0);
            list->scrollTo(index);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, i ? Qt::ControlModifier : Qt::NoModifier,
                              list->visualRect(index).center());
        }
        QCOMPARE(thumbnails->selectedPages(), selected);
    }
    view->goToPage(current);
    QTRY_COMPARE(view->currentPage(), current);
    for (int i = 0; i < turned; ++i)
        QTest::mouseClick(buttonFor(*m_viewer, m_viewer->action(u"RotateClockwiseAction"_s)), Qt::LeftButton);

    static int run = 0;
    const QString out = path(u"printed-%1.pdf"_s.arg(++run));
    QPrinter* printer = m_viewer->printer();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(out);
    printer->setResolution(72);
    printer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10)));

    QString checkedAtStart;
    ModalAnswer<QPrintDialog> answer([&](QPrintDialog* dialog) {
        for (auto* radio : dialog->findChildren<QRadioButton*>()) {
            if (radio->objectName().startsWith(u"print"_s) && radio->isChecked())
                checkedAtStart = radio->objectName();
        }
        // Qt's own English texts here; a button not found leaves the dialog cancelled, and the
        // checks below fail.
        auto click = [dialog](const QString& text) {
            for (auto* b : dialog->findChildren<QPushButton*>()) {
                if (b->text() == text)
                    return QTest::mouseClick(b, Qt::LeftButton);
            }
            dialog->reject();
        };
        if (choice == u"cancel"_s) {
            click(u"Cancel"_s);
            return;
        }
        if (!choice.isEmpty()) {
            click(u"&Options >>"_s);
            auto* radio = dialog->findChild<QRadioButton*>(choice);
            if (!radio || !radio->isEnabled()) {
                dialog->reject();
                return;
            }
            radio->click();
            if (choice == u"printRange"_s) {
                dialog->findChild<QSpinBox*>(u"to"_s)->setValue(3);
                dialog->findChild<QSpinBox*>(u"from"_s)->setValue(2);
            }
        }
        if (dialog->isVisible())
            click(u"&Print"_s);
    });
    if (from == u"bar"_s) {
        QTest::mouseClick(buttonFor(*m_viewer, m_viewer->action(u"PrintAction"_s)), Qt::LeftButton);
    } else if (from == u"Ctrl+P"_s) {
        m_viewer->activateWindow();
        view->setFocus();
        QTest::keyClick(view, Qt::Key_P, Qt::ControlModifier);
    } else if (from == u"thumbnails"_s) {
        QMenu* menu = m_viewer->navigationPane()->thumbnailsPage()->contextMenu();
        QAction* print = menu->findChild<QAction*>(u"actPrintPages"_s);
        QVERIFY(print && print->isEnabled());
        print->trigger();
    } else {
        std::unique_ptr<QMenu> menu(m_viewer->createPageMenu(view->pageRect(current).center()));
        const QList<QAction*> actions = menu->actions();
        const auto print = std::find_if(actions.begin(), actions.end(),
                                        [](QAction* a) { return a->text() == u"Drucken..."_s; });
        QVERIFY(print != actions.end());
        // The page under the mouse counts as the current page, not the one the view marks.
        view->goToPage(0);
        QTRY_COMPARE(view->currentPage(), 0);
        (*print)->trigger();
    }
    QVERIFY(answer.seen());
    QCOMPARE(checkedAtStart, startsWith);
    if (printed.isEmpty()) {
        QVERIFY(!QFile::exists(out));
        return;
    }
    QPdfDocument output;
    QCOMPARE(output.load(out), QPdfDocument::Error::None);
    QCOMPARE(output.pageCount(), printed.size());
    for (int i = 0; i < printed.size(); ++i) {
        const PrintedPage sheet = inspectPage(output, i);
        // The chosen A4 paper, upright.
        QVERIFY2(qAbs(sheet.points.width() - 595.3) < 1 && qAbs(sheet.points.height() - 841.9) < 1,
                 qPrintable(QString::number(i)));
        QCOMPARE(sheet.colour, printed[i]);
        // The bar lies across the page, or stands along it on a page turned a quarter.
        if (turned % 2)
            QVERIFY(sheet.ink.height() > 3 * sheet.ink.width());
        else
            QVERIFY(sheet.ink.width() > 3 * sheet.ink.height());
    }
}

// A long print shows how far it got ("Seite 3 von 40 wird gedruckt..."); "Abbrechen" stops it
// before the rest of the pages are rendered.
void tst_PdfViewerCommands::printStopsWhenCancelled()
{
    QFile file(path(u"long.pdf"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(makePdf(40));
    file.close();
    loadShown(u"long.pdf"_s);
    const QString out = path(u"printed-long.pdf"_s);
    QPrinter* printer = m_viewer->printer();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(out);
    printer->setResolution(150);
    ModalAnswer<QPrintDialog> print([](QPrintDialog* dialog) { dialog->accept(); });
    QString shown;
    int stoppedAt = -1;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        auto* progress = m_viewer->findChild<QProgressDialog*>(u"PrintProgress"_s);
        if (!progress || progress->value() < 2 || stoppedAt >= 0)
            return;
        shown = progress->labelText();
        stoppedAt = progress->value();
        progress->findChild<QPushButton*>()->click();
    });
    watch.start(1);
    QStringList messages;
    setMessageDialogHook([&](const MessageDialogRequest& request) {
        messages << request.text;
        return IDOK;
    });
    QTest::mouseClick(buttonFor(*m_viewer, m_viewer->action(u"PrintAction"_s)), Qt::LeftButton);
    setMessageDialogHook([](const MessageDialogRequest&) { return IDOK; });
    watch.stop();
    QVERIFY(print.seen());
    QCOMPARE(messages, QStringList()); // the user stopped it: nothing to report
    QVERIFY(stoppedAt >= 2);
    QCOMPARE(shown, u"Seite %1 von 40 wird gedruckt..."_s.arg(stoppedAt + 1));
    QVERIFY(!m_viewer->findChild<QProgressDialog*>(u"PrintProgress"_s)); // gone with the print
    // What reached the printer before the stop, and nothing after it.
    QPdfDocument output;
    if (output.load(out) == QPdfDocument::Error::None)
        QVERIFY2(output.pageCount() <= stoppedAt + 1, qPrintable(QString::number(output.pageCount())));
}

// A print the printer refuses (here: a file in a folder that does not exist) is reported, not
// passed over in silence; a print the user cancels in the dialog is not.
void tst_PdfViewerCommands::printFailureIsReported()
{
    loadShown(u"plain.pdf"_s);
    QPrinter* printer = m_viewer->printer();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path(u"no such folder/printed.pdf"_s));
    printer->setResolution(72);
    QStringList messages;
    setMessageDialogHook([&](const MessageDialogRequest& request) {
        messages << request.text;
        return IDOK;
    });
    for (bool accept : {true, false}) {
        ModalAnswer<QPrintDialog> print([accept](QPrintDialog* dialog) { accept ? dialog->accept() : dialog->reject(); });
        QTest::mouseClick(buttonFor(*m_viewer, m_viewer->action(u"PrintAction"_s)), Qt::LeftButton);
        QVERIFY(print.seen());
    }
    setMessageDialogHook([](const MessageDialogRequest&) { return IDOK; });
    QCOMPARE(messages, QStringList{u"Das Dokument konnte nicht gedruckt werden."_s});
    QVERIFY(!QFile::exists(path(u"no such folder/printed.pdf"_s)));
}

// Printed to a file once, the next document's print proposes a file named after that document in
// the same folder, not the file of the one before.
void tst_PdfViewerCommands::printFileFollowsTheDocument()
{
    QDir(m_dir.path()).mkdir(u"out"_s);
    const QString first = path(u"out/first.pdf"_s);
    loadShown(u"plain.pdf"_s);
    QPrinter* printer = m_viewer->printer();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(first);
    printer->setResolution(72);
    QStringList proposed;
    auto answer = [&](QPrintDialog* dialog) {
        auto* file = dialog->findChild<QLineEdit*>(u"filename"_s);
        proposed << (file ? file->text() : QString());
        dialog->accept();
    };
    {
        ModalAnswer<QPrintDialog> print(answer);
        QTest::mouseClick(buttonFor(*m_viewer, m_viewer->action(u"PrintAction"_s)), Qt::LeftButton);
        QVERIFY(print.seen());
    }
    loadShown(u"labelled.pdf"_s);
    {
        ModalAnswer<QPrintDialog> print(answer);
        QTest::mouseClick(buttonFor(*m_viewer, m_viewer->action(u"PrintAction"_s)), Qt::LeftButton);
        QVERIFY(print.seen());
    }
    QCOMPARE(proposed, (QStringList{first, path(u"out/labelled.pdf"_s)}));
    QPdfDocument printed;
    QCOMPARE(printed.load(first), QPdfDocument::Error::None);
    QCOMPARE(printed.pageCount(), 6); // the first print's file is left as it was
    QCOMPARE(printed.load(path(u"out/labelled.pdf"_s)), QPdfDocument::Error::None);
    QCOMPARE(printed.pageCount(), 5);
}

void tst_PdfViewerCommands::printFileName_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain title") << u"Landeskalvung Bayern"_s << u"Landeskalvung Bayern"_s;
    QTest::newRow("umlauts and paragraph sign") << u"Bauordnung Thüringen § 6"_s << u"Bauordnung Thüringen § 6"_s;
    QTest::newRow("folders upwards") << u"../../etc/passwd"_s << u"_.._etc_passwd"_s;
    QTest::newRow("absolute path") << u"/a/x"_s << u"_a_x"_s;
    QTest::newRow("Windows path") << u"C:\\Windows\\x"_s << u"C__Windows_x"_s;
    QTest::newRow("refused characters") << u"a*b?c\"d<e>f|g"_s << u"a_b_c_d_e_f_g"_s;
    QTest::newRow("hidden file") << u".profile"_s << u"profile"_s;
    QTest::newRow("line breaks") << u"Teil 1\nTeil 2"_s << u"Teil 1 Teil 2"_s;
    QTest::newRow("very long title") << QString(300, u'ä') << QString(80, u'ä');
    QTest::newRow("no title") << QString() << u"by1"_s;
    QTest::newRow("only dots") << u".."_s << u"by1"_s;
}

// The file a print goes to is named after the document's title, which comes from the document
// and so can never lead the file into another folder.
void tst_PdfViewerCommands::printFileName()
{
    QFETCH(QString, title);
    QFETCH(QString, name);
    QCOMPARE(printFileBaseName(title, u"Gesetze/by1.pdf"_s), name);
}

QTEST_MAIN(tst_PdfViewerCommands)
#include "tst_PdfViewerCommands.moc"
