// The synthesizer switched off while the user goes on editing on the panel, then switched on
// again and its ports chosen in MIDI Setup: what the user changed meanwhile stays on the panel,
// with its undo history, and goes to the synthesizer's edit buffer when the main window comes
// back; with nothing changed meanwhile, the main window asks for that buffer as always. A send
// that finds the port gone shows the main window off line at once.

#include "EditorPanelRun.h"

#include "controls/UlKBut.h"
#include "editor/OnLineClass.h"
#include "editor/ParBar.h"
#include "setup/ui/MIDI_IO.h"
#include "setup/ui/MidiListClass.h"
#include "support/Pointer.h"
#include "support/SimulatedSynthPorts.h"

#include <QTest>

#include <algorithm>
#include <memory>

namespace {

class EditsWhileAway : public EditorPanelRun
{
protected:
    void SetUp() override
    {
        EditorPanelRun::SetUp();
        startPastSplash();
        synth = std::make_unique<SimulatedSynthInProcess>(*midi, synthName, synthName);
        showPanel();
        window = EditX::existing();
        // The filter section in sight, as the user makes the window large enough for it.
        window->resize(1600, 1000);
        QApplication::processEvents();
        filter = view->EdPA()->SECTOR_08_filter();
        if (!filter->isVisible)
            view->EdPA()->ArrangeEdit(8);
        ASSERT_TRUE(filter->isVisible);

        // The synthesizer's edit buffer holds the panel's program with cutoff 121; the main
        // window coming back asks for it.
        ULK_Program sound;
        sound.CopyFrom(*Declaration_Module::EVL_EDIT);
        sound.set_PARM(cutoff, 121);
        synth->synth.editBuffer = sound.Data;
        comeBackToTheMainWindow();
        ASSERT_TRUE(waitUntil([&] { return editBytes() == sound.Data; }, Patience));
        ASSERT_EQ(par(cutoff).xValue, 121);
        ASSERT_EQ(onLineText(), "ON-LINE");
    }
    void TearDown() override
    {
        synth.reset();
        EditorPanelRun::TearDown();
    }

    // Another window in front, then the main window again, as the user comes back to it.
    void comeBackToTheMainWindow()
    {
        ASSERT_TRUE(Pointer::comeBackTo(*window));
    }

    // The synthesizer switched off: its ports go, and the MIDI system takes what is still sent
    // to them and delivers it nowhere, as ALSA and JACK do.
    void synthesizerGoes()
    {
        ASSERT_TRUE(MIDI_Port_Module::isOutputOpen()) << "the port was chosen and open";
        midi->setGonePortsTakeMessages(true);
        midi->removeSource(synthName);
        midi->removeDestination(synthName);
    }
    // MIDI Setup opened by the view bar's MIDI button.
    static MIDI_IO &openMidiSetup()
    {
        UlKBut *button = EditX::existing()->DSPL()->ParamBar()->BUT(7);
        Pointer::clickOn(*button, QPoint(10, 7));
        MIDI_IO *setup = MIDI_IO::existing();
        EXPECT_NE(setup, nullptr);
        return *setup;
    }
    static void choose(MidiListClass &list, const std::string &name)
    {
        int row = -1;
        for (int r = 0; r < list.rowCount(); ++r)
            if (list.PortName[static_cast<std::size_t>(r)] == name)
                row = r;
        ASSERT_GE(row, 0) << name << " is listed";
        Pointer::clickOn(*list.viewport(), list.visualRect(list.model()->index(row, 0)).center());
    }
    // The synthesizer switched on again: MIDI Setup, Poll, its input and output chosen, OK.
    void synthesizerBackAndChosen()
    {
        midi->addSource(synthName);
        midi->addDestination(synthName);
        MIDI_IO &setup = openMidiSetup();
        Pointer::clickOn(*setup.Gtt());
        choose(*setup.cb_IN(), synthName);
        choose(*setup.CB_OUT(), synthName);
        ASSERT_TRUE(MIDI_Port_Module::isOutputOpen());
        Pointer::clickOn(*setup.Welcl());
        ASSERT_FALSE(setup.isVisible());
    }

    // Notches of the wheel over the cutoff knob, at the point of the window the user reaches.
    void turnCutoff(int notches)
    {
        const UlKVirCont &knob = par(cutoff);
        const QPoint centre(static_cast<int>(knob.Left + knob.Width / 2),
                            static_cast<int>(knob.Top + knob.Height / 2));
        ASSERT_EQ(window->childAt(filter->mapTo(window, centre)), filter)
            << "the knob is covered by another widget";
        for (int notch = 0; notch < notches; ++notch)
            wheel(*filter, centre, false);
    }

