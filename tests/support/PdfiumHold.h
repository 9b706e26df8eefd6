// PdfiumHold: holds QtPdf's one pdfium lock on a thread of its own until released, as a long
// render or an outline read on another thread does.
#pragma once

#include "toolkit/pdfviewer/engine/PdfiumLock.h"

#include <QSemaphore>
#include <QThread>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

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

// Releases the hold from a thread of its own once the time is up, so that code that waits for the
// lock where it must not fails its test instead of hanging it.
class PdfiumHoldRescue
{
public:
    PdfiumHoldRescue(PdfiumHold& hold, int msecs)
        : m_thread([this, &hold, msecs] {
            for (int waited = 0; waited < msecs && !m_done; waited += 10)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (!m_done) {
                m_rescued = true;
                hold.release();
            }
        })
    {
    }
    ~PdfiumHoldRescue() { finish(); }
    PdfiumHoldRescue(const PdfiumHoldRescue&) = delete;
    PdfiumHoldRescue& operator=(const PdfiumHoldRescue&) = delete;
    // Ends the watch; true when the hold had to be released meanwhile.
    bool finish()
    {
        m_done = true;
        if (m_thread.joinable())
            m_thread.join();
        return m_rescued;
    }

private:
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_rescued{false};
    std::thread m_thread;
};
