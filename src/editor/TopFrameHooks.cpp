/*
 * Holds the one shared set of hooks, built on first use.
 */
#include "editor/TopFrameHooks.h"

TopFrameHooks &topFrameHooks()
{
    static TopFrameHooks instance;
    return instance;
}
