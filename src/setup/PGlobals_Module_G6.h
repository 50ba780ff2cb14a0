#pragma once

#include "platform/core/ByteBuffer.h"
#include "platform/core/Hook.h"

#include <array>
#include <cstdint>

// The values of the last global dump received from the synthesizer, and its reader.
namespace PGlobals_Module_G6 {

// Element k holds value k of the last global dump (0..41 are written); all 0 until one comes.
extern std::array<std::int64_t, 51> MAIN_PAR;

// Number of values a global dump carries, from byte 4 on.
constexpr std::size_t DumpValues = 42;

// Stores the values of a global dump (F0 01 39 0F, values, F7) in MAIN_PAR from element 0 on
// and has the global page show them. A message with another header is ignored; the values end
// at F7 (or at any byte that is not a data byte), so a short dump fills only the elements it
// carries and leaves the others as they were.
void Main_Dump(const platform::ByteBuffer &message);

// The MIDI setup window's channel choice c (0 "All Channels", 1..16 the channels): tells the
// synthesizer (NRPN 1026 with c, on the editor's channel as it stands), sets the editor's
// channel to 0 for c = 0, else to c - 1, and stores c as the synthesizer's MIDI Channel setting
// (MAIN_PAR element 2), which the page shows without sending it again. A choice outside 0..16
// does nothing.
void SetMidiChan(std::int64_t channel);

// Shows a value on the page's control of a table index without sending it (the page's
// Par_SetValue); without a page, the control takes the value alone.
void Par_SetValue(std::int64_t index, std::int64_t value);
// Shows every page control from MAIN_PAR (the page's Display_Main); without a page, the
// controls take their values alone.
void Display_Main();

// The page's own Display_Main and Par_SetValue. Filled by the GUI.
platform::Hook<void()> &displayMain();
platform::Hook<void(std::int64_t index, std::int64_t value)> &parSetValue();

} // namespace PGlobals_Module_G6
