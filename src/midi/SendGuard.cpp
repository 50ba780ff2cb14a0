/*
 * Ties the shared GONOT flag to a scope: true from construction until destruction.
 */
#include "midi/SendGuard.h"

#include "midi/Declarations.h"

SendGuard::SendGuard()
{
    Declarations::GONOT = true;
}

SendGuard::~SendGuard()
{
    Declarations::GONOT = false;
}
