/*
 * Holds the keyboard state that the players share and sorts each typed key. isShortcut offers a
 * key to the note player first and only then to the shortcuts, which reach the undo history or
 * flip a panel switch. Senders read channel and velocity through the range-checking functions.
 */
#include "keyboard/Key_Piano_Module.h"

#include "keyboard/Key_Play_Module.h"
#include "keyboard/KeyboardHooks.h"
#include "midi/MIDI_Module.h"
#include "midi/Q6_Select_Module.h"
#include "model/Q_6_Control_Module.h"
#include "model/UlKVirCont.h"
#include "model/UndoClass.h"
#include "model/newUpdateModule.h"

#include <cctype>

namespace Key_Piano_Module {

int MIDI_CH = 0;
int MIDIVolume = 0;
int octave = 0;
bool VPiano_Win = false;

namespace {

constexpr int arpeggiatorSwitch = 102;
constexpr int sequencerPlaySwitch = 105;
constexpr int allNotesOff = 123;

} // namespace

int channel()
{
    return MIDI_CH < 0 || MIDI_CH > 15 ? 0 : MIDI_CH;
}

// Clamps to the nearest limit, so 130 gives 127, while channel() turns 16 into 0.
int velocity()
{
    return MIDIVolume < 0 ? 0 : MIDIVolume > 127 ? 127 : MIDIVolume;
}

// The order matters: a lower-case "z" is a note key and never gets as far as undo, while "Z" is
// not in the note table and does.
bool isShortcut(const std::string &key, bool flag)
{
    if (Key_Play_Module::PlayNoteON(key))
        return true;
    return Shortcut_MAC(key, flag);
}

bool Shortcut_MAC(const std::string &key, bool flag)
{
    if (key.empty())
        return false;
    const char b = key.front();
    if (b == ':') {
        toggleSwitch(arpeggiatorSwitch);
        return true;
    }
    if (b == '9') {
        toggleSwitch(sequencerPlaySwitch);
        return true;
    }
    // The two switches above work without flag or Command; everything below needs both.
    if (!flag || !keyboardHooks().commandDown())
        return false;
    // The cast is needed because std::tolower is undefined for negative char values.
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(b)));
    if (key.size() == 1 && lower == 'z') {
        // Command+Shift+Z is redo beside Command+Y; the typed letter is upper case either way.
        if (keyboardHooks().shiftDown())
            newUpdateModule::undoHistory().Function_Redo();
        else
            newUpdateModule::undoHistory().Function_Undo();
        return true;
    }
    if (key.size() == 1 && lower == 'y') {
        newUpdateModule::undoHistory().Function_Redo();
        return true;
    }
    return false;
}

void Set_Silence()
{
    for (int channelIndex = 0; channelIndex < 16; ++channelIndex)
        MIDI_Module::Send_CC(0xB0 + channelIndex, allNotesOff, 0);
}

void ShowSequencer(std::int64_t n)
{
    keyboardHooks().showSequencer(static_cast<int>(n));
}

// Any nonzero value counts as on: 0 sends 1, and 1 or more sends 0.
void toggleSwitch(std::int64_t parameter)
{
    const std::int64_t shown = Q_6_Control_Module::ParV(parameter).xValue;
    Q6_Select_Module::Turn_ArpSeq_OffOn(parameter, shown == 0 ? 1 : 0, true);
}

// Also clears the held keys and stops their poll, without sending note-offs.
void Reset_State()
{
    MIDI_CH = 0;
    MIDIVolume = 0;
    octave = 0;
    VPiano_Win = false;
    Key_Play_Module::Reset_State();
}

} // namespace Key_Piano_Module
