#include "AppFixture.h"

#include "platform/core/SafeFile.h"

#include <csignal>
#include <filesystem>

#include <sys/resource.h>

namespace {

platform::ByteBuffer contents(const std::filesystem::path &path)
{
    return platform::readWholeFile(path).value_or(platform::ByteBuffer{});
}

std::vector<std::filesystem::path> dataFiles()
{
    return {MidiSettingsFile::path(), PreSave_Module::userFilePath(), Preferences_Module::iniPath(),
            Preferences_Module::prefPath()};
}

} // namespace

class Quit : public AppRun
{
protected:
    void SetUp() override
    {
        AppRun::SetUp();
        offerSynth("Test Synth");
        writeFullPreferences();
        start();
        ASSERT_TRUE(waitUntil([&] { return !sendTimes(EditBufferRequest).empty(); }, Patience));
        midi->clearReceived();
        for (const auto &path : dataFiles())
            before.push_back(contents(path));
    }

    // The synthesizer's sequencer stops: NRPN 105 = 0 on channel 1.
    static std::vector<Bytes> sequencerStop()
    {
        return {{0xB0, 99, 0}, {0xB0, 98, 105}, {0xB0, 6, 0}, {0xB0, 38, 0}};
    }

    std::vector<Bytes> before;
};

TEST_F(Quit, NoKeepsTheEditorRunningAndWritesNothingYesStopsTheSequencerAndSavesEverything)
{
    EditX &window = *EditX::existing();
    Declaration_Module::X_PROG(2, 42).SetNameA("Saved At Quit");
    Key_Piano_Module::MIDIVolume = 55;

    answerYes = false;
    window.close();
    EXPECT_EQ(asked, (std::vector<std::string>{"Are you sure you want to exit?"}));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(quits, 0);
    EXPECT_TRUE(sentToSynth().empty());
    const auto files = dataFiles();
    for (std::size_t i = 0; i < files.size(); ++i)
        EXPECT_EQ(contents(files[i]), before[i]) << files[i];

    answerYes = true;
    window.close();
    EXPECT_EQ(asked.size(), 2U);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(sentToSynth(), sequencerStop());
    EXPECT_FALSE(MIDI_Port_Module::isOutputOpen());
    EXPECT_TRUE(told.empty()) << told.front();

    // Every file holds what the editor held at quit.
    const std::int64_t width = window.width();
    resetModules();
    PreSave_Module::forgetLoadState();
    PreSave_Module::PreLoad_User();
    EXPECT_EQ(Declaration_Module::X_PROG(2, 42).trimName(), "Saved At Quit");
    Preferences_Module::ReadWriteIni("R");
    EXPECT_EQ(Preferences_Module::Main_Ini.MIDIVolume, 55);
    Preferences_Module::ReadWrite_PREF(true);
    EXPECT_EQ(Preferences_Module::ED_WIN_W, width);
    MidiSettingsFile::ReadWriteMIDI("R");
    EXPECT_EQ(MIDI_Module::MIDI_OUT_STRING, "Test Synth");

    // Confirmed once: the application's own quit request passes without a second question.
    EXPECT_FALSE(App::instance().Event_CancelClose());
    EXPECT_EQ(asked.size(), 2U);
}

TEST_F(Quit, AFileThatCannotBeWrittenKeepsItsOldContentIsToldAndTheOthersAreStillWritten)
{
    Declaration_Module::X_PROG(0, 1).SetNameA("Lost Change");
    Key_Piano_Module::MIDIVolume = 33;

    // The bank image (about 1 MB) exceeds the file size limit; the settings files do not.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = 200'000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    EditX::existing()->close();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(quits, 1);
    EXPECT_EQ(sentToSynth(), sequencerStop());
    EXPECT_EQ(contents(PreSave_Module::userFilePath()), before[1]);
    ASSERT_EQ(told.size(), 1U);
    EXPECT_EQ(told.front().rfind("The banks were not saved.", 0), 0U) << told.front();
    Preferences_Module::Main_Ini = {};
    Preferences_Module::ReadWriteIni("R");
    EXPECT_EQ(Preferences_Module::Main_Ini.MIDIVolume, 33);
}
