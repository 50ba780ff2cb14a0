#include "setup/Global_Module_06.h"
#include "setup/PGlobals_Module_G6.h"

#include "midi/MidiFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The editor's channel kept by the test, as the keyboard module keeps it in the application.
class MidiChannelSetting : public MidiFixture
{
protected:
    void SetUp() override
    {
        MidiFixture::SetUp();
        Global_Module_06::editorChannel().set([this](int channel) {
            kept.push_back(channel);
            setChannel(channel);
        });
    }
    void TearDown() override
    {
        Global_Module_06::editorChannel().reset();
        MidiFixture::TearDown();
    }

    std::vector<int> kept;
};

TEST_F(MidiChannelSetting, PageChannelOutside0To15SetsChannel0)
{
    for (const std::int64_t channel : {15, 16, 200, 0, -1, 7})
        Global_Module_06::set_MIDI_cH(channel);
    EXPECT_EQ(kept, (std::vector<int>{15, 0, 0, 0, 0, 7}));
}

TEST_F(MidiChannelSetting, SetupWindowTellsTheSynthesizerOnTheOldChannelThenSwitches)
{
    openSynth();
    setChannel(4);
    PGlobals_Module_G6::MAIN_PAR[2] = 9;

    PGlobals_Module_G6::SetMidiChan(16); // "Channel 16"
    PGlobals_Module_G6::SetMidiChan(0);  // "All Channels"
    PGlobals_Module_G6::SetMidiChan(1);

    const std::vector<Bytes> expected{{0xB4, 0x63, 0x08}, {0xB4, 0x62, 0x02}, {0xB4, 0x06, 0x00},
                                      {0xB4, 0x26, 0x10}, {0xBF, 0x63, 0x08}, {0xBF, 0x62, 0x02},
                                      {0xBF, 0x06, 0x00}, {0xBF, 0x26, 0x00}, {0xB0, 0x63, 0x08},
                                      {0xB0, 0x62, 0x02}, {0xB0, 0x06, 0x00}, {0xB0, 0x26, 0x01}};
    EXPECT_EQ(sentToSynth(), expected);
    EXPECT_EQ(kept, (std::vector<int>{15, 0, 0}));
    // The page's value waits for the next dump.
    EXPECT_EQ(PGlobals_Module_G6::MAIN_PAR[2], 9);

    // A choice the window cannot make is not sent.
    PGlobals_Module_G6::SetMidiChan(18);
    PGlobals_Module_G6::SetMidiChan(-1);
    EXPECT_EQ(sentToSynth().size(), expected.size());
    EXPECT_EQ(kept.size(), 3u);
}

} // namespace
