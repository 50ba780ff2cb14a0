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

} // namespace KnobArithmetic
