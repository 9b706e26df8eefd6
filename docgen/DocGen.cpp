// DocGen: writes the sixteen demo state documents.
//
// The real building codes are not ours to ship, so the build writes stand-ins: several hundred
// pages of German legal-style prose per state, set in the standard Times fonts (WinAnsiEncoding,
// so umlauts and "§" are searchable text), with a three-level outline (part, section, paragraph).
// Everything derives from the state's index, so every run writes the same bytes.
//
// Usage: vexlo_docgen <output folder>
//        vexlo_docgen --large <file> <pages>   (one long document, for benchmarks)

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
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

struct State
{
    const char* file;
    const char* name;
};

constexpr std::array<State, 16> kStates = {{
    {"bw1", "Baden-Württemberg"}, {"by1", "Bayern"}, {"bln1", "Berlin"}, {"bbg1", "Brandenburg"},
    {"brem1", "Bremen"}, {"hh1", "Hamburg"}, {"hs1", "Hessen"}, {"mv1", "Mecklenburg-Vorpommern"},
    {"ns1", "Niedersachsen"}, {"nw1", "Nordrhein-Westfalen"}, {"rp1", "Rheinland-Pfalz"},
    {"saa1", "Saarland"}, {"sa1", "Sachsen"}, {"lsa1", "Sachsen-Anhalt"}, {"sh1", "Schleswig-Holstein"},
    {"th1", "Thüringen"},
}};

// Deterministic pseudo-random numbers (splitmix64), so the documents never change between builds.
class Random
{
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int range(int low, int high) { return low + static_cast<int>(next() % static_cast<std::uint64_t>(high - low + 1)); }
    template <typename T, std::size_t N>
    const T& pick(const std::array<T, N>& items) { return items[next() % N]; }

private:
    std::uint64_t m_state;
};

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
constexpr std::array<const char*, 4> kModalsPlural = {"müssen", "sollen", "dürfen nur", "können"};
constexpr std::array<const char*, 4> kModalsSingular = {"muss", "soll", "darf nur", "kann"};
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
constexpr std::array<const char*, 10> kQualifiers = {
    "",
    " Dies gilt nicht für Garagen bis 30 m² Nutzfläche.",
    " Ausnahmen können zugelassen werden, wenn Bedenken wegen des Brandschutzes nicht bestehen.",
    " Das Nähere regelt die Rechtsverordnung nach § 85.",
    " § 6 Abs. 2 gilt entsprechend.",
    " Im Land %s gelten ergänzend die örtlichen Bauvorschriften der Gemeinden.",
    " Über Abweichungen entscheidet die Bauaufsichtsbehörde im Einzelfall.",
    " Die §§ 30 bis 37 des Baugesetzbuchs bleiben unberührt.",
    "",
    " Satz 1 gilt für Wohngebäude der Gebäudeklassen 1 und 2 nicht.",
};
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
        const auto c = static_cast<unsigned char>(text[i]);
        char32_t cp = c;
        int extra = 0;
        if (c >= 0xF0) { cp = c & 0x07; extra = 3; }
        else if (c >= 0xE0) { cp = c & 0x0F; extra = 2; }
        else if (c >= 0xC0) { cp = c & 0x1F; extra = 1; }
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
    auto unit = [&](unsigned u) {
        for (int shift = 12; shift >= 0; shift -= 4)
            out.push_back(hex[(u >> shift) & 0xF]);
    };
    for (char32_t cp : decodeUtf8(utf8)) {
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
        if (c == '(' || c == ')' || c == '\\')
            out.push_back('\\');
        out.push_back(c);
    }
    out.push_back(')');
    return out;
}

double textWidth(const std::string& winAnsi, bool bold, double size)
{
    const auto& widths = bold ? kTimesBold : kTimesRoman;
    double units = 0;
    for (char c : winAnsi) {
        const auto code = static_cast<unsigned char>(c);
        if (code >= 32)
            units += widths[code - 32];
    }
    return units * size / 1000.0;
}

std::string formatNumber(double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return buffer;
}

