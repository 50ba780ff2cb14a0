/*
 * Runs ProgramSpool against a simulated synthesizer and checks that the messages sent, the
 * programs stored and what the window is told agree. A job fills the queue, Transmit_Start_PRG
 * sends the first program, and Transmit_Continue_PRG, called on the timer's tick, sends the next
 * one or ends the run. The fixture's tests fire ticks by hand or move a ManualClock, while the
 * pacing test lets the real timer run. The timer period, the current bank, the chosen port name
 * and the notice hooks are global state, so the tests put them back when they end.
 */
#include "banks/NewLibrary_Module.h"
#include "banks/ProgramSpool.h"
#include "banks/WinPrgSend_supportModule.h"
#include "midi/MIDI_Module.h"
#include "midi/Program_Module.h"
#include "midi/SysexHooks.h"
#include "midi/TransferLink.h"
#include "model/Declaration_Module.h"
#include "platform/core/UserNotice.h"
#include "support/ManualClock.h"
#include "support/MidiTestPeer.h"
#include "support/SimulatedSynth.h"
#include "support/SynthLink.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using Bytes = platform::ByteBuffer;

// The two numbers mark the content, not the destination: programOf(1, 1) carries the name "Sim B1
// P1" wherever it is written. Building the same pair again gives equal data, which is what the
// comparisons below rest on.
ULK_Program programOf(int bank, int program)
{
    ULK_Program p;
    p.SetData(SimulatedSynth::makeProgram(bank, program));
    return p;
}

// The spool against the simulated synthesizer; the test fires the spool timer itself.
class ProgramSpoolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Has to be set before a run starts, since tickToTheEnd() compares the armed timer's
        // period with this value.
        WinPrgSend_supportModule::TimerSpoolPeriod = 150;
        spool.labelA.set([this](const std::string &text) { labelA = text; });
        spool.labelB.set([this](const std::string &text) { labelB = text; });
        spool.listCleared.set([this] { rows.clear(); });
        spool.rowAdded.set([this](const std::string &row) { rows.push_back(row); });
        spool.doneVisible.set([this](bool visible) { done = visible; });
        spool.closeRequested.set([this] { closed = true; });
        sysexHooks().updateProgramBanks.set([this](std::int64_t bank) { redrawn.insert(bank); });
        platform::userNotice().tell.set([this](const std::string &text) { told.push_back(text); });
    }
    void TearDown() override
    {
        WinPrgSend_supportModule::TimerSpoolPeriod = 0;
        // The tell hook captured this fixture, which is about to go away, so the notice hooks go
        // back to their defaults.
        platform::userNotice() = platform::UserNoticeHooks{};
    }

    // Fires the armed timer until it stays off.
    void tickToTheEnd()
    {
        while (spool.timerArmed()) {
            EXPECT_EQ(spool.TimerSpool.period(), WinPrgSend_supportModule::TimerSpoolPeriod);
            // Switched off before the call, so that an armed timer afterwards shows that
            // Transmit_Continue_PRG armed it again. The loop ends with the first tick that leaves
            // it off.
            spool.TimerSpool.setMode(platform::Timer::Mode::Off);
            spool.Transmit_Continue_PRG();
        }
    }

    // The bank and slot of the program dumps the synthesizer got, in order of arrival. A dump is
    // told from other traffic by its length of 1178 bytes; byte 4 holds the bank and byte 5 the
    // slot.
    std::vector<std::pair<int, int>> dumps() const
    {
        std::vector<std::pair<int, int>> result;
        for (const auto &m : link.synth.received)
            if (m.size() == 1178)
                result.emplace_back(m[4], m[5]);
        return result;
    }

    // Declared before the spool: members are built in this order and destroyed in reverse, so the
    // link exists for the spool's whole life.
    SynthLink link;
    ProgramSpool spool;
    std::string labelA, labelB;
    std::vector<std::string> rows;
    // Starts as true so that a later false can only have come from the spool's doneVisible hook.
    bool done = true;
    bool closed = false;
    std::set<std::int64_t> redrawn;
    std::vector<std::string> told;
};

