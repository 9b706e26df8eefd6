#include "toolkit/pdfviewer/engine/PdfLibraryIndex.h"

#include "toolkit/pdfviewer/engine/PageRange.h"
#include "toolkit/pdfviewer/engine/PdfHelperProcess.h"
#include "toolkit/pdfviewer/engine/PdfiumLock.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>
#include <thread>
#include <utility>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#else
#include <sys/resource.h>
#endif

using namespace Qt::StringLiterals;

namespace {

constexpr quint32 kMagic = 0x56445431; // "VDT1"
constexpr quint32 kPageMagic = 0x56445031; // "VDP1"
constexpr quint32 kLinksMagic = 0x56444C31; // "VDL1"
constexpr int kMaxHelpers = 4;

// The helper's exit codes besides 0 (text written); its reason goes to standard error.
constexpr int kUsage = 2;
constexpr int kCannotRead = 3;

// Where an outline entry with a destination low on its page still counts as the page's top: a
// heading a line or two down is what "go to this entry" shows first.
constexpr qreal kTopOfPage = 72;
// Characters of context on either side of a hit in its snippet, before the cut moves to a word's edge.
constexpr int kSnippetContext = 40;

std::optional<QString>& helperOverride()
{
    static std::optional<QString> path;
    return path;
}

QString openError(QPdfDocument::Error error)
{
    switch (error) {
    case QPdfDocument::Error::None: return {};
    case QPdfDocument::Error::FileNotFound: return u"Die Datei ist nicht vorhanden."_s;
    case QPdfDocument::Error::InvalidFileFormat: return u"Die Datei ist kein lesbares PDF-Dokument."_s;
    case QPdfDocument::Error::IncorrectPassword: return u"Das Dokument ist kennwortgeschützt."_s;
    case QPdfDocument::Error::UnsupportedSecurityScheme:
        return u"Das Dokument ist mit einem nicht unterstützten Verfahren verschlüsselt."_s;
    case QPdfDocument::Error::DataNotYetAvailable:
    case QPdfDocument::Error::Unknown: break;
    }
    return u"Das Dokument konnte nicht geöffnet werden."_s;
}

// Why the path cannot be handed to pdfium, or nothing. A FIFO or a device would block whoever opens
// it, so only a regular file goes further.
QString fileError(const QFileInfo& info)
{
    if (!info.exists())
        return u"Die Datei ist nicht vorhanden."_s;
    if (!info.isFile())
        return u"An dieser Stelle steht keine gewöhnliche Datei, sondern ein Ordner, ein Gerät oder eine Pipe."_s;
    if (!info.isReadable())
        return u"Die Datei darf nicht gelesen werden."_s;
    if (info.size() == 0)
        return u"Die Datei ist leer."_s;
    return {};
}

// Runs the current process's children at the lowest priority: the index is background work.
void lowerPriority(QProcess& process)
{
#ifdef Q_OS_WIN
    process.setCreateProcessArgumentsModifier(
        [](QProcess::CreateProcessArguments* arguments) { arguments->flags |= IDLE_PRIORITY_CLASS; });
#else
    process.setChildProcessModifier([] { setpriority(PRIO_PROCESS, 0, 19); });
#endif
}

// Starts a helper with its arguments, no shell, at the lowest priority; the input (a password
// line) goes through the pipe, not the command line that every user of the machine can list.
// Connect to it before: a helper that cannot start reports at once.
void startHelperProcess(QProcess& process, const QString& program, const QStringList& arguments,
                        const std::optional<QByteArray>& input = std::nullopt)
{
    process.setProgram(program);
    process.setArguments(arguments);
    if (!input)
        process.setStandardInputFile(QProcess::nullDevice());
    lowerPriority(process);
    process.start(input ? QIODevice::ReadWrite : QIODevice::ReadOnly);
    if (input) {
        process.write(*input);
        process.closeWriteChannel();
    }
}

// Kills a helper that still runs, once its signals are cut from the receiver.
void stopHelperProcess(QProcess* process, QObject* receiver)
{
    QObject::disconnect(process, nullptr, receiver, nullptr);
    if (process->state() != QProcess::NotRunning) {
        process->kill();
        process->waitForFinished(2000); // a killed process is gone at once; this only reaps it
    }
    process->deleteLater(); // it may be reporting right now
}

bool isBreak(QChar c) { return c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029); }
bool isBlank(QChar c) { return c.isSpace() || c == QChar(0x00A0) || c == QChar(0x202F) || c == QChar(0x2007); }
bool isHyphen(QChar c) { return c == u'-' || c == QChar(0x00AD) || c == QChar(0x2010); }

} // namespace

// ---------------------------------------------------------------------------------------------
// PdfDocumentText

QByteArray PdfDocumentText::toBytes() const
{
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    s.setVersion(QDataStream::Qt_6_4);
    s << kMagic << pageTexts << pageLabels << outline.toBytes() << kMagic;
    return bytes;
}

std::optional<PdfDocumentText> PdfDocumentText::fromBytes(const QByteArray& bytes)
{
    QDataStream s(bytes);
    s.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0;
    s >> magic;
    if (s.status() != QDataStream::Ok || magic != kMagic)
        return std::nullopt;
    PdfDocumentText out;
    QByteArray outline;
    s >> out.pageTexts >> out.pageLabels >> outline >> magic;
    if (s.status() != QDataStream::Ok || magic != kMagic || !s.atEnd() || out.pageLabels.size() != out.pageTexts.size())
        return std::nullopt;
    std::optional<PdfOutline> tree = PdfOutline::fromBytes(outline);
    if (!tree)
        return std::nullopt;
    out.outline = std::move(*tree);
    return out;
}

