#pragma once

#include "platform/core/Hook.h"

#include <string>

// Where the main editor window reaches subsystems that arrive later (the intro panel, the
// view arrangement, the computer-keyboard player). An empty hook keeps the stand-in behaviour
// noted at each one.
struct MainWindowHooks
{
    // The intro panel shows the splash, or the about box, for the window's width and height.
    // Unset, the splash ends at once as its closing does (the edit-buffer timer starts) and
    // the about box shows nothing.
    platform::Hook<void(int width, int height)> showIntro;
    platform::Hook<void(int width, int height)> showAbout;
    // Lays out the top frame and the visible views for the window's size (also at opening).
    platform::Hook<void()> resizeAll;
    // A key typed at the window: true when it played or changed something.
    platform::Hook<bool(const std::string &key)> isShortcut;
};

MainWindowHooks &mainWindowHooks();
