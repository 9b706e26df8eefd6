// Night reading: the colour transform of a rendered page, the pages and thumbnails of the viewer
// pane drawn with it, and the original pixels back once it is switched off.
#include "toolkit/pdfviewer/NavigationPane.h"
#include "toolkit/pdfviewer/PDFViewer.h"
#include "toolkit/pdfviewer/PdfNightReading.h"
#include "toolkit/pdfviewer/PdfPageView.h"
#include "toolkit/pdfviewer/ThumbnailsPage.h"
#include "toolkit/pdfviewer/engine/PdfEngine.h"
#include "tests/support/PdfFixture.h"
#include "tests/support/ViewerFixture.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QImage>
#include <QListView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// HSL lightness, 0 to 255.
int lightness(QColor c)
{
    return c.toHsl().lightness();
}

// The fixture's page, 300 by 300 points, white: a black bar (as thick as bold text) at the top, a
// red square in the middle and a dark blue square below it.
constexpr QSize kPageSize(300, 300);
const QRectF kBlackBar(20, 250, 260, 20);   // in points from the bottom left
const QRectF kRedSquare(100, 120, 100, 80);
const QRectF kBlueSquare(100, 20, 100, 60);

QByteArray fixturePdf()
{
    auto rect = [](const QRectF& r) {
        return QByteArray::number(r.x()) + ' ' + QByteArray::number(r.y()) + ' ' + QByteArray::number(r.width()) + ' '
               + QByteArray::number(r.height()) + " re f\n";
    };
    const QByteArray content = "0 0 0 rg " + rect(kBlackBar) + "1 0 0 rg " + rect(kRedSquare) + "0 0 0.5 rg "
                               + rect(kBlueSquare) + "BT /F1 14 Tf 20 226 Td (Nachtlesen) Tj ET\n";
    return pagesPdf({FixturePage{kPageSize, content}});
}

// The centre of a rectangle of the page (points from the bottom left) in an image of the page
// that fills imageRect.
QPoint centreIn(const QRectF& points, const QRect& imageRect)
{
    const qreal sx = imageRect.width() / qreal(kPageSize.width());
    const qreal sy = imageRect.height() / qreal(kPageSize.height());
    const QPointF centre = points.center();
    return QPoint(imageRect.left() + int(centre.x() * sx), imageRect.top() + int((kPageSize.height() - centre.y()) * sy));
}

QImage viewportImage(PdfPageView* view)
{
    return view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class tst_PdfNightReading : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void lightnessInvertedHueKept_data();
    void lightnessInvertedHueKept();
    void transparencyKept();
    void pagesDrawnDarkAndBack();
    void thumbnailsFollow();
    void commandSwitchesAndTells();

private:
    QTemporaryDir m_dir;
    QString m_path;
};

void tst_PdfNightReading::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_path = writeFixture(m_dir, u"nacht.pdf"_s, fixturePdf());
    QVERIFY(!m_path.isEmpty());
}

void tst_PdfNightReading::lightnessInvertedHueKept_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::newRow("black text") << QColor(0, 0, 0);
    QTest::newRow("white paper") << QColor(255, 255, 255);
    QTest::newRow("grey") << QColor(90, 90, 90);
    QTest::newRow("pure red") << QColor(255, 0, 0);
    QTest::newRow("dark red") << QColor(128, 0, 0);
    QTest::newRow("light green") << QColor(180, 240, 180);
    QTest::newRow("dark blue") << QColor(0, 0, 128);
    QTest::newRow("orange") << QColor(240, 140, 20);
    QTest::newRow("pale violet") << QColor(220, 200, 235);
}

void tst_PdfNightReading::lightnessInvertedHueKept()
{
    QFETCH(QColor, colour);
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(colour);
    const QImage night = nightReadingImage(image);
    QCOMPARE(night.size(), image.size());
    const QColor shown = night.pixelColor(1, 1);
    const QColor hsl = colour.toHsl();
    const QColor shownHsl = shown.toHsl();
    QVERIFY2(qAbs(shownHsl.lightness() - (255 - hsl.lightness())) <= 1,
             qPrintable(u"%1 became %2"_s.arg(colour.name(), shown.name())));
    if (hsl.hslSaturation() > 0 && hsl.lightness() > 0 && hsl.lightness() < 255) {
        QCOMPARE(shownHsl.hslHue(), hsl.hslHue());
        QVERIFY(qAbs(shownHsl.hslSaturation() - hsl.hslSaturation()) <= 2);
    } else {
        QCOMPARE(shownHsl.hslSaturation(), 0);
    }
    // Twice is the page as it was.
    QCOMPARE(nightReadingImage(night).pixelColor(1, 1), colour);
}

