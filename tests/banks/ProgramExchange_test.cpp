#include "banks/Bank_Module.h"
#include "banks/SlotsToWriteAgain.h"
#include "banks/WinPrgSend_supportModule.h"
#include "midi/InProcessMidiBackend.h"
#include "midi/KVL_MIDI_Module.h"
#include "midi/MIDI_Module.h"
#include "midi/MIDI_Port_Module.h"
#include "midi/MidiHooks.h"
#include "midi/SysexHooks.h"
#include "midi/SysexMessage.h"
#include "midi/TransferLink.h"
#include "midi/ZZZZZ.h"
#include "model/Declaration_Module.h"
#include "platform/core/UserNotice.h"
#include "support/ManualClock.h"
#include "support/MidiTestPeer.h"
#include "support/SynthLink.h"
#include "support/SynthOutput.h"
#include "support/SynthPort.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

ULK_Program numbered(int seed)
{
    platform::ByteBuffer bytes(1024, static_cast<std::uint8_t>(seed & 0x7F));
    ULK_Program program;
    program.SetData(bytes);
    return program;
}

class ProgramExchangeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int bank = 0; bank < 10; ++bank)
            for (int slot = 0; slot < 100; ++slot)
                Declaration_Module::X_PROG.put(bank, slot, numbered(bank * 10 + slot));
        Bank_Module::registerHooks();
        TransferLink::services().sendSysex.set([this](const platform::ByteBuffer &message) {
            if (sentBeforeClosing == 0) {
                // Closed: nothing goes. Gone: only the port layer can tell.
                if (!port)
                    return false;
                port->goes();
            } else {
                --sentBeforeClosing;
            }
            if (port && !port->send(message))
                return false;
            sent.push_back(message);
            return true;
        });
        platform::userNotice().tell.set([this](const std::string &text) { told.push_back(text); });
    }
    void TearDown() override
    {
        TransferLink::services() = TransferLink::Services{};
        platform::userNotice() = platform::UserNoticeHooks{};
        sysexHooks().takeExchangeFlag.reset();
        Bank_Module::EXCH_ENA = false;
        Bank_Module::TimerEX().setMode(platform::Timer::Mode::Off);
        // The tests over the port layer, also where one stopped half way.
        if (MIDI_Port_Module::backend()) {
            MIDI_Port_Module::setBackend(nullptr);
            midiHooks() = MidiHooks{};
            MIDI_Module::Reset_State();
        }
    }
    static platform::ByteBuffer dumpFor(int bank, int slot)
    {
        return ZZZZZ::Format_ULK_Program(numbered(1), bank, slot);
    }
    ManualClock clock;
    // How many messages go out before the output closes (no MIDI, the synthesizer unplugged),
    // or, through the port layer, before the port it is open to goes away.
    int sentBeforeClosing = 1000;
    std::unique_ptr<SynthPort> port;
    std::vector<platform::ByteBuffer> sent;
    std::vector<std::string> told;
};

TEST_F(ProgramExchangeTest, SwapsTwoSlotsAndDiscardsOnlyTheirDumpsForHalfASecond)
{
    const auto a = Declaration_Module::X_PROG(0, 3).GetData();
    const auto b = Declaration_Module::X_PROG(6, 40).GetData();
    Bank_Module::Exchange_SetSource_A(0, 3);
    Bank_Module::Exchange_SetSource_B(6, 40);
    Bank_Module::Exchange_Execute();
    EXPECT_EQ(Declaration_Module::X_PROG(0, 3).GetData(), b);
    EXPECT_EQ(Declaration_Module::X_PROG(6, 40).GetData(), a);
    EXPECT_EQ(Bank_Module::Exch_Bn_A, -1);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], ZZZZZ::Format_ULK_Program(numbered(3), 6, 40));
    EXPECT_TRUE(told.empty());

    auto &take = sysexHooks().takeExchangeFlag;
    EXPECT_FALSE(take(dumpFor(1, 1)));                               // another slot: dispatched
    EXPECT_FALSE(take(ZZZZZ::Format_ULK_Program_Edit(numbered(2)))); // an edit-buffer dump
    EXPECT_TRUE(take(dumpFor(6, 40)));
    EXPECT_TRUE(take(dumpFor(0, 3)));
    EXPECT_FALSE(take(dumpFor(0, 3))); // at most two

    Bank_Module::Exchange_SetSource_A(2, 2);
    Bank_Module::Exchange_SetSource_B(3, 3);
    Bank_Module::Exchange_Execute();
    EXPECT_TRUE(Bank_Module::EXCH_ENA);
    clock.advance(500);
    EXPECT_FALSE(Bank_Module::EXCH_ENA);
    EXPECT_FALSE(take(dumpFor(2, 2)));
}

