// The synthesizer's MIDI client ends and comes back under the same name between two sends, as a
// synthesizer switched off and on or a USB cable pulled and put back does: its ports are listed
// again under the names they had, but they are new ports that nothing of the editor is
// connected to. The editor notices, shows OFF-LINE, keeps the edit, connects again by itself
// and sends the edit; a write over the dead connection stores nothing and says so. Over a JACK
// server of the test's own, and over the machine's ALSA sequencer where it has one.

#include "EditorPanelRun.h"

#include "banks/ui/WriteProgContainer.h"
#include "controls/List_BoxClass.h"
#include "controls/msCheckClass.h"
#include "editor/OnLineClass.h"
#include "midi/JackGraphQuiet.h"
#include "midi/RtMidiBackend.h"
#include "midi/SysexMessage.h"
#include "setup/ui/MIDI_IO.h"
#include "setup/ui/MSButton.h"
#include "setup/ui/MidiListClass.h"
#include "support/BoundedJackCall.h"
#include "support/BusyCores.h"
#include "support/JackEndListener.h"
#include "support/JackLateListener.h"
#include "support/JackMidiListener.h"
#include "support/ManualClock.h"
#include "support/Pointer.h"
#include "support/Rounds.h"
#include "support/SimulatedSynthPorts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

#include <gtest/gtest-spi.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <sys/prctl.h>
#include <unistd.h>

namespace {

using System = MidiTestPeer::System;

bool alsaSequencerOpens()
{
    return ::access("/dev/snd/seq", R_OK | W_OK) == 0;
}

// The editor started as a returning user whose ports are those of a peer that stands for the
// synthesizer, on the system chosen.
class SynthesizerOnTheSystem : public EditorPanelRun
{
protected:
    void TearDown() override
    {
        MIDI_Port_Module::KillMIDI();
        peer.reset();
        if (alsaForced)
            qunsetenv("ORVANE6_MIDI_API");
        EditorPanelRun::TearDown();
    }

    // The peer on the system under test, with the synthesizer's edit buffer holding sound.
    bool openPeer()
    {
        peer = std::make_unique<SimulatedSynthPeer>(peerName, system);
        if (!peer->open())
            return false;
        peer->synth.editBuffer = sound.Data;
        return true;
    }

    // The editor started as a returning user whose ports are the peer's.
    bool startOnTheSystem()
    {
        if (system == System::Alsa) {
            alsaForced = true;
            qputenv("ORVANE6_MIDI_API", "alsa");
        }
        returningUserOnJack(*peer);
        start();
        return MIDI_Port_Module::isOutputOpen() && MIDI_Port_Module::isInputOpen();
    }

    // The peer's edit buffer holds a sound of CUTOFF 100, and the editor, started as a returning
    // user of the peer's ports, opens both in a window large enough for the filter section.
    void startWithTheSoundOnThePeer()
    {
        sound.SetData(SimulatedSynth::makeProgram(2, 17));
        sound.SetCat(4);
        sound.set_PARM(Cutoff, 100);
        ASSERT_TRUE(openPeer()) << peer->error();
        ASSERT_TRUE(startOnTheSystem());
        EditX::existing()->resize(1600, 1000);
    }

    // The synthesizer's client ends and a new one of the same name takes its place.
    void offAndOn()
    {
        peer.reset();
        ASSERT_TRUE(openPeer()) << peer->error();
    }

    static std::string onLineText()
    {
        return TopFrame::current()->STAT_OnLine()->text().toStdString();
    }

    // The write dialog opened by Ctrl+W on the panel's program, with 2/40 chosen.
    void openWriteDialogOn2_40()
    {
        QTest::keyClick(EditX::existing(), Qt::Key_W, Qt::ControlModifier);
        ASSERT_TRUE(waitUntil(
            [] { return writesnd::existing() && writesnd::existing()->isVisible(); }, Patience));
        writesnd::existing()->WriteProg()->Combo_BNK()->selectRow(2);
        writesnd::existing()->WriteProg()->Combo_PRG()->selectRow(40);
        told.clear();
    }

    // One notch of the wheel over the cutoff knob, in the filter section brought into sight.
    void turnCutoff(bool down = false)
    {
        VoicesCont *view = VoicesCont::current();
        Section_Class *filter = view->EdPA()->SECTOR_08_filter();
        if (!filter->isVisible)
            view->EdPA()->ArrangeEdit(8);
        const UlKVirCont &knob = par(Cutoff);
        wheel(*filter,
              QPoint(static_cast<int>(knob.Left + knob.Width / 2),
                     static_cast<int>(knob.Top + knob.Height / 2)),
              down);
    }

    static constexpr std::int64_t Cutoff = 29;
    ULK_Program sound;
    std::unique_ptr<SimulatedSynthPeer> peer;
    System system = System::Jack;
    std::string peerName = "Orvane6 Simulated Synth";
    bool alsaForced = false;
};

class SynthesizerBack : public SynthesizerOnTheSystem, public ::testing::WithParamInterface<System>
{
protected:
    void SetUp() override
    {
        SynthesizerOnTheSystem::SetUp();
        system = GetParam();
    }
};

TEST_P(SynthesizerBack, UnderTheSameNameItIsConnectedAgainGetsTheEditAndADeadWriteStoresNothing)
{
    if (GetParam() == System::Jack) {
        ASSERT_TRUE(server.start()) << server.error();
    } else if (!alsaSequencerOpens()) {
        GTEST_SKIP() << "This machine has no ALSA sequencer (/dev/snd/seq cannot be opened): "
                        "the case over ALSA cannot be made here.";
    }
    ASSERT_NO_FATAL_FAILURE(startWithTheSoundOnThePeer());
    ASSERT_TRUE(
        waitUntil([&] { return Declaration_Module::EVL_EDIT->Data == sound.Data; }, Patience));
    ASSERT_TRUE(waitUntil([] { return onLineText() == "ON-LINE"; }, Patience));

    // Nothing is sent between the client's end and its return.
    ASSERT_NO_FATAL_FAILURE(offAndOn());
    turnCutoff();
    const platform::ByteBuffer panel = Declaration_Module::EVL_EDIT->Data;
    const int value = static_cast<int>(par(Cutoff).xValue);
    ASSERT_EQ(value, 101);
    // Either the turn reached the synthesizer, or it found the connection dead: OFF-LINE, and
    // the edit kept for the synthesizer once it is connected again.
    if (peer->synth.nrpns.empty()) {
        EXPECT_EQ(onLineText(), "OFF-LINE");
    }
    const auto reached = [&] {
        const auto &nrpns = peer->synth.nrpns;
        return peer->synth.editBuffer == panel ||
               std::any_of(nrpns.begin(), nrpns.end(),
                           [&](const SimulatedSynth::Nrpn &n) { return n.value == value; });
    };
    ASSERT_TRUE(waitUntil(reached, Patience)) << "the edit reached the synthesizer";
    ASSERT_TRUE(waitUntil([] { return onLineText() == "ON-LINE"; }, Patience));
    EXPECT_EQ(Declaration_Module::EVL_EDIT->Data, panel) << "the panel keeps the edit";
    EXPECT_EQ(EditX::existing()->EditUndo()->text().toStdString(), "Undo CUTOFF");

    // The write dialog open on the panel's program; the client ends and comes back before OK.
    ASSERT_NO_FATAL_FAILURE(openWriteDialogOn2_40());
    const platform::ByteBuffer storedBefore = Declaration_Module::X_PROG(2, 40).Data;
    writesnd &dialog = *writesnd::existing();
    ASSERT_NO_FATAL_FAILURE(offAndOn());
    const platform::ByteBuffer slotBefore = peer->synth.banks[2][40];
    Pointer::clickOn(*dialog.oks());
    EXPECT_EQ(Declaration_Module::X_PROG(2, 40).Data, storedBefore) << "nothing is stored";
    ASSERT_FALSE(told.empty()) << "the user is told that the write did not go out";
    EXPECT_EQ(onLineText(), "OFF-LINE");
    // Connected again by itself, with nothing written meanwhile.
    ASSERT_TRUE(waitUntil([] { return onLineText() == "ON-LINE"; }, Patience));
    EXPECT_EQ(peer->synth.banks[2][40], slotBefore);
    EXPECT_EQ(Declaration_Module::X_PROG(2, 40).Data, storedBefore);
}

INSTANTIATE_TEST_SUITE_P(Systems, SynthesizerBack, ::testing::Values(System::Jack, System::Alsa),
                         [](const ::testing::TestParamInfo<System> &system) {
                             return system.param == System::Jack ? "Jack" : "Alsa";
                         });

} // namespace