TEST_F(ProgramSpoolTest, JobsQueueTheirSlotsInOrder)
{
    // The jobs write into the bank they are given, never the current one.
    Program_Module::Cur_SBn = 6;
    {
        SCOPED_TRACE("paste from slot 95 with ten programs: the range ends at 99");
        ProgramSpool paste;
        std::vector<ULK_Program> copies;
        for (int i = 0; i < 10; ++i)
            copies.push_back(programOf(4, i));
        // Slots 95 to 104 are asked for, but a bank ends at 99: the first five copies are queued
        // and the other five are left out rather than wrapped to slot 0 or to the next bank.
        paste.queuePaste(0, 95, 104, copies);
        ASSERT_EQ(paste.DATA_COUNT, 5);
        for (int n = 0; n < 5; ++n) {
            // The queue is indexed by position and BCKP by slot number: copy 0 is message 0 but
            // backup 95, and copy 4 is message 4 but backup 99.
            EXPECT_EQ(paste.DATA_DAT[static_cast<std::size_t>(n)][4], 0);
            EXPECT_EQ(paste.DATA_DAT[static_cast<std::size_t>(n)][5], 95 + n);
            EXPECT_EQ(paste.BCKP[static_cast<std::size_t>(95 + n)]->Data,
                      SimulatedSynth::makeProgram(4, n));
        }
    }
    {
        SCOPED_TRACE("library records 4, 9, 2 from slot 10, in the caller's order");
        ProgramSpool write;
        // Bank 2, slots 10 to 12, category 3. The reader is called with the record index first and
        // the category second, so record 4 comes back as makeProgram(3, 4) and lands in slot 10.
        // Sorting the records would put record 2 there instead.
        write.queueFromLibrary(2, 10, 12, 3, {4, 9, 2},
                               [](std::int64_t index, std::int64_t category) {
                                   return SimulatedSynth::makeProgram(static_cast<int>(category),
                                                                      static_cast<int>(index));
                               });
        ASSERT_EQ(write.DATA_COUNT, 3);
        EXPECT_EQ(write.BCKP[10]->Data, SimulatedSynth::makeProgram(3, 4));
        EXPECT_EQ(write.BCKP[11]->Data, SimulatedSynth::makeProgram(3, 9));
        EXPECT_EQ(write.BCKP[12]->Data, SimulatedSynth::makeProgram(3, 2));
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test and whatever follows the program's name is left open.
        EXPECT_EQ(write.DATA_NAM[0].rfind("Transmitting... U-2: 010  Sim B3 P4", 0), 0u);
        for (const auto &message : write.DATA_DAT) {
            EXPECT_EQ(message.size(), 1178u);
            EXPECT_EQ(message[4], 2);
        }
    }
    {
        SCOPED_TRACE("initialise slotList 3 and 1; a record the library does not have is skipped");
        ProgramSpool init;
        const ULK_Program initial = programOf(0, 42);
        init.queueInitialize(7, {3, 1}, initial);
        ASSERT_EQ(init.DATA_COUNT, 2);
        // The list's order is kept: slot 3 is message 0, and slot 1 is message 1, as the text in
        // DATA_NAM[1] shows.
        EXPECT_EQ(init.DATA_DAT[0][5], 3);
        EXPECT_EQ(init.DATA_NAM[1], "Transmitting... F-7: 001  Sim B0 P42");
        // A name holding control bytes is named with blanks in their place.
        ULK_Program named = programOf(0, 43);
        // Nine characters and eleven zero bytes make a name of 20. The 0x01 in the middle becomes
        // a blank, while the 0x7F and the zeros at the end leave nothing behind in the text.
        named.SetNameA(std::string("Pad\x01Lead\x7F", 9) + std::string(11, '\0'));
        ProgramSpool spool;
        spool.queueInitialize(7, {2}, named);
        ASSERT_EQ(spool.DATA_COUNT, 1);
        EXPECT_EQ(spool.DATA_NAM[0], "Transmitting... F-7: 002  Pad Lead");
        ProgramSpool missing;
        // A reader that returns no bytes means that there is no such record. Both slots are passed
        // over, so the queue stays empty instead of holding messages without a program.
        missing.queueFromLibrary(0, 0, 1, 0, {0, 1},
                                 [](std::int64_t, std::int64_t) { return Bytes{}; });
        EXPECT_EQ(missing.DATA_COUNT, 0);
    }
    Program_Module::Cur_SBn = 0;
}

