// Undo of the panel's own edits in the started editor: a knob drag and a wheel turn are each
// one step named after the control, Ctrl+Z takes them back, and a received edit buffer (every
// return to the main window asks for one) leaves the Edit menu's texts alone.

#include "EditorPanelRun.h"

#include "midi/SysexMessage.h"

#include <QAction>

#include <algorithm>

namespace {

class PanelUndo : public EditorPanelRun
{
protected:
    void SetUp() override
    {
        EditorPanelRun::SetUp();
        startPastSplash();
        showPanel();
        window = EditX::existing();
        EditA_Con &panel = *view->EdPA();
        filter = panel.SECTOR_08_filter();
        if (!filter->isVisible)
            panel.ArrangeEdit(8);
        // Start from a cutoff in the middle, so a step either way stays inside the range.
        par(29).setValue((par(29).Min + par(29).Max) / 2, true);
        start = par(29).xValue;
        ASSERT_EQ(Declaration_Module::EVL_EDIT->get_PARM(29), start);
        newUpdateModule::undoHistory().Reset();
    }

    QPoint knobCentre() const
    {
        const UlKVirCont &cutoff = par(29);
        return {static_cast<int>(cutoff.Left + cutoff.Width / 2),
                static_cast<int>(cutoff.Top + cutoff.Height / 2)};
    }

    void pressCtrlZ()
    {
        window->activateWindow();
        QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
    }

    std::string undoText() const { return window->EditUndo()->text().toStdString(); }

    EditX *window = nullptr;
    Section_Class *filter = nullptr;
    std::int64_t start = 0;
};

TEST_F(PanelUndo, AKnobDragIsOneStepNamedAfterTheKnobAndCtrlZTakesItBack)
{
    const std::string label = par(29).Label;
    ASSERT_FALSE(label.empty());
    dragKnob(*filter, 29, 40);
    ASSERT_GT(par(29).xValue, start + 1); // many values on the way, one step
    EXPECT_EQ(newUpdateModule::undoHistory().undoCount(), 1U);
    EXPECT_EQ(undoText(), "Undo " + label);

    midi->clearReceived();
    pressCtrlZ();
    EXPECT_EQ(par(29).xValue, start);
    EXPECT_EQ(Declaration_Module::EVL_EDIT->get_PARM(29), start);
    // The synthesizer gets the program as it was (the dump may leave in pieces).
    Bytes sent;
    for (const Bytes &message : sentToSynth())
        sent.insert(sent.end(), message.begin(), message.end());
    const Bytes dump = SysexMessage::editBufferDump(Declaration_Module::EVL_EDIT->Data);
    ASSERT_GE(sent.size(), dump.size());
    EXPECT_TRUE(std::equal(dump.begin(), dump.end(), sent.end() - static_cast<long>(dump.size())));
    EXPECT_EQ(window->EditRedo()->text().toStdString(), "Redo " + label);
}

TEST_F(PanelUndo, AWheelTurnEitherWayIsUndoneByCtrlZ)
{
    for (const bool down : {true, false}) {
        SCOPED_TRACE(down ? "down" : "up");
        wheel(*filter, knobCentre(), down);
        ASSERT_NE(par(29).xValue, start);
        EXPECT_EQ(undoText(), "Undo " + par(29).Label);
        pressCtrlZ();
        EXPECT_EQ(par(29).xValue, start);
        EXPECT_EQ(Declaration_Module::EVL_EDIT->get_PARM(29), start);
    }
}

TEST_F(PanelUndo, UndoTextsStayWhenTheMainWindowComesBackAndItsEditBufferArrives)
{
    dragKnob(*filter, 29, 40);
    const std::int64_t dragged = par(29).xValue;
    const std::string text = undoText();
    ASSERT_EQ(text, "Undo " + par(29).Label);

    // Another window in front and closed again: the main window asks for its edit buffer,
    // which the synthesizer sends back as it is.
    const std::size_t asked = sendTimes(EditBufferRequest).size();
    window->Event_Activate();
    ASSERT_TRUE(waitUntil([&] { return sendTimes(EditBufferRequest).size() > asked; }, Patience));
    KVL_MIDI_Module::MIDIExclRec(SysexMessage::editBufferDump(Declaration_Module::EVL_EDIT->Data));
    QApplication::processEvents();
    EXPECT_EQ(undoText(), text);
    EXPECT_EQ(par(29).xValue, dragged);

    pressCtrlZ();
    EXPECT_EQ(par(29).xValue, start);
}

} // namespace
