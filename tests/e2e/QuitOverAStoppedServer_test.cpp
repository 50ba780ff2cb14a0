// The editor as a process of its own over a JACK test server, the simulated synthesizer in the
// test's process. A quit that begins between the two dumps of an exchange holds the second: the
// editor names the slot on the terminal and, at its next start, writes it back into the
// synthesizer by itself, so the user's click on it shows the program the exchange kept. A quit
// over a server that stopped (SIGSTOP, as a hung audio driver leaves it) with nothing waiting
// ends within seconds of saving, whichever way the user or the system asks, and never calls a
// failed save saved: the terminal names what was not saved and the exit status is not 0. So does
// a quit over a server that stopped while the editor, just started, searched for the synthesizer
// or first opened MIDI (at each step, pausing there until the server has stopped), or while it
// opened a port the user chose in MIDI Setup; and one that gives the stopped server up has first
// handed it the patch maker's last choice and the sequencer's stop.

#include "EditorPanelRun.h"

#include "banks/SlotsToWriteAgain.h"
#include "banks/WinPrgSend_supportModule.h"
#include "generators/patchmaker/ui/GroupPrgClass.h"
#include "midi/RtMidiBackend.h"
#include "midi/SysexMessage.h"
#include "midi/ZZZZZ.h"
#include "platform/core/PopUpMenu.h"
#include "setup/ui/MIDI_IO.h"
#include "setup/ui/MidiListClass.h"
#include "support/JackMidiListener.h"
#include "support/JackServer.h"
#include "support/SimulatedSynthPorts.h"

#include <QProcess>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>
#include <random>
#include <regex>
#include <string>
#include <utility>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace quitOverAStoppedServer {

using Bytes = platform::ByteBuffer;

constexpr int Bank = 2;
constexpr int SlotA = 3;
constexpr int SlotB = 9;

enum class Way { Kill, CtrlQ, CloseBox };

const char *nameOf(Way way)
{
    switch (way) {
    case Way::Kill:
        return "Kill";
    case Way::CtrlQ:
        return "CtrlQ";
    case Way::CloseBox:
        break;
    }
    return "CloseBox";
}

// Set by SIGUSR1 in the child: the parent asks it to quit as the user does.
std::atomic<bool> quitAsked{false};

class EditorOfItsOwnOverJack : public EditorPanelRun
{
protected:
    static constexpr char ChildFolder[] = "ORVANE_QUIT_OVER_A_STOPPED_SERVER_FOLDER";

    void TearDown() override
    {
        resumeTheServer();
        if (child.state() != QProcess::NotRunning) {
            child.kill();
            child.waitForFinished(Patience);
        }
        WinPrgSend_supportModule::TimerSpoolPeriod = 0;
        AppStartup::_StopWatchingEndRequests();
        MIDI_Port_Module::KillMIDI();
        peer.reset();
        EditorPanelRun::TearDown();
    }

    // The stand-in holds two programs in Bank at SlotA and SlotB, and the user's banks as it
    // holds them.
    void prepare()
    {
        ASSERT_TRUE(server.start()) << server.error();
        peer = std::make_unique<SimulatedSynthPeer>();
        ASSERT_TRUE(peer->open()) << peer->error();
        for (const int slot : {SlotA, SlotB}) {
            Bytes data = SimulatedSynth::makeProgram(7, slot);
            data[115] = 5; // a category the lists need not mend
            slotOf(slot) = data;
        }
        a = slotOf(SlotA);
        b = slotOf(SlotB);
        ASSERT_NO_FATAL_FAILURE(saveWhatTheSynthesizerHolds(*peer, Bank));
    }

    Bytes &slotOf(int slot) { return peer->synth.banks[Bank][static_cast<std::size_t>(slot)]; }

    // Quits the way a user or the system does.
    static void quit(Way way)
    {
        EditX &window = *EditX::existing();
        switch (way) {
        case Way::Kill:
            ::kill(::getpid(), SIGTERM);
            break;
        case Way::CtrlQ:
            window.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
            QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
            break;
        case Way::CloseBox:
            // The window system's close request from the title bar's close button.
            window.close();
            break;
        }
    }

    // Reads what the child writes until the condition holds or it ends.
    bool readUntil(const std::function<bool()> &condition, int limit = 6 * Patience)
    {
        waitUntil(
            [&] {
                output += child.readAllStandardOutput();
                errors += child.readAllStandardError();
                return condition() || child.state() != QProcess::Running;
            },
            limit);
        output += child.readAllStandardOutput();
        errors += child.readAllStandardError();
        return condition();
    }

    void stopTheServer()
    {
        ASSERT_EQ(::kill(static_cast<pid_t>(server.processId()), SIGSTOP), 0);
        stopped = true;
    }

    // Resumed, a server whose clients vanished while it stood still waits for them in every
    // cycle and answers no client: it goes at once, and comes back for what follows.
    void resumeTheServer()
    {
        if (!std::exchange(stopped, false))
            return;
        const auto pid = static_cast<pid_t>(server.processId());
        ::kill(pid, SIGCONT);
        ::kill(pid, SIGKILL);
        server.end(true);
        peer.reset();
        look.reset();
        EXPECT_TRUE(server.start()) << server.error();
    }

