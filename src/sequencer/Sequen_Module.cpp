/*
 * Stores the current track first, then has an open sequencer window redraw itself from it.
 */
#include "sequencer/Sequen_Module.h"

#include "sequencer/Seqen_Module.h"
#include "sequencer/SequencerHooks.h"

namespace Sequen_Module {

std::int64_t Cur_Track = 0;
std::array<bool, 65> step_Selected{};

void SetCurTrack(std::int64_t track)
{
    Cur_Track = track;
    if (Seqen_Module::SeqWin_ON)
        sequencerHooks().showCurrentTrack();
}

} // namespace Sequen_Module
