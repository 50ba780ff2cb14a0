#include "AppFixture.h"

#include "controls/ControlMenu.h"
#include "controls/UlKBut.h"
#include "controls/msCheckClass.h"
#include "editor/OnLineClass.h"
#include "editor/ParBar.h"
#include "editor/TopFrame.h"
#include "files/MidiSettingsFile.h"
#include "keyboard/ui/VPiano.h"
#include "midi/KVL_MIDI_Module.h"
#include "platform/core/Timer.h"
#include "setup/VirMainCont.h"
#include "setup/ui/Global_Setup.h"
#include "setup/ui/MChannelClass.h"
#include "setup/ui/MIDI_IO.h"
#include "setup/ui/MSButton.h"
#include "setup/ui/MidiListClass.h"
#include "support/ManualClock.h"
#include "support/Pointer.h"
#include "support/SimulatedSynthPorts.h"
#include "support/SynthesizerUnits.h"

#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

namespace {

class MidiSetup : public AppRun
{
protected:
    void SetUp() override
    {
        AppRun::SetUp();
        offerSynth(MIDI_Port_Module::SynthesizerName);
        midi->addSource("Keys");
        midi->addDestination("Other Out");
    }

    // The MIDI button of the top frame's view bar, clicked once the splash has gone (until
    // then it lies over the window and takes the clicks).
    MIDI_IO &openByButton()
    {
        if (!std::exchange(m_splashEnded, true))
            endSplash();
        UlKBut *button = EditX::existing()->DSPL()->ParamBar()->BUT(7);
        EXPECT_TRUE(button->isEnabled());
        Pointer::clickOn(*button);
        MIDI_IO *window = MIDI_IO::existing();
        EXPECT_NE(window, nullptr);
        return *window;
    }

    static QStringList names(const MidiListClass &list)
    {
        QStringList shown;
        for (int row = 0; row < list.rowCount(); ++row)
            shown << QString::fromStdString(list.PortName[static_cast<std::size_t>(row)]);
        return shown;
    }

    // A click on a row of the list, as the user chooses a port.
    static void choose(MidiListClass &list, int row)
    {
        ASSERT_GE(row, 0);
        const QRect place = list.visualRect(list.model()->index(row, 0));
        Pointer::clickOn(*list.viewport(), place.center());
    }

    // Start-up finds the synthesizer (the simulated one the test made) and the window, opened
    // by the button, shows it on line, as the main window does. The window may show an answer
    // to one request while another is still on its way (the main window's edit buffer, the
    // window's poll), the main window off line meanwhile: both are waited for.
    MIDI_IO &openOnLine()
    {
        start();
        EXPECT_TRUE(waitUntil([] { return MIDI_Port_Module::isOutputOpen(); }, Patience));
        MIDI_IO &window = openByButton();
        EXPECT_TRUE(waitUntil(
            [&] { return window.StatC()->text() == OnLine && mainWindowState() == "ON-LINE"; },
            Patience));
        return window;
    }

    // The synthesizer switched off, and Poll pressed in the window.
    void switchOffAndPoll(MIDI_IO &window)
    {
        midi->removeSource("Orvane-6");
        midi->removeDestination("Orvane-6");
        Pointer::clickOn(*window.Gtt());
    }

    // Two units of the synthesizer's model in place of the one: their JACK clients told apart
    // by a number, each with an input and an output.
    void offerTwoUnits()
    {
        midi->removeSource("Orvane-6");
        midi->removeDestination("Orvane-6");
        for (const char *client : {"Orvane-6", "Orvane-6-01"}) {
            midi->addSource(std::string(client) + ":out");
            midi->addDestination(std::string(client) + ":in");
        }
    }

    static inline const QString OnLine = QStringLiteral("OSTRANELLE:  Orvane-6 ON-LINE");

    static QString selectedName(const MidiListClass &list)
    {
        const int row = list.selectedRow();
        return row < 0 ? QString()
                       : QString::fromStdString(list.PortName[static_cast<std::size_t>(row)]);
    }

    // What the rows show, as the user reads them; the chosen row's.
    static std::string shown(const MidiListClass &list)
    {
        QStringList rows;
        for (int row = 0; row < list.rowCount(); ++row)
            rows << list.shownName(row);
        return rows.join(", ").toStdString();
    }
    static std::string selectedShown(const MidiListClass &list)
    {
        const int row = list.selectedRow();
        return row < 0 ? std::string() : list.shownName(row).toStdString();
    }
    static std::string mainWindowState()
    {
        return TopFrame::current()->STAT_OnLine()->text().toStdString();
    }

