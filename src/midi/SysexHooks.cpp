/*
 * Hands out the one hook table, built on the first call.
 */
#include "midi/SysexHooks.h"

SysexHooks &sysexHooks()
{
    static SysexHooks hooks;
    return hooks;
}
