// PdfLibraryIndex: the texts of a fixed set of documents, for one search across all of them.
//
// pdfium serialises all its work behind one process-wide lock, so the texts are extracted by
// small helper programs beside this one ("vexlo_pdftext", the pattern of the outline reader), a
// few at once at the lowest priority, each opening its file itself; only the finished texts come
// back. The index lives in memory only. A document whose size or date changed is indexed again
// on refresh(); one that cannot be read is kept with the reason, never dropped.
//
// PdfDocumentPass: the viewer's whole-document pass (page sizes, labels and texts of the shown
// document) in the same helper programs, the document's pages split among a few of them.
#pragma once

#include "toolkit/pdfviewer/engine/PdfLinks.h"
#include "toolkit/pdfviewer/engine/PdfOutline.h"
#include "toolkit/pdfviewer/engine/PdfTextFinder.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class QProcess;

// What a search across documents needs of one document: each page's text as the viewer's engine
// extracts it (so a match here is a match of the find panel), its labels and its outline.
struct PdfDocumentText
{
    QStringList pageTexts;
    QStringList pageLabels; // as many as pages; a page without a label has its number
    PdfOutline outline;

    // As bytes between processes; fromBytes gives nothing for data that toBytes did not write.
    QByteArray toBytes() const;
    static std::optional<PdfDocumentText> fromBytes(const QByteArray& bytes);
    // Reads the file here (pdfium's lock is taken page by page); the error in German on failure.
    static PdfDocumentText read(const QString& fileName, QString* error = nullptr);
};

// One hit of a search across documents.
struct PdfLibraryHit
{
    int page = 0;          // 0-based
    PdfTextMatch match;    // in the page's extracted text, as the find panel marks it
    QString pageLabel;
    QString heading;       // the deepest outline entry at or before the hit; empty without one
    QString snippet;       // one line of text around the hit; empty until made
    int snippetStart = 0;  // the hit within the snippet
    int snippetLength = 0;
};

class PdfLibraryIndex : public QObject
{
    Q_OBJECT

public:
    enum class Status { Waiting, Indexing, Ready, Failed };

    explicit PdfLibraryIndex(QObject* parent = nullptr);
    // Kills the helpers still running.
    ~PdfLibraryIndex() override;

    // The documents, in the order results are given; drops what was indexed for other paths.
    void setDocuments(const QStringList& paths);
    QStringList documents() const;
    // Starts indexing what is not indexed (or changed on disk since); harmless when running.
    void start();
    // Re-reads size and date of every document and indexes the changed ones again.
    void refresh();

    Status status(int document) const;
    // Why a document could not be indexed (German, for the user); empty unless Failed.
    QString errorText(int document) const;
    // The document's texts once Ready, else none.
    const PdfDocumentText* text(int document) const;
    // Documents Ready or Failed, of all.
    int doneCount() const;
    bool isComplete() const;

    // Every hit of the query in a Ready document, in document order; none otherwise.
    QList<PdfLibraryHit> search(int document, const QString& query, PdfFindOptions options) const;
    // The same without snippets: a common word has a hundred thousand hits across the states,
    // and making their snippets costs far more than finding them. fillSnippet makes one when it
    // is shown.
    QList<PdfLibraryHit> searchPlaces(int document, const QString& query, PdfFindOptions options) const;
    // searchPlaces for each of the documents, side by side on the machine's cores.
    std::vector<QList<PdfLibraryHit>> searchPlaces(const QList<int>& documents, const QString& query,
                                                   PdfFindOptions options) const;
    // Makes the hit's snippet, unless it has one; nothing for a document not Ready.
    void fillSnippet(int document, PdfLibraryHit& hit) const;

