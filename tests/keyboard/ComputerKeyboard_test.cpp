/*
 * Checks how typed keys become MIDI notes, octave and velocity changes and status texts, by
 * reading back the bytes an in-process synthesizer receives. A press goes through isShortcut,
 * which starts a note or changes a setting; the note ends when TimerNote_Action polls and finds
 * the key no longer held. A set of held key codes takes the place of the keyboard, so a code must
 * be in it before its key is typed. The tests call the poll themselves instead of waiting for the
 * timer.
 */
#include "keyboard/Key_Piano_Module.h"
#include "keyboard/Key_Play_Module.h"
#include "keyboard/KeyboardHooks.h"
#include "platform/core/Timer.h"

#include "midi/MidiFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// The computer keyboard over the in-process MIDI system, with the keys held as the test says
// (the application's key filter stands behind keyIsDown in the editor).
class ComputerKeyboard : public MidiFixture
{
protected:
    void SetUp() override
    {
        MidiFixture::SetUp();
        openSynth();
        // The hooks set below capture this fixture, so TearDown has to drop them before it is
        // destroyed.
        keyboardHooks() = KeyboardHooks{};
        Key_Piano_Module::MIDIVolume = 100;
        // The note number of the z key, not a count of octaves; a step up adds 12.
        Key_Piano_Module::octave = 36;
        keyboardHooks().keyIsDown.set([this](int code) { return held.count(code) > 0; });
        keyboardHooks().commandDown.set([this] { return command; });
        keyboardHooks().showStatus.set([this](const std::string &text) { shown.push_back(text); });
        keyboardHooks().pianoNoteOn.set([this](int note) { lit.push_back(note); });
        // A note going off is stored as its negative, so 65 followed by -65 is one key lit and put
        // out.
        keyboardHooks().pianoNoteOff.set([this](int note) { lit.push_back(-note); });
    }
    void TearDown() override
    {
        keyboardHooks() = KeyboardHooks{};
        MidiFixture::TearDown();
    }

    // Types the key while its position is held, as a window's key handler does.
    bool type(const std::string &key)
    {
        // The code is added before isShortcut runs, because the poll ends the note of a key that
        // is not held. Characters without a code add nothing.
        if (key.size() == 1)
            if (const int code = Key_Play_Module::codeOfLetter(key[0]); code >= 0)
                held.insert(code);
        return Key_Piano_Module::isShortcut(key, true);
    }
    // Lets the key go; the release poll ends its note.
    void release(char letter)
    {
        // The code must be gone before the poll, or the poll leaves the note sounding.
        held.erase(Key_Play_Module::codeOfLetter(letter));
        Key_Play_Module::TimerNote_Action();
    }

    std::set<int> held;
    bool command = false;
    std::vector<std::string> shown;
    std::vector<int> lit;
};

TEST_F(ComputerKeyboard, ALetterPlaysItsNoteUntilItIsLetGoAndRepeatsStartNothing)
{
    EXPECT_TRUE(type("z"));
    EXPECT_TRUE(type("z")) << "auto-repeat is taken";
    EXPECT_TRUE(type("z"));
    EXPECT_EQ(Key_Play_Module::TimerNote().mode(), platform::Timer::Mode::Multiple);
    Key_Play_Module::TimerNote_Action();
    EXPECT_EQ(sentToSynth(), (std::vector<Bytes>{{0x90, 36, 100}}));

    release('z');
    EXPECT_EQ(sentToSynth(), (std::vector<Bytes>{{0x90, 36, 100}, {0x80, 36, 100}}));
    EXPECT_EQ(Key_Play_Module::TimerNote().mode(), platform::Timer::Mode::Off);
    EXPECT_TRUE(lit.empty()) << "the piano window was never opened";

    // The twelve keys make one octave.
    midi->clearReceived();
    std::vector<int> notes;
    // Piano order, one semitone apart: z is 36, s 37, x 38 and so on up to m at 47.
    for (const char *key : {"z", "s", "x", "d", "c", "v", "g", "b", "h", "n", "j", "m"}) {
        type(key);
        notes.push_back(sentToSynth().back()[1]);
        release(key[0]);
    }
    EXPECT_EQ(notes, (std::vector<int>{36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47}));
}

TEST_F(ComputerKeyboard, NoteOffKeepsChannelAndNoteOfItsNoteOnWhateverChangedMeanwhile)
{
    // Channel 2 gives status 0x92, and x is two semitones above z: 36 + 2 = 38. The note-off must
    // name that same channel and note or the note would hang, though the octave is 48 and the
    // channel 9 by then. Its velocity is the current one, 95.
    Key_Piano_Module::MIDI_CH = 2;
    type("x");
    type("p"); // octave up while x is held
    Key_Piano_Module::MIDI_CH = 9;
    type("u"); // velocity down
    type("x"); // a repeat
    release('x');
    release('p');
    release('u');
    EXPECT_EQ(sentToSynth(), (std::vector<Bytes>{{0x92, 38, 100}, {0x82, 38, 95}}));

    // The next press plays in the new octave and on the new channel.
    type("x");
    release('x');
    EXPECT_EQ(sentToSynth().at(2), (Bytes{0x99, 50, 95}));
    EXPECT_EQ(sentToSynth().at(3), (Bytes{0x89, 50, 95}));
}

