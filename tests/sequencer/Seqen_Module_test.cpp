/*
 * Exercises direct edits of single step bytes and the choice of the current track. An edit
 * replaces either the lower seven bits or bit 7 of a note or velocity byte and keeps the other
 * part. With the last argument false the new value goes no further than the parameter table; with
 * true it also reaches the edit program and the synth, unless GONOT holds the message back.
 */
#include "SequencerFixture.h"

namespace {

using Nrpns = std::vector<std::pair<int, int>>;

} // namespace

class SeqenModuleTest : public SequencerFixture
{
};

TEST_F(SeqenModuleTest, DirectEditsChangeValueBitsOrBitSevenAndSend)
{
    struct Edit
    {
        const char *what;
        SeqStep before;
        std::function<void()> edit;
        int note;
        int velocity;
        Nrpns sent;
    };
    // The sent numbers are 137 or 201 plus 128 * track + step: the velocity of track 4, step 63 is
    // 201 + 512 + 63 = 776, and its value is 7 + 128 = 135.
    const std::vector<Edit> edits{
        {"note value keeps the tie",
         {0, 0, 188, 228},
         [] { Seqen_Module::Change_Note_Number(0, 0, 62, true); },
         190,
         228,
         {{137, 190}}},
        {"tie cleared",
         {0, 0, 188, 228},
         [] { Seqen_Module::Change_Note_Number_Flag(0, 0, false, true); },
         60,
         228,
         {{137, 60}}},
        {"in-sequence bit set",
         {2, 5, 60, 100},
         [] { Seqen_Module::Change_Note_Velocity_Flag(2, 5, true, true); },
         60,
         228,
         {{462, 228}}},
        {"velocity keeps the bit",
         {4, 63, 60, 228},
         [] { Seqen_Module::Change_Note_Velocity(4, 63, 7, true); },
         60,
         135,
         {{776, 135}}},
    };
    for (const Edit &e : edits) {
        SCOPED_TRACE(e.what);
        put(e.before);
        clearSent();
        e.edit();
        EXPECT_EQ(noteAt(e.before.track, e.before.step), e.note);
        EXPECT_EQ(velocityAt(e.before.track, e.before.step), e.velocity);
        EXPECT_EQ(nrpnsSent(), e.sent);
        EXPECT_EQ(par(e.sent.front().first).xValue, e.sent.front().second);
    }
}

TEST_F(SeqenModuleTest, WithoutSendOnlyTheParameterTableChanges)
{
    put({1, 2, 70, 228});
    Seqen_Module::Change_Note_Number(1, 2, 40, false);
    EXPECT_EQ(par(SequencerSteps::noteByte(1, 2)).xValue, 40);
    EXPECT_EQ(noteAt(1, 2), 70);
    EXPECT_TRUE(sentToSynth().empty());

    // With GONOT set the byte is still stored, 228 - 128 = 100, but no message leaves.
    Declarations::GONOT = true;
    Seqen_Module::Change_Note_Velocity_Flag(1, 2, false, true);
    Declarations::GONOT = false;
    EXPECT_EQ(velocityAt(1, 2), 100);
    EXPECT_TRUE(sentToSynth().empty());
}

TEST_F(SeqenModuleTest, EditsStartFromTheEditProgramNotAStaleTableValue)
{
    // The table last saw 188 here; a range reset then wrote the byte straight into the edit
    // program. Setting the tie starts from what the edit program holds now.
    setLastStep(63);
    put({0, 6, 188, 228});
    Seqen_Module::Change_Note_Number_Flag(0, 6, true, false);
    ASSERT_EQ(par(SequencerSteps::noteByte(0, 6)).xValue, 188);
    view().fun_ResetTrack(0, 0, 6, 6);
    ASSERT_EQ(noteAt(0, 6), 60);
    // The table still holds 188, the very value to send, so an edit that skipped unchanged table
    // values would leave the reset 60 in place.
    Seqen_Module::Change_Note_Number_Flag(0, 6, true, true);
    EXPECT_EQ(noteAt(0, 6), 188);
    EXPECT_EQ(nrpnsSent(), (Nrpns{{143, 188}}));
    Seqen_Module::Change_Note_Velocity(0, 6, 30, true);
    EXPECT_EQ(velocityAt(0, 6), 128 + 30);
}

TEST_F(SeqenModuleTest, CurrentTrackIsShownOnlyByAnOpenWindow)
{
    Sequen_Module::SetCurTrack(3);
    EXPECT_EQ(Sequen_Module::Cur_Track, 3);
    EXPECT_TRUE(calls.empty());
    Seqen_Module::SeqWin_ON = true;
    // Setting the track that is already current still notifies the open window, hence two calls.
    Sequen_Module::SetCurTrack(3);
    Sequen_Module::SetCurTrack(4);
    EXPECT_EQ(calls, (std::vector<std::string>{"show track", "show track"}));
}
