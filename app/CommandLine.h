// CommandLine: what the program takes from its command line. A PDF file named there is shown at
// start; --help and --version print their text and end the program. Nothing else on the line
// changes how the program runs: unknown options and every file after the first are passed over,
// and the window system's own options never reach Qt.
#pragma once

#include <QString>
#include <QStringList>

struct TCommandLine {
    enum class Request { Run, Help, Version };
    Request request = Request::Run;
    // The file to show at start, as an absolute path; empty when none was named.
    QString document;
    // The name the program was started by, for the help text.
    QString programName;
};

// Reads the arguments as the process got them, the program's own name first. A relative file name
// is taken from the current folder; a "file:" address gives its local file.
TCommandLine ParseCommandLine(const QStringList& aArguments);

// The German texts printed for --help and --version, each ending with a line break.
QString CommandLineHelpText(const QString& aProgramName);
QString CommandLineVersionText();