    bool m_splashEnded = false;
};

TEST_F(MidiSetup, ListsShowThePortsAChoiceReopensThePortAndQuitRemembersIt)
{
    start();
    // The port search finds the synthesizer under its own name a second after start-up.
    ASSERT_TRUE(waitUntil([] { return MIDI_Port_Module::isOutputOpen(); }, Patience));
    MIDI_IO &window = openByButton();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(names(*window.cb_IN()), (QStringList{"Orvane-6", "Keys"}));
    EXPECT_EQ(names(*window.CB_KB()), names(*window.cb_IN()));
    EXPECT_EQ(names(*window.CB_OUT()), (QStringList{"Orvane-6", "Other Out"}));
    EXPECT_EQ(selectedName(*window.CB_OUT()), "Orvane-6");
    EXPECT_EQ(selectedName(*window.cb_IN()), "Orvane-6");
    EXPECT_EQ(window.CB_KB()->selectedRow(), -1);
    EXPECT_FALSE(window.ChKbd()->mValue);
    EXPECT_EQ(window.StatC()->text(), "Not Connected");

    // Choosing another output re-opens the port there and polls.
    midi->clearReceived();
    window.CB_OUT()->selectRow(1);
    EXPECT_EQ(MIDI_Module::MIDI_OUT_STRING, "Other Out");
    EXPECT_EQ(midi->openOutputs("Other Out"), 1);
    EXPECT_EQ(midi->openOutputs("Orvane-6"), 0);
    EXPECT_TRUE(waitUntil([&] { return !midi->received("Other Out").empty(); }, Patience));
    EXPECT_EQ(midi->received("Other Out").front(), GlobalRequest);

    // Quitting writes the choice; the next start reads it back.
    answerYes = true;
    EditX::existing()->close();
    EXPECT_EQ(quits, 1);
    MIDI_Module::MIDI_OUT_STRING.clear();
    MidiSettingsFile::ReadWriteMIDI("R");
    EXPECT_EQ(MIDI_Module::MIDI_OUT_STRING, "Other Out");
}

TEST_F(MidiSetup, TheKeyboardPortGivesWayToTheSynthesizerInput)
{
    start();
    ASSERT_TRUE(waitUntil([] { return MIDI_Port_Module::isOutputOpen(); }, Patience));
    MIDI_IO &window = openByButton();
    window.SetViews(1);
    window.CB_KB()->selectRow(1);
    Pointer::clickOn(*window.ChKbd());
    ASSERT_TRUE(window.ChKbd()->mValue);
    EXPECT_TRUE(MIDI_Port_Module::isKeyboardOpen());
    EXPECT_EQ(MIDI_Module::MIDI_KBD_STRING, "Keys");
    EXPECT_EQ(midi->connectionsTo("Keys"), 1);

    // "Keys" as the synthesizer's input: the keyboard port is closed first, never open twice.
    window.SetViews(0);
    window.cb_IN()->selectRow(1);
    EXPECT_EQ(MIDI_Module::MIDI_IN_STRING, "Keys");
    EXPECT_FALSE(MIDI_Port_Module::isKeyboardOpen());
    EXPECT_EQ(midi->connectionsTo("Keys"), 1);
    EXPECT_FALSE(window.ChKbd()->mValue);
    // The next opening shows it off still.
    window.hide();
    window.show();
    EXPECT_FALSE(window.ChKbd()->mValue);
    EXPECT_EQ(window.CB_KB()->selectedRow(), -1);
    EXPECT_EQ(selectedName(*window.cb_IN()), "Keys");

    // A chosen port that is gone stays chosen in its list, after the ports there are, marked.
    window.hide();
    midi->removeDestination("Orvane-6");
    midi->removeSource("Keys");
    window.show();
    EXPECT_EQ(selectedShown(*window.cb_IN()), "Keys (not there)");
    EXPECT_EQ(selectedShown(*window.CB_OUT()), "Orvane-6 (not there)");
    EXPECT_EQ(shown(*window.CB_OUT()), "Other Out, Orvane-6 (not there)");
    EXPECT_EQ(shown(*window.cb_IN()), "Orvane-6, Keys (not there)");
}

// The synthesizer switched off and on again, as the system sees it: its ports go away and come
// back under the same names, and what was connected to the old ones reaches nothing. Choosing
// its listed ports again (still selected, as the window found them by name) connects afresh,
// and Poll finds it on line.
TEST_F(MidiSetup, ASynthesizerThatComesBackIsOnLineAgainOnceItsPortsAreChosenAndPolled)
{
    SimulatedSynthInProcess synth(*midi, "Orvane-6", "Orvane-6");
    MIDI_IO &window = openOnLine();
    ASSERT_FALSE(HasFailure());
    switchOffAndPoll(window);
    EXPECT_EQ(window.StatC()->text(), "Not Connected");

    midi->addSource("Orvane-6");
    midi->addDestination("Orvane-6");
    window.hide();
    window.show();
    EXPECT_EQ(selectedName(*window.cb_IN()), "Orvane-6");
    EXPECT_EQ(selectedName(*window.CB_OUT()), "Orvane-6");
    choose(*window.cb_IN(), window.cb_IN()->selectedRow());
    choose(*window.CB_OUT(), window.CB_OUT()->selectedRow());
    EXPECT_EQ(midi->connectionsTo("Orvane-6"), 1);
    EXPECT_EQ(midi->openOutputs("Orvane-6"), 1);
    Pointer::clickOn(*window.Gtt());
    ASSERT_TRUE(waitUntil([&] { return window.StatC()->text() == OnLine; }, Patience))
        << window.StatC()->text().toStdString();

    MIDI_Module::Send_NRPN(30, 5);
    ASSERT_TRUE(waitUntil([&] { return !synth.synth.nrpns.empty(); }, Patience));
    EXPECT_EQ(synth.synth.nrpns.back(), (SimulatedSynth::Nrpn{30, 5}));
}

// The synthesizer switched off while MIDI Setup is open, Poll pressed (its ports stay in the
// lists, marked as not there), then switched on again: the editor connects to it again by itself,
// and the open window lists its ports again with them chosen, as it shows them on line.
TEST_F(MidiSetup, PortsConnectedAgainByThemselvesAreListedAndChosenInTheOpenWindow)
{
    SimulatedSynthInProcess synth(*midi, "Orvane-6", "Orvane-6");
    MIDI_IO &window = openOnLine();
    ASSERT_FALSE(HasFailure());
    switchOffAndPoll(window);
    ASSERT_EQ(shown(*window.CB_OUT()), "Other Out, Orvane-6 (not there)");
    ASSERT_EQ(shown(*window.cb_IN()), "Keys, Orvane-6 (not there)");
    {
        // The ports come back just before the watch looks again.
        ManualClock clock;
        clock.advance(950);
        midi->addSource("Orvane-6");
        midi->addDestination("Orvane-6");
        clock.advance(100);
        ASSERT_TRUE(MIDI_Port_Module::isOutputOpen()) << "connected again by itself";
    }
    ASSERT_TRUE(waitUntil([&] { return window.StatC()->text() == OnLine; }, Patience));
    EXPECT_TRUE(waitUntil(
        [&] {
            return selectedName(*window.CB_OUT()) == "Orvane-6" &&
                   selectedName(*window.cb_IN()) == "Orvane-6";
        },
        Patience))
        << names(*window.CB_OUT()).join(", ").toStdString() << " / "
        << names(*window.cb_IN()).join(", ").toStdString();
}

// The synthesizer switched off or unplugged while it was on line: Poll, pressed by the mouse or
// by Space once Tab has reached it, lists the ports there are, the chosen ones that went still
// chosen and marked as not there, and shows the state they give, off line, never the "ON-LINE"
// of before.
TEST_F(MidiSetup, PollWithTheSynthesizersPortsGoneListsOnlyThePortsThereAreAndShowsItOffLine)
{
    SimulatedSynthInProcess synth(*midi, "Orvane-6", "Orvane-6");
    start();
    ASSERT_TRUE(waitUntil([] { return MIDI_Port_Module::isOutputOpen(); }, Patience));
    MIDI_IO &window = openByButton();
    // Each way first reaches the button (for the keys: the window comes back after another was
    // in front, and Tab walks to Poll), then presses it once the ports have gone.
    const struct
    {
        const char *way;
        std::function<void()> reach;
        std::function<void()> press;
    } ways[] = {
        {"mouse", [] {}, [&] { Pointer::clickOn(*window.Gtt()); }},
        {"Tab, then Space",
         [&] {
             {
                 QWidget other;
                 other.show();
                 other.activateWindow();
                 ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
             }
             window.activateWindow();
             ASSERT_TRUE(
                 waitUntil([&] { return QApplication::activeWindow() == &window; }, Patience));
             for (int tab = 0; tab < 30 && QApplication::focusWidget() != window.Gtt(); ++tab)
                 QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
             ASSERT_EQ(QApplication::focusWidget(), window.Gtt());
         },
         [&] { QTest::keyClick(window.Gtt(), Qt::Key_Space); }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.way);
        // On line, through the ports chosen again after the last round took them away.
        if (!window.CB_OUT()->isThere(window.CB_OUT()->rowOf("Orvane-6"))) {
            midi->addSource("Orvane-6");
            midi->addDestination("Orvane-6");
            window.hide();
            window.show();
            choose(*window.cb_IN(), window.cb_IN()->selectedRow());
            choose(*window.CB_OUT(), window.CB_OUT()->selectedRow());
            Pointer::clickOn(*window.Gtt());
        }
        way.reach();
        // Coming back polls too: its answer is in before the ports go.
        ASSERT_TRUE(waitUntil([&] { return window.StatC()->text() == OnLine; }, Patience));

        midi->removeSource("Orvane-6");
        midi->removeDestination("Orvane-6");
        way.press();
        EXPECT_EQ(shown(*window.cb_IN()), "Keys, Orvane-6 (not there)");
        EXPECT_EQ(shown(*window.CB_OUT()), "Other Out, Orvane-6 (not there)");
        EXPECT_EQ(selectedShown(*window.cb_IN()), "Orvane-6 (not there)");
        EXPECT_EQ(selectedShown(*window.CB_OUT()), "Orvane-6 (not there)");
        EXPECT_EQ(window.StatC()->text().toStdString(), "Not Connected");
        EXPECT_EQ(TopFrame::current()->STAT_OnLine()->text().toStdString(), "OFF-LINE");
        // It blinks on, and stays off line.
        const bool shown = window.StatC()->isVisible();
        ASSERT_TRUE(waitUntil([&] { return window.StatC()->isVisible() != shown; }, Patience));
        EXPECT_EQ(window.StatC()->text().toStdString(), "Not Connected");
    }
}

// The synthesizer's client ends while MIDI Setup is open, and comes back: the window says what
// the main window says at every step, and its lists keep the chosen ports, marked while they
// are not there, until the watch connects them again.
TEST_F(MidiSetup, TheWindowFollowsTheMainWindowWhileTheChosenPortsAreGoneAndBack)
{
    SimulatedSynthInProcess synth(*midi, "Orvane-6", "Orvane-6");
    MIDI_IO &window = openOnLine();
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(mainWindowState(), "ON-LINE");
    {
        ManualClock clock;
        midi->removeSource("Orvane-6");
        midi->removeDestination("Orvane-6");
        // The watch finds the port gone; the window's blinking looks at the lists meanwhile.
        clock.advance(2600);
        EXPECT_EQ(mainWindowState(), "OFF-LINE");
        EXPECT_EQ(window.StatC()->text().toStdString(), "Not Connected");
        EXPECT_EQ(selectedShown(*window.CB_OUT()), "Orvane-6 (not there)");
        EXPECT_EQ(selectedShown(*window.cb_IN()), "Orvane-6 (not there)");
        EXPECT_EQ(shown(*window.CB_OUT()), "Other Out, Orvane-6 (not there)");
        EXPECT_EQ(shown(*window.cb_IN()), "Keys, Orvane-6 (not there)");

        midi->addSource("Orvane-6");
        midi->addDestination("Orvane-6");
        clock.advance(1000);
        ASSERT_TRUE(MIDI_Port_Module::isOutputOpen()) << "connected again by itself";
    }
    EXPECT_TRUE(waitUntil(
        [&] { return window.StatC()->text() == OnLine && mainWindowState() == "ON-LINE"; },
        Patience))
        << window.StatC()->text().toStdString() << " / " << mainWindowState();
    EXPECT_TRUE(waitUntil(
        [&] {
            return selectedShown(*window.CB_OUT()) == "Orvane-6" &&
                   selectedShown(*window.cb_IN()) == "Orvane-6";
        },
        Patience))
        << shown(*window.CB_OUT()) << " / " << shown(*window.cb_IN());
}

// The synthesizer's ports stay, but it stops answering: the main window's request for its edit
// buffer finds no answer, and MIDI Setup goes off line with the main window; an answer later
// brings both back on line.
TEST_F(MidiSetup, TheWindowFollowsTheMainWindowWhenTheSynthesizerStopsAnswering)
{
    SimulatedSynthInProcess synth(*midi, "Orvane-6", "Orvane-6");
    MIDI_IO &window = openOnLine();
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(mainWindowState(), "ON-LINE");
    {
        ManualClock clock;
        synth.synth.setRepliesLeft(0);
        // An answer given before it stopped may still wait to be read, and any answer counts
        // as the synthesizer's: it is taken before the request that finds none.
        ManualClock::handleEvents();
        // The main window, back in front, asks for the edit buffer; nothing answers.
        KVL_MIDI_Module::Dump_Request(6, 0, 0);
        clock.advance(600);
        EXPECT_EQ(mainWindowState(), "OFF-LINE");
        EXPECT_EQ(window.StatC()->text().toStdString(), "Not Connected");
        synth.synth.setRepliesLeft(-1);
        KVL_MIDI_Module::Dump_Request(6, 0, 0);
    }
    EXPECT_TRUE(waitUntil(
        [&] { return window.StatC()->text() == OnLine && mainWindowState() == "ON-LINE"; },
        Patience))
        << window.StatC()->text().toStdString() << " / " << mainWindowState();
}

// A port chosen just after its client ended (the lists still showed it): it stays chosen and
// listed, marked as not there, so the user can choose the same synthesizer's input after a
// while; Poll by the keys and a closing and opening of the window keep both, off line, and the
// watch connects both once the synthesizer is back.
TEST_F(MidiSetup, APortChosenJustAfterItWentStaysChosenAndTheOtherDirectionCanFollow)
{
    const std::string second = "Second Synth";
    midi->addSource(second);
    midi->addDestination(second);
    SimulatedSynthInProcess synth(*midi, "Orvane-6", "Orvane-6");
    MIDI_IO *window = &openOnLine();
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(names(*window->CB_OUT()).contains(QString::fromStdString(second)));
    {
        ManualClock clock;
        midi->removeSource(second);
        midi->removeDestination(second);
        choose(*window->CB_OUT(), window->CB_OUT()->rowOf(second));
        EXPECT_EQ(MIDI_Module::MIDI_OUT_STRING, second);
        // The user reads the window a while before the next choice.
        clock.advance(3000);
        EXPECT_EQ(selectedShown(*window->CB_OUT()), "Second Synth (not there)");
        EXPECT_EQ(window->StatC()->text().toStdString(), "Not Connected");
        EXPECT_EQ(mainWindowState(), "OFF-LINE");
        const int row = window->cb_IN()->rowOf(second);
        ASSERT_GE(row, 0) << shown(*window->cb_IN());
        EXPECT_EQ(window->cb_IN()->shownName(row).toStdString(), "Second Synth (not there)");
        choose(*window->cb_IN(), row);
        EXPECT_EQ(MIDI_Module::MIDI_IN_STRING, second);
        clock.advance(1000);
        EXPECT_EQ(selectedShown(*window->cb_IN()), "Second Synth (not there)");
        EXPECT_EQ(selectedShown(*window->CB_OUT()), "Second Synth (not there)");

        // Poll by the keys: Tab to the button, Space.
        ASSERT_TRUE(Pointer::comeBackTo(*window));
        for (int tab = 0; tab < 30 && QApplication::focusWidget() != window->Gtt(); ++tab)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window,
                            Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), window->Gtt());
        QTest::keyClick(window->Gtt(), Qt::Key_Space);
        clock.advance(1000);
        EXPECT_EQ(window->StatC()->text().toStdString(), "Not Connected");
        EXPECT_EQ(mainWindowState(), "OFF-LINE");
        EXPECT_EQ(selectedShown(*window->cb_IN()), "Second Synth (not there)");
        EXPECT_EQ(selectedShown(*window->CB_OUT()), "Second Synth (not there)");
        EXPECT_EQ(midi->openOutputs("Orvane-6"), 0);

