#pragma once

#include <cstdint>
#include <vector>

class PadPresetClass;

// Turns an XY pad position into parameter values. The horizontal position drives the axes
// A-X and B-X, the vertical one (counted from the bottom) A-Y and B-Y. A position p gives
// p * Max / 170 (Max / 85 for a switch of Max 1), clamped to Min..Max. The B axis of a
// direction is sent only when the A value of that direction changed.
class PadMapping
{
public:
    static constexpr std::int64_t PadSize = 170;

    struct Change
    {
        std::int64_t parameter;
        std::int64_t value;
        bool operator==(const Change &) const = default;
    };

    // The per-pixel step of a parameter of that Max, in single precision as the pad always has.
    static float factorFor(std::int64_t max);
    // The value at a position 0..170 (limited), clamped to Min..Max.
    static std::int64_t valueAt(std::int64_t position, std::int64_t min, std::int64_t max);
    static std::int64_t limit(std::int64_t position);

    // Applies a position with the current preset's axes: returns what to send, in order.
    // `repaint` tells whether either direction changed.
    std::vector<Change> Pad_Drag(std::int64_t x, std::int64_t y, const PadPresetClass &presets,
                                 bool &repaint);

    std::int64_t Pad_X = 0;
    std::int64_t Pad_Y = 0;
    std::int64_t m_Pad_ValueX = 0;
    std::int64_t m_Pad_ValueY = 0;
};
