// Documents that are broken or extreme: each either opens and shows its first page, or fails
// with the viewer's message; none crashes, hangs or makes the pane render unbounded images.
#include "toolkit/pdfviewer/PDFViewer.h"
#include "toolkit/pdfviewer/PdfEngine.h"
#include "toolkit/pdfviewer/PdfPageView.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <stdexcept>

#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {

// A small PDF: one page per size (in points), each with a black bar and a line of text.
QByteArray makePdf(const QList<QSize>& pages, const QByteArray& extraTrailer = {}, const QByteArray& extraObject = {})
{
    QByteArray out = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    auto object = [&](const QByteArray& body) {
        offsets.append(out.size());
        out += QByteArray::number(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    };
    const int firstPage = 4;
    QByteArray kids;
    for (int i = 0; i < pages.size(); ++i)
        kids += QByteArray::number(firstPage + 2 * i) + " 0 R ";
    object("<< /Type /Catalog /Pages 2 0 R >>");
    object("<< /Type /Pages /Count " + QByteArray::number(pages.size()) + " /Kids [" + kids + "] >>");
    object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    for (int i = 0; i < pages.size(); ++i) {
        const QSize size = pages[i];
        object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + QByteArray::number(size.width()) + ' '
               + QByteArray::number(size.height()) + "] /Resources << /Font << /F1 3 0 R >> >> /Contents "
               + QByteArray::number(firstPage + 2 * i + 1) + " 0 R >>");
        const QByteArray content = "0 0 0 rg 0 0 " + QByteArray::number(size.width()) + ' '
                                   + QByteArray::number(size.height()) + " re f\nBT /F1 8 Tf 1 1 Td (S) Tj ET\n";
        object("<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "endstream");
    }
    if (!extraObject.isEmpty())
        object(extraObject);
    const qsizetype xref = out.size();
    out += "xref\n0 " + QByteArray::number(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype offset : offsets)
        out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size " + QByteArray::number(offsets.size() + 1) + " /Root 1 0 R " + extraTrailer
           + " >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

// Protected with the standard security handler; no empty user password opens it.
QByteArray makeProtectedPdf()
{
    const QByteArray o = QByteArray(32, '\x5A').toHex();
    const QByteArray u = QByteArray(32, '\x3C').toHex();
    return makePdf({QSize(200, 200)},
                   "/Encrypt 6 0 R /ID [<0123456789ABCDEF0123456789ABCDEF> <0123456789ABCDEF0123456789ABCDEF>]",
                   "<< /Filter /Standard /V 1 /R 2 /O <" + o + "> /U <" + u + "> /P -4 >>");
}

// Every offset in the cross-reference table points into nowhere, and startxref past the end.
QByteArray brokenXref()
{
    QByteArray pdf = makePdf({QSize(300, 400), QSize(300, 400)});
    const qsizetype xref = pdf.indexOf("xref\n");
    QByteArray table = pdf.mid(xref);
    for (qsizetype at = table.indexOf(" 00000 n "); at >= 0; at = table.indexOf(" 00000 n ", at + 1))
        table.replace(at - 10, 10, "0099999999");
    table.replace(table.lastIndexOf("startxref\n") + 10, QByteArray::number(xref).size(), "9999999");
    return pdf.left(xref) + table;
}

QByteArray randomBytes()
{
    QRandomGenerator generator(20240613);
    QByteArray bytes(64 * 1024, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

constexpr auto kNotPdf = "The document format is not recognized as valid PDF.";
constexpr auto kWrongPassword = "The password you supplied is not correct.";

} // namespace

class tst_PdfViewerCorpus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loadsOrFails_data();
    void loadsOrFails();
    void hugePageStaysBoundedWhenZoomed();

private:
    QTemporaryDir m_dir;
};

void tst_PdfViewerCorpus::loadsOrFails_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("pages");   // 0: the load fails
    QTest::addColumn<QString>("error"); // the viewer's message when it fails

    const QByteArray good = makePdf({QSize(300, 400), QSize(300, 400), QSize(300, 400)});
    QList<QSize> tiny(3000, QSize(12, 12));
    QTest::newRow("empty file") << QByteArray() << 0 << QString::fromLatin1(kNotPdf);
    QTest::newRow("only the header") << QByteArray("%PDF-1.4\n") << 0 << QString::fromLatin1(kNotPdf);
    QTest::newRow("random bytes") << randomBytes() << 0 << QString::fromLatin1(kNotPdf);
    QTest::newRow("truncated in the middle") << good.left(good.size() / 2) << 0 << QString::fromLatin1(kNotPdf);
    QTest::newRow("cut before the trailer") << good.left(good.indexOf("xref\n")) << 0 << QString::fromLatin1(kNotPdf);
    QTest::newRow("broken cross-reference table") << brokenXref() << 2 << QString();
    QTest::newRow("protected") << makeProtectedPdf() << 0 << QString::fromLatin1(kWrongPassword);
    QTest::newRow("huge page") << makePdf({QSize(14400, 14400)}) << 1 << QString();
    QTest::newRow("thousands of tiny pages") << makePdf(tiny) << 3000 << QString();
}

void tst_PdfViewerCorpus::loadsOrFails()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, pages);
    QFETCH(QString, error);
    const QString path = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()) + u".pdf"_s);
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    TdxPDFViewer viewer;
    viewer.SetPasswordPrompt(false);
    viewer.resize(800, 600);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    QSignalSpy painted(&viewer, &TdxPDFViewer::firstPagePainted);
    QString message;
    try {
        viewer.LoadFromFile(path);
    } catch (const std::runtime_error& e) {
        message = QString::fromUtf8(e.what());
    }
    QCOMPARE(message, error);
    QCOMPARE(viewer.IsDocumentLoaded(), pages > 0);
    QCOMPARE(viewer.PageCount(), pages);
    if (pages == 0) {
        // The pane stays usable: it paints its empty state without a document.
        viewer.repaint();
        return;
    }
    QVERIFY(painted.count() > 0 || painted.wait(20000));
    // The first page really is on screen: its black fill, not the empty pane's background.
    const QImage shot = viewer.pageView()->viewport()->grab().toImage();
    const QRect first = viewer.pageView()->pageRect(0).intersected(viewer.pageView()->viewport()->rect());
    QVERIFY(!first.isEmpty());
    QCOMPARE(QColor(shot.pixel(first.center() * shot.devicePixelRatio())).lightness() < 60, true);
}

