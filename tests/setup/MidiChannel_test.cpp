/*
 * Checks how the editor's send channel, the index 0 to 15 in MIDI_CH, follows two setters that
 * count differently. set_MIDI_cH takes the index itself, while SetMidiChan takes the window's
 * choice, where 1 to 16 mean index 0 to 15 and 0 also gives index 0. The fixture records what the
 * page is told to show, and sentToSynth() gives the bytes that left.
 */
#include "keyboard/Key_Piano_Module.h"
#include "setup/Global_Module_06.h"
#include "setup/PGlobals_Module_G6.h"

#include "midi/MidiFixture.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

class MidiChannelSetting : public MidiFixture
{
protected:
    void SetUp() override
    {
        MidiFixture::SetUp();
        PGlobals_Module_G6::parSetValue().set(
            [this](std::int64_t index, std::int64_t value) { shown.emplace_back(index, value); });
    }
    void TearDown() override
    {
        // The hook's lambda holds this fixture's address, so it must go before the fixture does.
        PGlobals_Module_G6::parSetValue().reset();
        MidiFixture::TearDown();
    }

    std::vector<std::pair<std::int64_t, std::int64_t>> shown;
};

TEST_F(MidiChannelSetting, PageChannelOutside0To15SetsChannel0)
{
    const struct
    {
        std::int64_t asked;
        int kept;
    } cases[] = {{15, 15}, {16, 0}, {200, 0}, {0, 0}, {-1, 0}, {7, 7}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.asked);
        // No case expects 9, so a call that left the channel alone would fail.
        Key_Piano_Module::MIDI_CH = 9;
        Global_Module_06::set_MIDI_cH(c.asked);
        EXPECT_EQ(Key_Piano_Module::MIDI_CH, c.kept);
    }
}

TEST_F(MidiChannelSetting, AChannelSetOutsideTheRangeSendsOnChannel1)
{
    openSynth();
    Key_Piano_Module::MIDI_CH = 16;
    MIDI_Module::Send_NRPN(3, 1);
    Key_Piano_Module::MIDI_CH = -4;
    MIDI_Module::Send_NRPN(3, 1);
    ASSERT_EQ(sentToSynth().size(), 8u);
    for (const Bytes &sent : sentToSynth())
        EXPECT_EQ(sent[0], 0xB0);
}

TEST_F(MidiChannelSetting, SetupWindowTellsTheSynthesizerOnTheOldChannelThenSwitches)
{
    openSynth();
    setChannel(4);
    PGlobals_Module_G6::MAIN_PAR[2] = 9;

    PGlobals_Module_G6::SetMidiChan(16); // "Channel 16"
    EXPECT_EQ(Key_Piano_Module::MIDI_CH, 15);
    PGlobals_Module_G6::SetMidiChan(0); // "All Channels"
    EXPECT_EQ(Key_Piano_Module::MIDI_CH, 0);
    PGlobals_Module_G6::SetMidiChan(1);

    // Each NRPN is four controllers: number 1026 is 8 * 128 + 2 (63 08, 62 02), and value 16 is 06
    // 00, 26 10. The status byte carries the channel in force before each call: B4, then BF, then
    // B0.
    const std::vector<Bytes> expected{{0xB4, 0x63, 0x08}, {0xB4, 0x62, 0x02}, {0xB4, 0x06, 0x00},
                                      {0xB4, 0x26, 0x10}, {0xBF, 0x63, 0x08}, {0xBF, 0x62, 0x02},
                                      {0xBF, 0x06, 0x00}, {0xBF, 0x26, 0x00}, {0xB0, 0x63, 0x08},
                                      {0xB0, 0x62, 0x02}, {0xB0, 0x06, 0x00}, {0xB0, 0x26, 0x01}};
    EXPECT_EQ(sentToSynth(), expected);
    EXPECT_EQ(Key_Piano_Module::MIDI_CH, 0);
    // The synthesizer now holds the last choice: the store and the page's control say so,
    // and showing it sent nothing further.
    EXPECT_EQ(PGlobals_Module_G6::MAIN_PAR[2], 1);
    EXPECT_EQ(shown, (std::vector<std::pair<std::int64_t, std::int64_t>>{{2, 16}, {2, 0}, {2, 1}}));

    // A choice the window cannot make is not sent and keeps the channel.
    Key_Piano_Module::MIDI_CH = 3;
    // Both values lie just outside 0 to 16; starting from 3 tells a kept channel from a fall back
    // to 0.
    PGlobals_Module_G6::SetMidiChan(17);
    PGlobals_Module_G6::SetMidiChan(-1);
    EXPECT_EQ(sentToSynth().size(), expected.size());
    EXPECT_EQ(Key_Piano_Module::MIDI_CH, 3);
    EXPECT_EQ(PGlobals_Module_G6::MAIN_PAR[2], 1);
}

} // namespace
