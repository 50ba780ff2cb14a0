#pragma once

#include "platform/core/Hook.h"

#include <string>

// Where the phantom collection reaches the windows: the phantom banks window fills these at
// start-up; tests fill fakes. Empty, a call does nothing (and answers an empty text).
struct PhantomHooks
{
    // Brings the main editor window to the front.
    platform::Hook<void()> showEditor;
    // The caption of the factory bank selected in the phantom window's factory list while that
    // list is shown; empty otherwise.
    platform::Hook<std::string()> factoryCaption;
    // Another window (the write dialog) that showed the collection in its own lists let them
    // go: the phantom window binds its lists again and reloads the bank it shows.
    platform::Hook<void()> listsReleased;
};

PhantomHooks &phantomHooks();