    std::unique_ptr<SimulatedSynthPeer> peer;
    // A client of the test's own that looks at the server's graph, where a test needs one.
    std::unique_ptr<JackMidiListener> look;
    QProcess child;
    QByteArray output;
    QByteArray errors;
    bool stopped = false;
    Bytes a;
    Bytes b;
};

class ExchangeCutByAQuit : public EditorOfItsOwnOverJack, public ::testing::WithParamInterface<Way>
{
protected:
    // The child drags SlotA onto SlotB in the bank manager and quits as soon as the first dump
    // has left, within the exchange's pause.
    void runAsTheChild(const QString &folder)
    {
        ASSERT_NO_FATAL_FAILURE(startAsTheChild(folder));
        WinPrgSend_supportModule::TimerSpoolPeriod = 1000;
        P_BANK &window = bankManagerOn(Bank);
        bool leaving = false;
        midiHooks().traffic.set([&leaving](bool outgoing, const Bytes &bytes) {
            leaving = outgoing && bytes.size() == 1178 && bytes[3] == 0x02 && bytes[4] == Bank &&
                      bytes[5] == SlotB;
        });
        midiHooks().lampOut.set([&leaving] {
            if (std::exchange(leaving, false))
                QTimer::singleShot(0, [] { quit(GetParam()); });
        });
        // The click selects SlotA and asks the synthesizer for it, whose answer the editor takes
        // before the drag goes on, as a user's drag takes longer than the answer.
        const Bytes a = Declaration_Module::X_PROG(Bank, SlotA).Data;
        dragRowOnto(*window.PrgGrid(), SlotA, *window.PrgGrid(), SlotB, [&a] {
            EXPECT_TRUE(
                waitUntil([&a] { return Declaration_Module::EVL_EDIT->Data == a; }, Patience));
        });
        EXPECT_EQ(AppStartup::_Run(), 0);
    }
};

// The quit begins in the exchange's pause: the synthesizer holds program A twice, the banks
// saved hold the exchange whole, and the terminal names the slot the editor writes back at its
// next start. Started again, it does so before anything asks for the slot; the user's click on
// the slot shows program B, which the bank and the synthesizer both hold.
TEST_P(ExchangeCutByAQuit, TheSlotIsNamedAndWrittenBackAtTheNextStart)
{
    if (const QString folder = qEnvironmentVariable(ChildFolder); !folder.isEmpty()) {
        runAsTheChild(folder);
        return;
    }
    ASSERT_NO_FATAL_FAILURE(prepare());
    startThisTestAsAChild(child, ChildFolder, m_folder.path());
    ASSERT_TRUE(child.waitForStarted(Patience));
    const bool ended = readUntil([&] { return child.state() == QProcess::NotRunning; });
    ASSERT_TRUE(ended) << "the editor did not end\n"
                       << output.toStdString() << errors.toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << errors.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << errors.toStdString();
    ASSERT_EQ(slotOf(SlotB), a) << "the first dump arrived\n" << errors.toStdString();
    ASSERT_EQ(slotOf(SlotA), a) << "the second never left\n" << errors.toStdString();
    const std::string named =
        "slot " + Declaration_Module::FormatPrg(Bank, SlotA) + " may not hold what the banks show";
    EXPECT_NE(errors.toStdString().find(named), std::string::npos) << errors.toStdString();

    ASSERT_NO_FATAL_FAILURE(startAgainAndClick(*peer, Bank, SlotA));
    EXPECT_EQ(Declaration_Module::X_PROG(Bank, SlotA).Data, b);
    EXPECT_EQ(slotOf(SlotB), a);
    EXPECT_EQ(Declaration_Module::X_PROG(Bank, SlotB).Data, a);
}

INSTANTIATE_TEST_SUITE_P(Ways, ExchangeCutByAQuit, ::testing::Values(Way::Kill, Way::CtrlQ),
                         [](const ::testing::TestParamInfo<Way> &each) {
                             return std::string(nameOf(each.param));
                         });

struct StoppedServerQuit
{
    Way way;
    // The user banks' file is blocked by a folder in its place: it cannot be saved.
    bool banksBlocked;
    // Programs are written just before the quit: the stopped server's queue takes what fits,
    // the rest waits in the editor's.
    bool dumpsWait = false;
};

// The programs the child writes just before it quits, where dumps wait.
constexpr int FirstWritten = 20;
constexpr int Written = 20;

class QuitOverAStoppedServer : public EditorOfItsOwnOverJack,
                               public ::testing::WithParamInterface<StoppedServerQuit>
{
protected:
    // The child says it is ready, then quits the way asked once the parent asks (SIGUSR1).
    void runAsTheChild(const QString &folder)
    {
        std::signal(SIGUSR1, [](int) { quitAsked = true; });
        ASSERT_NO_FATAL_FAILURE(startAsTheChild(folder));
        // What the user is told goes to the terminal, where the test reads it.
        platform::userNotice().tell.set(
            [](const std::string &text) { std::cerr << "Told: " << text << std::endl; });
        QTimer asked;
        QObject::connect(&asked, &QTimer::timeout, [] {
            if (!quitAsked.exchange(false))
                return;
            if (GetParam().dumpsWait)
                for (int slot = FirstWritten; slot < FirstWritten + Written; ++slot) {
                    ULK_Program program;
                    program.SetData(SimulatedSynth::makeProgram(8, slot));
                    ZZZZZ::Send_Write_Program_Told(program, Bank, slot, true);
                }
            quit(GetParam().way);
        });
        asked.start(20);
        std::cout << "ready" << std::endl;
        AppStartup::_Run();
        // The quit ends the process without closing MIDI on the stopped server.
        ADD_FAILURE() << "the quit returned";
    }
};

