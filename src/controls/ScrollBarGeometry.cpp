#include "controls/ScrollBarGeometry.h"

#include <cmath>

namespace {

// Truncation toward zero that stays defined for results no integer can hold (a travel of 0
// or a huge range): those saturate, and not-a-number gives 0.
std::int64_t truncated(double value)
{
    if (std::isnan(value))
        return 0;
    constexpr double limit = 9.0e18;
    if (value >= limit)
        return static_cast<std::int64_t>(limit);
    if (value <= -limit)
        return -static_cast<std::int64_t>(limit);
    return static_cast<std::int64_t>(value);
}

// s(travel / max): the quotient rounded to single precision.
float ratio(int travel, std::int64_t max)
{
    return static_cast<float>(static_cast<double>(travel) / static_cast<double>(max));
}

} // namespace

std::int64_t ScrollBarGeometry::thumbOffset(std::int64_t value, std::int64_t max, int travel)
{
    // A bar too short for its thumb has no travel: the thumb stays at the start.
    if (max == 0 || travel <= 0)
        return 0;
    return truncated(static_cast<double>(value) * static_cast<double>(ratio(travel, max)));
}

std::int64_t ScrollBarGeometry::thumbStart(std::int64_t value, std::int64_t max) const
{
    // The end length is added before the truncation, which matters only for a value written
    // outside the range (a window may store -1 before moving the bar).
    if (max == 0 || travel() <= 0)
        return endLength;
    return truncated(static_cast<double>(value) * static_cast<double>(ratio(travel(), max)) +
                     endLength);
}

ScrollBarGeometry::Zone ScrollBarGeometry::hit(int p, std::int64_t value, std::int64_t max) const
{
    if (p < thickness)
        return Zone::StepBack;
    if (p > length - thickness)
        return Zone::StepForward;
    const std::int64_t start = thumbStart(value, max);
    if (p < start)
        return Zone::PageBack;
    if (p <= start + thumbLength)
        return Zone::Thumb;
    return Zone::PageForward;
}

std::int64_t ScrollBarGeometry::dragValue(int p, std::int64_t max) const
{
    if (max == 0)
        return 0;
    const auto offset = static_cast<float>(p - thumbLength / 2 - endLength);
    // No travel to divide by: past the thumb's centre means the end, before it the start.
    if (travel() <= 0)
        return offset > 0 ? max : 0;
    return truncated(static_cast<double>(static_cast<float>(offset / ratio(travel(), max))));
}

std::int64_t ScrollBarGeometry::clamp(std::int64_t value, std::int64_t max)
{
    if (value < 0)
        value = 0;
    if (value > max)
        value = max;
    return value;
}
