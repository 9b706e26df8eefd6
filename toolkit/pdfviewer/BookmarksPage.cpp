/*
 * Shows a PDF's outline as a tree, marks the entry for the section in view and reports the entries
 * the user activates. A document is bound with setEngine(); its outline is then read on demand,
 * after a short delay once the page is visible or at once when a command needs it. The arriving
 * outline fills the model and a list sorted by position, which each change of the view span
 * searches for the current entry. The document's epoch ties an outline to the document it was
 * requested for, and a change of document cancels a pending read.
 */
#include "toolkit/pdfviewer/BookmarksPage.h"

#include "toolkit/TextLookup.h"
#include "toolkit/pdfviewer/PaneIcons.h"
#include "toolkit/pdfviewer/engine/PdfEngine.h"
#include "toolkit/pdfviewer/engine/PdfOutline.h"
#include "toolkit/pdfviewer/engine/PdfOutlineReader.h"

#include <QAction>
#include <QActionGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QPdfBookmarkModel>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// Levels indented by the style's full step; deeper outlines share that room.
constexpr int kIndentedLevels = 6;

// Captions are fetched while the page is being built, so a replacement text set later does not
// change them.
QString text(const char16_t* identity, const char16_t* englishDefault)
{
    return cxGetResourceString(identity, englishDefault);
}

QToolButton* toolButton(QWidget* parent, const QString& name, const QString& icon, const QString& hint)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    PaneIcons::attach(b, icon);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    return b;
}

} // namespace

