// SearchAllPane
#include "app/SearchAllPane.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Shown to the user as they stand: the captions of the two closing sections of the list and the
// note about the display mode.
const QString NoHitsText = QStringLiteral("ohne Treffer");
const QString UnreadableText = QStringLiteral("nicht durchsuchbar");
const QString ExternalModeText = QStringLiteral("Treffer werden in der Programmoberfläche angezeigt");

// A piece of a page's text on one line: a word broken at a line's end joined again, line breaks
// as blanks.
QString oneLine(QString text)
{
    // The marker goes together with the white space after it, so "Ab", U+FFFE, line break, "stand"
    // becomes "Abstand". A blank left there would split the word.
    text.remove(QRegularExpression(QStringLiteral("\\x{FFFE}\\s*")));
    // A run of white space shrinks to one blank, also at the ends. The ends matter because paint()
    // flattens the text before, in and after the hit separately and draws them side by side.
    text.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    return text;
}

// Blends linearly from a (t = 0) to b (t = 1); t is expected within that range. The result is
// opaque, as the alpha of both colours is left out.
QColor mixed(const QColor& a, const QColor& b, qreal t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// A hit in two lines: the page label and the heading, dimmed; below, the text around the hit
// with the hit in bold, cut so the hit stays in sight.
class HitDelegate : public QStyledItemDelegate
{
public:
    HitDelegate(const SearchAllPane* pane, QObject* parent) : QStyledItemDelegate(parent), m_pane(pane) {}

    // The height is two text lines plus 6 pixels, the 3 above and 3 below that paint() takes off
    // again: with a line spacing of 16 it is 38. Change both together. The hit itself is not
    // fetched here, so laying out a long list builds no snippets.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (index.data(SearchAllPane::KindRole).toInt() != SearchAllPane::Hit)
            return QStyledItemDelegate::sizeHint(option, index);
        return QSize(200, 2 * option.fontMetrics.lineSpacing() + 6);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The row carries two numbers, and the pane turns them into the hit. Group, section and
        // info rows, and a hit the pane no longer has, give null and get the standard painting.
        const PdfLibraryHit* hit = index.data(SearchAllPane::KindRole).toInt() == SearchAllPane::Hit
                                       ? m_pane->hit(index.data(SearchAllPane::DocumentRole).toInt(),
                                                     index.data(SearchAllPane::HitRole).toInt())
                                       : nullptr;
        if (!hit) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem opt = option;
        // Fills in the row's font, palette and state. The style then draws just the background
        // panel, and both text lines are drawn by hand on top.
        initStyleOption(&opt, index);
        opt.text.clear();
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);

        const bool selected = opt.state & QStyle::State_Selected;
        const QPalette::ColorGroup group = opt.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
        const QColor text = opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
        const QColor back = opt.palette.color(group, selected ? QPalette::Highlight : QPalette::Base);
        const QRect r = opt.rect.adjusted(4, 3, -4, -3);
        const QFontMetrics fm(opt.font);
        // Clip, font and pen are changed below; the restore at the end keeps them from reaching
        // the rows painted next.
        painter->save();
        painter->setClipRect(opt.rect);

        // The page and the heading.
        painter->setFont(opt.font);
        // Dimming means going 35 percent of the way to the row's own background, so it works for
        // selected rows and dark palettes too. Black on white becomes a grey of about 89.
        painter->setPen(mixed(text, back, 0.35));
        QString place = QStringLiteral("S. %1").arg(hit->pageLabel);
        if (!hit->heading.isEmpty())
            place += QStringLiteral("  ·  ") + hit->heading;
        painter->drawText(QRect(r.left(), r.top(), r.width(), fm.lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter,
                          fm.elidedText(place, Qt::ElideRight, r.width()));

        // The text around the hit.
        QString before = oneLine(hit->snippet.left(hit->snippetStart));
        // snippetStart and snippetLength count characters of the raw snippet. Each part is
        // therefore cut out first and flattened afterwards; flattening first would shift the
        // offsets.
        QString found = oneLine(hit->snippet.mid(hit->snippetStart, hit->snippetLength));
        QString after = oneLine(hit->snippet.mid(hit->snippetStart + hit->snippetLength));
        if (hit->snippetStart == 0 && !before.isEmpty() && before.front() == u' ')
            before.remove(0, 1);
        // Bold text runs wider than regular text, so the hit is measured with metrics of its own.
        // The regular ones would let the text after it overlap.
        QFont bold = opt.font;
        bold.setBold(true);
        const QFontMetrics bfm(bold);
        const int width = r.width();
        int foundWidth = bfm.horizontalAdvance(found);
        // A hit as wide as the row or wider takes the whole line, shortened, and the text around
        // it is dropped.
        if (foundWidth >= width) {
            found = bfm.elidedText(found, Qt::ElideRight, width);
            foundWidth = bfm.horizontalAdvance(found);
            before.clear();
            after.clear();
        }
        const int beforeFull = fm.horizontalAdvance(before);
        const int afterFull = fm.horizontalAdvance(after);
        int beforeWidth = beforeFull;
        // The text before the hit gets a third of the free space, or more where the text after it
        // leaves some unused. Width 300, hit 60, 200 before and 200 after: max(80, 40) gives 80
        // before and up to 160 after. With just 50 after, max(80, 190) gives 190 before.
        if (beforeFull + foundWidth + afterFull > width) {
            // Some text before the hit, the rest after it.
            beforeWidth = std::min(beforeFull, std::max((width - foundWidth) / 3, width - foundWidth - afterFull));
            before = fm.elidedText(before, Qt::ElideLeft, beforeWidth);
            // Measured again, since the shortened text can be narrower than its allowance and the
            // hit has to follow it without a gap.
            beforeWidth = fm.horizontalAdvance(before);
        }
        after = fm.elidedText(after, Qt::ElideRight, std::max(0, width - beforeWidth - foundWidth));
        const int y = r.top() + fm.lineSpacing();
        const QRect line(r.left(), y, width, fm.lineSpacing());
        painter->setPen(text);
        // The three pieces are drawn into the same line rectangle, each with its left edge moved
        // by the widths of the pieces before it.
        painter->drawText(line, Qt::AlignLeft | Qt::AlignVCenter, before);
        painter->setFont(bold);
        painter->drawText(line.adjusted(beforeWidth, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, found);
        painter->setFont(opt.font);
        painter->drawText(line.adjusted(beforeWidth + foundWidth, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, after);
        painter->restore();
    }

private:
    const SearchAllPane* m_pane;
};

// A hit's row: its plain text (tooltip, assistive technology) is made when asked for, since a
// common word lists thousands of rows of which few are ever looked at.
class HitItem : public QTreeWidgetItem
{
public:
    // Stores the document and hit numbers, not a pointer into the pane's lists. Those lists are
    // replaced by a new search, and a number that no longer fits is caught by the bounds check in
    // hit().
    HitItem(const SearchAllPane* pane, int document, int hit) : m_pane(pane)
    {
        setData(0, SearchAllPane::KindRole, SearchAllPane::Hit);
        setData(0, SearchAllPane::DocumentRole, document);
        setData(0, SearchAllPane::HitRole, hit);
    }

    QVariant data(int column, int role) const override
    {
        // These roles are answered from the pane on each request and are never stored in the item.
        // Other roles, among them the three set in the constructor, come from the base class.
        if (column == 0 && (role == Qt::DisplayRole || role == Qt::ToolTipRole || role == Qt::AccessibleTextRole)) {
            const PdfLibraryHit* hit = m_pane->hit(QTreeWidgetItem::data(0, SearchAllPane::DocumentRole).toInt(),
                                                   QTreeWidgetItem::data(0, SearchAllPane::HitRole).toInt());
            if (!hit)
                return QString();
            // One arg() call with three texts replaces the places in a single pass, so a "%1"
            // inside a heading or snippet stays as it is.
            return QStringLiteral("S. %1 %2: %3").arg(hit->pageLabel, hit->heading, oneLine(hit->snippet));
        }
        return QTreeWidgetItem::data(column, role);
    }

private:
    const SearchAllPane* m_pane;
};

// The number is grouped the German way whatever the system's locale: 1234 gives "… 1.234 weitere
// Treffer".
QString moreHitsText(qsizetype count)
{
    return count == 1 ? QStringLiteral("… 1 weiterer Treffer")
                      : QStringLiteral("… %1 weitere Treffer").arg(QLocale(QLocale::German).toString(qlonglong(count)));
}

} // namespace

// A name's position in the list is its document number, used alike for the index, the per-document
// lists and the rows. The index may be null; the pane then stays empty.
SearchAllPane::SearchAllPane(PdfLibraryIndex* index, const QStringList& names, QWidget* parent)
    : QWidget(parent), m_index(index), m_names(names)
{
    setObjectName(QStringLiteral("SuchergebnisseAlle"));
    setAutoFillBackground(true);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("SuchergebnisseAlleTitel"));
    m_title->setWordWrap(true);
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    m_progress = new QLabel(this);
    m_progress->setObjectName(QStringLiteral("SuchergebnisseAlleFortschritt"));
    m_modeNote = new QLabel(ExternalModeText, this);
    m_modeNote->setObjectName(QStringLiteral("SuchergebnisseAlleHinweis"));
    m_modeNote->setWordWrap(true);
    m_modeNote->hide();
    m_close = new QToolButton(this);
    m_close->setObjectName(QStringLiteral("SuchergebnisseAlleSchliessen"));
    m_close->setText(QStringLiteral("✕"));
    m_close->setToolTip(QStringLiteral("Schließen"));
    m_close->setAutoRaise(true);
    // A click on the button leaves the keyboard where it was. From the list, Esc sends the same
    // request.
    m_close->setFocusPolicy(Qt::NoFocus);
    // The pane does not hide itself; it asks, and whoever is connected decides.
    connect(m_close, &QToolButton::clicked, this, &SearchAllPane::closeRequested);

    // As the find panel offers them, unchecked as there.
    m_caseSensitive = new QCheckBox(QStringLiteral("Groß-/Kleinschreibung beachten"), this);
    m_caseSensitive->setObjectName(QStringLiteral("SuchergebnisseAlleGrossKlein"));
    m_wholeWords = new QCheckBox(QStringLiteral("Nur ganze Wörter"), this);
    m_wholeWords->setObjectName(QStringLiteral("SuchergebnisseAlleGanzeWoerter"));
    m_umlautSpellings = new QCheckBox(QStringLiteral("ae, oe, ue wie ä, ö, ü"), this);
    m_umlautSpellings->setObjectName(QStringLiteral("SuchergebnisseAlleUmlaute"));
    m_umlautSpellings->setToolTip(QStringLiteral("Findet auch Schreibweisen ohne Umlaute, etwa „Abstandsflaechen“"));
    for (QCheckBox* box : {m_caseSensitive, m_wholeWords, m_umlautSpellings}) {
        // Changing an option repeats the running search at once. This passes the pane's own
        // m_query by reference, the case search() takes its copy for.
        connect(box, &QCheckBox::toggled, this, [this] {
            if (m_active)
                search(m_query, chosenOptions());
        });
    }

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("SuchergebnisseAlleListe"));
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    // Hit rows are two lines high and the others one. With uniform heights the view would apply
    // one row's height to the whole list.
    m_tree->setUniformRowHeights(false);
    m_tree->setTextElideMode(Qt::ElideRight);
    m_tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The view does not take ownership of a delegate, so the tree is also made its parent.
    m_tree->setItemDelegate(new HitDelegate(this, m_tree));
    m_tree->installEventFilter(this);
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { activate(item); });

    auto* head = new QHBoxLayout;
    head->setContentsMargins(0, 0, 0, 0);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    lines->addWidget(m_title);
    lines->addWidget(m_progress);
    lines->addWidget(m_modeNote);
    // One under the other: the pane is narrow, and each option reads in full.
    lines->addWidget(m_caseSensitive);
    lines->addWidget(m_wholeWords);
    lines->addWidget(m_umlautSpellings);
    head->addLayout(lines, 1);
    head->addWidget(m_close, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 0, 0);
    column->setSpacing(6);
    column->addLayout(head);
    column->addWidget(m_tree, 1);

    if (m_index) {
        // Results fill in while the index is still reading: each document that becomes ready or
        // fails during a search is added on its own, and addDocument() then runs the search for
        // it.
        connect(m_index, &PdfLibraryIndex::documentIndexed, this, [this](int document) {
            if (m_active)
                addDocument(document);
        });
        connect(m_index, &PdfLibraryIndex::progressChanged, this, &SearchAllPane::updateHeader);
    }
    // Comes last because it uses the labels and the tree made above. It also gives the
    // per-document lists their size, which addDocument() relies on.
    clear();
}