namespace {

// How the JACK server ends under the editor: stopped by its user or killed, once the editor is
// on line, or killed right after the editor connected, while its start-up search still waits.
struct ServerEnd
{
    const char *name;
    bool kill;
    bool duringTheStartUpSearch;
};

class ServerBack : public SynthesizerOnTheSystem, public ::testing::WithParamInterface<ServerEnd>
{
protected:
    // The stand-in under the synthesizer's own client name: the start-up search opens its
    // ports again, as it does the synthesizer's.
    void SetUp() override
    {
        SynthesizerOnTheSystem::SetUp();
        peerName = MIDI_Port_Module::SynthesizerName;
    }
    int requestsSince(std::size_t from, const platform::ByteBuffer &request) const
    {
        const auto &received = peer->synth.received;
        return static_cast<int>(std::count(received.begin() + static_cast<std::ptrdiff_t>(from),
                                           received.end(), request));
    }
    static std::size_t firstOf(const std::vector<platform::ByteBuffer> &received,
                               const platform::ByteBuffer &message)
    {
        return static_cast<std::size_t>(
            std::find(received.begin(), received.end(), message) - received.begin());
    }
};

// The server ends under the editor on line with the synthesizer's stand-in, whose client ends
// with it; meanwhile the editor shows OFF-LINE and says why, the user turns CUTOFF and tries to
// write. The server and the stand-in come back under the same names: the editor connects by
// itself, polls, sends the panel's edit before it asks for the edit buffer, and nothing was
// written meanwhile. The editor never closes a client of the ended server through JACK (a
// crash at once where the process opened a client since).
TEST_P(ServerBack, TheEditorShowsItOffLineKeepsTheEditAndConnectsAgainWhenItAnswers)
{
    const ServerEnd end = GetParam();
    ASSERT_TRUE(server.start()) << server.error();
    ASSERT_NO_FATAL_FAILURE(startWithTheSoundOnThePeer());
    if (!end.duringTheStartUpSearch) {
        ASSERT_TRUE(
            waitUntil([&] { return Declaration_Module::EVL_EDIT->Data == sound.Data; }, Patience));
        ASSERT_TRUE(waitUntil([] { return onLineText() == "ON-LINE"; }, Patience));
    }

    server.end(end.kill);
    // Within the watch's second (and the start-up search's), with room for a busy machine.
    const auto status = [] { return TopFrame::current()->MidiStatus()->toolTip().toStdString(); };
    ASSERT_TRUE(waitUntil([&] { return status().find("JACK") != std::string::npos; }, 5000))
        << "the MIDI status names the MIDI system; it says: " << status();
    EXPECT_EQ(status(), "JACK has stopped: the editor connects again when it answers");
    EXPECT_EQ(onLineText(), "OFF-LINE");
    EXPECT_FALSE(MIDI_Port_Module::isOutputOpen());
    const std::string said = MIDI_Port_Module::problemText();

    // The user edits once the start-up picture has gone.
    if (EditX::existing()->IntroPanel().isVisible()) {
        ASSERT_NO_FATAL_FAILURE(endSplash());
    }
    // Down: the program the start-up shows may hold the knob at its top.
    for (int notch = 0; notch < 3; ++notch)
        turnCutoff(true);
    const platform::ByteBuffer panel = Declaration_Module::EVL_EDIT->Data;
    const int value = static_cast<int>(par(Cutoff).xValue);
    EXPECT_EQ(onLineText(), "OFF-LINE");
    EXPECT_EQ(EditX::existing()->EditUndo()->text().toStdString(), "Undo CUTOFF");

    // A write while the server is away stores nothing and says so.
    ASSERT_NO_FATAL_FAILURE(openWriteDialogOn2_40());
    const platform::ByteBuffer storedBefore = Declaration_Module::X_PROG(2, 40).Data;
    writesnd &dialog = *writesnd::existing();
    Pointer::clickOn(*dialog.oks());
    EXPECT_EQ(Declaration_Module::X_PROG(2, 40).Data, storedBefore) << "nothing is stored";
    ASSERT_FALSE(told.empty()) << "the user is told that the write did not go out";
    EXPECT_NE(told.front().find("Nothing was written"), std::string::npos) << told.front();
    if (writesnd::existing() && writesnd::existing()->isVisible())
        writesnd::existing()->hide();
    EXPECT_EQ(MIDI_Port_Module::problemText(), said);

    // The server comes back, and the stand-in's client with it, under the same names.
    peer.reset();
    ASSERT_TRUE(server.start()) << server.error();
    ASSERT_TRUE(openPeer()) << peer->error();
    const platform::ByteBuffer slotBefore = peer->synth.banks[2][40];
    // Either the panel's program reaches the synthesizer, or its old one the panel.
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto &nrpns = peer->synth.nrpns;
            return peer->synth.editBuffer == panel || Declaration_Module::EVL_EDIT->Data != panel ||
                   std::any_of(nrpns.begin(), nrpns.end(),
                               [&](const SimulatedSynth::Nrpn &n) { return n.value == value; });
        },
        Patience))
        << "the editor connected again; it says: " << MIDI_Port_Module::problemText();
    ASSERT_TRUE(waitUntil([&] { return requestsSince(0, EditBufferRequest) > 0; }, Patience));
    ASSERT_TRUE(waitUntil([] { return onLineText() == "ON-LINE"; }, Patience));
    const auto received = peer->synth.received;
    EXPECT_LT(firstOf(received, GlobalRequest), firstOf(received, EditBufferRequest))
        << "Poll first";
    // The edit goes to the edit buffer ahead of the request, so the answer brings it back.
    const auto editSent = std::find_if(received.begin(), received.end(), [](const auto &m) {
        return m.size() > 4 && m[0] == 0xF0 && m[3] == 0x03;
    });
    EXPECT_LT(static_cast<std::size_t>(editSent - received.begin()),
              firstOf(received, EditBufferRequest))
        << "the panel's edit reaches the edit buffer before the request";
    EXPECT_EQ(peer->synth.editBuffer, panel) << "the synthesizer holds the edit";
    EXPECT_EQ(Declaration_Module::EVL_EDIT->Data, panel) << "the panel keeps the edit";
    EXPECT_EQ(par(Cutoff).xValue, value);
    EXPECT_EQ(peer->synth.banks[2][40], slotBefore) << "nothing was written";
    EXPECT_EQ(Declaration_Module::X_PROG(2, 40).Data, storedBefore);
    EXPECT_TRUE(MIDI_Port_Module::problemText().empty()) << MIDI_Port_Module::problemText();
}

INSTANTIATE_TEST_SUITE_P(
    Ends, ServerBack,
    ::testing::Values(ServerEnd{"Stopped", false, false}, ServerEnd{"Killed", true, false},
                      ServerEnd{"KilledDuringTheStartUpSearch", true, true}),
    [](const ::testing::TestParamInfo<ServerEnd> &end) { return std::string(end.param.name); });

} // namespace

