// ThumbnailsPage: the navigation pane's "Vorschaubilder" page. Its thumbnails are rendered by the
// engine's worker, below the pages and above the background texts.
#pragma once

#include <QAbstractListModel>
#include <QCache>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QSize>
#include <QWidget>

class PdfEngine;
class QLabel;
class QListView;
class QMenu;

class QSlider;
class QStackedWidget;
class QAction;

// One row per page; the decoration is the rendered thumbnail when there is one.
class ThumbnailModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role { PageSizeRole = Qt::UserRole + 1, CurrentRole };

    explicit ThumbnailModel(QObject* parent = nullptr);
    // Shows the engine's current document (none for a null engine or one without a document).
    void setEngine(PdfEngine* engine);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void setCurrentPage(int page);
    int currentPage() const { return m_current; }
    // Pixmaps rendered for another size are kept, scaled, until the new ones arrive.
    void setThumbnailSize(int size);
    int thumbnailSize() const { return m_size; }
    // Whether the page has a thumbnail of the current size, turn and shape.
    bool hasThumbnail(int page) const;
    void storeThumbnail(int page, int rotation, QImage image);
    // The thumbnails' memory: the least recently shown go first when more would be kept.
    void setCacheLimitKiB(qint64 limit);
    qint64 cacheLimitKiB() const { return m_pixmaps.maxCost(); }
    qint64 cacheCostKiB() const { return m_pixmaps.totalCost(); }
    // Clockwise degrees the page is shown turned by (0, 90, 180, 270).
    int rotation(int page) const { return m_rotations.value(page); }
    void setRotation(int page, int degrees);
    void reset();

    // The page's size in points as shown (turned), from the engine: known, or estimated until then.
    QSizeF pageSize(int page) const;
    // The engine's page sizes changed: the boxes change shape.
    void pageSizesChanged();

    // Night reading: the thumbnails shown as the page view shows the pages, lightness inverted.
    void setNightReading(bool on);
    bool nightReading() const { return m_night; }

private:
    QPointer<PdfEngine> m_engine; // not owned
    int m_pageCount = 0;
    int m_current = -1;
    int m_size = 120;
    struct Thumbnail
    {
        QPixmap pixmap;
        int rotation = 0;
        QPixmap night; // the night form, made when first shown in night reading
    };
    bool m_night = false;
    QCache<int, Thumbnail> m_pixmaps; // cost in KiB
    QHash<int, int> m_rotations;      // pages shown turned
};

class ThumbnailsPage : public QWidget
{
    Q_OBJECT

public:
    explicit ThumbnailsPage(QWidget* parent = nullptr);
    ~ThumbnailsPage() override;

    // Shows the engine's current document: the navigation pane calls it once the document's first
    // page is on screen, and again for each later document. After a load the page asks the engine
    // for nothing until then, and it clears itself when the engine closes its document.
    void setEngine(PdfEngine* engine);
    PdfEngine* engine() const;
    // Whether the page shows the engine's current document.
    bool showsEngineDocument() const;

    // Longer side of a thumbnail in pixels, between kMinSize and kMaxSize in steps of kSizeStep.
    static constexpr int kMinSize = 60;
    static constexpr int kMaxSize = 360;
    static constexpr int kSizeStep = 30;
    // Thumbnails kept: about this many viewports' worth of pixels (those in view, a screenful on
    // either side and the ones seen last), never less than the ones in view and ahead need.
    static constexpr int kScreensKept = 6;
    int thumbnailSize() const;
    void setThumbnailSize(int size);

    int currentPage() const;
    QList<int> selectedPages() const; // 0-based, ascending
    QListView* view() const { return m_view; }
    QSlider* sizeSlider() const { return m_slider; }
    QMenu* contextMenu() const { return m_menu; }
    // Whether thumbnails of this page are queued or rendering.
    bool isRendering() const;
    // The rows on screen now, first to last (empty while hidden).
    QList<int> visiblePages() const;
    // The pages as the page view shows them turned (clockwise degrees), after "Seite drehen...".
    void setPageRotation(int page, int degrees);
    int pageRotation(int page) const;
    // Night reading, as the page view (PdfPageView::setNightReading).
    void setNightReading(bool on);
    bool nightReading() const;

public Q_SLOTS:
    void setCurrentPage(int page);
    void enlargeThumbnails();
    void reduceThumbnails();

Q_SIGNALS:
    void pageActivated(int page);
    void rotatePagesRequested();
    void printPagesRequested(const QList<int>& pages);
    // isRendering() changed.
    void renderingChanged(bool rendering);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void scheduleRequests();
    void requestVisible();
    void documentChanged();
    void updateMenu();

    void onEngineDocumentChanged();
    void onThumbnailRendered(int page, QSize pixelSize, int rotation, const QImage& image);

    QPointer<PdfEngine> m_engine; // not owned
    quint64 m_epoch = 0;          // of the engine's document shown
    ThumbnailModel* m_model;      // children of this page
    QStackedWidget* m_stack;
    QListView* m_view;
    QLabel* m_noPages;
    QSlider* m_slider;
    QMenu* m_menu;
    QAction* m_rotate;
    QAction* m_enlarge;
    QAction* m_reduce;
    QAction* m_print;
    bool m_requestPending = false;
};
