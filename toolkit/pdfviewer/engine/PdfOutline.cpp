/*
 * Copies a PDF's bookmarks into a flat vector of entries linked by index, passes them between
 * processes as bytes and shows them as an item model. PdfOutline::append alone works out parent,
 * row and children, for entries from pdfium and from bytes alike, so outline order and levels
 * suffice to rebuild the tree. PdfOutlineModel stores an entry's index as the internal id of its
 * model indexes and finds everything else through it.
 */
#include "toolkit/pdfviewer/engine/PdfOutline.h"

#include <QDataStream>
#include <QIODevice>
#include <QPdfBookmarkModel>
#include <QPdfDocument>

#include <algorithm>

namespace {

// Written at both ends of the data; the second one shows that the entries were read to their
// proper end.
constexpr quint32 kMagic = 0x564f4c31; // "VOL1"
constexpr qint32 kMaxLevel = 256;      // deeper outlines are not written by anyone sane
constexpr int kTooltipLevels = 12;     // a tooltip a screen can hold

// Appends each entry before its children, the order append() needs to find parents. Entries at
// kMaxLevel are still copied, but their children are not, which bounds the recursion.
void copyChildren(const QPdfBookmarkModel& model, const QModelIndex& parent, int level, PdfOutline& out)
{
    const int rows = model.rowCount(parent);
    for (int r = 0; r < rows; ++r) {
        const QModelIndex i = model.index(r, 0, parent);
        out.append(i.data(int(QPdfBookmarkModel::Role::Title)).toString(),
                   i.data(int(QPdfBookmarkModel::Role::Page)).toInt(),
                   i.data(int(QPdfBookmarkModel::Role::Location)).toPointF(),
                   i.data(int(QPdfBookmarkModel::Role::Zoom)).toReal(), level);
        if (level < kMaxLevel)
            copyChildren(model, i, level + 1, out);
    }
}

} // namespace

// Climbs from the last entry until one lies above the wanted level. After levels 0, 1, 2, a new
// level 1 climbs past entries 2 and 1 to entry 0 and becomes its second child. A level that skips
// is reduced: 5 after a lone level 0 is stored as 1.
void PdfOutline::append(const QString& title, int page, QPointF location, qreal zoom, int level)
{
    PdfOutlineEntry e;
    e.title = title;
    e.page = page;
    e.location = location;
    e.zoom = zoom;
    // The parent is the nearest entry above of one level less, on the path to the last entry.
    int parent = m_entries.empty() ? -1 : int(m_entries.size()) - 1;
    while (parent >= 0 && m_entries[std::size_t(parent)].level >= level)
        parent = m_entries[std::size_t(parent)].parent;
    e.level = parent < 0 ? 0 : m_entries[std::size_t(parent)].level + 1;
    e.parent = parent;
    // This reference may point into m_entries, so it must not be used after the push_back, which
    // can move the entries. The size before the push is the new entry's index.
    QList<int>& siblings = parent < 0 ? m_topLevel : m_entries[std::size_t(parent)].children;
    e.row = int(siblings.size());
    siblings.append(int(m_entries.size()));
    m_entries.push_back(std::move(e));
}

PdfOutline PdfOutline::read(QPdfDocument& document)
{
    PdfOutline out;
    QPdfBookmarkModel model;
    model.setDocument(&document);
    copyChildren(model, QModelIndex(), 0, out);
    return out;
}

// Parent, row and children are left out because append() derives them again on reading.
QByteArray PdfOutline::toBytes() const
{
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    // Pinned, and the same in fromBytes, so the encoding does not vary with the Qt version.
    s.setVersion(QDataStream::Qt_6_4);
    s << kMagic << qint32(m_entries.size());
    for (const PdfOutlineEntry& e : m_entries)
        s << e.title << qint32(e.page) << e.location << double(e.zoom) << qint32(e.level);
    s << kMagic;
    return bytes;
}

