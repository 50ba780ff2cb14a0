#include "banks/WinPrgSend_supportModule.h"

#include "midi/MIDI_Module.h"

namespace WinPrgSend_supportModule {

std::int64_t TimerSpoolPeriod = 0;

int Adopt_Period(int sliderValue)
{
    if (TimerSpoolPeriod >= SliderMinimum && TimerSpoolPeriod <= SliderMaximum)
        return static_cast<int>(TimerSpoolPeriod);
    TimerSpoolPeriod = sliderValue;
    return sliderValue;
}

int Write_Pause()
{
    if (TimerSpoolPeriod >= SliderMinimum && TimerSpoolPeriod <= SliderMaximum)
        return static_cast<int>(TimerSpoolPeriod);
    return DefaultPause;
}

std::string Output_Closed_Text(std::int64_t written)
{
    // A port chosen that is not there (or cannot be opened) is waited for: the watch connects
    // it once it can.
    const std::string &chosen = MIDI_Module::MIDI_OUT_STRING;
    const std::string advice =
        chosen.empty() ? std::string(" Choose the synthesizer's port in MIDI Setup.")
                       : " The editor waits for the chosen port \"" + chosen +
                             "\" and connects to it once it is there, or choose another port "
                             "in MIDI Setup.";
    if (written <= 0)
        return "Nothing was written: the MIDI output is closed." + advice;
    return "Writing stopped after " + std::to_string(written) +
           (written == 1 ? " program" : " programs") +
           ": the MIDI output is closed. The slots not written keep their programs." + advice;
}

} // namespace WinPrgSend_supportModule