namespace {

// The JACK server ends while the editor opens its MIDI system: at start-up, or in the tries that
// follow an earlier end, again and again (as a server that a supervisor restarts and that fails
// again). The editor never crashes, says that JACK has stopped (not "no MIDI"), stays OFF-LINE,
// and connects by itself once a server stays; a quit after such an end closes nothing of the
// ended server.
struct OpeningEnd
{
    const char *name;
    int step;
    bool atStartUp;
    bool quitAfter;
};

class ServerEndsWhileTheEditorOpensIt : public SynthesizerOnTheSystem,
                                        public ::testing::WithParamInterface<OpeningEnd>
{
protected:
    void TearDown() override
    {
        ending.reset();
        SynthesizerOnTheSystem::TearDown();
    }

    // The server killed at that step of the editor's next opening of JACK.
    void endAtStep(int step)
    {
        ending.reset(); // its hook goes with it
        ending = std::make_unique<JackEndAtStep>(server, step);
        ASSERT_TRUE(ending->armed());
    }

    static std::string status()
    {
        return TopFrame::current()->MidiStatus()->toolTip().toStdString();
    }

    std::unique_ptr<JackEndAtStep> ending;
};

TEST_P(ServerEndsWhileTheEditorOpensIt, TheEditorSaysSoKeepsTryingAndConnectsOnceAServerStays)
{
    const OpeningEnd end = GetParam();
    const std::string stopped = "JACK has stopped: the editor connects again when it answers";
    sound.SetData(SimulatedSynth::makeProgram(2, 17));
    ASSERT_TRUE(server.start()) << server.error();
    ASSERT_TRUE(openPeer()) << peer->error();
    if (end.atStartUp) {
        ASSERT_NO_FATAL_FAILURE(endAtStep(end.step));
        returningUserOnJack(*peer);
        start();
        ASSERT_TRUE(ending->ended()) << "the editor's opening reached step " << end.step;
        EXPECT_TRUE(ending->heard());
    } else {
        ASSERT_TRUE(startOnTheSystem());
        ASSERT_TRUE(waitUntil([] { return onLineText() == "ON-LINE"; }, Patience));
        server.end(true);
        ASSERT_TRUE(waitUntil([&] { return status() == stopped; }, Patience)) << status();
        // Each try of the editor meets a server that ends at that step.
        for (int again = 0; again < 3; ++again) {
            SCOPED_TRACE("server start " + std::to_string(again + 1));
            ASSERT_TRUE(server.start()) << server.error();
            ASSERT_NO_FATAL_FAILURE(endAtStep(end.step));
            ASSERT_TRUE(waitUntil([&] { return ending->ended(); }, Patience))
                << "a try of the editor reached step " << end.step;
            EXPECT_TRUE(ending->heard());
        }
    }
    // What the user reads: the system is JACK, it has stopped, the synthesizer is off line.
    ASSERT_TRUE(waitUntil([&] { return status() == stopped; }, Patience)) << status();
    EXPECT_EQ(MIDI_Port_Module::statusText(), "JACK");
    EXPECT_EQ(onLineText(), "OFF-LINE");
    EXPECT_FALSE(MIDI_Port_Module::isOutputOpen());
    ending.reset();

    if (end.quitAfter) {
        answerYes = true;
        EditX::existing()->close();
        EXPECT_EQ(quits, 1);
        // The process's end: the backend goes with what it kept of the ended server.
        MIDI_Port_Module::setBackend(nullptr);
        return;
    }
    // A server stays, the stand-in with it: the editor connects by itself and polls.
    peer.reset();
    if (!server.isRunning()) {
        ASSERT_TRUE(server.start()) << server.error();
    }
    ASSERT_TRUE(openPeer()) << peer->error();
    ASSERT_TRUE(waitUntil([] { return onLineText() == "ON-LINE"; }, Patience))
        << "the editor connected once a server stayed; it says: " << status();
    EXPECT_TRUE(waitUntil(
        [&] {
            const auto &received = peer->synth.received;
            return std::find(received.begin(), received.end(), GlobalRequest) != received.end();
        },
        Patience))
        << "Poll reached the synthesizer";
    EXPECT_TRUE(waitUntil([&] { return status().empty(); }, Patience)) << status();
}

INSTANTIATE_TEST_SUITE_P(
    Opening, ServerEndsWhileTheEditorOpensIt,
    ::testing::Values(OpeningEnd{"AtStartUpWhileTheWatchsClientOpens", 0, true, false},
                      OpeningEnd{"AtStartUpInTheWatchsOwnOpening", 1, true, false},
                      OpeningEnd{"AtStartUpAfterTheWatch", 2, true, false},
                      OpeningEnd{"AtStartUpBetweenTheListers", 3, true, false},
                      OpeningEnd{"AtStartUpThenQuit", 4, true, true},
                      OpeningEnd{"AtStartUpInTheWatchsOwnOpeningThenQuit", 1, true, true},
                      OpeningEnd{"InTriesWhileTheWatchsClientOpens", 0, false, false},
                      OpeningEnd{"InTriesInTheWatchsOwnOpening", 1, false, false},
                      OpeningEnd{"InTriesBetweenTheListers", 3, false, false},
                      OpeningEnd{"InTriesWhileCounting", 5, false, false},
                      OpeningEnd{"InTriesThenQuit", 4, false, true}),
    [](const ::testing::TestParamInfo<OpeningEnd> &end) { return std::string(end.param.name); });

} // namespace

namespace {

// The keyboard the user chose, a client of its own on the JACK server, after the server ended
// under the editor: its client comes back only after the server and the synthesizer (as a bridge
// for a hardware keyboard starts after the server), or the server answered again before the
// editor's watch next looked (a quick restart, every client back at once). Either way the editor
// opens the keyboard's port again by itself, MIDI Setup's keyboard page shows it, and its notes
// reach the synthesizer.
struct KeyboardReturn
{
    const char *name;
    bool quickRestart;
};

class KeyboardBack : public SynthesizerOnTheSystem,
                     public ::testing::WithParamInterface<KeyboardReturn>
{
protected:
    void TearDown() override
    {
        MIDI_Port_Module::KillMIDI();
        keys.reset();
        SynthesizerOnTheSystem::TearDown();
    }

    void openKeys()
    {
        keys = std::make_unique<MidiTestPeer>("Orvane6 Test Keys");
        ASSERT_TRUE(keys->open()) << keys->error();
    }

    // A note played on the keyboard reaches the synthesizer through the editor.
    ::testing::AssertionResult notesReachTheSynthesizer(std::uint8_t note)
    {
        const platform::ByteBuffer on{0x90, note, 100};
        const auto arrived = [&] {
            const auto &received = peer->synth.received;
            return std::find(received.begin(), received.end(), on) != received.end();
        };
        if (repeatUntil([&] { keys->send(on); }, arrived, Patience))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "the note " << int(note) << " never reached the synthesizer; the editor says: "
               << MIDI_Port_Module::problemText();
    }

    std::unique_ptr<MidiTestPeer> keys;
};

TEST_P(KeyboardBack, TheEditorOpensTheKeyboardAgainAndItsNotesReachTheSynthesizer)
{
    ASSERT_TRUE(server.start()) << server.error();
    ASSERT_TRUE(openPeer()) << peer->error();
    ASSERT_NO_FATAL_FAILURE(openKeys());
    writeFullPreferences();
    MIDI_Port_Module::setBackend(nullptr);
    MIDI_Port_Module::setSysexPause(10);
    const std::string keyboard = keys->outputPortName();
    MIDI_Module::MIDI_KBD_STRING = keyboard;
    saveAsSynthesizerPorts(*peer);
    start();
    ASSERT_TRUE(waitUntil([] { return onLineText() == "ON-LINE"; }, Patience));
    ASSERT_TRUE(MIDI_Port_Module::isKeyboardOpen());
    ASSERT_TRUE(notesReachTheSynthesizer(60));

    if (GetParam().quickRestart) {
        // The watch waits while the server stops and starts again with every client.
        ManualClock clock;
        keys.reset();
        peer.reset();
        server.end(false);
        ASSERT_TRUE(server.start()) << server.error();
        ASSERT_TRUE(openPeer()) << peer->error();
        ASSERT_NO_FATAL_FAILURE(openKeys());
        clock.advance(1000);
        EXPECT_TRUE(MIDI_Port_Module::isOutputOpen());
    } else {
        keys.reset();
        peer.reset();
        server.end(true);
        ASSERT_TRUE(waitUntil([] { return !MIDI_Port_Module::problemText().empty(); }, Patience));
        ASSERT_TRUE(server.start()) << server.error();
        ASSERT_TRUE(openPeer()) << peer->error();
        ASSERT_TRUE(waitUntil([] { return onLineText() == "ON-LINE"; }, Patience));
        EXPECT_FALSE(MIDI_Port_Module::isKeyboardOpen());
        // MIDI Setup's keyboard page shows the keyboard chosen, not there.
        MIDI_Module::Show_MIDI_Setup();
        MIDI_IO *setup = MIDI_IO::existing();
        ASSERT_NE(setup, nullptr);
        Pointer::clickOn(*setup->MSButton2());
        const int row = setup->CB_KB()->selectedRow();
        ASSERT_GE(row, 0);
        EXPECT_EQ(setup->CB_KB()->shownName(row).toStdString(), keyboard + " (not there)");
        EXPECT_TRUE(setup->ChKbd()->mValue);
        // The bridge starts a while after the server.
        ASSERT_NO_FATAL_FAILURE(openKeys());
    }
    ASSERT_TRUE(waitUntil([] { return MIDI_Port_Module::isKeyboardOpen(); }, Patience))
        << MIDI_Port_Module::problemText();
    EXPECT_TRUE(notesReachTheSynthesizer(62));
    EXPECT_TRUE(waitUntil([] { return MIDI_Port_Module::problemText().empty(); }, Patience))
        << MIDI_Port_Module::problemText();
}

INSTANTIATE_TEST_SUITE_P(
    Returns, KeyboardBack,
    ::testing::Values(KeyboardReturn{"ItsClientAfterTheServer", false},
                      KeyboardReturn{"TheServerBeforeTheWatchLooks", true}),
    [](const ::testing::TestParamInfo<KeyboardReturn> &way) {
        return std::string(way.param.name);
    });

} // namespace

