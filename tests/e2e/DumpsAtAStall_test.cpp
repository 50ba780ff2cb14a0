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
// received), and every slot whose first dump truly did not arrive is named. On the server of long
// cycles nothing is in doubt at all: no slot is asked for again.
//
// The suite runs a round of each; tools/stall_rounds runs many (ORVANE_STALL_ROUNDS) and prints
// each round and the counts.
//
// Beside it, one slot written twice by the user over stand-stills of the server, the second time
// also as the editor writes the first program again, ends holding the program written last.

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

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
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

// Nothing waits to leave, to be checked or to be written again, and no transfer runs.
bool editorIdle()
{
    return MIDI_Port_Module::waitingMessages() == 0 && SlotsToWriteAgain::all().empty() &&
           DumpChecks::slotsInDoubt().empty() && !SlotWrites::transferUnderWay();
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

    struct Received
    {
        // The dumps into each slot of the round that reached the stand-in.
        std::array<int, SlotsPerRound> dumps{};
        // The slots whose first dump surely did not reach it: none did, or the first that did
        // came after a request for the slot. Every request for a slot is handed after its first
        // dump (only a check asks, and a check asks only of a dump handed), the write again
        // after the check's request, and the stand-in receives in the order handed.
        std::array<bool, SlotsPerRound> firstLost{};
    };
    // What reached the stand-in for the slots of the round, from the message index given on, of
    // the dumps handed into each.
    Received receivedInto(int bank, int first, std::size_t from,
                          const std::array<int, SlotsPerRound> &handed) const
    {
        Received into;
        std::array<bool, SlotsPerRound> asked{};
        const auto received = peer->received();
        for (std::size_t n = from; n < received.size(); ++n) {
            const platform::ByteBuffer &message = received[n];
            const bool dump = isProgramDumpInto(message, bank);
            if ((!dump && !isProgramRequestFor(message, bank)) || message[5] < first ||
                message[5] >= first + SlotsPerRound)
                continue;
            const auto s = static_cast<std::size_t>(message[5] - first);
            if (!dump) {
                asked[s] = true;
                continue;
            }
            if (into.dumps[s]++ == 0)
                into.firstLost[s] = asked[s];
        }
        for (std::size_t s = 0; s < SlotsPerRound; ++s)
            into.firstLost[s] = into.firstLost[s] || (handed[s] > 0 && into.dumps[s] == 0);
        return into;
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
        // A slot that held the program written before (an earlier round's, where the rounds
        // came round to its bank again) cannot show that its dump did not arrive.
        const auto &bankHeld = peer->synth.banks[static_cast<std::size_t>(bank)];
        std::array<platform::ByteBuffer, SlotsPerRound> heldBefore;
        for (std::size_t s = 0; s < SlotsPerRound; ++s)
            heldBefore[s] = bankHeld[static_cast<std::size_t>(first) + s];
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
            return editorIdle() && Clock::now() - lastHanded >= std::chrono::milliseconds(1500) &&
                   cycles.cycleStart() - cycleAtTheLast >= 2 * periodFrames &&
                   peer->synth.received.size() == peer->received().size();
        };
        const bool idle = waitUntil(isIdle, Patience);
        const Clock::time_point idleAt = Clock::now();
        waitUntil([&] { return Clock::now() - idleAt >= std::chrono::milliseconds(2200); },
                  Patience);
        const bool stillIdle = isIdle();

        const Received into = receivedInto(bank, first, receivedBefore, handed);
        const auto &received = into.dumps;
        const std::string differ = slotsHeldOtherwise(bank, first);
        const int notices = static_cast<int>(told.size() - toldBefore);
        // The slots whose first dump surely did not arrive, where the stand-in held another
        // program before, that no notice of the round names.
        std::string unnamed;
        for (std::size_t s = 0; s < SlotsPerRound; ++s) {
            const int slot = first + static_cast<int>(s);
            const std::string number = Declaration_Module::FormatPrg(bank, slot);
            const bool named = std::any_of(
                told.begin() + static_cast<std::ptrdiff_t>(toldBefore), told.end(),
                [&](const std::string &text) { return text.find(number) != std::string::npos; });
            if (into.firstLost[s] && heldBefore[s] != Declaration_Module::X_PROG(bank, slot).Data &&
                !named)
                unnamed.append(" ").append(number);
        }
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
            perSlot.append(" ").append(std::to_string(handed[s])).append("/").append(
                std::to_string(received[s]));
        }
        roundsLosing += slotsLosing > 0 ? 1 : 0;
        roundsWritingAgain += writtenAgain > 0 ? 1 : 0;
        roundsTelling += notices > 0 ? 1 : 0;
        std::printf(
            "round %d: %s; idle %lld ms after %s; slots that lost a dump %d, written again %d "
            "(%d in vain, at most %d writes); slots asked for %d; notices %d; handed/arrived by "
            "slot:%s; held otherwise:%s; first dump lost and not named:%s\n",
            round,
            stopped ? ("server still " + std::to_string(stillFor.count()) + " ms from " +
                       std::to_string(stopAfter.count()) + " ms after the first dump")
                          .c_str()
                    : "no stop",
            static_cast<long long>(
                std::chrono::duration_cast<std::chrono::milliseconds>(idleAt - ranOn).count()),
            stopped ? "it ran on" : "the spool", slotsLosing, writtenAgain, writtenAgainInVain,
            mostWrites, asked, notices, perSlot.c_str(), differ.empty() ? " none" : differ.c_str(),
            unnamed.empty() ? " none" : unnamed.c_str());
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
        EXPECT_TRUE(unnamed.empty())
            << "slots whose first dump did not arrive, named by no notice:" << unnamed;
        const bool askedInVain = run.nothingInDoubt && asked > 0;
        EXPECT_FALSE(askedInVain) << "slots asked for again though nothing could have been dropped";
        if (!idleInTime || !differ.empty() || mostWrites > 2 || writtenAgainInVain > 0 ||
            notices > noticesAllowed || !unnamed.empty() || askedInVain)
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

