// The baseline: a bare Qt window that reports its first paint the way the program does.
#include <QApplication>
#include <QDateTime>
#include <QPainter>
#include <QWidget>

#include <cstdio>

class BareWindow : public QWidget
{
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), palette().window());
        if (m_reported)
            return;
        m_reported = true;
        std::fprintf(stderr, "KALVUNG_FIRST_PAINT %lld\n", static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
        std::fflush(stderr);
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    }

private:
    bool m_reported = false;
};

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    BareWindow window;
    window.setWindowTitle(QStringLiteral("Kalvung-aktuell"));
    window.resize(958, 641);
    window.showMaximized();
    return app.exec();
}
