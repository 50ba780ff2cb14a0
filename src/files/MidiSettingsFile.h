#pragma once

#include <filesystem>
#include <string>

// The MIDI settings file in the preferences folder: one value a line, no keys. Lines 0..2 the
// synthesizer input, output and keyboard port numbers; 3..5 the input, keyboard and output
// port names; 6..9 "on" or "off" for clock pass-through, RealTmCnt, VsysexOn and one-piece
// SysEx sending.
namespace MidiSettingsFile {

// "ulkkvlqvn6.ini"
std::string MIDI_File_Name();
std::filesystem::path path();

// Beside it, the file that tells which port each chosen name was among ports of one name
// (MIDI_Port_Module::PortPlace): for the input, keyboard and output, as in the file above, the
// name, the port's whole name and its place among the ports of its name, one a line. Editors
// that do not know it read and write the settings file as ever; a place whose name is no
// longer the one chosen is not used.
std::string placesFileName();
std::filesystem::path placesPath();

// "R" reads the file into MIDI_Module and Declarations (a missing file changes nothing), and
// the places beside it (none where that file is missing); "W" writes both anew from them; any
// other text does nothing.
void ReadWriteMIDI(const std::string &mode);

} // namespace MidiSettingsFile
