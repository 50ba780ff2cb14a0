/*
 * Checks what the sequencer's track functions, riffs, resets, copy and paste, and range setters do
 * to the bytes of the edit buffer. The worked cases put a few steps over a filled background,
 * apply a function by name to the marked tracks, and compare the whole record, the bytes sent to
 * the synth and the undo history with an expected copy. The range and the track marks live in the
 * shared sequencer object, and a shift moves the range, so a test sets both again wherever it
 * needs a known start. The later tests cover refused clicks, several marked tracks at once and a
 * sequence without steps.
 */
#include "SequencerFixture.h"

#include "midi/SysexMessage.h"
#include "sequencer/PolySeq_Functions_Module.h"

#include <optional>
#include <set>
#include <string>

namespace {

using Bytes = platform::ByteBuffer;
using Step = SeqStep;

// Distinct steps to move around: whole bytes, bit 7 included (B and D are tied).
constexpr int A_Note = 61, A_Vel = 101 + 128;
// The tied B is stored as note byte 62 + 128 = 190 and velocity byte 102 + 128 = 230. Clearing bit
// 7 of the note gives 62 again, so a lost or moved tie shows up as a difference of exactly 128.
constexpr int B_Note = 62 + 128, B_Vel = 102 + 128;
constexpr int C_Note = 63, C_Vel = 103 + 128;
constexpr int D_Note = 64 + 128, D_Vel = 104 + 128;
constexpr int E_Note = 65, E_Vel = 105 + 128;

Step A(int track, int step)
{
    return {track, step, A_Note, A_Vel};
}
Step B(int track, int step)
{
    return {track, step, B_Note, B_Vel};
}
Step C(int track, int step)
{
    return {track, step, C_Note, C_Vel};
}
Step D(int track, int step)
{
    return {track, step, D_Note, D_Vel};
}
Step E(int track, int step)
{
    return {track, step, E_Note, E_Vel};
}
// The same step with its tie bit cleared.
Step untied(Step s)
{
    // Takes only bit 7 off the note, 190 becoming 62; the velocity byte keeps its own bit 7. The
    // cycle and shift rows use this for a step that lands on step 0, where a tie is expected to be
    // dropped.
    s.note %= 128;
    return s;
}
// A note step inside the sequence, and a tied one.
Step note(int track, int step, int number, int velocity = 90)
{
    // The added 128 sets bit 7 of the velocity byte, so the default 90 is stored as 218. A
    // velocity byte of exactly 128 is therefore a rest that still has the bit set.
    return {track, step, number, velocity + 128};
}
Step tied(int track, int step, int number)
{
    return {track, step, number + 128, 90 + 128};
}

// Both ends are inclusive step indexes: {4, 7} is four steps and {9, 9} is one. The end may lie
// past the last step of the sequence, as {4, 30} does in a sequence ending at step 5.
struct Range
{
    int start;
    int end;
};

// One worked example. The rows of the table fill the fields by position, so a field added or moved
// here has to be added or moved in every row as well.
struct Case
{
    const char *what;
    // A row of the function list, or of the riff list when riff is set.
    std::string name;
    bool riff;
    // Index of the last step in the sequence, not a count: 63 is a full sequence of 64 steps and 7
    // is one of eight.
    int lastStep;
    Range range;
    std::set<int> tracks;
    // Steps put over the background before the call; whatever is not listed keeps its background
    // bytes.
    std::vector<Step> before;
    // Steps written over a copy of the record as it was before the call. A step left out is thus
    // expected to stay unchanged, and an empty list expects no change at all.
    std::vector<Step> after;
    // Left empty, the range after the call is not checked for that row.
    std::optional<Range> rangeAfter = std::nullopt;
};

// In the rotation rows, cycling 0..3 right brings D to step 0 as 64 without its tie, while cycling
// 4..7 right keeps it as 192 on step 4. Shift Right also writes the step after the range: shifting
// 4..7 puts D on both 4 and 8. On track 0 with last step 7 this lengthens the sequence and the
// range becomes 5..8; on track 2 with last step 15, shifting 12..15 leaves the end of the range at
// 15. At step 63 there is no next step, so only the rotation remains.
const std::vector<Case> &cases()
{
    // Transposing up takes an octave off a result above 120: 120 + 1 = 121 becomes 109. Down from
    // 0 gives -1 + 12 = 11. An octave move that would leave 0..120 keeps the note, so 109 stays
    // and 100 becomes 112. Ties and rests are not transposed. Riffs add their entries to the first
    // note: Major on 60 gives 60, 64, 67 and starts over. A tied step is skipped without using an
    // entry, but a rest counts as a note even with its tie bit set, so 11 + 128 becomes 67 + 128
    // with velocity 100 + 128 = 228.
    static const std::vector<Case> table{
        // Rotations and shifts.
        {"cycle left 0..3",
         "Cycle Left",
         false,
         63,
         {0, 3},
         {1},
         {A(1, 0), B(1, 1), C(1, 2), D(1, 3)},
         {untied(B(1, 0)), C(1, 1), D(1, 2), A(1, 3)}},
        {"cycle right 0..3",
         "Cycle Right",
         false,
         63,
         {0, 3},
         {1},
         {A(1, 0), B(1, 1), C(1, 2), D(1, 3)},
         {untied(D(1, 0)), A(1, 1), B(1, 2), C(1, 3)}},
        {"cycle right 4..7 carries the ties",
         "Cycle Right",
         false,
         63,
         {4, 7},
         {2},
         {A(2, 4), B(2, 5), C(2, 6), D(2, 7)},
         {D(2, 4), A(2, 5), B(2, 6), C(2, 7)}},
        {"cycle over one step at 0 drops its tie",
         "Cycle Left",
         false,
         63,
         {0, 0},
         {3},
         {B(3, 0)},
         {untied(B(3, 0))}},
        {"cycle over one step elsewhere", "Cycle Left", false, 63, {9, 9}, {3}, {B(3, 9)}, {}},
        {"cycle right from 63", "Cycle Right", false, 63, {63, 63}, {0}, {D(0, 63)}, {}},
        {"shift right from 63",
         "Shift Right",
         false,
         63,
         {63, 63},
         {0},
         {D(0, 63)},
         {},
         Range{63, 63}},
        {"shift right 2..4 over D",
         "Shift Right",
         false,
         63,
         {2, 4},
         {4},
         {A(4, 2), B(4, 3), C(4, 4), D(4, 5)},
         {C(4, 2), A(4, 3), B(4, 4), C(4, 5)},
         Range{3, 5}},
        {"shift right 60..63 rotates",
         "Shift Right",
         false,
         63,
         {60, 63},
         {5},
         {A(5, 60), B(5, 61), C(5, 62), D(5, 63)},
         {D(5, 60), A(5, 61), B(5, 62), C(5, 63)},
         Range{61, 63}},
        {"shift right of track 0 lengthens the sequence",
         "Shift Right",
         false,
         7,
         {4, 7},
         {0},
         {A(0, 4), B(0, 5), C(0, 6), D(0, 7)},
         {D(0, 4), A(0, 5), B(0, 6), C(0, 7), D(0, 8)},
         Range{5, 8}},
        {"shift right at the last step keeps the end",
         "Shift Right",
         false,
         15,
         {12, 15},
         {2},
         {A(2, 12), B(2, 13), C(2, 14), D(2, 15)},
         {D(2, 12), A(2, 13), B(2, 14), C(2, 15), D(2, 16)},
         Range{13, 15}},
        {"shift left 2..4 before E",
         "Shift Left",
         false,
         63,
         {2, 4},
         {1},
         {A(1, 2), B(1, 3), C(1, 4), E(1, 5)},
         {B(1, 2), C(1, 3), {1, 4, E_Note, 128}, E(1, 5)},
         Range{1, 3}},
        {"shift left from 0 keeps the start",
         "Shift Left",
         false,
         15,
         {0, 3},
         {1},
         {A(1, 0), B(1, 1), C(1, 2), D(1, 3), E(1, 4)},
         {untied(B(1, 0)), C(1, 1), D(1, 2), {1, 3, E_Note, 128}, E(1, 4)},
         Range{0, 2}},
        // Transposition.
        {"transpose up folds above 120, on the marked tracks only",
         "Transpose Up",
         false,
         63,
         {10, 13},
         {0, 2},
         {note(0, 10, 120),
          note(0, 11, 125),
          tied(0, 12, 70),
          {0, 13, 50, 128},
          note(2, 10, 127),
          note(2, 11, 59),
          {2, 12, 50, 128},
          tied(2, 13, 70),
          note(1, 10, 60),
          note(1, 11, 60)},
         {note(0, 10, 109), note(0, 11, 114), note(2, 10, 116), note(2, 11, 60)}},
        {"transpose down folds below 0",
         "Transpose Dn",
         false,
         63,
         {3, 4},
         {5},
         {note(5, 3, 0), note(5, 4, 1)},
         {note(5, 3, 11), note(5, 4, 0)}},
        {"octave up keeps the top notes",
         "Transpose Oct. Up",
         false,
         63,
         {0, 2},
         {1},
         {note(1, 0, 109), note(1, 1, 115), note(1, 2, 100)},
         {note(1, 0, 109), note(1, 1, 115), note(1, 2, 112)}},
        {"octave down keeps the bottom notes",
         "Transpose Oct. Dn",
         false,
         63,
         {0, 2},
         {3},
         {note(3, 0, 5), note(3, 1, 11), note(3, 2, 60)},
         {note(3, 0, 5), note(3, 1, 11), note(3, 2, 48)}},
        {"transpose stops at the sequence end",
         "Transpose Up",
         false,
         5,
         {4, 9},
         {3},
         {note(3, 4, 40), note(3, 5, 41), {3, 6, 42, 90}},
         {note(3, 4, 41), note(3, 5, 42)},
         Range{4, 5}},
        // Range reset.
        {"reset on track 0 keeps the length",
         "Reset Track",
         false,
         15,
         {4, 8},
         {0},
         {},
         {{0, 4, 60, 128}, {0, 5, 60, 128}, {0, 6, 60, 128}, {0, 7, 60, 128}, {0, 8, 60, 128}}},
        {"reset on track 1 clears the bits",
         "Reset Track",
         false,
         15,
         {4, 7},
         {1},
         {},
         {{1, 4, 60, 0}, {1, 5, 60, 0}, {1, 6, 60, 0}, {1, 7, 60, 0}}},
        {"reset clamped to the sequence",
         "Reset Track",
         false,
         5,
         {4, 30},
         {0},
         {},
         {{0, 4, 60, 128}, {0, 5, 60, 128}},
         Range{4, 5}},
        // Riffs.
        {"major over seven notes",
         "Major",
         true,
         63,
         {10, 16},
         {0},
         {note(0, 10, 60), note(0, 11, 50), note(0, 12, 50), note(0, 13, 50), note(0, 14, 50),
          note(0, 15, 50), note(0, 16, 50)},
         {note(0, 10, 60), note(0, 11, 64), note(0, 12, 67), note(0, 13, 60), note(0, 14, 64),
          note(0, 15, 67), note(0, 16, 60)}},
        {"a tied step uses up no entry",
         "Major",
         true,
         63,
         {20, 23},
         {4},
         {note(4, 20, 60), tied(4, 21, 33), note(4, 22, 50), note(4, 23, 50)},
         {note(4, 20, 60), tied(4, 21, 33), note(4, 22, 64), note(4, 23, 67)}},
        {"two tied steps",
         "Major",
         true,
         63,
         {20, 23},
         {4},
         {note(4, 20, 60), tied(4, 21, 33), tied(4, 22, 34), note(4, 23, 62)},
         {note(4, 20, 60), tied(4, 21, 33), tied(4, 22, 34), note(4, 23, 64)}},
        {"rests become notes of velocity 100",
         "Major",
         true,
         63,
         {0, 2},
         {2},
         {note(2, 0, 60, 50), {2, 1, 10, 128}, {2, 2, 11 + 128, 128}},
         {note(2, 0, 60, 50), {2, 1, 64, 228}, {2, 2, 67 + 128, 228}}},
        {"major(2) from 110 falls back above 120",
         "Major(2)",
         true,
         63,
         {0, 4},
         {0},
         {note(0, 0, 110), note(0, 1, 1), note(0, 2, 1), note(0, 3, 1), note(0, 4, 1)},
         {note(0, 0, 110), note(0, 1, 117), note(0, 2, 110), note(0, 3, 110), note(0, 4, 110)}},
        {"major(2) from 115 stays on the base",
         "Major(2)",
         true,
         63,
         {0, 2},
         {0},
         {note(0, 0, 115), note(0, 1, 1), note(0, 2, 1)},
         {note(0, 0, 115), note(0, 1, 115), note(0, 2, 115)}},
        {"roll down stops at 0",
         "Roll Down",
         true,
         63,
         {30, 34},
         {1},
         {note(1, 30, 2), note(1, 31, 9), note(1, 32, 9), note(1, 33, 9), note(1, 34, 9)},
         {note(1, 30, 2), note(1, 31, 1), note(1, 32, 0), note(1, 33, 0), note(1, 34, 0)}},
        {"roll up wraps its pattern",
         "Roll Up",
         true,
         63,
         {0, 6},
         {5},
         {note(5, 0, 60), note(5, 1, 9), note(5, 2, 9), note(5, 3, 9), note(5, 4, 9), note(5, 5, 9),
          note(5, 6, 9)},
         {note(5, 0, 60), note(5, 1, 61), note(5, 2, 62), note(5, 3, 63), note(5, 4, 64),
          note(5, 5, 60), note(5, 6, 61)}},
        {"an unknown riff sets the base note",
         "Nothing Such",
         true,
         63,
         {0, 2},
         {3},
         {note(3, 0, 44), note(3, 1, 9), note(3, 2, 9)},
         {note(3, 0, 44), note(3, 1, 44), note(3, 2, 44)}},
        {"a one-step range takes the first entry",
         "Transpose Up",
         true,
         63,
         {8, 8},
         {3},
         {note(3, 8, 44)},
         {note(3, 8, 45)}},
        {"riffs on two tracks",
         "Minor",
         true,
         63,
         {0, 2},
         {0, 5},
         {note(0, 0, 60), note(0, 1, 9), note(0, 2, 9), note(5, 0, 70), note(5, 1, 9),
          note(5, 2, 9)},
         {note(0, 0, 60), note(0, 1, 63), note(0, 2, 67), note(5, 0, 70), note(5, 1, 73),
          note(5, 2, 77)}},
    };
    // The table is a function static, built on the first call, so the reference handed out stays
    // valid for the whole test run.
    return table;
}

} // namespace

