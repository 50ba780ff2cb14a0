#pragma once

#include "sequencer/SeqSurf_Class.h"

#include <array>
#include <cstdint>
#include <memory>

// The sequencer view model (SeqX_Module::SEQ_EDIT): the note surface's way to read the edit
// program's steps, with the last computed sequence length cached per layer for the clock
// runner; note audition while a note is dragged; the surface geometry; and the range reset of
// the track functions. Single step edits go through the edit model (SeqPolyClass), never here.
class PolySeqClass
{
public:
    // Builds both note-surface renderers; reads nothing of the edit program.
    PolySeqClass();

    std::int64_t getData_U8(std::int64_t index) const;
    // Sends the note-off of every auditioned note (only while audition is on).
    void Play_Note_OFF();
    // Sounds one note at a time: nothing for notes 0 and 1, for a note already sounding or
    // while audition is off; another note is released first.
    void Play_Note_ON(std::int64_t note, std::int64_t velocity);
    // As the edit model's twin, and stores the result in the layer's cache.
    std::int64_t SequencerLen(std::int64_t layer, std::int64_t track);
    std::int64_t Offset_NOTE(std::int64_t layer, std::int64_t track) const;
    std::int64_t Offset_VEL(std::int64_t layer, std::int64_t track) const;
    std::int64_t get_Value_Note(std::int64_t layer, std::int64_t track, std::int64_t step) const;
    std::int64_t get_Value_Vel(std::int64_t layer, std::int64_t track, std::int64_t step) const;
    std::int64_t get_Value_Tie(std::int64_t layer, std::int64_t track, std::int64_t step) const;
    std::int64_t get_NoteLength(std::int64_t layer, std::int64_t track, std::int64_t step) const;
    bool is_Tie(std::int64_t layer, std::int64_t track, std::int64_t step) const;
    bool is_Note(std::int64_t layer, std::int64_t track, std::int64_t step);
    // Note-row height 22 - 2 * level for levels 0..9; other levels change nothing.
    void Scale_Vertical(std::int64_t level);
    // The largest first visible step (row) at which step 63 (row 127) is still in view.
    std::int64_t Max_HOR() const;
    std::int64_t Max_VER() const;
    // The cached last step of the layer; computes nothing.
    std::int64_t get_SequenceLen(std::int64_t layer) const;
    // Steps start..end of the track become rests on note 60, tie clear; track 0 keeps its
    // sequence length (rests inside it keep the in-sequence bit, steps after it have none).
    // Written straight into the edit program: nothing is sent, recorded or shown.
    void fun_ResetTrack(std::int64_t layer, std::int64_t track, std::int64_t start,
                        std::int64_t end);
    void fun_ResetAllTracks(std::int64_t layer);

    std::array<bool, 128> NotesPlayed{};
    std::int64_t CS_Width = 946;
    std::int64_t CS_Left = 70;
    std::int64_t CS_Top = 0;
    std::int64_t seq_Width = 1024;
    std::int64_t seq_Height = 748;
    std::int64_t TRACK_A = 0;
    std::int64_t TRACK_B = 0;
    std::int64_t N_Height = 18;
    std::int64_t N_Width = 30;
    std::int64_t CS_Height = 484;
    bool PlayNotes_Enabled = false;
    bool dont_update = false;
    std::int64_t SeqLen_A = 0;
    std::int64_t SeqLen_B = 0;
    // The note-surface renderers of layers 0 and 1.
    std::array<std::unique_ptr<SeqSurf_Class>, 2> Seq_S;
};
