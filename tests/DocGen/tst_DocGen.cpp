// The demo state documents as the build writes them beside the program.
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QPdfBookmarkModel>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <functional>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFAnnotationObjectHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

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

// The sign a state's sections are numbered with: Bavaria numbers articles.
QString signOf(const QString& file) { return file == u"by1"_s ? u"Art."_s : u"§"_s; }

struct OutlineEntry
{
    QString title;
    int level = 0;
    int page = 0;
    qreal top = 0; // from the page's top, in points
};

// The whole outline in reading order.
QList<OutlineEntry> outlineOf(QPdfDocument& doc)
{
    QPdfBookmarkModel model;
    model.setDocument(&doc);
    QList<OutlineEntry> entries;
    std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
        for (int row = 0; row < model.rowCount(parent); ++row) {
            const QModelIndex index = model.index(row, 0, parent);
            entries.append({index.data(int(QPdfBookmarkModel::Role::Title)).toString(),
                            index.data(int(QPdfBookmarkModel::Role::Level)).toInt(),
                            index.data(int(QPdfBookmarkModel::Role::Page)).toInt(),
                            index.data(int(QPdfBookmarkModel::Role::Location)).toPointF().y()});
            walk(index);
        }
    };
    walk({});
    return entries;
}

// A link annotation as the file holds it, read with qpdf (Qt 6.4 offers no public way).
struct FileLink
{
    enum Kind { Destination, GoTo, Uri, Other };
    int page = 0;
    Kind kind = Other;
    QRectF rect;         // in points from the page's top
    int targetPage = -1; // of a destination
    qreal targetTop = 0; // from the target page's top
    QString uri;
};

QList<FileLink> linksOf(const QString& path, qreal pageHeight)
{
    QPDF pdf;
    pdf.processFile(QFile::encodeName(path).constData());
    std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
    QList<FileLink> links;
    for (std::size_t page = 0; page < pages.size(); ++page) {
        for (QPDFAnnotationObjectHelper& annotation : pages[page].getAnnotations("/Link")) {
            FileLink link;
            link.page = int(page);
            const QPDFObjectHandle::Rectangle r = annotation.getRect();
            link.rect = QRectF(QPointF(r.llx, pageHeight - r.ury), QPointF(r.urx, pageHeight - r.lly));
            QPDFObjectHandle object = annotation.getObjectHandle();
            QPDFObjectHandle destination = object.getKey("/Dest");
            QPDFObjectHandle action = object.getKey("/A");
            if (destination.isArray()) {
                link.kind = FileLink::Destination;
            } else if (action.isDictionary() && action.getKey("/S").isNameAndEquals("/GoTo")) {
                link.kind = FileLink::GoTo;
                destination = action.getKey("/D");
            } else if (action.isDictionary() && action.getKey("/S").isNameAndEquals("/URI")) {
                link.kind = FileLink::Uri;
                link.uri = QString::fromStdString(action.getKey("/URI").getStringValue());
            }
            if (destination.isArray() && destination.getArrayNItems() == 5) {
                QPDFObjectHandle target = destination.getArrayItem(0);
                link.targetPage = pdf.findPage(target);
                link.targetTop = pageHeight - destination.getArrayItem(3).getNumericValue();
            }
            links.append(link);
        }
    }
    return links;
}

// The text under a link's area on its page. A selection from a point at the edge of a glyph's ink
// may take in the blank before it.
QString textUnder(QPdfDocument& doc, const FileLink& link)
{
    const qreal middle = link.rect.center().y();
    return doc.getSelection(link.page, QPointF(link.rect.left() + 0.5, middle), QPointF(link.rect.right() - 0.5, middle))
        .text()
        .trimmed();
}

// The text of a section from its heading to the next entry's heading.
QString sectionText(QPdfDocument& doc, const QList<OutlineEntry>& entries, qsizetype index)
{
    const OutlineEntry& entry = entries.at(index);
    const OutlineEntry* next = index + 1 < entries.size() ? &entries.at(index + 1) : nullptr;
    QString text;
    for (int page = entry.page; page <= (next ? next->page : doc.pageCount() - 1); ++page)
        text += doc.getAllText(page).text() + u'\n';
    const qsizetype start = text.indexOf(entry.title);
    if (start < 0)
        return {};
    text = text.mid(start);
    return next ? text.left(text.indexOf(next->title, entry.title.size())) : text;
}

