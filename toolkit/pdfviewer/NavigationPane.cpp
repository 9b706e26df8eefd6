/*
 * Builds the viewer's side pane: a button strip, a stacked page area with bookmarks and
 * thumbnails, and a grip that resizes that area. State lives in the widgets themselves: the stack
 * knows the active page and the page area's hidden flag tells whether the pane is expanded, so no
 * separate fields can drift from them. The engine and the reading position flow down from the
 * viewer to both pages. Activated entries, print and rotate wishes flow back up as re-emitted
 * signals, and the pane does not navigate or print itself. Strip clicks, the hide button and the
 * bookmarks page's hide request all end in setExpanded().
 */
#include "toolkit/pdfviewer/NavigationPane.h"

#include "toolkit/TextLookup.h"
#include "toolkit/pdfviewer/BookmarksPage.h"
#include "toolkit/pdfviewer/PaneIcons.h"
#include "toolkit/pdfviewer/engine/PdfEngine.h"
#include "toolkit/pdfviewer/ThumbnailsPage.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace {

// The hint becomes the tooltip, and for the two page buttons setActivePage() reads it back as the
// page's heading.
QToolButton* stripButton(QWidget* parent, const QString& name, const QString& icon, const QString& hint)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    PaneIcons::attach(b, icon);
    b->setIconSize(QSize(20, 20));
    b->setToolTip(hint);
    b->setAutoRaise(true);
    return b;
}

// The pane's right edge: dragging it widens or narrows the page area, for long headings.
class WidthGrip : public QWidget
{
public:
    // The width is read and written through the two callbacks, so the grip holds no reference to
    // the pane and leaves the limits to setPageWidth().
    WidthGrip(QWidget* parent, std::function<int()> width, std::function<void(int)> setWidth)
        : QWidget(parent), m_width(std::move(width)), m_setWidth(std::move(setWidth))
    {
        setObjectName(u"NavigationPaneWidthGrip"_qs);
        setCursor(Qt::SizeHorCursor);
        setFixedWidth(5);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton) {
            // Global coordinates, because the grip itself moves as the width changes and a
            // position relative to it would shift under the mouse.
            m_pressX = e->globalPosition().x();
            m_startWidth = m_width();
        }
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (e->buttons() & Qt::LeftButton)
            m_setWidth(m_startWidth + qRound(e->globalPosition().x() - m_pressX));
    }

private:
    std::function<int()> m_width;
    std::function<void(int)> m_setWidth;
    qreal m_pressX = 0;
    int m_startWidth = 0;
};

} // namespace

NavigationPane::NavigationPane(QWidget* parent)
    : QWidget(parent), m_bookmarks(new BookmarksPage), m_thumbnails(new ThumbnailsPage)
{
    setObjectName(u"NavigationPane"_qs);
    // As wide as its strip and page area: collapsing gives the width back to the page view.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    const QString bookmarksCaption =
        cxGetResourceString(u"sdxPDFViewerNavigationPageBookmarksCaption", u"Bookmarks");
    const QString thumbnailsCaption =
        cxGetResourceString(u"sdxPDFViewerNavigationPageThumbnailsCaption", u"Page Thumbnails");

    auto* strip = new QWidget(this);
    strip->setObjectName(u"NavigationPaneStrip"_qs);
    auto* stripLayout = new QVBoxLayout(strip);
    stripLayout->setContentsMargins(2, 2, 2, 2);
    stripLayout->setSpacing(2);
    m_expandButton = stripButton(strip, u"btnNavigationExpand"_qs, u":/pdfviewer/nav/expand.svg"_qs,
                                 cxGetResourceString(u"sdxPDFViewerNavigationPageExpandButtonHint", u"Expand"));
    m_bookmarksButton = stripButton(strip, u"btnNavigationBookmarks"_qs, u":/pdfviewer/nav/bookmarks.svg"_qs,
                                    bookmarksCaption);
    m_thumbnailsButton = stripButton(strip, u"btnNavigationThumbnails"_qs, u":/pdfviewer/nav/thumbnails.svg"_qs,
                                     thumbnailsCaption);
    m_bookmarksButton->setCheckable(true);
    m_thumbnailsButton->setCheckable(true);
    // A button group is exclusive by default, so checking one page button unchecks the other;
    // setActivePage() relies on that.
    auto* group = new QButtonGroup(this);
    group->addButton(m_bookmarksButton);
    group->addButton(m_thumbnailsButton);
    stripLayout->addWidget(m_expandButton);
    stripLayout->addWidget(m_bookmarksButton);
    stripLayout->addWidget(m_thumbnailsButton);
    stripLayout->addStretch(1);
    layout->addWidget(strip);

    m_pageArea = new QWidget(this);
    m_pageArea->setObjectName(u"NavigationPageArea"_qs);
    auto* areaLayout = new QVBoxLayout(m_pageArea);
    areaLayout->setContentsMargins(2, 2, 2, 2);
    areaLayout->setSpacing(2);
    auto* header = new QHBoxLayout;
    m_caption = new QLabel(m_pageArea);
    m_caption->setObjectName(u"NavigationPageCaption"_qs);
    QFont bold = m_caption->font();
    bold.setBold(true);
    m_caption->setFont(bold);
    m_hideButton = stripButton(m_pageArea, u"btnNavigationHide"_qs, u":/pdfviewer/nav/hide.svg"_qs,
                               cxGetResourceString(u"sdxPDFViewerNavigationPageHideButtonHint", u"Hide"));
    header->addWidget(m_caption, 1);
    header->addWidget(m_hideButton);
    areaLayout->addLayout(header);
    m_stack = new QStackedWidget(m_pageArea);
    // Both pages were created without a parent; from here the stack owns them and they are
    // destroyed with the pane.
    m_bookmarks->setParent(m_stack);
    m_thumbnails->setParent(m_stack);
    m_stack->addWidget(m_bookmarks);
    m_stack->addWidget(m_thumbnails);
    areaLayout->addWidget(m_stack, 1);
    m_pageArea->setFixedWidth(m_pageWidth);
    layout->addWidget(m_pageArea);
    m_grip = new WidthGrip(this, [this] { return m_pageWidth; }, [this](int w) { setPageWidth(w); });
    layout->addWidget(m_grip);

    // Connected to clicked, not toggled: setActivePage() checks the button without running this
    // again, and a click on the page already active still expands a collapsed pane.
    connect(m_bookmarksButton, &QToolButton::clicked, this, [this] {
        setActivePage(Page::Bookmarks);
        setExpanded(true);
    });
    connect(m_thumbnailsButton, &QToolButton::clicked, this, [this] {
        setActivePage(Page::Thumbnails);
        setExpanded(true);
    });
    connect(m_hideButton, &QToolButton::clicked, this, [this] { setExpanded(false); });
    connect(m_expandButton, &QToolButton::clicked, this, [this] { setExpanded(true); });

    connect(m_bookmarks, &BookmarksPage::bookmarkActivated, this, &NavigationPane::bookmarkActivated);
    connect(m_bookmarks, &BookmarksPage::hideRequested, this, [this] { setExpanded(false); });
    connect(m_thumbnails, &ThumbnailsPage::pageActivated, this, &NavigationPane::pageActivated);
    connect(m_thumbnails, &ThumbnailsPage::rotatePagesRequested, this, &NavigationPane::rotatePagesRequested);
    connect(m_thumbnails, &ThumbnailsPage::printPagesRequested, this, &NavigationPane::printPagesRequested);

    // Both calls need the finished widgets: the first sets the checked button and the heading, the
    // second settles which parts are hidden.
    setActivePage(Page::Bookmarks);
    setExpanded(true);
}