PdfDocumentText PdfDocumentText::read(const QString& fileName, QString* error)
{
    PdfDocumentText out;
    const QString why = fileError(QFileInfo(fileName));
    if (!why.isEmpty()) {
        if (error)
            *error = why;
        return out;
    }
    QPdfDocument document;
    const QPdfDocument::Error opened = document.load(fileName);
    if (opened != QPdfDocument::Error::None) {
        if (error)
            *error = openError(opened);
        return out;
    }
    const int pages = document.pageCount();
    out.pageTexts.reserve(pages);
    // As the engine's worker extracts it, so that a count here is the find panel's count.
    for (int page = 0; page < pages; ++page)
        out.pageTexts.append(document.getAllText(page).text());
    // QtPdf reads a label's length without pdfium's lock (see PdfiumLock.h).
    out.pageLabels.reserve(pages);
    runUnderPdfiumLock([&] {
        for (int page = 0; page < pages; ++page)
            out.pageLabels.append(document.pageLabel(page));
    });
    for (int page = 0; page < pages; ++page) {
        if (out.pageLabels[page].isEmpty())
            out.pageLabels[page] = QString::number(page + 1);
    }
    out.outline = PdfOutline::read(document, fileName);
    if (error)
        error->clear();
    return out;
}

// ---------------------------------------------------------------------------------------------
// The index

namespace {

// Where an outline entry begins in the document's text, for finding the section around a hit.
struct Anchor
{
    int page;
    int offset; // in the page's extracted text; INT_MAX: only from the next page on
    int entry;  // in the outline
};

// A document's texts as searched: kept per page, built once when the document arrives.
struct Prepared
{
    PdfDocumentText text;
    std::vector<PdfSearchText> pages;
    std::vector<Anchor> anchors; // ascending by (page, offset), outline order among equals
};

// Where each outline entry's section begins. On earlier pages an entry always lies before a hit;
// on the hit's own page it does when its title occurs in the page's text before the hit (searched
// as the find panel searches, so line breaks and hyphenation in the heading do not hide it), or,
// when the title is not found there, when its destination is at the page's top. An entry found
// nowhere and pointing further down its page counts from the next page on: whether a hit lies
// above or below it cannot be told from the text. Entries of one page are searched in outline
// order, each from where the previous one was found, so a title repeated in a reference further up
// does not move the later entries before the earlier ones.
std::vector<Anchor> anchorsOf(const PdfOutline& outline, const std::vector<PdfSearchText>& pages)
{
    std::vector<Anchor> anchors;
    anchors.reserve(std::size_t(outline.size()));
    int lastPage = -1;
    int searchFrom = 0;
    for (int i = 0; i < outline.size(); ++i) {
        const PdfOutlineEntry& e = outline.at(i);
        if (e.page < 0 || e.page >= int(pages.size()))
            continue;
        if (e.page != lastPage) {
            lastPage = e.page;
            searchFrom = 0;
        }
        int offset = INT_MAX;
        const QString needle = PdfTextFinder::normalizeQuery(e.title, false);
        if (!needle.isEmpty()) {
            const QList<PdfTextMatch> found = PdfTextFinder::findAll(pages[std::size_t(e.page)], needle, PdfFindOptions());
            const auto at = std::find_if(found.begin(), found.end(), [&](const PdfTextMatch& m) { return m.start >= searchFrom; });
            if (at != found.end()) {
                offset = at->start;
                searchFrom = at->start;
            }
        }
        if (offset == INT_MAX && e.location.y() <= kTopOfPage)
            offset = 0;
        anchors.push_back({e.page, offset, i});
    }
    std::stable_sort(anchors.begin(), anchors.end(), [](const Anchor& a, const Anchor& b) {
        return a.page != b.page ? a.page < b.page : a.offset < b.offset;
    });
    return anchors;
}

std::shared_ptr<const Prepared> prepare(PdfDocumentText text)
{
    auto out = std::make_shared<Prepared>();
    out->pages.reserve(std::size_t(text.pageTexts.size()));
    for (const QString& page : std::as_const(text.pageTexts))
        out->pages.emplace_back(page);
    out->anchors = anchorsOf(text.outline, out->pages);
    out->text = std::move(text);
    return out;
}

// One line of text around the match: about kSnippetContext characters either side, cut where a
// word ends, with "…" where it is cut. Line breaks and runs of blanks become one blank; a word
// broken at a line's end (pdfium's U+FFFE, or a hyphen before the break) is joined again when it
// goes on in lower case, as PdfTextFinder reads it, else its hyphen stays.
void makeSnippet(const QString& text, PdfTextMatch match, PdfLibraryHit& hit)
{
    const int size = int(text.size());
    const int matchEnd = std::min(size, match.start + match.length);
    int from = std::max(0, match.start - kSnippetContext);
    if (from > 0) {
        // Forward to the start of the next word, unless the word reaches the hit.
        int f = from;
        while (f < match.start && !isBlank(text[f - 1]))
            ++f;
        if (f < match.start)
            from = f;
    }
    int to = std::min(size, matchEnd + kSnippetContext);
    if (to < size) {
        int t = to;
        while (t > matchEnd && !isBlank(text[t]))
            --t;
        if (t > matchEnd)
            to = t;
    }
    auto lowerFollows = [&](int j) {
        while (j < size && isBlank(text[j]))
            ++j;
        return j < size && text[j].isLower();
    };
    QString out;
    out.reserve(to - from + 4);
    if (from > 0)
        out += QChar(0x2026);
    int start = -1;
    int end = -1;
    for (int i = from; i < to; ++i) {
        if (i == match.start)
            start = int(out.size());
        if (i == matchEnd)
            end = int(out.size());
        const QChar c = text[i];
        if (c == QChar(0xFFFE)) {
            if (!lowerFollows(i + 1))
                out += u'-';
            continue;
        }
        if (c == QChar(0x00AD))
            continue;
        if (isHyphen(c) && i > 0 && text[i - 1].isLetter()) {
            int j = i + 1;
            while (j < size && isBlank(text[j]) && !isBreak(text[j]))
                ++j;
            if (j < size && isBreak(text[j]) && lowerFollows(j)) {
                // The broken word goes on after the break: skip hyphen and break.
                while (j < to && isBlank(text[j]) && !(j == match.start || j == matchEnd))
                    ++j;
                i = j - 1;
                continue;
            }
        }
        if (isBlank(c) || c.category() == QChar::Other_Control) {
            if (!out.isEmpty() && out.back() != u' ' && out.back() != QChar(0x2026))
                out += u' ';
            continue;
        }
        out += c;
    }
    if (start < 0)
        start = int(out.size());
    if (end < 0)
        end = int(out.size());
    // A blank that ended the hit's run stays out of it.
    while (end > start && out[end - 1] == u' ')
        --end;
    if (to < size) {
        while (!out.isEmpty() && out.back() == u' ')
            out.chop(1);
        out += QChar(0x2026);
    }
    hit.snippet = std::move(out);
    hit.snippetStart = start;
    hit.snippetLength = std::max(0, end - start);
}

// Where a reading thread leaves its result. The index clears `index` before it goes, so a thread
// that outlives it posts nothing.
struct Mailbox
{
    QMutex mutex;
    QObject* index = nullptr;
};

} // namespace