// Nothing waits for the synthesizer; the server is stopped, then the user quits (or the system
// ends the editor). The files are saved and the editor ends within seconds, without closing MIDI
// on the stopped server. Where the banks could not be saved, the terminal names their file and
// the exit status is not 0; it never says the files were saved.
TEST_P(QuitOverAStoppedServer, TheEditorEndsWithinSecondsAndNamesWhatItCouldNotSave)
{
    if (const QString folder = qEnvironmentVariable(ChildFolder); !folder.isEmpty()) {
        runAsTheChild(folder);
        return;
    }
    const StoppedServerQuit quitting = GetParam();
    ASSERT_NO_FATAL_FAILURE(prepare());
    startThisTestAsAChild(child, ChildFolder, m_folder.path());
    ASSERT_TRUE(child.waitForStarted(Patience));
    ASSERT_TRUE(readUntil([&] { return output.contains("ready\n"); }))
        << output.toStdString() << errors.toStdString();
    if (quitting.banksBlocked) {
        const auto banks = PreSave_Module::userFilePath();
        std::filesystem::remove(banks);
        std::filesystem::create_directory(banks);
    }
    // Nothing waits: the editor's queue is empty, and the server then stands still.
    QTest::qWait(300);
    ASSERT_NO_FATAL_FAILURE(stopTheServer());
    const auto askedAt = std::chrono::steady_clock::now();
    const auto pid = static_cast<pid_t>(child.processId());
    // Killed from outside at once; otherwise the child writes what has to wait first, then
    // quits as asked.
    const bool killed = quitting.way == Way::Kill && !quitting.dumpsWait;
    ASSERT_EQ(::kill(pid, killed ? SIGTERM : SIGUSR1), 0);
    const bool ended = readUntil([&] { return child.state() == QProcess::NotRunning; }, 30000);
    const auto took = std::chrono::steady_clock::now() - askedAt;
    const std::string terminal = errors.toStdString();
    ASSERT_TRUE(ended) << "the editor did not end 30 s after the quit\n"
                       << output.toStdString() << terminal;
    // Where dumps wait, the sending first gives the server up after five seconds.
    EXPECT_LT(took, std::chrono::seconds(quitting.dumpsWait ? 20 : 10))
        << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms\n"
        << terminal;
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << terminal;
    if (quitting.banksBlocked) {
        EXPECT_NE(child.exitCode(), 0) << terminal;
        EXPECT_NE(terminal.find("qv6_user.dat"), std::string::npos) << terminal;
        EXPECT_EQ(terminal.find("the files were saved"), std::string::npos) << terminal;
    } else {
        EXPECT_EQ(child.exitCode(), 0) << terminal;
        EXPECT_NE(terminal.find("the files were saved"), std::string::npos) << terminal;
    }
    if (quitting.dumpsWait) {
        EXPECT_NE(terminal.find("may not hold what the banks show"), std::string::npos)
            << "the dumps the stopped server took are named\n"
            << output.toStdString() << terminal;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, QuitOverAStoppedServer,
    ::testing::Values(StoppedServerQuit{Way::Kill, false}, StoppedServerQuit{Way::CtrlQ, false},
                      StoppedServerQuit{Way::CloseBox, false}, StoppedServerQuit{Way::Kill, true},
                      StoppedServerQuit{Way::CtrlQ, true}, StoppedServerQuit{Way::CloseBox, true},
                      StoppedServerQuit{Way::Kill, true, true},
                      StoppedServerQuit{Way::CtrlQ, true, true}),
    [](const ::testing::TestParamInfo<StoppedServerQuit> &each) {
        return std::string(nameOf(each.param.way)) +
               (each.param.banksBlocked ? "BanksBlocked" : "Saved") +
               (each.param.dumpsWait ? "DumpsWaiting" : "");
    });

// The child makes a patch maker choice whose send still waits, and quits at once (the
// synthesizer's sequencer may be playing): what it hands the MIDI system from then on goes to
// its output, a line each ("out" and the first bytes in hex).
class LastWordsOverAStoppedServer : public EditorOfItsOwnOverJack,
                                    public ::testing::WithParamInterface<Way>
{
protected:
    void runAsTheChild(const QString &folder)
    {
        std::signal(SIGUSR1, [](int) { quitAsked = true; });
        ASSERT_NO_FATAL_FAILURE(startAsTheChild(folder));
        ASSERT_TRUE(
            MenuDispatch::choose(EditX::existing(), "SoundGeneratorsPatchMaker", -1, false));
        PatchMaker &maker = *PatchMaker::existing();
        // The filter envelope of program 123.
        platform::popUpMenuHook().set(
            [](const platform::MenuItem &root) { return &root.children[1].children[23]; });
        QTimer asked;
        QObject::connect(&asked, &QTimer::timeout, [&maker] {
            if (!quitAsked.exchange(false))
                return;
            midiHooks().traffic.set([](bool outgoing, const Bytes &bytes) {
                if (!outgoing)
                    return;
                std::string line = "out";
                char hex[4];
                for (std::size_t i = 0; i < std::min<std::size_t>(bytes.size(), 4); ++i) {
                    std::snprintf(hex, sizeof hex, " %02x", bytes[i]);
                    line += hex;
                }
                std::cout << line << std::endl;
            });
            maker.GroupPrgA(12)->PopUp_gMenu();
            quit(GetParam());
        });
        asked.start(20);
        std::cout << "ready" << std::endl;
        AppStartup::_Run();
        ADD_FAILURE() << "the quit returned";
    }
};

// The server stops, then the user makes a patch maker choice and quits at once: the quit gives
// the stopped server up and ends the editor without closing MIDI, but only once the choice and
// the sequencer's stop (NRPN 105 at 0) have been handed to it, which a busy host that only
// seemed to stand still would still deliver.
TEST_P(LastWordsOverAStoppedServer, ThePatchMakersChoiceAndTheSequencerStopAreSentBeforeTheEnd)
{
    if (const QString folder = qEnvironmentVariable(ChildFolder); !folder.isEmpty()) {
        runAsTheChild(folder);
        return;
    }
    ASSERT_NO_FATAL_FAILURE(prepare());
    startThisTestAsAChild(child, ChildFolder, m_folder.path());
    ASSERT_TRUE(child.waitForStarted(Patience));
    ASSERT_TRUE(readUntil([&] { return output.contains("ready\n"); }))
        << output.toStdString() << errors.toStdString();
    QTest::qWait(300);
    ASSERT_NO_FATAL_FAILURE(stopTheServer());
    ASSERT_EQ(::kill(static_cast<pid_t>(child.processId()), SIGUSR1), 0);
    const bool ended = readUntil([&] { return child.state() == QProcess::NotRunning; }, 30000);
    const std::string sent = output.toStdString();
    const std::string terminal = errors.toStdString();
    ASSERT_TRUE(ended) << "the editor did not end\n" << sent << terminal;
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << terminal;
    EXPECT_EQ(child.exitCode(), 0) << terminal;
    EXPECT_NE(terminal.find("the MIDI system has stopped"), std::string::npos)
        << "the quit gave the server up\n"
        << terminal;
    EXPECT_NE(sent.find("out f0 01 39 03"), std::string::npos)
        << "the patch maker's choice went to the edit buffer\n"
        << sent;
    // The sequencer's stop: NRPN 105 (0, 105) at 0 (0, 0), on the editor's channel.
    const std::regex stop(R"(out b[0-9a-f] 63 00\nout b[0-9a-f] 62 69\nout b[0-9a-f] 06 00\n)"
                          R"(out b[0-9a-f] 26 00\n)");
    EXPECT_TRUE(std::regex_search(sent, stop)) << "the sequencer's stop was sent\n" << sent;
}

INSTANTIATE_TEST_SUITE_P(Ways, LastWordsOverAStoppedServer,
                         ::testing::Values(Way::Kill, Way::CtrlQ),
                         [](const ::testing::TestParamInfo<Way> &each) {
                             return std::string(nameOf(each.param));
                         });

struct SearchStop
{
    // When the server stops: counted from the moment the editor's start returned (its MIDI
    // open, its search for the synthesizer due a second later), or from the search's first
    // Poll reaching the stand-in (the search has opened its ports, the answer is on its way).
    // Stopped well before the search, the quit begins before it comes due; stopped just before
    // it, the search's first call waits on the stopped server before the request to end can
    // be read.
    enum class From { Start, FirstPoll } from;
    int afterMs;
    // The ports the user chose in an earlier run are the synthesizer's: the start opens them,
    // and the search opens them again. Otherwise only the search finds them.
    bool portsKept;
};

// The stand-in carries the synthesizer's name, which the search looks for.
class QuitDuringTheStartUpSearch : public EditorOfItsOwnOverJack,
                                   public ::testing::WithParamInterface<SearchStop>
{
protected:
    void prepareTheSearch()
    {
        ASSERT_TRUE(server.start()) << server.error();
        peer = std::make_unique<SimulatedSynthPeer>(MIDI_Port_Module::SynthesizerName);
        ASSERT_TRUE(peer->open()) << peer->error();
        ASSERT_NO_FATAL_FAILURE(saveWhatTheSynthesizerHolds(*peer, Bank));
        if (GetParam().portsKept)
            return;
        MidiSettingsFile::ReadWriteMIDI("R");
        MIDI_Module::MIDI_OUT_STRING.clear();
        MIDI_Module::MIDI_IN_STRING.clear();
        MidiSettingsFile::ReadWriteMIDI("W");
        resetModules();
    }

    // The editor started as main() starts it, without waiting for the synthesizer: it says so,
    // and ends with the status its quit gives, as main() does.
    void runAsTheChild(const QString &folder)
    {
        platform::setPreferencesFolder(folder.toStdString());
        MIDI_Port_Module::setBackend(nullptr);
        MIDI_Port_Module::setSysexPause(OutputPacer::DefaultPauseMilliseconds);
        AppStartup::_WatchEndRequests();
        start();
        EditX::setQuitAction([] { QCoreApplication::exit(Additions_Module::exitStatus()); });
        std::cout << "started" << std::endl;
        const int status = AppStartup::_Run();
        std::cout.flush();
        std::cerr.flush();
        std::_Exit(status);
    }
};

// The server stops at a moment of the start-up search and the system ends the editor 0.1 s
// later (SIGTERM): the banks are saved, and the editor ends within seconds with status 0,
// whatever the search was about to open or close on the stopped server.
TEST_P(QuitDuringTheStartUpSearch, TheEditorEndsWithinSecondsWithItsFilesSaved)
{
    if (const QString folder = qEnvironmentVariable(ChildFolder); !folder.isEmpty()) {
        runAsTheChild(folder);
        return;
    }
    ASSERT_NO_FATAL_FAILURE(prepareTheSearch());
    const auto banks = PreSave_Module::userFilePath();
    const auto inodeOf = [](const std::filesystem::path &path) {
        struct stat status
        {
        };
        return ::stat(path.c_str(), &status) == 0 ? status.st_ino : ino_t{};
    };
    const ino_t before = inodeOf(banks);
    ASSERT_NE(before, ino_t{});
    startThisTestAsAChild(child, ChildFolder, m_folder.path());
    ASSERT_TRUE(child.waitForStarted(Patience));
    ASSERT_TRUE(readUntil([&] { return output.contains("started\n"); }))
        << output.toStdString() << errors.toStdString();
    if (GetParam().from == SearchStop::From::FirstPoll) {
        const auto polled = [&] {
            const auto received = peer->received();
            return std::find(received.begin(), received.end(), GlobalRequest) != received.end();
        };
        ASSERT_TRUE(readUntil(polled)) << output.toStdString() << errors.toStdString();
    }
    const auto startedAt = std::chrono::steady_clock::now();
    // The moments are waited for on the clock: the search runs on the editor's own.
    QTest::qWait(GetParam().afterMs);
    ASSERT_NO_FATAL_FAILURE(stopTheServer());
    QTest::qWait(100);
    const auto askedAt = std::chrono::steady_clock::now();
    ASSERT_EQ(::kill(static_cast<pid_t>(child.processId()), SIGTERM), 0);
    const bool ended = readUntil([&] { return child.state() == QProcess::NotRunning; }, 30000);
    const auto took = std::chrono::steady_clock::now() - askedAt;
    const std::string terminal = errors.toStdString();
    const auto ms = [](auto duration) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(duration).count();
    };
    ASSERT_TRUE(ended) << "the editor did not end 30 s after the quit (the server stopped "
                       << ms(askedAt - startedAt) - 100 << " ms after the moment)\n"
                       << output.toStdString() << terminal;
    EXPECT_LT(took, std::chrono::seconds(10)) << ms(took) << " ms\n" << terminal;
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << terminal;
    EXPECT_EQ(child.exitCode(), 0) << terminal;
    // Written whole in place of the one there (a new file).
    EXPECT_NE(inodeOf(banks), before) << "the banks were saved\n" << terminal;
    EXPECT_EQ(terminal.find("not be saved"), std::string::npos) << terminal;
}

