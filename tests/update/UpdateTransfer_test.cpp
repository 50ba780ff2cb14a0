// The update's sending over the editor's own port layer (in-process MIDI system): it says
// Complete only once its last message has left the output queue and the MIDI system has said
// nothing of a drop for a moment, an output lost while a message waits ends it as lost, and
// one whose messages the system may have dropped is never complete.

#include "update/UpdateTransfer.h"

#include "midi/InProcessMidiBackend.h"
#include "midi/MIDI_Module.h"
#include "midi/MIDI_Port_Module.h"
#include "midi/MidiHooks.h"
#include "midi/TransferLink.h"
#include "platform/core/Folders.h"
#include "support/ManualClock.h"
#include "support/MidiTestPeer.h"
#include "support/SynthOutput.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace {

using Bytes = platform::ByteBuffer;

class UpdateTransferOverThePorts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        platform::setPreferencesFolder(m_folder.path().toStdString());
        MIDI_Module::Reset_State();
        midiHooks() = MidiHooks{};
        auto backend = std::make_unique<InProcessMidiBackend>();
        midi = backend.get();
        midi->setPartialSysex(false);
        midi->addDestination("Synth");
        MIDI_Port_Module::setBackend(std::move(backend));
        MIDI_Module::Connect_Services();
        MIDI_Port_Module::GetDeviceNames();
        MIDI_Module::MIDI_OUT_NUMBER = 0;
        MIDI_Port_Module::MIDI_OUT_ACTIVATE();
        ASSERT_TRUE(MIDI_Port_Module::isOutputOpen());
    }

    void TearDown() override
    {
        MIDI_Port_Module::setBackend(nullptr);
        midiHooks() = MidiHooks{};
        TransferLink::services() = TransferLink::Services{};
        MIDI_Module::Reset_State();
        platform::setPreferencesFolder({});
    }

    // count short messages of our header, each shorter on the wire than the port's pause.
    void makeUpdate(std::size_t count)
    {
        for (std::size_t n = 0; n < count; ++n) {
            const Bytes message{0xF0, 0x01, 0x39, 0x40, static_cast<std::uint8_t>(n), 0xF7};
            messages.push_back({bytes.size(), message.size()});
            bytes.insert(bytes.end(), message.begin(), message.end());
        }
    }

    QTemporaryDir m_folder;
    InProcessMidiBackend *midi = nullptr;
    Bytes bytes;
    std::vector<OS_Update_Module::Message> messages;
};

TEST_F(UpdateTransferOverThePorts, CompleteComesOnlyOnceTheLastMessageHasLeft)
{
    // Each message's wire time (2 ms) is shorter than the pause the port keeps after it.
    MIDI_Port_Module::setSysexPause(20);
    makeUpdate(12);
    UpdateTransfer transfer;
    std::optional<UpdateTransfer::Outcome> outcome;
    int waitingAtTheEnd = -1;
    std::size_t deliveredAtTheEnd = 0;
    ASSERT_TRUE(transfer.start(bytes, messages, [&](UpdateTransfer::Outcome how) {
        outcome = how;
        waitingAtTheEnd = MIDI_Port_Module::waitingMessages();
        deliveredAtTheEnd = midi->received("Synth").size();
    }));
    ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }, 60000));
    EXPECT_EQ(*outcome, UpdateTransfer::Outcome::Complete);
    EXPECT_EQ(waitingAtTheEnd, 0);
    EXPECT_EQ(deliveredAtTheEnd, messages.size());
    EXPECT_FALSE(transfer.isSending());
}

// The port disappears after the fifth message, while the sixth waits behind the pause.
TEST_F(UpdateTransferOverThePorts, AnOutputLostWhileAMessageWaitsEndsItAsLost)
{
    MIDI_Port_Module::setSysexPause(20);
    makeUpdate(12);
    midiHooks().lampOut.set([this] {
        if (midi->received("Synth").size() == 5)
            midi->removeDestination("Synth");
    });
    UpdateTransfer transfer;
    std::optional<UpdateTransfer::Outcome> outcome;
    ASSERT_TRUE(
        transfer.start(bytes, messages, [&](UpdateTransfer::Outcome how) { outcome = how; }));
    ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }, 60000));
    EXPECT_EQ(*outcome, UpdateTransfer::Outcome::OutputLost);
    EXPECT_EQ(midi->received("Synth").size(), 5U);
    EXPECT_EQ(MIDI_Port_Module::waitingMessages(), 0);
}

// A quit begins while the update goes: nothing more leaves while the quit runs (its save, its
// question), however much time passes. The user stays after a failed save: the update goes on
// to its end.
TEST_F(UpdateTransferOverThePorts, AQuitHoldsItAndOneCalledOffLetsItGoOn)
{
    // The update's own gaps on the test's clock; the port keeps no pause of its own.
    ManualClock clock;
    MIDI_Port_Module::setSysexPause(0);
    makeUpdate(12);
    UpdateTransfer transfer;
    std::optional<UpdateTransfer::Outcome> outcome;
    ASSERT_TRUE(
        transfer.start(bytes, messages, [&](UpdateTransfer::Outcome how) { outcome = how; }));
    ASSERT_TRUE(clock.runUntil([&] { return midi->received("Synth").size() >= 4; }, 1000));
    MIDI_Port_Module::beginQuit();
    const std::size_t atTheQuit = midi->received("Synth").size();
    clock.runFor(2000);
    EXPECT_EQ(midi->received("Synth").size(), atTheQuit);
    EXPECT_FALSE(outcome.has_value());
    EXPECT_TRUE(transfer.isSending());
    MIDI_Port_Module::callOffQuit();
    ASSERT_TRUE(clock.runUntil([&] { return outcome.has_value(); }, 5000));
    EXPECT_EQ(*outcome, UpdateTransfer::Outcome::Complete);
    EXPECT_EQ(midi->received("Synth").size(), messages.size());
}

} // namespace

