#include "AppFixture.h"
#include "support/DiskTrouble.h"

#include "app/PrefWin.h"
#include "banks/FileH.h"
#include "editor/TopFrame.h"
#include "files/NewRejModule.h"
#include "files/PreferenceLines.h"
#include "midi/ZZZZZ.h"
#include "platform/core/SafeFile.h"
#include "sequencer/Templates_Module.h"
#include "sequencer/ui/SeqGridCont.h"
#include "sequencer/ui/Seq_Lib_Win.h"

#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <filesystem>

#include <unistd.h>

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
        startPastSplash();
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

// Dumps still wait behind the output's pause when the user quits (10 ms after each): they go
// to the synthesizer at that pace before the ports close, never all at once, and the main
// window's MIDI status line says meanwhile that the editor is sending them.
TEST_F(Quit, WhatWaitsForTheSynthesizerGoesAtItsPaceAndTheStatusLineSaysSo)
{
    constexpr int PauseMs = 10;
    constexpr int Dumps = 20;
    MIDI_Port_Module::setSysexPause(PauseMs);
    for (int slot = 0; slot < Dumps; ++slot)
        ASSERT_TRUE(TransferLink::sendSysex(
            ZZZZZ::Format_ULK_Program(Declaration_Module::X_PROG(2, slot), 2, slot)));
    ASSERT_GT(MIDI_Port_Module::waitingMessages(), 0);

    // What the status line shows while the quit runs, looked at every few milliseconds.
    std::vector<std::string> shown;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&shown] {
        const std::string text = TopFrame::current()->MidiStatus()->toolTip().toStdString();
        if (shown.empty() || shown.back() != text)
            shown.push_back(text);
    });
    look.start(2);
    answerYes = true;
    EditX::existing()->close();
    look.stop();
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(MIDI_Port_Module::isOutputOpen());

    // Every dump arrived whole and in order, each at least the pause after the one before it
    // (the port takes pieces: a dump is joined from them, and arrives with its first).
    std::vector<Bytes> dumps;
    std::vector<Clock::time_point> arrivals;
    Bytes joined;
    for (const auto &delivery : midi->deliveries(synthName)) {
        if (delivery.bytes.front() == 0xF0) {
            joined.clear();
            arrivals.push_back(delivery.at);
        } else if (joined.empty()) {
            continue;
        }
        joined.insert(joined.end(), delivery.bytes.begin(), delivery.bytes.end());
        if (joined.back() == 0xF7)
            dumps.push_back(std::exchange(joined, {}));
    }
    ASSERT_EQ(dumps.size(), static_cast<std::size_t>(Dumps));
    ASSERT_EQ(arrivals.size(), dumps.size());
    for (std::size_t i = 0; i < dumps.size(); ++i) {
        EXPECT_EQ(dumps[i].size(), 1178U);
        EXPECT_EQ(dumps[i][5], i);
        if (i > 0) {
            EXPECT_GE(arrivals[i] - arrivals[i - 1], std::chrono::milliseconds(PauseMs))
                << "dump " << i << " came too soon after the one before";
        }
    }
    const std::vector<Bytes> sent = sentToSynth();
    ASSERT_GE(sent.size(), 4U);
    EXPECT_EQ(std::vector<Bytes>(sent.end() - 4, sent.end()), sequencerStop());

    // The status line said what the editor was doing, and counted down.
    std::vector<std::string> sending;
    for (const std::string &text : shown)
        if (text.rfind("Sending what waits for the synthesizer", 0) == 0)
            sending.push_back(text);
    EXPECT_GE(sending.size(), 2U) << "seen: " << (shown.empty() ? "" : shown.back());
    EXPECT_TRUE(told.empty()) << told.front();
}

