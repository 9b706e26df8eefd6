/*
 * Shows a document's pages as a scrolling grid of thumbnails and has the engine render just the
 * pages in view and a screenful on either side. The model keeps the rendered pixmaps in a cache
 * bounded by memory, the delegate draws a cell from the model's roles, and the widget links both
 * to the engine. Scrolling, resizing, turning or showing leads through scheduleRequests to one
 * requestVisible, which sends the engine the missing pages; results return through
 * onThumbnailRendered into the model, whose dataChanged repaints the cell. The epoch stored by
 * setEngine ties the widget to one loaded document: while it differs from the engine's, results
 * are ignored and nothing is requested.
 */
#include "toolkit/pdfviewer/ThumbnailsPage.h"

#include "toolkit/TextLookup.h"
#include "toolkit/pdfviewer/PdfNightReading.h"
#include "toolkit/pdfviewer/engine/PageRange.h"
#include "toolkit/pdfviewer/engine/PdfEngine.h"
#include "toolkit/pdfviewer/engine/PdfTypes.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QSlider>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// The thumbnail box (longer side = size) of a page with the given shape.
QSize thumbnailPixels(QSizeF points, int size)
{
    // A page without a usable size gets a portrait box of 595 by 842 points, so its cell still has
    // a shape to draw.
    if (points.isEmpty())
        points = QSizeF(595, 842);
    // The shape is kept: 595 by 842 points at size 120 scales to 84.8 by 120 and rounds to 85 by
    // 120 pixels. The lower bound of 1 keeps a very long, narrow page from rounding to an empty
    // box.
    const QSizeF scaled = points.scaled(QSizeF(size, size), Qt::KeepAspectRatio);
    return QSize(qMax(1, qRound(scaled.width())), qMax(1, qRound(scaled.height())));
}

} // namespace

// --- Model ------------------------------------------------------------------------------------

ThumbnailModel::ThumbnailModel(QObject* parent) : QAbstractListModel(parent)
{
    // Until the page sizes it to its viewport; the rest are rendered again on demand.
    m_pixmaps.setMaxCost(8 * 1024);
}

// QCache drops entries at once when the new limit is below what it holds, so lowering the limit
// frees memory here and not at the next insert.
void ThumbnailModel::setCacheLimitKiB(qint64 limit)
{
    m_pixmaps.setMaxCost(qMax<qint64>(1, limit));
}

// The pointer may be null; reset then finds no pages and the list becomes empty.
void ThumbnailModel::setEngine(PdfEngine* engine)
{
    m_engine = engine;
    reset();
}

// Starts over for whatever document the engine has now. Pixmaps and turns are keyed by page number
// alone, so they must not survive into another document.
void ThumbnailModel::reset()
{
    beginResetModel();
    m_pixmaps.clear();
    m_rotations.clear();
    m_pageCount = m_engine && m_engine->isLoaded() ? m_engine->pageCount() : 0;
    // With no document the count is 0, so any current page is dropped; in a shorter document only
    // one past the end is.
    if (m_current >= m_pageCount)
        m_current = -1;
    endResetModel();
}

QSizeF ThumbnailModel::pageSize(int page) const
{
    // The engine's sizes need no pdfium, whose lock a render or text extraction may hold.
    QSizeF size = m_engine ? m_engine->pageSize(page) : QSizeF();
    // The engine may have no size for the page, or there may be no engine; the same portrait
    // default as for the boxes applies.
    if (size.isEmpty())
        size = QSizeF(595, 842);
    // Only 90 and 270 leave a remainder, so a 595 by 842 page turned by 90 is reported as 842 by
    // 595, while one turned by 180 keeps its shape.
    return rotation(page) % 180 ? size.transposed() : size;
}

// Keeps the pixmaps: those whose shape no longer fits fail hasThumbnail and are requested again,
// and until then they are drawn into the new box.
void ThumbnailModel::pageSizesChanged()
{
    // With no pages there is no valid first or last index to report.
    if (m_pageCount > 0)
        Q_EMIT dataChanged(index(0), index(m_pageCount - 1), {PageSizeRole});
}

int ThumbnailModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: rows have no children, so a valid parent must give 0.
    return parent.isValid() ? 0 : m_pageCount;
}

