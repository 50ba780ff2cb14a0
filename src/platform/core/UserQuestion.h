#pragma once

#include "platform/core/Hook.h"

#include <string>

namespace platform {

// The editor's one question box has three buttons; an answer is the number of the button
// pressed, which callers keep as the module-wide last answer.
namespace UserAnswer {
inline constexpr int Cancel = 0;
inline constexpr int OK = 1;
inline constexpr int NO = 2;
} // namespace UserAnswer

// How core code asks a question with a chosen set of the three buttons. The GUI fills the hook
// with its modal message box at start-up; tests fill it with a fake.
struct UserQuestionHooks
{
    Hook<int(const std::string &text, bool showCancel, bool showOK, bool showNo)> ask;
};

UserQuestionHooks &userQuestion();

// Shows the text with the chosen buttons and returns the number of the one pressed. Without a
// GUI no one can answer: the text goes to standard error and the answer is Cancel, which
// leaves everything as it was.
int askUser(const std::string &text, bool showCancel, bool showOK, bool showNo);

} // namespace platform
