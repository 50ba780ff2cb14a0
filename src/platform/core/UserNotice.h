#pragma once

#include "platform/core/Hook.h"

#include <string>

namespace platform {

// How core code tells the user something (a damaged file kept aside, a failed save). The GUI
// fills these with its modal message box; without a GUI the text goes to standard error.
struct UserNoticeHooks
{
    Hook<void(const std::string &)> tell;
    Hook<bool(const std::string &)> askYesNo;
};

UserNoticeHooks &userNotice();

void tellUser(const std::string &text);
bool askUserYesNo(const std::string &text);

} // namespace platform