QVariant ThumbnailModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_pageCount)
        return {};
    const int page = index.row();
    switch (role) {
    case Qt::DisplayRole:
        // The page number, as the thumbnails have always shown it.
        return QString::number(page + 1);
    case Qt::DecorationRole:
        // A thumbnail of the page turned another way is no picture of it.
        if (Thumbnail* t = m_pixmaps.object(page); t && t->rotation == rotation(page)) {
            if (!m_night)
                return t->pixmap;
            // The night form is made on first display and kept with the day pixmap, so only
            // thumbnails really shown pay for the conversion. It is possible in a const method
            // because the cache hands out a pointer to a mutable entry.
            if (t->night.isNull())
                t->night = nightReadingPixmap(t->pixmap);
            return t->night;
        }
        return {};
    case PageSizeRole:
        return pageSize(page);
    case CurrentRole:
        return page == m_current;
    default:
        return {};
    }
}

// Accepts any number: one outside the document means no current page, kept as -1. Only the rows
// losing and gaining the frame are reported, so a page turn repaints two cells at most.
void ThumbnailModel::setCurrentPage(int page)
{
    if (page == m_current)
        return;
    const int old = m_current;
    m_current = (page >= 0 && page < m_pageCount) ? page : -1;
    if (old >= 0)
        Q_EMIT dataChanged(index(old), index(old), {CurrentRole});
    if (m_current >= 0)
        Q_EMIT dataChanged(index(m_current), index(m_current), {CurrentRole});
}

void ThumbnailModel::setThumbnailSize(int size)
{
    m_size = size;
    // Old pixmaps stay and are drawn scaled until their new renders arrive.
}

bool ThumbnailModel::hasThumbnail(int page) const
{
    // Looking an entry up also marks it as recently used in QCache, so pages asked about here are
    // evicted later than the rest.
    const Thumbnail* t = m_pixmaps.object(page);
    if (!t || t->rotation != rotation(page))
        return false;
    // Rendered before the page's real size was known, a thumbnail may have another shape.
    const QSize shown = t->pixmap.deviceIndependentSize().toSize();
    const QSize box = thumbnailPixels(pageSize(page), m_size);
    // The longer side must match exactly, which rejects pixmaps of an earlier size. The pixel of
    // tolerance absorbs double rounding: the render was rounded in device pixels and is rounded
    // again after division by the pixel ratio.
    return qMax(shown.width(), shown.height()) == m_size && qAbs(shown.width() - box.width()) <= 1
           && qAbs(shown.height() - box.height()) <= 1;
}

// The turn is stored as it was rendered, not as it is now. If the page was turned meanwhile, data
// and hasThumbnail reject the entry, and a new render replaces it under the same key.
void ThumbnailModel::storeThumbnail(int page, int rotation, QImage image)
{
    if (page < 0 || page >= m_pageCount)
        return;
    // Must be taken before the image is moved from in the next step. The size is in device pixels,
    // so the cost grows with the screen's density.
    const qint64 cost = imageKiB(image.size());
    auto* t = new Thumbnail{QPixmap::fromImage(std::move(image)), rotation, {}};
    // The cache takes ownership, and deletes the entry at once if its cost alone exceeds the
    // limit, so the pointer must not be used after this.
    m_pixmaps.insert(page, t, cost);
    Q_EMIT dataChanged(index(page), index(page), {Qt::DecorationRole});
}

void ThumbnailModel::setNightReading(bool on)
{
    if (on == m_night)
        return;
    m_night = on;
    // Switched off, the night forms would only hold memory the cache does not count.
    if (!on) {
        // keys() returns a copy, so the loop does not depend on the cache's own order, which each
        // lookup changes.
        for (const int page : m_pixmaps.keys()) {
            if (Thumbnail* t = m_pixmaps.object(page))
                t->night = QPixmap();
        }
    }
    if (m_pageCount > 0)
        Q_EMIT dataChanged(index(0), index(m_pageCount - 1), {Qt::DecorationRole});
}

