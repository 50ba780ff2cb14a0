#include "app/Splach_Support.h"

#include "app/EditX.h"
#include "app/MainWindowHooks.h"

namespace Splach_Support {

void ShowSplash()
{
    EditX &window = EditX::instance();
    if (mainWindowHooks().showIntro.isSet())
        mainWindowHooks().showIntro(window.width(), window.height());
    else
        SplashClosed();
}

void ShowAbout()
{
    EditX &window = EditX::instance();
    mainWindowHooks().showAbout(window.width(), window.height());
}

void SplashClosed()
{
    if (EditX *window = EditX::existing())
        window->Timer1().setMode(platform::Timer::Mode::Single);
}

} // namespace Splach_Support
