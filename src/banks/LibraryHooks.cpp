/*
 * Holds the one shared set of library hooks, built on first call.
 */
#include "banks/LibraryHooks.h"

LibraryHooks &libraryHooks()
{
    static LibraryHooks hooks;
    return hooks;
}
