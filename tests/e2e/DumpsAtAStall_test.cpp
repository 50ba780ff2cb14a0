// Program spools over a JACK test server beside busy cores, as a user makes them on a busy
// machine: with the server held up (SIGSTOP) for 0.3-2.5 s during the spool, then running on
// (SIGCONT), RtMidi places what waited in its ring into the port at the first cycles after, which
// the server may run late or not wait for, and the stand-in may never receive a dump though
// nothing failed; with no stop at all, where JACK reports cycles that clients did not finish by
// the dozen; and on a server whose cycle (22050 Hz, 8192 frames: 371 ms) is longer than a
// stand-still. Every round ends idle within a few seconds of the server running on (or of the
// spool's end), with the stand-in holding what the store shows; a slot is written at most twice,
// and again only where its dump truly did not reach the stand-in; the user is told at most once
// a stop, and only of a dump that truly did not arrive (weighed against what the stand-in
// received). On the server of long cycles nothing is in doubt at all: no slot is asked for again.
//
// The suite runs a round of each; tools/stall_rounds runs many (ORVANE_STALL_ROUNDS) and prints
// each round and the counts.

#include "EditorPanelRun.h"

#include "banks/BankWriterHooks.h"
#include "banks/DumpChecks.h"
#include "banks/SlotWrites.h"
#include "banks/SlotsToWriteAgain.h"
#include "banks/WinPrgSend_supportModule.h"
#include "banks/ui/WinPrgSend.h"
#include "support/BoundedJackCall.h"
#include "support/BusyCores.h"
#include "support/JackServer.h"
#include "support/Pointer.h"
#include "support/Rounds.h"
#include "support/SimulatedSynthPorts.h"

#include <QScopeGuard>
#include <QSlider>
#include <QTest>

#include <jack/jack.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Slots written in each round, a run of its own in a bank of its own per round, so that what a
// round left wrong stays apart from the next.
constexpr int SlotsPerRound = 12;
// How long after the server ran on, or the spool ended, a round may take to be idle: a slot in
// doubt is asked for once its write pause is over, and written again only where it differs.
constexpr auto IdleWithin = std::chrono::seconds(10);

bool isProgramDumpInto(const platform::ByteBuffer &message, int bank)
{
    return message.size() == 1178 && message[3] == 0x02 && message[4] == bank;
}

bool isProgramRequestFor(const platform::ByteBuffer &message, int bank)
{
    return message.size() == 7 && message[3] == 0x05 && message[4] == bank;
}

// The user sets the spool window's delay slider to 150 ms by its keys: Home, seven pages up,
// nine steps up.
void setTheDelayTo150(QSlider &delay)
{
    delay.setFocus();
    QTest::keyClick(&delay, Qt::Key_Home);
    for (int page = 0; page < 7; ++page)
        QTest::keyClick(&delay, Qt::Key_PageUp);
    for (int step = 0; step < 9; ++step)
        QTest::keyClick(&delay, Qt::Key_Up);
}

// A client of the test's own that reads the frame at which the server's current cycle began: a
// round is judged only once the server has run on past its last dump (a loaded machine's server
// may stand still by itself), so that what the server took out has arrived, or never will.
class ServerCycles
{
public:
    ServerCycles()
    {
        JackServer::waitForEndReports();
        const BoundedJackCall bounded("the opening of the stall test's cycle reader");
        m_client = jack_client_open("Orvane6 Stall Cycles", JackNoStartServer, nullptr);
        if (m_client && jack_activate(m_client) != 0) {
            jack_client_close(m_client);
            m_client = nullptr;
        }
    }
    ~ServerCycles()
    {
        const BoundedJackCall bounded("the closing of the stall test's cycle reader");
        if (m_client)
            jack_client_close(m_client);
    }
    ServerCycles(const ServerCycles &) = delete;
    ServerCycles &operator=(const ServerCycles &) = delete;

    bool isOpen() const { return m_client != nullptr; }
    jack_nframes_t cycleStart() const { return jack_last_frame_time(m_client); }

private:
    jack_client_t *m_client = nullptr;
};

