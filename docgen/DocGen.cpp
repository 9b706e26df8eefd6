// DocGen: writes the sixteen demo state documents.
//
// The real building codes are not ours to ship, so the build writes stand-ins: several hundred
// pages of German legal-style prose per state, set in the standard Times fonts (WinAnsiEncoding,
// so umlauts and "§" are searchable text), with a three-level outline (part, section, paragraph).
// As in the real ones, a front matter numbered i, ii, iii (title, imprint with a web address, table
// of contents whose lines link to their sections) comes before the body numbered from 1, the text's
// cross-references ("nach § 6 Abs. 2") link to their sections, and Bavaria numbers articles ("Art. 6").
// Everything derives from the state's index, so every run writes the same bytes.
//
// Usage: vexlo_docgen <output folder>
//        vexlo_docgen --large <file> <pages>   (one long document, for benchmarks)

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Glyph widths (1/1000 em) of the standard Times-Roman and Times-Bold fonts for the WinAnsi codes
// 32 to 255; 0 where the generator never sets a glyph.
constexpr std::array<std::uint16_t, 224> kTimesRoman = {
    250, 333, 408, 500, 500, 833, 778, 333, 333, 333, 500, 564, 250, 333, 250, 278,
    500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 278, 278, 564, 564, 564, 444,
    921, 722, 667, 667, 722, 611, 556, 722, 722, 333, 389, 722, 611, 889, 722, 722,
    556, 722, 667, 556, 611, 722, 722, 944, 722, 722, 611, 333, 278, 333, 333, 500,
    333, 444, 500, 444, 500, 444, 333, 500, 500, 278, 278, 500, 278, 778, 500, 500,
    500, 500, 333, 389, 278, 500, 500, 722, 500, 500, 444, 480, 200, 480, 333, 0,
    0, 0, 0, 0, 444, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 444, 444, 0, 500, 1000, 0, 0, 0, 0, 0, 0, 0, 0,
    250, 333, 500, 500, 500, 500, 200, 500, 333, 760, 276, 333, 564, 564, 760, 333,
    400, 564, 300, 300, 333, 510, 453, 250, 333, 300, 310, 333, 750, 750, 750, 444,
    722, 722, 722, 722, 722, 722, 889, 667, 611, 611, 611, 611, 333, 333, 333, 333,
    722, 722, 722, 722, 722, 722, 722, 564, 722, 722, 722, 722, 722, 722, 556, 500,
    444, 444, 444, 444, 444, 444, 667, 444, 444, 444, 444, 444, 278, 278, 278, 278,
    500, 500, 500, 500, 500, 500, 500, 564, 500, 500, 500, 500, 500, 500, 500, 500};
// Indexed like the table above, by code minus 32, so both must keep 224 entries in code order; a 0
// makes textWidth count that glyph as having no width.
constexpr std::array<std::uint16_t, 224> kTimesBold = {
    250, 333, 555, 500, 500, 1000, 833, 333, 333, 333, 500, 570, 250, 333, 250, 278,
    500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 333, 333, 570, 570, 570, 500,
    930, 722, 667, 722, 722, 667, 611, 778, 778, 389, 500, 778, 667, 944, 722, 778,
    611, 778, 722, 556, 667, 722, 722, 1000, 722, 722, 667, 333, 278, 333, 333, 500,
    333, 500, 556, 444, 556, 444, 333, 500, 556, 278, 333, 556, 278, 833, 556, 500,
    556, 556, 444, 389, 333, 556, 500, 722, 500, 500, 444, 394, 220, 394, 333, 0,
    0, 0, 0, 0, 500, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 500, 500, 0, 500, 1000, 0, 0, 0, 0, 0, 0, 0, 0,
    250, 333, 500, 500, 500, 500, 220, 500, 333, 747, 300, 333, 570, 570, 747, 333,
    400, 570, 300, 300, 333, 601, 540, 250, 333, 300, 330, 333, 750, 750, 750, 500,
    722, 722, 722, 722, 722, 722, 1000, 722, 667, 667, 667, 667, 389, 389, 389, 389,
    722, 722, 778, 778, 778, 778, 778, 570, 778, 722, 722, 722, 722, 722, 611, 556,
    500, 500, 500, 500, 500, 500, 722, 444, 444, 444, 444, 444, 278, 278, 278, 278,
    500, 556, 500, 500, 500, 500, 500, 570, 500, 556, 556, 556, 556, 500, 556, 500};

// One document to write: main appends ".pdf" to the file name, and the sign goes in front of the
// section number in headings, contents and cross-references.
struct State
{
    const char* file;
    const char* name;
    const char* sign; // of a section: Bavaria numbers articles
};

// The position in this table is the state's index, from which the seed, the page count and the
// front matter's figures derive. Moving an entry therefore changes the documents of all entries
// that shift with it.
constexpr std::array<State, 16> kStates = {{
    {"bw1", "Baden-Württemberg", "§"}, {"by1", "Bayern", "Art."}, {"bln1", "Berlin", "§"},
    {"bbg1", "Brandenburg", "§"}, {"brem1", "Bremen", "§"}, {"hh1", "Hamburg", "§"}, {"hs1", "Hessen", "§"},
    {"mv1", "Mecklenburg-Vorpommern", "§"}, {"ns1", "Niedersachsen", "§"}, {"nw1", "Nordrhein-Westfalen", "§"},
    {"rp1", "Rheinland-Pfalz", "§"}, {"saa1", "Saarland", "§"}, {"sa1", "Sachsen", "§"},
    {"lsa1", "Sachsen-Anhalt", "§"}, {"sh1", "Schleswig-Holstein", "§"}, {"th1", "Thüringen", "§"},
}};

// Deterministic pseudo-random numbers (splitmix64), so the documents never change between builds.
class Random
{
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}
    // Steps the state by a fixed constant and mixes a copy of it, so equal seeds give equal
    // sequences. Every call moves the state on: a draw that is added, removed or reordered changes
    // the text that follows it.
    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Both ends are included: range(3, 6) takes next() % 4, which is 0 to 3, and adds 3. high must
    // not be below low, as the divisor would then be zero or wrap round; equal ends give that one
    // value but still use up a draw.
    int range(int low, int high) { return low + static_cast<int>(next() % static_cast<std::uint64_t>(high - low + 1)); }
    template <typename T, std::size_t N>
    const T& pick(const std::array<T, N>& items) { return items[next() % N]; }

private:
    std::uint64_t m_state;
};

// plural selects the list of modal verbs in sentence, so that the verb agrees: "Gebäude" takes
// "müssen", "Die Gemeinde" takes "muss".
struct Subject
{
    const char* text;
    bool plural;
};

