// NavigationPane: the viewer pane's navigation pane with its two pages, bookmarks and thumbnails.
// A narrow strip with one button per page stays on screen; the page itself can be hidden
// ("Einklappen") and shown again ("Ausklappen").
#pragma once

#include "toolkit/pdfviewer/BookmarksPage.h"

#include <QList>
#include <QPointF>
#include <QPointer>
#include <QWidget>

class PdfEngine;
class QLabel;
class QStackedWidget;
class QToolButton;
class ThumbnailsPage;

class NavigationPane : public QWidget
{
    Q_OBJECT

public:
    enum class Page { Bookmarks, Thumbnails };

    explicit NavigationPane(QWidget* parent = nullptr);
    ~NavigationPane() override;

    // Shows the engine's current document on both pages. The viewer calls it once a document's
    // first page is on screen, so neither outline nor thumbnails hold that page up, and again for
    // each later document; a closed document goes at once.
    void setEngine(PdfEngine* engine);
    PdfEngine* engine() const;
    // Whether the pane shows the engine's current document.
    bool showsEngineDocument() const;

    BookmarksPage* bookmarksPage() const { return m_bookmarks; }
    ThumbnailsPage* thumbnailsPage() const { return m_thumbnails; }

    Page activePage() const;
    void setActivePage(Page page);
    bool isExpanded() const;
    // Width of the page area when expanded; the user drags the pane's right edge to change it.
    static constexpr int kMinPageWidth = 120;
    static constexpr int kMaxPageWidth = 800;
    int pageWidth() const { return m_pageWidth; }
    void setPageWidth(int width);

    QToolButton* pageButton(Page page) const;
    QToolButton* hideButton() const { return m_hideButton; }
    QToolButton* expandButton() const { return m_expandButton; }

public Q_SLOTS:
    void setExpanded(bool expanded);
    // Marks the reading position on both pages.
    void setCurrentPage(int page);
    // Marks the page shown most among the thumbnails and the section being read in the outline.
    void setReadingPosition(int currentPage, const PdfViewSpan& span);

Q_SIGNALS:
    void pageActivated(int page);
    void bookmarkActivated(int page, QPointF location, qreal zoom);
    void rotatePagesRequested();
    void printPagesRequested(const QList<int>& pages);
    void expandedChanged(bool expanded);

private:
    QPointer<PdfEngine> m_engine; // not owned
    BookmarksPage* m_bookmarks;   // children of the pane
    ThumbnailsPage* m_thumbnails;
    QWidget* m_pageArea;
    QLabel* m_caption;
    QStackedWidget* m_stack;
    QToolButton* m_hideButton;
    QToolButton* m_expandButton;
    QToolButton* m_bookmarksButton;
    QToolButton* m_thumbnailsButton;
    QWidget* m_grip;
    int m_pageWidth = 240;
};