namespace {

// How often the reconnection tests below bring a stand-in back: each return runs the whole
// reconnection (the stand-in's clients gone and new, the watch finding it gone in some returns
// and back in all, the editor's kept clients opening the new ports, a Poll, its answer,
// ON-LINE), and twelve give every kind of return a test makes six times. Each of these tests
// runs alone on the machine, so the suite's run waits for every return: a long reliability run
// (tools/reliability) asks for more through ORVANE_TEST_RETURNS (a hundred, say).
int quickReturns()
{
    return roundsAskedFor("ORVANE_TEST_RETURNS", 12);
}

// How long the stand-in of a process of its own (see StandInProcess) may say nothing as its
// client opens or ends: past the longest of those seen on two cores shared with other test
// processes (over half a minute), half its patience for a turn on JACK's files.
constexpr int StandInClientPatience = 60000;

// A connection counts as made only once it stands both ways: the stand-in, which answers at once,
// ends its client and comes back under the same names again and again while every core is busy
// (a busy server takes a new connection into its graph late). Each time, the watch's next look
// connects the editor again; its Poll reaches the stand-in, the answer reaches the editor, the
// edit-buffer request that follows is answered too, and the editor shows ON-LINE, all before
// the watch looks again.
class Reconnects : public SynthesizerOnTheSystem
{
protected:
    // Short periods, each carrying a whole dump: on busy cores the server then takes a new
    // connection into its graph many periods late as often as a long period's server does
    // one period late.
    JackServer shortPeriods{192000, 512};
    // Short periods too, on a server whose cycles end on time whether every client has run
    // them or not, as one started without options has them.
    JackServer cycling{48000, 512, false, JackServer::Cycles::Asynchronous};

    int received(const platform::ByteBuffer &message) const
    {
        const auto &messages = peer->synth.received;
        return static_cast<int>(std::count(messages.begin(), messages.end(), message));
    }

    // Past the watch's quick Polls and four of its later ones, for a machine so busy that the
    // clients miss their cycles and lose the answers for seconds; a stranded editor never comes
    // ON-LINE at all.
    static constexpr int OnLineOnBusyCores = 35000;

    // Quick returns of a stand-in in a process of its own (see below).
    struct ReturnsOf
    {
        int returns = quickReturns();
        // A client of the editor's process beside that takes the server's reports late.
        bool lateClientBeside = false;
        // Every core busy meanwhile.
        bool busyCores = true;
        int onLineWithin = OnLineOnBusyCores;
        // The returns (counted from 1) in which the stand-in keeps its answers (none leaves its
        // output), and those in which the editor takes no SysEx message it receives.
        std::set<int> answersKept;
        std::set<int> answersDropped;
        // The returns in which the stand-in's process stops (SIGSTOP) before its client opens,
        // as one held in the JACK library for good, and how long the test waits for its word
        // there: a stopped process says nothing however long it is given, so this only sets how
        // long that return takes. Every other step waits StandInClientPatience, which a loaded
        // machine needs (an opening or an end of the stand-in's client has taken over a quarter
        // of a minute on two busy cores).
        std::set<int> standInStops;
        int stoppedPatience = StandInClientPatience;
    };
    // How each return went, counted from 1.
    struct Return
    {
        bool onLine = false;
        // Answers to the Polls that a listener on the stand-in's output heard after the return.
        long answersLeft = 0;
        // The editor took an answer to a Poll after the return.
        bool answerTaken = false;
        // The stand-in's process said nothing in this return and was started afresh.
        bool startedAfresh = false;
    };
    // A return left OFF-LINE counts against the editor (a failure, each said) only where the
    // answers left the stand-in: a listener of the test's own on its output heard one, or the
    // editor took one. One whose answers never left it (its output client did not run its
    // cycles, as a host loaded far past its cores has it) is the machine's: it is counted and
    // said, no failure. Returns whose rounds ended early are missing from returns.
    struct ReturnsSeen
    {
        std::vector<Return> returns;
        int strandedByTheEditor = 0;
        int answersNeverLeft = 0;
        // The stand-in's processes killed, having said nothing, and started afresh.
        int standInStartedAfresh = 0;
    };
    void returnsOfAStandInOfAnotherProcess(const ReturnsOf &how, ReturnsSeen &seen);
};

TEST_F(Reconnects, OnBusyCoresEveryReconnectPollsTakesTheAnswersAndShowsOnLine)
{
    // Generous, since the cores are busy; a message lost never arrives.
    constexpr int Arrival = 10000;
    ASSERT_TRUE(shortPeriods.start()) << shortPeriods.error();
    ASSERT_NO_FATAL_FAILURE(startWithTheSoundOnThePeer());
    ASSERT_TRUE(waitUntil([] { return onLineText() == "ON-LINE"; }, Patience));
    // The watch and the main window's timers run when the test says: nothing looks again
    // before the answers are in.
    ManualClock clock;
    // One thread to a core: more would fill the server's log of late cycles faster than the
    // test reads it while a JACK call blocks the test's thread.
    const BusyCores load;
    for (int round = 1; round <= quickReturns(); ++round) {
        SCOPED_TRACE("reconnect " + std::to_string(round));
        ASSERT_NO_FATAL_FAILURE(offAndOn());
        // The watch looks once a second from the clock's start: each round takes two seconds,
        // and the look that finds the stand-in back comes at the end of its first.
        clock.advance(1000);
        ASSERT_TRUE(MIDI_Port_Module::isOutputOpen() && MIDI_Port_Module::isInputOpen())
            << MIDI_Port_Module::problemText();
        ASSERT_TRUE(waitUntil([&] { return received(GlobalRequest) == 1; }, Arrival))
            << "the Poll reached the stand-in";
        ASSERT_TRUE(waitUntil([] { return TransferLink::isOnLine(); }, Arrival))
            << "the editor took the stand-in's answer to the Poll";
        // The edit-buffer request that follows the new connection.
        clock.advance(100);
        ASSERT_TRUE(waitUntil([&] { return received(EditBufferRequest) == 1; }, Arrival))
            << "the edit-buffer request reached the stand-in";
        ASSERT_TRUE(waitUntil([] { return TransferLink::isOnLine(); }, Arrival))
            << "the editor took the stand-in's answer to the edit-buffer request";
        clock.advance(500);
        ASSERT_EQ(onLineText(), "ON-LINE") << MIDI_Port_Module::problemText();
        // The watch's next look finds both connections standing.
        clock.advance(400);
        EXPECT_EQ(received(GlobalRequest), 1)
            << "one Poll for one connection; the editor says: " << MIDI_Port_Module::problemText();
        EXPECT_EQ(onLineText(), "ON-LINE");
        EXPECT_EQ(Declaration_Module::EVL_EDIT->Data, sound.Data);
    }
}

} // namespace

