// The started editor writes a bank through the transmit window at the window's lowest delay,
// over a JACK server of its own to the simulated synthesizer (the port keeps 10 ms after each
// dump). The window closes only once the last dump has left the editor, so a quit right after
// it loses nothing; a server that dies during the run ends it with what left.

#include "EditorPanelRun.h"

#include "banks/SlotsToWriteAgain.h"
#include "banks/Transmit_Support.h"
#include "banks/WinPrgSend_supportModule.h"
#include "banks/ui/M_TRN.h"
#include "support/JackServer.h"
#include "support/Pointer.h"
#include "support/SimulatedSynthPorts.h"

#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace {

constexpr int Bank = 2;

class TransmitOverJack : public EditorPanelRun
{
protected:
    void TearDown() override
    {
        WinPrgSend_supportModule::TimerSpoolPeriod = 0;
        for (auto &bank : Transmit_Support::G5_Bank)
            bank.reset();
        MIDI_Port_Module::KillMIDI();
        peer.reset();
        EditorPanelRun::TearDown();
    }

    // The editor started with the stand-in on line, and bank Bank of the store holding
    // programs the synthesizer does not have.
    void startWithANewBank()
    {
        ASSERT_NO_FATAL_FAILURE(startWithTheStandIn(peer));
        for (int slot = 0; slot < SimulatedSynth::Programs; ++slot) {
            ULK_Program program;
            program.SetData(SimulatedSynth::makeProgram(7, slot));
            Declaration_Module::X_PROG.put(Bank, slot, program);
            before.push_back(peer->synth.banks[Bank][static_cast<std::size_t>(slot)]);
        }
        ASSERT_NE(before[0], Declaration_Module::X_PROG(Bank, 0).Data);
    }

    // The user's part in the transmit window: the delay to its lowest (Home on the slider),
    // Start, then the wait for the window to close by itself; whileWaiting runs at each look.
    void pressStartAtTheLowestDelay(std::function<void()> whileWaiting = [] {})
    {
        platform::ModalRun::setRunner([this, whileWaiting](QDialog &dialog) {
            auto *transmit = dynamic_cast<M_TRN *>(&dialog);
            ASSERT_NE(transmit, nullptr);
            transmit->TM()->setFocus();
            QTest::keyClick(transmit->TM(), Qt::Key_Home);
            ASSERT_EQ(transmit->TM()->value(), WinPrgSend_supportModule::SliderMinimum);
            ASSERT_EQ(WinPrgSend_supportModule::TimerSpoolPeriod,
                      WinPrgSend_supportModule::SliderMinimum);
            Pointer::clickOn(*transmit->StartCom());
            closedByItself = waitForItToClose(dialog, whileWaiting);
        });
    }

    // The program dumps into Bank that reached the stand-in.
    int dumpsReceived() const
    {
        int count = 0;
        for (const Bytes &message : peer->received())
            if (message.size() == 1178 && message[3] == 0x02 && message[4] == Bank)
                ++count;
        return count;
    }

    std::unique_ptr<SimulatedSynthPeer> peer;
    std::vector<Bytes> before;
    bool closedByItself = false;
};

// The user quits as soon as the window has closed: every program reaches the synthesizer.
TEST_F(TransmitOverJack, AQuitRightAfterTheWindowClosedLosesNoProgram)
{
    ASSERT_NO_FATAL_FAILURE(startWithANewBank());
    pressStartAtTheLowestDelay();
    Transmit_Support::New_Bank(Bank).Write_Bank(Bank, false);
    ASSERT_TRUE(closedByItself);
    EXPECT_TRUE(told.empty()) << told.front();
    answerYes = true;
    EditX::existing()->close();
    ASSERT_EQ(quits, 1);

    const auto stored = [](int slot) { return Declaration_Module::X_PROG(Bank, slot).Data; };
    waitUntil([&] { return dumpsReceived() >= 100; }, Patience);
    QApplication::processEvents();
    EXPECT_EQ(dumpsReceived(), 100);
    std::string missing;
    for (int slot = 0; slot < SimulatedSynth::Programs; ++slot)
        if (peer->synth.banks[Bank][static_cast<std::size_t>(slot)] != stored(slot))
            missing.append(" ").append(std::to_string(slot));
    EXPECT_EQ(missing, "") << "slots the synthesizer never got";
}

