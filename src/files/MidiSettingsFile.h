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

// "R" reads the file into MIDI_Module and Declarations (a missing file changes nothing),
// "W" writes it anew from them; any other text does nothing.
void ReadWriteMIDI(const std::string &mode);

} // namespace MidiSettingsFile