    // Helpers run at once: by default one per core, at most four.
    int helperCount() const;
    void setHelperCount(int count);
    // The helper program: by default "vexlo_pdftext" in the running program's folder. Empty or
    // missing: read in a thread of this process, one document at a time.
    static QString helperProgram();
    static void setHelperProgram(const QString& path);
    // The helper's side: reads the file named by the one argument and writes its PdfDocumentText
    // as bytes to standard output. With "--pages <range>" (1-based, as "1-40,45") and optionally
    // "--no-text" before the file, reads those pages for PdfDocumentPass instead (the password on
    // standard input, one line) and writes one PdfPassPage a line as each is read: every page's
    // size and label, then every page's text. With "--links" before the file, writes the links of
    // every page (PdfDocumentPass::linksToBytes, the password as for the pages). Returns the exit
    // code.
    static int runHelper(const QStringList& arguments);

Q_SIGNALS:
    // The document is Ready or Failed now.
    void documentIndexed(int document);
    // doneCount() changed.
    void progressChanged(int done, int total);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// One page as the whole-document pass reads it.
struct PdfPassPage
{
    int page = -1; // 0-based
    QSizeF size;   // in points
    QString label; // empty where the document gives none
    bool hasText = false;
    QString text;  // as the engine's worker extracts it

    // One line of text between processes (no line break inside); fromLine gives nothing for a
    // line that toLine did not write.
    QByteArray toLine() const;
    static std::optional<PdfPassPage> fromLine(QByteArrayView line);
};

// The whole-document pass of the shown document: its pages' sizes and labels, and their texts
// when asked, read by helper programs ("vexlo_pdftext", see PdfLibraryIndex) at the lowest
// priority, the pages split into runs among up to four of them (one per core, never more than
// the cores but one). Each opens the file itself, so what pdfium parses for the pass dies with
// the helper and the viewer's process keeps only what showing the pages needs. A helper that
// cannot start, crashes or writes a damaged line is killed; the pages it did not deliver are
// reported as failed, for the caller to read another way.
class PdfDocumentPass : public QObject
{
    Q_OBJECT

public:
    explicit PdfDocumentPass(QObject* parent = nullptr);
    // Kills the helpers still reading.
    ~PdfDocumentPass() override;

    // Whether the helper program (PdfLibraryIndex::helperProgram()) is there.
    static bool isAvailable();
    // Starts reading the pages (0-based, of a document of pageCount pages, in this order, each
    // once) with the password; replaces a pass under way, whose pages stop arriving. False when
    // the helper program is not there: then nothing runs.
    bool start(const QString& fileName, const QString& password, int pageCount, const QList<int>& pages, bool texts);
    // Kills the helpers; nothing more of this pass arrives.
    void cancel();
    bool isRunning() const;
    // Whether the pass under way reads the texts too.
    bool readsTexts() const { return m_texts; }
    // The helpers' process ids while they read.
    QList<qint64> helperProcessIds() const;
    // Helpers for a pass over that many pages: one per core but one, at most four, and none
    // idle for want of pages.
    static int helperCount(int pages);

    // The links of every page, read with qpdf in a helper of their own: whole-document work that
    // parses every page's objects, which in this process would stay resident. newLinksHelper
    // gives the caller its process (null without the helper program) to connect to, then
    // runLinksHelper starts it: no shell, lowest priority, the password through the pipe. It
    // writes linksToBytes in base64.
    static QProcess* newLinksHelper(QObject* parent);
    static void runLinksHelper(QProcess& process, const QString& fileName, const QString& password);
    // As bytes between processes; linksFromBytes gives nothing for data that linksToBytes did not write.
    static QByteArray linksToBytes(const QList<QList<PdfLink>>& links);
    static std::optional<QList<QList<PdfLink>>> linksFromBytes(const QByteArray& bytes);

Q_SIGNALS:
    // Pages read, in the order they came; handed over a few at a time, one batch per turn of the
    // event loop, so a burst of short pages never holds up the window.
    void pagesRead(const QList<PdfPassPage>& pages);
    // A helper failed; these pages of its share were not delivered and will not be.
    void failed(const QList<int>& pages);

private:
    struct Run;
    void received(Run* run);
    void helperEnded(Run* run);
    void fail(Run* run);
    void stop(Run* run);
    void deliver();

    std::vector<std::unique_ptr<Run>> m_runs;
    QList<PdfPassPage> m_pending; // read, not yet handed over
    bool m_deliveryPosted = false;
    bool m_texts = false;
};
