// Global
#include "common/Global.h"

#include "platform/FileSystem.h"
#include "platform/ShellOpen.h"

#include <QCoreApplication>
#include <QDir>
#include <QWidget>

// Keeps the folder of the running program and passes web addresses, documents, programs and mail
// on to the system's shell. The three public open functions all go through the local shellOpen,
// which turns the Qt arguments into one platform request and hands back the shell's result;
// ShellOpen drops that result. ProgramFolder holds a path only between
// SetProgramFolderFromExecutable and FinalizeGlobal.
QString ProgramFolder;

namespace {
std::uintptr_t nativeHandle(QWidget* owner)
{
    if (!owner)
        return 0;
    // Only a window that exists already is passed on; asking for an id would create one.
    return static_cast<std::uintptr_t>(owner->window()->internalWinId());
}

int shellOpen(QWidget* owner, const QString& file, const QStringList& arguments)
{
    platform::ShellOpenRequest request;
    request.owner = nativeHandle(owner);
    request.file = file.toStdString();
    for (const QString& a : arguments)
        request.arguments.push_back(a.toStdString());
    return platform::ShellExecuteOpen(request);
}
} // namespace

QString ProgramFolderOf(const QString& programFilePath)
{
    // Separators are unified first, as the search looks for the native one alone: on Windows
    // "C:/App/x.exe" gives "C:\App\", and a bare "x.exe" gives an empty string.
    const QString nativePath = QDir::toNativeSeparators(programFilePath);
    const qsizetype last = nativePath.lastIndexOf(QDir::separator());
    if (last < 0)
        return {};
    return nativePath.left(last + 1);
}

void SetProgramFolderFromExecutable()
{
    // Qt knows this path only once the application object exists, so that must be created first.
    ProgramFolder = ProgramFolderOf(QCoreApplication::applicationFilePath());
}

void FinalizeGlobal()
{
    ProgramFolder.clear();
}

void ShellOpen(QWidget* owner, const QString& target)
{
    shellOpen(owner, target, {});
}

int ShellMailToMaker(QWidget* owner)
{
    return shellOpen(owner, u"mailto:"_qs + MakerMailAddress() + u"?subject=Kalvung-aktuell"_qs, {});
}

int ShellOpenWith(QWidget* owner, const QString& file, const QStringList& arguments)
{
    return shellOpen(owner, file, arguments);
}

double GetFileDate(const QString& fileName)
{
    return platform::FileModificationDate(fileName.toStdU16String());
}

QString MakerMailAddress()
{
    return QStringLiteral(VEXLO_MAKER_MAIL);
}

QString MakerWebAddress()
{
    return QStringLiteral(VEXLO_MAKER_WEB);
}

QString OrderPageAddress()
{
    return QStringLiteral(VEXLO_ORDER_URL);
}
