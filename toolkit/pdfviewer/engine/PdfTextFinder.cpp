#include "toolkit/pdfviewer/engine/PdfTextFinder.h"

#include "toolkit/pdfviewer/engine/PdfReadingText.h"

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

// Whether the letters a capital is spelled out in are capitals too: "ÄRZTE" reads as "AERZTE",
// "Ärzte" as "Aerzte", and "GROẞ" as "GROSS".
bool amongCapitals(const QString& text, qsizetype i)
{
    if (i + 1 < text.size() && text[i + 1].isLetter())
        return text[i + 1].isUpper();
    return i > 0 && text[i - 1].isUpper();
}

struct Spelling
{
    char16_t first = 0; // 0: the character is searched as itself
    char16_t second = 0;
};

// The two letters a character is searched as, when it is searched as two: "ß" and "ẞ" always as
// "ss", and with the umlaut spellings "ä", "ö", "ü" as "ae", "oe", "ue".
Spelling spelledOut(const QString& text, qsizetype i, bool caseSensitive, bool umlautSpellings)
{
    const char16_t u = text[i].unicode();
    if (u < 0xC4) // below "Ä": all of ASCII, the usual letter
        return {};
    char16_t first = 0;
    char16_t second = u'e';
    bool capital = false;
    switch (u) {
    case 0x00DF: first = u's'; second = u's'; break;
    case 0x1E9E: first = u's'; second = u's'; capital = true; break;
    case 0x00E4: first = u'a'; break;
    case 0x00F6: first = u'o'; break;
    case 0x00FC: first = u'u'; break;
    case 0x00C4: first = u'a'; capital = true; break;
    case 0x00D6: first = u'o'; capital = true; break;
    case 0x00DC: first = u'u'; capital = true; break;
    default: return {};
    }
    if (first != u's' && !umlautSpellings)
        return {};
    if (!capital || !caseSensitive)
        return {first, second};
    const auto upper = [](char16_t c) { return char16_t(c - 32); };
    return {upper(first), amongCapitals(text, i) ? upper(second) : second};
}

bool hasUmlaut(const QString& text)
{
    for (const QChar c : text) {
        switch (c.unicode()) {
        case 0x00E4: case 0x00F6: case 0x00FC: case 0x00C4: case 0x00D6: case 0x00DC: return true;
        default: break;
        }
    }
    return false;
}

// The map of a searched text back to the extracted one as runs of the same offset.
std::vector<std::pair<int, int>> runsOf(const std::vector<int>& source)
{
    std::vector<std::pair<int, int>> runs;
    int offset = -1;
    for (std::size_t i = 0; i < source.size(); ++i) {
        const int delta = source[i] - int(i);
        if (runs.empty() || delta != offset) {
            runs.emplace_back(int(i), delta);
            offset = delta;
        }
    }
    runs.shrink_to_fit();
    return runs;
}

} // namespace

PdfTextFinder::Normalized PdfTextFinder::normalize(const QString& text, bool caseSensitive, bool umlautSpellings)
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
        // Both letters stand for the one character, so a match ending between them covers it.
        if (const Spelling spelling = spelledOut(text, i, caseSensitive, umlautSpellings); spelling.first != 0) {
            append(QChar(spelling.first), i);
            append(QChar(spelling.second), i);
            ++i;
            continue;
        }
        append(caseSensitive ? c : folded(c), i);
        ++i;
    }
    return out;
}

QString PdfTextFinder::readingText(const QString& extracted)
{
    return PdfReadingText::join(PdfReadingText::lines(extracted));
}

QString PdfTextFinder::normalizeQuery(const QString& query, bool caseSensitive)
{
    return normalize(query, caseSensitive).text;
}

QString PdfTextFinder::normalizeQuery(const QString& query, PdfFindOptions options)
{
    return normalize(query, options.caseSensitive, options.umlautSpellings).text;
}

PdfSearchText::PdfSearchText(const QString& extracted) : m_extracted(extracted)
{
    PdfTextFinder::Normalized normalized = PdfTextFinder::normalize(extracted, false);
    m_plain.folded = std::move(normalized.text);
    m_plain.runs = runsOf(normalized.source);
}

PdfSearchText::PdfSearchText(const PdfSearchText& other) : m_extracted(other.m_extracted), m_plain(other.m_plain) {}

