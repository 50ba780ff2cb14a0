// The editor ended from outside (Ctrl+C in its terminal, kill) saves what its quit saves, without
// a question: the started editor is a child process that gets the signal, and the next start
// finds every change again.

#include "AppFixture.h"

#include "app/MesQ.h"
#include "app/PrefWin.h"
#include "platform/core/SafeFile.h"
#include "support/DiskTrouble.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QProcess>
#include <QSessionManager>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <iostream>

#include <sys/types.h>

namespace {

class EndingEditor : public AppRun
{
protected:
    // Set for the child: the folder of the parent's returning user.
    static constexpr char ChildFolder[] = "ORVANE_END_FROM_OUTSIDE_FOLDER";
    static constexpr char BankName[] = "Kept At The End";
    static constexpr char LibraryName[] = "Filed At The End";
    static constexpr std::int64_t LibraryCategory = 5;

    static platform::ByteBuffer contents(const std::filesystem::path &path)
    {
        return platform::readWholeFile(path).value_or(platform::ByteBuffer{});
    }

    static bool libraryHolds(const std::string &name)
    {
        Library_Class &library = *NewLibrary_Module::PLIB;
        for (std::int64_t i = 0; i < library.getCatSize(LibraryCategory); ++i)
            if (library.get_Name(LibraryCategory, i).rfind(name, 0) == 0)
                return true;
        return false;
    }

    void TearDown() override
    {
        AppStartup::_StopWatchingEndRequests();
        Additions_Module::sessionDataCommitted = false;
        AppRun::TearDown();
    }

    // The editor started as main() starts it, over the parent's folder.
    void startAsMainDoes()
    {
        offerSynth("Test Synth");
        AppStartup::_WatchEndRequests();
        start();
        // The window's close ends the event loop, as in the editor.
        EditX::setQuitAction([] { QCoreApplication::exit(0); });
    }

    // A change to the banks, to the library and to a preference (the wheel's direction, by keys
    // in the Preferences window).
    static void changeBanksLibraryAndPreference()
    {
        Declaration_Module::X_PROG(2, 42).SetNameA(BankName);
        ULK_Program filed(Declaration_Module::X_PROG(3, 7));
        filed.SetNameA(LibraryName);
        platform::ByteBuffer record = filed.Data;
        NewLibrary_Module::PLIB->AddItem(record, LibraryCategory);
        ASSERT_TRUE(MenuDispatch::choose(EditX::existing(), "FilePreferences", -1, false));
        PrefWin *preferences = PrefWin::openInstance();
        ASSERT_NE(preferences, nullptr);
        preferences->Event_Activate();
        QComboBox &wheel = *preferences->ECcom(0);
        ASSERT_EQ(wheel.currentText().toStdString(), "Scroll Up to Increase values");
        QTest::keyClick(&wheel, Qt::Key_Up);
        ASSERT_EQ(Pref_Module::Pref_Control[Pref_Module::WheelStep], 1);
    }

