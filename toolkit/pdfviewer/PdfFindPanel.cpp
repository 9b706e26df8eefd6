#include "toolkit/pdfviewer/PdfFindPanel.h"

#include "toolkit/SvgIcon.h"
#include "toolkit/TextLookup.h"
#include "toolkit/pdfviewer/engine/PdfEngine.h"
#include "toolkit/pdfviewer/PdfPageView.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <utility>

namespace {

QString noMatchesText()
{
    return cxGetResourceString(u"sdxPDFViewerTextSearchingNoMatchesFoundMessage",
                               u"Finished searching the document. No matches were found.");
}

QString noMoreMatchesText()
{
    return cxGetResourceString(u"sdxPDFViewerTextSearchingCompleteMessage",
                               u"Finished searching the document. No more matches were found.");
}

// The pack's texts carry printf placeholders; they are filled in order.
QString withNumbers(QString text, std::initializer_list<int> numbers)
{
    for (int number : numbers) {
        const qsizetype at = text.indexOf(u"%d");
        if (at < 0)
            break;
        text.replace(at, 2, QString::number(number));
    }
    return text;
}

} // namespace

PdfFindPanel::PdfFindPanel(PdfEngine* engine, PdfPageView* view, QWidget* parent)
    : QWidget(parent), m_engine(engine), m_view(view), m_model(new PdfSearchModel(engine, this)), m_markTimer(new QTimer(this))
{
    m_markTimer->setSingleShot(true);
    m_markTimer->setInterval(0);
    connect(m_markTimer, &QTimer::timeout, this, [this] {
        markVisibleMatches();
        if (std::exchange(m_outlinesAheadWanted, false) && m_hasCurrent && m_model->allMatchesKnown())
            askOutlinesAround(m_currentHit >= 0 ? m_currentHit : m_model->matchIndex(m_currentPage, m_current.start));
    });
    connect(m_view, &PdfPageView::viewMoved, this, [this] {
        if (m_marking)
            m_markTimer->start();
    });
    setObjectName(QStringLiteral("FindPanel"));
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("FindEdit"));
    m_edit->setPlaceholderText(cxGetResourceString(u"sdxPDFViewerFindPanelFindCaption", u"Search"));
    SvgIcon::addClearButton(m_edit);
    m_edit->setMinimumWidth(220);

    m_previous = new QToolButton(this);
    m_previous->setObjectName(QStringLiteral("FindPreviousButton"));
    m_previous->setText(cxGetResourceString(u"sdxPDFViewerFindPanelPreviousButtonCaption", u"Previous"));
    m_next = new QToolButton(this);
    m_next->setObjectName(QStringLiteral("FindNextButton"));
    m_next->setText(cxGetResourceString(u"sdxPDFViewerFindPanelNextButtonCaption", u"Next"));

    auto* menu = new QMenu(this);
    m_caseSensitive = menu->addAction(cxGetResourceString(u"sdxPDFViewerFindPanelPopupMenuCaseSensitive", u"Case Sensitive"));
    m_caseSensitive->setObjectName(QStringLiteral("FindCaseSensitive"));
    m_caseSensitive->setCheckable(true);
    m_wholeWords = menu->addAction(cxGetResourceString(u"sdxPDFViewerFindPanelPopupMenuWholeWords", u"Whole Words Only"));
    m_wholeWords->setObjectName(QStringLiteral("FindWholeWords"));
    m_wholeWords->setCheckable(true);
    m_optionsButton = new QToolButton(this);
    m_optionsButton->setObjectName(QStringLiteral("FindOptionsButton"));
    m_optionsButton->setToolTip(cxGetResourceString(u"sdxPDFViewerFindPanelOptionsButtonHint", u"Search Options"));
    m_optionsButton->setArrowType(Qt::DownArrow);
    m_optionsButton->setPopupMode(QToolButton::InstantPopup);
    m_optionsButton->setMenu(menu);

    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("FindMatchCount"));
    m_count->setContentsMargins(6, 0, 6, 0);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("FindMessage"));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 3, 4, 3);
    layout->setSpacing(4);
    layout->addWidget(m_edit);
    layout->addWidget(m_optionsButton);
    layout->addWidget(m_previous);
    layout->addWidget(m_next);
    layout->addWidget(m_count);
    layout->addWidget(m_message, 1);

    connect(m_next, &QToolButton::clicked, this, &PdfFindPanel::findNext);
    connect(m_previous, &QToolButton::clicked, this, &PdfFindPanel::findPrevious);
    connect(m_edit, &QLineEdit::returnPressed, this, [this] {
        if (QApplication::keyboardModifiers() & Qt::ShiftModifier)
            findPrevious();
        else
            findNext();
    });
    connect(m_edit, &QLineEdit::textChanged, this, &PdfFindPanel::queryChanged);
    connect(m_caseSensitive, &QAction::toggled, this, &PdfFindPanel::queryChanged);
    connect(m_wholeWords, &QAction::toggled, this, &PdfFindPanel::queryChanged);
    // The model follows a new document by itself (it was made first, so it hears of it first).
    connect(m_engine, &PdfEngine::documentChanged, this, &PdfFindPanel::reset);
    connect(m_model, &PdfSearchModel::allMatchesFound, this, &PdfFindPanel::allMatchesFound);
    // A search or a marking under way has started the model's search, so every page whose text
    // arrives meanwhile is searched and comes here.
    connect(m_model, &PdfSearchModel::pageSearched, this, [this] {
        if (m_scanning)
            step();
        else if (m_marking)
            m_markTimer->start();
        updateCount();
    });
    connect(m_engine, &PdfEngine::matchBoundsReady, this, &PdfFindPanel::onMatchBoundsReady);
}

