// ThumbnailsPage: the navigation pane's "Vorschaubilder" page and the renderer behind it.
#pragma once

#include <QPdfDocument>
#include <QAbstractListModel>
#include <QCache>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMutex>
#include <QPixmap>
#include <QPointer>
#include <QSize>
#include <QThread>
#include <QWidget>

#include <atomic>
#include <memory>

class PdfEngine;
class QLabel;
class QListView;
class QMenu;

class QSlider;
class QStackedWidget;
class QAction;

struct ThumbnailJob
{
    int page = -1;
    QSize size;       // pixels, of the turned page
    int rotation = 0; // clockwise degrees: 0, 90, 180 or 270
    friend bool operator==(const ThumbnailJob&, const ThumbnailJob&) = default;
};

// Renders thumbnails on a thread of its own, one job at a time, most important first. A new queue
// replaces the old one, so pages scrolled past are never rendered. The document stays the owner's;
// closing or reloading it is safe at any time (closing waits for a render under way), and so is
// closing a document after setDocument() moved on to another. Deleting an open document is not:
// close it first or call setDocument(nullptr).
class ThumbnailRenderer : public QObject
{
    Q_OBJECT

public:
    explicit ThumbnailRenderer(QObject* parent = nullptr);
    ~ThumbnailRenderer() override;

    void setDocument(QPdfDocument* document);
    void setQueue(const QList<ThumbnailJob>& jobs);
    QList<ThumbnailJob> queue() const;
    // Whether a job is with the worker or waiting.
    bool isBusy() const;

Q_SIGNALS:
    // A job went to the worker.
    void started(int page, QSize size);
    // isBusy() changed.
    void busyChanged(bool busy);
    // Delivered on the user-interface thread; renderThread is the thread that rendered it.
    void rendered(int page, QSize size, int rotation, QImage image, QThread* renderThread);

private:
    struct Shared;
    void pump();
    void dispatch(const ThumbnailJob& job);
    void onDocumentStatus();
    void updateBusy();

    std::unique_ptr<Shared> m_shared;
    QThread m_thread;
    QObject* m_worker; // lives in m_thread, deleted when it finishes
    QPointer<QPdfDocument> m_document;
    QList<ThumbnailJob> m_queue;
    // Jobs with the worker. Two, so the worker starts the next thumbnail while the last one
    // travels to this thread instead of waiting for the round trip.
    QList<ThumbnailJob> m_inFlight;
    static constexpr int kMaxInFlight = 2;
    bool m_busy = false; // as last announced
};

// One row per page; the decoration is the rendered thumbnail when there is one.
class ThumbnailModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role { PageSizeRole = Qt::UserRole + 1, CurrentRole };

    explicit ThumbnailModel(QObject* parent = nullptr);
    void setDocument(QPdfDocument* document);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void setCurrentPage(int page);
    int currentPage() const { return m_current; }
    // Pixmaps rendered for another size are kept, scaled, until the new ones arrive.
    void setThumbnailSize(int size);
    int thumbnailSize() const { return m_size; }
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

private:
    QPointer<QPdfDocument> m_document; // not owned
    QPointer<PdfEngine> m_engine;      // the document's owner, when the viewer's engine owns it
    int m_pageCount = 0;
    int m_current = -1;
    int m_size = 120;
    struct Thumbnail
    {
        QPixmap pixmap;
        int rotation = 0;
    };
    QCache<int, Thumbnail> m_pixmaps; // cost in KiB
    QHash<int, int> m_rotations;      // pages shown turned
    mutable QList<QSizeF> m_pageSizes; // points, fetched when first asked for
};

// The viewer's document belongs to its engine (its QObject parent), which knows the page sizes
// without asking pdfium and extracts texts in the background; null for any other document.
PdfEngine* owningEngine(QPdfDocument* document);

class ThumbnailsPage : public QWidget
{
    Q_OBJECT

public:
    explicit ThumbnailsPage(QWidget* parent = nullptr);
    ~ThumbnailsPage() override;

    void setDocument(QPdfDocument* document);
    QPdfDocument* document() const { return m_document; }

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
    ThumbnailRenderer* renderer() const { return m_renderer; }
    // The rows on screen now, first to last (empty while hidden).
    QList<int> visiblePages() const;
    // The pages as the page view shows them turned (clockwise degrees), after "Seite drehen...".
    void setPageRotation(int page, int degrees);
    int pageRotation(int page) const;

public Q_SLOTS:
    void setCurrentPage(int page);
    void enlargeThumbnails();
    void reduceThumbnails();

Q_SIGNALS:
    void pageActivated(int page);
    void rotatePagesRequested();
    void printPagesRequested(const QList<int>& pages);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void scheduleRequests();
    void requestVisible();
    void documentChanged();
    void updateMenu();

    QPointer<QPdfDocument> m_document; // not owned
    ThumbnailModel* m_model;           // children of this page
    ThumbnailRenderer* m_renderer;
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
    // The engine whose background text extraction waits while thumbnails render: both need
    // pdfium's one lock, and the thumbnails in view are wanted now.
    QPointer<PdfEngine> m_pausedEngine;
    void pauseIndexing(bool pause);
};