struct OutlineItem
{
    std::string title; // UTF-8
    int page = 0;
    double y = 0;
    std::vector<OutlineItem> children;
};

// Lays out text on A4 pages and collects the outline; stops at the page limit.
class Typesetter
{
public:
    static constexpr double kPageWidth = 595.0;
    static constexpr double kPageHeight = 842.0;
    static constexpr double kMargin = 72.0;
    static constexpr double kBottom = 90.0;

    explicit Typesetter(int pageLimit) : m_pageLimit(pageLimit) { newPage(); }

    bool full() const { return m_full; }
    int currentPage() const { return static_cast<int>(m_pages.size()) - 1; }
    double cursor() const { return m_y; }
    const std::vector<std::string>& pages() const { return m_pages; }

    // A heading kept together with at least two lines of what follows it.
    void heading(const std::string& utf8, double size, double spaceBefore)
    {
        if (m_y - spaceBefore - size * 1.3 - 2 * kLeading < kBottom)
            newPage();
        else if (m_y < kPageHeight - kMargin)
            m_y -= spaceBefore;
        line(toWinAnsi(utf8), true, size, size * 1.3);
    }

    void paragraph(const std::string& utf8, double spaceBefore)
    {
        if (m_full)
            return;
        m_y -= spaceBefore;
        const std::string text = toWinAnsi(utf8);
        const double maxWidth = kPageWidth - 2 * kMargin;
        std::string current;
        std::size_t pos = 0;
        while (pos <= text.size() && !m_full) {
            std::size_t end = text.find(' ', pos);
            if (end == std::string::npos)
                end = text.size();
            const std::string word = text.substr(pos, end - pos);
            const std::string candidate = current.empty() ? word : current + ' ' + word;
            if (!current.empty() && textWidth(candidate, false, kTextSize) > maxWidth) {
                line(current, false, kTextSize, kLeading);
                current = word;
            } else {
                current = candidate;
            }
            pos = end + 1;
        }
        if (!current.empty())
            line(current, false, kTextSize, kLeading);
    }

    void centred(const std::string& utf8, bool bold, double size, double advance)
    {
        const std::string text = toWinAnsi(utf8);
        const double x = (kPageWidth - textWidth(text, bold, size)) / 2;
        m_y -= advance;
        m_pages.back() += "BT /" + std::string(bold ? "F2 " : "F1 ") + formatNumber(size) + " Tf " + formatNumber(x) + ' '
                          + formatNumber(m_y) + " Td " + pdfLiteral(text) + " Tj ET\n";
    }

    void newPage()
    {
        if (static_cast<int>(m_pages.size()) >= m_pageLimit) {
            m_full = true;
            return;
        }
        m_pages.emplace_back();
        m_y = kPageHeight - kMargin;
    }

private:
    static constexpr double kTextSize = 11.0;
    static constexpr double kLeading = 14.0;

    void line(const std::string& winAnsi, bool bold, double size, double advance)
    {
        if (m_full)
            return;
        if (m_y - advance < kBottom) {
            newPage();
            if (m_full)
                return;
        }
        m_y -= advance;
        m_pages.back() += "BT /" + std::string(bold ? "F2 " : "F1 ") + formatNumber(size) + " Tf "
                          + formatNumber(kMargin) + ' ' + formatNumber(m_y) + " Td " + pdfLiteral(winAnsi) + " Tj ET\n";
    }

    int m_pageLimit;
    std::vector<std::string> m_pages;
    double m_y = 0;
    bool m_full = false;
};

std::string replaceState(std::string text, const std::string& stateName)
{
    const auto at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, stateName);
    return text;
}

std::string sentence(Random& random, const std::string& stateName)
{
    const Subject& subject = random.pick(kSubjects);
    const char* modal = subject.plural ? random.pick(kModalsPlural) : random.pick(kModalsSingular);
    std::string text = std::string(subject.text) + ' ' + modal + ' ' + random.pick(kPredicates) + '.';
    return text + replaceState(random.pick(kQualifiers), stateName);
}

