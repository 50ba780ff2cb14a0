#include "banks/ProgramSpool.h"
#include "banks/SlotWrites.h"
#include "banks/SlotsToWriteAgain.h"
#include "banks/WinPrgSend_supportModule.h"
#include "midi/InProcessMidiBackend.h"
#include "midi/MIDI_Module.h"
#include "midi/MIDI_Port_Module.h"
#include "midi/MidiHooks.h"
#include "midi/TransferLink.h"
#include "midi/ZZZZZ.h"
#include "model/Declaration_Module.h"
#include "platform/core/UserNotice.h"
#include "support/ManualClock.h"
#include "support/MidiTestPeer.h"
#include "support/SimulatedSynth.h"
#include "support/SynthLink.h"
#include "support/SynthOutput.h"
#include "update/UpdateTransfer.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// The write-back of the slots the editor writes again takes turns with the other transfers and
// keeps the write pause with every writer's dumps, and never sends a slot whose newer write is
// still pending.
namespace {

ULK_Program programFrom(const platform::ByteBuffer &data)
{
    ULK_Program program;
    program.SetData(data);
    return program;
}

bool isProgramDump(const platform::ByteBuffer &message)
{
    return message.size() == 1178 && message[3] == 0x02;
}

class WriteBackTakesTurns : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::userNotice().tell.set([this](const std::string &text) { told.push_back(text); });
        WinPrgSend_supportModule::TimerSpoolPeriod = 150;
    }
    void TearDown() override
    {
        WinPrgSend_supportModule::TimerSpoolPeriod = 0;
        SlotsToWriteAgain::forget();
        SlotWrites::forget();
        platform::userNotice() = platform::UserNoticeHooks{};
        if (MIDI_Port_Module::backend()) {
            MIDI_Port_Module::setBackend(nullptr);
            midiHooks() = MidiHooks{};
            MIDI_Module::Reset_State();
        }
    }
    std::vector<std::string> told;
};

// A spool of four programs is under way (the spool window's OK) when the synthesizer answers with
// three slots listed to write again: the write-back waits for the spool's end, then writes them,
// and no two program dumps reach the synthesizer closer than the write pause.
TEST_F(WriteBackTakesTurns, BesideASpoolEveryDumpKeepsTheWritePause)
{
    ManualClock clock;
    SynthLink link;
    for (const int slot : {1, 2, 3})
        SlotsToWriteAgain::add(1, slot);
    ProgramSpool spool;
    for (int slot = 0; slot < 4; ++slot)
        spool.queue(programFrom(SimulatedSynth::makeProgram(4, slot)), 2, slot);
    spool.Transmit_Start_PRG();
    TransferLink::setOnLine();
    TransferLink::synthesizerAnswered();
    clock.runFor(3000);
    EXPECT_EQ(spool.state(), ProgramSpool::State::Closed);
    std::vector<std::int64_t> arrivals;
    std::vector<int> banks;
    for (std::size_t n = 0; n < link.sent.size(); ++n)
        if (isProgramDump(link.sent[n])) {
            arrivals.push_back(link.arrivals[n]);
            banks.push_back(link.sent[n][4]);
        }
    ASSERT_EQ(arrivals.size(), 7U);
    EXPECT_EQ(banks, (std::vector<int>{2, 2, 2, 2, 1, 1, 1})) << "the spool first, whole";
    for (std::size_t n = 1; n < arrivals.size(); ++n)
        EXPECT_GE(arrivals[n] - arrivals[n - 1], WinPrgSend_supportModule::Write_Pause())
            << "dumps " << n - 1 << " and " << n << " too close together";
    EXPECT_TRUE(SlotsToWriteAgain::all().empty());
    for (const int slot : {1, 2, 3})
        EXPECT_EQ(link.synth.banks[1][static_cast<std::size_t>(slot)],
                  Declaration_Module::X_PROG(1, slot).Data);
}