NavigationPane::~NavigationPane() = default;

// There is no early return for an unchanged pointer: the same engine comes again with each later
// document, and both pages must hear of it.
void NavigationPane::setEngine(PdfEngine* engine)
{
    m_engine = engine;
    m_bookmarks->setEngine(engine);
    m_thumbnails->setEngine(engine);
}

// Null before the first setEngine() and again once the engine is destroyed, as the pointer is a
// QPointer.
PdfEngine* NavigationPane::engine() const
{
    return m_engine;
}

bool NavigationPane::showsEngineDocument() const
{
    // The thumbnails answer for both pages, since setEngine() gives both the engine in the same
    // call.
    return m_thumbnails->showsEngineDocument();
}

NavigationPane::Page NavigationPane::activePage() const
{
    return m_stack->currentWidget() == m_thumbnails ? Page::Thumbnails : Page::Bookmarks;
}

void NavigationPane::setActivePage(Page page)
{
    const bool thumbnails = page == Page::Thumbnails;
    m_stack->setCurrentWidget(thumbnails ? static_cast<QWidget*>(m_thumbnails) : m_bookmarks);
    (thumbnails ? m_thumbnailsButton : m_bookmarksButton)->setChecked(true);
    m_caption->setText((thumbnails ? m_thumbnailsButton : m_bookmarksButton)->toolTip());
}

bool NavigationPane::isExpanded() const
{
    // isHidden() rather than isVisible(): the answer stays right while the pane itself, or a
    // window around it, is not shown.
    return !m_pageArea->isHidden();
}

void NavigationPane::setExpanded(bool expanded)
{
    // Compared before the page area changes, as isExpanded() reads that very widget; afterwards
    // the two would always agree and the signal would never go out.
    const bool changed = expanded != isExpanded();
    m_pageArea->setHidden(!expanded);
    m_grip->setHidden(!expanded);
    m_expandButton->setHidden(expanded);
    if (changed)
        Q_EMIT expandedChanged(expanded);
}

void NavigationPane::setPageWidth(int width)
{
    // Out-of-range widths are clamped, not refused: 50 becomes 120 and 900 becomes 800. A width
    // set while collapsed is kept for the next time the pane expands.
    m_pageWidth = qBound(kMinPageWidth, width, kMaxPageWidth);
    m_pageArea->setFixedWidth(m_pageWidth);
}

QToolButton* NavigationPane::pageButton(Page page) const
{
    return page == Page::Thumbnails ? m_thumbnailsButton : m_bookmarksButton;
}

void NavigationPane::setCurrentPage(int page)
{
    m_bookmarks->setCurrentPage(page);
    m_thumbnails->setCurrentPage(page);
}

// Unlike setCurrentPage(), this gives the outline the exact span in view, so that headings sharing
// a page can be told apart; the thumbnails need just the page.
void NavigationPane::setReadingPosition(int currentPage, const PdfViewSpan& span)
{
    m_bookmarks->setViewSpan(span);
    m_thumbnails->setCurrentPage(currentPage);
}