BookmarksPage::BookmarksPage(QWidget* parent)
    : QWidget(parent), m_model(new PdfOutlineModel(this)), m_reader(new PdfOutlineReader(this)),
      m_loadTimer(new QTimer(this))
{
    setObjectName(u"BookmarksPage"_qs);
    connect(m_reader, &PdfOutlineReader::finished, this, &BookmarksPage::outlineArrived);
    // Starting a running timer restarts it, so several shows or document changes in quick
    // succession lead to one read. If the page is hidden when the timer fires, nothing is read;
    // the next showEvent() starts it again.
    m_loadTimer->setSingleShot(true);
    m_loadTimer->setInterval(kLoadDelayMs);
    connect(m_loadTimer, &QTimer::timeout, this, [this] {
        if (isVisible())
            attach();
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(2, 0, 2, 0);
    m_options = new QMenu(this);
    m_options->setObjectName(u"BookmarksOptionsPopupMenu"_qs);
    m_optionsButton = toolButton(this, u"btnBookmarksOptions"_qs, u":/pdfviewer/nav/options.svg"_qs,
                                 text(u"sdxPDFViewerBookmarksOptionsButtonHint", u"Bookmark Options"));
    m_optionsButton->setMenu(m_options);
    m_optionsButton->setPopupMode(QToolButton::InstantPopup);
    m_expandButton = toolButton(this, u"btnExpandCurrentBookmark"_qs, u":/pdfviewer/nav/expand-current.svg"_qs,
                                text(u"sdxPDFViewerNavigationPageExpandBookmarkButtonHint", u"Expand current bookmark"));
    m_collapseButton = toolButton(this, u"btnCollapseAllBookmarks"_qs, u":/pdfviewer/nav/collapse-all.svg"_qs,
                                  text(u"sdxPDFViewerNavigationPageCollapseButtonHint", u"Collapse"));
    bar->addWidget(m_optionsButton);
    bar->addStretch(1);
    bar->addWidget(m_expandButton);
    bar->addWidget(m_collapseButton);
    layout->addLayout(bar);

    m_view = new QTreeView(this);
    m_view->setObjectName(u"BookmarksTree"_qs);
    m_view->setHeaderHidden(true);
    m_view->setUniformRowHeights(true);
    // A single click already goes to the entry, so a double click leaves the branch open or closed
    // as it was.
    m_view->setExpandsOnDoubleClick(false);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    m_view->header()->setStretchLastSection(true);
    m_view->setModel(m_model);
    layout->addWidget(m_view, 1);

    QAction* expandCurrent = m_options->addAction(
        text(u"sdxPDFViewerBookmarksOptionsPopupMenuExpandCurrentBookmark", u"Expand Current Bookmark"));
    expandCurrent->setObjectName(u"actExpandCurrentBookmark"_qs);
    QAction* expandTop = m_options->addAction(
        text(u"sdxPDFViewerBookmarksOptionsPopupMenuExpandTopLevelBookmarks", u"Expand Top-Level Bookmarks"));
    expandTop->setObjectName(u"actExpandTopLevelBookmarks"_qs);
    QAction* collapseTop = m_options->addAction(
        text(u"sdxPDFViewerBookmarksOptionsPopupMenuCollapseTopLevelBookmarks", u"Collapse Top-Level Bookmarks"));
    collapseTop->setObjectName(u"actCollapseTopLevelBookmarks"_qs);
    m_options->addSeparator();
    m_hideAfterUse = m_options->addAction(text(u"sdxPDFViewerBookmarksOptionsPopupMenuHideAfterUse", u"Hide After Use"));
    m_hideAfterUse->setObjectName(u"actHideAfterUse"_qs);
    m_hideAfterUse->setCheckable(true);
    QMenu* sizes = m_options->addMenu(text(u"sdxPDFViewerBookmarksOptionsPopupMenuTextSize", u"Text Size"));
    sizes->setObjectName(u"BookmarksTextSizeMenu"_qs);
    auto* sizeGroup = new QActionGroup(this);
    // The order matters: textSize() and setTextSize() address these actions by index, 0 for Large,
    // 1 for Medium and 2 for Small.
    const struct { const char16_t* id; const char16_t* english; const char16_t* name; TextSize size; } sizeItems[] = {
        {u"sdxPDFViewerBookmarksOptionsPopupMenuLargeTextSize", u"Large", u"actLargeTextSize", TextSize::Large},
        {u"sdxPDFViewerBookmarksOptionsPopupMenuMediumTextSize", u"Medium", u"actMediumTextSize", TextSize::Medium},
        {u"sdxPDFViewerBookmarksOptionsPopupMenuSmallTextSize", u"Small", u"actSmallTextSize", TextSize::Small},
    };
    for (const auto& item : sizeItems) {
        QAction* a = sizes->addAction(text(item.id, item.english));
        a->setObjectName(QString::fromUtf16(item.name));
        a->setCheckable(true);
        a->setActionGroup(sizeGroup);
        // Copied out of the loop because the lambda outlives both the item and the array.
        const TextSize size = item.size;
        connect(a, &QAction::triggered, this, [this, size] { setTextSize(size); });
        m_sizeActions.append(a);
    }

    m_itemMenu = new QMenu(this);
    m_itemMenu->setObjectName(u"BookmarkPopupMenu"_qs);
    QAction* goTo = m_itemMenu->addAction(text(u"sdxPDFViewerBookmarkPopupMenuGoToBookmark", u"Go to Bookmark"));
    goTo->setObjectName(u"actGoToBookmark"_qs);

    connect(expandCurrent, &QAction::triggered, this, &BookmarksPage::expandCurrentBookmark);
    connect(expandTop, &QAction::triggered, this, &BookmarksPage::expandTopLevelBookmarks);
    connect(collapseTop, &QAction::triggered, this, &BookmarksPage::collapseTopLevelBookmarks);
    connect(m_expandButton, &QToolButton::clicked, this, &BookmarksPage::expandCurrentBookmark);
    connect(m_collapseButton, &QToolButton::clicked, this, &BookmarksPage::collapseAll);
    connect(goTo, &QAction::triggered, this, [this] { activateBookmark(m_view->currentIndex()); });
    connect(m_view, &QTreeView::clicked, this, &BookmarksPage::activateBookmark);
    m_view->installEventFilter(this); // Return goes to the entry, as a click does
    connect(m_view, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const QModelIndex under = m_view->indexAt(pos);
        if (!under.isValid())
            return;
        // The menu's command acts on the view's current index, so the entry under the pointer has
        // to become current first. This does not emit clicked, so opening the menu does not
        // navigate.
        m_view->setCurrentIndex(under);
        m_itemMenu->popup(m_view->viewport()->mapToGlobal(pos));
    });
    // Comes last because it needs both the tree and the three size actions.
    setTextSize(TextSize::Medium);
}

BookmarksPage::~BookmarksPage() = default;

// Must be called again for each new document, even with the same engine: that call takes the new
// epoch and drops the old outline. The connection is made only when the engine changes, so
// repeated calls do not stack up handlers. A null engine leaves the page empty.
void BookmarksPage::setEngine(PdfEngine* engine)
{
    if (m_engine != engine) {
        if (m_engine)
            disconnect(m_engine, nullptr, this, nullptr);
        m_engine = engine;
        if (engine) {
            connect(engine, &PdfEngine::documentChanged, this, [this] {
                // The outline on its way belongs to the document before; a closed document's
                // outline goes at once, a new document's is read once setEngine is called for it.
                if (m_engine->isLoaded())
                    cancelReading();
                else
                    detach();
            });
        }
    }
    m_epoch = engine ? engine->epoch() : 0;
    detach();
    if (isVisible())
        m_loadTimer->start();
}

PdfEngine* BookmarksPage::engine() const
{
    return m_engine;
}

bool BookmarksPage::showsEngineDocument() const
{
    // The epoch was taken in setEngine(). If the engine has since moved to another epoch, the page
    // is not yet bound to that document and attach() refuses to read.
    return m_engine && m_engine->isLoaded() && m_engine->epoch() == m_epoch;
}

bool BookmarksPage::isLoaded() const
{
    return m_attached;
}

const PdfOutline& BookmarksPage::outline() const
{
    return m_model->outline();
}

bool BookmarksPage::isReading() const
{
    return m_reader->isReading();
}

void BookmarksPage::startLoading()
{
    attach();
}

// Skips the delay and waits for the reader, but only if a read is under way. Without a matching
// loaded document it returns with nothing loaded.
void BookmarksPage::ensureLoaded()
{
    attach();
    if (m_reader->isReading())
        m_reader->waitForFinished();
}

bool BookmarksPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            activateBookmark(m_view->currentIndex());
            // Consumes the key so that the tree does not handle it as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void BookmarksPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_attached && !m_reader->isReading())
        m_loadTimer->start();
}