// Zoomed all the way in, a page of 200 by 200 inches would be an image of tens of gigabytes:
// the pane renders no more than a bounded image of it and still shows what is in view.
void tst_PdfViewerCorpus::hugePageStaysBoundedWhenZoomed()
{
    const QString path = m_dir.filePath(u"huge.pdf"_s);
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(makePdf({QSize(14400, 14400)}));
    }
    TdxPDFViewer viewer;
    viewer.resize(800, 600);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    QSignalSpy painted(&viewer, &TdxPDFViewer::firstPagePainted);
    viewer.LoadFromFile(path);
    QVERIFY(painted.wait(20000));
    PdfPageView* view = viewer.pageView();
    PdfEngine* engine = viewer.engine();
    // At 100 % the whole page would be an image of well over a gigabyte, one that can still be
    // allocated: the process's peak memory shows whether it was.
    auto peakKiB = [] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return qint64(usage.ru_maxrss);
    };
    const qint64 before = peakKiB();
    for (int percent : {100, PdfPageView::kZoomLevels[std::size(PdfPageView::kZoomLevels) - 1]}) {
        view->setZoomFactor(percent / 100.0);
        QTRY_COMPARE_WITH_TIMEOUT(engine->pendingRenderCount(), 0, 30000);
        QTest::qWait(50);
        QTRY_COMPARE_WITH_TIMEOUT(engine->pendingRenderCount(), 0, 30000);
    }
    QVERIFY2(peakKiB() - before < 512 * 1024, qPrintable(QString::number((peakKiB() - before) / 1024) + u" MiB more"_s));
    const qint64 limit = PdfPageView::kMaxWholePagePixels;
    const QRect rect = view->pageRect(0);
    QVERIFY(qint64(rect.width()) * rect.height() > 4 * limit); // the fixture is big enough to matter
    const QPixmap latest = engine->latestPixmap(0);
    QVERIFY(qint64(latest.width()) * latest.height() <= limit);
    QRect clip;
    const QPixmap part = engine->partPixmap(0, QSize(qRound(rect.width() * view->viewport()->devicePixelRatioF()),
                                                     qRound(rect.height() * view->viewport()->devicePixelRatioF())),
                                            &clip);
    QVERIFY(!part.isNull());
    QVERIFY(qint64(part.width()) * part.height() <= limit);
    // What is in view is the page's black fill, sharp, not the pane's background.
    const QImage shot = view->viewport()->grab().toImage();
    QVERIFY(QColor(shot.pixel(shot.width() / 2, shot.height() / 2)).lightness() < 60);
}

QTEST_MAIN(tst_PdfViewerCorpus)
#include "tst_PdfViewerCorpus.moc"
