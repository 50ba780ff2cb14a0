// A JACK server that ends while the editor opens its MIDI system, at start-up or in one of the
// tries that follow an earlier end: the editor never crashes (nothing opened on the ended server
// is closed or called through the JACK library, which frees every client of the process once it
// has seen its server end), it keeps trying, and it connects once a server stays. Over a real
// JACK test server, ended at each step of the opening and at random moments from another thread.

#include "midi/JackGraphQuiet.h"
#include "midi/RtMidiBackend.h"
#include "support/BusyCores.h"
#include "support/JackEndListener.h"
#include "support/JackServer.h"
#include "support/LateThreadStarts.h"
#include "support/MidiTestPeer.h"
#include "support/Rounds.h"


#include <gtest/gtest.h>

#include <jack/midiport.h>
#include <rtmidi/RtMidi.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <algorithm>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <malloc.h>
#include <pthread.h>
#include <regex.h>
#include <unistd.h>

namespace {

constexpr int EndPatience = 20000;

enum class When { AtStartUp, InATry, QuitRightAfter };

struct EndCase
{
    int step;
    When when;
};

std::string caseName(const ::testing::TestParamInfo<EndCase> &info)
{
    const char *when = info.param.when == When::AtStartUp ? "AtStartUp"
                       : info.param.when == When::InATry  ? "InATry"
                                                          : "QuitRightAfter";
    // Step 0: the server reached by the opening's first client ends before it answers.
    if (info.param.step == 0)
        return std::string(when) + "WhileTheFirstClientOpens";
    return std::string(when) + "AfterStep" + std::to_string(info.param.step);
}

class JackServerEnds : public ::testing::Test
{
protected:
    void TearDown() override
    {
        ending.reset();
        output.reset();
        backend.reset();
        peer.reset();
        listener.reset();
        server.stop();
    }

    // The server killed at that step of the next opening.
    void endAtStep(int step)
    {
        ending.reset(); // its hook goes with it
        ending = std::make_unique<JackEndAtStep>(server, step);
        ASSERT_TRUE(ending->armed());
    }

    // The editor's backend sees the server gone (the watch's report may follow the kill).
    void expectAway()
    {
        EXPECT_TRUE(backend->isWorking()) << "a server that answered the first look is JACK's";
        EXPECT_EQ(backend->systemName(), "JACK");
        EXPECT_TRUE(waitUntil([&] { return !backend->systemAnswers(); }, EndPatience));
        EXPECT_TRUE(backend->outputPortNames().empty());
        EXPECT_EQ(backend->openOutput("anything:in"), nullptr);
    }

    // A server that stays: the backend finds it by itself and carries a message to a peer.
    void expectConnectedOnceAServerStays()
    {
        ending.reset();
        if (!server.isRunning()) {
            ASSERT_TRUE(server.start()) << server.error();
        }
        peer = std::make_unique<MidiTestPeer>();
        ASSERT_TRUE(peer->open()) << peer->error();
        const auto listed = [&] {
            for (const std::string &name : backend->outputPortNames())
                if (name.find("Orvane6 Test Peer") == 0)
                    return name;
            return std::string();
        };
        ASSERT_TRUE(waitUntil([&] { return backend->systemAnswers() && !listed().empty(); },
                              EndPatience))
            << "the editor connects once a server stays";
        output = backend->openOutput(listed());
        ASSERT_NE(output, nullptr);
        const platform::ByteBuffer note{0x90, 60, 100};
        ASSERT_TRUE(repeatUntil([&] { output->send(note); },
                                [&] { return !peer->received().empty(); }));
        EXPECT_EQ(peer->received().front(), note);
    }

