// PdfOutline: a document's outline as a light tree of plain values, and the model the bookmarks
// page shows it through.
//
// QPdfBookmarkModel builds its tree under pdfium's one process-wide lock and keeps the document
// busy for as long as that takes (a second for a few thousand entries); the outline is therefore
// read elsewhere (see PdfOutlineReader) and only this copy lives beside the shown document.
#pragma once

#include <QAbstractItemModel>
#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QString>

#include <optional>
#include <vector>

class QPdfDocument;

struct PdfOutlineEntry
{
    QString title;
    int page = -1;      // 0-based; -1: the entry has no destination
    QPointF location;   // in points from the page's top left
    qreal zoom = 0;     // as the outline gives it; 0: keep the current zoom
    int level = 0;      // 0 for top-level entries
    int parent = -1;    // index of the parent entry; -1 for top-level entries
    int row = 0;        // among its siblings
    QList<int> children;
};

// Entries in outline order (each before its children); indices are stable.
class PdfOutline
{
public:
    bool isEmpty() const { return m_entries.empty(); }
    int size() const { return int(m_entries.size()); }
    const PdfOutlineEntry& at(int i) const { return m_entries[std::size_t(i)]; }
    const QList<int>& topLevel() const { return m_topLevel; }

    // Appends an entry one level below the last entry of level - 1 (level 0: top level). Levels
    // deeper than that are taken as one below the last entry.
    void append(const QString& title, int page, QPointF location, qreal zoom, int level);

    // Copies the outline of an open document (empty when it has none). Holds pdfium's lock for the
    // whole walk: call it where that blocks nobody. The outline must be free of cycles (pdfium
    // follows them for ever): read files through readFile.
    static PdfOutline read(QPdfDocument& document);
    // Opens the file and copies its outline; an outline whose entries lead back to an entry met
    // before (a /Next to an earlier sibling, a /First to an ancestor) is read from a copy of the
    // file with those pointers cut, so every entry is read once. Empty when the file cannot be
    // opened or has no outline; *opened (if given) says whether it could be opened.
    static PdfOutline readFile(const QString& fileName, const QString& password = QString(), bool* opened = nullptr);
    // The outline of a document already open from that file: read from it when its outline is
    // free of cycles, else as readFile reads it.
    static PdfOutline read(QPdfDocument& document, const QString& fileName, const QString& password = QString());

    // The outline as bytes, for passing it between processes; fromBytes gives nothing for data
    // that is not a whole outline written by toBytes.
    QByteArray toBytes() const;
    static std::optional<PdfOutline> fromBytes(const QByteArray& bytes);

private:
    std::vector<PdfOutlineEntry> m_entries;
    QList<int> m_topLevel;
};

// The tree for the view: display and tooltip roles give the title (law texts have long headings
// that a narrow pane cuts off); the roles of QPdfBookmarkModel (Title, Level, Page, Location, Zoom)
// give the entry's values, so callers read both the same way.
class PdfOutlineModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    using QAbstractItemModel::QAbstractItemModel;

    void setOutline(PdfOutline outline);
    void clear() { setOutline(PdfOutline()); }
    const PdfOutline& outline() const { return m_outline; }
    // The entry's index in outline(), or -1.
    static int entryOf(const QModelIndex& index) { return index.isValid() ? int(index.internalId()) : -1; }
    QModelIndex indexOf(int entry) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    PdfOutline m_outline;
};
