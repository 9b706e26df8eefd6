// The baseline: a bare Qt window that reports its first paint the way the program does.
#include <QApplication>
#include <QDateTime>
#include <QPainter>
#include <QWidget>

#include <cstdio>

// With "text" as its argument the window also draws a line of text, so it pays for the font
// system's start as every window with a caption or label does.
class BareWindow : public QWidget
{
public:
    explicit BareWindow(bool withText) : m_withText(withText) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        if (m_withText)
            p.drawText(rect(), Qt::AlignCenter, QStringLiteral("Kalvung-aktuell"));
        if (m_reported)
            return;
        m_reported = true;
        std::fprintf(stderr, "KALVUNG_FIRST_PAINT %lld\n", static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
        std::fflush(stderr);
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    }

private:
    bool m_withText;
    bool m_reported = false;
};

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    BareWindow window(argc > 1 && qstrcmp(argv[1], "text") == 0);
    window.setWindowTitle(QStringLiteral("Kalvung-aktuell"));
    window.resize(958, 641);
    window.showMaximized();
    return app.exec();
}
