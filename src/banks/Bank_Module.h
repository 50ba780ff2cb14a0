#pragma once

#include "model/ULK_Program.h"
#include "platform/core/Timer.h"

#include <cstdint>
#include <memory>
#include <span>

// The swap of two programs of the store between their bank slots: the two slots are named one
// after the other (source A, then source B), and Exchange_Execute writes both into the
// synthesizer at their new places (see ProgramExchange): with the output closed nothing
// changes, and once a dump went out the store shows the swap whole (the user is told where
// the synthesizer did not get it all).
namespace Bank_Module {

extern std::int64_t Exch_Bn_A;
extern std::int64_t Exch_Pr_A;
extern std::int64_t Exch_Bn_B;
extern std::int64_t Exch_Pr_B;
extern std::unique_ptr<ULK_Program> EXCH_PROG_A;
extern std::unique_ptr<ULK_Program> EXCH_PROG_B;
// True for 500 ms after a swap was written (TimerEX clears it): in that time the program
// dumps the synthesizer sends for the two swapped slots, at most two, are discarded, but for a
// slot the editor asked for meanwhile (see Slot_Asked_For).
extern bool EXCH_ENA;

void Exchange_SetSource_A(std::int64_t bank, std::int64_t program);
void Exchange_SetSource_B(std::int64_t bank, std::int64_t program);
// Both sources name store slots (bank 0..9, program 0..99) and differ.
bool is_Exchange_Ready();
void Exchange_Execute();

// The 500 ms single-shot timer that ends the discarding.
platform::Timer &TimerEX();
// For the SysEx receiver: true when the message is to be discarded as part of a swap (and
// counts it). Every other message, also during the 500 ms, is for the receiver.
bool takeExchangeMessage(std::span<const std::uint8_t> message);
// The editor asks the synthesizer for that slot: a dump of it that comes from now on is the
// answer (where the synthesizer's own dump of the swap comes first, it carries the program the
// store holds there), never one to discard.
void Slot_Asked_For(std::int64_t bank, std::int64_t program);
// Hands takeExchangeMessage to the receiver's hook.
void registerHooks();

} // namespace Bank_Module
