#pragma once

#include <cstdint>

// The kinds of panel control (UlKVirCont::CntType), as the parameter table's rows give them and
// the panel's painting, mouse handling and value texts read them.
namespace ControlType {

inline constexpr std::int64_t label = 0;
inline constexpr std::int64_t rectLed = 1;
inline constexpr std::int64_t knob = 3;
inline constexpr std::int64_t pushSwitch = 5;
inline constexpr std::int64_t sevenSegment = 13;
inline constexpr std::int64_t arpModeStrip = 14;
inline constexpr std::int64_t arpOctaveStrip = 15;
inline constexpr std::int64_t clockStrip = 16;
inline constexpr std::int64_t squareLed = 101;
inline constexpr std::int64_t lfoShapeStrip = 141;

} // namespace ControlType
