#include "EditorPanelRun.h"

#include "app/EditX.h"
#include "midi/MidiHooks.h"
#include "midi/SysexMessage.h"
#include "model/ULK_Program.h"
#include "setup/ui/MIDI_IO.h"
#include "setup/ui/MidiListClass.h"
#include "support/JackServer.h"
#include "support/Pointer.h"
#include "support/SimulatedSynthPorts.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

class MidiSetupOverJack : public EditorPanelRun
{
protected:
    static constexpr const char *OnLine = "OSTRANELLE:  Orvane-6 ON-LINE";

    // Starts the editor over RtMidi with the synthesizer's peer already on the server; the
    // port search finds it, its poll makes the setup window, which shows it on line.
    MIDI_IO &startWithTheSynthesizer()
    {
        MIDI_Port_Module::setBackend(nullptr);
        MIDI_Port_Module::setSysexPause(10);
        start();
        showPanel();
        EXPECT_TRUE(waitUntil(
            [] { return MIDI_IO::existing() && MIDI_IO::existing()->StatC()->text() == OnLine; },
            Patience));
        return MIDI_IO::instance();
    }
};

// No settings at all: the search finds the synthesizer by name, the setup window shows it
// connected, and an NRPN it sends moves the matching panel control through the window's
// parameter timer.
TEST_F(MidiSetupOverJack, FindsTheSynthesizerShowsItOnLineAndFollowsItsNrpn)
{
    ASSERT_TRUE(server.start()) << server.error();
    SimulatedSynthPeer peer(MIDI_Port_Module::SynthesizerName);
    ASSERT_TRUE(peer.open()) << peer.error();
    MIDI_IO *window = &startWithTheSynthesizer();
    ASSERT_EQ(window->StatC()->text(), OnLine);
    EXPECT_TRUE(MIDI_Port_Module::isInputOpen());

    MIDI_Module::Show_MIDI_Setup();
    ASSERT_TRUE(window->isVisible());
    const auto selected = [](const MidiListClass &list) {
        const int row = list.selectedRow();
        return row < 0 ? std::string() : list.PortName[static_cast<std::size_t>(row)];
    };
    EXPECT_EQ(selected(*window->CB_OUT()), MIDI_Module::MIDI_OUT_STRING);
    EXPECT_EQ(selected(*window->cb_IN()), MIDI_Module::MIDI_IN_STRING);
    EXPECT_TRUE(MIDI_Port_Module::isSynthesizerPort(MIDI_Module::MIDI_OUT_STRING));
    // Showing the window polled again; the synthesizer answers once more.
    ASSERT_TRUE(waitUntil([&] { return window->StatC()->text() == OnLine; }, Patience));

    // A knob turned on the synthesizer: its edit buffer takes the value and NRPN 29 goes out;
    // the panel's control follows. The start-up's edit-buffer requests may be answered only
    // after it (on a busy machine in the same turn of the event loop), as a synthesizer does:
    // with the knob where it was turned.
    const UlKVirCont &control = par(29);
    const std::int64_t target = control.xValue == control.Max ? control.Min : control.Max;
    const int value = static_cast<int>(target);
    ULK_Program turned;
    turned.SetData(peer.synth.editBuffer);
    turned.set_PARM(29, target);
    peer.synth.editBuffer = turned.GetData();
    peer.send({0xB0, 99, 0});
    peer.send({0xB0, 98, 29});
    peer.send({0xB0, 6, static_cast<std::uint8_t>(value >> 7)});
    peer.send({0xB0, 38, static_cast<std::uint8_t>(value & 0x7F)});
    ASSERT_TRUE(waitUntil([&] { return par(29).xValue == target; }, Patience))
        << par(29).xValue << " != " << target;
    EXPECT_EQ(Declaration_Module::EVL_EDIT->get_PARM(29), target);

    // Back on the main window the editor asks for the edit buffer again; the reply shows the
    // knob where it was turned.
    int editBuffersTaken = 0;
    midiHooks().traffic.set([&](bool outgoing, const platform::ByteBuffer &bytes) {
        if (!outgoing && bytes.size() > 3 && bytes[3] == SysexMessage::EditBufferDump)
            ++editBuffersTaken;
    });
    EditX::existing()->activateWindow();
    const bool taken = waitUntil([&] { return editBuffersTaken > 0; }, Patience);
    midiHooks().traffic.reset();
    ASSERT_TRUE(taken);
    EXPECT_EQ(par(29).xValue, target);
    MIDI_Port_Module::KillMIDI();
}

