#include "app/AppStartup.h"
#include "app/OrvaneApplication.h"
#include "platform/core/RuntimeFolder.h"

int main(int argc, char **argv)
{
    // Before the application object, which looks for the session's runtime folder.
    const platform::RuntimeFolder runtime;
    OrvaneApplication application(argc, argv);
    AppStartup::_WatchEndRequests();
    if (!AppStartup::_Main())
        return 1;
    return AppStartup::_Run();
}
