// Undo of the panel's own edits in the started editor: a knob drag, a wheel turn, a value
// chosen from a value label's menu and a section's reset or paste are each one step named after
// what was done, Ctrl+Z or Edit > Undo takes them back, Ctrl+Y, Ctrl+Shift+Z or Edit > Redo
// brings them back, and a received edit buffer (every return to the main window asks for one)
// leaves the Edit menu's texts alone.

#include "EditorPanelRun.h"

#include "midi/SysexMessage.h"
#include "platform/gui/PopUpMenu.h"

#include <QAction>
#include <QMenu>

#include <algorithm>
#include <functional>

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
        previousChooser = platform::setPopUpMenuChooser([this](QMenu &menu) -> QAction * {
            for (QAction *action : menu.actions())
                if (action->text().toStdString() == menuChoice)
                    return action;
            return nullptr;
        });
    }
    void TearDown() override
    {
        platform::setPopUpMenuChooser(std::move(previousChooser));
        // The section clipboard is the process's own: the next test finds none.
        for (std::size_t slot = 0; slot < Q6_Select_Module::Copy_Group.size(); ++slot) {
            Q6_Select_Module::Copy_Group[slot].reset();
            Q6_Select_Module::Copy_OK_GRP[slot] = false;
        }
        EditorPanelRun::TearDown();
    }

    // Opens the filter section's contextual menu and takes the item of this text.
    void chooseInFilterMenu(const std::string &text)
    {
        menuChoice = text;
        const QPoint at(5, 5);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(filter->mapToGlobal(at)),
                          Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(filter, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at),
                            QPointF(filter->mapToGlobal(at)), Qt::RightButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(filter, &release);
        menuChoice.clear();
    }

    // Clicks the glide mode's value label and takes this value from its menu.
    void chooseGlideMode(std::int64_t value)
    {
        Section_Class &glide = *view->EdPA()->SECTOR_05_glideUni();
        const UlKVirCont &mode = par(glideMode);
        menuChoice = Q_6_Control_Module::SndValDes(mode.ParamType, value);
        const QPoint at(static_cast<int>(mode.Left) + 10, static_cast<int>(mode.Top) + 10);
        QTest::mouseClick(&glide, Qt::LeftButton, {}, at);
        menuChoice.clear();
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
    std::string redoText() const { return window->EditRedo()->text().toStdString(); }
    static platform::ByteBuffer editBytes() { return Declaration_Module::EVL_EDIT->Data; }

    static constexpr std::int64_t cutoff = 29;
    static constexpr std::int64_t glideMode = 24;

    EditX *window = nullptr;
    Section_Class *filter = nullptr;
    std::int64_t start = 0;
    std::string menuChoice;
    platform::PopUpMenuChooser previousChooser;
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

// Every edit made on the panel is one step: a value chosen from a value label's menu and a
// section's reset or paste from its contextual menu, each named as the menu named it. Ctrl+Z and
// Edit > Undo give back the program as it was, Ctrl+Y and Edit > Redo the program after it.
TEST_F(PanelUndo, AValueMenuChoiceASectionResetAndASectionPasteAreEachOneStep)
{
    const struct
    {
        const char *what;
        std::function<void()> prepare;
        std::function<void()> edit;
        std::string label;
    } cases[] = {
        {"glide mode from its value menu", [] { par(glideMode).setValue(0, true); },
         [this] { chooseGlideMode(2); }, par(glideMode).Label},
        {"Reset FILTER",
         [] {
             // The stored slot's cutoff is not the one on the panel.
             const std::int64_t stored =
                 Declaration_Module::X_PROG(Program_Module::Cur_SBn, Program_Module::Cur_SPr)
                     .get_PARM(cutoff);
             par(cutoff).setValue(stored == par(cutoff).Min ? par(cutoff).Max : par(cutoff).Min,
                                  true);
         },
         [this] { chooseInFilterMenu("Reset FILTER"); }, "Reset FILTER"},
        {"Paste FILTER",
         [this] {
             chooseInFilterMenu("Copy FILTER");
             par(cutoff).setValue(
                 par(cutoff).xValue == par(cutoff).Min ? par(cutoff).Max : par(cutoff).Min, true);
         },
         [this] { chooseInFilterMenu("Paste FILTER"); }, "Paste FILTER"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        newUpdateModule::undoHistory().Reset();
        const platform::ByteBuffer before = editBytes();
        c.edit();
        const platform::ByteBuffer after = editBytes();
        ASSERT_NE(after, before) << "the edit changed the program";
        EXPECT_EQ(newUpdateModule::undoHistory().undoCount(), 1U);
        EXPECT_EQ(undoText(), "Undo " + c.label);

        pressCtrlZ();
        EXPECT_EQ(editBytes(), before) << "Ctrl+Z";
        EXPECT_EQ(redoText(), "Redo " + c.label);
        QTest::keyClick(window, Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(editBytes(), after) << "Ctrl+Y";
        window->EditUndo()->trigger();
        EXPECT_EQ(editBytes(), before) << "Edit > Undo";
        EXPECT_EQ(par(cutoff).xValue, Declaration_Module::EVL_EDIT->get_PARM(cutoff))
            << "the panel shows the program given back";
        EXPECT_EQ(par(glideMode).xValue, Declaration_Module::EVL_EDIT->get_PARM(glideMode));
        window->EditRedo()->trigger();
        EXPECT_EQ(editBytes(), after) << "Edit > Redo";
    }
}

// The step of a menu choice or a reset is its own: the knob moved before it, or again after it,
// is not taken back with it.
TEST_F(PanelUndo, AMenuChoiceOrAResetBetweenKnobGesturesIsUndoneAlone)
{
    par(glideMode).setValue(0, true);
    newUpdateModule::undoHistory().Reset();
    dragKnob(*filter, cutoff, 40);
    const std::int64_t dragged = par(cutoff).xValue;
    ASSERT_NE(dragged, start);
    chooseGlideMode(3);
    ASSERT_EQ(par(glideMode).xValue, 3);
    EXPECT_EQ(undoText(), "Undo " + par(glideMode).Label);
    pressCtrlZ();
    EXPECT_EQ(par(glideMode).xValue, 0);
    EXPECT_EQ(par(cutoff).xValue, dragged) << "the knob's step is still there";
    EXPECT_EQ(undoText(), "Undo " + par(cutoff).Label);

    // Cutoff dragged, the section reset, cutoff turned again: three steps. The reset may have
    // put it at an end, and the wheel's sense is the user's choice: a notch each way if need be.
    chooseInFilterMenu("Reset FILTER");
    const platform::ByteBuffer afterReset = editBytes();
    for (const bool down : {true, false})
        if (editBytes() == afterReset)
            wheel(*filter, knobCentre(), down);
    ASSERT_NE(editBytes(), afterReset);
    pressCtrlZ();
    EXPECT_EQ(editBytes(), afterReset) << "only the last drag is taken back";
    EXPECT_EQ(undoText(), "Undo Reset FILTER");
}

// Ctrl+Shift+Z is redo beside Ctrl+Y: it brings back what Ctrl+Z took, and never undoes.
TEST_F(PanelUndo, CtrlShiftZRedoesWhatCtrlZUndid)
{
    dragKnob(*filter, cutoff, 40);
    const std::int64_t dragged = par(cutoff).xValue;
    ASSERT_NE(dragged, start);
    pressCtrlZ();
    ASSERT_EQ(par(cutoff).xValue, start);
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(par(cutoff).xValue, dragged);
    EXPECT_EQ(Declaration_Module::EVL_EDIT->get_PARM(cutoff), dragged);
    EXPECT_EQ(newUpdateModule::undoHistory().undoCount(), 1U);
    EXPECT_EQ(newUpdateModule::undoHistory().redoCount(), 0U);
    // Nothing left to redo: it still does not undo.
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(par(cutoff).xValue, dragged);
}

} // namespace
