/*
 * Exercises the sequencer's view model on top of the fixture's edit program: its geometry and
 * cached lengths, the audition of notes, the reset of a range of steps and the search for the
 * highest sounding note. The tests write raw step bytes with setLastStep, put and fillBackground,
 * call the view, then compare bytes, cells or sent MIDI messages. Bit 7 of a note byte is the tie.
 * Bit 7 of a velocity byte marks the step as inside the sequence, whose length is read from track
 * 0.
 */
#include "SequencerFixture.h"

#include "keyboard/Key_Piano_Module.h"

namespace {

using Bytes = platform::ByteBuffer;

} // namespace

class PolySeqClassTest : public SequencerFixture
{
};

TEST_F(PolySeqClassTest, NewViewModelGeometryAndCache)
{
    const PolySeqClass fresh;
    EXPECT_EQ(fresh.SeqLen_A, 0);
    EXPECT_EQ(fresh.N_Height, 18);
    EXPECT_EQ(fresh.Max_HOR(), 33);
    EXPECT_EQ(fresh.Max_VER(), 102);
    EXPECT_FALSE(fresh.PlayNotes_Enabled);
    ASSERT_TRUE(fresh.Seq_S[0] && fresh.Seq_S[1]);
    EXPECT_EQ(fresh.Seq_S[1]->LAYER, 1);
    EXPECT_EQ(fresh.Seq_S[1]->NOTE[5][63].TRACK, 5);
    EXPECT_EQ(fresh.Seq_S[1]->NOTE[5][63].STP, 63);

    PolySeqClass scaled;
    // 10 and -1 are ignored, so the height stays at 18 until the valid 9 makes it 4.
    scaled.Scale_Vertical(10);
    scaled.Scale_Vertical(-1);
    EXPECT_EQ(scaled.N_Height, 18);
    scaled.Scale_Vertical(9);
    EXPECT_EQ(scaled.N_Height, 4);
    EXPECT_EQ(scaled.Max_VER(), 7);

    setLastStep(15);
    view().SequencerLen(0, 0);
    // get_SequenceLen gives a cached length: the bits now say 40, but layer 0 still answers 15
    // because SequencerLen has not read them again for it. The call for layer 1 fills a cache of
    // its own.
    setLastStep(40);
    EXPECT_EQ(view().get_SequenceLen(0), 15);
    view().SequencerLen(1, 0);
    EXPECT_EQ(view().get_SequenceLen(1), 40);
    EXPECT_EQ(view().get_SequenceLen(0), 15);
}

TEST_F(PolySeqClassTest, AuditionSoundsOneNoteAtATime)
{
    view().Play_Note_ON(60, 100);
    view().Play_Note_OFF();
    EXPECT_TRUE(sentToSynth().empty());

    view().PlayNotes_Enabled = true;
    view().Play_Note_ON(60, 100);
    // A repeated key sends nothing, and a new key first releases the one that sounds: 60, 60, 61
    // gives on 60, off 60, on 61.
    view().Play_Note_ON(60, 100);
    view().Play_Note_ON(61, 100);
    view().Play_Note_OFF();
    // Notes 1, 0 and 128 send nothing, and 1 leaves no mark in NotesPlayed.
    view().Play_Note_ON(1, 100);
    view().Play_Note_ON(0, 100);
    view().Play_Note_ON(128, 100);
    const std::vector<Bytes> expected{
        {0x90, 0x3C, 0x64}, {0x80, 0x3C, 0x00}, {0x90, 0x3D, 0x64}, {0x80, 0x3D, 0x00}};
    EXPECT_EQ(sentToSynth(), expected);
    EXPECT_FALSE(view().NotesPlayed[1]);

    // Off keeps its marks while audition is switched off, and releases them when it is on.
    clearSent();
    // The channel goes into the low four bits of the status byte: 0x90 becomes 0x93 and 0x80
    // becomes 0x83.
    Key_Piano_Module::MIDI_CH = 3;
    view().Play_Note_ON(70, 0);
    view().PlayNotes_Enabled = false;
    view().Play_Note_OFF();
    EXPECT_TRUE(view().NotesPlayed[70]);
    view().PlayNotes_Enabled = true;
    view().Play_Note_OFF();
    const std::vector<Bytes> onChannel{{0x93, 70, 0}, {0x83, 70, 0}};
    EXPECT_EQ(sentToSynth(), onChannel);
}

