// The synthesizer switched off while the user goes on editing on the panel, then switched on
// again and its ports chosen in MIDI Setup: what the user changed meanwhile stays on the panel,
// with its undo history, and goes to the synthesizer's edit buffer when the main window comes
// back; with nothing changed meanwhile, the main window asks for that buffer as always. A send
// that finds the port gone shows the main window off line at once.

#include "EditorPanelRun.h"

#include "banks/ui/PRBK_cont.h"
#include "banks/ui/WriteProgContainer.h"
#include "controls/List_BoxClass.h"
#include "controls/UlKBut.h"
#include "editor/OnLineClass.h"
#include "editor/ParBar.h"
#include "midi/SysexMessage.h"
#include "setup/ui/MIDI_IO.h"
#include "setup/ui/MidiListClass.h"
#include "support/ManualClock.h"
#include "support/Pointer.h"
#include "support/SimulatedSynthPorts.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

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

        ASSERT_NO_FATAL_FAILURE(startFromCutoff121());
        ASSERT_EQ(par(cutoff).xValue, 121);
    }
    // The synthesizer's edit buffer holds the panel's program with cutoff 121; the main window
    // coming back asks for it, and shows it on line.
    void startFromCutoff121()
    {
        ULK_Program sound;
        sound.CopyFrom(*Declaration_Module::EVL_EDIT);
        sound.set_PARM(cutoff, 121);
        synth->synth.editBuffer = sound.Data;
        comeBackToTheMainWindow();
        ASSERT_TRUE(waitUntil([&] { return editBytes() == sound.Data; }, Patience));
        ASSERT_TRUE(waitUntil([] { return onLineText() == "ON-LINE"; }, Patience));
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
        offerSynthAgain();
        MIDI_IO &setup = openMidiSetup();
        Pointer::clickOn(*setup.Gtt());
        choose(*setup.cb_IN(), synthName);
        choose(*setup.CB_OUT(), synthName);
        ASSERT_TRUE(MIDI_Port_Module::isOutputOpen());
        Pointer::clickOn(*setup.Welcl());
        ASSERT_FALSE(setup.isVisible());
    }

    // A view of the main window by its button on the view bar.
    static void showBankView()
    {
        Pointer::clickOn(*TopFrame::current()->ParamBar()->BUTB(), QPoint(10, 7));
        ASSERT_NE(PRBK_cont::current(), nullptr);
        ASSERT_TRUE(PRBK_cont::current()->isVisible());
    }
    static void showEditorView()
    {
        Pointer::clickOn(*TopFrame::current()->ParamBar()->BUT(0), QPoint(10, 7));
        ASSERT_TRUE(VoicesCont::current()->isVisible());
    }
    // Back to the main window with the bank view in front: its activation request has run (and
    // done nothing there) before anything else happens.
    void comeBackToTheBankView()
    {
        comeBackToTheMainWindow();
        ASSERT_TRUE(waitUntil([&] { return window->Timer1().mode() == platform::Timer::Mode::Off; },
                              Patience));
    }

    // The port goes, cutoff is turned from 121 to 124 (the first notch finds the port gone),
    // and the bank view is shown: the panel's program and its undo text then.
    void editWhileAwayThenBankView(platform::ByteBuffer &panel, std::string &undo)
    {
        synthesizerGoes();
        const std::int64_t before = par(cutoff).xValue;
        turnCutoff(3);
        ASSERT_EQ(par(cutoff).xValue, before + 3);
        ASSERT_EQ(onLineText(), "OFF-LINE");
        panel = editBytes();
        undo = undoText();
        ASSERT_EQ(undo, "Undo CUTOFF");
        showBankView();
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

// A reply already on its way when the port goes (handed to the editor, not yet applied) does not
// show the synthesizer on line again: the top frame stays OFF-LINE until the port is back.
TEST_F(EditsWhileAway, AReplyOnItsWayWhenThePortGoesLeavesTheMainWindowOffLine)
{
    midi->play(synthName, SysexMessage::editBufferDump(editBytes()));
    synthesizerGoes();
    turnCutoff(1);
    ASSERT_EQ(onLineText(), "OFF-LINE");
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(onLineText(), "OFF-LINE");
    EXPECT_EQ(par(cutoff).xValue, 122) << "the panel keeps the edit";
}

// The way a user meets it: port gone, cutoff 121 -> 124, bank view, the port chosen again in MIDI
// Setup by clicks, the main window back, the editor view, Ctrl+W: the write dialog opens on the
// panel's program with its undo step still offered, and the slot written holds the edit.
TEST_F(EditsWhileAway, TheBankViewPathWritesTheEditAndThePanelKeepsItWithItsUndoStep)
{
    platform::ByteBuffer panel;
    std::string undo;
    ASSERT_NO_FATAL_FAILURE(editWhileAwayThenBankView(panel, undo));
    ASSERT_NO_FATAL_FAILURE(synthesizerBackAndChosen());
    // Once its output can be reached, the edit goes to the synthesizer with the bank view and
    // MIDI Setup in front, before the main window comes back.
    ASSERT_TRUE(waitUntil([&] { return synth->synth.editBuffer == panel; }, Patience));
    ASSERT_NO_FATAL_FAILURE(comeBackToTheBankView());
    ASSERT_NO_FATAL_FAILURE(showEditorView());

    QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([] { return writesnd::existing() && writesnd::existing()->isVisible(); },
                          Patience));
    EXPECT_EQ(editBytes(), panel) << "the panel keeps the edit";
    EXPECT_EQ(par(cutoff).xValue, 124);
    EXPECT_EQ(undoText(), undo);
    writesnd &dialog = *writesnd::existing();
    dialog.WriteProg()->Combo_BNK()->selectRow(0);
    dialog.WriteProg()->Combo_PRG()->selectRow(5);
    Pointer::clickOn(*dialog.oks());
    ASSERT_TRUE(waitUntil([&] { return synth->synth.banks[0][5] == panel; }, Patience))
        << "the synthesizer's slot holds the edit";
    EXPECT_EQ(Declaration_Module::X_PROG(0, 5).Data, panel);
    EXPECT_EQ(editBytes(), panel);
    EXPECT_TRUE(told.empty()) << told.front();
    const auto &received = synth->synth.received;
    EXPECT_EQ(std::count(received.begin(), received.end(), SysexMessage::editBufferDump(panel)), 1)
        << "the edit went to the edit buffer once";
}

