#pragma once

#include <array>
#include <string>

namespace platform {
class Timer;
}

// The computer keyboard's twelve note keys (one octave from "z" to "m") and its octave and
// velocity keys. A key held after it acted is flagged by its position code, so auto-repeat
// starts nothing; its release ends the note with the channel and note of its note-on, so
// nothing sticks when the channel or octave changed meanwhile.
namespace Key_Play_Module {

constexpr int KeyCodes = 257;
// Held keys by position code.
extern std::array<bool, KeyCodes> NOTE_KEY;

// The position code of a lower-case letter of the key table, or -1.
int codeOfLetter(char letter);

// The key table: true when the key is one of its keys (a held note key's repeat included).
bool PlayNoteON(const std::string &key);
void Play_Key_Note_On(int semitone, int code);
// The release of the key at this position; nothing when it is not held.
void PlayNoteOff(int code);
void Play_Key_Note_Off(int semitone, int code);

// The 10 ms release poll: runs while a key is held and ends the notes of keys no longer down
// (a release the key filter never saw, such as one made while another application was active).
platform::Timer &TimerNote();
void TimerNote_Action();

// Back to the values held at load: nothing held, the poll off.
void Reset_State();

} // namespace Key_Play_Module
