/*
 * Sends messages to the innermost collector, else to the hook if set, else to standard error.
 * Questions bypass the collectors, and with no hook set the answer is No.
 */
#include "platform/core/UserNotice.h"

#include <iostream>

namespace platform {
namespace {

NoticeCollector *g_collector = nullptr;

} // namespace

UserNoticeHooks &userNotice()
{
    static UserNoticeHooks hooks;
    return hooks;
}

void tellUser(const std::string &text)
{
    if (g_collector)
        g_collector->add(text);
    else if (userNotice().tell.isSet())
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

bool askUserYesNoDefaultNo(const std::string &text)
{
    if (userNotice().askYesNoDefaultNo.isSet())
        return userNotice().askYesNoDefaultNo(text);
    return askUserYesNo(text);
}

void beep()
{
    userNotice().beep();
}

NoticeCollector::NoticeCollector()
    : m_outer(g_collector)
{
    // Collectors form a stack through m_outer, so they must be destroyed in reverse order of
    // creation, as scoped locals are.
    g_collector = this;
}

NoticeCollector::~NoticeCollector()
{
    g_collector = m_outer;
}

} // namespace platform
