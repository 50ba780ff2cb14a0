#pragma once

#include <cstdint>

// The commands that write whole banks of the program store into the synthesizer: they confirm
// and stage; the bank writer and its transmit window do the paced writing. Each returns when
// the transmit window has closed.
namespace Window_Menus {

// Asks "This will replace Bank U: 000...099. Are you sure?" (F for banks 5..9); on Yes bank b
// of the store is staged into loader bank b and written into bank b after Start.
void Menu_Transmit_Bank(std::int64_t bank);
// The five user banks, staged and written into their own numbers after Start; no question.
void Menu_Transmit_All_user();
// There are no categorized factory banks to write: a notice, nothing sent.
void Menu_Transmit_All_Factory_Banks_Categorized();

} // namespace Window_Menus