// The new user's trial: the synthesizer switched off shows "Not Connected"; once it is back,
// the editor's JACK ports stay unconnected until its listed ports are chosen again in MIDI
// Setup, which opens them afresh; Poll then finds it on line and it hears the next change.
TEST_F(MidiSetupOverJack, ASynthesizerSwitchedOffAndOnIsOnLineAgainOnceItsPortsAreChosen)
{
    ASSERT_TRUE(server.start()) << server.error();
    auto peer = std::make_unique<SimulatedSynthPeer>(MIDI_Port_Module::SynthesizerName);
    ASSERT_TRUE(peer->open()) << peer->error();
    MIDI_IO *window = &startWithTheSynthesizer();
    ASSERT_EQ(window->StatC()->text(), OnLine);

    peer.reset();
    MIDI_Module::Show_MIDI_Setup();
    ASSERT_TRUE(window->isVisible());
    Pointer::clickOn(*window->Gtt());
    EXPECT_EQ(window->StatC()->text(), "Not Connected");

    peer = std::make_unique<SimulatedSynthPeer>(MIDI_Port_Module::SynthesizerName);
    ASSERT_TRUE(peer->open()) << peer->error();
    window->hide();
    MIDI_Module::Show_MIDI_Setup();
    for (MidiListClass *list : {window->cb_IN(), window->CB_OUT()}) {
        const int row = list->selectedRow();
        ASSERT_GE(row, 0) << list->objectName().toStdString();
        EXPECT_TRUE(
            MIDI_Port_Module::isSynthesizerPort(list->PortName[static_cast<std::size_t>(row)]));
        Pointer::clickOn(*list->viewport(),
                         list->visualRect(list->model()->index(row, 0)).center());
    }
    // A new JACK connection carries from the cycle the server takes it in: the user presses
    // Poll until the answer comes.
    ASSERT_TRUE(repeatUntil([&] { Pointer::clickOn(*window->Gtt()); },
                            [&] { return window->StatC()->text() == OnLine; }, Patience))
        << window->StatC()->text().toStdString();

    MIDI_Module::Send_NRPN(30, 5);
    ASSERT_TRUE(waitUntil([&] { return !peer->synth.nrpns.empty(); }, Patience));
    EXPECT_EQ(peer->synth.nrpns.back(), (SimulatedSynth::Nrpn{30, 5}));
    MIDI_Port_Module::KillMIDI();
}

// Two units of the synthesizer's model on the server, one of them silent: with no settings at
// all the search polls each in turn and the editor is ON-LINE with the one that answers, on its
// ports both ways, whether the silent one is listed first or not. (The second unit's clients
// carry the name in small letters, which the editor takes alike, so that each stand-in finds
// its own ports.)
class TwoUnitsOverJack : public MidiSetupOverJack, public ::testing::WithParamInterface<bool>
{
};

TEST_P(TwoUnitsOverJack, TheEditorIsOnLineWithTheUnitThatAnswers)
{
    ASSERT_TRUE(server.start()) << server.error();
    SimulatedSynthPeer first(MIDI_Port_Module::SynthesizerName);
    ASSERT_TRUE(first.open()) << first.error();
    SimulatedSynthPeer second("orvane-6");
    ASSERT_TRUE(second.open()) << second.error();
    const bool firstSilent = GetParam();
    SimulatedSynthPeer &silent = firstSilent ? first : second;
    SimulatedSynthPeer &answering = firstSilent ? second : first;
    silent.synth.setSilent(true);

    MIDI_IO &window = startWithTheSynthesizer();
    ASSERT_EQ(window.StatC()->text().toStdString(), OnLine)
        << "Polls to the silent unit: " << silent.synth.requests.size()
        << ", to the answering one: " << answering.synth.requests.size();
    EXPECT_EQ(MIDI_Module::MIDI_OUT_STRING, answering.inputPortName());
    EXPECT_EQ(MIDI_Module::MIDI_IN_STRING, answering.outputPortName());
    EXPECT_FALSE(answering.synth.requests.empty());
    // What the editor sends from now on reaches the unit that answers.
    MIDI_Module::Send_NRPN(30, 5);
    ASSERT_TRUE(waitUntil([&] { return !answering.synth.nrpns.empty(); }, Patience));
    EXPECT_TRUE(silent.synth.nrpns.empty());
    MIDI_Port_Module::KillMIDI();
}

INSTANTIATE_TEST_SUITE_P(Units, TwoUnitsOverJack, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool> &silent) {
                             return silent.param ? "TheFirstSilent" : "TheSecondSilent";
                         });

} // namespace