// The first page numbered 1: the front matter before it is numbered i, ii, iii.
int firstBodyPage(QPdfDocument& doc)
{
    for (int page = 0; page < doc.pageCount(); ++page)
        if (doc.pageLabel(page) == u"1"_s)
            return page;
    return -1;
}

} // namespace

class TestDocGen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void document_data();
    void document();
    void pageLabels_data() { document_data(); }
    void pageLabels();
    void sectionsNumbered_data() { document_data(); }
    void sectionsNumbered();
    void links_data() { document_data(); }
    void links();
    void pageCountsDiffer();
    void sameBytesOnEveryRun();
};

void TestDocGen::document_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("sign");
    for (int i = 0; i < kFiles.size(); ++i)
        QTest::newRow(qPrintable(kFiles[i])) << kFiles[i] << kStates[i] << signOf(kFiles[i]);
}

void TestDocGen::document()
{
    QFETCH(QString, file);
    QFETCH(QString, state);
    QFETCH(QString, sign);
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
    QVERIFY2(title.startsWith(sign + u" 1 "_s), qPrintable(title));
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

// Title, imprint and contents are numbered i, ii, iii …, the body from 1; the number printed in the
// page's top corner is its label, and the title page prints none.
void TestDocGen::pageLabels()
{
    QFETCH(QString, file);
    QPdfDocument doc;
    QCOMPARE(doc.load(documentPath(file)), QPdfDocument::Error::None);
    const int body = firstBodyPage(doc);
    QVERIFY2(body >= 3, qPrintable(QString::number(body)));
    // Lower-case roman numbers below 40: tens, then the units.
    const QStringList units = {QString(), u"i"_s, u"ii"_s, u"iii"_s, u"iv"_s, u"v"_s, u"vi"_s, u"vii"_s, u"viii"_s, u"ix"_s};
    QVERIFY2(body < 40, qPrintable(QString::number(body)));
    for (int page = 0; page < body; ++page)
        QCOMPARE(doc.pageLabel(page), QString(u'x').repeated((page + 1) / 10) + units.at((page + 1) % 10));
    for (int page = body; page < doc.pageCount(); ++page)
        QCOMPARE(doc.pageLabel(page), QString::number(page - body + 1));

    auto lastLine = [&](int page) { return doc.getAllText(page).text().trimmed().split(u'\n').last().trimmed(); };
    QVERIFY(lastLine(0).startsWith(u"Landeskalvung"_s)); // the footer
    for (int page : {1, body - 1, body, body + 1, doc.pageCount() - 1})
        QCOMPARE(lastLine(page), doc.pageLabel(page));
}

// Sections are numbered "§ 1", "§ 2" … (in Bavaria "Art. 1" …) without a gap, § 6 is the distance
// areas' section, and a section of several paragraphs numbers them "(1)", "(2)" … at their lines' start.
void TestDocGen::sectionsNumbered()
{
    QFETCH(QString, file);
    QFETCH(QString, sign);
    QPdfDocument doc;
    QCOMPARE(doc.load(documentPath(file)), QPdfDocument::Error::None);
    const QList<OutlineEntry> entries = outlineOf(doc);
    const QRegularExpression sectionTitle(u"^(\\S+) (\\d+) \\S"_s);
    int number = 0;
    qsizetype sixth = -1;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries.at(i).level != 2)
            continue;
        const QRegularExpressionMatch match = sectionTitle.match(entries.at(i).title);
        QVERIFY2(match.hasMatch() && match.captured(1) == sign, qPrintable(entries.at(i).title));
        QCOMPARE(match.captured(2).toInt(), ++number);
        if (number == 6)
            sixth = i;
    }
    QVERIFY2(number > 85, qPrintable(QString::number(number)));
    QCOMPARE(entries.at(sixth).title, sign + u" 6 Abstandsflächen, Abstände"_s);

    const QString text = sectionText(doc, entries, sixth);
    qsizetype at = 0;
    for (const QString& paragraph : {u"\n(1) "_s, u"\n(2) "_s, u"\n(3) "_s}) {
        const qsizetype next = text.indexOf(paragraph, at);
        QVERIFY2(next > at, qPrintable(paragraph + u" in "_s + text.left(300)));
        at = next;
    }
}

