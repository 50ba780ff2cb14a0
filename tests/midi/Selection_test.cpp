/*
 * Drives program selection, the digit selectors, the arpeggiator and sequencer switches and the
 * volume against a simulated synthesizer, and checks what is shown and what is sent. SetUp points
 * the display hooks and transfer services at recorders in the fixture, so a test compares recorded
 * calls instead of looking at a panel. MIDI bytes are read from link.sent, and the synthesizer's
 * replies arrive later through the same link. The current bank and program are static, so tests
 * that depend on a starting position set it first.
 */
#include "keyboard/Key_Piano_Module.h"
#include "midi/Declarations.h"
#include "midi/Program_Module.h"
#include "midi/Q6_Select_Module.h"
#include "midi/SendGuard.h"
#include "midi/SysexHooks.h"
#include "midi/TransferLink.h"
#include "model/Declaration_Module.h"
#include "support/SimulatedSynth.h"
#include "support/SynthLink.h"

#include <gtest/gtest.h>

namespace {

using platform::ByteBuffer;

class SelectionTest : public testing::Test
{
protected:
    void SetUp() override
    {
        auto &hooks = sysexHooks();
        hooks.displaySound.set([this](ULK_Program &p) { shown.push_back(p.Data); });
        hooks.showSelection.set([this](std::int64_t bank, std::int64_t program) {
            selections.push_back({bank, program});
        });
        // Switch displays go into the same list as the transfer services below, so one comparison
        // also checks their order relative to each other.
        hooks.showSwitchValue.set([this](std::int64_t control, std::int64_t value) {
            log(std::to_string(control) + "=" + std::to_string(value));
        });
        hooks.showMasterVolume.set(
            [this](std::int64_t value) { log("volume " + std::to_string(value)); });
        auto &services = TransferLink::services();
        services.sendSeqPlay.set([this](std::int64_t v) { log(v > 0 ? "FA" : "FC"); });
        services.sendSeqRecord.set([this](std::int64_t v) { log("nrpn106 " + std::to_string(v)); });
        services.sendArpPlay.set([this](std::int64_t v) { log("nrpn102 " + std::to_string(v)); });
        services.runnerStart.set([this] { log("runner start"); });
        services.runnerStop.set([this] { log("runner stop"); });
        // Fills slots 0 to 99 of bank 5. The first argument, 9, makes these copies differ from the
        // makeProgram(1, 1) the first test puts in the synthesizer, which shows whose version was
        // displayed.
        for (int program = 0; program < 100; ++program) {
            ULK_Program stored;
            stored.SetData(SimulatedSynth::makeProgram(9, program)); // the editor's own copies
            Declaration_Module::X_PROG.put(5, program, stored);
        }
    }

    void log(const std::string &entry) { events.push_back(entry); }

    SynthLink link;
    std::vector<ByteBuffer> shown;
    std::vector<std::pair<std::int64_t, std::int64_t>> selections;
    std::vector<std::string> events;
};

TEST_F(SelectionTest, ShowsTheStoredCopyThenSelectsAndRequests)
{
    link.synth.banks[5][7] = SimulatedSynth::makeProgram(1, 1); // the synthesizer's version
    Q6_Select_Module::SelectBankProgram(5, 7, true);
    EXPECT_EQ(Program_Module::Cur_SBn, 5);
    EXPECT_EQ(Program_Module::Cur_SPr, 7);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], SimulatedSynth::makeProgram(9, 7));
    EXPECT_EQ(selections, (std::vector<std::pair<std::int64_t, std::int64_t>>{{5, 7}}));
    // Order matters: bank select (controller 0x20, value 5) must precede program change 7, since a
    // program change picks from the bank selected before it. The request then names the slot
    // again, bank 5 and program 7, in its bytes 4 and 5.
    EXPECT_EQ(link.sent,
              (std::vector<ByteBuffer>{
                  {0xB0, 0x20, 0x05}, {0xC0, 0x07}, {0xF0, 0x01, 0x39, 0x05, 0x05, 0x07, 0xF7}}));
    EXPECT_EQ(link.synth.bankSelects, std::vector<int>{5});
    EXPECT_EQ(link.synth.programChanges, std::vector<int>{7});

    // The answer replaces the editor's copy in the edit program and the slot.
    ASSERT_TRUE(link.waitForReplies(1));
    EXPECT_EQ(Declaration_Module::EVL_EDIT->Data, SimulatedSynth::makeProgram(1, 1));
    EXPECT_EQ(Declaration_Module::X_PROG(5, 7).Data, SimulatedSynth::makeProgram(1, 1));
    // The second display comes from the reply; the first was the stored copy.
    EXPECT_EQ(shown.size(), 2u);
}

