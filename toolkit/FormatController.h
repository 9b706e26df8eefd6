// FormatController: the stand-ins' format controller TcxFormatController. It holds the formats the
// date editors and currency displays use, and the input rules of the date and date-time editors,
// which accept a date in the date format or one of the typed date words (fetched through the text
// lookup), each word optionally followed by a sign and one to four digits ("Heute+3", "EDM-1").
#pragma once

#include <QLocale>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QStringView>

class TcxFormatController
{
public:
    // Number of typed date words; the last one ("now") is only for editors with a time.
    static constexpr int DateWordCount = 20;

    TcxFormatController();

    // Reads the formats again: the currency format (unless one was assigned), the date editors'
    // display formats, the locale, and the input rules built from the typed date words as the text
    // lookup gives them at this moment.
    void GetFormats();

    QLocale Locale() const { return FLocale; }
    QString DateFormat() const { return FDateFormat; }         // "dd.MM.yyyy"
    QString TimeFormat() const { return FTimeFormat; }         // "HH:mm:ss"
    QString DateTimeFormat() const { return FDateFormat + u' ' + FTimeFormat; }

    QString CurrencyFormat() const { return FCurrencyFormat; }
    // An assigned currency format survives GetFormats.
    void SetCurrencyFormat(const QString& aFormat);
    bool IsCurrencyFormatAssigned() const { return FCurrencyFormatAssigned; }

    // The typed date words as read by the last GetFormats, in their fixed order.
    QStringList DateWords() const { return FDateWords; }

    const QRegularExpression& DateEditMask() const { return FDateEditMask; }
    const QRegularExpression& DateTimeEditMask() const { return FDateTimeEditMask; }

    // Whether the whole typed text is acceptable to a date editor, or to a date-and-time editor.
    bool IsValidDateInput(QStringView aText) const;
    bool IsValidDateTimeInput(QStringView aText) const;

    // How often the formats were read (the constructor reads them once).
    int FormatsReadCount() const { return FFormatsReadCount; }

private:
    QLocale FLocale;
    QString FDateFormat;
    QString FTimeFormat;
    QString FCurrencyFormat;
    bool FCurrencyFormatAssigned = false;
    QStringList FDateWords;
    QRegularExpression FDateEditMask;
    QRegularExpression FDateTimeEditMask;
    int FFormatsReadCount = 0;
};

// The one format controller of the process, created on the first call.
TcxFormatController& cxFormatController();
