/*
 * Moves the MIDI port choices and switches between the global variables of the MIDI modules and
 * two plain text files. ReadWriteMIDI is the way in: it runs the two readers one after the other,
 * or the two writers, the second only when the first succeeded. A value is known by its line
 * position alone, so each reader and its writer must list the values in the same order.
 * PreferenceLines does the parsing, the file access and the telling of failures.
 */
#include "files/MidiSettingsFile.h"

#include "files/PreferenceLines.h"
#include "midi/Declarations.h"
#include "midi/MIDI_Module.h"
#include "midi/MIDI_Port_Module.h"
#include "platform/core/Folders.h"

#include <string>
#include <vector>

namespace MidiSettingsFile {

namespace {

// Larger than the ten lines in use; readLines always returns this many entries, so the fixed
// indexes in read() exist even for an empty file.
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
    // Nothing comes back for a missing file and for an unreadable one alike; both leave the
    // variables as they are.
    const auto bytes = PreferenceLines::readSettingsFile(path());
    if (!bytes)
        return;
    const auto lines = PreferenceLines::readLines(*bytes, TableLines);
    MIDI_IN_NUMBER = portNumber(lines[0]);
    MIDI_OUT_NUMBER = portNumber(lines[1]);
    MIDI_KBD_NUMBER = portNumber(lines[2]);
    // The names run input, keyboard, output, while the numbers above run input, output, keyboard.
    // write() follows the same mixed order.
    MIDI_IN_STRING = lines[3];
    MIDI_KBD_STRING = lines[4];
    MIDI_OUT_STRING = lines[5];
    if (lines[6] == "on")
        ClockOn = true;
    // In a file that ends early the missing lines are empty, which gives true here but false for
    // the two switches below.
    RealTmCnt = lines[7] != "off";
    VsysexOn = lines[8] == "on";
    Declarations::XP_ON = lines[9] == "on";
}

bool write()
{
    using namespace MIDI_Module;
    auto flag = [](bool on) { return std::string(on ? "on" : "off"); };
    // A line added or moved here shifts the index of those after it, so read() must change with
    // it. The names go through oneLine because a line break inside one would shift them too.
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
    return PreferenceLines::writeSettingsFile(path(), lines);
}

// The places in the order of the settings file's names: input, keyboard, output.
constexpr MIDI_Port_Module::Choice PlaceOrder[] = {MIDI_Port_Module::Choice::Input,
                                                   MIDI_Port_Module::Choice::Keyboard,
                                                   MIDI_Port_Module::Choice::Output};
constexpr std::size_t PlaceLines = 3;

void readPlaces()
{
    using namespace MIDI_Port_Module;
    const auto bytes = PreferenceLines::readSettingsFile(placesPath());
    // Without a file the table is nine empty lines, so the loop still runs and resets each place
    // to empty names and -1.
    const auto lines = bytes ? PreferenceLines::readLines(*bytes, std::size(PlaceOrder) * PlaceLines)
                             : std::vector<std::string>(std::size(PlaceOrder) * PlaceLines);
    for (std::size_t n = 0; n < std::size(PlaceOrder); ++n) {
        const std::string &occurrence = lines[n * PlaceLines + 2];
        setPortPlace(PlaceOrder[n],
                     {lines[n * PlaceLines], lines[n * PlaceLines + 1],
                      occurrence.empty() ? -1
                                         : static_cast<int>(PreferenceLines::integer(
                                               occurrence, -1, MIDI_Module::MaxPortNames - 1))});
    }
}

void writePlaces()
{
    using namespace MIDI_Port_Module;
    std::vector<std::string> lines;
    for (const Choice choice : PlaceOrder) {
        const PortPlace place = portPlace(choice);
        lines.push_back(PreferenceLines::oneLine(place.name));
        lines.push_back(PreferenceLines::oneLine(place.rawName));
        lines.push_back(std::to_string(place.occurrence));
    }
    PreferenceLines::writeSettingsFile(placesPath(), lines);
}

} // namespace

std::string placesFileName()
{
    return "ulkkvlqvn6-ports.ini";
}

std::filesystem::path placesPath()
{
    return platform::preferencesFolder() / placesFileName();
}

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
    if (mode == "R") {
        read();
        readPlaces();
    } else if (mode == "W") {
        // Where the settings could not be written (told already), the places kept with the
        // file before stay with it.
        if (write())
            writePlaces();
    }
}

} // namespace MidiSettingsFile