constexpr auto Start = SearchStop::From::Start;
constexpr auto FirstPoll = SearchStop::From::FirstPoll;

INSTANTIATE_TEST_SUITE_P(
    Moments, QuitDuringTheStartUpSearch,
    ::testing::Values(SearchStop{Start, 0, true}, SearchStop{Start, 300, true},
                      SearchStop{Start, 850, true}, SearchStop{Start, 950, true},
                      SearchStop{FirstPoll, 0, true}, SearchStop{FirstPoll, 300, true},
                      SearchStop{FirstPoll, 1500, true}, SearchStop{Start, 0, false},
                      SearchStop{Start, 300, false}, SearchStop{Start, 900, false},
                      SearchStop{FirstPoll, 0, false}, SearchStop{FirstPoll, 1000, false}),
    [](const ::testing::TestParamInfo<SearchStop> &each) {
        return (each.param.portsKept ? "PortsKept" : "FirstRun") + std::string("StoppedAfter") +
               std::to_string(each.param.afterMs) + "ms" +
               (each.param.from == Start ? "FromTheStart" : "FromTheFirstPoll");
    });

// A moment of the editor's first opening of MIDI at start-up, as a returning user's start opens
// it: the system (the connection watch's client, then its look at the server), then the output
// chosen before, then the input, each on a client of its own.
struct FirstOpeningStop
{
    // Where the started editor pauses until the server has stopped: "system <step>" (a step of
    // the system's opening, see RtMidiBackend::setOpeningStepHook), "<output|input> client"
    // (right before the port's client opens) or "<output|input> port" (right before the port
    // registers and connects).
    const char *pausedAt;
    // The server stops only once the port, let go from its pause, shows in the server's graph:
    // as it registers, or as it connects (the output's: the input's opening follows).
    bool onceThePortShows = false;
    // A second request to end (SIGINT) comes this long after the first, as from a user who
    // presses Ctrl+C again (0: none): 0.5 s, while the start still waits on the server; 2 s,
    // while the quit gives the stopped server its time.
    int secondSignalAfterMs = 0;
    // The user banks' file is blocked by a folder in its place once start-up has read it.
    bool banksBlocked = false;
};

