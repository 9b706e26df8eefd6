// The text index over several documents: its helper program run on real files, what it lists as
// not readable, what it reads again after a change, and that its hits, headings and snippets are
// the find panel's matches where they stand in the document.
#include "toolkit/pdfviewer/engine/PdfLibraryIndex.h"
#include "toolkit/pdfviewer/engine/PdfEngine.h"
#include "toolkit/pdfviewer/engine/PdfSearchModel.h"
#include "tests/support/PdfFixture.h"
#include "tests/support/PdfPassword.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#endif

using namespace Qt::StringLiterals;

namespace {

const QString kHelper = QStringLiteral(VEXLO_TEXT_PROGRAM);

QString demoDocument(const QString& name) { return QStringLiteral(VEXLO_BIN_DIR "/Gesetze/") + name + u".pdf"_s; }

// Three pages: a heading found in the text of its page, one found after a hit on its page, one
// whose title is not in the text but whose destination is the page's top, one further down.
const QList<QStringList> kStatute = {
    {u"Teil 1 Allgemeines"_s, u"\247 1 Geltungsbereich"_s, u"Dieses Gesetz gilt fuer Abstand und Baustellen."_s},
    {u"Der Abstand ist einzuhalten."_s, u"\247 2 Abstandsflaechen"_s, u"Vor Gebaeuden ist Abstand zu halten."_s,
     u"Die Abstands-"_s, u"flaeche ist frei."_s},
    {u"Abstand am Seitenanfang."_s, u"Ganz unten steht kein Abstand mehr."_s},
};
const QList<FixtureHeading> kStatuteOutline = {
    {"Teil 1 Allgemeines", 0, 842, false},
    {"\\247 1 Geltungsbereich", 0, 780, true},
    {"\\247 2 Abstandsflaechen", 1, 842, true},
    {"Teil 2 Verfahren", 2, 842, false},
    {"Anlage", 2, 200, false},
};
// Roman numbers, then "A-1".
const QByteArray kStatuteLabels = "<< /Nums [0 << /S /r >> 2 << /P (A-) /S /D >>] >>";

// Reads the helper's output for the file: exit code, the text when it wrote one, its message.
struct HelperRun
{
    int exitCode = -1;
    std::optional<PdfDocumentText> text;
    QString message;
};

HelperRun runHelperOn(const QString& path)
{
    QProcess helper;
    helper.start(kHelper, {path});
    HelperRun run;
    if (!helper.waitForFinished(60000) || helper.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = helper.exitCode();
    run.message = QString::fromUtf8(helper.readAllStandardError()).trimmed();
    if (run.exitCode == 0)
        run.text = PdfDocumentText::fromBytes(QByteArray::fromBase64(helper.readAllStandardOutput()));
    return run;
}

// Waits until every document is Ready or Failed.
bool waitComplete(PdfLibraryIndex& index, int ms = 120000)
{
    QElapsedTimer timer;
    timer.start();
    while (!index.isComplete() && timer.elapsed() < ms)
        QTest::qWait(10);
    return index.isComplete();
}

// The find panel's matches of the query in the document: every page searched by the model.
std::vector<PdfSearchModel::Hit> findPanelHits(PdfEngine& engine, const QString& query, PdfFindOptions options)
{
    PdfSearchModel model(&engine);
    QSignalSpy all(&model, &PdfSearchModel::allMatchesFound);
    model.setQuery(query, options);
    if (!all.wait(120000) && all.isEmpty())
        return {};
    return model.hits();
}

// Shows the engine's first page and waits until every page's size and text is known.
bool passComplete(PdfEngine& engine, const QString& path)
{
    engine.load(path);
    engine.requestPages({{0, QSize(150, 200), {}}}, {});
    return QTest::qWaitFor([&] { return engine.allPageSizesKnown() && engine.allPageTextsKnown(); }, 120000);
}

// Whether the process is gone (reaped, not a zombie).
bool processGone(qint64 pid)
{
#ifdef Q_OS_UNIX
    return ::kill(pid_t(pid), 0) == -1 && errno == ESRCH;
#else
    Q_UNUSED(pid);
    return true;
#endif
}

} // namespace

Q_DECLARE_METATYPE(PdfLibraryIndex::Status)

class tst_PdfLibraryIndex : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_statute;

