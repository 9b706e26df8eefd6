// PdfFindPanel: the find panel above the pages.
//
// The query's matches come from a search model (PdfSearchModel), which searches each page as soon
// as its text is known, so the window keeps answering while a long document is searched; once
// every page is searched Enter only steps through the list. Until then a search walks the pages
// from the current match (or the page in view) onwards and shows the first match as soon as its
// page arrives. The found text is marked on its page and scrolled into view; the other matches on
// the pages in view are marked faintly. Beside the buttons the panel counts the matches ("120
// Treffer", after a step "Treffer 3 von 120"), with "…" while pages are still being searched.
#pragma once

#include "toolkit/pdfviewer/engine/PdfSearchModel.h"
#include "toolkit/pdfviewer/engine/PdfTextFinder.h"

#include <QHash>
#include <QSet>
#include <QList>
#include <QPair>
#include <QPolygonF>
#include <QWidget>

class PdfEngine;
class PdfPageView;
class QAction;
class QLabel;
class QLineEdit;
class QTimer;
class QToolButton;

class PdfFindPanel : public QWidget
{
    Q_OBJECT

public:
    PdfFindPanel(PdfEngine* engine, PdfPageView* view, QWidget* parent = nullptr);

    void findNext();
    void findPrevious();
    // Puts the query and options into the panel and makes the match on the page the current one,
    // marked and scrolled into view, as if the panel had found it: Enter then steps on from there.
    // The caller remembers the place left when the jump is to be undone. A page the document does
    // not have is ignored.
    void showMatch(const QString& query, PdfFindOptions options, int page, const PdfTextMatch& match);

    QLineEdit* searchField() const { return m_edit; }
    PdfFindOptions options() const;
    void setOptions(PdfFindOptions options);
    // The message of the last search that found nothing further (empty when it found a match).
    QString message() const;
    // What the panel says of the matches: their count, the current one's place among them, or that
    // there are none (empty without a query).
    QString countText() const;
    bool hasCurrentMatch() const { return m_hasCurrent; }
    int currentPage() const { return m_currentPage; }
    PdfTextMatch currentMatch() const { return m_current; }
    bool isSearching() const { return m_scanning; }
    // The matches of the query known so far, and whether that is all of the document's.
    int matchCount() const { return m_model->matchCount(); }
    bool allMatchesKnown() const { return m_model->allMatchesKnown(); }

Q_SIGNALS:
    // A search step came to rest: a match is selected or a message is shown.
    void searchFinished();
    // Every page has been searched for the query: the document holds that many matches.
    void allMatchesFound(int count);

private:
    void reset();
    void queryChanged();
    void start(bool forward);
    // Enter once every match is known: a step through the list.
    void stepThroughList(bool forward);
    void step();
    void select(int page, const PdfTextMatch& match, int hit = -1, bool remember = true);
    void finishWithMessage(const QString& message);
    void onMatchBoundsReady(int page, int start, int length, const QList<QPolygonF>& bounds);
    // Asks for the outlines of every match on the pages in view that are not marked yet.
    void markVisibleMatches();
    // Scrolls the top of the page into view.
    void showPageOf(int page);
    // Asks for the outlines of the matches before and after the one in the list of every match.
    void askOutlinesAround(int hit);
    void updateCount();

    PdfEngine* m_engine; // owned by the viewer
    PdfPageView* m_view; // owned by the viewer
    QLineEdit* m_edit;   // owned as child (so are the widgets below)
    QToolButton* m_previous;
    QToolButton* m_next;
    QToolButton* m_optionsButton;
    QAction* m_caseSensitive;
    QAction* m_wholeWords;
    QLabel* m_count;
    QLabel* m_message;

    PdfSearchModel* m_model; // owned as child; the current query's matches
    int m_currentHit = -1;   // index in the model's hits of the current match; -1: not looked up yet
    // Once a search has found something, every match in view is marked until the query changes.
    bool m_marking = false;
    QHash<QPair<int, int>, bool> m_marksAsked; // (page, start) asked for -> marked already
    // Outlines that came back, so stepping onto a match already marked needs no trip to pdfium.
    QHash<QPair<int, int>, QList<QPolygonF>> m_outlines; // (page, start) -> outline
    // The neighbours of the current match whose outlines were asked for ahead of a step to them.
    QSet<QPair<int, int>> m_outlinesAhead;
    bool m_outlinesAheadWanted = false; // the current match's neighbours are to be asked for
    QTimer* m_markTimer;                // owned as child; gathers the view's moves into one pass
    bool m_hasCurrent = false;
    // The current match lies out of view and the view goes there once with its outline.
    bool m_jumpPending = false;
    int m_currentPage = -1;
    PdfTextMatch m_current;

    // The search under way: steps through the pages from m_origin, first to the document's end
    // (or start), then round to see whether the document holds matches at all.
    bool m_scanning = false;
    bool m_forward = true;
    int m_origin = 0;
    int m_afterStart = -1; // on the origin page: matches after (forward) or before this index
    int m_step = 0;
    bool m_restartAtEdge = false; // after "no more matches": the next search begins at the document's edge
};