constexpr std::array<Subject, 18> kSubjects = {{
    {"Bauliche Anlagen", true}, {"Gebäude", true}, {"Die Bauherrin oder der Bauherr", false},
    {"Die untere Bauaufsichtsbehörde", false}, {"Die Gemeinde", false}, {"Außenwände", true},
    {"Tragende Bauteile", true}, {"Stellplätze für Kraftfahrzeuge", true}, {"Aufenthaltsräume", true},
    {"Notwendige Treppenräume", true}, {"Werbeanlagen", true}, {"Der Kinderspielplatz", false},
    {"Das Grundstück", false}, {"Die Entwurfsverfasserin oder der Entwurfsverfasser", false},
    {"Öffentliche Verkehrsflächen", true}, {"Feuerungsanlagen", true}, {"Die Nutzungsänderung", false},
    {"Brandwände", true},
}};
// The two modal lists match in length and entry by entry, so a plural and a singular subject draw
// with the same divisor and get the same verb in its two forms.
constexpr std::array<const char*, 4> kModalsPlural = {"müssen", "sollen", "dürfen nur", "können"};
constexpr std::array<const char*, 4> kModalsSingular = {"muss", "soll", "darf nur", "kann"};
// Each entry follows a subject and a modal verb and must go without a full stop, which sentence
// appends.
constexpr std::array<const char*, 16> kPredicates = {
    "so angeordnet, errichtet, geändert und instand gehalten werden, dass die öffentliche Sicherheit und Ordnung nicht gefährdet wird",
    "den allgemein anerkannten Regeln der Technik entsprechen",
    "im Einvernehmen mit der Gemeinde zugelassen werden",
    "eine lichte Höhe von mindestens 2,40 m über mindestens zwei Drittel ihrer Grundfläche haben",
    "ausreichend belüftet und mit Tageslicht belichtet werden",
    "auf dem Grundstück selbst oder in zumutbarer Entfernung davon hergestellt werden",
    "so beschaffen sein, dass sie für die Fahrzeuge der Feuerwehr zugänglich sind",
    "den Anforderungen des vorbeugenden Brandschutzes genügen",
    "bei der Bauaufsichtsbehörde schriftlich mit allen für die Beurteilung erforderlichen Unterlagen beantragt werden",
    "in einer Tiefe von mindestens 0,4 H, mindestens jedoch 3 m, eingehalten werden",
    "aus nichtbrennbaren Baustoffen bestehen",
    "barrierefrei erreichbar und ohne fremde Hilfe zweckentsprechend nutzbar sein",
    "die Größe und Lage der Öffnungen so wählen, dass eine Übertragung von Feuer nicht zu befürchten ist",
    "für ihre Benutzer gefahrlos begehbar sein",
    "nach Maßgabe der örtlichen Bauvorschriften gestaltet werden",
    "vor Beginn der Bauarbeiten der Gemeinde angezeigt werden",
};
// "{…}" marks a cross-reference to a section of the same document, "#" in it an earlier section;
// the Baugesetzbuch is another law and stays plain text.
constexpr std::array<const char*, 15> kQualifiers = {
    "",
    "",
    "",
    " Dies gilt nicht für Garagen bis 30 m² Nutzfläche.",
    " Ausnahmen können zugelassen werden, wenn Bedenken wegen des Brandschutzes nicht bestehen.",
    " Das Nähere regelt die Rechtsverordnung nach {85}.",
    " {6 Abs. 2} gilt entsprechend.",
    " Im Land %s gelten ergänzend die örtlichen Bauvorschriften der Gemeinden.",
    " Über Abweichungen entscheidet die Bauaufsichtsbehörde im Einzelfall.",
    " Die §§ 30 bis 37 des Baugesetzbuchs bleiben unberührt.",
    "",
    " Satz 1 gilt für Wohngebäude der Gebäudeklassen 1 und 2 nicht.",
    " Die Tiefe der Abstandsflächen bemisst sich nach {6 Abs. 2}.",
    " Die Anforderungen nach {# Abs. 1} bleiben unberührt.",
    " Für Abweichungen gilt {#} entsprechend.",
};
// No title here may hold " – ": split in composeFront takes that dash as the mark of a part's or
// section's line.
constexpr std::array<const char*, 64> kParagraphTitles = {
    "Begriffe", "Allgemeine Anforderungen", "Abstandsflächen, Abstände", "Teilung von Grundstücken",
    "Zugänge und Zufahrten auf den Grundstücken", "Nicht überbaute Flächen der bebauten Grundstücke",
    "Kinderspielplätze", "Gestaltung", "Anlagen der Außenwerbung, Warenautomaten", "Baustelle",
    "Standsicherheit", "Schutz gegen schädliche Einflüsse", "Brandschutz",
    "Wärme-, Schall- und Erschütterungsschutz", "Verkehrssicherheit", "Bauprodukte",
    "Tragende Wände, Stützen", "Außenwände", "Trennwände", "Brandwände", "Decken", "Dächer", "Treppen",
    "Notwendige Treppenräume, Ausgänge", "Notwendige Flure, offene Gänge",
    "Fenster, Türen, sonstige Öffnungen", "Umwehrungen", "Aufzüge",
    "Leitungsanlagen, Installationsschächte und -kanäle", "Lüftungsanlagen",
    "Feuerungsanlagen, sonstige Anlagen zur Wärmeerzeugung", "Wasserversorgungsanlagen",
    "Anlagen für Abwasser und Niederschlagswasser", "Aufenthaltsräume", "Wohnungen",
    "Stellplätze, Garagen und Abstellplätze für Fahrräder", "Barrierefreies Bauen", "Sonderbauten",
    "Grundpflichten", "Bauherrin oder Bauherr", "Entwurfsverfasserin oder Entwurfsverfasser",
    "Unternehmerin oder Unternehmer", "Bauleiterin oder Bauleiter",
    "Aufbau und Zuständigkeit der Bauaufsichtsbehörden", "Aufgaben und Befugnisse der Bauaufsichtsbehörden",
    "Genehmigungspflicht", "Verfahrensfreie Bauvorhaben, Beseitigung von Anlagen", "Genehmigungsfreistellung",
    "Vereinfachtes Baugenehmigungsverfahren", "Bauantrag, Bauvorlagen", "Behandlung des Bauantrags",
    "Abweichungen", "Beteiligung der Nachbarn", "Baugenehmigung, Baubeginn", "Geltungsdauer der Genehmigung",
    "Vorbescheid", "Bauüberwachung", "Bauzustandsanzeigen, Aufnahme der Nutzung", "Baulasten",
    "Ordnungswidrigkeiten", "Rechtsverordnungen", "Örtliche Bauvorschriften", "Übergangsvorschriften",
    "Inkrafttreten, Außerkrafttreten",
};
// Taken in order, one for each part, and from the start again after the tenth: part 11 gets the
// title of part 1.
constexpr std::array<const char*, 10> kPartTitles = {
    "Allgemeine Vorschriften", "Das Grundstück und seine Bebauung", "Bauliche Anlagen",
    "Die am Bau Beteiligten", "Bauaufsichtsbehörden, Verfahren", "Bauprodukte und Bauarten",
    "Brandschutz im Einzelnen", "Technische Gebäudeausrüstung", "Ordnungswidrigkeiten, Rechtsvorschriften",
    "Übergangs- und Schlussvorschriften",
};
constexpr std::array<const char*, 10> kSectionTitles = {
    "Allgemeines", "Gestaltung", "Anforderungen an die Bauausführung", "Wände, Decken, Dächer",
    "Rettungswege, Öffnungen, Umwehrungen", "Haustechnische Anlagen", "Nutzungsbedingte Anforderungen",
    "Verfahren", "Zuständigkeiten", "Besondere Anlagen",
};

// UTF-8 to the code points it holds.
std::u32string decodeUtf8(std::string_view text)
{
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        // As a signed char, a byte from 0x80 on would be negative and match none of the lead byte
        // tests below.
        const auto c = static_cast<unsigned char>(text[i]);
        char32_t cp = c;
        int extra = 0;
        // The lead byte tells how many bytes follow and holds the top bits. "ü" is C3 BC: C3 gives
        // 3 with one byte to come, and (3 << 6) | 0x3C is 0xFC.
        if (c >= 0xF0) { cp = c & 0x07; extra = 3; }
        else if (c >= 0xE0) { cp = c & 0x0F; extra = 2; }
        else if (c >= 0xC0) { cp = c & 0x1F; extra = 1; }
        // The loop after this also stops at the end of the text, so a sequence cut short is not
        // read beyond it.
        ++i;
        for (int k = 0; k < extra && i < text.size(); ++k, ++i)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
        out.push_back(cp);
    }
    return out;
}

