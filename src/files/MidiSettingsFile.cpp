#include "files/MidiSettingsFile.h"

#include "midi/Declarations.h"
#include "midi/MIDI_Module.h"
#include "platform/core/Folders.h"
#include "platform/core/SafeFile.h"
#include "platform/core/UserNotice.h"

#include <array>
#include <cstdlib>

namespace MidiSettingsFile {

namespace {

constexpr std::size_t TableLines = 41;
constexpr int LineCount = 10;

std::array<std::string, TableLines> readLines(const platform::ByteBuffer &bytes)
{
    std::array<std::string, TableLines> lines;
    std::size_t line = 0;
    std::string current;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = static_cast<char>(bytes[i]);
        if (c == '\n' || c == '\r') {
            if (line < TableLines)
                lines[line] = current;
            ++line;
            current.clear();
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty() && line < TableLines)
        lines[line] = current;
    return lines;
}

// The line's leading decimal number, whole part; anything else reads 0.
int number(const std::string &line)
{
    const long value = std::strtol(line.c_str(), nullptr, 10);
    if (value > 1'000'000 || value < -1'000'000)
        return 0;
    return static_cast<int>(value);
}

// A name is one line of the file: line breaks inside it would shift every later line.
std::string oneLine(std::string text)
{
    for (char &c : text) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    return text;
}

void read()
{
    using namespace MIDI_Module;
    const auto bytes = platform::readWholeFile(path());
    if (!bytes)
        return;
    const auto lines = readLines(*bytes);
    MIDI_IN_NUMBER = number(lines[0]);
    MIDI_OUT_NUMBER = number(lines[1]);
    MIDI_KBD_NUMBER = number(lines[2]);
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
    const std::array<std::string, LineCount> lines{
        std::to_string(MIDI_IN_NUMBER), std::to_string(MIDI_OUT_NUMBER),
        std::to_string(MIDI_KBD_NUMBER), oneLine(MIDI_IN_STRING),
        oneLine(MIDI_KBD_STRING),        oneLine(MIDI_OUT_STRING),
        flag(ClockOn),                   flag(RealTmCnt),
        flag(VsysexOn),                  flag(Declarations::XP_ON)};
    std::string text;
    for (const auto &line : lines)
        text += line + '\n';
    const std::string problem = platform::writeFileAtomically(path(), platform::toBytes(text));
    if (!problem.empty())
        platform::tellUser(problem);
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
