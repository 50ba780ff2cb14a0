// A JACK server held up (SIGSTOP) while a program spool runs, then running on (SIGCONT): RtMidi
// places what waited in its ring into the port at the first cycle after, which the server may
// run late or not wait for, and the stand-in may never receive it though nothing failed. The
// editor asks the stand-in for the slot of every dump that may have been dropped, and writes
// again and names what did not arrive, so that once all is idle the stand-in holds what the store
// shows, every round.
//
// The suite runs a few rounds; tools/stall_rounds runs many (ORVANE_STALL_ROUNDS) and prints how
// many lost a dump on its way.

#include "EditorPanelRun.h"

#include "banks/BankWriterHooks.h"
#include "banks/DumpChecks.h"
#include "banks/SlotWrites.h"
#include "banks/SlotsToWriteAgain.h"
#include "banks/WinPrgSend_supportModule.h"
#include "banks/ui/WinPrgSend.h"
#include "support/BusyCores.h"
#include "support/JackServer.h"
#include "support/Pointer.h"
#include "support/Rounds.h"
#include "support/SimulatedSynthPorts.h"

#include <QScopeGuard>
#include <QSlider>
#include <QTest>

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

bool isProgramDumpInto(const platform::ByteBuffer &message, int bank)
{
    return message.size() == 1178 && message[3] == 0x02 && message[4] == bank;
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

// A server whose cycles end on time, as one started without options has them, and one whose
// cycles wait for every client.
class DumpsAtAStall : public EditorPanelRun,
                      public ::testing::WithParamInterface<JackServer::Cycles>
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

    int dumpsReceivedInto(int bank) const
    {
        int count = 0;
        for (const Bytes &message : peer->received())
            if (isProgramDumpInto(message, bank))
                ++count;
        return count;
    }

    JackServer cyclingServer{192000, 4096, false, GetParam()};
    std::unique_ptr<SimulatedSynthPeer> peer;
};