// UTF-8 to WinAnsiEncoding bytes; characters outside it become '?'.
std::string toWinAnsi(std::string_view text)
{
    std::string out;
    for (char32_t cp : decodeUtf8(text)) {
        // In these two ranges the WinAnsi codes equal the code points. The quotes and dashes below
        // have codes of their own between 0x80 and 0x9F; control characters end up as '?'. Each
        // code point gives exactly one byte, which textWidth and the positions kept by paragraph
        // rely on.
        if ((cp >= 0x20 && cp < 0x7F) || (cp >= 0xA0 && cp <= 0xFF))
            out.push_back(static_cast<char>(cp));
        else if (cp == 0x201E) out.push_back('\x84');
        else if (cp == 0x201C) out.push_back('\x93');
        else if (cp == 0x201D) out.push_back('\x94');
        else if (cp == 0x2013) out.push_back('\x96');
        else if (cp == 0x2014) out.push_back('\x97');
        else out.push_back('?');
    }
    return out;
}

// A PDF text string in UTF-16BE with byte-order mark, for outline titles.
std::string pdfUtf16(std::string_view utf8)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out = "<FEFF";
    // Writes four hex digits, the highest first, which gives the big-endian order: "ü" becomes
    // 00FC. The hex form also needs no escapes for brackets in a title.
    auto unit = [&](unsigned u) {
        for (int shift = 12; shift >= 0; shift -= 4)
            out.push_back(hex[(u >> shift) & 0xF]);
    };
    for (char32_t cp : decodeUtf8(utf8)) {
        // UTF-16 holds code points from 0x10000 on as a surrogate pair: U+1F600 leaves 0xF600,
        // whose upper ten bits give D83D and whose lower ten give DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            unit(0xD800 + (cp >> 10));
            unit(0xDC00 + (cp & 0x3FF));
        } else {
            unit(cp);
        }
    }
    out.push_back('>');
    return out;
}

// A literal string for a content stream, from WinAnsi bytes.
std::string pdfLiteral(const std::string& bytes)
{
    std::string out = "(";
    for (char c : bytes) {
        // Left as they are, these three would nest or end the string or start an escape; "(1)" is
        // written as "(\(1\))".
        if (c == '(' || c == ')' || c == '\\')
            out.push_back('\\');
        out.push_back(c);
    }
    out.push_back(')');
    return out;
}

// Sums the glyph widths and scales them from 1/1000 em to points: "1234" at size 11 is 4 × 500 ×
// 11 / 1000 = 22. Line breaks, centring, right alignment and link areas all rest on this, so the
// text must be given as WinAnsi bytes, with the font and size it is shown in.
double textWidth(const std::string& winAnsi, bool bold, double size)
{
    const auto& widths = bold ? kTimesBold : kTimesRoman;
    double units = 0;
    for (char c : winAnsi) {
        const auto code = static_cast<unsigned char>(c);
        // Codes below 32 have no entry and would index before the table's start.
        if (code >= 32)
            units += widths[code - 32];
    }
    return units * size / 1000.0;
}

// Two decimals resolve a hundredth of a point. The program never sets a locale, so the C locale's
// '.' is written, which PDF numbers need.
std::string formatNumber(double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return buffer;
}

// A link area on a page. An internal one goes to a body page (counted before the front matter is put
// ahead) or, for a cross-reference, to a section known once all of them are laid out.
struct Link
{
    // Page coordinates in points, counted from the lower left corner, so top is the larger of the
    // two heights.
    double left = 0;
    double bottom = 0;
    double right = 0;
    double top = 0;
    int section = 0;     // a cross-reference's section number, 0 for other links
    // Counted from 0; it stays -1 for a web link, and for a cross-reference until compose has
    // looked up its section.
    int page = -1;       // the destination's body page
    double y = 0;        // the destination's top
    bool action = false; // a go-to action rather than a bare destination, as many producers write them
    std::string uri;     // a web link
};

// One entry of the tree of parts, sections and numbered paragraphs, used both for the PDF outline
// and for the table of contents. The page counts from 0 within the body until shiftOutline adds
// the front matter; y is the height that a jump brings to the window's top edge.
struct OutlineItem
{
    std::string title; // UTF-8
    int page = 0;
    double y = 0;
    std::vector<OutlineItem> children;
};

// A cross-reference inside paragraph text is marked "\x01§ 6 Abs. 2\x02": it becomes a link and is
// never broken over two lines, as typesetting keeps "§ 6" together.
constexpr char kReferenceStart = '\x01';
// expandQualifier writes the two marks in pairs; paragraph looks for an end after each start and
// relies on finding it.
constexpr char kReferenceEnd = '\x02';

// Lays out text on A4 pages and collects their links; stops at the page limit.
class Typesetter
{
public:
    static constexpr double kPageWidth = 595.0;
    static constexpr double kPageHeight = 842.0;
    static constexpr double kMargin = 72.0;
    static constexpr double kBottom = 90.0;
    // Ascender and descender of the Times fonts (1/1000 em): a link covers exactly its letters.
    static constexpr double kAscent = 0.683;
    static constexpr double kDescent = 0.217;

    // Opens the first page at once, so that drawing can append to the last page without a test.
    // This needs a limit of at least 1, which compose sees to.
    explicit Typesetter(int pageLimit) : m_pageLimit(pageLimit) { newPage(); }

    // Turns true when a page beyond the limit is asked for, not when the last one is nearly
    // filled. A body written until then has exactly the pages it was allowed.
    bool full() const { return m_full; }
    int currentPage() const { return static_cast<int>(m_pages.size()) - 1; }
    // The baseline of the last line drawn; callers add the height of the letters and some air to
    // get a destination's top.
    double cursor() const { return m_y; }
    const std::vector<std::string>& pages() const { return m_pages; }
    const std::vector<std::vector<Link>>& links() const { return m_links; }

    // A heading kept together with at least two lines of what follows it.
    void heading(const std::string& utf8, double size, double spaceBefore)
    {
        // At size 11 with 12 before it, 12 + 14.3 + 28 = 54.3 points must fit above the bottom of
        // 90, so a cursor below 144.3 turns the page. At the top of a page the space before is
        // left out.
        if (m_y - spaceBefore - size * 1.3 - 2 * kLeading < kBottom)
            newPage();
        else if (m_y < kPageHeight - kMargin)
            m_y -= spaceBefore;
        if (nextLine(size * 1.3))
            show(kMargin, toWinAnsi(utf8), true, size);
    }