// Writes into any record copy rather than the edit buffer, so an expected result can be built
// without going through the sequencer. Track and step have to be valid, since they index the data
// directly; the note and velocity must already hold their bit 7 and fit a byte, as 233 for E's
// velocity does.
void writeSteps(Bytes &data, const std::vector<Step> &steps)
{
    for (const Step &s : steps) {
        data[static_cast<std::size_t>(SequencerSteps::noteByte(s.track, s.step))] =
            static_cast<std::uint8_t>(s.note);
        data[static_cast<std::size_t>(SequencerSteps::velocityByte(s.track, s.step))] =
            static_cast<std::uint8_t>(s.velocity);
    }
}

class TrackFunctionTest : public SequencerFixture
{
protected:
    // Marks the tracks and sets the range as the functions dialog leaves them.
    static void choose(Range range, const std::set<int> &tracks)
    {
        seq().SeqFunStart = range.start;
        seq().SeqFunEnd = range.end;
        // Marks left by an earlier row or click would otherwise stay set, and the function would
        // change those tracks too.
        seq().Track_E.fill(false);
        for (const int t : tracks)
            seq().Track_E[static_cast<std::size_t>(t)] = true;
    }
};

// Every function of both lists against the worked examples, byte for byte over the whole
// record: the steps named change as shown and nothing else does; one edit-buffer dump of the
// result leaves; the undo steps give the record back and redo brings the result again.
TEST_F(TrackFunctionTest, EveryFunctionChangesExactlyItsStepsAndUndoesAndRedoes)
{
    // All rows share one fixture object, so each pass sets up its own undo history, background,
    // range and sent bytes. A failed ASSERT inside the loop leaves the whole test, and the rows
    // after it are not run.
    for (const Case &c : cases()) {
        SCOPED_TRACE(c.what);
        // The history is reset before the reference to it is taken, so the count checked below
        // covers this row alone.
        newUpdateModule::UNDO_PARAM.reset();
        UndoClass &undo = newUpdateModule::undoHistory();
        fillBackground(c.lastStep);
        put(c.before);
        // Taken after the row's own steps are in place, because this is the state that undo has to
        // bring back.
        const Bytes before = edit().Data;
        Bytes expected = before;
        writeSteps(expected, c.after);
        choose(c.range, c.tracks);
        // Comes after the setup and right before the call, so that only what the function itself
        // sends is compared with the dump.
        clearSent();

        const bool any = c.riff ? PolySeq_Functions_Module::ApplyRiffs(0, c.name)
                                : PolySeq_Functions_Module::ApplyFunction(0, c.name);

        EXPECT_TRUE(any);
        // Half-open offsets: 905 - 137 = 768 bytes, which is 6 tracks of 128 bytes each. The
        // comparison after this one takes in the rest of the record as well.
        EXPECT_EQ(stepBytes(), Bytes(expected.begin() + 137, expected.begin() + 905));
        EXPECT_EQ(edit().Data, expected);
        EXPECT_EQ(sentBytes(), SysexMessage::editBufferDump(expected));
        if (c.rangeAfter) {
            EXPECT_EQ(seq().SeqFunStart, c.rangeAfter->start);
            EXPECT_EQ(seq().SeqFunEnd, c.rangeAfter->end);
        }
        // A function makes one undo step however many tracks are marked, while riffs make one for
        // each track. Minor on tracks 0 and 5 gives two undo steps, yet still a single dump,
        // whereas Transpose Up on tracks 0 and 2 gives one step.
        const std::size_t steps = c.riff ? c.tracks.size() : 1;
        // Has to be an ASSERT: the description index and both loops below rely on exactly this
        // many steps being there.
        ASSERT_EQ(undo.undoCount(), steps);
        EXPECT_EQ(undo.Description[steps - 1], c.riff ? "riffs" : c.name);

        // The record is compared only once all steps are undone, since after the first of two riff
        // steps it would be a mixed state.
        for (std::size_t i = 0; i < steps; ++i)
            undo.Function_Undo();
        EXPECT_EQ(edit().Data, before);
        for (std::size_t i = 0; i < steps; ++i)
            undo.Function_Redo();
        EXPECT_EQ(edit().Data, expected);
    }
}

