/*
 * Reads and edits single steps of the poly sequence directly in the edit program's bytes. A step
 * has a note byte, whose bit 7 is the tie, and a velocity byte, whose bit 7 says that the step
 * belongs to the sequence. The getters and setters keep those bits apart from the values, and the
 * sending methods store first and then send the byte that was changed. Track 0's in-sequence bits
 * fix the length for the other tracks as well.
 */
#include "sequencer/SeqPolyClass.h"

#include "sequencer/PolySeqClass.h"
#include "sequencer/SeqX_Module.h"
#include "sequencer/SequencerSteps.h"

using namespace SequencerSteps;

// The result comes from the bits on each call, so it follows a change at once; callers pass track
// 0, whose bits define the length.
std::int64_t SeqPolyClass::SequencerLen(std::int64_t, std::int64_t track) const
{
    return lastInSequence(track);
}

// The length is taken from track 0 whatever track is asked for. With a last step of 15, step 16 is
// no note even at velocity 100, and in an empty sequence no step is one.
bool SeqPolyClass::is_Note(std::int64_t layer, std::int64_t track, std::int64_t step) const
{
    return step <= SequencerLen(layer, 0) && get_Value_Vel(layer, track, step) > 0;
}

// Note_xCreate adds the in-sequence bit on top of this value, so it relies on bit 7 not being part
// of it.
std::int64_t SeqPolyClass::get_Value_Vel(std::int64_t, std::int64_t track, std::int64_t step) const
{
    return stepVelocity(track, step);
}

bool SeqPolyClass::is_Tie(std::int64_t layer, std::int64_t track, std::int64_t step) const
{
    return get_Value_Tie(layer, track, step) > 0;
}

std::int64_t SeqPolyClass::get_Value_Tie(std::int64_t, std::int64_t track, std::int64_t step) const
{
    return stepTie(track, step);
}

// The tie bit of the given step itself is not looked at. From step 5, with steps 4 and 3 tied and
// step 2 untied, the result is 2; from step 1 or 0 the loop does not run and the result is 0.
std::int64_t SeqPolyClass::find_TieRoot(std::int64_t layer, std::int64_t track,
                                        std::int64_t step) const
{
    // A walk over tied steps would otherwise run in front of the track's note block (into
    // the previous track's velocities); step 0 is where every tie chain begins.
    for (std::int64_t root = step - 1; root > 0; --root)
        if (!is_Tie(layer, track, root))
            return root;
    return 0;
}

std::int64_t SeqPolyClass::get_Value_Note(std::int64_t, std::int64_t track, std::int64_t step) const
{
    return stepNote(track, step);
}

// The step itself is not counted: a note held over two tied steps gives 2.
std::int64_t SeqPolyClass::get_NoteLength(std::int64_t, std::int64_t track, std::int64_t step) const
{
    return tiedStepsAfter(track, step);
}

std::int64_t SeqPolyClass::Offset_NOTE(std::int64_t, std::int64_t track) const
{
    return noteByte(track, 0);
}

std::int64_t SeqPolyClass::Offset_VEL(std::int64_t, std::int64_t track) const
{
    return velocityByte(track, 0);
}

// Shows the stored byte rather than the velocity: 100 inside the sequence reads as 228.
std::string SeqPolyClass::test_seq_VEL(std::int64_t, std::int64_t track, std::int64_t step) const
{
    return std::to_string(editByte(velocityByte(track, step)));
}

std::string SeqPolyClass::test_seq_NOTE(std::int64_t, std::int64_t track, std::int64_t step) const
{
    return std::to_string(editByte(noteByte(track, step)));
}

// The old tie bit is added back, not masked in, so the note must lie in 0..127. A tied 60 is
// stored as 188, and setting 62 makes it 190.
void SeqPolyClass::set_Value_Note(std::int64_t, std::int64_t track, std::int64_t step,
                                  std::int64_t note)
{
    const std::int64_t offset = noteByte(track, step);
    storeEditByte(offset, note + (editByte(offset) >= HighBit ? HighBit : 0));
}

