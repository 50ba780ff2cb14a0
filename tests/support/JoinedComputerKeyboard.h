#pragma once

#include "app/StatWin.h"
#include "banks/BankWriterHooks.h"
#include "keyboard/Key_Piano_Module.h"
#include "keyboard/KeyboardHooks.h"
#include "keyboard/ui/KeyStateFilter.h"
#include "keyboard/ui/VirtualKeyboard.h"
#include "midi/MidiHooks.h"
#include "platform/gui/MainWindowHooks.h"

// The computer keyboard joined to the windows as start-up joins it (typed notes, the switch
// keys, Ctrl with Z and Y through the key state filter), for one test; the hooks are emptied
// and the keyboard's state reset again at its end.
class JoinedComputerKeyboard
{
public:
    JoinedComputerKeyboard()
    {
        VirtualKeyboard::install();
        Key_Piano_Module::MIDIVolume = 100;
        Key_Piano_Module::octave = 36;
    }
    ~JoinedComputerKeyboard()
    {
        keyboardHooks() = KeyboardHooks{};
        mainWindowHooks() = MainWindowHooks{};
        StatWin::keyRoutine().reset();
        bankWriterHooks().playNoteOn.reset();
        auto &midi = midiHooks();
        midi.pianoOpened.reset();
        midi.pianoNoteOn.reset();
        midi.pianoNoteOff.reset();
        midi.pianoKeyboardNoteOn.reset();
        midi.pianoKeyboardNoteOff.reset();
        if (StatWin::exists())
            delete &StatWin::instance();
        // Other tests of the same program see no key state.
        delete &KeyStateFilter::instance();
        Key_Piano_Module::Reset_State();
    }
    JoinedComputerKeyboard(const JoinedComputerKeyboard &) = delete;
    JoinedComputerKeyboard &operator=(const JoinedComputerKeyboard &) = delete;
};