TEST_F(ProgramSpoolTest, MakeWriteProgramRefusesSlotsOutsideTheStore)
{
    const ULK_Program p = programOf(1, 1);
    // Banks run from 0 to 9 and slots from 0 to 99. One step beyond either upper end, or a
    // negative bank, yields no message; 9 and 99 together are the last valid pair.
    EXPECT_FALSE(spool.Make_Write_Program(p, 10, 0));
    EXPECT_FALSE(spool.Make_Write_Program(p, 0, 100));
    EXPECT_FALSE(spool.Make_Write_Program(p, -1, 0));
    const auto message = spool.Make_Write_Program(p, 9, 99);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->size(), 1178u);
    EXPECT_EQ((*message)[4], 9);
    EXPECT_EQ((*message)[5], 99);
    // Making the message also keeps a copy of the program under its slot number. That backup stays
    // until reset_BCKP() empties it.
    EXPECT_EQ(spool.BCKP[99]->Data, p.Data);
    spool.reset_BCKP();
    EXPECT_FALSE(spool.BCKP[99]);
}

TEST_F(ProgramSpoolTest, AFoldedRunSendsOnePerTickAndClosesOneIntervalAfterTheLast)
{
    spool.queue(programOf(1, 1), 3, 7);
    spool.queue(programOf(1, 2), 3, 8);
    labelB = "question";
    spool.Transmit_Start_PRG();
    // The first program leaves inside Transmit_Start_PRG itself, before any tick.
    EXPECT_EQ(dumps(), (std::vector<std::pair<int, int>>{{3, 7}}));
    EXPECT_EQ(labelA, "To:  U-3: 007  Transmitting... U-3: 007  Sim B1 P1");
    // Starting leaves the second label alone, so the question stays readable until the first tick
    // clears it.
    EXPECT_EQ(labelB, "question");
    EXPECT_FALSE(done);
    EXPECT_TRUE(spool.timerArmed());
    spool.TimerSpool.setMode(platform::Timer::Mode::Off);
    spool.Transmit_Continue_PRG();
    EXPECT_EQ(dumps().size(), 2u);
    EXPECT_EQ(labelB, "");
    // Both programs are out after this tick, yet the window stays open: one more tick is needed to
    // close it, which gives the synthesizer an interval after the last dump.
    EXPECT_FALSE(closed);
    tickToTheEnd();
    EXPECT_TRUE(closed);
    EXPECT_EQ(rows.size(), 2u);
    EXPECT_EQ(Declaration_Module::X_PROG(3, 7).Data, SimulatedSynth::makeProgram(1, 1));
    EXPECT_EQ(Declaration_Module::X_PROG(3, 8).Data, SimulatedSynth::makeProgram(1, 2));
    EXPECT_TRUE(redrawn.count(3));
}

// A quit begins during the run (as the window system's end comes while the window is open):
// a tick then sends nothing and looks again at a short interval. The user stays after a failed
// save: the run goes on and sends and stores every program.
TEST_F(ProgramSpoolTest, AQuitHoldsTheNextProgramAndARunWhoseQuitIsCalledOffGoesOn)
{
    bool quitting = false;
    // The hook reads the local flag at the time of the call, so changing the flag begins the quit
    // or calls it off.
    TransferLink::services().quitBegun.set([&quitting] { return quitting; });
    for (int slot = 0; slot < 4; ++slot)
        ASSERT_TRUE(spool.queue(programOf(4, slot), 3, slot));
    spool.Transmit_Start_PRG();
    ASSERT_EQ(dumps().size(), 1u);
    quitting = true;
    for (int tick = 0; tick < 3; ++tick) {
        SCOPED_TRACE(tick);
        spool.TimerSpool.setMode(platform::Timer::Mode::Off);
        spool.Transmit_Continue_PRG();
        EXPECT_EQ(dumps().size(), 1u);
        EXPECT_TRUE(spool.timerArmed());
        // The period differs from the normal one while the run is held, so these ticks are fired
        // one by one: tickToTheEnd() would report the period as wrong.
        EXPECT_EQ(spool.TimerSpool.period(), TransferLink::HeldLookAgainMilliseconds);
        EXPECT_FALSE(closed);
    }
    quitting = false;
    // This tick is still the held one. It sends the second program and arms the timer with the
    // normal period again, which tickToTheEnd() then checks.
    spool.TimerSpool.setMode(platform::Timer::Mode::Off);
    spool.Transmit_Continue_PRG();
    EXPECT_EQ(dumps().size(), 2u);
    tickToTheEnd();
    EXPECT_TRUE(closed);
    // A run that was only held counts as undisturbed: no notice is shown, and the four programs
    // arrive once each.
    EXPECT_TRUE(told.empty());
    ASSERT_EQ(dumps().size(), 4u);
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_EQ(Declaration_Module::X_PROG(3, slot).Data, SimulatedSynth::makeProgram(4, slot));
    TransferLink::services().quitBegun.reset();
}