// Same scheme as set_Value_Note, here keeping the in-sequence bit: velocity 0 makes a rest without
// shortening the sequence.
void SeqPolyClass::set_Value_Vel(std::int64_t, std::int64_t track, std::int64_t step,
                                 std::int64_t velocity)
{
    const std::int64_t offset = velocityByte(track, step);
    storeEditByte(offset, velocity + (editByte(offset) >= HighBit ? HighBit : 0));
}

void SeqPolyClass::set_Value_TIE(std::int64_t, std::int64_t track, std::int64_t step,
                                 std::int64_t tie)
{
    storeHighBit(noteByte(track, step), tie != 0);
}

void SeqPolyClass::set_Value_Note_New(std::int64_t, std::int64_t track, std::int64_t step,
                                      std::int64_t note)
{
    storeEditByte(noteByte(track, step), note);
}

// Velocity 100 is stored as 228, whatever bit 7 was before.
void SeqPolyClass::set_Value_Vel_New(std::int64_t, std::int64_t track, std::int64_t step,
                                     std::int64_t velocity)
{
    storeEditByte(velocityByte(track, step), velocity + HighBit);
}

void SeqPolyClass::set_Value_HiVel(std::int64_t, std::int64_t track, std::int64_t step,
                                   bool inSequence, bool send)
{
    const std::int64_t offset = velocityByte(track, step);
    storeHighBit(offset, inSequence);
    if (send)
        sendEditByte(offset);
}

void SeqPolyClass::Send_Sequencer_Note(std::int64_t layer, std::int64_t track, std::int64_t step,
                                       std::int64_t note)
{
    set_Value_Note(layer, track, step, note);
    sendEditByte(noteByte(track, step));
}

void SeqPolyClass::Send_Sequencer_Velocity(std::int64_t layer, std::int64_t track,
                                           std::int64_t step, std::int64_t velocity)
{
    set_Value_Vel(layer, track, step, velocity);
    sendEditByte(velocityByte(track, step));
}

// The tie lives in the note byte, so that is the byte to send.
void SeqPolyClass::Send_Sequencer_Tie(std::int64_t layer, std::int64_t track, std::int64_t step,
                                      std::int64_t tie)
{
    set_Value_TIE(layer, track, step, tie);
    sendEditByte(noteByte(track, step));
}

void SeqPolyClass::Send_Sequencer_Delete_Note(std::int64_t layer, std::int64_t track,
                                              std::int64_t step, std::int64_t velocity)
{
    Send_Sequencer_Velocity(layer, track, step, velocity);
}

// Steps after lastStep are cleared as well as earlier ones set, because the length is the unbroken
// run from step 0. A lastStep of 15 sets steps 0..15 and clears 16..63; -1 clears them all.
void SeqPolyClass::Send_Sequencer_Length(std::int64_t layer, std::int64_t lastStep)
{
    for (std::int64_t step = 0; step < Steps; ++step) {
        const std::int64_t offset = velocityByte(0, step);
        storeHighBit(offset, step <= lastStep);
        sendEditByte(offset);
    }
    // Only the view model's cached length depends on the layer; SequencerLen does not read this
    // cache.
    if (PolySeqClass *view = SeqX_Module::SEQ_EDIT.get())
        (layer == 0 ? view->SeqLen_A : view->SeqLen_B) = lastStep;
}

// The old velocity is read before the velocity byte is rewritten, so replacing a note keeps its
// loudness. A rest reads 0 and gets 100, stored as 228 with the in-sequence bit. mNoteVelocity
// still holds the value used after the call.
void SeqPolyClass::Note_xCreate(std::int64_t layer, std::int64_t track, std::int64_t step,
                                std::int64_t note)
{
    set_Value_Note_New(layer, track, step, note);
    sendEditByte(noteByte(track, step));
    mNoteVelocity = get_Value_Vel(layer, track, step);
    if (mNoteVelocity < 1)
        mNoteVelocity = 100;
    set_Value_Vel_New(layer, track, step, mNoteVelocity);
    sendEditByte(velocityByte(track, step));
}

void SeqPolyClass::Note_xDelete(std::int64_t layer, std::int64_t track, std::int64_t step)
{
    Send_Sequencer_Delete_Note(layer, track, step, 0);
}

void SeqPolyClass::not_used_Change_and_Send_Seq_Tie(std::int64_t, std::int64_t, std::int64_t,
                                                    std::int64_t)
{}