TEST_F(TrackFunctionTest, RandomizeGivesEachMarkedTrackItsOwnOffsetsAroundTheFirstNote)
{
    // A fixed seed makes the draws repeatable, so the check that the two tracks differ cannot pass
    // on one run and fail on the next.
    PolySeq_Functions_Module::randomEngine().seed(21);
    fillBackground(63);
    // The note on step 0 is the centre for its track, so the two tracks get different centres:
    // 54..66 is allowed on track 1 and 66..78 on track 4.
    put(note(1, 0, 60));
    put(note(4, 0, 72));
    const Bytes before = edit().Data;
    choose({0, 63}, {1, 4});

    ASSERT_TRUE(PolySeq_Functions_Module::ApplyFunction(0, "Randomize"));

    std::vector<int> offsets1;
    std::vector<int> offsets4;
    for (int step = 0; step < 64; ++step) {
        SCOPED_TRACE(step);
        // Subtracting the track's own first note makes the two tracks comparable; the raw notes
        // would differ even if both had been given the same offsets.
        offsets1.push_back(noteAt(1, step) - 60);
        offsets4.push_back(noteAt(4, step) - 72);
        EXPECT_GE(offsets1.back(), -6);
        EXPECT_LE(offsets1.back(), 6);
        EXPECT_GE(offsets4.back(), -6);
        EXPECT_LE(offsets4.back(), 6);
        EXPECT_EQ(velocityAt(1, step), before[SequencerSteps::velocityByte(1, step)]);
    }
    // Step 0 is inside the range but has to keep its note, as the offsets of the other steps are
    // measured from it.
    EXPECT_EQ(offsets1.front(), 0);
    EXPECT_EQ(offsets4.front(), 0);
    EXPECT_NE(offsets1, offsets4);
    // Only the marked tracks changed.
    for (const int track : {0, 2, 3, 5})
        for (int step = 0; step < 64; ++step)
            EXPECT_EQ(noteAt(track, step), before[SequencerSteps::noteByte(track, step)]);
    // Both tracks go into one undo step, so a single undo has to restore them together.
    EXPECT_EQ(newUpdateModule::undoHistory().undoCount(), 1u);
    EXPECT_EQ(newUpdateModule::undoHistory().Description[0], "Randomize");
    const Bytes randomized = edit().Data;
    newUpdateModule::undoHistory().Function_Undo();
    EXPECT_EQ(edit().Data, before);
    newUpdateModule::undoHistory().Function_Redo();
    EXPECT_EQ(edit().Data, randomized);
}

