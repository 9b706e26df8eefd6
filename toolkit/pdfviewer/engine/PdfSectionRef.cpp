#include "toolkit/pdfviewer/engine/PdfSectionRef.h"

#include <QRegularExpression>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

constexpr auto kPatternOptions = QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption;

// Typed text with its no-break and other odd blanks as plain ones, trimmed.
QString plainBlanks(QStringView typed)
{
    QString text = typed.toString();
    for (QChar& c : text) {
        if (c.isSpace())
            c = u' ';
    }
    return text.trimmed();
}

// A number of a section or subsection: from 1, and not so long that it overflows.
int positiveNumber(QStringView digits)
{
    bool ok = false;
    const int value = digits.length() <= 6 ? digits.toInt(&ok) : 0;
    return ok ? value : 0;
}

PdfSectionRef::Sign signOf(QStringView word)
{
    if (word.isEmpty())
        return PdfSectionRef::Sign::Any;
    return word.startsWith(u'§') ? PdfSectionRef::Sign::Paragraph : PdfSectionRef::Sign::Article;
}

// The section a title or a heading line begins with. The letter must stand alone ("§ 6a",
// "§ 6 a"): in "§ 6 Abstandsflächen" the "A" begins a word.
PdfSectionRef sectionAtStart(QStringView text)
{
    static const QRegularExpression pattern(
        uR"(^\s*(§(?!§)|artikel|art\.?)\s*(\d+)(?:\s?([a-z])(?![\p{L}\d]))?)"_s, kPatternOptions);
    const QRegularExpressionMatch match = pattern.match(text);
    PdfSectionRef ref;
    if (!match.hasMatch())
        return ref;
    ref.number = positiveNumber(match.capturedView(2));
    if (ref.number == 0)
        return ref;
    ref.kind = PdfSectionRef::Kind::Section;
    ref.sign = signOf(match.capturedView(1));
    ref.letter = match.captured(3).toLower();
    return ref;
}

// A line compared with a heading: without blanks, hyphenation marks and a hyphen at its end,
// case-folded, so a heading matches however the text came out of the page.
QString compact(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (!c.isSpace() && c != QChar(0xFFFE) && c != QChar(0x00AD))
            out.append(c.toCaseFolded());
    }
    if (out.endsWith(u'-'))
        out.chop(1);
    return out;
}

struct Line
{
    int start;
    int end; // past its last character
};

std::vector<Line> linesOf(const QString& text)
{
    std::vector<Line> lines;
    int start = 0;
    for (int i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == u'\n' || text[i] == u'\r') {
            if (i > start)
                lines.push_back({start, i});
            start = i + 1;
        }
    }
    return lines;
}

// Finds a heading among lines: the line that is the heading's title (or its first part, for a
// heading broken over lines), else the line that begins with the heading's section.
class HeadingMatcher
{
public:
    explicit HeadingMatcher(QStringView title) : m_title(compact(title)), m_section(PdfSectionRef::fromTitle(title)) {}

    bool isEmpty() const { return m_title.isEmpty(); }

    bool isTitle(QStringView line) const
    {
        const QString text = compact(line);
        if (text.isEmpty() || m_title.isEmpty())
            return false;
        if (text == m_title)
            return true;
        // A short title ("§ 6") is only itself: longer lines that begin with it may be any sentence.
        constexpr qsizetype kLongTitle = 8;
        if (m_title.size() < kLongTitle)
            return false;
        return m_title.startsWith(text) ? text.size() >= kLongTitle : text.startsWith(m_title);
    }

    bool beginsWithSection(QStringView line) const
    {
        return m_section.isValid() && PdfSectionRef::fromTitle(line).sameSection(m_section);
    }

private:
    QString m_title;
    PdfSectionRef m_section;
};

// The line of the heading: the one that is its title, else the first that begins with its
// section; -1 for none.
int headingLineOf(QStringView text, const std::vector<Line>& lines, const HeadingMatcher& heading)
{
    for (auto test : {&HeadingMatcher::isTitle, &HeadingMatcher::beginsWithSection}) {
        for (std::size_t k = 0; k < lines.size(); ++k) {
            if ((heading.*test)(text.sliced(lines[k].start, lines[k].end - lines[k].start)))
                return int(k);
        }
    }
    return -1;
}

} // namespace

