#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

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
// the synthesizer unplugged, the MIDI system stopped), after the given number of programs had
// gone out; mayBeLost names those of them that left just before the output was found gone and
// may not have reached the synthesizer.
std::string Output_Closed_Text(std::int64_t written,
                               const std::vector<std::string> &mayBeLost = {});
// A single write whose dump waited behind the pause and was dropped when the output closed or
// went: its slot keeps its program.
std::string Not_Written_Text(std::int64_t bank, std::int64_t slot);

// The programs a run wrote lately, with the moment each left the editor: the MIDI system may
// hold a message a while, so those that left just before the output was found gone may never
// have arrived.
class RecentWrites
{
public:
    void left(std::int64_t bank, std::int64_t slot);
    // Their numbers as the windows show them ("210"), in the order written.
    std::vector<std::string> mayNotHaveArrived() const;
    void clear() { m_writes.clear(); }

private:
    struct Write
    {
        std::int64_t bank;
        std::int64_t slot;
        std::chrono::steady_clock::time_point at;
    };
    std::deque<Write> m_writes;
};

} // namespace WinPrgSend_supportModule