TEST_F(TrackFunctionTest, NothingHappensWithoutMarkedTrackKnownNameOrSequence)
{
    // A click that must leave the record, the synth and the undo history untouched.
    struct Refusal
    {
        const char *what;
        std::string name;
        bool riff;
        int lastStep;
        std::set<int> tracks;
        // Expected return value. It is true for a sequence without steps, because the name is
        // known and a track is marked, although no byte changes; false means there was nothing to
        // apply or no track to apply it to.
        bool any;
    };
    const std::vector<Refusal> refusals{
        {"no track marked", "Transpose Up", false, 63, {}, false},
        {"no riff track marked", "Major", true, 63, {}, false},
        {"a name not in the list", "Transpose Sideways", false, 63, {0}, false},
        {"an empty row", "", false, 63, {0}, false},
        {"a sequence without steps", "Cycle Left", false, -1, {0, 1}, true},
        {"riffs on a sequence without steps", "Major", true, -1, {0}, true},
    };
    // The last row has to keep a last step of -1: the direct calls after the loop run on the
    // background that it leaves behind.
    for (const Refusal &r : refusals) {
        SCOPED_TRACE(r.what);
        newUpdateModule::UNDO_PARAM.reset();
        fillBackground(r.lastStep);
        // A tied note on step 0 with bit 7 of its velocity clear. Step 0 is where cycles and
        // shifts drop a tie, so a function that ran when it should not would turn 178 into 50 or
        // move it.
        put({1, 0, 50 + 128, 90});
        const Bytes before = edit().Data;
        choose({0, 5}, r.tracks);
        clearSent();
        const bool any = r.riff ? PolySeq_Functions_Module::ApplyRiffs(0, r.name)
                                : PolySeq_Functions_Module::ApplyFunction(0, r.name);
        EXPECT_EQ(any, r.any);
        EXPECT_EQ(edit().Data, before);
        EXPECT_TRUE(sentToSynth().empty());
        EXPECT_EQ(newUpdateModule::undoHistory().undoCount(), 0u);
    }
    // Called directly, the functions leave a sequence without steps alone as well.
    seq().SeqFunStart = 0;
    seq().SeqFunEnd = 5;
    const Bytes before = edit().Data;
    // These calls take the track as an argument, so the marks play no part and all six tracks are
    // tried.
    for (int track = 0; track < 6; ++track) {
        seq().PS_ApplyCycle_Left(0, track);
        seq().PS_ApplyCycle_Right(0, track);
        seq().PS_ApplyShift_Left(0, track);
        seq().PS_ApplyShift_Right(0, track);
        seq().PS_ApplyTranspose(0, track, 1);
        seq().PS_ApplyRiffSeqence(0, track, {0, 4, 7});
        seq().PS_ApplyResetTrack(0, track);
    }
    EXPECT_EQ(edit().Data, before);
}