// The returning user chose "Scroll Up to Increase values" in an earlier run: the choice is in
// force from the start, the preferences window shows it, and the quit writes it back.
TEST_F(Quit, AStoredWheelDirectionHoldsFromTheStartAndIsWrittenBackAtQuit)
{
    EXPECT_EQ(Pref_Module::Pref_Control[Pref_Module::WheelStep], -1);
    ASSERT_TRUE(MenuDispatch::choose(EditX::existing(), "FilePreferences", -1, false));
    PrefWin *prefs = PrefWin::openInstance();
    ASSERT_NE(prefs, nullptr);
    prefs->Event_Activate();
    EXPECT_EQ(prefs->ECcom(0)->currentText().toStdString(), "Scroll Up to Increase values");
    delete prefs;

    answerYes = true;
    EditX::existing()->close();
    ASSERT_EQ(quits, 1);
    const auto lines = PreferenceLines::readLines(contents(Preferences_Module::prefPath()), 34);
    EXPECT_EQ(lines[6 + Pref_Module::WheelStep], "-1");
}

TEST_F(Quit, AFileThatCannotBeWrittenKeepsItsOldContentIsToldAndTheOthersAreStillWritten)
{
    Declaration_Module::X_PROG(0, 1).SetNameA("Lost Change");
    Key_Piano_Module::MIDIVolume = 33;

    // The bank image (about 1 MB) exceeds the file size limit; the settings files do not.
    FileSizeLimit limit(200'000);
    ASSERT_TRUE(limit.held());
    EditX::existing()->close();
    limit.end();

    // The failure is named in the quit-anyway question, answered Yes here.
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(sentToSynth(), sequencerStop());
    EXPECT_EQ(contents(PreSave_Module::userFilePath()), before[1]);
    EXPECT_TRUE(told.empty()) << told.front();
    ASSERT_EQ(asked.size(), 2U);
    EXPECT_NE(asked[1].find("The banks were not saved."), std::string::npos) << asked[1];
    Preferences_Module::Main_Ini = {};
    Preferences_Module::ReadWriteIni("R");
    EXPECT_EQ(Preferences_Module::Main_Ini.MIDIVolume, 33);
}

// The Templates menu opens the sequencer library; only a library opened in the run is written
// at quit, and the "Undo Template" step of a send undoes it.
TEST_F(Quit, TheTemplateLibraryOpenedInTheRunIsWrittenAtQuit)
{
    EditX &window = *EditX::existing();
    ASSERT_TRUE(window.menuItem("FileSequencerTemplates")->isEnabled());
    ASSERT_TRUE(window.menuItem("FileFilterTemplates")->isEnabled());
    window.menuItem("FileSequencerTemplates")->trigger();
    ASSERT_TRUE(Seq_Lib_Win::existing());
    Seq_Lib_Win &library = *Seq_Lib_Win::existing();
    EXPECT_TRUE(library.isVisible());
    library.ButAdd_Changed();
    library.SeqGrid()->ListIndex(0);
    const auto before = Declaration_Module::EVL_EDIT->Data;
    library.ButSend_Changed();
    EXPECT_EQ(window.EditUndo()->text().toStdString(), "Undo Template");
    window.EditUndo()->trigger();
    EXPECT_EQ(Declaration_Module::EVL_EDIT->Data, before);

    window.close();
    EXPECT_EQ(quits, 1);
    const auto folder = std::filesystem::path(NewRejModule::PREFER_FOLDER());
    EXPECT_EQ(contents(folder / "Q6seqlib.ini").size(), 26U + 1024U);
    EXPECT_FALSE(std::filesystem::exists(folder / "Gv6fltlib.ini"));
    delete Seq_Lib_Win::existing();
    Templates_Module::resetForTests();
}

// The quit-anyway question is answered apart from the first one.
class QuitAfterFailedSave : public AppRun
{
protected:
    void startEditor()
    {
        offerSynth("Test Synth");
        writeFullPreferences();
        start();
        platform::userNotice().askYesNoDefaultNo.set([this](const std::string &text) {
            anyway.push_back(text);
            return quitAnyway;
        });
        ASSERT_TRUE(waitUntil([&] { return !sendTimes(EditBufferRequest).empty(); }, Patience));
        midi->clearReceived();
        banksBefore = contents(PreSave_Module::userFilePath());
        Declaration_Module::X_PROG(4, 99).SetNameA("Unsaved Edit");
    }

    // Closing is refused: the editor, MIDI and every change in memory stay as they were.
    void expectStayed()
    {
        EditX &window = *EditX::existing();
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(quits, 0);
        EXPECT_FALSE(Additions_Module::QUITED);
        EXPECT_TRUE(MIDI_Port_Module::isOutputOpen());
        EXPECT_TRUE(sentToSynth().empty());
        EXPECT_EQ(Declaration_Module::X_PROG(4, 99).trimName(), "Unsaved Edit");
        EXPECT_EQ(contents(PreSave_Module::userFilePath()), banksBefore);
        EXPECT_TRUE(told.empty()) << told.front();
    }

    // The next quit asks again, saves and ends; the edit is in the file.
    void expectQuitSavesEverything()
    {
        anyway.clear();
        asked.clear();
        EditX::existing()->close();
        EXPECT_EQ(asked, (std::vector<std::string>{"Are you sure you want to exit?"}));
        EXPECT_TRUE(anyway.empty()) << anyway.front();
        EXPECT_EQ(quits, 1);
        EXPECT_EQ(sentToSynth(), (std::vector<Bytes>{
                                     {0xB0, 99, 0}, {0xB0, 98, 105}, {0xB0, 6, 0}, {0xB0, 38, 0}}));
        resetModules();
        PreSave_Module::forgetLoadState();
        PreSave_Module::PreLoad_User();
        EXPECT_EQ(Declaration_Module::X_PROG(4, 99).trimName(), "Unsaved Edit");
    }

    std::vector<std::string> anyway;
    bool quitAnyway = false;
    Bytes banksBefore;
};

TEST_F(QuitAfterFailedSave, AReadOnlyDataFolderAsksWhetherToQuitAndStayingLosesNothing)
{
    startEditor();
    DiskTrouble trouble(platform::dataFolder());
    trouble.makeReadOnly();
    RecordProperty("read-only folder", trouble.real() ? "real" : "injected");

    EditX::existing()->close();
    EXPECT_EQ(asked, (std::vector<std::string>{"Are you sure you want to exit?"}));
    ASSERT_EQ(anyway.size(), 1U);
    EXPECT_EQ(anyway[0].rfind("Not everything could be saved:", 0), 0U) << anyway[0];
    EXPECT_NE(anyway[0].find("\"qv6_user.dat\""), std::string::npos) << anyway[0];
    EXPECT_NE(anyway[0].find("Quit anyway?"), std::string::npos) << anyway[0];
    // There was a banks file, and it is kept.
    EXPECT_NE(anyway[0].find("The previous file is kept unchanged."), std::string::npos);
    expectStayed();

    trouble.end();
    expectQuitSavesEverything();
}

TEST_F(QuitAfterFailedSave, AFullDiskAsksWhetherToQuitAndTheNextQuitSavesOnceThereIsSpace)
{
    DiskTrouble trouble(m_folder.path().toStdString());
    // Room for the files of a returning user, not for a second copy of the 1 MB banks file.
    const bool small = trouble.mountSmall(1'600'000);
    RecordProperty("full disk", small ? "tmpfs" : "injected");
    startEditor();
    if (!small)
        trouble.inject(ENOSPC);

    EditX::existing()->close();
    ASSERT_EQ(anyway.size(), 1U);
    EXPECT_NE(anyway[0].find("\"qv6_user.dat\": No space left on device."), std::string::npos)
        << anyway[0];
    // The small settings files fit and are written; only the banks are named.
    EXPECT_EQ(anyway[0].find(".ini"), std::string::npos) << anyway[0];
    expectStayed();
    // Nothing half written is left behind.
    for (const auto &entry : std::filesystem::directory_iterator(platform::dataFolder()))
        EXPECT_FALSE(platform::isTemporaryName(entry.path().filename().string()));

    if (small)
        trouble.growTo(8'000'000);
    trouble.end();
    expectQuitSavesEverything();
    trouble.unmount();
}

// The files are written in a fixed order, and the one question names every failure in it.
TEST_F(QuitAfterFailedSave, TheQuestionNamesEveryFileInTheOrderTheyAreWritten)
{
    startEditor();
    // Both read in this run, so both are written at quit.
    ASSERT_NE(NewLibrary_Module::PLIB.get(), nullptr);
    ASSERT_NE(FileH::PhC.get(), nullptr);
    DiskTrouble trouble(platform::dataFolder());
    trouble.inject(ENOSPC);
    EditX::existing()->close();
    ASSERT_EQ(anyway.size(), 1U);
    const std::string &text = anyway[0];
    std::vector<std::size_t> at;
    for (const char *name : {"qv6_user.dat", "orvane6_lib.ini", "bank collection"}) {
        at.push_back(text.find(name));
        EXPECT_NE(at.back(), std::string::npos) << name << " in " << text;
    }
    EXPECT_LT(at[0], at[1]) << text;
    EXPECT_LT(at[1], at[2]) << text;
    expectStayed();
    trouble.end();
}

// How the user quits.
enum class QuitBy { Menu, CloseBox, CtrlQ };

std::string nameOf(QuitBy way)
{
    switch (way) {
    case QuitBy::Menu:
        return "Menu";
    case QuitBy::CloseBox:
        return "CloseBox";
    case QuitBy::CtrlQ:
        break;
    }
    return "CtrlQ";
}

void PrintTo(QuitBy way, std::ostream *out)
{
    *out << nameOf(way);
}

// Dumps still wait for the synthesizer when the user quits, and the banks cannot be written:
// the files are tried first, before the quit sends anything, and the failure is asked about.
// No keeps the editor with MIDI open and its watch running, and what waited goes on out; the
// next quit, once there is space, saves.
class QuitWhileDumpsWait : public QuitAfterFailedSave, public ::testing::WithParamInterface<QuitBy>
{
protected:
    static constexpr int Dumps = 10;

    void quitAsTheUserDoes()
    {
        EditX &window = *EditX::existing();
        switch (GetParam()) {
        case QuitBy::Menu:
            window.menuItem("FileQuit")->trigger();
            break;
        case QuitBy::CloseBox:
            // The window system's close request from the title bar's close button.
            window.close();
            break;
        case QuitBy::CtrlQ:
            window.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
            break;
        }
    }

    // The count the status line names, or -1 where it says something else.
    static int countShown(const std::string &text)
    {
        const std::string prefix =
            "Sending what waits for the synthesizer before the editor quits: ";
        if (text.rfind(prefix, 0) != 0)
            return -1;
        return std::stoi(text.substr(prefix.size()));
    }

    static std::string statusShown()
    {
        return TopFrame::current()->MidiStatus()->toolTip().toStdString();
    }

    std::size_t dumpsDelivered() const
    {
        const auto messages = sentToSynth();
        return static_cast<std::size_t>(
            std::count_if(messages.begin(), messages.end(),
                          [](const Bytes &m) { return m.size() == 1178 && m[3] == 0x02; }));
    }
};

TEST_P(QuitWhileDumpsWait, WhatWaitsGoesFirstAndAUserWhoStaysKeepsMidiAndItsWatch)
{
    // Whole messages, as JACK takes them: the queue's count is the count of messages.
    midi->setPartialSysex(false);
    startEditor();
    MIDI_Port_Module::setSysexPause(20);
    for (int slot = 0; slot < Dumps; ++slot)
        ASSERT_TRUE(TransferLink::sendSysex(
            ZZZZZ::Format_ULK_Program(Declaration_Module::X_PROG(2, slot), 2, slot)));
    ASSERT_GT(MIDI_Port_Module::waitingMessages(), 0);

    // What the status line shows against what waits, looked at every millisecond.
    std::vector<std::string> wrongCounts;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        const int shown = countShown(statusShown());
        if (shown < 0)
            return;
        const int waiting = MIDI_Port_Module::waitingMessages();
        if (shown != waiting)
            wrongCounts.push_back(statusShown() + " while " + std::to_string(waiting) + " wait");
    });
    look.start(1);
    // Where things stand when the failed save is asked about.
    std::size_t deliveredAtTheQuestion = 0;
    int waitingAtTheQuestion = -1;
    std::string statusAtTheQuestion;
    platform::userNotice().askYesNoDefaultNo.set([&](const std::string &text) {
        anyway.push_back(text);
        deliveredAtTheQuestion = dumpsDelivered();
        waitingAtTheQuestion = MIDI_Port_Module::waitingMessages();
        statusAtTheQuestion = statusShown();
        return false;
    });
    DiskTrouble trouble(platform::dataFolder());
    trouble.inject(ENOSPC);
    quitAsTheUserDoes();
    look.stop();

    EXPECT_EQ(asked, (std::vector<std::string>{"Are you sure you want to exit?"}));
    ASSERT_EQ(anyway.size(), 1U);
    // The question came before the quit sent anything of its own.
    EXPECT_EQ(countShown(statusAtTheQuestion), -1) << statusAtTheQuestion;
    EXPECT_TRUE(wrongCounts.empty()) << wrongCounts.front();
    // Called off, the quit holds nothing back: what waited reaches the synthesizer.
    EXPECT_TRUE(waitUntil(
        [&] {
            return dumpsDelivered() == static_cast<std::size_t>(Dumps) &&
                   MIDI_Port_Module::waitingMessages() == 0;
        },
        Patience))
        << dumpsDelivered() << " of " << Dumps << " dumps arrived, " << deliveredAtTheQuestion
        << " at the question, when " << waitingAtTheQuestion << " waited";

    // Stayed: the editor, MIDI and the change in memory as they were.
    EditX &window = *EditX::existing();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(quits, 0);
    EXPECT_FALSE(Additions_Module::QUITED);
    EXPECT_EQ(Declaration_Module::X_PROG(4, 99).trimName(), "Unsaved Edit");
    EXPECT_EQ(contents(PreSave_Module::userFilePath()), banksBefore);
    EXPECT_EQ(MIDI_Port_Module::problemText(), "");
    // The watch runs: the synthesizer switched off is noticed, and connected again once back.
    midi->removeDestination(synthName);
    EXPECT_TRUE(waitUntil(
        [] { return MIDI_Port_Module::problemText().find("has gone away") != std::string::npos; },
        Patience))
        << MIDI_Port_Module::problemText();
    offerSynthAgain();
    EXPECT_TRUE(waitUntil([] { return MIDI_Port_Module::problemText().empty(); }, Patience))
        << MIDI_Port_Module::problemText();
    EXPECT_TRUE(MIDI_Port_Module::isOutputOpen());

    // The next quit, with space again, saves and ends; the sequencer's stop is the last sent.
    trouble.end();
    asked.clear();
    anyway.clear();
    quitAsTheUserDoes();
    EXPECT_EQ(asked, (std::vector<std::string>{"Are you sure you want to exit?"}));
    EXPECT_TRUE(anyway.empty()) << anyway.front();
    EXPECT_EQ(quits, 1);
    const std::vector<Bytes> sent = sentToSynth();
    ASSERT_GE(sent.size(), 4U);
    EXPECT_EQ(std::vector<Bytes>(sent.end() - 4, sent.end()),
              (std::vector<Bytes>{{0xB0, 99, 0}, {0xB0, 98, 105}, {0xB0, 6, 0}, {0xB0, 38, 0}}));
    resetModules();
    PreSave_Module::forgetLoadState();
    PreSave_Module::PreLoad_User();
    EXPECT_EQ(Declaration_Module::X_PROG(4, 99).trimName(), "Unsaved Edit");
}

INSTANTIATE_TEST_SUITE_P(Ways, QuitWhileDumpsWait,
                         ::testing::Values(QuitBy::Menu, QuitBy::CloseBox, QuitBy::CtrlQ),
                         [](const ::testing::TestParamInfo<QuitBy> &way) {
                             return nameOf(way.param);
                         });

TEST_F(QuitAfterFailedSave, QuittingAnywayEndsTheEditorAfterTheQuestion)
{
    startEditor();
    DiskTrouble trouble(platform::dataFolder());
    trouble.inject(ENOSPC);
    quitAnyway = true;
    EditX::existing()->close();
    ASSERT_EQ(anyway.size(), 1U);
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(MIDI_Port_Module::isOutputOpen());
    EXPECT_EQ(contents(PreSave_Module::userFilePath()), banksBefore);
    // Confirmed: the application's own quit request passes without asking again.
    EXPECT_FALSE(App::instance().Event_CancelClose());
    EXPECT_EQ(anyway.size(), 1U);
}