TEST_F(ProgramSpoolTest, ProgramsGoWhereTheirMessagesSayWhateverBankIsCurrentMeanwhile)
{
    Program_Module::Cur_SBn = 1;
    spool.queueInitialize(1, {0, 1, 2}, programOf(2, 2));
    spool.Transmit_Start_PRG();
    // A bank select from the synthesizer changes the current bank during the run.
    Program_Module::Cur_SBn = 6;
    tickToTheEnd();
    for (int slot = 0; slot < 3; ++slot) {
        // The bank comes from the queued message. If it were read from Cur_SBn when storing, slots
        // sent after the change would end up in bank 6.
        EXPECT_EQ(Declaration_Module::X_PROG(1, slot).Data, SimulatedSynth::makeProgram(2, 2));
        EXPECT_NE(Declaration_Module::X_PROG(6, slot).Data, SimulatedSynth::makeProgram(2, 2));
    }
    Program_Module::Cur_SBn = 0;
}

TEST_F(ProgramSpoolTest, TheStoreMatchesWhatWasSentHoweverTheWindowCloses)
{
    ManualClock clock;
    struct Case
    {
        const char *what;
        bool more;
        // Otherwise the most ticks to fire. 99 is just a ceiling, as the loop stops as soon as the
        // timer is off.
        int ticksBeforeClose; // -1: OK never pressed
        bool doneAtEnd;
        int expectedSent;
    };
    const Case cases[] = {
        {"unfolded run, then Cancel", true, 99, false, 3},
        {"unfolded run, then DONE", true, 99, true, 3},
        {"DONE before OK", true, -1, true, 0},
        {"Cancel before OK", false, -1, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each run starts once the write pause after the last one's dump has passed.
        clock.advance(WinPrgSend_supportModule::Write_Pause());
        // dumps() reads the whole log, so it is emptied to count this case alone.
        link.synth.received.clear();
        for (int slot = 0; slot < 3; ++slot)
            Declaration_Module::X_PROG.put(0, slot, programOf(9, 9));
        ProgramSpool run;
        bool runClosed = false;
        run.closeRequested.set([&runClosed] { runClosed = true; });
        // With the window unfolded, a run of several programs ends as Finished and the window
        // stays open for the user to close.
        run.isMore = c.more;
        run.queueInitialize(0, {0, 1, 2}, programOf(5, 5));
        if (c.ticksBeforeClose >= 0) {
            run.Transmit_Start_PRG();
            for (int i = 0; i < c.ticksBeforeClose && run.timerArmed(); ++i) {
                run.TimerSpool.setMode(platform::Timer::Mode::Off);
                run.Transmit_Continue_PRG();
            }
            EXPECT_EQ(run.state(), ProgramSpool::State::Finished);
        }
        if (c.doneAtEnd)
            run.Transmit_Stop_Prg();
        else
            run.close();
        // With 3 sent, slots 0 to 2 hold the new program. With 0 sent they keep the filler put
        // there above, even though the jobs were queued: queueing alone must not touch the store.
        EXPECT_EQ(static_cast<int>(dumps().size()), c.expectedSent);
        for (int slot = 0; slot < 3; ++slot)
            EXPECT_EQ(Declaration_Module::X_PROG(0, slot).Data,
                      (slot < c.expectedSent ? programOf(5, 5) : programOf(9, 9)).Data);
    }
}

// What a write that found the output closed tells: with no port chosen, to choose one; with a
// port chosen that is not there (or cannot be opened), that the editor waits for it.
TEST(OutputClosedNotice, SaysWhetherAPortIsChosenAndWaitedFor)
{
    // The empty name stands for no port chosen. The counts also cover the wording: 0 has a
    // sentence of its own, 1 says "program" and 3 says "programs".
    const struct
    {
        const char *chosen;
        std::int64_t written;
        const char *told;
    } cases[] = {
        {"", 0,
         "Nothing was written: the MIDI output is closed. Choose the synthesizer's port in "
         "MIDI Setup."},
        {"", 3,
         "Writing stopped after 3 programs: the MIDI output is closed. The slots not written "
         "keep their programs. Choose the synthesizer's port in MIDI Setup."},
        {"Second Synth", 0,
         "Nothing was written: the MIDI output is closed. The editor waits for the chosen port "
         "\"Second Synth\" and connects to it once it is there, or choose another port in MIDI "
         "Setup."},
        {"Second Synth", 1,
         "Writing stopped after 1 program: the MIDI output is closed. The slots not written keep "
         "their programs. The editor waits for the chosen port \"Second Synth\" and connects to "
         "it once it is there, or choose another port in MIDI Setup."},
    };
    // Output_Closed_Text reads the chosen port from this global, so its value is kept and put back
    // for the tests that follow.
    const std::string before = MIDI_Module::MIDI_OUT_STRING;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.chosen);
        MIDI_Module::MIDI_OUT_STRING = c.chosen;
        EXPECT_EQ(WinPrgSend_supportModule::Output_Closed_Text(c.written), c.told);
    }
    MIDI_Module::MIDI_OUT_STRING = before;
}

