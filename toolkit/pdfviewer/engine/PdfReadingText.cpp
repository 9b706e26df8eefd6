#include "toolkit/pdfviewer/engine/PdfReadingText.h"

#include <QRectF>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <array>
#include <vector>

namespace {

// pdfium's mark for a hyphen that ended a line; it drops the line break after it.
constexpr char16_t kLineEndHyphen = 0xFFFE;
constexpr char16_t kSoftHyphen = 0x00AD;

bool isBlank(QChar c)
{
    return c.isSpace() || c == QChar(0x00A0) || c == QChar(0x202F) || c == QChar(0x2007);
}

bool isLineBreak(QChar c) { return c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029); }

QString trimmedLine(QStringView line)
{
    qsizetype from = 0;
    qsizetype to = line.size();
    while (from < to && isBlank(line[from]))
        ++from;
    while (to > from && isBlank(line[to - 1]))
        --to;
    return line.mid(from, to - from).toString();
}

// The text's lines as pdfium set them: a line ends at a line break, and after a line-end hyphen.
QStringList splitLines(const QString& text)
{
    QStringList out;
    QString current;
    const qsizetype size = text.size();
    auto breakAt = [&](qsizetype i) {
        // "\r\n" is one break; returns the index of its last character.
        return text[i] == u'\r' && i + 1 < size && text[i + 1] == u'\n' ? i + 1 : i;
    };
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (isLineBreak(c)) {
            i = breakAt(i);
            out.append(current);
            current.clear();
            continue;
        }
        current.append(c);
        if (c == QChar(kLineEndHyphen)) {
            // Should a break follow the mark after all, it ends the same line.
            qsizetype j = i + 1;
            while (j < size && isBlank(text[j]) && !isLineBreak(text[j]))
                ++j;
            if (j < size && isLineBreak(text[j]))
                i = breakAt(j);
            out.append(current);
            current.clear();
        }
    }
    out.append(current);
    return out;
}

QList<QStringView> wordsOf(QStringView line)
{
    QList<QStringView> words;
    qsizetype i = 0;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i]))
            ++i;
        const qsizetype start = i;
        while (i < line.size() && !isBlank(line[i]))
            ++i;
        if (i > start)
            words.append(line.mid(start, i - start));
    }
    return words;
}

template <std::size_t N>
bool isOneOf(QStringView word, const std::array<QStringView, N>& list)
{
    return std::find(list.begin(), list.end(), word) != list.end();
}

// The hyphen a line ends in when it breaks a word ("Brand-"): pdfium's mark, or a hyphen right
// after a letter; a null character for none. A dash set apart ("Bau -") breaks no word.
QChar lineEndHyphen(QStringView line)
{
    if (line.isEmpty())
        return {};
    const QChar last = line.back();
    if (last == QChar(kLineEndHyphen) || last == QChar(kSoftHyphen))
        return u'-';
    if ((last == u'-' || last == QChar(0x2010)) && line.size() > 1 && line[line.size() - 2].isLetter())
        return last;
    return {};
}

// The letters a line begins with: "und" of "und Planung".
QStringView leadingLetters(QStringView line)
{
    qsizetype i = 0;
    while (i < line.size() && line[i].isLetter())
        ++i;
    return line.first(i);
}

// A word that, after a hyphen, leaves the word before it unfinished on purpose: "Bau- und Planungsrecht".
bool isConjunction(QStringView word)
{
    static constexpr std::array<QStringView, 9> kWords = {u"als", u"beziehungsweise", u"bis", u"bzw", u"noch",
                                                          u"oder", u"sowie", u"und", u"wie"};
    return isOneOf(word, kWords);
}