// Every contents line links to its entry's heading; a cross-reference links to the heading of the
// section it names, which has the paragraph it cites; the imprint has one web link.
void TestDocGen::links()
{
    QFETCH(QString, file);
    QFETCH(QString, sign);
    const QString path = documentPath(file);
    QPdfDocument doc;
    QCOMPARE(doc.load(path), QPdfDocument::Error::None);
    const qreal pageHeight = doc.pagePointSize(0).height();
    const int body = firstBodyPage(doc);
    const QList<OutlineEntry> entries = outlineOf(doc);
    QList<FileLink> links;
    try {
        links = linksOf(path, pageHeight);
    } catch (const std::exception& error) {
        QFAIL(error.what());
    }

    QList<FileLink> contents;
    QList<FileLink> references;
    QList<FileLink> web;
    for (const FileLink& link : links) {
        if (link.kind == FileLink::Destination && link.page < body)
            contents.append(link);
        else if (link.kind == FileLink::GoTo && link.page >= body)
            references.append(link);
        else if (link.kind == FileLink::Uri && link.page < body)
            web.append(link);
        else
            QFAIL(qPrintable(u"unexpected link on page %1"_s.arg(link.page)));
    }

    // The contents in outline order, one line per entry, each to its entry's place.
    QCOMPARE(contents.size(), entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        QCOMPARE(contents.at(i).targetPage, entries.at(i).page);
        QVERIFY2(qAbs(contents.at(i).targetTop - entries.at(i).top) < 0.01, qPrintable(entries.at(i).title));
    }
    for (qsizetype i = 0; i < contents.size() && contents.at(i).page == contents.first().page; ++i) {
        const OutlineEntry& entry = entries.at(i);
        const QString line = textUnder(doc, contents.at(i));
        // "§ 6 Abstandsflächen, Abstände ..... 4": the title, leaders, the target's page label.
        const QString number = entry.level == 2 ? entry.title.section(u' ', 0, 1) : entry.title.section(u" – "_s, 0, 0);
        QVERIFY2(line.startsWith(number), qPrintable(line));
        QVERIFY2(line.endsWith(u' ' + doc.pageLabel(entry.page)), qPrintable(line));
    }

    // Cross-references, all of them to a section's heading; those of the first body pages by their text.
    QHash<int, qsizetype> sectionEntry;
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (entries.at(i).level == 2)
            sectionEntry.insert(entries.at(i).title.section(u' ', 1, 1).toInt(), i);
    QVERIFY(references.size() > 50);
    for (const FileLink& link : references) {
        const bool toSection = std::any_of(entries.cbegin(), entries.cend(), [&](const OutlineEntry& entry) {
            return entry.level == 2 && entry.page == link.targetPage && qAbs(entry.top - link.targetTop) < 0.01;
        });
        QVERIFY2(toSection, qPrintable(u"page %1"_s.arg(link.page)));
    }
    const QRegularExpression reference(u"^%1 (\\d+)(?: Abs\\. (\\d+))?$"_s.arg(QRegularExpression::escape(sign)));
    QHash<qsizetype, QString> texts;
    int checked = 0;
    for (const FileLink& link : references) {
        if (link.page >= body + 5)
            break;
        const QString cited = textUnder(doc, link);
        const QRegularExpressionMatch match = reference.match(cited);
        QVERIFY2(match.hasMatch(), qPrintable(cited));
        const qsizetype target = sectionEntry.value(match.captured(1).toInt(), -1);
        QVERIFY2(target >= 0, qPrintable(cited));
        QCOMPARE(link.targetPage, entries.at(target).page);
        QVERIFY2(qAbs(link.targetTop - entries.at(target).top) < 0.01, qPrintable(cited));
        QVERIFY2(!sectionText(doc, entries, target).isEmpty(), qPrintable(cited));
        if (!match.captured(2).isEmpty()) {
            if (!texts.contains(target))
                texts.insert(target, sectionText(doc, entries, target));
            QVERIFY2(texts.value(target).contains(u"\n("_s + match.captured(2) + u") "_s), qPrintable(cited));
        }
        ++checked;
    }
    QVERIFY(checked > 5);

    // One web link in the imprint, its address as it is printed.
    QCOMPARE(web.size(), 1);
    QCOMPARE(web.first().page, 1);
    QCOMPARE(web.first().uri, u"https://www.example.org/kalvung"_s);
    QCOMPARE(textUnder(doc, web.first()), web.first().uri);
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
