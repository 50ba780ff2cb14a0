// End to end: the sequencer window opened by the SEQUENCER button of the started editor, its
// play marker following the MIDI clock that the simulated synthesizer sends over JACK.

#include "EditorPanelRun.h"

#include "files/MidiSettingsFile.h"
#include "midi/ModuleNew.h"
#include "midi/Q6_Select_Module.h"
#include "sequencer/Seqen_Module.h"
#include "sequencer/SequencerSteps.h"
#include "sequencer/ui/SeqEditCon.h"
#include "sequencer/ui/SeqGP.h"
#include "sequencer/ui/SqS_Hor_Control.h"
#include "support/JackServer.h"
#include "support/SimulatedSynthPorts.h"

namespace {

constexpr int SequencerPlay = 105;

class SequencerClockOverJack : public EditorPanelRun
{
protected:
    void TearDown() override
    {
        delete SeqGP::existing();
        EditorPanelRun::TearDown();
    }
};

// Track 0 plays an 8-step sequence.
platform::ByteBuffer eightSteps()
{
    platform::ByteBuffer sound = SimulatedSynth::makeProgram(2, 7);
    sound[ULK_Program::CategoryOffset] = 5;
    for (int step = 0; step < 64; ++step) {
        sound[SequencerSteps::noteByte(0, step)] = static_cast<std::uint8_t>(60 + step % 5);
        sound[SequencerSteps::velocityByte(0, step)] =
            static_cast<std::uint8_t>(step < 8 ? 128 + 90 : 90);
    }
    return sound;
}

} // namespace

TEST_F(SequencerClockOverJack, PlayMarkerFollowsTheSynthesizersClock)
{
    ASSERT_TRUE(server.start()) << server.error();
    SimulatedSynthPeer peer;
    ASSERT_TRUE(peer.open()) << peer.error();
    const Bytes sound = eightSteps();
    peer.synth.editBuffer = sound;

    returningUserOnJack(peer);

    start();
    showPanel();
    ASSERT_TRUE(waitUntil([&] { return Declaration_Module::EVL_EDIT->Data == sound; }, Patience));
    std::string failure;
    ASSERT_TRUE(waitUntilLinkedWithEditor(peer, &failure)) << failure;

    // The main window's SEQUENCER button.
    ModuleNew::SendCommandMessage(0, 991, 0, 0);
    SeqGP *window = SeqGP::existing();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    ASSERT_TRUE(Seqen_Module::SeqWin_ON);
    SqS_Hor_Control &ruler = *window->SeqPE()->SHC();
    EXPECT_EQ(ruler.runnerStep(), -1);

    const int divider = static_cast<int>(Declaration_Module::EVL_EDIT->getClockDivider(0));
    ASSERT_GT(divider, 0);
    const auto clocks = [&](int count) {
        for (int i = 0; i < count; ++i)
            peer.send({0xF8});
    };
    // Two runs: the second start shows step 0 again at its first clock.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        Q6_Select_Module::Turn_ArpSeq_OffOn(SequencerPlay, 1, true);
        clocks(1);
        ASSERT_TRUE(waitUntil([&] { return ruler.runnerStep() == 0; }, Patience));
        clocks(3 * divider);
        ASSERT_TRUE(waitUntil([&] { return ruler.runnerStep() == 3; }, Patience));
        EXPECT_EQ(ruler.composed().pixel(3 * 30, 12) & 0xFFFFFF, SqS_Hor_Control::MarkerColour);
        // The sequence is 8 steps long: clock 8 * divider + 1 starts it again.
        clocks(5 * divider - 1);
        ASSERT_TRUE(waitUntil([&] { return ruler.runnerStep() == 7; }, Patience));
        clocks(1);
        ASSERT_TRUE(waitUntil([&] { return ruler.runnerStep() == 0; }, Patience));
        Q6_Select_Module::Turn_ArpSeq_OffOn(SequencerPlay, 0, true);
        ASSERT_TRUE(waitUntil([&] { return ruler.runnerStep() == -1; }, Patience));
    }
}
