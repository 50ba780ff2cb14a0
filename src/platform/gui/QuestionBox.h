#pragma once

#include <string>

namespace platform {

// The platform's own Yes/No question: the question icon, an empty title and the buttons Yes
// and No, run through ModalRun so that tests answer it through its buttons. defaultYes picks
// the button that Return presses. True only when Yes was pressed; a box closed otherwise
// (Escape, or a test that walks away) is a No.
bool askQuestion(const std::string &text, bool defaultYes);

} // namespace platform
