/*
 * Checks the two ways between the edit record and what shows it. Display_Sound goes from the whole
 * record to the controls and then to the panel, with GONOT set while it works; SetParamChange
 * takes one value into the record, its control and the hooks of the parts that show it. The tests
 * compare the exact list of hook calls, and in those that look at the port nothing is sent.
 */
#include "ProgramDisplayFixture.h"

#include <stdexcept>

namespace {

using ProgramDisplayTest = ProgramDisplayFixture;

TEST_F(ProgramDisplayTest, ShowingFillsEveryControlAndOnlyTheVisiblePanelParts)
{
    ULK_Program &program = edit();
    // Bytes 3 and 38 are the low and high half of one wide parameter: 0x12 * 256 + 0x34 gives
    // 0x1234 in control 3, while control 38 shows its own byte.
    program.setByteAt(3, 0x34);
    program.setByteAt(38, 0x12);
    program.setByteAt(77, 250); // above its control's range: the value goes in unclamped
    program.setByteAt(500, 61);
    program.setByteAt(1000, 9);
    program.SetNameA("Glass Pad");
    program.SetCat(3);
    // Bank 5 and program 7 give the "507" at the end of the display line.
    Program_Module::Cur_SBn = 5;
    Program_Module::Cur_SPr = 7;
    visible = {2, 6, 9, 14};
    midiHooks().sequencerWindowOpen.set([] { return true; });

    program.Display_Sound();

    EXPECT_EQ(par(3).xValue, 0x1234);
    EXPECT_EQ(par(38).xValue, 0x12);
    EXPECT_EQ(par(77).xValue, 250);
    EXPECT_EQ(par(500).xValue, 61);
    EXPECT_EQ(par(1000).xValue, 9);
    // The visible sections come in ascending order; 13, 12 and 10 follow although they are not in
    // visible. Envelope 1 goes with section 9, as envelope 0 goes with section 8 in the next test.
    const std::vector<std::string> expected{"display " + program.Name() + "|" + program.Category() +
                                                "|507",
                                            "refresh 2",
                                            "refresh 6",
                                            "refresh 9",
                                            "refresh 14",
                                            "refresh 13",
                                            "refresh 12",
                                            "refresh 10",
                                            "envelope 1",
                                            "sequencer"};
    EXPECT_EQ(calls, expected);
    EXPECT_TRUE(guardDuringFill);
    EXPECT_FALSE(Declarations::GONOT);
    EXPECT_TRUE(sentToSynth().empty());
}

TEST_F(ProgramDisplayTest, ClosedSequencerWindowAndHiddenSectionsAreLeftAlone)
{
    visible = {8};
    edit().Display_Sound();
    // The first line is taken from the result itself, so this test checks what follows the display
    // line and not its text.
    const std::vector<std::string> expected{calls.front(), "refresh 8",  "refresh 13",
                                            "refresh 12",  "refresh 10", "envelope 0"};
    EXPECT_EQ(calls, expected);
}

TEST_F(ProgramDisplayTest, FailureWhileShowingLeavesSendingOn)
{
    // No section is visible here, so the exception comes from one of those refreshed regardless.
    // GONOT must be false again even though the fill was cut short.
    programDisplayHooks().refreshSection.set(
        [](std::int64_t) { throw std::runtime_error("section gone"); });
    EXPECT_THROW(edit().Display_Sound(), std::runtime_error);
    EXPECT_FALSE(Declarations::GONOT);
}

TEST_F(ProgramDisplayTest, ParameterChangeReachesExactlyWhatShowsIt)
{
    struct Case
    {
        std::int64_t parameter;
        std::int64_t value;
        std::vector<std::string> calls;
        std::int64_t section;
    };
    // A point line gives the graph, the point and the value: parameter 44 is point 2 of graph 0.
    // Parameters 98 and 49 belong to no envelope and report to their section alone, and the last
    // four reach no hook at all, yet their bytes change and CurParNo follows.
    const std::vector<Case> cases{
        {44, 90, {"point 0 2 90", "par 8 44 90"}, 8},
        {41, 10, {"point 1 0 10", "par 9 41 10"}, 9},
        {47, 100, {"point 1 3 100", "par 9 47 100"}, 9},
        {98, 120, {"par 10 98 120"}, 10},
        {49, 3, {"par 14 49 3"}, 14},
        {116, 'Z', {}, 99},
        {115, 4, {}, 99},
        {500, 70, {}, 22},
        {1000, 7, {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.parameter);
        // The list keeps growing from case to case unless it is emptied.
        calls.clear();
        edit().SetParamChange(c.parameter, c.value);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(edit().byteAt(c.parameter), c.value);
        EXPECT_EQ(ModuleNew::CurParNo, c.section);
    }
    // The spare tail's control has the range 0..0; the record keeps the byte.
    EXPECT_EQ(par(1000).xValue, 0);
    EXPECT_EQ(par(44).xValue, 90);
    EXPECT_TRUE(sentToSynth().empty());
}

TEST_F(ProgramDisplayTest, WideParameterIsSplitIntoItsTwoBytes)
{
    // 1400 is 5 * 256 + 120, so byte 3 gets 120 and byte 38 gets 5. The panel hears of it once,
    // with the whole value.
    edit().SetParamChange(3, 1400);
    EXPECT_EQ(edit().byteAt(3), 1400 % 256);
    EXPECT_EQ(edit().byteAt(38), 1400 / 256);
    EXPECT_EQ(par(3).xValue, 1400);
    EXPECT_EQ(calls, std::vector<std::string>{"par 6 3 1400"});
}

TEST_F(ProgramDisplayTest, ParameterOutsideTheRecordFails)
{
    // The record has 1024 bytes, so 1024 is the first number past its end.
    EXPECT_ANY_THROW(edit().SetParamChange(1024, 1));
}

} // namespace