// A click with several tracks marked gives each track what a click with that track alone
// gives, also where track 0's own change moves the sequence's end (Shift Left over a range
// ending on the last step shortens the sequence); the range moves once, as for track 0 alone.
TEST_F(TrackFunctionTest, EachMarkedTrackChangesAsIfItWereMarkedAlone)
{
    struct Row
    {
        std::string name;
        bool riff;
    };
    std::vector<Row> rows;
    for (const std::string_view name : PolySeq_Functions_Module::FunctionNames)
        if (name != "Randomize") // each track draws its own offsets
            rows.push_back({std::string(name), false});
    // Major is the one riff tried here, with its undo and range handled by the same helper as the
    // functions.
    rows.push_back({"Major", true});
    // The range 4..20 ends on the last step on purpose; that is the case in which Shift Left on
    // track 0 changes the length of the sequence.
    constexpr int last = 20;
    // Sets the range again on every call, because the shift before it has already moved it and
    // putting the bytes back does not restore it.
    const auto apply = [](const Row &row, const std::set<int> &tracks) {
        newUpdateModule::UNDO_PARAM.reset();
        choose({4, last}, tracks);
        return row.riff ? PolySeq_Functions_Module::ApplyRiffs(0, row.name)
                        : PolySeq_Functions_Module::ApplyFunction(0, row.name);
    };
    // Copies the note and velocity bytes of all 64 steps, not just the range, so a change outside
    // the range is carried into the expected record too.
    const auto copyTrack = [](Bytes &to, const Bytes &from, int track) {
        for (int step = 0; step < 64; ++step)
            for (const auto byte :
                 {SequencerSteps::noteByte(track, step), SequencerSteps::velocityByte(track, step)})
                to[static_cast<std::size_t>(byte)] = from[static_cast<std::size_t>(byte)];
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        fillBackground(last);
        const Bytes start = edit().Data;
        ASSERT_TRUE(apply(row, {0}));
        const Bytes trackZeroAlone = edit().Data;
        // Read before the next call, which sets the range again for track 3.
        const Range rangeAlone{static_cast<int>(seq().SeqFunStart),
                               static_cast<int>(seq().SeqFunEnd)};
        edit().Data = start;
        ASSERT_TRUE(apply(row, {3}));
        const Bytes trackThreeAlone = edit().Data;
        edit().Data = start;
        // Track 3 has to come out as it did alone, when the last step was still 20, even though
        // Shift Left on track 0 brings the last step down to 19 within the same click.
        ASSERT_TRUE(apply(row, {0, 3}));

        // Each track comes from the run in which it alone was marked, and the other four from the
        // start, so any influence between tracks shows up as a difference.
        Bytes expected = start;
        copyTrack(expected, trackZeroAlone, 0);
        copyTrack(expected, trackThreeAlone, 3);
        EXPECT_EQ(stepBytes(), Bytes(expected.begin() + SequencerSteps::FirstNoteByte,
                                     expected.begin() + SequencerSteps::LastStepByte + 1));
        EXPECT_EQ(seq().SeqFunStart, rangeAlone.start);
        EXPECT_EQ(seq().SeqFunEnd, rangeAlone.end);
        if (row.name == "Shift Left") {
            // Track 3's note of step 20 moved to step 19; step 20 became a rest.
            EXPECT_EQ(noteAt(3, 19),
                      start[static_cast<std::size_t>(SequencerSteps::noteByte(3, 20))]);
            // The remainder drops bit 7, so only the velocity itself has to be 0 for the step to
            // count as a rest.
            EXPECT_EQ(velocityAt(3, 20) % 128, 0);
            // With last = 20 the sequence now ends at step 19, and the range has gone from 4..20
            // to 3..19: moved once, not once per marked track.
            EXPECT_EQ(seq().SequencerLen(0, 0), last - 1);
            EXPECT_EQ(seq().SeqFunStart, 3);
            EXPECT_EQ(seq().SeqFunEnd, last - 1);
        }
    }
}

