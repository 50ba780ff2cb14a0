/*
 * Checks what the editor's send functions put on the wire, from single control changes to long
 * system exclusive dumps. Tests that open the simulated synth send through the static modules and
 * then compare the bytes that arrived there, in order, with a literal list. The modules keep their
 * state in statics and the arrivals pile up, so a test that checks in several steps clears the
 * received messages or restores a flag between them. Parameter changes and command codes are
 * followed through hooks that record what they were given. The note name table is checked on its
 * own, without a port.
 */
#include "MidiFixture.h"

#include "midi/CaptionModule.h"
#include "midi/ModuleNew.h"
#include "model/Declaration_Module.h"
#include "model/ULK_Program.h"

#include <QElapsedTimer>
#include <QThread>

#include <numeric>

namespace {

using Bytes = platform::ByteBuffer;

// The length must be at least 1, since an empty buffer has no front or back. At length 1 both
// writes hit the same byte and the closing 0xF7 is what remains.
Bytes sysex(std::size_t length, std::uint8_t fill = 0x11)
{
    Bytes message(length, fill);
    message.front() = 0xF0;
    message.back() = 0xF7;
    return message;
}

std::vector<std::size_t> sizes(const std::vector<Bytes> &messages)
{
    std::vector<std::size_t> result;
    for (const auto &message : messages)
        result.push_back(message.size());
    return result;
}

// Comparing the joined bytes shows that nothing was lost, repeated or reordered, wherever the cuts
// between the pieces fall.
Bytes joined(const std::vector<Bytes> &messages)
{
    Bytes all;
    for (const auto &message : messages)
        all.insert(all.end(), message.begin(), message.end());
    return all;
}

} // namespace

class MidiOutTest : public MidiFixture
{
};

TEST_F(MidiOutTest, NrpnGoesOutAsFourControlChangesOnTheEditorsChannel)
{
    openSynth();
    // Number and value are each split into two 7-bit halves, high half first: 1400 is 10 * 128 +
    // 120, sent as 0x0A on controller 6 and 0x78 on controller 38.
    MIDI_Module::Send_NRPN(3, 1400);
    MIDI_Module::Send_NRPN(1026, 3);
    // Channels count from 0 and fill the low half of the status byte, so 15 turns 0xB0 into 0xBF.
    setChannel(15);
    MIDI_Module::Send_NRPN(1026, 3);
    setChannel(2);
    // 16383 is the largest 14-bit number, so all four data bytes reach their limit of 0x7F.
    MIDI_Module::Send_NRPN(16383, 16383);

    const std::vector<Bytes> expected{
        {0xB0, 0x63, 0x00}, {0xB0, 0x62, 0x03}, {0xB0, 0x06, 0x0A}, {0xB0, 0x26, 0x78},
        {0xB0, 0x63, 0x08}, {0xB0, 0x62, 0x02}, {0xB0, 0x06, 0x00}, {0xB0, 0x26, 0x03},
        {0xBF, 0x63, 0x08}, {0xBF, 0x62, 0x02}, {0xBF, 0x06, 0x00}, {0xBF, 0x26, 0x03},
        {0xB2, 0x63, 0x7F}, {0xB2, 0x62, 0x7F}, {0xB2, 0x06, 0x7F}, {0xB2, 0x26, 0x7F}};
    EXPECT_EQ(sentToSynth(), expected);
}

TEST_F(MidiOutTest, TransportSwitchesAndRawSends)
{
    openSynth();
    MIDI_Module::Send_SEQ_PLAY(1);
    MIDI_Module::Send_SEQ_PLAY(0);
    // A negative value stops like 0 does: 0xFC goes out, not a second start.
    MIDI_Module::Send_SEQ_PLAY(-1);
    MIDI_Module::Send_PR(0xC3, 7);
    // The status byte is passed on as given, so this call sends a note-on despite its name.
    MIDI_Module::Send_CC(0x90, 60, 100);
    const std::vector<Bytes> expected{{0xFA}, {0xFC}, {0xFC}, {0xC3, 7}, {0x90, 60, 100}};
    EXPECT_EQ(sentToSynth(), expected);

    midi->clearReceived();
    // The switch is reduced to on or off: 7 leaves as the value 1.
    MIDI_Module::Send_SEQ_REC(7);
    MIDI_Module::Send_ARP_PLAY(0);
    const std::vector<Bytes> nrpns{{0xB0, 99, 0}, {0xB0, 98, 106}, {0xB0, 6, 0}, {0xB0, 38, 1},
                                   {0xB0, 99, 0}, {0xB0, 98, 102}, {0xB0, 6, 0}, {0xB0, 38, 0}};
    EXPECT_EQ(sentToSynth(), nrpns);
}

