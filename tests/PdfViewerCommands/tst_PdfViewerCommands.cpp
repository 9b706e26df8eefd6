// The viewer pane's command bar driven as a user drives it: buttons, keys, the page field and
// the zoom list, on documents the test writes itself, with the German texts.
#include "l10n/cxConstantsGerman.h"
#include "toolkit/MessageDialog.h"
#include "toolkit/pdfviewer/NavigationPane.h"
#include "toolkit/pdfviewer/PDFViewer.h"
#include "toolkit/pdfviewer/PdfEngine.h"
#include "toolkit/pdfviewer/PdfFindPanel.h"
#include "toolkit/pdfviewer/PdfPageView.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Pages of 300 by 400 points with a black bar each; extraCatalog goes into the catalog.
QByteArray makePdf(int pageCount, const QByteArray& extraCatalog = {})
{
    QByteArray out = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    auto object = [&](const QByteArray& body) {
        offsets.append(out.size());
        out += QByteArray::number(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    };
    QByteArray kids;
    for (int i = 0; i < pageCount; ++i)
        kids += QByteArray::number(3 + 2 * i) + " 0 R ";
    object("<< /Type /Catalog /Pages 2 0 R " + extraCatalog + " >>");
    object("<< /Type /Pages /Count " + QByteArray::number(pageCount) + " /Kids [" + kids + "] >>");
    for (int i = 0; i < pageCount; ++i) {
        object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] /Contents " + QByteArray::number(4 + 2 * i)
               + " 0 R >>");
        const QByteArray content = "0 0 0 rg 20 180 260 40 re f\n";
        object("<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "endstream");
    }
    const qsizetype xref = out.size();
    out += "xref\n0 " + QByteArray::number(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype offset : offsets)
        out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size " + QByteArray::number(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
           + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

QToolButton* buttonFor(TdxPDFViewer& viewer, QAction* action)
{
    for (auto* button : viewer.commandBar()->findChildren<QToolButton*>()) {
        if (button->defaultAction() == action)
            return button;
    }
    return nullptr;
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
    void commands_data();
    void commands();
    void keys_data();
    void keys();
    void closeAndNavigation();
    void handToolDragScrolls();
    void pageField_data();
    void pageField();
    void zoomList_data();
    void zoomList();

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
    m_viewer->resize(1000, 500);
    m_viewer->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_viewer.get()));
}

void tst_PdfViewerCommands::cleanup() { m_viewer.reset(); }

void tst_PdfViewerCommands::loadShown(const QString& file)
{
    QSignalSpy painted(m_viewer.get(), &TdxPDFViewer::firstPagePainted);
    m_viewer->LoadFromFile(path(file));
    QVERIFY(painted.wait(10000));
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
    QTest::newRow("page level") << u"ZoomToPageLevelAction"_s << u"Zoomen auf Seitenbreite"_s
                                << u"Zoomen auf Seitenbreite"_s;
    QTest::newRow("fit width") << u"ZoomFitWidthAction"_s << u"Zoomen für ganze Seite"_s << u"Zoomen für ganze Seite"_s;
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

// Close empties the pane and leaves the page commands off; Navigation hides and shows the
// navigation pane; Find (Ctrl+F) opens the find panel with the focus in its field.
void tst_PdfViewerCommands::closeAndNavigation()
{
    loadShown(u"plain.pdf"_s);
    QTest::mouseClick(buttonFor(*m_viewer, m_viewer->action(u"CloseDocumentAction"_s)), Qt::LeftButton);
    QVERIFY(!m_viewer->IsDocumentLoaded());
    QVERIFY(!m_viewer->action(u"GoToNextPageAction"_s)->isEnabled());
    QVERIFY(!m_viewer->action(u"PrintAction"_s)->isEnabled());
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

void tst_PdfViewerCommands::zoomList_data()
{
    QTest::addColumn<QString>("typed"); // empty: choose the list's entry "200 %"
    QTest::addColumn<int>("percent");
    QTest::newRow("chosen from the list") << QString() << 200;
    QTest::newRow("typed with percent") << u"150 %"_s << 150;
    QTest::newRow("typed bare") << u"80"_s << 80;
    QTest::newRow("typed above the highest") << u"5000"_s << 750;
}

void tst_PdfViewerCommands::zoomList()
{
    QFETCH(QString, typed);
    QFETCH(int, percent);
    loadShown(u"plain.pdf"_s);
    auto* list = m_viewer->commandBar()->findChild<QComboBox*>(u"ZoomList"_s);
    QVERIFY(list);
    QCOMPARE(list->toolTip(), u"Zoom"_s);
    if (typed.isEmpty()) {
        const int index = list->findData(200);
        QVERIFY(index >= 0);
        QCOMPARE(list->itemText(index), u"200 %"_s);
        list->setCurrentIndex(index);
        Q_EMIT list->activated(index);
    } else {
        m_viewer->activateWindow();
        list->lineEdit()->setFocus();
        list->lineEdit()->selectAll();
        QTest::keyClicks(list->lineEdit(), typed);
        QTest::keyClick(list->lineEdit(), Qt::Key_Return);
    }
    QCOMPARE(qRound(m_viewer->pageView()->zoomFactor() * 100), percent);
    QCOMPARE(list->currentText(), QString::number(percent) + u" %"_s);
    // Zoom in through the bar: the list follows.
    QTest::mouseClick(buttonFor(*m_viewer, m_viewer->action(u"ZoomInAction"_s)), Qt::LeftButton);
    QVERIFY(m_viewer->pageView()->zoomFactor() * 100 > percent || percent == 750);
    QCOMPARE(list->currentText(), QString::number(qRound(m_viewer->pageView()->zoomFactor() * 100)) + u" %"_s);
}

QTEST_MAIN(tst_PdfViewerCommands)
#include "tst_PdfViewerCommands.moc"
