/*
 * Holds the one shared set of hooks, built on first use.
 */
#include "app/MainWindowHooks.h"

MainWindowHooks &mainWindowHooks()
{
    static MainWindowHooks hooks;
    return hooks;
}
