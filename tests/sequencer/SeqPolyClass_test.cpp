/*
 * Exercises the sequencer's edit model, which reads and changes step bytes in the edit program and
 * sends the changes to the synth as NRPN messages. A step's note byte lies at 137 + 128 * track +
 * step and its velocity byte 64 further on; the same index serves as the NRPN number. A sent edit
 * therefore shows in three places that the tests compare: the program's bytes, the messages and
 * the parameter table. Where a test puts the same question to the view model, the answers have to
 * agree.
 */
#include "SequencerFixture.h"

#include <string>

namespace {

using Nrpns = std::vector<std::pair<int, int>>;

} // namespace

class SeqPolyClassTest : public SequencerFixture
{
};

TEST_F(SeqPolyClassTest, SequenceLengthIsTrackZerosFirstRunOfInSequenceBits)
{
    struct Length
    {
        const char *what;
        std::vector<int> setSteps;
        int last;
    };
    const std::vector<Length> lengths{
        {"steps 0..15", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, 15},
        {"a gap ends the run", {0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 63}, 7},
        {"step 0 clear", {1, 2, 3}, -1},
    };
    for (const Length &l : lengths) {
        SCOPED_TRACE(l.what);
        // Takes out the bits left by the case before, as put only touches the steps it is given.
        setLastStep(-1);
        for (const int step : l.setSteps)
            put({0, step, 60, 100 + 128});
        EXPECT_EQ(seq().SequencerLen(0, 0), l.last);
        EXPECT_EQ(view().SequencerLen(0, 0), l.last);
        EXPECT_EQ(view().SeqLen_A, l.last);
    }
    setLastStep(63);
    EXPECT_EQ(seq().SequencerLen(0, 0), 63);
}

TEST_F(SeqPolyClassTest, NotesAreVelocitiesAboveZeroInsideTrackZerosSequence)
{
    setLastStep(15);
    put({0, 16, 60, 100});
    put({0, 10, 60, 128});
    put({3, 20, 60, 50});
    EXPECT_FALSE(seq().is_Note(0, 0, 16));
    EXPECT_FALSE(seq().is_Note(0, 0, 10)); // a rest inside the sequence
    EXPECT_EQ(seq().get_Value_Vel(0, 0, 10), 0);
    EXPECT_FALSE(seq().is_Note(0, 3, 20));
    // setLastStep changes nothing but bit 7 on track 0, so track 3 keeps its velocity of 50
    // without an in-sequence bit.
    setLastStep(20);
    // Track 3's own bits do not count.
    EXPECT_TRUE(seq().is_Note(0, 3, 20));
    EXPECT_TRUE(view().is_Note(0, 3, 20));
    setLastStep(-1);
    EXPECT_FALSE(seq().is_Note(0, 3, 20));
    put({0, 0, 60, 100});
    EXPECT_FALSE(seq().is_Note(0, 0, 0));
}

TEST_F(SeqPolyClassTest, TiedStepReadsItsNoteWithoutTheTieBit)
{
    put({2, 5, 60 + 128, 200});
    EXPECT_EQ(seq().get_Value_Note(0, 2, 5), 60);
    EXPECT_EQ(seq().get_Value_Tie(0, 2, 5), 1);
    EXPECT_TRUE(seq().is_Tie(0, 2, 5));
    // The test_seq functions give the stored byte as text, bit 7 included: 60 + 128 = 188.
    EXPECT_EQ(seq().test_seq_NOTE(0, 2, 5), "188");
    EXPECT_EQ(seq().test_seq_VEL(0, 2, 5), "200");
    EXPECT_EQ(view().get_Value_Note(0, 2, 5), 60);
    EXPECT_EQ(view().get_Value_Tie(0, 2, 5), 1);
    // Track 2 starts at 137 + 2 * 128 = 393 for notes and at 201 + 2 * 128 = 457 for velocities;
    // the layer in the first argument adds nothing.
    EXPECT_EQ(seq().Offset_NOTE(0, 2), 393);
    EXPECT_EQ(seq().Offset_VEL(1, 2), 457);
    EXPECT_EQ(view().Offset_NOTE(1, 5), 777);
    EXPECT_EQ(view().Offset_VEL(0, 5), 841);
}