PdfFindOptions PdfFindPanel::options() const { return {m_caseSensitive->isChecked(), m_wholeWords->isChecked()}; }

void PdfFindPanel::setOptions(PdfFindOptions options)
{
    m_caseSensitive->setChecked(options.caseSensitive);
    m_wholeWords->setChecked(options.wholeWords);
}

QString PdfFindPanel::message() const { return m_message->text(); }

QString PdfFindPanel::countText() const { return m_count->text(); }

void PdfFindPanel::updateCount()
{
    QString text;
    if (m_model->isActive()) {
        const int count = m_model->matchCount();
        const bool complete = m_model->allMatchesKnown();
        if (count == 0) {
            text = complete ? noMatchesText()
                            : cxGetResourceString(u"sdxPDFViewerTextSearchingInProgressMessage", u"Searching...");
        } else {
            // The current match's place is known once every page before it is searched.
            if (m_hasCurrent && m_currentHit < 0)
                m_currentHit = m_model->matchIndex(m_currentPage, m_current.start);
            if (m_hasCurrent && m_currentHit >= 0)
                text = withNumbers(cxGetResourceString(u"sdxPDFViewerFindPanelMatchPosition", u"Match %d of %d"),
                                   {m_currentHit + 1, count});
            else
                text = withNumbers(cxGetResourceString(u"sdxPDFViewerFindPanelMatchCount", u"%d matches"), {count});
            if (!complete)
                text += u'\u2026'; // more may follow
        }
    }
    m_count->setText(text);
    // "No matches" stands once, not in both places.
    m_message->setVisible(m_message->text() != text);
}

void PdfFindPanel::reset()
{
    m_currentHit = -1;
    m_hasCurrent = false;
    m_jumpPending = false;
    m_currentPage = -1;
    m_scanning = false;
    m_restartAtEdge = false;
    m_marking = false;
    m_marksAsked.clear();
    m_outlines.clear();
    m_outlinesAhead.clear();
    m_outlinesAheadWanted = false;
    m_markTimer->stop();
    m_message->clear();
    m_view->setHighlight(-1, {});
    m_view->clearMatchMarks();
    updateCount();
}

void PdfFindPanel::queryChanged()
{
    reset();
    // The texts are wanted from the page in view onwards.
    const QList<int> visible = m_view->visiblePages();
    m_model->setQuery(m_edit->text(), options(), visible.isEmpty() ? 0 : visible.front());
    updateCount();
}

void PdfFindPanel::findNext() { start(true); }
void PdfFindPanel::findPrevious() { start(false); }

void PdfFindPanel::start(bool forward)
{
    if (!m_model->isActive())
        return;
    const int count = m_engine->pageCount();
    m_message->clear();
    m_model->searchKnownPages();
    if (m_model->allMatchesKnown()) {
        stepThroughList(forward);
        return;
    }
    m_forward = forward;
    if (m_hasCurrent) {
        m_origin = m_currentPage;
        m_afterStart = m_current.start;
    } else if (m_restartAtEdge) {
        m_origin = forward ? 0 : count - 1;
        m_afterStart = forward ? -1 : std::numeric_limits<int>::max();
    } else {
        const QList<int> visible = m_view->visiblePages();
        m_origin = visible.isEmpty() ? 0 : visible.front();
        m_afterStart = forward ? -1 : std::numeric_limits<int>::max();
    }
    m_restartAtEdge = false;
    m_step = 0;
    m_scanning = true;
    step();
}

