#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// The editor-control preferences that several controls read, kept in the preference file.
namespace Pref_Module {

// Element 0: mouse-wheel step (1: wheel down adds, -1: wheel up adds). Element 1: knob drag
// mode (0 circular, 1 vertical, 2 vertical/horizontal). Element 2: sequencer transport
// (0 MIDI song start/stop, 1 SysEx). The others carry no meaning but are kept.
inline std::array<std::int64_t, 21> Pref_Control{};

inline constexpr std::size_t WheelStep = 0;
inline constexpr std::size_t KnobDragMode = 1;
inline constexpr std::size_t SequencerTransport = 2;

// Colour slots; slots 0..5 pass unchanged from the preference file read at start to the one
// written at close.
inline std::array<std::string, 21> PrefColor{};

} // namespace Pref_Module
