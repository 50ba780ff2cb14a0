#pragma once

#include "platform/core/Hook.h"
#include "platform/core/MenuItem.h"

namespace platform {

// Pops the children of root up at the mouse and waits for the user. Returns the chosen item
// (inside root), or nullptr when the menu was dismissed or no GUI is there to show it.
const MenuItem *popUpMenu(const MenuItem &root);

// Filled by the GUI at start-up (platform::installPopUpMenu); tests may fill it directly.
Hook<const MenuItem *(const MenuItem &)> &popUpMenuHook();

} // namespace platform