void PdfFindPanel::stepThroughList(bool forward)
{
    const std::vector<PdfSearchModel::Hit>& hits = m_model->hits();
    if (hits.empty()) {
        m_hasCurrent = false;
        finishWithMessage(noMatchesText());
        return;
    }
    const int last = int(hits.size()) - 1;
    auto byPlace = [](const PdfSearchModel::Hit& hit, std::pair<int, int> place) {
        return std::make_pair(hit.page, hit.match.start) < place;
    };
    int next = -1;
    if (m_hasCurrent) {
        if (m_currentHit < 0) {
            // Selected while pages were still being searched: look it up once.
            const auto it = std::lower_bound(hits.begin(), hits.end(), std::make_pair(m_currentPage, m_current.start), byPlace);
            m_currentHit = int(it - hits.begin());
        }
        next = forward ? m_currentHit + 1 : m_currentHit - 1;
    } else if (m_restartAtEdge) {
        next = forward ? 0 : last;
    } else {
        const QList<int> visible = m_view->visiblePages();
        const int origin = visible.isEmpty() ? 0 : visible.front();
        if (forward) {
            next = int(std::lower_bound(hits.begin(), hits.end(), std::make_pair(origin, -1), byPlace) - hits.begin());
        } else {
            next = int(std::lower_bound(hits.begin(), hits.end(), std::make_pair(origin + 1, -1), byPlace) - hits.begin()) - 1;
        }
    }
    m_restartAtEdge = false;
    if (next < 0 || next > last) {
        // Matches lie behind the way searched: say so, and begin anew at the next click.
        m_hasCurrent = false;
        m_currentHit = -1;
        m_view->setHighlight(-1, {});
        m_restartAtEdge = true;
        finishWithMessage(noMoreMatchesText());
        return;
    }
    select(hits[std::size_t(next)].page, hits[std::size_t(next)].match, next);
}

void PdfFindPanel::step()
{
    const int count = m_engine->pageCount();
    // Steps 0 .. leg-1 go from the origin to the document's end (start); the rest go round.
    const int leg = m_forward ? count - m_origin : m_origin + 1;
    while (m_scanning && m_step <= count) {
        const int page = m_forward ? (m_step < leg ? m_origin + m_step : m_step - leg)
                                   : (m_step < leg ? m_origin - m_step : count - 1 - (m_step - leg));
        if (!m_engine->hasPageText(page)) {
            m_engine->requestTexts(page);
            return; // resumed once the model has searched a page
        }
        const QList<PdfTextMatch>& matches = m_model->matchesOn(page);
        if (m_step < leg) {
            const PdfTextMatch* found = nullptr;
            if (m_forward) {
                for (const PdfTextMatch& match : matches) {
                    if (page != m_origin || match.start > m_afterStart) {
                        found = &match;
                        break;
                    }
                }
            } else {
                for (auto it = matches.crbegin(); it != matches.crend(); ++it) {
                    if (page != m_origin || it->start < m_afterStart) {
                        found = &*it;
                        break;
                    }
                }
            }
            if (found) {
                select(page, *found);
                return;
            }
        } else if (!matches.isEmpty()) {
            // Matches lie behind the way searched: say so, and begin anew at the next click.
            m_hasCurrent = false;
            m_view->setHighlight(-1, {});
            m_restartAtEdge = true;
            finishWithMessage(noMoreMatchesText());
            return;
        }
        ++m_step;
    }
    if (m_scanning) {
        m_hasCurrent = false;
        finishWithMessage(noMatchesText());
    }
}

void PdfFindPanel::showMatch(const QString& query, PdfFindOptions options, int page, const PdfTextMatch& match)
{
    if (page < 0 || page >= m_engine->pageCount())
        return;
    // Each of these starts the query anew when it changes it.
    setOptions(options);
    m_edit->setText(query);
    m_message->clear();
    m_restartAtEdge = false;
    // The page's text is wanted first, so its matches (this one among them) are known soon.
    if (!m_engine->hasPageText(page))
        m_engine->requestTexts(page);
    select(page, match, -1, false);
}

