/*
 * Asks through a hook while keeping a list of open questions, so that one can be withdrawn by
 * number while its box waits. askUser adds the entry; withdrawQuestion marks it and has the hook
 * close the box; askUser then finds the mark, removes the entry and returns Cancel.
 */
#include "platform/core/UserQuestion.h"

#include <algorithm>
#include <iostream>
#include <vector>

namespace platform {

namespace {

std::uint64_t lastQuestion = 0;

struct OpenQuestion
{
    std::uint64_t number = 0;
    bool withdrawn = false;
};

// A question raised while another one's box waits (from a timer, say) stands after it.
std::vector<OpenQuestion> &openQuestions()
{
    static std::vector<OpenQuestion> open;
    return open;
}

std::vector<OpenQuestion>::iterator findOpen(std::uint64_t question)
{
    auto &open = openQuestions();
    return std::find_if(open.begin(), open.end(),
                        [question](const OpenQuestion &each) { return each.number == question; });
}

} // namespace

UserQuestionHooks &userQuestion()
{
    static UserQuestionHooks hooks;
    return hooks;
}

int askUser(const std::string &text, bool showCancel, bool showOK, bool showNo,
            std::uint64_t *question)
{
    // Counting starts at 1, so 0 never names an open question.
    const std::uint64_t number = ++lastQuestion;
    if (question)
        *question = number;
    if (!userQuestion().ask.isSet()) {
        std::cerr << text << " (no one to answer: Cancel)\n";
        return UserAnswer::Cancel;
    }
    openQuestions().push_back({number, false});
    const int answer = userQuestion().ask(text, showCancel, showOK, showNo);
    bool withdrawn = false;
    // Looked up afresh, since questions raised during the ask may have grown the list and moved
    // its entries.
    if (const auto open = findOpen(number); open != openQuestions().end()) {
        withdrawn = open->withdrawn;
        openQuestions().erase(open);
    }
    return withdrawn ? UserAnswer::Cancel : answer;
}

std::uint64_t questionBeingAsked()
{
    return lastQuestion;
}

void withdrawQuestion(std::uint64_t question)
{
    const auto open = findOpen(question);
    if (open == openQuestions().end() || open->withdrawn)
        return;
    // Marked before the hook runs, so Cancel wins whatever the box returns and a repeated
    // withdrawal does nothing.
    open->withdrawn = true;
    if (userQuestion().withdraw.isSet())
        userQuestion().withdraw(question);
}

} // namespace platform