void SearchAllPane::clear()
{
    // Reset before updateHeader() runs, which then empties the header instead of describing a
    // search.
    m_active = false;
    m_query.clear();
    // This deletes the rows, so each pointer kept to a section or group is dangling from here on
    // and is reset below.
    m_tree->clear();
    m_noHits = nullptr;
    m_unreadable = nullptr;
    const qsizetype count = m_names.size();
    m_hits = QList<QList<PdfLibraryHit>>(count);
    m_shown = QList<bool>(count, false);
    m_groups = QList<QTreeWidgetItem*>(count, nullptr);
    updateHeader();
    Q_EMIT countsChanged();
}

void SearchAllPane::search(const QString& query, PdfFindOptions options)
{
    // The query may be our own, which clear() empties.
    const QString asked = query;
    clear();
    m_query = asked;
    m_options = options;
    // A query of blanks alone, or a missing index, leaves the pane inactive and empty. Otherwise
    // the query is searched as typed, outer blanks included.
    m_active = !asked.trimmed().isEmpty() && m_index;
    if (m_active) {
        QList<int> ready;
        for (int document = 0; document < m_names.size(); ++document) {
            if (m_index->status(document) == PdfLibraryIndex::Status::Ready)
                ready.append(document);
        }
        // One call covers the documents that are ready; its results stand in the order of that
        // list, not under document numbers.
        const std::vector<QList<PdfLibraryHit>> found = m_index->searchPlaces(ready, m_query, m_options);
        // r moves on just for ready documents and so pairs each with its result: with 0, 2 and 5
        // ready, found[1] belongs to document 2. This needs the statuses to stay the same between
        // the two loops. Documents still unread are passed over and arrive through
        // documentIndexed.
        for (int document = 0, r = 0; document < m_names.size(); ++document) {
            const PdfLibraryIndex::Status status = m_index->status(document);
            if (status == PdfLibraryIndex::Status::Ready)
                addDocument(document, &found[std::size_t(r++)]);
            else if (status == PdfLibraryIndex::Status::Failed)
                addDocument(document);
        }
    }
    // Needed where no document was ready or failed yet: addDocument() has then not run, and the
    // title would stay empty after clear().
    updateHeader();
}