    // Works in two passes: the first cuts out the reference marks and converts the text, noting
    // where each reference lies; the second fills each line with as many words as fit. Once the
    // page limit is hit, the rest of the text is dropped.
    void paragraph(const std::string& utf8, double spaceBefore)
    {
        if (m_full)
            return;
        // This may bring the cursor below the bottom margin; nextLine then turns the page, and the
        // space is lost with it.
        m_y -= spaceBefore;
        std::string text;
        std::vector<std::pair<std::size_t, std::size_t>> references;
        for (std::size_t pos = 0; pos < utf8.size();) {
            const std::size_t open = utf8.find(kReferenceStart, pos);
            // Converted piece by piece, because toWinAnsi would turn the marks into '?' and
            // because positions must count output bytes: "§" takes two in UTF-8 and one here.
            // "nach \x01§ 6 Abs. 2\x02." gives a reference from 5 to 15.
            text += toWinAnsi(utf8.substr(pos, open == std::string::npos ? std::string::npos : open - pos));
            if (open == std::string::npos)
                break;
            const std::size_t close = utf8.find(kReferenceEnd, open);
            const std::size_t start = text.size();
            text += toWinAnsi(utf8.substr(open + 1, close - open - 1));
            references.emplace_back(start, text.size());
            pos = close + 1;
        }
        // The strict bounds leave the blank before a reference and the position right after it as
        // places to break; the blanks within it are none.
        auto insideReference = [&](std::size_t at) {
            for (const auto& [start, end] : references)
                if (at > start && at < end)
                    return true;
            return false;
        };
        const double maxWidth = kPageWidth - 2 * kMargin;
        std::size_t lineStart = 0;
        std::size_t lineEnd = 0; // == lineStart while the line is empty
        std::size_t wordStart = 0;
        // Runs one step past the last character, as the end of the text closes the last word.
        for (std::size_t at = 0; at <= text.size() && !m_full; ++at) {
            if (at < text.size() && (text[at] != ' ' || insideReference(at)))
                continue;
            // Measures the line including the word that ends here. If that is too wide, the words
            // up to lineEnd are written and this word opens the next line. The test for an empty
            // line keeps an overlong first word whole, as there is nothing to write before it.
            if (lineEnd > lineStart && textWidth(text.substr(lineStart, at - lineStart), false, kTextSize) > maxWidth) {
                paragraphLine(text, lineStart, lineEnd, references);
                lineStart = wordStart;
            }
            lineEnd = at;
            wordStart = at + 1;
        }
        // The loop writes a line only when the next word overflows it, so the last one is left
        // over. Empty text has no such line and draws nothing.
        if (lineEnd > lineStart)
            paragraphLine(text, lineStart, lineEnd, references);
    }

    // Goes straight to show without nextLine, so neither the page's bottom nor the limit is
    // tested. It is meant for a few lines at the top of a page, in a setter without a practical
    // limit.
    void centred(const std::string& utf8, bool bold, double size, double advance)
    {
        const std::string text = toWinAnsi(utf8);
        m_y -= advance;
        // Half of the free width goes to the left: a text 95 wide starts at (595 - 95) / 2 = 250.
        show((kPageWidth - textWidth(text, bold, size)) / 2, text, bold, size);
    }

    // A web address on a line of its own, drawn as readers expect a link and linked to itself.
    void webAddress(const std::string& uri, double spaceBefore)
    {
        m_y -= spaceBefore;
        if (!nextLine(kLeading))
            return;
        // The fill colour is graphics state and outlasts the text object, so black is set again
        // after the address.
        m_pages.back() += "0 0 0.55 rg\n";
        show(kMargin, uri, false, kTextSize);
        m_pages.back() += "0 g\n";
        // Must come before the cursor moves again, as area measures from the current baseline. The
        // address was shown without conversion, so it has to be plain ASCII.
        Link link = area(kMargin, kMargin + textWidth(uri, false, kTextSize), kTextSize);
        link.uri = uri;
        m_links.back().push_back(std::move(link));
    }

    // A table-of-contents line: the entry's number and title at the indent, dot leaders, the page
    // number flush right; all of it links to the entry. A part's line keeps two lines below it.
    void contentsLine(const std::string& number, const std::string& title, bool bold, double indent, double spaceBefore,
                      const std::string& pageLabel, const OutlineItem& target)
    {
        constexpr double kSize = 10.5;
        constexpr double kLineHeight = 13.5;
        constexpr double kTitleColumn = 42;
        const double keep = bold ? 3 * kLineHeight : kLineHeight;
        // A part's line asks for 40.5 points, the others for 13.5. Since room for at least the
        // line itself is made here, nextLine does not turn the page again.
        if (m_y - spaceBefore - keep < kBottom)
            newPage();
        else
            m_y -= spaceBefore;
        if (!nextLine(kLineHeight))
            return;
        const double x = kMargin + indent;
        const std::string numberText = toWinAnsi(number);
        const std::string titleText = toWinAnsi(title);
        double titleEnd = x;
        // Parts and sections put their whole line into number, and their leaders start after it; a
        // numbered paragraph uses the title column.
        if (title.empty()) {
            show(x, numberText, bold, kSize);
            titleEnd += textWidth(numberText, bold, kSize);
        } else {
            show(x, numberText, bold, kSize);
            // A number wider than the column (five digits, in a long benchmark document) pushes its title on.
            const double column = std::max(kTitleColumn, textWidth(numberText, bold, kSize) + 6);
            show(x + column, titleText, bold, kSize);
            titleEnd = x + column + textWidth(titleText, bold, kSize);
        }
        const double right = kPageWidth - kMargin;
        // The label's width is taken off the right margin, so the last digits of all lines stand
        // below each other.
        const double labelStart = right - textWidth(pageLabel, false, kSize);
        show(labelStart, pageLabel, false, kSize);
        // Leaders on a grid from the margin, so the dots of all lines stand in columns.
        const double dot = textWidth(".", false, kSize) * 2;
        // A dot is 2.625 wide, so the grid step is 5.25. For a title ending at 200, (204 - 72) /
        // 5.25 is 25.1, rounded up to 26, and the first dot stands at 72 + 26 × 5.25 = 208.5.
        const double first = kMargin + std::ceil((titleEnd + 4 - kMargin) / dot) * dot;
        // Carrying on that example, the label "12" starts at 523 - 10.5 = 512.5, and (508.5 -
        // 208.5) / 5.25 gives 57 dots. A title that reaches close to the label gives zero or less,
        // and no leaders are drawn.
        const int dots = static_cast<int>((labelStart - 4 - first) / dot);
        if (dots > 0) {
            // A character spacing of half a step widens each dot to a full one, so a single string
            // draws the whole row.
            m_pages.back() += "BT /F1 " + formatNumber(kSize) + " Tf " + formatNumber(dot / 2) + " Tc " + formatNumber(first)
                              + ' ' + formatNumber(m_y) + " Td " + pdfLiteral(std::string(static_cast<std::size_t>(dots), '.'))
                              + " Tj 0 Tc ET\n"; // the spacing is text state: it would outlast the text object
        }
        // Reaches from the indent to the right margin, so the leaders and the page number can be
        // clicked as well. The page set below is still the body's own count.
        Link link = area(x, right, kSize);
        link.page = target.page;
        link.y = target.y;
        m_links.back().push_back(std::move(link));
    }

    void newPage()
    {
        // At the limit the last page and the cursor stay as they are, and nextLine refuses from
        // then on.
        if (static_cast<int>(m_pages.size()) >= m_pageLimit) {
            m_full = true;
            return;
        }
        m_pages.emplace_back();
        // Grows together with m_pages, so links()[i] belongs to pages()[i], also when a page has
        // no links.
        m_links.emplace_back();
        m_y = kPageHeight - kMargin;
    }

private:
    static constexpr double kTextSize = 11.0;
    static constexpr double kLeading = 14.0;

    // Moves to the next baseline, on a new page when this one is full; false past the page limit.
    bool nextLine(double advance)
    {
        if (m_full)
            return false;
        // With the cursor at 100 an advance of 14 would give 86, below the bottom of 90, so the
        // line goes to the next page at 770 - 14 = 756.
        if (m_y - advance < kBottom) {
            newPage();
            if (m_full)
                return false;
        }
        m_y -= advance;
        return true;
    }

