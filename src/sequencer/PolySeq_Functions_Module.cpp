/*
 * Turns a row name of the function list or riff list into changes on the marked tracks of the edit
 * program. ApplyFunction and ApplyRiffs both check that the model and a valid edit program exist,
 * stop early on a sequence without steps, hold the range for the click and record undo before a
 * track changes. SeqPolyClass then stores the new bytes track by track. Because those track
 * functions only store, the single send has to follow the last track.
 */
#include "sequencer/PolySeq_Functions_Module.h"

#include "model/Declaration_Module.h"
#include "model/ULK_Program.h"
#include "model/newUpdateModule.h"
#include "sequencer/SeqPolyClass.h"

#include <algorithm>
#include <functional>
#include <map>

namespace PolySeq_Functions_Module {

namespace {

// Offsets count in semitones from the range's first note and are read cyclically: "Minor" over a
// range that starts on note 60 gives 60, 63, 67, 60 and so on.
const std::map<std::string, Pattern, std::less<>> &chords()
{
    static const std::map<std::string, Pattern, std::less<>> table{
        {"Basic", {0, 4}},
        {"Major", {0, 4, 7}},
        {"Minor", {0, 3, 7}},
        {"Major(2)", {0, 7, 12, 16, 19}},
        {"Minor(2)", {0, 7, 12, 15, 19}},
        {"Major 7", {0, 4, 7, 10}},
        {"Minor 7", {0, 3, 7, 10}},
        {"Major 7 (2)", {0, 7, 10, 12, 16, 19}},
        {"Minor 7 (2)", {0, 7, 10, 12, 15, 19}},
        {"Roll Up", {0, 1, 2, 3, 4}},
        {"Roll Down", {0, -1, -2, -3, -4}},
        {"Transpose Up", {1}},
        {"Transpose Down", {-1}},
    };
    return table;
}

using TrackAction = std::function<void(SeqPolyClass &, std::int64_t layer, std::int64_t track)>;

// The per-track action of a function row; empty for a name not in the list.
TrackAction actionFor(const std::string &name)
{
    // The inner lambda copies semitones because it lives on in the returned TrackAction after this
    // call has ended; a reference would dangle.
    const auto transpose = [](std::int64_t semitones) {
        return [semitones](SeqPolyClass &seq, std::int64_t layer, std::int64_t track) {
            seq.PS_ApplyTranspose(layer, track, semitones);
        };
    };
    if (name == "Transpose Up")
        return transpose(1);
    if (name == "Transpose Dn")
        return transpose(-1);
    if (name == "Transpose Oct. Up")
        return transpose(12);
    if (name == "Transpose Oct. Dn")
        return transpose(-12);
    if (name == "Randomize")
        return [](SeqPolyClass &seq, std::int64_t layer, std::int64_t track) {
            // Sized by the click's range; an entry past its last step stays unread.
            seq.PS_ApplySteps(layer, track, RandomizeSteps(seq.SeqFunEnd - seq.SeqFunStart, 12));
        };
    if (name == "Shift Left")
        return
            [](SeqPolyClass &seq, std::int64_t l, std::int64_t t) { seq.PS_ApplyShift_Left(l, t); };
    if (name == "Shift Right")
        return [](SeqPolyClass &seq, std::int64_t l, std::int64_t t) {
            seq.PS_ApplyShift_Right(l, t);
        };
    if (name == "Cycle Left")
        return
            [](SeqPolyClass &seq, std::int64_t l, std::int64_t t) { seq.PS_ApplyCycle_Left(l, t); };
    if (name == "Cycle Right")
        return [](SeqPolyClass &seq, std::int64_t l, std::int64_t t) {
            seq.PS_ApplyCycle_Right(l, t);
        };
    if (name == "Reset Track")
        return
            [](SeqPolyClass &seq, std::int64_t l, std::int64_t t) { seq.PS_ApplyResetTrack(l, t); };
    return {};
}

// Tested before the model is dereferenced and before undo is recorded, so a missing or invalid
// edit program leaves no trace of the click.
bool usable()
{
    const ULK_Program *edit = Declaration_Module::EVL_EDIT.get();
    return Declaration_Module::EVL_SEQ && edit && edit->OK();
}

// Supplies the result for an empty sequence: the callers report whether a track was marked, not
// whether a byte changed.
bool anyMarked(const SeqPolyClass &seq)
{
    return std::any_of(seq.Track_E.begin(), seq.Track_E.begin() + 6, [](bool on) { return on; });
}

// Holds the range of one click over all its tracks (SeqPolyClass::Fun_Begin_Click).
class OneClick
{
public:
    // The destructor releases the range on every way out of the scope, exceptions included.
    // Copying is ruled out because the copy's destructor would release a range the first object
    // still relies on.
    OneClick(SeqPolyClass &seq, std::int64_t layer)
        : m_seq(seq)
    {
        m_seq.Fun_Begin_Click(layer);
    }
    ~OneClick() { m_seq.Fun_End_Click(); }
    OneClick(const OneClick &) = delete;
    OneClick &operator=(const OneClick &) = delete;

private:
    SeqPolyClass &m_seq;
};

// A sequence without a single step gives the functions nothing to work on: nothing is
// changed, recorded or sent.
bool emptySequence(const SeqPolyClass &seq, std::int64_t layer)
{
    // Track 0 decides for all six tracks; its last step is -1 when step 0 lacks the in-sequence
    // bit.
    return seq.SequencerLen(layer, 0) < 0;
}

} // namespace

// The fallback is a pattern, not a refusal: with a single 0 ApplyRiffs sets the untied steps of
// the range to its first note.
Pattern MakeChord(const std::string &name)
{
    const auto found = chords().find(name);
    return found != chords().end() ? found->second : Pattern{0};
}

// The engine is seeded once, on the first call, and shared from then on; seeding it through the
// returned reference makes the following draws repeatable.
std::mt19937 &randomEngine()
{
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

// The leading 0 keeps the range's first note. For the range 4..7 the count is 3, so four offsets
// follow the 0, and width 12 draws them from -6..6, both ends included. A negative count leaves
// only the 0; a negative width would turn the bounds of the distribution around, which it does not
// allow.
Pattern RandomizeSteps(std::int64_t count, std::int64_t width)
{
    const std::int64_t half = width / 2;
    std::uniform_int_distribution<std::int64_t> offset(-half, half);
    Pattern pattern{0};
    for (std::int64_t i = 0; i <= count; ++i)
        pattern.push_back(offset(randomEngine()));
    return pattern;
}

bool ApplyFunction(std::int64_t layer, const std::string &name)
{
    // The name is resolved first, so an unknown one returns false before the model is touched,
    // even with tracks marked.
    const TrackAction action = actionFor(name);
    if (!action || !usable())
        return false;
    SeqPolyClass &seq = *Declaration_Module::EVL_SEQ;
    if (emptySequence(seq, layer))
        return anyMarked(seq);
    bool any = false;
    {
        // Holding starts before the loop because Randomize reads the clamped range for its count.
        // The block ends before the range setters below run, so the hold is over when they move
        // the range.
        const OneClick click(seq, layer);
        for (std::int64_t track = 0; track < 6; ++track) {
            if (!seq.Track_E[static_cast<std::size_t>(track)])
                continue;
            // Recorded before anything changes, so that one Undo gives every track back.
            if (!any)
                newUpdateModule::undoHistory().Add_Data(name);
            action(seq, layer, track);
            any = true;
        }
    }
    if (!any)
        return false;
    Declaration_Module::EVL_EDIT->Send_Edit("");
    // The setters look up the last step again, after the tracks have changed. In a 16-step
    // sequence the range 4..7 becomes 5..8 after a right shift and 3..6 after a left one.
    if (name == "Shift Left" || name == "Shift Right") {
        const std::int64_t by = name == "Shift Left" ? -1 : 1;
        seq.Fun_set_Range_L(layer, seq.SeqFunStart + by);
        seq.Fun_set_Range_R(layer, seq.SeqFunEnd + by);
    }
    return true;
}

bool ApplyRiffs(std::int64_t layer, const std::string &name)
{
    if (!usable())
        return false;
    SeqPolyClass &seq = *Declaration_Module::EVL_SEQ;
    if (emptySequence(seq, layer))
        return anyMarked(seq);
    const Pattern pattern = MakeChord(name);
    bool any = false;
    const OneClick click(seq, layer);
    for (std::int64_t track = 0; track < 6; ++track) {
        if (!seq.Track_E[static_cast<std::size_t>(track)])
            continue;
        // Runs once for each marked track, so a riff on three tracks records "riffs" three times,
        // where ApplyFunction records its name once.
        newUpdateModule::undoHistory().Add_Data("riffs");
        seq.PS_ApplyRiffSeqence(layer, track, pattern);
        any = true;
    }
    if (any)
        Declaration_Module::EVL_EDIT->Send_Edit("");
    return any;
}

} // namespace PolySeq_Functions_Module