    JackServer server;
    std::unique_ptr<JackEndAtStep> ending;
    std::unique_ptr<JackEndListener> listener;
    std::unique_ptr<RtMidiBackend> backend;
    std::unique_ptr<MidiOutputPort> output;
    std::unique_ptr<MidiTestPeer> peer;
};

class AServerEndingWhileTheEditorOpensIt : public JackServerEnds,
                                           public ::testing::WithParamInterface<EndCase>
{
};

TEST_P(AServerEndingWhileTheEditorOpensIt, NeverCrashesTheEditorWhichConnectsOnceAServerStays)
{
    const EndCase end = GetParam();
    ASSERT_TRUE(server.start()) << server.error();
    if (end.when == When::InATry) {
        backend = std::make_unique<RtMidiBackend>();
        ASSERT_TRUE(backend->systemAnswers());
        server.end(true);
        ASSERT_TRUE(waitUntil([&] { return !backend->systemAnswers(); }, EndPatience));
        // Again and again: each try finds a server that ends at the same step.
        for (int again = 0; again < 3; ++again) {
            SCOPED_TRACE("try " + std::to_string(again + 1));
            ASSERT_TRUE(server.start()) << server.error();
            ASSERT_NO_FATAL_FAILURE(endAtStep(end.step));
            ASSERT_TRUE(waitUntil(
                [&] {
                    backend->systemAnswers();
                    return ending->ended();
                },
                EndPatience))
                << "a try reached step " << end.step;
            EXPECT_TRUE(ending->heard());
            ASSERT_NO_FATAL_FAILURE(expectAway());
        }
    } else {
        ASSERT_NO_FATAL_FAILURE(endAtStep(end.step));
        backend = std::make_unique<RtMidiBackend>();
        ASSERT_TRUE(ending->ended()) << "the opening reached step " << end.step;
        EXPECT_TRUE(ending->heard());
        ASSERT_NO_FATAL_FAILURE(expectAway());
    }
    if (end.when == When::QuitRightAfter) {
        // The quit: what was kept of the ended server is not closed through JACK.
        backend.reset();
        return;
    }
    ASSERT_NO_FATAL_FAILURE(expectConnectedOnceAServerStays());
}

std::vector<EndCase> everyStep()
{
    std::vector<EndCase> cases;
    for (const When when : {When::AtStartUp, When::InATry, When::QuitRightAfter})
        for (int step = 0; step <= RtMidiBackend::OpeningSteps; ++step)
            cases.push_back({step, when});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Steps, AServerEndingWhileTheEditorOpensIt,
                         ::testing::ValuesIn(everyStep()), caseName);

// A server that answers the editor's tries and dies again moments later, as one restarted by a
// supervisor that fails again: killed from another thread at a random moment around a random
// step of the try, while other threads keep every core busy, so that the library hears the end
// at whatever point of the opening it comes. Then a server stays, and the editor connects. The
// test runs alone on the machine, so the suite waits for each of its lives (a few seconds
// each): it kills eight, a long reliability run (tools/reliability) as many as
// ORVANE_TEST_LIVES asks for.
TEST_F(JackServerEnds, AServerDyingAgainAndAgainAtRandomMomentsOfTheTriesNeverCrashesTheEditor)
{
    ASSERT_TRUE(server.start()) << server.error();
    backend = std::make_unique<RtMidiBackend>();
    ASSERT_TRUE(backend->systemAnswers());
    // Clients that find no server open JACK's files: the turn on them is held until a server
    // stays (a peer opens only outside it).
    auto turn = std::make_unique<JackFilesTurn>();
    server.end(true);
    ASSERT_TRUE(waitUntil([&] { return !backend->systemAnswers(); }, EndPatience));

    auto load = std::make_unique<BusyCores>();
    std::mt19937 random(20261215);
    std::uniform_int_distribution<int> step(1, RtMidiBackend::OpeningSteps);
    std::uniform_int_distribution<int> delay(0, 3000);
    std::atomic<bool> killed{false};
    // Joined on every way out, before what it uses goes.
    std::jthread killer;
    const int lives = roundsAskedFor("ORVANE_TEST_LIVES", 8);
    for (int life = 0; life < lives; ++life) {
        SCOPED_TRACE("server life " + std::to_string(life + 1));
        if (!server.isRunning()) {
            ASSERT_TRUE(server.start()) << server.error();
        }
        const qint64 pid = server.processId();
        killed = false;
        const int at = step(random);
        const auto after = std::chrono::microseconds(delay(random));
        RtMidiBackend::setOpeningStepHook([&, pid, at, after](int reached) {
            if (reached != at || killer.joinable())
                return;
            killer = std::jthread([&killed, pid, after] {
                std::this_thread::sleep_for(after);
                ::kill(static_cast<pid_t>(pid), SIGKILL);
                killed = true;
            });
        });
        ASSERT_TRUE(waitUntil(
            [&] {
                backend->systemAnswers();
                backend->outputPortNames();
                return killed.load();
            },
            EndPatience))
            << "a try of the editor met the server";
        killer.join();
        RtMidiBackend::setOpeningStepHook({});
        server.end(true);
        // Whatever moment the kill met, the backend sees the server gone and does not crash.
        ASSERT_TRUE(waitUntil([&] { return !backend->systemAnswers(); }, EndPatience));
    }
    load.reset();
    ASSERT_TRUE(server.start()) << server.error();
    turn.reset();
    ASSERT_NO_FATAL_FAILURE(expectConnectedOnceAServerStays());
}

// A machine loaded far beyond its cores starts a thread a second or more after it was asked
// for. While no server runs, whether it stopped or was killed (its socket left behind), the
// editor keeps trying to connect, and a try on such a machine never brings the process down;
// once a server stays, the editor connects.
TEST_F(JackServerEnds, TriesWhileNoServerRunsNeverCrashTheEditorOnAMachineThatStartsThreadsLate)
{
    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "killed" : "stopped");
        if (!backend) {
            ASSERT_TRUE(server.start()) << server.error();
            backend = std::make_unique<RtMidiBackend>();
        }
        ASSERT_TRUE(backend->systemAnswers());
        server.end(killed);
        ASSERT_TRUE(waitUntil([&] { return !backend->systemAnswers(); }, EndPatience));
        {
            const LateThreadStarts late(std::chrono::milliseconds(1500));
            // The editor asks for the lists again and again, and tries every half second.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(4);
            while (std::chrono::steady_clock::now() < until) {
                EXPECT_FALSE(backend->systemAnswers());
                EXPECT_TRUE(backend->outputPortNames().empty());
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            EXPECT_EQ(LateThreadStarts::started(), 0) << "a try with no server started a thread";
        }
        ASSERT_NO_FATAL_FAILURE(expectConnectedOnceAServerStays());
        output.reset();
        peer.reset();
    }
}

