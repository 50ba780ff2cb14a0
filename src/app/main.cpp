#include <QApplication>
#include <QLabel>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName("Orvane6 Editor");
    // The application object and main window take over here as they are built.
    QLabel window("Orvane-6 Editor");
    window.resize(640, 360);
    window.show();
    return QApplication::exec();
}
