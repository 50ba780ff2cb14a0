// The bank manager of the started editor fetches a bank from the simulated synthesizer and
// writes an edited copy back, over a JACK server of its own, through the window's own button
// and menu item and the real receive and transmit windows.

#include "EditorPanelRun.h"

#include "banks/WinPrgSend_supportModule.h"
#include "banks/ui/M_TRN.h"
#include "controls/UlKBut.h"
#include "midi/SysexMessage.h"
#include "midi/ui/M_REC.h"
#include "support/JackServer.h"
#include "support/Pointer.h"
#include "support/SimulatedSynthPorts.h"

#include <QAction>
#include <QPushButton>

#include <array>
#include <functional>

namespace {

class BankManagerOverJack : public EditorPanelRun
{
protected:
    using Bank = std::array<Bytes, SimulatedSynth::Programs>;

    void TearDown() override
    {
        WinPrgSend_supportModule::TimerSpoolPeriod = 0;
        EditorPanelRun::TearDown();
    }

    // A distinct program whose name and category are as a bank list leaves them when it draws
    // the row (it blanks control bytes in the name and zeroes a category beyond the last).
    static Bytes tidyProgram(int bank, int program, const std::string &name)
    {
        ULK_Program sound;
        sound.SetData(SimulatedSynth::makeProgram(bank, program));
        sound.SetNameA(name);
        sound.SetCat(program % (ULK_Program::HighestCategory + 1));
        return sound.Data;
    }

    static Bank storedBank(int bank)
    {
        Bank programs;
        for (int program = 0; program < SimulatedSynth::Programs; ++program)
            programs[static_cast<std::size_t>(program)] =
                Declaration_Module::X_PROG(bank, program).Data;
        return programs;
    }

    // The slots in which two banks differ, for a failure message.
    static std::string differingSlots(const Bank &one, const Bank &other)
    {
        // Appended: " " + std::to_string(slot) makes GCC 12 at -O3 report a copy beyond any
        // object's size inside the standard library (a false report).
        std::string found;
        for (std::size_t slot = 0; slot < one.size(); ++slot)
            if (one[slot] != other[slot])
                found.append(" ").append(std::to_string(slot));
        return found.empty() ? " none" : found;
    }

    // The user's part in the receive and transmit windows: press Start, then wait for the
    // window to close itself once the bank is through; whileWaiting runs at every look.
    void pressStartInTransferWindows(std::function<void()> whileWaiting = [] {})
    {
        platform::ModalRun::setRunner([this, whileWaiting](QDialog &dialog) {
            dialogs.push_back(dialog.windowTitle().toStdString());
            QPushButton *start = nullptr;
            if (auto *receive = dynamic_cast<M_REC *>(&dialog))
                start = receive->StartCom();
            else if (auto *transmit = dynamic_cast<M_TRN *>(&dialog))
                start = transmit->StartCom();
            if (!start)
                return;
            Pointer::clickOn(*start);
            closedByItself = waitForItToClose(dialog, whileWaiting);
        });
    }

