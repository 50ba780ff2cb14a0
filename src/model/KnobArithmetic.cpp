#include "model/KnobArithmetic.h"

namespace KnobArithmetic {

std::int64_t clampToRange(std::int64_t value, std::int64_t min, std::int64_t max)
{
    std::int64_t clamped = value > max ? max : value;
    if (clamped < min)
        clamped = min;
    return clamped;
}

std::int64_t filmFrame(std::int64_t value, std::int64_t min, std::int64_t range)
{
    if (range == 0)
        return 0;
    // The film has 119 frames; a full turn of the knob covers 300 units, 2.6 units a frame.
    const float step = 300.0f / static_cast<float>(range);
    const float turn = 300.0f - static_cast<float>(range - (value - min)) * step;
    const auto frame = static_cast<std::int64_t>(turn / 2.6f);
    if (frame > 118)
        return 118;
    if (frame < 0)
        return 0;
    return frame;
}

} // namespace KnobArithmetic
