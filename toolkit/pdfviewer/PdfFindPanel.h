// PdfFindPanel: the find panel above the pages.
//
// Searches the whole document from the current match (or the page in view) onwards, page by
// page as the engine extracts the pages' text in the background, so the window keeps answering
// while a long document is searched. The found text is marked on its page and scrolled into view;
// the other matches on the pages in view are marked faintly.
#pragma once

#include "toolkit/pdfviewer/PdfTextFinder.h"

#include <QHash>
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

    QLineEdit* searchField() const { return m_edit; }
    PdfFindOptions options() const;
    void setOptions(PdfFindOptions options);
    // The message of the last search that found nothing further (empty when it found a match).
    QString message() const;
    bool hasCurrentMatch() const { return m_hasCurrent; }
    int currentPage() const { return m_currentPage; }
    PdfTextMatch currentMatch() const { return m_current; }
    bool isSearching() const { return m_scanning; }

Q_SIGNALS:
    // A search step came to rest: a match is selected or a message is shown.
    void searchFinished();

private:
    void reset();
    void start(bool forward);
    void step();
    void select(int page, const PdfTextMatch& match);
    void finishWithMessage(const QString& message);
    const QList<PdfTextMatch>& matchesOn(int page);
    void onMatchBoundsReady(int page, int start, int length, const QList<QPolygonF>& bounds);
    // Asks for the outlines of every match on the pages in view that are not marked yet.
    void markVisibleMatches();

    PdfEngine* m_engine; // owned by the viewer
    PdfPageView* m_view; // owned by the viewer
    QLineEdit* m_edit;   // owned as child (so are the widgets below)
    QToolButton* m_previous;
    QToolButton* m_next;
    QToolButton* m_optionsButton;
    QAction* m_caseSensitive;
    QAction* m_wholeWords;
    QLabel* m_message;

    QHash<int, QList<PdfTextMatch>> m_matches; // page -> matches of the current query
    // Once a search has found something, every match in view is marked until the query changes.
    bool m_marking = false;
    QHash<QPair<int, int>, bool> m_marksAsked; // (page, start) asked for -> marked already
    QTimer* m_markTimer;                // owned as child; gathers the view's moves into one pass
    bool m_hasCurrent = false;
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