TEST_F(SeqPolyClassTest, TieRootsAndNoteLengths)
{
    put({1, 9, 40, 228});
    // The root is the nearest untied step below the one asked about: step 9 at first, then step 4
    // once steps 5 to 9 are tied.
    EXPECT_EQ(seq().find_TieRoot(0, 1, 10), 9);
    for (int step = 5; step <= 9; ++step)
        put({1, step, 40 + 128, 228});
    EXPECT_EQ(seq().find_TieRoot(0, 1, 10), 4);
    // Tied all the way down to step 0, and step 0 itself: never before step 0.
    for (int step = 0; step <= 4; ++step)
        put({1, step, 40 + 128, 228});
    EXPECT_EQ(seq().find_TieRoot(0, 1, 10), 0);
    EXPECT_EQ(seq().find_TieRoot(0, 1, 0), 0);
    EXPECT_EQ(seq().find_TieRoot(0, 1, 1), 0);

    for (int step = 61; step <= 63; ++step)
        put({4, step, 40 + 128, 228});
    // The length counts the tied steps that follow: 61, 62 and 63 give 3 for step 60, and step 63
    // has nothing after it.
    EXPECT_EQ(seq().get_NoteLength(0, 4, 60), 3);
    EXPECT_EQ(view().get_NoteLength(0, 4, 60), 3);
    EXPECT_EQ(seq().get_NoteLength(0, 4, 63), 0);
    EXPECT_EQ(view().get_NoteLength(0, 4, 63), 0);
}

TEST_F(SeqPolyClassTest, SingleEditsStoreAndSendTheWholeByte)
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
    // An edit of the lower seven bits has to keep bit 7, which means something else: velocity 90
    // on a step in the sequence is stored as 90 + 128 = 218. A new note takes the step's velocity,
    // or 100 on a rest, and sets the in-sequence bit even where it was clear. An empty sent list
    // means that no message may leave.
    const std::vector<Edit> edits{
        {"velocity keeps the in-sequence bit",
         {0, 0, 60, 228},
         [] { seq().Send_Sequencer_Velocity(0, 0, 0, 90); },
         60,
         218,
         {{201, 218}}},
        {"velocity without the bit",
         {0, 0, 60, 50},
         [] { seq().Send_Sequencer_Velocity(0, 0, 0, 90); },
         60,
         90,
         {{201, 90}}},
        {"tie on",
         {1, 3, 60, 228},
         [] { seq().Send_Sequencer_Tie(0, 1, 3, 1); },
         188,
         228,
         {{268, 188}}},
        {"tie off",
         {1, 3, 188, 228},
         [] { seq().Send_Sequencer_Tie(0, 1, 3, 0); },
         60,
         228,
         {{268, 60}}},
        {"note keeps the tie bit",
         {5, 63, 188, 228},
         [] { seq().Send_Sequencer_Note(0, 5, 63, 64); },
         192,
         228,
         {{840, 192}}},
        {"a new note on a rest",
         {2, 4, 60, 128},
         [] { seq().Note_xCreate(0, 2, 4, 72); },
         72,
         228,
         {{397, 72}, {461, 228}}},
        {"a new note keeps the step's velocity",
         {2, 4, 60, 90},
         [] { seq().Note_xCreate(0, 2, 4, 72); },
         72,
         218,
         {{397, 72}, {461, 218}}},
        {"a new note clears the tie",
         {2, 4, 188, 128},
         [] { seq().Note_xCreate(0, 2, 4, 61); },
         61,
         228,
         {{397, 61}, {461, 228}}},
        {"delete keeps the bit",
         {3, 0, 70, 228},
         [] { seq().Note_xDelete(0, 3, 0); },
         70,
         128,
         {{585, 128}}},
        {"delete without the bit",
         {3, 0, 70, 50},
         [] { seq().Note_xDelete(0, 3, 0); },
         70,
         0,
         {{585, 0}}},
        {"in-sequence bit stored only",
         {0, 9, 1, 40},
         [] { seq().set_Value_HiVel(0, 0, 9, true, false); },
         1,
         168,
         {}},
        {"in-sequence bit sent",
         {0, 9, 1, 168},
         [] { seq().set_Value_HiVel(0, 0, 9, false, true); },
         1,
         40,
         {{210, 40}}},
        {"the unused tie edit",
         {0, 9, 1, 168},
         [] { seq().not_used_Change_and_Send_Seq_Tie(0, 0, 9, 1); },
         1,
         168,
         {}},
    };
    for (const Edit &e : edits) {
        SCOPED_TRACE(e.what);
        // The cases share one program, so the step's two bytes are set anew and the messages of
        // the case before are dropped.
        put(e.before);
        clearSent();
        e.edit();
        EXPECT_EQ(noteAt(e.before.track, e.before.step), e.note);
        EXPECT_EQ(velocityAt(e.before.track, e.before.step), e.velocity);
        EXPECT_EQ(nrpnsSent(), e.sent);
        // The parameter table holds what was sent.
        for (const auto &[number, value] : e.sent)
            EXPECT_EQ(par(number).xValue, value);
    }
    // mNoteVelocity holds the velocity of the last created note. The last creation in the table
    // was on a rest and got 100 although the one before it had used 90, so a rest does not take
    // over the remembered value.
    EXPECT_EQ(seq().mNoteVelocity, 100);
    put({2, 4, 60, 90});
    seq().Note_xCreate(0, 2, 4, 72);
    EXPECT_EQ(seq().mNoteVelocity, 90);
}

