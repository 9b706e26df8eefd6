// BookmarksPage: the navigation pane's "Lesezeichen" page, the document's outline as a tree.
#pragma once

#include <QList>
#include <QPair>
#include <QPersistentModelIndex>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class PdfEngine;
class PdfOutline;
class PdfOutlineModel;
class PdfOutlineReader;
class QAction;
class QMenu;

class QToolButton;
class QTimer;
class QTreeView;

// The part of the document in view: where the view's top and bottom lie, as pages and points from
// the top of the upright page.
struct PdfViewSpan
{
    int topPage = -1;
    qreal topY = 0;
    int bottomPage = -1;
    qreal bottomY = 0;
};

class BookmarksPage : public QWidget
{
    Q_OBJECT

public:
    enum class TextSize { Small, Medium, Large };

    explicit BookmarksPage(QWidget* parent = nullptr);
    ~BookmarksPage() override;

    // Shows the outline of the engine's current document: the navigation pane calls it once the
    // document's first page is on screen, and again for each later document. The outline is read
    // shortly after the page is first shown with a document (or at once by startLoading()), not
    // while the document opens, and away from this thread (PdfOutlineReader, which opens the
    // engine's file itself): a law text's outline can have thousands of entries, and reading them
    // holds the PDF library. A closed document's outline goes at once.
    void setEngine(PdfEngine* engine);
    PdfEngine* engine() const;
    // Whether the page shows the engine's current document.
    bool showsEngineDocument() const;
    // The outline has arrived (and is shown).
    bool isLoaded() const;
    bool isReading() const;
    // Starts reading now, if not read yet.
    void startLoading();
    // Reads now and returns once the outline is shown: for a caller that needs it at once (the
    // window waits meanwhile).
    void ensureLoaded();
    PdfOutlineReader* reader() const { return m_reader; }
    // The outline shown: empty until it has arrived (isLoaded()).
    const PdfOutline& outline() const;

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

    // Marks the section being read: the last entry that starts above the view's top line, else the
    // first one in view.
    void setViewSpan(const PdfViewSpan& span);

public Q_SLOTS:
    // Marks the last entry that starts on or before the page.
    void setCurrentPage(int page);
    // These three read the outline first where it is not there yet, and act once it is.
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
    // The outline of the current document has arrived.
    void loaded();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void attach();
    void detach();
    void cancelReading();
    void outlineArrived(const PdfOutline& outline);
    // Runs now if the outline is there, else once it arrives (the latest wish only).
    void whenLoaded(std::function<void()> action);
    void indexOutline();
    void markCurrent();

    static constexpr int kLoadDelayMs = 250;

    QPointer<PdfEngine> m_engine; // not owned
    quint64 m_epoch = 0;          // of the engine's document shown
    PdfOutlineModel* m_model;     // children of this page
    PdfOutlineReader* m_reader;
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
    std::function<void()> m_whenLoaded;
    PdfViewSpan m_span;
    // Entries sorted by where they start (then outline order), to find the reading position's entry
    // quickly.
    struct Start
    {
        int page;
        qreal y;
        int entry; // of the outline
    };
    QList<Start> m_byPage;
    QPersistentModelIndex m_current;
};