struct PdfLibraryIndex::Private
{
    struct Document
    {
        QString path;
        Status status = Status::Waiting;
        QString error;
        std::shared_ptr<const Prepared> prepared;
        // The file as it was when its indexing began: -1 / invalid for a file that was not there.
        qint64 size = -1;
        QDateTime modified;
        quint64 job = 0; // of the run under way; 0: none
    };

    enum class Via { Helper, Thread, Preparing };

    struct Run
    {
        quint64 job;
        int document;
        Via via;
        QProcess* process = nullptr; // owned, for a helper's run
        QByteArray received;
    };

    PdfLibraryIndex* q;
    std::vector<Document> documents;
    std::vector<Run> runs;
    int helperCount = std::clamp(QThread::idealThreadCount(), 1, kMaxHelpers);
    quint64 nextJob = 0;
    bool started = false;
    bool helperFailed = false; // it could not be started: read in a thread from then on
    bool threadBusy = false;   // a reading thread runs, wanted or not: one at a time
    std::shared_ptr<Mailbox> mailbox = std::make_shared<Mailbox>();

    explicit Private(PdfLibraryIndex* index) : q(index) { mailbox->index = index; }

    int find(quint64 job) const
    {
        for (std::size_t i = 0; i < runs.size(); ++i) {
            if (runs[i].job == job)
                return int(i);
        }
        return -1;
    }

    int helpersRunning() const
    {
        return int(std::count_if(runs.begin(), runs.end(), [](const Run& r) { return r.via == Via::Helper; }));
    }

    // Drops the run; a helper is killed, a thread (which cannot be stopped) or a preparation goes on
    // and its result, once posted, finds no run of that job.
    void stopRun(std::size_t at)
    {
        QProcess* process = runs[at].process;
        runs.erase(runs.begin() + std::ptrdiff_t(at));
        if (process)
            stopHelperProcess(process, q);
    }

    void cancel(Document& doc)
    {
        if (!doc.job)
            return;
        const int at = find(doc.job);
        if (at >= 0)
            stopRun(std::size_t(at));
        doc.job = 0;
    }

    void cancelAll()
    {
        while (!runs.empty())
            stopRun(runs.size() - 1);
        for (Document& doc : documents)
            doc.job = 0;
    }

    int done() const
    {
        return int(std::count_if(documents.begin(), documents.end(),
                                 [](const Document& d) { return d.status == Status::Ready || d.status == Status::Failed; }));
    }

    void finish(int document, std::shared_ptr<const Prepared> prepared, const QString& error)
    {
        Document& doc = documents[std::size_t(document)];
        doc.job = 0;
        doc.prepared = std::move(prepared);
        doc.status = doc.prepared ? Status::Ready : Status::Failed;
        doc.error = doc.prepared ? QString() : (error.isEmpty() ? u"Das Dokument konnte nicht gelesen werden."_s : error);
        Q_EMIT q->documentIndexed(document);
        Q_EMIT q->progressChanged(done(), int(documents.size()));
    }

