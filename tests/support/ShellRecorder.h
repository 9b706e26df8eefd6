// The shell recorder: a stand-in program that writes each argument it gets, NUL-terminated, into a
// file, so a test sees exactly what a started program received; and the search path set to a
// folder of such stand-ins for the length of a test (an "xdg-open" there is the desktop's opener).
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Writes the recorder to path, recording into outFile and ending with exitCode. Returns the path,
// or an empty string when it could not be written.
inline QString writeRecorder(const QString& path, const QString& outFile, int exitCode = 0)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > '" + QFile::encodeName(outFile)
            + "'\nexit " + QByteArray::number(exitCode) + "\n");
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    return path;
}

// The arguments a recorder wrote, in order; none when it did not run.
inline QStringList readRecorded(const QString& outFile)
{
    QFile f(outFile);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> parts = f.readAll().split('\0');
    if (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    QStringList args;
    for (const QByteArray& p : parts)
        args.append(QString::fromUtf8(p));
    return args;
}

// Runs the test with PATH set to the given folders only.
class PathGuard
{
public:
    explicit PathGuard(const QString& path) : m_old(qgetenv("PATH")) { qputenv("PATH", QFile::encodeName(path)); }
    ~PathGuard() { qputenv("PATH", m_old); }
    PathGuard(const PathGuard&) = delete;
    PathGuard& operator=(const PathGuard&) = delete;

private:
    QByteArray m_old;
};