// The editor lists the ports through its watch's client, as RtMidi's own clients list them:
// the same names in the same order, both ways, its own open port among them.
TEST_F(JackServerEnds, ThePortsAreListedAsRtMidiListsThem)
{
    ASSERT_TRUE(server.start()) << server.error();
    backend = std::make_unique<RtMidiBackend>();
    ASSERT_NO_FATAL_FAILURE(expectConnectedOnceAServerStays());
    const auto listed = [](RtMidi &lister) {
        std::vector<std::string> names;
        for (unsigned i = 0; i < lister.getPortCount(); ++i)
            names.push_back(lister.getPortName(i));
        return names;
    };
    RtMidiIn sources(RtMidi::UNIX_JACK, "Orvane6 Lister Check");
    RtMidiOut destinations(RtMidi::UNIX_JACK, "Orvane6 Lister Check");
    const std::vector<std::string> expectedSources = listed(sources);
    const std::vector<std::string> expectedDestinations = listed(destinations);
    EXPECT_GE(expectedSources.size(), 2u) << "the peer's output and the editor's";
    EXPECT_EQ(backend->inputPortNames(), expectedSources);
    EXPECT_EQ(backend->outputPortNames(), expectedDestinations);
}

// The bytes the process holds from the heap, in every arena.
std::size_t heapInUse()
{
    ::malloc_trim(0);
    const struct mallinfo2 heap = ::mallinfo2();
    return heap.uordblks + heap.hblkhd;
}

