#include "MidiFixture.h"

#include "model/Q_6_Control_Module.h"
#include "model/UlKVirCont.h"

#include <utility>

namespace {

using Bytes = platform::ByteBuffer;
using Pairs = std::vector<std::pair<int, int>>;

Pairs queued()
{
    Pairs pairs;
    for (int i = 0; i < MIDI_Module::PRMC.Count; ++i)
        pairs.emplace_back(MIDI_Module::PRMC.A[static_cast<std::size_t>(i)],
                           MIDI_Module::PRMC.B[static_cast<std::size_t>(i)]);
    return pairs;
}

} // namespace

class MidiInTest : public MidiFixture
{
protected:
    void SetUp() override
    {
        MidiFixture::SetUp();
        midiHooks().startParameterTimer.set([this] { ++parameterTimers; });
        midiHooks().lampIn.set([this] { ++lamps; });
        midiHooks().exclusiveReceived.set([this](const Bytes &m) { exclusive.push_back(m); });
    }

    void parse(std::initializer_list<Bytes> packets)
    {
        for (const Bytes &packet : packets)
            MIDI_Module::SysexFilter(packet);
    }

    static std::int64_t bank() { return Program_Module::Cur_SBn; }
    static std::int64_t program() { return Program_Module::Cur_SPr; }

    int parameterTimers = 0;
    int lamps = 0;
    std::vector<Bytes> exclusive;
};

TEST_F(MidiInTest, NrpnIsQueuedFromOneBlockOrFromSinglePacketsOnAnyChannel)
{
    parse({{0xB0, 0x63, 0x08, 0xB0, 0x62, 0x02, 0xB0, 0x06, 0x00, 0xB0, 0x26, 0x03}});
    EXPECT_EQ(queued(), (Pairs{{1026, 3}}));
    EXPECT_EQ(lamps, 0) << "a block of controllers lights no lamp";

    parse({{0xB5, 0x63, 0x00}, {0xB5, 0x62, 0x05}, {0xB5, 0x06, 0x00}, {0xB5, 0x26, 0x40}});
    EXPECT_EQ(queued(), (Pairs{{1026, 3}, {5, 64}}));
    EXPECT_EQ(MIDI_Module::PAR_ON, 1);
    EXPECT_EQ(parameterTimers, 2);
    EXPECT_EQ(lamps, 4);
}

TEST_F(MidiInTest, AValueBeforeAnyNumberFormsANumberTheReaderIgnores)
{
    parse({{0xB0, 38, 1}});
    EXPECT_EQ(queued(), (Pairs{{32895, 1}}));
}

TEST_F(MidiInTest, BankSelectAndProgramChange)
{
    parse({{0xB0, 0x00, 0x00, 0xB0, 0x20, 0x03}});
    EXPECT_EQ(bank(), 3);
    EXPECT_EQ(MIDI_Module::PAR_ON, 2);

    MIDI_Module::PAR_ON = 0;
    parse({{0xB0, 0x20, 0x04}});
    EXPECT_EQ(bank(), 4);
    EXPECT_EQ(MIDI_Module::PAR_ON, 0) << "a single bank select waits for the program change";
    parse({{0xC0, 0x07}});
    EXPECT_EQ(program(), 7);
    EXPECT_EQ(MIDI_Module::PAR_ON, 2);

    // Banks and programs outside the store are not taken.
    MIDI_Module::PAR_ON = 0;
    parse({{0xB0, 0x20, 10}, {0xC0, 100}, {0xB0, 0x00, 0x00, 0xB0, 0x20, 0x7F}, {0xC0}});
    EXPECT_EQ(bank(), 4);
    EXPECT_EQ(program(), 7);
    EXPECT_EQ(MIDI_Module::PAR_ON, 0);
}