// Each round: twelve slots initialised through the spool window at 150 ms; 50-300 ms after the
// first dump was handed, the server stands still for 0.3-2.5 s, then runs on; all beside busy
// cores. Once nothing is left to write, the stand-in holds what the store shows in every slot, and
// a dump that did not arrive was named to the user.
TEST_P(DumpsAtAStall, WhatTheServerMayHaveDroppedIsWrittenAgainAndTheStandInHoldsTheStore)
{
    ASSERT_TRUE(cyclingServer.start()) << cyclingServer.error();
    peer = std::make_unique<SimulatedSynthPeer>();
    ASSERT_TRUE(peer->open()) << peer->error();
    ASSERT_TRUE(startOnJack(*peer));
    endSplash();
    ASSERT_TRUE(waitUntil([&] { return TransferLink::isOnLine(); }, Patience));

    // Two where the loss shows, one where the server waits for every client.
    const int rounds = roundsAskedFor("ORVANE_STALL_ROUNDS",
                                      GetParam() == JackServer::Cycles::Asynchronous ? 2 : 1);
    std::mt19937 random(87);
    int bankNow = -1;
    int handed = 0;
    Clock::time_point lastHanded = Clock::now();
    Clock::time_point firstHanded = Clock::now();
    midiHooks().traffic.set([&](bool outgoing, const Bytes &bytes) {
        if (outgoing && isProgramDumpInto(bytes, bankNow)) {
            if (handed++ == 0)
                firstHanded = Clock::now();
            lastHanded = Clock::now();
        }
    });
    int roundsLosing = 0;
    int roundsDiffering = 0;
    const BusyCores busy;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const auto [bank, first] = placeOf(round);
        bankNow = bank;
        handed = 0;
        const int receivedBefore = dumpsReceivedInto(bank);
        const std::size_t toldBefore = told.size();
        const auto stopAfter =
            std::chrono::milliseconds(std::uniform_int_distribution<int>(50, 300)(random));
        const auto stillFor =
            std::chrono::milliseconds(std::uniform_int_distribution<int>(300, 2500)(random));
        Clock::time_point stoppedAt{};
        bool stopped = false;
        std::atomic<bool> ranOn = false;
        // The server runs on from a thread of its own: the editor's main thread may wait for
        // the server's answer meanwhile, as the watch's look whether it answers does.
        std::thread runningOn;
        const auto stall = [&] {
            if (!stopped && handed > 0 && Clock::now() - firstHanded >= stopAfter) {
                cyclingServer.standStill();
                stopped = true;
                stoppedAt = Clock::now();
                runningOn = std::thread([&, stillFor] {
                    std::this_thread::sleep_for(stillFor);
                    cyclingServer.runOn();
                    ranOn = true;
                });
            }
        };
        const auto joinRunningOn = qScopeGuard([&] {
            if (runningOn.joinable())
                runningOn.join();
        });
        platform::ModalRun::setRunner([&](QDialog &dialog) {
            auto *spool = dynamic_cast<WinPrgSend *>(&dialog);
            ASSERT_NE(spool, nullptr);
            setTheDelayTo150(*spool->TM());
            ASSERT_EQ(WinPrgSend_supportModule::TimerSpoolPeriod, 150);
            Pointer::clickOn(*spool->PushOK());
            ASSERT_TRUE(waitForItToClose(dialog, stall));
        });
        std::vector<std::int64_t> everySlot;
        for (int slot = first; slot < first + SlotsPerRound; ++slot)
            everySlot.push_back(slot);
        bankWriterHooks().EXE_Initialize_Programs_In_Bank(
            bank, "Initialize Programs: ", "in the Bank?", everySlot);
        ASSERT_TRUE(waitUntil(
            [&] {
                stall();
                return ranOn.load();
            },
            Patience));
        // Idle: nothing waits to leave or to be written again, and nothing left for a while
        // after the server ran on (a report of a cycle gone wrong is looked at every second).
        const bool idle = waitUntil(
            [&] {
                const auto now = Clock::now();
                return MIDI_Port_Module::waitingMessages() == 0 &&
                       SlotsToWriteAgain::all().empty() && DumpChecks::slotsInDoubt().empty() &&
                       !SlotWrites::transferUnderWay() &&
                       now - lastHanded >= std::chrono::milliseconds(1500) &&
                       now - stoppedAt >= stillFor + std::chrono::milliseconds(2500) &&
                       peer->synth.received.size() == peer->received().size();
            },
            Patience);
        EXPECT_TRUE(idle);
        const int received = dumpsReceivedInto(bank) - receivedBefore;
        const std::string differ = slotsHeldOtherwise(bank, first);
        // The notices that named dumps as not written.
        int named = 0;
        for (std::size_t n = toldBefore; n < told.size(); ++n)
            if (told[n].find("did not reach the synthesizer") != std::string::npos ||
                told[n].find("never answered with") != std::string::npos)
                ++named;
        if (received < handed)
            ++roundsLosing;
        if (!differ.empty())
            ++roundsDiffering;
        std::printf(
            "round %d: server still %d ms from %d ms after the first dump; %d dumps handed, %d "
            "arrived, %d notices of dumps that may not have arrived; held otherwise:%s\n",
            round, static_cast<int>(stillFor.count()), static_cast<int>(stopAfter.count()), handed,
            received, named, differ.empty() ? " none" : differ.c_str());
        // Seen as the rounds go, also where the output goes to a file.
        std::fflush(stdout);
        EXPECT_TRUE(differ.empty())
            << "slots the stand-in holds otherwise than the store:" << differ;
        // What did not arrive the first time was named.
        if (received < handed) {
            EXPECT_GT(named, 0) << "a dump did not arrive and nothing was told";
        }
    }
    std::printf("rounds that lost a dump on its way: %d of %d; rounds whose stand-in held "
                "otherwise than the store once idle: %d of %d\n",
                roundsLosing, rounds, roundsDiffering, rounds);
    platform::ModalRun::setRunner({});
}

INSTANTIATE_TEST_SUITE_P(Servers, DumpsAtAStall,
                         ::testing::Values(JackServer::Cycles::Asynchronous,
                                           JackServer::Cycles::Synchronous),
                         [](const ::testing::TestParamInfo<JackServer::Cycles> &cycles) {
                             return cycles.param == JackServer::Cycles::Asynchronous
                                        ? "CyclesOnTime"
                                        : "CyclesWaitingForEveryClient";
                         });

} // namespace
