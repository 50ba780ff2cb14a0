// Undo of the panel's own edits in the started editor: a knob drag, a wheel turn, a value
// chosen from a value label's menu and a section's reset or paste are each one step named after
// what was done, Ctrl+Z or Edit > Undo takes them back, Ctrl+Y, Ctrl+Shift+Z or Edit > Redo
// brings them back, and a received edit buffer (every return to the main window asks for one)
// leaves the Edit menu's texts alone. Undo never crosses to another program: once another one
// is selected, received or loaded, the two keys do nothing until the next edit; a sound
// generator's gesture stays one step back to the sound before it.

#include "EditorPanelRun.h"

#include "banks/EditBufferRequests.h"
#include "banks/ProgramRequests.h"
#include "banks/WinPrgSend_supportModule.h"
#include "banks/ui/WriteProgContainer.h"
#include "controls/LedCheckClass.h"
#include "controls/List_BoxClass.h"
#include "controls/LscrollClass.h"
#include "controls/UlKBut.h"
#include "generators/morpher/ui/MorpherCont.h"
#include "generators/patchmaker/ui/GroupPrgClass.h"
#include "generators/patchmaker/ui/PM_lock_Class.h"
#include "generators/ui/GeneticsListBox.h"
#include "generators/ui/PadControl.h"
#include "generators/ui/SndMutCont.h"
#include "generators/ui/UlkGridCont.h"
#include "midi/SysexMessage.h"
#include "platform/core/PopUpMenu.h"
#include "platform/gui/PopUpMenu.h"
#include "support/Pointer.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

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
        platform::popUpMenuHook().reset();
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
        // Direct: the glide section lies scrolled out of the test's 700x600 window.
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
    void pressCtrlShiftZ()
    {
        window->activateWindow();
        QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    }

    // Bank 0 as the synthesizer holds it, each program with a resonance that two notches either
    // way leave inside its range, and a category the synthesizer knows (showing one above the
    // last resets it on the panel, so the panel would no longer hold the stored bytes).
    static void storeBankZero()
    {
        for (int slot = 0; slot < 100; ++slot) {
            ULK_Program record;
            record.SetData(SimulatedSynth::makeProgram(0, slot));
            record.SetNameA("Stored " + std::to_string(slot));
            record.SetCat(slot % (ULK_Program::HighestCategory + 1));
            record.set_PARM(resonance, 100 + slot % 7);
            Declaration_Module::X_PROG.put(0, slot, record);
        }
    }
    static platform::ByteBuffer stored(int slot)
    {
        return Declaration_Module::X_PROG(0, slot).Data;
    }

    // Clicks a digit of the panel's program section through the main window, at the point the
    // user clicks: with bank 0 and the tens at 0, digit d selects program 00d.
    void clickProgramDigit(int digit)
    {
        // The returning user's window is too small to show the program section: made larger,
        // as the user does.
        if (window->height() < 1000) {
            window->resize(1600, 1000);
            QApplication::processEvents();
        }
        ASSERT_NO_FATAL_FAILURE(clickTheProgramDigit(*window, digit));
        ASSERT_EQ(Program_Module::Cur_SPr, digit);
    }

    // Two notches of the wheel over the filter's resonance knob.
    void turnResonanceTwice(bool down = false)
    {
        Section_Class &section = *view->EdPA()->SECTOR_08_filter();
        if (!section.isVisible)
            view->EdPA()->ArrangeEdit(8);
        ASSERT_TRUE(section.isVisible);
        const UlKVirCont &knob = par(resonance);
        const QPoint centre(static_cast<int>(knob.Left + knob.Width / 2),
                            static_cast<int>(knob.Top + knob.Height / 2));
        const std::int64_t before = knob.xValue;
        wheel(section, centre, down);
        // At an end of its range the knob is turned the other way.
        if (knob.xValue == before)
            down = !down;
        wheel(section, centre, down);
        if (knob.xValue == before)
            wheel(section, centre, down);
        ASSERT_NE(knob.xValue, before) << "the wheel turned the resonance";
        ASSERT_EQ(Declaration_Module::EVL_EDIT->get_PARM(resonance), knob.xValue);
    }

    // The Edit menu's two texts, as the user reads them.
    void expectTexts(const std::string &undo, const std::string &redo, const std::string &when)
    {
        EXPECT_EQ(undoText(), undo) << when;
        EXPECT_EQ(redoText(), redo) << when;
    }
    // Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y that find nothing to do: nothing changes, nothing is sent.
    void expectKeysDoNothing(const std::string &when)
    {
        const platform::ByteBuffer before = editBytes();
        const std::string undo = undoText();
        const std::string redo = redoText();
        midi->clearReceived();
        pressCtrlZ();
        pressCtrlShiftZ();
        QTest::keyClick(window, Qt::Key_Y, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_EQ(editBytes(), before) << when;
        EXPECT_TRUE(sentToSynth().empty()) << when << ": " << sentToSynth().size() << " sent";
        expectTexts(undo, redo, when);
    }
    // The last edit buffer dump the synthesizer got, joined from its pieces.
    platform::ByteBuffer lastSentEditBuffer() const
    {
        platform::ByteBuffer sent;
        for (const platform::ByteBuffer &message : sentToSynth())
            sent.insert(sent.end(), message.begin(), message.end());
        const std::size_t size = SysexMessage::editBufferDump(editBytes()).size();
        if (sent.size() < size)
            return {};
        return platform::ByteBuffer(sent.end() - static_cast<long>(size), sent.end());
    }
    // The synthesizer's own selection (its front panel): bank select and program change.
    void synthesizerSelects(int bank, int slot)
    {
        const int channel = TransferLink::midiChannel();
        midi->play(synthName, {static_cast<std::uint8_t>(0xB0 + channel), 32,
                               static_cast<std::uint8_t>(bank)});
        midi->play(synthName,
                   {static_cast<std::uint8_t>(0xC0 + channel), static_cast<std::uint8_t>(slot)});
    }

    // Opens the XY pad window with its timed reset off, so a move is applied at once.
    void openPad()
    {
        ASSERT_TRUE(MenuDispatch::choose(window, "OptionsXYPad", -1, false));
        PadControl &pad = *MousePad::existing()->PadC();
        if (pad.ResetB()->Value)
            Pointer::clickOn(*pad.ResetB(), QPoint(4, 4));
        ASSERT_FALSE(pad.ResetB()->Value);
    }
    // A drag across the pad's square from one corner to the other (from the far one when asked),
    // through the pad's window: press, moves and release go to what the window finds under the
    // press, as the window system sends them.
    static void dragAcrossPad(bool fromFarCorner)
    {
        MousePad &padWindow = *MousePad::existing();
        auto *square = padWindow.PadC()->findChild<QWidget *>("P_A_D");
        ASSERT_NE(square, nullptr);
        const int side = PadControl::PadSide - 1;
        const QPoint from = fromFarCorner ? QPoint(side, side) : QPoint(0, 0);
        const QPoint to = fromFarCorner ? QPoint(0, 0) : QPoint(side, side);
        QWidget *target = Pointer::widgetAt(padWindow, Pointer::inWindow(*square, from));
        ASSERT_EQ(target, square) << "the press lands on the pad's square";
        const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button,
                              Qt::MouseButtons buttons) {
            QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), button, buttons,
                              Qt::NoModifier);
            QApplication::sendEvent(target, &event);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        for (int step = 1; step <= 10; ++step)
            send(QEvent::MouseMove, from + (to - from) * step / 10, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }

    std::string undoText() const { return window->EditUndo()->text().toStdString(); }
    std::string redoText() const { return window->EditRedo()->text().toStdString(); }
    static platform::ByteBuffer editBytes() { return Declaration_Module::EVL_EDIT->Data; }

    static constexpr std::int64_t cutoff = 29;
    static constexpr std::int64_t resonance = 30;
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