// The JACK server is killed while the run goes: the window closes, the user is told how many
// programs were written, counted by the dumps that left the editor and that JACK took, and the
// store holds those that left only. One taken as the server died counts as written (one at
// most), and the notice names it as possibly not received; one handed that JACK never took
// (its ring not yet emptied by a cycle) is not counted, and the notice names it as not
// received; the editor writes both again.
TEST_F(TransmitOverJack, AServerKilledDuringTheRunEndsItWithWhatLeft)
{
    ASSERT_NO_FATAL_FAILURE(startWithANewBank());
    std::vector<Bytes> changed;
    for (int slot = 0; slot < SimulatedSynth::Programs; ++slot)
        changed.push_back(Declaration_Module::X_PROG(Bank, slot).Data);
    // The store's bank goes back to what the synthesizer holds; the staged copy is written.
    BankClass &staged = Transmit_Support::New_Bank(Bank);
    for (int slot = 0; slot < SimulatedSynth::Programs; ++slot) {
        staged.PRG[static_cast<std::size_t>(slot)].SetData(changed[static_cast<std::size_t>(slot)]);
        ULK_Program old;
        old.SetData(before[static_cast<std::size_t>(slot)]);
        Declaration_Module::X_PROG.put(Bank, slot, old);
    }
    // The dumps handed to JACK.
    int handed = 0;
    bool dumpLeaving = false;
    midiHooks().traffic.set([&](bool outgoing, const Bytes &bytes) {
        dumpLeaving = outgoing && bytes.size() == 1178 && bytes[3] == 0x02 && bytes[4] == Bank;
    });
    midiHooks().lampOut.set([&] {
        if (std::exchange(dumpLeaving, false))
            ++handed;
    });
    bool killed = false;
    int receivedBeforeTheEnd = 0;
    pressStartAtTheLowestDelay([&] {
        if (!killed && dumpsReceived() >= 20) {
            killed = true;
            server.end(true);
            receivedBeforeTheEnd = dumpsReceived();
        }
    });
    staged.Send_Bank(Bank, false);
    ASSERT_TRUE(killed);
    ASSERT_TRUE(closedByItself);
    QApplication::processEvents();
    const int received = dumpsReceived();
    EXPECT_GE(received, receivedBeforeTheEnd);
    ASSERT_EQ(told.size(), 1U);
    const std::string prefix = "Writing stopped after ";
    ASSERT_EQ(told[0].rfind(prefix, 0), 0U) << told[0];
    const int written = std::stoi(told[0].substr(prefix.size()));
    // The whole server stopped, and the notice says so; it names the dumps counted that the
    // synthesizer may not have received, for the user to write again.
    EXPECT_NE(told[0].find(": JACK has stopped."), std::string::npos) << told[0];
    EXPECT_EQ(told[0].find("the MIDI output is closed"), std::string::npos) << told[0];
    for (int slot = received; slot < written; ++slot)
        EXPECT_NE(told[0].find(Declaration_Module::FormatPrg(Bank, slot)), std::string::npos)
            << "slot " << slot
            << " left but never arrived, and the notice does not name it: " << told[0];
    // A dump handed in the server's last cycle may have reached the synthesizer though no later
    // cycle showed it taken: it is counted as not written, named and written again.
    EXPECT_GE(written + 1, received);
    EXPECT_LE(written, received + 1) << "at most the dump taken as the server died";
    EXPECT_GE(handed, written);
    for (int slot = written; slot < handed; ++slot) {
        const std::string name = Declaration_Module::FormatPrg(Bank, slot);
        EXPECT_NE(told[0].find(name), std::string::npos)
            << "slot " << slot << " JACK never took, and the notice does not name it: " << told[0];
        EXPECT_TRUE(SlotsToWriteAgain::listed(Bank, slot)) << slot;
    }
    for (int slot = 0; slot < SimulatedSynth::Programs; ++slot) {
        const std::size_t at = static_cast<std::size_t>(slot);
        EXPECT_EQ(Declaration_Module::X_PROG(Bank, slot).Data,
                  slot < handed ? changed[at] : before[at])
            << slot;
        if (slot < received) {
            EXPECT_EQ(peer->synth.banks[Bank][at], changed[at]) << slot;
        }
    }
    EXPECT_EQ(MIDI_Port_Module::waitingMessages(), 0);
    // The stand-in's client ended with the server; the server comes back for the stop.
    MIDI_Port_Module::KillMIDI();
    peer.reset();
    ASSERT_TRUE(server.start()) << server.error();
}

} // namespace
