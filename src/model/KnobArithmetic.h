#pragma once

#include <cstdint>

// Value arithmetic shared by the panel's controls (UlKVirCont) and the global setup's controls
// (VirMainCont).
namespace KnobArithmetic {

// value brought into min..max: max wins over a larger value, then min over a smaller one.
std::int64_t clampToRange(std::int64_t value, std::int64_t min, std::int64_t max);

// The knob film frame (0..118) that shows value on a knob whose range starts at min and spans
// range units; 0 for a knob without a range.
std::int64_t filmFrame(std::int64_t value, std::int64_t min, std::int64_t range);

// Circular knob motion: the value offset from min for the pointer at (x, y) around the point
// (centre, centre). The travel starts 35 degrees clockwise from straight down and spans 290
// degrees; a pointer in the gap below the centre gives 0 or max - min.
std::int64_t turnOffset(std::int64_t x, std::int64_t y, std::int64_t centre, std::int64_t min,
                        std::int64_t max);

// True when a knob resting at one end of its range would reach `target` only by jumping across
// the gap at the bottom to the other half of its travel.
bool jumpsAcrossGap(std::int64_t current, std::int64_t target, std::int64_t min, std::int64_t max);

} // namespace KnobArithmetic
