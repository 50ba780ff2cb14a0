#include "platform/core/UserNotice.h"

#include <iostream>

namespace platform {

UserNoticeHooks &userNotice()
{
    static UserNoticeHooks hooks;
    return hooks;
}

void tellUser(const std::string &text)
{
    if (userNotice().tell.isSet())
        userNotice().tell(text);
    else
        std::cerr << text << '\n';
}

bool askUserYesNo(const std::string &text)
{
    if (userNotice().askYesNo.isSet())
        return userNotice().askYesNo(text);
    std::cerr << text << " (no one to answer: No)\n";
    return false;
}

} // namespace platform