// Each request for the synthesizer's edit buffer made after the port came back, with the bank
// view shown when the main window came back: what it serves is the panel's program with the
// edit, and the panel keeps it and its undo step.
TEST_F(EditsWhileAway, EveryRequestForTheEditBufferServesThePanelsUnsentChanges)
{
    // What each request hands on, recorded where the program leaves the request.
    std::vector<platform::ByteBuffer> handed;
    sysexHooks().addToLibrary.set(
        [&](const ULK_Program &program) { handed.push_back(program.Data); });
    sysexHooks().addToPhantom.set(
        [&](const ULK_Program &program) { handed.push_back(program.Data); });
    sysexHooks().loadProgramFile.set([&] { handed.push_back(editBytes()); });
    struct Way
    {
        const char *name;
        std::function<void(EditX &)> request;
        // The program the request stores, adds or copies, once it has.
        std::function<std::optional<platform::ByteBuffer>()> result;
    };
    // The synthesizer's replies before the request of the round.
    int replies = 0;
    const auto lastHanded = [&]() -> std::optional<platform::ByteBuffer> {
        if (handed.empty())
            return std::nullopt;
        return handed.back();
    };
    const std::vector<Way> ways{
        {"MIDI, Receive Current Program",
         [](EditX &main) { MenuDispatch::choose(&main, "MIDIReceiveCurrentProgram", -1, false); },
         [&]() -> std::optional<platform::ByteBuffer> {
             if (synth->synth.repliesSent == replies)
                 return std::nullopt;
             QApplication::processEvents();
             return editBytes();
         }},
        {"Load single program (asks first)",
         [](EditX &main) { MenuDispatch::choose(&main, "ProgramLoadSingleProgram", -1, false); },
         lastHanded},
        {"Add to library",
         [](EditX &) {
             P_BANK &manager = P_BANK::showBankManager();
             Pointer::clickOn(*manager.but_Lib_AddCur());
         },
         lastHanded},
        {"Add to phantom bank",
         [](EditX &) {
             PhanSnd::showWindow();
             MenuDispatch::choose(PhanSnd::existing(), "EditAddCurrentProgram", -1, false);
         },
         lastHanded},
        {"Copy edit program",
         [](EditX &main) {
             showEditorView();
             QTest::keyClick(&main, Qt::Key_C, Qt::ControlModifier);
         },
         []() -> std::optional<platform::ByteBuffer> {
             const auto &copies = NewLibrary_Module::PLIB->COPY;
             if (copies.size() != 1)
                 return std::nullopt;
             return copies.front().Data;
         }},
        {"Write",
         [](EditX &main) {
             showEditorView();
             QTest::keyClick(&main, Qt::Key_W, Qt::ControlModifier);
         },
         []() -> std::optional<platform::ByteBuffer> {
             writesnd *dialog = writesnd::existing();
             if (!dialog || !dialog->isVisible())
                 return std::nullopt;
             dialog->WriteProg()->Combo_BNK()->selectRow(1);
             dialog->WriteProg()->Combo_PRG()->selectRow(9);
             Pointer::clickOn(*dialog->oks());
             return Declaration_Module::X_PROG(1, 9).Data;
         }},
    };
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        handed.clear();
        NewLibrary_Module::PLIB->COPY.clear();
        platform::ByteBuffer panel;
        std::string undo;
        ASSERT_NO_FATAL_FAILURE(editWhileAwayThenBankView(panel, undo));
        ASSERT_NO_FATAL_FAILURE(synthesizerBackAndChosen());
        ASSERT_NO_FATAL_FAILURE(comeBackToTheBankView());
        const std::size_t seen = synth->synth.received.size();
        replies = synth->synth.repliesSent;
        way.request(*window);
        ASSERT_TRUE(waitUntil([&] { return editBufferRequestsSince(seen) > 0; }, Patience));
        std::optional<platform::ByteBuffer> result;
        ASSERT_TRUE(waitUntil([&] { return (result = way.result()).has_value(); }, Patience));
        EXPECT_EQ(*result, panel) << "what the request stores, adds or copies";
        // Whatever the synthesizer answers now, the panel keeps the edit and its undo step.
        ASSERT_TRUE(waitUntil([&] { return synth->synth.repliesSent > replies; }, Patience));
        // Its reply, handed to the event loop as it arrived, is applied.
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(editBytes(), panel) << "the panel keeps the edit";
        EXPECT_EQ(par(cutoff).xValue, 124);
        if (std::string(way.name) != "Write") {
            // A write ends the history, as every write does.
            EXPECT_EQ(undoText(), undo);
        }
        EXPECT_EQ(synth->synth.editBuffer, panel) << "the synthesizer holds the edit";
        EXPECT_TRUE(told.empty()) << told.front();
        if (&way == &ways.back())
            break;
        // The next round starts from 121 on the panel and in the synthesizer, on line.
        showEditorView();
        ASSERT_NO_FATAL_FAILURE(startFromCutoff121());
    }
}

