/*
 * Turns typed letters into notes and into octave and velocity changes. A press arrives as text in
 * PlayNoteON, is mapped to a position code, and sets that code's flag in NOTE_KEY; releases arrive
 * by code in PlayNoteOff. The flag blocks auto-repeat and keeps the poll alive, while a parallel
 * table remembers what each note key sent. The poll ends keys that the hooks no longer report as
 * down and then switches itself off.
 */
#include "keyboard/Key_Play_Module.h"

#include "keyboard/Key_Piano_Module.h"
#include "keyboard/KeyboardHooks.h"
#include "midi/MIDI_Module.h"
#include "platform/core/Timer.h"

#include <algorithm>
#include <memory>

namespace Key_Play_Module {

std::array<bool, KeyCodes> NOTE_KEY{};

namespace {

// Position codes of the keys: the codes of the ANSI letter positions of the original
// platform, kept as our own numbering of the positions.
struct NoteKey
{
    char letter;
    int code;
};
// The place in this table is the semitone, so reordering it changes the pitches. "v" is entry 5
// and, with octave 36, plays note 41.
constexpr std::array<NoteKey, 12> noteKeys{{{'z', 6},
                                            {'s', 1},
                                            {'x', 7},
                                            {'d', 2},
                                            {'c', 8},
                                            {'v', 9},
                                            {'g', 5},
                                            {'b', 11},
                                            {'h', 4},
                                            {'n', 45},
                                            {'j', 38},
                                            {'m', 46}}};
constexpr int octaveDownCode = 31;
constexpr int octaveUpCode = 35;
constexpr int velocityDownCode = 32;
constexpr int velocityUpCode = 34;
constexpr int pollPeriodMs = 10;
constexpr int highestNote = 127;
constexpr int scannedCodes = 128;

// What a held note key sent, so that its note-off matches its note-on.
struct Sounding
{
    int note = 0;
    int channel = 0;
};
std::array<Sounding, KeyCodes> sounding{};

// Returns -1 for the octave and velocity keys, which is how callers tell them from note keys.
int semitoneOfCode(int code)
{
    for (std::size_t s = 0; s < noteKeys.size(); ++s)
        if (noteKeys[s].code == code)
            return static_cast<int>(s);
    return -1;
}

bool validCode(int code)
{
    return code >= 0 && code < KeyCodes;
}

void startPoll()
{
    TimerNote().setMode(platform::Timer::Mode::Multiple);
}

// The octave and velocity keys: act once per press and show the new value.
bool settingKey(int code)
{
    if (NOTE_KEY[static_cast<std::size_t>(code)])
        return false;
    NOTE_KEY[static_cast<std::size_t>(code)] = true;
    startPoll();
    using namespace Key_Piano_Module;
    switch (code) {
    case octaveDownCode:
        if (octave > 0)
            octave -= 12;
        break;
    case octaveUpCode:
        // From 108 a step reaches 120, where this test stops it.
        if (octave < 115)
            octave += 12;
        break;
    case velocityDownCode:
        if (MIDIVolume > 4)
            MIDIVolume -= 5;
        break;
    case velocityUpCode:
        // Starting at 100 the steps end at 125, since 125 + 5 would pass 127.
        if (MIDIVolume < 122)
            MIDIVolume += 5;
        break;
    default:
        break;
    }
    const bool isOctave = code == octaveDownCode || code == octaveUpCode;
    // Octave 36 is shown as 36 / 12 - 2 = 1, and the range 0..120 as -2..8.
    keyboardHooks().showStatus(isOctave ? "Octave " + std::to_string(octave / 12 - 2)
                                        : "Note Velocity: " + std::to_string(MIDIVolume));
    return true;
}

} // namespace

// Matches lower case only; an upper-case letter gives -1 and is left to the shortcuts.
int codeOfLetter(char letter)
{
    for (const NoteKey &key : noteKeys)
        if (key.letter == letter)
            return key.code;
    switch (letter) {
    case 'o':
        return octaveDownCode;
    case 'p':
        return octaveUpCode;
    case 'u':
        return velocityDownCode;
    case 'i':
        return velocityUpCode;
    default:
        return -1;
    }
}

bool PlayNoteON(const std::string &key)
{
    if (key.empty())
        return false;
    const char b = key.front();
    // Space silences all channels but leaves the held flags set, so those keys still send their
    // note-off on release.
    if (b == ' ') {
        Key_Piano_Module::Set_Silence();
        return true;
    }
    const int code = codeOfLetter(b);
    if (code < 0)
        return false;
    const int semitone = semitoneOfCode(code);
    if (semitone < 0)
        return settingKey(code);
    // A held key's auto-repeat is taken and starts nothing.
    if (!NOTE_KEY[static_cast<std::size_t>(code)])
        Play_Key_Note_On(semitone, code);
    return true;
}

void Play_Key_Note_On(int semitone, int code)
{
    if (!validCode(code))
        return;
    // With octave 120, "b" (semitone 7) gives 127, and the keys above it are held at 127 too.
    const int note = std::min(semitone + Key_Piano_Module::octave, highestNote);
    const int channel = Key_Piano_Module::channel();
    MIDI_Module::Send_CC(0x90 + channel, note, Key_Piano_Module::velocity());
    NOTE_KEY[static_cast<std::size_t>(code)] = true;
    // Recorded for the release, because octave and channel can change while the key is down.
    sounding[static_cast<std::size_t>(code)] = {note, channel};
    if (Key_Piano_Module::VPiano_Win)
        keyboardHooks().pianoNoteOn(note);
    startPoll();
}

// Clearing the flag first makes a second report of the same release do nothing, whether it comes
// from the poll or another caller. For an octave or velocity key, clearing the flag is all that
// happens.
void PlayNoteOff(int code)
{
    if (!validCode(code) || !NOTE_KEY[static_cast<std::size_t>(code)])
        return;
    NOTE_KEY[static_cast<std::size_t>(code)] = false;
    if (const int semitone = semitoneOfCode(code); semitone >= 0)
        Play_Key_Note_Off(semitone, code);
}

void Play_Key_Note_Off(int /*semitone*/, int code)
{
    if (!validCode(code))
        return;
    // The note and channel of the note-on, whatever the octave and channel are now.
    const Sounding &held = sounding[static_cast<std::size_t>(code)];
    // Note and channel are the stored ones, but the velocity is the current one.
    MIDI_Module::Send_CC(0x80 + held.channel, held.note, Key_Piano_Module::velocity());
    if (Key_Piano_Module::VPiano_Win)
        keyboardHooks().pianoNoteOff(held.note);
}

// Made on first use, with its period and action set before anyone can start it.
platform::Timer &TimerNote()
{
    static std::unique_ptr<platform::Timer> timer;
    if (!timer) {
        timer = std::make_unique<platform::Timer>();
        timer->setPeriod(pollPeriodMs);
        timer->setAction(&TimerNote_Action);
    }
    return *timer;
}

void TimerNote_Action()
{
    // The table's codes end at 46, well inside the scanned range. With an empty keyIsDown hook no
    // key counts as down, so the first poll releases everything.
    for (int code = 0; code < scannedCodes; ++code)
        if (NOTE_KEY[static_cast<std::size_t>(code)] && !keyboardHooks().keyIsDown(code))
            PlayNoteOff(code);
    // The poll runs only while a key it acted on is held.
    if (std::none_of(NOTE_KEY.begin(), NOTE_KEY.end(), [](bool held) { return held; }))
        TimerNote().setMode(platform::Timer::Mode::Off);
}

// Forgets the held notes without sending their note-offs; a caller that needs silence must send it
// separately.
void Reset_State()
{
    NOTE_KEY.fill(false);
    sounding.fill({});
    TimerNote().setMode(platform::Timer::Mode::Off);
}

} // namespace Key_Play_Module
