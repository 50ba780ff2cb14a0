/*
 * Drives a bank receive against a simulated synthesizer and checks what is requested, what lands
 * in the program store and what the status line says. A test opens a receive for a type, starts it
 * and moves a manual clock on; the receive then sends a request, takes the dump, waits its delay
 * and asks for the next program. Other tests silence the synthesizer and hand dumps straight to
 * the MIDI input routine, which lets them choose the slots and their order. The fixture records
 * the callbacks, and the last tests cover time-outs, damaged replies and closing early.
 */
#include "banks/UnansweredRequests.h"
#include "midi/BankReceive.h"
#include "midi/KVL_MIDI_Module.h"
#include "midi/Program_Module.h"
#include "midi/SysexHooks.h"
#include "midi/SysexMessage.h"
#include "midi/TransferLink.h"
#include "model/Declaration_Module.h"
#include "support/ManualClock.h"
#include "support/SimulatedSynth.h"
#include "support/SynthLink.h"

#include <gtest/gtest.h>

namespace {

using platform::ByteBuffer;
using State = BankReceive::State;

// Types 1 to 10 stand for a single bank, numbered one less than the type where these tests use
// them: type 3 fills bank 2 and type 6 bank 5. Type 11 runs through all ten banks.
class BankReceiveTest : public testing::Test
{
protected:
    // A receive of the type, wired to record what the window would show.
    std::unique_ptr<BankReceive> open(std::int64_t type)
    {
        auto receive = std::make_unique<BankReceive>(type);
        receive->setDelaySteps(1);
        // The time-out is kept far above the 11 ms delay that one step gives, so a test can run
        // the clock past a delay without also reaching a time-out.
        receive->setTimeoutMs(150);
        receive->statusChanged.set([this](const std::string &text) { status = text; });
        receive->progressChanged.set([this](int value, int maximum) {
            progress = value;
            progressMaximum = maximum;
        });
        receive->finished.set([this] { ++finished; });
        receive->askRetry.set([this] {
            ++questions;
            // The answer is looked up when the question comes, so a test may set it before or
            // after opening the receive. With none set, the question is declined.
            return answer ? answer() : false;
        });
        return receive;
    }

    void SetUp() override
    {
        sysexHooks().updateProgramBanks.set(
            [this](std::int64_t bank) { refreshed.push_back(bank); });
        sysexHooks().displaySound.set([this](ULK_Program &) { ++displays; });
    }

    std::vector<ByteBuffer> requestsSent() const
    {
        std::vector<ByteBuffer> requests;
        // A request is F0 01 39 05, bank, program, F7. Length and command byte pick it out from
        // anything else sent; the tests then read the bank at index 4 and the program at index 5.
        for (const auto &m : link.sent)
            if (m.size() == 7 && m[3] == SysexMessage::ProgramRequest)
                requests.push_back(m);
        return requests;
    }

    bool waitUntilFinished()
    {
        // The limit is in milliseconds of the manual clock. A full bank needs about 100 delays of
        // 11 ms, a little over one second of it.
        return clock.runUntil([this] { return finished > 0; }, 60000);
    }

    void expectBankReceived(int bank)
    {
        // ASSERT_EQ leaves only this helper at the first wrong program; the calling test carries
        // on after it.
        for (int program = 0; program < 100; ++program)
            ASSERT_EQ(Declaration_Module::X_PROG(bank, program).Data,
                      link.synth.banks[bank][program])
                << "program " << program;
    }