namespace {

// A stand-in that answers as a device does, inside the cycle in which the request arrived: on
// its input client's own JACK thread, the answer written straight into its output.
class AnswersInItsCycle final : public MidiTestPeer
{
public:
    using Answers = std::vector<std::pair<platform::ByteBuffer, platform::ByteBuffer>>;

    // keepsAnswers: it takes each request as it does, and counts it answered, but what it
    // answers never leaves its output, as an output client that a loaded machine keeps from
    // running its cycles has it.
    AnswersInItsCycle(std::string clientName, Answers answers, bool keepsAnswers = false)
        : MidiTestPeer(std::move(clientName))
        , m_answers(std::move(answers))
        , m_keepsAnswers(keepsAnswers)
    {}
    // Nothing reaches onMessage once the members go.
    ~AnswersInItsCycle() override { closePorts(); }

    int received(const platform::ByteBuffer &message) const
    {
        const auto messages = MidiTestPeer::received();
        return static_cast<int>(std::count(messages.begin(), messages.end(), message));
    }

protected:
    void onMessage(const platform::ByteBuffer &message) override
    {
        record(message);
        for (const auto &[request, answer] : m_answers)
            if (message == request && !m_keepsAnswers)
                send(answer);
    }

private:
    const Answers m_answers;
    const bool m_keepsAnswers;
};

// The stand-in that answers within its cycle ends its client and comes back under the same names
// a fraction of a second later, again and again (quickReturns), while every core is busy; the
// watch looks at its own pace, once while the stand-in is away in every other round. Each time the editor
// connects again and shows ON-LINE: an editor whose ports are connected and whose synthesizer
// answers never stays OFF-LINE.
TEST_F(Reconnects, OnBusyCoresAStandInAnsweringInItsCycleIsOnLineAfterEveryQuickReturn)
{
    const int Returns = quickReturns();
    constexpr int OnLineWithin = OnLineOnBusyCores;
    ASSERT_TRUE(shortPeriods.start()) << shortPeriods.error();
    sound.SetData(SimulatedSynth::makeProgram(2, 17));
    const AnswersInItsCycle::Answers answers{
        {GlobalRequest, SimulatedSynth::globalDump()},
        {EditBufferRequest, SysexMessage::editBufferDump(sound.Data)}};
    auto standIn = std::make_unique<AnswersInItsCycle>(peerName, answers);
    ASSERT_TRUE(standIn->open()) << standIn->error();
    returningUserOnJack(*standIn);
    start();
    ASSERT_TRUE(MIDI_Port_Module::isOutputOpen() && MIDI_Port_Module::isInputOpen());
    ASSERT_TRUE(waitUntil([] { return onLineText() == "ON-LINE"; }, Patience));
    if (EditX::existing()->IntroPanel().isVisible()) {
        ASSERT_NO_FATAL_FAILURE(endSplash());
    }

    // The watch and the main window's timers follow the wall clock from the test's hand, so
    // that a return is looked at when it is back rather than up to a second later.
    ManualClock clock;
    QElapsedTimer wall;
    wall.start();
    qint64 followed = 0;
    const auto follow = [&] {
        const qint64 now = wall.elapsed();
        if (now > followed) {
            clock.advance(static_cast<int>(now - followed));
            followed = now;
        }
    };
    const auto passFor = [&](int milliseconds) {
        const qint64 until = wall.elapsed() + milliseconds;
        while (wall.elapsed() < until) {
            follow();
            QThread::msleep(2);
        }
        follow();
    };
    const auto followUntil = [&](const std::function<bool()> &condition, int milliseconds) {
        return waitUntil(
            [&] {
                follow();
                return condition();
            },
            milliseconds);
    };
    const auto jump = [&](int milliseconds) {
        clock.advance(milliseconds);
        followed = wall.elapsed();
    };

    std::mt19937 random(5);
    std::uniform_int_distribution<int> away(200, 400);
    const BusyCores load;
    int stranded = 0;
    for (int round = 1; round <= Returns; ++round) {
        SCOPED_TRACE("return " + std::to_string(round));
        standIn.reset();
        if (round % 2 == 0)
            jump(1000); // the watch finds it gone
        passFor(away(random));
        standIn = std::make_unique<AnswersInItsCycle>(peerName, answers);
        ASSERT_TRUE(standIn->open()) << standIn->error();
        // The watch's next look finds it back.
        jump(1000);
        ASSERT_TRUE(MIDI_Port_Module::isOutputOpen() && MIDI_Port_Module::isInputOpen())
            << MIDI_Port_Module::problemText();
        if (!followUntil([] { return onLineText() == "ON-LINE"; }, OnLineWithin)) {
            ++stranded;
            ADD_FAILURE() << "OFF-LINE " << OnLineWithin << " ms after the return, though the "
                          << "stand-in had " << standIn->received(GlobalRequest)
                          << " Polls and answered each; the editor says: "
                          << MIDI_Port_Module::problemText();
        }
    }
    EXPECT_EQ(stranded, 0) << "of " << Returns << " returns";
}

} // namespace

