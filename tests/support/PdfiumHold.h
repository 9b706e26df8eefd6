// PdfiumHold: holds QtPdf's one pdfium lock on a thread of its own until released, as a long
// render or an outline read on another thread does.
#pragma once

#include "toolkit/pdfviewer/engine/PdfiumLock.h"

#include <QSemaphore>
#include <QThread>

#include <atomic>
#include <memory>

class PdfiumHold
{
public:
    PdfiumHold()
        : m_thread(QThread::create([this] {
            runUnderPdfiumLock([this] {
                m_entered.release();
                m_gate.acquire();
            });
        }))
    {
        m_thread->start();
        m_entered.acquire();
    }
    ~PdfiumHold()
    {
        release();
        m_thread->wait();
    }
    PdfiumHold(const PdfiumHold&) = delete;
    PdfiumHold& operator=(const PdfiumHold&) = delete;
    // May be called from any thread.
    void release()
    {
        if (!m_released.exchange(true))
            m_gate.release();
    }

private:
    QSemaphore m_entered;
    QSemaphore m_gate;
    std::atomic<bool> m_released{false};
    std::unique_ptr<QThread> m_thread;
};