// The page count of each state: all different, between 150 and 400.
int pageTarget(int stateIndex) { return 153 + ((stateIndex * 7) % 16) * 15 + stateIndex % 3; }

struct Document
{
    std::vector<std::string> pages;
    std::vector<OutlineItem> outline;
};

Document compose(int stateIndex, int pageLimit)
{
    const State& state = kStates[static_cast<std::size_t>(stateIndex)];
    const std::string stateName = state.name;
    Random random(0x4B616C76756E67ull + static_cast<std::uint64_t>(stateIndex) * 7919u);
    Typesetter setter(pageLimit);
    Document doc;

    setter.centred("Landeskalvung " + stateName, true, 20, 60);
    setter.centred("Bauordnung für das Land " + stateName, false, 13, 28);
    setter.centred("in der Fassung der Bekanntmachung vom " + std::to_string(1 + stateIndex) + ". März 20"
                       + std::to_string(10 + stateIndex % 9),
                   false, 11, 20);
    setter.paragraph("Diese Ausgabe ist ein Beispieldokument. Sie gibt keine geltende Rechtslage wieder; Aufbau und "
                     "Wortlaut sind für die Anzeige im Programm erzeugt.",
                     36);

    int paragraphNumber = 1;
    for (int part = 1; !setter.full(); ++part) {
        OutlineItem partItem;
        partItem.title = "Teil " + std::to_string(part) + " – " + kPartTitles[static_cast<std::size_t>(part - 1) % kPartTitles.size()];
        setter.heading(partItem.title, 14, 24);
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
                item.title = "§ " + std::to_string(paragraphNumber) + " " + random.pick(kParagraphTitles);
                setter.heading(item.title, 11, 12);
                item.page = setter.currentPage();
                item.y = setter.cursor() + 14;
                const int subsections = random.range(1, 5);
                for (int absatz = 1; absatz <= subsections && !setter.full(); ++absatz) {
                    // Built by appending: GCC 12 at -O3 warns of a false overlap (-Wrestrict) in "literal" + string&&.
                    std::string text;
                    if (subsections > 1)
                        text.append("(").append(std::to_string(absatz)).append(") ");
                    const int sentences = random.range(2, 6);
                    for (int s = 0; s < sentences; ++s) {
                        if (s)
                            text += ' ';
                        text += sentence(random, stateName);
                    }
                    setter.paragraph(text, 4);
                }
                sectionItem.children.push_back(std::move(item));
            }
            partItem.children.push_back(std::move(sectionItem));
        }
        doc.outline.push_back(std::move(partItem));
    }
    doc.pages = setter.pages();

    // Page footers once the page count is known.
    const int total = static_cast<int>(doc.pages.size());
    for (int i = 0; i < total; ++i) {
        const std::string footer = toWinAnsi("Landeskalvung " + stateName + " – Seite " + std::to_string(i + 1) + " von "
                                              + std::to_string(total));
        const double x = (Typesetter::kPageWidth - textWidth(footer, false, 9)) / 2;
        doc.pages[static_cast<std::size_t>(i)] += "BT /F1 9.00 Tf " + formatNumber(x) + " 50.00 Td " + pdfLiteral(footer) + " Tj ET\n";
    }
    return doc;
}

