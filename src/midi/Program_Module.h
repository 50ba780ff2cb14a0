#pragma once

#include "platform/core/ByteBuffer.h"

#include <cstdint>
#include <string>
#include <vector>

class ULK_Program;

// The receiving end of program transfer: received program and edit-buffer dumps, where they
// go, and the current bank and program.
namespace Program_Module {

// True while the bank-receive window runs a receive: program dumps then fill the store only.
extern bool Receive_ON;
// The current bank 0..9 and program 0..99.
extern std::int64_t Cur_SBn;
extern std::int64_t Cur_SPr;

// What both program number displays show for the current slot: the top frame's number and,
// beside it, the name and category of the edit program (the one on the panel, whatever the
// store holds at that slot), and the programmer's digits. Selections, writes and the end of a
// bank receive show the slot through here, so the two never name different slots.
void Show_Current_Slot();
// The bank manager, while open, shows the current bank, on which its bank commands act. Every
// change of Cur_SBn outside that window comes here (Show_Current_Slot does).
void Show_Current_Bank();
// A received program dump: the reply to a selection (edit program, store slot, panel) or,
// while a bank receive runs, one step of it (store slot only). Dumps naming no slot of the
// store, or damaged (a byte of 0x80 or more in its data), are ignored.
void Sound_Dump(const platform::ByteBuffer &message);
// A received edit-buffer dump: the edit program and the panel, and every pending purpose. While
// the panel holds changes the synthesizer never got, it keeps them: the purposes are served
// with the panel's program, which goes to the synthesizer's edit buffer instead.
void Panel_Dump(const platform::ByteBuffer &message);

// A pop-up menu of the items at a screen position: "-" is a separator, an empty text is left
// out. Returns the index of the chosen item, or -1.
int PopMenu(const std::vector<std::string> &items, int x, int y);

} // namespace Program_Module