        // Escape closes it; the button opens it again, showing the same.
        QTest::keyClick(window, Qt::Key_Escape);
        ASSERT_FALSE(window->isVisible());
        window = &openByButton();
        EXPECT_EQ(selectedShown(*window->cb_IN()), "Second Synth (not there)");
        EXPECT_EQ(selectedShown(*window->CB_OUT()), "Second Synth (not there)");
        EXPECT_EQ(window->StatC()->text().toStdString(), "Not Connected");
    }
    midi->addSource(second);
    midi->addDestination(second);
    SimulatedSynthInProcess back(*midi, second, second);
    EXPECT_TRUE(waitUntil(
        [&] { return window->StatC()->text() == OnLine && mainWindowState() == "ON-LINE"; },
        Patience))
        << window->StatC()->text().toStdString() << " / " << mainWindowState();
    EXPECT_TRUE(waitUntil(
        [&] {
            return selectedShown(*window->CB_OUT()) == second &&
                   selectedShown(*window->cb_IN()) == second;
        },
        Patience))
        << shown(*window->CB_OUT()) << " / " << shown(*window->cb_IN());
    EXPECT_EQ(midi->openOutputs(second), 1);
    EXPECT_EQ(midi->connectionsTo(second), 1);
    EXPECT_EQ(midi->openOutputs("Orvane-6"), 0);
}

