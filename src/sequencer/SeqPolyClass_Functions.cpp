/*
 * Transforms whole tracks of the poly sequence over the function range, and resets, copies or
 * pastes complete tracks. Each range function first passes through clampRange, which either fits
 * the range to the sequence or, during a click, answers with the result held by Fun_Begin_Click.
 * Moves copy the track's old bytes beforehand and write from that copy, while transpose and
 * patterns work step by step through the setters. Apart from PS_TrackReset when asked to send,
 * nothing here records undo or sends the edit program, so the caller has to do both.
 */
#include "sequencer/SeqPolyClass.h"

#include "model/Declaration_Module.h"
#include "model/ULK_Program.h"
#include "model/newUpdateModule.h"
#include "sequencer/PolySeqClass.h"
#include "sequencer/SeqX_Module.h"
#include "sequencer/Seqen_Module.h"
#include "sequencer/SequencerHooks.h"
#include "sequencer/SequencerSteps.h"

#include <algorithm>

using namespace SequencerSteps;

namespace {

// Upper limit for computed notes. Transpose folds a higher one down an octave, while a pattern
// falls back to its base note.
constexpr std::int64_t HighestPatternNote = 120;
constexpr std::int64_t Octave = 12;
constexpr std::int64_t RestNoteVelocity = 100;

// The note and velocity bytes of one track as they stood before a move.
struct TrackBytes
{
    std::array<std::int64_t, Steps> notes{};
    std::array<std::int64_t, Steps> velocities{};

    // All 64 steps are copied, not just the range, because the shifts also read or write the step
    // next to it. The bytes are taken whole, so tie and in-sequence bits are included.
    explicit TrackBytes(std::int64_t track)
    {
        for (std::int64_t step = 0; step < Steps; ++step) {
            notes[step] = editByte(noteByte(track, step));
            velocities[step] = editByte(velocityByte(track, step));
        }
    }
};

// Step `to` of the track takes the old bytes of step `from`.
void moveStep(std::int64_t track, const TrackBytes &old, std::int64_t to, std::int64_t from)
{
    // Since bit 7 travels with both bytes, a move on track 0 also moves in-sequence bits and can
    // change the length of the sequence.
    storeEditByte(noteByte(track, to), old.notes[from]);
    storeEditByte(velocityByte(track, to), old.velocities[from]);
}

// Step 0 has no step before it to continue.
void clearTieOfFirstStep(std::int64_t track, std::int64_t start)
{
    // A move can bring a tied step to step 0, for instance step 1 in a left rotation.
    if (start == 0)
        storeHighBit(noteByte(track, 0), false);
}

} // namespace

// The held answer comes first so that a length changed by track 0 cannot cut the range for later
// tracks. Otherwise both ends are clamped on their own: with a last step of 15, 10..40 becomes
// 10..15 and 20..30 becomes 15..15. Without a step the fields stay as they are.
bool SeqPolyClass::clampRange(std::int64_t layer)
{
    if (m_heldRange)
        return *m_heldRange;
    const std::int64_t last = SequencerLen(layer, 0);
    if (last < 0)
        return false;
    SeqFunStart = std::clamp<std::int64_t>(SeqFunStart, 0, last);
    SeqFunEnd = std::clamp<std::int64_t>(SeqFunEnd, 0, last);
    return SeqFunStart <= SeqFunEnd;
}

bool SeqPolyClass::Fun_Begin_Click(std::int64_t layer)
{
    // Without this reset clampRange would hand back an earlier click's answer and not look at the
    // sequence.
    m_heldRange.reset();
    m_heldRange = clampRange(layer);
    return *m_heldRange;
}

void SeqPolyClass::Fun_End_Click()
{
    m_heldRange.reset();
}

void SeqPolyClass::showRange() const
{
    if (Seqen_Module::SeqWin_ON)
        sequencerHooks().markFunctionRange();
}

void SeqPolyClass::Fun_set_Range_L(std::int64_t layer, std::int64_t step)
{
    const std::int64_t last = SequencerLen(layer, 0);
    // The last step is -1 for an empty sequence, and std::clamp requires a low bound not above the
    // high one; so the step is clamped to 0..63 first and the length applied with std::min.
    SeqFunStart = std::min(std::clamp<std::int64_t>(step, 0, LastStep), last);
    // The other end is dragged along: moving the left end of 4..7 to 10 gives 10..10.
    if (SeqFunEnd < SeqFunStart)
        SeqFunEnd = SeqFunStart;
    showRange();
}