PdfSectionRef PdfSectionRef::parse(QStringView typed)
{
    const QString text = plainBlanks(typed);
    PdfSectionRef ref;
    // A page: "S. 12", "S 12", "Seite 12", "Seite iv"; one word, a label or a number.
    static const QRegularExpression page(uR"(^(?:seite\.?|s\.|s(?=[\s\d]))\s*(\S+)$)"_s, kPatternOptions);
    if (const QRegularExpressionMatch match = page.match(text); match.hasMatch()) {
        ref.kind = Kind::Page;
        ref.page = match.captured(1);
        return ref;
    }
    // A section, with its sign or bare, maybe a subsection, and maybe a sentence or number within
    // that (pasted from a citation; it does not change where to go).
    static const QRegularExpression section(
        uR"(^(?:(§|artikel|art\.?)\s*)?(\d+)(?:\s?([a-z])(?![\p{L}\d]))?)"
        uR"((?:\s*(?:abs\.?|absatz)\s*(\d+))?(?:\s*(?:satz|s\.|nr\.?)\s*\d+)*$)"_s,
        kPatternOptions);
    const QRegularExpressionMatch match = section.match(text);
    if (!match.hasMatch())
        return ref;
    const int number = positiveNumber(match.capturedView(2));
    const int subsection = match.capturedView(4).isEmpty() ? 0 : positiveNumber(match.capturedView(4));
    if (number == 0 || (!match.capturedView(4).isEmpty() && subsection == 0))
        return ref;
    ref.kind = Kind::Section;
    ref.sign = signOf(match.capturedView(1));
    ref.number = number;
    ref.letter = match.captured(3).toLower();
    ref.subsection = subsection;
    return ref;
}

PdfSectionRef PdfSectionRef::fromTitle(QStringView title)
{
    return sectionAtStart(title);
}

QString PdfSectionRef::cited(Sign bareAs) const
{
    switch (kind) {
    case Kind::None: return {};
    case Kind::Page: return u"S. "_s + page;
    case Kind::Section: break;
    }
    const Sign shown = sign == Sign::Any ? bareAs : sign;
    QString text = (shown == Sign::Article ? u"Art. "_s : u"§ "_s) + QString::number(number) + letter;
    if (subsection > 0)
        text += u" Abs. "_s + QString::number(subsection);
    return text;
}

bool PdfSectionRef::sameSection(const PdfSectionRef& other) const
{
    return kind == Kind::Section && other.kind == Kind::Section && sign == other.sign && number == other.number
           && letter == other.letter;
}

PdfSectionIndex::PdfSectionIndex(PdfOutline outline) : m_outline(std::move(outline))
{
    const int count = m_outline.size();
    m_sections.reserve(std::size_t(count));
    m_placeOf.assign(std::size_t(count), -1);
    for (int i = 0; i < count; ++i) {
        const PdfOutlineEntry& entry = m_outline.at(i);
        m_sections.push_back(PdfSectionRef::fromTitle(entry.title));
        const PdfSectionRef& section = m_sections.back();
        m_hasParagraphs = m_hasParagraphs || (section.isValid() && section.sign == PdfSectionRef::Sign::Paragraph);
        m_hasArticles = m_hasArticles || (section.isValid() && section.sign == PdfSectionRef::Sign::Article);
        // An entry without a place on its page starts at its top.
        if (entry.page >= 0)
            m_byPlace.push_back({entry.page, std::max<qreal>(0, entry.location.y()), i});
    }
    // Stable: of entries at one place the later one in the outline, usually the deeper, comes last.
    std::stable_sort(m_byPlace.begin(), m_byPlace.end(), [](const Start& a, const Start& b) {
        return a.page < b.page || (a.page == b.page && a.y < b.y);
    });
    for (std::size_t k = 0; k < m_byPlace.size(); ++k)
        m_placeOf[std::size_t(m_byPlace[k].entry)] = int(k);
}

PdfSectionRef::Sign PdfSectionIndex::documentSign() const
{
    if (m_hasParagraphs)
        return PdfSectionRef::Sign::Paragraph;
    return m_hasArticles ? PdfSectionRef::Sign::Article : PdfSectionRef::Sign::Any;
}