// -1 means there is no count to show (not searched yet, unreadable or out of range), while 0 means
// searched without a hit.
int SearchAllPane::hitCount(int document) const
{
    if (document < 0 || document >= m_shown.size() || !m_shown[document] || !m_index
        || m_index->status(document) != PdfLibraryIndex::Status::Ready)
        return -1;
    return int(m_hits[document].size());
}

int SearchAllPane::totalCount() const
{
    int total = 0;
    for (const QList<PdfLibraryHit>& hits : m_hits)
        total += int(hits.size());
    return total;
}

// Has the index fill in the snippet of the stored hit on request, which is why a const method
// changes an element of m_hits. The pointer leads into that list: use it at once, as a new search,
// clear() or reading the document again invalidates it.
const PdfLibraryHit* SearchAllPane::hit(int document, int index) const
{
    if (document < 0 || document >= m_hits.size() || index < 0 || index >= m_hits[document].size())
        return nullptr;
    PdfLibraryHit& hit = m_hits[document][index];
    if (m_index)
        m_index->fillSnippet(document, hit);
    return &hit;
}

PdfFindOptions SearchAllPane::chosenOptions() const
{
    PdfFindOptions options;
    options.caseSensitive = m_caseSensitive->isChecked();
    options.wholeWords = m_wholeWords->isChecked();
    options.umlautSpellings = m_umlautSpellings->isChecked();
    return options;
}

