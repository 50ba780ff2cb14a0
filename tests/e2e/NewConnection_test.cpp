// A connection counts as made only once it carries, both ways: a MIDI system that takes a new
// connection into effect late (a busy JACK server does, periods after the port opened) loses
// what is sent over it before, and what the synthesizer answers. The editor sends the Poll, the
// edit-buffer request and anything the user does only once its new connections carry, and
// polls again while a connection it made stays unanswered, so a synthesizer that answers never
// leaves it OFF-LINE. Over the in-process MIDI system told to carry new connections late.

#include "EditorPanelRun.h"

#include "editor/OnLineClass.h"
#include "setup/ui/MIDI_IO.h"
#include "setup/ui/MidiListClass.h"
#include "support/ManualClock.h"
#include "support/Pointer.h"
#include "support/SimulatedSynthPorts.h"

#include <QLabel>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Long beside the few milliseconds from a port's opening to the Poll it sends.
constexpr auto Late = 1500ms;

class NewConnection : public EditorPanelRun
{
protected:
    // Whether the condition comes to pass while the clock moves on, 10 ms at a time.
    static bool passingIn(ManualClock &clock, const std::function<bool()> &condition)
    {
        return waitUntil(
            [&] {
                clock.advance(10);
                return condition();
            },
            Patience);
    }
    void SetUp() override
    {
        EditorPanelRun::SetUp();
        startPastSplash();
        synth = std::make_unique<SimulatedSynthInProcess>(*midi, synthName, synthName);
        // Coming back to the main window asks the synthesizer, which answers: ON-LINE.
        ASSERT_TRUE(Pointer::comeBackTo(*EditX::existing()));
        ASSERT_TRUE(waitUntil([] { return onLineText() == "ON-LINE"; }, Patience));
    }
    void TearDown() override
    {
        synth.reset();
        EditorPanelRun::TearDown();
    }

    // The synthesizer switched off and on: its ports go and come back under the same names, as
    // new ports that nothing of the editor is connected to.
    void offAndOn()
    {
        midi->setGonePortsTakeMessages(true);
        midi->removeSource(synthName);
        midi->removeDestination(synthName);
        offerSynthAgain();
    }

    int received(const Bytes &message) const
    {
        const auto &messages = synth->synth.received;
        return static_cast<int>(std::count(messages.begin(), messages.end(), message));
    }

    static std::string onLineText()
    {
        return TopFrame::current()->STAT_OnLine()->text().toStdString();
    }

    std::unique_ptr<SimulatedSynthInProcess> synth;
};

// The ways the editor makes a connection to the synthesizer by itself or at the user's word.
enum class Way { TheWatch, MidiSetup };

class NewConnectionBy : public NewConnection, public ::testing::WithParamInterface<Way>
{
protected:
    // The synthesizer's ports opened again, by the watch's look or by choosing them in MIDI
    // Setup (the output last, as a user who picks the input first).
    void connectAgain(ManualClock &clock)
    {
        if (GetParam() == Way::TheWatch) {
            clock.advance(1000);
            return;
        }
        MIDI_Module::Show_MIDI_Setup();
        MIDI_IO *setup = MIDI_IO::existing();
        ASSERT_NE(setup, nullptr);
        choose(*setup->cb_IN());
        choose(*setup->CB_OUT());
        Pointer::clickOn(*setup->Welcl());
    }
    void choose(MidiListClass &list)
    {
        int row = -1;
        for (int r = 0; r < list.rowCount(); ++r)
            if (list.PortName[static_cast<std::size_t>(r)] == synthName)
                row = r;
        ASSERT_GE(row, 0) << synthName << " is listed";
        Pointer::clickOn(*list.viewport(), list.visualRect(list.model()->index(row, 0)).center());
    }
};

// Connected again on a system that carries the new connections late: the Poll reaches the
// synthesizer, its answer reaches the editor, and a note from the keyboard passed through right
// away is not lost either.
TEST_P(NewConnectionBy, WhatLeavesRightAfterGoesOnceTheConnectionCarriesAndTheAnswerIsTaken)
{
    ManualClock clock;
    offAndOn();
    midi->setConnectionDelay(Late);
    synth->synth.received.clear();
    ASSERT_NO_FATAL_FAILURE(connectAgain(clock));
    ASSERT_TRUE(MIDI_Port_Module::isOutputOpen() && MIDI_Port_Module::isInputOpen());
    const Bytes note{0x90, 60, 100};
    MIDI_Port_Module::MIDIActionTHRU(note);
    // MIDI Setup polls also as it opens and as the input is chosen, before the output is open.
    ASSERT_TRUE(waitUntil([&] { return received(GlobalRequest) >= 1; }, Patience))
        << "the Poll reached the synthesizer";
    ASSERT_TRUE(waitUntil([&] { return received(note) == 1; }, Patience))
        << "the note played right after the connection reached the synthesizer";
    ASSERT_TRUE(waitUntil([] { return TransferLink::isOnLine(); }, Patience))
        << "the editor took the synthesizer's answer";
    clock.advance(500);
    EXPECT_EQ(onLineText(), "ON-LINE");
}

