/*
 * Sends SysEx through the MIDI modules to an in-process destination that can vanish and return
 * while the test runs. The constructor makes its first connection with back(), the same path a
 * later return takes, so the backend has to be set before that call.
 */
#include "support/SynthPort.h"

#include "midi/InProcessMidiBackend.h"
#include "midi/MIDI_Module.h"
#include "midi/MIDI_Port_Module.h"

#include <algorithm>
#include <memory>

namespace {

constexpr const char *Destination = "Synth";

} // namespace

SynthPort::SynthPort()
{
    auto backend = std::make_unique<InProcessMidiBackend>();
    m_ports = backend.get();
    m_ports->setGonePortsTakeMessages(true);
    MIDI_Port_Module::setBackend(std::move(backend));
    MIDI_Port_Module::setSysexPause(0);
    back();
}

SynthPort::~SynthPort()
{
    MIDI_Port_Module::setBackend(nullptr);
    MIDI_Module::Reset_State();
}

bool SynthPort::send(const platform::ByteBuffer &message)
{
    return MIDI_Module::Send_sysex(message);
}

void SynthPort::goes()
{
    // Only the destination goes; the output is not closed here, so the next send() meets the loss.
    m_ports->removeDestination(Destination);
}

void SynthPort::back()
{
    const auto listed = m_ports->outputPortNames();
    // Added only when missing, so back() without an earlier goes() does not list it twice.
    if (std::find(listed.begin(), listed.end(), Destination) == listed.end())
        m_ports->addDestination(Destination);
    // Chosen in MIDI Setup: the lists read again, then the port activated.
    MIDI_Port_Module::GetDeviceNames();
    MIDI_Module::MIDI_OUT_NUMBER = 0;
    MIDI_Port_Module::MIDI_OUT_ACTIVATE();
}