// Program 001 turned, 002 selected and turned: Ctrl+Z takes back 002's edit only, and then
// neither Ctrl+Z nor Ctrl+Shift+Z brings 001 back or sends anything. The Edit menu's texts say
// at each point what the two keys will do.
TEST_F(PanelUndo, UndoStaysWithTheProgramOnThePanelWhenAnotherIsSelected)
{
    storeBankZero();
    const std::string turned = "Undo " + par(resonance).Label;
    const std::string back = "Redo " + par(resonance).Label;

    clickProgramDigit(1);
    ASSERT_EQ(editBytes(), stored(1));
    expectTexts("Can't Undo ", "Can't Redo ", "001 selected");
    turnResonanceTwice();
    const platform::ByteBuffer turned001 = editBytes();
    expectTexts(turned, "Can't Redo ", "001 turned");
    pressCtrlZ();
    EXPECT_EQ(editBytes(), stored(1));
    expectTexts("Can't Undo ", back, "001's turn undone");
    pressCtrlShiftZ();
    EXPECT_EQ(editBytes(), turned001);
    expectTexts(turned, "Can't Redo ", "001's turn redone: nothing left to redo");

    clickProgramDigit(2);
    ASSERT_EQ(editBytes(), stored(2));
    expectTexts("Can't Undo ", "Can't Redo ", "002 selected");
    expectKeysDoNothing("002 selected, before any edit");

    turnResonanceTwice();
    ASSERT_NE(editBytes(), stored(2));
    expectTexts(turned, "Can't Redo ", "002 turned");
    midi->clearReceived();
    pressCtrlZ();
    EXPECT_EQ(editBytes(), stored(2)) << "only 002's edit is taken back";
    EXPECT_EQ(par(resonance).xValue, Declaration_Module::X_PROG(0, 2).get_PARM(resonance));
    EXPECT_EQ(lastSentEditBuffer(), SysexMessage::editBufferDump(stored(2)));
    expectTexts("Can't Undo ", back, "002's turn undone");
    midi->clearReceived();
    pressCtrlZ();
    EXPECT_EQ(editBytes(), stored(2)) << "001 never comes back";
    EXPECT_TRUE(sentToSynth().empty());
    expectTexts("Can't Undo ", back, "second Ctrl+Z");
    const OLEDClass &display = *TopFrame::current()->OLED();
    EXPECT_EQ(display.CurSndN, QString("002"));
    EXPECT_EQ(display.CurSndT, QString("Stored 2"));
}

