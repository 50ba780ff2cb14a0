// Received NRPN, bank select, program change and volume, from the parser through the queue
// and the module's own 10 ms timers into the edit program, the selection and the master
// control, with nothing sent back.

#include "MidiFixture.h"

#include "midi/SysexHooks.h"
#include "model/Declaration_Module.h"
#include "model/Q_6_Control_Module.h"
#include "model/ULK_Program.h"
#include "model/UlKVirCont.h"
#include "support/ManualClock.h"
#include "support/SimulatedSynth.h"
#include "support/SynthLink.h"

#include <algorithm>
#include <map>

namespace {

using Bytes = platform::ByteBuffer;

} // namespace

// Drives raw MIDI bytes into the module and looks at what comes out at the far end: the edit
// program, the current bank and slot, and the display hooks, whose calls are recorded in the
// fields below. The sending side is connected as well, so an empty sentToSynth() shows that the
// receivers held back, not that they had nowhere to send.
class ReceiveQueueTest : public MidiFixture
{
protected:
    void SetUp() override
    {
        MidiFixture::SetUp();
        SynthLink::resetTransferState();
        // The parameter table is static and outlasts a single test, so it is loaded just when no
        // earlier test has done so.
        if (!Q_6_Control_Module::isLoaded())
            Q_6_Control_Module::Load_G6_Parameters();
        openSynth();
        MIDI_Module::Connect_Services(); // whatever the receivers send would reach "Synth"
        sysexHooks().displaySound.set([this](ULK_Program &p) { shown.push_back(p.Data); });
        sysexHooks().showMasterVolume.set([this](std::int64_t v) { volumes.push_back(v); });
        sysexHooks().showSwitchValue.set([this](std::int64_t control, std::int64_t value) {
            switches.push_back(std::to_string(control) + "=" + std::to_string(value));
        });
        // The selection tests choose bank 3, slot 7. Storing a generated program there lets them
        // rebuild the expected bytes with the same makeProgram(3, 7) call.
        ULK_Program stored;
        stored.SetData(SimulatedSynth::makeProgram(3, 7));
        Declaration_Module::X_PROG.put(3, 7, stored);
    }

    void TearDown() override
    {
        SynthLink::resetTransferState();
        MidiFixture::TearDown();
    }

    // Packets as the port hands them over, then time for the 10 ms timers.
    void receive(std::initializer_list<Bytes> packets)
    {
        for (const Bytes &packet : packets)
            MIDI_Module::SysexFilter(packet);
        // Time on the manual clock moves only when told to. 40 ms covers several 10 ms periods,
        // which leaves room for a timer that is started while an earlier one is being handled.
        clock.advance(40);
    }

    // One packet of four control changes on the first channel: the parameter number in controllers
    // 99 and 98, then the value in 6 and 38, each split into a high and a low 7-bit half. Number
    // 1026 goes out as 8 and 2 (8 * 128 + 2), value 300 as 2 and 44. Both arguments must lie in 0
    // to 16383, or a data byte would exceed 127.
    static Bytes nrpn(int number, int value)
    {
        return {0xB0, 99, static_cast<std::uint8_t>(number / 128),
                0xB0, 98, static_cast<std::uint8_t>(number % 128),
                0xB0, 6,  static_cast<std::uint8_t>(value / 128),
                0xB0, 38, static_cast<std::uint8_t>(value % 128)};
    }

    static ULK_Program &edit() { return *Declaration_Module::EVL_EDIT; }

    // A program parameter with a range of at least ten steps, after the given index.
    static std::int64_t wideParameter(std::int64_t after = 0)
    {
        for (std::int64_t index = after + 1; index < 137; ++index) {
            const UlKVirCont *entry = Q_6_Control_Module::findEntry(index);
            // The reverse lookup has to lead back to the same index; otherwise the received number
            // would land in another parameter than the one the test reads. The range of ten steps
            // keeps Min + 1, Min + 2 and Max distinct.
            if (entry && entry->NRPN > 0 && entry->Max - entry->Min >= 10 &&
                Q_6_Control_Module::parameterForNrpn(entry->NRPN) == index)
                return index;
        }
        // This failure does not stop the test: it goes on with index 0 but is already marked as
        // failed.
        ADD_FAILURE() << "no parameter with a wide range";
        return 0;
    }

    // The module's receive timers count on the test's own clock.
    ManualClock clock;
    // The program bytes copied at each displaySound call, so the size also counts how often the
    // panel was redrawn.
    std::vector<Bytes> shown;
    std::vector<std::int64_t> volumes;
    // Switch updates in call order, written as "control=value".
    std::vector<std::string> switches;
};

