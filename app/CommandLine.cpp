// CommandLine
#include "app/CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// Turns the raw argument list into a TCommandLine and builds the texts for help and version.
// Parsing prints nothing and opens no file: the outcome is only recorded in the result, and a file
// name becomes an absolute path without a check that it exists. The text functions keep no state
// and can be called in any order.
QString absoluteDocumentPath(const QString& aArgument)
{
    if (aArgument.startsWith(u"file:"_s, Qt::CaseInsensitive)) {
        const QUrl url(aArgument);
        if (url.isLocalFile())
            return QDir::cleanPath(url.toLocalFile());
    }
    return QDir::cleanPath(QDir::current().absoluteFilePath(aArgument));
}

} // namespace

TCommandLine ParseCommandLine(const QStringList& aArguments)
{
    TCommandLine result;
    // Only the last path part is kept: "/opt/bin/app" gives "app".
    result.programName = aArguments.isEmpty() ? u"kalvung-aktuell"_s : QFileInfo(aArguments.first()).fileName();
    QCommandLineParser parser;
    const QCommandLineOption help(QStringList{u"h"_s, u"help"_s, u"?"_s});
    const QCommandLineOption version(QStringList{u"v"_s, u"version"_s});
    parser.addOption(help);
    parser.addOption(version);
    // An unknown option makes parse() report an error, yet every known option and file is read;
    // the error is passed over, as anything else on the line is.
    (void)parser.parse(aArguments);
    // Help wins when both are given, so "-v -h" yields Help.
    if (parser.isSet(help))
        result.request = TCommandLine::Request::Help;
    else if (parser.isSet(version))
        result.request = TCommandLine::Request::Version;
    const QStringList files = parser.positionalArguments();
    // An empty first name must be skipped, since absoluteFilePath would turn it into the current
    // folder.
    if (!files.isEmpty() && !files.first().isEmpty())
        result.document = absoluteDocumentPath(files.first());
    return result;
}

QString CommandLineHelpText(const QString& aProgramName)
{
    return u"Aufruf: %1 [Optionen] [Datei]\n"
           "\n"
           "Die Landeskalvungen der 16 Bundesländer auf einen Klick.\n"
           "\n"
           "Optionen:\n"
           "  -h, --help     Zeigt diese Hilfe an und beendet das Programm.\n"
           "  -v, --version  Zeigt die Version an und beendet das Programm.\n"
           "\n"
           "Argumente:\n"
           "  Datei          Eine PDF-Datei, die das Programm beim Start im eigenen PDF-Betrachter\n"
           "                 anzeigt, gleich welche Anzeige in den Einstellungen gewählt ist.\n"_s
        .arg(aProgramName);
}

QString CommandLineVersionText()
{
    // QStringLiteral needs VEXLO_VERSION to expand to a string literal.
    return u"Kalvung-aktuell, Version %1\n"_s.arg(QStringLiteral(VEXLO_VERSION));
}
