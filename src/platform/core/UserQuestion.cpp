#include "platform/core/UserQuestion.h"

#include <iostream>

namespace platform {

UserQuestionHooks &userQuestion()
{
    static UserQuestionHooks hooks;
    return hooks;
}

int askUser(const std::string &text, bool showCancel, bool showOK, bool showNo)
{
    if (userQuestion().ask.isSet())
        return userQuestion().ask(text, showCancel, showOK, showNo);
    std::cerr << text << " (no one to answer: Cancel)\n";
    return UserAnswer::Cancel;
}

} // namespace platform
