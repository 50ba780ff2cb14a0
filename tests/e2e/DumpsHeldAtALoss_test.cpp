// The MIDI system stands still under a transfer of programs (a JACK server stopped, as a hung
// audio driver leaves it) and still takes what fits into its buffer, then the output is lost
// (the server killed, the synthesizer's port gone). The dumps it took meanwhile never reached
// the synthesizer, however long before the loss they were handed: the transfer's notice does not
// count them as written, the notice names them, and the editor writes them again by itself once
// the synthesizer answers, so that it holds what the store shows in every slot.

#include "EditorPanelRun.h"

#include "banks/BankClass.h"
#include "banks/BankWriterHooks.h"
#include "banks/SlotsToWriteAgain.h"
#include "banks/Transmit_Support.h"
#include "banks/WinPrgSend_supportModule.h"
#include "banks/ui/M_TRN.h"
#include "banks/ui/WinPrgSend.h"
#include "support/JackServer.h"
#include "support/Pointer.h"
#include "support/SimulatedSynthPorts.h"

#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>

namespace {

constexpr int Bank = 2;

bool isDumpInto(const platform::ByteBuffer &message, int bank)
{
    return message.size() == 1178 && message[3] == 0x02 && message[4] == bank;
}

// The user sets a transfer window's delay slider to 100 ms by its keys: Home, five pages up,
// one step down.
void setTheDelayTo100(QSlider &delay)
{
    delay.setFocus();
    QTest::keyClick(&delay, Qt::Key_Home);
    for (int page = 0; page < 5; ++page)
        QTest::keyClick(&delay, Qt::Key_PageUp);
    QTest::keyClick(&delay, Qt::Key_Down);
}

// The words that name the dumps the MIDI system held when the output was lost.
const std::string NeverTaken = " were still waiting in the MIDI system when the output was lost "
                               "and did not reach the synthesizer";

std::string allTold(const std::vector<std::string> &told)
{
    std::string all;
    for (const std::string &text : told)
        all += "[" + text + "] ";
    return all;
}

std::string slotNames(int bank, int from, int to)
{
    std::vector<std::string> names;
    for (int slot = from; slot < to; ++slot)
        names.push_back(Declaration_Module::FormatPrg(bank, slot));
    return WinPrgSend_supportModule::Listed_Names(names);
}

// The in-process MIDI system with the simulated synthesizer behind it.
class DumpsHeldAtALoss : public EditorPanelRun
{
protected:
    void TearDown() override
    {
        platform::ModalRun::setRunner({});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        midi->setStandingStill(false);
        synth.reset();
        WinPrgSend_supportModule::TimerSpoolPeriod = 0;
        EditorPanelRun::TearDown();
    }

    std::size_t dumpsDelivered() const
    {
        const auto messages = sentToSynth();
        return static_cast<std::size_t>(std::count_if(
            messages.begin(), messages.end(), [](const Bytes &m) { return isDumpInto(m, Bank); }));
    }

    // The slots of Bank among the first count where the synthesizer holds otherwise than the
    // store.
    std::string slotsHeldOtherwise(int count) const
    {
        std::string differ;
        for (int slot = 0; slot < count; ++slot)
            if (synth->synth.banks[Bank][static_cast<std::size_t>(slot)] !=
                Declaration_Module::X_PROG(Bank, slot).Data)
                differ.append(" ").append(std::to_string(slot));
        return differ;
    }