// The synthesizer switched off and on between two sends: its ports are gone and back under the
// same names, and nothing the editor held open to them reaches it. The next knob turn either
// reaches it (connected again already) or shows OFF-LINE and is kept; either way the edit gets
// there by itself, with the main window on line, no port chosen by hand. A write over such a
// connection stores nothing and says so.
TEST_F(EditsWhileAway, ASynthesizerBackUnderTheSameNameIsConnectedAgainAndGetsTheEdit)
{
    const auto offAndOn = [&] {
        midi->setGonePortsTakeMessages(true);
        midi->removeSource(synthName);
        midi->removeDestination(synthName);
        offerSynthAgain();
    };
    offAndOn();
    turnCutoff(1);
    const platform::ByteBuffer panel = editBytes();
    const int value = static_cast<int>(par(cutoff).xValue);
    const auto reached = [&] {
        const auto &nrpns = synth->synth.nrpns;
        return synth->synth.editBuffer == panel ||
               std::any_of(nrpns.begin(), nrpns.end(),
                           [&](const SimulatedSynth::Nrpn &n) { return n.value == value; });
    };
    ASSERT_TRUE(waitUntil(reached, Patience)) << "the knob turn reached the synthesizer";
    ASSERT_TRUE(waitUntil([] { return onLineText() == "ON-LINE"; }, Patience));
    EXPECT_EQ(editBytes(), panel);
    EXPECT_EQ(undoText(), "Undo CUTOFF");

    // The write dialog open on the panel's program; the synthesizer off and on before OK.
    QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([] { return writesnd::existing() && writesnd::existing()->isVisible(); },
                          Patience));
    const platform::ByteBuffer storedBefore = Declaration_Module::X_PROG(2, 40).Data;
    const platform::ByteBuffer slotBefore = synth->synth.banks[2][40];
    writesnd &dialog = *writesnd::existing();
    dialog.WriteProg()->Combo_BNK()->selectRow(2);
    dialog.WriteProg()->Combo_PRG()->selectRow(40);
    told.clear();
    offAndOn();
    Pointer::clickOn(*dialog.oks());
    EXPECT_EQ(Declaration_Module::X_PROG(2, 40).Data, storedBefore) << "nothing is stored";
    ASSERT_FALSE(told.empty()) << "the user is told";
    EXPECT_NE(told.front().find("Nothing was written"), std::string::npos) << told.front();
    EXPECT_EQ(onLineText(), "OFF-LINE");
    // Connected again by itself afterwards, with nothing written meanwhile.
    ASSERT_TRUE(waitUntil([] { return onLineText() == "ON-LINE"; }, Patience));
    EXPECT_EQ(synth->synth.banks[2][40], slotBefore);
    EXPECT_EQ(Declaration_Module::X_PROG(2, 40).Data, storedBefore);
}

