#pragma once

#include <array>
#include <cstdint>
#include <memory>

class ULK_Program;

// Makes a bank and program current, in the editor and on the synthesizer; master volume; the
// mutually exclusive arpeggiator, sequencer play and sequencer record; section copy buffers.
namespace Q6_Select_Module {

// Per-section copy buffers, indexed by a panel section's copy-group number.
extern std::array<std::unique_ptr<ULK_Program>, 21> Copy_Group;
extern std::array<bool, 21> Copy_OK_GRP;

// Shows the store's copy of (bank, program) at once and, with send, selects it on the
// synthesizer (bank select, program change) and requests its dump. Program -1 (no row
// selected) does nothing, and so does a slot outside banks 0..9, programs 0..99.
void SelectBankProgram(std::int64_t bank, std::int64_t program, bool send);
// Bank select and program change on the synthesizer's channel, nothing else.
void Send_Bank_Program(std::int64_t bank, std::int64_t program);
void Select_Bank(std::int64_t bank);
// The tens of the current program.
void Select_Group(std::int64_t group);
// The units of the current program.
void Select_Prog(std::int64_t digit);
// With send, control change 7 on the channel; the master volume control always shows it.
void Send_Volume(std::int64_t channel, std::int64_t value, bool send);
// Switches arpeggiator (102), sequencer play (105) or record (106) to value, the other two
// off; with send the synthesizer first gets all three switched off, then the chosen one.
void Turn_ArpSeq_OffOn(std::int64_t parameter, std::int64_t value, bool send);

} // namespace Q6_Select_Module