namespace {

// Set in the environment of the stand-in's own process (see StandInProcess): the client name it
// opens under.
constexpr const char *StandInVariable = "ORVANE6_TEST_STAND_IN";
// What the stand-in's process says on its output starts with this; the test framework's own
// lines do not.
constexpr const char *StandInSays = "stand-in: ";

// The program the stand-in's edit buffer holds, alike in both processes.
platform::ByteBuffer standInSound()
{
    return SimulatedSynth::makeProgram(2, 17);
}

// A request to the synthesizer: the Poll (GlobalRequest) or the edit buffer's.
platform::ByteBuffer request(std::uint8_t type)
{
    return {SysexMessage::Header[0], SysexMessage::Header[1], SysexMessage::Header[2], type,
            SysexMessage::End};
}

AnswersInItsCycle::Answers standInAnswers()
{
    return {
        {request(SysexMessage::GlobalRequest), SimulatedSynth::globalDump()},
        {request(SysexMessage::EditBufferRequest), SysexMessage::editBufferDump(standInSound())}};
}

// A synthesizer's stand-in in a process of its own, as a device's bridge or another program
// is: this test binary started again on the hidden test below. Once ready, it opens its client
// when told and answers in its own cycle, ends it when told and opens it again (the process,
// which keeps a client of its own meanwhile, takes no turn on JACK's files for that); the
// process ends when its input closes. It never outlives the test: a process left is killed and
// reaped when the object goes, and the death of the test's process kills it.
class StandInProcess
{
public:
    explicit StandInProcess(const std::string &clientName)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(StandInVariable, QString::fromStdString(clientName));
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        m_process.start(
            QCoreApplication::applicationFilePath(),
            {"--gtest_filter=StandInOfAnotherProcess.*", "--gtest_also_run_disabled_tests"});
    }
    ~StandInProcess()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        m_process.waitForFinished(10000);
    }
    StandInProcess(const StandInProcess &) = delete;
    StandInProcess &operator=(const StandInProcess &) = delete;

    // Waits until the process is ready to open at once; false, with what it said, where it
    // cannot. Its start-up takes a turn on JACK's files, which may be long in coming while
    // other test processes start and stop their servers.
    bool ready(std::string &failure)
    {
        const std::string said = nextLine(TurnPatience);
        if (said == "ready")
            return true;
        failure = said.empty() ? "the stand-in's process said nothing" : said;
        return false;
    }
    // Opens its ports; false, with what it said, where they did not open. On two cores shared
    // with other test processes, an opening has taken longer than half a minute. Where it keeps
    // its answers, none leaves its output (see AnswersInItsCycle).
    // patience: how long it may say nothing (the opening, see StandInClientPatience).
    bool open(std::string &failure, bool keepsAnswers = false, int patience = TurnPatience)
    {
        m_process.write(keepsAnswers ? "open keeping its answers\n" : "open\n");
        const std::string said = nextLine(patience);
        m_saidNothing = said.empty();
        if (said.rfind("open\t", 0) == 0) {
            const auto tab = said.find('\t', 5);
            inputPortName = said.substr(5, tab - 5);
            outputPortName = tab == std::string::npos ? std::string() : said.substr(tab + 1);
            return true;
        }
        failure = said.empty() ? "the stand-in's process said nothing" : said;
        return false;
    }
    // The Polls and edit-buffer requests it received (and answered), as it says.
    std::string counts()
    {
        m_process.write("count\n");
        return nextLine(Patience);
    }
    // Its client ends; true once it has. The process stays, to open it again. Its ports close
    // only once the server has taken the changes before (see JackGraphQuiet), which a loaded
    // machine under the sanitizers holds up for long.
    bool close(int patience = TurnPatience)
    {
        m_process.write("close\n");
        const std::string said = nextLine(patience);
        m_saidNothing = said.empty();
        return said == "closed";
    }
    // The process stops (SIGSTOP) as one held for good in a call: it says nothing more.
    void stop()
    {
        if (m_process.processId() > 0)
            ::kill(static_cast<pid_t>(m_process.processId()), SIGSTOP);
    }
    // It said nothing at all to the last open or close, within the patience given.
    bool saidNothing() const { return m_saidNothing; }
    // Where it waits, for the word on a process that said nothing: the calls into the JACK
    // library (or else the innermost calls) on its main thread's stack where a debugger is at
    // hand and may look, else the kernel's word for each of its threads.
    std::string whereItWaits() const
    {
        const qint64 id = m_process.processId();
        if (id <= 0)
            return "its process has ended";
        std::vector<std::string> calls;
        const QString debugger = QStandardPaths::findExecutable("gdb");
        if (!debugger.isEmpty()) {
            QProcess gdb;
            gdb.setProcessChannelMode(QProcess::MergedChannels);
            gdb.start(debugger, {"-nx", "-batch", "-p", QString::number(id), "-ex", "bt 30"});
            if (gdb.waitForFinished(30000)) {
                static const std::regex frame(R"(^#\d+\s+(?:0x[0-9a-f]+ in )?([^ (]+))");
                std::vector<std::string> innermost;
                for (const QByteArray &line : gdb.readAll().split('\n')) {
                    std::smatch match;
                    const std::string text = line.toStdString();
                    if (!std::regex_search(text, match, frame))
                        continue;
                    const std::string call = match[1].str();
                    if (innermost.size() < 4 &&
                        std::find(innermost.begin(), innermost.end(), call) == innermost.end())
                        innermost.push_back(call);
                    if (QString::fromStdString(call).contains("jack", Qt::CaseInsensitive) &&
                        std::find(calls.begin(), calls.end(), call) == calls.end())
                        calls.push_back(call);
                }
                if (calls.empty())
                    calls = innermost;
            } else {
                gdb.kill();
                gdb.waitForFinished(5000);
            }
        }
        if (calls.empty()) {
            const QDir tasks(QStringLiteral("/proc/%1/task").arg(id));
            for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
                QFile wchan(tasks.filePath(task + "/wchan"));
                if (wchan.open(QIODevice::ReadOnly)) {
                    const std::string waits = "waits in " + wchan.readAll().toStdString();
                    if (std::find(calls.begin(), calls.end(), waits) == calls.end())
                        calls.push_back(waits);
                }
            }
        }
        std::string where;
        for (const std::string &call : calls)
            where += (where.empty() ? "" : ", ") + call;
        return where.empty() ? "nothing known" : where;
    }
    // Its client ends, its input closed; true once it has. The process ends after its turn on
    // JACK's files (see ended).
    bool leave()
    {
        m_process.closeWriteChannel();
        return nextLine(Patience) == "closed";
    }
    bool hasEnded() const { return m_process.state() == QProcess::NotRunning; }
    // Waits for the process's end; true once it has ended.
    bool ended()
    {
        return waitUntil([&] { return hasEnded(); }, TurnPatience);
    }

    std::string inputPortName;
    std::string outputPortName;

private:
    static constexpr int Patience = 20000;
    static constexpr int TurnPatience = 120000;


    std::string nextLine(int timeoutMilliseconds)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMilliseconds) {
            if (!waitUntil([&] { return m_process.canReadLine(); },
                           static_cast<int>(timeoutMilliseconds - clock.elapsed())))
                break;
            const std::string line = m_process.readLine().trimmed().toStdString();
            if (line.rfind(StandInSays, 0) == 0)
                return line.substr(std::strlen(StandInSays));
        }
        return {};
    }

    QProcess m_process;
    bool m_saidNothing = false;
};

// The stand-in's own process, started by StandInProcess; skipped where the test binary runs
// its tests.
TEST(StandInOfAnotherProcess, DISABLED_AnswersInItsCycleUntilItsInputCloses)
{
    const QByteArray clientName = qgetenv(StandInVariable);
    if (clientName.isEmpty())
        GTEST_SKIP() << "the stand-in of a test over JACK: only that test starts it";
    const auto say = [](const std::string &text) {
        std::printf("%s%s\n", StandInSays, text.c_str());
        std::fflush(stdout);
    };
    // A client kept open while the process lives: the stand-in's own opening, told when, then
    // needs no turn on JACK's files (nor on client names: its name is the test process's own),
    // so that its time away is as long as the test makes it.
    std::unique_ptr<JackGraphQuiet> keeper;
    {
        const JackFilesTurn turn;
        const BoundedJackCall bounded("the opening of the stand-in's keeping JACK client");
        keeper = JackGraphQuiet::open(clientName.toStdString() + " Keeper");
    }
    say(keeper ? "ready" : "failed: the JACK server did not answer");
    std::unique_ptr<AnswersInItsCycle> standIn;
    bool keepsAnswers = false;
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.rfind("open", 0) == 0 && !standIn) {
            keepsAnswers = line == "open keeping its answers";
            standIn = std::make_unique<AnswersInItsCycle>(clientName.toStdString(),
                                                          standInAnswers(), keepsAnswers);
            if (keeper && standIn->openOutsideTheTurns())
                say("open\t" + standIn->inputPortName() + "\t" + standIn->outputPortName());
            else
                say("failed: " + standIn->error());
        } else if (line == "close" && standIn) {
            standIn.reset();
            say("closed");
        } else if (line == "count") {
            say(standIn ? std::to_string(standIn->received(request(SysexMessage::GlobalRequest))) +
                              " Polls and " +
                              std::to_string(
                                  standIn->received(request(SysexMessage::EditBufferRequest))) +
                              (keepsAnswers ? " edit-buffer requests, each answered and the "
                                              "answer kept"
                                            : " edit-buffer requests, each answered")
                        : "not open");
        }
    }
    standIn.reset();
    say("closed");
    const JackFilesTurn turn;
    const BoundedJackCall bounded("the closing of the stand-in's keeping JACK client");
    keeper.reset();
}

