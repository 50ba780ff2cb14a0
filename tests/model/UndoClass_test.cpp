#include "model/Declaration_Module.h"
#include "model/Q_6_Control_Module.h"
#include "model/UlKVirCont.h"
#include "model/UndoClass.h"
#include "model/newUpdateModule.h"
#include "support/SynthLink.h"

#include <gtest/gtest.h>

namespace {

using platform::ByteBuffer;

// Undo over the edit program; each "change" stamps the edit program's byte 0 (and 1 for
// more than 255 changes), so every state is recognisable.
class UndoTest : public testing::Test
{
protected:
    void SetUp() override
    {
        newUpdateModule::UNDO_PARAM.reset();
        newUpdateModule::undoMenu().setUndoText.set([this](const std::string &t) {
            undoText = t;
            ++textChanges;
        });
        newUpdateModule::undoMenu().setRedoText.set([this](const std::string &t) {
            redoText = t;
            ++textChanges;
        });
    }
    void TearDown() override
    {
        newUpdateModule::undoMenu() = newUpdateModule::UndoMenuHooks{};
        newUpdateModule::UNDO_PARAM.reset();
    }

    UndoClass &undo() { return newUpdateModule::undoHistory(); }
    ULK_Program &edit() { return *Declaration_Module::EVL_EDIT; }
    void stamp(int state)
    {
        edit().setByteAt(0, state % 256);
        edit().setByteAt(1, state / 256);
    }
    int state() { return edit().byteAt(0) + 256 * edit().byteAt(1); }
    // Records a labelled step, then makes the change.
    void change(const std::string &label, int newState)
    {
        undo().Add_Data(label);
        stamp(newState);
    }