void SeqPolyClass::Fun_set_Range_R(std::int64_t layer, std::int64_t step)
{
    const std::int64_t last = SequencerLen(layer, 0);
    SeqFunEnd = std::min(std::clamp<std::int64_t>(step, 0, LastStep), last);
    // Mirrors the left setter: moving the right end of 4..7 to 2 gives 2..2.
    if (SeqFunStart > SeqFunEnd)
        SeqFunStart = SeqFunEnd;
    showRange();
}

void SeqPolyClass::PS_ApplyTranspose(std::int64_t layer, std::int64_t track, std::int64_t semitones)
{
    if (!clampRange(layer))
        return;
    for (std::int64_t step = SeqFunStart; step <= SeqFunEnd; ++step) {
        // Rests keep their note byte, and tied steps keep theirs because they only continue an
        // earlier note.
        if (!is_Note(layer, track, step) || is_Tie(layer, track, step))
            continue;
        std::int64_t note = get_Value_Note(layer, track, step) + semitones;
        // One fold by an octave at either limit: 118 up 12 gives 130 and returns to 118, and 0
        // down 1 gives -1 and becomes 11.
        if (note > HighestPatternNote)
            note -= Octave;
        if (note < 0)
            note += Octave;
        set_Value_Note(layer, track, step, note);
    }
}

void SeqPolyClass::applyPattern(std::int64_t layer, std::int64_t track, const Pattern &pattern)
{
    if (!clampRange(layer))
        return;
    // An empty pattern would make the modulo below divide by zero.
    const Pattern offsets = pattern.empty() ? Pattern{0} : pattern;
    // Read before the loop, because the first step can itself be overwritten and the later offsets
    // still count from its old note.
    const std::int64_t base = get_Value_Note(layer, track, SeqFunStart);
    // Counts the entries used, not the steps passed. Over four steps starting on 60, the second
    // one tied, the pattern 0, 4, 7 gives 60, the tied step unchanged, 64 and 67.
    std::size_t k = 0;
    for (std::int64_t step = SeqFunStart; step <= SeqFunEnd; ++step) {
        std::int64_t note = base + offsets[k % offsets.size()];
        // Too high a note returns to the base, not down an octave: base 115 with offset 7 would be
        // 122 and becomes 115.
        if (note > HighestPatternNote)
            note = base;
        if (note < 0)
            note = 0;
        const bool isNote = is_Note(layer, track, step);
        if (isNote && is_Tie(layer, track, step))
            continue; // the tied step stays with its note and uses up no entry
        set_Value_Note(layer, track, step, note);
        if (!isNote) {
            std::int64_t velocity = get_Value_Vel(layer, track, step);
            if (velocity == 0)
                velocity = RestNoteVelocity;
            // Set before the velocity, since set_Value_Vel keeps bit 7 as it finds it: a byte of 0
            // goes to 128 and then to 228.
            set_Value_HiVel(layer, track, step, true, false);
            set_Value_Vel(layer, track, step, velocity);
        }
        ++k;
    }
}

void SeqPolyClass::PS_ApplyRiffSeqence(std::int64_t layer, std::int64_t track,
                                       const Pattern &pattern)
{
    applyPattern(layer, track, pattern);
}

void SeqPolyClass::PS_ApplySteps(std::int64_t layer, std::int64_t track, const Pattern &pattern)
{
    applyPattern(layer, track, pattern);
}

void SeqPolyClass::PS_ApplyChordSeqence(std::int64_t, std::int64_t, std::int64_t, const Pattern &,
                                        bool)
{}

void SeqPolyClass::PS_ApplyCycle_Left(std::int64_t layer, std::int64_t track)
{
    if (!clampRange(layer))
        return;
    // The copy is needed because the first step is overwritten before the last one takes its
    // bytes. For 4..7, steps 4, 5 and 6 take 5, 6 and 7, and step 7 takes the old 4.
    const TrackBytes old(track);
    for (std::int64_t step = SeqFunStart; step < SeqFunEnd; ++step)
        moveStep(track, old, step, step + 1);
    moveStep(track, old, SeqFunEnd, SeqFunStart);
    clearTieOfFirstStep(track, SeqFunStart);
}

void SeqPolyClass::PS_ApplyCycle_Right(std::int64_t layer, std::int64_t track)
{
    // A range starting at step 63 holds just that step, so there is nothing to rotate.
    if (!clampRange(layer) || SeqFunStart == LastStep)
        return;
    const TrackBytes old(track);
    // Read from the copy, steps 5, 6 and 7 take the old 4, 5 and 6 for the range 4..7; reading the
    // live bytes would spread step 4 over all of them.
    for (std::int64_t step = SeqFunStart + 1; step <= SeqFunEnd; ++step)
        moveStep(track, old, step, step - 1);
    moveStep(track, old, SeqFunStart, SeqFunEnd);
    clearTieOfFirstStep(track, SeqFunStart);
}

