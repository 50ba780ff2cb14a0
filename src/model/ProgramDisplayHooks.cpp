/*
 * Keeps the single table of display hooks, created on the first call.
 */
#include "model/ProgramDisplayHooks.h"

ProgramDisplayHooks &programDisplayHooks()
{
    static ProgramDisplayHooks hooks;
    return hooks;
}