void PrintTo(const FirstOpeningStop &stop, std::ostream *out)
{
    *out << "paused at " << stop.pausedAt << (stop.onceThePortShows ? ", once the port shows" : "")
         << (stop.secondSignalAfterMs > 0
                 ? ", signalled again after " + std::to_string(stop.secondSignalAfterMs) + " ms"
                 : std::string())
         << (stop.banksBlocked ? ", the banks blocked" : "");
}

// The started editor, as a returning user's whose chosen ports are the stand-in's: its start
// opens the MIDI system and both ports.
class EditorOpeningMidi : public EditorOfItsOwnOverJack
{
protected:
    // From now on the child's openings of MIDI say on its output when the system's opening
    // begins ("opening MIDI"), and pause once where named (see FirstOpeningStop; nowhere where
    // empty): the child says so there and waits until the test says "go" on its input.
    static void pauseOnceAt(const std::string &pausedAt)
    {
        const auto paused = std::make_shared<bool>(false);
        const auto pause = [pausedAt, paused](const std::string &reached) {
            if (*paused || reached != pausedAt)
                return;
            *paused = true;
            std::cout << "paused at " << reached << std::endl;
            std::string go;
            std::getline(std::cin, go);
        };
        RtMidiBackend::setOpeningStepHook([pause](int step) {
            if (step == 0)
                std::cout << "opening MIDI" << std::endl;
            pause("system " + std::to_string(step));
        });
        RtMidiBackend::setPortStepHook([pause](RtMidiBackend::PortStep step, bool input) {
            pause(std::string(input ? "input" : "output") +
                  (step == RtMidiBackend::PortStep::ClientOpens ? " client" : " port"));
        });
    }

