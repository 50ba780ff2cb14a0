#include "app/AppStartup.h"
#include "app/OrvaneApplication.h"

int main(int argc, char **argv)
{
    OrvaneApplication application(argc, argv);
    if (!AppStartup::_Main())
        return 1;
    return OrvaneApplication::exec();
}
