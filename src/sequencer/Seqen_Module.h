#pragma once

#include <cstdint>

// Whether the poly sequencer window is open, and the direct step edits of the step inspector:
// one step byte changed through the parameter table, stored in the edit program and sent.
namespace Seqen_Module {

// Set by the poly sequencer window's open and close; the model draws to the window, and the
// clock runner moves its marker, only while it is true.
extern bool SeqWin_ON;

// Each starts from the step's byte as the edit program holds it now, so an edit never brings
// back a value that a track function or a received dump has since replaced. The parameter
// table's value of the step takes the new byte; with send the byte is also stored in the edit
// program and sent as the parameter change numbered by its offset (unless received data is
// being applied at that moment).
//
// Low seven bits = value, bit 7 kept (note byte 137 + 128 * track + step, velocity byte 64
// further on).
void Change_Note_Number(std::int64_t track, std::int64_t step, std::int64_t value, bool send);
void Change_Note_Velocity(std::int64_t track, std::int64_t step, std::int64_t value, bool send);
// Bit 7 = flag (the tie bit, the in-sequence bit), low seven bits kept.
void Change_Note_Number_Flag(std::int64_t track, std::int64_t step, bool flag, bool send);
void Change_Note_Velocity_Flag(std::int64_t track, std::int64_t step, bool flag, bool send);

} // namespace Seqen_Module