// The keyboard page shows the keyboard chosen, also while its port is gone (its client ended,
// or the MIDI system itself), marked as not there with Activate on, in the open window and once
// it is opened again; the watch opens it again once it is listed, and the page shows it so.
TEST_F(MidiSetup, TheKeyboardPageShowsTheChosenKeyboardWhileItIsGoneAndWhenItIsBack)
{
    SimulatedSynthInProcess synth(*midi, "Orvane-6", "Orvane-6");
    MIDI_IO *window = &openOnLine();
    ASSERT_FALSE(HasFailure());
    Pointer::clickOn(*window->MSButton2());
    choose(*window->CB_KB(), window->CB_KB()->rowOf("Keys"));
    Pointer::clickOn(*window->ChKbd());
    ASSERT_TRUE(MIDI_Port_Module::isKeyboardOpen());
    const std::function<void()> ends[] = {
        [&] { midi->removeSource("Keys"); },
        [&] { midi->setAnswering(false); },
    };
    const std::function<void()> returns[] = {
        [&] { midi->addSource("Keys"); },
        [&] { midi->setAnswering(true); },
    };
    for (std::size_t way = 0; way < std::size(ends); ++way) {
        SCOPED_TRACE(way == 0 ? "the keyboard's client ends" : "the MIDI system ends");
        {
            ManualClock clock;
            ASSERT_TRUE(clock.runUntil([&] { return window->StatC()->text() == OnLine; }, 3000));
            ends[way]();
            // The watch finds it gone at its next look, and the page shows it so.
            clock.advance(1000);
            EXPECT_FALSE(MIDI_Port_Module::isKeyboardOpen());
            EXPECT_EQ(selectedShown(*window->CB_KB()), "Keys (not there)");
            EXPECT_TRUE(window->ChKbd()->mValue);
            EXPECT_EQ(MIDI_Module::MIDI_KBD_STRING, "Keys");
            // Closed by Escape and opened again by the view bar's button, it shows the same.
            QTest::keyClick(window, Qt::Key_Escape);
            ASSERT_FALSE(window->isVisible());
            window = &openByButton();
            Pointer::clickOn(*window->MSButton2());
            EXPECT_EQ(selectedShown(*window->CB_KB()), "Keys (not there)");
            EXPECT_TRUE(window->ChKbd()->mValue);

            // Back while the window stays open (on line where the synthesizer stayed): the
            // watch opens it, and the page shows it.
            if (way == 0) {
                ASSERT_TRUE(
                    clock.runUntil([&] { return window->StatC()->text() == OnLine; }, 3000));
            }
            returns[way]();
            clock.advance(1000);
            EXPECT_TRUE(MIDI_Port_Module::isKeyboardOpen());
            EXPECT_EQ(selectedShown(*window->CB_KB()), "Keys") << shown(*window->CB_KB());
            EXPECT_TRUE(window->ChKbd()->mValue);
        }
        EXPECT_EQ(midi->connectionsTo("Keys"), 1);
    }
}

// Two interfaces of one model, listed under one name. A returning user whose synthesizer and
// keyboard were both remembered under that name alone finds the keyboard on in MIDI Setup, open
// on the interface that is not the synthesizer's input. Then the synthesizer on one interface, the
// keyboard chosen on the other by a click on its row and on Activate: the keyboard opens, the
// status line has nothing to say and its notes reach the synthesizer, and the window opened again
// shows each on its own row. The synthesizer's own input port, chosen as the keyboard, shows
// Activate off again and opens nothing.
TEST_F(MidiSetup, OfTwoInterfacesOfOneNameTheKeyboardOnTheOneTheSynthesizerDoesNotUseOpens)
{
    const std::string first = "USB MIDI 24:0";
    const std::string second = "USB MIDI 28:0";
    midi->removeSource("Orvane-6");
    midi->removeDestination("Orvane-6");
    for (const std::string &raw : {first, second}) {
        midi->addSource(raw);
        midi->addDestination(raw);
    }
    MIDI_Module::MIDI_IN_STRING = MIDI_Module::MIDI_OUT_STRING = "USB MIDI";
    MIDI_Module::MIDI_KBD_STRING = "USB MIDI";
    MidiSettingsFile::ReadWriteMIDI("W");
    resetModules();
    // The inputs listed: "Keys", then the two; the outputs: "Other Out", then the two.
    const auto rowOf = [&](const std::string &raw) { return raw == first ? 1 : 2; };
    const auto statusLine = [] {
        return TopFrame::current()->MidiStatus()->toolTip().toStdString();
    };
    start();
    MIDI_IO *window = &openByButton();
    Pointer::clickOn(*window->MSButton2());
    EXPECT_TRUE(window->ChKbd()->mValue);
    EXPECT_TRUE(MIDI_Port_Module::isKeyboardOpen());
    EXPECT_EQ(statusLine(), "");
    EXPECT_NE(window->CB_KB()->selectedRow(), window->cb_IN()->selectedRow());
    EXPECT_GE(window->CB_KB()->selectedRow(), 0);
    // Turned off.
    Pointer::clickOn(*window->ChKbd());
    EXPECT_FALSE(window->ChKbd()->mValue);
    EXPECT_FALSE(MIDI_Port_Module::isKeyboardOpen());
    EXPECT_EQ(statusLine(), "");

    const struct
    {
        const char *what;
        std::string synth;
        std::string keys;
    } cases[] = {
        {"the synthesizer on the first, the keyboard on the second", first, second},
        {"the synthesizer on the second, the keyboard on the first", second, first},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SimulatedSynthInProcess synth(*midi, c.synth, c.synth);
        Pointer::clickOn(*window->MSButton1());
        choose(*window->cb_IN(), rowOf(c.synth));
        choose(*window->CB_OUT(), rowOf(c.synth));
        ASSERT_TRUE(waitUntil([&] { return window->StatC()->text() == OnLine; }, Patience));

        Pointer::clickOn(*window->MSButton2());
        choose(*window->CB_KB(), rowOf(c.keys));
        Pointer::clickOn(*window->ChKbd());
        EXPECT_TRUE(window->ChKbd()->mValue);
        EXPECT_TRUE(MIDI_Port_Module::isKeyboardOpen());
        EXPECT_EQ(statusLine(), "");
        EXPECT_EQ(midi->connectionsTo(c.keys), 1);
        const Bytes note{0x90, 60, 100};
        midi->play(c.keys, note);
        EXPECT_TRUE(waitUntil(
            [&] {
                const auto sent = midi->received(c.synth);
                return std::find(sent.begin(), sent.end(), note) != sent.end();
            },
            Patience))
            << "the keyboard's note reaches the synthesizer";

        // Closed by Escape and opened again: each choice on its own row.
        QTest::keyClick(window, Qt::Key_Escape);
        ASSERT_FALSE(window->isVisible());
        window = &openByButton();
        EXPECT_EQ(window->CB_KB()->selectedRow(), rowOf(c.keys));
        EXPECT_TRUE(window->ChKbd()->mValue);
        EXPECT_EQ(window->cb_IN()->selectedRow(), rowOf(c.synth));
        EXPECT_EQ(window->CB_OUT()->selectedRow(), rowOf(c.synth));

        // The synthesizer's own input as the keyboard: Activate goes off again, nothing opens.
        Pointer::clickOn(*window->ChKbd());
        ASSERT_FALSE(MIDI_Port_Module::isKeyboardOpen());
        choose(*window->CB_KB(), rowOf(c.synth));
        Pointer::clickOn(*window->ChKbd());
        EXPECT_FALSE(window->ChKbd()->mValue);
        EXPECT_FALSE(MIDI_Port_Module::isKeyboardOpen());
        EXPECT_EQ(midi->connectionsTo(c.synth), 1) << "open as the synthesizer's input only";
        EXPECT_EQ(statusLine(), "");
    }
}