// Runs a server that stands still on from a thread of its own once the moment set has come (the
// editor's main thread may wait for the server meanwhile), or after the longest stop where no
// moment is set, so that nothing waits for ever.
class RunningOn
{
public:
    using Clock = std::chrono::steady_clock;

    explicit RunningOn(JackServer &server)
        : m_thread([this, &server, until = Clock::now() + std::chrono::seconds(10)] {
            while (Clock::now() < until && !due())
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            m_ranOnAt = Clock::now().time_since_epoch().count();
            server.runOn();
        })
    {}
    ~RunningOn()
    {
        at(Clock::now());
        m_thread.join();
    }
    RunningOn(const RunningOn &) = delete;
    RunningOn &operator=(const RunningOn &) = delete;

    void at(Clock::time_point moment) { m_at = moment.time_since_epoch().count(); }
    bool ranOn() const { return m_ranOnAt != 0; }
    // Taken just before the server ran on.
    Clock::time_point ranOnAt() const { return Clock::time_point(Clock::duration(m_ranOnAt)); }

private:
    bool due() const
    {
        const Clock::rep moment = m_at;
        return moment != 0 && Clock::now().time_since_epoch().count() >= moment;
    }

    std::atomic<Clock::rep> m_at{0};
    std::atomic<Clock::rep> m_ranOnAt{0};
    std::thread m_thread;
};

// When the user writes the slot the second time.
enum class SecondWrite {
    // In the same stop as the first.
    InTheSameStop,
    // The first write's dump is lost on its way in the stop, and the editor writes it again once
    // the server runs on; the server stands still again as that write again is handed, and the
    // user writes in that stop.
    AtTheWriteAgain,
};

struct SlotStall
{
    const char *name;
    SecondWrite second;
    // How long after the stop began the user writes the second time.
    std::chrono::milliseconds after;
};

void PrintTo(const SlotStall &each, std::ostream *out)
{
    *out << each.name;
}

class WritesInDoubtOverJack : public EditorPanelRun, public ::testing::WithParamInterface<SlotStall>
{
protected:
    static constexpr int Bank = 2;
    static constexpr int Slot = 5;
    // The pause after each write, the longest a spool window's delay sets: the slot is asked for
    // (by the check of its write again, or as it is selected after a write) only once it is
    // over, so no answer to a request that left before the user's second write tells of it.
    static constexpr int PauseMilliseconds = 1000;
    // The test server's cycle (JackServer's default).
    static constexpr jack_nframes_t PeriodFrames = 4096;

    void TearDown() override
    {
        midiHooks().traffic.reset();
        WinPrgSend_supportModule::TimerSpoolPeriod = 0;
        server.runOn();
        MIDI_Port_Module::KillMIDI();
        peer.reset();
        EditorPanelRun::TearDown();
    }

    static bool isDumpIntoTheSlot(const Bytes &message)
    {
        return isProgramDumpInto(message, Bank) && message[5] == Slot;
    }
    Bytes held() const
    {
        return peer->synth.banks[static_cast<std::size_t>(Bank)][static_cast<std::size_t>(Slot)];
    }
    static const Bytes &stored() { return Declaration_Module::X_PROG(Bank, Slot).Data; }