// A slot of the swap that the editor asks the synthesizer for meanwhile (the user clicks it, a
// request that waited for its write to settle goes out): the dump that comes for it is the
// answer, which the editor takes; the other slot's dump is still discarded.
TEST_F(ProgramExchangeTest, TheAnswerToARequestForASwappedSlotIsTakenWithinTheHalfSecond)
{
    Bank_Module::Exchange_SetSource_A(0, 3);
    Bank_Module::Exchange_SetSource_B(6, 40);
    Bank_Module::Exchange_Execute();
    ASSERT_EQ(sent.size(), 2u);
    KVL_MIDI_Module::Dump_Request(5, 0, 3);
    const platform::ByteBuffer request = *SysexMessage::request(5, 0, 3);
    // Once the slot's write has settled, well within the half second.
    for (int waited = 0; waited < 400 && sent.back() != request; waited += 10)
        clock.advance(10);
    ASSERT_EQ(sent.back(), request);
    ASSERT_TRUE(Bank_Module::EXCH_ENA);
    auto &take = sysexHooks().takeExchangeFlag;
    EXPECT_FALSE(take(dumpFor(0, 3))) << "the answer was discarded";
    EXPECT_TRUE(take(dumpFor(6, 40)));
}

// With the output closed, or open to a port that went away (the synthesizer switched off after
// its port was chosen), the two slots keep their programs and the user is told; when it closes
// or goes after the first dump, the store shows the swap whole (program B is never lost) and
// the user is told which slot of the synthesizer to write again.
TEST_F(ProgramExchangeTest, ASwapThatCannotGoOutLeavesTheStoreAsTheSynthesizerHasIt)
{
    const auto a = Declaration_Module::X_PROG(0, 3).GetData();
    const auto b = Declaration_Module::X_PROG(6, 40).GetData();
    const struct
    {
        int goingOut;
        platform::ByteBuffer slotA, slotB;
        std::string notice;
    } cases[] = {
        {0, a, b, WinPrgSend_supportModule::Output_Closed_Text(0)},
        {1, b, a, WinPrgSend_supportModule::Exchange_Not_Completed_Text({"003"}, {})},
    };
    for (const SynthLink::Loss loss : SynthLink::Losses)
        for (const auto &c : cases) {
            SCOPED_TRACE(SynthLink::lossName(loss));
            SCOPED_TRACE(c.goingOut);
            port.reset();
            if (loss == SynthLink::Loss::PortGone)
                port = std::make_unique<SynthPort>();
            Declaration_Module::X_PROG(0, 3).SetData(a);
            Declaration_Module::X_PROG(6, 40).SetData(b);
            told.clear();
            sentBeforeClosing = c.goingOut;
            Bank_Module::Exchange_SetSource_A(0, 3);
            Bank_Module::Exchange_SetSource_B(6, 40);
            Bank_Module::Exchange_Execute();
            EXPECT_EQ(Declaration_Module::X_PROG(0, 3).GetData(), c.slotA);
            EXPECT_EQ(Declaration_Module::X_PROG(6, 40).GetData(), c.slotB);
            EXPECT_EQ(told, std::vector<std::string>{SynthLink::toldAfter(loss, c.notice)});
            EXPECT_EQ(Bank_Module::Exch_Bn_A, -1) << "the drag is over either way";
        }
    // Nothing went out: no dump of the synthesizer is taken for one of the swap's.
    port.reset();
    sentBeforeClosing = 0;
    Bank_Module::Exchange_SetSource_A(0, 3);
    Bank_Module::Exchange_SetSource_B(6, 40);
    Bank_Module::Exchange_Execute();
    EXPECT_FALSE(Bank_Module::EXCH_ENA);
    EXPECT_FALSE(sysexHooks().takeExchangeFlag(dumpFor(6, 40)));
}

