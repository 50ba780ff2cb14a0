// End-to-end: the editor's real port layer (RtMidi on JACK) against a second JACK client.

#include "files/MidiSettingsFile.h"
#include "keyboard/Key_Piano_Module.h"
#include "midi/Declarations.h"
#include "midi/KVL_MIDI_Module.h"
#include "midi/MIDI_Module.h"
#include "midi/MIDI_Port_Module.h"
#include "midi/MidiHooks.h"
#include "midi/SysexMessage.h"
#include "midi/TransferLink.h"
#include "midi/ZZZZZ.h"
#include "model/Declaration_Module.h"
#include "model/Q_6_Control_Module.h"
#include "model/ULK_Program.h"
#include "model/UlKVirCont.h"
#include "platform/core/Folders.h"
#include "support/JackSuite.h"
#include "support/MidiTestPeer.h"
#include "support/SimulatedSynth.h"
#include "support/SynthLink.h"

#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using Bytes = platform::ByteBuffer;

// A busy machine can make JACK slow to answer; the waits end as soon as the messages are in.
constexpr int Patience = 10000;

bool contains(const std::vector<Bytes> &messages, const Bytes &message)
{
    return std::find(messages.begin(), messages.end(), message) != messages.end();
}

Bytes programDump(std::uint8_t fill)
{
    Bytes dump(1178, fill);
    dump[0] = 0xF0;
    dump[1] = 0x01;
    dump[2] = 0x39;
    dump[3] = 0x02;
    dump.back() = 0xF7;
    return dump;
}

} // namespace

class JackMidiTest : public JackSuite
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(started) << "the JACK test server did not start: " << server->error();
        ASSERT_TRUE(folder.isValid());
        platform::setPreferencesFolder(folder.path().toStdString());
        MIDI_Module::Reset_State();
        midiHooks() = MidiHooks{};
        TransferLink::services() = TransferLink::Services{};
        Key_Piano_Module::MIDI_CH = 0;
        MIDI_Port_Module::setBackend(nullptr);
        MIDI_Port_Module::setSysexPause(10);
    }

    void TearDown() override
    {
        MIDI_Port_Module::setBackend(nullptr);
        midiHooks() = MidiHooks{};
        TransferLink::services() = TransferLink::Services{};
        Key_Piano_Module::MIDI_CH = 0;
        MIDI_Module::Reset_State();
        platform::setPreferencesFolder({});
    }

    std::unique_ptr<MidiTestPeer> openPeer(const std::string &name)
    {
        auto peer = std::make_unique<MidiTestPeer>(name);
        EXPECT_TRUE(peer->open()) << peer->error();
        return peer;
    }

    // Remembers the peer's ports as the synthesizer's and starts MIDI as the editor does.
    // A keyboard name set before is saved with them.
    void startWithSavedPorts(const MidiTestPeer &peer)
    {
        saveAsSynthesizerPorts(peer);
        MIDI_Port_Module::Initialize_MIDI();
    }

    static void waitUntilLinked(MidiTestPeer &peer)
    {
        std::string failure;
        EXPECT_TRUE(waitUntilLinkedWithEditor(peer, &failure)) << failure;
    }

    QTemporaryDir folder;
};

TEST_F(JackMidiTest, OpensSavedPortsByNameAndSendsNrpnAndSysex)
{
    auto peer = openPeer("Orvane6 Test Peer");
    startWithSavedPorts(*peer);
    EXPECT_EQ(MIDI_Port_Module::statusText(), "JACK");
    ASSERT_TRUE(MIDI_Port_Module::isOutputOpen());
    ASSERT_TRUE(MIDI_Port_Module::isInputOpen());
    for (int n = 1; n <= MIDI_Module::MIDIPORT_OUT_COUNT; ++n)
        EXPECT_FALSE(MIDI_Port_Module::isOwnPort(MIDI_Module::MIDIPORT_OUT_NAME[n]));
    waitUntilLinked(*peer);

    MIDI_Module::Send_NRPN(1026, 3);
    const Bytes dump = programDump(0x21);
    MIDI_Module::Send_sysex(dump);
    ASSERT_TRUE(peer->waitForMessages(5, Patience));
    const std::vector<Bytes> expected{
        {0xB0, 0x63, 0x08}, {0xB0, 0x62, 0x02}, {0xB0, 0x06, 0x00}, {0xB0, 0x26, 0x03}, dump};
    EXPECT_EQ(peer->received(), expected);

    // At quit the choice is written; the next start opens the same ports again.
    MIDI_Port_Module::KillMIDI();
    EXPECT_FALSE(MIDI_Port_Module::isOutputOpen());
    MIDI_Module::Reset_State();
    MIDI_Port_Module::setBackend(nullptr);
    MIDI_Port_Module::Initialize_MIDI();
    EXPECT_TRUE(MIDI_Port_Module::isOutputOpen());
    EXPECT_EQ(MIDI_Module::MIDI_OUT_STRING, peer->inputPortName());
}