    // Starts as many runs as allowed on the documents waiting, in their order.
    void schedule()
    {
        if (!started)
            return;
        const QString program = PdfLibraryIndex::helperProgram();
        const bool helper = !helperFailed && !program.isEmpty() && QFileInfo(program).isExecutable();
        for (std::size_t i = 0; i < documents.size(); ++i) {
            Document& doc = documents[i];
            if (doc.status != Status::Waiting)
                continue;
            if (helper ? helpersRunning() >= helperCount : threadBusy)
                break;
            const QFileInfo info(doc.path);
            doc.size = info.exists() ? info.size() : -1;
            doc.modified = info.exists() ? info.lastModified() : QDateTime();
            // Checked here, before any process opens it: a FIFO would hold whoever reads it.
            const QString why = fileError(info);
            if (!why.isEmpty()) {
                finish(int(i), nullptr, why);
                continue;
            }
            doc.status = Status::Indexing;
            doc.job = ++nextJob;
            if (helper)
                startHelper(int(i), program);
            else
                startThread(int(i));
        }
    }

    void startHelper(int document, const QString& program)
    {
        const quint64 job = documents[std::size_t(document)].job;
        auto* process = new QProcess(q);
        runs.push_back({job, document, Via::Helper, process, {}});
        QObject::connect(process, &QProcess::readyReadStandardOutput, q, [this, job] {
            const int at = find(job);
            if (at >= 0)
                runs[std::size_t(at)].received += runs[std::size_t(at)].process->readAllStandardOutput();
        });
        QObject::connect(process, &QProcess::finished, q, [this, job] { helperDone(job); });
        QObject::connect(process, &QProcess::errorOccurred, q, [this, job](QProcess::ProcessError error) {
            if (error != QProcess::FailedToStart)
                return; // a crash also ends in finished()
            // Posted: the process object must not go while it reports.
            QMetaObject::invokeMethod(q, [this, job] {
                const int at = find(job);
                if (at < 0)
                    return;
                const int doc = runs[std::size_t(at)].document;
                stopRun(std::size_t(at));
                documents[std::size_t(doc)].job = 0;
                documents[std::size_t(doc)].status = Status::Waiting;
                helperFailed = true;
                schedule();
            }, Qt::QueuedConnection);
        });
        // The file as one argument.
        startHelperProcess(*process, program, {QFileInfo(documents[std::size_t(document)].path).absoluteFilePath()});
    }

    void helperDone(quint64 job)
    {
        const int at = find(job);
        if (at < 0)
            return;
        Run& run = runs[std::size_t(at)];
        QProcess* process = run.process;
        run.received += process->readAllStandardOutput();
        const bool written = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
        QString error;
        if (!written) {
            error = QString::fromUtf8(process->readAllStandardError()).trimmed();
            if (process->exitStatus() != QProcess::NormalExit || error.isEmpty())
                error = u"Das Lesen des Dokuments brach ab."_s;
        }
        QByteArray received = std::exchange(run.received, QByteArray());
        const int document = run.document;
        stopRun(std::size_t(at));
        if (!written) {
            finish(document, nullptr, error);
            schedule();
            return;
        }
        // Decoded and prepared for searching in a pool thread: a long document's texts take a
        // while, and the window must not wait for them. The document stays Indexing meanwhile,
        // and the next helper starts at once.
        runs.push_back({job, document, Via::Preparing, nullptr, {}});
        QThreadPool::globalInstance()->start([mailbox = mailbox, job, document, received = std::move(received)] {
            std::optional<PdfDocumentText> text = PdfDocumentText::fromBytes(
                QByteArray::fromBase64Encoding(received, QByteArray::AbortOnBase64DecodingErrors).decoded);
            post(mailbox, job, document, text ? prepare(std::move(*text)) : nullptr,
                 text ? QString() : u"Der gelesene Text des Dokuments ist unvollständig."_s, false);
        });
        schedule();
    }

    void startThread(int document)
    {
        const quint64 job = documents[std::size_t(document)].job;
        runs.push_back({job, document, Via::Thread, nullptr, {}});
        threadBusy = true;
        QThread* thread = QThread::create([mailbox = mailbox, job, document, path = documents[std::size_t(document)].path] {
            QString error;
            PdfDocumentText text = PdfDocumentText::read(path, &error);
            post(mailbox, job, document, error.isEmpty() ? prepare(std::move(text)) : nullptr, error, true);
        });
        thread->setObjectName(u"PdfLibraryIndex"_s);
        QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
        thread->start(QThread::LowestPriority);
    }

    static void post(const std::shared_ptr<Mailbox>& mailbox, quint64 job, int document,
                     std::shared_ptr<const Prepared> prepared, const QString& error, bool fromThread)
    {
        QMutexLocker lock(&mailbox->mutex);
        auto* index = static_cast<PdfLibraryIndex*>(mailbox->index);
        if (!index)
            return;
        // Dropped by Qt if the index is deleted before the call runs.
        QMetaObject::invokeMethod(index, [index, job, document, prepared = std::move(prepared), error, fromThread]() mutable {
            index->d->arrived(job, document, std::move(prepared), error, fromThread);
        }, Qt::QueuedConnection);
    }

    void arrived(quint64 job, int document, std::shared_ptr<const Prepared> prepared, const QString& error, bool fromThread)
    {
        if (fromThread)
            threadBusy = false;
        const int at = find(job);
        if (at >= 0) {
            runs.erase(runs.begin() + at);
            if (document < int(documents.size()) && documents[std::size_t(document)].job == job)
                finish(document, std::move(prepared), error);
        }
        schedule();
    }
};

PdfLibraryIndex::PdfLibraryIndex(QObject* parent) : QObject(parent), d(std::make_unique<Private>(this)) {}

PdfLibraryIndex::~PdfLibraryIndex()
{
    {
        QMutexLocker lock(&d->mailbox->mutex);
        d->mailbox->index = nullptr;
    }
    d->cancelAll();
}