TEST_F(ProgramExchangeTest, NumbersOutsideTheStoreOrTheSameSlotSwapNothing)
{
    const struct
    {
        int bankA, progA, bankB, progB;
    } cases[] = {{-1, 0, 1, 1}, {0, 0, 12, 5}, {0, 150, 1, 1}, {0, -2, 1, 1}, {4, 4, 4, 4}};
    for (const auto &item : cases) {
        SCOPED_TRACE(testing::Message()
                     << item.bankA << "," << item.progA << " " << item.bankB << "," << item.progB);
        Bank_Module::Exchange_SetSource_A(item.bankA, item.progA);
        Bank_Module::Exchange_SetSource_B(item.bankB, item.progB);
        EXPECT_FALSE(Bank_Module::is_Exchange_Ready());
        Bank_Module::Exchange_Execute();
        EXPECT_FALSE(Bank_Module::EXCH_ENA);
        EXPECT_EQ(Declaration_Module::X_PROG(1, 1).GetData(), numbered(11).GetData());
    }
}

} // namespace

namespace {

// The MIDI system holds a message a while (here a second): writes that had all left when the
// synthesizer went, and that no run names in a notice of its own, are named in one notice once
// the loss is found, in the order of their numbers whatever order they were written in; the
// editor writes them again once the synthesizer answers.
TEST_F(ProgramExchangeTest, WritesThatLeftJustBeforeALossAreNamedOnceItIsFound)
{
    const struct
    {
        const char *what;
        std::function<void()> write;
        std::vector<std::string> named;
    } cases[] = {
        {"a single write",
         [] { ZZZZZ::Send_Write_Program_Told(numbered(9), 2, 5, true); },
         {"205"}},
        {"an exchange",
         [] {
             Bank_Module::Exchange_SetSource_A(0, 3);
             Bank_Module::Exchange_SetSource_B(6, 40);
             Bank_Module::Exchange_Execute();
         },
         {"003", "640"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TransferLink::services() = TransferLink::Services{};
        MIDI_Module::Reset_State();
        midiHooks() = MidiHooks{};
        InProcessMidiBackend *midi = &sendToSynth(50);
        Bank_Module::registerHooks();
        midi->setDeliveryTime(std::chrono::milliseconds(1000));
        told.clear();
        c.write();
        ASSERT_TRUE(waitUntil([] { return MIDI_Port_Module::waitingMessages() == 0; }));
        QCoreApplication::processEvents();
        ASSERT_EQ(midi->received("Synth").size(), c.named.size());
        ASSERT_TRUE(told.empty()) << told.front();
        midi->removeDestination("Synth");
        // Found as the watch or MIDI Setup finds it.
        EXPECT_FALSE(MIDI_Port_Module::isOutputOpen());
        EXPECT_TRUE(waitUntil([&] { return !told.empty(); }, 3000));
        QCoreApplication::processEvents();
        ASSERT_EQ(told.size(), 1U);
        std::string names;
        for (const std::string &name : c.named)
            names += (names.empty() ? "" : " and ") + name;
        EXPECT_NE(told.front().find(names + " left the editor just before the output was lost "
                                            "and may not have reached the synthesizer"),
                  std::string::npos)
            << told.front();
        // Named, they are the editor's to write again once the synthesizer answers.
        std::vector<std::string> listed;
        for (const auto &slot : SlotsToWriteAgain::all())
            listed.push_back(Declaration_Module::FormatPrg(slot.bank, slot.slot));
        EXPECT_EQ(listed, c.named);
        SlotsToWriteAgain::forget();

        MIDI_Port_Module::setBackend(nullptr);
        midiHooks() = MidiHooks{};
        MIDI_Module::Reset_State();
    }
}

// Nothing cut: a single write waits to leave behind the pause after another dump, and the user
// exchanges its slot with another in the grid. The exchange is refused, naming what is being
// written there: the store does not hold the written program until it has left, so the
// exchange would take the one it replaces and the written program would be in no slot.
TEST_F(ProgramExchangeTest, AnExchangeOfASlotWhoseWriteWaitsToLeaveIsRefused)
{
    TransferLink::services() = TransferLink::Services{};
    MIDI_Module::Reset_State();
    midiHooks() = MidiHooks{};
    InProcessMidiBackend &midi = sendToSynth(150);
    Bank_Module::registerHooks();
    const ULK_Program written = numbered(77);
    ASSERT_TRUE(ZZZZZ::Send_Write_Program_Told(numbered(66), 1, 1, true));
    ASSERT_TRUE(ZZZZZ::Send_Write_Program_Told(written, 0, 3, true));
    ASSERT_EQ(MIDI_Port_Module::waitingMessages(), 1) << "the write into 003 waits to leave";
    Bank_Module::Exchange_SetSource_A(0, 3);
    Bank_Module::Exchange_SetSource_B(6, 40);
    Bank_Module::Exchange_Execute();
    EXPECT_EQ(told, std::vector<std::string>{"The program written into 003 is still being written "
                                             "into the synthesizer; nothing was written."});
    ASSERT_TRUE(waitUntil([] { return MIDI_Port_Module::waitingMessages() == 0; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(Declaration_Module::X_PROG(0, 3).Data, written.Data);
    const auto received = midi.received("Synth");
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received.back(), ZZZZZ::Format_ULK_Program(written, 0, 3))
        << "the last dump the synthesizer got for 003 is the write";
    for (const auto &message : received)
        EXPECT_FALSE(message[4] == 6 && message[5] == 40) << "640 was not written";
    MIDI_Port_Module::setBackend(nullptr);
    midiHooks() = MidiHooks{};
    MIDI_Module::Reset_State();
}

// A quit finds the MIDI system standing still (a JACK server stopped), which still took two
// dumps into its queue and delivers neither, while a third waits in the editor's: it gives the
// system up, and the slots of the two it holds go on the list of slots to write again, whoever
// sent them; the one that never left (whose slot the store never took) does not.
TEST_F(ProgramExchangeTest, AQuitThatGivesUpAStillSystemListsTheDumpsItHolds)
{
    TransferLink::services() = TransferLink::Services{};
    MIDI_Module::Reset_State();
    midiHooks() = MidiHooks{};
    InProcessMidiBackend &midi = sendToSynth(0);
    midi.setDeliveryTime(std::chrono::milliseconds(100));
    midi.setStandingStill(true, 2 * 1178 + 10);
    for (const int slot : {0, 1, 2})
        ASSERT_TRUE(ZZZZZ::Send_Write_Program_Told(numbered(30 + slot), 1, slot, true));
    QCoreApplication::processEvents();
    ASSERT_EQ(MIDI_Port_Module::waitingMessages(), 1) << "the third waits for room";
    // The quit's look: the system's count stands still for two seconds.
    MIDI_Port_Module::beginQuit();
    MIDI_Port_Module::giveUpWhereTheSystemStandsStill();
    EXPECT_TRUE(MIDI_Port_Module::quitGaveUp());
    WinPrgSend_supportModule::Quit_Gave_Up();
    EXPECT_EQ(SlotsToWriteAgain::listedText(), "100 and 101");
    EXPECT_TRUE(midi.received("Synth").empty()) << "the system delivered nothing";
    EXPECT_TRUE(told.empty()) << told.front();
    MIDI_Port_Module::callOffQuit();
    EXPECT_FALSE(MIDI_Port_Module::quitGaveUp());
    // The editor ends without it: the write that never left keeps its slot as it was.
    MIDI_Port_Module::setBackend(nullptr);
    EXPECT_TRUE(waitUntil([&] { return !told.empty(); }));
    EXPECT_EQ(told, std::vector<std::string>{WinPrgSend_supportModule::Not_Written_Text(1, 2)});
    EXPECT_FALSE(SlotsToWriteAgain::listed(1, 2));
}

// Through the port layer the second write of the swap waits behind the pause after the first;
// the synthesizer goes within that pause, and the second dump is dropped. Neither program is
// lost: the store shows the swap whole, and the notice names the slot of the synthesizer that
// does not hold what the bank shows; where the MIDI system holds a message a while (the
// synthesizer gone just after the first dump left), also the slot that dump went to, as one
// that may not hold it; where the system took nothing on since the first dump was handed (it
// stood still, its buffer taking the dump), as one that does not.
TEST_F(ProgramExchangeTest, ACutExchangeKeepsBothProgramsAndNamesWhatToWriteAgain)
{
    const auto a = Declaration_Module::X_PROG(0, 3).GetData();
    const auto b = Declaration_Module::X_PROG(6, 40).GetData();
    const struct
    {
        const char *what;
        int deliveryMs;
        bool standingStill;
        std::vector<std::string> said;
        std::vector<std::string> notSaid;
    } cases[] = {
        {"delivered at once",
         0,
         false,
         {"slot 003 does not hold what the bank shows", "the editor writes 003 again"},
         {"640"}},
        {"held a second",
         1000,
         false,
         {"slot 003 does not hold what the bank shows", "slot 640 may not",
          "the editor writes 003 and 640 again"},
         {}},
        {"standing still",
         0,
         true,
         {"slots 003 and 640 do not hold what the bank shows",
          "the editor writes 003 and 640 again"},
         {"may not"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TransferLink::services() = TransferLink::Services{};
        MIDI_Module::Reset_State();
        midiHooks() = MidiHooks{};
        InProcessMidiBackend *midi = &sendToSynth(50);
        Bank_Module::registerHooks();
        midi->setDeliveryTime(std::chrono::milliseconds(c.deliveryMs));
        midi->setStandingStill(c.standingStill);
        ASSERT_TRUE(MIDI_Port_Module::isOutputOpen());
        Declaration_Module::X_PROG(0, 3).SetData(a);
        Declaration_Module::X_PROG(6, 40).SetData(b);
        told.clear();

        Bank_Module::Exchange_SetSource_A(0, 3);
        Bank_Module::Exchange_SetSource_B(6, 40);
        Bank_Module::Exchange_Execute();
        ASSERT_EQ(MIDI_Port_Module::waitingMessages(), 1)
            << "the second dump waits behind the pause";
        midi->removeDestination("Synth");
        EXPECT_TRUE(
            waitUntil([&] { return MIDI_Port_Module::waitingMessages() == 0 && !told.empty(); }));
        // What the loss has still to say is said from the event loop.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        ASSERT_EQ(midi->received("Synth").size(), c.standingStill ? 0U : 1U);
        if (!c.standingStill) {
            EXPECT_EQ(midi->received("Synth")[0][4], 6);
        }
        EXPECT_EQ(Declaration_Module::X_PROG(6, 40).GetData(), a) << "its dump left";
        EXPECT_EQ(Declaration_Module::X_PROG(0, 3).GetData(), b)
            << "program B is kept where the exchange meant it";
        ASSERT_EQ(told.size(), 1U) << told.back();
        const std::string &notice = told.front();
        EXPECT_NE(notice.find("The exchange was not completed"), std::string::npos) << notice;
        for (const std::string &words : c.said)
            EXPECT_NE(notice.find(words), std::string::npos) << words << ": " << notice;
        for (const std::string &words : c.notSaid)
            EXPECT_EQ(notice.find(words), std::string::npos) << words << ": " << notice;
        // Both slots the notice names are the editor's to write again.
        EXPECT_TRUE(SlotsToWriteAgain::listed(0, 3));
        EXPECT_EQ(SlotsToWriteAgain::listed(6, 40), c.deliveryMs > 0 || c.standingStill);
        SlotsToWriteAgain::forget();

        MIDI_Port_Module::setBackend(nullptr);
        midiHooks() = MidiHooks{};
        MIDI_Module::Reset_State();
    }
}

} // namespace
