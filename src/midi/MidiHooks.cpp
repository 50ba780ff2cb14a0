/*
 * Gives all callers one shared hook table, built on the first call.
 */
#include "midi/MidiHooks.h"

MidiHooks &midiHooks()
{
    static MidiHooks hooks;
    return hooks;
}