// The old pixmap is not removed. It is merely not shown while its turn differs, so turning the
// page back before a new render arrives shows it again.
void ThumbnailModel::setRotation(int page, int degrees)
{
    if (page < 0 || page >= m_pageCount)
        return;
    // Done before the comparison, so that it and the stored value use the same form that
    // rotation() returns.
    degrees = quarterTurn(degrees);
    if (degrees == rotation(page))
        return;
    // A missing entry reads as 0, so the hash holds only pages that are really turned.
    if (degrees == 0)
        m_rotations.remove(page);
    else
        m_rotations.insert(page, degrees);
    // The shape is reported along with the picture, as a quarter turn swaps the box's sides: 85 by
    // 120 becomes 120 by 85.
    Q_EMIT dataChanged(index(page), index(page), {Qt::DecorationRole, PageSizeRole});
}

// --- Page -------------------------------------------------------------------------------------

namespace {

constexpr int kCaptionHeight = 18;
constexpr int kPadding = 6;


// Draws one cell: the page box centred in a square of the thumbnail size, with padding around it
// and the page number below. It reads the size from the model at each call, so a new size needs no
// change here, only a new layout of the view.
class ThumbnailDelegate : public QStyledItemDelegate
{
public:
    ThumbnailDelegate(const ThumbnailModel* model, QObject* parent) : QStyledItemDelegate(parent), m_model(model) {}

    // The same for every index, which the view's uniform item sizes rely on. Size 120 gives a cell
    // 132 wide (120 + 2 * 6) and 150 high (132 + 18).
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        const int s = m_model->thumbnailSize();
        return QSize(s + 2 * kPadding, s + 2 * kPadding + kCaptionHeight);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        const QPalette& pal = option.palette;
        const int s = m_model->thumbnailSize();
        const QSize box = thumbnailPixels(index.data(ThumbnailModel::PageSizeRole).toSizeF(), s);
        const QRect cell = option.rect;
        // Centred both ways, so portrait and landscape pages share a midline. An 85 by 120 box in
        // a cell 132 wide starts 23 pixels from the left and 6 from the top.
        const QRect pageRect(cell.left() + (cell.width() - box.width()) / 2, cell.top() + kPadding + (s - box.height()) / 2,
                             box.width(), box.height());
        const bool selected = option.state & QStyle::State_Selected;
        if (selected)
            painter->fillRect(cell.adjusted(1, 1, -1, -1), pal.color(QPalette::Highlight).lighter(170));
        const QPixmap pm = index.data(Qt::DecorationRole).value<QPixmap>();
        // Follows the night setting, so a page still waiting for its render does not flash white
        // among dark ones.
        const QColor paper = m_model->nightReading() ? Qt::black : Qt::white;
        if (pm.isNull()) {
            painter->fillRect(pageRect, paper);
        } else {
            painter->fillRect(pageRect, paper);
            painter->setRenderHint(QPainter::SmoothPixmapTransform);
            // Scaled into the box whatever its own size is, which is how pixmaps from an earlier
            // thumbnail size bridge the wait.
            painter->drawPixmap(pageRect, pm);
        }
        // The page being read gets a strong frame, the others a thin one.
        if (index.data(ThumbnailModel::CurrentRole).toBool()) {
            painter->setPen(QPen(pal.color(QPalette::Highlight), 3));
            // drawRect centres the 3-pixel line on the rectangle's edge; this offset places it
            // just outside the page, so it covers none of the picture and stays within the
            // padding.
            painter->drawRect(pageRect.adjusted(-2, -2, 1, 1));
        } else {
            painter->setPen(QPen(pal.color(QPalette::Mid), 1));
            // One less on each side, because drawRect with a 1-pixel pen covers one pixel more
            // than the rectangle's width and height.
            painter->drawRect(pageRect.adjusted(0, 0, -1, -1));
        }
        painter->setPen(pal.color(QPalette::Text));
        const QRect caption(cell.left(), cell.top() + kPadding + s + 2, cell.width(), kCaptionHeight - 2);
        painter->drawText(caption, Qt::AlignHCenter | Qt::AlignTop, index.data(Qt::DisplayRole).toString());
        painter->restore();
    }

private:
    // Not owned; the model is a child of the page.
    const ThumbnailModel* m_model;
};

} // namespace