namespace {

// The MIDI system takes every message of the update but drops some on their way, as a JACK
// server that stood still does, and says so (MidiOutputPort::mayHaveDropped): as the update
// goes, a moment after its last message left, or never while it holds the last one for
// seconds. The update is never complete then. A drop that ended before the update began
// leaves it complete, and so do reports of a client that had not finished its part of a cycle
// where the system did not stand still: a busy machine makes hundreds of them without a loss.
TEST_F(UpdateTransferOverThePorts, AnUpdateTheSystemMayHaveDroppedIsNeverComplete)
{
    using Outcome = UpdateTransfer::Outcome;
    using std::chrono::milliseconds;
    constexpr std::size_t Count = 12;
    enum class Cause { Drops, StandsStill, ClientNotFinished };
    const struct
    {
        const char *name;
        // Messages from first up to (not with) last are dropped, or held where the system
        // stands still; the span is told toldAfter after it ended. A client not finished is
        // reported as the first is handed, over the half second before.
        std::size_t first;
        std::size_t last;
        milliseconds toldAfter;
        Cause cause;
        bool complete;
        std::size_t arrived;
    } cases[] = {
        {"dropped as it goes", 3, 6, milliseconds(0), Cause::Drops, false, Count - 3},
        {"the last dropped, told a moment later", Count - 1, Count, milliseconds(150), Cause::Drops,
         false, Count - 1},
        // What it held arrives once it runs on, after the outcome.
        {"the last held by a system that stands still", Count - 1, Count, milliseconds(0),
         Cause::StandsStill, false, Count},
        {"dropped before it began", Count, Count, milliseconds(0), Cause::Drops, true, Count},
        {"a client not finished reported as it goes", 3, 6, milliseconds(0),
         Cause::ClientNotFinished, true, Count},
    };
    MIDI_Port_Module::setSysexPause(5);
    makeUpdate(Count);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        midi->clearReceived();
        if (c.first == Count) {
            midi->setDropping(true);
            midi->setDropping(false);
        }
        // Counted as each message is handed to the system, before it takes it.
        std::size_t handed = 0;
        midiHooks().traffic.set([&](bool outgoing, const Bytes &) {
            if (!outgoing)
                return;
            if (handed == c.first && c.cause == Cause::StandsStill)
                midi->setStandingStill(true);
            else if (handed == c.first && c.cause == Cause::ClientNotFinished)
                midi->reportClientNotFinished(std::chrono::steady_clock::now() - milliseconds(500),
                                              std::chrono::steady_clock::now());
            else if (handed == c.first)
                midi->setDropping(true);
            else if (handed == c.last)
                midi->setDropping(false, c.toldAfter);
            ++handed;
        });
        // A drop of the last message ends once the system has taken it.
        midiHooks().lampOut.set([&] {
            if (handed == Count && c.last == Count && c.cause == Cause::Drops)
                midi->setDropping(false, c.toldAfter);
        });
        UpdateTransfer transfer;
        std::optional<Outcome> outcome;
        ASSERT_TRUE(transfer.start(bytes, messages, [&](Outcome how) { outcome = how; }));
        ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }, 60000));
        EXPECT_EQ(*outcome == Outcome::Complete, c.complete);
        EXPECT_NE(*outcome, Outcome::OutputLost);
        EXPECT_FALSE(transfer.isSending());
        midi->setStandingStill(false);
        EXPECT_EQ(midi->received("Synth").size(), c.arrived);
        midiHooks() = MidiHooks{};
    }
}

// A knob turned while the synthesizer was unplugged is refused; plugged in again, the update
// that follows completes: its outcome is its own messages'.
TEST_F(UpdateTransferOverThePorts, AMessageRefusedBeforeTheUpdateLeavesItComplete)
{
    turnAKnobWhileTheSynthIsUnplugged(*midi);
    ASSERT_TRUE(MIDI_Port_Module::isOutputOpen());
    MIDI_Port_Module::setSysexPause(5);
    makeUpdate(4);
    UpdateTransfer transfer;
    std::optional<UpdateTransfer::Outcome> outcome;
    ASSERT_TRUE(
        transfer.start(bytes, messages, [&](UpdateTransfer::Outcome how) { outcome = how; }));
    ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }, 60000));
    EXPECT_EQ(*outcome, UpdateTransfer::Outcome::Complete);
    std::size_t updateMessages = 0;
    for (const Bytes &message : midi->received("Synth"))
        updateMessages += message.front() == 0xF0 ? 1 : 0;
    EXPECT_EQ(updateMessages, 4U);
}

} // namespace