    QString write(const QString& name, const QByteArray& data)
    {
        const QString path = writeFixture(m_dir, name, data);
        return path;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY2(QFileInfo(kHelper).isExecutable(), qPrintable(kHelper));
        PdfLibraryIndex::setHelperProgram(kHelper);
        QVERIFY(QFileInfo::exists(demoDocument(u"by1"_s)));
        m_statute = write(u"statute.pdf"_s, outlinedPdf(kStatute, kStatuteOutline, kStatuteLabels));
        QVERIFY(!m_statute.isEmpty());
    }

    void cleanup() { PdfLibraryIndex::setHelperProgram(kHelper); }

    void helperReadsAsTheEngine_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("labels"); // empty: the page numbers
        QTest::newRow("fixture with outline and labels") << m_statute << QStringList{u"i"_s, u"ii"_s, u"A-1"_s};
        QTest::newRow("demo document") << demoDocument(u"sa1"_s) << QStringList();
    }

    // What the helper writes is what the engine's worker reads in this process: each page's text,
    // the labels and the outline.
    void helperReadsAsTheEngine()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, labels);
        const HelperRun run = runHelperOn(path);
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.text);
        const PdfDocumentText& text = *run.text;

        QPdfDocument document;
        QCOMPARE(document.load(path), QPdfDocument::Error::None);
        QCOMPARE(text.pageTexts.size(), document.pageCount());
        for (int page = 0; page < document.pageCount(); ++page)
            QCOMPARE(text.pageTexts[page], document.getAllText(page).text());
        if (labels.isEmpty()) {
            for (int page = 0; page < document.pageCount(); ++page)
                labels << (document.pageLabel(page).isEmpty() ? QString::number(page + 1) : document.pageLabel(page));
        }
        QCOMPARE(text.pageLabels, labels);
        const PdfOutline outline = PdfOutline::read(document);
        QVERIFY(!outline.isEmpty());
        QCOMPARE(text.outline.size(), outline.size());
        for (int i = 0; i < outline.size(); ++i) {
            QCOMPARE(text.outline.at(i).title, outline.at(i).title);
            QCOMPARE(text.outline.at(i).page, outline.at(i).page);
            QCOMPARE(text.outline.at(i).level, outline.at(i).level);
        }
        // In this process the same.
        QString error = u"unchanged"_s;
        const PdfDocumentText here = PdfDocumentText::read(path, &error);
        QVERIFY(error.isEmpty());
        QCOMPARE(here.pageTexts, text.pageTexts);
        QCOMPARE(here.pageLabels, text.pageLabels);
    }

    void helperFails_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("message");
        QTest::newRow("not a PDF") << write(u"broken.pdf"_s, "%PDF-1.4\nnothing of a PDF here\n")
                                   << u"Die Datei ist kein lesbares PDF-Dokument."_s;
        QTest::newRow("password") << write(u"locked.pdf"_s, passwordPdf("geheim")) << u"Das Dokument ist kennwortgeschützt."_s;
        QTest::newRow("missing") << m_dir.filePath(u"none.pdf"_s) << u"Die Datei ist nicht vorhanden."_s;
        QTest::newRow("folder") << m_dir.path() << u"An dieser Stelle steht keine gewöhnliche Datei, sondern ein Ordner, ein Gerät oder eine Pipe."_s;
        QTest::newRow("empty") << write(u"empty.pdf"_s, {}) << u"Die Datei ist leer."_s;
    }

    // A file that cannot be read gives no text, a non-zero exit and the reason in German.
    void helperFails()
    {
        QFETCH(QString, path);
        QFETCH(QString, message);
        QVERIFY(!path.isEmpty());
        const HelperRun run = runHelperOn(path);
        QVERIFY(run.exitCode > 0);
        QVERIFY(!run.text);
        QCOMPARE(run.message, message);
        // The thread's way gives the same reason.
        QString error;
        PdfDocumentText::read(path, &error);
        QCOMPARE(error, message);
    }

    void bytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("valid");
        PdfDocumentText text;
        text.pageTexts = {u"Erste Seite \u00a7 6"_s, QString(), u"Dritte"_s};
        text.pageLabels = {u"i"_s, u"ii"_s, u"1"_s};
        text.outline.append(u"Teil 1"_s, 0, {0, 10}, 0, 0);
        text.outline.append(u"\u00a7 6 Abstandsfl\u00e4chen"_s, 2, {0, 400}, 1.5, 1);
        const QByteArray good = text.toBytes();
        PdfDocumentText unlabeled = text;
        unlabeled.pageLabels.removeLast();

        QTest::newRow("whole") << good << true;
        QTest::newRow("empty document") << PdfDocumentText().toBytes() << true;
        QTest::newRow("nothing") << QByteArray() << false;
        QTest::newRow("cut short") << good.left(good.size() - 5) << false;
        QTest::newRow("cut in the texts") << good.left(20) << false;
        QTest::newRow("one byte more") << good + '\0' << false;
        QTest::newRow("other magic") << QByteArray(good).replace(0, 1, "X") << false;
        QTest::newRow("a label missing") << unlabeled.toBytes() << false;
        QTest::newRow("an outline's bytes") << text.outline.toBytes() << false;
        QTest::newRow("text") << QByteArray("%PDF-1.4 not the helper's output") << false;
    }

    // Bytes toBytes wrote come back equal; anything else gives nothing.
    void bytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, valid);
        const std::optional<PdfDocumentText> back = PdfDocumentText::fromBytes(bytes);
        QCOMPARE(back.has_value(), valid);
        if (!valid)
            return;
        QCOMPARE(back->toBytes(), bytes);
    }

    void passReadsAsInProcess_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("helper");
        QTest::addColumn<bool>("viaHelpers"); // whether the helpers delivered the pages
        const QString nw = demoDocument(u"nw1"_s);
        QTest::newRow("helpers, labels") << m_statute << kHelper << true;
        QTest::newRow("helpers, pages split") << nw << kHelper << true;
        QTest::newRow("thread, helper missing") << nw << m_dir.filePath(u"no_such_helper"_s) << false;
