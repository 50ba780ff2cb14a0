/*
 * Moves settings between two line-based text files and global variables, and works out the main
 * window's place from the stored size. A value is known by its line number alone, so reading and
 * writing must agree on the positions. The main ini values travel through Main_Ini: a read fills
 * it and then calls the mainIniRead hook, while a write first calls mainIniCollect and then turns
 * the result into lines. The preference file goes straight to Pref_Module and the ED_WIN
 * variables, which set_EditXposition later corrects for the screen at hand.
 */
#include "files/Preferences_Module.h"

#include "files/MidiSettingsFile.h"
#include "files/NewRejModule.h"
#include "files/PreferenceLines.h"
#include "files/Pref_Module.h"
#include "midi/Declarations.h"
#include "midi/MIDI_Module.h"
#include "model/Declaration_Module.h"
#include "platform/core/SafeFile.h"
#include "platform/core/UserNotice.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <system_error>

namespace Preferences_Module {
namespace {

// Lines asked for when reading, more than the 49 and 34 lines the two files are written with.
constexpr std::size_t TableLines = 101;
// The highest line written is 48, so the file needs 49 lines.
constexpr std::size_t IniLines = 49;
constexpr std::size_t PrefLines = 34;
constexpr float DefaultScale = 0.75F;
constexpr std::int64_t LargeNumber = 1'000'000'000;

int portNumber(const std::string &line)
{
    return static_cast<int>(
        PreferenceLines::integer(line, MIDI_Module::NoPort, MIDI_Module::MaxPortNames - 1));
}

} // namespace

float zoomOfPercent(int percent)
{
    // The product is formed in double and narrowed once, so 75 gives exactly 0.75F, the same value
    // as DefaultScale.
    return static_cast<float>(static_cast<double>(percent) * 0.01);
}

float nearestOfferedZoom(double zoom)
{
    const double percent = zoom * 100;
    // The negated test also catches a NaN, for which every ordered comparison is false; lround
    // below therefore never gets one.
    if (!(percent > SmallestZoomPercent))
        return zoomOfPercent(SmallestZoomPercent);
    if (percent > LargestZoomPercent)
        return zoomOfPercent(LargestZoomPercent);
    // Here percent lies above 50 and at most at 100. A zoom of 0.754 becomes 75.4, then 75, then
    // 0.75.
    return zoomOfPercent(static_cast<int>(std::lround(percent)));
}

PreferenceHooks &preferenceHooks()
{
    // Built on the first call, so a module may set its hook even during static initialisation.
    static PreferenceHooks hooks;
    return hooks;
}

std::string iniPath()
{
    return NewRejModule::app_App_Path() + Declaration_Module::INI_File_Name();
}

std::string prefPath()
{
    return NewRejModule::app_App_Path() + Declaration_Module::PREF_File_Name();
}

void ReadWriteIni(const std::string &mode)
{
    if (mode == "R") {
        // Reset before the file is opened, unlike the ports, channel and volume, which keep their
        // present values when nothing is read.
        Main_Ini.is_HOR = false;
        Main_Ini.ScaleED = DefaultScale;
        if (const auto bytes = PreferenceLines::readSettingsFile(iniPath())) {
            const auto lines = PreferenceLines::readLines(*bytes, TableLines);
            std::copy_n(lines.begin(), Declarations::ssA.size(), Declarations::ssA.begin());
            // A file cut short (an older editor's, or a disk that ran full) leaves each value
            // whose line it does not reach as it was: an empty line would read as 0.
            const std::size_t present = PreferenceLines::lineCount(*bytes);
            const auto has = [present](std::size_t line) { return line < present; };
            if (has(2))
                MIDI_Module::MIDI_IN_NUMBER = portNumber(lines[2]);
            if (has(3))
                MIDI_Module::MIDI_OUT_NUMBER = portNumber(lines[3]);
            if (has(4))
                MIDI_Module::MIDI_KBD_NUMBER = portNumber(lines[4]);
            if (has(29))
                Main_Ini.MIDI_CH = PreferenceLines::integer(lines[29], 0, 15);
            if (has(32))
                Main_Ini.MIDIVolume = PreferenceLines::integer(lines[32], 0, 127);
            // A stored 0 (or no number) is the first start's zoom; any other zoom is the nearest
            // the zoom box offers, so that the panel is never drawn at a zoom the box cannot
            // show (a tiny one draws nothing at all).
            const double scale = PreferenceLines::decimal(lines[34]);
            Main_Ini.ScaleED = scale == 0 ? DefaultScale : nearestOfferedZoom(scale);
            // Exactly 1 means vertical; any other number on the line, 0 included, means
            // horizontal.
            if (has(35))
                Main_Ini.is_HOR = PreferenceLines::decimal(lines[35]) != 1.0;
        }
        // Stands outside the file test, so the owners are told the values even when there was no
        // file.
        preferenceHooks().mainIniRead(Main_Ini);
    } else if (mode == "W") {
        // Must come before the lines are built, or the file would get the values of the last read
        // instead of the current ones.
        preferenceHooks().mainIniCollect(Main_Ini);
        // Lines not assigned below stay empty but are still needed, as they hold the later values
        // at their numbers.
        std::vector<std::string> lines(IniLines);
        lines[0] = PreferenceLines::oneLine(Declarations::ssA[0]);
        lines[1] = PreferenceLines::oneLine(Declarations::ssA[1]);
        lines[2] = std::to_string(MIDI_Module::MIDI_IN_NUMBER);
        lines[3] = std::to_string(MIDI_Module::MIDI_OUT_NUMBER);
        lines[4] = std::to_string(MIDI_Module::MIDI_KBD_NUMBER);
        lines[29] = std::to_string(Main_Ini.MIDI_CH);
        lines[32] = std::to_string(Main_Ini.MIDIVolume);
        lines[34] = PreferenceLines::decimalText(Main_Ini.ScaleED);
        // The reverse of the test on reading: 0 for horizontal, 1 for vertical.
        lines[35] = Main_Ini.is_HOR ? "0" : "1";
        lines[48] = PreferenceLines::oneLine(Declarations::ssA[48]);
        PreferenceLines::writeSettingsFile(iniPath(), lines);
    }
}

void ReadWrite_PREF(bool read)
{
    if (read) {
        const auto bytes = PreferenceLines::readSettingsFile(prefPath());
        // Without a file the colours, controls and window bounds stay as they are.
        if (!bytes)
            return;
        const auto lines = PreferenceLines::readLines(*bytes, TableLines);
        for (std::size_t i = 0; i < 6; ++i)
            Pref_Module::PrefColor[i] = lines[i];
        for (std::size_t i = 0; i < Pref_Module::Pref_Control.size(); ++i)
            Pref_Module::Pref_Control[i] =
                PreferenceLines::integer(lines[6 + i], -LargeNumber, LargeNumber);
        // A drag mode the knobs do not know would leave them unmovable by dragging.
        auto &dragMode = Pref_Module::Pref_Control[Pref_Module::KnobDragMode];
        if (dragMode < 0 || dragMode > 2)
            dragMode = 0;
        ED_WIN_L = PreferenceLines::integer(lines[30], -LargeNumber, LargeNumber);
        ED_WIN_T = PreferenceLines::integer(lines[31], -LargeNumber, LargeNumber);
        ED_WIN_W = PreferenceLines::integer(lines[32], -LargeNumber, LargeNumber);
        ED_WIN_H = PreferenceLines::integer(lines[33], -LargeNumber, LargeNumber);
        return;
    }
    std::vector<std::string> lines(PrefLines);
    for (std::size_t i = 0; i < 6; ++i)
        lines[i] = PreferenceLines::oneLine(Pref_Module::PrefColor[i]);
    for (std::size_t i = 0; i < Pref_Module::Pref_Control.size(); ++i)
        lines[6 + i] = std::to_string(Pref_Module::Pref_Control[i]);
    lines[30] = std::to_string(ED_WIN_L);
    lines[31] = std::to_string(ED_WIN_T);
    lines[32] = std::to_string(ED_WIN_W);
    lines[33] = std::to_string(ED_WIN_H);
    PreferenceLines::writeSettingsFile(prefPath(), lines);
}

void ReadWriteMIDI(const std::string &mode)
{
    MidiSettingsFile::ReadWriteMIDI(mode);
}

WindowPlace set_EditXposition(std::int64_t availableWidth, std::int64_t availableHeight)
{
    // Too small a stored size, such as the starting 0, is replaced first and limited afterwards.
    // On an area of 1920 x 1040, 0 x 0 becomes 1720 x 940 with left at 100.
    if (ED_WIN_W < 500)
        ED_WIN_W = availableWidth - 200;
    if (ED_WIN_H < 600)
        ED_WIN_H = availableHeight - 100;
    // A width that still fits is kept, even with less than 80 to spare: on 1920, 1900 stays but
    // 2500 becomes 1840.
    if (ED_WIN_W > availableWidth)
        ED_WIN_W = availableWidth - 80;
    WindowPlace place;
    place.width = ED_WIN_W;
    place.left = std::max<std::int64_t>(0, (availableWidth - ED_WIN_W) / 2);
    // The height, unlike the width, is held to 80 below the available area in every case.
    if (ED_WIN_H > availableHeight - 80)
        ED_WIN_H = availableHeight - 80;
    place.height = ED_WIN_H;
    return place;
}

} // namespace Preferences_Module