void tst_PdfNightReading::transparencyKept()
{
    QImage image(2, 2, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    image.setPixelColor(0, 0, QColor(0, 0, 0, 128));
    image.setPixelColor(1, 0, QColor(255, 0, 0, 255));
    const QImage night = nightReadingImage(image).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(night.pixelColor(1, 1).alpha(), 0);
    const QColor halfBlack = night.pixelColor(0, 0);
    QCOMPARE(halfBlack.alpha(), 128);
    QVERIFY(lightness(halfBlack) > 250);
    QCOMPARE(night.pixelColor(1, 0), QColor(255, 0, 0));
}

void tst_PdfNightReading::pagesDrawnDarkAndBack()
{
    TdxPDFViewer viewer;
    QVERIFY(showAndLoad(viewer, m_path, QSize(700, 900), ViewerPanes::PagesOnly));
    PdfPageView* view = viewer.pageView();
    QTRY_VERIFY(!view->visiblePages().isEmpty());
    const QRect page = view->pageRect(0);
    const QImage before = viewportImage(view);
    const QPoint bar = centreIn(kBlackBar, page);
    const QPoint red = centreIn(kRedSquare, page);
    const QPoint blue = centreIn(kBlueSquare, page);
    const QPoint paper = centreIn(QRectF(20, 90, 40, 10), page);
    QCOMPARE(before.pixelColor(bar), QColor(0, 0, 0));
    QCOMPARE(before.pixelColor(paper), QColor(255, 255, 255));
    QCOMPARE(before.pixelColor(red).toHsl().hslHue(), 0);

    viewer.SetNightReading(true);
    QVERIFY(viewer.NightReading());
    const QImage night = viewportImage(view);
    // Black text light on a dark page; the red stays red, the dark blue turns a light blue.
    QVERIFY(lightness(night.pixelColor(bar)) > 240);
    QVERIFY(lightness(night.pixelColor(paper)) < 15);
    const QColor redShown = night.pixelColor(red).toHsl();
    QCOMPARE(redShown.hslHue(), 0);
    QVERIFY(redShown.hslSaturation() > 240);
    const QColor blueShown = night.pixelColor(blue).toHsl();
    QCOMPARE(blueShown.hslHue(), before.pixelColor(blue).toHsl().hslHue());
    QVERIFY(lightness(blueShown) > 180);
    // Around the pages nothing changes: only the pages are read at night.
    QCOMPARE(night.pixelColor(2, 2), before.pixelColor(2, 2));

    // Drawn from the image the engine rendered, not rendered again.
    QSignalSpy rendered(viewer.engine(), &PdfEngine::pageRendered);
    viewer.SetNightReading(false);
    QCOMPARE(viewportImage(view), before);
    viewer.SetNightReading(true);
    QCOMPARE(viewportImage(view), night);
    // A render the switch had asked for would arrive through the event loop.
    QCOMPARE(viewer.engine()->pendingRenderCount(), 0);
    QTest::qWait(50);
    QCOMPARE(rendered.count(), 0);
}

void tst_PdfNightReading::thumbnailsFollow()
{
    TdxPDFViewer viewer;
    QVERIFY(showAndLoad(viewer, m_path, QSize(900, 700)));
    NavigationPane* pane = viewer.navigationPane();
    QTRY_VERIFY(pane->showsEngineDocument());
    pane->setActivePage(NavigationPane::Page::Thumbnails);
    ThumbnailsPage* thumbnails = pane->thumbnailsPage();
    QAbstractItemModel* model = thumbnails->view()->model();
    auto thumbnail = [&] { return model->index(0, 0).data(Qt::DecorationRole).value<QPixmap>().toImage(); };
    QTRY_VERIFY(!thumbnail().isNull());
    const QImage before = thumbnail();
    const QPoint bar = centreIn(kBlackBar, before.rect());
    const QPoint red = centreIn(kRedSquare, before.rect());
    QVERIFY(lightness(before.pixelColor(bar)) < 40);

    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    viewer.SetNightReading(true);
    QVERIFY(thumbnails->nightReading());
    QVERIFY(!changed.isEmpty()); // the list repaints its thumbnails
    const QImage night = thumbnail();
    QVERIFY(lightness(night.pixelColor(bar)) > 215);
    QVERIFY(lightness(night.pixelColor(before.rect().topLeft() + QPoint(2, 2))) < 15);
    QCOMPARE(night.pixelColor(red).toHsl().hslHue(), 0);

    viewer.SetNightReading(false);
    QCOMPARE(thumbnail(), before);
}

void tst_PdfNightReading::commandSwitchesAndTells()
{
    TdxPDFViewer viewer;
    QAction* command = viewer.action(u"NightReadingAction"_s);
    QVERIFY(command);
    QVERIFY(command->isCheckable());
    QVERIFY(viewer.commandBar()->actions().contains(command));
    // It works without a document too: the choice holds for the next one.
    QVERIFY(command->isEnabled());
    QSignalSpy told(&viewer, &TdxPDFViewer::nightReadingChanged);
    command->trigger();
    QVERIFY(viewer.NightReading());
    QVERIFY(viewer.pageView()->nightReading());
    QVERIFY(viewer.navigationPane()->thumbnailsPage()->nightReading());
    QCOMPARE(told.count(), 1);
    QCOMPARE(told.at(0).at(0).toBool(), true);
    viewer.SetNightReading(false);
    QVERIFY(!command->isChecked());
    QVERIFY(!viewer.pageView()->nightReading());
    QCOMPARE(told.count(), 2);
    viewer.SetNightReading(false);
    QCOMPARE(told.count(), 2);
}

QTEST_MAIN(tst_PdfNightReading)
#include "tst_PdfNightReading.moc"
