#include "midi/CaptionModule.h"

#include <array>

namespace CaptionModule {

std::string KeyListCol(int key)
{
    static const std::array<const char *, 12> names{"C",  "C#", "D",  "D#", "E",  "F",
                                                    "F#", "G",  "G#", "A",  "A#", "B"};
    // Keys below 0 would index before the table; they name no note.
    if (key < 0)
        return {};
    const int octave = key / 12;
    return std::string(names[static_cast<std::size_t>(key - 12 * octave)]) + std::to_string(octave);
}

} // namespace CaptionModule
