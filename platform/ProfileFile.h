// ProfileFile: the Windows profile-file functions (INI files), with their Win32 contracts.
// On Windows they forward to the system; on POSIX systems they are our own implementation.
#pragma once

#include <cstdint>

namespace platform {

// Reads one value (section and key given), the key names of a section (key null) or the section
// names (section null) into buffer, which holds size UTF-16 characters. Lists are NUL-separated and
// end with an extra NUL. Returns the number of characters stored, without the final NUL(s).
std::uint32_t GetPrivateProfileStringW(const char16_t* section, const char16_t* key,
                                       const char16_t* defaultValue, char16_t* buffer,
                                       std::uint32_t size, const char16_t* fileName);

// Writes a value; value null deletes the key, key null deletes the section, all three null flushes.
// Returns false when the file cannot be written, and for the flush call, which has nothing to do.
// Arguments that would not read back as written (a line break anywhere, a key holding '=' or
// starting like a comment or a header) are refused with false and the file stays as it was.
bool WritePrivateProfileStringW(const char16_t* section, const char16_t* key,
                                const char16_t* value, const char16_t* fileName);

// Makes sure a file that a write is about to create keeps every character: on Windows a missing
// file is created empty in UTF-16LE (only its byte-order mark), which the system's functions then
// keep writing in Unicode, where they would create it in the ANSI code page and replace what that
// cannot hold. Elsewhere a new file is UTF-8 already and nothing is done. An existing file is left
// as it is, whatever its encoding. False when a missing file could not be created (the write that
// follows then fails too).
bool PrepareUnicodeProfileFile(const char16_t* fileName);

} // namespace platform