ThumbnailsPage::ThumbnailsPage(QWidget* parent)
    : QWidget(parent), m_model(new ThumbnailModel(this))
{
    setObjectName(u"ThumbnailsPage"_qs);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(u"ThumbnailsSizeTrackBar"_qs);
    // The slider counts steps, not pixels: 2 to 12 for sizes 60 to 360, with 120 at step 4. The
    // slider can thus not produce a size between steps.
    m_slider->setRange(kMinSize / kSizeStep, kMaxSize / kSizeStep);
    m_slider->setPageStep(1);
    m_slider->setValue(m_model->thumbnailSize() / kSizeStep);
    m_slider->setToolTip(cxGetResourceString(u"sdxPDFViewerNavigationPageThumbnailsSizeTrackBarHint",
                                             u"Zoom page thumbnails"));
    // Connected only after range and value are set, since both may emit valueChanged, and
    // setThumbnailSize ends in updateMenu, which needs the actions created further down.
    connect(m_slider, &QSlider::valueChanged, this, [this](int v) { setThumbnailSize(v * kSizeStep); });
    layout->addWidget(m_slider);

    m_stack = new QStackedWidget(this);
    m_view = new QListView(m_stack);
    m_view->setObjectName(u"ThumbnailsView"_qs);
    m_view->setModel(m_model);
    m_view->setItemDelegate(new ThumbnailDelegate(m_model, m_view));
    m_view->setViewMode(QListView::IconMode);
    m_view->setFlow(QListView::LeftToRight);
    m_view->setWrapping(true);
    m_view->setResizeMode(QListView::Adjust);
    m_view->setMovement(QListView::Static);
    m_view->setUniformItemSizes(true); // thousands of pages: no per-item layout pass
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->setContextMenuPolicy(Qt::DefaultContextMenu);
    // Two filters are needed: resize and context menu events arrive at the viewport, key presses
    // at the view itself.
    m_view->viewport()->installEventFilter(this);
    m_view->installEventFilter(this); // Return goes to the page, as a click does
    m_noPages = new QLabel(noPagesText(), m_stack);
    m_noPages->setObjectName(u"ThumbnailsNoPages"_qs);
    m_noPages->setAlignment(Qt::AlignCenter);
    m_noPages->setWordWrap(true);
    m_stack->addWidget(m_view);
    m_stack->addWidget(m_noPages);
    // Until setEngine brings a loaded document with pages, the text is shown in place of the empty
    // grid.
    m_stack->setCurrentWidget(m_noPages);
    layout->addWidget(m_stack, 1);

    connect(m_view, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            Q_EMIT pageActivated(index.row());
    });
    // Each scroll step may bring pages into view that have no thumbnail yet.
    connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, this, &ThumbnailsPage::scheduleRequests);
    connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, this, &ThumbnailsPage::scheduleRequests);
    m_menu = new QMenu(this);
    m_menu->setObjectName(u"ThumbnailPopupMenu"_qs);
    m_rotate = m_menu->addAction(cxGetResourceString(u"sdxPDFViewerThumbnailPopupMenuRotatePages", u"Rotate Pages..."));
    m_rotate->setObjectName(u"actRotatePages"_qs);
    m_enlarge = m_menu->addAction(
        cxGetResourceString(u"sdxPDFViewerThumbnailPopupMenuEnlargePageThumbnails", u"Enlarge Page Thumbnails"));
    m_enlarge->setObjectName(u"actEnlargePageThumbnails"_qs);
    m_reduce = m_menu->addAction(
        cxGetResourceString(u"sdxPDFViewerThumbnailPopupMenuReducePageThumbnails", u"Reduce Page Thumbnails"));
    m_reduce->setObjectName(u"actReducePageThumbnails"_qs);
    m_menu->addSeparator();
    m_print = m_menu->addAction(cxGetResourceString(u"sdxPDFViewerThumbnailPopupMenuPrintPages", u"Print Pages..."));
    m_print->setObjectName(u"actPrintPages"_qs);
    connect(m_rotate, &QAction::triggered, this, &ThumbnailsPage::rotatePagesRequested);
    connect(m_enlarge, &QAction::triggered, this, &ThumbnailsPage::enlargeThumbnails);
    connect(m_reduce, &QAction::triggered, this, &ThumbnailsPage::reduceThumbnails);
    connect(m_print, &QAction::triggered, this, [this] {
        // The selection wins; without one the current page is printed. With neither, the list goes
        // out empty, so receivers must expect that.
        QList<int> pages = selectedPages();
        if (pages.isEmpty() && currentPage() >= 0)
            pages = {currentPage()};
        Q_EMIT printPagesRequested(pages);
    });
    updateMenu();
}

