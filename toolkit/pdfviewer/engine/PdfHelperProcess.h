// PdfHelperProcess: what the helper programs beside the viewer (outline, texts) do for themselves:
// the bounds they set before they read a document, so that a hostile file (an endless structure, a
// decompression bomb) ends the helper, never the machine, and the password they are given.
#pragma once

#include <QByteArray>
#include <QtGlobal>

// Limits this process's address space (bytes) and processor time (seconds); beyond them the
// system stops it. Where the system has no such limits, nothing happens.
void limitHelperProcess(qint64 addressSpace, int cpuSeconds);

// The document's password: the first line on standard input (never on the command line, which
// every user of the machine can list). Empty when none was given.
QByteArray readHelperPassword();