// Every way another program takes the edit buffer's place ends the history there: the texts
// read "Can't Undo " and "Can't Redo ", the keys do nothing and send nothing, and the next edit
// is a step of its own back to the program that came.
TEST_F(PanelUndo, AnotherProgramEnteringTheEditBufferEndsTheHistory)
{
    storeBankZero();
    standInForTheParameterTimer();
    const struct
    {
        const char *way;
        std::function<void()> enter;
    } ways[] = {
        {"the synthesizer selects 005 on its own panel", [this] { synthesizerSelects(0, 5); }},
        {"a program dump arrives",
         [this] {
             // Sent of itself: no request for its slot, or an earlier one of its bank, is out,
             // or the dump would be taken as the answer to it (the clicks' requests here are
             // answered by nobody).
             ProgramRequests::forget();
             midi->play(synthName, SysexMessage::programDump(stored(6), 0, 6));
         }},
        {"the synthesizer's edit buffer holds another program",
         [this] {
             // Sent of itself: no request for it is out, or the dump would be taken as the
             // answer to the oldest (one asked before the click answers nothing).
             EditBufferRequests::forget();
             midi->play(synthName, SysexMessage::editBufferDump(stored(7)));
         }},
        {"Edit > Initialize Program",
         [this] { ASSERT_TRUE(MenuDispatch::choose(window, "EditInitializeProgram", -1, false)); }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.way);
        clickProgramDigit(1);
        // Two steps, one of them undone: both stores hold something.
        turnResonanceTwice();
        wheel(*filter, knobCentre(), false);
        wheel(*filter, knobCentre(), true);
        pressCtrlZ();
        ASSERT_EQ(newUpdateModule::undoHistory().redoCount(), 1U);
        const platform::ByteBuffer before = editBytes();

        way.enter();
        ASSERT_TRUE(waitUntil([&] { return editBytes() != before; }, Patience))
            << "the program arrived";
        QApplication::processEvents();
        const platform::ByteBuffer arrived = editBytes();
        expectTexts("Can't Undo ", "Can't Redo ", "after it arrived");
        expectKeysDoNothing("after it arrived");

        turnResonanceTwice(true);
        expectTexts("Undo " + par(resonance).Label, "Can't Redo ", "turned after it arrived");
        pressCtrlZ();
        EXPECT_EQ(editBytes(), arrived);
        expectTexts("Can't Undo ", "Redo " + par(resonance).Label, "its own edit undone");
        midi->clearReceived();
        pressCtrlZ();
        EXPECT_EQ(editBytes(), arrived) << "a second Ctrl+Z brings back nothing from before";
        EXPECT_TRUE(sentToSynth().empty());
    }
}