TEST_F(TrackFunctionTest, CycleLeftThenRightGivesTheStepsBack)
{
    fillBackground(63);
    const Bytes before = edit().Data;
    // The range stays clear of step 0, where a cycle drops the tie and the way back could not
    // restore it. It is set only once, so Cycle Left must leave it in place for Cycle Right.
    choose({5, 20}, {0, 3});
    ASSERT_TRUE(PolySeq_Functions_Module::ApplyFunction(0, "Cycle Left"));
    // Without this check, two functions that both did nothing would pass.
    EXPECT_NE(edit().Data, before);
    ASSERT_TRUE(PolySeq_Functions_Module::ApplyFunction(0, "Cycle Right"));
    EXPECT_EQ(edit().Data, before);
}

TEST_F(TrackFunctionTest, WholeTrackResetLeavesTrackZeroOneStepLongAndUndoesWhenSent)
{
    fillBackground(40);
    const Bytes before = edit().Data;
    // With the last argument false the reset changes the bytes but sends nothing and records no
    // undo step. It writes note 64 to the whole track, whereas the range reset in the table writes
    // 60.
    seq().PS_TrackReset(0, 3, false);
    for (int step = 0; step < 64; ++step) {
        EXPECT_EQ(noteAt(3, step), 64);
        EXPECT_EQ(velocityAt(3, step), 0);
    }
    // Resetting track 3 does not touch the length, which still ends at step 40.
    EXPECT_EQ(seq().SequencerLen(0, 0), 40);
    EXPECT_TRUE(sentToSynth().empty());
    EXPECT_EQ(newUpdateModule::undoHistory().undoCount(), 0u);

    edit().Data = before;
    seq().PS_TrackReset(0, 0, true);
    // The length is given as the index of the last step, so 0 means that one step is left. That
    // step is a rest with bit 7 set, hence the velocity byte of 128.
    EXPECT_EQ(seq().SequencerLen(0, 0), 0);
    EXPECT_EQ(velocityAt(0, 0), 128);
    EXPECT_EQ(noteAt(0, 0), 64);
    EXPECT_EQ(sentBytes(), SysexMessage::editBufferDump(edit().Data));
    UndoClass &undo = newUpdateModule::undoHistory();
    ASSERT_EQ(undo.undoCount(), 1u);
    // The number in the text is the track index plus one.
    EXPECT_EQ(undo.Description[0], "Track 1reset");
    const Bytes reset = edit().Data;
    undo.Function_Undo();
    EXPECT_EQ(edit().Data, before);
    undo.Function_Redo();
    EXPECT_EQ(edit().Data, reset);
}

