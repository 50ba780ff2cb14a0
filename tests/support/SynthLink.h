#pragma once

#include "platform/core/ByteBuffer.h"
#include "support/SimulatedSynth.h"

#include <cstdint>
#include <memory>
#include <vector>

class SynthPort;

// Connects the editor's program transfer to a simulated synthesizer inside the test process:
// everything the editor sends reaches the synthesizer (and is kept in sent), every reply is
// dispatched as a received SysEx message. Also puts the shared transfer state back to its
// start values, with an edit program and a full store, so each test starts clean.
class SynthLink
{
public:
    SynthLink();
    ~SynthLink();

    SynthLink(const SynthLink &) = delete;
    SynthLink &operator=(const SynthLink &) = delete;

    // Waits on the event loop until the synthesizer has sent this many replies in all and
    // they have been dispatched, or the time is up. True when they came.
    bool waitForReplies(int count, int timeoutMs = 20000);
    // The shared transfer state at its start values, with an edit program and a store whose
    // slots all hold a program of zeros. Port-level tests that wire their own link use it.
    static void resetTransferState();

    SimulatedSynth synth;
    std::vector<platform::ByteBuffer> sent;
    // When each message of sent reached the synthesizer, on the timers' clock (ms).
    std::vector<std::int64_t> arrivals;
    // The arrival times of the program dumps among them, in order.
    std::vector<std::int64_t> programDumpArrivals() const;
    // False stands for an output that is closed (no MIDI, or the synthesizer unplugged): SysEx
    // reaches neither sent nor the synthesizer.
    bool outputOpen = true;

    // The two ways a write finds no synthesizer: the output closed (no MIDI, or no port
    // chosen), or the port it is open to gone (the synthesizer switched off after it was
    // chosen). For the second, SysEx goes through the editor's own port layer from then on
    // (SynthPort) and reaches sent and the synthesizer only when that says it went out.
    enum class Loss { OutputClosed, PortGone };
    static constexpr Loss Losses[] = {Loss::OutputClosed, Loss::PortGone};
    static const char *lossName(Loss loss);
    // What a write that found the output closed tells after the loss: where the port was
    // chosen and has gone ("Synth"), that the editor waits for it.
    static std::string toldAfter(Loss loss, std::string told);
    void loseOutput(Loss loss);
    // The output is open again, as after loseOutput in either way.
    void restoreOutput();
    int dispatched = 0;

private:
    std::unique_ptr<SynthPort> m_port;
};