// A value picked from a value label's menu is a step of its own, also right after another pick
// or a wheel notch on the same control: glide mode 0, a notch, 2, then 3 is three steps.
TEST_F(PanelUndo, EachValuePickedFromAValueMenuIsItsOwnStep)
{
    Section_Class &glide = *view->EdPA()->SECTOR_05_glideUni();
    if (!glide.isVisible)
        view->EdPA()->ArrangeEdit(5);
    ASSERT_TRUE(glide.isVisible);
    par(glideMode).setValue(0, true);
    newUpdateModule::undoHistory().Reset();
    const UlKVirCont &mode = par(glideMode);
    const QPoint onLabel(static_cast<int>(mode.Left) + 10, static_cast<int>(mode.Top) + 10);
    for (const bool down : {false, true})
        if (mode.xValue == 0)
            wheel(glide, onLabel, down);
    const std::int64_t notched = mode.xValue;
    ASSERT_NE(notched, 0) << "the wheel turns the glide mode";
    const std::int64_t picks[] = {notched == 2 ? 1 : 2, 3};
    for (const std::int64_t pick : picks) {
        chooseGlideMode(pick);
        ASSERT_EQ(mode.xValue, pick);
    }
    EXPECT_EQ(undoText(), "Undo " + mode.Label);

    pressCtrlZ();
    EXPECT_EQ(mode.xValue, picks[0]) << "the second pick alone is taken back";
    EXPECT_EQ(Declaration_Module::EVL_EDIT->get_PARM(glideMode), picks[0]);
    pressCtrlZ();
    EXPECT_EQ(mode.xValue, notched) << "then the first pick";
    pressCtrlZ();
    EXPECT_EQ(mode.xValue, 0) << "then the notch";
    EXPECT_EQ(undoText(), "Can't Undo ");
    pressCtrlShiftZ();
    pressCtrlShiftZ();
    pressCtrlShiftZ();
    EXPECT_EQ(mode.xValue, 3);
    EXPECT_EQ(redoText(), "Can't Redo ");
}

