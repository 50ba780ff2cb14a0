// What a JACK server may drop of what the editor hands it, weighed against what a stand-in
// received: numbered dumps paced through the editor's real port layer to a second client, beside
// busy cores, on servers of either kind of cycle and on one whose cycle is longer than a
// stand-still, with and without stand-stills (SIGSTOP, then SIGCONT). Every dump that did not
// arrive lies in a span the output told as possibly dropped; a span is told only where the server
// stood still (the test stopped it, or its cycles fell behind the clock by a stand-still's
// length) or reported a client that had not finished a cycle, which can cost what a port held
// where the client reading it missed the cycle. A server whose cycles are long is not standing
// still between them.
//
// Each round prints what JACK reported and what arrived. The suite runs a round of a few of the
// setups; ORVANE_STAND_STILL_ROUNDS runs every setup that many rounds (tools/stall_rounds).

#include "midi/MIDI_Module.h"
#include "midi/MIDI_Port_Module.h"
#include "midi/MidiHooks.h"
#include "midi/StandStillWatch.h"
#include "midi/TransferLink.h"
#include "platform/core/Folders.h"
#include "support/BoundedJackCall.h"
#include "support/BusyCores.h"
#include "support/JackServer.h"
#include "support/MidiTestPeer.h"
#include "support/Rounds.h"
#include "support/SynthLink.h"

#include <QScopeGuard>
#include <QTemporaryDir>

#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/statistics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Bytes = platform::ByteBuffer;
using Clock = std::chrono::steady_clock;
using Span = StandStillWatch::Span;

// A busy machine can hold a test server's cycles up for many seconds.
constexpr int Patience = 60000;

// A program dump's size, numbered in its two bytes after the header.
Bytes numberedDump(int number)
{
    Bytes dump(1178, 0x00);
    dump[0] = 0xF0;
    dump[1] = 0x01;
    dump[2] = 0x39;
    dump[3] = 0x02;
    dump[4] = static_cast<std::uint8_t>(number / 100 % 100);
    dump[5] = static_cast<std::uint8_t>(number % 100);
    dump.back() = 0xF7;
    return dump;
}

int numberOf(const Bytes &message)
{
    if (message.size() != 1178 || message[0] != 0xF0 || message[3] != 0x02)
        return -1;
    return message[4] * 100 + message[5];
}

long long millisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count();
}

// A client of the test's own beside the editor's: it hears JACK's reports of cycles gone wrong
// with the lateness the server gave (a report of a client not finished brings no new one), and
// notes when each of the server's cycles began by the clock, looking every millisecond on a
// thread of its own, as the editor does not.
class ServerWatch
{
public:
    ServerWatch()
    {
        JackServer::waitForEndReports();
        const BoundedJackCall bounded("the opening of a server watch's JACK client");
        m_client = jack_client_open("Orvane6 Server Watch", JackNoStartServer, nullptr);
        if (m_client && (jack_set_xrun_callback(m_client, &ServerWatch::heard, this) != 0 ||
                         jack_activate(m_client) != 0)) {
            jack_client_close(m_client);
            m_client = nullptr;
        }
        if (m_client)
            m_looking = std::thread([this] { look(); });
    }
    ~ServerWatch()
    {
        m_stop = true;
        if (m_looking.joinable())
            m_looking.join();
        const BoundedJackCall bounded("the closing of a server watch's JACK client");
        if (m_client)
            jack_client_close(m_client);
    }
    ServerWatch(const ServerWatch &) = delete;
    ServerWatch &operator=(const ServerWatch &) = delete;

    bool isOpen() const { return m_client != nullptr; }
    // The frame at which the server's current cycle began.
    jack_nframes_t cycleStart() const { return jack_last_frame_time(m_client); }

    struct Report
    {
        Clock::time_point heardAt;
        bool notFinished;
        float lateBy;
    };
    std::vector<Report> reports() const
    {
        const std::lock_guard lock(m_mutex);
        return m_reports;
    }
    // The moments at which the server's cycles fell StoodStill or more behind the clock from one
    // cycle seen to the next (when the later one was seen), and by how much: it looks every
    // millisecond, where the editor looks now and then and allows for where in a cycle it looked.
    std::vector<std::pair<Clock::time_point, std::chrono::milliseconds>> fellBehind() const
    {
        const std::lock_guard lock(m_mutex);
        return m_behind;
    }

private:
    static int heard(void *userData)
    {
        auto &self = *static_cast<ServerWatch *>(userData);
        const float late = jack_get_xrun_delayed_usecs(self.m_client);
        const std::lock_guard lock(self.m_mutex);
        const bool notFinished = late == self.m_lateBefore || late <= 0;
        self.m_lateBefore = late;
        self.m_reports.push_back({Clock::now(), notFinished, late});
        return 0;
    }