    void show(double x, const std::string& winAnsi, bool bold, double size)
    {
        // Each string is a text object of its own. BT resets the text position, so x and the
        // baseline are absolute page coordinates and no call depends on an earlier one.
        m_pages.back() += "BT /" + std::string(bold ? "F2 " : "F1 ") + formatNumber(size) + " Tf " + formatNumber(x) + ' '
                          + formatNumber(m_y) + " Td " + pdfLiteral(winAnsi) + " Tj ET\n";
    }

    // The area of text between two x positions on the current line.
    Link area(double left, double right, double size) const
    {
        Link link;
        link.left = left;
        link.right = right;
        // At size 11 the area reaches 0.217 × 11 = 2.4 below the baseline and 0.683 × 11 = 7.5
        // above it.
        link.bottom = m_y - kDescent * size;
        link.top = m_y + kAscent * size;
        return link;
    }

    void paragraphLine(const std::string& text, std::size_t start, std::size_t end,
                       const std::vector<std::pair<std::size_t, std::size_t>>& references)
    {
        if (!nextLine(kLeading))
            return;
        show(kMargin, text.substr(start, end - start), false, kTextSize);
        for (const auto& [from, to] : references) {
            // A reference lies wholly within one line, since paragraph does not break inside it;
            // this passes over the references of the other lines.
            if (from < start || to > end)
                continue;
            // The reference starts where the text before it on the line ends, measured in the font
            // and size just shown.
            const double left = kMargin + textWidth(text.substr(start, from - start), false, kTextSize);
            Link link = area(left, left + textWidth(text.substr(from, to - from), false, kTextSize), kTextSize);
            // "§ 6 Abs. 2", "Art. 6": the number after the first blank.
            link.section = std::atoi(text.c_str() + text.find(' ', from) + 1);
            // Cross-references become go-to actions, while contents lines stay bare destinations,
            // so the documents hold both kinds. Page and height are filled in by compose.
            link.action = true;
            m_links.back().push_back(std::move(link));
        }
    }

    int m_pageLimit;
    // One content stream for each page; only the last one is drawn on.
    std::vector<std::string> m_pages;
    std::vector<std::vector<Link>> m_links;
    // Measured from the page's lower edge; it falls from 770 at the top of the text area towards
    // 90.
    double m_y = 0;
    // Never goes back to false.
    bool m_full = false;
};

// What a cross-reference may point at: the sections laid out so far, with the count of their numbered
// paragraphs ("(1)", "(2)" …; none where a section has a single one), and the section being written.
// Of the sections still to come only § 6 is cited with a paragraph.
struct References
{
    // numbered[n - 1] belongs to section n: a section with paragraphs (1) to (4) has 4 here.
    std::vector<int> numbered; // of sections 1 … current - 1
    int current = 0;
};

// § 6 is the distance-area section, cited ahead as "§ 6 Abs. 2" as in the real codes; it always has
// numbered paragraphs enough for that.
constexpr int kAbstandSection = 6;
// composeBody gives this title to § 6 and draws again when another section gets it, so that it
// names one section only.
constexpr const char* kAbstandTitle = "Abstandsflächen, Abstände";
// composeBody raises § 6 to at least this many paragraphs, and expandQualifier lets earlier
// sections cite it up to this number; both must go by the same value.
constexpr int kAbstandParagraphs = 3;

// Fills in a qualifier: "%s" is the state, "{…}" a cross-reference to a section of this document,
// "#" in it an earlier section. A reference that would name its own section, or a paragraph its
// section does not have, drops the whole qualifier: the text never cites what is not there.
std::string expandQualifier(std::string_view pattern, const std::string& stateName, const std::string& sign, Random& random,
                            const References& references)
{
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern.substr(i, 2) == "%s") {
            out += stateName;
            ++i;
        } else if (pattern[i] == '{') {
            // A pattern must close each brace and have at least one character inside, as the code
            // below relies on both.
            const std::size_t close = pattern.find('}', i);
            const std::string_view inner = pattern.substr(i + 1, close - i - 1);
            const std::size_t abs = inner.find(" Abs. ");
            // " Abs. " is six characters long, so "6 Abs. 2" leaves "2". Without it the paragraph
            // is 0, which stands for the whole section.
            const int paragraph = abs == std::string_view::npos ? 0 : std::atoi(std::string(inner.substr(abs + 6)).c_str());
            int section = 0;
            if (inner.front() == '#') {
                std::vector<int> candidates;
                // Earlier sections qualify if they have the cited paragraph: "{# Abs. 1}" passes
                // over those with a single, unnumbered one, while "{#}" asks for 0 and takes any.
                // The first section finds no candidate, and its sentence goes without the
                // qualifier.
                for (int n = 1; n < references.current; ++n)
                    if (references.numbered[static_cast<std::size_t>(n - 1)] >= paragraph)
                        candidates.push_back(n);
                if (candidates.empty())
                    return {};
                section = candidates[static_cast<std::size_t>(random.range(0, static_cast<int>(candidates.size()) - 1))];
            } else {
                // atoi stops at the blank, so "6 Abs. 2" reads as 6.
                section = std::atoi(std::string(inner).c_str());
                if (section == references.current)
                    return {};
                // numbered covers only the sections before the current one, so the comparison on
                // the left has to come first.
                if (section < references.current && references.numbered[static_cast<std::size_t>(section - 1)] < paragraph)
                    return {};
                // A section still to come may be cited as a whole, as in "{85}". With a paragraph
                // this is open to § 6 alone, up to the count it is sure to have.
                if (section > references.current && paragraph > 0
                    && (section != kAbstandSection || paragraph > kAbstandParagraphs))
                    return {};
            }
            // Gives "\x01§ 6 Abs. 2\x02", which paragraph turns into a link. The blank after the
            // sign is needed, as paragraphLine reads the section number from there.
            out.append(1, kReferenceStart).append(sign).append(" ").append(std::to_string(section));
            if (paragraph > 0)
                out.append(" Abs. ").append(std::to_string(paragraph));
            out.push_back(kReferenceEnd);
            // Now on the closing brace, which the loop's own step passes.
            i = close;
        } else {
            out.push_back(pattern[i]);
        }
    }
    return out;
}

// Takes four draws in a fixed order, for subject, modal verb, predicate and qualifier, and a fifth
// where a "#" has sections to choose from. Separate statements keep that order the same with every
// compiler.
std::string sentence(Random& random, const std::string& stateName, const std::string& sign, const References& references)
{
    const Subject& subject = random.pick(kSubjects);
    const char* modal = subject.plural ? random.pick(kModalsPlural) : random.pick(kModalsSingular);
    std::string text = std::string(subject.text) + ' ' + modal + ' ' + random.pick(kPredicates) + '.';
    return text + expandQualifier(random.pick(kQualifiers), stateName, sign, random, references);
}

// The page count of each state: all different, between 150 and 400.
int pageTarget(int stateIndex) { return 153 + ((stateIndex * 7) % 16) * 15 + stateIndex % 3; }

// links[i] holds the link areas of pages[i], so both lists have the same length.
struct Pages
{
    std::vector<std::string> pages;
    std::vector<std::vector<Link>> links;
};

// sections repeats the lowest level of the outline as a flat list, with number n at index n - 1,
// so that compose can look up a cross-reference without walking the tree. The pages in both count
// from the body's first.
struct Body : Pages
{
    std::vector<OutlineItem> outline;
    std::vector<OutlineItem> sections; // by number, from 1
};