TEST_F(MidiInTest, SysexSplitOverPacketsIsJoinedAndHandedOnOnce)
{
    Bytes dump(1178, 0x10);
    dump.front() = 0xF0;
    dump.back() = 0xF7;
    const Bytes first(dump.begin(), dump.begin() + 500);
    const Bytes second(dump.begin() + 500, dump.begin() + 1000);
    const Bytes third(dump.begin() + 1000, dump.end());

    parse({{0x01, 0x02, 0xF7}});
    EXPECT_TRUE(exclusive.empty()) << "a continuation before any start is dropped";

    parse({first, second});
    EXPECT_TRUE(exclusive.empty());
    parse({third});
    ASSERT_EQ(exclusive.size(), 1u);
    EXPECT_EQ(exclusive[0], dump);
    EXPECT_EQ(lamps, 1) << "only the packet that begins the message lights the lamp";

    parse({{0xF0, 0x01, 0x39, 0x0E, 0xF7}});
    ASSERT_EQ(exclusive.size(), 2u);
    EXPECT_EQ(exclusive[1], (Bytes{0xF0, 0x01, 0x39, 0x0E, 0xF7}));

    // A new start replaces an unfinished message.
    parse({{0xF0, 0x01, 0x02}, {0xF0, 0x03, 0xF7}});
    EXPECT_EQ(exclusive.back(), (Bytes{0xF0, 0x03, 0xF7}));
}

TEST_F(MidiInTest, SysexSplitAnywhereArrivesWholeOnce)
{
    Bytes dump(1178);
    for (std::size_t i = 0; i < dump.size(); ++i)
        dump[i] = static_cast<std::uint8_t>(i % 0x80);
    dump.front() = 0xF0;
    dump.back() = 0xF7;

    // Two packets, cut after every byte: after F0 alone, before F7 alone, and all between.
    for (std::size_t cut = 1; cut < dump.size(); ++cut) {
        exclusive.clear();
        parse({Bytes(dump.begin(), dump.begin() + static_cast<std::ptrdiff_t>(cut)),
               Bytes(dump.begin() + static_cast<std::ptrdiff_t>(cut), dump.end())});
        ASSERT_EQ(exclusive.size(), 1u) << "cut after byte " << cut;
        ASSERT_EQ(exclusive[0], dump) << "cut after byte " << cut;
    }

    // Every byte a packet of its own.
    exclusive.clear();
    for (const std::uint8_t byte : dump)
        parse({{byte}});
    ASSERT_EQ(exclusive.size(), 1u);
    EXPECT_EQ(exclusive[0], dump);

    // Uneven pieces with clock bytes between them: the clock runs, the message is whole.
    exclusive.clear();
    midiHooks().clockDivider.set([] { return 6; });
    midiHooks().sequenceLastStep.set([] { return 15; });
    MIDI_Module::Runner_START();
    std::size_t start = 0;
    for (std::size_t size : {1u, 2u, 255u, 3u, 700u, 216u, 1u}) {
        parse({Bytes(dump.begin() + static_cast<std::ptrdiff_t>(start),
                     dump.begin() + static_cast<std::ptrdiff_t>(start + size)),
               {0xF8}});
        start += size;
    }
    ASSERT_EQ(start, dump.size());
    ASSERT_EQ(exclusive.size(), 1u);
    EXPECT_EQ(exclusive[0], dump);
    EXPECT_EQ(MIDI_Module::run_Pos_A, 7);
    MIDI_Module::Runner_STOP();
}

TEST_F(MidiInTest, ControlChangeBlocksOfAnyLength)
{
    // Two NRPNs in one block, a third message and a trailing fragment that is ignored.
    parse({{0xB0, 0x63, 0x00, 0xB0, 0x62, 0x03, 0xB0, 0x06, 0x0A, 0xB0, 0x26, 0x78,
            0xB0, 0x62, 0x04, 0xB0, 0x26, 0x01, 0xB0, 0x63}});
    EXPECT_EQ(queued(), (Pairs{{3, 1400}, {4, 1281}}));
    EXPECT_EQ(MIDI_Module::PAR_MSB, 0) << "the fragment's controller number changes nothing";

    // A block cut into blocks of whole messages queues the same as single packets.
    MIDI_Module::PRMC = ColClass{};
    parse({{0xB0, 0x63, 0x08, 0xB0, 0x62, 0x02}, {0xB0, 0x06, 0x00, 0xB0, 0x26, 0x03}});
    EXPECT_EQ(queued(), (Pairs{{1026, 3}}));
}

