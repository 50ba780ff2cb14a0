#include "EditorPanelRun.h"

#include "editor/OnLineClass.h"
#include "files/MidiSettingsFile.h"
#include "support/JackServer.h"
#include "support/SimulatedSynthPorts.h"

#include <QLabel>

#include <algorithm>
#include <array>
#include <chrono>

namespace {

using EditorOverJack = EditorPanelRun;

TEST_F(EditorOverJack, ShowsTheEditBufferSendsKnobsAndFollowsProgramChanges)
{
    ASSERT_TRUE(server.start()) << server.error();
    SimulatedSynthPeer peer;
    ASSERT_TRUE(peer.open()) << peer.error();
    Bytes sound = SimulatedSynth::makeProgram(4, 44);
    sound[ULK_Program::CategoryOffset] = 5; // a category the record keeps as it is
    peer.synth.editBuffer = sound;

    returningUserOnJack(peer);

    start();
    showPanel();
    standInForTheParameterTimer();
    ASSERT_TRUE(MIDI_Port_Module::isOutputOpen());
    ASSERT_TRUE(MIDI_Port_Module::isInputOpen());

    // The edit buffer, requested after the splash, fills the whole panel.
    ASSERT_TRUE(waitUntil([&] { return Declaration_Module::EVL_EDIT->Data == sound; }, Patience))
        << peer.synth.requests.size() << " requests, " << peer.synth.repliesSent << " replies";
    QApplication::processEvents();
    ULK_Program shown;
    shown.SetData(sound);
    for (const std::int64_t index : {0, 3, 8, 23, 29, 36, 41, 49, 64, 77, 86, 95, 98, 105}) {
        SCOPED_TRACE(index);
        const UlKVirCont &control = par(index);
        EXPECT_EQ(control.xValue, std::clamp(shown.get_PARM(index), control.Min, control.Max));
    }
    EXPECT_TRUE(peer.synth.nrpns.empty());
    EXPECT_FALSE(Declarations::GONOT);

    // A knob drag sends its NRPN at once.
    EditA_Con &panel = *view->EdPA();
    Section_Class &filter = *panel.SECTOR_08_filter();
    if (!filter.isVisible)
        panel.ArrangeEdit(8);
    ASSERT_TRUE(filter.isVisible);
    const std::int64_t before = Declaration_Module::EVL_EDIT->get_PARM(29);
    dragKnob(filter, 29, 40);
    const std::int64_t after = Declaration_Module::EVL_EDIT->get_PARM(29);
    EXPECT_NE(after, before);
    ASSERT_TRUE(waitUntil(
        [&] {
            return !peer.synth.nrpns.empty() &&
                   peer.synth.nrpns.back() == SimulatedSynth::Nrpn{29, static_cast<int>(after)};
        },
        Patience));
    for (const auto &nrpn : peer.synth.nrpns)
        EXPECT_EQ(nrpn.number, 29);

    // A program change from the synthesizer selects the stored program and shows it.
    ULK_Program stored;
    stored.SetData(SimulatedSynth::makeProgram(2, 17));
    stored.SetCat(3);
    stored.SetNameA("Stored Bell");
    Declaration_Module::X_PROG.put(2, 17, stored);
    const std::size_t nrpnsBefore = peer.synth.nrpns.size();
    peer.send({0xB0, 32, 2});
    peer.send({0xC0, 17});
    ASSERT_TRUE(
        waitUntil([&] { return Declaration_Module::EVL_EDIT->Data == stored.Data; }, Patience));
    QApplication::processEvents();
    EXPECT_EQ(Program_Module::Cur_SBn, 2);
    EXPECT_EQ(Program_Module::Cur_SPr, 17);
    EXPECT_EQ(par(29).xValue, std::clamp(stored.get_PARM(29), par(29).Min, par(29).Max));
    ASSERT_NE(TopFrame::current(), nullptr);
    EXPECT_EQ(TopFrame::current()->OLED()->CurSndT.trimmed(), "Stored Bell");
    // Showing it echoed nothing: an echo would have arrived before this marker, as the port
    // keeps order.
    MIDI_Module::Send_NRPN(30, 5);
    ASSERT_TRUE(waitUntil([&] { return peer.synth.nrpns.size() > nrpnsBefore; }, Patience));
    EXPECT_EQ(peer.synth.nrpns.size(), nrpnsBefore + 1);
    EXPECT_EQ(peer.synth.nrpns.back(), (SimulatedSynth::Nrpn{30, 5}));

    MIDI_Port_Module::KillMIDI();
}

TEST_F(EditorOverJack, AFirstRunShowsTheSynthesizersEditBufferWithNoUserAction)
{
    ASSERT_TRUE(server.start()) << server.error();
    // Found by its client name: no port was ever chosen, no settings file exists.
    SimulatedSynthPeer peer(MIDI_Port_Module::SynthesizerName);
    ASSERT_TRUE(peer.open()) << peer.error();
    Bytes sound = SimulatedSynth::makeProgram(6, 61);
    sound[ULK_Program::CategoryOffset] = 2; // a category the record keeps as it is
    peer.synth.editBuffer = sound;
    MIDI_Port_Module::setBackend(nullptr);
    MIDI_Port_Module::setSysexPause(10);

    start();
    showPanel();
    const auto shown = [&] { return Declaration_Module::EVL_EDIT->Data == sound; };
    // No user action is needed, however long a busy machine takes; how long it took on this
    // run is recorded beside the result as shown_after_ms.
    ASSERT_TRUE(waitUntil(shown, Patience))
        << peer.synth.requests.size() << " requests, " << peer.synth.repliesSent << " replies";
    RecordProperty("shown_after_ms",
                   static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        Clock::now() - startedAt)
                                        .count()));
    EXPECT_TRUE(MIDI_Port_Module::isOutputOpen());
    EXPECT_TRUE(MIDI_Port_Module::isInputOpen());
    QApplication::processEvents();
    ULK_Program expected;
    expected.SetData(sound);
    for (const std::int64_t index : {0, 8, 29, 41, 77, 98}) {
        SCOPED_TRACE(index);
        const UlKVirCont &control = par(index);
        EXPECT_EQ(control.xValue, std::clamp(expected.get_PARM(index), control.Min, control.Max));
    }
    // The on-line test of the search was answered.
    EXPECT_TRUE(waitUntil([] { return OnLineClass::text() == "ON-LINE"; }, Patience));
    EXPECT_TRUE(TopFrame::current()->MidiStatus()->text().isEmpty());
    EXPECT_TRUE(told.empty());
    MIDI_Port_Module::KillMIDI();
}

} // namespace