// Two synthesizers: the user turns from the one on line to "Second Synth" in MIDI Setup, and
// its ports cannot be opened (another program holds them). The editor keeps to that choice:
// it has no output meanwhile (OFF-LINE, the notice stays, a write stores and sends nothing, a
// knob turn stays on the panel as unsent), the watch never goes back to the synthesizer turned
// away from, and once the chosen ports can be opened the watch connects them: the edit reaches
// that synthesizer, and a write goes there.
TEST_F(EditsWhileAway, APortChosenThatCannotBeOpenedIsKeptToAndTheOneBeforeGetsNothing)
{
    const std::string second = "Second Synth";
    midi->addSource(second);
    midi->addDestination(second);
    SimulatedSynthInProcess secondSynth(*midi, second, second);
    midi->refuseOpening(second);
    const std::string refused = "MIDI output \"Second Synth\" could not be opened";
    const auto statusLine = [] { return TopFrame::current()->MidiStatus()->text().toStdString(); };

    MIDI_IO &setup = openMidiSetup();
    Pointer::clickOn(*setup.Gtt());
    choose(*setup.cb_IN(), second);
    choose(*setup.CB_OUT(), second);
    const std::size_t firstHeard = midi->received(synthName).size();
    EXPECT_EQ(statusLine(), refused);
    Pointer::clickOn(*setup.Welcl());
    ASSERT_FALSE(setup.isVisible());
    {
        // Time for the watch to look a few times.
        ManualClock clock;
        clock.advance(3500);
    }
    EXPECT_FALSE(MIDI_Port_Module::isOutputOpen());
    EXPECT_EQ(midi->openOutputs(synthName), 0) << "the synthesizer turned away from";
    EXPECT_EQ(midi->connectionsTo(synthName), 0);
    EXPECT_EQ(MIDI_Module::MIDI_OUT_STRING, second);
    EXPECT_EQ(MIDI_Module::MIDI_IN_STRING, second);
    EXPECT_EQ(statusLine(), refused);
    EXPECT_EQ(onLineText(), "OFF-LINE");
    {
        MIDI_IO &again = openMidiSetup();
        EXPECT_EQ(
            again.CB_OUT()->selectedRow() < 0
                ? std::string()
                : again.CB_OUT()->PortName[static_cast<std::size_t>(again.CB_OUT()->selectedRow())],
            second);
        Pointer::clickOn(*again.Welcl());
    }

    // A write meanwhile: nothing is stored, nothing reaches either synthesizer, and the user is
    // told.
    const auto writeTo = [&](int bank, int program) {
        comeBackToTheMainWindow();
        QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
        ASSERT_TRUE(waitUntil(
            [] { return writesnd::existing() && writesnd::existing()->isVisible(); }, Patience));
        writesnd &dialog = *writesnd::existing();
        dialog.WriteProg()->Combo_BNK()->selectRow(bank);
        dialog.WriteProg()->Combo_PRG()->selectRow(program);
        Pointer::clickOn(*dialog.oks());
    };
    const platform::ByteBuffer storedBefore = Declaration_Module::X_PROG(2, 40).Data;
    told.clear();
    ASSERT_NO_FATAL_FAILURE(writeTo(2, 40));
    ASSERT_FALSE(told.empty()) << "the user is told";
    EXPECT_EQ(told.back(), "Nothing was written: the MIDI output is closed. The editor waits for "
                           "the chosen port \"Second Synth\" and connects to it once it is "
                           "there, or choose another port in MIDI Setup.");
    EXPECT_EQ(Declaration_Module::X_PROG(2, 40).Data, storedBefore);
    EXPECT_EQ(midi->received(synthName).size(), firstHeard);
    EXPECT_TRUE(midi->received(second).empty());
    delete writesnd::existing();

    // A knob turned meanwhile reaches no synthesizer; the panel keeps it as unsent.
    turnCutoff(2);
    const platform::ByteBuffer edited = editBytes();
    EXPECT_EQ(undoText(), "Undo CUTOFF");
    EXPECT_EQ(midi->received(synthName).size(), firstHeard);
    EXPECT_TRUE(midi->received(second).empty());

    // The chosen ports can be opened now: the watch connects them by itself, the edit goes to
    // that synthesizer's edit buffer, and the write goes there too.
    midi->refuseOpening(second, false);
    ASSERT_TRUE(waitUntil([] { return MIDI_Port_Module::isOutputOpen(); }, Patience));
    EXPECT_EQ(midi->openOutputs(second), 1);
    EXPECT_EQ(midi->connectionsTo(second), 1);
    ASSERT_TRUE(waitUntil([&] { return secondSynth.synth.editBuffer == edited; }, Patience));
    ASSERT_TRUE(waitUntil([] { return onLineText() == "ON-LINE"; }, Patience));
    EXPECT_EQ(statusLine(), "");
    EXPECT_EQ(editBytes(), edited) << "the panel keeps the edit";
    told.clear();
    ASSERT_NO_FATAL_FAILURE(writeTo(2, 40));
    ASSERT_TRUE(waitUntil([&] { return secondSynth.synth.banks[2][40] == edited; }, Patience))
        << "the chosen synthesizer's slot holds the edit";
    EXPECT_EQ(Declaration_Module::X_PROG(2, 40).Data, edited);
    EXPECT_TRUE(told.empty()) << told.front();
    EXPECT_EQ(midi->received(synthName).size(), firstHeard) << "nothing went to the one before";
    EXPECT_EQ(midi->openOutputs(synthName), 0);
}

} // namespace
