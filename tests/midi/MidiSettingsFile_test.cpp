#include "MidiFixture.h"

#include "files/MidiSettingsFile.h"
#include "platform/core/SafeFile.h"

namespace {

void writeText(const std::string &text)
{
    ASSERT_EQ(platform::writeFileAtomically(MidiSettingsFile::path(), platform::toBytes(text)), "");
}

std::string readText()
{
    const auto bytes = platform::readWholeFile(MidiSettingsFile::path());
    return bytes ? platform::toText(*bytes) : std::string("<none>");
}

} // namespace

class MidiSettingsFileTest : public MidiFixture
{
};

TEST_F(MidiSettingsFileTest, WritesTenLinesAndReadsThemBack)
{
    using namespace MIDI_Module;
    MIDI_IN_NUMBER = 2;
    MIDI_OUT_NUMBER = -1;
    MIDI_KBD_NUMBER = 0;
    MIDI_IN_STRING = "Orvane-6:Orvane-6 MIDI 1";
    MIDI_KBD_STRING = "Keys";
    MIDI_OUT_STRING = "Out\nwith a break";
    ClockOn = true;
    RealTmCnt = false;
    VsysexOn = true;
    Declarations::XP_ON = false;
    MidiSettingsFile::ReadWriteMIDI("W");
    EXPECT_EQ(readText(), "2\n-1\n0\nOrvane-6:Orvane-6 MIDI 1\nKeys\nOut with a break\n"
                          "on\noff\non\noff\n");

    Reset_State();
    MidiSettingsFile::ReadWriteMIDI("R");
    EXPECT_EQ(MIDI_IN_NUMBER, 2);
    EXPECT_EQ(MIDI_OUT_NUMBER, -1);
    EXPECT_EQ(MIDI_IN_STRING, "Orvane-6:Orvane-6 MIDI 1");
    EXPECT_EQ(MIDI_KBD_STRING, "Keys");
    EXPECT_EQ(MIDI_OUT_STRING, "Out with a break");
    EXPECT_TRUE(ClockOn);
    EXPECT_FALSE(RealTmCnt);
    EXPECT_TRUE(VsysexOn);
    EXPECT_FALSE(Declarations::XP_ON);
}

TEST_F(MidiSettingsFileTest, ReadingRules)
{
    using namespace MIDI_Module;
    struct Case
    {
        const char *text;
        bool clockBefore;
        int input;
        const char *keyboard;
        bool clock, realTime, vsysex, onePiece;
    };
    const Case cases[] = {
        {"1\n2\n3\nIn\nKeys\nOut\n", false, 1, "Keys", false, true, false, false},
        {"1\r\n2\r\n3\r\nIn\r\nKeys\r\nOut\r\noff\r\noff\r\non\r\non", true, 1, "Keys", true,
         false, true, true},
        {"7.9\rx\r\r\rK\r\ron\r\r\r", false, 7, "K", true, true, false, false},
        {"abc\n", false, 0, "", false, true, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        Reset_State();
        ClockOn = c.clockBefore;
        Declarations::XP_ON = !c.onePiece;
        writeText(c.text);
        MidiSettingsFile::ReadWriteMIDI("R");
        EXPECT_EQ(MIDI_IN_NUMBER, c.input);
        EXPECT_EQ(MIDI_KBD_STRING, c.keyboard);
        EXPECT_EQ(ClockOn, c.clock);
        EXPECT_EQ(RealTmCnt, c.realTime);
        EXPECT_EQ(VsysexOn, c.vsysex);
        EXPECT_EQ(Declarations::XP_ON, c.onePiece);
    }
}

TEST_F(MidiSettingsFileTest, MissingFileChangesNothingAndOtherModesDoNothing)
{
    MIDI_Module::MIDI_IN_NUMBER = 4;
    MIDI_Module::MIDI_IN_STRING = "Kept";
    MidiSettingsFile::ReadWriteMIDI("R");
    EXPECT_EQ(MIDI_Module::MIDI_IN_NUMBER, 4);
    EXPECT_EQ(MIDI_Module::MIDI_IN_STRING, "Kept");
    MidiSettingsFile::ReadWriteMIDI("w");
    EXPECT_EQ(readText(), "<none>");
    EXPECT_EQ(MidiSettingsFile::path().filename(), "ulkkvlqvn6.ini");
}