    std::unique_ptr<SimulatedSynthInProcess> synth;
};

// When the synthesizer's port goes: once the spool has ended (its dumps named by a notice of
// their own), or while it still hands dumps (named by the spool's notice, which counts only
// what the system took).
enum class PortGoes { AfterTheRun, DuringTheRun };

class DumpsHeldAtALossOfThePort : public DumpsHeldAtALoss,
                                  public ::testing::WithParamInterface<PortGoes>
{
};

// Ten slots initialised through the spool window at 100 ms; after three dumps have arrived the
// system takes nothing on, its buffer still taking what follows, and the synthesizer's port goes:
// a second later, once the spool has handed the seven others, or once it has handed four of them.
// The port comes back once the loss is found, the system running again.
TEST_P(DumpsHeldAtALossOfThePort, TheDumpsTheSystemNeverTookAreNamedAndWrittenAgain)
{
    constexpr int Slots = 10;
    const bool duringTheRun = GetParam() == PortGoes::DuringTheRun;
    // Whole messages, as JACK takes them.
    midi->setPartialSysex(false);
    ASSERT_NO_FATAL_FAILURE(startPastSplash());
    synth = std::make_unique<SimulatedSynthInProcess>(*midi, synthName, synthName);
    MIDI_Module::Poll();
    ASSERT_TRUE(waitUntil([] { return TransferLink::isOnLine(); }, Patience));
    // The store's bank is what the synthesizer holds, as after a receive.
    std::vector<Bytes> before;
    for (int slot = 0; slot < Slots; ++slot) {
        before.push_back(synth->synth.banks[Bank][static_cast<std::size_t>(slot)]);
        ULK_Program program;
        program.SetData(before.back());
        Declaration_Module::X_PROG.put(Bank, slot, program);
    }
    // The dumps handed to the system.
    int handed = 0;
    bool dumpLeaving = false;
    midiHooks().traffic.set([&](bool outgoing, const Bytes &bytes) {
        dumpLeaving = outgoing && isDumpInto(bytes, Bank);
    });
    midiHooks().lampOut.set([&] {
        if (std::exchange(dumpLeaving, false))
            ++handed;
    });
    const auto portGoes = [&] {
        midi->removeSource(synthName);
        midi->removeDestination(synthName);
    };

    bool still = false;
    bool gone = false;
    Clock::time_point stillAt;
    QTimer looking;
    QObject::connect(&looking, &QTimer::timeout, [&] {
        if (!still && dumpsDelivered() >= 3) {
            midi->setStandingStill(true);
            still = true;
            stillAt = Clock::now();
        }
        if (duringTheRun && still && !gone && handed >= 7) {
            portGoes();
            gone = true;
        }
    });
    looking.start(1);
    platform::ModalRun::setRunner([&](QDialog &dialog) {
        auto *spool = dynamic_cast<WinPrgSend *>(&dialog);
        ASSERT_NE(spool, nullptr);
        setTheDelayTo100(*spool->TM());
        ASSERT_EQ(WinPrgSend_supportModule::TimerSpoolPeriod, 100);
        Pointer::clickOn(*spool->PushOK());
        dialog.exec();
    });
    std::vector<std::int64_t> everySlot;
    for (int slot = 0; slot < Slots; ++slot)
        everySlot.push_back(slot);
    bankWriterHooks().EXE_Initialize_Programs_In_Bank(Bank, "Initialize Programs: ", "in the Bank?",
                                                      everySlot);
    looking.stop();
    ASSERT_TRUE(still);
    ASSERT_EQ(gone, duringTheRun);
    const int arrived = static_cast<int>(dumpsDelivered());
    ASSERT_GE(arrived, 3);
    ASSERT_LT(arrived, handed - 2) << "the system took dumps after it stood still";
    ASSERT_EQ(handed, duringTheRun ? 7 : Slots);
    // The store took each dump as it was handed.
    ULK_Program initialProgram;
    initialProgram.INITIALIZE();
    for (int slot = 0; slot < Slots; ++slot)
        ASSERT_EQ(Declaration_Module::X_PROG(Bank, slot).Data,
                  slot < handed ? initialProgram.Data : before[static_cast<std::size_t>(slot)])
            << slot;

    if (!duringTheRun) {
        ASSERT_TRUE(told.empty()) << told.front();
        // A second of standing still, then the port goes: found by the watch.
        ASSERT_TRUE(
            waitUntil([&] { return Clock::now() - stillAt >= std::chrono::seconds(1); }, Patience));
        portGoes();
    }
    ASSERT_TRUE(waitUntil([] { return !TransferLink::isOnLine(); }, Patience));
    EXPECT_TRUE(waitUntil([&] { return !told.empty(); }, 3000))
        << "nothing told of the dumps that never arrived";
    ASSERT_EQ(told.size(), 1U) << allTold(told);
    EXPECT_NE(told[0].find(slotNames(Bank, arrived, handed) + NeverTaken), std::string::npos)
        << told[0];
    if (duringTheRun) {
        EXPECT_EQ(
            told[0].rfind("Writing stopped after " + std::to_string(arrived) + " programs: ", 0),
            0U)
            << "the spool counted what the system never took: " << told[0];
    }
    for (int slot = 0; slot < arrived; ++slot)
        EXPECT_EQ(told[0].find(Declaration_Module::FormatPrg(Bank, slot)), std::string::npos)
            << "slot " << slot << " arrived: " << told[0];
    for (int slot = 0; slot < Slots; ++slot)
        EXPECT_EQ(SlotsToWriteAgain::listed(Bank, slot), slot >= arrived && slot < handed) << slot;

    // The system runs again and the port is back: the editor writes the slots again by itself.
    midi->setStandingStill(false);
    offerSynthAgain();
    EXPECT_TRUE(waitUntil([&] { return slotsHeldOtherwise(Slots).empty(); }, Patience))
        << "slots the synthesizer holds otherwise than the store:" << slotsHeldOtherwise(Slots);
    EXPECT_TRUE(SlotsToWriteAgain::all().empty());
    EXPECT_EQ(told.size(), 1U) << allTold(told);
}

INSTANTIATE_TEST_SUITE_P(Losses, DumpsHeldAtALossOfThePort,
                         ::testing::Values(PortGoes::AfterTheRun, PortGoes::DuringTheRun),
                         [](const ::testing::TestParamInfo<PortGoes> &when) {
                             return when.param == PortGoes::AfterTheRun ? "AfterTheRun"
                                                                        : "DuringTheRun";
                         });

// The editor started on a JACK server of its own with the simulated synthesizer on line.
class DumpsHeldAtALossOverJack : public EditorPanelRun
{
protected:
    void TearDown() override
    {
        // A server left stopped would hold up every closing of the editor's ports.
        if (stopped && !killed)
            server.end(true);
        WinPrgSend_supportModule::TimerSpoolPeriod = 0;
        for (auto &bank : Transmit_Support::G5_Bank)
            bank.reset();
        MIDI_Port_Module::KillMIDI();
        peer.reset();
        if (stopped && !server.isRunning()) {
            EXPECT_TRUE(server.start()) << server.error();
        }
        EditorPanelRun::TearDown();
    }

