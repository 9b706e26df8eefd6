// The viewer's search model on an engine with documents the test writes itself: which matches it
// knows while the page texts arrive, and what it drops when the query or the document changes.
#include "toolkit/pdfviewer/engine/PdfSearchModel.h"
#include "toolkit/pdfviewer/engine/PdfEngine.h"
#include "toolkit/pdfviewer/engine/PdfTextFinder.h"
#include "tests/support/PdfFixture.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <numeric>

using namespace Qt::StringLiterals;

namespace {

// One small page per entry, each with its lines of text (Latin-1) from the top down.
QByteArray smallTextPages(const QList<QStringList>& pages)
{
    QList<FixturePage> fixture;
    for (const QStringList& lines : pages)
        fixture.append({QSize(400, 500), textLines(lines, 460)});
    return pagesPdf(fixture);
}

// Four pages with "abstand" in different cases, inside words and across a line break.
const QList<QStringList> kRules = {
    {u"Die Abstandsflaeche"_s, u"haelt Abstand."_s},
    {u"Kein Treffer hier."_s},
    {u"abstand ABSTAND Abstand"_s},
    {u"Mindestabstand"_s},
};
// Two pages: the document that replaces kRules.
const QList<QStringList> kShort = {
    {u"Ein Abstand"_s},
    {u"Abstand und Abstand"_s},
};

// What the model knew each time it had searched a page.
struct Searched
{
    int page;
    int matchCount;
    bool allKnown;
};

PdfFindOptions findOptions(bool caseSensitive, bool wholeWords) { return {caseSensitive, wholeWords}; }

// Each page searched once, the count growing by that page's matches, all known at the last one only.
void verifySearchLog(const QList<Searched>& log, const QList<int>& perPage)
{
    QList<int> pages;
    int count = 0;
    for (qsizetype i = 0; i < log.size(); ++i) {
        pages.append(log[i].page);
        QVERIFY(log[i].page >= 0 && log[i].page < perPage.size());
        count += perPage[log[i].page];
        QCOMPARE(log[i].matchCount, count);
        QCOMPARE(log[i].allKnown, i == log.size() - 1);
    }
    std::sort(pages.begin(), pages.end());
    QList<int> every(perPage.size());
    std::iota(every.begin(), every.end(), 0);
    QCOMPARE(pages, every);
}

// The model knows every match: per page, in the hit list in document order, at the query's text.
void verifyAllMatches(PdfSearchModel& model, PdfEngine& engine, const QList<int>& perPage)
{
    QVERIFY(model.allMatchesKnown());
    QCOMPARE(model.matchCount(), std::accumulate(perPage.begin(), perPage.end(), 0));
    const bool caseSensitive = model.options().caseSensitive;
    const QString needle = PdfTextFinder::normalizeQuery(model.query(), caseSensitive);
    std::vector<PdfSearchModel::Hit> expected;
    for (int page = 0; page < perPage.size(); ++page) {
        const QList<PdfTextMatch> matches = model.matchesOn(page);
        QCOMPARE(matches.size(), perPage[page]);
        for (const PdfTextMatch& match : matches) {
            QCOMPARE(PdfTextFinder::normalizeQuery(engine.pageText(page).mid(match.start, match.length), caseSensitive), needle);
            QVERIFY(model.isMatch(page, match.start, match.length));
            QVERIFY(!model.isMatch(page, match.start, match.length + 1));
            expected.push_back({page, match});
        }
    }
    const std::vector<PdfSearchModel::Hit>& hits = model.hits();
    QCOMPARE(hits.size(), expected.size());
    for (std::size_t i = 0; i < hits.size(); ++i) {
        QCOMPARE(hits[i].page, expected[i].page);
        QCOMPARE(hits[i].match, expected[i].match);
    }
}

void verifyNoMatches(PdfSearchModel& model, int pageCount)
{
    QCOMPARE(model.matchCount(), 0);
    QVERIFY(!model.allMatchesKnown());
    QVERIFY(model.hits().empty());
    for (int page = 0; page < pageCount; ++page)
        QVERIFY(model.matchesOn(page).isEmpty());
}

} // namespace

