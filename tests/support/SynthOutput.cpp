/*
 * Puts an in-process backend behind the editor's MIDI modules, with a "Synth" destination that
 * collects what is sent or a "Synth" source to play from. Each setup hands a new backend to
 * MIDI_Port_Module and keeps a plain pointer or reference, good only until another backend is set.
 * A port has to be added to the backend before it is chosen by number and activated.
 */
#include "support/SynthOutput.h"

#include "keyboard/Key_Piano_Module.h"
#include "midi/Declarations.h"
#include "midi/MIDI_Module.h"
#include "midi/MIDI_Port_Module.h"
#include "midi/MidiHooks.h"
#include "midi/Program_Module.h"
#include "midi/SysexHooks.h"
#include "midi/TransferLink.h"

#include <memory>

void SynthOutput::open()
{
    MIDI_Module::Reset_State();
    midiHooks() = MidiHooks{};
    sysexHooks() = SysexHooks{};
    TransferLink::services() = TransferLink::Services{};
    Key_Piano_Module::MIDI_CH = 0;
    Declarations::GONOT = false;
    Program_Module::Cur_SBn = Program_Module::Cur_SPr = 0;
    auto backend = std::make_unique<InProcessMidiBackend>();
    // Taken before the move below, which leaves the unique_ptr empty.
    midi = backend.get();
    MIDI_Port_Module::setBackend(std::move(backend));
    MIDI_Port_Module::setSysexPause(0);
    midi->addSource("Synth");
    midi->addDestination("Synth");
    openTheOutputToSynth();
    MIDI_Module::Connect_Services();
}

void SynthOutput::close()
{
    midiHooks() = MidiHooks{};
    sysexHooks() = SysexHooks{};
    MIDI_Port_Module::setBackend(nullptr);
    // The backend is gone after the call above; sent() and clear() test for this null.
    midi = nullptr;
    TransferLink::services() = TransferLink::Services{};
    Key_Piano_Module::MIDI_CH = 0;
    MIDI_Module::Reset_State();
    Declarations::GONOT = false;
}

void openTheOutputToSynth()
{
    MIDI_Port_Module::GetDeviceNames();
    // A position in the lists just read: 0 is "Synth" as long as no other destination was added
    // before it.
    MIDI_Module::MIDI_OUT_NUMBER = 0;
    MIDI_Port_Module::MIDI_OUT_ACTIVATE();
}

InProcessMidiBackend &sendToSynth(int sysexPauseMs)
{
    auto backend = std::make_unique<InProcessMidiBackend>();
    InProcessMidiBackend &midi = *backend;
    midi.setPartialSysex(false);
    midi.addDestination("Synth");
    MIDI_Port_Module::setBackend(std::move(backend));
    MIDI_Port_Module::setSysexPause(sysexPauseMs);
    MIDI_Module::Connect_Services();
    openTheOutputToSynth();
    return midi;
}

void turnAKnobWhileTheSynthIsUnplugged(InProcessMidiBackend &midi)
{
    midi.removeDestination("Synth");
    MIDI_Module::Send_NRPN(10, 64);
    midi.addDestination("Synth");
    openTheOutputToSynth();
    for (int value = 0; value < 5; ++value)
        MIDI_Module::Send_NRPN(10, value);
}

std::vector<SynthOutput::Bytes> SynthOutput::sent() const
{
    return midi ? midi->received("Synth") : std::vector<Bytes>{};
}

void SynthOutput::clear()
{
    if (midi)
        midi->clearReceived();
}

SynthOutput::Nrpns SynthOutput::nrpns() const
{
    Nrpns result;
    const auto messages = sent();
    // Stops when fewer than four messages are left, so a group cut short at the end is not read.
    for (std::size_t i = 0; i + 3 < messages.size(); ++i) {
        const auto &m = messages[i];
        // Only the first controller (99) is checked, on any channel; the next three are taken by
        // position as number low, value high and value low. Value bytes 1 and 72 give 1 * 128 + 72
        // = 200.
        if (m.size() == 3 && (m[0] & 0xF0) == 0xB0 && m[1] == 99) {
            result.emplace_back(m[2] * 128 + messages[i + 1][2],
                                messages[i + 2][2] * 128 + messages[i + 3][2]);
            i += 3;
        }
    }
    return result;
}

InProcessMidiBackend &readFromSynth()
{
    auto backend = std::make_unique<InProcessMidiBackend>();
    InProcessMidiBackend &midi = *backend;
    midi.addSource("Synth");
    MIDI_Port_Module::setBackend(std::move(backend));
    MIDI_Port_Module::GetDeviceNames();
    MIDI_Module::MIDI_IN_NUMBER = 0;
    MIDI_Port_Module::MIDI_IN_ACTIVATE();
    return midi;
}
