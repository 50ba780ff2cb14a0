#pragma once

#include "sequencer/NoteSmClass.h"

#include <array>
#include <cstdint>

// The note surface model of one sequencer layer: a cell for every track and step, and the
// search for the highest sounding note, which the editor scrolls into the top row when its
// window is shown. The cells are made once and reused; a search allocates nothing.
class SeqSurf_Class
{
public:
    using Track = std::array<NoteSmClass, 64>;

    // Gives every cell its layer, track and step; reads no model data, since it runs while
    // the view model is still being built.
    void Initialise_SURF(std::int64_t layer);
    // Refreshes the cells of steps 0..count; later steps keep their state.
    void SETNOTES(std::int64_t count);
    // The highest note starting with a velocity above 0 in steps 0..count of any track (tied
    // continuations, rests and steps past the sequence do not count); 1 when there is none.
    std::int64_t Center_it(std::int64_t count);

    std::int64_t LAYER = 0;
    // NOTE_0 .. NOTE_5: the cells of tracks 0..5, element s at step s.
    std::array<Track, 6> NOTE{};
};