class PdfWriter
{
public:
    int reserve() { m_offsets.push_back(0); return static_cast<int>(m_offsets.size()); }
    void object(int number, const std::string& body)
    {
        m_offsets[static_cast<std::size_t>(number - 1)] = m_out.size();
        m_out += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
    }
    void stream(int number, const std::string& data)
    {
        object(number, "<< /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "endstream");
    }
    std::string finish(int root, int info)
    {
        const std::size_t xref = m_out.size();
        m_out += "xref\n0 " + std::to_string(m_offsets.size() + 1) + "\n0000000000 65535 f \n";
        char entry[32];
        for (std::size_t offset : m_offsets) {
            std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
            m_out += entry;
        }
        m_out += "trailer\n<< /Size " + std::to_string(m_offsets.size() + 1) + " /Root " + std::to_string(root)
                 + " 0 R /Info " + std::to_string(info) + " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
        return std::move(m_out);
    }

private:
    std::string m_out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> m_offsets;
};

std::string ref(int number) { return std::to_string(number) + " 0 R"; }

// Writes an outline level; returns the number of items below the parent (for /Count).
int writeOutline(PdfWriter& writer, const std::vector<OutlineItem>& items, int parent, const std::vector<int>& pageObjects,
                 int& first, int& last)
{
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
        body += " /Dest [" + ref(pageObjects[static_cast<std::size_t>(item.page)]) + " /XYZ 0 " + formatNumber(item.y) + " null]";
        if (!item.children.empty()) {
            int childFirst = 0;
            int childLast = 0;
            const int below = writeOutline(writer, item.children, numbers[i], pageObjects, childFirst, childLast);
            // Closed: a negative count of the items below.
            body += " /First " + ref(childFirst) + " /Last " + ref(childLast) + " /Count -" + std::to_string(below);
        }
        writer.object(numbers[i], body + " >>");
    }
    first = numbers.empty() ? 0 : numbers.front();
    last = numbers.empty() ? 0 : numbers.back();
    return static_cast<int>(items.size());
}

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
    for (std::size_t i = 0; i < doc.pages.size(); ++i) {
        pageObjects.push_back(writer.reserve());
        contentObjects.push_back(writer.reserve());
    }

    writer.object(catalog, "<< /Type /Catalog /Pages " + ref(pagesRoot) + " /Outlines " + ref(outlines)
                               + " /PageMode /UseOutlines >>");
    std::string kids;
    for (int page : pageObjects)
        kids += ref(page) + ' ';
    writer.object(pagesRoot, "<< /Type /Pages /Count " + std::to_string(pageObjects.size()) + " /Kids [" + kids + "] >>");
    writer.object(fontRegular, "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman /Encoding /WinAnsiEncoding >>");
    writer.object(fontBold, "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Bold /Encoding /WinAnsiEncoding >>");
    writer.object(info, "<< /Title " + pdfUtf16(std::string("Landeskalvung ") + state.name)
                            + " /Producer (Kalvung-aktuell demo documents) >>");
    const std::string resources = "<< /Font << /F1 " + ref(fontRegular) + " /F2 " + ref(fontBold) + " >> >>";
    for (std::size_t i = 0; i < doc.pages.size(); ++i) {
        writer.object(pageObjects[i], "<< /Type /Page /Parent " + ref(pagesRoot) + " /MediaBox [0 0 595 842] /Resources "
                                          + resources + " /Contents " + ref(contentObjects[i]) + " >>");
        writer.stream(contentObjects[i], doc.pages[i]);
    }
    int first = 0;
    int last = 0;
    const int topLevel = writeOutline(writer, doc.outline, outlines, pageObjects, first, last);
    writer.object(outlines, "<< /Type /Outlines /First " + ref(first) + " /Last " + ref(last) + " /Count "
                                + std::to_string(topLevel) + " >>");
    return writer.finish(catalog, info);
}

} // namespace

namespace {

bool writeFile(const std::string& path, const std::string& data)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(data.data(), static_cast<std::streamsize>(data.size()));
    file.close();
    if (!file)
        std::cerr << "cannot write " << path << '\n';
    return static_cast<bool>(file);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string_view(argv[1]) == "--large") {
        const int pages = std::atoi(argv[3]);
        if (pages < 1 || pages > 100000) {
            std::cerr << "page count out of range\n";
            return 2;
        }
        return writeFile(argv[2], render(1, pages)) ? 0 : 1;
    }
    if (argc != 2) {
        std::cerr << "usage: vexlo_docgen <output folder>\n       vexlo_docgen --large <file> <pages>\n";
        return 2;
    }
    const std::string folder = argv[1];
    for (int i = 0; i < static_cast<int>(kStates.size()); ++i) {
        const std::string path = folder + '/' + kStates[static_cast<std::size_t>(i)].file + ".pdf";
        if (!writeFile(path, render(i, pageTarget(i))))
            return 1;
    }
    return 0;
}