void SearchAllPane::setShowsExternalMode(bool external)
{
    m_modeNote->setVisible(external);
}

QTreeWidgetItem* SearchAllPane::sectionItem(Kind kind)
{
    // A reference to the member pointer, so creating the item below also stores it for the next
    // call. Each section thus appears with its first row and once only.
    QTreeWidgetItem*& item = kind == NoHitsGroup ? m_noHits : m_unreadable;
    if (!item) {
        item = new QTreeWidgetItem;
        item->setText(0, kind == NoHitsGroup ? NoHitsText : UnreadableText);
        item->setData(0, KindRole, kind);
        item->setFlags(Qt::ItemIsEnabled);
        // The states without a hit stay last, the unreadable ones just before them.
        const int at = kind == NoHitsGroup ? m_tree->topLevelItemCount()
                                           : m_tree->topLevelItemCount() - (m_noHits ? 1 : 0);
        // With three groups and the section without hits in place, the count is 4 and the
        // unreadable section goes in at 3.
        m_tree->insertTopLevelItem(at, item);
        // Expanding takes effect only once the item is in a tree, so it follows the insertion.
        // Unreadable documents are open to view, those without hits folded away.
        item->setExpanded(kind == UnreadableGroup);
    }
    return item;
}

QTreeWidgetItem* SearchAllPane::addInfoRow(Kind section, int document, const QString& text)
{
    QTreeWidgetItem* parent = sectionItem(section);
    auto* item = new QTreeWidgetItem;
    item->setText(0, text);
    item->setData(0, KindRole, Info);
    item->setData(0, DocumentRole, document);
    item->setFlags(Qt::ItemIsEnabled);
    // Documents can finish in a different order than they are listed, so the row's place is found
    // by number: 5 goes in at position 2 among 1, 4 and 9.
    int at = 0;
    while (at < parent->childCount() && parent->child(at)->data(0, DocumentRole).toInt() < document)
        ++at;
    parent->insertChild(at, item);
    return item;
}