// A write that cannot go out (the output closed) leaves the history and its texts as they were:
// Ctrl+Z still takes back the paste. A write that went out ends the history as a selection does.
TEST_F(PanelUndo, AWriteEndsTheHistoryOnlyWhenItWentOut)
{
    for (const bool outputOpen : {true, false}) {
        SCOPED_TRACE(outputOpen ? "output open" : "output closed");
        chooseInFilterMenu("Copy FILTER");
        par(cutoff).setValue(
            par(cutoff).xValue == par(cutoff).Min ? par(cutoff).Max : par(cutoff).Min, true);
        const platform::ByteBuffer beforePaste = editBytes();
        chooseInFilterMenu("Paste FILTER");
        ASSERT_NE(editBytes(), beforePaste);
        ASSERT_EQ(undoText(), "Undo Paste FILTER");
        const std::string redo = redoText();
        if (!outputOpen) {
            MIDI_Port_Module::KillMIDI();
            ASSERT_FALSE(MIDI_Port_Module::isOutputOpen());
        }
        told.clear();

        window->activateWindow();
        QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
        if (outputOpen) {
            // The synthesizer answers the request for its edit buffer.
            ASSERT_TRUE(waitUntil([&] { return !sendTimes(EditBufferRequest).empty(); }, Patience));
            midi->play(synthName, SysexMessage::editBufferDump(editBytes()));
        }
        ASSERT_TRUE(waitUntil([] { return writesnd::existing() != nullptr; }, Patience));
        writesnd &dialog = *writesnd::existing();
        ASSERT_TRUE(waitUntil([&] { return dialog.isActiveWindow(); }, Patience));
        QApplication::processEvents();
        WriteProgContainer &bank = *dialog.WriteProg();
        bank.sper()->setText("Pasted");
        bank.Combo_BNK()->selectRow(1);
        bank.Combo_PRG()->selectRow(5);
        told.clear();
        QTest::keyClick(bank.sper(), Qt::Key_Return);
        QApplication::processEvents();

        if (!outputOpen) {
            EXPECT_EQ(told,
                      std::vector<std::string>{WinPrgSend_supportModule::Output_Closed_Text(0)});
            expectTexts("Undo Paste FILTER", redo, "after the write that could not go out");
            Pointer::clickOn(*dialog.scl());
            ASSERT_TRUE(waitUntil([] { return writesnd::existing() == nullptr; }, Patience));
            pressCtrlZ();
            EXPECT_EQ(editBytes(), beforePaste) << "Ctrl+Z takes back the paste";
        } else {
            ASSERT_TRUE(waitUntil([] { return writesnd::existing() == nullptr; }, Patience));
            // The write selects the slot once the synthesizer had the time to store the dump:
            // its program change comes a pause after the dump left.
            const Bytes selects{static_cast<std::uint8_t>(0xC0 + TransferLink::midiChannel()), 5};
            ASSERT_TRUE(waitUntil(
                [&] {
                    const auto sent = sentToSynth();
                    return std::find(sent.begin(), sent.end(), selects) != sent.end() &&
                           MIDI_Port_Module::waitingMessages() == 0;
                },
                Patience));
            EXPECT_EQ(Declaration_Module::X_PROG(1, 5).trimName(), "Pasted");
            expectTexts("Can't Undo ", "Can't Redo ", "after the write that went out");
            expectKeysDoNothing("after the write that went out");
        }
    }
}

// A morph, a genetics pick, a patch maker choice and an XY pad drag are each one step, Ctrl+Z
// brings back the sound from before it, and a second Ctrl+Z finds nothing more: the gesture made
// before the synthesizer selected another program is not brought back.
TEST_F(PanelUndo, AGeneratorGestureIsOneStepBackToTheSoundBeforeIt)
{
    storeBankZero();
    standInForTheParameterTimer();
    // Kids in the list's view: in the 700x600 window it shows the first seven.
    int pickedKid = 0;
    int pickedSource = 23;
    bool padCorner = false;
    const struct
    {
        const char *generator;
        std::string label;
        std::function<void()> open;
        std::function<void()> gesture;
    } generators[] = {
        {"morph", "Morph",
         [this] { ASSERT_TRUE(MenuDispatch::choose(window, "OptionsMorpher", -1, false)); },
         [] {
             // A notch of the wheel on the morph slider plays the next step.
             LscrollClass &bar = *MorpherCont::current()->SCR();
             ASSERT_TRUE(bar.isVisible());
             wheel(bar, QPoint(100, 8), bar.Value > 50);
         }},
        {"genetics pick", "Audition",
         [this] {
             ASSERT_TRUE(MenuDispatch::choose(window, "OptionsProgramGenetics", -1, false));
             SndMutCont &genetics = *SndMutCont::current();
             genetics.AutoA()->setChecked(false);
             genetics.PrGM()->Row = 4;
             genetics.PrGD()->Row = 9;
             Pointer::clickOn(*genetics.ButGen(0), QPoint(5, 5));
             ASSERT_EQ(genetics.List_Kids()->rowCount(), 100);
             genetics.AutoA()->setChecked(true);
         },
         [&pickedKid] {
             // A click on a kid's row auditions it.
             GeneticsListBox &kids = *SndMutCont::current()->List_Kids();
             const QRect row = kids.visualItemRect(kids.item(++pickedKid, 1));
             ASSERT_TRUE(kids.viewport()->rect().contains(row.center())) << "kid in view";
             Pointer::clickOn(*kids.viewport(), row.center());
         }},
        {"patch maker choice", "Patch Maker",
         [this] {
             ASSERT_TRUE(MenuDispatch::choose(window, "SoundGeneratorsPatchMaker", -1, false));
         },
         [&pickedSource] {
             // The filter envelope of another program of bank 1, from the group's menu.
             const int source = ++pickedSource;
             platform::popUpMenuHook().set([source](const platform::MenuItem &root) {
                 return &root.children[1].children[static_cast<std::size_t>(source)];
             });
             GroupPrgClass &group = *PatchMaker::existing()->GroupPrgA(12);
             Pointer::clickOn(group, QPoint(20, 8));
             platform::popUpMenuHook().reset();
             // The assembled voice leaves on the window's send timer.
             platform::Timer &send = PatchMaker::existing()->TimerSend();
             ASSERT_TRUE(
                 waitUntil([&] { return send.mode() == platform::Timer::Mode::Off; }, Patience));
         }},
        {"XY pad drag", "Pad Changes", [this] { openPad(); },
         [&padCorner] {
             // From one corner of the square across to the other.
             dragAcrossPad(padCorner);
             padCorner = !padCorner;
         }},
    };
    int slot = 20;
    for (const auto &g : generators) {
        SCOPED_TRACE(g.generator);
        g.open();
        // A gesture on the program the synthesizer then selects away from.
        g.gesture();
        ++slot;
        synthesizerSelects(0, slot);
        ASSERT_TRUE(waitUntil([&] { return editBytes() == stored(slot); }, Patience));
        expectTexts("Can't Undo ", "Can't Redo ", "another program selected");

        const platform::ByteBuffer before = editBytes();
        midi->clearReceived();
        g.gesture();
        ASSERT_TRUE(waitUntil([&] { return editBytes() != before; }, Patience));
        QApplication::processEvents();
        const platform::ByteBuffer after = editBytes();
        EXPECT_FALSE(sentToSynth().empty()) << "the gesture's sound went out";
        EXPECT_EQ(undoText(), "Undo " + g.label);
        EXPECT_EQ(newUpdateModule::undoHistory().undoCount(), 1U) << "one step";

        midi->clearReceived();
        pressCtrlZ();
        EXPECT_EQ(editBytes(), before) << "Ctrl+Z brings back the sound before the gesture";
        EXPECT_EQ(lastSentEditBuffer(), SysexMessage::editBufferDump(before));
        expectTexts("Can't Undo ", "Redo " + g.label, "the gesture undone");
        midi->clearReceived();
        pressCtrlZ();
        EXPECT_EQ(editBytes(), before) << "nothing from before the selection comes back";
        EXPECT_TRUE(sentToSynth().empty());
        pressCtrlShiftZ();
        EXPECT_EQ(editBytes(), after) << "Ctrl+Shift+Z plays the gesture's sound again";
    }
}