    bool closedByItself = false;
};

TEST_F(BankManagerOverJack, ABankIsReceivedAndAnEditedCopyTransmittedAtTheWritersPace)
{
    constexpr int BankNo = 2;
    ASSERT_TRUE(server.start()) << server.error();
    SimulatedSynthPeer peer;
    Bank &synthBank = peer.synth.banks[BankNo];
    for (int program = 0; program < SimulatedSynth::Programs; ++program)
        synthBank[static_cast<std::size_t>(program)] =
            tidyProgram(BankNo, program, "Synth Bank " + std::to_string(program));
    ASSERT_TRUE(peer.open()) << peer.error();
    ASSERT_TRUE(startOnJack(peer));
    endSplash();
    // The start-up's own exchange is over before the bank manager asks for anything.
    ASSERT_TRUE(waitUntil([&] { return peer.synth.repliesSent > 0; }, Patience));
    ASSERT_NE(storedBank(BankNo), synthBank);

    ASSERT_TRUE(
        MenuDispatch::choose(EditX::existing(), "FilePyx208BankManagerLibrarian", -1, false));
    P_BANK *window = P_BANK::existing();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    Pointer::clickOn(*window->ButB(BankNo));
    ASSERT_EQ(Program_Module::Cur_SBn, BankNo);
    pressStartInTransferWindows();

    // Receive: the window fetches all 100 programs into the store, which the bank list shows.
    Pointer::clickOn(*window->but_Bank_REC());
    ASSERT_EQ(dialogs.size(), 1U);
    EXPECT_TRUE(closedByItself);
    ASSERT_TRUE(waitUntil([&] { return storedBank(BankNo) == synthBank; }, Patience))
        << "slots that differ:" << differingSlots(storedBank(BankNo), synthBank);
    QApplication::processEvents();
    // Drawing the received rows left them as they came.
    EXPECT_EQ(storedBank(BankNo), synthBank);

    // The editor's copy changes in a dozen slots, then Transmit writes it into the synthesizer,
    // one program dump per slot with the chosen pause between two.
    for (int program = 0; program < SimulatedSynth::Programs; program += 9) {
        ULK_Program changed;
        changed.SetData(tidyProgram(7, program, "Sent " + std::to_string(program)));
        Declaration_Module::X_PROG.put(BankNo, program, changed);
    }
    const Bank edited = storedBank(BankNo);
    ASSERT_NE(edited, synthBank);
    constexpr int PauseMs = 40;
    WinPrgSend_supportModule::TimerSpoolPeriod = PauseMs;
    const std::size_t receivedBefore = peer.synth.received.size();
    const auto isDump = [&](std::size_t i) {
        const Bytes &message = peer.synth.received[i];
        return message.size() > 5 && message[3] == SysexMessage::ProgramDump;
    };
    const auto dumpsSince = [&] {
        std::vector<Bytes> dumps;
        for (std::size_t i = receivedBefore; i < peer.synth.received.size(); ++i)
            if (isDump(i))
                dumps.push_back(peer.synth.received[i]);
        return dumps;
    };
    // When the first and the last dump reached the synthesizer.
    Clock::time_point firstArrival;
    Clock::time_point lastArrival;
    std::size_t looked = receivedBefore;
    const auto noteArrivals = [&] {
        for (; looked < peer.synth.received.size(); ++looked)
            if (isDump(looked)) {
                lastArrival = Clock::now();
                if (firstArrival == Clock::time_point{})
                    firstArrival = lastArrival;
            }
    };
    pressStartInTransferWindows(noteArrivals);
    answerYes = true;
    asked.clear();
    closedByItself = false;
    QAction *transmit = window->menuItem("MIDI_TransmitUserBank");
    ASSERT_NE(transmit, nullptr);
    ASSERT_TRUE(transmit->isEnabled());
    transmit->trigger();
    ASSERT_EQ(asked,
              std::vector<std::string>{"This will replace Bank U: 200...299. Are you sure?"});
    ASSERT_EQ(dialogs.size(), 2U);
    EXPECT_TRUE(closedByItself);
    ASSERT_TRUE(waitUntil(
        [&] {
            noteArrivals();
            return synthBank == edited;
        },
        Patience))
        << dumpsSince().size()
        << " program dumps arrived; slots that differ:" << differingSlots(synthBank, edited);
    EXPECT_EQ(storedBank(BankNo), edited);
    // Nothing more, nothing twice, nothing elsewhere: slot after slot of this bank.
    const std::vector<Bytes> dumps = dumpsSince();
    ASSERT_EQ(dumps.size(), 100U);
    for (std::size_t slot = 0; slot < dumps.size(); ++slot) {
        EXPECT_EQ(dumps[slot][4], BankNo) << slot;
        EXPECT_EQ(static_cast<std::size_t>(dumps[slot][5]), slot);
    }
    // Paced: the port's own pause after each SysEx message (10 ms here) lets 100 dumps sent
    // back to back reach the synthesizer within about a second; with the writer's pause the
    // first and last are sent 99 pauses apart. Half of that allows for the late deliveries
    // and late looks of a busy machine.
    const auto span =
        std::chrono::duration_cast<std::chrono::milliseconds>(lastArrival - firstArrival);
    RecordProperty("dumps_span_ms", static_cast<int>(span.count()));
    EXPECT_GE(span, std::chrono::milliseconds(99 * PauseMs / 2));

    MIDI_Port_Module::KillMIDI();
}

} // namespace
