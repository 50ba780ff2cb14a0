#include "files/MidiSettingsFile.h"

#include "files/PreferenceLines.h"
#include "midi/Declarations.h"
#include "midi/MIDI_Module.h"
#include "platform/core/Folders.h"

#include <string>
#include <vector>

namespace MidiSettingsFile {

namespace {

constexpr std::size_t TableLines = 41;
constexpr std::size_t LineCount = 10;

// A port number the port lists can hold; anything else reads as no port.
int portNumber(const std::string &line)
{
    return static_cast<int>(
        PreferenceLines::integer(line, MIDI_Module::NoPort, MIDI_Module::MaxPortNames - 1));
}

void read()
{
    using namespace MIDI_Module;
    const auto bytes = PreferenceLines::readSettingsFile(path());
    if (!bytes)
        return;
    const auto lines = PreferenceLines::readLines(*bytes, TableLines);
    MIDI_IN_NUMBER = portNumber(lines[0]);
    MIDI_OUT_NUMBER = portNumber(lines[1]);
    MIDI_KBD_NUMBER = portNumber(lines[2]);
    MIDI_IN_STRING = lines[3];
    MIDI_KBD_STRING = lines[4];
    MIDI_OUT_STRING = lines[5];
    if (lines[6] == "on")
        ClockOn = true;
    RealTmCnt = lines[7] != "off";
    VsysexOn = lines[8] == "on";
    Declarations::XP_ON = lines[9] == "on";
}

void write()
{
    using namespace MIDI_Module;
    auto flag = [](bool on) { return std::string(on ? "on" : "off"); };
    const std::vector<std::string> lines{std::to_string(MIDI_IN_NUMBER),
                                         std::to_string(MIDI_OUT_NUMBER),
                                         std::to_string(MIDI_KBD_NUMBER),
                                         PreferenceLines::oneLine(MIDI_IN_STRING),
                                         PreferenceLines::oneLine(MIDI_KBD_STRING),
                                         PreferenceLines::oneLine(MIDI_OUT_STRING),
                                         flag(ClockOn),
                                         flag(RealTmCnt),
                                         flag(VsysexOn),
                                         flag(Declarations::XP_ON)};
    static_assert(LineCount == 10);
    PreferenceLines::writeSettingsFile(path(), lines);
}

} // namespace

std::string MIDI_File_Name()
{
    return "ulkkvlqvn6.ini";
}

std::filesystem::path path()
{
    return platform::preferencesFolder() / MIDI_File_Name();
}

void ReadWriteMIDI(const std::string &mode)
{
    if (mode == "R")
        read();
    else if (mode == "W")
        write();
}

} // namespace MidiSettingsFile