TEST_F(MidiOutTest, SysexLeavesInPiecesOf256WhenTheSystemTakesPieces)
{
    openSynth();
    struct Case
    {
        std::size_t length;
        std::vector<std::size_t> pieces;
    };
    // The last piece carries the remainder, as 1178 is 4 * 256 + 154. Length 257 checks that a
    // single byte left over still goes out.
    for (const Case &c : {Case{1178, {256, 256, 256, 256, 154}}, Case{257, {256, 1}},
                          Case{300, {256, 44}}, Case{1, {1}}}) {
        SCOPED_TRACE(c.length);
        midi->clearReceived();
        const Bytes message = sysex(c.length);
        MIDI_Module::Send_sysex(message);
        EXPECT_EQ(sizes(sentToSynth()), c.pieces);
        EXPECT_EQ(joined(sentToSynth()), message);
    }
}

TEST_F(MidiOutTest, PiecesAreJoinedIntoWholeMessagesWhereTheSystemTakesOnlyWholeOnes)
{
    midi->setPartialSysex(false);
    openSynth();

    const Bytes dump = sysex(1178, 0x22);
    MIDI_Module::Send_sysex(dump);
    processEvents();
    EXPECT_EQ(sentToSynth(), std::vector<Bytes>{dump});

    // An update file is many messages back to back; each leaves whole, and an unterminated
    // tail still leaves at the end.
    midi->clearReceived();
    Bytes file = sysex(300, 0x01);
    const Bytes second = sysex(700, 0x02);
    file.insert(file.end(), second.begin(), second.end());
    file.insert(file.end(), {0xF0, 0x05, 0x06});
    MIDI_Module::Send_sysex(file);
    processEvents();
    EXPECT_EQ(sizes(sentToSynth()), (std::vector<std::size_t>{300, 700, 3}));
    EXPECT_EQ(joined(sentToSynth()), file);
}

TEST_F(MidiOutTest, DumpsSentInARowArePacedAndKeepTheirOrderWithShortMessages)
{
    openSynth();
    // The pause has to be long enough to measure between deliveries, yet it is waited out for
    // real.
    MIDI_Port_Module::setSysexPause(20);

    for (int i = 0; i < 3; ++i)
        MIDI_Module::Send_sysex(sysex(1178, static_cast<std::uint8_t>(i)));
    // Queued behind the dumps, this short message must not overtake them.
    MIDI_Module::Send_CC(0xB0, 7, 100);
    // The first dump left at once, its pieces back to back; the rest waits behind the pause.
    EXPECT_EQ(sentToSynth().size(), 5u);
    EXPECT_GT(MIDI_Port_Module::waitingMessages(), 0);

    QElapsedTimer clock;
    clock.start();
    // The time limit keeps a queue that never empties from hanging the test; the count below then
    // fails instead.
    while (MIDI_Port_Module::waitingMessages() > 0 && clock.elapsed() < 20000) {
        processEvents();
        QThread::msleep(1);
    }
    const auto deliveries = midi->deliveries("Synth");
    // Three dumps of five pieces and one control change make 16. This is an assertion that stops
    // the test because the code below indexes into the list.
    ASSERT_EQ(deliveries.size(), 16u);
    EXPECT_EQ(deliveries.back().bytes, (Bytes{0xB0, 7, 100}));
    // Between the end of one dump and the start of the next lies the pause.
    for (std::size_t end : {4u, 9u}) {
        // Indexes 4 and 9 are the last pieces of the first and second dump, so the next index
        // starts a new dump.
        const auto gap = deliveries[end + 1].at - deliveries[end].at;
        // The cast drops fractions, so a gap a hair under 20 ms counts as 19.
        EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(gap).count(), 19);
    }
}

TEST_F(MidiOutTest, WithoutAnOutputNothingIsSentAndNoLampLights)
{
    midi->addDestination("Synth");
    MIDI_Port_Module::GetDeviceNames();
    int lamps = 0;
    midiHooks().lampOut.set([&] { ++lamps; });

    MIDI_Module::Send_CC(0xB0, 7, 1);
    MIDI_Module::Send_sysex(sysex(10));
    EXPECT_TRUE(sentToSynth().empty());
    EXPECT_EQ(lamps, 0);

    MIDI_Module::MIDI_OUT_NUMBER = 0;
    MIDI_Port_Module::MIDI_OUT_ACTIVATE();
    MIDI_Module::Send_CC(0xB0, 7, 1);
    MIDI_Module::Send_NRPN(5, 5);
    // The lamp lights once per message: one for the control change and four for the NRPN.
    EXPECT_EQ(lamps, 5);
}

