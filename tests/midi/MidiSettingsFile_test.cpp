#include "MidiFixture.h"

#include "files/MidiSettingsFile.h"
#include "platform/core/SafeFile.h"
#include "platform/core/UserNotice.h"

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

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

// The MIDI settings file is kept like the other two settings files: values clamped, a file
// that cannot be read kept aside with a notice, a failed write told, and "kept" said only when
// there was a file to keep.
TEST_F(MidiSettingsFileTest, AnUnreadableFileIsKeptAsideValuesAreClampedAndAFailedWriteIsTold)
{
    std::vector<std::string> told;
    platform::userNotice().tell.set([&](const std::string &text) { told.push_back(text); });

    writeText("999999\n-7\n12\nIn\nKeys\nOut\n");
    MidiSettingsFile::ReadWriteMIDI("R");
    EXPECT_EQ(MIDI_Module::MIDI_IN_NUMBER, MIDI_Module::MaxPortNames - 1);
    EXPECT_EQ(MIDI_Module::MIDI_OUT_NUMBER, MIDI_Module::NoPort);
    EXPECT_EQ(MIDI_Module::MIDI_KBD_NUMBER, 12);
    EXPECT_TRUE(told.empty());

    // Too large to be a settings file: refused unread, moved aside, told.
    std::filesystem::resize_file(MidiSettingsFile::path(), platform::LargestFileRead + 1);
    MIDI_Module::MIDI_IN_STRING = "Before";
    MidiSettingsFile::ReadWriteMIDI("R");
    EXPECT_EQ(MIDI_Module::MIDI_IN_STRING, "Before");
    ASSERT_EQ(told.size(), 1U);
    EXPECT_NE(told[0].find("ulkkvlqvn6.ini.damaged"), std::string::npos) << told[0];
    EXPECT_FALSE(std::filesystem::exists(MidiSettingsFile::path()));
    auto damaged = MidiSettingsFile::path();
    damaged += ".damaged";
    EXPECT_TRUE(std::filesystem::exists(damaged));

    // A write that fails is told; with no file before, nothing is said to be kept.
    const auto folder = MidiSettingsFile::path().parent_path();
    platform::failWritesInFolder(folder, ENOSPC);
    MidiSettingsFile::ReadWriteMIDI("W");
    ASSERT_EQ(told.size(), 2U);
    EXPECT_NE(told[1].find("No space left on device"), std::string::npos) << told[1];
    EXPECT_EQ(told[1].find("kept"), std::string::npos) << told[1];
    platform::failWritesInFolder({}, 0);
    MidiSettingsFile::ReadWriteMIDI("W");
    platform::failWritesInFolder(folder, ENOSPC);
    MidiSettingsFile::ReadWriteMIDI("W");
    platform::failWritesInFolder({}, 0);
    ASSERT_EQ(told.size(), 3U);
    EXPECT_NE(told[2].find("The previous file is kept unchanged."), std::string::npos) << told[2];
    platform::userNotice().tell.reset();
}

// Which port each choice was among ports of one name is kept beside the settings file, whose
// ten lines stay as older editors read and write them. A place is used only for the name it was
// kept for: where an editor that does not know it chose another port meanwhile, it is not.
TEST_F(MidiSettingsFileTest, PlacesAreKeptBesideTheTenLinesAndHoldOnlyForTheirNames)
{
    using namespace MIDI_Module;
    using MIDI_Port_Module::Choice;
    MIDI_IN_STRING = "USB MIDI";
    MIDI_KBD_STRING = "USB MIDI";
    MIDI_OUT_STRING = "Flügel ▲";
    MIDI_IN_NUMBER = MIDI_OUT_NUMBER = MIDI_KBD_NUMBER = NoPort;
    ClockOn = VsysexOn = Declarations::XP_ON = false;
    RealTmCnt = true;
    MIDI_Port_Module::setPortPlace(Choice::Input, {"USB MIDI", "USB MIDI 24:0", 0});
    MIDI_Port_Module::setPortPlace(Choice::Keyboard, {"USB MIDI", "USB MIDI 28:0", 1});
    MIDI_Port_Module::setPortPlace(Choice::Output, {"Chosen Before", "Chosen Before 20:0", 0});
    MidiSettingsFile::ReadWriteMIDI("W");
    EXPECT_EQ(readText(), "-1\n-1\n-1\nUSB MIDI\nUSB MIDI\nFlügel ▲\noff\non\noff\noff\n");
    const auto places = platform::readWholeFile(MidiSettingsFile::placesPath());
    ASSERT_TRUE(places);
    EXPECT_EQ(platform::toText(*places), "USB MIDI\nUSB MIDI 24:0\n0\nUSB MIDI\nUSB MIDI 28:0\n1\n"
                                         "Flügel ▲\n\n-1\n");

    const auto place = [](Choice choice) {
        const auto kept = MIDI_Port_Module::portPlace(choice);
        return kept.name + "|" + kept.rawName + "|" + std::to_string(kept.occurrence);
    };
    Reset_State();
    MIDI_Port_Module::setPortPlace(Choice::Input, {});
    MIDI_Port_Module::setPortPlace(Choice::Keyboard, {});
    MidiSettingsFile::ReadWriteMIDI("R");
    EXPECT_EQ(place(Choice::Input), "USB MIDI|USB MIDI 24:0|0");
    EXPECT_EQ(place(Choice::Keyboard), "USB MIDI|USB MIDI 28:0|1");
    EXPECT_EQ(place(Choice::Output), "Flügel ▲||-1");

    // An older editor chose another keyboard and wrote its ten lines only.
    writeText("-1\n-1\n-1\nUSB MIDI\nKeys\nFlügel ▲\non\non\noff\noff\n");
    MidiSettingsFile::ReadWriteMIDI("R");
    EXPECT_EQ(place(Choice::Input), "USB MIDI|USB MIDI 24:0|0");
    EXPECT_EQ(place(Choice::Keyboard), "Keys||-1");
}
