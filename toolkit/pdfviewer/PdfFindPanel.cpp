#include "toolkit/pdfviewer/PdfFindPanel.h"

#include "toolkit/TextLookup.h"
#include "toolkit/pdfviewer/PdfEngine.h"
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

#include <limits>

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

} // namespace

PdfFindPanel::PdfFindPanel(PdfEngine* engine, PdfPageView* view, QWidget* parent)
    : QWidget(parent), m_engine(engine), m_view(view), m_markTimer(new QTimer(this))
{
    m_markTimer->setSingleShot(true);
    m_markTimer->setInterval(0);
    connect(m_markTimer, &QTimer::timeout, this, &PdfFindPanel::markVisibleMatches);
    connect(m_view, &PdfPageView::viewMoved, this, [this] {
        if (m_marking)
            m_markTimer->start();
    });
    setObjectName(QStringLiteral("FindPanel"));
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("FindEdit"));
    m_edit->setPlaceholderText(cxGetResourceString(u"sdxPDFViewerFindPanelFindCaption", u"Search"));
    m_edit->setClearButtonEnabled(true);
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
    m_optionsButton->setArrowType(Qt::DownArrow);
    m_optionsButton->setPopupMode(QToolButton::InstantPopup);
    m_optionsButton->setMenu(menu);

    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("FindMessage"));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 3, 4, 3);
    layout->setSpacing(4);
    layout->addWidget(m_edit);
    layout->addWidget(m_optionsButton);
    layout->addWidget(m_previous);
    layout->addWidget(m_next);
    layout->addWidget(m_message, 1);

    connect(m_next, &QToolButton::clicked, this, &PdfFindPanel::findNext);
    connect(m_previous, &QToolButton::clicked, this, &PdfFindPanel::findPrevious);
    connect(m_edit, &QLineEdit::returnPressed, this, [this] {
        if (QApplication::keyboardModifiers() & Qt::ShiftModifier)
            findPrevious();
        else
            findNext();
    });
    connect(m_edit, &QLineEdit::textChanged, this, [this] {
        reset();
        // The texts are wanted soon: start extracting them from the page in view.
        if (!m_edit->text().trimmed().isEmpty()) {
            const QList<int> visible = m_view->visiblePages();
            m_engine->requestTexts(visible.isEmpty() ? 0 : visible.front());
        }
    });
    connect(m_caseSensitive, &QAction::toggled, this, &PdfFindPanel::reset);
    connect(m_wholeWords, &QAction::toggled, this, &PdfFindPanel::reset);
    connect(m_engine, &PdfEngine::documentChanged, this, &PdfFindPanel::reset);
    connect(m_engine, &PdfEngine::pageTextReady, this, [this] {
        if (m_scanning)
            step();
        else if (m_marking)
            m_markTimer->start();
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

void PdfFindPanel::reset()
{
    m_matches.clear();
    m_hasCurrent = false;
    m_currentPage = -1;
    m_scanning = false;
    m_restartAtEdge = false;
    m_marking = false;
    m_marksAsked.clear();
    m_markTimer->stop();
    m_message->clear();
    m_view->setHighlight(-1, {});
    m_view->clearMatchMarks();
}

void PdfFindPanel::findNext() { start(true); }
void PdfFindPanel::findPrevious() { start(false); }

void PdfFindPanel::start(bool forward)
{
    const int count = m_engine->pageCount();
    if (count == 0 || PdfTextFinder::normalizeQuery(m_edit->text(), true).isEmpty())
        return;
    m_message->clear();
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

const QList<PdfTextMatch>& PdfFindPanel::matchesOn(int page)
{
    auto it = m_matches.find(page);
    if (it == m_matches.end())
        it = m_matches.insert(page, PdfTextFinder::findAll(m_engine->pageText(page), m_edit->text(), options()));
    return *it;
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
            return; // resumed by pageTextReady
        }
        const QList<PdfTextMatch>& matches = matchesOn(page);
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

void PdfFindPanel::select(int page, const PdfTextMatch& match)
{
    m_scanning = false;
    m_hasCurrent = true;
    m_currentPage = page;
    m_current = match;
    // A jump the reader can undo. Show the page at once; the exact place follows with the
    // match's outline.
    m_view->rememberPosition();
    if (!m_view->visiblePages().contains(page))
        m_view->verticalScrollBar()->setValue(m_view->pageRect(page).top() + m_view->verticalScrollBar()->value()
                                              - PdfPageView::kPageMargin);
    m_engine->requestMatchBounds(page, match.start, match.length);
    m_marking = true;
    markVisibleMatches();
    Q_EMIT searchFinished();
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
        for (const PdfTextMatch& match : matchesOn(page)) {
            if (m_marksAsked.contains({page, match.start}))
                continue;
            m_marksAsked.insert({page, match.start}, false);
            m_engine->requestMatchBounds(page, match.start, match.length);
        }
    }
}

void PdfFindPanel::finishWithMessage(const QString& message)
{
    m_scanning = false;
    m_message->setText(message);
    Q_EMIT searchFinished();
}

void PdfFindPanel::onMatchBoundsReady(int page, int start, int length, const QList<QPolygonF>& bounds)
{
    if (m_hasCurrent && page == m_currentPage && start == m_current.start && length == m_current.length)
        m_view->setHighlight(page, bounds);
    // Each match is marked once, though its outline may come twice (the current one's too).
    const auto asked = m_marksAsked.find({page, start});
    if (m_marking && asked != m_marksAsked.end() && !*asked) {
        *asked = true;
        m_view->addMatchMark(page, bounds);
    }
}