TEST_F(JackMidiTest, ReceivesSysexAndNrpnFromThePeer)
{
    auto peer = openPeer("Orvane6 Test Peer");
    std::vector<Bytes> exclusive;
    midiHooks().exclusiveReceived.set([&](const Bytes &message) { exclusive.push_back(message); });
    int parameterTimers = 0;
    midiHooks().startParameterTimer.set([&] { ++parameterTimers; });
    startWithSavedPorts(*peer);
    ASSERT_TRUE(MIDI_Port_Module::isInputOpen());
    waitUntilLinked(*peer);

    const Bytes dump = programDump(0x33);
    peer->send({0xB0, 99, 0});
    peer->send({0xB0, 98, 40});
    peer->send({0xB0, 6, 0});
    peer->send({0xB0, 38, 77});
    peer->send(dump);
    ASSERT_TRUE(waitUntil([&] { return !exclusive.empty(); }, Patience));
    EXPECT_EQ(exclusive[0], dump);
    ASSERT_EQ(MIDI_Module::PRMC.Count(), 1);
    EXPECT_EQ(MIDI_Module::PRMC.front(), (ColClass::Entry{ColClass::Kind::Parameter, 40, 77}));
    EXPECT_EQ(parameterTimers, 1);
}

TEST_F(JackMidiTest, ManyDumpsInARowAllArrive)
{
    auto peer = openPeer("Orvane6 Test Peer");
    startWithSavedPorts(*peer);
    ASSERT_TRUE(MIDI_Port_Module::isOutputOpen());
    waitUntilLinked(*peer);
    constexpr int Dumps = 40;
    for (int i = 0; i < Dumps; ++i)
        MIDI_Module::Send_sysex(programDump(static_cast<std::uint8_t>(i)));
    ASSERT_TRUE(peer->waitForMessages(Dumps, Patience)) << peer->received().size() << " arrived";
    const auto received = peer->received();
    for (int i = 0; i < Dumps; ++i)
        EXPECT_EQ(received[static_cast<std::size_t>(i)], programDump(static_cast<std::uint8_t>(i)));
}

