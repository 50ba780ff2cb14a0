#pragma once

#include "platform/core/Hook.h"

#include <string>

// Where the main editor window reaches subsystems that arrive later (the view arrangement,
// the computer-keyboard player). An empty hook keeps the stand-in behaviour noted at each one.
struct MainWindowHooks
{
    // Lays out the top frame and the visible views for the window's size (also at opening).
    platform::Hook<void()> resizeAll;
    // A key typed at the window: true when it played or changed something.
    platform::Hook<bool(const std::string &key)> isShortcut;
    // The sequencer editor's hidden "DEBUG" button: the sequencer debug window on the edit
    // program, as the main window's Debug_Seq_Data command opens it.
    platform::Hook<void()> showSequencerDebug;
};

MainWindowHooks &mainWindowHooks();