    // The editor started as main() starts it, its opening of MIDI pausing where named.
    void runAsTheChild(const QString &folder, const std::string &pausedAt)
    {
        platform::setPreferencesFolder(folder.toStdString());
        MIDI_Port_Module::setBackend(nullptr);
        MIDI_Port_Module::setSysexPause(OutputPacer::DefaultPauseMilliseconds);
        pauseOnceAt(pausedAt);
        AppStartup::_WatchEndRequests();
        start();
        EditX::setQuitAction([] { QCoreApplication::exit(Additions_Module::exitStatus()); });
        const int status = AppStartup::_Run();
        std::cout.flush();
        std::cerr.flush();
        std::_Exit(status);
    }

    // The files a quit must leave as they were, before the child starts.
    void rememberTheFiles()
    {
        banksBefore = fileBytes(PreSave_Module::userFilePath());
        ASSERT_FALSE(banksBefore.empty());
        MidiSettingsFile::ReadWriteMIDI("R");
        portsBefore = {MIDI_Module::MIDI_OUT_STRING, MIDI_Module::MIDI_IN_STRING};
        ASSERT_FALSE(portsBefore.first.empty());
        ASSERT_FALSE(portsBefore.second.empty());
    }

    static std::string fileBytes(const std::filesystem::path &path)
    {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    // Asks the child to end (SIGTERM), and again that long after where asked (SIGINT), and
    // waits for its end. How long it took from the first request.
    std::chrono::milliseconds endTheChild(int secondSignalAfterMs = 0)
    {
        const auto askedAt = std::chrono::steady_clock::now();
        const auto pid = static_cast<pid_t>(child.processId());
        EXPECT_EQ(::kill(pid, SIGTERM), 0);
        if (secondSignalAfterMs > 0) {
            EXPECT_FALSE(readUntil([&] { return child.state() == QProcess::NotRunning; },
                                   secondSignalAfterMs))
                << "the editor ended before the second request";
            EXPECT_EQ(::kill(pid, SIGINT), 0);
        }
        readUntil([&] { return child.state() == QProcess::NotRunning; }, 30000);
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - askedAt);
    }

    // The child ended within seconds, with the status its saving earned, its files whole.
    void expectAnEndWithinSecondsItsFilesIntact(std::chrono::milliseconds took, bool banksBlocked,
                                                const std::string &moment)
    {
        const std::string terminal = errors.toStdString();
        ASSERT_EQ(child.state(), QProcess::NotRunning)
            << "the editor did not end 30 s after the request (" << moment << ")\n"
            << output.toStdString() << terminal;
        EXPECT_LT(took, std::chrono::seconds(10)) << took.count() << " ms (" << moment << ")\n"
                                                  << terminal;
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << terminal;
        if (banksBlocked) {
            EXPECT_EQ(child.exitCode(), 1) << terminal;
            EXPECT_NE(terminal.find("qv6_user.dat"), std::string::npos) << terminal;
            EXPECT_EQ(terminal.find("the files were saved"), std::string::npos) << terminal;
        } else {
            EXPECT_EQ(child.exitCode(), 0) << moment << "\n" << terminal;
            EXPECT_EQ(terminal.find("not be saved"), std::string::npos) << terminal;
            EXPECT_EQ(fileBytes(PreSave_Module::userFilePath()), banksBefore)
                << "the banks hold what they held (" << moment << ")";
        }
        // The ports the user chose stay chosen for the next start.
        MidiSettingsFile::ReadWriteMIDI("R");
        EXPECT_EQ(MIDI_Module::MIDI_OUT_STRING, portsBefore.first) << moment;
        EXPECT_EQ(MIDI_Module::MIDI_IN_STRING, portsBefore.second) << moment;
    }