// With no settings at all the editor finds a client named like the synthesizer by itself,
// asks it for its globals, and from then on the two talk: every byte the editor sends arrives
// unchanged, and what the synthesizer sends changes the edit program.
TEST_F(JackMidiTest, FindsTheSynthesizerByItselfAndTalksWithItBothWays)
{
    SynthLink::resetTransferState();
    if (!Q_6_Control_Module::isLoaded())
        Q_6_Control_Module::Load_G6_Parameters();
    auto peer = openPeer("Orvane-6");
    MIDI_Port_Module::Initialize_MIDI();
    ASSERT_TRUE(waitUntil([] { return MIDI_Port_Module::isOutputOpen(); }, Patience));
    EXPECT_TRUE(MIDI_Port_Module::isInputOpen());
    EXPECT_EQ(MIDI_Module::MIDI_OUT_STRING, peer->inputPortName());
    EXPECT_EQ(MIDI_Module::MIDI_IN_STRING, peer->outputPortName());
    // The on-line test asks the synthesizer for its globals (unless a busy JACK server took
    // the new connection into its graph only after the request had left).
    if (peer->waitForMessages(1, 2000)) {
        EXPECT_EQ(peer->received()[0], (Bytes{0xF0, 0x01, 0x39, 0x0E, 0xF7}));
    }
    waitUntilLinked(*peer);

    // The editor's output, byte for byte.
    ULK_Program program;
    program.SetData(SimulatedSynth::makeProgram(4, 99));
    MIDI_Module::Send_NRPN(3, 1400);
    ZZZZZ::Send_Write_Program(program, 4, 99, false);
    KVL_MIDI_Module::Dump_Request(6, 0, 0);
    MIDI_Module::Send_SEQ_PLAY(1);
    const Bytes writeDump = SysexMessage::programDump(program.Data, 4, 99);
    ASSERT_EQ(writeDump.size(), 1178u);
    const std::vector<Bytes> expected{{0xB0, 0x63, 0x00},
                                      {0xB0, 0x62, 0x03},
                                      {0xB0, 0x06, 0x0A},
                                      {0xB0, 0x26, 0x78},
                                      writeDump,
                                      {0xF0, 0x01, 0x39, 0x06, 0xF7},
                                      {0xFA}};
    ASSERT_TRUE(peer->waitForMessages(expected.size(), Patience)) << peer->received().size();
    EXPECT_EQ(peer->received(), expected);
    peer->clearReceived();

    // The synthesizer's edit buffer becomes the edit program.
    const Bytes sound = SimulatedSynth::makeProgram(2, 22);
    peer->send(SysexMessage::editBufferDump(sound));
    ASSERT_TRUE(waitUntil([&] { return Declaration_Module::EVL_EDIT->Data == sound; }, Patience));
    EXPECT_TRUE(TransferLink::isOnLine());

    // A parameter turned on the synthesizer reaches the edit program, and is not echoed.
    std::int64_t index = 1;
    while (index < 137 &&
           (!Q_6_Control_Module::findEntry(index) || Q_6_Control_Module::ParV(index).NRPN <= 0 ||
            Q_6_Control_Module::ParV(index).Max - Q_6_Control_Module::ParV(index).Min < 10 ||
            Q_6_Control_Module::parameterForNrpn(Q_6_Control_Module::ParV(index).NRPN) != index))
        ++index;
    ASSERT_LT(index, 137);
    const UlKVirCont &entry = Q_6_Control_Module::ParV(index);
    std::int64_t value = entry.Min + 3;
    if (Declaration_Module::EVL_EDIT->get_PARM(index) == value)
        ++value;
    const auto number = static_cast<std::uint8_t>(entry.NRPN);
    peer->send({0xB0, 99, 0});
    peer->send({0xB0, 98, number});
    peer->send({0xB0, 6, 0});
    peer->send({0xB0, 38, static_cast<std::uint8_t>(value)});
    ASSERT_TRUE(waitUntil([&] { return Declaration_Module::EVL_EDIT->get_PARM(index) == value; },
                          Patience));
    // An echo would have left before this marker, which the port keeps in order.
    MIDI_Port_Module::MIDIActionOutClock(0xF9);
    ASSERT_TRUE(peer->waitForMessages(1, Patience));
    EXPECT_EQ(peer->received(), std::vector<Bytes>{{0xF9}});
    EXPECT_FALSE(Declarations::GONOT);
    SynthLink::resetTransferState();
}

TEST_F(JackMidiTest, KeyboardIsPassedThroughToTheSynthesizer)
{
    auto synth = openPeer("Orvane6 Test Peer");
    auto keys = openPeer("Orvane6 Test Keys");
    MIDI_Module::MIDI_KBD_STRING = keys->outputPortName();
    startWithSavedPorts(*synth);
    ASSERT_TRUE(MIDI_Port_Module::isKeyboardOpen());
    EXPECT_EQ(MIDI_Module::MIDI_KBD_STRING, keys->outputPortName());
    // The whole way, keyboard to editor to synthesizer, carries messages.
    const Bytes probe{0xB0, 0x10, 0x00};
    ASSERT_TRUE(repeatUntil([&] { keys->send(probe); },
                            [&] { return contains(synth->received(), probe); }));
    // The way keeps order: once this marker is through, no probe is still on its way.
    const Bytes marker{0xB0, 0x10, 0x01};
    keys->send(marker);
    ASSERT_TRUE(waitUntil([&] { return contains(synth->received(), marker); }, Patience));
    synth->clearReceived();

    keys->send({0xF8});
    keys->send({0x90, 60, 100});
    keys->send({0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7});
    keys->send({0x80, 60, 0});
    ASSERT_TRUE(synth->waitForMessages(2, Patience)) << synth->received().size();
    EXPECT_EQ(synth->received(), (std::vector<Bytes>{{0x90, 60, 100}, {0x80, 60, 0}}));
}

// Test processes of every user of the machine take turns through one lock file: one made by
// root's run, with root's file creation mask, must still be taken by a user's run. It is there
// while a turn is held.
TEST_F(JackMidiTest, TheClientLockIsLeftOpenToEveryUser)
{
    auto peer = openPeer("Orvane6 Test Peer");
    const JackFilesTurn turn;
    struct stat status{};
    ASSERT_EQ(::stat(MidiTestPeer::ClientLockPath, &status), 0) << std::strerror(errno);
    const unsigned mode = status.st_mode & 07777;
    if (status.st_uid == ::geteuid() || ::geteuid() == 0)
        EXPECT_EQ(mode, 0666u) << std::oct << "mode 0" << mode;
    else // another user's: this user takes it through a read-only opening
        EXPECT_NE(mode & S_IROTH, 0u) << std::oct << "mode 0" << mode;
}
