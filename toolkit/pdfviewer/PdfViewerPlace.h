// PdfViewerPlace: where a reader was in a document and how the viewer showed it, as a plain value
// that the viewer gives and takes (TdxPDFViewer::ViewPlace, SetViewPlace) and that outlives a run
// as one short line of text.
#pragma once

#include <QPointF>
#include <QString>
#include <QStringView>

struct PdfViewerPlace
{
    // The zoom as the reader chose it: a fitted zoom is kept as the fit, so it fits the window it
    // is restored into, not the one it was left in.
    enum class ZoomMode { Factor, FitWidth, PageLevel };
    enum class NavigationPage { Bookmarks, Thumbnails };
    enum class TextSize { Small, Medium, Large };

    // The page at the viewport's top (from 0), and the fraction of that page above the viewport's
    // top (y) and left of its left edge (x); slightly negative in the gap above the page.
    int page = 0;
    QPointF fraction;
    ZoomMode zoomMode = ZoomMode::FitWidth; // as a document opens
    qreal zoomFactor = 1.0; // device-independent pixels per point; used with ZoomMode::Factor
    int rotation = 0;       // clockwise degrees (0, 90, 180, 270), every page
    bool navigationExpanded = true;
    NavigationPage navigationPage = NavigationPage::Bookmarks;
    TextSize bookmarkTextSize = TextSize::Medium;

    // The range a fraction is kept in: a viewport's top lies at most a little outside its page,
    // its left edge further out only beside a page narrower than the viewport, where the scroll
    // bar cannot follow anyway.
    static constexpr qreal kMinFraction = -1.0;
    static constexpr qreal kMaxFraction = 2.0;

    // The setting's text:
    //
    //   1;p=40;y=0.2500;x=0.0000;z=page;r=0;n=1;t=bookmarks;s=m
    //
    // "1" is the format's version, then fields "key=value" separated by ";", in any order:
    //   p  page, from 0                      y, x  the fractions (decimal point, any precision)
    //   z  "width", "page" or the zoom factor (device-independent pixels per point, e.g. 1.5)
    //   r  rotation in clockwise degrees     n  navigation pane open: 1, closed: 0
    //   t  navigation page: "bookmarks" or "thumbs"   s  bookmark text size: "s", "m" or "l"
    // Reading is forgiving, as the file may have been edited or written by a later version: another
    // version or no version gives the default place (the document's start as it opens); a missing,
    // unknown or unreadable field keeps that field's default; unknown keys are ignored; numbers out
    // of range are clamped (page, fractions, zoom factor) or dropped (a rotation that is no quarter
    // turn); a later field wins over an earlier one of the same key.
    QString toSetting() const;
    static PdfViewerPlace fromSetting(QStringView text);

    friend bool operator==(const PdfViewerPlace&, const PdfViewerPlace&) = default;
};
