/*
 * Hands a menu to one process-wide hook, made on first call; unset, it yields nullptr.
 */
#include "platform/core/PopUpMenu.h"

namespace platform {

Hook<const MenuItem *(const MenuItem &)> &popUpMenuHook()
{
    static Hook<const MenuItem *(const MenuItem &)> hook;
    return hook;
}

const MenuItem *popUpMenu(const MenuItem &root)
{
    return popUpMenuHook()(root);
}

} // namespace platform
