/*
 * Plays the synthesizer's side of the MIDI traffic: look() moves new messages from the backend's
 * record into each unit's queue, then hands those that are due to its model, whose replies are
 * played from the unit's source. Nothing moves between looks, so the run and wait methods call
 * look() at each step.
 */
#include "support/SynthesizerUnits.h"

#include "midi/InProcessMidiBackend.h"
#include "midi/TransferLink.h"
#include "platform/core/Timer.h"
#include "support/ManualClock.h"
#include "support/MidiTestPeer.h"

#include <algorithm>

const platform::ByteBuffer SynthesizerUnits::PollRequest{0xF0, 0x01, 0x39, 0x0E, 0xF7};

SynthesizerUnits::SynthesizerUnits(InProcessMidiBackend &midi)
    : m_midi(midi)
{}

SynthesizerUnits::Unit &SynthesizerUnits::add(const std::string &out, const std::string &in,
                                              bool answers)
{
    Unit &unit = m_units.emplace_back();
    unit.out = out;
    unit.in = in;
    unit.synth.setSilent(!answers);
    // The sink keeps a reference to the unit, which holds because a std::list never moves its
    // elements when it grows.
    unit.synth.setReplySink(
        [this, &unit](const platform::ByteBuffer &reply) { m_midi.play(unit.out, reply); });
    return unit;
}

void SynthesizerUnits::look()
{
    for (Unit &unit : m_units) {
        const auto messages = m_midi.received(unit.in);
        if (messages.size() < unit.seen)
            unit.seen = 0; // the record was cleared
        const std::int64_t now = platform::Timer::nowMilliseconds();
        // The delay counts from the look that finds the message: with late at 120 and looks every
        // 50 ms, one found at 0 is taken at 150.
        for (; unit.seen < messages.size(); ++unit.seen)
            unit.due.emplace_back(now + unit.late, messages[unit.seen]);
        while (!unit.due.empty() && unit.due.front().first <= now) {
            const platform::ByteBuffer message = std::move(unit.due.front().second);
            unit.due.pop_front();
            unit.synth.receive(message);
        }
    }
}

bool SynthesizerUnits::runUntil(ManualClock &clock, int limit,
                                const std::function<bool()> &condition,
                                const std::function<void(int)> &everyStep)
{
    look();
    ManualClock::handleEvents();
    // The condition is tested once more when the limit is reached, before giving up. Steps are
    // whole, so a limit of 120 moves the clock by 150.
    for (int passed = 0; !condition(); passed += 50) {
        if (passed >= limit)
            return false;
        if (everyStep)
            everyStep(passed);
        clock.advance(50);
        look();
        ManualClock::handleEvents();
    }
    return true;
}

void SynthesizerUnits::runFor(ManualClock &clock, int milliseconds)
{
    runUntil(clock, milliseconds, [] { return false; });
}

bool SynthesizerUnits::untilOnLine()
{
    return waitUntil(
        [this] {
            look();
            return TransferLink::isOnLine();
        },
        20000);
}

int SynthesizerUnits::polls(const Unit &unit) const
{
    const auto sent = m_midi.received(unit.in);
    // Counts whole messages equal to the request in the backend's record, so clearing that record
    // starts the count again.
    return static_cast<int>(std::count(sent.begin(), sent.end(), PollRequest));
}
