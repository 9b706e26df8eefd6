#include "toolkit/pdfviewer/engine/PdfTextFinder.h"

#include <algorithm>
#include <iterator>

namespace {

bool isBlank(QChar c)
{
    return c.isSpace() || c == QChar(0x00A0) || c == QChar(0x202F) || c == QChar(0x2007);
}

bool isLineBreak(QChar c) { return c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029); }

bool isHyphen(QChar c) { return c == u'-' || c == QChar(0x00AD) || c == QChar(0x2010); }

bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// Most of a German law text is ASCII; the Unicode table is asked only for the rest.
QChar folded(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return u >= u'A' && u <= u'Z' ? QChar(char16_t(u + 32)) : c;
    return c.toCaseFolded();
}

} // namespace

PdfTextFinder::Normalized PdfTextFinder::normalize(const QString& text, bool caseSensitive)
{
    Normalized out;
    out.text.reserve(text.size());
    out.source.reserve(std::size_t(text.size()));
    const int size = int(text.size());
    int i = 0;
    auto append = [&](QChar c, int source) {
        out.text.append(c);
        out.source.push_back(source);
    };
    while (i < size) {
        const QChar c = text[i];
        // A word broken at the line's end: "Bau-" + line break + "ordnung" is "Bauordnung".
        if (isHyphen(c) && i > 0 && text[i - 1].isLetter()) {
            int j = i + 1;
            while (j < size && isBlank(text[j]) && !isLineBreak(text[j]))
                ++j;
            if (j < size && isLineBreak(text[j])) {
                while (j < size && isBlank(text[j]))
                    ++j;
                // Lower case goes on the same word ("Bau-ordnung"); else the hyphen belongs to
                // the words ("Nordrhein-Westfalen") and only the break goes.
                if (j < size) {
                    if (!text[j].isLower())
                        append(u'-', i);
                    i = j;
                    continue;
                }
            }
        }
        // pdfium's mark for a hyphen that ended a line (the break itself is gone).
        if (c == QChar(0xFFFE)) {
            if (i + 1 < size && !text[i + 1].isLower())
                append(u'-', i);
            ++i;
            continue;
        }
        if (c == QChar(0x00AD)) { // a soft hyphen inside a line is invisible
            ++i;
            continue;
        }
        if (isBlank(c)) {
            const int first = i;
            while (i < size && isBlank(text[i]))
                ++i;
            // "§ 6" and "§6" read the same.
            const bool afterSection = !out.text.isEmpty() && out.text.back() == QChar(0x00A7);
            if (!afterSection && !out.text.isEmpty() && i < size)
                append(u' ', first);
            continue;
        }
        append(caseSensitive ? c : folded(c), i);
        ++i;
    }
    return out;
}

QString PdfTextFinder::readingText(const QString& extracted)
{
    QString out;
    out.reserve(extracted.size());
    const int size = int(extracted.size());
    auto lowerFollows = [&](int j) {
        while (j < size && isBlank(extracted[j]))
            ++j;
        return j < size && extracted[j].isLower();
    };
    int i = 0;
    while (i < size) {
        const QChar c = extracted[i];
        if (isLineBreak(c) || (isBlank(c) && [&] {
                int j = i;
                while (j < size && isBlank(extracted[j]) && !isLineBreak(extracted[j]))
                    ++j;
                return j < size && isLineBreak(extracted[j]);
            }())) {
            // Blanks and line breaks up to the next line's text.
            int breaks = 0;
            int j = i;
            while (j < size && isBlank(extracted[j])) {
                if (extracted[j] == u'\n' || (extracted[j] == u'\r' && (j + 1 >= size || extracted[j + 1] != u'\n'))
                    || extracted[j] == QChar(0x2028) || extracted[j] == QChar(0x2029))
                    ++breaks;
                ++j;
            }
            while (!out.isEmpty() && isBlank(out.back()))
                out.chop(1);
            if (j >= size)
                break;
            const bool hyphenEnd = !out.isEmpty() && isHyphen(out.back()) && out.size() > 1 && out[out.size() - 2].isLetter();
            if (hyphenEnd && breaks == 1) {
                if (extracted[j].isLower())
                    out.chop(1);
            } else if (!out.isEmpty()) {
                out.append(breaks > 1 ? u'\n' : u' ');
            }
            i = j;
            continue;
        }
        if (c == QChar(0xFFFE)) { // pdfium's mark for a hyphen that ended a line
            if (!lowerFollows(i + 1))
                out.append(u'-');
            ++i;
            continue;
        }
        if (c == QChar(0x00AD)) {
            ++i;
            continue;
        }
        out.append(c);
        ++i;
    }
    while (!out.isEmpty() && isBlank(out.back()))
        out.chop(1);
    return out;
}

