#include "app/AppStartup.h"
#include "app/OrvaneApplication.h"

int main(int argc, char **argv)
{
    OrvaneApplication application(argc, argv);
    AppStartup::_WatchEndRequests();
    if (!AppStartup::_Main())
        return 1;
    return AppStartup::_Run();
}
