#include "banks/WinPrgSend_supportModule.h"

#include "midi/MIDI_Module.h"
#include "midi/MIDI_Port_Module.h"
#include "model/Declaration_Module.h"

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

namespace {

// Why nothing more goes out, and what the user can do about it.
struct Closed
{
    std::string cause;
    std::string advice;
};

Closed whyClosed()
{
    if (MIDI_Port_Module::systemHasStopped()) {
        const std::string system = MIDI_Port_Module::systemName();
        return {system + " has stopped", " The editor connects again once " + system + " answers."};
    }
    // A port chosen that is not there (or cannot be opened) is waited for: the watch connects
    // it once it can.
    const std::string &chosen = MIDI_Module::MIDI_OUT_STRING;
    return {"the MIDI output is closed",
            chosen.empty() ? std::string(" Choose the synthesizer's port in MIDI Setup.")
                           : " The editor waits for the chosen port \"" + chosen +
                                 "\" and connects to it once it is there, or choose another "
                                 "port in MIDI Setup."};
}

std::string listed(const std::vector<std::string> &names)
{
    std::string text;
    for (std::size_t n = 0; n < names.size(); ++n) {
        if (n > 0)
            text += n + 1 == names.size() ? " and " : ", ";
        text += names[n];
    }
    return text;
}

// Long enough for a JACK server killed on a busy machine; older writes are certain.
constexpr auto KeptFor = std::chrono::seconds(5);

} // namespace

std::string Output_Closed_Text(std::int64_t written, const std::vector<std::string> &mayBeLost)
{
    const Closed closed = whyClosed();
    if (written <= 0)
        return "Nothing was written: " + closed.cause + "." + closed.advice;
    std::string text = "Writing stopped after " + std::to_string(written) +
                       (written == 1 ? " program" : " programs") + ": " + closed.cause +
                       ". The slots not written keep their programs.";
    if (!mayBeLost.empty())
        text += std::string(mayBeLost.size() == 1 ? " Program " : " Programs ") +
                listed(mayBeLost) +
                " left the editor just before the output was lost and may not have reached the "
                "synthesizer: write " +
                (mayBeLost.size() == 1 ? "it" : "them") + " again.";
    return text + closed.advice;
}

std::string Not_Written_Text(std::int64_t bank, std::int64_t slot)
{
    const Closed closed = whyClosed();
    return "Program " + Declaration_Module::FormatPrg(bank, slot) +
           " was not written: " + closed.cause +
           " before its dump could leave. The slot keeps its program." + closed.advice;
}

void RecentWrites::left(std::int64_t bank, std::int64_t slot)
{
    const auto now = std::chrono::steady_clock::now();
    while (!m_writes.empty() && now - m_writes.front().at > KeptFor)
        m_writes.pop_front();
    m_writes.push_back({bank, slot, now});
}

std::vector<std::string> RecentWrites::mayNotHaveArrived() const
{
    std::vector<std::string> names;
    for (const Write &write : m_writes)
        if (MIDI_Port_Module::mayNotHaveArrived(write.at))
            names.push_back(Declaration_Module::FormatPrg(write.bank, write.slot));
    return names;
}

} // namespace WinPrgSend_supportModule