// What the editor keeps of each ended server is its clients, which it may no more close or
// delete (see JackGraphQuiet::keepForever): a server killed again and again under an editor
// with the synthesizer's input and output open. Each input client kept RtMidi's queue of 1000
// messages the editor never uses (30 kB), and two lister clients listed the ports, the output
// lister with a JACK ring of 16 kB (about 35 kB a kill in all, 80 kB with the queue). Now what
// stays is the watch's client, which lists the ports, and the two port clients: the output's
// ring of 16384 bytes, which RtMidi frees only in its destructor, and the clients' own small
// objects (under 2 kB).
TEST_F(JackServerEnds, AServerKilledAgainAndAgainKeepsLittleOfEachOfItsLives)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps freed memory aside on purpose";
#endif
    ASSERT_TRUE(server.start()) << server.error();
    backend = std::make_unique<RtMidiBackend>();
    std::unique_ptr<MidiInputPort> input;
    std::size_t before = 0;
    constexpr int Warm = 2;
    constexpr int Kills = 8;
    for (int life = 0; life <= Warm + Kills; ++life) {
        SCOPED_TRACE("server life " + std::to_string(life + 1));
        if (!server.isRunning()) {
            ASSERT_TRUE(server.start()) << server.error();
        }
        // Connected both ways to a peer, as to the synthesizer.
        ASSERT_NO_FATAL_FAILURE(expectConnectedOnceAServerStays());
        std::string peerOutput;
        ASSERT_TRUE(waitUntil(
            [&] {
                for (const std::string &name : backend->inputPortNames())
                    if (name.find("Orvane6 Test Peer") == 0)
                        peerOutput = name;
                return !peerOutput.empty();
            },
            EndPatience));
        input = backend->openInput(peerOutput, [](const platform::ByteBuffer &) {});
        ASSERT_NE(input, nullptr);
        // Looked at in the same moment of two lives, so that what the life that runs holds
        // (its clients, the peer's) is on both sides and what is left is what the kills kept.
        if (life == Warm)
            before = heapInUse();
        if (life == Warm + Kills)
            break;
        // The peer closes while its server runs, so that what is kept is the editor's alone.
        peer.reset();
        server.end(true);
        ASSERT_TRUE(waitUntil([&] { return !backend->systemAnswers(); }, EndPatience));
        // What the editor had open on the ended server goes as the editor lets it go.
        input.reset();
        output.reset();
    }
    const double perKill = (static_cast<double>(heapInUse()) - static_cast<double>(before)) / Kills;
    input.reset();
    RecordProperty("heap_bytes_kept_per_kill", static_cast<int>(perKill));
    std::printf("Heap kept per server killed: %.0f bytes\n", perKill);
    // Above the 18.4 kB that must stay by the 2 to 3 kB the threads' caches of freed blocks
    // vary by on a loaded machine (18.5 to 20.5 kB seen), well under the 35 kB a lister kept.
    EXPECT_LT(perKill, 24000.0) << "bytes kept with each server killed";
}

// A server that ended before the editor's first client reached it is no system at all, as one
// that never ran: the editor runs without MIDI and says so.
TEST_F(JackServerEnds, OneEndedBeforeTheFirstClientReachedItLeavesTheEditorWithoutMidi)
{
    ASSERT_TRUE(server.start()) << server.error();
    bool ended = false;
    RtMidiBackend::setOpeningStepHook([&](int step) {
        if (step == 0 && !ended) {
            ended = true;
            server.end(true);
        }
    });
    backend = std::make_unique<RtMidiBackend>();
    RtMidiBackend::setOpeningStepHook({});
    ASSERT_TRUE(ended);
    EXPECT_FALSE(backend->isWorking());
    EXPECT_EQ(backend->systemName(), "no MIDI");
}