// The synthesizer's own input chosen as the keyboard on the keyboard page, by a click on its
// row and then on Activate: refused where it was chosen. The window says why, Activate shows
// off, and the keyboard played before plays no more, as the window shows it, also once the
// window is opened again. Another keyboard's row and Activate, and it plays, nothing more said.
TEST_F(MidiSetup, TheSynthesizersInputChosenAsTheKeyboardIsRefusedThereAndWhatPlaysIsWhatItShows)
{
    const std::string keyboards[] = {"Keys", "Tastatur Ü ▲"};
    midi->addSource(keyboards[1]);
    SimulatedSynthInProcess synth(*midi, "Orvane-6", "Orvane-6");
    MIDI_IO *window = &openOnLine();
    ASSERT_FALSE(HasFailure());
    // What the window says, as the user reads it: its labels shown.
    const auto said = [&] {
        QStringList texts;
        for (const QLabel *label : window->findChildren<QLabel *>())
            if (label->isVisible() && label->text().contains(QStringLiteral("synthesizer")))
                texts << label->text();
        return texts.join(QLatin1Char('|')).toStdString();
    };
    // A note played on the keyboard's port, and a control change sent after it: the note
    // reaches the synthesizer before the control change, or not at all.
    std::uint8_t key = 60;
    const auto plays = [&](const std::string &keys) {
        const Bytes note{0x90, ++key, 90};
        const Bytes marker{0xB0, 0x10, key};
        midi->play(keys, note);
        ManualClock::handleEvents();
        MIDI_Port_Module::MIDIActionOutCC(0xB0, 0x10, key);
        EXPECT_TRUE(waitUntil(
            [&] {
                const auto sent = midi->received("Orvane-6");
                return std::find(sent.begin(), sent.end(), marker) != sent.end();
            },
            Patience));
        const auto sent = midi->received("Orvane-6");
        return std::find(sent.begin(), sent.end(), note) != sent.end();
    };
    const std::string refused = "\"Orvane-6\" is the synthesizer's MIDI input port";
    for (const std::string &keys : keyboards) {
        SCOPED_TRACE(keys);
        Pointer::clickOn(*window->MSButton2());
        choose(*window->CB_KB(), window->CB_KB()->rowOf(keys));
        if (!window->ChKbd()->mValue)
            Pointer::clickOn(*window->ChKbd());
        ASSERT_TRUE(MIDI_Port_Module::isKeyboardOpen());
        EXPECT_EQ(said(), "");
        EXPECT_TRUE(plays(keys));

        // The synthesizer's input row on the keyboard page.
        const int synthRow = window->cb_IN()->selectedRow();
        ASSERT_EQ(selectedName(*window->cb_IN()), "Orvane-6");
        choose(*window->CB_KB(), synthRow);
        EXPECT_NE(said().find(refused), std::string::npos) << said();
        EXPECT_FALSE(window->ChKbd()->mValue) << "Activate shows off";
        EXPECT_FALSE(MIDI_Port_Module::isKeyboardOpen());
        EXPECT_EQ(midi->connectionsTo(keys), 0);
        EXPECT_FALSE(plays(keys)) << "the keyboard shown off plays no more";
        // Activate clicked over it: refused again, said again.
        Pointer::clickOn(*window->ChKbd());
        EXPECT_FALSE(window->ChKbd()->mValue);
        EXPECT_NE(said().find(refused), std::string::npos) << said();
        EXPECT_EQ(midi->connectionsTo("Orvane-6"), 1) << "open as the synthesizer's input only";
        EXPECT_FALSE(plays(keys));

        // Opened again, the window shows what plays: no keyboard.
        QTest::keyClick(window, Qt::Key_Escape);
        ASSERT_FALSE(window->isVisible());
        window = &openByButton();
        Pointer::clickOn(*window->MSButton2());
        EXPECT_FALSE(window->ChKbd()->mValue);
        EXPECT_FALSE(plays(keys));
    }
    // Another keyboard chosen: it plays, and the window has nothing more to say.
    choose(*window->CB_KB(), window->CB_KB()->rowOf("Keys"));
    Pointer::clickOn(*window->ChKbd());
    EXPECT_TRUE(window->ChKbd()->mValue);
    EXPECT_EQ(said(), "");
    EXPECT_TRUE(plays("Keys"));
}

// Activate clicked on while no row of the keyboard list is chosen opens nothing: it is shown off
// again, as over the synthesizer's own input port, never on over nothing.
TEST_F(MidiSetup, ActivateClickedWithNoKeyboardRowChosenIsShownOffAgain)
{
    start();
    ASSERT_TRUE(waitUntil([] { return MIDI_Port_Module::isOutputOpen(); }, Patience));
    MIDI_IO &window = openByButton();
    Pointer::clickOn(*window.MSButton2());
    ASSERT_EQ(window.CB_KB()->selectedRow(), -1);
    ASSERT_GE(window.cb_IN()->selectedRow(), 0);
    Pointer::clickOn(*window.ChKbd());
    EXPECT_FALSE(window.ChKbd()->mValue);
    EXPECT_FALSE(MIDI_Port_Module::isKeyboardOpen());
    EXPECT_EQ(MIDI_Module::MIDI_KBD_STRING, "");
}