// Writes parts, sections and numbered paragraphs until the setter is full; nothing but the page
// limit ends the text. The random numbers start anew on each call and do not depend on the limit,
// so another limit cuts the same text at another place. compose relies on this when it repeats the
// call.
Body composeBody(int stateIndex, int pageLimit)
{
    const State& state = kStates[static_cast<std::size_t>(stateIndex)];
    const std::string stateName = state.name;
    Random random(0x4B616C76756E67ull + static_cast<std::uint64_t>(stateIndex) * 7919u);
    Typesetter setter(pageLimit);
    Body body;

    // Counts through the whole body and does not restart with a part or section, so one number
    // names one section of the law.
    int paragraphNumber = 1;
    References references;
    for (int part = 1; !setter.full(); ++part) {
        OutlineItem partItem;
        partItem.title = "Teil " + std::to_string(part) + " – " + kPartTitles[static_cast<std::size_t>(part - 1) % kPartTitles.size()];
        setter.heading(partItem.title, 14, 24);
        // Read after the heading, which may have turned the page. The 18 points added next reach
        // above letters of size 14, so a jump shows the heading just below the window's top edge.
        partItem.page = setter.currentPage();
        partItem.y = setter.cursor() + 18;
        const int sections = random.range(3, 6);
        for (int section = 1; section <= sections && !setter.full(); ++section) {
            OutlineItem sectionItem;
            sectionItem.title = "Abschnitt " + std::to_string(section) + " – " + random.pick(kSectionTitles);
            setter.heading(sectionItem.title, 12.5, 16);
            sectionItem.page = setter.currentPage();
            sectionItem.y = setter.cursor() + 16;
            const int count = random.range(5, 14);
            for (int k = 0; k < count && !setter.full(); ++k, ++paragraphNumber) {
                OutlineItem item;
                const char* title = random.pick(kParagraphTitles);
                // The string_view makes this a comparison of the text; two plain pointers would
                // compare addresses.
                while (title == std::string_view(kAbstandTitle)) // § 6's alone
                    title = random.pick(kParagraphTitles);
                item.title = std::string(state.sign) + ' ' + std::to_string(paragraphNumber) + ' '
                             + (paragraphNumber == kAbstandSection ? kAbstandTitle : title);
                setter.heading(item.title, 11, 12);
                item.page = setter.currentPage();
                item.y = setter.cursor() + 14;
                // Copied here, because item is moved into the tree at the end of this pass.
                body.sections.push_back(item);
                int subsections = random.range(1, 5);
                if (paragraphNumber == kAbstandSection)
                    subsections = std::max(subsections, kAbstandParagraphs);
                // Until the entry for this section is added below, numbered holds exactly the
                // sections before it, as expandQualifier expects.
                references.current = paragraphNumber;
                for (int absatz = 1; absatz <= subsections && !setter.full(); ++absatz) {
                    // Built by appending: GCC 12 at -O3 warns of a false overlap (-Wrestrict) in "literal" + string&&.
                    std::string text;
                    // A section with a single paragraph shows no "(1)" and is entered below as 0,
                    // so that no reference cites a paragraph of it.
                    if (subsections > 1)
                        text.append("(").append(std::to_string(absatz)).append(") ");
                    const int sentences = random.range(2, 6);
                    for (int s = 0; s < sentences; ++s) {
                        if (s)
                            text += ' ';
                        text += sentence(random, stateName, state.sign, references);
                    }
                    setter.paragraph(text, 4);
                }
                references.numbered.push_back(subsections > 1 ? subsections : 0);
                sectionItem.children.push_back(std::move(item));
            }
            partItem.children.push_back(std::move(sectionItem));
        }
        body.outline.push_back(std::move(partItem));
    }
    body.pages = setter.pages();
    body.links = setter.links();
    return body;
}

constexpr const char* kWebAddress = "https://www.example.org/kalvung";

// Title page, imprint and table of contents, numbered i, ii, iii … before the body's 1.
Pages composeFront(int stateIndex, const Body& body)
{
    const State& state = kStates[static_cast<std::size_t>(stateIndex)];
    const std::string stateName = state.name;
    const std::string edition = std::to_string(1 + stateIndex) + ". März 20" + std::to_string(10 + stateIndex % 9);
    // Without a real limit the table of contents takes the pages it needs, and compose fits the
    // body to it. This setter never becomes full.
    Typesetter setter(std::numeric_limits<int>::max());

    setter.centred("Landeskalvung " + stateName, true, 20, 60);
    setter.centred("Bauordnung für das Land " + stateName, false, 13, 28);
    setter.centred("in der Fassung der Bekanntmachung vom " + edition, false, 11, 20);
    setter.paragraph("Diese Ausgabe ist ein Beispieldokument. Sie gibt keine geltende Rechtslage wieder; Aufbau und "
                     "Wortlaut sind für die Anzeige im Programm erzeugt.",
                     36);

    setter.newPage();
    setter.heading("Impressum", 14, 0);
    setter.paragraph("Landeskalvung " + stateName + ": Bauordnung für das Land " + stateName
                         + " in der Fassung der Bekanntmachung vom " + edition + ", Beispielausgabe.",
                     8);
    // The "§ 2" in this text belongs to another law and carries no reference marks, so it does not
    // become a link.
    setter.paragraph("Stand: Die Ausgabe berücksichtigt die Änderungen bis einschließlich § 2 des Gesetzes zur Änderung "
                     "der Bauordnung vom " + std::to_string(3 + stateIndex) + ". Juli 20" + std::to_string(19 + stateIndex % 5)
                         + " (GVBl. S. " + std::to_string(112 + 37 * stateIndex) + ").",
                     8);
    setter.paragraph("Herausgegeben von der Redaktion der Landeskalvung " + stateName
                         + ". Nachdruck und Vervielfältigung, auch auszugsweise, nur mit Genehmigung der Herausgeberin. "
                           "Amtlich ist allein der im Gesetz- und Verordnungsblatt veröffentlichte Wortlaut.",
                     8);
    setter.paragraph("Änderungsübersicht und Aktualisierungen im Internet:", 8);
    setter.webAddress(kWebAddress, 2);

    setter.newPage();
    setter.centred("Inhaltsverzeichnis", true, 14, 0);
    // Draws nothing; the call only lowers the cursor by 10.
    setter.paragraph("", 10);
    // The body's own page number, counted from 1. It does not depend on the length of the front
    // matter, so the contents can be set before that is known.
    auto label = [](const OutlineItem& item) { return std::to_string(item.page + 1); };
    auto split = [](const std::string& title) {
        // "Teil 1 – Allgemeine Vorschriften" and "§ 6 Abstandsflächen": the number, then the title.
        const std::size_t dash = title.find(" – ");
        // size() counts bytes, of which the dash takes three in UTF-8; a count of characters would
        // leave part of the dash in the title.
        if (dash != std::string::npos)
            return std::pair(title.substr(0, dash), title.substr(dash + std::string_view(" – ").size()));
        // Looks for the second blank: the sign, "§" or "Art.", holds none, so the first blank ends
        // the sign and the second ends the number.
        const std::size_t blank = title.find(' ', title.find(' ') + 1);
        return std::pair(title.substr(0, blank), title.substr(blank + 1));
    };
    for (const OutlineItem& part : body.outline) {
        const auto [partNumber, partTitle] = split(part.title);
        setter.contentsLine(partNumber + " – " + partTitle, {}, true, 0, 9, label(part), part);
        for (const OutlineItem& section : part.children) {
            const auto [sectionNumber, sectionTitle] = split(section.title);
            setter.contentsLine(sectionNumber + " – " + sectionTitle, {}, false, 12, 4, label(section), section);
            for (const OutlineItem& item : section.children) {
                const auto [number, title] = split(item.title);
                // Number and title go in separately here, so that the titles line up in their
                // column.
                setter.contentsLine(number, title, false, 24, 0, label(item), item);
            }
        }
    }
    return {setter.pages(), setter.links()};
}

