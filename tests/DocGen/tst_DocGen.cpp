// The demo state documents as the build writes them beside the program.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPdfBookmarkModel>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

const QStringList kFiles = {u"bw1"_s, u"by1"_s, u"bln1"_s, u"bbg1"_s, u"brem1"_s, u"hh1"_s, u"hs1"_s, u"mv1"_s,
                            u"ns1"_s, u"nw1"_s, u"rp1"_s, u"saa1"_s, u"sa1"_s, u"lsa1"_s, u"sh1"_s, u"th1"_s};
const QStringList kStates = {u"Baden-Württemberg"_s, u"Bayern"_s, u"Berlin"_s, u"Brandenburg"_s, u"Bremen"_s,
                             u"Hamburg"_s, u"Hessen"_s, u"Mecklenburg-Vorpommern"_s, u"Niedersachsen"_s,
                             u"Nordrhein-Westfalen"_s, u"Rheinland-Pfalz"_s, u"Saarland"_s, u"Sachsen"_s,
                             u"Sachsen-Anhalt"_s, u"Schleswig-Holstein"_s, u"Thüringen"_s};

QString documentPath(const QString& file) { return QStringLiteral(VEXLO_BIN_DIR "/Gesetze/") + file + u".pdf"_s; }

// Deepest level below the index, counting the index's own children as level 0.
int depthBelow(const QAbstractItemModel& model, const QModelIndex& parent)
{
    int deepest = -1;
    for (int row = 0; row < model.rowCount(parent); ++row)
        deepest = std::max(deepest, 1 + depthBelow(model, model.index(row, 0, parent)));
    return deepest;
}

} // namespace

class TestDocGen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void document_data();
    void document();
    void pageCountsDiffer();
    void sameBytesOnEveryRun();
};

void TestDocGen::document_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("state");
    for (int i = 0; i < kFiles.size(); ++i)
        QTest::newRow(qPrintable(kFiles[i])) << kFiles[i] << kStates[i];
}

void TestDocGen::document()
{
    QFETCH(QString, file);
    QFETCH(QString, state);
    QPdfDocument doc;
    QCOMPARE(doc.load(documentPath(file)), QPdfDocument::Error::None);
    QVERIFY2(doc.pageCount() >= 150 && doc.pageCount() <= 400, qPrintable(QString::number(doc.pageCount())));

    // Text extraction gives the words back, umlauts and "§" included.
    const QString first = doc.getAllText(0).text();
    QVERIFY2(first.contains(u"Landeskalvung "_s + state), qPrintable(first.left(200)));
    const QString second = doc.getAllText(1).text();
    QVERIFY(second.contains(u'§'));
    QVERIFY(second.contains(QRegularExpression(u"[äöüÄÖÜß]"_s)));
    const QString last = doc.getAllText(doc.pageCount() - 1).text();
    QVERIFY2(last.contains(u"Seite %1 von %1"_s.arg(doc.pageCount())), qPrintable(last.right(200)));

    // Part, section, paragraph: three levels, and a paragraph's bookmark leads to its heading.
    QPdfBookmarkModel bookmarks;
    bookmarks.setDocument(&doc);
    QCOMPARE(depthBelow(bookmarks, {}), 2);
    const QModelIndex part = bookmarks.index(0, 0);
    const QModelIndex paragraph = bookmarks.index(0, 0, bookmarks.index(0, 0, part));
    QVERIFY(paragraph.isValid());
    QCOMPARE(part.data(int(QPdfBookmarkModel::Role::Level)).toInt(), 0);
    QCOMPARE(paragraph.data(int(QPdfBookmarkModel::Role::Level)).toInt(), 2);
    const QString title = paragraph.data(int(QPdfBookmarkModel::Role::Title)).toString();
    QVERIFY2(title.startsWith(u"§ 1 "_s), qPrintable(title));
    const int page = paragraph.data(int(QPdfBookmarkModel::Role::Page)).toInt();
    QVERIFY(doc.getAllText(page).text().contains(title));

    // The text is drawn: the page is not blank.
    const QImage image = doc.render(1, QSize(298, 421));
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    QVERIFY2(dark > 500, qPrintable(QString::number(dark)));
}

void TestDocGen::pageCountsDiffer()
{
    QSet<int> counts;
    for (const QString& file : kFiles) {
        QPdfDocument doc;
        QCOMPARE(doc.load(documentPath(file)), QPdfDocument::Error::None);
        counts.insert(doc.pageCount());
    }
    QCOMPARE(counts.size(), kFiles.size());
}

void TestDocGen::sameBytesOnEveryRun()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QCOMPARE(QProcess::execute(QStringLiteral(VEXLO_DOCGEN), {dir.path()}), 0);
    for (const QString& file : kFiles) {
        QFile built(documentPath(file));
        QFile fresh(dir.filePath(file + u".pdf"_s));
        QVERIFY(built.open(QIODevice::ReadOnly));
        QVERIFY(fresh.open(QIODevice::ReadOnly));
        QVERIFY2(built.readAll() == fresh.readAll(), qPrintable(file));
    }
}

QTEST_GUILESS_MAIN(TestDocGen)
#include "tst_DocGen.moc"
