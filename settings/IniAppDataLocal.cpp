// Unit IniAppDataLocal.
#include "settings/IniAppDataLocal.h"

#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/ProfileFile.h"
#include "settings/FormatSettings.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

namespace {

// The profile-file functions truncate a value to the buffer; 2048 keeps 2047 characters.
constexpr std::uint32_t ValueBufferSize = 2048;
// Sizes in characters, not bytes. getSectionGuids doubles from the first value up to the second, 2
// to the power of 26.
constexpr std::uint32_t ListBufferStart = 16384;
constexpr std::uint32_t ListBufferLimit = 1u << 26;

TAppDataLocalIni* gAppDataLocalIni = nullptr; // owned; see InitializeIniAppDataLocal

// One separator between the parts, none doubled; an empty base leaves the relative part.
std::u16string combine(const std::u16string& aBase, const std::u16string& aRelative)
{
    if (aBase.empty())
        return aRelative;
    std::u16string path = aBase;
    if (!platform::IsPathDelimiter(path.back()))
        path += platform::PathDelim;
    return path + aRelative;
}

// aValue is set only when the result is true.
bool isHexDigit(char16_t aChar, unsigned& aValue)
{
    if (aChar >= u'0' && aChar <= u'9')
        aValue = aChar - u'0';
    else if (aChar >= u'a' && aChar <= u'f')
        aValue = aChar - u'a' + 10;
    else if (aChar >= u'A' && aChar <= u'F')
        aValue = aChar - u'A' + 10;
    else
        return false;
    return true;
}

// Decimal with an optional sign, or "0x"/"0X" and hex digits when the text is longer than two
// characters (hex wraps into the signed range, so 0xFFFFFFFF is -1).
std::optional<int> parseInt(const std::u16string& aText)
{
    // A bare "0x" is too short for this branch and is refused below at the 'x'.
    if (aText.size() > 2 && aText[0] == u'0' && (aText[1] == u'x' || aText[1] == u'X')) {
        std::uint64_t value = 0;
        for (std::size_t i = 2; i < aText.size(); ++i) {
            unsigned digit = 0;
            if (!isHexDigit(aText[i], digit))
                return std::nullopt;
            value = value << 4 | digit;
            // Checked after each digit, so the 64-bit value cannot overflow however long the text
            // is; leading zeros do no harm.
            if (value > 0xFFFFFFFFu)
                return std::nullopt;
        }
        return static_cast<int>(static_cast<std::uint32_t>(value));
    }
    std::size_t i = 0;
    bool negative = false;
    if (i < aText.size() && (aText[i] == u'-' || aText[i] == u'+'))
        negative = aText[i++] == u'-';
    // An empty text or a lone sign is no number. ReadInt relies on this to reach its default for a
    // missing key.
    if (i == aText.size())
        return std::nullopt;
    std::int64_t value = 0;
    for (; i < aText.size(); ++i) {
        if (aText[i] < u'0' || aText[i] > u'9')
            return std::nullopt;
        value = value * 10 + (aText[i] - u'0');
        // The limit is one above the largest int, since -2147483648 must pass. The same digits
        // without a minus are refused after the sign is applied. Stopping here also keeps the
        // 64-bit value from overflowing on long texts.
        if (value > static_cast<std::int64_t>(std::numeric_limits<int>::max()) + 1)
            return std::nullopt;
    }
    value = negative ? -value : value;
    if (value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

} // namespace

TIniFile::TIniFile(std::u16string aFileName) : FFileName(std::move(aFileName)) {}

TIniFile::~TIniFile()
{
    // Flush; its result says nothing reliable, so it is not looked at.
    platform::WritePrivateProfileStringW(nullptr, nullptr, nullptr, FFileName.c_str());
}

TAppDataLocalIni::TAppDataLocalIni()
{
    FIni.reset();
    const std::u16string relative =
        std::u16string(u"Vexlo Software") + platform::PathDelim + u"Kalvung";
    FHomePfad = combine(platform::RoamingAppDataPath(), relative);
    // Throwing here leaves the constructor, so InitializeIniAppDataLocal never assigns its pointer
    // and the store stays null.
    if (!platform::HasValidPathChars(FHomePfad))
        throw std::runtime_error("Ungültige Zeichen im Pfad");
    // A folder that cannot be created shows at the first write.
    if (!platform::DirectoryExists(FHomePfad))
        platform::ForceDirectories(FHomePfad);
    // FileName() reads through FIni, so no read or write may come before this line.
    FIni = std::make_unique<TIniFile>(combine(FHomePfad, u"user_settings.ini"));
}

TAppDataLocalIni::~TAppDataLocalIni()
{
    // Destroying the TIniFile flushes the file. From here on FIni is null and FileName() must not
    // be called.
    std::unique_ptr<TIniFile> ini = std::move(FIni);
    ini.reset();
}

std::u16string TAppDataLocalIni::ReadString(const std::u16string& aSection,
                                            const std::u16string& aIdent,
                                            const std::u16string& aDefault) const
{
    // The string is made at full size first because the profile function writes straight into its
    // memory.
    std::u16string buffer(ValueBufferSize, u'\0');
    const std::uint32_t length =
        platform::GetPrivateProfileStringW(aSection.c_str(), aIdent.c_str(), aDefault.c_str(),
                                           buffer.data(), ValueBufferSize, FileName().c_str());
    // The returned length excludes the terminator. Cutting to it removes the unused zeros, and the
    // minimum keeps the size within what the buffer can hold besides its null.
    buffer.resize(std::min(length, ValueBufferSize - 1));
    return buffer;
}

int TAppDataLocalIni::ReadInt(const std::u16string& aSection, const std::u16string& aIdent,
                              int aDefault) const
{
    // The empty default makes a missing key look like an empty value; parseInt refuses both, and
    // also "12abc", so all of these give aDefault.
    return parseInt(ReadString(aSection, aIdent, u"")).value_or(aDefault);
}

bool TAppDataLocalIni::ReadBool(const std::u16string& aSection, const std::u16string& aIdent,
                                bool aDefault) const
{
    // Any number but 0 counts as true. A word such as "true" is not a number and gives aDefault.
    return ReadInt(aSection, aIdent, aDefault ? 1 : 0) != 0;
}

double TAppDataLocalIni::ReadFloat(const std::u16string& aSection, const std::u16string& aIdent,
                                   double aDefault) const
{
    const std::u16string text = ReadString(aSection, aIdent, u"");
    if (text.empty())
        return aDefault;
    // The text must follow the current regional format: "1,5" written under a comma locale gives
    // aDefault when the program later runs with a point.
    return TryStrToFloat(text, FormatSettings()).value_or(aDefault);
}

double TAppDataLocalIni::ReadDateTime(const std::u16string& aSection,
                                      const std::u16string& aIdent) const
{
    const std::u16string text = ReadString(aSection, aIdent, u"");
    if (text.empty())
        return 0;
    // An unreadable text and a missing one both give 0, so callers cannot tell them apart from a
    // stored 0.
    return TryStrToDateTime(text, FormatSettings()).value_or(0);
}

TGUID TAppDataLocalIni::ReadGuid(const std::u16string& aSection, const std::u16string& aIdent) const
{
    const std::u16string text = ReadString(aSection, aIdent, u"");
    // Only an empty text is forgiven; any other text goes to StringToGUID, which throws instead of
    // falling back as the other reads do.
    if (text.empty())
        return TGUID{};
    return StringToGUID(text);
}

void TAppDataLocalIni::WriteString(const std::u16string& aSection, const std::u16string& aIdent,
                                   const std::u16string& aValue)
{
    writeProfile(aSection.c_str(), aIdent.c_str(), aValue.c_str());
}

// WriteString and ClearSection both end here, so every refused change throws the same exception.
void TAppDataLocalIni::writeProfile(const char16_t* aSection, const char16_t* aIdent, const char16_t* aValue)
{
    // A new file is made one that keeps every character (a program path in any script); files
    // written before stay in their encoding.
    platform::PrepareUnicodeProfileFile(FileName().c_str());
    if (!platform::WritePrivateProfileStringW(aSection, aIdent, aValue, FileName().c_str()))
        throw EIniFileException("In " + platform::Utf16ToUtf8(FileName())
                                + " kann nicht geschrieben werden");
}

void TAppDataLocalIni::WriteInt(const std::u16string& aSection, const std::u16string& aIdent,
                                int aValue)
{
    const std::string digits = std::to_string(aValue);
    WriteString(aSection, aIdent, std::u16string(digits.begin(), digits.end()));
}

void TAppDataLocalIni::WriteBool(const std::u16string& aSection, const std::u16string& aIdent,
                                 bool aValue)
{
    // Stored as a number because ReadBool goes through ReadInt.
    WriteString(aSection, aIdent, aValue ? u"1" : u"0");
}

// Here the GUID is the key, in the form that getSectionGuids reads back from a section.
void TAppDataLocalIni::WriteBool(const std::u16string& aSection, const TGUID& aIdent, bool aValue)
{
    WriteBool(aSection, GUIDToString(aIdent), aValue);
}

void TAppDataLocalIni::WriteFloat(const std::u16string& aSection, const std::u16string& aIdent,
                                  double aValue)
{
    // FloatToStr and ReadFloat use the same shared settings, so the value reads back unchanged as
    // long as the regional format stays the same.
    WriteString(aSection, aIdent, FloatToStr(aValue, FormatSettings()));
}

void TAppDataLocalIni::WriteDateTime(const std::u16string& aSection, const std::u16string& aIdent,
                                     double aValue)
{
    // DateTimeToStr throws EConvertError for a value it cannot express. This happens before the
    // write, so the old entry stays.
    WriteString(aSection, aIdent, DateTimeToStr(aValue, FormatSettings()));
}

void TAppDataLocalIni::WriteGuid(const std::u16string& aSection, const std::u16string& aIdent,
                                 const TGUID& aValue)
{
    WriteString(aSection, aIdent, GUIDToString(aValue));
}

void TAppDataLocalIni::ClearSection(const std::u16string& aSection)
{
    // The null key removes the section with all its keys, not just their values.
    writeProfile(aSection.c_str(), nullptr, nullptr);
}

std::unique_ptr<std::vector<TGUID>>
TAppDataLocalIni::getSectionGuids(const std::u16string& aSection) const
{
    auto result = std::make_unique<std::vector<TGUID>>();

    // A list that fills the buffer up to its last two cells may have been cut: ask again with
    // more room, so that no key is lost however many the section holds.
    std::u16string buffer;
    std::uint32_t length = 0;
    for (std::uint32_t size = ListBufferStart;; size *= 2) {
        buffer.assign(size, u'\0');
        // A null key asks for the names of all keys in the section, each closed by a null
        // character, instead of a single value.
        length = platform::GetPrivateProfileStringW(aSection.c_str(), nullptr, nullptr,
                                                    buffer.data(), size, FileName().c_str());
        // At the size limit the list is taken as it is, which guarantees that the doubling ends.
        if (length < size - 2 || size >= ListBufferLimit)
            break;
    }
    buffer.resize(std::min<std::size_t>(length, buffer.size()));

    std::vector<std::u16string> names;
    for (std::size_t start = 0; start < buffer.size();) {
        // Cuts the list at its null characters. It works whether or not the last name keeps its
        // closing null: with it, start reaches the end of the buffer; without it, the break below
        // ends the loop.
        const auto end = buffer.find(u'\0', start);
        names.push_back(buffer.substr(start, end == std::u16string::npos ? end : end - start));
        if (end == std::u16string::npos)
            break;
        start = end + 1;
    }
    // A single key that is not a GUID throws and discards the names already converted, so a caller
    // gets the full list or none.
    for (const auto& name : names)
        result->push_back(StringToGUID(name));
    return result;
}

TAppDataLocalIni* AppDataLocalIni()
{
    return gAppDataLocalIni;
}

void InitializeIniAppDataLocal()
{
    // This call fixes the shared settings before any value is read or written.
    FormatSettings(); // the regional formats are those of the start
    // A second call keeps the existing store. After a failed construction the pointer is still
    // null, so a later call tries again.
    if (!gAppDataLocalIni)
        gAppDataLocalIni = new TAppDataLocalIni;
}

void FinalizeIniAppDataLocal()
{
    // The pointer is cleared before the delete, so AppDataLocalIni() no longer hands out the store
    // while its destructor flushes the file. Without a store this deletes null, which does
    // nothing.
    TAppDataLocalIni* ini = gAppDataLocalIni;
    gAppDataLocalIni = nullptr;
    delete ini;
}