TEST_F(SeqPolyClassTest, LengthEditRewritesAndSendsTrackZerosSixtyFourBits)
{
    // All 64 bits start out set, so the new length has to clear those of steps 16 to 63.
    setLastStep(63);
    put({0, 3, 60, 100 + 128});
    seq().Send_Sequencer_Length(0, 15);
    EXPECT_EQ(seq().SequencerLen(0, 0), 15);
    EXPECT_EQ(view().SeqLen_A, 15);
    EXPECT_EQ(velocityAt(0, 3), 228);
    Nrpns expected;
    for (int step = 0; step < 64; ++step)
        expected.push_back({201 + step, velocityAt(0, step)});
    EXPECT_EQ(nrpnsSent(), expected);
    EXPECT_LT(velocityAt(0, 16), 128);

    // Both layers work on the same bits in the edit program but cache their lengths apart:
    // SeqLen_A still says 15 while a fresh read for layer 0 gives -1.
    seq().Send_Sequencer_Length(1, -1);
    EXPECT_EQ(view().SeqLen_B, -1);
    EXPECT_EQ(view().SeqLen_A, 15);
    EXPECT_EQ(seq().SequencerLen(0, 0), -1);
}

TEST_F(SeqPolyClassTest, WhileReceivedDataIsAppliedEditsStoreButSendNothing)
{
    Declarations::GONOT = true;
    put({0, 0, 60, 228});
    seq().Send_Sequencer_Velocity(0, 0, 0, 90);
    seq().Note_xCreate(0, 1, 1, 50);
    seq().Send_Sequencer_Length(0, 7);
    Declarations::GONOT = false;
    EXPECT_EQ(velocityAt(0, 0), 218);
    EXPECT_EQ(noteAt(1, 1), 50);
    EXPECT_EQ(seq().SequencerLen(0, 0), 7);
    EXPECT_TRUE(sentToSynth().empty());
}

TEST_F(SeqPolyClassTest, WithoutAnEditProgramNothingIsReadWrittenOrSent)
{
    // The new program holds no data. Reads then answer -1 or false, and the edits must not fill
    // the program, so OK() stays false.
    Declaration_Module::EVL_EDIT = std::make_unique<ULK_Program>();
    seq().Note_xCreate(0, 0, 0, 60);
    seq().Send_Sequencer_Length(0, 5);
    EXPECT_EQ(seq().SequencerLen(0, 0), -1);
    EXPECT_FALSE(seq().is_Note(0, 0, 0));
    EXPECT_TRUE(sentToSynth().empty());
    EXPECT_FALSE(edit().OK());
}
