#include "app/OrvaneApplication.h"

#include "app/App.h"

#include <exception>
#include <string>

OrvaneApplication::OrvaneApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{}

bool OrvaneApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &failure) {
        return App::Event_UnhandledException(failure.what());
    } catch (...) {
        return App::Event_UnhandledException("An unknown failure occurred.");
    }
}