struct StallRun
{
    const char *name;
    JackServer::Cycles cycles;
    int sampleRate;
    int periodFrames;
    bool stops;
    // Nothing can make a dump doubtful: no stop, and cycles long enough that every client
    // finishes its part; no slot is asked for again.
    bool nothingInDoubt;
};

class DumpsAtAStall : public EditorPanelRun, public ::testing::WithParamInterface<StallRun>
{
protected:
    void TearDown() override
    {
        cyclingServer.runOn();
        WinPrgSend_supportModule::TimerSpoolPeriod = 0;
        MIDI_Port_Module::KillMIDI();
        peer.reset();
        EditorPanelRun::TearDown();
    }

    // Where the round writes: bank and first slot.
    static std::pair<int, int> placeOf(int round)
    {
        const int perBank = SimulatedSynth::Programs / SlotsPerRound;
        return {round / perBank % SimulatedSynth::Banks, round % perBank * SlotsPerRound};
    }

    std::string slotsHeldOtherwise(int bank, int first) const
    {
        std::string differ;
        for (int slot = first; slot < first + SlotsPerRound; ++slot)
            if (peer->synth.banks[bank][static_cast<std::size_t>(slot)] !=
                Declaration_Module::X_PROG(bank, slot).Data)
                differ.append(" ").append(Declaration_Module::FormatPrg(bank, slot));
        return differ;
    }

    // The dumps into each slot of the round that reached the stand-in, from the message index
    // given on.
    std::array<int, SlotsPerRound> receivedInto(int bank, int first, std::size_t from) const
    {
        std::array<int, SlotsPerRound> count{};
        const auto received = peer->received();
        for (std::size_t n = from; n < received.size(); ++n)
            if (isProgramDumpInto(received[n], bank) && received[n][5] >= first &&
                received[n][5] < first + SlotsPerRound)
                ++count[static_cast<std::size_t>(received[n][5] - first)];
        return count;
    }

    JackServer cyclingServer{GetParam().sampleRate, GetParam().periodFrames, false,
                             GetParam().cycles};
    std::unique_ptr<SimulatedSynthPeer> peer;
};

