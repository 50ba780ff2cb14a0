/*
 * Holds the one shell instance, built on the first call.
 */
#include "platform/gui/AppShell.h"

AppShell &appShell()
{
    static AppShell shell;
    return shell;
}
