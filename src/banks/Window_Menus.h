#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The commands that write whole banks of the program store into the synthesizer: they confirm
// and stage; the bank writer and its transmit window do the paced writing. Each returns when
// the transmit window has closed.
namespace Window_Menus {

// Asks "This will replace Bank U: 000...099. Are you sure?" (F for banks 5..9); on Yes bank b
// of the store is staged into loader bank b and written into bank b after Start. While a write
// into a slot of the bank waits to leave (the store does not hold it yet) nothing is staged or
// asked: the user is told what is being written there.
void Menu_Transmit_Bank(std::int64_t bank);
// The question asked before banks of the synthesizer are replaced, naming each bank: "This
// will replace Bank U: 000...099. Are you sure?", "This will replace Banks U: 000...099,
// U: 200...299 and F: 500...599. Are you sure?".
std::string Replace_Banks_Question(const std::vector<std::int64_t> &banks);

// The five user banks, staged and written into their own numbers after Start; no question.
// Refused as Menu_Transmit_Bank is while a write into one of their slots waits to leave.
void Menu_Transmit_All_user();
// There are no categorized factory banks to write: a notice, nothing sent.
void Menu_Transmit_All_Factory_Banks_Categorized();

// The text of a span of store slots: each end is the three-digit number, two blanks and the
// trimmed name; one slot alone, two neighbours joined by " and ", else "... to ". Banks are
// clamped to 0..9 and programs to 0..99.
std::string String_ProgramRange(std::int64_t bank1, std::int64_t program1, std::int64_t bank2,
                                std::int64_t program2);

} // namespace Window_Menus