    // The child's part: the change, then the event loop until the signal ends it.
    void runAsTheChild(const QString &folder)
    {
        platform::setPreferencesFolder(folder.toStdString());
        // Started from a terminal, Ctrl+C reaches the editor; a test run started in the
        // background by a script may have passed it on as ignored.
        std::signal(SIGINT, SIG_DFL);
        startAsMainDoes();
        changeBanksLibraryAndPreference();
        QTimer::singleShot(0, [] { std::cout << "ready" << std::endl; });
        EXPECT_EQ(AppStartup::_Run(), 0);
        EXPECT_TRUE(asked.empty()) << asked.front();
        EXPECT_TRUE(told.empty()) << told.front();
        EXPECT_TRUE(Additions_Module::QUITED);
        EXPECT_FALSE(MIDI_Port_Module::isOutputOpen());
    }
};

class EndFromOutside : public EndingEditor, public ::testing::WithParamInterface<int>
{
};

class EndWithAFileThatCannotBeWritten : public EndingEditor
{
};

TEST_P(EndFromOutside, SavesWhatTheQuitSavesWithoutAQuestion)
{
    if (const QString folder = qEnvironmentVariable(ChildFolder); !folder.isEmpty()) {
        runAsTheChild(folder);
        return;
    }
    writeFullPreferences();

    QProcess child;
    startThisTestAsAChild(child, ChildFolder, m_folder.path());
    ASSERT_TRUE(child.waitForStarted(Patience));
    QByteArray output;
    QElapsedTimer clock;
    clock.start();
    while (!output.contains("ready\n") && child.state() == QProcess::Running &&
           clock.elapsed() < 3 * Patience) {
        child.waitForReadyRead(100);
        output += child.readAllStandardOutput();
    }
    ASSERT_TRUE(output.contains("ready\n"))
        << output.toStdString() << child.readAllStandardError().toStdString();

    ASSERT_EQ(::kill(static_cast<pid_t>(child.processId()), GetParam()), 0);
    const bool ended = child.waitForFinished(3 * Patience);
    output += child.readAllStandardOutput();
    const std::string errors = child.readAllStandardError().toStdString();
    if (!ended) {
        child.kill();
        child.waitForFinished(Patience);
    }
    ASSERT_TRUE(ended) << output.toStdString() << errors;
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString() << errors;
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString() << errors;

    // The next start finds each change again.
    offerSynth("Test Synth");
    start();
    EXPECT_EQ(Declaration_Module::X_PROG(2, 42).trimName(), BankName);
    EXPECT_TRUE(libraryHolds(LibraryName));
    EXPECT_EQ(Pref_Module::Pref_Control[Pref_Module::WheelStep], 1);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndFromOutside, ::testing::Values(SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int> &ending) {
                             return std::string(ending.param == SIGTERM ? "Kill" : "CtrlC");
                         });

// A file that cannot be written during such an end keeps what it held; nobody can be asked,
// so the reason goes to the terminal, and every other file is still saved.
TEST_F(EndWithAFileThatCannotBeWritten, ItKeepsWhatItHeldAndTheTerminalSaysWhy)
{
    writeFullPreferences();
    const platform::ByteBuffer banksBefore = contents(PreSave_Module::userFilePath());
    startAsMainDoes();
    // Here the event loop stays the test's: the quit is counted, not run.
    EditX::setQuitAction([this] { ++quits; });
    Declaration_Module::X_PROG(0, 1).SetNameA("Lost Change");
    Key_Piano_Module::MIDIVolume = 33;

    // The bank image (about 1 MB) exceeds the file size limit; the settings files do not.
    FileSizeLimit limit(200'000);
    ASSERT_TRUE(limit.held());
    testing::internal::CaptureStderr();
    std::raise(SIGTERM);
    const bool ended = waitUntil([&] { return quits == 1; }, Patience);
    const std::string terminal = testing::internal::GetCapturedStderr();
    limit.end();

    ASSERT_TRUE(ended);
    EXPECT_TRUE(asked.empty()) << asked.front();
    EXPECT_TRUE(told.empty()) << told.front();
    EXPECT_EQ(contents(PreSave_Module::userFilePath()), banksBefore);
    EXPECT_NE(terminal.find("not everything could be saved"), std::string::npos) << terminal;
    EXPECT_NE(terminal.find("The banks were not saved."), std::string::npos) << terminal;
    EXPECT_FALSE(MIDI_Port_Module::isOutputOpen());
    Preferences_Module::Main_Ini = {};
    Preferences_Module::ReadWriteIni("R");
    EXPECT_EQ(Preferences_Module::Main_Ini.MIDIVolume, 33);
}

} // namespace

class EndDuringStartUp : public EndingEditor
{
};

// Started with no display and no MIDI, the editor's first notice waits for an OK nobody can see.
// Ctrl+C closes it; start-up goes on to read everything, and the editor then ends with the save,
// which writes back what was read, not defaults.
TEST_F(EndDuringStartUp, CtrlCWhileTheNoMidiNoticeWaitsClosesItAndEndsOnceStartUpHasReadAll)
{
    writeFullPreferences();
    midi->setWorking(false);
    // The notice runs its own modal loop, as in the editor.
    platform::ModalRun::setRunner({});
    const auto oldInterrupt = std::signal(SIGINT, SIG_DFL);
    AppStartup::_WatchEndRequests();
    bool noticeSeen = false;
    QElapsedTimer clock;
    clock.start();
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (MesQ::exists() && MesQ::instance().isVisible()) {
            if (!noticeSeen) {
                noticeSeen = true;
                std::raise(SIGINT);
            } else if (clock.elapsed() > Patience) {
                // Never left waiting: the test fails instead.
                MesQ::instance().done(QDialog::Rejected);
            }
        }
    });
    watcher.start(10);
    const bool started = AppStartup::_Main();
    watcher.stop();
    std::signal(SIGINT, oldInterrupt);
    ASSERT_TRUE(started);
    EXPECT_TRUE(noticeSeen);
    EXPECT_LT(clock.elapsed(), Patience) << "the notice waited on";
    EXPECT_FALSE(MesQ::exists() && MesQ::instance().isVisible());

    EXPECT_EQ(AppStartup::_Run(), 0);
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(Additions_Module::QUITED);
    resetModules();
    PreSave_Module::forgetLoadState();
    PreSave_Module::PreLoad_User();
    EXPECT_EQ(Declaration_Module::X_PROG(3, 7).trimName(), "Returning User");
    Preferences_Module::ReadWriteIni("R");
    EXPECT_EQ(Preferences_Module::Main_Ini.MIDIVolume, 77);
}

