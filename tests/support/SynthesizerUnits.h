#pragma once

#include "platform/core/ByteBuffer.h"
#include "support/SimulatedSynth.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <string>
#include <utility>

class InProcessMidiBackend;
class ManualClock;

// Units of the synthesizer's model behind the in-process system, each with its output (a source,
// the editor's input) and its input (a destination, the editor's output). A unit answers what
// reached it only when the test looks, so the test's clock decides when each answer comes.
class SynthesizerUnits
{
public:
    struct Unit
    {
        std::string out;
        std::string in;
        SimulatedSynth synth;
        std::size_t seen = 0;
        // How long after a message reached it the unit takes it (and answers), on the test's
        // clock; what it has still to take, with when.
        int late = 0;
        std::deque<std::pair<std::int64_t, platform::ByteBuffer>> due;
    };

    // The Poll's request, a global dump's.
    static const platform::ByteBuffer PollRequest;

    explicit SynthesizerUnits(InProcessMidiBackend &midi);

    Unit &add(const std::string &out, const std::string &in, bool answers);

    // Each unit takes what reached its input since the last look; answers follow on the event
    // loop.
    void look();

    // The clock moved on by steps of 50 ms, the units answering at each, until the condition
    // holds or the limit has passed; everyStep runs before each step with the time passed.
    bool runUntil(ManualClock &clock, int limit, const std::function<bool()> &condition,
                  const std::function<void(int)> &everyStep = {});
    void runFor(ManualClock &clock, int milliseconds);

    // On the system's clock: the units answering at each look, until the editor is ON-LINE.
    bool untilOnLine();

    int polls(const Unit &unit) const;

private:
    InProcessMidiBackend &m_midi;
    std::list<Unit> m_units;
};
