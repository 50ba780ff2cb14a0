#pragma once

#include "midi/InProcessMidiBackend.h"
#include "platform/core/ByteBuffer.h"

#include <utility>
#include <vector>

// The MIDI module sending to an in-process "Synth" port, for tests that look at what the
// editor sent: whole messages, or the NRPN parameters among them.
class SynthOutput
{
public:
    using Bytes = platform::ByteBuffer;
    using Nrpns = std::vector<std::pair<int, int>>;

    // Puts the MIDI module, its hooks (midiHooks, sysexHooks), the transfer services, the send
    // guard and the current bank and program back to their start, then has the module send
    // to "Synth" (also offered as a source) without pauses between SysEx pieces.
    void open();
    // Leaves the MIDI module without a backend and its hooks and state at their start.
    void close();

    std::vector<Bytes> sent() const;
    void clear();
    // The NRPN messages (number, value) among what was sent, each from its four controllers.
    Nrpns nrpns() const;

    InProcessMidiBackend *midi = nullptr;
};

// The output to the listed "Synth" destination opened, as MIDI Setup opens a chosen port.
void openTheOutputToSynth();

// The MIDI module sending whole messages, as JACK takes them, to an in-process "Synth"
// destination with the given pause after each SysEx message; the module owns the backend
// returned.
InProcessMidiBackend &sendToSynth(int sysexPauseMs);

// The "Synth" destination, open as the output, is unplugged and a knob turned meanwhile (its
// first controller is refused as it leaves, which closes the output); plugged in again, it is
// opened as the watch opens it, and a few more knob steps go out.
void turnAKnobWhileTheSynthIsUnplugged(InProcessMidiBackend &midi);

// The MIDI module reading from an in-process "Synth" source through the synthesizer's input
// port, for tests that play what the synthesizer sends; the module owns the backend returned.
InProcessMidiBackend &readFromSynth();
