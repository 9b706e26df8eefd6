// Unit IniAppDataLocal: the per-user settings file "user_settings.ini" in the folder
// "Vexlo Software" / "Kalvung" below the user's roaming application-data folder.
// Every read and write goes straight to the file through the profile-file functions; nothing is
// cached. Texts are UTF-16 (std::u16string), so callers pass literals like u"StyleWindow".
// The first write creates the file so that it keeps every character: UTF-16LE with its byte-order
// mark on Windows (where the system would create it in the ANSI code page), UTF-8 elsewhere. A file
// that exists keeps its encoding.
#pragma once

#include "settings/Guid.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// A write or section removal that the file refused; the message names the file (German UTF-8).
class EIniFileException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The INI file the store is bound to. Binding opens and creates nothing; destroying it asks the
// profile-file functions to flush the file.
class TIniFile {
public:
    explicit TIniFile(std::u16string aFileName);
    ~TIniFile();
    TIniFile(const TIniFile&) = delete;
    TIniFile& operator=(const TIniFile&) = delete;

    const std::u16string& FileName() const { return FFileName; }

private:
    std::u16string FFileName;
};

class TAppDataLocalIni {
public:
    // Works out the settings folder, creates it with its parents when missing (a failure shows
    // at the first write) and binds the file. Throws std::runtime_error when the folder path
    // holds characters that paths cannot contain.
    TAppDataLocalIni();
    virtual ~TAppDataLocalIni();
    TAppDataLocalIni(const TAppDataLocalIni&) = delete;
    TAppDataLocalIni& operator=(const TAppDataLocalIni&) = delete;

    // Reads give the default when the file, section or key is missing or the text does not
    // read as the type.
    std::u16string ReadString(const std::u16string& aSection, const std::u16string& aIdent,
                              const std::u16string& aDefault) const; // at most 2047 characters
    int ReadInt(const std::u16string& aSection, const std::u16string& aIdent, int aDefault) const;
    bool ReadBool(const std::u16string& aSection, const std::u16string& aIdent, bool aDefault) const;
    double ReadFloat(const std::u16string& aSection, const std::u16string& aIdent,
                     double aDefault) const;
    // 0 when missing or unreadable.
    double ReadDateTime(const std::u16string& aSection, const std::u16string& aIdent) const;
    // All-zero when missing or empty; throws EConvertError for any other non-GUID text.
    TGUID ReadGuid(const std::u16string& aSection, const std::u16string& aIdent) const;

    // Writes throw EIniFileException "In <file> kann nicht geschrieben werden" when refused;
    // the value is then not stored.
    void WriteString(const std::u16string& aSection, const std::u16string& aIdent,
                     const std::u16string& aValue);
    void WriteInt(const std::u16string& aSection, const std::u16string& aIdent, int aValue);
    void WriteBool(const std::u16string& aSection, const std::u16string& aIdent, bool aValue);
    void WriteBool(const std::u16string& aSection, const TGUID& aIdent, bool aValue);
    void WriteFloat(const std::u16string& aSection, const std::u16string& aIdent, double aValue);
    void WriteDateTime(const std::u16string& aSection, const std::u16string& aIdent,
                       double aValue);
    void WriteGuid(const std::u16string& aSection, const std::u16string& aIdent,
                   const TGUID& aValue);
    void ClearSection(const std::u16string& aSection);

    // The GUIDs named by the section's keys, in file order (empty for an absent section).
    // Throws EConvertError when a key is not a GUID text.
    std::unique_ptr<std::vector<TGUID>> getSectionGuids(const std::u16string& aSection) const;

    // The settings folder, without a trailing separator.
    std::u16string getHomePath() const { return FHomePfad; }

    // Full path of the settings file.
    const std::u16string& FileName() const { return FIni->FileName(); }

private:
    // Writes through the system's profile function (a null value deletes, a null key the section);
    // a new file is made one that keeps every character first.
    void writeProfile(const char16_t* aSection, const char16_t* aIdent, const char16_t* aValue);

    std::u16string FHomePfad;
    std::unique_ptr<TIniFile> FIni;
};

// The one store of the program; null before InitializeIniAppDataLocal and after
// FinalizeIniAppDataLocal.
TAppDataLocalIni* AppDataLocalIni();

// Run by the program entry in its initialisation steps (creates the store unless one exists)
// and in reverse at the end (clears the variable first, then frees the store).
void InitializeIniAppDataLocal();
void FinalizeIniAppDataLocal();
