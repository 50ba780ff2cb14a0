#pragma once

#include "model/Q_6_Control_Module.h"
#include "platform/core/Hook.h"

#include <cstdint>
#include <string>

class VirMainCont;

// The table of the synthesizer's global settings (22 controls at indices 0..17 and 20..23,
// NRPN numbers 1024..1049), their value texts, the names of the alternative tunings and the
// value menu of a value-box control. Built once with the parameter table.
namespace Global_Module_06 {

// Table slots 0..100; 0..40 exist once the table is built.
constexpr std::int64_t LastSlot = 100;
constexpr std::int64_t CreatedEntries = 41;

// Creates entries 0..40, sets up the 22 controls and locks 6, 7, 8 and 9.
void ConstructMain();

// The entry at an index. Throws platform::OutOfBoundsError outside 0..100 and
// platform::NilObjectError for an empty slot.
VirMainCont &MprV(std::int64_t index);
// The entry at an index, or nullptr outside 0..100 or for an empty slot.
VirMainCont *findEntry(std::int64_t index);

// Value text of a setting by its table index; the empty text where a value has none.
std::string MainValDes(std::int64_t index, std::int64_t value);
// Name of alternative tuning 0..16; the empty text for any other value.
std::string MasterScale(std::int64_t value);

// Items of the value menu of entry `index`: every value 0..Max, empty captions included.
Q_6_Control_Module::ValueMenu menuItems(std::int64_t index);
// Pops the value menu of entry `index` up at the pointer (in Declaration_Module::BaseMenu,
// through Q_6_Control_Module::popUpValueMenu) and returns the chosen value, or -1 when
// dismissed.
std::int64_t Main_Menu_Param(std::int64_t index, std::int64_t offset, std::int64_t unused = 0);

// Sets the editor's own MIDI channel, Key_Piano_Module::MIDI_CH (0..15, 0 being MIDI
// channel 1); a channel outside 0..15 (16 is asked for by the MPE setting) sets 0.
void set_MIDI_cH(std::int64_t channel);

} // namespace Global_Module_06
