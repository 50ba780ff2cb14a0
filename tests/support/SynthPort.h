#pragma once

#include "platform/core/ByteBuffer.h"

class InProcessMidiBackend;

// The editor's own port layer over an in-process MIDI system whose destination "Synth" is chosen
// as the output, for tests of what a write does when the synthesizer is switched off after its
// port was chosen. The system then still takes what is sent to the port, as ALSA and JACK do,
// and delivers it nowhere: only the port layer can tell that the write went nowhere.
class SynthPort
{
public:
    SynthPort();
    ~SynthPort();

    SynthPort(const SynthPort &) = delete;
    SynthPort &operator=(const SynthPort &) = delete;

    // SysEx through the port layer; true when it says the message went out.
    bool send(const platform::ByteBuffer &message);
    // The destination goes away.
    void goes();
    // The destination is back and chosen again as the output.
    void back();

private:
    InProcessMidiBackend *m_ports = nullptr;
};