// Takes off the largest amount that fits, as often as it fits. Pairs such as 9 and 4 have entries
// of their own, so 14 is 10 + 4, "xiv", and not "xiiii". Values below 1 give an empty string.
std::string romanNumeral(int value)
{
    static constexpr std::array<std::pair<int, const char*>, 13> kDigits = {{
        {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
        {40, "xl"}, {10, "x"}, {9, "ix"}, {5, "v"}, {4, "iv"}, {1, "i"},
    }};
    std::string out;
    for (const auto& [amount, digits] : kDigits)
        for (; value >= amount; value -= amount)
            out += digits;
    return out;
}

// Turns body pages into document pages for the items and all levels below them. Each call adds
// again, so it may run only once on a tree.
void shiftOutline(std::vector<OutlineItem>& items, int pages)
{
    for (OutlineItem& item : items) {
        item.page += pages;
        shiftOutline(item.children, pages);
    }
}

// The whole document before it becomes PDF objects. Once compose is done, links and outline count
// pages from 0 with the front matter included.
struct Document
{
    std::vector<std::string> pages;
    std::vector<std::vector<Link>> links;
    std::vector<OutlineItem> outline;
    int frontPages = 0;
};

// Joins front matter and body in an order that matters: settle the page counts, resolve the
// cross-references against body pages, shift links and outline by the front matter, then add the
// footers, which need the total.
Document compose(int stateIndex, int pageLimit)
{
    const std::string stateName = kStates[static_cast<std::size_t>(stateIndex)].name;
    // The table of contents grows with the body it lists; the body gets the pages it leaves, so the
    // whole keeps the state's page count. A few rounds settle it.
    Body body;
    Pages front;
    int contentsPages = 1;
    for (int round = 0; round < 6; ++round) {
        // The 2 stands for the title page and the imprint. With a limit of 153 the first round
        // gives the body 150 pages; if its contents then need 8 pages, the next round gives it
        // 143. The body keeps at least one page, however small the limit.
        body = composeBody(stateIndex, std::max(1, pageLimit - 2 - contentsPages));
        // Made from the body of the same round, so the contents match the body even if the rounds
        // run out before the count settles.
        front = composeFront(stateIndex, body);
        const int needed = static_cast<int>(front.pages.size()) - 2;
        if (needed == contentsPages)
            break;
        contentsPages = needed;
    }

    Document doc;
    // Read before the next line moves the pages away.
    doc.frontPages = static_cast<int>(front.pages.size());
    doc.pages = std::move(front.pages);
    doc.pages.insert(doc.pages.end(), body.pages.begin(), body.pages.end());
    doc.links = std::move(front.links);
    // Works on a copy of each page's links and appends it even when it is empty, so that doc.links
    // stays in step with doc.pages.
    for (std::vector<Link> pageLinks : body.links) {
        // Cross-references to sections this document has; the others stay plain text.
        std::erase_if(pageLinks, [&](Link& link) {
            if (link.section == 0)
                return false;
            // A section cited ahead may lie past the end: a body that stops at § 70 has no target
            // for "§ 85".
            if (link.section > static_cast<int>(body.sections.size()))
                return true;
            // Number 1 is at index 0. The page taken over is still the body's; the loop below
            // shifts it together with the contents lines.
            const OutlineItem& target = body.sections[static_cast<std::size_t>(link.section - 1)];
            link.page = target.page;
            link.y = target.y;
            return false;
        });
        doc.links.push_back(std::move(pageLinks));
    }
    // Needs contents lines and cross-references both to hold body pages by now. With ten pages of
    // front matter, body page 4 becomes document page 14; web links have no page to shift.
    for (std::vector<Link>& pageLinks : doc.links)
        for (Link& link : pageLinks)
            if (link.uri.empty())
                link.page += doc.frontPages;
    doc.outline = std::move(body.outline);
    shiftOutline(doc.outline, doc.frontPages);

    // Footers count every page; the printed page number in the top corner follows the page labels.
    const int total = static_cast<int>(doc.pages.size());
    for (int i = 0; i < total; ++i) {
        std::string& page = doc.pages[static_cast<std::size_t>(i)];
        const std::string footer = toWinAnsi("Landeskalvung " + stateName + " – Seite " + std::to_string(i + 1) + " von "
                                              + std::to_string(total));
        const double x = (Typesetter::kPageWidth - textWidth(footer, false, 9)) / 2;
        // The footer at 50 and the page number at 800 lie outside the text area, which runs from
        // 770 down to 90, so they can be added to finished pages.
        page += "BT /F1 9.00 Tf " + formatNumber(x) + " 50.00 Td " + pdfLiteral(footer) + " Tj ET\n";
        if (i == 0)
            continue; // a title page shows no number
        // With ten pages of front matter, index 1 gives "ii", index 9 gives "x" and index 10 gives
        // "1", the same as the page labels that render writes.
        const std::string number = i < doc.frontPages ? romanNumeral(i + 1) : std::to_string(i - doc.frontPages + 1);
        const double right = Typesetter::kPageWidth - Typesetter::kMargin - textWidth(number, false, 9);
        page += "BT /F1 9.00 Tf " + formatNumber(right) + " 800.00 Td " + pdfLiteral(number) + " Tj ET\n";
    }
    return doc;
}

// Builds the file in one string. Numbers are reserved first and the objects written later in any
// order, so an object can refer to one that is still to come. Each reserved number needs its
// object before finish, which turns the noted offsets into the cross-reference table.
class PdfWriter
{
public:
    // Numbers start at 1, as object 0 is the head of PDF's list of free objects.
    int reserve() { m_offsets.push_back(0); return static_cast<int>(m_offsets.size()); }
    void object(int number, const std::string& body)
    {
        // The string begins with the file's header, so its length is the byte offset of whatever
        // is appended next.
        m_offsets[static_cast<std::size_t>(number - 1)] = m_out.size();
        m_out += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
    }
    void stream(int number, const std::string& data)
    {
        // The data must end with a line break, as each page's does through its footer, because the
        // closing keyword follows directly.
        object(number, "<< /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "endstream");
    }
    std::string finish(int root, int info)
    {
        // Taken before the table is appended; the end of the file points readers to this offset.
        const std::size_t xref = m_out.size();
        m_out += "xref\n0 " + std::to_string(m_offsets.size() + 1) + "\n0000000000 65535 f \n";
        char entry[32];
        for (std::size_t offset : m_offsets) {
            // An entry must be exactly 20 bytes long, as readers find the one they need by
            // multiplying. The blank before the line break makes up the length.
            std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
            m_out += entry;
        }
        m_out += "trailer\n<< /Size " + std::to_string(m_offsets.size() + 1) + " /Root " + std::to_string(root)
                 + " 0 R /Info " + std::to_string(info) + " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
        // Returning a member would copy it, so it is moved out; the writer is spent afterwards.
        return std::move(m_out);
    }

private:
    // The second line is a PDF comment with bytes above 127, by which tools can tell that the file
    // is binary.
    std::string m_out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    // Object n has its byte offset at index n - 1, and 0 there while the number is only reserved.
    std::vector<std::size_t> m_offsets;
};

// The generation is 0 throughout, as no object is ever replaced.
std::string ref(int number) { return std::to_string(number) + " 0 R"; }

// Writes an outline level; returns the number of items below the parent (for /Count).
int writeOutline(PdfWriter& writer, const std::vector<OutlineItem>& items, int parent, const std::vector<int>& pageObjects,
                 int& first, int& last)
{
    // The whole level is numbered before its first item is written, since an item names its
    // neighbours on both sides.
    std::vector<int> numbers;
    for (std::size_t i = 0; i < items.size(); ++i)
        numbers.push_back(writer.reserve());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const OutlineItem& item = items[i];
        std::string body = "<< /Title " + pdfUtf16(item.title) + " /Parent " + ref(parent);
        if (i > 0)
            body += " /Prev " + ref(numbers[i - 1]);
        if (i + 1 < items.size())
            body += " /Next " + ref(numbers[i + 1]);
        // The page indexes the whole document, so shiftOutline must have run before.
        body += " /Dest [" + ref(pageObjects[static_cast<std::size_t>(item.page)]) + " /XYZ 0 " + formatNumber(item.y) + " null]";
        if (!item.children.empty()) {
            int childFirst = 0;
            int childLast = 0;
            // The children are written before their parent's object, which needs the numbers of
            // the first and the last.
            const int below = writeOutline(writer, item.children, numbers[i], pageObjects, childFirst, childLast);
            // Closed: a negative count of the items below.
            body += " /First " + ref(childFirst) + " /Last " + ref(childLast) + " /Count -" + std::to_string(below);
        }
        writer.object(numbers[i], body + " >>");
    }
    first = numbers.empty() ? 0 : numbers.front();
    last = numbers.empty() ? 0 : numbers.back();
    // Counts this level only: the levels below are closed and add no visible lines when the parent
    // is opened, which is the number that /Count asks for.
    return static_cast<int>(items.size());
}

// Lays the document out first and then writes it as PDF objects. The fixed objects and all pages
// get their numbers before anything is written, because links and outline refer to pages further
// on.
std::string render(int stateIndex, int pageLimit)
{
    const Document doc = compose(stateIndex, pageLimit);
    const State& state = kStates[static_cast<std::size_t>(stateIndex)];
    PdfWriter writer;
    const int catalog = writer.reserve();
    const int pagesRoot = writer.reserve();
    const int outlines = writer.reserve();
    const int fontRegular = writer.reserve();
    const int fontBold = writer.reserve();
    const int info = writer.reserve();

    std::vector<int> pageObjects;
    std::vector<int> contentObjects;
    // The objects above are 1 to 6, so page i becomes object 7 + 2i and its content 8 + 2i.
    for (std::size_t i = 0; i < doc.pages.size(); ++i) {
        pageObjects.push_back(writer.reserve());
        contentObjects.push_back(writer.reserve());
    }

    // Roman numbers for the front matter, then arabic from 1.
    writer.object(catalog, "<< /Type /Catalog /Pages " + ref(pagesRoot) + " /Outlines " + ref(outlines)
                               + " /PageMode /UseOutlines /PageLabels << /Nums [0 << /S /r >> "
                               + std::to_string(doc.frontPages) + " << /S /D >>] >> >>");
    // The order of this list is the page order of the document.
    std::string kids;
    for (int page : pageObjects)
        kids += ref(page) + ' ';
    writer.object(pagesRoot, "<< /Type /Pages /Count " + std::to_string(pageObjects.size()) + " /Kids [" + kids + "] >>");
    writer.object(fontRegular, "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman /Encoding /WinAnsiEncoding >>");
    writer.object(fontBold, "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Bold /Encoding /WinAnsiEncoding >>");
    writer.object(info, "<< /Title " + pdfUtf16(std::string("Landeskalvung ") + state.name)
                            + " /Producer (Kalvung-aktuell demo documents) >>");
    // F1 and F2 are the names that the content streams use for the regular and the bold font, so
    // they must stay the same in both places.
    const std::string resources = "<< /Font << /F1 " + ref(fontRegular) + " /F2 " + ref(fontBold) + " >> >>";
    for (std::size_t i = 0; i < doc.pages.size(); ++i) {
        std::string annotations;
        for (const Link& link : doc.links[i]) {
            const int number = writer.reserve();
            std::string body = "<< /Type /Annot /Subtype /Link /Rect [" + formatNumber(link.left) + ' '
                               + formatNumber(link.bottom) + ' ' + formatNumber(link.right) + ' ' + formatNumber(link.top)
                               + "] /Border [0 0 0] ";
            if (!link.uri.empty()) {
                body += "/A << /S /URI /URI " + pdfLiteral(link.uri) + " >>";
            } else {
                // Only a jump has a page: a web link's is -1.
                const std::string destination = "[" + ref(pageObjects[static_cast<std::size_t>(link.page)])
                                                + " /XYZ 0 " + formatNumber(link.y) + " null]";
                body += link.action ? "/A << /S /GoTo /D " + destination + " >>" : "/Dest " + destination;
            }
            writer.object(number, body + " >>");
            annotations += ref(number) + ' ';
        }
        // Written after the page's links, whose numbers it lists; a page without links gets no
        // /Annots entry.
        writer.object(pageObjects[i], "<< /Type /Page /Parent " + ref(pagesRoot) + " /MediaBox [0 0 595 842] /Resources "
                                          + resources + " /Contents " + ref(contentObjects[i])
                                          + (annotations.empty() ? std::string() : " /Annots [" + annotations + "]") + " >>");
        writer.stream(contentObjects[i], doc.pages[i]);
    }
    int first = 0;
    int last = 0;
    // The body has at least one part, so first and last are real object numbers. The positive
    // count shows the top level opened, with the levels below it closed.
    const int topLevel = writeOutline(writer, doc.outline, outlines, pageObjects, first, last);
    writer.object(outlines, "<< /Type /Outlines /First " + ref(first) + " /Last " + ref(last) + " /Count "
                                + std::to_string(topLevel) + " >>");
    return writer.finish(catalog, info);
}

} // namespace

