/*
 * Keeps one shared set of hooks, constructed on the first call.
 */
#include "banks/PhantomHooks.h"

PhantomHooks &phantomHooks()
{
    static PhantomHooks hooks;
    return hooks;
}
