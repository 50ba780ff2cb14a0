#pragma once

#include "platform/core/Hook.h"

#include <cstdint>

// What the custom controls need from subsystems that are built elsewhere. The application
// fills these at start-up; tests fill them with fakes.
namespace ControlHooks {

// The command dispatcher of buttons and menus (ModuleNew.SendCommandMessage): control-array
// index, command code and two further values that the dispatcher ignores.
platform::Hook<void(std::int64_t, std::int64_t, std::int64_t, std::int64_t)> &
SendCommandMessage();

} // namespace ControlHooks
