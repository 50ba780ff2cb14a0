#include "app/OrvaneApplication.h"

#include "app/App.h"

#include <exception>
#include <string>

#if defined(ORVANE_FONTCONFIG)
#include <fontconfig/fontconfig.h>
#endif

OrvaneApplication::OrvaneApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
#if defined(ORVANE_FONTCONFIG)
    // The first text the main window measures loads the font configuration, some ten files of
    // XML: read here on the side while the editor opens, it is ready by then. The library
    // shares one configuration between threads.
    m_fontConfiguration = std::thread([] { FcInit(); });
#endif
}

OrvaneApplication::~OrvaneApplication()
{
    if (m_fontConfiguration.joinable())
        m_fontConfiguration.join();
}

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
