// Small PDF files the tests write themselves: numbered object bodies (1..n) put together with a
// correct cross-reference table, so each fixture shows only what it is about. On top of it, pages
// of text and outlines, the shapes most tests need.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <utility>
#include <vector>

inline QByteArray buildPdf(const QList<QByteArray>& objects, const QByteArray& trailerExtra = {},
                           const QByteArray& version = "1.6")
{
    QByteArray out = "%PDF-" + version + "\n%\xe2\xe3\xcf\xd3\n";
    QList<qsizetype> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        offsets.append(out.size());
        out += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = out.size();
    out += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype o : offsets)
        out += QByteArray::number(o).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R " + trailerExtra
           + " >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

// Writes a fixture into the folder; its path, or an empty string when it could not be written.
inline QString writeFixture(const QTemporaryDir& dir, const QString& name, const QByteArray& data)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        return {};
    return path;
}

// One page of a fixture: its size in points, its content stream, which may draw with the font /F1,
// and entries added to the page's dictionary ("/Rotate 90", "/Annots [...]").
struct FixturePage
{
    QSize size;
    QByteArray content;
    QByteArray dictExtra = {};
};

// Lines of text in 12 points of /F1 (Latin-1), one under the other from the baseline at top down.
inline QByteArray textLines(const QStringList& lines, int top)
{
    QByteArray content;
    int y = top;
    for (const QString& line : lines) {
        content += "BT /F1 12 Tf 20 " + QByteArray::number(y) + " Td (" + line.toLatin1() + ") Tj ET\n";
        y -= 16;
    }
    return content;
}

// A thick black bar across the middle and the heading "Seite n" at the top, so a rendered page is
// plainly not blank; below the heading the lines, one under the other (Latin-1).
inline FixturePage textPage(QSize size, int number, const QStringList& lines = {})
{
    const QByteArray content = "0 0 0 rg 20 " + QByteArray::number(size.height() / 2) + ' '
                               + QByteArray::number(size.width() - 40) + " 40 re f\nBT /F1 18 Tf 20 "
                               + QByteArray::number(size.height() - 40) + " Td (Seite " + QByteArray::number(number)
                               + ") Tj ET\n";
    return {size, content + textLines(lines, size.height() - 80)};
}

// The whole page in one colour ("r g b", each 0 to 1).
inline FixturePage colourPage(QSize size, const QByteArray& rgb)
{
    return {size, rgb + " rg 0 0 " + QByteArray::number(size.width()) + ' ' + QByteArray::number(size.height())
                      + " re f\n"};
}

// The whole page black, with a tiny letter: whatever part of it is drawn shows dark.
inline FixturePage filledPage(QSize size)
{
    return {size, "0 0 0 rg 0 0 " + QByteArray::number(size.width()) + ' ' + QByteArray::number(size.height())
                      + " re f\nBT /F1 8 Tf 1 1 Td (S) Tj ET\n"};
}

struct FixtureOptions
{
    QByteArray catalogExtra;         // entries added to the catalog
    QByteArray trailerExtra;         // entries added to the trailer
    QList<QByteArray> extraObjects;  // numbered after the pages, from firstObjectAfterPages on
    bool winAnsiFont = true;         // /F1 decodes WinAnsi (umlauts, §); else Helvetica's own encoding
};

// The number pagesPdf gives the first of the extra objects.
constexpr int firstObjectAfterPages(qsizetype pageCount) { return 4 + 2 * int(pageCount); }

