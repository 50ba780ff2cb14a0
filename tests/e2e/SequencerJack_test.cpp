// End to end: the sequencer model and the step inspector in the started editor, over JACK,
// against the simulated synthesizer.

#include "EditorPanelRun.h"

#include "files/MidiSettingsFile.h"
#include "midi/ModuleNew.h"
#include "midi/SysexMessage.h"
#include "sequencer/PolySeqClass.h"
#include "sequencer/PolySeq_Functions_Module.h"
#include "sequencer/SeqPolyClass.h"
#include "sequencer/SeqX_Module.h"
#include "sequencer/SequencerSteps.h"
#include "sequencer/ui/DebSeq.h"
#include "support/JackServer.h"
#include "support/SimulatedSynthPorts.h"

#include <QSlider>

#include <algorithm>

namespace {

class SequencerOverJack : public EditorPanelRun
{
protected:
    void TearDown() override
    {
        delete DebSeq::existing();
        EditorPanelRun::TearDown();
    }

    // The four controllers of one NRPN on channel 1, in the order they must arrive.
    static std::vector<Bytes> nrpnMessages(int number, int value)
    {
        return {{0xB0, 99, static_cast<std::uint8_t>(number / 128)},
                {0xB0, 98, static_cast<std::uint8_t>(number % 128)},
                {0xB0, 6, static_cast<std::uint8_t>(value / 128)},
                {0xB0, 38, static_cast<std::uint8_t>(value % 128)}};
    }

    static bool containsRun(const std::vector<Bytes> &messages, const std::vector<Bytes> &run)
    {
        return std::search(messages.begin(), messages.end(), run.begin(), run.end()) !=
               messages.end();
    }
};

// A program whose track 0 plays 16 steps of rising notes, with a rest at step 0 of track 1.
platform::ByteBuffer sequenceProgram()
{
    platform::ByteBuffer sound = SimulatedSynth::makeProgram(3, 21);
    sound[ULK_Program::CategoryOffset] = 5;
    for (int track = 0; track < 6; ++track)
        for (int step = 0; step < 64; ++step) {
            sound[SequencerSteps::noteByte(track, step)] =
                static_cast<std::uint8_t>(48 + step % 24);
            sound[SequencerSteps::velocityByte(track, step)] =
                static_cast<std::uint8_t>(track == 0 && step < 16 ? 80 + 128 : 80);
        }
    sound[SequencerSteps::velocityByte(0, 0)] = 128; // a rest inside the sequence
    return sound;
}

} // namespace

TEST_F(SequencerOverJack, StepEditsAndTrackFunctionsArriveAsTheirMessages)
{
    ASSERT_TRUE(server.start()) << server.error();
    SimulatedSynthPeer peer;
    ASSERT_TRUE(peer.open()) << peer.error();
    const Bytes sound = sequenceProgram();
    peer.synth.editBuffer = sound;

    returningUserOnJack(peer);

    start();
    showPanel();
    ASSERT_TRUE(MIDI_Port_Module::isOutputOpen());
    ASSERT_TRUE(MIDI_Port_Module::isInputOpen());
    ASSERT_TRUE(waitUntil([&] { return Declaration_Module::EVL_EDIT->Data == sound; }, Patience));
    ASSERT_NE(Declaration_Module::EVL_SEQ, nullptr);
    ASSERT_NE(SeqX_Module::SEQ_EDIT, nullptr);
    std::string failure;
    ASSERT_TRUE(waitUntilLinkedWithEditor(peer, &failure)) << failure;
    const auto synthShowsTheEditProgram = [&] {
        return peer.synth.editBuffer == Declaration_Module::EVL_EDIT->Data;
    };

    // A step edit: velocity 100 on track 1, step 1, inside the sequence, is parameter 201 with
    // the whole byte 228.
    SeqPolyClass &seq = *Declaration_Module::EVL_SEQ;
    seq.Send_Sequencer_Velocity(0, 0, 0, 100);
    const auto velocity = nrpnMessages(201, 228);
    ASSERT_EQ(velocity,
              (std::vector<Bytes>{{0xB0, 99, 1}, {0xB0, 98, 73}, {0xB0, 6, 1}, {0xB0, 38, 100}}));
    ASSERT_TRUE(waitUntil([&] { return containsRun(peer.received(), velocity); }, Patience));
    EXPECT_TRUE(waitUntil(synthShowsTheEditProgram, Patience));

    // The step inspector, opened by command 5030, sets the tie of track 2, step 4.
    ModuleNew::SendCommandMessage(0, 5030, 0, 0);
    DebSeq *inspector = DebSeq::existing();
    ASSERT_NE(inspector, nullptr);
    EXPECT_TRUE(inspector->isVisible());
    inspector->Set_Current(5, 3);
    inspector->NoteHB_MouseDown();
    const int tieByte = sound[SequencerSteps::noteByte(1, 3)] + 128;
    ASSERT_TRUE(waitUntil(
        [&] {
            return containsRun(peer.received(),
                               nrpnMessages(SequencerSteps::noteByte(1, 3), tieByte));
        },
        10000));
    inspector->NoteVelVal()->setValue(33);
    ASSERT_TRUE(waitUntil(
        [&] {
            return containsRun(peer.received(),
                               nrpnMessages(SequencerSteps::velocityByte(1, 3), 33));
        },
        10000));
    EXPECT_TRUE(waitUntil(synthShowsTheEditProgram, Patience));

    // A track function on tracks 1 and 3 over the sequence: one edit-buffer dump of the result.
    seq.Track_E.fill(false);
    seq.Track_E[0] = seq.Track_E[2] = true;
    seq.Fun_set_Range_L(0, 0);
    seq.Fun_set_Range_R(0, 63);
    EXPECT_EQ(seq.SeqFunEnd, 15);
    peer.clearReceived();
    ASSERT_TRUE(PolySeq_Functions_Module::ApplyFunction(0, "Transpose Oct. Up"));
    const Bytes transposed = Declaration_Module::EVL_EDIT->Data;
    EXPECT_EQ(transposed[SequencerSteps::noteByte(0, 1)],
              sound[SequencerSteps::noteByte(0, 1)] + 12);
    EXPECT_EQ(transposed[SequencerSteps::noteByte(0, 0)], 48 + 12); // a note since the step edit
    EXPECT_EQ(transposed[SequencerSteps::noteByte(0, 16)], sound[SequencerSteps::noteByte(0, 16)]);
    const Bytes dump = SysexMessage::editBufferDump(transposed);
    ASSERT_TRUE(waitUntil([&] { return containsRun(peer.received(), {dump}); }, Patience));
    EXPECT_TRUE(waitUntil(synthShowsTheEditProgram, Patience));
    EXPECT_EQ(
        newUpdateModule::undoHistory().Description[newUpdateModule::undoHistory().undoCount() - 1],
        "Transpose Oct. Up");

    // A riff on the same tracks, then Undo: the synthesizer ends with what the editor shows.
    ASSERT_TRUE(PolySeq_Functions_Module::ApplyRiffs(0, "Major"));
    EXPECT_TRUE(waitUntil(synthShowsTheEditProgram, Patience));
    newUpdateModule::undoHistory().Function_Undo();
    newUpdateModule::undoHistory().Function_Undo();
    EXPECT_EQ(Declaration_Module::EVL_EDIT->Data, transposed);
    EXPECT_TRUE(waitUntil(synthShowsTheEditProgram, Patience));
}