class EndOfTheSession : public EndingEditor
{
protected:
    // The logout is called off: the session's manager says nothing more to the application,
    // whose event loop goes on with the user.
    static void sessionEndCalledOff() { QCoreApplication::processEvents(); }

    // The session ends: the window system asks the running application to quit, as the session
    // manager's last word reaches it. Returns the event loop's status, 1 when it never ended.
    int sessionEnds()
    {
        EditX::setQuitAction([this] {
            ++quits;
            QCoreApplication::exit(0);
        });
        QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
        QTimer never;
        never.setSingleShot(true);
        QObject::connect(&never, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        never.start(Patience);
        return QApplication::exec();
    }

    // The name a program of the banks has as the next start reads them.
    static std::string storedName(std::int64_t bank, std::int64_t program)
    {
        Declaration_Module::X_PROG.clear();
        PreSave_Module::forgetLoadState();
        PreSave_Module::PreLoad_User();
        return Declaration_Module::X_PROG(bank, program).trimName();
    }
};

// The desktop session's manager asks for everything to be saved before a logout: it is saved
// without a question and the editor runs on (the logout may yet be called off); the session's
// end that follows asks nothing either and saves again.
TEST_F(EndOfTheSession, ItsSaveAsksNothingAndNeitherDoesTheEndThatFollows)
{
    writeFullPreferences();
    const platform::ByteBuffer atStart = contents(PreSave_Module::userFilePath());
    startAsMainDoes();
    EditX::setQuitAction([this] { ++quits; });
    Declaration_Module::X_PROG(2, 42).SetNameA(BankName);

    sessionSaveRequested();
    EXPECT_TRUE(asked.empty()) << asked.front();
    EXPECT_TRUE(EditX::existing()->isVisible());
    EXPECT_TRUE(MIDI_Port_Module::isOutputOpen());
    EXPECT_FALSE(Additions_Module::QUITED);
    const platform::ByteBuffer committed = contents(PreSave_Module::userFilePath());
    EXPECT_NE(committed, atStart) << "the banks were saved";

    Declaration_Module::X_PROG(2, 43).SetNameA("Changed After");
    EXPECT_EQ(sessionEnds(), 0);
    EXPECT_TRUE(asked.empty()) << asked.front();
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(EditX::existing()->isVisible());
    EXPECT_TRUE(Additions_Module::QUITED);
    EXPECT_FALSE(MIDI_Port_Module::isOutputOpen());
    resetModules();
    PreSave_Module::forgetLoadState();
    PreSave_Module::PreLoad_User();
    EXPECT_EQ(Declaration_Module::X_PROG(2, 42).trimName(), BankName);
    EXPECT_EQ(Declaration_Module::X_PROG(2, 43).trimName(), "Changed After");
}

// A logout called off, then one that goes through: the user's quit in between asks, answered
// No it keeps the editor, and the session's end asks nothing and saves.
TEST_F(EndOfTheSession, AfterAnEndCalledOffTheUsersQuitAsksAndTheNextEndStillAsksNothing)
{
    writeFullPreferences();
    startAsMainDoes();
    EditX::setQuitAction([this] { ++quits; });
    sessionSaveRequested();
    sessionEndCalledOff();

    answerYes = false;
    EditX::existing()->close();
    EXPECT_EQ(asked, (std::vector<std::string>{"Are you sure you want to exit?"}));
    EXPECT_TRUE(EditX::existing()->isVisible());
    EXPECT_EQ(quits, 0);
    EXPECT_FALSE(Additions_Module::QUITED);

    Declaration_Module::X_PROG(2, 42).SetNameA(BankName);
    sessionSaveRequested();
    EXPECT_EQ(sessionEnds(), 0);
    EXPECT_EQ(asked.size(), 1U);
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(Additions_Module::QUITED);
    EXPECT_EQ(storedName(2, 42), BankName);
}

// How the user asks the editor to quit.
enum class UsersQuit { CloseButton, CtrlQ };

class EndOfTheSessionCalledOff : public EndOfTheSession,
                                 public ::testing::WithParamInterface<UsersQuit>
{
protected:
    void quitAsTheUserDoes()
    {
        EditX &window = *EditX::existing();
        if (GetParam() == UsersQuit::CloseButton) {
            // The window system's close request from the title bar's close button.
            window.close();
            return;
        }
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
    }
};

// After a logout called off, the session goes on and a quit is the user's again: it asks, and
// with the disk full the bank change made since the session's save is not lost: the quit-anyway
// question names the banks, No keeps the editor running with the change, and the next quit
// once there is space saves it.
TEST_P(EndOfTheSessionCalledOff, TheUsersQuitAsksAndAFullDiskLosesNothing)
{
    writeFullPreferences();
    startAsMainDoes();
    EditX::setQuitAction([this] { ++quits; });
    std::vector<std::string> anyway;
    platform::userNotice().askYesNoDefaultNo.set([&anyway](const std::string &text) {
        anyway.push_back(text);
        return false;
    });
    Declaration_Module::X_PROG(2, 42).SetNameA(BankName);
    sessionSaveRequested();
    sessionEndCalledOff();
    const platform::ByteBuffer committed = contents(PreSave_Module::userFilePath());

    Declaration_Module::X_PROG(2, 43).SetNameA("Changed After");
    DiskTrouble trouble(platform::dataFolder());
    trouble.inject(ENOSPC);
    testing::internal::CaptureStderr();
    quitAsTheUserDoes();
    const std::string terminal = testing::internal::GetCapturedStderr();
    EXPECT_EQ(asked, (std::vector<std::string>{"Are you sure you want to exit?"}));
    ASSERT_EQ(anyway.size(), 1U);
    EXPECT_NE(anyway[0].find("\"qv6_user.dat\": No space left on device."), std::string::npos)
        << anyway[0];
    EXPECT_NE(anyway[0].find("Quit anyway?"), std::string::npos) << anyway[0];
    EXPECT_EQ(terminal.find("ended on a request from outside"), std::string::npos) << terminal;
    EXPECT_TRUE(EditX::existing()->isVisible());
    EXPECT_EQ(quits, 0);
    EXPECT_FALSE(Additions_Module::QUITED);
    EXPECT_TRUE(MIDI_Port_Module::isOutputOpen());
    EXPECT_EQ(Declaration_Module::X_PROG(2, 43).trimName(), "Changed After");
    EXPECT_EQ(contents(PreSave_Module::userFilePath()), committed);

    trouble.end();
    asked.clear();
    anyway.clear();
    answerYes = true;
    quitAsTheUserDoes();
    EXPECT_EQ(asked, (std::vector<std::string>{"Are you sure you want to exit?"}));
    EXPECT_TRUE(anyway.empty()) << anyway.front();
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(storedName(2, 43), "Changed After");
    EXPECT_EQ(storedName(2, 42), BankName);
}

INSTANTIATE_TEST_SUITE_P(Ways, EndOfTheSessionCalledOff,
                         ::testing::Values(UsersQuit::CloseButton, UsersQuit::CtrlQ),
                         [](const ::testing::TestParamInfo<UsersQuit> &way) {
                             return std::string(way.param == UsersQuit::CloseButton ? "CloseButton"
                                                                                    : "CtrlQ");
                         });