// Cutoff turned, the pad dragged, Ctrl+Z, the pad dragged again, Ctrl+Z: the drag after the undo
// is a step of its own, so the second Ctrl+Z brings back the panel as it was before that drag
// (after the turn), and the Edit menu names at each point what the two keys will do.
TEST_F(PanelUndo, APadDragAfterCtrlZIsAStepOfItsOwn)
{
    const std::string turn = par(cutoff).Label;
    wheel(*filter, knobCentre(), false);
    ASSERT_NE(par(cutoff).xValue, start);
    const platform::ByteBuffer turned = editBytes();
    EXPECT_EQ(undoText(), "Undo " + turn) << "cutoff turned";

    openPad();
    dragAcrossPad(false);
    ASSERT_NE(editBytes(), turned) << "the first drag moved the pad's parameters";
    EXPECT_EQ(undoText(), "Undo Pad Changes") << "first drag";
    pressCtrlZ();
    EXPECT_EQ(editBytes(), turned) << "Ctrl+Z takes back the first drag";
    expectTexts("Undo " + turn, "Redo Pad Changes", "first drag undone");

    dragAcrossPad(true);
    ASSERT_NE(editBytes(), turned) << "the second drag moved the pad's parameters";
    const platform::ByteBuffer dragged = editBytes();
    expectTexts("Undo Pad Changes", "Can't Redo", "second drag");
    midi->clearReceived();
    pressCtrlZ();
    EXPECT_EQ(editBytes(), turned) << "the second Ctrl+Z takes back the second drag alone";
    EXPECT_EQ(par(cutoff).xValue, Declaration_Module::EVL_EDIT->get_PARM(cutoff));
    EXPECT_EQ(lastSentEditBuffer(), SysexMessage::editBufferDump(turned));
    expectTexts("Undo " + turn, "Redo Pad Changes", "second drag undone");

    pressCtrlZ();
    EXPECT_EQ(par(cutoff).xValue, start) << "the third Ctrl+Z takes back the turn";
    expectTexts("Can't Undo ", "Redo " + turn, "turn undone");
    pressCtrlShiftZ();
    EXPECT_EQ(editBytes(), turned);
    pressCtrlShiftZ();
    EXPECT_EQ(editBytes(), dragged) << "Ctrl+Shift+Z brings back the second drag";
    expectTexts("Undo Pad Changes", "Can't Redo ", "both redone");
}