// Common entry point for the timer and the direct requests. It does nothing when the outline is
// there, is being read, or the engine's document is not the bound one, so callers may repeat it
// freely. Stopping the timer spares a direct request a second, delayed attempt.
void BookmarksPage::attach()
{
    if (m_attached || m_reader->isReading() || !showsEngineDocument())
        return;
    m_loadTimer->stop();
    m_reader->read(m_engine->fileName(), m_engine->password());
}

void BookmarksPage::outlineArrived(const PdfOutline& outline)
{
    // Set first because markCurrent() returns early without it. An empty outline counts as loaded
    // too, so it is not read again at the next show.
    m_attached = true;
    m_model->setOutline(outline);
    // A deep outline indents its entries out of the pane: the indentation of all levels together
    // stays within a few steps, each level then indented less, down to none (the path is in the
    // tooltip).
    int depth = 0;
    for (int i = 0; i < outline.size(); ++i)
        depth = std::max(depth, outline.at(i).level);
    const int step = style()->pixelMetric(QStyle::PM_TreeViewIndentation, nullptr, m_view);
    // With a step of 20 and a deepest level of 10, each level gets 20 * 6 / 10 = 12 pixels,
    // together the same 120 as six full steps. The multiplication comes first to keep the integer
    // division from losing more than the last fraction.
    m_view->setIndentation(depth <= kIndentedLevels ? step : step * kIndentedLevels / depth);
    // The position list has to be rebuilt before markCurrent() searches it.
    indexOutline();
    markCurrent();
    // Taken out of the member before it runs, so it runs once and may itself call whenLoaded(). It
    // finishes before loaded() is emitted.
    if (auto action = std::exchange(m_whenLoaded, nullptr))
        action();
    Q_EMIT loaded();
}

// Runs the action now if the outline is there, otherwise once it arrives. Only one action is held,
// and a later one replaces it. It is stored before loading starts so that outlineArrived() finds
// it however soon the reader finishes.
void BookmarksPage::whenLoaded(std::function<void()> action)
{
    if (m_attached) {
        action();
        return;
    }
    m_whenLoaded = std::move(action);
    startLoading();
}

void BookmarksPage::cancelReading()
{
    m_loadTimer->stop();
    m_reader->cancel();
    // A command requested for one document must not run on the outline of the next.
    m_whenLoaded = nullptr;
}

void BookmarksPage::detach()
{
    cancelReading(); // an outline on its way belongs to the document before
    // The check follows cancelReading() because a read can be under way while no outline is
    // attached. The view span is kept, so the next outline is marked from the last reported
    // position.
    if (!m_attached)
        return;
    m_attached = false;
    m_byPage.clear();
    m_current = QPersistentModelIndex();
    m_model->clear();
}

void BookmarksPage::indexOutline()
{
    m_byPage.clear();
    const PdfOutline& outline = m_model->outline();
    // Entries are in outline order already; one without a place on its page starts at its top.
    for (int i = 0; i < outline.size(); ++i) {
        const PdfOutlineEntry& entry = outline.at(i);
        // Entries without a page stay in the tree but can never be marked as current. The index i
        // is stored because sorting by position loses the outline order, and markCurrent() needs
        // it to find the model entry.
        if (entry.page >= 0)
            m_byPage.append({entry.page, std::max<qreal>(0, entry.location.y()), i});
    }
    // Stable: among entries at one place the later one in the outline (usually the finer) wins.
    std::stable_sort(m_byPage.begin(), m_byPage.end(), [](const Start& a, const Start& b) {
        return a.page < b.page || (a.page == b.page && a.y < b.y);
    });
}

void BookmarksPage::setCurrentPage(int page)
{
    // Both lines below everything on the page: its last entry, or the last one before it.
    const qreal below = std::numeric_limits<qreal>::infinity();
    // For page 3, entries on page 3 count as started whatever their height, and those on page 4 do
    // not. With no entry up to page 3, nothing is marked.
    setViewSpan({page, below, page, below});
}

