// PdfOutlineReader: reads a document's outline away from the user-interface thread.
//
// pdfium has one lock per process, and QPdfBookmarkModel holds it for its whole build: in a
// thread of this process the page renders (and any pdfium call of the window) would wait for it.
// So the outline is read by a small helper program beside this one, which opens the file itself
// and writes the tree to its standard output; neither lock nor memory is shared, the helper bounds
// its own memory and processor time, and it is killed when the outline is no longer wanted. Where
// the helper cannot be started, no outline is shown: read in this process, a hostile outline could
// take the whole program down.
#pragma once

#include "toolkit/pdfviewer/engine/PdfOutline.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class QProcess;

class PdfOutlineReader : public QObject
{
    Q_OBJECT

public:
    // NoHelper: the helper program cannot be started; the read delivers an empty outline.
    enum class Via { None, Helper, NoHelper };

    explicit PdfOutlineReader(QObject* parent = nullptr);
    // Kills a helper still reading.
    ~PdfOutlineReader() override;

    // Starts reading the file's outline (with the password, if it has one); replaces a read under
    // way, whose outline is never delivered.
    void read(const QString& fileName, const QString& password = QString());
    void cancel();
    // Waits (this thread blocked) until the outline of the read under way is delivered; false when
    // it has not come within the time.
    bool waitForFinished(int msecs = 30000);
    bool isReading() const { return m_via != Via::None; }
    // How the read under way runs.
    Via via() const { return m_via; }
    // The helper's process id while it reads, else 0.
    qint64 helperProcessId() const;

    // The helper program: by default "vexlo_pdfoutline" in the running program's folder. Empty
    // or missing: no outline.
    static QString helperProgram();
    static void setHelperProgram(const QString& path);

    // The helper's side: reads the file named by the one argument (password on standard input,
    // one line) and writes the outline to standard output. Returns the exit code.
    static int runHelper(const QStringList& arguments);

Q_SIGNALS:
    // The outline of the latest read(); empty when the file has none or could not be read.
    void finished(const PdfOutline& outline);

private:
    // Delivers the empty outline of a read without helper, posted as a helper's would be.
    void deliverNone();
    void helperDone();
    void deliver(quint64 id, const PdfOutline& outline);

    Via m_via = Via::None;
    quint64 m_id = 0;                  // of the read under way
    QProcess* m_process = nullptr;     // owned; only while the helper reads
    QByteArray m_received;
};
