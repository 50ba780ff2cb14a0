#pragma once

#include "platform/core/Hook.h"

// Where the sequencer model reaches the poly sequencer window. The window fills these when it
// is built; the model calls them only while the window is open (Seqen_Module::SeqWin_ON), so a
// closed window is never drawn to or created by them. Tests fill fakes.
struct SequencerHooks
{
    // The note surface marks the track functions' step range (SeqFunStart..SeqFunEnd of
    // Declaration_Module::EVL_SEQ) as selected and redraws itself whole.
    platform::Hook<void()> markFunctionRange;
    // The editor recolours its track buttons and redraws its lanes for
    // Sequen_Module::Cur_Track.
    platform::Hook<void()> showCurrentTrack;
};

SequencerHooks &sequencerHooks();
