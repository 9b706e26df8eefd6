// Global: the program folder and the shell helpers shared by the main window and the dialogs.
// Depends on the platform layer and Qt only; never on the main window.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Folder of the running program file, ending with the platform's path separator. Empty until the
// start-up sets it (SetProgramFolderFromExecutable); cleared by FinalizeGlobal at program end.
// QString's default constructor is constexpr, so this needs no dynamic initialisation.
extern QString ProgramFolder;

// Sets ProgramFolder from the running program file's path.
void SetProgramFolderFromExecutable();
// The folder part of a program file's path, up to and including its last separator.
QString ProgramFolderOf(const QString& programFilePath);
// Clears the unit's global strings (the last step of the program's tear-down).
void FinalizeGlobal();

// Opens a target (web address, document or program) through the shell; the result is ignored.
void ShellOpen(QWidget* owner, const QString& target);

// Opens a new e-mail to the maker ("mailto:<address>?subject=Kalvung-aktuell"); returns the shell's
// result (above 32 is success).
int ShellMailToMaker(QWidget* owner);

// The shell's open operation with explicit arguments; each argument reaches the started program as
// exactly one argument. Returns the shell's result (above 32 is success).
int ShellOpenWith(QWidget* owner, const QString& file, const QStringList& arguments);

// Last modification time (local time) of a file, links followed, as days since 30.12.1899 with the
// time of day as fraction; 0 when there is no such file.
double GetFileDate(const QString& fileName);

// The maker's addresses from the build settings.
QString MakerMailAddress();
QString MakerWebAddress();
QString OrderPageAddress();
