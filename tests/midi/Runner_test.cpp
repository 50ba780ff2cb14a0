/*
 * Feeds MIDI clock bytes (0xF8) to the module and checks how the runner turns them into sequencer
 * steps. The hooks read the divider, last step and window state from fixture fields at each call,
 * so a test can change them in the middle of a run; pulses and stops record what the runner
 * reports. Runner_START has to come before the clocks, as a stopped runner ignores them. With 6
 * clocks a step, clocks 1 to 6 belong to step 0 and clock 7 opens step 1. The last test covers
 * Poll instead.
 */
#include "MidiFixture.h"

#include "model/Declaration_Module.h"
#include "model/ULK_Program.h"

class RunnerTest : public MidiFixture
{
protected:
    void SetUp() override
    {
        MidiFixture::SetUp();
        midiHooks().clockDivider.set([this] { return divider; });
        midiHooks().sequenceLastStep.set([this] { return lastStep; });
        midiHooks().sequencerWindowOpen.set([this] { return windowOpen; });
        midiHooks().runnerPulse.set([this](int step) { pulses.push_back(step); });
        midiHooks().runnerStop.set([this] { ++stops; });
    }

    void clocks(int count)
    {
        for (int i = 0; i < count; ++i)
            MIDI_Module::SysexFilter({0xF8});
    }

    int divider = 6;
    int lastStep = 15;
    bool windowOpen = true;
    std::vector<int> pulses;
    int stops = 0;
};

TEST_F(RunnerTest, ClockBytesMoveTheMarkerOncePerStepAndWrapAtTheEnd)
{
    // A marker left at 5 by an earlier run must not affect the new one, which has to begin at step
    // 0.
    MIDI_Module::run_mTick_A = 5;
    MIDI_Module::Runner_START();
    // 16 steps of 6 clocks: exactly one pass, with the wrap still one clock away.
    clocks(96);
    std::vector<int> expected;
    for (int step = 0; step <= 15; ++step)
        expected.push_back(step);
    EXPECT_EQ(pulses, expected);
    clocks(1);
    EXPECT_EQ(pulses.back(), 0) << "clock 97 starts the sequence again";
    EXPECT_EQ(MIDI_Module::run_Pos_A, 1);
}

TEST_F(RunnerTest, EveryStartShowsStepZeroAtTheFirstClock)
{
    // The last run stopped on step 0: a new start still reports it at once.
    MIDI_Module::run_mTick_A = 0;
    MIDI_Module::Runner_START();
    clocks(1);
    EXPECT_EQ(pulses, std::vector<int>{0});
    MIDI_Module::Runner_STOP();
    MIDI_Module::Runner_START();
    clocks(1);
    EXPECT_EQ(pulses, (std::vector<int>{0, 0}));
}

TEST_F(RunnerTest, SlowestDividerOneStepAndEmptySequence)
{
    divider = 48;
    lastStep = 0;
    MIDI_Module::run_mTick_A = 3;
    MIDI_Module::Runner_START();
    // 200 clocks pass the end of the single 48-clock step four times, but the marker does not
    // move, so no further pulse is reported.
    clocks(200);
    EXPECT_EQ(pulses, std::vector<int>{0});

    // A last step of -1 stands for an empty sequence: each clock starts it again, which keeps the
    // position at 1 however many arrive.
    lastStep = -1;
    clocks(10);
    EXPECT_EQ(MIDI_Module::run_Tick_A, 0);
    EXPECT_EQ(MIDI_Module::run_Pos_A, 1);
}

TEST_F(RunnerTest, ShorteningTheSequenceWhileRunningStartsAgain)
{
    MIDI_Module::Runner_START();
    clocks(60); // step 9
    lastStep = 3;
    // Clock 61 would open step 10, which now lies beyond the last step 3, so the runner goes back
    // to 0.
    clocks(1);
    EXPECT_EQ(pulses.back(), 0);
}

TEST_F(RunnerTest, ClosedWindowStoppedRunnerAndMissingDivider)
{
    windowOpen = false;
    MIDI_Module::Runner_START();
    clocks(30);
    EXPECT_TRUE(pulses.empty());
    // A closed window silences the reports, but the position keeps counting.
    EXPECT_EQ(MIDI_Module::run_Pos_A, 30);
    MIDI_Module::Runner_STOP();
    EXPECT_EQ(stops, 0);
    EXPECT_EQ(MIDI_Module::run_Pos_A, 0);
    clocks(5);
    EXPECT_EQ(MIDI_Module::run_Pos_A, 0) << "clocks while stopped are ignored";

    windowOpen = true;
    MIDI_Module::Runner_STOP();
    EXPECT_EQ(stops, 1);

    // Without an edit program to ask, the runner must not divide by zero.
    divider = 0;
    MIDI_Module::Runner_START();
    clocks(7);
    // Seven clocks reach step 1, the same result as with a divider of 6.
    EXPECT_EQ(MIDI_Module::run_Tick_A, 1);
}

TEST_F(RunnerTest, TheDividerComesFromTheEditProgramsClockDivide)
{
    // With the hook gone, the module has to read the divider from parameter 103 of the edit
    // program.
    midiHooks().clockDivider.reset();
    auto saved = std::move(Declaration_Module::EVL_EDIT);
    Declaration_Module::EVL_EDIT = std::make_unique<ULK_Program>();
    Declaration_Module::EVL_EDIT->SetData(platform::ByteBuffer(1024, 0));
    Declaration_Module::EVL_EDIT->set_PARM(103, 1); // 24 clocks a step
    MIDI_Module::Runner_START();
    clocks(25);
    Declaration_Module::EVL_EDIT = std::move(saved);
    // Step 0 at the first clock, step 1 at clock 25.
    EXPECT_EQ(pulses, (std::vector<int>{0, 1}));
}

TEST_F(RunnerTest, PollShowsOffLineClearsTheFlagAndRequestsTheGlobals)
{
    std::vector<std::string> steps;
    midiHooks().setOffLine.set([&] { steps.push_back("Not Connected"); });
    midiHooks().startOnLineTimer.set(
        [&] { steps.push_back(TransferLink::isOnLine() ? "timer, on-line" : "timer, off-line"); });
    TransferLink::services().sendSysex.set([&](const Bytes &message) {
        steps.push_back(message == Bytes{0xF0, 0x01, 0x39, 0x0E, 0xF7} ? "global request" : "?");
        return true;
    });
    // The flag must be set first, or "timer, off-line" would not show that Poll cleared it before
    // starting the timer.
    TransferLink::setOnLine();
    MIDI_Module::Poll();
    EXPECT_EQ(steps,
              (std::vector<std::string>{"Not Connected", "timer, off-line", "global request"}));
}
