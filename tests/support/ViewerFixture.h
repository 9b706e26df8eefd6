// A viewer pane on screen with a document in it, as most viewer tests begin: shown at a size,
// loaded, and waited for until its first page is painted. Each returns false (after a warning
// that says why) when a step did not happen, for the caller's QVERIFY; a failed load throws, as
// LoadFromFile does.
#pragma once

#include "toolkit/pdfviewer/PDFViewer.h"

#include <QSignalSpy>
#include <QSize>
#include <QString>
#include <QTest>

// Whether the navigation pane (thumbnails, bookmarks) stands beside the pages.
enum class ViewerPanes { WithNavigation, PagesOnly };

// Long enough for a large document's first page on a busy machine; passing tests do not wait it out.
constexpr int kFirstPageTimeoutMs = 20000;

// Shows the viewer at that size and waits until its window is exposed.
[[nodiscard]] inline bool showViewer(TdxPDFViewer& viewer, QSize size, ViewerPanes panes = ViewerPanes::WithNavigation)
{
    if (panes == ViewerPanes::PagesOnly)
        viewer.SetNavigationPaneVisible(false);
    viewer.resize(size);
    viewer.show();
    if (!QTest::qWaitForWindowExposed(&viewer)) {
        qWarning("the viewer's window was not exposed");
        return false;
    }
    return true;
}

// Waits until the viewer paints its first page after the step (a load, a show).
template <typename Step>
[[nodiscard]] bool firstPagePaintedAfter(TdxPDFViewer& viewer, Step step, int timeoutMs = kFirstPageTimeoutMs)
{
    QSignalSpy painted(&viewer, &TdxPDFViewer::firstPagePainted);
    step();
    if (painted.isEmpty() && !painted.wait(timeoutMs)) {
        qWarning("the first page of %s was not painted within %d ms", qPrintable(viewer.DocumentFileName()), timeoutMs);
        return false;
    }
    return true;
}

// Loads the file into the viewer, shown already, and waits until its first page is painted.
[[nodiscard]] inline bool loadAndWaitForFirstPage(TdxPDFViewer& viewer, const QString& path,
                                                  int timeoutMs = kFirstPageTimeoutMs)
{
    return firstPagePaintedAfter(viewer, [&] { viewer.LoadFromFile(path); }, timeoutMs);
}

// Shows the viewer, with its document loaded while it was hidden, and waits until its first page is painted.
[[nodiscard]] inline bool showAndWaitForFirstPage(TdxPDFViewer& viewer, QSize size,
                                                  ViewerPanes panes = ViewerPanes::WithNavigation,
                                                  int timeoutMs = kFirstPageTimeoutMs)
{
    bool shown = false;
    return firstPagePaintedAfter(viewer, [&] { shown = showViewer(viewer, size, panes); }, timeoutMs) && shown;
}

// Shows the viewer at that size, loads the file and waits until its first page is painted.
[[nodiscard]] inline bool showAndLoad(TdxPDFViewer& viewer, const QString& path, QSize size,
                                      ViewerPanes panes = ViewerPanes::WithNavigation,
                                      int timeoutMs = kFirstPageTimeoutMs)
{
    return showViewer(viewer, size, panes) && loadAndWaitForFirstPage(viewer, path, timeoutMs);
}