ThumbnailsPage::~ThumbnailsPage() = default;

void ThumbnailsPage::setEngine(PdfEngine* engine)
{
    // Called again with the same engine for each later document, so the connections are made only
    // when the engine itself changes; otherwise every signal would arrive several times.
    if (m_engine != engine) {
        if (m_engine) {
            // Before the empty request, so that nothing the old engine signals in response reaches
            // this page.
            disconnect(m_engine, nullptr, this, nullptr);
            m_engine->requestThumbnails({});
        }
        m_engine = engine;
        if (engine) {
            connect(engine, &PdfEngine::documentChanged, this, &ThumbnailsPage::onEngineDocumentChanged);
            connect(engine, &PdfEngine::thumbnailRendered, this, &ThumbnailsPage::onThumbnailRendered);
            connect(engine, &PdfEngine::thumbnailsBusyChanged, this, [this](bool busy) {
                if (showsEngineDocument())
                    Q_EMIT renderingChanged(busy);
            });
            connect(engine, &PdfEngine::pageSizesChanged, this, [this] {
                if (showsEngineDocument()) {
                    m_model->pageSizesChanged();
                    scheduleRequests();
                }
            });
        }
    }
    // Must come before documentChanged, which asks showsEngineDocument and would otherwise compare
    // with the previous document's epoch and show nothing.
    m_epoch = engine ? engine->epoch() : 0;
    documentChanged();
}

PdfEngine* ThumbnailsPage::engine() const
{
    return m_engine;
}

bool ThumbnailsPage::showsEngineDocument() const
{
    // The epoch is what tells a newly loaded document from the one shown: after a load the engine
    // is loaded, but its epoch differs until setEngine is called.
    return m_engine && m_engine->isLoaded() && m_engine->epoch() == m_epoch;
}

bool ThumbnailsPage::isRendering() const
{
    return showsEngineDocument() && m_engine->pendingThumbnailCount() > 0;
}

void ThumbnailsPage::onEngineDocumentChanged()
{
    // A closed document goes at once; a new one is shown once setEngine is called for it, and
    // until then this page keeps what it shows and asks for nothing.
    if (!m_engine->isLoaded())
        setEngine(m_engine);
}

void ThumbnailsPage::onThumbnailRendered(int page, QSize size, int rotation, const QImage& image)
{
    if (!showsEngineDocument() || image.isNull())
        return;
    const qreal dpr = devicePixelRatioF();
    // Sizes are compared in device pixels, as requestVisible asked for them: 120 at a ratio of 1.5
    // expects a longer side of 180.
    if (qMax(size.width(), size.height()) != qRound(m_model->thumbnailSize() * dpr))
        return; // rendered for a size the user has left
    QImage shown = image;
    // Set on a copy, as the engine's image is const. The ratio lets hasThumbnail compare the
    // pixmap in device-independent pixels with the thumbnail size.
    shown.setDevicePixelRatio(dpr);
    m_model->storeThumbnail(page, rotation, std::move(shown));
}

void ThumbnailsPage::documentChanged()
{
    const int current = m_model->currentPage();
    // A document this page does not show is passed as no engine, which empties the model.
    m_model->setEngine(showsEngineDocument() ? m_engine.data() : nullptr);
    m_model->setCurrentPage(current);
    m_stack->setCurrentWidget(m_model->rowCount() > 0 ? static_cast<QWidget*>(m_view) : m_noPages);
    updateMenu();
    scheduleRequests();
}

int ThumbnailsPage::thumbnailSize() const
{
    return m_model->thumbnailSize();
}

