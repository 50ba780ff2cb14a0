#pragma once

#include "platform/core/Hook.h"

#include <string>

// Where the computer-keyboard player reaches the windows: the status pop-up, the piano
// window's keys, the state of the keyboard as the application's key filter sees it, and the
// sequencer window. An empty hook does nothing (no key counts as held), so the player runs
// headless and tests fill fakes.
struct KeyboardHooks
{
    // The status pop-up shows the text for a second.
    platform::Hook<void(const std::string &text)> showStatus;
    // The piano window lights or releases the key of a note it did not play itself.
    platform::Hook<void(int note)> pianoNoteOn;
    platform::Hook<void(int note)> pianoNoteOff;
    // Whether the key at this position (a code of the key table) is held now, and whether the
    // Command key (Control on Linux and Windows) and Shift are.
    platform::Hook<bool(int code)> keyIsDown;
    platform::Hook<bool()> commandDown;
    platform::Hook<bool()> shiftDown;
    // Shows the poly sequencer window centred on the given note.
    platform::Hook<void(int note)> showSequencer;
};

KeyboardHooks &keyboardHooks();