// The library's own words that it frees every client are what the editor counts: a client
// opened before they were said counts as gone, also where its own report of the end never came.
TEST_F(JackServerEnds, TheLibraryFreeingEveryClientIsHeard)
{
    ASSERT_TRUE(server.start()) << server.error();
    RtMidiBackend::quietSystemLibraries();
    std::unique_ptr<JackGraphQuiet> watch = JackGraphQuiet::open(RtMidiBackend::clientName());
    ASSERT_NE(watch, nullptr);
    EXPECT_TRUE(watch->serverAnswers());
    listener = std::make_unique<JackEndListener>();
    ASSERT_TRUE(listener->open());
    const unsigned long freedBefore = JackGraphQuiet::clientsFreed();
    server.end(true);
    ASSERT_TRUE(listener->waitUntilHeard(EndPatience));
    EXPECT_FALSE(watch->serverAnswers());
    // The next client opened (on the server started again) frees the ended server's clients.
    ASSERT_TRUE(server.start()) << server.error();
    EXPECT_EQ(JackGraphQuiet::clientsFreed(), freedBefore + 1);
    EXPECT_TRUE(watch->serverGone());
    JackGraphQuiet::keepForever(std::move(watch));
}

// Each client's thread that finds its server ended prints so, reports the end and finishes;
// the next client opened in the process has the library free the clients of the ended server,
// ending their threads by cancelling them wherever they are. One cancelled while it finishes
// (freeing its memory) leaves the allocator's lock taken and the process frozen at its next
// allocation. An opening that meets the end opens no client meanwhile: here the server ends
// between its two lists while a client's report of the end is held up, as a busy machine holds
// a thread; the report comes to its end.
TEST_F(JackServerEnds, AnOpeningThatMeetsAnEndLetsTheReportsOfItFinish)
{
    ASSERT_TRUE(server.start()) << server.error();
    listener = std::make_unique<JackEndListener>(std::chrono::milliseconds(300));
    ASSERT_TRUE(listener->open());
    bool ended = false;
    RtMidiBackend::setOpeningStepHook([&](int step) {
        if (step != 3 || ended)
            return;
        ended = true;
        server.end(true);
        listener->waitUntilHeard(EndPatience);
    });
    backend = std::make_unique<RtMidiBackend>();
    RtMidiBackend::setOpeningStepHook({});
    ASSERT_TRUE(ended);
    ASSERT_TRUE(listener->heard());
    EXPECT_TRUE(waitUntil([&] { return listener->finished(); }, EndPatience))
        << "a client opened while the end was reported: the library ended the reporting thread";
    ASSERT_NO_FATAL_FAILURE(expectAway());
}