TEST_F(TrackFunctionTest, CopyAndPasteCarryATrackExactly)
{
    fillBackground(30);
    // A tied step and one with velocity byte 0, so the copy is tested with bit 7 both set and
    // clear.
    put({tied(2, 7, 99), {2, 8, 5, 0}});
    const Bytes before = edit().Data;

    const Bytes block = seq().PS_CopyFromTrack(0, 2);
    // A track is 64 note bytes followed by 64 velocity bytes: step 7's note is at index 7, and
    // step 8's velocity at 64 + 8 = 72.
    ASSERT_EQ(block.size(), 128u);
    EXPECT_EQ(block[7], 99 + 128);
    EXPECT_EQ(block[64 + 8], 0);
    seq().PS_PasteToTrack(0, 2, block);
    EXPECT_EQ(edit().Data, before);

    seq().PS_PasteToTrack(0, 5, block);
    EXPECT_EQ(seq().PS_CopyFromTrack(0, 5), block);
    // Pasting to track 5 must leave tracks 0 to 4 alone. Their blocks lie 128 bytes apart from
    // offset 137, so track 2 is 393 up to but not including 521.
    for (int track = 0; track < 5; ++track)
        EXPECT_EQ(seq().PS_CopyFromTrack(0, track),
                  Bytes(before.begin() + 137 + 128 * track, before.begin() + 265 + 128 * track));

    // A block of another size is no track.
    const Bytes pasted = edit().Data;
    // One byte short and empty: both are ignored as a whole, with no partial paste.
    seq().PS_PasteToTrack(0, 1, Bytes(127, 1));
    seq().PS_PasteToTrack(0, 1, Bytes{});
    EXPECT_EQ(edit().Data, pasted);
}