    // Delays, time-outs and late replies count on the test's own clock.
    ManualClock clock;
    // Declared after the clock, so it is built after it and destroyed before it.
    SynthLink link;
    std::string status;
    int progress = -1;
    int progressMaximum = -1;
    int finished = 0;
    int questions = 0;
    int displays = 0;
    std::function<bool()> answer;
    std::vector<std::int64_t> refreshed;
};

TEST_F(BankReceiveTest, ReceivesAWholeUserBankIntoTheStoreOnly)
{
    const auto edit = Declaration_Module::EVL_EDIT->Data;
    // Values the receive would not produce by itself, so that any touch of the current selection
    // shows up at the end.
    Program_Module::Cur_SBn = 7;
    Program_Module::Cur_SPr = 70;
    auto receive = open(3);
    // The type is published as soon as the receive is opened, while Receive_ON waits for start().
    // Both are cleared again when the receive finishes.
    EXPECT_EQ(TransferLink::Receive_TYPE, 3);
    EXPECT_EQ(receive->delayMs(), 11);
    receive->start();
    EXPECT_TRUE(Program_Module::Receive_ON);
    EXPECT_EQ(status, "Requesting Program Bank U2");
    EXPECT_EQ(link.sent.front(), (ByteBuffer{0xF0, 0x01, 0x39, 0x05, 0x02, 0x00, 0xF7}));

    ASSERT_TRUE(waitUntilFinished());
    expectBankReceived(2);
    EXPECT_EQ(requestsSent().size(), 100u);
    // The hundredth reply completes the bank and closes the receive, so the line still names
    // program 98 and not 99.
    EXPECT_EQ(status, "Receiving Program: 298 " + SimulatedSynth::programName(2, 98));
    EXPECT_EQ(progress, 100);
    EXPECT_EQ(progressMaximum, 101);
    EXPECT_EQ(refreshed, std::vector<std::int64_t>{2});
    EXPECT_EQ(questions, 0);
    // The panel, the edit program and the current selection stay as they were.
    EXPECT_EQ(displays, 0);
    EXPECT_EQ(Declaration_Module::EVL_EDIT->Data, edit);
    EXPECT_EQ(Program_Module::Cur_SBn, 7);
    EXPECT_EQ(Program_Module::Cur_SPr, 70);
    EXPECT_FALSE(Program_Module::Receive_ON);
    EXPECT_EQ(TransferLink::Receive_TYPE, 0);
    EXPECT_EQ(receive->state(), State::Closed);
}

TEST_F(BankReceiveTest, AllBanksMoveOnToTheNextBankAfterProgram99)
{
    // The silent synthesizer leaves the first request open, and the test supplies the replies
    // itself. A dump for another slot than the one requested is still stored, and the pass goes on
    // from that slot.
    link.synth.setSilent(true);
    auto receive = open(11);
    receive->start();
    EXPECT_EQ(status, "Requesting All Program Banks ");
    EXPECT_EQ(link.sent.front()[4], 0);
    // Program 99 of bank 4 arrives: bank 4 is redrawn and bank 5 begins.
    KVL_MIDI_Module::MIDIExclRec(SysexMessage::programDump(link.synth.banks[4][99], 4, 99));
    EXPECT_EQ(refreshed, std::vector<std::int64_t>{4});
    EXPECT_EQ(status, "Receiving Program: 499 " + SimulatedSynth::programName(4, 99));
    // 40 ms is longer than the delay before the next request and shorter than the 150 ms time-out,
    // so only the request for bank 5, program 0 is added.
    clock.runFor(40);
    EXPECT_EQ(requestsSent().back(), (ByteBuffer{0xF0, 0x01, 0x39, 0x05, 0x05, 0x00, 0xF7}));
    // The last program of bank 9 ends the pass; with nearly all slots missing it does not
    // end the receive.
    KVL_MIDI_Module::MIDIExclRec(SysexMessage::programDump(link.synth.banks[9][99], 9, 99));
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(receive->state(), State::Incomplete);
    // Ten banks of 100 programs less the two that arrived leave 998. The status spells out the
    // first six and counts the rest: 998 - 6 = 992.
    EXPECT_EQ(receive->missing().size(), 998u);
    EXPECT_EQ(status,
              "998 missing: 000, 001, 002, 003, 004, 005 and 992 more - Start receives them");
    EXPECT_TRUE(Program_Module::Receive_ON);
}

TEST_F(BankReceiveTest, SkippedProgramsAreNamedAndFetchedAloneAcrossBanks)
{
    // The replies of a whole pass, handed over at once, without programs 3 and 57 of each bank.
    link.synth.setSilent(true);
    auto receive = open(11);
    receive->start();
    for (int bank = 0; bank < 10; ++bank)
        for (int program = 0; program < 100; ++program)
            if (program != 3 && program != 57)
                KVL_MIDI_Module::MIDIExclRec(
                    SysexMessage::programDump(link.synth.banks[bank][program], bank, program));
    ASSERT_EQ(receive->state(), State::Incomplete);
    ASSERT_EQ(receive->missing().size(), 20u);
    // Missing slots are listed by bank and then by program, so index 1 is still in bank 0.
    EXPECT_EQ(receive->missing()[1], (BankReceive::Slot{0, 57}));
    EXPECT_EQ(status, "20 missing: 003, 057, 103, 157, 203, 257 and 14 more - Start receives them");
    EXPECT_EQ(finished, 0);

    // Still skipped: the reply fills nothing, so the list stays and nothing loops.
    link.synth.setSilent(false);
    link.synth.skippedPrograms = {3, 57};
    link.sent.clear();
    receive->start();
    clock.runFor(100);
    // One request and no second one: a round whose reply fills no missing slot ends at once and
    // waits for the next Start, rather than asking for the same slot again and again.
    EXPECT_EQ(requestsSent().size(), 1u);
    EXPECT_EQ(receive->state(), State::Incomplete);
    EXPECT_EQ(receive->missing().size(), 20u);

    link.synth.skippedPrograms.clear();
    link.sent.clear();
    receive->start();
    ASSERT_TRUE(waitUntilFinished());
    const auto requests = requestsSent();
    ASSERT_EQ(requests.size(), 20u);
    for (std::size_t i = 0; i < requests.size(); ++i) {
        // Two slots are missing in each bank, so i / 2 is the bank and i % 2 picks the program:
        // request 5 is for bank 2, program 57.
        EXPECT_EQ(requests[i][4], i / 2);
        EXPECT_EQ(requests[i][5], i % 2 ? 57 : 3);
    }
    for (int bank = 0; bank < 10; ++bank)
        expectBankReceived(bank);
    EXPECT_FALSE(Program_Module::Receive_ON);
}

TEST_F(BankReceiveTest, ProgressNeverPassesItsMaximumAfterARoundForTheMissingSlots)
{
    link.synth.setSilent(true);
    auto receive = open(1);
    std::vector<std::pair<int, int>> shown;
    // Collects each reported pair, since a value above its maximum could be overwritten by the
    // next report and go unseen in the fixture's fields.
    receive->progressChanged.set(
        [&](int value, int maximum) { shown.emplace_back(value, maximum); });
    receive->start();
    // A pass without programs 0..9: ten slots are missing.
    for (int program = 10; program < 100; ++program)
        KVL_MIDI_Module::MIDIExclRec(
            SysexMessage::programDump(link.synth.banks[0][program], 0, program));
    ASSERT_EQ(receive->state(), State::Incomplete);
    ASSERT_EQ(receive->missing().size(), 10u);
    // The round for the missing slots gets a reply that fills none of them, then late replies
    // of the pass before arrive.
    receive->start();
    KVL_MIDI_Module::MIDIExclRec(SysexMessage::programDump(link.synth.banks[0][50], 0, 50));
    ASSERT_EQ(receive->state(), State::Incomplete);
    // These programs are already stored, and their numbers are far above the ten slots of the
    // round. Progress taken from the program number and measured against the size of the round
    // would overshoot here.
    for (int program : {91, 98, 99})
        KVL_MIDI_Module::MIDIExclRec(
            SysexMessage::programDump(link.synth.banks[0][program], 0, program));
    ASSERT_FALSE(shown.empty());
    for (const auto &[value, maximum] : shown) {
        SCOPED_TRACE(std::to_string(value) + " of " + std::to_string(maximum));
        EXPECT_GE(value, 0);
        EXPECT_LE(value, maximum);
    }
}

TEST_F(BankReceiveTest, FactoryBankKeepsItsOwnPace)
{
    auto receive = open(6);
    receive->setDelaySteps(50);
    // The 50 steps have no effect on a factory bank: its delay stays at 10 ms.
    EXPECT_EQ(receive->delayMs(), 10);
    receive->start();
    EXPECT_EQ(status, "Requesting Program Bank F5");
    EXPECT_EQ(link.sent.front(), (ByteBuffer{0xF0, 0x01, 0x39, 0x05, 0x05, 0x00, 0xF7}));
    ASSERT_TRUE(waitUntilFinished());
    expectBankReceived(5);
}

TEST_F(BankReceiveTest, AnUnknownTypeRequestsNothing)
{
    // 11 is the highest type that requests anything; above it, Start only changes the status line.
    auto receive = open(12);
    receive->start();
    EXPECT_EQ(status, "Check MIDI Communication");
    EXPECT_TRUE(link.sent.empty());
}

TEST_F(BankReceiveTest, SilenceFromTheStartLeavesTheRequestOnTheStatusLine)
{
    link.synth.setSilent(true);
    auto receive = open(1);
    receive->start();
    clock.runFor(500); // more than three time-outs
    EXPECT_EQ(questions, 0) << "the first request has no time-out";
    EXPECT_EQ(status, "Requesting Program Bank U0");
    EXPECT_EQ(receive->state(), State::AwaitingFirstReply);
    EXPECT_EQ(requestsSent().size(), 1u);
    EXPECT_TRUE(Program_Module::Receive_ON);
    EXPECT_EQ(finished, 0);

    // Start asks again; now the synthesizer answers.
    link.synth.setSilent(false);
    receive->start();
    ASSERT_TRUE(waitUntilFinished());
    expectBankReceived(0);
    EXPECT_EQ(questions, 0);
}

TEST_F(BankReceiveTest, SilencePartWayIsAskedAboutOnceAndCanBeLeftStalled)
{
    link.synth.setRepliesLeft(5);
    auto receive = open(1);
    receive->start();
    clock.runFor(600);
    // Programs 0 to 4 are answered and the sixth request, for program 5, is not. Its time-out
    // falls due roughly 200 ms in, and the declined question leaves the receive stalled for the
    // rest of the 600 ms.
    EXPECT_EQ(questions, 1); // asked once, then no timer runs
    EXPECT_EQ(receive->state(), State::Stalled);
    EXPECT_EQ(requestsSent().size(), 6u);
    EXPECT_EQ(status, "Receiving Program: 004 " + SimulatedSynth::programName(0, 4));
    EXPECT_TRUE(Program_Module::Receive_ON);
    EXPECT_EQ(finished, 0);

    // Start begins again from program 0.
    link.synth.setRepliesLeft(-1);
    // Start sends its request directly, without waiting for the clock, so it can be checked on the
    // next line. A stalled receive does not resume at program 5, unlike an incomplete one, which
    // asks only for its missing slots.
    receive->start();
    EXPECT_EQ(requestsSent().back(), (ByteBuffer{0xF0, 0x01, 0x39, 0x05, 0x00, 0x00, 0xF7}));
    ASSERT_TRUE(waitUntilFinished());
    expectBankReceived(0);
}

// A name holding 0x00, 0x01 and 0x7F shows them as blanks in the status line; the store keeps
// the bytes as they came.
TEST_F(BankReceiveTest, TheStatusNamesAProgramAsNamesAreShownAndTheStoreKeepsItsBytes)
{
    // The length 9 is given explicitly and eleven zero bytes follow, making a 20-byte name.
    // Program 98 is used because it is the last one the status line names in a single bank; the
    // blanks at the end of the name are not shown.
    const std::string stored = std::string("Pad\x01Lead\x7F", 9) + std::string(11, '\0');
    ULK_Program named;
    named.SetData(link.synth.banks[2][98]);
    named.SetNameA(stored);
    link.synth.banks[2][98] = named.Data;
    auto receive = open(3);
    receive->start();
    ASSERT_TRUE(waitUntilFinished());
    EXPECT_EQ(status, "Receiving Program: 298 Pad Lead");
    EXPECT_EQ(Declaration_Module::X_PROG(2, 98).Name(), stored);
}

TEST_F(BankReceiveTest, StartDropsWhatWasScheduled)
{
    link.synth.setSilent(true);
    auto receive = open(2);
    receive->start();
    // A reply schedules program 1; Start before the delay ends asks for program 0 instead.
    receive->setDelaySteps(20);
    KVL_MIDI_Module::MIDIExclRec(SysexMessage::programDump(link.synth.banks[1][0], 1, 0));
    EXPECT_EQ(receive->state(), State::Delaying);
    receive->start();
    clock.runFor(500);
    const auto requests = requestsSent();
    // Both requests come from the two calls of start(). Had the pending delay survived the second
    // call, a request for program 1 would have followed as a third.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1], (ByteBuffer{0xF0, 0x01, 0x39, 0x05, 0x01, 0x00, 0xF7}));
    EXPECT_EQ(questions, 0);
    EXPECT_EQ(receive->state(), State::AwaitingFirstReply);
}

TEST_F(BankReceiveTest, RetryAfterTheSynthesizerStoppedAnsweringRequestsTheSameProgram)
{
    link.synth.setRepliesLeft(10);
    answer = [this] {
        // The limit is lifted before true is returned, because the repeated request goes out once
        // the question is answered and must find the synthesizer replying again.
        link.synth.setRepliesLeft(-1);
        return true;
    };
    auto receive = open(2);
    receive->start();
    ASSERT_TRUE(waitUntilFinished());
    EXPECT_EQ(questions, 1);
    const auto requests = requestsSent();
    ASSERT_EQ(requests.size(), 101u);
    EXPECT_EQ(requests[10], requests[11]); // program 10 asked for twice
    EXPECT_EQ(requests[10][5], 10);
    expectBankReceived(1);
}

TEST_F(BankReceiveTest, LateReplyAfterCancelCarriesOn)
{
    // Replies take twice the time-out. The first request has none, so program 0 simply arrives
    // late; the question comes for program 1.
    link.synth.setReplyDelayMs(300);
    answer = [this] {
        link.synth.setReplyDelayMs(0);
        return false;
    };
    auto receive = open(4);
    receive->start();
    ASSERT_TRUE(waitUntilFinished());
    EXPECT_EQ(questions, 1);
    // Exactly 100 requests show that program 1 was not asked for again: its late reply, already on
    // its way when the question was declined, set the stalled receive going.
    EXPECT_EQ(requestsSent().size(), 100u);
    expectBankReceived(3);
}

TEST_F(BankReceiveTest, DamagedRepliesDoNotAdvanceAndAreRequestedAgain)
{
    using Damage = SimulatedSynth::Damage;
    const std::pair<Damage, std::int64_t> cases[] = {{Damage::Truncated, 1},
                                                     {Damage::ForeignHeader, 2},
                                                     {Damage::WrongSlot, 3},
                                                     {Damage::StatusByte, 4}};
    answer = [] { return true; };
    for (const auto &[damage, type] : cases) {
        SCOPED_TRACE(type);
        // All four cases share one fixture, so the counters and the sent messages are cleared for
        // each. Every case has its own type and therefore an empty bank to fill.
        link.sent.clear();
        finished = 0;
        questions = 0;
        auto receive = open(type);
        // The reply to program 1 is damaged (the first request has no time-out to ask).
        bool damaged = false;
        receive->statusChanged.set([&, damage = damage](const std::string &text) {
            status = text;
            // The first such status means that program 0 was taken, before program 1 is requested.
            // Damaging one reply from here on therefore hits the reply to program 1.
            if (!damaged && text.starts_with("Receiving Program: ")) {
                damaged = true;
                link.synth.setDamage(damage, 1);
            }
        });
        receive->start();
        ASSERT_TRUE(waitUntilFinished());
        EXPECT_EQ(questions, 1);
        const auto requests = requestsSent();
        ASSERT_EQ(requests.size(), 101u);
        // The damaged reply counts as no reply: the time-out asks once, and the same program is
        // requested again, giving 101 requests for 100 programs.
        EXPECT_EQ(requests[1], requests[2]);
        EXPECT_EQ(requests[1][5], 1);
        expectBankReceived(static_cast<int>(type) - 1);
        EXPECT_EQ(displays, 0);
    }
}

TEST_F(BankReceiveTest, ClosingMidwayKeepsWhatArrivedAndLaterRepliesAreSelections)
{
    link.synth.setRepliesLeft(20);
    auto receive = open(5);
    receive->start();
    // Long enough for the twenty replies and for the time-out of the request for program 20, so
    // the receive is already stalled when it is closed.
    clock.runFor(600);
    receive->close();
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(Program_Module::Receive_ON);
    EXPECT_EQ(TransferLink::Receive_TYPE, 0);
    for (int program = 0; program < 20; ++program)
        EXPECT_EQ(Declaration_Module::X_PROG(4, program).Data, link.synth.banks[4][program]);
    // The slot whose request went unanswered still holds 1024 zero bytes, while the twenty
    // programs before it are kept.
    EXPECT_EQ(Declaration_Module::X_PROG(4, 20).Data, ByteBuffer(1024, 0));

    // After closing, a dump for a later slot than the request for 420 left unanswered may still
    // be its answer (the synthesizer skipping slots) while that request's time runs: the bank
    // takes it, the panel does not move.
    const ByteBuffer panel = Declaration_Module::EVL_EDIT->Data;
    KVL_MIDI_Module::MIDIExclRec(SysexMessage::programDump(link.synth.banks[4][50], 4, 50));
    EXPECT_EQ(Declaration_Module::EVL_EDIT->Data, panel);
    EXPECT_EQ(Declaration_Module::X_PROG(4, 50).Data, link.synth.banks[4][50]);
    // The selection stays at program 0 for the dump of program 50, and moves to 60 only for the
    // dump that comes after the waiting time.
    EXPECT_EQ(Program_Module::Cur_SPr, 0);
    // Once it has run out, a dump is the synthesizer's own, which the panel takes.
    clock.runFor(UnansweredRequests::AnswerMilliseconds + 100);
    KVL_MIDI_Module::MIDIExclRec(SysexMessage::programDump(link.synth.banks[4][60], 4, 60));
    EXPECT_EQ(Declaration_Module::EVL_EDIT->Data, link.synth.banks[4][60]);
    EXPECT_EQ(Declaration_Module::X_PROG(4, 60).Data, link.synth.banks[4][60]);
    EXPECT_EQ(Program_Module::Cur_SPr, 60);
}

} // namespace