// Closed, or open to a port that went away (the synthesizer switched off after it was chosen):
// either way the run stops there and says so, and only what went out is stored.
TEST_F(ProgramSpoolTest, ARunWhoseOutputIsClosedStopsSaysSoAndStoresOnlyWhatWentOut)
{
    ManualClock clock;
    struct Case
    {
        const char *what;
        bool more;
        int sentBeforeClosing;
        const char *told;
    };
    const Case cases[] = {
        {"no MIDI output from the start", false, 0,
         "Nothing was written: the MIDI output is closed. Choose the synthesizer's port in "
         "MIDI Setup."},
        {"unplugged after two programs, unfolded window", true, 2,
         "Writing stopped after 2 programs: the MIDI output is closed. The slots not written "
         "keep their programs. Choose the synthesizer's port in MIDI Setup."},
        {"unplugged after one program", false, 1,
         "Writing stopped after 1 program: the MIDI output is closed. The slots not written "
         "keep their programs. Choose the synthesizer's port in MIDI Setup."},
    };
    for (const SynthLink::Loss loss : SynthLink::Losses)
        for (const Case &c : cases) {
            SCOPED_TRACE(SynthLink::lossName(loss));
            SCOPED_TRACE(c.what);
            // Each run starts once the write pause after the last one's dump has passed.
            clock.advance(WinPrgSend_supportModule::Write_Pause());
            // The case before ended with the output lost, so it has to be back before this one
            // starts.
            link.restoreOutput();
            link.synth.received.clear();
            told.clear();
            for (int slot = 0; slot < 5; ++slot)
                Declaration_Module::X_PROG.put(2, slot, programOf(9, 9));
            ProgramSpool run;
            bool runClosed = false;
            std::vector<std::string> list;
            run.closeRequested.set([&runClosed] { runClosed = true; });
            run.rowAdded.set([&list](const std::string &row) { list.push_back(row); });
            run.isMore = c.more;
            run.queueInitialize(2, {0, 1, 2, 3, 4}, programOf(5, 5));
            // A loss before the start must come ahead of Transmit_Start_PRG, which would otherwise
            // send the first program at once.
            if (c.sentBeforeClosing == 0)
                link.loseOutput(loss);
            run.Transmit_Start_PRG();
            for (int tick = 1; tick < 10 && run.timerArmed(); ++tick) {
                // The start has sent one program and each earlier tick one more. For a count of 2,
                // tick 1 sends the second program and the output goes just before tick 2, whose
                // attempt then fails.
                if (tick == c.sentBeforeClosing)
                    link.loseOutput(loss);
                run.TimerSpool.setMode(platform::Timer::Mode::Off);
                run.Transmit_Continue_PRG();
            }
            EXPECT_EQ(static_cast<int>(dumps().size()), c.sentBeforeClosing);
            for (int slot = 0; slot < 5; ++slot)
                EXPECT_EQ(Declaration_Module::X_PROG(2, slot).Data,
                          (slot < c.sentBeforeClosing ? programOf(5, 5) : programOf(9, 9)).Data)
                    << slot;
            // The list counts only what went out, and the run is over.
            EXPECT_EQ(static_cast<int>(list.size()), c.sentBeforeClosing);
            EXPECT_FALSE(run.timerArmed());
            // Closed even in the unfolded case, where a run that gets through would stay open as
            // Finished.
            EXPECT_EQ(run.state(), ProgramSpool::State::Closed);
            EXPECT_TRUE(runClosed);
            // A port chosen that has gone is named as the one the editor waits for.
            EXPECT_EQ(told, std::vector<std::string>{SynthLink::toldAfter(loss, c.told)});
        }
}

