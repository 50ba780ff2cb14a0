#include "banks/NewLibrary_Module.h"

#include "banks/Library_Class.h"

#include <array>
#include <cstdio>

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

std::string Bank_Prog_Name_Short(std::int64_t bank, std::int64_t program)
{
    char text[48];
    std::snprintf(text, sizeof text, "%s%lld: %03lld", bank < 5 ? "U-" : "F-",
                  static_cast<long long>(bank), static_cast<long long>(program));
    return text;
}

} // namespace NewLibrary_Module