void ThumbnailsPage::setThumbnailSize(int size)
{
    // Integer division rounds down to a whole step before the bounds apply: 145 becomes 120, 20
    // becomes 60 and 400 becomes 360. Enlarging at the maximum therefore changes nothing.
    size = qBound(kMinSize, size / kSizeStep * kSizeStep, kMaxSize);
    if (size != m_model->thumbnailSize()) {
        m_model->setThumbnailSize(size);
        // Uniform item sizes are measured once; a new size needs a new layout.
        m_view->setGridSize(QSize());
        m_view->doItemsLayout();
        m_view->viewport()->update();
        // The new layout moves every row, so the current page is brought back into view.
        if (m_model->currentPage() >= 0)
            m_view->scrollTo(m_model->index(m_model->currentPage()));
        scheduleRequests();
    }
    // The slider also has to follow changes from the menu; blocked, it does not call back into
    // this method. This runs even for an unchanged size, so that the slider ends up on the size
    // really used.
    const QSignalBlocker block(m_slider);
    m_slider->setValue(size / kSizeStep);
    updateMenu();
}

void ThumbnailsPage::enlargeThumbnails()
{
    setThumbnailSize(thumbnailSize() + kSizeStep);
}

void ThumbnailsPage::reduceThumbnails()
{
    setThumbnailSize(thumbnailSize() - kSizeStep);
}

int ThumbnailsPage::currentPage() const
{
    return m_model->currentPage();
}

void ThumbnailsPage::setCurrentPage(int page)
{
    m_model->setCurrentPage(page);
    // Not scrolled while hidden; showEvent catches up once the page is shown.
    if (m_model->currentPage() >= 0 && isVisible())
        m_view->scrollTo(m_model->index(m_model->currentPage()));
}

QList<int> ThumbnailsPage::selectedPages() const
{
    QList<int> pages;
    for (const QModelIndex& i : m_view->selectionModel()->selectedIndexes())
        pages.append(i.row());
    // The selection model gives its indexes in no promised order.
    std::sort(pages.begin(), pages.end());
    return pages;
}

// Finds the first row on screen and walks on from there, so the cost depends on what is visible
// and not on the document's length, apart from the layout itself.
QList<int> ThumbnailsPage::visiblePages() const
{
    QList<int> pages;
    if (!m_view->isVisible() || m_model->rowCount() == 0)
        return pages;
    const QRect area = m_view->viewport()->rect();
    // Items are uniform and laid out in reading order, so the first and last visible ones bound the rest.
    const QModelIndex first = m_view->indexAt(area.topLeft() + QPoint(1, 1));
    int from = first.isValid() ? first.row() : -1;
    if (from < 0) {
        // The corner may fall into the gap beside an item: step through the top row.
        for (int x = 0; x < area.width() && from < 0; x += 8) {
            // Steps of 8 pixels are far smaller than the smallest cell (72 by 90), so no item is
            // stepped over. Two thumbnail heights are enough to reach past the gap.
            for (int y = 0; y < qMin(area.height(), thumbnailSize() * 2) && from < 0; y += 8) {
                const QModelIndex i = m_view->indexAt(QPoint(x, y));
                if (i.isValid())
                    from = i.row();
            }
        }
    }
    if (from < 0)
        return pages;
    for (int row = from; row < m_model->rowCount(); ++row) {
        const QRect r = m_view->visualRect(m_model->index(row));
        // Rows run top to bottom, so the first one starting below the viewport ends the search.
        if (r.top() > area.bottom())
            break;
        if (r.intersects(area))
            pages.append(row);
    }
    return pages;
}

void ThumbnailsPage::setPageRotation(int page, int degrees)
{
    m_model->setRotation(page, degrees);
    // The thumbnail rendered for the old turn no longer counts, so the page has to be requested
    // again if it is in view or near it.
    scheduleRequests();
}

int ThumbnailsPage::pageRotation(int page) const
{
    return m_model->rotation(page);
}

void ThumbnailsPage::setNightReading(bool on)
{
    m_model->setNightReading(on);
}

bool ThumbnailsPage::nightReading() const
{
    return m_model->nightReading();
}

