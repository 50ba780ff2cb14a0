/*
 * Fills hook tables with small functions, so that keyboard, MIDI and bank code reach the key
 * filter, the status notice and the piano window through hooks. The hooks that light piano keys go
 * through lightKey, which finds the window anew on each call and picks its handler by on or off
 * and by origin. Separately, typedKey turns a Qt key event into key text.
 */
#include "keyboard/ui/VirtualKeyboard.h"

#include "banks/BankWriterHooks.h"
#include "keyboard/Key_Piano_Module.h"
#include "keyboard/Key_Play_Module.h"
#include "keyboard/KeyboardHooks.h"
#include "keyboard/ui/KeyStateFilter.h"
#include "keyboard/ui/VPiano.h"
#include "midi/MidiHooks.h"
#include "platform/gui/AppShell.h"
#include "platform/gui/MainWindowHooks.h"

#include <QKeyEvent>

namespace VirtualKeyboard {

namespace {

// The piano window's keys, once it has been opened.
void lightKey(int note, bool on, bool fromKeyboardPort)
{
    VPiano *piano = VPiano::existing();
    // Without a piano window the note is dropped here; nothing is kept to light up later.
    if (!piano)
        return;
    if (on)
        fromKeyboardPort ? piano->NoteON_R(note) : piano->NoteON(note);
    else
        fromKeyboardPort ? piano->NoteOFF_R(note) : piano->NoteOFF(note);
}

} // namespace

void install()
{
    KeyStateFilter::instance();
    auto &keys = keyboardHooks();
    keys.keyIsDown.set([](int code) { return KeyStateFilter::instance().keyIsDown(code); });
    keys.commandDown.set([] { return KeyStateFilter::instance().commandDown(); });
    keys.shiftDown.set([] { return KeyStateFilter::instance().shiftDown(); });
    keys.showStatus.set([](const std::string &text) { appShell().showNotice(text); });
    keys.pianoNoteOn.set([](int note) { lightKey(note, true, false); });
    keys.pianoNoteOff.set([](int note) { lightKey(note, false, false); });

    mainWindowHooks().isShortcut.set(
        [](const std::string &key) { return Key_Piano_Module::isShortcut(key, true); });
    // The preset loader auditions notes but has no shortcut keys.
    bankWriterHooks().playNoteOn.set(&Key_Play_Module::PlayNoteON);

    auto &midi = midiHooks();
    // Reads the flag at each call, so the answer follows the window's present state.
    midi.pianoOpened.set([] { return Key_Piano_Module::VPiano_Win; });
    midi.pianoNoteOn.set([](int note) { lightKey(note, true, false); });
    midi.pianoNoteOff.set([](int note) { lightKey(note, false, false); });
    midi.pianoKeyboardNoteOn.set([](int note) { lightKey(note, true, true); });
    midi.pianoKeyboardNoteOff.set([](int note) { lightKey(note, false, true); });
}

std::string typedKey(const QKeyEvent &event)
{
    const int key = event.key();
    // Qt numbers the letter keys in sequence: Key_C is 2 past Key_A, which gives 'C' whether or
    // not Shift is held.
    if (event.modifiers().testFlag(Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
        return std::string(1, static_cast<char>('A' + (key - Qt::Key_A)));
    return event.text().toStdString();
}

} // namespace VirtualKeyboard