// The tries that follow an end wait while a thread that reported it still runs (two seconds
// at most, counted from the end), also where a server is there again.
TEST_F(JackServerEnds, TheTriesAfterAnEndWaitForTheThreadsThatReportedIt)
{
    using Clock = std::chrono::steady_clock;
    ASSERT_TRUE(server.start()) << server.error();
    backend = std::make_unique<RtMidiBackend>();
    ASSERT_TRUE(backend->systemAnswers());
    server.end(true);
    ASSERT_TRUE(waitUntil([&] { return !backend->systemAnswers(); }, EndPatience));
    const Clock::time_point found = Clock::now();
    // A thread held up in its report: the library's threads print that the server has gone.
    std::atomic<bool> release{false};
    std::thread reporting([&] {
        JackGraphQuiet::libraryMessage("JackSocketClientChannel read fail");
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    ASSERT_TRUE(server.start()) << server.error();
    bool triedMeanwhile = false;
    while (Clock::now() - found < std::chrono::milliseconds(1500) && !triedMeanwhile) {
        triedMeanwhile = backend->systemAnswers();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    release = true;
    reporting.join();
    EXPECT_FALSE(triedMeanwhile) << "a try opened a client while the end's report ran";
    EXPECT_TRUE(waitUntil([&] { return backend->systemAnswers(); }, EndPatience))
        << "the editor connects once the report has finished";
}

// The JACK library's threads translate an error text before they print it (its report that
// the server has gone), and a translation looks for its catalog with an allocation, under the
// allocator's lock, which a thread the library cancels there leaves taken. Once the editor's
// first client has opened, the C library's messages are its own words: nothing is looked for.
TEST(CancelledJackThreads, TranslateNoErrorTextOnceTheEditorsFirstClientOpens)
{
    // What JackGraphQuiet::open does first.
    JackGraphQuiet::loadCharacterConversions();
    EXPECT_STREQ(std::setlocale(LC_MESSAGES, nullptr), "C");
    EXPECT_STREQ(std::strerror(ENOENT), "No such file or directory");
}

// Set in the environment of the process of its own that the locale test below starts.
constexpr const char *LocaleChildVariable = "ORVANE6_TEST_LOCALE_CHILD";
// What that process says once the port type's expression is compiled.
constexpr const char *LocaleChildCompiled = "the port type's expression was compiled";

// A thread as the JACK library's client threads are, which the library ends by cancelling them
// wherever they are: this one is always about to report an error, translating its text.
void *translatingErrors(void *)
{
    // Its first allocation and first translation before it may be cancelled anywhere: one
    // cancelled inside the allocator leaves the allocator's lock taken, and every thread that
    // ends on that arena then waits for it (this test's own hang, not the editor's).
    std::free(std::malloc(1));
    volatile std::size_t length = std::strlen(std::strerror(EIO));
    ::pthread_setcanceltype(PTHREAD_CANCEL_ASYNCHRONOUS, nullptr);
    for (;;)
        length = length + std::strlen(std::strerror(EIO));
    return nullptr;
}

// The JACK library ends a client's threads by cancelling them at any point, also while the C
// library translates an error text for one (its report that the server has gone), which holds
// the locale's lock: the lock then stays taken for good. The editor's look for a server loads
// the character conversions first, so the regular expression of its next port list, which loads
// them where nothing did, never waits for that lock. In a process of its own, on a locale whose
// conversions nothing loaded yet.
TEST(CancelledJackThreads, NeverHangTheNextPortListOnTheLocalesLock)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(LocaleChildVariable, "1");
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=CancelledJackThreads.DISABLED_InAProcessOfItsOwn",
                 "--gtest_also_run_disabled_tests"});
    ASSERT_TRUE(child.waitForStarted(20000));
    const bool ended = child.waitForFinished(60000);
    if (!ended) {
        child.kill();
        child.waitForFinished(10000);
    }
    const QByteArray said = child.readAll();
    ASSERT_TRUE(ended) << "the port list's regular expression waited for the locale's lock: "
                       << said.constData();
    if (said.contains("no UTF-8 locale"))
        GTEST_SKIP() << said.constData();
    EXPECT_EQ(child.exitCode(), 0) << said.constData();
    EXPECT_TRUE(said.contains(LocaleChildCompiled)) << said.constData();
}

TEST(CancelledJackThreads, DISABLED_InAProcessOfItsOwn)
{
    if (!qEnvironmentVariableIsSet(LocaleChildVariable))
        GTEST_SKIP() << "started by NeverHangTheNextPortListOnTheLocalesLock only";
    // A locale set anew has no conversions loaded.
    if (!std::setlocale(LC_ALL, "C.UTF-8"))
        GTEST_SKIP() << "no UTF-8 locale";
    // No server of that name runs: the look opens no client.
    qputenv("JACK_DEFAULT_SERVER", QByteArray("orvane6-test-none-") +
                                       QByteArray::number(QCoreApplication::applicationPid()));
    EXPECT_EQ(JackGraphQuiet::open("Orvane6 Locale Look"), nullptr);
    for (int cancelled = 0; cancelled < 200; ++cancelled) {
        pthread_t thread{};
        ASSERT_EQ(::pthread_create(&thread, nullptr, &translatingErrors, nullptr), 0);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        ::pthread_cancel(thread);
        // Not waited for: its end frees what it had on its arena, which a thread cancelled
        // inside the allocator may still hold.
        ::pthread_detach(thread);
    }
    regex_t portType{};
    ASSERT_EQ(::regcomp(&portType, JACK_DEFAULT_MIDI_TYPE, REG_EXTENDED | REG_NOSUB), 0);
    ::regfree(&portType);
    // Said, then ended at once: threads cancelled anywhere may also have left the locks of a
    // sanitizer's run-time taken, which its checks at the process's normal end would wait for.
    std::printf("%s\n", LocaleChildCompiled);
    std::fflush(stdout);
    ::_exit(0);
}

} // namespace
