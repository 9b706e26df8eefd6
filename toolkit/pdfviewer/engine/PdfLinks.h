// PdfLinks: the link annotations of a document's pages, read with qpdf.
//
// QtPdf keeps its link model private, so the links come from the file's own structure: qpdf reads
// it on any thread without pdfium's process-wide lock, on a document object of its own. Only two
// kinds of link do anything: a jump inside the document (a /Dest or a /GoTo action, explicit or
// named) and a web or mail address (a /URI action with http, https or mailto). Every other kind
// (launching programs, other files, scripts, other schemes) is left out, and so is whatever is
// broken: a bad annotation costs its link, never the page.
#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QUrl>

struct PdfLink
{
    enum class Kind { Page, Web };
    Kind kind = Kind::Page;
    // Where the link lies, in points of the page as pdfium draws it (its /Rotate and crop box
    // applied, origin top left): the space of the page's text outlines.
    QRectF rect;
    int page = -1; // Kind::Page: the page it leads to (from 0)
    // Kind::Page: the point of the target page to bring to the top left, in the same space; a
    // coordinate the destination leaves open is -1.
    QPointF location{-1, -1};
    QUrl url; // Kind::Web: http, https or mailto only

    friend bool operator==(const PdfLink&, const PdfLink&) = default;
};

// Every page's links, one list per page (as many lists as qpdf finds pages). Never throws: a
// document qpdf cannot open, or opens only with another password, has no links.
QList<QList<PdfLink>> readPdfLinks(const QString& fileName, const QString& password = QString());

// Whether an address from a document may go to the desktop's opener: http and https with a host,
// mailto with an addressee.
bool isOpenableLinkUrl(const QUrl& url);