int PdfSectionIndex::find(const PdfSectionRef& ref) const
{
    if (ref.kind != PdfSectionRef::Kind::Section)
        return -1;
    PdfSectionRef wanted = ref;
    if (wanted.sign == PdfSectionRef::Sign::Any)
        wanted.sign = documentSign();
    else if (wanted.sign == PdfSectionRef::Sign::Paragraph && !m_hasParagraphs && m_hasArticles)
        wanted.sign = PdfSectionRef::Sign::Article;
    else if (wanted.sign == PdfSectionRef::Sign::Article && !m_hasArticles && m_hasParagraphs)
        wanted.sign = PdfSectionRef::Sign::Paragraph;
    // An entry without a destination leads nowhere; a later one of the same section may.
    for (int i = 0; i < m_outline.size(); ++i) {
        if (m_outline.at(i).page >= 0 && m_sections[std::size_t(i)].sameSection(wanted))
            return i;
    }
    return -1;
}

int PdfSectionIndex::nextEntry(int entry) const
{
    if (entry < 0 || entry >= m_outline.size() || m_placeOf[std::size_t(entry)] < 0)
        return -1;
    const Start& here = m_byPlace[std::size_t(m_placeOf[std::size_t(entry)])];
    // Entries at the very same place (a part and its first section) do not end it.
    for (auto k = std::size_t(m_placeOf[std::size_t(entry)]) + 1; k < m_byPlace.size(); ++k) {
        const Start& next = m_byPlace[k];
        if (next.page > here.page || next.y > here.y)
            return next.entry;
    }
    return -1;
}

int PdfSectionIndex::entryAt(int page, qreal y) const
{
    const auto after = std::upper_bound(m_byPlace.cbegin(), m_byPlace.cend(), std::pair(page, y),
                                        [](const std::pair<int, qreal>& point, const Start& start) {
                                            return point.first < start.page
                                                   || (point.first == start.page && point.second < start.y);
                                        });
    return after == m_byPlace.cbegin() ? -1 : std::prev(after)->entry;
}

PdfTextSpot findSubsection(const QStringList& pageTexts, QStringView heading, QStringView nextHeading, int subsection)
{
    PdfTextSpot spot;
    if (pageTexts.isEmpty() || subsection <= 0)
        return spot;
    const QString mark = u'(' + QString::number(subsection) + u')';
    const HeadingMatcher own(heading);
    const HeadingMatcher next(nextHeading);

    // Below the heading on the section's first page; without it, from the page's first line.
    const QString& first = pageTexts.first();
    const std::vector<Line> firstLines = linesOf(first);
    const auto from = std::size_t(headingLineOf(first, firstLines, own) + 1);

    for (int p = 0; p < pageTexts.size(); ++p) {
        const QString& text = pageTexts[p];
        const std::vector<Line> lines = p == 0 ? firstLines : linesOf(text);
        for (std::size_t k = p == 0 ? from : 0; k < lines.size(); ++k) {
            const QStringView line = QStringView(text).sliced(lines[k].start, lines[k].end - lines[k].start);
            if (!next.isEmpty() && (next.isTitle(line) || next.beginsWithSection(line)))
                return spot; // the next section begins: the subsection is not in this one
            const QStringView trimmed = line.trimmed();
            if (trimmed.startsWith(mark)) {
                spot.page = p;
                spot.index = lines[k].start + int(trimmed.data() - line.data());
                spot.length = int(mark.size());
                return spot;
            }
        }
    }
    return spot;
}

PdfTextSpot findHeading(const QString& pageText, QStringView heading)
{
    PdfTextSpot spot;
    const std::vector<Line> lines = linesOf(pageText);
    const int k = headingLineOf(pageText, lines, HeadingMatcher(heading));
    if (k < 0)
        return spot;
    const QStringView line = QStringView(pageText).sliced(lines[std::size_t(k)].start,
                                                          lines[std::size_t(k)].end - lines[std::size_t(k)].start);
    const QStringView trimmed = line.trimmed();
    spot.page = 0;
    spot.index = lines[std::size_t(k)].start + int(trimmed.data() - line.data());
    spot.length = int(trimmed.size());
    return spot;
}