// Objects: 1 the catalog, 2 the page tree, 3 the font /F1 (Helvetica), then each page followed by
// its content, then the extra objects.
inline QByteArray pagesPdf(const QList<FixturePage>& pages, const FixtureOptions& options = {})
{
    const int firstPage = 4;
    QList<QByteArray> objects;
    QByteArray kids;
    for (int i = 0; i < pages.size(); ++i)
        kids += QByteArray::number(firstPage + 2 * i) + " 0 R ";
    objects.append("<< /Type /Catalog /Pages 2 0 R "
                   + (options.catalogExtra.isEmpty() ? QByteArray() : options.catalogExtra + ' ') + ">>");
    objects.append("<< /Type /Pages /Count " + QByteArray::number(pages.size()) + " /Kids [" + kids + "] >>");
    objects.append(options.winAnsiFont
                       ? QByteArray("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>")
                       : QByteArray("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"));
    for (int i = 0; i < pages.size(); ++i) {
        const FixturePage& page = pages[i];
        objects.append("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + QByteArray::number(page.size.width()) + ' '
                       + QByteArray::number(page.size.height()) + "] /Resources << /Font << /F1 3 0 R >> >> /Contents "
                       + QByteArray::number(firstPage + 2 * i + 1) + " 0 R "
                       + (page.dictExtra.isEmpty() ? QByteArray() : page.dictExtra + ' ') + ">>");
        objects.append("<< /Length " + QByteArray::number(page.content.size()) + " >>\nstream\n" + page.content
                       + "endstream");
    }
    objects.append(options.extraObjects);
    return buildPdf(objects, options.trailerExtra);
}

// Text pages of those sizes: textPage's bar and heading on each, and the page's lines.
inline QByteArray textPagesPdf(const QList<QSize>& sizes, const QList<QStringList>& lines = {},
                               const FixtureOptions& options = {})
{
    QList<FixturePage> pages;
    for (int i = 0; i < sizes.size(); ++i)
        pages.append(textPage(sizes[i], i + 1, i < lines.size() ? lines[i] : QStringList()));
    return pagesPdf(pages, options);
}

// An entry of a fixture's outline: the title as the bytes of a PDF string (octal escapes such as
// \247 for the paragraph sign), the page it leads to (from 0) with the /XYZ destination's left,
// top and zoom, and the entries below it, shown or folded.
struct FixtureOutlineEntry
{
    FixtureOutlineEntry(QByteArray entryTitle, int entryPage, std::vector<FixtureOutlineEntry> entryKids = {},
                        QByteArray xyz = "0 842 0")
        : title(std::move(entryTitle)), page(entryPage), kids(std::move(entryKids)), destination(std::move(xyz))
    {
    }
    QByteArray title;
    int page;
    std::vector<FixtureOutlineEntry> kids;
    QByteArray destination;
    bool folded = false;
};