// With the patch maker's arpeggiator lock on, a voice choice takes another program's voice and
// then puts the arpeggiator switch back as it was: the whole choice is one step named after it,
// and one Ctrl+Z brings back the sound from before it.
TEST_F(PanelUndo, AVoiceChoiceWithTheArpeggiatorLockedIsOneStep)
{
    ASSERT_TRUE(MenuDispatch::choose(window, "SoundGeneratorsPatchMaker", -1, false));
    PatchMaker &maker = *PatchMaker::existing();
    // The lock sits on the arpeggiator knob, which the window's layout keeps hidden and so out
    // of the pointer's reach: it is switched on directly.
    maker.ARPX_L()->setON(true);
    const platform::ByteBuffer before = editBytes();
    // The voice chosen has the arpeggiator the other way.
    constexpr int sourceBank = 1;
    constexpr int sourceSlot = 30;
    ULK_Program source = Declaration_Module::X_PROG(sourceBank, sourceSlot);
    const std::uint8_t arpeggiator = before[ULK_Program::ArpeggiatorOnByte];
    source.setByteAt(ULK_Program::ArpeggiatorOnByte, arpeggiator == 0 ? 1 : 0);
    Declaration_Module::X_PROG.put(sourceBank, sourceSlot, source);

    platform::popUpMenuHook().set([](const platform::MenuItem &root) {
        return &root.children[sourceBank].children[sourceSlot];
    });
    Pointer::clickOn(*maker.GroupPrgA(0), QPoint(20, 8));
    platform::popUpMenuHook().reset();
    platform::Timer &send = maker.TimerSend();
    ASSERT_TRUE(waitUntil([&] { return send.mode() == platform::Timer::Mode::Off; }, Patience));
    QApplication::processEvents();
    const platform::ByteBuffer chosen = editBytes();
    ASSERT_NE(chosen, before) << "the voice was taken";
    ASSERT_EQ(chosen[ULK_Program::ArpeggiatorOnByte], arpeggiator)
        << "the locked switch was put back";
    EXPECT_EQ(undoText(), "Undo Patch Maker");

    midi->clearReceived();
    pressCtrlZ();
    EXPECT_EQ(editBytes(), before) << "one Ctrl+Z takes back the whole choice";
    EXPECT_EQ(lastSentEditBuffer(), SysexMessage::editBufferDump(before));
    expectTexts("Can't Undo ", "Redo Patch Maker", "the choice undone");
    pressCtrlShiftZ();
    EXPECT_EQ(editBytes(), chosen) << "Ctrl+Shift+Z brings back the choice, lock and all";
    expectTexts("Undo Patch Maker", "Can't Redo ", "the choice redone");
}