TEST_F(SelectionTest, ChannelComesFromTheEditor)
{
    // The channel counts from zero and becomes the low four bits of the status byte: 3 turns 0xB0
    // into 0xB3 and 0xC0 into 0xC3.
    Key_Piano_Module::MIDI_CH = 3;
    Q6_Select_Module::SelectBankProgram(2, 9, true);
    ASSERT_GE(link.sent.size(), 2u);
    EXPECT_EQ(link.sent[0], (ByteBuffer{0xB3, 0x20, 0x02}));
    EXPECT_EQ(link.sent[1], (ByteBuffer{0xC3, 0x09}));
}

TEST_F(SelectionTest, WithoutSendOrUnderTheGuardOnlyTheDisplayChanges)
{
    Q6_Select_Module::SelectBankProgram(5, 8, false);
    {
        const SendGuard guard;
        Q6_Select_Module::SelectBankProgram(5, 9, true);
    }
    // The first call is silent because its send argument is false, the second because of the
    // guard, although it passes true. Both still display and move the current program.
    EXPECT_TRUE(link.sent.empty());
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_EQ(Program_Module::Cur_SPr, 9);
}

TEST_F(SelectionTest, NoRowOrASlotOutsideTheStoreChangesNothing)
{
    Program_Module::Cur_SBn = 2;
    Program_Module::Cur_SPr = 47;
    // Program -1 stands for no row, and 100 is one past the last slot filled in SetUp. The
    // position set above must survive every pair.
    for (auto [bank, program] : {std::pair{5, -1}, {10, 3}, {127, 127}, {3, 100}, {-2, 5}}) {
        SCOPED_TRACE(std::to_string(bank) + "/" + std::to_string(program));
        Q6_Select_Module::SelectBankProgram(bank, program, true);
    }
    EXPECT_EQ(Program_Module::Cur_SBn, 2);
    EXPECT_EQ(Program_Module::Cur_SPr, 47);
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(link.sent.empty());
}

TEST_F(SelectionTest, DigitSelectors)
{
    struct Case
    {
        const char *name;
        void (*select)(std::int64_t);
        std::int64_t argument;
        std::pair<std::int64_t, std::int64_t> expected;
    };
    // From program 47, group 3 replaces the tens digit (37) and program digit 2 the units (42).
    // Bank 6 leaves the program at 47.
    const Case cases[] = {
        {"group", Q6_Select_Module::Select_Group, 3, {2, 37}},
        {"program digit", Q6_Select_Module::Select_Prog, 2, {2, 42}},
        {"bank", Q6_Select_Module::Select_Bank, 6, {6, 47}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Program_Module::Cur_SBn = 2;
        Program_Module::Cur_SPr = 47;
        // Drops the previous case's messages, so that index 2 is this case's request.
        link.sent.clear();
        c.select(c.argument);
        EXPECT_EQ(std::pair(Program_Module::Cur_SBn, Program_Module::Cur_SPr), c.expected);
        ASSERT_EQ(link.sent.size(), 3u);
        EXPECT_EQ(link.sent[2][4], c.expected.first);
        EXPECT_EQ(link.sent[2][5], c.expected.second);
    }
}

TEST_F(SelectionTest, ArpeggiatorAndSequencerSwitchesExcludeEachOther)
{
    struct Case
    {
        std::int64_t parameter;
        std::int64_t value;
        bool send;
        std::vector<std::string> expected;
    };
    // With send, everything is stopped first, then the three switches are shown, and the chosen
    // one starts last. Without send, the runner and the display still follow but no FA, FC or nrpn
    // entry appears. Parameter 104 is none of the three switches: it stops everything and shows no
    // switch.
    const Case cases[] = {
        {105,
         1,
         true,
         {"FC", "nrpn106 0", "nrpn102 0", "runner stop", "106=0", "105=1", "102=0", "FA",
          "runner start"}},
        {106, 0, false, {"runner stop", "106=0", "105=0", "102=0"}},
        {102,
         1,
         true,
         {"FC", "nrpn106 0", "nrpn102 0", "runner stop", "106=0", "105=0", "102=1", "nrpn102 1"}},
        {105, 1, false, {"runner stop", "106=0", "105=1", "102=0", "runner start"}},
        {104, 1, true, {"FC", "nrpn106 0", "nrpn102 0", "runner stop"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.parameter) + (c.send ? " send" : ""));
        events.clear();
        Q6_Select_Module::Turn_ArpSeq_OffOn(c.parameter, c.value, c.send);
        EXPECT_EQ(events, c.expected);
    }
}

TEST_F(SelectionTest, VolumeIsShownAndSentOnTheGivenChannel)
{
    Q6_Select_Module::Send_Volume(2, 100, true);
    Q6_Select_Module::Send_Volume(0, 90, false);
    // Channel 2 gives 0xB2, controller 7 is volume, and 100 is 0x64. The call with 90 is shown but
    // not sent.
    EXPECT_EQ(link.sent, (std::vector<ByteBuffer>{{0xB2, 0x07, 0x64}}));
    EXPECT_EQ(events, (std::vector<std::string>{"volume 100", "volume 90"}));
}

} // namespace
