#include "banks/NewLibrary_Module.h"

#include "banks/Library_Class.h"

#include <array>

namespace NewLibrary_Module {

std::unique_ptr<Library_Class> PLIB;

std::string Default_Category(std::int64_t category)
{
    static constexpr std::array<const char *, 26> names{
        "- Not Assigned -", "Keys",       "Organs", "Strings",     "Soft Lead",
        "Bright Lead",      "Res Lead",   "Sync",   "Soft Bass",   "Bright Bass",
        "Res Bass",         "Sub Bass",   "Brass",  "Instruments", "Evolution",
        "Motion",           "Synth",      "VoC",    "Bells",       "Harmonics",
        "Sequence",         "Percussion", "Noise",  "Sound FC",    "Pads",
        "Arpeggiator"};
    if (category < 0 || category >= static_cast<std::int64_t>(names.size()))
        return {};
    return names[static_cast<std::size_t>(category)];
}

} // namespace NewLibrary_Module
