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
// synthesizer (NRPN 1026 with c, on the editor's channel as it stands) and then sets the
// editor's channel to 0 for c = 0, else to c - 1. MAIN_PAR is left alone: the page shows the
// synthesizer's setting again after the next global dump.
void SetMidiChan(std::int64_t channel);

// Redraws the global page from MAIN_PAR (the page's Display_Main). Filled by the GUI.
platform::Hook<void()> &displayMain();

} // namespace PGlobals_Module_G6
