/*
 * Holds the one hook set that all callers share.
 */
#include "keyboard/KeyboardHooks.h"

KeyboardHooks &keyboardHooks()
{
    static KeyboardHooks hooks;
    return hooks;
}