TEST_F(ReceiveQueueTest, ReceivedParametersReachTheEditProgramInOrderAndAreNotEchoed)
{
    const std::int64_t a = wideParameter();
    // Searching on from a makes sure that the two parameters differ.
    const std::int64_t b = wideParameter(a);
    const UlKVirCont &first = Q_6_Control_Module::ParV(a);
    const UlKVirCont &second = Q_6_Control_Module::ParV(b);
    // The first parameter comes twice with another one between, so the test would notice if the
    // older value were applied last. All three packets arrive before the clock moves and therefore
    // wait in the queue together.
    receive({nrpn(static_cast<int>(first.NRPN), static_cast<int>(first.Min + 1)),
             nrpn(static_cast<int>(second.NRPN), static_cast<int>(second.Max)),
             nrpn(static_cast<int>(first.NRPN), static_cast<int>(first.Min + 2))});
    EXPECT_EQ(edit().get_PARM(a), first.Min + 2) << "the later value of a parameter wins";
    EXPECT_EQ(edit().get_PARM(b), second.Max);
    // An empty queue and PAR_ON back at 0 mean that the receive cycle has finished; GONOT must not
    // stay set after it either.
    EXPECT_EQ(MIDI_Module::PRMC.Count(), 0);
    EXPECT_EQ(MIDI_Module::PAR_ON, 0);
    EXPECT_FALSE(Declarations::GONOT);
    EXPECT_TRUE(sentToSynth().empty());
}

TEST_F(ReceiveQueueTest, NumbersWithoutAParameterAreDropped)
{
    const Bytes before = edit().Data;
    // A value before any number forms 32895; 1024 and above are global parameters.
    receive({{0xB0, 38, 5}, nrpn(1026, 3), nrpn(16383, 16383)});
    EXPECT_EQ(edit().Data, before);
    // Dropped has to mean removed from the queue too, not left waiting there without a parameter
    // to go to.
    EXPECT_EQ(MIDI_Module::PRMC.Count(), 0);
    EXPECT_TRUE(sentToSynth().empty());
}

TEST_F(ReceiveQueueTest, SequencerSwitchesFollowWithoutSending)
{
    receive({nrpn(105, 1)});
    EXPECT_TRUE(MIDI_Module::running_A);
    // Starting through 105 also shows 106 and 102 as off, and the order of the three updates is
    // part of what is checked.
    EXPECT_EQ(switches, (std::vector<std::string>{"106=0", "105=1", "102=0"}));
    receive({nrpn(106, 1)});
    EXPECT_FALSE(MIDI_Module::running_A);
    EXPECT_TRUE(sentToSynth().empty());
}

TEST_F(ReceiveQueueTest, BankSelectAndProgramChangeSelectWithoutSending)
{
    // The two messages come as separate packets, yet the panel is redrawn once: the pair counts as
    // a single selection.
    receive({{0xB0, 0x20, 0x03}, {0xC0, 0x07}});
    EXPECT_EQ(Program_Module::Cur_SBn, 3);
    EXPECT_EQ(Program_Module::Cur_SPr, 7);
    EXPECT_EQ(edit().Data, SimulatedSynth::makeProgram(3, 7));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(MIDI_Module::PAR_ON, 0);
    EXPECT_TRUE(sentToSynth().empty()) << "no bank select, program change or request goes back";

    // Inside a block a bank select alone starts the selection.
    receive({{0xB0, 0x00, 0x00, 0xB0, 0x20, 0x05}});
    EXPECT_EQ(Program_Module::Cur_SBn, 5);
    EXPECT_EQ(shown.size(), 2u);
}

