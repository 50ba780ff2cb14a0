#pragma once

#include <string>

class QWidget;

// The texts that windows give items of their bars while they run. Each call needs the window
// to carry the bar named (NilObjectError otherwise).
namespace MenuTexts {

// Bank manager bar, when its window opens: "Load All " + instrument + " Data", "Save All " +
// instrument + " Data" and "Load " + instrument + " File".
void showInstrumentName(QWidget *window, const std::string &instrument);

// Bank manager bar, whenever its window shows a bank (bankName as "User 3" or "Factory 7"):
// "Load to Bank ", "Save Bank ", "Transmit Bank " and "Receive Bank " + bank name.
void showBankName(QWidget *window, const std::string &bankName);

// Phantom banks bar, when its window opens: member i of each bank set reads "Bank U-i" for the
// user banks 0 to 4 and "Bank F-i" for the factory banks 5 to 9.
void showPhantomBankNames(QWidget *window);

} // namespace MenuTexts