    std::unique_ptr<SimulatedSynthPeer> peer;
    // Each notice, and whether the stand-in held the slot's program, as the store has it, as it
    // was told.
    std::vector<std::pair<std::string, bool>> notices;
};

// Programs of the library dropped onto 205 in the bank manager while the server stands still,
// a second's pause after each write: the first, and the second 0.6 s later in the same stop; or
// the first, whose dump is lost on its way, and the second 0.3 s after the server stood still
// again as the editor's write again of the first was handed. The server runs on 1.2 s after the
// second's dump was handed. Once the checks are over, the stand-in holds the second, the last
// dump it received into the slot carried it (nothing older was written after it), and so does
// the store; a notice that says the synthesizer holds the slot's program was told only while it
// held it.
TEST_P(WritesInDoubtOverJack, TheSynthesizerEndsWithTheProgramWrittenLast)
{
    const SlotStall &stall = GetParam();
    const SecondWrite second = stall.second;
    WinPrgSend_supportModule::TimerSpoolPeriod = PauseMilliseconds;
    ASSERT_NO_FATAL_FAILURE(startWithTheStandIn(peer));
    ASSERT_TRUE(waitUntil([] { return TransferLink::isOnLine(); }, Patience));
    const ServerCycles cycles;
    ASSERT_TRUE(cycles.isOpen());
    P_BANK &window = bankManagerWithALibrary(Bank, 2);
    const Bytes firstProgram = libraryProgram(0);
    const Bytes secondProgram = libraryProgram(1);
    ASSERT_NE(held(), firstProgram);
    ASSERT_NE(held(), secondProgram);
    const std::string number = Declaration_Module::FormatPrg(Bank, Slot);
    platform::userNotice().tell.set([this](const std::string &text) {
        told.push_back(text);
        notices.emplace_back(text, held() == stored());
    });

    int handed = 0;
    Clock::time_point lastHanded = Clock::now();
    jack_nframes_t cycleAtTheLast = cycles.cycleStart();
    Clock::time_point stoppedAgainAt{};
    std::size_t arrivedAtTheWriteAgain = 0;
    const std::size_t receivedBefore = peer->received().size();
    const auto dumpsArrived = [&] {
        const auto received = peer->received();
        return static_cast<std::size_t>(
            std::count_if(received.begin() + static_cast<std::ptrdiff_t>(receivedBefore),
                          received.end(), isDumpIntoTheSlot));
    };
    // Requests for the slot handed between the dump before the user's second write and that
    // write's: their answers tell nothing of it.
    const int secondWritesDump = second == SecondWrite::InTheSameStop ? 2 : 3;
    int askedBetween = 0;
    midiHooks().traffic.set([&](bool outgoing, const Bytes &bytes) {
        if (outgoing && handed == secondWritesDump - 1 && isProgramRequestFor(bytes, Bank) &&
            bytes[5] == Slot)
            ++askedBetween;
        if (!outgoing || !isDumpIntoTheSlot(bytes))
            return;
        ++handed;
        lastHanded = Clock::now();
        cycleAtTheLast = cycles.cycleStart();
        if (second == SecondWrite::AtTheWriteAgain && handed == 2) {
            server.standStill();
            stoppedAgainAt = Clock::now();
            arrivedAtTheWriteAgain = dumpsArrived();
        }
    });
    std::vector<Clock::time_point> spansFoundAt;
    const auto listening = MIDI_Port_Module::listenForDrops(
        [&](Clock::time_point, Clock::time_point to) { spansFoundAt.push_back(to); });
    if (second == SecondWrite::AtTheWriteAgain)
        peer->loseOnTheWay([lost = false](const Bytes &message) mutable {
            const bool losing = !lost && isDumpIntoTheSlot(message);
            lost = lost || losing;
            return losing;
        });
    // The user drops the library's row onto the slot; its dump is handed while the server
    // stands still.
    const auto drop = [&](int row, const RunningOn &stop) {
        const int handedBefore = handed;
        ASSERT_NO_FATAL_FAILURE(dropTheLibraryOn(window, row, row, Slot));
        ASSERT_TRUE(waitUntil([&] { return handed > handedBefore; }, Patience))
            << "its dump was handed";
        ASSERT_FALSE(stop.ranOn()) << "the server ran on before the dump was handed";
    };
    const auto after = [](Clock::time_point from, std::chrono::milliseconds wait) {
        waitUntil([&] { return Clock::now() - from >= wait; }, Patience);
    };
    constexpr auto RunOnAfter = std::chrono::milliseconds(1200);

    server.standStill();
    auto stop = std::make_unique<RunningOn>(server);
    ASSERT_NO_FATAL_FAILURE(drop(0, *stop));
    const Clock::time_point firstHanded = lastHanded;
    if (second == SecondWrite::AtTheWriteAgain) {
        stop->at(firstHanded + RunOnAfter);
        ASSERT_TRUE(waitUntil([&] { return handed >= 2; }, Patience))
            << "the editor did not write the first program again";
        ASSERT_EQ(arrivedAtTheWriteAgain, 0U) << "its first dump arrived";
        stop = std::make_unique<RunningOn>(server);
        after(stoppedAgainAt, stall.after);
    } else {
        after(firstHanded, stall.after);
    }
    ASSERT_NO_FATAL_FAILURE(drop(1, *stop));
    stop->at(lastHanded + RunOnAfter);
    ASSERT_TRUE(waitUntil([&] { return stop->ranOn(); }, Patience));
    const Clock::time_point ranOn = stop->ranOnAt();

    // Idle: the stand-still was found, nothing waits or is in doubt, nothing was handed into the
    // slot for a while and the server has run two cycles on past it, and the stand-in has taken
    // all it received and answered; so for two looks of the watch more.
    const auto isIdle = [&] {
        return std::any_of(spansFoundAt.begin(), spansFoundAt.end(),
                           [&](Clock::time_point to) { return to >= ranOn; }) &&
               editorIdle() && Clock::now() - lastHanded >= std::chrono::milliseconds(1500) &&
               cycles.cycleStart() - cycleAtTheLast >= 2 * PeriodFrames &&
               peer->synth.received.size() == peer->received().size() &&
               peer->synth.repliesDelivered == peer->synth.repliesSent;
    };
    const bool idle = waitUntil(isIdle, Patience);
    const Clock::time_point idleAt = Clock::now();
    after(idleAt, std::chrono::milliseconds(2200));
    EXPECT_TRUE(idle && isIdle()) << "not idle, stably, once the server ran on: stand-stills found "
                                  << spansFoundAt.size() << ", in doubt "
                                  << DumpChecks::slotsInDoubt().size();

    // The dumps into the slot that reached the stand-in, in order.
    std::vector<std::string> arrived;
    const Bytes firstDump = SysexMessage::programDump(firstProgram, Bank, Slot);
    const Bytes secondDump = SysexMessage::programDump(secondProgram, Bank, Slot);
    const auto received = peer->received();
    for (std::size_t n = receivedBefore; n < received.size(); ++n)
        if (isDumpIntoTheSlot(received[n]))
            arrived.emplace_back(received[n] == firstDump    ? "first"
                                 : received[n] == secondDump ? "second"
                                                             : "another");
    std::string order;
    for (const std::string &each : arrived)
        order += " " + each;
    std::printf("dumps into %s handed %d, received:%s; asked for it before the second write's "
                "dump %d times\n",
                number.c_str(), handed, order.c_str(), askedBetween);
    for (const auto &[text, heldThen] : notices)
        std::printf("  told%s: %s\n", heldThen ? "" : " (not held)", text.c_str());
    std::fflush(stdout);
    EXPECT_TRUE(held() == secondProgram)
        << "the stand-in holds [" << nameOf(held()) << "], not the program written last ["
        << nameOf(secondProgram) << "]; dumps into " << number << " it received:" << order;
    EXPECT_TRUE(stored() == secondProgram) << "the store holds [" << nameOf(stored()) << "]";
    EXPECT_TRUE(!arrived.empty() && arrived.back() == "second")
        << "an older program was written after the one written last; dumps into " << number
        << " the stand-in received:" << order;
    for (const auto &[text, heldThen] : notices)
        if (text.find(number) != std::string::npos &&
            text.find("the synthesizer holds") != std::string::npos) {
            EXPECT_TRUE(heldThen) << "told while the stand-in held another program: " << text;
        }
}

INSTANTIATE_TEST_SUITE_P(
    OneSlotTwice, WritesInDoubtOverJack,
    ::testing::Values(SlotStall{"TwoInOneStop", SecondWrite::InTheSameStop,
                                std::chrono::milliseconds(600)},
                      SlotStall{"OneAsTheEditorWritesTheFirstAgain", SecondWrite::AtTheWriteAgain,
                                std::chrono::milliseconds(300)}),
    [](const ::testing::TestParamInfo<SlotStall> &each) { return std::string(each.param.name); });

} // namespace
