// Program entry. The start-up sequence grows here as the main window takes shape.
#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    return 0;
}