void ThumbnailsPage::showEvent(QShowEvent* event)
{
    // While hidden, neither scrolling to the current page nor requesting happens, so both are made
    // up for here.
    QWidget::showEvent(event);
    if (m_model->currentPage() >= 0)
        m_view->scrollTo(m_model->index(m_model->currentPage()));
    scheduleRequests();
}

bool ThumbnailsPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_view->currentIndex().isValid()) {
            Q_EMIT pageActivated(m_view->currentIndex().row());
            // Consumed, so the view does not handle the key as well.
            return true;
        }
    }
    if (watched == m_view->viewport()) {
        if (event->type() == QEvent::Resize)
            scheduleRequests();
        if (event->type() == QEvent::ContextMenu) {
            auto* e = static_cast<QContextMenuEvent*>(event);
            const QModelIndex under = m_view->indexAt(e->pos());
            // A click on an unselected page selects it, so the menu acts on what is under the
            // cursor. On a page already selected the whole selection stays, so several pages can
            // be printed together.
            if (under.isValid() && !m_view->selectionModel()->isSelected(under))
                m_view->setCurrentIndex(under);
            // Refreshed before the menu opens, so its entries match the present page count and
            // size.
            updateMenu();
            m_menu->popup(e->globalPos());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ThumbnailsPage::updateMenu()
{
    const bool pages = m_model->rowCount() > 0;
    m_rotate->setEnabled(pages);
    m_print->setEnabled(pages);
    m_enlarge->setEnabled(thumbnailSize() < kMaxSize);
    m_reduce->setEnabled(thumbnailSize() > kMinSize);
}

void ThumbnailsPage::scheduleRequests()
{
    // Scrolling fires many times per frame; compute the wanted pages once the layout has settled.
    if (m_requestPending)
        return;
    m_requestPending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the work, so a change that arrives while the requests are made can
        // schedule another round.
        m_requestPending = false;
        requestVisible();
    });
}

void ThumbnailsPage::requestVisible()
{
    if (!showsEngineDocument())
        return;
    const QList<int> visible = visiblePages();
    // Hidden or without items: the empty list tells the engine that no thumbnails are wanted.
    if (visible.isEmpty()) {
        m_engine->requestThumbnails({});
        return;
    }
    // Rendered for the screen's pixels, so thumbnails stay sharp on high-density screens.
    const int size = qRound(thumbnailSize() * devicePixelRatioF());
    QList<PdfEngine::Thumbnail> jobs;
    // Adds a page unless it lies outside the document or already has a fitting thumbnail, so
    // callers may pass numbers past either end.
    const auto want = [&](int page) {
        if (page < 0 || page >= m_model->rowCount() || m_model->hasThumbnail(page))
            return;
        const QSizeF points = m_model->data(m_model->index(page), ThumbnailModel::PageSizeRole).toSizeF();
        jobs.append({page, thumbnailPixels(points, size), m_model->rotation(page)});
    };
    for (int p : visible)
        want(p);
    // Then a screenful on either side, nearest first, so short scrolls find them ready.
    const int span = int(visible.size());
    // With pages 10 to 21 in view the span is 12 and the order is 22, 9, 23, 8 and so on; numbers
    // below 0 or past the last page are skipped.
    for (int d = 1; d <= span; ++d) {
        want(visible.last() + d);
        want(visible.first() - d);
    }
    // What is kept follows the viewport: a few screenfuls, and at least what is in view and ahead.
    const QSize area = (QSizeF(m_view->viewport()->size()) * devicePixelRatioF()).toSize();
    qint64 needed = 0;
    // Counts the same range as the jobs, including pages already rendered. With a smaller limit,
    // storing the last thumbnails would evict others from this range, which the next round would
    // have rendered again.
    for (int p = qMax(0, visible.first() - span); p <= qMin(m_model->rowCount() - 1, visible.last() + span); ++p) {
        const QSizeF points = m_model->data(m_model->index(p), ThumbnailModel::PageSizeRole).toSizeF();
        needed += imageKiB(thumbnailPixels(points, size));
    }
    // Set before the request, so the cache already has room when the results come in.
    m_model->setCacheLimitKiB(qMax(kScreensKept * imageKiB(area), needed));
    m_engine->requestThumbnails(jobs);
}