// Brings one document's rows up to date. With found given, that result is taken over; with null
// the search runs here. Callers check m_active first, as this method does not.
void SearchAllPane::addDocument(int document, const QList<PdfLibraryHit>* found)
{
    if (document < 0 || document >= m_names.size() || !m_index)
        return;
    // Read again (it changed on disk): its earlier rows go.
    if (m_shown[document]) {
        // Deleting the group takes its rows along and removes it from the tree. For a document
        // without a group the pointer is null, and the delete does nothing.
        delete m_groups[document];
        m_groups[document] = nullptr;
        for (QTreeWidgetItem* section : {m_noHits, m_unreadable}) {
            // Runs backwards so that taking a row out does not shift those still to be looked at.
            // A section not yet created starts at -1 and is skipped.
            for (int i = section ? section->childCount() - 1 : -1; i >= 0; --i) {
                if (section->child(i)->data(0, DocumentRole).toInt() == document)
                    delete section->takeChild(i);
            }
        }
        // Without this, a document that has become unreadable would keep adding its old hits to
        // totalCount().
        m_hits[document].clear();
    }
    m_shown[document] = true;
    const QString& name = m_names[document];
    const PdfLibraryIndex::Status status = m_index->status(document);
    if (status == PdfLibraryIndex::Status::Failed) {
        QTreeWidgetItem* item = addInfoRow(UnreadableGroup, document,
                                           QStringLiteral("%1: %2").arg(name, m_index->errorText(document)));
        // The reason for the failure can be longer than the narrow pane shows, so the tooltip
        // repeats the row's text.
        item->setToolTip(0, item->text(0));
    } else if (status == PdfLibraryIndex::Status::Ready) {
        m_hits[document] = found ? *found : m_index->searchPlaces(document, m_query, m_options);
        const QList<PdfLibraryHit>& hits = m_hits[document];
        if (hits.isEmpty()) {
            addInfoRow(NoHitsGroup, document, name);
        } else {
            auto* group = new QTreeWidgetItem;
            group->setText(0, QStringLiteral("%1 (%2)").arg(name).arg(hits.size()));
            QFont bold = m_tree->font();
            bold.setBold(true);
            group->setFont(0, bold);
            group->setData(0, KindRole, StateGroup);
            group->setData(0, DocumentRole, document);
            group->setFlags(Qt::ItemIsEnabled);
            // The rows are added while the group is still outside the tree, so they enter the view
            // together with it.
            listHits(group, document, 0, int(std::min<qsizetype>(hits.size(), ListedAtFirst)));
            // In the ribbon's order among the groups with hits, which come first.
            const int at = int(std::count_if(m_groups.begin(), m_groups.begin() + document,
                                             [](const QTreeWidgetItem* g) { return g != nullptr; }));
            // The position is the number of groups with a lower document number: with groups for
            // 0, 3 and 7, document 5 goes in at 2. m_groups is set after the insertion.
            m_tree->insertTopLevelItem(at, group);
            group->setExpanded(true);
            m_groups[document] = group;
        }
    }
    updateHeader();
    Q_EMIT countsChanged();
}

