#pragma once

#include <cstdint>

// One cell of the note surface model: whether a sounding note starts at its track and step of
// the edit program's sequence, and which.
class NoteSmClass
{
public:
    void initialize(std::int64_t layer, std::int64_t track, std::int64_t step);
    // Refreshed from the edit program through the view model: ON when the step lies inside
    // the sequence, is not tied and has a velocity above 0. Stops early (ON false, noteValue
    // 0) past the sequence end or on a tied step.
    void setNote();

    std::int64_t Velocity = 0;
    std::int64_t LAYER = 0;
    std::int64_t TRACK = 0;
    std::int64_t STP = 0;
    std::int64_t noteValue = 0;
    bool ON = false;
};