void SeqPolyClass::PS_ApplyShift_Right(std::int64_t layer, std::int64_t track)
{
    if (!clampRange(layer) || SeqFunStart == LastStep)
        return;
    // On track 0 this can lengthen the sequence: with 16 steps and the range 12..15, step 16
    // receives step 15's in-sequence bit. Later tracks of the same click still work over 12..15
    // because the range is held.
    const TrackBytes old(track);
    // The range moves one step later over the step behind it; the old last step drops out.
    for (std::int64_t step = SeqFunStart + 1; step <= std::min(SeqFunEnd + 1, LastStep); ++step)
        moveStep(track, old, step, step - 1);
    moveStep(track, old, SeqFunStart, SeqFunEnd);
    clearTieOfFirstStep(track, SeqFunStart);
}

void SeqPolyClass::PS_ApplyShift_Left(std::int64_t layer, std::int64_t track)
{
    if (!clampRange(layer))
        return;
    const TrackBytes old(track);
    // Step 63 has no step after it to take from, so the loop ends at 62 at the latest.
    for (std::int64_t step = SeqFunStart; step <= std::min(SeqFunEnd, LastStep - 1); ++step)
        moveStep(track, old, step, step + 1);
    // Makes the range's last step a rest but keeps the bit 7 it has just received. On track 0,
    // with 16 steps and the range ending at 15, that is step 16's clear bit, so the last step
    // becomes 14.
    set_Value_Vel(layer, track, SeqFunEnd, 0);
    clearTieOfFirstStep(track, SeqFunStart);
}

void SeqPolyClass::PS_ApplyResetTrack(std::int64_t layer, std::int64_t track)
{
    if (!clampRange(layer))
        return;
    // The view model does the reset; while there is none, the track stays as it is.
    if (PolySeqClass *view = SeqX_Module::SEQ_EDIT.get())
        view->fun_ResetTrack(layer, track, SeqFunStart, SeqFunEnd);
}

void SeqPolyClass::PS_TrackReset(std::int64_t, std::int64_t track, bool send)
{
    constexpr std::int64_t ResetNote = 64;
    ULK_Program *edit = Declaration_Module::EVL_EDIT.get();
    // Checked before undo is recorded, so a reset that cannot take place leaves no undo entry.
    if (!edit || !edit->OK())
        return;
    // The snapshot is taken before the change, so that Undo gives the track back.
    if (send)
        newUpdateModule::undoHistory().Add_Data("Track " + std::to_string(track + 1) + "reset");
    for (std::int64_t step = 0; step < Steps; ++step) {
        storeEditByte(noteByte(track, step), ResetNote);
        storeEditByte(velocityByte(track, step), 0);
    }
    // Step 0 stays in the sequence as a rest. With its bit clear too, the last step would be -1
    // and the range functions would refuse to work.
    if (track == 0)
        storeEditByte(velocityByte(0, 0), HighBit);
    if (send)
        edit->Send_Edit("");
}

platform::ByteBuffer SeqPolyClass::PS_CopyFromTrack(std::int64_t, std::int64_t track) const
{
    // Velocities start at index 64, so step 5 has its note at 5 and its velocity at 69.
    platform::ByteBuffer block(2 * Steps);
    for (std::int64_t step = 0; step < Steps; ++step) {
        block[static_cast<std::size_t>(step)] =
            static_cast<std::uint8_t>(editByte(noteByte(track, step)));
        block[static_cast<std::size_t>(Steps + step)] =
            static_cast<std::uint8_t>(editByte(velocityByte(track, step)));
    }
    return block;
}

void SeqPolyClass::PS_PasteToTrack(std::int64_t, std::int64_t track,
                                   const platform::ByteBuffer &block)
{
    // Tested before the first store, so a block of the wrong size cannot leave a half-pasted track
    // or be read past its end.
    if (block.size() != static_cast<std::size_t>(2 * Steps))
        return;
    for (std::int64_t step = 0; step < Steps; ++step) {
        storeEditByte(noteByte(track, step), block[static_cast<std::size_t>(step)]);
        // The in-sequence bits come from the block too, so pasting to track 0 sets the sequence's
        // length.
        storeEditByte(velocityByte(track, step), block[static_cast<std::size_t>(Steps + step)]);
    }
}