TEST_F(TrackFunctionTest, RangeSettersClampToTheSequenceAndMarkAnOpenWindow)
{
    // One call of a range setter: the range it starts from, which end is moved and where to, and
    // the range expected afterwards.
    struct Move
    {
        const char *what;
        int lastStep;
        Range from;
        bool left;
        int to;
        Range expected;
    };
    // The value is clamped to 0..last step first, and the other end then follows only if the two
    // would cross. With last step 20, a start of 70 becomes 20 and pulls the end from 9 to 20.
    // With no steps the limit is -1: a start of -1 leaves the end at 9, while an end of -1 pulls
    // the start down with it.
    const std::vector<Move> moves{
        {"start below 0", 63, {3, 9}, true, -5, {0, 9}},
        {"start above 63", 63, {3, 9}, true, 70, {63, 63}},
        {"start past the last step", 20, {3, 9}, true, 70, {20, 20}},
        {"start drags the end along", 63, {3, 9}, true, 12, {12, 12}},
        {"end below the start drags it", 63, {8, 9}, false, 5, {5, 5}},
        {"end past the last step", 20, {3, 9}, false, 40, {3, 20}},
        {"end below 0", 63, {3, 9}, false, -1, {0, 0}},
        {"no step in the sequence", -1, {3, 9}, true, 4, {-1, 9}},
        {"no step in the sequence, end", -1, {3, 9}, false, 4, {-1, -1}},
    };
    for (const Move &m : moves) {
        SCOPED_TRACE(m.what);
        setLastStep(m.lastStep);
        seq().SeqFunStart = m.from.start;
        seq().SeqFunEnd = m.from.end;
        m.left ? seq().Fun_set_Range_L(0, m.to) : seq().Fun_set_Range_R(0, m.to);
        EXPECT_EQ(seq().SeqFunStart, m.expected.start);
        EXPECT_EQ(seq().SeqFunEnd, m.expected.end);
    }
    // A closed window is neither drawn to nor made; an open one marks the range.
    EXPECT_TRUE(calls.empty());
    // Set only after the check that the moves above made no window calls; from here on each setter
    // has to mark the range once.
    Seqen_Module::SeqWin_ON = true;
    // The last move leaves a sequence without steps, so the length is put back before the range is
    // set again.
    setLastStep(63);
    seq().Fun_set_Range_L(0, 2);
    seq().Fun_set_Range_R(0, 6);
    EXPECT_EQ(calls, (std::vector<std::string>{"mark range", "mark range"}));
}