TEST_F(MidiInTest, RealTimeBytesAndNotes)
{
    setChannel(2);
    bool pianoOpen = true;
    midiHooks().pianoOpened.set([&] { return pianoOpen; });
    std::vector<int> keys;
    midiHooks().pianoNoteOn.set([&](int note) { keys.push_back(note); });
    midiHooks().pianoNoteOff.set([&](int note) { keys.push_back(-note); });

    parse({{0xF8}, {0xFA}, {0xFC}, {0xFE}});
    EXPECT_EQ(lamps, 0);
    EXPECT_EQ(MIDI_Module::run_Pos_A, 0);

    parse({{0x92, 60, 100}, {0x82, 60, 0}, {0x93, 61, 100}});
    EXPECT_EQ(keys, (std::vector<int>{60, -60}));
    EXPECT_EQ(lamps, 3) << "notes of any channel light the lamp";

    pianoOpen = false;
    parse({{0x92, 62, 100}});
    EXPECT_EQ(keys.size(), 2u);

    parse({{0xE0, 0, 64}, {0xD0, 5}, {}, {0xB0, 7}});
    EXPECT_EQ(lamps, 6);
}

TEST_F(MidiInTest, VolumeGoesToTheMasterControl)
{
    if (!Q_6_Control_Module::isLoaded())
        Q_6_Control_Module::Load_G6_Parameters();
    int volumeTimers = 0;
    midiHooks().startVolumeTimer.set([&] { ++volumeTimers; });
    parse({{0xB0, 7, 99}});
    EXPECT_EQ(Q_6_Control_Module::ParV(2000).xValue, 99);
    EXPECT_EQ(volumeTimers, 1);
    parse({{0xB0, 7, 5, 0xB0, 7, 6}});
    EXPECT_EQ(Q_6_Control_Module::ParV(2000).xValue, 99) << "inside a block the volume is not taken";
}

TEST(ColClassTest, QueueKeepsOrderAndDropsTheOldestWhenFull)
{
    ColClass queue;
    queue.Add(1, 10);
    queue.Add(2, 20);
    queue.Remove();
    EXPECT_EQ(queue.Count, 1);
    EXPECT_EQ(queue.A[0], 2);
    EXPECT_EQ(queue.B[0], 20);
    queue.Remove();
    queue.Remove();
    EXPECT_EQ(queue.Count, 0);

    for (int i = 0; i < ColClass::Capacity + 5; ++i)
        queue.Add(i, i);
    EXPECT_EQ(queue.Count, ColClass::Capacity);
    EXPECT_EQ(queue.A[0], 5);
    EXPECT_EQ(queue.A[ColClass::Capacity - 1], ColClass::Capacity + 4);
}

TEST_F(MidiInTest, PortInputReachesTheParserOnTheMainThreadInArrivalOrder)
{
    openSynth();
    std::vector<Bytes> traffic;
    midiHooks().traffic.set([&](bool outgoing, const Bytes &bytes) {
        if (!outgoing)
            traffic.push_back(bytes);
    });

    const Bytes start{0xF0, 0x01, 0x39, 0x03};
    const Bytes end{0x05, 0x06, 0xF7};
    midi->playFromThread("Synth", {start, {0xB0, 99, 0}, {0xB0, 98, 9}, {0xB0, 6, 0},
                                   {0xB0, 38, 7}, end});
    EXPECT_TRUE(exclusive.empty()) << "nothing is parsed on the backend's thread";
    processEvents();

    EXPECT_EQ(queued(), (Pairs{{9, 7}}));
    ASSERT_EQ(exclusive.size(), 1u);
    EXPECT_EQ(exclusive[0], (Bytes{0xF0, 0x01, 0x39, 0x03, 0x05, 0x06, 0xF7}));
    EXPECT_EQ(traffic.size(), 6u);

    // After the input closed, what was still on its way is dropped.
    midi->playFromThread("Synth", {{0xC0, 3}});
    MIDI_Module::MIDI_IN_NUMBER = -1;
    MIDI_Port_Module::MIDI_IN_ACTIVATE();
    processEvents();
    EXPECT_EQ(program(), 0);
}