// The synthesizer's input and the keyboard chosen, and both gone: each list shows its own port
// "(not there)" on the same row number. Over the keyboard's row Activate turns on again, after it
// was turned off or after another port was played from: the keyboard is chosen again, and once
// it is back the watch opens it and its notes reach the synthesizer.
TEST_F(MidiSetup, WithTheSynthesizersInputAndTheKeyboardBothGoneTheKeyboardsRowTakesActivate)
{
    midi->addSource("Pads");
    SimulatedSynthInProcess synth(*midi, "Orvane-6", "Orvane-6");
    MIDI_IO *window = &openOnLine();
    ASSERT_FALSE(HasFailure());
    Pointer::clickOn(*window->MSButton2());
    const struct
    {
        const char *way;
        std::function<void()> again;
    } ways[] = {
        {"Activate off, and on again",
         [&] {
             Pointer::clickOn(*window->ChKbd());
             ASSERT_FALSE(window->ChKbd()->mValue);
             Pointer::clickOn(*window->ChKbd());
         }},
        {"another port's row, then the keyboard's",
         [&] {
             choose(*window->CB_KB(), window->CB_KB()->rowOf("Pads"));
             ASSERT_EQ(midi->connectionsTo("Pads"), 1);
             choose(*window->CB_KB(), window->CB_KB()->rowOf("Keys"));
         }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.way);
        choose(*window->CB_KB(), window->CB_KB()->rowOf("Keys"));
        if (!window->ChKbd()->mValue)
            Pointer::clickOn(*window->ChKbd());
        ASSERT_TRUE(MIDI_Port_Module::isKeyboardOpen());
        {
            ManualClock clock;
            midi->removeSource("Orvane-6");
            midi->removeSource("Keys");
            clock.advance(1000);
            ASSERT_FALSE(MIDI_Port_Module::isKeyboardOpen());
            ASSERT_FALSE(MIDI_Port_Module::isInputOpen());
            const int row = window->CB_KB()->selectedRow();
            ASSERT_EQ(window->CB_KB()->shownName(row).toStdString(), "Keys (not there)")
                << shown(*window->CB_KB());
            ASSERT_EQ(window->cb_IN()->selectedRow(), row) << shown(*window->cb_IN());
            ASSERT_EQ(selectedShown(*window->cb_IN()), "Orvane-6 (not there)");

            way.again();
            EXPECT_TRUE(window->ChKbd()->mValue);
            EXPECT_EQ(selectedShown(*window->CB_KB()), "Keys (not there)");
            EXPECT_EQ(MIDI_Module::MIDI_KBD_STRING, "Keys");
            EXPECT_EQ(midi->connectionsTo("Pads"), 0);

            // Back: the watch opens both, and the page shows the keyboard chosen.
            midi->addSource("Orvane-6");
            midi->addSource("Keys");
            clock.advance(1000);
            EXPECT_TRUE(MIDI_Port_Module::isKeyboardOpen());
            EXPECT_EQ(selectedShown(*window->CB_KB()), "Keys") << shown(*window->CB_KB());
            EXPECT_TRUE(window->ChKbd()->mValue);
        }
        const Bytes note{0x90, 62, 90};
        midi->play("Keys", note);
        EXPECT_TRUE(waitUntil(
            [&] {
                const auto sent = midi->received("Orvane-6");
                return std::find(sent.begin(), sent.end(), note) != sent.end();
            },
            Patience))
            << "the keyboard's note reaches the synthesizer";
        EXPECT_EQ(midi->connectionsTo("Keys"), 1);
    }
}

// Coming back to the window after another one was in front shows the channel of now, however
// it was changed meanwhile, and lists the ports again.
TEST_F(MidiSetup, ComingBackShowsTheChannelOfNowAndListsThePortsAgain)
{
    start();
    ASSERT_TRUE(waitUntil([] { return MIDI_Port_Module::isOutputOpen(); }, Patience));
    MIDI_IO &window = openByButton();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(window.MChannel()->Cap, "Channel 1");
    const struct
    {
        const char *where;
        std::function<void()> change;
        const char *shown;
        const char *newPort;
    } changes[] = {
        {"global page",
         [] { VirMainCont().SendGlobalChange(VirMainCont::SentValue, 2, 1026, 5, true); },
         "Channel 5", "New Out"},
        {"piano's channel slider",
         [] {
             VPiano &piano = VPiano::instance();
             piano.label_MouseUp(VPiano::ChannelRole);
             piano.Slid()->setValue(11);
         },
         "Channel 12", "Newer Out"}};
    for (const auto &c : changes) {
        SCOPED_TRACE(c.where);
        QWidget other;
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        c.change();
        midi->addDestination(c.newPort);
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        EXPECT_EQ(window.MChannel()->Cap, c.shown);
        EXPECT_TRUE(names(*window.CB_OUT()).contains(c.newPort));
        EXPECT_EQ(selectedName(*window.CB_OUT()), "Orvane-6") << "the port in use stays chosen";
    }
    const QString folder = QStringLiteral(ORVANE_BINARY_DIR) + "/screenshots";
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(window.grab().save(folder + "/midi-setup-come-back.png"));
    VPiano::destroy();
}

// Escape closes the window as it closes the other tool windows, wherever the keys are in it;
// what was chosen stays: the port, the clock thru and the page shown.
TEST_F(MidiSetup, EscapeClosesTheWindowKeepingWhatWasChosen)
{
    start();
    ASSERT_TRUE(waitUntil([] { return MIDI_Port_Module::isOutputOpen(); }, Patience));
    MIDI_IO *window = &openByButton();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    choose(*window->CB_OUT(), 1);
    ASSERT_EQ(MIDI_Module::MIDI_OUT_STRING, "Other Out");
    Pointer::clickOn(*window->MSButton2());
    Pointer::clickOn(*window->MIDIClock1());
    ASSERT_TRUE(MIDI_Module::ClockOn);
    const struct
    {
        const char *where;
        std::function<void()> reach;
    } places[] = {
        {"where the clicks left them", [] {}},
        {"on the keyboard port list", [&] { Pointer::clickOn(*window->CB_KB()->viewport()); }},
        {"on Poll, by Tab",
         [&] {
             // Back from another window, as a user comes to the keys.
             ASSERT_TRUE(Pointer::comeBackTo(*window));
             for (int tab = 0; tab < 30 && QApplication::focusWidget() != window->Gtt(); ++tab)
                 QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window,
                                 Qt::Key_Tab);
             ASSERT_EQ(QApplication::focusWidget(), window->Gtt());
         }},
    };
    for (const auto &place : places) {
        SCOPED_TRACE(place.where);
        place.reach();
        QWidget *keys = QApplication::focusWidget();
        QTest::keyClick(keys && keys->window() == window ? keys : window, Qt::Key_Escape);
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(MIDI_Module::MIDI_OUT_STRING, "Other Out");
        EXPECT_EQ(midi->openOutputs("Other Out"), 1);
        EXPECT_TRUE(MIDI_Module::ClockOn);

        // Back again it shows them, on the page last shown.
        window = &openByButton();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        EXPECT_EQ(selectedName(*window->CB_OUT()), "Other Out");
        EXPECT_TRUE(window->MIDIClock1()->mValue);
        EXPECT_TRUE(window->CB_KB()->isVisible());
        EXPECT_FALSE(window->CB_OUT()->isVisible());
    }
}

