// PdfSearchModel: every match of a query in the engine's document, without widgets.
//
// Each page is searched once, as soon as its text is known (the engine extracts the texts in the
// background), so a long document is searched while the window keeps answering, and the matches
// known so far can be used at once. Once every page is searched the matches form one list in
// document order. Replacing the document drops the old matches and searches the new one.
#pragma once

#include "toolkit/pdfviewer/engine/PdfTextFinder.h"

#include <QList>
#include <QObject>
#include <QString>

#include <vector>

class PdfEngine;
class QTimer;

class PdfSearchModel : public QObject
{
    Q_OBJECT

public:
    struct Hit
    {
        int page;
        PdfTextMatch match;
    };

    explicit PdfSearchModel(PdfEngine* engine, QObject* parent = nullptr);

    // Drops every match and searches for the query from now on. Page texts not yet known are
    // asked for from textsFrom onwards; the pages known are searched at the next turn of the
    // event loop (typing several keys searches once) or as soon as a match is asked for.
    void setQuery(const QString& query, PdfFindOptions options, int textsFrom = 0);
    QString query() const { return m_query; }
    PdfFindOptions options() const { return m_options; }
    // Whether there is something to search: a query that is not blank, and a page.
    bool isActive() const;

    // Searches every page whose text is known now, if that has not been done for this query.
    void searchKnownPages();
    // The page's matches in order (empty until it is searched, as soon as its text is known).
    const QList<PdfTextMatch>& matchesOn(int page);
    // Whether the run is one of the query's matches (an answer may come for an earlier query).
    bool isMatch(int page, int start, int length) const;
    // The matches known so far, and whether that is all of the document's.
    int matchCount() const { return m_matchCount; }
    bool allMatchesKnown() const { return m_allFound; }
    // Every match in document order; empty until allMatchesKnown().
    const std::vector<Hit>& hits() const { return m_hits; }
    // The place (0-based, in document order) of the match that begins at start on the page; -1 when
    // there is none, or while a page up to it is not searched yet (the place is not known then).
    int matchIndex(int page, int start) const;

Q_SIGNALS:
    // The page has been searched for the query; its matches are counted in matchCount() now.
    void pageSearched(int page);
    // Every page has been searched: the document holds that many matches. Comes before the last
    // page's pageSearched.
    void allMatchesFound(int count);

private:
    void reset();
    void restart(int textsFrom);
    // Whether the page was searched now (not before, and its text is known).
    bool searchPage(int page);

    PdfEngine* m_engine; // owned by whoever made this model, and outlives it
    QTimer* m_searchTimer; // owned as child
    QString m_query;
    PdfFindOptions m_options;

    // The lists below belong to the query once m_prepared is set.
    bool m_prepared = false;
    quint64 m_generation = 0; // counts resets, so a search learns that a listener changed the query
    QString m_needle; // the query as searched
    std::vector<QList<PdfTextMatch>> m_pageMatches;
    std::vector<bool> m_pageSearched;
    int m_pagesSearched = 0;
    int m_matchCount = 0;
    std::vector<Hit> m_hits;
    bool m_allFound = false;
};