TEST_F(PolySeqClassTest, RangeResetWritesRestsAndKeepsTrackZerosLength)
{
    struct Reset
    {
        const char *what;
        int track;
        int start;
        int end;
        std::vector<SeqStep> changed;
    };
    // Inside the sequence track 0 gets velocity 128, a rest that keeps bit 7; past step 15 it gets
    // 0, so the length stays as it was. A range that starts after the end changes nothing, and
    // track 3 gets 0 because its bits do not define the length.
    const std::vector<Reset> resets{
        {"track 0 inside the sequence",
         0,
         4,
         8,
         {{0, 4, 60, 128}, {0, 5, 60, 128}, {0, 6, 60, 128}, {0, 7, 60, 128}, {0, 8, 60, 128}}},
        {"track 0 across the end",
         0,
         14,
         17,
         {{0, 14, 60, 128}, {0, 15, 60, 128}, {0, 16, 60, 0}, {0, 17, 60, 0}}},
        {"track 0 after the end", 0, 20, 30, {}},
        {"track 3", 3, 4, 6, {{3, 4, 60, 0}, {3, 5, 60, 0}, {3, 6, 60, 0}}},
    };
    for (const Reset &r : resets) {
        SCOPED_TRACE(r.what);
        fillBackground(15);
        put({0, 17, 30, 128 + 5}); // a stray in-sequence bit after the sequence's end
        // Comparing with a copy of the whole program also catches a write outside the range.
        Bytes expected = edit().Data;
        for (const SeqStep &s : r.changed) {
            expected[SequencerSteps::noteByte(s.track, s.step)] = static_cast<std::uint8_t>(s.note);
            expected[SequencerSteps::velocityByte(s.track, s.step)] =
                static_cast<std::uint8_t>(s.velocity);
        }
        clearSent();
        view().fun_ResetTrack(0, r.track, r.start, r.end);
        EXPECT_EQ(edit().Data, expected);
        EXPECT_EQ(view().SeqLen_A, 15);
        EXPECT_TRUE(sentToSynth().empty());
    }

    fillBackground(15);
    view().fun_ResetAllTracks(0);
    EXPECT_EQ(seq().SequencerLen(0, 0), 15);
    for (int track = 0; track < 6; ++track)
        for (int step = 0; step < 64; ++step) {
            EXPECT_EQ(noteAt(track, step), 60);
            EXPECT_EQ(velocityAt(track, step), track == 0 && step <= 15 ? 128 : 0);
        }
}

TEST_F(PolySeqClassTest, HighestSoundingNoteOfTheSequence)
{
    SeqSurf_Class &surface = *view().Seq_S[0];
    struct Search
    {
        const char *what;
        int last;
        std::vector<SeqStep> steps;
        int count;
        int highest;
    };
    const std::vector<Search> searches{
        {"no step in the sequence", -1, {{2, 0, 90, 100}}, -1, 1},
        {"no note", 63, {}, 63, 1},
        {"a rest does not count", 63, {{1, 3, 60, 100 + 128}, {2, 3, 120, 128}}, 63, 60},
        {"a tied continuation does not count",
         63,
         {{1, 3, 60, 228}, {1, 4, 127 + 128, 228}},
         63,
         60},
        {"past the sequence end", 39, {{0, 3, 50, 228}, {5, 40, 100, 228}}, 39, 50},
        {"the top of two tracks", 63, {{0, 3, 60, 228}, {3, 9, 72, 228}}, 63, 72},
    };
    for (const Search &s : searches) {
        SCOPED_TRACE(s.what);
        edit().SetData(Bytes(1024, 0));
        setLastStep(s.last);
        // The steps go in after the length: a track 0 step put without the added 128 would clear
        // its bit and end the sequence there.
        put(s.steps);
        EXPECT_EQ(surface.Center_it(s.count), s.highest);
    }
    // A shorter search leaves the later cells as they were and does not look at them.
    edit().SetData(Bytes(1024, 0));
    setLastStep(63);
    put({{0, 50, 99, 228}, {0, 2, 40, 228}});
    EXPECT_EQ(surface.Center_it(63), 99);
    edit().SetData(Bytes(1024, 0));
    setLastStep(63);
    put({0, 2, 40, 228});
    EXPECT_EQ(surface.Center_it(10), 40);
    EXPECT_TRUE(surface.NOTE[0][50].ON);
    EXPECT_EQ(surface.NOTE[0][50].noteValue, 99);
}
