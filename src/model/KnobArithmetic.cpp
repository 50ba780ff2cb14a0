#include "model/KnobArithmetic.h"

#include <cmath>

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

std::int64_t turnOffset(std::int64_t x, std::int64_t y, std::int64_t centre, std::int64_t min,
                        std::int64_t max)
{
    const double dx = static_cast<double>(x - centre);
    const double dy = static_cast<double>(y - centre);
    // Degrees clockwise from straight down, seen from the centre (y grows downward).
    float angle = 0;
    if (x != centre && y != centre) {
        const auto a = static_cast<float>(std::atan(dx / dy) * 57.295828);
        if (x > centre)
            angle = y < centre ? 180 - a : 90 - a + 270;
        else
            angle = y > centre ? -a : 90 - a + 90;
    } else if (x > centre) {
        angle = 270;
    } else if (x < centre) {
        angle = 90;
    } else {
        // Straight above or below the centre; exactly at the centre counts as below.
        angle = y < centre ? 180 : 0;
    }
    float sweep = angle - 35;
    if (sweep < 0)
        sweep = 0;
    if (sweep > 290)
        sweep = 290;
    const auto perDegree = static_cast<float>(static_cast<double>(max - min) / 290);
    return static_cast<std::int64_t>(perDegree * sweep);
}

bool jumpsAcrossGap(std::int64_t current, std::int64_t target, std::int64_t min, std::int64_t max)
{
    const double middle = static_cast<double>(max + min) / 2;
    const auto value = static_cast<double>(target);
    return (current == max && value < middle) || (current == min && value > middle);
}

} // namespace KnobArithmetic