    std::string banksBefore;
    std::pair<std::string, std::string> portsBefore;
};

class QuitDuringTheFirstOpening : public EditorOpeningMidi,
                                  public ::testing::WithParamInterface<FirstOpeningStop>
{
};

// The server stops at a moment of the editor's first opening of MIDI, held there until it has
// (SIGSTOP), and the system ends the editor 0.1 s later (SIGTERM), which the editor's start,
// waiting on the server, cannot reach: the editor ends within seconds all the same, its files as
// they were (or, where the banks could not be saved, naming them, with status 1), the ports the
// user chose still chosen.
TEST_P(QuitDuringTheFirstOpening, TheEditorEndsWithinSecondsItsFilesIntact)
{
    const FirstOpeningStop stop = GetParam();
    if (const QString folder = qEnvironmentVariable(ChildFolder); !folder.isEmpty()) {
        runAsTheChild(folder, stop.pausedAt);
        return;
    }
    ASSERT_NO_FATAL_FAILURE(prepare());
    ASSERT_NO_FATAL_FAILURE(rememberTheFiles());
    if (stop.onceThePortShows) {
        look = std::make_unique<JackMidiListener>("Orvane6 Quit Look", std::vector<std::uint8_t>{});
        ASSERT_TRUE(look->isOpen());
    }
    startThisTestAsAChild(child, ChildFolder, m_folder.path());
    ASSERT_TRUE(child.waitForStarted(Patience));
    const std::string paused = std::string("paused at ") + stop.pausedAt + "\n";
    ASSERT_TRUE(readUntil([&] { return output.toStdString().find(paused) != std::string::npos; }))
        << output.toStdString() << errors.toStdString();
    if (stop.banksBlocked) {
        const auto banks = PreSave_Module::userFilePath();
        std::filesystem::remove(banks);
        std::filesystem::create_directory(banks);
    }
    if (!stop.onceThePortShows) {
        ASSERT_NO_FATAL_FAILURE(stopTheServer());
    }
    child.write("go\n");
    ASSERT_TRUE(child.waitForBytesWritten(Patience));
    if (stop.onceThePortShows) {
        const std::string ours = std::string(stop.pausedAt).starts_with("input") ? "in" : "out";
        const std::string port = std::string("^") + RtMidiBackend::ClientName + ".*:" + ours + "$";
        const auto since = std::chrono::steady_clock::now();
        while (!look->listsLike(port) &&
               std::chrono::steady_clock::now() - since < std::chrono::milliseconds(Patience)) {
        }
        ASSERT_NO_FATAL_FAILURE(stopTheServer());
        ASSERT_TRUE(look->listsLike(port)) << "the editor's port showed";
    }
    QTest::qWait(100);
    const auto took = endTheChild(stop.secondSignalAfterMs);
    expectAnEndWithinSecondsItsFilesIntact(took, stop.banksBlocked, stop.pausedAt);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, QuitDuringTheFirstOpening,
    ::testing::Values(
        // Before the editor's first client opens; open, not yet active; active, its look at
        // the server.
        FirstOpeningStop{"system 0"}, FirstOpeningStop{"system 1"}, FirstOpeningStop{"system 2"},
        // Before a port's client opens; before the port registers; as it registers or connects
        // (or, where the server stops a moment later, as the input's opening that follows
        // begins).
        FirstOpeningStop{"output client"}, FirstOpeningStop{"output port"},
        FirstOpeningStop{.pausedAt = "output port", .onceThePortShows = true},
        FirstOpeningStop{"input client"}, FirstOpeningStop{"input port"},
        FirstOpeningStop{.pausedAt = "system 0", .secondSignalAfterMs = 500},
        FirstOpeningStop{.pausedAt = "input port", .secondSignalAfterMs = 500},
        FirstOpeningStop{.pausedAt = "input port", .secondSignalAfterMs = 2000},
        FirstOpeningStop{.pausedAt = "output client", .banksBlocked = true},
        FirstOpeningStop{
            .pausedAt = "input port", .secondSignalAfterMs = 2000, .banksBlocked = true}),
    [](const ::testing::TestParamInfo<FirstOpeningStop> &each) {
        std::string name;
        bool upper = true;
        for (const char c : std::string(each.param.pausedAt)) {
            if (c == ' ') {
                upper = true;
                continue;
            }
            name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
            upper = false;
        }
        return "StoppedAt" + name + (each.param.onceThePortShows ? "OnceItShows" : "") +
               (each.param.secondSignalAfterMs > 0
                    ? "SignalledAgainAfter" + std::to_string(each.param.secondSignalAfterMs) + "ms"
                    : std::string()) +
               (each.param.banksBlocked ? "BanksBlocked" : "");
    });

// Again and again within moments, as the editor is started and ended by a script: on a server
// that runs, the server stops up to 80 ms after the editor began its opening of MIDI, wherever
// the opening stands then; the next start comes on the server still stopped. The system ends
// each 0.1 s after the stop, or after that start. Each time it ends within seconds, its files
// intact.
class QuitDuringTheFirstOpeningAgainAndAgain : public EditorOpeningMidi
{
};

