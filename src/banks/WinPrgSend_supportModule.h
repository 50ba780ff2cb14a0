#pragma once

#include <cstdint>
#include <string>

// The pause between two program writes, shared by the bank transmit window and the program
// spool window for the whole run; it is never saved.
namespace WinPrgSend_supportModule {

// Milliseconds; 0 until the first of the two windows opens.
extern std::int64_t TimerSpoolPeriod;

inline constexpr int SliderMinimum = 1;
inline constexpr int SliderMaximum = 1000;

// The pause the program-spool window starts with (its slider's value in a new window).
inline constexpr int DefaultPause = 150;

// The pause the synthesizer is given to store one written program before anything else goes
// to it: the shared pause once a delay window has set it, otherwise DefaultPause.
int Write_Pause();

// What a delay slider shows when its window opens: the shared pause when it lies within the
// slider's range, otherwise the slider's own value, which then becomes the shared pause.
int Adopt_Period(int sliderValue);

// What either window's run tells when it stopped because the MIDI output is closed (no MIDI,
// or the synthesizer unplugged), after the given number of programs had gone out.
std::string Output_Closed_Text(std::int64_t written);

} // namespace WinPrgSend_supportModule
