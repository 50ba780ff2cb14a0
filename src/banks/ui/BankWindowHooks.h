#pragma once

// Joins the bank writer, the program spool and the file readers to their windows: the transmit
// window, the spool window and the preset loader. Start-up calls it once.
namespace BankWindowHooks {

void install();

} // namespace BankWindowHooks
