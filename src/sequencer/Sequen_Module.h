#pragma once

#include <array>
#include <cstdint>

// The sequencer editor's shared state: the track being edited and the steps selected in the
// velocity lane. (The tiled background of the sequencer windows is in ui/Sequen_Module_Paint.)
namespace Sequen_Module {

// 0..5, shown as 1..6; changed only through SetCurTrack.
extern std::int64_t Cur_Track;
// Entry s (0..63) is true while step s is in the velocity lane's selection; entry 64 unused.
extern std::array<bool, 65> step_Selected;

// Makes the track current and has the open sequencer window show it (buttons and lanes),
// also when it already was current.
void SetCurTrack(std::int64_t track);

} // namespace Sequen_Module
