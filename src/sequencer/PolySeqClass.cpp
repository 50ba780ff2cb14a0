/*
 * Reads the edit program's step bytes through SequencerSteps on every query, so no step value is
 * stored here; just the last computed sequence length is cached for each layer. The layer argument
 * selects that cache slot, while the byte reads ignore it. Audition records its sounding notes in
 * NotesPlayed, so that each gets its note-off. The range resets write straight to the edit bytes.
 */
#include "sequencer/PolySeqClass.h"

#include "midi/MIDI_Module.h"
#include "midi/TransferLink.h"
#include "sequencer/SequencerSteps.h"

#include <algorithm>

using namespace SequencerSteps;

namespace {

// The channel is added to these status bytes: a channel value of 2 turns 0x90 into 0x92.
constexpr int NoteOn = 0x90;
constexpr int NoteOff = 0x80;
// Notes 0 and 1 are never auditioned.
constexpr std::int64_t LowestAuditionNote = 2;
constexpr std::int64_t ResetNote = 60;

} // namespace

PolySeqClass::PolySeqClass()
{
    for (std::int64_t layer = 0; layer < static_cast<std::int64_t>(Seq_S.size()); ++layer) {
        auto &renderer = Seq_S[static_cast<std::size_t>(layer)];
        renderer = std::make_unique<SeqSurf_Class>();
        renderer->Initialise_SURF(layer);
    }
    N_Height = 22;
    // Level 2 gives a row height of 22 - 2 * 2 = 18.
    Scale_Vertical(2);
}

std::int64_t PolySeqClass::getData_U8(std::int64_t index) const
{
    return editByte(index);
}

void PolySeqClass::Play_Note_OFF()
{
    // Marks survive while audition is off, so sounding notes have to be released before the flag
    // is cleared.
    if (!PlayNotes_Enabled)
        return;
    for (std::size_t note = 0; note < NotesPlayed.size(); ++note) {
        if (!NotesPlayed[note])
            continue;
        MIDI_Module::Send_CC(NoteOff + TransferLink::midiChannel(), static_cast<int>(note), 0);
        NotesPlayed[note] = false;
    }
}

void PolySeqClass::Play_Note_ON(std::int64_t note, std::int64_t velocity)
{
    // A note above 127 has no place among the marks and no meaning on the wire.
    if (!PlayNotes_Enabled || note < LowestAuditionNote ||
        note >= static_cast<std::int64_t>(NotesPlayed.size()))
        return;
    // Dragging within the same row asks for the same note repeatedly; returning here keeps it from
    // being struck again.
    if (NotesPlayed[static_cast<std::size_t>(note)])
        return;
    // This must come before the new mark is set, or the new note would be released along with the
    // old one.
    Play_Note_OFF();
    NotesPlayed[static_cast<std::size_t>(note)] = true;
    MIDI_Module::Send_CC(NoteOn + TransferLink::midiChannel(), static_cast<int>(note),
                         static_cast<int>(velocity));
}

std::int64_t PolySeqClass::SequencerLen(std::int64_t layer, std::int64_t track)
{
    const std::int64_t last = lastInSequence(track);
    (layer == 0 ? SeqLen_A : SeqLen_B) = last;
    return last;
}

std::int64_t PolySeqClass::Offset_NOTE(std::int64_t, std::int64_t track) const
{
    return noteByte(track, 0);
}

std::int64_t PolySeqClass::Offset_VEL(std::int64_t, std::int64_t track) const
{
    return velocityByte(track, 0);
}

std::int64_t PolySeqClass::get_Value_Note(std::int64_t, std::int64_t track, std::int64_t step) const
{
    return stepNote(track, step);
}

std::int64_t PolySeqClass::get_Value_Vel(std::int64_t, std::int64_t track, std::int64_t step) const
{
    return stepVelocity(track, step);
}

std::int64_t PolySeqClass::get_Value_Tie(std::int64_t, std::int64_t track, std::int64_t step) const
{
    return stepTie(track, step);
}

std::int64_t PolySeqClass::get_NoteLength(std::int64_t, std::int64_t track, std::int64_t step) const
{
    return tiedStepsAfter(track, step);
}

bool PolySeqClass::is_Tie(std::int64_t layer, std::int64_t track, std::int64_t step) const
{
    return get_Value_Tie(layer, track, step) > 0;
}

bool PolySeqClass::is_Note(std::int64_t layer, std::int64_t track, std::int64_t step)
{
    // Track 0 defines the length for every track; asking for it also refreshes the layer's cache,
    // hence no const.
    return step <= SequencerLen(layer, 0) && get_Value_Vel(layer, track, step) > 0;
}

void PolySeqClass::Scale_Vertical(std::int64_t level)
{
    // The bounds keep the height between 22 and 4, so no level can make Max_VER divide by zero.
    if (level >= 0 && level <= 9)
        N_Height = 22 - 2 * level;
}

std::int64_t PolySeqClass::Max_HOR() const
{
    // Partly visible columns don't count: 946 / 30 truncates to 31 whole steps.
    return Steps - static_cast<std::int64_t>(static_cast<double>(CS_Width) / N_Width);
}

std::int64_t PolySeqClass::Max_VER() const
{
    constexpr std::int64_t Rows = 128;
    // With height 484 and rows of 18, 26 whole rows fit, giving 128 - 26 = 102.
    return Rows - static_cast<std::int64_t>(static_cast<double>(CS_Height) / N_Height);
}

std::int64_t PolySeqClass::get_SequenceLen(std::int64_t layer) const
{
    return layer == 0 ? SeqLen_A : SeqLen_B;
}

void PolySeqClass::fun_ResetTrack(std::int64_t layer, std::int64_t track, std::int64_t start,
                                  std::int64_t end)
{
    // Read before any write, because on track 0 the bytes being reset also carry the length.
    const std::int64_t last = SequencerLen(layer, 0);
    // Steps outside the track would be another track's bytes.
    start = std::max<std::int64_t>(start, 0);
    end = std::min(end, LastStep);
    // The whole velocity byte is replaced, so whatever flags it held are gone unless the caller
    // passes them in.
    const auto rest = [track](std::int64_t step, std::int64_t velocity) {
        storeEditByte(noteByte(track, step), ResetNote);
        storeEditByte(velocityByte(track, step), velocity);
    };
    if (track != 0) {
        for (std::int64_t step = start; step <= end; ++step)
            rest(step, 0);
        return;
    }
    // Track 0's in-sequence bits are the sequence length: they stay as they were.
    if (start > last)
        return;
    // With last = 15 and a range of 10..20, steps 10..15 keep the in-sequence bit here and 16..20
    // get 0 below.
    for (std::int64_t step = start; step <= std::min(end, last); ++step)
        rest(step, HighBit);
    for (std::int64_t step = last + 1; step <= end; ++step)
        rest(step, 0);
}

void PolySeqClass::fun_ResetAllTracks(std::int64_t layer)
{
    // Resetting track 0 first is harmless: it preserves the length that the later tracks look up.
    for (std::int64_t track = 0; track < Tracks; ++track)
        fun_ResetTrack(layer, track, 0, LastStep);
}