void PdfLibraryIndex::setDocuments(const QStringList& paths)
{
    d->cancelAll();
    std::vector<Private::Document> kept;
    kept.reserve(std::size_t(paths.size()));
    for (const QString& path : paths) {
        // What was indexed for the same path stays, unless the file changed meanwhile.
        auto old = std::find_if(d->documents.begin(), d->documents.end(),
                                [&](const Private::Document& doc) { return doc.path == path; });
        Private::Document doc;
        if (old != d->documents.end() && (old->status == Status::Ready || old->status == Status::Failed))
            doc = std::move(*old);
        doc.path = path;
        doc.job = 0;
        kept.push_back(std::move(doc));
    }
    d->documents = std::move(kept);
    Q_EMIT progressChanged(d->done(), int(d->documents.size()));
    if (d->started)
        refresh();
}

QStringList PdfLibraryIndex::documents() const
{
    QStringList paths;
    for (const Private::Document& doc : d->documents)
        paths << doc.path;
    return paths;
}

void PdfLibraryIndex::start()
{
    d->started = true;
    d->schedule();
}

void PdfLibraryIndex::refresh()
{
    bool changed = false;
    for (std::size_t i = 0; i < d->documents.size(); ++i) {
        Private::Document& doc = d->documents[i];
        if (doc.status == Status::Waiting)
            continue;
        const QFileInfo info(doc.path);
        const qint64 size = info.exists() ? info.size() : -1;
        const QDateTime modified = info.exists() ? info.lastModified() : QDateTime();
        if (size == doc.size && modified == doc.modified)
            continue;
        d->cancel(doc);
        doc.status = Status::Waiting;
        doc.prepared.reset();
        doc.error.clear();
        changed = true;
    }
    if (changed)
        Q_EMIT progressChanged(d->done(), int(d->documents.size()));
    start();
}

PdfLibraryIndex::Status PdfLibraryIndex::status(int document) const
{
    if (document < 0 || document >= int(d->documents.size()))
        return Status::Failed;
    return d->documents[std::size_t(document)].status;
}

QString PdfLibraryIndex::errorText(int document) const
{
    if (document < 0 || document >= int(d->documents.size()))
        return {};
    return d->documents[std::size_t(document)].error;
}

const PdfDocumentText* PdfLibraryIndex::text(int document) const
{
    if (document < 0 || document >= int(d->documents.size()))
        return nullptr;
    const auto& prepared = d->documents[std::size_t(document)].prepared;
    return prepared ? &prepared->text : nullptr;
}

int PdfLibraryIndex::doneCount() const
{
    return d->done();
}

bool PdfLibraryIndex::isComplete() const
{
    return d->done() == int(d->documents.size());
}

QList<PdfLibraryHit> PdfLibraryIndex::search(int document, const QString& query, PdfFindOptions options) const
{
    QList<PdfLibraryHit> hits = searchPlaces(document, query, options);
    for (PdfLibraryHit& hit : hits)
        fillSnippet(document, hit);
    return hits;
}

QList<PdfLibraryHit> PdfLibraryIndex::searchPlaces(int document, const QString& query, PdfFindOptions options) const
{
    QList<PdfLibraryHit> hits;
    if (document < 0 || document >= int(d->documents.size()))
        return hits;
    const std::shared_ptr<const Prepared>& prepared = d->documents[std::size_t(document)].prepared;
    if (!prepared)
        return hits;
    const QString needle = PdfTextFinder::normalizeQuery(query, options.caseSensitive);
    if (needle.isEmpty())
        return hits;
    const PdfDocumentText& text = prepared->text;
    const std::vector<Anchor>& anchors = prepared->anchors;
    for (int page = 0; page < int(prepared->pages.size()); ++page) {
        const QList<PdfTextMatch> matches = PdfTextFinder::findAll(prepared->pages[std::size_t(page)], needle, options);
        if (matches.isEmpty())
            continue;
        for (const PdfTextMatch& match : matches) {
            PdfLibraryHit hit;
            hit.page = page;
            hit.match = match;
            hit.pageLabel = text.pageLabels[page];
            // The last anchor at or before the hit; among anchors at one place the last in outline
            // order, which is the deepest.
            auto after = std::upper_bound(anchors.begin(), anchors.end(), std::pair(page, match.start),
                                          [](const std::pair<int, int>& at, const Anchor& a) {
                                              return at.first != a.page ? at.first < a.page : at.second < a.offset;
                                          });
            if (after != anchors.begin())
                hit.heading = text.outline.at(std::prev(after)->entry).title;
            hits.append(std::move(hit));
        }
    }
    return hits;
}

std::vector<QList<PdfLibraryHit>> PdfLibraryIndex::searchPlaces(const QList<int>& documents, const QString& query,
                                                                PdfFindOptions options) const
{
    std::vector<QList<PdfLibraryHit>> found(std::size_t(documents.size()));
    // A document is searched by one thread only: its search texts make their rarer forms on
    // first use. Nothing changes the index meanwhile, since the caller's thread waits here.
    std::atomic<qsizetype> next{0};
    const auto work = [&] {
        for (qsizetype i; (i = next++) < documents.size();)
            found[std::size_t(i)] = searchPlaces(documents[i], query, options);
    };
    const int threads = int(std::min<qsizetype>(documents.size(), QThread::idealThreadCount())) - 1;
    std::vector<std::thread> pool;
    pool.reserve(std::size_t(std::max(0, threads)));
    for (int t = 0; t < threads; ++t)
        pool.emplace_back(work);
    work();
    for (std::thread& thread : pool)
        thread.join();
    return found;
}

