/*
 * Keeps the command hook in a function-local static, built on first use, so callers need no
 * initialization order between source files.
 */
#include "controls/ControlHooks.h"

namespace ControlHooks {

platform::Hook<void(std::int64_t, std::int64_t, std::int64_t, std::int64_t)> &
SendCommandMessage()
{
    static platform::Hook<void(std::int64_t, std::int64_t, std::int64_t, std::int64_t)> hook;
    return hook;
}

} // namespace ControlHooks
