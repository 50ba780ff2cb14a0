/*
 * Holds the one set of hooks, built on first use.
 */
#include "platform/gui/MainWindowHooks.h"

MainWindowHooks &mainWindowHooks()
{
    static MainWindowHooks hooks;
    return hooks;
}
