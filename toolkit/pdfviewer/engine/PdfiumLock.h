// PdfiumLock: running a task while this thread holds QtPdf's one process-wide pdfium lock.
//
// QtPdf serialises every pdfium call behind one global mutex, but a few of its calls use pdfium
// without taking it: QPdfDocument::pageLabel asks pdfium for the label's length unguarded (Qt 6.4),
// so a label read while the worker renders could corrupt pdfium's state. QtPdf offers no way to
// take its lock, so we borrow it: QPdfDocument::load(QIODevice*) reads the device while it holds
// the lock (its file-access callback runs inside the locked availability check), and a device that
// runs the task on its first read therefore runs it locked.
//
// Should a later QtPdf not read the device inside load(), the task still runs, but unlocked, and the
// function says so; should it read the device without holding the lock, the engine's test of this
// file (another thread's pdfium call must wait for the task) fails.
#pragma once

#include <functional>

// Runs the task once, with pdfium's lock held where QtPdf lets us borrow it; returns false when it
// had to run the task plainly. Lock order: the engine's document mutex first, then pdfium's lock
// (every QtPdf call takes the latter inside the former), so the task must not wait for the former.
bool runUnderPdfiumLock(const std::function<void()>& task);
