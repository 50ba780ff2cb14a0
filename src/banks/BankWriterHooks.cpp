/*
 * Holds the one set of hooks all callers share, built on first call.
 */
#include "banks/BankWriterHooks.h"

BankWriterHooks &bankWriterHooks()
{
    static BankWriterHooks hooks;
    return hooks;
}