void PdfFindPanel::select(int page, const PdfTextMatch& match, int hit, bool remember)
{
    m_scanning = false;
    m_hasCurrent = true;
    m_currentHit = hit;
    m_currentPage = page;
    m_current = match;
    // A jump the reader can undo.
    if (remember)
        m_view->rememberPosition();
    m_jumpPending = false;
    const auto outline = m_outlines.constFind({page, match.start});
    if (outline != m_outlines.constEnd()) {
        m_view->setHighlight(page, *outline); // brings it into view in one move
    } else {
        // The view goes to the match's place in one move once its outline is known: a move to the
        // page first and on to the match later would render the pages in view twice. The outline
        // comes at once from a worker that is free; one still drawing shows the page meanwhile.
        if (!m_view->visiblePages().contains(page)) {
            if (m_engine->pendingRenderCount() == 0)
                m_jumpPending = true;
            else
                showPageOf(page);
        }
        m_engine->requestMatchBounds(page, match.start, match.length);
    }
    m_marking = true;
    // The outlines wanted next (the marks in view, the neighbours' places) are asked for at the
    // next turn of the event loop, after the view has asked for the pages it now shows: the worker
    // takes them in the order they come.
    m_outlinesAheadWanted = true;
    m_markTimer->start();
    updateCount();
    Q_EMIT searchFinished();
}

void PdfFindPanel::askOutlinesAround(int hit)
{
    // Asked after the pages in view (the worker draws first), so the next step finds its place
    // known and moves the view once, straight to the match.
    const std::vector<PdfSearchModel::Hit>& hits = m_model->hits();
    if (hit < 0 || hit >= int(hits.size()))
        return;
    for (const int neighbour : {hit + 1, hit - 1}) {
        if (neighbour < 0 || neighbour >= int(hits.size()))
            continue;
        const PdfSearchModel::Hit& next = hits[std::size_t(neighbour)];
        const QPair<int, int> key{next.page, next.match.start};
        if (m_outlines.contains(key) || m_outlinesAhead.contains(key))
            continue;
        m_outlinesAhead.insert(key);
        m_engine->requestMatchBounds(next.page, next.match.start, next.match.length);
    }
}

void PdfFindPanel::showPageOf(int page)
{
    m_view->verticalScrollBar()->setValue(m_view->pageRect(page).top() + m_view->verticalScrollBar()->value()
                                          - PdfPageView::kPageMargin);
}

void PdfFindPanel::markVisibleMatches()
{
    if (!m_marking)
        return;
    bool textWanted = false;
    for (int page : m_view->visiblePages()) {
        if (!m_engine->hasPageText(page)) {
            // While a search runs it asks for the texts itself.
            if (!m_scanning && !textWanted) {
                m_engine->requestTexts(page);
                textWanted = true;
            }
            continue;
        }
        for (const PdfTextMatch& match : m_model->matchesOn(page)) {
            if (m_marksAsked.contains({page, match.start}))
                continue;
            const auto outline = m_outlines.constFind({page, match.start});
            m_marksAsked.insert({page, match.start}, outline != m_outlines.constEnd());
            if (outline != m_outlines.constEnd())
                m_view->addMatchMark(page, *outline);
            else
                m_engine->requestMatchBounds(page, match.start, match.length);
        }
    }
}

void PdfFindPanel::finishWithMessage(const QString& message)
{
    m_scanning = false;
    m_message->setText(message);
    updateCount();
    Q_EMIT searchFinished();
}

void PdfFindPanel::onMatchBoundsReady(int page, int start, int length, const QList<QPolygonF>& bounds)
{
    // An outline may come for an earlier query's match. The current match's counts even before
    // its page has been searched (a match shown from elsewhere): the same run has the same outline.
    const bool current = m_hasCurrent && page == m_currentPage && start == m_current.start && length == m_current.length;
    if (!current && !m_model->isMatch(page, start, length))
        return;
    m_outlines.insert({page, start}, bounds);
    if (current) {
        // A match without an outline still shows its page.
        if (m_jumpPending && bounds.isEmpty())
            showPageOf(page);
        m_jumpPending = false;
        m_view->setHighlight(page, bounds);
    }
    // Each match is marked once, though its outline may come twice (the current one's too).
    const auto asked = m_marksAsked.find({page, start});
    if (m_marking && asked != m_marksAsked.end() && !*asked) {
        *asked = true;
        m_view->addMatchMark(page, bounds);
    }
}