TEST_F(ProgramSpoolTest, OneMessageClosesAtOnceAndOkRestartsARun)
{
    ManualClock clock;
    spool.isMore = true;
    spool.queue(programOf(1, 1), 0, 5);
    spool.Transmit_Start_PRG();
    // A single message has no next one to wait for, so the spool closes within the start, even
    // with the window unfolded.
    EXPECT_TRUE(closed);
    EXPECT_FALSE(spool.timerArmed());

    ProgramSpool again;
    std::vector<std::string> list;
    again.listCleared.set([&list] { list.clear(); });
    again.rowAdded.set([&list](const std::string &row) { list.push_back(row); });
    again.queue(programOf(1, 1), 0, 5);
    again.queue(programOf(1, 2), 0, 6);
    again.queue(programOf(1, 3), 0, 7);
    // Another run's dump went last: the next run's first keeps the write pause after it.
    again.Transmit_Start_PRG();
    // No row yet: the start has only armed the wait, because the fixture's spool sent its dump at
    // this same clock time. Moving the clock by the pause lets the first program out.
    EXPECT_TRUE(list.empty());
    clock.advance(WinPrgSend_supportModule::Write_Pause());
    ASSERT_EQ(list.size(), 1u);
    again.TimerSpool.setMode(platform::Timer::Mode::Off);
    again.Transmit_Continue_PRG();
    EXPECT_EQ(list.size(), 2u);
    // Starting again in mid-run clears the two rows and sends the first program again, so one row
    // is left and DATA_INCR is 1, not 3.
    again.Transmit_Start_PRG();
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(again.DATA_INCR, 1);
}

// The spool on its own timer and the system clock: every program reaches the synthesizer at
// least the delay after the one before it, however early or late the timer wakes.
TEST(ProgramSpoolPacing, ProgramsNeverArriveCloserThanTheDelay)
{
    // A gap of 99 ms between two arrivals fails and one of 100 ms passes. Longer gaps are fine, as
    // a late timer may only stretch them.
    constexpr int DelayMs = 100;
    SynthLink link;
    WinPrgSend_supportModule::TimerSpoolPeriod = DelayMs;
    ProgramSpool spool;
    bool closed = false;
    spool.closeRequested.set([&closed] { closed = true; });
    for (int slot = 0; slot < 12; ++slot)
        ASSERT_TRUE(spool.queue(programOf(4, slot), 2, slot));
    spool.Transmit_Start_PRG();
    // Twelve programs need at least eleven gaps, 1.1 seconds in all; the limit of 60 seconds is
    // there for a slow machine.
    EXPECT_TRUE(waitUntil([&closed] { return closed; }, 60000));
    // Put back ahead of the ASSERT below, which would leave the function early and carry the
    // period into later tests.
    WinPrgSend_supportModule::TimerSpoolPeriod = 0;

    const std::vector<std::int64_t> at = link.programDumpArrivals();
    ASSERT_EQ(at.size(), 12u);
    std::string tooClose;
    for (std::size_t i = 1; i < at.size(); ++i)
        if (at[i] - at[i - 1] < DelayMs)
            tooClose += " program " + std::to_string(i) + " after " +
                        std::to_string(at[i] - at[i - 1]) + " ms;";
    // The gaps that are too short are gathered first, so one failure lists them together with
    // their lengths.
    EXPECT_EQ(tooClose, "");
}

TEST_F(ProgramSpoolTest, AnEmptyQueueSendsNothing)
{
    spool.Transmit_Start_PRG();
    // The start still reports DONE as hidden, but with nothing queued it neither arms the timer
    // nor asks to close.
    EXPECT_FALSE(done);
    EXPECT_FALSE(spool.timerArmed());
    EXPECT_FALSE(closed);
    EXPECT_TRUE(link.synth.received.empty());
    // An empty program is never queued.
    EXPECT_FALSE(spool.queue(ULK_Program(), 0, 0));
}

TEST(BankProgramNameShort, NamesBankAndSlot)
{
    // The letter depends on the bank, U for 3 and F for 7, and the slot is filled up with zeros to
    // three digits.
    EXPECT_EQ(NewLibrary_Module::Bank_Prog_Name_Short(3, 7), "U-3: 007");
    EXPECT_EQ(NewLibrary_Module::Bank_Prog_Name_Short(7, 12), "F-7: 012");
}

} // namespace