    void look()
    {
        const double rate = jack_get_sample_rate(m_client);
        jack_nframes_t last = jack_last_frame_time(m_client);
        Clock::time_point lastSeen = Clock::now();
        while (!m_stop.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            const jack_nframes_t now = jack_last_frame_time(m_client);
            if (now == last)
                continue;
            const Clock::time_point seen = Clock::now();
            const auto ran =
                std::chrono::microseconds(static_cast<long long>((now - last) * 1e6 / rate));
            const auto behind =
                std::chrono::duration_cast<std::chrono::milliseconds>(seen - lastSeen - ran);
            if (behind >= StandStillWatch::StoodStill) {
                const std::lock_guard lock(m_mutex);
                m_behind.emplace_back(seen, behind);
            }
            last = now;
            lastSeen = seen;
        }
    }

    jack_client_t *m_client = nullptr;
    mutable std::mutex m_mutex;
    float m_lateBefore = 0;
    std::vector<Report> m_reports;
    std::vector<std::pair<Clock::time_point, std::chrono::milliseconds>> m_behind;
    std::atomic<bool> m_stop{false};
    std::thread m_looking;
};

// The editor's MIDI on a JACK test server, its output connected to a stand-in that records what
// arrives.
class EditorOverJack : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        platform::setPreferencesFolder(folder.path().toStdString());
        MIDI_Module::Reset_State();
        midiHooks() = MidiHooks{};
        TransferLink::services() = TransferLink::Services{};
        MIDI_Port_Module::setBackend(nullptr);
    }
    void TearDown() override
    {
        if (server)
            server->runOn();
        MIDI_Port_Module::setBackend(nullptr);
        midiHooks() = MidiHooks{};
        TransferLink::services() = TransferLink::Services{};
        MIDI_Module::Reset_State();
        MIDI_Port_Module::setSysexPause(10);
        standIn.reset();
        if (server)
            server->stop();
        platform::setPreferencesFolder({});
    }

    void startOn(int sampleRate, int periodFrames, JackServer::Cycles cycles)
    {
        server = std::make_unique<JackServer>(sampleRate, periodFrames, false, cycles);
        ASSERT_TRUE(server->start()) << server->error();
        standIn = std::make_unique<MidiTestPeer>("Orvane6 Test Peer");
        ASSERT_TRUE(standIn->open()) << standIn->error();
        std::string failure;
        ASSERT_TRUE(openTheEditorOn(*standIn, &failure)) << failure;
        midiHooks().outputMayHaveDropped.set([this](Clock::time_point from, Clock::time_point to) {
            told.push_back({from, to});
        });
        midiHooks().traffic.set([this](bool outgoing, const Bytes &bytes) {
            if (outgoing && numberOf(bytes) >= 0)
                handed.emplace_back(numberOf(bytes), Clock::now());
        });
    }

    // The numbers of the dumps that reached the stand-in.
    std::vector<int> arrived() const
    {
        std::vector<int> numbers;
        for (const Bytes &message : standIn->received())
            if (const int number = numberOf(message); number >= 0)
                numbers.push_back(number);
        return numbers;
    }

    std::unique_ptr<JackServer> server;
    std::unique_ptr<MidiTestPeer> standIn;
    QTemporaryDir folder;
    // The spans of what may have been dropped, as the editor was told them; the dumps handed,
    // by number, and when.
    std::vector<Span> told;
    std::vector<std::pair<int, Clock::time_point>> handed;
};

struct StandStillSetup
{
    const char *name;
    JackServer::Cycles cycles;
    int sampleRate;
    int periodFrames;
    // Between one dump and the next, as the editor paces them.
    int pauseMilliseconds;
    int dumpsPerRound;
    bool standsStill;
    // Whether the suite runs a round of it.
    bool inTheSuite;
};