TEST_F(ReceiveQueueTest, PairsAndSelectionsApplyInArrivalOrderWhateverTheOrder)
{
    // The parameter timer is driven here: every case arrives within one 10 ms window.
    int parameterTimers = 0;
    // Setting this hook keeps the module's own timer out of the way, so the queue is emptied just
    // where the test calls ParameterTimer_Action or where the arrival of a selection makes it
    // necessary.
    midiHooks().startParameterTimer.set([&] { ++parameterTimers; });
    const std::int64_t a = wideParameter();
    const std::int64_t b = wideParameter(a);
    const UlKVirCont &first = Q_6_Control_Module::ParV(a);
    const UlKVirCont &second = Q_6_Control_Module::ParV(b);
    enum Event { PairA, Selection, PairB };
    const std::map<Event, std::vector<Bytes>> packets{
        {PairA, {nrpn(static_cast<int>(first.NRPN), static_cast<int>(first.Max))}},
        {Selection, {{0xB0, 0x20, 0x03}, {0xC0, 0x07}}},
        {PairB, {nrpn(static_cast<int>(second.NRPN), static_cast<int>(second.Min + 1))}}};
    const Bytes start = edit().Data;

    // next_permutation visits every order only from a sorted start, which the enum values 0, 1, 2
    // give. Six orders, each with and without an early timer call, make twelve cases.
    std::vector<Event> order{PairA, Selection, PairB};
    do {
        for (const bool tickAfterFirst : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "order " << order[0] << order[1] << order[2]
                                              << (tickAfterFirst ? ", timer after the first" : ""));
            // Each case starts from the same bytes and from bank 0, slot 0, so finding 3 and 7 at
            // the end shows that this round's selection was applied, not an earlier one.
            edit().SetData(start);
            Program_Module::Cur_SBn = Program_Module::Cur_SPr = 0;
            // What applying each event in turn gives.
            ULK_Program expected;
            expected.SetData(start);
            // A selection replaces the whole program, so a pair before it leaves no trace while a
            // pair after it stays. For PairA, Selection, PairB the result is program 3/7 with only
            // parameter b changed.
            for (const Event event : order) {
                if (event == Selection)
                    expected.SetData(SimulatedSynth::makeProgram(3, 7));
                else if (event == PairA)
                    expected.set_PARM(a, first.Max);
                else
                    expected.set_PARM(b, second.Min + 1);
            }

            for (std::size_t i = 0; i < order.size(); ++i) {
                for (const Bytes &packet : packets.at(order[i]))
                    midi->play("Synth", packet);
                processEvents();
                // An early timer call empties the queue between events, so what follows must start
                // a new cycle instead of relying on the one that has just ended.
                if (i == 0 && tickAfterFirst)
                    MIDI_Module::ParameterTimer_Action();
            }
            MIDI_Module::ParameterTimer_Action();

            EXPECT_EQ(MIDI_Module::PRMC.Count(), 0) << "nothing stranded";
            EXPECT_EQ(edit().Data, expected.Data) << "nothing lost, applied in arrival order";
            EXPECT_EQ(Program_Module::Cur_SBn, 3);
            EXPECT_EQ(Program_Module::Cur_SPr, 7);
        }
    } while (std::next_permutation(order.begin(), order.end()));
    EXPECT_GT(parameterTimers, 0);
    EXPECT_TRUE(sentToSynth().empty());
    // The stored program itself is never touched by a pair that follows its selection.
    EXPECT_EQ(Declaration_Module::X_PROG(3, 7).Data, SimulatedSynth::makeProgram(3, 7));
}

TEST_F(ReceiveQueueTest, AReceivedValueIsClampedToItsParameterBeforeItIsStored)
{
    const auto parameter = Q_6_Control_Module::parameterForNrpn(40);
    ASSERT_TRUE(parameter.has_value());
    const UlKVirCont &entry = Q_6_Control_Module::ParV(*parameter);
    // Guards the premise: 300 has to lie above the range, or the test would pass without any
    // clamping.
    ASSERT_LT(entry.Max, 300);
    for (const Bytes &packet : {nrpn(40, 300)})
        MIDI_Module::SysexFilter(packet);
    // The clock is not advanced here, so this direct call is what applies the queued pair.
    MIDI_Module::ParameterTimer_Action();
    EXPECT_EQ(edit().get_PARM(*parameter), entry.Max);
    EXPECT_EQ(entry.xValue, entry.Max);
}

TEST_F(ReceiveQueueTest, VolumeIsShownOnTheMasterControlWithoutSending)
{
    // Status 0xB3 is the fourth channel, unlike the other packets here, and the volume is still
    // taken.
    receive({{0xB3, 7, 99}});
    EXPECT_EQ(volumes, std::vector<std::int64_t>{99});
    EXPECT_EQ(Q_6_Control_Module::ParV(2000).xValue, 99);
    EXPECT_TRUE(sentToSynth().empty());
}

TEST_F(ReceiveQueueTest, TheSetupWindowsTimersTakeOverThroughTheHooks)
{
    int parameterTimers = 0;
    midiHooks().startParameterTimer.set([&] { ++parameterTimers; });
    const std::int64_t a = wideParameter();
    const UlKVirCont &first = Q_6_Control_Module::ParV(a);
    // receive() also advances the clock by 40 ms, so the pair still waiting afterwards shows that
    // the module's own timer did not run beside the hook.
    receive({nrpn(static_cast<int>(first.NRPN), static_cast<int>(first.Max))});
    EXPECT_EQ(parameterTimers, 1);
    EXPECT_EQ(MIDI_Module::PRMC.Count(), 1) << "only the window's timer applies the queue now";
    MIDI_Module::ParameterTimer_Action();
    EXPECT_EQ(edit().get_PARM(a), first.Max);
    MIDI_Module::ParameterTimer_Action(); // PAR_ON 0: nothing
    EXPECT_EQ(MIDI_Module::PAR_ON, 0);
}