PdfSearchText& PdfSearchText::operator=(const PdfSearchText& other)
{
    if (this != &other) {
        m_extracted = other.m_extracted;
        m_plain = other.m_plain;
        m_umlauts.reset();
    }
    return *this;
}

PdfSearchText::~PdfSearchText() = default;

PdfSearchText::Forms& PdfSearchText::forms(bool umlautSpellings) const
{
    if (!umlautSpellings)
        return m_plain;
    if (!m_umlauts) {
        m_umlauts = std::make_unique<Forms>();
        PdfTextFinder::Normalized normalized = PdfTextFinder::normalize(m_extracted, false, true);
        m_umlauts->folded = std::move(normalized.text);
        m_umlauts->runs = runsOf(normalized.source);
    }
    return *m_umlauts;
}

const QString& PdfSearchText::text(bool caseSensitive, bool umlautSpellings) const
{
    Forms& form = forms(umlautSpellings);
    if (!caseSensitive || form.exact.size() == form.folded.size())
        return caseSensitive ? form.exact : form.folded;
    // Folding keeps every character in its place, so the exact form is the extracted character
    // at each place, except for the blanks and hyphens that normalizing put in and the letters a
    // character is spelled out in (the first of them where the source index is new).
    form.exact = form.folded;
    std::size_t run = 0;
    int previous = -1;
    for (qsizetype i = 0; i < form.exact.size(); ++i) {
        while (run + 1 < form.runs.size() && form.runs[run + 1].first <= i)
            ++run;
        const int source = int(i) + form.runs[run].second;
        const QChar c = form.exact[i];
        if (c != u' ' && c != u'-') {
            const Spelling spelling = spelledOut(m_extracted, source, true, umlautSpellings);
            if (spelling.first != 0)
                form.exact[i] = QChar(source == previous ? spelling.second : spelling.first);
            else
                form.exact[i] = m_extracted[source];
        }
        previous = source;
    }
    return form.exact;
}

int PdfSearchText::sourceIndex(qsizetype index, bool umlautSpellings) const
{
    const Runs& runs = forms(umlautSpellings).runs;
    auto run = std::upper_bound(runs.begin(), runs.end(), index,
                                [](qsizetype at, const std::pair<int, int>& r) { return at < r.first; });
    if (run == runs.begin())
        return int(index);
    return int(index) + std::prev(run)->second;
}

QList<PdfTextMatch> PdfTextFinder::findAll(const QString& pageText, const QString& query, PdfFindOptions options)
{
    return findAll(PdfSearchText(pageText), normalizeQuery(query, options), options);
}

QList<PdfTextMatch> PdfTextFinder::findAll(const PdfSearchText& page, const QString& normalizedQuery, PdfFindOptions options)
{
    QList<PdfTextMatch> matches;
    // A query normalized without its umlauts spelled out is spelled out here.
    const QString spelled = options.umlautSpellings && hasUmlaut(normalizedQuery)
        ? normalizeQuery(normalizedQuery, options)
        : QString();
    const QString& needle = spelled.isEmpty() ? normalizedQuery : spelled;
    const bool umlauts = options.umlautSpellings;
    const QString& hay = page.text(options.caseSensitive, umlauts);
    if (needle.isEmpty() || hay.isEmpty())
        return matches;
    qsizetype from = 0;
    int sourceEnd = 0; // in the extracted text, the end of the last match
    while (true) {
        const qsizetype at = hay.indexOf(needle, from, Qt::CaseSensitive);
        if (at < 0)
            break;
        const qsizetype end = at + needle.size();
        // On the searched text, whose words are the page's words: a spelled-out character is
        // letters for letters, so a match ending inside "ß" ends inside a word.
        if (options.wholeWords) {
            const bool startsWord = at == 0 || !isWordChar(hay[at - 1]) || !isWordChar(hay[at]);
            const bool endsWord = end == hay.size() || !isWordChar(hay[end]) || !isWordChar(hay[end - 1]);
            if (!startsWord || !endsWord) {
                from = at + 1;
                continue;
            }
        }
        const int first = page.sourceIndex(at, umlauts);
        const int last = page.sourceIndex(end - 1, umlauts);
        // One that begins in the second letter of a character the last match ended in would
        // mark that character twice.
        if (first < sourceEnd) {
            from = at + 1;
            continue;
        }
        matches.append({first, last - first + 1});
        sourceEnd = last + 1;
        from = end;
    }
    return matches;
}