    SynthLink link;
    std::string undoText;
    std::string redoText;
    int textChanges = 0;
};

TEST_F(UndoTest, UndoAndRedoWalkTheStatesWithTheirLabels)
{
    stamp(1);
    change("A", 2);
    change("B", 3);
    undo().Function_Undo();
    EXPECT_EQ(state(), 2);
    EXPECT_EQ(undoText, "Undo A");
    EXPECT_EQ(redoText, "Redo B");
    // The restore is shown and sent to the synthesizer's edit buffer.
    EXPECT_EQ(link.synth.editBuffer, edit().Data);

    // After a redo the texts name what the next undo and redo will do.
    undo().Function_Redo();
    EXPECT_EQ(state(), 3);
    EXPECT_EQ(undoText, "Undo B");
    EXPECT_EQ(redoText, "Can't Redo ");
    undo().Function_Undo();
    EXPECT_EQ(state(), 2);
    undo().Function_Undo();
    EXPECT_EQ(state(), 1);
    EXPECT_EQ(undoText, "Can't Undo ");
    EXPECT_EQ(redoText, "Redo A");
    undo().Function_Redo();
    EXPECT_EQ(undoText, "Undo A");
    EXPECT_EQ(redoText, "Redo B");
    undo().Function_Redo();
    EXPECT_EQ(state(), 3);
    EXPECT_EQ(redoText, "Can't Redo ");
}

TEST_F(UndoTest, EmptyStoresDoNothing)
{
    undo().Function_Undo();
    undo().Function_Redo();
    EXPECT_TRUE(link.sent.empty());
    EXPECT_EQ(textChanges, 0);
}

TEST_F(UndoTest, RecordingAfterAnUndoDropsTheRedoStore)
{
    stamp(1);
    change("A", 2);
    undo().Function_Undo();
    change("C", 5);
    EXPECT_EQ(redoText, "Can't Redo");
    const auto sent = link.sent.size();
    undo().Function_Redo();
    EXPECT_EQ(link.sent.size(), sent);
    EXPECT_EQ(state(), 5);
}

TEST_F(UndoTest, RunsOfOneParameterMerge)
{
    Q_6_Control_Module::Load_G6_Parameters();
    for (int i = 0; i < 5; ++i)
        undo().Add_Param(10);
    EXPECT_EQ(undo().undoCount(), 1u);
    EXPECT_EQ(undoText, "Undo " + Q_6_Control_Module::ParV(10).Label);
    undo().Add_Param(11);
    undo().Add_Param(10);
    EXPECT_EQ(undo().undoCount(), 3u);

    // An undo ends the run: the same parameter records again.
    undo().Function_Undo();
    undo().Add_Param(10);
    EXPECT_EQ(undo().undoCount(), 3u);
}

TEST_F(UndoTest, OtherRecordingsDoNotEndARunOfOneParameter)
{
    Q_6_Control_Module::Load_G6_Parameters();
    undo().Add_Param(10);
    undo().Add_mParams(0, "Note Tie");
    undo().Add_Data("Transpose");
    undo().Add_Param(10);
    EXPECT_EQ(undo().undoCount(), 3u) << "the second change of parameter 10 merges";
    EXPECT_EQ(undoText, "Undo Transpose");
}

TEST_F(UndoTest, OnlyStepRecordedThenUndone)
{
    stamp(4);
    change("A", 5);
    undo().Function_Undo();
    EXPECT_EQ(state(), 4);
    EXPECT_EQ(undoText, "Can't Undo ");
    EXPECT_EQ(redoText, "Redo A");
    EXPECT_EQ(undo().undoCount(), 0u);
    EXPECT_EQ(undo().redoCount(), 1u);
}

TEST_F(UndoTest, ResetKeepsTheRedoStore)
{
    stamp(1);
    change("A", 2);
    undo().Function_Undo();
    undo().Reset();
    EXPECT_EQ(undo().undoCount(), 0u);
    undo().Function_Redo();
    EXPECT_EQ(state(), 2);
}

TEST_F(UndoTest, OnceKeysMergeUntilTheStoreEmpties)
{
    undo().Add_Once(11, "Pad Changes");
    undo().Add_Once(11, "Pad Changes");
    EXPECT_EQ(undo().undoCount(), 1u);
    undo().Function_Undo();
    undo().Add_Once(11, "Pad Changes");
    EXPECT_EQ(undo().undoCount(), 1u);
    EXPECT_EQ(undoText, "Undo Pad Changes");
}

TEST_F(UndoTest, TheStoreIsTrimmedAndLabelsMoveWithTheirSnapshots)
{
    for (int i = 0; i < 101; ++i)
        change("step " + std::to_string(i), i + 1);
    EXPECT_EQ(undo().undoCount(), 101u);
    change("step 101", 102);
    ASSERT_EQ(undo().undoCount(), 62u);
    // The oldest kept snapshot is the state before step 40.
    for (int i = 101; i >= 41; --i) {
        undo().Function_Undo();
        ASSERT_EQ(state(), i);
        ASSERT_EQ(redoText, "Redo step " + std::to_string(i));
    }
    EXPECT_EQ(undoText, "Undo step 40");
    undo().Function_Undo();
    EXPECT_EQ(state(), 40);
    EXPECT_EQ(undo().undoCount(), 0u);
}

TEST_F(UndoTest, ResetTotalActsOncePerRecording)
{
    undo().ResetTotal();
    EXPECT_EQ(undoText, "Can't Undo ");
    EXPECT_EQ(redoText, "Can't Redo ");
    const int changes = textChanges;
    undo().ResetTotal();
    EXPECT_EQ(textChanges, changes);
    change("A", 9);
    undo().ResetTotal();
    EXPECT_EQ(undoText, "Can't Undo ");
}

// A whole program sent or written ends the history: both stores empty, the merge keys
// forgotten, so the next change of the same parameter or pad is a step of its own.
TEST_F(UndoTest, ResetTotalEmptiesBothStoresAndForgetsTheMergeKeys)
{
    Q_6_Control_Module::Load_G6_Parameters();
    stamp(1);
    undo().Add_Param(10);
    stamp(2);
    change("A", 3);
    undo().Function_Undo();
    undo().Add_Once(11, "Pad Changes");
    ASSERT_GT(undo().undoCount(), 0u);
    undo().Function_Undo();
    ASSERT_GT(undo().redoCount(), 0u);

    undo().ResetTotal();
    EXPECT_EQ(undo().undoCount(), 0u);
    EXPECT_EQ(undo().redoCount(), 0u);
    EXPECT_EQ(undoText, "Can't Undo ");
    EXPECT_EQ(redoText, "Can't Redo ");
    const auto sent = link.sent.size();
    const int now = state();
    undo().Function_Undo();
    undo().Function_Redo();
    EXPECT_EQ(state(), now);
    EXPECT_EQ(link.sent.size(), sent);

    undo().Add_Param(10);
    EXPECT_EQ(undo().undoCount(), 1u) << "the same parameter records again";
    undo().Add_Once(11, "Pad Changes");
    EXPECT_EQ(undo().undoCount(), 2u) << "the same pad key records again";
}

// A program arriving ends the history unless it is what the edit program holds; the sends of a
// generator gesture belong to its step.
TEST_F(UndoTest, OnlyAnotherProgramArrivingOrASendOutsideAGestureEndsTheHistory)
{
    stamp(1);
    change("A", 2);
    undo().Program_Arriving(edit().Data);
    EXPECT_EQ(undo().undoCount(), 1u);
    EXPECT_EQ(undoText, "Undo A");
    {
        const UndoClass::Gesture gesture(undo());
        undo().ResetTotal();
        platform::ByteBuffer other = edit().Data;
        other[0] ^= 0xFF;
        undo().Program_Arriving(other);
    }
    EXPECT_EQ(undo().undoCount(), 1u);
    EXPECT_EQ(undoText, "Undo A");
    platform::ByteBuffer other = edit().Data;
    other[0] ^= 0xFF;
    undo().Program_Arriving(other);
    EXPECT_EQ(undo().undoCount(), 0u);
    EXPECT_EQ(undoText, "Can't Undo ");
}

// A pad gesture is one step: the parameters its drag moves record none of their own, and the
// next gesture after any other recording is a step of its own again.
TEST_F(UndoTest, APadGestureIsOneStepAndAnotherRecordingEndsItsRun)
{
    Q_6_Control_Module::Load_G6_Parameters();
    undo().Add_Once(11, "Pad Changes");
    {
        const UndoClass::Gesture drag(undo());
        undo().Add_Param(10);
        undo().Add_Param(11);
    }
    undo().Add_Once(11, "Pad Changes");
    EXPECT_EQ(undo().undoCount(), 1u);
    undo().Add_Data("Transpose");
    undo().Add_Once(11, "Pad Changes");
    EXPECT_EQ(undo().undoCount(), 3u);
    EXPECT_EQ(undoText, "Undo Pad Changes");
}

// The pad's run ends at an undo or a redo: the drag after it starts from another sound than the
// run's snapshot holds, so it is a step of its own, and the next undo takes back that drag alone.
TEST_F(UndoTest, APadGestureAfterAnUndoOrARedoIsAStepOfItsOwn)
{
    Q_6_Control_Module::Load_G6_Parameters();
    for (const bool redoToo : {false, true}) {
        SCOPED_TRACE(redoToo ? "undo, then redo" : "undo");
        undo().ResetTotal();
        stamp(1);
        undo().Add_Param(10);
        stamp(2);
        undo().Add_Once(11, "Pad Changes");
        stamp(3);
        undo().Function_Undo();
        ASSERT_EQ(state(), 2);
        if (redoToo) {
            undo().Function_Redo();
            ASSERT_EQ(state(), 3);
        }
        const int beforeDrag = state();
        undo().Add_Once(11, "Pad Changes");
        stamp(4);
        EXPECT_EQ(undoText, "Undo Pad Changes");
        // Nothing left to redo either way (the recording emptied the store, or the redo did).
        EXPECT_EQ(redoText, redoToo ? "Can't Redo " : "Can't Redo");
        undo().Function_Undo();
        EXPECT_EQ(state(), beforeDrag) << "the second drag alone is taken back";
        EXPECT_EQ(redoText, "Redo Pad Changes");
    }
}

// The edit buffer coming back with the panel's program but another category byte (the panel
// repairs a category above the last when it shows it) is no other program; any other byte
// differing is.
TEST_F(UndoTest, AnArrivingProgramDifferingOnlyInItsCategoryKeepsTheHistory)
{
    const struct
    {
        const char *what;
        std::size_t byte;
        bool kept;
    } cases[] = {
        {"category byte 40 against 0", ULK_Program::CategoryOffset, true},
        {"a parameter byte", 30, false},
        {"a name byte", 116, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        undo().ResetTotal();
        edit().setByteAt(ULK_Program::CategoryOffset, 0);
        stamp(1);
        change("A", 2);
        platform::ByteBuffer arriving = edit().Data;
        arriving[ULK_Program::CategoryOffset] = 40;
        if (c.byte != ULK_Program::CategoryOffset)
            arriving[c.byte] ^= 0x01;
        undo().Program_Arriving(arriving);
        EXPECT_EQ(undo().undoCount(), c.kept ? 1u : 0u);
        EXPECT_EQ(undoText, c.kept ? "Undo A" : "Can't Undo ");
    }
}

// A value picked from a menu never merges: not with a run of the same parameter before it, not
// with another pick, not with a change after it.
TEST_F(UndoTest, ParameterStepsNeverMerge)
{
    Q_6_Control_Module::Load_G6_Parameters();
    undo().Add_Param(24);
    undo().Add_ParamStep(24);
    undo().Add_ParamStep(24);
    undo().Add_Param(24);
    undo().Add_Param(24);
    EXPECT_EQ(undo().undoCount(), 4u);
    EXPECT_EQ(undoText, "Undo " + Q_6_Control_Module::ParV(24).Label);
}

TEST_F(UndoTest, ResetEmptiesTheUndoStore)
{
    change("A", 2);
    undo().Reset();
    EXPECT_EQ(undo().undoCount(), 0u);
    EXPECT_EQ(undoText, "Undo");
    EXPECT_EQ(redoText, "Redo");
}

} // namespace