// An OS update is sent while slots are listed and the synthesizer answers: no program dump goes
// out between the update's messages (a write the user asks for meanwhile is refused and told so);
// the write-back writes the slots once the update has ended.
TEST_F(WriteBackTakesTurns, NoProgramDumpGoesBetweenTheMessagesOfAnOsUpdate)
{
    SynthLink::resetTransferState();
    InProcessMidiBackend &midi = sendToSynth(10);
    ASSERT_TRUE(MIDI_Port_Module::isOutputOpen());
    for (const int slot : {1, 2, 3})
        SlotsToWriteAgain::add(1, slot);
    // Six messages of the update, each of 200 bytes.
    platform::ByteBuffer bytes;
    std::vector<OS_Update_Module::Message> messages;
    for (int n = 0; n < 6; ++n) {
        messages.push_back({bytes.size(), 200});
        bytes.push_back(0xF0);
        bytes.insert(bytes.end(), 198, static_cast<std::uint8_t>(n));
        bytes.push_back(0xF7);
    }
    UpdateTransfer update;
    bool ended = false;
    ASSERT_TRUE(update.start(bytes, messages, [&](UpdateTransfer::Outcome) { ended = true; }));
    TransferLink::setOnLine();
    TransferLink::synthesizerAnswered();
    EXPECT_FALSE(
        ZZZZZ::Send_Write_Program_Told(programFrom(SimulatedSynth::makeProgram(3, 3)), 5, 5, true));
    EXPECT_EQ(told, std::vector<std::string>{SlotWrites::HeldText});
    ASSERT_TRUE(waitUntil([&] { return ended; }));
    ASSERT_TRUE(waitUntil([] { return SlotsToWriteAgain::all().empty(); }));
    ASSERT_TRUE(waitUntil([] { return MIDI_Port_Module::waitingMessages() == 0; }));
    const auto received = midi.received("Synth");
    std::vector<char> kinds;
    for (const auto &message : received)
        kinds.push_back(isProgramDump(message) ? 'P' : 'U');
    EXPECT_EQ(std::string(kinds.begin(), kinds.end()), "UUUUUUPPP");
}

// The user writes a program into a listed slot while the output takes nothing for a moment (its
// dump waits in the editor's queue, the store still holding the older program), and the
// synthesizer answers: the write-back passes the slot over, since the user's newer write is
// pending and takes it off the list as it leaves. Once the output takes again, the slot holds the
// user's program in the store and in the synthesizer.
TEST_F(WriteBackTakesTurns, TheWriteBackNeverSendsASlotWhoseNewerWriteIsPending)
{
    SynthLink::resetTransferState();
    InProcessMidiBackend &midi = sendToSynth(10);
    const ULK_Program older = programFrom(SimulatedSynth::makeProgram(0, 1));
    const ULK_Program newer = programFrom(SimulatedSynth::makeProgram(0, 2));
    Declaration_Module::X_PROG.put(2, 5, older);
    SlotsToWriteAgain::add(2, 5);
    midi.setStandingStill(true, 0);
    ASSERT_TRUE(ZZZZZ::Send_Write_Program_Told(newer, 2, 5, true));
    QCoreApplication::processEvents();
    TransferLink::setOnLine();
    TransferLink::synthesizerAnswered();
    QCoreApplication::processEvents();
    midi.setStandingStill(false);
    ASSERT_TRUE(waitUntil([] { return MIDI_Port_Module::waitingMessages() == 0; }));
    ASSERT_TRUE(waitUntil([] { return !SlotsToWriteAgain::listed(2, 5); }));
    QCoreApplication::processEvents();
    platform::ByteBuffer last;
    for (const auto &message : midi.received("Synth"))
        if (isProgramDump(message) && message[4] == 2 && message[5] == 5)
            last = message;
    EXPECT_EQ(last, ZZZZZ::Format_ULK_Program(newer, 2, 5))
        << "the write-back's older program followed the user's newer one";
    EXPECT_EQ(Declaration_Module::X_PROG(2, 5).Data, newer.Data);
    EXPECT_TRUE(told.empty()) << told.front();
}

} // namespace
