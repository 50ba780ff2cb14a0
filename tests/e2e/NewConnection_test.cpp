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

namespace {

using namespace std::chrono_literals;

// Long beside the few milliseconds from a port's opening to the Poll it sends.
constexpr auto Late = 1500ms;

class NewConnection : public EditorPanelRun
{
protected:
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
// polls: the editor is ON-LINE.
TEST_F(NewConnection, AConnectedInputThatTakesNothingIsOpenedAgainAndTheAnswerIsTaken)
{
    ManualClock clock;
    offAndOn();
    midi->setDeafInputs(1);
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
    const auto passing = [&](const std::function<bool()> &condition) {
        return waitUntil(
            [&] {
                clock.advance(1);
                return condition();
            },
            Patience);
    };
    ASSERT_TRUE(passing([&] { return received(GlobalRequest) >= 2; })) << "the watch polled again";
    ASSERT_TRUE(passing([] { return TransferLink::isOnLine(); }))
        << "the editor took the answer; it says: " << MIDI_Port_Module::problemText();
    clock.advance(500);
    EXPECT_EQ(onLineText(), "ON-LINE");
    EXPECT_TRUE(MIDI_Port_Module::problemText().empty()) << MIDI_Port_Module::problemText();
}

// A synthesizer that does not answer (switched off behind its interface) is polled again only a
// few times after the connection, not for ever.
TEST_F(NewConnection, ASynthesizerThatDoesNotAnswerIsPolledAgainOnlyAFewTimes)
{
    ManualClock clock;
    synth.reset();
    offAndOn();
    midi->clearReceived();
    clock.advance(1000);
    ASSERT_TRUE(MIDI_Port_Module::isOutputOpen() && MIDI_Port_Module::isInputOpen());
    const auto polls = [&] {
        const auto sent = midi->received(synthName);
        return std::count(sent.begin(), sent.end(), GlobalRequest);
    };
    // The watch's next three looks poll again (MIDI Setup, which the first Poll made, may
    // poll once more as it finds the ports changed).
    clock.advance(3000);
    const auto polled = polls();
    EXPECT_GE(polled, 4) << "the Poll on connecting and three more";
    clock.advance(10000);
    EXPECT_EQ(polls(), polled) << "no more after those";
    EXPECT_EQ(onLineText(), "OFF-LINE");
}

} // namespace