// Pages of 595 by 842 points without content and the outline. Objects: 1 the catalog, 2 the page
// tree, the pages, the outline's root, then its entries in reading order. Every /Count holds all
// the entries below (negative for folded ones), the root's all the entries.
inline QByteArray outlinePdf(int pageCount, const std::vector<FixtureOutlineEntry>& outline)
{
    struct Flat
    {
        const FixtureOutlineEntry* entry;
        int parent; // index into the list, -1 for the root
        QList<int> kids;
        int below = 0;
    };
    QList<Flat> flat;
    QList<int> top;
    const auto add = [&flat](const auto& self, const FixtureOutlineEntry& entry, int parent) -> int {
        const int index = int(flat.size());
        flat.append({&entry, parent, {}, 0});
        for (const FixtureOutlineEntry& kid : entry.kids) {
            const int k = self(self, kid, index);
            flat[index].kids.append(k);
            flat[index].below += 1 + flat[k].below;
        }
        return index;
    };
    for (const FixtureOutlineEntry& entry : outline)
        top.append(add(add, entry, -1));

    const int firstPage = 3, root = firstPage + pageCount, firstEntry = root + 1;
    const auto ref = [](int n) { return QByteArray::number(n) + " 0 R"; };
    QList<QByteArray> objects;
    objects.append("<< /Type /Catalog /Pages 2 0 R /Outlines " + ref(root) + " >>");
    QByteArray kids;
    for (int i = 0; i < pageCount; ++i)
        kids += (i ? " " : "") + ref(firstPage + i);
    objects.append("<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pageCount) + " >>");
    for (int i = 0; i < pageCount; ++i)
        objects.append("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] >>");
    objects.append("<< /Type /Outlines /First " + ref(firstEntry + top.first()) + " /Last " + ref(firstEntry + top.last())
                   + " /Count " + QByteArray::number(flat.size()) + " >>");
    for (int i = 0; i < flat.size(); ++i) {
        const Flat& item = flat[i];
        const QList<int>& siblings = item.parent < 0 ? top : flat[item.parent].kids;
        const qsizetype at = siblings.indexOf(i);
        QByteArray body = "<< /Title (" + item.entry->title + ") /Parent "
                          + ref(item.parent < 0 ? root : firstEntry + item.parent);
        if (at > 0)
            body += " /Prev " + ref(firstEntry + siblings[at - 1]);
        if (at + 1 < siblings.size())
            body += " /Next " + ref(firstEntry + siblings[at + 1]);
        if (!item.kids.isEmpty())
            body += " /First " + ref(firstEntry + item.kids.first()) + " /Last " + ref(firstEntry + item.kids.last())
                    + " /Count " + (item.entry->folded ? "-" : "") + QByteArray::number(item.below);
        body += " /Dest [" + ref(firstPage + item.entry->page) + " /XYZ " + item.entry->destination + "] >>";
        objects.append(body);
    }
    return buildPdf(objects);
}

// One page per entry, each with its lines of text (Latin-1) from the top down.
inline QByteArray pdfWithTexts(const QList<QStringList>& pages, const FixtureOptions& options = {})
{
    QList<FixturePage> fixture;
    for (const QStringList& lines : pages)
        fixture.append({QSize(595, 842), textLines(lines, 800)});
    return pagesPdf(fixture, options);
}

// An outline entry of outlinedPdf: the title as PDF string bytes, its page, the /XYZ top in
// points from the page's bottom, and whether it is a child of the entry before it.
struct FixtureHeading
{
    QByteArray title;
    int page;
    int top;
    bool child;
};

// Text pages with an outline of top-level entries, each with the children that follow it, and
// page labels as the catalog's /PageLabels gives them (empty: none).
inline QByteArray outlinedPdf(const QList<QStringList>& pages, const QList<FixtureHeading>& entries, const QByteArray& labels = {})
{
    FixtureOptions options;
    const int root = firstObjectAfterPages(pages.size());
    const auto ref = [](int n) { return QByteArray::number(n) + " 0 R"; };
    const auto pageRef = [&](int page) { return ref(4 + 2 * page); };
    QList<int> top;
    QList<QList<int>> kids(entries.size());
    for (int i = 0; i < entries.size(); ++i) {
        if (entries[i].child && !top.isEmpty())
            kids[top.last()].append(i);
        else
            top.append(i);
    }
    options.extraObjects.append("<< /Type /Outlines /First " + ref(root + 1 + top.first()) + " /Last "
                                + ref(root + 1 + top.last()) + " /Count " + QByteArray::number(entries.size()) + " >>");
    for (int i = 0; i < entries.size(); ++i) {
        const bool isChild = !top.contains(i);
        int parent = -1;
        for (int t : top) {
            if (kids[t].contains(i))
                parent = t;
        }
        const QList<int>& siblings = isChild ? kids[parent] : top;
        const qsizetype at = siblings.indexOf(i);
        QByteArray body = "<< /Title (" + entries[i].title + ") /Parent " + ref(isChild ? root + 1 + parent : root);
        if (at > 0)
            body += " /Prev " + ref(root + 1 + siblings[at - 1]);
        if (at + 1 < siblings.size())
            body += " /Next " + ref(root + 1 + siblings[at + 1]);
        if (!kids[i].isEmpty())
            body += " /First " + ref(root + 1 + kids[i].first()) + " /Last " + ref(root + 1 + kids[i].last())
                    + " /Count " + QByteArray::number(kids[i].size());
        body += " /Dest [" + pageRef(entries[i].page) + " /XYZ 0 " + QByteArray::number(entries[i].top) + " 0] >>";
        options.extraObjects.append(body);
    }
    options.catalogExtra = "/Outlines " + ref(root) + (labels.isEmpty() ? QByteArray() : " /PageLabels " + labels);
    return pdfWithTexts(pages, options);
}
