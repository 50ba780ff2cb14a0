#pragma once

#include <cstdint>

// Where the poly sequencer lives in the 1024-byte program record: six tracks of 64 steps, each
// track 64 note bytes followed by 64 velocity bytes. Bit 7 of a note byte is the tie bit (the
// step continues the note before it); bit 7 of a velocity byte is the in-sequence bit, and
// track 0's run of set bits from step 0 is the only store of the sequence length.
namespace SequencerSteps {

constexpr std::int64_t Tracks = 6;
constexpr std::int64_t Steps = 64;
constexpr std::int64_t LastStep = Steps - 1;
constexpr std::int64_t FirstNoteByte = 137;
constexpr std::int64_t FirstVelocityByte = 201;
constexpr std::int64_t TrackStride = 128;
constexpr std::int64_t LastStepByte = FirstNoteByte + Tracks * TrackStride - 1; // 904
constexpr std::int64_t HighBit = 128;

constexpr std::int64_t noteByte(std::int64_t track, std::int64_t step)
{
    return FirstNoteByte + TrackStride * track + step;
}

constexpr std::int64_t velocityByte(std::int64_t track, std::int64_t step)
{
    return FirstVelocityByte + TrackStride * track + step;
}

// One byte of the edit program as it stands now; 0 while there is no complete edit program.
std::int64_t editByte(std::int64_t offset);
// Stores the low eight bits into the edit program; nothing while there is none.
void storeEditByte(std::int64_t offset, std::int64_t value);
// Sets or clears bit 7 (tie or in-sequence) of a byte of the edit program, keeping the rest.
void storeHighBit(std::int64_t offset, bool set);

// What a step of the edit program holds: its note and velocity without bit 7, and its tie bit
// as 0 or 1.
std::int64_t stepNote(std::int64_t track, std::int64_t step);
std::int64_t stepVelocity(std::int64_t track, std::int64_t step);
std::int64_t stepTie(std::int64_t track, std::int64_t step);
// The number of tied steps directly after the step (0..63 - step).
std::int64_t tiedStepsAfter(std::int64_t track, std::int64_t step);
// The last step of the track's run of set in-sequence bits from step 0: -1..63.
std::int64_t lastInSequence(std::int64_t track);

// The byte as it stands in the edit program, sent as the parameter change numbered by its
// offset (stored again on the way, so the parameter table's value follows).
void sendEditByte(std::int64_t offset);

} // namespace SequencerSteps