// Two units of the synthesizer's model, their JACK clients told apart by a number, the one
// listed first silent: a first start finds both, polls each in turn and is ON-LINE with the one
// that answers. MIDI Setup shows it on line with that unit's ports chosen, and the panel asks
// that unit for its edit buffer.
TEST_F(MidiSetup, OfTwoUnitsOfTheSynthesizersNameTheFirstStartIsOnLineWithTheOneThatAnswers)
{
    offerTwoUnits();
    SimulatedSynthInProcess silent(*midi, "Orvane-6:out", "Orvane-6:in");
    silent.synth.setSilent(true);
    SimulatedSynthInProcess answering(*midi, "Orvane-6-01:out", "Orvane-6-01:in");
    start();
    ASSERT_TRUE(waitUntil([] { return TransferLink::isOnLine(); }, Patience))
        << "Polls to the silent unit: " << silent.synth.requests.size()
        << ", to the answering one: " << answering.synth.requests.size();
    MIDI_IO &window = openByButton();
    EXPECT_TRUE(waitUntil(
        [&] { return window.StatC()->text() == OnLine && mainWindowState() == "ON-LINE"; },
        Patience));
    EXPECT_EQ(selectedName(*window.CB_OUT()), "Orvane-6-01:in");
    EXPECT_EQ(selectedName(*window.cb_IN()), "Orvane-6-01:out");
    EXPECT_EQ(midi->openOutputs("Orvane-6:in"), 0);
    EXPECT_EQ(midi->connectionsTo("Orvane-6:out"), 0);
    EXPECT_TRUE(waitUntil(
        [&] {
            const auto &asked = answering.synth.requests;
            return std::find(asked.begin(), asked.end(), EditBufferRequest) != asked.end();
        },
        Patience))
        << "the panel asks the unit that answers for its edit buffer";
}

// Two units of the synthesizer's model, the one listed first answering each message 1.2 s late,
// the other silent, MIDI Setup never opened: the window the first Poll builds, hidden, looks at
// the ports as it blinks "Not Connected", and a Poll of its own then would reach the first unit a
// second time, its late answer coming while the search asks the silent unit again alone. The
// editor ends ON-LINE with the unit that answers, and what it sends reaches that unit alone.
TEST_F(MidiSetup, OfTwoUnitsTheFirstAnsweringLateTheEditorIsOnLineWithIt)
{
    offerTwoUnits();
    SimulatedSynthInProcess answering(*midi, "Orvane-6:out", "Orvane-6:in");
    answering.synth.setReplyDelayMs(1200);
    SimulatedSynthInProcess silent(*midi, "Orvane-6-01:out", "Orvane-6-01:in");
    silent.synth.setSilent(true);
    start();
    bool wrongPair = false;
    ASSERT_TRUE(waitUntil(
        [&] {
            wrongPair = wrongPair ||
                        (TransferLink::isOnLine() && MIDI_Module::MIDI_OUT_STRING != "Orvane-6:in");
            return TransferLink::isOnLine();
        },
        3 * Patience))
        << "Polls to the silent unit: " << silent.synth.requests.size()
        << ", to the answering one: " << answering.synth.requests.size();
    EXPECT_FALSE(wrongPair) << "ON-LINE with the silent unit's output";
    EXPECT_EQ(MIDI_Module::MIDI_OUT_STRING, "Orvane-6:in");
    EXPECT_EQ(MIDI_Module::MIDI_IN_STRING, "Orvane-6:out");
    EXPECT_EQ(midi->openOutputs("Orvane-6-01:in"), 0);
    const Bytes marker{0xB0, 0x10, 64};
    MIDI_Port_Module::MIDIActionOutCC(0xB0, 0x10, 64);
    const auto reached = [&](const char *port) {
        const auto sent = midi->received(port);
        return std::find(sent.begin(), sent.end(), marker) != sent.end();
    };
    EXPECT_TRUE(waitUntil([&] { return reached("Orvane-6:in"); }, Patience));
    EXPECT_FALSE(reached("Orvane-6-01:in")) << "the silent unit got what the editor sent";
}

// Two units of the synthesizer's model, the one listed first answering each message 1.5 s late,
// the other silent, MIDI Setup opened during the first start's search. Poll pressed while the
// search still polls them in turn shows what every Poll shows: "Not Connected" at once, blinking
// from then on, and the main window's on-line test begun (OFF-LINE half a second later). Its
// request stays the search's own, so that no unit is asked besides the search's windows: the
// editor ends ON-LINE with the unit that answers, and the window says so.
TEST_F(MidiSetup, PollPressedWhileTheSearchPollsSeveralUnitsShowsNotConnectedAndKeepsThePair)
{
    offerTwoUnits();
    SynthesizerUnits units(*midi);
    SynthesizerUnits::Unit &answering = units.add("Orvane-6:out", "Orvane-6:in", true);
    answering.late = 1500;
    SynthesizerUnits::Unit &silent = units.add("Orvane-6-01:out", "Orvane-6-01:in", false);
    ManualClock clock;
    start();
    // The splash shows on the main window's timer; the search's own second runs on the system's
    // clock.
    clock.advance(250);
    ASSERT_TRUE(waitUntil([&] { return units.polls(answering) > 0; }, Patience));
    MIDI_IO &window = openByButton();
    ASSERT_TRUE(window.isVisible());
    QLabel &status = *window.StatC();
    const auto pressPoll = [&](bool whileItBlinksOff) {
        if (whileItBlinksOff) {
            ASSERT_TRUE(units.runUntil(clock, 1000, [&] { return !status.isVisible(); }));
        }
        ASSERT_FALSE(TransferLink::isOnLine()) << "the search is over";
        const int polledBefore = units.polls(answering) + units.polls(silent);
        Pointer::clickOn(*window.Gtt());
        EXPECT_TRUE(status.isVisible()) << "nothing shown at the press";
        EXPECT_EQ(status.text().toStdString(), "Not Connected");
        EXPECT_EQ(units.polls(answering) + units.polls(silent), polledBefore)
            << "a unit was polled besides the search's windows";
        // The main window's indicator looks again half a second later.
        units.runFor(clock, 450);
        clock.advance(49);
        EXPECT_TRUE(status.isVisible()) << "the blinking began again at the press";
        EXPECT_EQ(TopFrame::current()->TimerONLINE().mode(), platform::Timer::Mode::Single)
            << "the on-line test was not begun";
        clock.advance(1);
        EXPECT_EQ(mainWindowState(), "OFF-LINE");
    };
    // While the unit listed first is polled, as "Not Connected" blinks off; then while the
    // silent one is.
    pressPoll(true);
    ASSERT_TRUE(units.runUntil(clock, 3000, [&] { return midi->openOutputs(silent.in) == 1; }));
    pressPoll(false);

    ASSERT_TRUE(units.runUntil(clock, 15000, [] { return TransferLink::isOnLine(); }));
    EXPECT_EQ(MIDI_Module::MIDI_OUT_STRING, "Orvane-6:in");
    EXPECT_EQ(MIDI_Module::MIDI_IN_STRING, "Orvane-6:out");
    EXPECT_EQ(midi->openOutputs(silent.in), 0);
    EXPECT_TRUE(units.runUntil(
        clock, 1000, [&] { return status.text() == OnLine && mainWindowState() == "ON-LINE"; }))
        << status.text().toStdString() << " / " << mainWindowState();
}

