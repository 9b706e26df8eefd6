#include "toolkit/pdfviewer/PdfGoToField.h"

#include "toolkit/TextLookup.h"
#include "toolkit/pdfviewer/BookmarksPage.h"
#include "toolkit/pdfviewer/PdfPageView.h"
#include "toolkit/pdfviewer/engine/PdfEngine.h"

#include <QAction>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPalette>
#include <QTimer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// A section longer than this many pages is searched for its subsection in its first pages only:
// a document whose last section has no entry after it would otherwise wait for all its texts.
constexpr int kMaxSectionPages = 30;
// A subsection or heading found in the text is shown with a little room above it, as the
// outline's headings are.
constexpr qreal kAboveLine = 6;
// How long after a document's first page the outline is asked for, for the placeholder: the
// pages in view are drawn first.
constexpr int kOutlineDelayMs = 300;

// Red that reads on the field's ground, light or dark.
QColor errorColour(const QPalette& palette)
{
    return palette.color(QPalette::Base).lightness() >= 128 ? QColor(0xb0, 0x00, 0x20) : QColor(0xff, 0x80, 0x80);
}

} // namespace

PdfGoToField::PdfGoToField(PdfEngine* engine, PdfPageView* view, BookmarksPage* bookmarks, QWidget* parent)
    : QLineEdit(parent), m_engine(engine), m_view(view), m_bookmarks(bookmarks), m_focusAction(new QAction(this))
{
    setObjectName(u"edtGeheZu"_s);
    setPlaceholderText(defaultHint());
    setToolTip(cxGetResourceString(u"sdxPDFViewerGoToEditHint", u"Go to a section or page, e.g. § 6, Art. 6 Abs. 2, S. 12"));
    const QString caption = cxGetResourceString(u"sdxPDFViewerActionGoToSectionCaption", u"Go to Section");
    setAccessibleName(caption);
    // Wide enough for a section and the start of its title; longer titles are cut off with "…".
    setFixedWidth(fontMetrics().horizontalAdvance(u"§ 000 Abstandsflächen"_s) + 2 * fontMetrics().averageCharWidth());

    m_focusAction->setObjectName(u"GoToSectionAction"_s);
    m_focusAction->setText(caption);
    m_focusAction->setShortcut(Qt::CTRL | Qt::Key_G);
    m_focusAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(m_focusAction, &QAction::triggered, this, [this] {
        if (!isEnabled())
            return;
        setFocus(Qt::ShortcutFocusReason);
        selectAll();
    });

    connect(this, &QLineEdit::returnPressed, this, [this] { goTo(text()); });
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (m_notFound)
            clearNotFound();
    });
    connect(m_engine, &PdfEngine::documentChanged, this, &PdfGoToField::reset);
    connect(m_engine, &PdfEngine::pageTextReady, this, [this](int page) {
        if (m_pending && m_pending->markPage < 0 && page >= m_pending->firstPage && page <= m_pending->lastPage)
            continueInText();
    });
    connect(m_engine, &PdfEngine::matchBoundsReady, this, &PdfGoToField::onMatchBoundsReady);
    connect(m_bookmarks, &BookmarksPage::loaded, this, [this] {
        updateHint();
        resume();
    });
    // The bookmarks page takes a new document a moment after its first page is on screen; a jump
    // asked for before then asks for the outline once it can. The page reads the outline only while
    // it is shown, and the placeholder needs it all the same: asked for a little later, once the
    // first pages are drawn.
    connect(m_view, &PdfPageView::firstPagePainted, this, [this] {
        QTimer::singleShot(0, this, [this] {
            if (m_pending)
                resume();
        });
        QTimer::singleShot(kOutlineDelayMs, this, [this, epoch = m_engine->epoch()] {
            if (m_engine && m_engine->epoch() == epoch)
                outlineReady(true);
        });
    });
    connect(m_view, &PdfPageView::viewMoved, this, &PdfGoToField::updateHint);
}

PdfGoToField::~PdfGoToField() = default;

QString PdfGoToField::defaultHint() const
{
    return cxGetResourceString(u"sdxPDFViewerGoToEditNullText", u"Section or page");
}

void PdfGoToField::reset()
{
    m_pending.reset();
    m_index = PdfSectionIndex();
    m_indexEpoch = 0;
    clear();
    if (m_notFound)
        clearNotFound();
    else
        updateHint();
}