void PdfLibraryIndex::fillSnippet(int document, PdfLibraryHit& hit) const
{
    if (!hit.snippet.isEmpty() || document < 0 || document >= int(d->documents.size()))
        return;
    const std::shared_ptr<const Prepared>& prepared = d->documents[std::size_t(document)].prepared;
    if (!prepared || hit.page < 0 || hit.page >= prepared->text.pageTexts.size())
        return;
    makeSnippet(prepared->text.pageTexts[hit.page], hit.match, hit);
}

int PdfLibraryIndex::helperCount() const
{
    return d->helperCount;
}

void PdfLibraryIndex::setHelperCount(int count)
{
    d->helperCount = std::max(1, count);
    d->schedule();
}

QString PdfLibraryIndex::helperProgram()
{
    if (helperOverride())
        return *helperOverride();
    // Beside the running program only, never on the search path.
    return QStandardPaths::findExecutable(u"vexlo_pdftext"_s, {QCoreApplication::applicationDirPath()});
}

void PdfLibraryIndex::setHelperProgram(const QString& path)
{
    helperOverride() = path;
}

namespace {

// The pass's side of the helper: the pages named, one line each as soon as it is read, so the
// viewer has the first pages while the last are still being read.
template<typename Fail>
int runPass(const QString& fileName, const QString& range, bool texts, Fail fail)
{
    const QByteArray password = readHelperPassword();
    const QString why = fileError(QFileInfo(fileName));
    if (!why.isEmpty())
        return fail(why, kCannotRead);
    QPdfDocument document;
    document.setPassword(QString::fromUtf8(password));
    const QPdfDocument::Error opened = document.load(fileName);
    if (opened != QPdfDocument::Error::None)
        return fail(openError(opened), kCannotRead);
    // In the order the parts are given: the pass begins a share where the reader is.
    QList<int> pages;
    for (const QString& part : range.split(u',')) {
        const PageRangeParseResult parsed = parsePageRange(part, document.pageCount());
        if (parsed.error != PageRangeError::None)
            return fail(pageRangeErrorMessage(parsed.error, document.pageCount()), kUsage);
        pages += parsed.pages;
    }
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly))
        return fail(u"Der Text konnte nicht weitergegeben werden."_s, kCannotRead);
    auto write = [&](const PdfPassPage& read) { return out.write(read.toLine() + '\n') >= 0 && out.flush(); };
    // Sizes and labels of the whole share first, in well under a millisecond a page: the view
    // lays out the document with its real sizes long before the texts are read.
    for (int page : std::as_const(pages)) {
        PdfPassPage read;
        read.page = page;
        read.size = document.pagePointSize(page);
        // This process has no other thread that could use pdfium meanwhile (see PdfiumLock.h).
        read.label = document.pageLabel(page);
        if (!write(read))
            return fail(u"Der Text konnte nicht weitergegeben werden."_s, kCannotRead);
    }
    for (int page : texts ? std::as_const(pages) : QList<int>()) {
        PdfPassPage read;
        read.page = page;
        read.hasText = true;
        read.text = document.getAllText(page).text();
        if (!write(read))
            return fail(u"Der Text konnte nicht weitergegeben werden."_s, kCannotRead);
    }
    return 0;
}

} // namespace

int PdfLibraryIndex::runHelper(const QStringList& arguments)
{
    // pgfmanual (1,321 pages) is read whole in 6 s of processor time and under 512 MiB of address
    // space; a hostile file is stopped far beyond that, never the machine.
    limitHelperProcess(qint64(2) << 30, 120);
    QFile err;
    const bool hasErr = err.open(stderr, QIODevice::WriteOnly);
    auto fail = [&](const QString& why, int code) {
        if (hasErr) {
            err.write(why.toUtf8() + '\n');
            err.flush();
        }
        return code;
    };
    if (arguments.size() == 3 && arguments[1] == "--links"_L1) {
        const QByteArray password = readHelperPassword();
        const QString why = fileError(QFileInfo(arguments[2]));
        if (!why.isEmpty())
            return fail(why, kCannotRead);
        const QByteArray bytes = PdfDocumentPass::linksToBytes(readPdfLinks(arguments[2], QString::fromUtf8(password))).toBase64();
        QFile out;
        if (!out.open(stdout, QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.flush())
            return fail(u"Die Verweise konnten nicht weitergegeben werden."_s, kCannotRead);
        return 0;
    }
    if (arguments.size() >= 4 && arguments[1] == "--pages"_L1) {
        const bool texts = arguments.size() == 4;
        if (arguments.size() > 5 || (!texts && arguments[3] != "--no-text"_L1))
            return fail(u"Aufruf: vexlo_pdftext --pages <Seiten> [--no-text] <Datei.pdf>"_s, kUsage);
        return runPass(arguments.last(), arguments[2], texts, fail);
    }
    if (arguments.size() != 2)
        return fail(u"Aufruf: vexlo_pdftext <Datei.pdf>"_s, kUsage);
    QString error;
    const PdfDocumentText text = PdfDocumentText::read(arguments[1], &error);
    if (!error.isEmpty())
        return fail(error, kCannotRead);
    // Base64 has no line ends for a text-mode stream to change.
    const QByteArray bytes = text.toBytes().toBase64();
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.flush())
        return fail(u"Der Text konnte nicht weitergegeben werden."_s, kCannotRead);
    return 0;
}