bool isDigits(QStringView text, qsizetype most)
{
    return !text.isEmpty() && text.size() <= most
           && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

// A list item at the line's start: "(1)", "(2a)", "(a)", "1.", "1)", "a)", "aa)", "•". A number with a
// full stop is a date or a reference's number where the line before ends with a word that such a
// number follows ("vom" / "1. März", "Nr." / "2.").
bool startsListItem(QStringView line, QStringView previous)
{
    const QList<QStringView> words = wordsOf(line);
    if (words.isEmpty())
        return false;
    const QStringView marker = words.first();
    if (marker.front() == QChar(0x2022))
        return true;
    if (marker.size() >= 3 && marker.front() == u'(' && marker.back() == u')') {
        const QStringView inner = marker.sliced(1, marker.size() - 2);
        qsizetype digits = 0;
        while (digits < inner.size() && inner[digits].isDigit())
            ++digits;
        if (digits > 0)
            return digits <= 3 && (inner.size() == digits || (inner.size() == digits + 1 && inner.back().isLower()));
        return inner.size() <= 2 && inner.front().isLower() && inner.back() == inner.front();
    }
    if (marker.size() >= 2 && marker.back() == u')') {
        const QStringView letters = marker.chopped(1);
        if (isDigits(letters, 3))
            return true;
        return letters.size() <= 2 && letters.front().isLower() && letters.back() == letters.front();
    }
    if (marker.size() >= 2 && marker.back() == u'.' && isDigits(marker.chopped(1), 3)) {
        const QList<QStringView> before = wordsOf(previous);
        static constexpr std::array<QStringView, 15> kNumberFollows = {
            u"§", u"§§", u"Abs.", u"Absatz", u"Art.", u"Artikel", u"Nr.", u"Nrn.", u"Nummer", u"Satz", u"Sätze",
            u"am", u"bis", u"vom", u"zum"};
        return before.isEmpty() || !isOneOf(before.last(), kNumberFollows);
    }
    return false;
}

// A heading on a line of its own: "§ 6 Abstandsflächen", "Art. 6 …", "Teil 1 – Allgemeine
// Vorschriften", "Abschnitt 2". Running text may begin a line with a section too ("§ 6 Abs. 2 gilt
// entsprechend."), so a heading is short, does not end like a sentence or a clause, and names the
// section with a capitalised word that is no part of a reference.
bool isHeading(QStringView line)
{
    static constexpr qsizetype kMostWords = 10;
    const QList<QStringView> words = wordsOf(line);
    if (words.size() < 2 || words.size() > kMostWords)
        return false;
    const QChar end = line.back();
    if (end == u'.' || end == u',' || end == u';' || end == u':')
        return false;
    static constexpr std::array<QStringView, 8> kReferenceWords = {u"Abs.", u"Absatz", u"Satz", u"S.", u"Nr.",
                                                                   u"Nummer", u"Buchst.", u"Buchstabe"};
    auto titleAt = [&](qsizetype index) {
        return index < words.size() && words[index].front().isUpper() && !isOneOf(words[index], kReferenceWords);
    };
    auto isSectionNumber = [](QStringView number) {
        const QStringView digits = !number.isEmpty() && number.back().isLower() ? number.chopped(1) : number;
        return isDigits(digits, 4);
    };
    const QStringView first = words[0];
    if (first == u"§" || first == u"Art." || first == u"Artikel")
        return isSectionNumber(words[1]) && titleAt(2);
    if (first.size() > 1 && first.front() == u'§' && first[1].isDigit())
        return isSectionNumber(first.sliced(1)) && titleAt(1);
    static constexpr std::array<QStringView, 6> kDivisions = {u"Teil", u"Abschnitt", u"Unterabschnitt", u"Kapitel",
                                                              u"Anlage", u"Anhang"};
    if (!isOneOf(first, kDivisions))
        return false;
    QStringView number = words[1];
    if (number.size() > 1 && number.back() == u'.')
        number.chop(1);
    const bool roman = std::all_of(number.begin(), number.end(), [](QChar c) { return QStringView(u"IVXLC").contains(c); });
    if (!isDigits(number, 3) && !roman)
        return false;
    if (words.size() == 2)
        return true;
    const QStringView next = words[2];
    return next == u"–" || next == u"-" || next == u"—" || next == u":" || titleAt(2);
}

// The line's text as copied: without soft hyphens inside it, and without a line-end hyphen, which
// the join decides on.
void appendLine(QString& out, QStringView line)
{
    if (!lineEndHyphen(line).isNull())
        line.chop(1);
    for (const QChar c : line) {
        if (c != QChar(kSoftHyphen))
            out.append(c);
    }
}

// What goes between two lines.
QString separator(const PdfTextLine& previous, const PdfTextLine& next)
{
    const bool listItem = startsListItem(next.text, previous.text);
    const QChar hyphen = lineEndHyphen(previous.text);
    if (hyphen.isNull()) {
        const bool breaks = next.pageStart || next.gapBefore || listItem || isHeading(next.text) || isHeading(previous.text);
        return breaks ? QStringLiteral("\n") : QStringLiteral(" ");
    }
    // No paragraph ends in a broken word: it goes on, even over a page's end or a gap.
    if (listItem)
        return QString(hyphen) + u'\n';
    const QStringView word = leadingLetters(next.text);
    if (!word.isEmpty() && word.front().isLower())
        return isConjunction(word) ? QString(hyphen) + u' ' : QString();
    // Before a capital the hyphen is the word's own ("Nordrhein-Westfalen").
    return QString(hyphen);
}

// The rows the selection's rectangles stand in: a rectangle that shares most of its height with
// the row before belongs to it (another font or a bold word in the same line).
std::vector<QRectF> rowsOf(const QList<QPolygonF>& bounds)
{
    std::vector<QRectF> rows;
    for (const QPolygonF& polygon : bounds) {
        const QRectF rect = polygon.boundingRect();
        if (rect.isEmpty())
            continue;
        if (!rows.empty()) {
            QRectF& row = rows.back();
            const qreal shared = std::min(row.bottom(), rect.bottom()) - std::max(row.top(), rect.top());
            if (shared >= 0.5 * std::min(row.height(), rect.height())) {
                row = row.united(rect);
                continue;
            }
        }
        rows.push_back(rect);
    }
    return rows;
}

qreal lowerMedian(std::vector<qreal> values)
{
    const auto middle = values.begin() + std::ptrdiff_t((values.size() - 1) / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// The rows set apart from the row above by more room than the page's lines have between them.
// Rows are compared by their middles: a line without capitals or descenders is lower or higher
// than its neighbours at one edge only. The usual step is the lower median of the steps down, so
// a page of many short paragraphs still measures its lines; with a single step there is nothing
// to compare with, and only room for a whole line counts.
std::vector<bool> gapsOf(const std::vector<QRectF>& rows)
{
    std::vector<bool> gaps(rows.size(), false);
    if (rows.size() < 2)
        return gaps;
    std::vector<qreal> heights;
    heights.reserve(rows.size());
    for (const QRectF& row : rows)
        heights.push_back(row.height());
    const qreal height = lowerMedian(heights);
    // A step down to the next line; a step up (to the next column) or beside sets nothing apart.
    auto stepBefore = [&](std::size_t i) {
        const qreal step = rows[i].center().y() - rows[i - 1].center().y();
        return step > 0.5 * std::max(rows[i].height(), rows[i - 1].height()) ? step : 0.0;
    };
    std::vector<qreal> steps;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        if (const qreal step = stepBefore(i); step > 0)
            steps.push_back(step);
    }
    if (steps.empty())
        return gaps;
    const qreal limit = steps.size() >= 2 ? lowerMedian(steps) + 0.2 * height : 2 * height;
    for (std::size_t i = 1; i < rows.size(); ++i)
        gaps[i] = stepBefore(i) > limit;
    return gaps;
}

} // namespace

QList<PdfTextLine> PdfReadingText::lines(const QString& extracted)
{
    QList<PdfTextLine> out;
    bool room = false;
    for (const QString& raw : splitLines(extracted)) {
        QString text = trimmedLine(raw);
        if (text.isEmpty()) {
            room = !out.isEmpty();
            continue;
        }
        out.append({std::move(text), room, false});
        room = false;
    }
    return out;
}

QList<PdfTextLine> PdfReadingText::lines(const PdfTextSelection& selection)
{
    QList<PdfTextLine> out = lines(selection.text);
    // pdfium gives an empty line no rectangle, and none is among the lines.
    const std::vector<QRectF> rows = rowsOf(selection.bounds);
    if (rows.size() != std::size_t(out.size()))
        return out;
    const std::vector<bool> gaps = gapsOf(rows);
    for (qsizetype i = 0; i < out.size(); ++i)
        out[i].gapBefore = out[i].gapBefore || gaps[std::size_t(i)];
    return out;
}

QString PdfReadingText::join(const QList<PdfTextLine>& lines)
{
    QString out;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out += separator(lines[i - 1], lines[i]);
        appendLine(out, lines[i].text);
    }
    if (!lines.isEmpty()) {
        if (const QChar hyphen = lineEndHyphen(lines.last().text); !hyphen.isNull())
            out += hyphen;
    }
    return out;
}
