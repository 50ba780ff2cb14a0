#pragma once

#include "platform/core/Hook.h"

#include <cstdint>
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
    // Closes the box of the open question of that number (questionBeingAsked() as its ask
    // began) without an answer.
    Hook<void(std::uint64_t question)> withdraw;
};

UserQuestionHooks &userQuestion();

// Shows the text with the chosen buttons and returns the number of the one pressed. Without a
// GUI no one can answer: the text goes to standard error and the answer is Cancel, which
// leaves everything as it was. `question`, where given, takes the question's number before its
// box shows, for withdrawQuestion.
int askUser(const std::string &text, bool showCancel, bool showOK, bool showNo,
            std::uint64_t *question = nullptr);

// The number of the question askUser is asking: what the ask hook reads as it begins, before
// any other question can be raised while its box waits.
std::uint64_t questionBeingAsked();

// What the open question of that number asks about has settled by itself (the answer it would
// ask for again came): its box closes, and askUser returns Cancel for it, which leaves
// everything as it was. A question no longer open is left alone.
void withdrawQuestion(std::uint64_t question);

} // namespace platform