TEST_F(MidiOutTest, ParameterChangeIsAppliedAndSentUnlessHeldBack)
{
    openSynth();
    std::vector<std::pair<int, int>> applied;
    midiHooks().setParamChange.set([&](int index, int value) { applied.emplace_back(index, value); });
    // The hook reads this variable by reference, so changing it later changes the menu's answer;
    // -1 stands for a dismissed menu.
    int menuAnswer = -1;
    midiHooks().menuParameter.set([&](int) { return menuAnswer; });

    ModuleNew::SendParamChange(1, 40, 0, 40, 90, false);
    EXPECT_EQ(applied, (std::vector<std::pair<int, int>>{{40, 90}}));
    EXPECT_TRUE(sentToSynth().empty());

    // The flag holds back the sending only, even where the last argument asks for it; the change
    // is still applied. It must be cleared again or the later steps would send nothing.
    Declarations::GONOT = true;
    ModuleNew::SendParamChange(1, 41, 0, 41, 91, true);
    Declarations::GONOT = false;
    EXPECT_EQ(applied.size(), 2u);
    EXPECT_TRUE(sentToSynth().empty());

    ModuleNew::SendParamChange(ModuleNew::KindValueMenu, 42, 0, 42, 0, true);
    EXPECT_EQ(applied.size(), 2u) << "a dismissed value menu changes nothing";
    EXPECT_TRUE(sentToSynth().empty());

    menuAnswer = 12;
    // The menu's 12 replaces the value passed in. The change is applied at index 42 but sent under
    // number 300, which is 2 * 128 + 44.
    ModuleNew::SendParamChange(ModuleNew::KindValueMenu, 42, 0, 300, 0, true);
    EXPECT_EQ(applied.back(), std::make_pair(42, 12));
    const std::vector<Bytes> nrpn{{0xB0, 99, 2}, {0xB0, 98, 44}, {0xB0, 6, 0}, {0xB0, 38, 12}};
    EXPECT_EQ(sentToSynth(), nrpn);
}

TEST_F(MidiOutTest, WithoutAPanelTheChangeIsStoredInTheEditProgram)
{
    openSynth();
    // The edit program is shared static state, so it is set aside and put back at the end. A check
    // that returns early in between would skip the restoring.
    auto saved = std::move(Declaration_Module::EVL_EDIT);
    Declaration_Module::EVL_EDIT = std::make_unique<ULK_Program>();
    Declaration_Module::EVL_EDIT->SetData(Bytes(1024, 0));
    ModuleNew::SendParamChange(1, 20, 0, 20, 77, true);
    EXPECT_EQ(Declaration_Module::EVL_EDIT->get_PARM(20), 77);
    EXPECT_EQ(sentToSynth().size(), 4u);
    Declaration_Module::EVL_EDIT = std::move(saved);
}

TEST_F(MidiOutTest, CommandCodesReachTheirCommands)
{
    std::vector<std::string> log;
    midiHooks().editorsListMenu.set([&](const std::string &name) { log.push_back(name); });
    midiHooks().accessPRO.set([&](int code) { log.push_back("access " + std::to_string(code)); });
    midiHooks().organizeEdit.set([&](int mode) { log.push_back("view " + std::to_string(mode)); });
    midiHooks().showMidiSetup.set([&] { log.push_back("setup"); });
    midiHooks().showStepInspector.set([&] { log.push_back("inspector"); });

    // Nineteen codes give sixteen entries, so three of them reach none of these hooks. The log is
    // compared in order, so a new code needs its entry at the matching place.
    for (int code : {71, 70, 800, 104, 503, 106, 132, 505, 200, 508, 99, 991, 1000, 1005, 1020,
                     5030, 776, 9999, 1021})
        ModuleNew::SendCommandMessage(3, code, 0, 0);
    const std::vector<std::string> expected{
        "Receive", "Send",       "access 800", "Write",  "access 503", "Global", "setup",
        "access 505", "Piano",   "access 508", "Banks",  "Seq",        "view 2", "view 2",
        "view 2",  "inspector"};
    EXPECT_EQ(log, expected);
}

TEST(CaptionModuleTest, NoteNames)
{
    struct Case
    {
        int key;
        const char *name;
    };
    // Octaves count from 0 at key 0, twelve keys each: 127 is 10 * 12 + 7, hence G10. A key below
    // the range gives an empty name.
    for (const Case &c : {Case{0, "C0"}, Case{11, "B0"}, Case{60, "C5"}, Case{61, "C#5"},
                          Case{127, "G10"}, Case{-1, ""}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(CaptionModule::KeyListCol(c.key), c.name);
    }
}
