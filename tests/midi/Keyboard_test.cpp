/*
 * Plays packets into the "Keys" input and checks what is passed on to "Synth", which notes the
 * on-screen keyboard shows and which lamps light. The packets enter through the in-process
 * backend, the event queue is run, and the hooks set in SetUp leave their traces in the fixture's
 * fields. Played messages must not reach the parser that handles input from the synth.
 */
#include "MidiFixture.h"

class KeyboardTest : public MidiFixture
{
protected:
    void SetUp() override
    {
        // The base SetUp replaces the whole set of hooks, so it has to run before any hook is set
        // here.
        MidiFixture::SetUp();
        openSynth(true);
        setChannel(2);
        midiHooks().pianoOpened.set([this] { return pianoOpen; });
        midiHooks().pianoKeyboardNoteOn.set([this](int note) { keys.push_back(note); });
        // A released key is stored negated, so one list shows presses and releases in order.
        midiHooks().pianoKeyboardNoteOff.set([this](int note) { keys.push_back(-note); });
        midiHooks().lampKeyboard.set([this] { ++keyboardLamps; });
        midiHooks().lampOut.set([this] { ++outLamps; });
        midiHooks().exclusiveReceived.set([this](const Bytes &) { ++parsed; });
        midiHooks().startParameterTimer.set([this] { ++parsed; });
    }

    std::vector<Bytes> play(const std::vector<Bytes> &messages)
    {
        midi->clearReceived();
        for (const Bytes &message : messages)
            midi->play("Keys", message);
        // Runs the waiting events before the output is read; otherwise packets still in the queue
        // would be missing from the result.
        processEvents();
        return sentToSynth();
    }

    bool pianoOpen = true;
    std::vector<int> keys;
    int keyboardLamps = 0;
    int outLamps = 0;
    int parsed = 0;
};

TEST_F(KeyboardTest, ChannelMessagesGoThroughAndNotesOfTheEditorsChannelShow)
{
    const std::vector<Bytes> played{{0x92, 0x3C, 0x64}, {0x82, 0x3C, 0x00}, {0x93, 0x3D, 0x64},
                                    {0x92, 0x3E, 0x00}, {0xB0, 0x01, 0x40}, {0xE2, 0x00, 0x40}};
    EXPECT_EQ(play(played), played);
    EXPECT_EQ(keys, (std::vector<int>{60, -60, 62})) << "velocity 0 still presses its key";
    EXPECT_EQ(keyboardLamps, 6);
    EXPECT_EQ(outLamps, 6);
}

TEST_F(KeyboardTest, PianoNeverOpenedShowsNothing)
{
    pianoOpen = false;
    EXPECT_EQ(play({{0x92, 0x3C, 0x64}}).size(), 1u);
    EXPECT_TRUE(keys.empty());
}

TEST_F(KeyboardTest, SystemMessagesOnlyWithClockPassThroughAndSysexNever)
{
    const Bytes sysex{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7};
    EXPECT_TRUE(play({{0xF8}, {0xFA}, sysex, {0xF7}}).empty());

    MIDI_Module::ClockOn = true;
    EXPECT_EQ(play({{0xF8}, {0xFA}, sysex, {0xF7}}), (std::vector<Bytes>{{0xF8}, {0xFA}}));
    EXPECT_EQ(keyboardLamps, 0);

    // A later piece of a message split over several packets begins with a data byte.
    EXPECT_EQ(play({{0x10, 0x20, 0xF7}}).size(), 1u);
}

TEST_F(KeyboardTest, WhatIsPlayedNeverReachesTheReceiveParser)
{
    // In the receive parser the first four messages would queue number 5 with value 1, so an empty
    // list shows that they went round it.
    play({{0xB0, 99, 0}, {0xB0, 98, 5}, {0xB0, 6, 0}, {0xB0, 38, 1}, {0xC0, 3}});
    EXPECT_EQ(parsed, 0);
    EXPECT_EQ(MIDI_Module::PRMC.Count(), 0);
    EXPECT_EQ(sentToSynth().size(), 5u);
}

TEST_F(KeyboardTest, WithoutOutputNotesStillShow)
{
    // The number -1 selects no port; the activate call then applies the choice.
    MIDI_Module::MIDI_OUT_NUMBER = -1;
    MIDI_Port_Module::MIDI_OUT_ACTIVATE();
    EXPECT_TRUE(play({{0x92, 0x40, 0x64}}).empty());
    EXPECT_EQ(keys, std::vector<int>{64});
    EXPECT_EQ(keyboardLamps, 1);
    EXPECT_EQ(outLamps, 0);
}
