/*
 * Feeds packets to the receive parser and checks what comes out: parameter changes in the list
 * PRMC, bank and program numbers, joined sysex messages, piano notes, lamps and timers. Most tests
 * call SysexFilter directly; the last one sends packets through the port and the event queue. The
 * parser keeps static state between packets, such as the parameter number received so far and the
 * unfinished sysex message, so the order of packets within a test matters. The fixture resets that
 * state around each test.
 */
#include "MidiFixture.h"

#include "model/Q_6_Control_Module.h"
#include "model/UlKVirCont.h"

#include <algorithm>
#include <utility>

namespace {

using Bytes = platform::ByteBuffer;
using Pairs = std::vector<std::pair<int, int>>;

// The NRPN pairs waiting in the received list, oldest first.
Pairs queued()
{
    Pairs pairs;
    // Selection entries share this list and are left out, so an index into the result need not
    // match one in PRMC.
    for (int i = 0; i < MIDI_Module::PRMC.Count(); ++i)
        if (MIDI_Module::PRMC.at(i).kind == ColClass::Kind::Parameter)
            pairs.emplace_back(MIDI_Module::PRMC.at(i).A, MIDI_Module::PRMC.at(i).B);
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

    // Goes straight to the parser without port or event queue, so all effects are there when it
    // returns.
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
    // Controllers 99 and 98 carry the number, 8 * 128 + 2 = 1026, and 6 and 38 the value, 0 * 128
    // + 3 = 3. Controller 38 completes the entry.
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
    // 32895 is 255 * 128 + 255. Two seven-bit halves reach at most 16383, so this number cannot be
    // mistaken for a received one.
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
    // Four refusals: bank 10, program 100, bank 127 inside a block, and a program change without
    // its data byte. Neither the numbers nor PAR_ON may move.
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
    // Data bytes stay below 0x80, so none looks like F0 or F7, and neighbours differ, so a lost or
    // swapped piece would show, which a constant fill would hide.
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
    // One F8 follows each of the seven pieces, also in the middle of the message, so run_Pos_A
    // must end at 7 while no clock byte enters the joined dump.
    for (std::size_t size : {1u, 2u, 255u, 3u, 700u, 216u, 1u}) {
        parse({Bytes(dump.begin() + static_cast<std::ptrdiff_t>(start),
                     dump.begin() + static_cast<std::ptrdiff_t>(start + size)),
               {0xF8}});
        start += size;
    }
    // Guards the list of sizes itself: with a smaller sum the message would never get its F7.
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
    // The first value is 10 * 128 + 120 = 1400. The next two messages replace only the low halves,
    // so the number becomes 4 and the value 10 * 128 + 1 = 1281 with the high halves kept.
    EXPECT_EQ(queued(), (Pairs{{3, 1400}, {4, 1281}}));
    EXPECT_EQ(MIDI_Module::PAR_MSB, 0) << "the fragment's controller number changes nothing";

    // A block cut into blocks of whole messages queues the same as single packets.
    MIDI_Module::PRMC = ColClass{};
    // The cut falls between number and value, so the parser must remember the number from one
    // block to the next.
    parse({{0xB0, 0x63, 0x08, 0xB0, 0x62, 0x02}, {0xB0, 0x06, 0x00, 0xB0, 0x26, 0x03}});
    EXPECT_EQ(queued(), (Pairs{{1026, 3}}));
}

TEST_F(MidiInTest, RealTimeBytesAndNotes)
{
    setChannel(2);
    bool pianoOpen = true;
    // These hooks refer to local variables, so nothing may call them after the test body ends;
    // TearDown replaces them.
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
    // The parameter table is static and may already be loaded by an earlier test in the same run.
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

TEST(ColClassTest, OneListInArrivalOrderThatDropsAndCountsPastItsBound)
{
    using Entry = ColClass::Entry;
    using Kind = ColClass::Kind;
    ColClass list;
    list.Add(1, 10);
    list.AddSelection(3, 7);
    list.Add(2, 20);
    list.Remove();
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.front(), (Entry{Kind::Selection, 3, 7}));
    EXPECT_EQ(list.at(1), (Entry{Kind::Parameter, 2, 20}));
    // Two entries are left for three calls, so the last one meets an empty list and must leave the
    // count at 0.
    list.Remove();
    list.Remove();
    list.Remove();
    EXPECT_EQ(list.Count(), 0);

    // Only a flood fills it; then what comes later is refused and counted.
    for (int i = 0; i < static_cast<int>(ColClass::Capacity) + 5; ++i)
        list.Add(i, i);
    EXPECT_EQ(list.Count(), static_cast<int>(ColClass::Capacity));
    EXPECT_GE(ColClass::Capacity, 65536u);
    EXPECT_EQ(list.front().A, 0);
    // The newest entry kept is Capacity - 1: a full list refuses later entries and does not push
    // out the oldest.
    EXPECT_EQ(list.at(list.Count() - 1).A, static_cast<int>(ColClass::Capacity) - 1);
    EXPECT_EQ(list.dropped(), 5u);
}

TEST_F(MidiInTest, AFloodOfValuesIsBoundedAndTheDroppedCountIsTold)
{
    std::vector<std::uint64_t> told;
    midiHooks().receivedDropped.set([&](std::uint64_t total) { told.push_back(total); });
    const int flood = static_cast<int>(ColClass::Capacity) + 10;
    // Each controller 38 queues an entry even without a number. The timer hook of this fixture
    // only counts, so nothing empties the list before ParameterTimer_Action is called below.
    for (int i = 0; i < flood; ++i)
        parse({{0xB0, 38, static_cast<std::uint8_t>(i % 128)}});
    EXPECT_EQ(MIDI_Module::PRMC.Count(), static_cast<int>(ColClass::Capacity));
    MIDI_Module::ParameterTimer_Action();
    EXPECT_EQ(MIDI_Module::PRMC.Count(), 0);
    // The braces hold one element, the total of 10: the hook is called once by the run that
    // empties the list, not once for each refused entry.
    EXPECT_EQ(told, std::vector<std::uint64_t>{10});
    MIDI_Module::ParameterTimer_Action();
    EXPECT_EQ(told.size(), 1u) << "told once, not at every run";
}

TEST_F(MidiInTest, SysexAssemblyDeliversEachMessageOnceAndStaysBounded)
{
    const Bytes global{0xF0, 0x01, 0x39, 0x0E, 0xF7};
    // A stray F7 or continuation after a complete message delivers nothing again.
    parse({global, {0xF7}, {0x01, 0x02, 0xF7}});
    EXPECT_EQ(exclusive, std::vector<Bytes>{global});
    parse({{0xF0, 0x01}, {0x39, 0x0E}, {0xF7}, {0xF7}});
    EXPECT_EQ(exclusive, (std::vector<Bytes>{global, global}));

    // Ten megabytes without F7: the assembly never holds more than 64 KiB, nothing is
    // delivered, and the next message arrives whole.
    exclusive.clear();
    std::size_t largest = 0;
    parse({{0xF0, 0x01, 0x39}});
    const Bytes piece(4096, 0x11);
    for (std::size_t sent = 0; sent < 10u * 1024 * 1024; sent += piece.size()) {
        // The size is read after each of the 2560 pieces, because a look at the end alone could
        // miss a higher peak.
        MIDI_Module::SysexFilter(piece);
        largest = std::max(largest, MIDI_Module::sMIDIMes.size());
    }
    EXPECT_LE(largest, 65536u);
    EXPECT_TRUE(exclusive.empty());
    parse({{0x11, 0xF7}});
    EXPECT_TRUE(exclusive.empty()) << "the end of a dropped message is not a message";
    parse({global});
    EXPECT_EQ(exclusive, std::vector<Bytes>{global});

    // One packet past the bound is dropped whole as well; a message at the bound arrives.
    exclusive.clear();
    Bytes huge(MIDI_Module::MaxSysexSize + 1, 0x22);
    huge.front() = 0xF0;
    huge.back() = 0xF7;
    parse({huge});
    EXPECT_TRUE(exclusive.empty());
    // Dropping one byte to reach the bound also removes the F7, so the end has to be written
    // again.
    huge.resize(MIDI_Module::MaxSysexSize);
    huge.back() = 0xF7;
    parse({huge});
    EXPECT_EQ(exclusive.size(), 1u);
}

TEST_F(MidiInTest, DataBytesReachTheHooksAsSevenBits)
{
    setChannel(0);
    midiHooks().pianoOpened.set([] { return true; });
    std::vector<int> keys;
    midiHooks().pianoNoteOn.set([&](int note) { keys.push_back(note); });
    midiHooks().pianoNoteOff.set([&](int note) { keys.push_back(-note); });
    parse({{0x90, 0xBC, 0xFF}, {0x80, 0xBC, 0x80}});
    // The top bit is masked off: 0xBC & 0x7F = 0x3C, which is note 60.
    EXPECT_EQ(keys, (std::vector<int>{0x3C, -0x3C}));

    parse({{0xB0, 99, 0x80}, {0xB0, 98, 0x85}, {0xB0, 6, 0xFF}, {0xB0, 38, 0xFF}});
    // Masked, 0x80 gives 0, 0x85 gives 5 and 0xFF gives 127, so the number is 0 * 128 + 5 = 5 and
    // the value 127 * 128 + 127 = 16383.
    EXPECT_EQ(queued(), (Pairs{{5, 16383}}));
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
    // The four controllers arrive between the two halves of a sysex message. They must form their
    // own entry, (9, 7), and leave the unfinished message intact, so that the end still completes
    // its seven bytes.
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
    // The program change is already queued when the input closes, and only then are the events
    // run. Program 0 is the value from SetUp, so a late delivery would show as 3.
    MIDI_Module::MIDI_IN_NUMBER = -1;
    MIDI_Port_Module::MIDI_IN_ACTIVATE();
    processEvents();
    EXPECT_EQ(program(), 0);
}