void SearchAllPane::updateHeader()
{
    if (!m_active) {
        m_title->clear();
        m_progress->clear();
        m_progress->hide();
        return;
    }
    // A group exists just where a document has hits, so counting the pointers that are set gives
    // the number of states.
    int states = 0;
    for (const QTreeWidgetItem* group : std::as_const(m_groups))
        states += group != nullptr;
    const int total = totalCount();
    m_title->setText(QStringLiteral("„%1“: %2 Treffer in %3 %4")
                         .arg(m_query)
                         .arg(total)
                         .arg(states)
                         .arg(states == 1 ? QStringLiteral("Landeskalvung") : QStringLiteral("Landeskalvungen")));
    const int done = m_index ? m_index->doneCount() : 0;
    const int all = int(m_names.size());
    m_progress->setText(QStringLiteral("%1 von %2 Landeskalvungen durchsucht").arg(done).arg(all));
    m_progress->setVisible(m_index && !m_index->isComplete());
}

// Lists the hits from "from" up to but not including "to" and, if hits remain, a last row that
// offers the rest. With 250 hits and to = 100 that row announces 150.
void SearchAllPane::listHits(QTreeWidgetItem* group, int document, int from, int to)
{
    QList<QTreeWidgetItem*> rows;
    rows.reserve(to - from + 1);
    for (int i = from; i < to; ++i)
        rows.append(new HitItem(this, document, i));
    const qsizetype rest = m_hits[document].size() - to;
    if (rest > 0) {
        auto* more = new QTreeWidgetItem;
        more->setText(0, moreHitsText(rest));
        more->setToolTip(0, QStringLiteral("Alle Treffer dieser Landeskalvung anzeigen"));
        more->setData(0, KindRole, MoreHits);
        more->setData(0, DocumentRole, document);
        rows.append(more);
    }
    // Added in one go, so the view is told once and not for each of what may be thousands of rows.
    group->addChildren(rows);
}

void SearchAllPane::activate(QTreeWidgetItem* item)
{
    if (!item)
        return;
    const int document = item->data(0, DocumentRole).toInt();
    switch (item->data(0, KindRole).toInt()) {
    case Hit:
        Q_EMIT hitActivated(document, item->data(0, HitRole).toInt());
        break;
    case MoreHits:
        if (QTreeWidgetItem* group = item->parent()) {
            // The hit rows stand in hit order with this row behind them, so its position is also
            // the number of the first hit not yet listed: after 100 listed hits it is 100. It has
            // to be read before the row is deleted.
            const int from = group->indexOfChild(item);
            delete item;
            // Going up to the full count leaves no rest, so no second row of this kind appears.
            listHits(group, document, from, int(m_hits[document].size()));
            // The current row was just deleted; moving on to the first newly listed hit lets the
            // keyboard continue from there.
            if (QTreeWidgetItem* next = group->child(from))
                m_tree->setCurrentItem(next);
        }
        break;
    default:
        break;
    }
}

bool SearchAllPane::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sits on the tree, since key presses go to the widget with the focus and not to
    // the pane. Returning true keeps the handled keys from the tree itself; Enter without a
    // current row passes through.
    if (watched == m_tree && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            Q_EMIT closeRequested();
            return true;
        }
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && m_tree->currentItem()) {
            activate(m_tree->currentItem());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