TEST_F(ComputerKeyboard, OctaveAndVelocityKeysActOncePerPressWithinTheirLimits)
{
    EXPECT_TRUE(type("p"));
    EXPECT_FALSE(type("p")) << "a held key's repeat is not used";
    EXPECT_EQ(Key_Piano_Module::octave, 48);
    // The number shown is octave / 12 - 2: 48 gives 2, 120 gives 8 and 0 gives -2.
    EXPECT_EQ(shown, std::vector<std::string>{"Octave 2"});
    release('p');
    for (int i = 0; i < 10; ++i) {
        type("p");
        release('p');
    }
    EXPECT_EQ(Key_Piano_Module::octave, 120);
    EXPECT_EQ(shown.back(), "Octave 8");
    // These keys lie 8 to 11 semitones above z, which at octave 120 makes 128 to 131. MIDI notes
    // end at 127, so they play that one.
    for (const char *key : {"h", "n", "j", "m"}) {
        SCOPED_TRACE(key);
        midi->clearReceived();
        type(key);
        release(key[0]);
        EXPECT_EQ(sentToSynth(), (std::vector<Bytes>{{0x90, 127, 100}, {0x80, 127, 100}}));
    }
    for (int i = 0; i < 12; ++i) {
        type("o");
        release('o');
    }
    EXPECT_EQ(Key_Piano_Module::octave, 0);
    EXPECT_EQ(shown.back(), "Octave -2");

    // A step is 5, and one that does not fit is left out, not shortened: 4 stays 4. Upward, 121
    // still moves to 126 while 122 already stays. The text is shown even when the value does not
    // change.
    const struct
    {
        int from;
        const char *key;
        int to;
    } velocities[] = {{5, "u", 0},     {0, "u", 0},     {4, "u", 4},    {121, "i", 126},
                      {122, "i", 122}, {127, "i", 127}, {100, "i", 105}};
    for (const auto &v : velocities) {
        SCOPED_TRACE(v.from);
        Key_Piano_Module::MIDIVolume = v.from;
        type(v.key);
        release(v.key[0]);
        EXPECT_EQ(Key_Piano_Module::MIDIVolume, v.to);
        EXPECT_EQ(shown.back(), "Note Velocity: " + std::to_string(v.to));
    }
    // The two are the note-on and note-off of m, typed after the last clearReceived.
    EXPECT_EQ(sentToSynth().size(), 2u) << "octave and velocity keys send nothing";
}

TEST_F(ComputerKeyboard, SpaceSilencesEveryChannelAndHeldKeysStillEnd)
{
    type("c");
    midi->clearReceived();
    EXPECT_TRUE(type(" "));
    // Controller 123 is MIDI's All Notes Off; status 0xB0 to 0xBF addresses the 16 channels in
    // order.
    std::vector<Bytes> silence;
    for (int channel = 0; channel < 16; ++channel)
        silence.push_back({static_cast<std::uint8_t>(0xB0 + channel), 123, 0});
    EXPECT_EQ(sentToSynth(), silence);
    // The silence does not make the editor forget c, 36 + 4 = 40: letting it go still sends the
    // note-off.
    release('c');
    EXPECT_EQ(sentToSynth().back(), (Bytes{0x80, 40, 100}));
}

TEST_F(ComputerKeyboard, UpperCaseLettersPlayNothingAndCommandShortcutsNeedTheFlag)
{
    EXPECT_FALSE(type("Z"));
    EXPECT_FALSE(type("X"));
    EXPECT_TRUE(sentToSynth().empty());

    // Z and Y are taken only when Command is held and the second argument is true; either alone
    // gives false.
    command = true;
    EXPECT_FALSE(Key_Piano_Module::isShortcut("Z", false));
    EXPECT_FALSE(Key_Piano_Module::isShortcut("Y", false));
    EXPECT_TRUE(Key_Piano_Module::isShortcut("Z", true));
    EXPECT_TRUE(Key_Piano_Module::isShortcut("Y", true));
    EXPECT_FALSE(Key_Piano_Module::isShortcut("Q", true));
    // The key table comes first: a lower-case z plays even with Command held.
    EXPECT_TRUE(type("z"));
    EXPECT_EQ(sentToSynth(), (std::vector<Bytes>{{0x90, 36, 100}}));
    command = false;
    EXPECT_FALSE(Key_Piano_Module::isShortcut("Z", true));
}

TEST_F(ComputerKeyboard, NotesLightThePianoOnceItWasOpened)
{
    Key_Piano_Module::VPiano_Win = true;
    Key_Piano_Module::octave = 60;
    type("v");
    release('v');
    EXPECT_EQ(lit, (std::vector<int>{65, -65}));
}

TEST_F(ComputerKeyboard, NoOutputPortSendsNothingAndFailsNothing)
{
    MIDI_Module::MIDI_OUT_NUMBER = -1;
    MIDI_Port_Module::MIDI_OUT_ACTIVATE();
    midi->clearReceived();
    // The key counts as taken even with no port open, and its release has to cope with that as
    // well.
    EXPECT_TRUE(type("z"));
    release('z');
    EXPECT_TRUE(sentToSynth().empty());
}

} // namespace
