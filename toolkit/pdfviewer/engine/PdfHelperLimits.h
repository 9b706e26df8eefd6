// PdfHelperLimits: the bounds a helper program sets on itself before it reads a document, so that
// a hostile file (an endless structure, a decompression bomb) ends the helper, never the machine.
#pragma once

#include <QtGlobal>

// Limits this process's address space (bytes) and processor time (seconds); beyond them the
// system stops it. Where the system has no such limits, nothing happens.
void limitHelperProcess(qint64 addressSpace, int cpuSeconds);
