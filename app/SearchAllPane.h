// SearchAllPane: the hits of one query in every state document ("SuchergebnisseAlle").
//
// A header with the query, the count and how far the index has come, a close button, and a tree:
// one group per state with hits, in the ribbon's order, headed "Bayern (12)"; then the documents
// that could not be read ("nicht durchsuchbar", with the reason) and last the states without a
// hit ("ohne Treffer", collapsed). The pane fills in as the index reads the documents; a new query
// replaces what it shows.
#pragma once

#include "toolkit/pdfviewer/engine/PdfLibraryIndex.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class QCheckBox;
class QLabel;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

class SearchAllPane : public QWidget
{
    Q_OBJECT

public:
    // Item data of the tree's rows.
    enum Role { KindRole = Qt::UserRole + 1, DocumentRole, HitRole };
    enum Kind { StateGroup, Hit, NoHitsGroup, UnreadableGroup, Info, MoreHits };
    // Hits listed at first per state; a row below offers the rest. A common word has thousands
    // in each document, and no one reads past the first screens of them.
    static constexpr int ListedAtFirst = 100;

    // The names of the index's documents, in its order (the ribbon's).
    SearchAllPane(PdfLibraryIndex* index, const QStringList& names, QWidget* parent = nullptr);

    // Shows the hits of the query in every document read so far, and those of the rest as they come.
    void search(const QString& query, PdfFindOptions options);
    // Forgets the query and its hits.
    void clear();
    QString query() const { return m_query; }
    PdfFindOptions options() const { return m_options; }
    // The document's hits; -1 while it is not read (or could not be).
    int hitCount(int document) const;
    int totalCount() const;
    // The hit with its snippet (made when first asked for); null outside.
    const PdfLibraryHit* hit(int document, int index) const;
    // The options the user chose in the pane; a change searches again.
    PdfFindOptions chosenOptions() const;
    // Whether the header says that the hits are shown in the viewer pane, not the chosen program.
    void setShowsExternalMode(bool external);

    QTreeWidget* tree() const { return m_tree; }

Q_SIGNALS:
    // A hit was clicked, or Enter pressed on it.
    void hitActivated(int document, int hit);
    // The close button or Esc.
    void closeRequested();
    // A document's hits came in (or all went with a new query).
    void countsChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Lists the document's hits: those given, else searched now.
    void addDocument(int document, const QList<PdfLibraryHit>* found = nullptr);
    void updateHeader();
    QTreeWidgetItem* sectionItem(Kind kind);
    // A line of that section about the document (no hits, unreadable), in the documents' order.
    QTreeWidgetItem* addInfoRow(Kind section, int document, const QString& text);
    void activate(QTreeWidgetItem* item);
    void listHits(QTreeWidgetItem* group, int document, int from, int to);

    QPointer<PdfLibraryIndex> m_index;
    QStringList m_names;
    QString m_query;
    PdfFindOptions m_options;
    bool m_active = false;
    mutable QList<QList<PdfLibraryHit>> m_hits; // by document; snippets made as they are shown
    QList<bool> m_shown;                // by document: listed for this query
    QList<QTreeWidgetItem*> m_groups;   // by document: its group when it has hits
    QTreeWidgetItem* m_noHits = nullptr;
    QTreeWidgetItem* m_unreadable = nullptr;

    QLabel* m_title;    // owned as children
    QLabel* m_progress;
    QLabel* m_modeNote;
    QToolButton* m_close;
    QCheckBox* m_caseSensitive;
    QCheckBox* m_wholeWords;
    QCheckBox* m_umlautSpellings;
    QTreeWidget* m_tree;
};