// Every setup where rounds are asked for; the suite's own otherwise.
std::vector<StandStillSetup> setupsToRun()
{
    const std::vector<StandStillSetup> all = {
        {"CyclesOnTimeBusy", JackServer::Cycles::Asynchronous, 192000, 4096, 20, 60, false, false},
        {"CyclesWaitingBusy", JackServer::Cycles::Synchronous, 192000, 4096, 20, 60, false, false},
        {"LongCyclesBusy", JackServer::Cycles::Asynchronous, 22050, 8192, 150, 12, false, false},
        {"CyclesOnTimeStopped", JackServer::Cycles::Asynchronous, 192000, 4096, 150, 12, true,
         true},
        {"CyclesWaitingStopped", JackServer::Cycles::Synchronous, 192000, 4096, 150, 12, true,
         false},
    };
    if (qEnvironmentVariableIsSet("ORVANE_STAND_STILL_ROUNDS"))
        return all;
    std::vector<StandStillSetup> suite;
    std::copy_if(all.begin(), all.end(), std::back_inserter(suite),
                 [](const StandStillSetup &setup) { return setup.inTheSuite; });
    return suite;
}

class StandStillsOverJack : public EditorOverJack,
                            public ::testing::WithParamInterface<StandStillSetup>
{
};

TEST_P(StandStillsOverJack, WhatDidNotArriveIsToldAndNothingIsToldWithoutACause)
{
    const StandStillSetup &setup = GetParam();
    ASSERT_NO_FATAL_FAILURE(startOn(setup.sampleRate, setup.periodFrames, setup.cycles));
    const ServerWatch serverWatch;
    ASSERT_TRUE(serverWatch.isOpen());
    MIDI_Port_Module::setSysexPause(setup.pauseMilliseconds);
    const auto period =
        std::chrono::microseconds(1'000'000LL * setup.periodFrames / setup.sampleRate);

    const int rounds = roundsAskedFor("ORVANE_STAND_STILL_ROUNDS", 1);
    std::mt19937 random(90);
    int number = 0;
    int lostInAll = 0;
    int untoldInAll = 0;
    int causelessInAll = 0;
    int notFinishedInAll = 0;
    int roundsLosing = 0;
    std::vector<Span> stops;
    const BusyCores busy;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        handed.clear();
        told.clear();
        standIn->clearReceived();
        const std::size_t reportsBefore = serverWatch.reports().size();
        const std::size_t behindBefore = serverWatch.fellBehind().size();
        const auto stopAfter =
            std::chrono::milliseconds(std::uniform_int_distribution<int>(50, 300)(random));
        const auto stillFor =
            std::chrono::milliseconds(std::uniform_int_distribution<int>(300, 2500)(random));
        for (int n = 0; n < setup.dumpsPerRound; ++n)
            MIDI_Module::Send_sysex(numberedDump(number + n));
        Clock::time_point stoppedAt{};
        std::atomic<Clock::rep> ranOnAt{0};
        bool stopped = false;
        // The server runs on from a thread of its own: the editor's thread may wait for it.
        std::thread runningOn;
        const auto joinRunningOn = qScopeGuard([&] {
            if (runningOn.joinable())
                runningOn.join();
        });
        const auto stall = [&] {
            if (setup.standsStill && !stopped && !handed.empty() &&
                Clock::now() - handed.front().second >= stopAfter) {
                server->standStill();
                stopped = true;
                stoppedAt = Clock::now();
                runningOn = std::thread([&, stillFor] {
                    std::this_thread::sleep_for(stillFor);
                    server->runOn();
                    ranOnAt = Clock::now().time_since_epoch().count();
                });
            }
        };
        ASSERT_TRUE(waitUntil(
            [&] {
                stall();
                return MIDI_Port_Module::waitingMessages() == 0 &&
                       static_cast<int>(handed.size()) == setup.dumpsPerRound &&
                       (!setup.standsStill || ranOnAt.load() != 0);
            },
            Patience));
        // The server runs on past the last dump (it may stand still by itself on a loaded
        // machine), and the watch looks twice more (every second): what the server took out has
        // arrived, or never will.
        const Clock::time_point lastHanded = handed.back().second;
        const jack_nframes_t cycleAtTheLast = serverWatch.cycleStart();
        ASSERT_TRUE(waitUntil(
            [&] {
                return serverWatch.cycleStart() - cycleAtTheLast >=
                       2 * static_cast<jack_nframes_t>(setup.periodFrames);
            },
            Patience));
        const Clock::time_point ranPast = Clock::now();
        waitUntil([&] { return Clock::now() - ranPast >= std::chrono::milliseconds(2500); },
                  Patience);
        if (runningOn.joinable())
            runningOn.join();
        const Clock::time_point ranOn{Clock::duration(ranOnAt.load())};

        std::vector<bool> reached(static_cast<std::size_t>(setup.dumpsPerRound), false);
        for (const int n : arrived())
            if (n >= number % 10000 && n < number % 10000 + setup.dumpsPerRound)
                reached[static_cast<std::size_t>(n - number % 10000)] = true;
        const auto reports = serverWatch.reports();
        const auto behind = serverWatch.fellBehind();
        int lost = 0;
        int untold = 0;
        std::string lostText;
        for (const auto &[n, at] : handed) {
            if (reached[static_cast<std::size_t>(n - number % 10000)])
                continue;
            ++lost;
            const bool inASpan = std::any_of(told.begin(), told.end(), [&](const Span &span) {
                return span.from <= at && at <= span.to;
            });
            untold += inASpan ? 0 : 1;
            const auto next =
                std::find_if(reports.begin() + static_cast<long>(reportsBefore), reports.end(),
                             [&](const auto &report) { return report.heardAt >= at; });
            // Appended piece by piece: a literal joined to a temporary string draws GCC 12's false
            // bounds warnings in optimised builds.
            lostText.append(" ")
                .append(std::to_string(n))
                .append(" at ")
                .append(std::to_string(millisecondsBetween(handed.front().second, at)))
                .append(" ms (")
                .append(inASpan ? "told" : "untold")
                .append("; next report heard ")
                .append(next == reports.end()
                            ? std::string("never")
                            : std::to_string(millisecondsBetween(at, next->heardAt)) + " ms on")
                .append(")");
        }
        // A cause: a stop, a report of a client not finished, or the server's cycles fallen
        // behind the clock, each as far back as the editor may have heard of it late; also one
        // of the round before that the editor found at this round's first look.
        const auto reach = StandStillWatch::ReportPatience + 2 * period;
        if (stopped)
            stops.push_back({stoppedAt - reach, ranOn + std::chrono::seconds(1)});
        std::vector<Span> causes = stops;
        int notFinished = 0;
        std::string lateCycles;
        for (std::size_t r = 0; r < reports.size(); ++r) {
            if (reports[r].notFinished)
                causes.push_back({reports[r].heardAt - reach, reports[r].heardAt});
            if (r < reportsBefore)
                continue;
            if (reports[r].notFinished)
                ++notFinished;
            else
                lateCycles.append(" ")
                    .append(std::to_string(static_cast<int>(reports[r].lateBy / 1000)))
                    .append(" ms");
        }
        std::string behindText;
        for (std::size_t b = 0; b < behind.size(); ++b) {
            causes.push_back({behind[b].first - behind[b].second - reach, behind[b].first});
            if (b >= behindBefore)
                behindText.append(" ").append(std::to_string(behind[b].second.count())).append(" ms");
        }
        int causeless = 0;
        std::string causelessText;
        for (const Span &span : told)
            if (std::none_of(causes.begin(), causes.end(), [&](const Span &cause) {
                    return span.from <= cause.to && cause.from <= span.to;
                })) {
                ++causeless;
                causelessText.append(" ")
                    .append(std::to_string(millisecondsBetween(handed.front().second, span.from)))
                    .append("..")
                    .append(std::to_string(millisecondsBetween(handed.front().second, span.to)))
                    .append(" ms");
            }
        lostInAll += lost;
        untoldInAll += untold;
        causelessInAll += causeless;
        notFinishedInAll += notFinished;
        roundsLosing += lost > 0 ? 1 : 0;
        std::printf(
            "round %d: %s; %d dumps handed over %lld ms, %d arrived; lost:%s; JACK "
            "reported %d clients not finished, cycles begun late:%s; the server fell "
            "behind:%s; spans told %d, without a cause %d%s\n",
            round,
            stopped
                ? ("still " + std::to_string(millisecondsBetween(stoppedAt, ranOn)) + " ms from " +
                   std::to_string(millisecondsBetween(handed.front().second, stoppedAt)) + " ms")
                      .c_str()
                : "no stop",
            static_cast<int>(handed.size()), millisecondsBetween(handed.front().second, lastHanded),
            static_cast<int>(std::count(reached.begin(), reached.end(), true)),
            lostText.empty() ? " none" : lostText.c_str(), notFinished,
            lateCycles.empty() ? " none" : lateCycles.c_str(),
            behindText.empty() ? " never" : behindText.c_str(), static_cast<int>(told.size()),
            causeless, causelessText.c_str());
        std::fflush(stdout);
        EXPECT_EQ(untold, 0) << "dumps that did not arrive were not told as possibly dropped";
        EXPECT_EQ(causeless, 0) << "spans told where nothing could have been dropped";
        number += setup.dumpsPerRound;
    }
    std::printf("%s: %d rounds, %d with dumps lost, %d dumps lost, %d of them untold; %d reports "
                "of clients not finished; %d spans told without a cause\n",
                setup.name, rounds, roundsLosing, lostInAll, untoldInAll, notFinishedInAll,
                causelessInAll);
}

