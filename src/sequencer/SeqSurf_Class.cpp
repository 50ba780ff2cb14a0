/*
 * Gives the note cells their places in a grid of tracks by steps, refreshes them from step 0 up to
 * a requested step, and searches the refreshed part for its highest sounding note.
 */
#include "sequencer/SeqSurf_Class.h"

#include <algorithm>

void SeqSurf_Class::Initialise_SURF(std::int64_t layer)
{
    LAYER = layer;
    for (std::size_t step = 0; step < Track{}.size(); ++step)
        for (std::size_t track = 0; track < NOTE.size(); ++track)
            NOTE[track][step].initialize(LAYER, static_cast<std::int64_t>(track),
                                         static_cast<std::int64_t>(step));
}

void SeqSurf_Class::SETNOTES(std::int64_t count)
{
    // The end is inclusive, so 63 is the cap that keeps the index inside a track's 64 cells; a
    // negative count visits no step.
    const std::int64_t last = std::min<std::int64_t>(count, 63);
    for (std::int64_t step = 0; step <= last; ++step)
        for (auto &track : NOTE)
            track[static_cast<std::size_t>(step)].setNote();
}

std::int64_t SeqSurf_Class::Center_it(std::int64_t count)
{
    SETNOTES(count);
    std::int64_t top = 1;
    const std::int64_t last = std::min<std::int64_t>(count, 63);
    for (std::int64_t step = 0; step <= last; ++step)
        for (const auto &track : NOTE) {
            const NoteSmClass &cell = track[static_cast<std::size_t>(step)];
            if (cell.ON && top < cell.noteValue)
                top = cell.noteValue;
        }
    return top;
}
