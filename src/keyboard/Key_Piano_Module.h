#pragma once

#include <cstdint>
#include <string>

// What the piano window and the computer keyboard share: the editor's MIDI channel, the note
// velocity, the computer keyboard's octave, whether the piano window was opened; the key
// handler of the editor windows with its shortcut keys, and silence on every channel.
namespace Key_Piano_Module {

// The channel 0..15 of every channel message the editor sends (Send_NRPN, bank select,
// program change, volume, notes). Written by the piano's channel slider, the global page and
// the main ini file; read through channel(), which takes anything outside 0..15 as 0.
extern int MIDI_CH;
// Velocity of the notes of the computer keyboard and the piano; read through velocity().
extern int MIDIVolume;
// Semitone offset of the computer keyboard's twelve note keys, 0..120 in steps of 12.
extern int octave;
// True once the piano window has been opened; it is never closed, only hidden.
extern bool VPiano_Win;

int channel();
int velocity();

// The key handler of the editor windows: a note, octave or velocity key, else a shortcut.
// flag allows the Command-key shortcuts (undo, redo). True when the key was used.
bool isShortcut(const std::string &key, bool flag);
// ":" toggles the arpeggiator, "9" sequencer play; with flag and Command held, "Z" undoes
// and "Y" redoes, and "Z" with Shift held redoes too. True when one of them acted.
bool Shortcut_MAC(const std::string &key, bool flag);
// All Notes Off on channels 1..16.
void Set_Silence();
// The poly sequencer window, centred on note n.
void ShowSequencer(std::int64_t n);
// Switches the arpeggiator (102) or sequencer play (105) to the opposite of what the panel
// shows, and sends it.
void toggleSwitch(std::int64_t parameter);

// Back to the values held at load; start-up then sets velocity 100 and octave 36.
void Reset_State();

} // namespace Key_Piano_Module
