#pragma once

#include "platform/core/Hook.h"

#include <cstdint>
#include <string>

// The main ini file "qvn6pro.ini" and the preference file "qvn6rf.ini" in the preferences
// folder, and the placing of the main window from the stored size. (The MIDI settings file
// has its own module.)
namespace Preferences_Module {

// The zooms the editor offers: its zoom box steps from 50 % to 100 % by 1 % (the View menu's
// 50 %, 75 % and 100 % among them).
inline constexpr int SmallestZoomPercent = 50;
inline constexpr int LargestZoomPercent = 100;
// The zoom factor of a percent, as the zoom box makes it.
float zoomOfPercent(int percent);
// The offered zoom nearest to a zoom factor (a NaN reads as the smallest).
float nearestOfferedZoom(double zoom);

// What the main ini file carries for modules above the core (the virtual keyboard's channel
// and velocity, the editor's zoom and orientation). The port numbers go to MIDI_Module.
struct MainIniValues
{
    std::int64_t MIDI_CH = 0;     // 0..15 for channels 1..16
    std::int64_t MIDIVolume = 100; // note velocity 0..127
    float ScaleED = 0.75F;
    bool is_HOR = false;
};

// The values as last read or handed over for writing; start-up values until the file is read.
inline MainIniValues Main_Ini;

struct PreferenceHooks
{
    // After the main ini file was read: the owners take their values.
    platform::Hook<void(const MainIniValues &values)> mainIniRead;
    // Before it is written: the owners put their current values in.
    platform::Hook<void(MainIniValues &values)> mainIniCollect;
};

PreferenceHooks &preferenceHooks();

// The main window's bounds as last stored.
inline std::int64_t ED_WIN_L = 0;
inline std::int64_t ED_WIN_T = 0;
inline std::int64_t ED_WIN_W = 0;
inline std::int64_t ED_WIN_H = 0;

// "R" reads the main ini file, "W" writes it; any other text does nothing. Reading a missing
// file changes nothing but the zoom (0.75) and the layout (vertical); a line beyond the end of
// a short file leaves its value so too. A stored zoom of 0, or a line without a number, reads
// as 0.75; any other as the nearest zoom the zoom box offers. Lines 0, 1 and 48 pass unchanged from
// the file read to the file written (Declarations::ssA).
void ReadWriteIni(const std::string &mode);

// true reads the preference file, false writes it. A knob drag mode outside 0..2 reads as 0.
// (Start-up makes a wheel step, Pref_Control element 0, other than -1 the step 1.)
void ReadWrite_PREF(bool read);

// "R" reads the MIDI settings file, "W" writes it (MidiSettingsFile::ReadWriteMIDI).
void ReadWriteMIDI(const std::string &mode);

// Paths of the two files.
std::string iniPath();
std::string prefPath();

// The main window's place from the stored size on a screen whose available area is
// availableWidth x availableHeight; ED_WIN_W and ED_WIN_H keep the adjusted size. The window
// is centred horizontally; its top is left to the window.
struct WindowPlace
{
    std::int64_t left = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
};
WindowPlace set_EditXposition(std::int64_t availableWidth, std::int64_t availableHeight);

} // namespace Preferences_Module