void PdfGoToField::keyPressEvent(QKeyEvent* event)
{
    // Escape gives up: the keys belong to the pages again.
    if (event->key() == Qt::Key_Escape && m_view) {
        clear();
        if (m_notFound)
            clearNotFound();
        m_view->setFocus();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void PdfGoToField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // Likely about to be used: the outline is read now, not once Enter is pressed.
    outlineReady(true);
}

bool PdfGoToField::outlineReady(bool ask)
{
    if (!m_engine || !m_bookmarks || !m_engine->isLoaded() || !m_bookmarks->showsEngineDocument())
        return false;
    if (!m_bookmarks->isLoaded()) {
        if (ask)
            m_bookmarks->startLoading();
        return false;
    }
    if (m_indexEpoch != m_engine->epoch()) {
        m_index = PdfSectionIndex(m_bookmarks->outline());
        m_indexEpoch = m_engine->epoch();
    }
    return true;
}

void PdfGoToField::goTo(const QString& typed)
{
    m_pending.reset();
    if (m_notFound)
        clearNotFound();
    if (!m_engine || !m_engine->isLoaded() || typed.trimmed().isEmpty())
        return;
    const PdfSectionRef ref = PdfSectionRef::parse(typed);
    if (!ref.isValid()) {
        showNotFound(typed.simplified());
        return;
    }
    if (ref.kind == PdfSectionRef::Kind::Page) {
        if (!goToPage(ref))
            showNotFound(ref.cited());
        return;
    }
    m_pending = Pending{ref, m_engine->epoch()};
    resume();
}

void PdfGoToField::resume()
{
    if (!m_pending || m_pending->entry >= 0)
        return;
    if (m_pending->epoch != m_engine->epoch()) {
        m_pending.reset();
        return;
    }
    if (!outlineReady(true))
        return; // goes on when the outline has come
    const PdfSectionRef ref = m_pending->ref;
    const PdfSectionRef::Sign sign = m_index.documentSign();
    // A bare number in a document without sections is a page.
    if (sign == PdfSectionRef::Sign::Any && ref.couldBePage()) {
        m_pending.reset();
        PdfSectionRef page;
        page.kind = PdfSectionRef::Kind::Page;
        page.page = QString::number(ref.number);
        if (!goToPage(page))
            showNotFound(page.cited());
        return;
    }
    const QString cited = ref.cited(sign == PdfSectionRef::Sign::Article ? sign : PdfSectionRef::Sign::Paragraph);
    const int entry = m_index.find(ref);
    if (entry < 0) {
        m_pending.reset();
        showNotFound(cited);
        return;
    }
    const PdfOutlineEntry& section = m_index.outline().at(entry);
    const int lastPage = m_engine->pageCount() - 1;
    m_pending->entry = entry;
    if (ref.subsection == 0) {
        if (section.location.y() > 0) {
            m_pending.reset();
            jump(section.page, section.location);
            return;
        }
        // The entry leads to the page, but to no place on it: the heading is looked for there.
        m_pending->firstPage = m_pending->lastPage = std::min(section.page, lastPage);
        continueInText();
        return;
    }
    // The subsection lies between the section's heading and the next entry's.
    const int next = m_index.nextEntry(entry);
    m_pending->firstPage = std::min(section.page, lastPage);
    m_pending->lastPage = next >= 0 ? std::clamp(m_index.outline().at(next).page, m_pending->firstPage, lastPage)
                                    : std::min(section.page + kMaxSectionPages - 1, lastPage);
    m_pending->lastPage = std::min(m_pending->lastPage, m_pending->firstPage + kMaxSectionPages - 1);
    continueInText();
}

void PdfGoToField::continueInText()
{
    if (!m_pending || m_pending->entry < 0 || m_pending->markPage >= 0)
        return;
    for (int page = m_pending->firstPage; page <= m_pending->lastPage; ++page) {
        if (!m_engine->hasPageText(page)) {
            m_engine->requestTexts(page); // goes on as the texts come
            return;
        }
    }
    QStringList texts;
    for (int page = m_pending->firstPage; page <= m_pending->lastPage; ++page)
        texts.append(m_engine->pageText(page));
    const PdfOutlineEntry& section = m_index.outline().at(m_pending->entry);
    const PdfSectionRef ref = m_pending->ref;
    PdfTextSpot spot;
    if (ref.subsection > 0) {
        const int next = m_index.nextEntry(m_pending->entry);
        const QString nextTitle = next >= 0 ? m_index.outline().at(next).title : QString();
        spot = findSubsection(texts, section.title, nextTitle, ref.subsection);
    } else {
        spot = findHeading(texts.first(), section.title);
    }
    if (spot.page < 0 && ref.subsection == 0) {
        // No heading on the page: the page as the outline gives it.
        m_pending.reset();
        jump(section.page, section.location);
        return;
    }
    if (spot.page < 0) {
        // The section is there, its subsection not: shown all the same, and said so.
        const PdfSectionRef::Sign sign = m_index.documentSign();
        m_pending.reset();
        jump(section.page, section.location, false);
        showNotFound(ref.cited(sign == PdfSectionRef::Sign::Article ? sign : PdfSectionRef::Sign::Paragraph));
        return;
    }
    m_pending->markPage = m_pending->firstPage + spot.page;
    m_pending->markStart = spot.index;
    m_pending->markLength = spot.length;
    m_engine->requestMatchBounds(m_pending->markPage, spot.index, spot.length);
}

void PdfGoToField::onMatchBoundsReady(int page, int start, int length, const QList<QPolygonF>& bounds)
{
    if (!m_pending || m_pending->markPage != page || m_pending->markStart != start || m_pending->markLength != length)
        return;
    const PdfOutlineEntry section = m_index.outline().at(m_pending->entry);
    m_pending.reset();
    QRectF mark;
    for (const QPolygonF& polygon : bounds)
        mark |= polygon.boundingRect();
    if (mark.isEmpty())
        jump(section.page, section.location);
    else
        jump(page, QPointF(-1, std::max<qreal>(0, mark.top() - kAboveLine)));
}

bool PdfGoToField::goToPage(const PdfSectionRef& ref)
{
    // A label first, as printed on the page ("S. IV" for "iv" too), then a position.
    const int count = m_engine->pageCount();
    for (int page = 0; page < count; ++page) {
        if (m_engine->pageLabel(page).compare(ref.page, Qt::CaseInsensitive) == 0) {
            jump(page, QPointF(-1, -1));
            return true;
        }
    }
    bool isNumber = false;
    const int number = ref.page.toInt(&isNumber);
    if (!isNumber || number < 1 || number > count)
        return false;
    jump(number - 1, QPointF(-1, -1));
    return true;
}

void PdfGoToField::jump(int page, QPointF location, bool focusPages)
{
    if (!m_view)
        return;
    clear();
    // The page view remembers the place left, so Alt+Left returns to it.
    m_view->goToPage(page, location);
    if (focusPages)
        m_view->setFocus();
    updateHint();
    Q_EMIT jumped(page);
}

void PdfGoToField::showNotFound(const QString& what)
{
    QString message = cxGetResourceString(u"sdxPDFViewerGoToNotFoundMessage", u"%s not found");
    message.replace(u"%s"_s, what);
    m_notFound = true;
    clear();
    QPalette palette = this->palette();
    palette.setColor(QPalette::PlaceholderText, errorColour(palette));
    setPalette(palette);
    setPlaceholderText(message);
    Q_EMIT notFound(message);
}

void PdfGoToField::clearNotFound()
{
    m_notFound = false;
    setPalette(QPalette()); // the bar's again
    updateHint();
}

void PdfGoToField::updateHint()
{
    if (m_notFound) {
        // The message stays until the next key typed here, or until the user reads on elsewhere.
        if (hasFocus())
            return;
        m_notFound = false;
        setPalette(QPalette());
    }
    QString hint = defaultHint();
    if (m_view && outlineReady(false)) {
        // The line read lies a little below the view's top, as for the bookmarks: a heading just
        // under the edge is the section being read.
        int page = -1;
        const QPointF point = m_view->pointOnPage(QPointF(0, m_view->viewport()->height() / 10.0), &page);
        if (page < 0)
            return; // between two pages: the section stays
        const int entry = m_index.entryAt(page, point.y());
        if (entry >= 0)
            hint = m_index.outline().at(entry).title.simplified();
    }
    if (placeholderText() != hint)
        setPlaceholderText(hint);
}