std::optional<PdfOutline> PdfOutline::fromBytes(const QByteArray& bytes)
{
    QDataStream s(bytes);
    s.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0;
    qint32 count = -1;
    s >> magic >> count;
    // Every entry takes more than 16 bytes, so a count beyond that is a lie, not a reason to reserve.
    if (s.status() != QDataStream::Ok || magic != kMagic || count < 0 || count > bytes.size() / 16)
        return std::nullopt;
    PdfOutline out;
    out.m_entries.reserve(std::size_t(count));
    // Starting at -1 forces the first entry to level 0.
    qint32 previousLevel = -1;
    for (qint32 i = 0; i < count; ++i) {
        QString title;
        qint32 page = -1;
        QPointF location;
        double zoom = 0;
        qint32 level = 0;
        s >> title >> page >> location >> zoom >> level;
        // Levels 0, 1, 3 are refused here, because append() would quietly store the 3 as 2.
        if (s.status() != QDataStream::Ok || level < 0 || level > previousLevel + 1)
            return std::nullopt;
        out.append(title, page, location, zoom, level);
        previousLevel = level;
    }
    s >> magic;
    // Bytes left over after the closing mark make the data invalid too.
    if (s.status() != QDataStream::Ok || magic != kMagic || !s.atEnd())
        return std::nullopt;
    return out;
}

// A full reset is needed because indexes held by views carry entry numbers of the old outline.
void PdfOutlineModel::setOutline(PdfOutline outline)
{
    beginResetModel();
    m_outline = std::move(outline);
    endResetModel();
}

// An entry of -1, the parent of a top-level entry, gives the invalid index, which stands for the
// root; parent() relies on this.
QModelIndex PdfOutlineModel::indexOf(int entry) const
{
    if (entry < 0 || entry >= m_outline.size())
        return {};
    return createIndex(m_outline.at(entry).row, 0, quintptr(entry));
}

QModelIndex PdfOutlineModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0 || parent.column() > 0)
        return {};
    const QList<int>& rows = parent.isValid() ? m_outline.at(entryOf(parent)).children : m_outline.topLevel();
    if (row >= rows.size())
        return {};
    // The row counts among siblings, while the id is the position in the whole outline.
    return createIndex(row, 0, quintptr(rows[row]));
}

QModelIndex PdfOutlineModel::parent(const QModelIndex& child) const
{
    return child.isValid() ? indexOf(m_outline.at(entryOf(child)).parent) : QModelIndex();
}

int PdfOutlineModel::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return 0;
    return int(parent.isValid() ? m_outline.at(entryOf(parent)).children.size() : m_outline.topLevel().size());
}

int PdfOutlineModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant PdfOutlineModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const PdfOutlineEntry& e = m_outline.at(entryOf(index));
    switch (role) {
    case Qt::DisplayRole:
    case int(QPdfBookmarkModel::Role::Title):
        return e.title;
    case Qt::ToolTipRole: {
        // The headings above it too: in a deep outline the indentation no longer shows them.
        QStringList path{e.title};
        // The entry's own title counts, so at most eleven headings are added; in deeper outlines
        // the outermost ones are left out.
        for (int p = e.parent; p >= 0 && path.size() < kTooltipLevels; p = m_outline.at(p).parent)
            path.prepend(m_outline.at(p).title);
        return path.join(QStringLiteral(" \u203a "));
    }
    case int(QPdfBookmarkModel::Role::Level):
        return e.level;
    case int(QPdfBookmarkModel::Role::Page):
        return e.page;
    case int(QPdfBookmarkModel::Role::Location):
        return e.location;
    case int(QPdfBookmarkModel::Role::Zoom):
        return e.zoom;
    default:
        return {};
    }
}

// Adds to the base class's names, so the standard roles stay reachable by name.
QHash<int, QByteArray> PdfOutlineModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractItemModel::roleNames();
    names[int(QPdfBookmarkModel::Role::Title)] = "title";
    names[int(QPdfBookmarkModel::Role::Level)] = "level";
    names[int(QPdfBookmarkModel::Role::Page)] = "page";
    names[int(QPdfBookmarkModel::Role::Location)] = "location";
    names[int(QPdfBookmarkModel::Role::Zoom)] = "zoom";
    return names;
}
