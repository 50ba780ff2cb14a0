#pragma once

#include "platform/core/ByteBuffer.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The sequencer edit model (Declaration_Module::EVL_SEQ): reads, edits and transforms the six
// tracks of the edit program's poly sequence. It keeps no copy of the steps; every operation
// looks up the edit program when it runs. Every operation takes the layer first (it selects
// no bytes; it only picks the view model's cached length in Send_Sequencer_Length), then the
// track 0..5 and the step 0..63 where it has them.
//
// Single edits store the byte and send it at once as the parameter change numbered by its
// offset; the track functions only store, and their caller sends the whole edit program.
class SeqPolyClass
{
public:
    using Pattern = std::vector<std::int64_t>;

    // ---- Reading the steps ----
    // The last step of the run of set in-sequence bits from step 0: -1..63.
    std::int64_t SequencerLen(std::int64_t layer, std::int64_t track) const;
    // Inside the sequence (track 0's length) with a velocity above 0.
    bool is_Note(std::int64_t layer, std::int64_t track, std::int64_t step) const;
    std::int64_t get_Value_Vel(std::int64_t layer, std::int64_t track, std::int64_t step) const;
    bool is_Tie(std::int64_t layer, std::int64_t track, std::int64_t step) const;
    std::int64_t get_Value_Tie(std::int64_t layer, std::int64_t track, std::int64_t step) const;
    // The nearest step before the given one whose tie bit is clear; never below 0, since step
    // 0 has nothing before it to continue.
    std::int64_t find_TieRoot(std::int64_t layer, std::int64_t track, std::int64_t step) const;
    std::int64_t get_Value_Note(std::int64_t layer, std::int64_t track, std::int64_t step) const;
    // The number of tied steps directly after the step (0..63 - step).
    std::int64_t get_NoteLength(std::int64_t layer, std::int64_t track, std::int64_t step) const;
    std::int64_t Offset_NOTE(std::int64_t layer, std::int64_t track) const;
    std::int64_t Offset_VEL(std::int64_t layer, std::int64_t track) const;
    // The whole byte, bit 7 included, in decimal.
    std::string test_seq_VEL(std::int64_t layer, std::int64_t track, std::int64_t step) const;
    std::string test_seq_NOTE(std::int64_t layer, std::int64_t track, std::int64_t step) const;

    // ---- Storing single steps (nothing sent) ----
    // Low seven bits replaced, bit 7 kept.
    void set_Value_Note(std::int64_t layer, std::int64_t track, std::int64_t step,
                        std::int64_t note);
    void set_Value_Vel(std::int64_t layer, std::int64_t track, std::int64_t step,
                       std::int64_t velocity);
    // Bit 7 of the note byte set when tie is not 0, else cleared.
    void set_Value_TIE(std::int64_t layer, std::int64_t track, std::int64_t step, std::int64_t tie);
    // The note byte becomes the note as given (tie bit clear).
    void set_Value_Note_New(std::int64_t layer, std::int64_t track, std::int64_t step,
                            std::int64_t note);
    // The velocity byte becomes the velocity with the in-sequence bit set.
    void set_Value_Vel_New(std::int64_t layer, std::int64_t track, std::int64_t step,
                           std::int64_t velocity);
    // Bit 7 of the velocity byte set or cleared; sent when send is true.
    void set_Value_HiVel(std::int64_t layer, std::int64_t track, std::int64_t step, bool inSequence,
                         bool send);

    // ---- Storing and sending single steps ----
    void Send_Sequencer_Note(std::int64_t layer, std::int64_t track, std::int64_t step,
                             std::int64_t note);
    void Send_Sequencer_Velocity(std::int64_t layer, std::int64_t track, std::int64_t step,
                                 std::int64_t velocity);
    void Send_Sequencer_Tie(std::int64_t layer, std::int64_t track, std::int64_t step,
                            std::int64_t tie);
    void Send_Sequencer_Delete_Note(std::int64_t layer, std::int64_t track, std::int64_t step,
                                    std::int64_t velocity);
    // Rewrites track 0's 64 in-sequence bits for a sequence ending at lastStep, sends all 64
    // velocity bytes in step order and gives the view model's cache the new last step.
    void Send_Sequencer_Length(std::int64_t layer, std::int64_t lastStep);
    // A new note: the note byte (tie cleared), then the velocity byte with the in-sequence bit
    // (the step's velocity, or 100 for a rest), each stored and sent, note first.
    void Note_xCreate(std::int64_t layer, std::int64_t track, std::int64_t step, std::int64_t note);
    // The step becomes a rest; its in-sequence bit and note byte stay.
    void Note_xDelete(std::int64_t layer, std::int64_t track, std::int64_t step);
    void not_used_Change_and_Send_Seq_Tie(std::int64_t layer, std::int64_t track, std::int64_t step,
                                          std::int64_t value);

