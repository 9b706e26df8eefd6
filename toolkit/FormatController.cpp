// FormatController
#include "toolkit/FormatController.h"

#include "toolkit/TextLookup.h"

#include <array>

namespace {

struct DateWord
{
    const char16_t* identity;
    const char16_t* englishDefault;
};

// Fixed order: the editors of a date alone take all but the last.
constexpr std::array<DateWord, TcxFormatController::DateWordCount> kDateWords = {{
    {u"cxSDateToday", u"today"},
    {u"cxSDateYesterday", u"yesterday"},
    {u"cxSDateTomorrow", u"tomorrow"},
    {u"cxSDateSunday", u"Sunday"},
    {u"cxSDateMonday", u"Monday"},
    {u"cxSDateTuesday", u"Tuesday"},
    {u"cxSDateWednesday", u"Wednesday"},
    {u"cxSDateThursday", u"Thursday"},
    {u"cxSDateFriday", u"Friday"},
    {u"cxSDateSaturday", u"Saturday"},
    {u"cxSDateFirst", u"first"},
    {u"cxSDateSecond", u"second"},
    {u"cxSDateThird", u"third"},
    {u"cxSDateFourth", u"fourth"},
    {u"cxSDateFifth", u"fifth"},
    {u"cxSDateSixth", u"sixth"},
    {u"cxSDateSeventh", u"seventh"},
    {u"cxSDateBOM", u"bom"},
    {u"cxSDateEOM", u"eom"},
    {u"cxSDateNow", u"now"},
}};

// A pattern for a date or time format: day, month, hour, minute and second fields take one or two
// digits, the year exactly as many as the format has letters; everything else stands for itself.
QString fieldsPattern(const QString& format)
{
    QString pattern;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        qsizetype run = 1;
        while (i + run < format.size() && format.at(i + run) == c)
            ++run;
        if (c == u'y')
            pattern += QStringLiteral("\\d{%1}").arg(run);
        else if (c == u'd' || c == u'M' || c == u'H' || c == u'h' || c == u'm' || c == u's')
            pattern += QStringLiteral("\\d{1,2}");
        else
            pattern += QRegularExpression::escape(format.mid(i, run));
        i += run;
    }
    return pattern;
}

// One of the words, optionally with a sign and one to four digits. Empty words are left out, so a
// word replaced by nothing cannot make every input acceptable.
QString wordsPattern(const QStringList& words)
{
    QStringList alternatives;
    for (const QString& word : words) {
        if (!word.isEmpty())
            alternatives.append(QRegularExpression::escape(word));
    }
    if (alternatives.isEmpty())
        return QString();
    return QStringLiteral("(?:%1)(?:[+-]\\d{1,4})?").arg(alternatives.join(u'|'));
}

QRegularExpression anchoredRule(const QString& datePart, const QString& words)
{
    const QString body = words.isEmpty() ? datePart : QStringLiteral("(?:%1)|(?:%2)").arg(datePart, words);
    // Typed words are matched regardless of case, as a user types "heute" as well as "Heute".
    return QRegularExpression(QRegularExpression::anchoredPattern(body),
                              QRegularExpression::CaseInsensitiveOption
                                  | QRegularExpression::UseUnicodePropertiesOption);
}

} // namespace

TcxFormatController::TcxFormatController()
{
    GetFormats();
}

void TcxFormatController::SetCurrencyFormat(const QString& aFormat)
{
    FCurrencyFormat = aFormat;
    FCurrencyFormatAssigned = true;
}

void TcxFormatController::GetFormats()
{
    // The program is German only: its formats are those of Germany, whatever the system says.
    FLocale = QLocale(QLocale::German, QLocale::Germany);
    FDateFormat = QStringLiteral("dd.MM.yyyy");
    FTimeFormat = QStringLiteral("HH:mm:ss");
    if (!FCurrencyFormatAssigned)
        FCurrencyFormat = QStringLiteral("#,##0.00 ") + FLocale.currencySymbol(QLocale::CurrencySymbol);

    FDateWords.clear();
    for (const DateWord& w : kDateWords)
        FDateWords.append(cxGetResourceString(QStringView(w.identity), QStringView(w.englishDefault)));

    const QString date = fieldsPattern(FDateFormat);
    // The seconds are optional when typing.
    const QString time = fieldsPattern(QStringLiteral("HH:mm")) + QStringLiteral("(?::\\d{1,2})?");
    FDateEditMask = anchoredRule(date, wordsPattern(FDateWords.mid(0, DateWordCount - 1)));
    FDateTimeEditMask = anchoredRule(date + QStringLiteral("(?:\\s+") + time + u')' + u'?',
                                     wordsPattern(FDateWords));
    ++FFormatsReadCount;
}

bool TcxFormatController::IsValidDateInput(QStringView aText) const
{
    return FDateEditMask.match(aText.trimmed()).hasMatch();
}

bool TcxFormatController::IsValidDateTimeInput(QStringView aText) const
{
    return FDateTimeEditMask.match(aText.trimmed()).hasMatch();
}

TcxFormatController& cxFormatController()
{
    static TcxFormatController controller;
    return controller;
}
