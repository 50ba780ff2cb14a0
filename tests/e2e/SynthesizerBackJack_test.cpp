// The synthesizer's MIDI client ends and comes back under the same name between two sends, as a
// synthesizer switched off and on or a USB cable pulled and put back does: its ports are listed
// again under the names they had, but they are new ports that nothing of the editor is
// connected to. The editor notices, shows OFF-LINE, keeps the edit, connects again by itself
// and sends the edit; a write over the dead connection stores nothing and says so. Over a JACK
// server of the test's own, and over the machine's ALSA sequencer where it has one.

#include "EditorPanelRun.h"

#include "banks/ui/WriteProgContainer.h"
#include "controls/List_BoxClass.h"
#include "editor/OnLineClass.h"
#include "support/Pointer.h"
#include "support/SimulatedSynthPorts.h"

#include <QTest>

#include <algorithm>
#include <memory>

#include <unistd.h>

namespace {

using System = MidiTestPeer::System;

bool alsaSequencerOpens()
{
    return ::access("/dev/snd/seq", R_OK | W_OK) == 0;
}

class SynthesizerBack : public EditorPanelRun, public ::testing::WithParamInterface<System>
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
        peer = std::make_unique<SimulatedSynthPeer>("Orvane6 Simulated Synth", GetParam());
        if (!peer->open())
            return false;
        peer->synth.editBuffer = sound.Data;
        return true;
    }

    // The editor started as a returning user whose ports are the peer's.
    bool startOnTheSystem()
    {
        if (GetParam() == System::Alsa) {
            alsaForced = true;
            qputenv("ORVANE6_MIDI_API", "alsa");
        }
        returningUserOnJack(*peer);
        start();
        return MIDI_Port_Module::isOutputOpen() && MIDI_Port_Module::isInputOpen();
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

    // One notch of the wheel over the cutoff knob, in the filter section brought into sight.
    void turnCutoff()
    {
        VoicesCont *view = VoicesCont::current();
        Section_Class *filter = view->EdPA()->SECTOR_08_filter();
        if (!filter->isVisible)
            view->EdPA()->ArrangeEdit(8);
        const UlKVirCont &knob = par(Cutoff);
        wheel(*filter,
              QPoint(static_cast<int>(knob.Left + knob.Width / 2),
                     static_cast<int>(knob.Top + knob.Height / 2)),
              false);
    }

    static constexpr std::int64_t Cutoff = 29;
    ULK_Program sound;
    std::unique_ptr<SimulatedSynthPeer> peer;
    bool alsaForced = false;
};

TEST_P(SynthesizerBack, UnderTheSameNameItIsConnectedAgainGetsTheEditAndADeadWriteStoresNothing)
{
    if (GetParam() == System::Jack) {
        ASSERT_TRUE(server.start()) << server.error();
    } else if (!alsaSequencerOpens()) {
        GTEST_SKIP() << "This machine has no ALSA sequencer (/dev/snd/seq cannot be opened): "
                        "the case over ALSA cannot be made here.";
    }
    sound.SetData(SimulatedSynth::makeProgram(2, 17));
    sound.SetCat(4);
    sound.set_PARM(Cutoff, 100);
    ASSERT_TRUE(openPeer()) << peer->error();
    ASSERT_TRUE(startOnTheSystem());
    EditX::existing()->resize(1600, 1000);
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
    QTest::keyClick(EditX::existing(), Qt::Key_W, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([] { return writesnd::existing() && writesnd::existing()->isVisible(); },
                          Patience));
    const platform::ByteBuffer storedBefore = Declaration_Module::X_PROG(2, 40).Data;
    writesnd &dialog = *writesnd::existing();
    dialog.WriteProg()->Combo_BNK()->selectRow(2);
    dialog.WriteProg()->Combo_PRG()->selectRow(40);
    told.clear();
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