INSTANTIATE_TEST_SUITE_P(Servers, StandStillsOverJack, ::testing::ValuesIn(setupsToRun()),
                         [](const ::testing::TestParamInfo<StandStillSetup> &each) {
                             return std::string(each.param.name);
                         });

using StandStillOverJack = EditorOverJack;

// The editor's thread sleeps while the server stands still: no send and no look comes
// meanwhile. The first look after the server ran on (as before an answer for a slot is taken)
// tells what was handed before the stand-still as possibly dropped, and as handed before a
// stand-still, on a server whose cycles end on time and on one that waits for every client
// alike.
TEST_F(StandStillOverJack, IsToldAtTheFirstLookAfterItThoughNothingLookedWhileItStood)
{
    for (const JackServer::Cycles cycles :
         {JackServer::Cycles::Asynchronous, JackServer::Cycles::Synchronous}) {
        SCOPED_TRACE(cycles == JackServer::Cycles::Asynchronous ? "cycles on time"
                                                                : "cycles waiting");
        ASSERT_NO_FATAL_FAILURE(startOn(192000, 4096, cycles));
        {
            const ServerWatch serverWatch;
            ASSERT_TRUE(serverWatch.isOpen());
            std::vector<Span> stoodStill;
            const auto listening = MIDI_Port_Module::listenForStandStills(
                [&](Clock::time_point from, Clock::time_point to) {
                    stoodStill.push_back({from, to});
                });
            const BusyCores busy;
            for (int n = 0; n < 3; ++n)
                MIDI_Module::Send_sysex(numberedDump(n));
            ASSERT_TRUE(waitUntil([&] { return handed.size() == 3; }, Patience));
            told.clear();
            stoodStill.clear();
            server->standStill();
            const jack_nframes_t stoodAt = serverWatch.cycleStart();
            std::this_thread::sleep_for(std::chrono::milliseconds(600));
            server->runOn();
            // Without the event loop: the watch does not look meanwhile. The server runs on: two
            // cycles begin.
            const auto ranOn = [&] { return serverWatch.cycleStart() - stoodAt >= 2 * 4096; };
            const Clock::time_point since = Clock::now();
            while (!ranOn() && Clock::now() - since < std::chrono::milliseconds(Patience))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ASSERT_TRUE(ranOn());
            MIDI_Port_Module::lookForDropsNow();
            ASSERT_EQ(told.size(), 1U) << "the stand-still was not told at the first look after it";
            ASSERT_EQ(stoodStill.size(), 1U) << "it was told as no stand-still";
            for (const auto &[n, at] : handed) {
                EXPECT_TRUE(told[0].from <= at && at <= told[0].to) << "dump " << n;
                EXPECT_TRUE(stoodStill[0].from <= at && at <= stoodStill[0].to) << "dump " << n;
            }
        }
        MIDI_Port_Module::KillMIDI();
        MIDI_Port_Module::setBackend(nullptr);
        midiHooks() = MidiHooks{};
        standIn.reset();
        server->stop();
        server.reset();
        handed.clear();
        told.clear();
    }
}

} // namespace
