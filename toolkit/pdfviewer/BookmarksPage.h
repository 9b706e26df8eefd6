// BookmarksPage: the navigation pane's "Lesezeichen" page, the document's outline as a tree.
#pragma once

#include <QPdfDocument>
#include <QList>
#include <QPersistentModelIndex>
#include <QPointF>
#include <QPointer>
#include <QWidget>

class QAbstractProxyModel;
class QAction;
class QMenu;
class QPdfBookmarkModel;

class QToolButton;
class QTimer;
class QTreeView;

class BookmarksPage : public QWidget
{
    Q_OBJECT

public:
    enum class TextSize { Small, Medium, Large };

    explicit BookmarksPage(QWidget* parent = nullptr);
    ~BookmarksPage() override;

    // The outline is read shortly after the page is first shown with a document (or at once by
    // ensureLoaded()), not while the document opens: a law text's outline can have thousands of
    // entries, and reading them holds the PDF library that the first page waits for.
    void setDocument(QPdfDocument* document);
    bool isLoaded() const;
    void ensureLoaded();

    QTreeView* view() const { return m_view; }
    QMenu* optionsMenu() const { return m_options; }
    QMenu* itemMenu() const { return m_itemMenu; }
    QToolButton* expandCurrentButton() const { return m_expandButton; }
    QToolButton* collapseAllButton() const { return m_collapseButton; }

    bool hideAfterUse() const;
    void setHideAfterUse(bool hide);
    TextSize textSize() const;
    void setTextSize(TextSize size);

    // The entry marked as the reading position (invalid when none).
    QModelIndex currentBookmark() const;

public Q_SLOTS:
    void setCurrentPage(int page);
    void expandCurrentBookmark();
    void expandTopLevelBookmarks();
    void collapseTopLevelBookmarks();
    void collapseAll();
    // Goes to the entry (as a click on it does).
    void activateBookmark(const QModelIndex& index);

Q_SIGNALS:
    // page 0-based; location in points from the page's top left; zoom as the outline gives it
    // (0: keep the current zoom).
    void bookmarkActivated(int page, QPointF location, qreal zoom);
    // "Nach Gebrauch ausblenden": the pane should hide after a bookmark was used.
    void hideRequested();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void attach();
    void detach();
    void indexOutline();
    void markCurrent();

    static constexpr int kLoadDelayMs = 250;

    QPointer<QPdfDocument> m_document; // not owned
    QPdfBookmarkModel* m_model;        // children of this page
    QAbstractProxyModel* m_proxy;      // what the tree shows: the outline with its titles as tooltips
    QTimer* m_loadTimer;
    QTreeView* m_view;
    QToolButton* m_expandButton;
    QToolButton* m_collapseButton;
    QToolButton* m_optionsButton;
    QMenu* m_options;
    QMenu* m_itemMenu;
    QAction* m_hideAfterUse;
    QList<QAction*> m_sizeActions; // Large, Medium, Small
    bool m_attached = false;
    int m_currentPage = -1;
    // Entries sorted by page (then outline order), to find the reading position's entry quickly.
    QList<QPair<int, QPersistentModelIndex>> m_byPage;
    QPersistentModelIndex m_current;
};