INSTANTIATE_TEST_SUITE_P(Ways, NewConnectionBy, ::testing::Values(Way::TheWatch, Way::MidiSetup),
                         [](const ::testing::TestParamInfo<Way> &way) {
                             return way.param == Way::TheWatch ? "TheWatch" : "MidiSetup";
                         });

// A connection that carries later than its ports can tell: the Poll the watch sent on
// connecting is lost. The watch polls again at its next look, and the editor is ON-LINE.
TEST_F(NewConnection, AnUnansweredPollOnANewConnectionIsSentAgainAtTheWatchsNextLook)
{
    ManualClock clock;
    offAndOn();
    midi->setConnectionDelay(300ms, false);
    clock.advance(1000);
    ASSERT_TRUE(MIDI_Port_Module::isOutputOpen() && MIDI_Port_Module::isInputOpen());
    clock.advance(500);
    ASSERT_EQ(onLineText(), "OFF-LINE") << "the Poll was lost";
    EXPECT_EQ(received(GlobalRequest), 0);
    // Past the time the connection takes, the watch looks again.
    const auto carries = std::chrono::steady_clock::now() + 300ms;
    ASSERT_TRUE(waitUntil([&] { return std::chrono::steady_clock::now() >= carries; }, Patience));
    clock.advance(500);
    ASSERT_TRUE(waitUntil([&] { return received(GlobalRequest) == 1; }, Patience))
        << "the watch polled again";
    ASSERT_TRUE(waitUntil([] { return TransferLink::isOnLine(); }, Patience));
    clock.advance(500);
    EXPECT_EQ(onLineText(), "ON-LINE");
}

// An input that stands and tells that it carries, yet takes nothing (a JACK client that its
// server triggers but never gets to run): the synthesizer answers every Poll into it. The watch
// polls again, and once more with the input still silent it opens the input again before it
// polls; an input that stays deaf through all the quick polls (each opening deaf in turn, as on a
// machine too busy to run the new client's cycles) is opened again at a later Poll: the editor is
// ON-LINE.
TEST_F(NewConnection, AConnectedInputThatTakesNothingIsOpenedAgainAndTheAnswerIsTaken)
{
    ManualClock clock;
    const auto passing = [&](const std::function<bool()> &condition) {
        return passingIn(clock, condition);
    };
    for (const int deaf : {1, 3}) {
        SCOPED_TRACE(std::to_string(deaf) + " openings deaf");
        offAndOn();
        midi->setDeafInputs(deaf);
        synth->synth.received.clear();
        const int answered = synth->synth.repliesSent;
        clock.advance(1000);
        ASSERT_TRUE(MIDI_Port_Module::isOutputOpen() && MIDI_Port_Module::isInputOpen());
        ASSERT_TRUE(waitUntil([&] { return received(GlobalRequest) == 1; }, Patience));
        ASSERT_TRUE(waitUntil([&] { return synth->synth.repliesSent > answered; }, Patience));
        ManualClock::handleEvents();
        clock.advance(500);
        ASSERT_EQ(onLineText(), "OFF-LINE") << "the answer went into the input that takes nothing";
        // The watch's looks that follow, time passing for the pause between messages too.
        ASSERT_TRUE(passing([&] { return received(GlobalRequest) >= 2; }))
            << "the watch polled again";
        ASSERT_TRUE(passing([] { return TransferLink::isOnLine(); }))
            << "the editor took the answer after " << received(GlobalRequest)
            << " Polls; it says: " << MIDI_Port_Module::problemText();
        clock.advance(500);
        EXPECT_EQ(onLineText(), "ON-LINE");
        EXPECT_TRUE(MIDI_Port_Module::problemText().empty()) << MIDI_Port_Module::problemText();
    }
}