// The stand-in, in a process of its own and answering in its own cycle, ends its clients and
// comes back under the same names a fraction of a second later, again and again (quickReturns),
// while every core is busy, on a server that runs its cycles on time whether its clients have run or not
// (as a server started without options does); the watch looks at its own pace. Each time the
// editor connects again and shows ON-LINE: an editor whose ports are connected and whose
// synthesizer answers never stays OFF-LINE.
void Reconnects::returnsOfAStandInOfAnotherProcess(const ReturnsOf &how, ReturnsSeen &seen)
{
    ASSERT_TRUE(cycling.start()) << cycling.error();
    // A name of this process's own: no other test's client meets it (see StandInProcess).
    const std::string standInName = "Orvane6 Stand-in " + std::to_string(::getpid());
    auto standIn = std::make_unique<StandInProcess>(standInName);
    std::string failure;
    ASSERT_TRUE(standIn->ready(failure)) << failure;
    // The stand-in's own process may wait for good in the JACK library as its client opens or
    // ends: a server on a loaded machine now and then loses a client's request ("Unknown
    // request", "CheckSize error" in its log) and never answers it. That is the test's own
    // support, not the editor: a process that has said nothing within its patience is killed,
    // its clients ending with it, and a fresh one takes its place under the same names. The
    // editor sees one more return, which has to end ON-LINE as every other; each fresh start is
    // counted and said, and a fresh process that says nothing either fails the test.
    const JackMidiListener *lister = nullptr;
    std::string freshStarts;
    const auto startAfresh = [&](const std::string &step, int patience) {
        ++seen.standInStartedAfresh;
        freshStarts += "\n  " + step + ": it said nothing within " + std::to_string(patience) +
                       " ms, waiting in " + standIn->whereItWaits();
        const std::string input = standIn->inputPortName;
        const std::string output = standIn->outputPortName;
        standIn.reset();
        // The fresh clients take the names only once the ended ones have gone.
        if (lister &&
            !waitUntil([&] { return !lister->lists(input) && !lister->lists(output); }, Patience)) {
            failure = "the ports of the stand-in's process that was killed stayed listed";
            return false;
        }
        standIn = std::make_unique<StandInProcess>(standInName);
        if (!standIn->ready(failure))
            return false;
        standIn->inputPortName = input;
        standIn->outputPortName = output;
        return true;
    };
    // patience: how long the process open now may say nothing; a fresh one is given
    // StandInClientPatience.
    const auto openStandIn = [&](const std::string &step, bool keepsAnswers, int patience) {
        const std::string input = standIn->inputPortName;
        const std::string output = standIn->outputPortName;
        if (!standIn->open(failure, keepsAnswers, patience)) {
            if (!standIn->saidNothing() ||
                !startAfresh(step + ", its client's opening", patience))
                return false;
            if (!standIn->open(failure, keepsAnswers, StandInClientPatience)) {
                if (standIn->saidNothing())
                    failure += " (started afresh too), waiting in " + standIn->whereItWaits();
                return false;
            }
        }
        if (!input.empty() &&
            (standIn->inputPortName != input || standIn->outputPortName != output)) {
            failure = "the stand-in came back as " + standIn->inputPortName + " and " +
                      standIn->outputPortName + ", not as " + input + " and " + output;
            return false;
        }
        return true;
    };
    ASSERT_TRUE(openStandIn("its first opening", false, StandInClientPatience)) << failure;
    writeFullPreferences();
    MIDI_Port_Module::setBackend(nullptr);
    MIDI_Port_Module::setSysexPause(10);
    MIDI_Module::MIDI_OUT_STRING = standIn->inputPortName;
    MIDI_Module::MIDI_IN_STRING = standIn->outputPortName;
    MidiSettingsFile::ReadWriteMIDI("W");
    MIDI_Module::Reset_State();

    // A Poll that left since the stand-in last returned, and an answer to it that came in; and
    // for the word on a start that never comes ON-LINE, each Poll and edit-buffer request sent
    // and each answer to them taken since the start, with when.
    bool polled = false;
    bool answered = false;
    std::string exchanges;
    QElapsedTimer sinceStart;
    sinceStart.start();
    const auto isDump = [](const platform::ByteBuffer &bytes, std::uint8_t type) {
        return bytes.size() > SysexMessage::Header.size() && SysexMessage::hasHeader(bytes) &&
               bytes[SysexMessage::Header.size()] == type;
    };
    midiHooks().traffic.set([&](bool outgoing, const platform::ByteBuffer &bytes) {
        const char *what = nullptr;
        if (outgoing && bytes == GlobalRequest)
            what = "Poll sent";
        else if (outgoing && bytes == EditBufferRequest)
            what = "edit-buffer request sent";
        else if (!outgoing && isDump(bytes, SysexMessage::GlobalDump))
            what = "Poll answered";
        else if (!outgoing && isDump(bytes, SysexMessage::EditBufferDump))
            what = "edit buffer answered";
        if (!what)
            return;
        if (outgoing && bytes == GlobalRequest)
            polled = true;
        if (!outgoing && isDump(bytes, SysexMessage::GlobalDump))
            answered = true;
        if (exchanges.size() < 2000)
            exchanges += "\n  " + std::to_string(sinceStart.elapsed()) + " ms: " + what +
                         (TransferLink::isOnLine() ? ", ON-LINE" : ", OFF-LINE");
    });
    start();
    ASSERT_TRUE(MIDI_Port_Module::isOutputOpen() && MIDI_Port_Module::isInputOpen());
    // The first start polls as a return does: on busy cores its answers may be lost as theirs.
    ASSERT_TRUE(waitUntil([] { return onLineText() == "ON-LINE"; }, OnLineOnBusyCores))
        << "OFF-LINE " << OnLineOnBusyCores << " ms after the start; the stand-in had "
        << standIn->counts() << "; the editor says: " << MIDI_Port_Module::problemText()
        << "; since the start:" << exchanges;
    if (EditX::existing()->IntroPanel().isVisible()) {
        ASSERT_NO_FATAL_FAILURE(endSplash());
    }
    std::unique_ptr<JackLateListener> lateClient;
    if (how.lateClientBeside) {
        lateClient = std::make_unique<JackLateListener>(RtMidiBackend::clientName() + " Late");
        ASSERT_TRUE(lateClient->client());
    }
    // What leaves the stand-in's output, heard beside the editor.
    platform::ByteBuffer globalDump(SysexMessage::Header.begin(), SysexMessage::Header.end());
    globalDump.push_back(SysexMessage::GlobalDump);
    JackMidiListener listener(RtMidiBackend::clientName() + " Listener", globalDump);
    ASSERT_TRUE(listener.isOpen());
    lister = &listener;

    const auto takenBefore = midiHooks().exclusiveReceived;

    std::mt19937 random(5);
    std::uniform_int_distribution<int> away(200, 400);
    std::optional<BusyCores> load;
    if (how.busyCores)
        load.emplace();
    std::vector<qint64> toOnLine;
    std::vector<qint64> awayTimes;
    std::string neverLeft;
    QElapsedTimer wall;
    wall.start();
    // Its opening, timed at the last return, is counted in its time away.
    qint64 opening = 0;
    for (int round = 1; round <= how.returns; ++round) {
        SCOPED_TRACE("return " + std::to_string(round));
        const std::string step = "return " + std::to_string(round);
        const int freshBefore = seen.standInStartedAfresh;
        if (!standIn->close(StandInClientPatience)) {
            ASSERT_TRUE(standIn->saidNothing()) << "the stand-in's client ended";
            ASSERT_TRUE(startAfresh(step + ", its client's end", StandInClientPatience))
                << failure;
        }
        const qint64 left = wall.elapsed();
        const qint64 awayFor = away(random);
        waitUntil([&] { return wall.elapsed() - left >= awayFor - opening; }, awayFor + 1000);
        polled = answered = false;
        if (how.answersDropped.count(round))
            midiHooks().exclusiveReceived.set([](const platform::ByteBuffer &) {});
        else
            midiHooks().exclusiveReceived = takenBefore;
        // The stand-in's client has ended: nothing of it arrives any more.
        const long heardBefore = listener.heard();
        const qint64 opened = wall.elapsed();
        const bool stops = how.standInStops.count(round) > 0;
        if (stops)
            standIn->stop();
        ASSERT_TRUE(openStandIn(step, how.answersKept.count(round) > 0,
                                stops ? how.stoppedPatience : StandInClientPatience))
            << failure;
        const qint64 back = wall.elapsed();
        opening = back - opened;
        awayTimes.push_back(back - left);
        // Before the watch looks (once a second): the answers to its first Poll are heard too.
        ASSERT_TRUE(listener.listenTo(standIn->outputPortName))
            << "the listener could not be connected to " << standIn->outputPortName;
        Return &now = seen.returns.emplace_back();
        now.startedAfresh = seen.standInStartedAfresh > freshBefore;
        now.onLine =
            waitUntil([&] { return polled && onLineText() == "ON-LINE"; }, how.onLineWithin);
        now.answersLeft = listener.heard() - heardBefore;
        now.answerTaken = answered;
        if (now.onLine) {
            toOnLine.push_back(wall.elapsed() - back);
            continue;
        }
        const std::string what = std::string(polled ? "polled" : "did not poll") + " and " +
                                 (answered ? "took" : "did not take") +
                                 " an answer; a listener on the stand-in's output heard " +
                                 std::to_string(now.answersLeft) +
                                 " answers to Polls; the stand-in had " + standIn->counts() +
                                 "; the editor says: " + MIDI_Port_Module::problemText();
        if (now.answersLeft > 0 || now.answerTaken) {
            ++seen.strandedByTheEditor;
            ADD_FAILURE() << "OFF-LINE " << how.onLineWithin
                          << " ms after the return, though the answers left the stand-in; the "
                             "editor "
                          << what;
            continue;
        }
        ++seen.answersNeverLeft;
        neverLeft += "\n  return " + std::to_string(round) + ": the editor " + what;
    }
    midiHooks().exclusiveReceived = takenBefore;
    lister = nullptr;
    if (seen.standInStartedAfresh > 0)
        std::printf("Stand-in processes killed, having said nothing, and started afresh: %d%s\n",
                    seen.standInStartedAfresh, freshStarts.c_str());
    ASSERT_TRUE(standIn->leave());
    EXPECT_TRUE(standIn->ended()) << "the stand-in's process ended";
    std::sort(toOnLine.begin(), toOnLine.end());
    std::sort(awayTimes.begin(), awayTimes.end());
    if (!awayTimes.empty())
        std::printf("Away from its client's end to its return: shortest %lld ms, median %lld ms, "
                    "longest %lld ms\n",
                    static_cast<long long>(awayTimes.front()),
                    static_cast<long long>(awayTimes[awayTimes.size() / 2]),
                    static_cast<long long>(awayTimes.back()));
    // The server names each client that had not run a cycle by its end.
    const std::string &log = cycling.log();
    std::map<std::string, int> notFinished;
    const std::string client = "client = ";
    const std::string late = " was not finished";
    for (auto at = log.find(late); at != std::string::npos; at = log.find(late, at + 1)) {
        const auto name = log.rfind(client, at);
        if (name != std::string::npos)
            ++notFinished[log.substr(name + client.size(), at - name - client.size())];
    }
    std::string lateClients;
    for (const auto &[name, cycles] : notFinished)
        lateClients += "\n  " + name + ": " + std::to_string(cycles);
    std::printf(
        "%d of %d returns stranded by the editor, %d OFF-LINE with none of the stand-in's "
        "answers heard leaving its output (not the editor's doing)%s\nfrom a return to ON-LINE: "
        "median %lld ms, 90%% within %lld ms, longest %lld ms; the server logged cycles not "
        "finished by these clients:%s\n",
        seen.strandedByTheEditor, how.returns, seen.answersNeverLeft, neverLeft.c_str(),
        toOnLine.empty() ? -1LL : static_cast<long long>(toOnLine[toOnLine.size() / 2]),
        toOnLine.empty() ? -1LL : static_cast<long long>(toOnLine[toOnLine.size() * 9 / 10]),
        toOnLine.empty() ? -1LL : static_cast<long long>(toOnLine.back()), lateClients.c_str());
}

