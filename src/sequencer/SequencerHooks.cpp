/*
 * Holds the one shared hooks object, made on first use.
 */
#include "sequencer/SequencerHooks.h"

SequencerHooks &sequencerHooks()
{
    static SequencerHooks hooks;
    return hooks;
}
