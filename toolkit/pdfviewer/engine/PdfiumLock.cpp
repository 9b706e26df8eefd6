#include "toolkit/pdfviewer/engine/PdfiumLock.h"

#include <QBuffer>
#include <QByteArray>
#include <QPdfDocument>

#include <utility>

namespace {

// A device that runs a task on its first read, which QtPdf makes while it holds pdfium's lock.
class LockedRun : public QBuffer
{
public:
    explicit LockedRun(std::function<void()> task) : m_task(std::move(task))
    {
        // A document header, so pdfium asks for the first bytes; what it makes of them is no matter.
        setData(QByteArray("%PDF-1.4\n%%EOF\n").leftJustified(1024, ' '));
    }
    bool ran() const { return !m_task; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        if (m_task)
            std::exchange(m_task, nullptr)();
        return QBuffer::readData(data, maxSize);
    }

private:
    std::function<void()> m_task;
};

} // namespace

bool runUnderPdfiumLock(const std::function<void()>& task)
{
    LockedRun device(task);
    device.open(QIODevice::ReadOnly);
    {
        QPdfDocument probe;
        probe.load(&device);
    }
    if (device.ran())
        return true;
    task();
    return false;
}