QString PdfTextFinder::normalizeQuery(const QString& query, bool caseSensitive)
{
    return normalize(query, caseSensitive).text;
}

PdfSearchText::PdfSearchText(const QString& extracted) : m_extracted(extracted)
{
    PdfTextFinder::Normalized normalized = PdfTextFinder::normalize(extracted, false);
    m_folded = std::move(normalized.text);
    int offset = -1;
    for (std::size_t i = 0; i < normalized.source.size(); ++i) {
        const int delta = normalized.source[i] - int(i);
        if (m_runs.empty() || delta != offset) {
            m_runs.emplace_back(int(i), delta);
            offset = delta;
        }
    }
    m_runs.shrink_to_fit();
}

const QString& PdfSearchText::text(bool caseSensitive) const
{
    if (!caseSensitive)
        return m_folded;
    if (!m_hasExact) {
        // Folding keeps every character in its place, so the exact form is the extracted
        // character at each place, except for the blanks and hyphens that normalizing put in.
        m_exact = m_folded;
        std::size_t run = 0;
        for (qsizetype i = 0; i < m_exact.size(); ++i) {
            while (run + 1 < m_runs.size() && m_runs[run + 1].first <= i)
                ++run;
            const QChar c = m_exact[i];
            if (c != u' ' && c != u'-')
                m_exact[i] = m_extracted[i + m_runs[run].second];
        }
        m_hasExact = true;
    }
    return m_exact;
}

int PdfSearchText::sourceIndex(qsizetype index) const
{
    auto run = std::upper_bound(m_runs.begin(), m_runs.end(), index,
                                [](qsizetype at, const std::pair<int, int>& r) { return at < r.first; });
    if (run == m_runs.begin())
        return int(index);
    return int(index) + std::prev(run)->second;
}

QList<PdfTextMatch> PdfTextFinder::findAll(const QString& pageText, const QString& query, PdfFindOptions options)
{
    return findAll(PdfSearchText(pageText), normalizeQuery(query, options.caseSensitive), options);
}

QList<PdfTextMatch> PdfTextFinder::findAll(const PdfSearchText& page, const QString& needle, PdfFindOptions options)
{
    QList<PdfTextMatch> matches;
    const QString& hay = page.text(options.caseSensitive);
    if (needle.isEmpty() || hay.isEmpty())
        return matches;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = hay.indexOf(needle, from, Qt::CaseSensitive);
        if (at < 0)
            break;
        const qsizetype end = at + needle.size();
        if (options.wholeWords) {
            const bool startsWord = at == 0 || !isWordChar(hay[at - 1]) || !isWordChar(hay[at]);
            const bool endsWord = end == hay.size() || !isWordChar(hay[end]) || !isWordChar(hay[end - 1]);
            if (!startsWord || !endsWord) {
                from = at + 1;
                continue;
            }
        }
        const int first = page.sourceIndex(at);
        const int last = page.sourceIndex(end - 1);
        matches.append({first, last - first + 1});
        from = end;
    }
    return matches;
}