// A program whose category byte is above the last is shown with the byte repaired on the panel;
// the synthesizer keeps the old byte. When the main window comes back after another window and
// the synthesizer's edit buffer answers with the panel's program but that old byte, the history
// stays: Ctrl+Z still takes back the last turn.
TEST_F(PanelUndo, TheEditBufferComingBackWithAnotherCategoryByteKeepsTheHistory)
{
    storeBankZero();
    standInForTheParameterTimer();
    constexpr std::uint8_t storedCategory = 40;
    ULK_Program record = Declaration_Module::X_PROG(0, 1);
    record.setByteAt(ULK_Program::CategoryOffset, storedCategory);
    Declaration_Module::X_PROG.put(0, 1, record);
    clickProgramDigit(1);
    ASSERT_EQ(editBytes()[ULK_Program::CategoryOffset], 0) << "shown, the byte is repaired";
    const platform::ByteBuffer selected = editBytes();
    turnResonanceTwice();
    const platform::ByteBuffer turned = editBytes();
    const std::string text = "Undo " + par(resonance).Label;
    ASSERT_EQ(undoText(), text);
    const std::string redo = redoText();

    // Another window in front, closed again: the main window comes back and asks for the edit
    // buffer, which holds the panel's program with the byte as it was stored.
    openPad();
    MousePad &padWindow = *MousePad::existing();
    padWindow.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&padWindow));
    const std::size_t asked = sendTimes(EditBufferRequest).size();
    padWindow.close();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    ASSERT_TRUE(waitUntil([&] { return sendTimes(EditBufferRequest).size() > asked; }, Patience));
    platform::ByteBuffer synthesizerHolds = turned;
    synthesizerHolds[ULK_Program::CategoryOffset] = storedCategory;
    midi->play(synthName, SysexMessage::editBufferDump(synthesizerHolds));
    // The port queues what it reads to the main thread: delivering what is posted takes it in.
    QCoreApplication::sendPostedEvents();
    QApplication::processEvents();
    EXPECT_EQ(editBytes(), turned) << "the panel shows the edit buffer, its byte repaired again";
    expectTexts(text, redo, "the edit buffer came back");

    pressCtrlZ();
    EXPECT_EQ(par(resonance).xValue, Declaration_Module::X_PROG(0, 1).get_PARM(resonance))
        << "Ctrl+Z still takes back the turn";
    EXPECT_EQ(editBytes(), selected);
    expectTexts("Can't Undo ", "Redo " + par(resonance).Label, "the turn undone");

    // Another program in the edit buffer, with that same old byte, still ends the history.
    platform::ByteBuffer other = synthesizerHolds;
    other[static_cast<std::size_t>(resonance)] ^= 0x01;
    midi->play(synthName, SysexMessage::editBufferDump(other));
    ASSERT_TRUE(waitUntil([&] { return editBytes() != selected; }, Patience));
    QApplication::processEvents();
    expectTexts("Can't Undo ", "Can't Redo ", "another program came");
    expectKeysDoNothing("another program came");
}

// The program on the panel coming back whole by the other ways in, with its stored category byte
// above the last: the synthesizer selecting its slot again, a dump of that slot. It is no other
// program, so the turn Ctrl+Z took back is still brought back by Ctrl+Shift+Z.
TEST_F(PanelUndo, TheProgramOnThePanelComingBackWithItsOldCategoryByteKeepsTheHistory)
{
    storeBankZero();
    // A received selection waits for the parameter timer: the test runs it once it is started.
    bool timerStarted = false;
    midiHooks().startParameterTimer.set([&timerStarted] { timerStarted = true; });
    ULK_Program record = Declaration_Module::X_PROG(0, 1);
    record.setByteAt(ULK_Program::CategoryOffset, 40);
    Declaration_Module::X_PROG.put(0, 1, record);
    const struct
    {
        const char *way;
        std::function<void()> enter;
    } ways[] = {
        {"the synthesizer selects 001 again", [this] { synthesizerSelects(0, 1); }},
        {"a dump of 001 arrives",
         [this] { midi->play(synthName, SysexMessage::programDump(stored(1), 0, 1)); }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.way);
        clickProgramDigit(1);
        const platform::ByteBuffer selected = editBytes();
        ASSERT_EQ(selected[ULK_Program::CategoryOffset], 0) << "shown, the byte is repaired";
        turnResonanceTwice();
        const platform::ByteBuffer turned = editBytes();
        pressCtrlZ();
        ASSERT_EQ(editBytes(), selected);
        const std::string redo = "Redo " + par(resonance).Label;
        expectTexts("Can't Undo ", redo, "the turn undone");

        timerStarted = false;
        way.enter();
        QCoreApplication::sendPostedEvents();
        if (timerStarted)
            MIDI_Module::ParameterTimer_Action();
        QApplication::processEvents();
        EXPECT_EQ(editBytes(), selected);
        expectTexts("Can't Undo ", redo, "001 came back");
        pressCtrlShiftZ();
        EXPECT_EQ(editBytes(), turned) << "Ctrl+Shift+Z brings back the turn";
    }
}

} // namespace