    // ---- Track functions over the range SeqFunStart..SeqFunEnd ----
    // Before a function works, the range is clamped to the sequence's last step as it stands
    // (written back into the two fields); while the sequence has no step at all (last step
    // -1) no function changes anything. None of them sends or records undo.
    //
    // The range setters clamp to 0..63 and then to the last step, drag the other end along,
    // and have an open sequencer window mark the range on its note surface.
    void Fun_set_Range_L(std::int64_t layer, std::int64_t step);
    void Fun_set_Range_R(std::int64_t layer, std::int64_t step);
    // One click of the functions dialog over its marked tracks: the range is clamped once, to
    // the sequence as it stands before any track changes, and the track functions called until
    // Fun_End_Click work over that range. (Track 0's own change can move the sequence's end; a
    // later track must not see a range cut by it.) False when no step can be worked on.
    bool Fun_Begin_Click(std::int64_t layer);
    void Fun_End_Click();
    // Untied notes move by semitones; above 120 they fold down an octave, below 0 up one.
    void PS_ApplyTranspose(std::int64_t layer, std::int64_t track, std::int64_t semitones);
    // Lays the pattern (semitone offsets from the range's first note, read cyclically) over
    // the range: tied notes are skipped without using an entry, rests become notes of
    // velocity 100 inside the sequence.
    void PS_ApplyRiffSeqence(std::int64_t layer, std::int64_t track, const Pattern &pattern);
    void PS_ApplySteps(std::int64_t layer, std::int64_t track, const Pattern &pattern);
    // Nothing calls it; it has no effect.
    void PS_ApplyChordSeqence(std::int64_t, std::int64_t, std::int64_t, const Pattern &, bool);
    // Rotations and shifts move whole steps (both bytes with their bits); a range starting at
    // step 0 ends with the tie bit of step 0 clear.
    void PS_ApplyCycle_Left(std::int64_t layer, std::int64_t track);
    void PS_ApplyCycle_Right(std::int64_t layer, std::int64_t track);
    void PS_ApplyShift_Left(std::int64_t layer, std::int64_t track);
    void PS_ApplyShift_Right(std::int64_t layer, std::int64_t track);
    // Rests on note 60 over the range, through the view model's fun_ResetTrack.
    void PS_ApplyResetTrack(std::int64_t layer, std::int64_t track);
    // All 64 steps become rests on note 64 outside the sequence; track 0 keeps a one-step
    // sequence. With send an undo step "Track <n>reset" is recorded before the change and the
    // edit program is sent afterwards.
    void PS_TrackReset(std::int64_t layer, std::int64_t track, bool send);
    // 128 bytes: the 64 note bytes, then the 64 velocity bytes, as stored.
    platform::ByteBuffer PS_CopyFromTrack(std::int64_t layer, std::int64_t track) const;
    // The reverse; a block of another size changes nothing.
    void PS_PasteToTrack(std::int64_t layer, std::int64_t track, const platform::ByteBuffer &block);

    // Velocity given to the last note created.
    std::int64_t mNoteVelocity = 100;
    // Entry t: track t takes part in the track functions (entry 6 is never used).
    std::array<bool, 7> Track_E{};
    std::int64_t SeqFunStart = 0;
    std::int64_t SeqFunEnd = 0;

private:
    // Clamps the range to the sequence as it stands (during a click: as it stood when the click
    // began); false when no step can be worked on.
    bool clampRange(std::int64_t layer);
    void showRange() const;
    void applyPattern(std::int64_t layer, std::int64_t track, const Pattern &pattern);

    // Set between Fun_Begin_Click and Fun_End_Click: whether the held range can be worked on.
    std::optional<bool> m_heldRange;
};