// Two units of the synthesizer's model, a returning user's keyboard remembered on the output of
// the one that answers and the synthesizer's input on the other's: the search's answer arrives
// on the keyboard's port, which becomes the synthesizer's input. The keyboard is refused there:
// the status line and the keyboard's page of MIDI Setup say why, its Activate shows off, and
// the synthesizer's own notes do not come back to it.
TEST_F(MidiSetup, TheKeyboardOnThePortTheSearchsAnswerArrivesOnIsRefusedAndSaidWhy)
{
    offerTwoUnits();
    SimulatedSynthInProcess silent(*midi, "Orvane-6:out", "Orvane-6:in");
    silent.synth.setSilent(true);
    SimulatedSynthInProcess answering(*midi, "Orvane-6-01:out", "Orvane-6-01:in");
    MIDI_Module::MIDI_IN_STRING = "Orvane-6:out";
    MIDI_Module::MIDI_OUT_STRING = "Orvane-6-01:in";
    MIDI_Module::MIDI_KBD_STRING = "Orvane-6-01:out";
    MidiSettingsFile::ReadWriteMIDI("W");
    resetModules();
    start();
    ASSERT_TRUE(MIDI_Port_Module::isKeyboardOpen()) << "the keyboard remembered";
    ASSERT_TRUE(waitUntil([] { return TransferLink::isOnLine(); }, Patience));
    EXPECT_EQ(MIDI_Module::MIDI_IN_STRING, "Orvane-6-01:out");
    EXPECT_FALSE(MIDI_Port_Module::isKeyboardOpen());
    EXPECT_EQ(midi->connectionsTo("Orvane-6-01:out"), 1) << "open as the synthesizer's input only";
    const std::string why = "\"Orvane-6-01:out\" is the synthesizer's MIDI input port";
    EXPECT_NE(TopFrame::current()->MidiStatus()->toolTip().toStdString().find(why),
              std::string::npos)
        << TopFrame::current()->MidiStatus()->toolTip().toStdString();

    MIDI_IO &window = openByButton();
    Pointer::clickOn(*window.MSButton2());
    EXPECT_FALSE(window.ChKbd()->mValue) << "Activate shows off";
    EXPECT_EQ(selectedName(*window.CB_KB()), "Orvane-6-01:out");
    QStringList said;
    for (const QLabel *label : window.findChildren<QLabel *>())
        if (label->isVisible() && label->text().contains(QStringLiteral("synthesizer")))
            said << label->text();
    EXPECT_NE(said.join('|').toStdString().find(why), std::string::npos)
        << said.join('|').toStdString();

    // A note the synthesizer sends reaches the editor alone; a control change sent after it
    // marks when anything passed on would have arrived.
    const Bytes note{0x90, 64, 90};
    const Bytes marker{0xB0, 0x10, 64};
    midi->play("Orvane-6-01:out", note);
    ManualClock::handleEvents();
    MIDI_Port_Module::MIDIActionOutCC(0xB0, 0x10, 64);
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto sent = midi->received("Orvane-6-01:in");
            return std::find(sent.begin(), sent.end(), marker) != sent.end();
        },
        Patience));
    const auto sent = midi->received("Orvane-6-01:in");
    EXPECT_TRUE(std::find(sent.begin(), sent.end(), note) == sent.end())
        << "the synthesizer's note came back to it";
}

TEST_F(MidiSetup, ConnectionDisplayPagesChannelAndNoteWindow)
{
    start();
    ASSERT_TRUE(waitUntil([] { return MIDI_Port_Module::isOutputOpen(); }, Patience));
    MIDI_IO &window = openByButton();
    // A poll blinks "Not Connected" until the global dump answers.
    platform::Timer::setManualClock(true);
    Pointer::clickOn(*window.Gtt());
    EXPECT_EQ(window.StatC()->text(), "Not Connected");
    EXPECT_TRUE(window.StatC()->font().bold());
    const bool shown = window.StatC()->isVisible();
    platform::Timer::advanceManualClock(500);
    EXPECT_NE(window.StatC()->isVisible(), shown);
    platform::Timer::setManualClock(false);
    midi->play("Orvane-6", SimulatedSynth::globalDump());
    ASSERT_TRUE(waitUntil([&] { return window.StatC()->text() == "OSTRANELLE:  Orvane-6 ON-LINE"; },
                          Patience));
    EXPECT_TRUE(window.StatC()->isVisible());
    EXPECT_FALSE(window.StatC()->font().bold());

    // The tabs switch the pages by moving and hiding controls.
    Pointer::clickOn(*window.MSButton2());
    EXPECT_FALSE(window.cb_IN()->isVisible());
    EXPECT_TRUE(window.CB_KB()->isVisible());
    EXPECT_EQ(window.CB_KB()->geometry(), QRect(20, 70, 270, 100));
    EXPECT_EQ(window.ChKbd()->geometry(), QRect(350, 90, 20, 20));
    Pointer::clickOn(*window.MSButton3());
    EXPECT_TRUE(window.CB_KB()->isVisible());
    Pointer::clickOn(*window.MSButton1());
    EXPECT_EQ(window.cb_IN()->geometry(), QRect(20, 70, 270, 100));
    EXPECT_EQ(window.CB_OUT()->geometry(), QRect(302, 70, 270, 100));
    EXPECT_FALSE(window.CB_KB()->isVisible());

    // Channel 10 from the selector: NRPN 1026 with 10, the editor on channel index 9.
    midi->clearReceived();
    ControlMenu::setChooser([](const QList<ControlMenu::Entry> &entries, QPoint) {
        for (int i = 0; i < entries.size(); ++i)
            if (entries[i].text == "Channel 10")
                return i;
        return -1;
    });
    Pointer::clickOn(*window.MChannel());
    ControlMenu::setChooser({});
    EXPECT_EQ(window.MChannel()->Cap, "Channel 10");
    EXPECT_EQ(TransferLink::midiChannel(), 9);
    EXPECT_TRUE(waitUntil([&] { return sentToSynth().size() >= 4; }, Patience));
    EXPECT_EQ(sentToSynth()[0], (Bytes{0xB0, 99, 8}));
    EXPECT_EQ(sentToSynth()[1], (Bytes{0xB0, 98, 2}));

    // The note window opens once; a second press brings the same one.
    Pointer::clickOn(*window.Gtt1());
    Global_Setup *note = Global_Setup::existing();
    ASSERT_NE(note, nullptr);
    Pointer::clickOn(*window.Gtt1());
    EXPECT_EQ(Global_Setup::existing(), note);
    note->resize(900, 300);
    EXPECT_EQ(note->EditField1()->width(), 900);
    EXPECT_EQ(note->EditField1()->height(), 268);
    delete note;

    Pointer::clickOn(*window.Welcl());
    EXPECT_FALSE(window.isVisible());
}

} // namespace
