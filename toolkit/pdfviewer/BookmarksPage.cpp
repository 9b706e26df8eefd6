#include "toolkit/pdfviewer/BookmarksPage.h"

#include "toolkit/TextLookup.h"

#include <QAction>
#include <QActionGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QIdentityProxyModel>
#include <QMenu>
#include <QPdfBookmarkModel>
#include <QPdfDocument>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString text(const char16_t* identity, const char16_t* englishDefault)
{
    return cxGetResourceString(identity, englishDefault);
}

QToolButton* toolButton(QWidget* parent, const QString& name, const QString& icon, const QString& hint)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(QIcon(icon));
    b->setToolTip(hint);
    b->setAutoRaise(true);
    return b;
}

// Law texts have long headings that the narrow pane cuts off; the tooltip shows them whole.
class TitleTipModel : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override
    {
        return QIdentityProxyModel::data(index, role == Qt::ToolTipRole ? int(Qt::DisplayRole) : role);
    }
};

} // namespace

BookmarksPage::BookmarksPage(QWidget* parent)
    : QWidget(parent), m_model(new QPdfBookmarkModel(this)), m_loadTimer(new QTimer(this))
{
    setObjectName(u"BookmarksPage"_qs);
    m_proxy = new TitleTipModel(this);
    m_proxy->setSourceModel(m_model);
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
    m_optionsButton = toolButton(this, u"btnBookmarksOptions"_qs, u":/pdfviewer/nav/options.svg"_qs, QString());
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
    m_view->setExpandsOnDoubleClick(false);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    m_view->header()->setStretchLastSection(true);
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
        m_view->setCurrentIndex(under);
        m_itemMenu->popup(m_view->viewport()->mapToGlobal(pos));
    });
    setTextSize(TextSize::Medium);
}

BookmarksPage::~BookmarksPage() = default;

void BookmarksPage::setDocument(QPdfDocument* document)
{
    if (m_document)
        disconnect(m_document, nullptr, this, nullptr);
    detach();
    m_document = document;
    if (document) {
        connect(document, &QPdfDocument::statusChanged, this, [this](QPdfDocument::Status s) {
            // A reloaded document is read again only when the page is on screen.
            if (s == QPdfDocument::Status::Ready) {
                if (isVisible())
                    m_loadTimer->start();
            } else {
                detach();
            }
        });
    }
    if (isVisible())
        m_loadTimer->start();
}

bool BookmarksPage::isLoaded() const
{
    return m_attached;
}

void BookmarksPage::ensureLoaded()
{
    attach();
}

bool BookmarksPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            activateBookmark(m_view->currentIndex());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void BookmarksPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_attached)
        m_loadTimer->start();
}

void BookmarksPage::attach()
{
    if (m_attached || !m_document || m_document->status() != QPdfDocument::Status::Ready)
        return;
    m_loadTimer->stop();
    m_attached = true;
    m_model->setDocument(m_document);
    if (m_view->model() != m_proxy)
        m_view->setModel(m_proxy);
    indexOutline();
    markCurrent();
}

void BookmarksPage::detach()
{
    m_loadTimer->stop();
    if (!m_attached)
        return;
    m_attached = false;
    m_byPage.clear();
    m_current = QPersistentModelIndex();
    m_model->setDocument(nullptr);
}

void BookmarksPage::indexOutline()
{
    m_byPage.clear();
    QList<QModelIndex> stack;
    for (int r = m_proxy->rowCount() - 1; r >= 0; --r)
        stack.append(m_proxy->index(r, 0));
    while (!stack.isEmpty()) {
        const QModelIndex i = stack.takeLast();
        const int page = i.data(int(QPdfBookmarkModel::Role::Page)).toInt();
        if (page >= 0)
            m_byPage.append({page, QPersistentModelIndex(i)});
        for (int r = m_proxy->rowCount(i) - 1; r >= 0; --r)
            stack.append(m_proxy->index(r, 0, i));
    }
    // Stable: among entries of one page the later one in the outline (usually the finer) wins.
    std::stable_sort(m_byPage.begin(), m_byPage.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}

void BookmarksPage::setCurrentPage(int page)
{
    m_currentPage = page;
    markCurrent();
}

void BookmarksPage::markCurrent()
{
    if (!m_attached)
        return;
    QPersistentModelIndex found;
    // The last entry that starts at or before the page: the section being read.
    const auto it = std::upper_bound(m_byPage.cbegin(), m_byPage.cend(), m_currentPage,
                                     [](int page, const auto& entry) { return page < entry.first; });
    if (m_currentPage >= 0 && it != m_byPage.cbegin())
        found = std::prev(it)->second;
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

void BookmarksPage::expandCurrentBookmark()
{
    ensureLoaded();
    if (!m_current.isValid())
        return;
    for (QModelIndex p = m_current.parent(); p.isValid(); p = p.parent())
        m_view->expand(p);
    m_view->expand(m_current);
    m_view->scrollTo(m_current);
}

void BookmarksPage::expandTopLevelBookmarks()
{
    ensureLoaded();
    for (int r = 0; r < m_proxy->rowCount(); ++r)
        m_view->expand(m_proxy->index(r, 0));
}

void BookmarksPage::collapseTopLevelBookmarks()
{
    ensureLoaded();
    for (int r = 0; r < m_proxy->rowCount(); ++r)
        m_view->collapse(m_proxy->index(r, 0));
}

void BookmarksPage::collapseAll()
{
    m_view->collapseAll();
}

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
    m_sizeActions[i]->setChecked(true);
    QFont f = font();
    const qreal base = f.pointSizeF() > 0 ? f.pointSizeF() : 9.0;
    f.setPointSizeF(size == TextSize::Large ? base * 1.3 : size == TextSize::Small ? base * 0.85 : base);
    m_view->setFont(f);
}
