// The output queue behind the pause after each dump: what tells a transfer that its messages
// have left, and what becomes of messages that wait when their output goes.

#include "midi/MidiFixture.h"
#include "midi/OutputPacer.h"
#include "platform/core/Timer.h"
#include "support/ManualClock.h"

#include <QElapsedTimer>
#include <QThread>

#include <cstdint>
#include <optional>

namespace {

class OutputQueueTest : public MidiFixture
{
protected:
    static Bytes dump(std::uint8_t fill)
    {
        Bytes bytes(1178, fill);
        bytes.front() = 0xF0;
        bytes.back() = 0xF7;
        return bytes;
    }

    // The dumps that reached the destination, joined from their pieces, by their fill byte.
    std::vector<int> dumpsAt(const std::string &destination) const
    {
        std::vector<int> fills;
        for (const Bytes &piece : midi->received(destination))
            if (piece.front() == 0xF0)
                fills.push_back(piece[1]);
        return fills;
    }

    static bool waitFor(const std::function<bool()> &condition)
    {
        QElapsedTimer clock;
        clock.start();
        while (!condition() && clock.elapsed() < 20000) {
            processEvents();
            QThread::msleep(1);
        }
        return condition();
    }
};

TEST_F(OutputQueueTest, AMarkIsToldOnceEverythingHandedBeforeItHasLeft)
{
    openSynth();
    MIDI_Port_Module::setSysexPause(20);
    for (std::uint8_t fill = 1; fill <= 3; ++fill)
        ASSERT_TRUE(MIDI_Module::Send_sysex(dump(fill)));
    std::optional<bool> told;
    std::vector<int> arrivedWhenTold;
    MIDI_Port_Module::whenSent([&](bool left) {
        told = left;
        arrivedWhenTold = dumpsAt("Synth");
    });
    // Behind it a control change: not waited for.
    MIDI_Module::Send_CC(0xB0, 7, 100);
    EXPECT_FALSE(told.has_value()) << "two dumps still wait behind the pause";
    ASSERT_TRUE(waitFor([&] { return told.has_value(); }));
    EXPECT_TRUE(*told);
    EXPECT_EQ(arrivedWhenTold, (std::vector<int>{1, 2, 3}));
    ASSERT_TRUE(waitFor([] { return MIDI_Port_Module::waitingMessages() == 0; }));
    EXPECT_EQ(midi->received("Synth").back(), (Bytes{0xB0, 7, 100}));

    // With nothing waiting it is told at once.
    told.reset();
    MIDI_Port_Module::whenSent([&](bool left) { told = left; });
    EXPECT_EQ(told, std::optional<bool>(true));
}

// The synthesizer's port disappears just after a dump left at once: that dump reached it (the
// send says so, and so does its mark); the next one finds the output gone.
TEST_F(OutputQueueTest, ADumpThatLeftBeforeTheOutputWentCountsAsSent)
{
    openSynth();
    midiHooks().lampOut.set([this] {
        if (!midi->received("Synth").empty() && midi->received("Synth").back().back() == 0xF7)
            midi->removeDestination("Synth");
    });
    EXPECT_TRUE(MIDI_Module::Send_sysex(dump(1)));
    std::optional<bool> told;
    MIDI_Port_Module::whenSent([&](bool left) { told = left; });
    EXPECT_EQ(told, std::optional<bool>(true));
    EXPECT_FALSE(MIDI_Module::Send_sysex(dump(2)));
    EXPECT_EQ(dumpsAt("Synth"), std::vector<int>{1});
    midiHooks().lampOut.reset();
}

// A mark whose report sends again (a transfer handing its next dump) and places a mark of its
// own: both are told in turn, and every message leaves in order.
TEST_F(OutputQueueTest, AReportThatSendsAgainIsTakenInTurn)
{
    openSynth();
    MIDI_Port_Module::setSysexPause(5);
    std::vector<std::string> told;
    std::function<void(int)> next = [&](int fill) {
        ASSERT_TRUE(MIDI_Module::Send_sysex(dump(static_cast<std::uint8_t>(fill))));
        MIDI_Port_Module::whenSent([&, fill](bool left) {
            told.push_back(std::to_string(fill) + (left ? " left" : " dropped"));
            if (fill < 5)
                next(fill + 1);
        });
    };
    ASSERT_TRUE(MIDI_Module::Send_sysex(dump(9)));
    next(1);
    ASSERT_TRUE(waitFor([&] { return told.size() == 5; }));
    EXPECT_EQ(told, (std::vector<std::string>{"1 left", "2 left", "3 left", "4 left", "5 left"}));
    EXPECT_EQ(dumpsAt("Synth"), (std::vector<int>{9, 1, 2, 3, 4, 5}));
}

// The output is closed, switched to another port, or its port disappears while dumps wait:
// they are dropped (never sent to the port opened next), and the mark says that they did not
// leave.
TEST_F(OutputQueueTest, WhatWaitsForAnOutputThatGoesIsDroppedAndItsMarkToldSo)
{
    enum class Loss { Closed, Switched, PortGone };
    const std::pair<Loss, const char *> losses[] = {
        {Loss::Closed, "closed"}, {Loss::Switched, "switched"}, {Loss::PortGone, "port gone"}};
    for (const auto &[loss, name] : losses) {
        SCOPED_TRACE(name);
        auto backend = std::make_unique<InProcessMidiBackend>();
        midi = backend.get();
        midi->addDestination("Synth");
        midi->addDestination("Other");
        MIDI_Port_Module::setBackend(std::move(backend));
        MIDI_Port_Module::setSysexPause(20);
        MIDI_Port_Module::GetDeviceNames();
        MIDI_Module::MIDI_OUT_NUMBER = 0;
        MIDI_Port_Module::MIDI_OUT_ACTIVATE();
        ASSERT_EQ(MIDI_Module::MIDI_OUT_STRING, "Synth");
        for (std::uint8_t fill = 1; fill <= 3; ++fill)
            ASSERT_TRUE(MIDI_Module::Send_sysex(dump(fill)));
        std::optional<bool> told;
        MIDI_Port_Module::whenSent([&](bool left) { told = left; });
        ASSERT_GT(MIDI_Port_Module::waitingMessages(), 0);
        switch (loss) {
        case Loss::Closed:
            MIDI_Port_Module::MIDI_OUT_DEACTIVATE();
            break;
        case Loss::Switched:
            MIDI_Module::MIDI_OUT_NUMBER = 1;
            MIDI_Port_Module::MIDI_OUT_ACTIVATE();
            ASSERT_EQ(MIDI_Module::MIDI_OUT_STRING, "Other");
            break;
        case Loss::PortGone:
            midi->removeDestination("Synth");
            break;
        }
        ASSERT_TRUE(waitFor([&] { return told.has_value(); }));
        EXPECT_FALSE(*told);
        EXPECT_EQ(MIDI_Port_Module::waitingMessages(), 0);
        EXPECT_EQ(dumpsAt("Synth"), std::vector<int>{1});
        EXPECT_TRUE(dumpsAt("Other").empty()) << "a dump for the old port reached the new one";
    }
}

// An output that cannot take what waits (the queue of a JACK server that stopped, which no
// cycle empties) is asked again at once, then less and less often, never less than once in
// HeldLookAgainLongest: a second of it costs a few dozen looks, not hundreds. Once the output
// takes again, the message leaves within that time; the next it cannot take is looked at again
// as soon as the first was. The pacer's timer counts on the test's clock, and no event loop runs.
TEST(HeldOutput, IsAskedLessAndLessOftenAndTakenPromptlyOnceItTakesAgain)
{
    using Bytes = platform::ByteBuffer;
    const ManualClock clock;
    bool takes = false;
    std::vector<std::int64_t> looks;
    std::vector<Bytes> sent;
    OutputPacer pacer(
        [&](const Bytes &bytes) {
            sent.push_back(bytes);
            return true;
        },
        [&](const Bytes &) {
            looks.push_back(platform::Timer::nowMilliseconds());
            return takes;
        });
    pacer.setPause(0);
    const Bytes first{0x90, 60, 100};
    const Bytes second{0x80, 60, 0};
    const auto gaps = [&](std::size_t from) {
        std::vector<std::int64_t> between;
        for (std::size_t i = from + 1; i < looks.size(); ++i)
            between.push_back(looks[i] - looks[i - 1]);
        return between;
    };

    pacer.send(first);
    platform::Timer::advanceManualClock(1000);
    ASSERT_GE(looks.size(), 2U) << "the output was not asked again";
    const std::vector<std::int64_t> held = gaps(0);
    EXPECT_EQ(held.front(), OutputPacer::HeldLookAgainMilliseconds);
    EXPECT_TRUE(std::is_sorted(held.begin(), held.end()));
    EXPECT_LE(held.back(), OutputPacer::HeldLookAgainLongest);
    EXPECT_LE(looks.size(), 1000U / OutputPacer::HeldLookAgainLongest + 8) << "looks in a second";
    EXPECT_TRUE(sent.empty());

    takes = true;
    platform::Timer::advanceManualClock(OutputPacer::HeldLookAgainLongest);
    EXPECT_EQ(sent, std::vector<Bytes>{first});

    takes = false;
    const std::size_t before = looks.size();
    pacer.send(second);
    platform::Timer::advanceManualClock(OutputPacer::HeldLookAgainMilliseconds);
    ASSERT_EQ(looks.size(), before + 2) << "the output was not asked again at once";
    EXPECT_EQ(gaps(before).front(), OutputPacer::HeldLookAgainMilliseconds);
    takes = true;
    platform::Timer::advanceManualClock(OutputPacer::HeldLookAgainLongest);
    EXPECT_EQ(sent, (std::vector<Bytes>{first, second}));
}

} // namespace
