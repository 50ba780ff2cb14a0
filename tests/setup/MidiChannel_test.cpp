#include "setup/Global_Module_06.h"
#include "setup/PGlobals_Module_G6.h"

#include "midi/MidiFixture.h"

#include <gtest/gtest.h>

#include <utility>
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
        PGlobals_Module_G6::parSetValue().set(
            [this](std::int64_t index, std::int64_t value) { shown.emplace_back(index, value); });
    }
    void TearDown() override
    {
        PGlobals_Module_G6::parSetValue().reset();
        Global_Module_06::editorChannel().reset();
        MidiFixture::TearDown();
    }

    std::vector<int> kept;
    std::vector<std::pair<std::int64_t, std::int64_t>> shown;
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
    // The synthesizer now holds the last choice: the store and the page's control say so,
    // and showing it sent nothing further.
    EXPECT_EQ(PGlobals_Module_G6::MAIN_PAR[2], 1);
    EXPECT_EQ(shown, (std::vector<std::pair<std::int64_t, std::int64_t>>{{2, 16}, {2, 0}, {2, 1}}));

    // A choice the window cannot make is not sent.
    PGlobals_Module_G6::SetMidiChan(17);
    PGlobals_Module_G6::SetMidiChan(-1);
    EXPECT_EQ(sentToSynth().size(), expected.size());
    EXPECT_EQ(kept.size(), 3u);
    EXPECT_EQ(PGlobals_Module_G6::MAIN_PAR[2], 1);
}

} // namespace