    static std::string onLineText()
    {
        return TopFrame::current()->STAT_OnLine()->text().toStdString();
    }
    std::string undoText() const { return window->EditUndo()->text().toStdString(); }
    static platform::ByteBuffer editBytes() { return Declaration_Module::EVL_EDIT->Data; }
    int editBufferRequestsSince(std::size_t from) const
    {
        const auto &requests = synth->synth.received;
        return static_cast<int>(std::count(requests.begin() + static_cast<std::ptrdiff_t>(from),
                                           requests.end(), EditBufferRequest));
    }

    static constexpr std::int64_t cutoff = 29;

    std::unique_ptr<SimulatedSynthInProcess> synth;
    EditX *window = nullptr;
    Section_Class *filter = nullptr;
};

// Stop the synthesizer, Poll, cutoff 121 turned to 124, the synthesizer back and chosen in MIDI
// Setup, OK, the main window back: the panel keeps 124 and its undo text, and the synthesizer's
// edit buffer receives the panel's program. Without an edit while it was away, coming back asks
// for the edit buffer as always and sends no program.
TEST_F(EditsWhileAway, WhatWasChangedWhileThePortWasGoneGoesToTheSynthesizerWhenItComesBack)
{
    for (const bool edited : {true, false}) {
        SCOPED_TRACE(edited ? "cutoff turned while away" : "nothing changed while away");
        synthesizerGoes();
        MIDI_IO &setup = openMidiSetup();
        Pointer::clickOn(*setup.Gtt());
        EXPECT_EQ(onLineText(), "OFF-LINE");
        setup.hide();
        comeBackToTheMainWindow();
        const std::int64_t before = par(cutoff).xValue;
        if (edited) {
            turnCutoff(3);
            ASSERT_EQ(par(cutoff).xValue, before + 3);
            ASSERT_EQ(Declaration_Module::EVL_EDIT->get_PARM(cutoff), before + 3);
        }
        const platform::ByteBuffer panel = editBytes();
        const std::string undo = undoText();
        const platform::ByteBuffer heldBefore = synth->synth.editBuffer;

        synthesizerBackAndChosen();
        const std::size_t seen = synth->synth.received.size();
        comeBackToTheMainWindow();
        if (edited) {
            // Either the panel's program reaches the synthesizer, or its old one the panel.
            ASSERT_TRUE(
                waitUntil([&] { return synth->synth.editBuffer == panel || editBytes() != panel; },
                          Patience));
            // A request made once the program went must find it there: let one come back.
            comeBackToTheMainWindow();
            ASSERT_TRUE(waitUntil([&] { return editBufferRequestsSince(seen) > 0; }, Patience));
            // The request took the main window off line; the answer brings it back.
            ASSERT_TRUE(waitUntil([] { return onLineText() == "ON-LINE"; }, Patience));
            EXPECT_EQ(synth->synth.editBuffer, panel) << "the synthesizer holds the edit";
            EXPECT_EQ(par(cutoff).xValue, before + 3);
            EXPECT_EQ(editBytes(), panel) << "the panel keeps the edit";
            EXPECT_EQ(undoText(), undo);
        } else {
            ASSERT_TRUE(waitUntil([&] { return editBufferRequestsSince(seen) > 0; }, Patience));
            EXPECT_EQ(synth->synth.editBuffer, heldBefore) << "no program was sent";
            EXPECT_EQ(editBytes(), panel);
        }
        ASSERT_TRUE(waitUntil([] { return onLineText() == "ON-LINE"; }, Patience));
    }
}

// With the synthesizer's port gone and nothing polled, the first knob turn finds it gone: the
// top frame says OFF-LINE at once, and the MIDI status line says why.
TEST_F(EditsWhileAway, ASendThatFindsThePortGoneShowsTheMainWindowOffLine)
{
    synthesizerGoes();
    EXPECT_EQ(onLineText(), "ON-LINE") << "nothing has looked yet";
    turnCutoff(1);
    EXPECT_EQ(onLineText(), "OFF-LINE");
    EXPECT_TRUE(TopFrame::current()->MidiStatus()->text().contains("has gone away"))
        << TopFrame::current()->MidiStatus()->text().toStdString();
}

} // namespace
