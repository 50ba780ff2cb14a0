/*
 * Keeps the one hook table that all callers share, built on first use.
 */
#include "model/ModelHooks.h"

ModelHooks &modelHooks()
{
    static ModelHooks hooks;
    return hooks;
}