// The stand-in, in a process of its own and answering in its own cycle, ends its clients and
// comes back under the same names a fraction of a second later, again and again (quickReturns),
// while every core is busy, on a server that runs its cycles on time whether its clients have run or not
// (as a server started without options does); the watch looks at its own pace. Each time the
// editor connects again and shows ON-LINE: an editor whose ports are connected and whose
// synthesizer answers never stays OFF-LINE.
TEST_F(Reconnects, ToAStandInOfAnotherProcessOnACyclingServerItIsOnLineAfterEveryQuickReturn)
{
    ReturnsSeen seen;
    ASSERT_NO_FATAL_FAILURE(returnsOfAStandInOfAnotherProcess({}, seen));
    EXPECT_EQ(seen.strandedByTheEditor, 0) << "of " << seen.returns.size() << " returns";
}

// The same beside another client of the editor's process that a busy machine holds up as it
// takes the server's reports of the stand-in's leaving: the editor's ports, opened again at
// each return, still take what the stand-in sends.
TEST_F(Reconnects, ToAStandInOfAnotherProcessItIsOnLineAfterEveryQuickReturnBesideALateClient)
{
    ReturnsOf how;
    how.lateClientBeside = true;
    ReturnsSeen seen;
    ASSERT_NO_FATAL_FAILURE(returnsOfAStandInOfAnotherProcess(how, seen));
    EXPECT_EQ(seen.strandedByTheEditor, 0) << "of " << seen.returns.size() << " returns";
}

// The returns above tell an editor that stays OFF-LINE though the answers left the stand-in (a
// failure) from a stand-in whose answers never left its output (said, no failure): in the
// second return the stand-in keeps its answers, in the third the editor takes none of the
// answers it receives; the first and the last come ON-LINE. In the last the stand-in's process
// says nothing as its client would open (held in a call): it is killed and started afresh, and
// that return too ends ON-LINE.
TEST_F(Reconnects, AReturnLeftOffLineFailsOnlyWhereTheStandInsAnswersLeftIt)
{
    ReturnsOf how;
    how.returns = 4;
    how.busyCores = false;
    // Past the watch's first Polls where other tests keep the cores busy: the returns left
    // OFF-LINE take all of it.
    how.onLineWithin = 15000;
    how.answersKept = {2};
    how.answersDropped = {3};
    how.standInStops = {4};
    how.stoppedPatience = 15000;
    ReturnsSeen seen;
    EXPECT_NONFATAL_FAILURE(returnsOfAStandInOfAnotherProcess(how, seen),
                            "though the answers left the stand-in");
    ASSERT_EQ(seen.returns.size(), 4u);
    // The process stopped in the last return; one that a loaded server held up in another
    // return is started afresh too, and said.
    EXPECT_TRUE(seen.returns[3].startedAfresh);
    EXPECT_TRUE(seen.returns[0].onLine);
    EXPECT_FALSE(seen.returns[1].onLine);
    EXPECT_EQ(seen.returns[1].answersLeft, 0) << "answers kept by the stand-in were heard";
    EXPECT_FALSE(seen.returns[1].answerTaken);
    EXPECT_FALSE(seen.returns[2].onLine);
    EXPECT_GT(seen.returns[2].answersLeft, 0) << "no answer to the editor's Polls was heard";
    EXPECT_TRUE(seen.returns[3].onLine);
    EXPECT_EQ(seen.strandedByTheEditor, 1);
    EXPECT_EQ(seen.answersNeverLeft, 1);
}

} // namespace