#ifdef Q_OS_UNIX
        // Writes its arguments back: a line that is no page.
        QTest::newRow("damaged answer") << nw << u"/bin/echo"_s << false;
        QTest::newRow("helper fails") << nw << u"/bin/false"_s << false;
#endif
    }

    // Sizes, labels and texts of every page are the ones read in this process, whether the
    // helpers bring them or, where they are missing or their answer is damaged, the worker.
    void passReadsAsInProcess()
    {
        QFETCH(QString, path);
        QFETCH(QString, helper);
        QFETCH(bool, viaHelpers);
        PdfLibraryIndex::setHelperProgram(helper);
        PdfEngine engine;
        QSignalSpy read(const_cast<PdfDocumentPass*>(engine.documentPass()), &PdfDocumentPass::pagesRead);
        QVERIFY(passComplete(engine, path));
        QCOMPARE(!read.isEmpty(), viaHelpers);

        QPdfDocument reference;
        QCOMPARE(reference.load(path), QPdfDocument::Error::None);
        QCOMPARE(engine.pageCount(), reference.pageCount());
        for (int page = 0; page < reference.pageCount(); ++page) {
            QCOMPARE(engine.pageSize(page), reference.pagePointSize(page));
            QCOMPARE(engine.pageLabel(page), reference.pageLabel(page));
            QCOMPARE(engine.pageText(page), reference.getAllText(page).text());
        }
    }

    void damagedLinesRejected_data()
    {
        PdfPassPage page;
        page.page = 4;
        page.size = QSizeF(595.5, 842);
        page.label = u"iv"_s;
        page.hasText = true;
        page.text = u"Abstandsfl\u00e4chen \u00a7 6\nzweite Zeile"_s;
        const QByteArray line = page.toLine();
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("valid");
        QTest::newRow("whole") << line << true;
        QTest::newRow("cut short") << line.left(line.size() - 8) << false;
        QTest::newRow("half") << line.left(line.size() / 2) << false;
        QByteArray flipped = line;
        flipped[2] = flipped[2] == 'A' ? 'B' : 'A'; // in the leading mark
        QTest::newRow("mark changed") << flipped << false;
        QTest::newRow("not base64") << QByteArray("--pages 1-3 x.pdf") << false;
        QTest::newRow("more after it") << (line + line.left(8)) << false;
        QTest::newRow("empty") << QByteArray() << false;
        PdfPassPage negative = page;
        negative.page = -3;
        QTest::newRow("no page") << negative.toLine() << false;
    }

    // A line between the processes reads back as written, or not at all.
    void damagedLinesRejected()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, valid);
        const std::optional<PdfPassPage> back = PdfPassPage::fromLine(line);
        QCOMPARE(back.has_value(), valid);
        if (valid) {
            QCOMPARE(back->page, 4);
            QCOMPARE(back->size, QSizeF(595.5, 842));
            QCOMPARE(back->label, u"iv"_s);
            QVERIFY(back->hasText);
            QCOMPARE(back->text, u"Abstandsfl\u00e4chen \u00a7 6\nzweite Zeile"_s);
        }
    }

    void helpersGoWithTheDocument_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("closed") << 0;
        QTest::newRow("another loaded") << 1;
        QTest::newRow("engine deleted") << 2;
    }

    // The helpers start once the first page is drawn, a few at the lowest priority, and are
    // killed when their document goes.
    void helpersGoWithTheDocument()
    {
        QFETCH(int, how);
        auto engine = std::make_unique<PdfEngine>();
        engine->load(demoDocument(u"nw1"_s));
        QTest::qWait(100);
        QVERIFY(!engine->documentPass()->isRunning());
        engine->requestPages({{0, QSize(150, 200), {}}}, {});
        QList<qint64> ids;
        QVERIFY(QTest::qWaitFor([&] {
            ids = engine->documentPass()->helperProcessIds();
            return !ids.isEmpty();
        }, 10000));
        QVERIFY(ids.size() <= std::clamp(QThread::idealThreadCount() - 1, 1, 4));
#ifdef Q_OS_UNIX
        errno = 0;
        QCOMPARE(::getpriority(PRIO_PROCESS, id_t(ids.first())), 19);
#endif
        if (how == 0)
            engine->close();
        else if (how == 1)
            engine->load(m_statute);
        else
            engine.reset();
        for (qint64 id : std::as_const(ids))
            QVERIFY2(processGone(id), qPrintable(QString::number(id)));
    }

    // Opened as a state click opens it, off the user-interface thread with its first page: the
    // helpers start after that page as after any other.
    void helpersStartAfterAnOpen()
    {
        PdfEngine engine;
        engine.setFirstPageGuess([] { return PdfFirstPageFit([](QSizeF, int) { return QSize(150, 200); }); });
        engine.open(demoDocument(u"nw1"_s));
        QVERIFY(QTest::qWaitFor([&] { return !engine.documentPass()->helperProcessIds().isEmpty(); }, 10000));
    }

    void searchOnTheHelpersTexts_data()
    {
        QTest::addColumn<bool>("helpersFail");
        QTest::newRow("helpers read the texts") << false;
        // The file is gone once the sizes are read: the helpers cannot open it, the engine's own
        // document still reads it.
        QTest::newRow("helpers fail, the worker reads every page") << true;
    }

    // A search asked for while the pass reads only sizes gets its texts from the helpers (or,
    // where they fail, from the worker), and finds what the search over texts read in this
    // process finds, from any page on.
    void searchOnTheHelpersTexts()
    {
        QFETCH(bool, helpersFail);
        const QString path = m_dir.filePath(u"searched.pdf"_s);
        QFile::remove(path);
        QVERIFY(QFile::copy(demoDocument(u"by1"_s), path));
        PdfEngine reference;
        PdfLibraryIndex::setHelperProgram(QString());
        QVERIFY(passComplete(reference, path));
        const std::vector<PdfSearchModel::Hit> expected = findPanelHits(reference, u"Abstand"_s, {});
        QVERIFY(!expected.empty());

        PdfLibraryIndex::setHelperProgram(kHelper);
        PdfEngine engine;
        engine.setBackgroundIndexing(false);
        engine.load(path);
        engine.requestPages({{0, QSize(150, 200), {}}}, {});
        QVERIFY(QTest::qWaitFor([&] { return engine.allPageSizesKnown() && !engine.documentPass()->isRunning(); }, 60000));
        QCOMPARE(engine.knownTextCount(), 0);
        if (helpersFail)
            QVERIFY(QFile::remove(path));
        QSignalSpy read(const_cast<PdfDocumentPass*>(engine.documentPass()), &PdfDocumentPass::pagesRead);
        QSignalSpy failed(const_cast<PdfDocumentPass*>(engine.documentPass()), &PdfDocumentPass::failed);
        PdfSearchModel model(&engine);
        QSignalSpy all(&model, &PdfSearchModel::allMatchesFound);
        model.setQuery(u"Abstand"_s, {}, engine.pageCount() / 2);
        QVERIFY(all.wait(60000) || !all.isEmpty());
        QCOMPARE(read.isEmpty(), helpersFail);
        QCOMPARE(failed.isEmpty(), !helpersFail);
        auto places = [](const std::vector<PdfSearchModel::Hit>& hits) {
            QList<QList<int>> out;
            for (const PdfSearchModel::Hit& hit : hits)
                out.append({hit.page, hit.match.start, hit.match.length});
            return out;
        };
        QCOMPARE(places(model.hits()), places(expected));
    }

    void statuses_data()
    {
        QTest::addColumn<QString>("helper");
        QTest::newRow("helper processes") << kHelper;
        QTest::newRow("thread, no helper") << QString();
        QTest::newRow("thread, helper missing") << m_dir.filePath(u"no_such_helper"_s);
    }

    void cyclicOutlineReadOnce_data() { statuses_data(); }

    // An outline whose last entry leads back to the first: read with the cycle cut, by a helper and
    // in a thread alike (pdfium would follow it until the memory is gone).
    void cyclicOutlineReadOnce()
    {
        QFETCH(QString, helper);
        PdfLibraryIndex::setHelperProgram(helper);
        const QByteArray content = "BT /F1 24 Tf 72 700 Td (Abstand) Tj ET";
        const QString file = write(u"cyclic-outline.pdf"_s, buildPdf({
            "<< /Type /Catalog /Pages 2 0 R /Outlines 5 0 R >>",
            "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R "
            "/Resources << /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >> >>",
            "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream",
            "<< /Type /Outlines /First 6 0 R /Last 8 0 R /Count 3 >>",
            "<< /Title (A) /Parent 5 0 R /Next 7 0 R /Dest [3 0 R /XYZ 0 842 0] >>",
            "<< /Title (B) /Parent 5 0 R /Prev 6 0 R /Next 8 0 R /Dest [3 0 R /XYZ 0 842 0] >>",
            "<< /Title (C) /Parent 5 0 R /Prev 7 0 R /Next 6 0 R /Dest [3 0 R /XYZ 0 842 0] >>",
        }));
        PdfLibraryIndex index;
        index.setDocuments({file});
        index.start();
        QVERIFY(waitComplete(index, 30000));
        QCOMPARE(index.status(0), PdfLibraryIndex::Status::Ready);
        const PdfOutline& outline = index.text(0)->outline;
        QCOMPARE(outline.size(), 3);
        QCOMPARE(outline.at(2).title, u"C"_s);
    }

    // Every document is listed: the readable ones Ready with their texts, the others Failed with
    // the reason; a FIFO blocks nothing.
    void statuses()
    {
        QFETCH(QString, helper);
        PdfLibraryIndex::setHelperProgram(helper);
        QStringList paths{m_statute, write(u"garbage.pdf"_s, QByteArray(4096, 'x')), demoDocument(u"hh1"_s),
                          m_dir.filePath(u"gone.pdf"_s)};
        QList<bool> ready{true, false, true, false};
#ifdef Q_OS_UNIX
        const QString fifo = m_dir.filePath(u"fifo.pdf"_s);
        if (!QFileInfo::exists(fifo))
            QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        paths.insert(1, fifo);
        ready.insert(1, false);
#endif
        PdfLibraryIndex index;
        QSignalSpy indexed(&index, &PdfLibraryIndex::documentIndexed);
        QSignalSpy progress(&index, &PdfLibraryIndex::progressChanged);
        index.setDocuments(paths);
        QCOMPARE(index.documents(), paths);
        for (int i = 0; i < paths.size(); ++i)
            QCOMPARE(index.status(i), PdfLibraryIndex::Status::Waiting);
        QVERIFY(!index.isComplete());
        index.start();
        QVERIFY(waitComplete(index));

        QCOMPARE(indexed.count(), paths.size());
        QCOMPARE(progress.last().at(0).toInt(), int(paths.size()));
        QCOMPARE(progress.last().at(1).toInt(), int(paths.size()));
        QCOMPARE(index.doneCount(), int(paths.size()));
        for (int i = 0; i < paths.size(); ++i) {
            QCOMPARE(index.status(i), ready[i] ? PdfLibraryIndex::Status::Ready : PdfLibraryIndex::Status::Failed);
            QCOMPARE(index.errorText(i).isEmpty(), ready[i]);
            QCOMPARE(index.text(i) != nullptr, ready[i]);
            if (!ready[i])
                QVERIFY(index.search(i, u"Abstand"_s, {}).isEmpty());
        }
        QCOMPARE(index.text(0)->pageTexts.size(), kStatute.size());
        QCOMPARE(index.search(0, u"Abstand"_s, {}).size(), 7);
    }

    // Set while the helpers run, another list replaces the first: its documents are indexed, the
    // earlier ones' results are dropped, and going away with helpers running leaves nothing behind.
    void replacedWhileRunning()
    {
        auto index = std::make_unique<PdfLibraryIndex>();
        index->setHelperCount(2);
        index->setDocuments({demoDocument(u"by1"_s), demoDocument(u"bw1"_s), demoDocument(u"nw1"_s)});
        index->start();
        QCOMPARE(index->status(0), PdfLibraryIndex::Status::Indexing);
        QCOMPARE(index->status(1), PdfLibraryIndex::Status::Indexing);
        QCOMPARE(index->status(2), PdfLibraryIndex::Status::Waiting);
        QSignalSpy indexed(index.get(), &PdfLibraryIndex::documentIndexed);
        index->setDocuments({m_statute, demoDocument(u"nw1"_s)});
        QVERIFY(waitComplete(*index));
        QCOMPARE(indexed.count(), 2);
        QCOMPARE(index->status(0), PdfLibraryIndex::Status::Ready);
        QCOMPARE(index->text(0)->pageTexts.size(), kStatute.size());
        QCOMPARE(index->status(1), PdfLibraryIndex::Status::Ready);

        index->setDocuments({demoDocument(u"by1"_s), demoDocument(u"bw1"_s)});
        QCOMPARE(index->status(0), PdfLibraryIndex::Status::Indexing);
        index.reset();
        QTest::qWait(50); // a result posted now finds no index
    }

    void refreshAfterChange_data()
    {
        QTest::addColumn<QString>("helper");
        QTest::newRow("helper processes") << kHelper;
        QTest::newRow("thread") << QString();
    }

    // A document rewritten on disk is indexed again on refresh(); one unchanged is not.
    void refreshAfterChange()
    {
        QFETCH(QString, helper);
        PdfLibraryIndex::setHelperProgram(helper);
        const QString changing = write(u"changing.pdf"_s, pdfWithTexts({{u"Frueher stand hier Abstand."_s}}));
        PdfLibraryIndex index;
        index.setDocuments({m_statute, changing});
        index.start();
        QVERIFY(waitComplete(index));
        QCOMPARE(index.search(1, u"Abstand"_s, {}).size(), 1);
        const PdfDocumentText* unchanged = index.text(0);

        index.refresh();
        QVERIFY(index.isComplete());
        QCOMPARE(index.text(0), unchanged);

        QVERIFY(!write(u"changing.pdf"_s, pdfWithTexts({{u"Abstand hier"_s}, {u"und Abstand dort, Abstand"_s}})).isEmpty());
        {
            QFile file(changing);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        }
        QSignalSpy indexed(&index, &PdfLibraryIndex::documentIndexed);
        index.refresh();
        QVERIFY(!index.isComplete());
        QCOMPARE(index.text(1), nullptr);
        QVERIFY(waitComplete(index));
        QCOMPARE(indexed.count(), 1);
        QCOMPARE(indexed.at(0).at(0).toInt(), 1);
        QCOMPARE(index.text(0), unchanged);
        QCOMPARE(index.search(1, u"Abstand"_s, {}).size(), 3);

        // Gone from disk: listed as not readable, no longer searched.
        QVERIFY(QFile::remove(changing));
        index.refresh();
        QVERIFY(waitComplete(index));
        QCOMPARE(index.status(1), PdfLibraryIndex::Status::Failed);
        QCOMPARE(index.errorText(1), u"Die Datei ist nicht vorhanden."_s);
        QVERIFY(index.search(1, u"Abstand"_s, {}).isEmpty());
    }

    void countsOfTheFindPanel_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<bool>("wholeWords");
        for (const QString& state : {u"sa1"_s, u"bw1"_s}) {
            const QString path = demoDocument(state);
            QTest::addRow("%s Feuerungsanlagen", qPrintable(state)) << path << u"Feuerungsanlagen"_s << false << false;
            QTest::addRow("%s die", qPrintable(state)) << path << u"die"_s << false << false;
            QTest::addRow("%s Die, case", qPrintable(state)) << path << u"Die"_s << true << false;
            QTest::addRow("%s die, whole words", qPrintable(state)) << path << u"die"_s << false << true;
            QTest::addRow("%s paragraph 6", qPrintable(state)) << path << u"\u00a76"_s << false << false;
        }
        QTest::newRow("fixture, across a break") << m_statute << u"Abstandsflaeche"_s << false << false;
    }

    // The index's hits are the find panel's matches, one for one.
    void countsOfTheFindPanel()
    {
        QFETCH(QString, path);
        QFETCH(QString, query);
        QFETCH(bool, caseSensitive);
        QFETCH(bool, wholeWords);
        PdfFindOptions options;
        options.caseSensitive = caseSensitive;
        options.wholeWords = wholeWords;
        PdfLibraryIndex index;
        index.setDocuments({path});
        index.start();
        QVERIFY(waitComplete(index));
        const QList<PdfLibraryHit> hits = index.search(0, query, options);

        PdfEngine engine;
        engine.load(path);
        const std::vector<PdfSearchModel::Hit> expected = findPanelHits(engine, query, options);
        QVERIFY(!expected.empty());
        QCOMPARE(std::size_t(hits.size()), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            QCOMPARE(hits[qsizetype(i)].page, expected[i].page);
            QCOMPARE(hits[qsizetype(i)].match, expected[i].match);
        }
    }

    void headingsAndSnippets_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QStringList>("headings");
        QTest::addColumn<QStringList>("snippets"); // the hit between [ and ]

        QTest::newRow("every kind of heading")
            << u"abstand"_s << QStringList{u"i"_s, u"ii"_s, u"ii"_s, u"ii"_s, u"ii"_s, u"A-1"_s, u"A-1"_s}
            << QStringList{u"\u00a7 1 Geltungsbereich"_s, u"\u00a7 1 Geltungsbereich"_s, u"\u00a7 2 Abstandsflaechen"_s,
                           u"\u00a7 2 Abstandsflaechen"_s, u"\u00a7 2 Abstandsflaechen"_s, u"Teil 2 Verfahren"_s,
                           u"Teil 2 Verfahren"_s}
            << QStringList{u"\u2026Dieses Gesetz gilt fuer [Abstand] und Baustellen."_s,
                           u"Der [Abstand] ist einzuhalten. \u00a7 2 Abstandsflaechen\u2026"_s,
                           u"Der Abstand ist einzuhalten. \u00a7 2 [Abstand]sflaechen Vor Gebaeuden ist Abstand zu\u2026"_s,
                           u"\u2026\u00a7 2 Abstandsflaechen Vor Gebaeuden ist [Abstand] zu halten. Die Abstandsflaeche ist\u2026"_s,
                           u"\u2026Gebaeuden ist Abstand zu halten. Die [Abstand]sflaeche ist frei."_s,
                           u"[Abstand] am Seitenanfang. Ganz unten steht kein\u2026"_s,
                           u"\u2026am Seitenanfang. Ganz unten steht kein [Abstand] mehr."_s};
        // The word broken at the line's end is found and shown whole.
        QTest::newRow("broken word") << u"Abstandsflaeche"_s << QStringList{u"ii"_s, u"ii"_s}
                                     << QStringList{u"\u00a7 2 Abstandsflaechen"_s, u"\u00a7 2 Abstandsflaechen"_s}
                                     << QStringList{u"Der Abstand ist einzuhalten. \u00a7 2 [Abstandsflaeche]n Vor Gebaeuden ist Abstand zu halten.\u2026"_s,
                                                    u"\u2026Gebaeuden ist Abstand zu halten. Die [Abstandsflaeche] ist frei."_s};
        QTest::newRow("the title itself") << u"Geltungsbereich"_s << QStringList{u"i"_s} << QStringList{u"\u00a7 1 Geltungsbereich"_s}
                                          << QStringList{u"Teil 1 Allgemeines \u00a7 1 [Geltungsbereich] Dieses Gesetz gilt fuer Abstand und\u2026"_s};
        QTest::newRow("before the first section") << u"Teil 1"_s << QStringList{u"i"_s} << QStringList{u"Teil 1 Allgemeines"_s}
                                                  << QStringList{u"[Teil 1] Allgemeines \u00a7 1 Geltungsbereich\u2026"_s};
        QTest::newRow("nowhere") << u"Garage"_s << QStringList() << QStringList() << QStringList();
    }

    // Each hit names its page's label, the deepest section it lies in, and shows one line around it.
    void headingsAndSnippets()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, labels);
        QFETCH(QStringList, headings);
        QFETCH(QStringList, snippets);
        PdfLibraryIndex index;
        index.setDocuments({m_statute});
        index.start();
        QVERIFY(waitComplete(index));
        const QList<PdfLibraryHit> hits = index.search(0, query, {});
        QStringList gotLabels, gotHeadings, gotSnippets;
        for (const PdfLibraryHit& hit : hits) {
            gotLabels << hit.pageLabel;
            gotHeadings << hit.heading;
            QString marked = hit.snippet;
            marked.insert(hit.snippetStart + hit.snippetLength, u']');
            marked.insert(hit.snippetStart, u'[');
            gotSnippets << marked;
        }
        QCOMPARE(gotSnippets, snippets);
        QCOMPARE(gotHeadings, headings);
        QCOMPARE(gotLabels, labels);
    }

    // The snippets of a whole document: one line each, the hit in it, never longer than the
    // context allows, and cut only between words.
    void snippetsOfADemoDocument()
    {
        PdfLibraryIndex index;
        index.setDocuments({demoDocument(u"nw1"_s)});
        index.start();
        QVERIFY(waitComplete(index));
        const QList<PdfLibraryHit> hits = index.search(0, u"Abstand"_s, {});
        QVERIFY(hits.size() > 10);
        const PdfDocumentText* text = index.text(0);
        for (const PdfLibraryHit& hit : hits) {
            const QString& snippet = hit.snippet;
            QVERIFY2(!snippet.contains(u'\n') && !snippet.contains(u'\r') && !snippet.contains(QChar(0xFFFE)), qPrintable(snippet));
            QVERIFY(!snippet.contains(u"  "_s));
            QCOMPARE(snippet.mid(hit.snippetStart, hit.snippetLength).toCaseFolded(), u"abstand"_s);
            QVERIFY2(snippet.size() <= 2 * 40 + hit.snippetLength + 2, qPrintable(snippet));
            const QString reading = PdfTextFinder::readingText(text->pageTexts[hit.page]).replace(u'\n', u' ');
            QString inner = snippet;
            const bool cutBefore = inner.startsWith(QChar(0x2026));
            const bool cutAfter = inner.endsWith(QChar(0x2026));
            inner = inner.mid(cutBefore ? 1 : 0, inner.size() - (cutBefore ? 1 : 0) - (cutAfter ? 1 : 0));
            const qsizetype at = reading.indexOf(inner);
            QVERIFY2(at >= 0, qPrintable(snippet));
            QCOMPARE(at > 0, cutBefore);
            if (cutBefore)
                QVERIFY2(reading[at - 1] == u' ', qPrintable(snippet));
            if (cutAfter)
                QVERIFY2(reading[at + inner.size()] == u' ', qPrintable(snippet));
        }
    }
};

// With a window system (offscreen in the tests): the engine makes pixmaps of the pages it shows.
QTEST_MAIN(tst_PdfLibraryIndex)
#include "tst_PdfLibraryIndex.moc"