// An input that takes nothing is opened again through a new client; where that opening fails (a
// JACK client that a busy server did not let open), the input is closed and the user told, and
// the watch opens it at its next look. That connection is polled as a new one: the editor whose
// synthesizer answers is ON-LINE, with nothing left to say, whichever of the openings again
// failed (the first, at the watch's second look, or the last of its quick ones).
TEST_F(NewConnection, AnInputThatFailedToOpenAgainIsPolledOnceTheWatchOpensItAndTheAnswerIsTaken)
{
    ManualClock clock;
    const auto passing = [&](const std::function<bool()> &condition) {
        return passingIn(clock, condition);
    };
    for (const int failing : {1, 2}) {
        SCOPED_TRACE("opening again " + std::to_string(failing) + " fails");
        offAndOn();
        // The input the watch opens and each opened again before the failing one take nothing.
        midi->setDeafInputs(failing);
        synth->synth.received.clear();
        clock.advance(1000);
        ASSERT_TRUE(MIDI_Port_Module::isOutputOpen() && MIDI_Port_Module::isInputOpen());
        // Each opening again comes at the watch's look after a Poll: the failing one after
        // Poll failing + 1.
        ASSERT_TRUE(passing([&] { return received(GlobalRequest) >= failing + 1; }))
            << "the watch polled again";
        ASSERT_EQ(received(GlobalRequest), failing + 1);
        midi->refuseOpening(synthName);
        ASSERT_TRUE(passing([] { return !MIDI_Port_Module::isInputOpen(); }))
            << "the input was opened again, and that failed";
        EXPECT_NE(MIDI_Port_Module::problemText().find("MIDI input \"" + synthName + "\""),
                  std::string::npos)
            << "the user is told; the editor says: " << MIDI_Port_Module::problemText();
        midi->refuseOpening(synthName, false);
        ASSERT_TRUE(passing([] { return MIDI_Port_Module::isInputOpen(); }))
            << "the watch opened the input again";
        ASSERT_TRUE(passing([] { return TransferLink::isOnLine(); }))
            << "the editor took an answer after " << received(GlobalRequest)
            << " Polls; it says: " << MIDI_Port_Module::problemText();
        clock.advance(500);
        EXPECT_EQ(onLineText(), "ON-LINE");
        EXPECT_TRUE(MIDI_Port_Module::problemText().empty()) << MIDI_Port_Module::problemText();
    }
}

// A synthesizer that does not answer (switched off behind its interface, its input silent) is
// polled a few times at once after the connection, then ever more seldom, never less than once a
// minute: switched on, it is ON-LINE within that minute without the user's word. One whose input
// carries something while it does not answer is polled again only the few times.
TEST_F(NewConnection, ASynthesizerThatDoesNotAnswerIsPolledEverMoreSeldomWhileItsInputIsSilent)
{
    ManualClock clock;
    synth.reset();
    offAndOn();
    midi->clearReceived();
    clock.advance(1000);
    ASSERT_TRUE(MIDI_Port_Module::isOutputOpen() && MIDI_Port_Module::isInputOpen());
    const auto polls = [&] {
        const auto sent = midi->received(synthName);
        return static_cast<int>(std::count(sent.begin(), sent.end(), GlobalRequest));
    };
    // The clock at each Poll, the watch looking once a second for ten minutes.
    std::vector<int> polledAt;
    int seen = polls();
    for (int at = 0; at < 600000; at += 250) {
        clock.advance(250);
        for (const int now = polls(); seen < now; ++seen)
            polledAt.push_back(at);
    }
    // MIDI Setup, which the first Poll made, may poll once more as it finds the ports changed.
    const auto before = [&](int limit) {
        return std::count_if(polledAt.begin(), polledAt.end(), [&](int at) { return at < limit; });
    };
    const auto quick = before(4000);
    EXPECT_GE(quick, 3) << "three more Polls at the watch's next looks";
    ASSERT_GE(polledAt.size(), 8u) << "and more after those";
    int longest = 0;
    for (std::size_t n = static_cast<std::size_t>(quick) + 1; n < polledAt.size(); ++n) {
        const int pause = polledAt[n] - polledAt[n - 1];
        EXPECT_GE(pause, polledAt[n - 1] - (n >= 2 ? polledAt[n - 2] : 0) - 1000)
            << "the pauses grow: Poll " << n;
        longest = std::max(longest, pause);
    }
    EXPECT_LE(longest, 61000) << "once a minute at least";
    EXPECT_LE(std::ssize(polledAt) - before(300000), 6) << "seldom after a while";
    EXPECT_EQ(onLineText(), "OFF-LINE");

    // Switched on: it answers the next Poll.
    synth = std::make_unique<SimulatedSynthInProcess>(*midi, synthName, synthName);
    EXPECT_TRUE(clock.runUntil([] { return TransferLink::isOnLine(); }, 61000))
        << "ON-LINE by itself within a minute";

    // Off again, and its input carries something while it does not answer.
    synth.reset();
    offAndOn();
    midi->clearReceived();
    clock.advance(1000);
    ASSERT_TRUE(MIDI_Port_Module::isOutputOpen() && MIDI_Port_Module::isInputOpen());
    midi->play(synthName, {0x90, 60, 0});
    ManualClock::handleEvents();
    clock.advance(4000);
    const int few = polls();
    EXPECT_GE(few, 4) << "the Poll on connecting and three more";
    for (int at = 0; at < 120000; at += 1000)
        clock.advance(1000);
    EXPECT_EQ(polls(), few) << "no more after those";
    EXPECT_EQ(onLineText(), "OFF-LINE");
}

} // namespace