class tst_PdfSearchModel : public QObject
{
    Q_OBJECT

private:
    QString writePdf(const QString& name, const QList<QStringList>& pages)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(smallTextPages(pages)) < 0)
            return {};
        return path;
    }
    // Records each pageSearched with what the model knew then.
    void record(PdfSearchModel& model, QList<Searched>& log)
    {
        connect(&model, &PdfSearchModel::pageSearched, this, [&model, &log](int page) {
            log.append({page, model.matchCount(), model.allMatchesKnown()});
        });
    }

    QTemporaryDir m_dir;
    QString m_rules;
    QString m_short;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_rules = writePdf(u"rules.pdf"_s, kRules);
        m_short = writePdf(u"short.pdf"_s, kShort);
        QVERIFY(!m_rules.isEmpty() && !m_short.isEmpty());
    }

    void matches_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<bool>("wholeWords");
        QTest::addColumn<QList<int>>("perPage"); // empty: nothing to search for

        QTest::newRow("any case, inside words too") << u"abstand"_s << false << false << QList<int>{2, 0, 3, 1};
        QTest::newRow("case sensitive, small") << u"abstand"_s << true << false << QList<int>{0, 0, 1, 1};
        QTest::newRow("case sensitive, capital") << u"Abstand"_s << true << false << QList<int>{2, 0, 1, 0};
        QTest::newRow("whole words") << u"ABSTAND"_s << false << true << QList<int>{1, 0, 3, 0};
        QTest::newRow("whole words, case sensitive") << u"Abstand"_s << true << true << QList<int>{1, 0, 1, 0};
        QTest::newRow("across a line break") << u"flaeche  haelt"_s << false << false << QList<int>{1, 0, 0, 0};
        QTest::newRow("nowhere") << u"Bauordnung"_s << false << false << QList<int>{0, 0, 0, 0};
        QTest::newRow("empty query") << QString() << false << false << QList<int>{};
        QTest::newRow("blank query") << u"   "_s << false << false << QList<int>{};
    }

    // The model asks for the texts itself and knows matches before all of them are there.
    void matches()
    {
        QFETCH(QString, query);
        QFETCH(bool, caseSensitive);
        QFETCH(bool, wholeWords);
        QFETCH(QList<int>, perPage);
        PdfEngine engine;
        engine.load(m_rules);
        PdfSearchModel model(&engine);
        QList<Searched> log;
        record(model, log);
        QSignalSpy all(&model, &PdfSearchModel::allMatchesFound);
        QSignalSpy texts(&engine, &PdfEngine::allPageTextsReady);

        model.setQuery(query, findOptions(caseSensitive, wholeWords));
        if (perPage.isEmpty()) {
            QVERIFY(!model.isActive());
            // Even once every text is there, nothing is searched.
            engine.requestTexts(0);
            QTRY_COMPARE(texts.count(), 1);
            QVERIFY(log.isEmpty());
            QCOMPARE(all.count(), 0);
            verifyNoMatches(model, int(kRules.size()));
            return;
        }
        QVERIFY(model.isActive());
        QTRY_COMPARE(all.count(), 1);
        QCOMPARE(all.at(0).at(0).toInt(), std::accumulate(perPage.begin(), perPage.end(), 0));
        verifySearchLog(log, perPage);
        verifyAllMatches(model, engine, perPage);
    }

    void textsAskedFromPage_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<QList<int>>("order");
        QTest::newRow("first page") << 0 << QList<int>{0, 1, 2, 3};
        QTest::newRow("third page") << 2 << QList<int>{2, 3, 0, 1};
    }

    // Searched at once, before any text is known, the pages come in the order they were asked for.
    void textsAskedFromPage()
    {
        QFETCH(int, from);
        QFETCH(QList<int>, order);
        PdfEngine engine;
        engine.load(m_rules);
        PdfSearchModel model(&engine);
        QList<Searched> log;
        record(model, log);
        QSignalSpy all(&model, &PdfSearchModel::allMatchesFound);

        model.setQuery(u"abstand"_s, {}, from);
        model.searchKnownPages();
        QVERIFY(log.isEmpty());
        QTRY_COMPARE(all.count(), 1);
        QList<int> pages;
        for (const Searched& searched : std::as_const(log))
            pages.append(searched.page);
        QCOMPARE(pages, order);
    }

    void queryChangedWhileSearching_data()
    {
        QTest::addColumn<QString>("firstQuery");
        QTest::addColumn<bool>("firstCaseSensitive");
        QTest::addColumn<bool>("whenAllFound"); // changed once the first query's matches are all found
        QTest::addColumn<bool>("textsFirst");   // every page's text is known before the first query
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<QList<int>>("perPage"); // empty: nothing to search for

        QTest::newRow("another word") << u"Treffer"_s << false << false << false << u"abstand"_s << false << QList<int>{2, 0, 3, 1};
        QTest::newRow("same word, case sensitive") << u"abstand"_s << false << false << false << u"abstand"_s << true
                                                   << QList<int>{0, 0, 1, 1};
        QTest::newRow("cleared") << u"abstand"_s << false << false << false << QString() << false << QList<int>{};
        // The last page is searched as its text arrives, or with all the others at once.
        QTest::newRow("another word once all were found") << u"Treffer"_s << false << true << false << u"abstand"_s
                                                          << false << QList<int>{2, 0, 3, 1};
        QTest::newRow("another word once all were found, texts known") << u"Treffer"_s << false << true << true
                                                                       << u"abstand"_s << false << QList<int>{2, 0, 3, 1};
    }

    // The query changes as soon as its first page is searched (or its last): from then on only
    // the new query's pages and matches count.
    void queryChangedWhileSearching()
    {
        QFETCH(QString, firstQuery);
        QFETCH(bool, firstCaseSensitive);
        QFETCH(bool, whenAllFound);
        QFETCH(bool, textsFirst);
        QFETCH(QString, query);
        QFETCH(bool, caseSensitive);
        QFETCH(QList<int>, perPage);
        PdfEngine engine;
        engine.load(m_rules);
        PdfSearchModel model(&engine);
        QSignalSpy all(&model, &PdfSearchModel::allMatchesFound);
        QSignalSpy texts(&engine, &PdfEngine::allPageTextsReady);
        if (textsFirst) {
            engine.requestTexts(0);
            QTRY_COMPARE(texts.count(), 1);
        }
        bool changed = false;
        QList<Searched> log; // after the change
        connect(&model, &PdfSearchModel::pageSearched, this, [&](int page) {
            if (changed)
                log.append({page, model.matchCount(), model.allMatchesKnown()});
        });
        auto change = [&] {
            if (changed)
                return;
            changed = true;
            model.setQuery(query, findOptions(caseSensitive, false));
        };
        if (whenAllFound)
            connect(&model, &PdfSearchModel::allMatchesFound, this, change);
        else
            connect(&model, &PdfSearchModel::pageSearched, this, change);

        model.setQuery(firstQuery, findOptions(firstCaseSensitive, false));
        if (perPage.isEmpty()) {
            QTRY_COMPARE(texts.count(), 1);
            QVERIFY(changed);
            QVERIFY(log.isEmpty());
            QCOMPARE(all.count(), 0);
            verifyNoMatches(model, int(kRules.size()));
            return;
        }
        // Once the first query's, if it got that far, then the new one's.
        const int found = whenAllFound ? 2 : 1;
        QTRY_COMPARE(all.count(), found);
        QVERIFY(changed);
        QCOMPARE(all.at(found - 1).at(0).toInt(), std::accumulate(perPage.begin(), perPage.end(), 0));
        verifySearchLog(log, perPage);
        verifyAllMatches(model, engine, perPage);
    }

    void documentReplaced_data()
    {
        QTest::addColumn<bool>("searchedFirst"); // the first document's matches were all found
        QTest::addColumn<bool>("close");         // closed instead of replaced by kShort

        QTest::newRow("replaced after every match was found") << true << false;
        QTest::newRow("replaced before a page was searched") << false << false;
        QTest::newRow("closed after every match was found") << true << true;
    }

    // The old document's matches go with it; the same query searches the new one by itself.
    void documentReplaced()
    {
        QFETCH(bool, searchedFirst);
        QFETCH(bool, close);
        PdfEngine engine;
        engine.load(m_rules);
        PdfSearchModel model(&engine);
        QSignalSpy all(&model, &PdfSearchModel::allMatchesFound);
        model.setQuery(u"abstand"_s, {});
        std::vector<PdfSearchModel::Hit> oldHits;
        if (searchedFirst) {
            QTRY_COMPARE(all.count(), 1);
            oldHits = model.hits();
            QCOMPARE(oldHits.size(), std::size_t(6));
        }
        all.clear();
        QList<Searched> log;
        record(model, log);

        if (close)
            engine.close();
        else
            engine.load(m_short);
        verifyNoMatches(model, int(kRules.size()));
        for (const PdfSearchModel::Hit& hit : oldHits)
            QVERIFY(!model.isMatch(hit.page, hit.match.start, hit.match.length));
        if (close) {
            QVERIFY(!model.isActive());
            return;
        }
        QTRY_COMPARE(all.count(), 1);
        QCOMPARE(all.at(0).at(0).toInt(), 3);
        verifySearchLog(log, {1, 2});
        verifyAllMatches(model, engine, {1, 2});
    }
};

QTEST_GUILESS_MAIN(tst_PdfSearchModel)
#include "tst_PdfSearchModel.moc"