// ---------------------------------------------------------------------------------------------
// The whole-document pass

namespace {

// A helper's start costs some ten milliseconds; a share of fewer pages is not worth it.
constexpr int kMinPagesPerHelper = 16;
// Pages handed over at once; each costs the window its text's preparation for searching.
constexpr int kDeliveryBatch = 8;

// The pages as the helper's range argument, 1-based, runs joined ("1-40,45").
QString rangeText(const QList<int>& pages)
{
    QStringList parts;
    for (qsizetype i = 0; i < pages.size();) {
        qsizetype j = i;
        while (j + 1 < pages.size() && pages[j + 1] == pages[j] + 1)
            ++j;
        parts << (i == j ? QString::number(pages[i] + 1) : u"%1-%2"_s.arg(pages[i] + 1).arg(pages[j] + 1));
        i = j + 1;
    }
    return parts.join(u',');
}

} // namespace

QByteArray PdfPassPage::toLine() const
{
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    s.setVersion(QDataStream::Qt_6_4);
    s << kPageMagic << qint32(page) << size << label << hasText << text << kPageMagic;
    // Base64 has no line ends for a text-mode stream to change, nor any inside a line.
    return bytes.toBase64();
}

std::optional<PdfPassPage> PdfPassPage::fromLine(QByteArrayView line)
{
    const QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(line.toByteArray(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    QDataStream s(decoded.decoded);
    s.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0;
    s >> magic;
    if (s.status() != QDataStream::Ok || magic != kPageMagic)
        return std::nullopt;
    PdfPassPage out;
    qint32 page = -1;
    s >> page >> out.size >> out.label >> out.hasText >> out.text >> magic;
    if (s.status() != QDataStream::Ok || magic != kPageMagic || !s.atEnd() || page < 0)
        return std::nullopt;
    out.page = page;
    return out;
}

struct PdfDocumentPass::Run
{
    QProcess* process = nullptr; // owned
    QList<int> pages;            // its share, in the order it writes them
    qsizetype next = 0;          // lines delivered: the share's sizes, then its texts
    QByteArray buffer;           // the unfinished line
};

PdfDocumentPass::PdfDocumentPass(QObject* parent) : QObject(parent) {}

PdfDocumentPass::~PdfDocumentPass() { cancel(); }

int PdfDocumentPass::helperCount(int pages)
{
    const int cores = std::clamp(QThread::idealThreadCount() - 1, 1, kMaxHelpers);
    return std::clamp((pages + kMinPagesPerHelper - 1) / kMinPagesPerHelper, 1, cores);
}

bool PdfDocumentPass::isAvailable()
{
    const QString program = PdfLibraryIndex::helperProgram();
    return !program.isEmpty() && QFileInfo(program).isExecutable();
}

bool PdfDocumentPass::start(const QString& fileName, const QString& password, int pageCount, const QList<int>& pages,
                            bool texts)
{
    cancel();
    if (!isAvailable())
        return false;
    const QString program = PdfLibraryIndex::helperProgram();
    m_texts = texts;
    QList<int> wanted;
    std::vector<bool> seen(std::size_t(std::max(0, pageCount)), false);
    for (int page : pages) {
        if (page >= 0 && page < pageCount && !seen[std::size_t(page)]) {
            seen[std::size_t(page)] = true;
            wanted.append(page);
        }
    }
    if (wanted.isEmpty())
        return true;
    // Runs of neighbouring pages in the order given: a helper parses the fonts and pictures its
    // pages share once, and the first share begins with the first page wanted.
    const int helpers = helperCount(int(wanted.size()));
    const QString file = QFileInfo(fileName).absoluteFilePath();
    for (int h = 0; h < helpers; ++h) {
        const qsizetype from = wanted.size() * h / helpers;
        const qsizetype to = wanted.size() * (h + 1) / helpers;
        auto run = std::make_unique<Run>();
        run->pages = wanted.mid(from, to - from);
        run->process = new QProcess(this);
        Run* r = run.get();
        m_runs.push_back(std::move(run));
        // Its reasons are for a person reading along, not for the pass.
        r->process->setStandardErrorFile(QProcess::nullDevice());
        connect(r->process, &QProcess::readyReadStandardOutput, this, [this, r] { received(r); });
        connect(r->process, &QProcess::finished, this, [this, r] { helperEnded(r); });
        connect(r->process, &QProcess::errorOccurred, this, [this, r](QProcess::ProcessError error) {
            if (error != QProcess::FailedToStart)
                return; // a crash also ends in finished()
            // Posted: the process object must not go while it reports. The run is still there
            // then, unless the pass was replaced, which kills its processes' connections first.
            QProcess* process = r->process;
            QMetaObject::invokeMethod(this, [this, r, process] {
                const bool current = std::any_of(m_runs.begin(), m_runs.end(), [&](const auto& other) {
                    return other.get() == r && other->process == process;
                });
                if (current)
                    fail(r);
            }, Qt::QueuedConnection);
        });
        QStringList arguments{u"--pages"_s, rangeText(r->pages)};
        if (!texts)
            arguments << u"--no-text"_s;
        arguments << file;
        startHelperProcess(*r->process, program, arguments, password.toUtf8() + '\n');
    }
    return true;
}

void PdfDocumentPass::cancel()
{
    while (!m_runs.empty())
        stop(m_runs.back().get());
    m_pending.clear();
}

bool PdfDocumentPass::isRunning() const { return !m_runs.empty() || !m_pending.isEmpty(); }

QList<qint64> PdfDocumentPass::helperProcessIds() const
{
    QList<qint64> ids;
    for (const auto& run : m_runs) {
        if (const qint64 id = run->process->processId())
            ids.append(id);
    }
    return ids;
}

void PdfDocumentPass::stop(Run* run)
{
    const auto at = std::find_if(m_runs.begin(), m_runs.end(), [run](const auto& r) { return r.get() == run; });
    if (at == m_runs.end())
        return;
    stopHelperProcess(run->process, this);
    m_runs.erase(at);
}

void PdfDocumentPass::received(Run* run)
{
    run->buffer += run->process->readAllStandardOutput();
    qsizetype start = 0;
    const qsizetype share = run->pages.size();
    for (qsizetype end; (end = run->buffer.indexOf('\n', start)) >= 0; start = end + 1) {
        std::optional<PdfPassPage> page = PdfPassPage::fromLine(QByteArrayView(run->buffer).sliced(start, end - start));
        // Each line must be the next of the helper's share, read as asked: the share's sizes,
        // then its texts.
        const bool text = run->next >= share;
        if (!page || run->next >= (m_texts ? 2 * share : share) || page->page != run->pages[run->next % share]
            || page->hasText != text) {
            fail(run);
            return;
        }
        ++run->next;
        m_pending.append(std::move(*page));
    }
    run->buffer.remove(0, start);
    if (!m_pending.isEmpty() && !m_deliveryPosted) {
        m_deliveryPosted = true;
        QMetaObject::invokeMethod(this, &PdfDocumentPass::deliver, Qt::QueuedConnection);
    }
}

void PdfDocumentPass::helperEnded(Run* run)
{
    const bool written = run->process->exitStatus() == QProcess::NormalExit && run->process->exitCode() == 0;
    received(run);
    if (std::none_of(m_runs.begin(), m_runs.end(), [run](const auto& r) { return r.get() == run; }))
        return; // failed on a damaged line
    // A helper that ended early, or left half a line, did not deliver the rest.
    if (!written || run->next != (m_texts ? 2 : 1) * run->pages.size() || !run->buffer.isEmpty()) {
        fail(run);
        return;
    }
    stop(run);
}

void PdfDocumentPass::fail(Run* run)
{
    const qsizetype share = run->pages.size();
    const QList<int> lost = run->next < share ? run->pages : run->pages.mid(run->next - share);
    stop(run);
    Q_EMIT failed(lost);
}

void PdfDocumentPass::deliver()
{
    m_deliveryPosted = false;
    if (m_pending.isEmpty())
        return;
    const QList<PdfPassPage> batch = m_pending.first(std::min<qsizetype>(kDeliveryBatch, m_pending.size()));
    m_pending.remove(0, batch.size());
    // Posted again before the hand-over, whose receiver may replace the pass.
    if (!m_pending.isEmpty()) {
        m_deliveryPosted = true;
        QMetaObject::invokeMethod(this, &PdfDocumentPass::deliver, Qt::QueuedConnection);
    }
    Q_EMIT pagesRead(batch);
}

QProcess* PdfDocumentPass::newLinksHelper(QObject* parent)
{
    return isAvailable() ? new QProcess(parent) : nullptr;
}

void PdfDocumentPass::runLinksHelper(QProcess& process, const QString& fileName, const QString& password)
{
    process.setStandardErrorFile(QProcess::nullDevice());
    startHelperProcess(process, PdfLibraryIndex::helperProgram(), {u"--links"_s, QFileInfo(fileName).absoluteFilePath()},
                       password.toUtf8() + '\n');
}

QByteArray PdfDocumentPass::linksToBytes(const QList<QList<PdfLink>>& links)
{
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    s.setVersion(QDataStream::Qt_6_4);
    s << kLinksMagic << qint32(links.size());
    for (const QList<PdfLink>& page : links) {
        s << qint32(page.size());
        for (const PdfLink& link : page)
            s << qint32(link.kind) << link.rect << qint32(link.page) << link.location << link.url;
    }
    s << kLinksMagic;
    return bytes;
}

std::optional<QList<QList<PdfLink>>> PdfDocumentPass::linksFromBytes(const QByteArray& bytes)
{
    QDataStream s(bytes);
    s.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0;
    qint32 pages = -1;
    s >> magic >> pages;
    // Every count is checked against the bytes left, so a damaged one reserves nothing.
    if (s.status() != QDataStream::Ok || magic != kLinksMagic || pages < 0 || pages > bytes.size())
        return std::nullopt;
    QList<QList<PdfLink>> links;
    links.reserve(pages);
    for (qint32 p = 0; p < pages; ++p) {
        qint32 count = -1;
        s >> count;
        if (s.status() != QDataStream::Ok || count < 0 || count > bytes.size())
            return std::nullopt;
        QList<PdfLink> page;
        for (qint32 i = 0; i < count; ++i) {
            qint32 kind = -1;
            qint32 target = -1;
            PdfLink link;
            s >> kind >> link.rect >> target >> link.location >> link.url;
            if (s.status() != QDataStream::Ok || (kind != qint32(PdfLink::Kind::Page) && kind != qint32(PdfLink::Kind::Web)))
                return std::nullopt;
            link.kind = PdfLink::Kind(kind);
            link.page = target;
            page.append(std::move(link));
        }
        links.append(std::move(page));
    }
    s >> magic;
    if (s.status() != QDataStream::Ok || magic != kLinksMagic || !s.atEnd())
        return std::nullopt;
    return links;
}