void BookmarksPage::setViewSpan(const PdfViewSpan& span)
{
    // Stored even while no outline is attached; outlineArrived() then marks the entry from it.
    m_span = span;
    markCurrent();
}

void BookmarksPage::markCurrent()
{
    if (!m_attached)
        return;
    QPersistentModelIndex found;
    auto startsAfter = [](int page, qreal y, const Start& start) {
        return page < start.page || (page == start.page && y < start.y);
    };
    // The section being read: the last entry that starts above the top line; at the document's
    // beginning, before any entry, the first one in view.
    const auto it = std::upper_bound(m_byPage.cbegin(), m_byPage.cend(), 0,
                                     [&](int, const Start& start) { return startsAfter(m_span.topPage, m_span.topY, start); });
    // A negative top page means no position, which leaves nothing marked.
    if (m_span.topPage >= 0) {
        if (it != m_byPage.cbegin())
            found = m_model->indexOf(std::prev(it)->entry);
        else if (it != m_byPage.cend() && !startsAfter(m_span.bottomPage, m_span.bottomY, *it))
            found = m_model->indexOf(it->entry);
    }
    // While the section stays the same, another entry the user has selected stays selected. When
    // no section is found, a leftover selection still has to be cleared, hence the second
    // condition.
    if (found == m_current && (found.isValid() || !m_view->selectionModel()->hasSelection()))
        return; // the view moved within the section: nothing to redo
    m_current = found;
    if (found.isValid()) {
        m_view->selectionModel()->setCurrentIndex(found, QItemSelectionModel::ClearAndSelect);
    } else {
        m_view->selectionModel()->clearSelection();
    }
}

QModelIndex BookmarksPage::currentBookmark() const
{
    return m_current;
}

// Works on the section being read, which can differ from the entry last clicked in the tree. The
// parents are opened too, since an entry inside a closed branch would stay out of sight.
void BookmarksPage::expandCurrentBookmark()
{
    whenLoaded([this] {
        if (!m_current.isValid())
            return;
        for (QModelIndex p = m_current.parent(); p.isValid(); p = p.parent())
            m_view->expand(p);
        m_view->expand(m_current);
        m_view->scrollTo(m_current);
    });
}

void BookmarksPage::expandTopLevelBookmarks()
{
    whenLoaded([this] {
        for (int r = 0; r < m_model->rowCount(); ++r)
            m_view->expand(m_model->index(r, 0));
    });
}

// Closes only the top rows; branches below keep their open state and reappear that way when a top
// row is opened again. collapseAll() resets the deeper levels as well.
void BookmarksPage::collapseTopLevelBookmarks()
{
    whenLoaded([this] {
        for (int r = 0; r < m_model->rowCount(); ++r)
            m_view->collapse(m_model->index(r, 0));
    });
}

void BookmarksPage::collapseAll()
{
    // Acts on what the tree holds now and, unlike the commands above, does not start a read.
    m_view->collapseAll();
}

// Shared by click, Return and the popup menu. The request to hide follows the activation signal,
// so directly connected receivers have handled the destination by then.
void BookmarksPage::activateBookmark(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    const int page = index.data(int(QPdfBookmarkModel::Role::Page)).toInt();
    if (page < 0)
        return; // an entry without a destination
    const QPointF location = index.data(int(QPdfBookmarkModel::Role::Location)).toPointF();
    const qreal zoom = index.data(int(QPdfBookmarkModel::Role::Zoom)).toReal();
    Q_EMIT bookmarkActivated(page, location, zoom);
    if (hideAfterUse())
        Q_EMIT hideRequested();
}

bool BookmarksPage::hideAfterUse() const
{
    return m_hideAfterUse->isChecked();
}

void BookmarksPage::setHideAfterUse(bool hide)
{
    m_hideAfterUse->setChecked(hide);
}

BookmarksPage::TextSize BookmarksPage::textSize() const
{
    if (m_sizeActions[0]->isChecked())
        return TextSize::Large;
    if (m_sizeActions[2]->isChecked())
        return TextSize::Small;
    return TextSize::Medium;
}

void BookmarksPage::setTextSize(TextSize size)
{
    const int i = size == TextSize::Large ? 0 : size == TextSize::Small ? 2 : 1;
    // Checking by code emits toggled but not triggered, so this does not call itself again through
    // the action's connection.
    m_sizeActions[i]->setChecked(true);
    QFont f = font();
    // The base is the page's own font, not the tree's, so repeated changes do not add up: 10
    // points give 13 for Large and 8.5 for Small each time. A font sized in pixels reports -1
    // points, and 9 is used instead.
    const qreal base = f.pointSizeF() > 0 ? f.pointSizeF() : 9.0;
    f.setPointSizeF(size == TextSize::Large ? base * 1.3 : size == TextSize::Small ? base * 0.85 : base);
    m_view->setFont(f);
}