TEST_F(QuitDuringTheFirstOpeningAgainAndAgain, EachEndComesWithinSecondsItsFilesIntact)
{
    if (const QString folder = qEnvironmentVariable(ChildFolder); !folder.isEmpty()) {
        runAsTheChild(folder, {});
        return;
    }
    ASSERT_NO_FATAL_FAILURE(prepare());
    ASSERT_NO_FATAL_FAILURE(rememberTheFiles());
    std::mt19937 random(20261217);
    std::uniform_int_distribution<int> stopAfter(0, 80);
    constexpr int Rounds = 8;
    for (int round = 1; round <= Rounds; ++round) {
        const bool stillStopped = round % 2 == 0;
        const int afterMs = stopAfter(random);
        const std::string moment =
            "round " + std::to_string(round) +
            (stillStopped ? ", started on the server still stopped"
                          : ", stopped " + std::to_string(afterMs) + " ms into the opening");
        SCOPED_TRACE(moment);
        if (round > 1 && !stillStopped) {
            resumeTheServer();
            peer = std::make_unique<SimulatedSynthPeer>();
            ASSERT_TRUE(peer->open()) << peer->error();
        }
        output.clear();
        errors.clear();
        startThisTestAsAChild(child, ChildFolder, m_folder.path());
        ASSERT_TRUE(child.waitForStarted(Patience));
        ASSERT_TRUE(readUntil([&] { return output.contains("opening MIDI\n"); }))
            << output.toStdString() << errors.toStdString();
        if (!stillStopped) {
            QTest::qWait(afterMs);
            ASSERT_NO_FATAL_FAILURE(stopTheServer());
        }
        QTest::qWait(100);
        const auto took = endTheChild();
        ASSERT_NO_FATAL_FAILURE(expectAnEndWithinSecondsItsFilesIntact(took, false, moment));
    }
}

// The editor runs ON-LINE with the stand-in, MIDI Setup shown; the user chooses the
// synthesizer's output (or input) again in its list, which opens the port afresh, and the server
// stops just before the port opens on its client (SIGSTOP): the system's request to end the
// editor 0.1 s later (SIGTERM) ends it within seconds, its files intact.
class QuitDuringALaterOpening : public EditorOpeningMidi, public ::testing::WithParamInterface<bool>
{
protected:
    // The child says it is ready; once the parent asks (SIGUSR1) the user clicks the port's row,
    // and the opening pauses as in the first opening's test.
    void runAsTheChild(const QString &folder, bool output)
    {
        std::signal(SIGUSR1, [](int) { quitAsked = true; });
        ASSERT_NO_FATAL_FAILURE(startAsTheChild(folder));
        MIDI_Module::Show_MIDI_Setup();
        MIDI_IO &window = MIDI_IO::instance();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, Patience));
        MidiListClass &list = output ? *window.CB_OUT() : *window.cb_IN();
        const int row = list.selectedRow();
        ASSERT_GE(row, 0);
        QTimer asked;
        QObject::connect(&asked, &QTimer::timeout, [&] {
            if (!quitAsked.exchange(false))
                return;
            pauseOnceAt(output ? "output port" : "input port");
            Pointer::clickOn(*list.viewport(),
                             list.visualRect(list.model()->index(row, 0)).center());
        });
        asked.start(20);
        std::cout << "ready" << std::endl;
        const int status = AppStartup::_Run();
        std::cout.flush();
        std::cerr.flush();
        std::_Exit(status);
    }
};

TEST_P(QuitDuringALaterOpening, OfThePortChosenInMidiSetupTheEditorEndsWithinSeconds)
{
    const bool chosenOutput = GetParam();
    if (const QString folder = qEnvironmentVariable(ChildFolder); !folder.isEmpty()) {
        runAsTheChild(folder, chosenOutput);
        return;
    }
    ASSERT_NO_FATAL_FAILURE(prepare());
    ASSERT_NO_FATAL_FAILURE(rememberTheFiles());
    startThisTestAsAChild(child, ChildFolder, m_folder.path());
    ASSERT_TRUE(child.waitForStarted(Patience));
    ASSERT_TRUE(readUntil([&] { return output.contains("ready\n"); }))
        << output.toStdString() << errors.toStdString();
    ASSERT_EQ(::kill(static_cast<pid_t>(child.processId()), SIGUSR1), 0);
    const QByteArray paused = chosenOutput ? "paused at output port\n" : "paused at input port\n";
    ASSERT_TRUE(readUntil([&] { return output.contains(paused); }))
        << output.toStdString() << errors.toStdString();
    ASSERT_NO_FATAL_FAILURE(stopTheServer());
    child.write("go\n");
    ASSERT_TRUE(child.waitForBytesWritten(Patience));
    QTest::qWait(100);
    const auto took = endTheChild();
    expectAnEndWithinSecondsItsFilesIntact(took, false, chosenOutput ? "the output" : "the input");
}

INSTANTIATE_TEST_SUITE_P(Ports, QuitDuringALaterOpening, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool> &each) {
                             return std::string(each.param ? "Output" : "Input");
                         });

} // namespace quitOverAStoppedServer