namespace {

bool writeFile(const std::string& path, const std::string& data)
{
    // Binary mode keeps the line breaks as they are; translated ones would shift the offsets and
    // lengths noted in the PDF.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(data.data(), static_cast<std::streamsize>(data.size()));
    file.close();
    // Tested after closing, since buffered data may fail to reach the disk only then. A failed
    // open shows here as well, as the stream keeps its error state.
    if (!file)
        std::cerr << "cannot write " << path << '\n';
    return static_cast<bool>(file);
}

} // namespace

// Returns 0 when everything is written, 1 when a file cannot be written and 2 for wrong arguments.
int main(int argc, char** argv)
{
    if (argc == 4 && std::string_view(argv[1]) == "--large") {
        const int pages = std::atoi(argv[3]);
        // atoi gives 0 for text that does not start with a number, so that is refused here too.
        if (pages < 1 || pages > 100000) {
            std::cerr << "page count out of range\n";
            return 2;
        }
        // Index 1 is Bavaria, so the long document numbers its sections with "Art.".
        return writeFile(argv[2], render(1, pages)) ? 0 : 1;
    }
    if (argc != 2) {
        std::cerr << "usage: vexlo_docgen <output folder>\n       vexlo_docgen --large <file> <pages>\n";
        return 2;
    }
    const std::string folder = argv[1];
    // The first failure ends the run and leaves the files written before it in place. The folder
    // must exist, as opening a file does not create it. The page targets start with 153 for
    // bw1.pdf and 153 + 7 × 15 + 1 = 259 for by1.pdf.
    for (int i = 0; i < static_cast<int>(kStates.size()); ++i) {
        const std::string path = folder + '/' + kStates[static_cast<std::size_t>(i)].file + ".pdf";
        if (!writeFile(path, render(i, pageTarget(i))))
            return 1;
    }
    return 0;
}