    int dumpsReceived() const
    {
        int count = 0;
        for (const Bytes &message : peer->received())
            if (isDumpInto(message, Bank))
                ++count;
        return count;
    }

    std::string slotsHeldOtherwise() const
    {
        std::string differ;
        for (int slot = 0; slot < SimulatedSynth::Programs; ++slot)
            if (peer->synth.banks[Bank][static_cast<std::size_t>(slot)] !=
                Declaration_Module::X_PROG(Bank, slot).Data)
                differ.append(" ").append(std::to_string(slot));
        return differ;
    }

    std::unique_ptr<SimulatedSynthPeer> peer;
    bool stopped = false;
    bool killed = false;
};

// A bank transmitted at 100 ms; the server stopped (SIGSTOP) after some two seconds, its ring
// taking dumps until it is full, then killed three seconds later with the synthesizer's client;
// both come back, the synthesizer holding what it held.
TEST_F(DumpsHeldAtALossOverJack, ATransmitOverAStoppedThenKilledServerCountsOnlyWhatReachedIt)
{
    ASSERT_NO_FATAL_FAILURE(startWithTheStandIn(peer));
    std::vector<Bytes> before;
    std::vector<Bytes> changed;
    BankClass &staged = Transmit_Support::New_Bank(Bank);
    for (int slot = 0; slot < SimulatedSynth::Programs; ++slot) {
        const auto at = static_cast<std::size_t>(slot);
        before.push_back(peer->synth.banks[Bank][at]);
        ULK_Program old;
        old.SetData(before[at]);
        Declaration_Module::X_PROG.put(Bank, slot, old);
        Bytes data = SimulatedSynth::makeProgram(7, slot);
        data[115] = 5; // a category the lists need not mend
        changed.push_back(data);
        staged.PRG[at].SetData(data);
    }
    // The dumps the editor hands to JACK, and when it last did.
    int handed = 0;
    Clock::time_point lastHanded = Clock::now();
    midiHooks().traffic.set([&](bool outgoing, const Bytes &bytes) {
        if (outgoing && isDumpInto(bytes, Bank)) {
            ++handed;
            lastHanded = Clock::now();
        }
    });
    Clock::time_point stoppedAt;
    int handedAtTheKill = 0;
    const auto serverPid = static_cast<pid_t>(server.processId());
    bool closedByItself = false;
    platform::ModalRun::setRunner([&](QDialog &dialog) {
        auto *transmit = dynamic_cast<M_TRN *>(&dialog);
        ASSERT_NE(transmit, nullptr);
        setTheDelayTo100(*transmit->TM());
        ASSERT_EQ(WinPrgSend_supportModule::TimerSpoolPeriod, 100);
        Pointer::clickOn(*transmit->StartCom());
        closedByItself = waitForItToClose(dialog, [&] {
            if (!stopped && dumpsReceived() >= 20) {
                server.hold();
                stopped = true;
                stoppedAt = Clock::now();
            }
            // Killed once the server has stood still for three seconds and the editor's output
            // has taken nothing for half a second: the ring is full.
            if (stopped && !killed && Clock::now() - stoppedAt >= std::chrono::seconds(3) &&
                MIDI_Port_Module::waitingMessages() > 0 &&
                Clock::now() - lastHanded >= std::chrono::milliseconds(500)) {
                handedAtTheKill = handed;
                ASSERT_EQ(serverPid, static_cast<pid_t>(server.processId()));
                server.end(true);
                killed = true;
            }
        });
    });
    staged.Send_Bank(Bank, false);
    ASSERT_TRUE(killed);
    ASSERT_TRUE(closedByItself);
    // The synthesizer has taken every message its client received, the last ones maybe as the
    // server died.
    ASSERT_TRUE(waitUntil([&] { return peer->synth.received.size() == peer->received().size(); },
                          Patience));
    const int received = dumpsReceived();
    ASSERT_GT(handedAtTheKill, received + 5) << "the stopped server's ring took dumps";
    ASSERT_EQ(told.size(), 1U) << allTold(told);
    const std::string prefix = "Writing stopped after ";
    ASSERT_EQ(told[0].rfind(prefix, 0), 0U) << told[0];
    const int written = std::stoi(told[0].substr(prefix.size()));
    // A dump handed in the server's last cycle may have reached the synthesizer though no later
    // cycle showed it taken: it is counted as not written and written again, the same program.
    EXPECT_GE(written + 1, received) << told[0];
    EXPECT_LE(written, received + 1)
        << "counted as written though JACK never took them: " << told[0];
    EXPECT_NE(told[0].find(slotNames(Bank, written, handedAtTheKill) + NeverTaken),
              std::string::npos)
        << told[0];
    // The store took every dump handed.
    for (int slot = 0; slot < SimulatedSynth::Programs; ++slot) {
        const auto at = static_cast<std::size_t>(slot);
        EXPECT_EQ(Declaration_Module::X_PROG(Bank, slot).Data,
                  slot < handedAtTheKill ? changed[at] : before[at])
            << slot;
    }
    for (int slot = 0; slot < SimulatedSynth::Programs; ++slot)
        EXPECT_EQ(SlotsToWriteAgain::listed(Bank, slot), slot >= written && slot < handedAtTheKill)
            << slot;

    // The server comes back, and the synthesizer with what it holds.
    const auto held = peer->synth.banks;
    peer.reset();
    ASSERT_TRUE(server.start()) << server.error();
    stopped = killed = false;
    peer = std::make_unique<SimulatedSynthPeer>();
    peer->synth.banks = held;
    ASSERT_TRUE(peer->open()) << peer->error();
    EXPECT_TRUE(waitUntil([&] { return slotsHeldOtherwise().empty(); }, 3 * Patience))
        << "slots the synthesizer holds otherwise than the store:" << slotsHeldOtherwise();
    EXPECT_TRUE(SlotsToWriteAgain::all().empty());
}

} // namespace