// Each round: twelve slots initialised through the spool window at 150 ms, all beside busy
// cores; where the run stops the server, 50-300 ms after the first dump was handed, for
// 0.3-2.5 s.
TEST_P(DumpsAtAStall, EachRoundEndsIdleWithTheStoreAndOnlyWhatDidNotArriveIsWrittenAgainAndTold)
{
    const StallRun &run = GetParam();
    ASSERT_TRUE(cyclingServer.start()) << cyclingServer.error();
    peer = std::make_unique<SimulatedSynthPeer>();
    ASSERT_TRUE(peer->open()) << peer->error();
    ASSERT_TRUE(startOnJack(*peer));
    endSplash();
    ASSERT_TRUE(waitUntil([&] { return TransferLink::isOnLine(); }, Patience));
    const ServerCycles cycles;
    ASSERT_TRUE(cycles.isOpen());
    const auto periodFrames = static_cast<jack_nframes_t>(GetParam().periodFrames);

    const int rounds = roundsAskedFor("ORVANE_STALL_ROUNDS", 1);
    std::mt19937 random(90);
    int bankNow = -1;
    int firstNow = 0;
    std::array<int, SlotsPerRound> handed{};
    int asked = 0;
    Clock::time_point lastHanded = Clock::now();
    jack_nframes_t cycleAtTheLast = cycles.cycleStart();
    Clock::time_point firstHanded = Clock::now();
    bool anyHanded = false;
    midiHooks().traffic.set([&](bool outgoing, const Bytes &bytes) {
        if (outgoing && isProgramRequestFor(bytes, bankNow) && bytes[5] >= firstNow &&
            bytes[5] < firstNow + SlotsPerRound)
            ++asked;
        if (outgoing && isProgramDumpInto(bytes, bankNow) && bytes[5] >= firstNow &&
            bytes[5] < firstNow + SlotsPerRound) {
            if (!std::exchange(anyHanded, true))
                firstHanded = Clock::now();
            ++handed[static_cast<std::size_t>(bytes[5] - firstNow)];
            lastHanded = Clock::now();
            cycleAtTheLast = cycles.cycleStart();
        }
    });
    int roundsLosing = 0;
    int roundsWritingAgain = 0;
    int roundsTelling = 0;
    int roundsFailing = 0;
    int dumpsInAll = 0;
    const BusyCores busy;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const auto [bank, first] = placeOf(round);
        bankNow = bank;
        firstNow = first;
        handed = {};
        asked = 0;
        anyHanded = false;
        const std::size_t receivedBefore = peer->received().size();
        const std::size_t toldBefore = told.size();
        const auto stopAfter =
            std::chrono::milliseconds(std::uniform_int_distribution<int>(50, 300)(random));
        const auto stillFor =
            std::chrono::milliseconds(std::uniform_int_distribution<int>(300, 2500)(random));
        bool stopped = false;
        Clock::time_point stoppedAt{};
        std::atomic<Clock::rep> ranOnAt{0};
        // The server runs on from a thread of its own: the editor's main thread may wait for
        // the server's answer meanwhile, as the watch's look whether it answers does.
        std::thread runningOn;
        const auto stall = [&] {
            if (run.stops && !stopped && anyHanded && Clock::now() - firstHanded >= stopAfter) {
                cyclingServer.standStill();
                stopped = true;
                stoppedAt = Clock::now();
                runningOn = std::thread([&, stillFor] {
                    std::this_thread::sleep_for(stillFor);
                    cyclingServer.runOn();
                    ranOnAt = Clock::now().time_since_epoch().count();
                });
            }
        };
        const auto joinRunningOn = qScopeGuard([&] {
            if (runningOn.joinable())
                runningOn.join();
        });
        bool spoolClosed = false;
        platform::ModalRun::setRunner([&](QDialog &dialog) {
            auto *spool = dynamic_cast<WinPrgSend *>(&dialog);
            ASSERT_NE(spool, nullptr);
            setTheDelayTo150(*spool->TM());
            ASSERT_EQ(WinPrgSend_supportModule::TimerSpoolPeriod, 150);
            Pointer::clickOn(*spool->PushOK());
            spoolClosed = waitForItToClose(dialog, stall);
        });
        std::vector<std::int64_t> everySlot;
        for (int slot = first; slot < first + SlotsPerRound; ++slot)
            everySlot.push_back(slot);
        bankWriterHooks().EXE_Initialize_Programs_In_Bank(
            bank, "Initialize Programs: ", "in the Bank?", everySlot);
        ASSERT_TRUE(spoolClosed);
        ASSERT_TRUE(waitUntil(
            [&] {
                stall();
                return !run.stops || ranOnAt.load() != 0;
            },
            Patience));
        const Clock::time_point ranOn =
            run.stops ? Clock::time_point{Clock::duration(ranOnAt.load())} : Clock::now();
        // Idle: nothing waits to leave, to be checked or to be written again, no transfer runs,
        // nothing was handed for a while, the server has run two cycles on past the last dump,
        // and the stand-in has taken all it received. Once idle it stays so while the watch looks
        // twice more (once a second).
        const auto isIdle = [&] {
            return MIDI_Port_Module::waitingMessages() == 0 && SlotsToWriteAgain::all().empty() &&
                   DumpChecks::slotsInDoubt().empty() && !SlotWrites::transferUnderWay() &&
                   Clock::now() - lastHanded >= std::chrono::milliseconds(1500) &&
                   cycles.cycleStart() - cycleAtTheLast >= 2 * periodFrames &&
                   peer->synth.received.size() == peer->received().size();
        };
        const bool idle = waitUntil(isIdle, Patience);
        const Clock::time_point idleAt = Clock::now();
        waitUntil([&] { return Clock::now() - idleAt >= std::chrono::milliseconds(2200); },
                  Patience);
        const bool stillIdle = isIdle();

        const auto received = receivedInto(bank, first, receivedBefore);
        const std::string differ = slotsHeldOtherwise(bank, first);
        // A slot whose dumps did not all arrive lost one on its way; the first dump of every
        // other slot arrived, and writing it again served nothing.
        int slotsLosing = 0;
        int writtenAgain = 0;
        int writtenAgainInVain = 0;
        int mostWrites = 0;
        std::string perSlot;
        for (std::size_t s = 0; s < SlotsPerRound; ++s) {
            const bool lost = received[s] < handed[s];
            slotsLosing += lost ? 1 : 0;
            writtenAgain += handed[s] > 1 ? 1 : 0;
            writtenAgainInVain += handed[s] > 1 && !lost ? 1 : 0;
            mostWrites = std::max(mostWrites, handed[s]);
            dumpsInAll += handed[s];
            perSlot += " " + std::to_string(handed[s]) + "/" + std::to_string(received[s]);
        }
        const int notices = static_cast<int>(told.size() - toldBefore);
        roundsLosing += slotsLosing > 0 ? 1 : 0;
        roundsWritingAgain += writtenAgain > 0 ? 1 : 0;
        roundsTelling += notices > 0 ? 1 : 0;
        std::printf(
            "round %d: %s; idle %lld ms after %s; slots that lost a dump %d, written again %d "
            "(%d in vain, at most %d writes); slots asked for %d; notices %d; handed/arrived by "
            "slot:%s; held otherwise:%s\n",
            round,
            stopped ? ("server still " + std::to_string(stillFor.count()) + " ms from " +
                       std::to_string(stopAfter.count()) + " ms after the first dump")
                          .c_str()
                    : "no stop",
            static_cast<long long>(
                std::chrono::duration_cast<std::chrono::milliseconds>(idleAt - ranOn).count()),
            stopped ? "it ran on" : "the spool", slotsLosing, writtenAgain, writtenAgainInVain,
            mostWrites, asked, notices, perSlot.c_str(), differ.empty() ? " none" : differ.c_str());
        // Seen as the rounds go, also where the output goes to a file.
        std::fflush(stdout);
        for (std::size_t n = toldBefore; n < told.size(); ++n)
            std::printf("  told: %s\n", told[n].c_str());

        const bool idleInTime = idle && stillIdle && idleAt - ranOn <= IdleWithin;
        // One notice at most, for a stop or a loss, and none where every dump arrived.
        const int noticesAllowed = slotsLosing > 0 ? 1 : 0;
        EXPECT_TRUE(idleInTime) << "not idle, stably and within "
                                << std::chrono::seconds(IdleWithin).count()
                                << " s, once the round was over";
        EXPECT_TRUE(differ.empty())
            << "slots the stand-in holds otherwise than the store:" << differ;
        EXPECT_LE(mostWrites, 2) << "a slot written more than twice";
        EXPECT_EQ(writtenAgainInVain, 0) << "slots written again though their dump arrived";
        EXPECT_LE(notices, noticesAllowed) << "told more than once, or though every dump arrived";
        const bool askedInVain = run.nothingInDoubt && asked > 0;
        EXPECT_FALSE(askedInVain) << "slots asked for again though nothing could have been dropped";
        if (!idleInTime || !differ.empty() || mostWrites > 2 || writtenAgainInVain > 0 ||
            notices > noticesAllowed || askedInVain)
            ++roundsFailing;
    }
    std::printf("%s: %d rounds; %d lost a dump on its way, %d wrote a slot again, %d told the "
                "user, %d failed a check; %d dumps handed for %d slots\n",
                run.name, rounds, roundsLosing, roundsWritingAgain, roundsTelling, roundsFailing,
                dumpsInAll, rounds * SlotsPerRound);
    platform::ModalRun::setRunner({});
}

INSTANTIATE_TEST_SUITE_P(
    Servers, DumpsAtAStall,
    ::testing::Values(
        StallRun{"StoppedCyclesOnTime", JackServer::Cycles::Asynchronous, 192000, 4096, true,
                 false},
        StallRun{"StoppedCyclesWaitingForEveryClient", JackServer::Cycles::Synchronous, 192000,
                 4096, true, false},
        StallRun{"BusyCyclesOnTime", JackServer::Cycles::Asynchronous, 192000, 4096, false, false},
        StallRun{"LongCycles", JackServer::Cycles::Asynchronous, 22050, 8192, false, true}),
    [](const ::testing::TestParamInfo<StallRun> &each) { return std::string(each.param.name); });

} // namespace
