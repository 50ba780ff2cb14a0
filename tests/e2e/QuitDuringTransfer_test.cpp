// A transfer at its window's lowest delay (the bank transmit, the program spool) hands program
// dumps one after another, each once the one before has left the output's queue, and stores each
// program once its dump has left. The editor is ended from outside while a dump waits behind the
// output's pause (Ctrl+C, kill, the terminal closing, the desktop session's end, Ctrl+C twice):
// what reached the synthesizer is what the saved banks hold at the next start, no dump is handed
// once the quit has begun, and the MIDI status line counts what is left and clears. The session
// manager's save alone (a logout called off) leaves the run going on. Last, the same over a real
// JACK server with the editor as a process of its own.

#include "EditorPanelRun.h"

#include "banks/BankClass.h"
#include "banks/BankWriterHooks.h"
#include "banks/SlotsToWriteAgain.h"
#include "banks/Transmit_Support.h"
#include "banks/WinPrgSend_supportModule.h"
#include "banks/ui/M_TRN.h"
#include "banks/ui/WinPrgSend.h"
#include "editor/TopFrame.h"
#include "midi/OutputPacer.h"
#include "platform/core/SafeFile.h"
#include "support/Pointer.h"
#include "support/ProcessState.h"
#include "support/SimulatedSynthPorts.h"

#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSessionManager>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <array>
#include <csignal>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <sys/types.h>

// Named: the suites are compiled a few files at a time, and these names are common.
namespace quitDuringTransfer {

using Bytes = platform::ByteBuffer;

constexpr int Bank = 2;

const std::string SendingPrefix =
    "Sending what waits for the synthesizer before the editor quits: ";

bool isDumpInto(const Bytes &message, int bank)
{
    return message.size() == 1178 && message[3] == 0x02 && message[4] == bank;
}

// The synthesizer's sequencer stop (NRPN 105 = 0 on channel 1) among the messages: its index,
// or the number of messages where it is not there.
std::size_t sequencerStopAt(const std::vector<Bytes> &messages)
{
    const std::vector<Bytes> stop{{0xB0, 99, 0}, {0xB0, 98, 105}, {0xB0, 6, 0}, {0xB0, 38, 0}};
    for (std::size_t i = 0; i + stop.size() <= messages.size(); ++i)
        if (std::equal(stop.begin(), stop.end(), messages.begin() + static_cast<std::ptrdiff_t>(i)))
            return i;
    return messages.size();
}

// The count the status line names, or -1 where it says something else.
int countShown(const std::string &text)
{
    if (text.rfind(SendingPrefix, 0) != 0)
        return -1;
    return std::stoi(text.substr(SendingPrefix.size()));
}

enum class Transfer { BankTransmit, ProgramSpool };

// How the end reaches the editor.
enum class End {
    Kill,       // SIGTERM
    CtrlC,      // SIGINT
    Hangup,     // SIGHUP: the terminal closed
    Session,    // the session manager's save, then the session's end
    CtrlCTwice, // SIGINT, and again once the quit sends what waits
};

std::string nameOf(Transfer transfer)
{
    return transfer == Transfer::BankTransmit ? "BankTransmit" : "ProgramSpool";
}

void PrintTo(Transfer transfer, std::ostream *out)
{
    *out << nameOf(transfer);
}

std::string nameOf(End end)
{
    switch (end) {
    case End::Kill:
        return "Kill";
    case End::CtrlC:
        return "CtrlC";
    case End::Hangup:
        return "Hangup";
    case End::Session:
        return "SessionEnd";
    case End::CtrlCTwice:
        return "CtrlCTwice";
    }
    return {};
}

void PrintTo(End end, std::ostream *out)
{
    *out << nameOf(end);
}

// How the transfer's window runs when the end comes.
enum class Window {
    // In its own modal run, as in the editor: the end closes it, and its run stops once that
    // modal run has returned, which may be after the quit has begun.
    Modal,
    // Shown, and left open by the end: the run goes on into the quit, and only the quit stops it.
    Open,
};

std::string nameOf(Window window)
{
    return window == Window::Modal ? "Modal" : "Open";
}

void PrintTo(Window window, std::ostream *out)
{
    *out << nameOf(window);
}

// The user's part in the transfer's window: the delay slider to its lowest (Home), then Start,
// or for the program spool More, Home and OK. Then the wait for the window to close, or with a
// window left open, for the run to end or the editor to quit.
void answerAtTheLowestDelay(QDialog &dialog, Window window)
{
    QSlider *delay = nullptr;
    QPushButton *go = nullptr;
    if (auto *transmit = dynamic_cast<M_TRN *>(&dialog)) {
        delay = transmit->TM();
        go = transmit->StartCom();
    } else if (auto *spool = dynamic_cast<WinPrgSend *>(&dialog)) {
        Pointer::clickOn(*spool->PushMORE());
        delay = spool->TM();
        go = spool->PushOK();
    }
    ASSERT_NE(go, nullptr);
    delay->setFocus();
    QTest::keyClick(delay, Qt::Key_Home);
    ASSERT_EQ(WinPrgSend_supportModule::TimerSpoolPeriod, WinPrgSend_supportModule::SliderMinimum);
    Pointer::clickOn(*go);
    if (window == Window::Modal) {
        // The unfolded spool window shows DONE at the end of its run, and the user presses it.
        QTimer done;
        QObject::connect(&done, &QTimer::timeout, [&dialog] {
            if (auto *spool = dynamic_cast<WinPrgSend *>(&dialog);
                spool && spool->ButDone()->isVisible())
                Pointer::clickOn(*spool->ButDone());
        });
        done.start(10);
        dialog.exec();
        return;
    }
    const QPointer<QDialog> open(&dialog);
    waitUntil(
        [&] {
            auto *spool = dynamic_cast<WinPrgSend *>(open.data());
            return !open || !open->isVisible() || (spool && spool->ButDone()->isVisible()) ||
                   Additions_Module::QUITED;
        },
        120000);
}

// The program the transfer writes into the slot.
Bytes writtenBy(Transfer transfer, int slot)
{
    if (transfer == Transfer::BankTransmit) {
        Bytes data = SimulatedSynth::makeProgram(7, slot);
        data[115] = 5; // a category the lists need not mend when they show it
        return data;
    }
    ULK_Program initial;
    initial.INITIALIZE();
    return initial.Data;
}

// Starts the transfer into Bank: the bank transmit writes programs of another bank, the spool
// initialises every slot.
void startTransfer(Transfer transfer)
{
    if (transfer == Transfer::BankTransmit) {
        BankClass &staged = Transmit_Support::New_Bank(Bank);
        for (int slot = 0; slot < SimulatedSynth::Programs; ++slot)
            staged.PRG[static_cast<std::size_t>(slot)].SetData(writtenBy(transfer, slot));
        staged.Send_Bank(Bank, false);
        return;
    }
    std::vector<std::int64_t> everySlot;
    for (int slot = 0; slot < SimulatedSynth::Programs; ++slot)
        everySlot.push_back(slot);
    bankWriterHooks().EXE_Initialize_Programs_In_Bank(Bank, "Initialize Programs: ", "in the Bank?",
                                                      everySlot);
}

// The editor started as main() starts it, over the in-process MIDI system with the stand-in for
// the synthesizer behind its port, the store's bank as the synthesizer holds it.
class TransferRun : public AppRun
{
protected:
    // Long enough that the quit begins while a dump still waits behind it, on a busy machine.
    static constexpr int PauseMs = 100;

    void SetUp() override
    {
        AppRun::SetUp();
        // Started from a terminal, Ctrl+C reaches the editor; a test run started in the
        // background by a script may have passed it on as ignored.
        m_interrupt = std::signal(SIGINT, SIG_DFL);
        // Whole messages, as JACK takes them: the queue's count is the count of messages.
        midi->setPartialSysex(false);
        AppStartup::_WatchEndRequests();
        startPastSplash();
        MIDI_Port_Module::setSysexPause(PauseMs);
        synth = std::make_unique<SimulatedSynthInProcess>(*midi, synthName, synthName);
        // The store's bank is what the synthesizer holds, as after a receive.
        for (int slot = 0; slot < SimulatedSynth::Programs; ++slot) {
            ULK_Program program;
            program.SetData(synth->synth.banks[Bank][static_cast<std::size_t>(slot)]);
            Declaration_Module::X_PROG.put(Bank, slot, program);
        }
        // Every program dump the transfer hands to the port layer is counted.
        TransferLink::services().sendSysex.set([this](const Bytes &message) {
            if (isDumpInto(message, Bank))
                ++handed;
            return MIDI_Module::Send_sysex(message);
        });
    }

    void TearDown() override
    {
        platform::ModalRun::setRunner({});
        // The transfer's window goes with its run: the next test opens one of its own.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        synth.reset();
        AppStartup::_StopWatchingEndRequests();
        std::signal(SIGINT, m_interrupt);
        Additions_Module::sessionDataCommitted = false;
        WinPrgSend_supportModule::TimerSpoolPeriod = 0;
        for (auto &bank : Transmit_Support::G5_Bank)
            bank.reset();
        AppRun::TearDown();
    }

    // Whether the synthesizer's sequencer stop has reached the stand-in: all sent before it
    // has arrived then.
    bool synthesizerStopped() const
    {
        const auto &nrpns = synth->synth.nrpns;
        return std::find(nrpns.begin(), nrpns.end(), SimulatedSynth::Nrpn{105, 0}) != nrpns.end();
    }

    // The slots of Bank where the banks read back from the saved files differ from the
    // stand-in's.
    std::string slotsSavedOtherwise(const std::array<Bytes, SimulatedSynth::Programs> &held)
    {
        resetModules();
        PreSave_Module::forgetLoadState();
        PreSave_Module::PreLoad_User();
        std::string differ;
        for (int slot = 0; slot < SimulatedSynth::Programs; ++slot)
            if (Declaration_Module::X_PROG(Bank, slot).Data != held[static_cast<std::size_t>(slot)])
                differ.append(" ").append(std::to_string(slot));
        return differ;
    }

    std::size_t dumpsDelivered() const
    {
        const auto messages = sentToSynth();
        return static_cast<std::size_t>(std::count_if(
            messages.begin(), messages.end(), [](const Bytes &m) { return isDumpInto(m, Bank); }));
    }

    // The end from outside, as the editor gets it.
    void endFromOutside(End end)
    {
        switch (end) {
        case End::Kill:
            std::raise(SIGTERM);
            break;
        case End::CtrlC:
        case End::CtrlCTwice:
            std::raise(SIGINT);
            break;
        case End::Hangup:
            std::raise(SIGHUP);
            break;
        case End::Session:
            // The session's end follows the manager's save as the window system's request to
            // quit the application.
            sessionSaveRequested();
            QCoreApplication::postEvent(qApp, new QEvent(QEvent::Quit));
            break;
        }
    }

    // Looked at every millisecond while the run goes and the quit runs: what the status line
    // shows against what waits, and the second Ctrl+C once the quit sends what waits.
    void look(End end)
    {
        if (!ended && dumpsDelivered() >= 3 && MIDI_Port_Module::waitingMessages() > 0) {
            ended = true;
            endFromOutside(end);
        }
        TopFrame *frame = TopFrame::current();
        if (!frame)
            return;
        const std::string text = frame->MidiStatus()->toolTip().toStdString();
        const int shown = countShown(text);
        if (shown < 0)
            return;
        const int waiting = MIDI_Port_Module::waitingMessages();
        if (shown != waiting)
            wrongCounts.push_back("\"" + text + "\" while " + std::to_string(waiting) + " wait");
        if (end == End::CtrlCTwice && !secondSignal) {
            secondSignal = true;
            std::raise(SIGINT);
        }
    }

    std::unique_ptr<SimulatedSynthInProcess> synth;
    int handed = 0;
    bool ended = false;
    bool secondSignal = false;
    std::vector<std::string> wrongCounts;

private:
    void (*m_interrupt)(int) = SIG_DFL;
};

class QuitDuringTransfer : public TransferRun,
                           public ::testing::WithParamInterface<std::tuple<Transfer, Window, End>>
{
};

class SessionSaveDuringTransfer : public TransferRun, public ::testing::WithParamInterface<Transfer>
{
};

TEST_P(QuitDuringTransfer, TheSavedBanksHoldWhatReachedTheSynthesizer)
{
    const auto [transfer, window, end] = GetParam();
    QTimer looking;
    QObject::connect(&looking, &QTimer::timeout, [this, end = end] { look(end); });
    looking.start(1);
    platform::ModalRun::setRunner(
        [window = window](QDialog &dialog) { answerAtTheLowestDelay(dialog, window); });
    startTransfer(transfer);
    ASSERT_TRUE(ended) << "the run ended before the end came";
    ASSERT_TRUE(waitUntil([&] { return quits > 0; }, Patience));
    ASSERT_TRUE(waitUntil([&] { return synthesizerStopped(); }, Patience));
    looking.stop();
    if (end == End::CtrlCTwice) {
        EXPECT_TRUE(secondSignal) << "the quit never sent what waited";
    }

    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(Additions_Module::QUITED);
    EXPECT_FALSE(MIDI_Port_Module::isOutputOpen());
    EXPECT_TRUE(told.empty()) << told.front();
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "Are you sure you want to exit?"), 0);
    // Every dump handed reached the synthesizer, none after its sequencer's stop: none was
    // handed once the quit had begun.
    const std::vector<Bytes> messages = sentToSynth();
    const std::size_t stop = sequencerStopAt(messages);
    ASSERT_LT(stop, messages.size());
    EXPECT_EQ(handed, static_cast<int>(dumpsDelivered()));
    for (std::size_t i = stop; i < messages.size(); ++i)
        EXPECT_FALSE(isDumpInto(messages[i], Bank)) << "a dump after the sequencer's stop";
    EXPECT_GE(dumpsDelivered(), 3U);
    EXPECT_LT(dumpsDelivered(), static_cast<std::size_t>(SimulatedSynth::Programs));
    // The status line counted what was left, and cleared.
    EXPECT_TRUE(wrongCounts.empty()) << wrongCounts.front();
    EXPECT_EQ(countShown(TopFrame::current()->MidiStatus()->toolTip().toStdString()), -1);

    // The next start reads what the synthesizer holds.
    const std::size_t written = dumpsDelivered();
    EXPECT_EQ(slotsSavedOtherwise(synth->synth.banks[Bank]), "")
        << "slots the saved banks hold otherwise than the synthesizer, of " << written
        << " written";
}

// The session manager's save comes while the transfer runs, and the logout is called off: the
// files saved hold what reached the synthesizer by then, no dump is handed while they are
// written, and the run goes on to its end.
TEST_P(SessionSaveDuringTransfer, TheRunGoesOnAfterTheSave)
{
    const Transfer transfer = GetParam();
    int handedAtTheSave = -1;
    int handedAfterTheSave = -1;
    std::array<Bytes, SimulatedSynth::Programs> heldAtTheSave;
    Bytes savedBanks;
    QTimer looking;
    QObject::connect(&looking, &QTimer::timeout, [&] {
        if (ended || dumpsDelivered() < 3 || MIDI_Port_Module::waitingMessages() == 0)
            return;
        ended = true;
        handedAtTheSave = handed;
        sessionSaveRequested();
        handedAfterTheSave = handed;
        // What the synthesizer holds now: the dumps delivered so far, in the order of the slots.
        const std::size_t delivered = dumpsDelivered();
        for (std::size_t slot = 0; slot < heldAtTheSave.size(); ++slot)
            heldAtTheSave[slot] = slot < delivered ? writtenBy(transfer, static_cast<int>(slot))
                                                   : synth->synth.banks[Bank][slot];
        savedBanks = platform::readWholeFile(PreSave_Module::userFilePath()).value_or(Bytes{});
        // The rest of the run at the output's usual pause.
        MIDI_Port_Module::setSysexPause(OutputPacer::DefaultPauseMilliseconds);
    });
    looking.start(1);
    platform::ModalRun::setRunner(
        [](QDialog &dialog) { answerAtTheLowestDelay(dialog, Window::Modal); });
    startTransfer(transfer);
    looking.stop();
    ASSERT_TRUE(ended) << "the run ended before the save came";

    EXPECT_TRUE(told.empty()) << told.front();
    EXPECT_EQ(handedAfterTheSave, handedAtTheSave) << "dumps handed while the files were written";
    EXPECT_FALSE(Additions_Module::QUITED);
    EXPECT_TRUE(EditX::existing()->isVisible());
    EXPECT_TRUE(MIDI_Port_Module::isOutputOpen());
    // The run went on to its end: every slot reached the synthesizer and the store.
    EXPECT_EQ(dumpsDelivered(), static_cast<std::size_t>(SimulatedSynth::Programs));
    EXPECT_EQ(handed, SimulatedSynth::Programs);
    ASSERT_TRUE(waitUntil(
        [&] {
            return synth->synth.banks[Bank][SimulatedSynth::Programs - 1] ==
                   writtenBy(transfer, SimulatedSynth::Programs - 1);
        },
        Patience));
    for (int slot = 0; slot < SimulatedSynth::Programs; ++slot)
        EXPECT_EQ(Declaration_Module::X_PROG(Bank, slot).Data,
                  synth->synth.banks[Bank][static_cast<std::size_t>(slot)])
            << slot;

    // The files saved for the session hold what had reached the synthesizer by then.
    ASSERT_FALSE(savedBanks.empty());
    ASSERT_EQ(platform::writeFileAtomically(PreSave_Module::userFilePath(), savedBanks), "");
    EXPECT_EQ(slotsSavedOtherwise(heldAtTheSave), "");
}

INSTANTIATE_TEST_SUITE_P(Transfers, SessionSaveDuringTransfer,
                         ::testing::Values(Transfer::BankTransmit, Transfer::ProgramSpool),
                         [](const ::testing::TestParamInfo<Transfer> &way) {
                             return nameOf(way.param);
                         });

INSTANTIATE_TEST_SUITE_P(
    Ways, QuitDuringTransfer,
    ::testing::Combine(::testing::Values(Transfer::BankTransmit, Transfer::ProgramSpool),
                       ::testing::Values(Window::Modal, Window::Open),
                       ::testing::Values(End::Kill, End::CtrlC, End::Hangup, End::Session,
                                         End::CtrlCTwice)),
    [](const ::testing::TestParamInfo<std::tuple<Transfer, Window, End>> &way) {
        return nameOf(std::get<0>(way.param)) + "_" + nameOf(std::get<1>(way.param)) + "_" +
               nameOf(std::get<2>(way.param));
    });

// The editor as a process of its own, started as main() starts it, over a JACK server with the
// stand-in for the synthesizer: the bank transmit window at its lowest delay, the output's
// pause long enough that the quit's sending can be seen from outside. Kill while a dump waits,
// then Ctrl+C while the quit sends what waits.
class QuitDuringTransferOverJack : public EditorPanelRun
{
protected:
    // Set for the child: the folder of the parent's returning user.
    static constexpr char ChildFolder[] = "ORVANE_QUIT_DURING_TRANSFER_FOLDER";
    static constexpr int ChildPauseMs = 400;
    // The dumps that reach the synthesizer before its server stops under the transfer.
    static constexpr int DumpsBeforeTheStop = 3;

    void TearDown() override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppStartup::_StopWatchingEndRequests();
        WinPrgSend_supportModule::TimerSpoolPeriod = 0;
        for (auto &bank : Transmit_Support::G5_Bank)
            bank.reset();
        EditorPanelRun::TearDown();
    }

    // The child's part: the transfer in its window's own modal run, and on the terminal what
    // the status line says of the quit's sending ("sending" as it begins, "sent" as it clears).
    void runAsTheChild(const QString &folder)
    {
        std::signal(SIGINT, SIG_DFL);
        ASSERT_NO_FATAL_FAILURE(startAsTheChild(folder, ChildPauseMs));
        platform::ModalRun::setRunner(
            [](QDialog &dialog) { answerAtTheLowestDelay(dialog, Window::Modal); });
        QTimer::singleShot(0, [] { startTransfer(Transfer::BankTransmit); });
        bool sending = false;
        bool sent = false;
        QTimer looking;
        QObject::connect(&looking, &QTimer::timeout, [&] {
            const bool now = countShown(MIDI_Port_Module::problemText()) >= 0;
            if (now && !sending) {
                sending = true;
                std::cout << "sending" << std::endl;
            } else if (!now && sending && !sent) {
                sent = true;
                std::cout << "sent" << std::endl;
            }
        });
        looking.start(1);
        EXPECT_EQ(AppStartup::_Run(), 0);
        looking.stop();
        EXPECT_TRUE(told.empty()) << told.front();
        EXPECT_TRUE(Additions_Module::QUITED);
        EXPECT_FALSE(MIDI_Port_Module::isOutputOpen());
    }

    // The child's part where the server stops under the transfer: the transfer at the output's
    // usual pause, and on the terminal each dump it hands over. Before the dump that follows
    // the first few it says "holds" and waits for a line on its input, while the parent stops
    // the server: every dump it hands from then on stays with the stopped server.
    void runAsTheChildWhoseServerStops(const QString &folder)
    {
        ASSERT_NO_FATAL_FAILURE(startAsTheChild(folder));
        TransferLink::services().sendSysex.set([dumps = 0](const Bytes &message) mutable {
            if (isDumpInto(message, Bank)) {
                if (dumps++ == DumpsBeforeTheStop) {
                    std::cout << "holds" << std::endl;
                    std::string word;
                    std::getline(std::cin, word);
                }
                std::cout << "handed" << std::endl;
            }
            return MIDI_Module::Send_sysex(message);
        });
        platform::ModalRun::setRunner(
            [](QDialog &dialog) { answerAtTheLowestDelay(dialog, Window::Modal); });
        // And each time it looks, while a message waits in the editor's queue.
        QTimer waits;
        QObject::connect(&waits, &QTimer::timeout, [] {
            if (MIDI_Port_Module::waitingMessages() > 0)
                std::cout << "waits" << std::endl;
        });
        waits.start(200);
        QTimer::singleShot(0, [] { startTransfer(Transfer::BankTransmit); });
        EXPECT_EQ(AppStartup::_Run(), 0);
    }

    // The program dumps into Bank that reached the stand-in.
    static std::size_t dumpsReceived(const MidiTestPeer &peer)
    {
        const auto messages = peer.received();
        return static_cast<std::size_t>(std::count_if(
            messages.begin(), messages.end(), [](const Bytes &m) { return isDumpInto(m, Bank); }));
    }
};

TEST_F(QuitDuringTransferOverJack, KillThenCtrlCWhileWhatWaitsGoesOutSavesWhatReachedIt)
{
    if (const QString folder = qEnvironmentVariable(ChildFolder); !folder.isEmpty()) {
        runAsTheChild(folder);
        return;
    }
    ASSERT_TRUE(server.start()) << server.error();
    auto peer = std::make_unique<SimulatedSynthPeer>();
    ASSERT_TRUE(peer->open()) << peer->error();
    ASSERT_NO_FATAL_FAILURE(saveWhatTheSynthesizerHolds(*peer, Bank));

    QProcess child;
    startThisTestAsAChild(child, ChildFolder, m_folder.path());
    ASSERT_TRUE(child.waitForStarted(Patience));
    // A child that does not end is killed; its JACK client, left in the server's graph, would
    // hold the server up for every client after it, so the server goes with it and comes back
    // for the stop.
    const auto abandonChild = [&] {
        child.kill();
        child.waitForFinished(Patience);
        server.end(true);
        peer.reset();
        EXPECT_TRUE(server.start()) << server.error();
    };
    // The stand-in answers on this process's event loop, which runs meanwhile.
    QByteArray output;
    const auto readUntil = [&](const std::function<bool()> &condition) {
        waitUntil(
            [&] {
                output += child.readAllStandardOutput();
                return condition() || child.state() != QProcess::Running;
            },
            6 * Patience);
        output += child.readAllStandardOutput();
        return condition();
    };

    // Killed while the transfer goes, a dump waiting behind the pause.
    const bool running = readUntil([&] { return dumpsReceived(*peer) >= 3; });
    if (!running) {
        const std::string errors = child.readAllStandardError().toStdString();
        abandonChild();
        FAIL() << "the transfer did not run\n" << output.toStdString() << errors;
    }
    ASSERT_EQ(::kill(static_cast<pid_t>(child.processId()), SIGTERM), 0);
    // Ctrl+C once the quit sends what waits.
    const bool sending = readUntil([&] { return output.contains("sending\n"); });
    const bool duringTheSending = sending && !output.contains("sent\n");
    if (sending) {
        ASSERT_EQ(::kill(static_cast<pid_t>(child.processId()), SIGINT), 0);
    }
    const bool ended = readUntil([&] { return child.state() == QProcess::NotRunning; });
    const std::string errors = child.readAllStandardError().toStdString();
    if (!ended) {
        abandonChild();
        FAIL() << "the editor did not end\n" << output.toStdString() << errors;
    }
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString() << errors;
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString() << errors;
    EXPECT_TRUE(sending) << "the quit sent nothing that waited\n" << output.toStdString();
    EXPECT_TRUE(duringTheSending) << "the sending was over before Ctrl+C";

    // The synthesizer's sequencer stop came last: no dump after it.
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto &nrpns = peer->synth.nrpns;
            return std::find(nrpns.begin(), nrpns.end(), SimulatedSynth::Nrpn{105, 0}) !=
                   nrpns.end();
        },
        Patience));
    const std::vector<Bytes> messages = peer->received();
    const std::size_t stop = sequencerStopAt(messages);
    ASSERT_LT(stop, messages.size());
    for (std::size_t i = stop; i < messages.size(); ++i)
        EXPECT_FALSE(isDumpInto(messages[i], Bank)) << "a dump after the sequencer's stop";
    EXPECT_LT(dumpsReceived(*peer), static_cast<std::size_t>(SimulatedSynth::Programs));

    // The next start reads what the synthesizer holds.
    resetModules();
    PreSave_Module::forgetLoadState();
    PreSave_Module::PreLoad_User();
    std::string differ;
    for (int slot = 0; slot < SimulatedSynth::Programs; ++slot)
        if (Declaration_Module::X_PROG(Bank, slot).Data !=
            peer->synth.banks[Bank][static_cast<std::size_t>(slot)])
            differ.append(" ").append(std::to_string(slot));
    EXPECT_EQ(differ, "") << "slots the saved banks hold otherwise than the synthesizer, of "
                          << dumpsReceived(*peer) << " written";
}

// The JACK server stops under a transfer (SIGSTOP, as a hung audio driver leaves it), between
// two of its dumps, so that a busy machine cannot let the transfer end first: what the editor
// hands over then stays in the MIDI system's queue, which fills. Killed then, the editor
// has its files saved within a second, holding every program that reached the synthesizer,
// and ends a few seconds later without waiting for the stopped server any longer.
TEST_F(QuitDuringTransferOverJack, WithTheServerStoppedTheFilesAreSavedAtOnceAndTheEditorEnds)
{
    if (const QString folder = qEnvironmentVariable(ChildFolder); !folder.isEmpty()) {
        runAsTheChildWhoseServerStops(folder);
        return;
    }
    ASSERT_TRUE(server.start()) << server.error();
    auto peer = std::make_unique<SimulatedSynthPeer>();
    ASSERT_TRUE(peer->open()) << peer->error();
    ASSERT_NO_FATAL_FAILURE(saveWhatTheSynthesizerHolds(*peer, Bank));
    const Bytes savedBefore =
        platform::readWholeFile(PreSave_Module::userFilePath()).value_or(Bytes{});
    ASSERT_FALSE(savedBefore.empty());

    QProcess child;
    startThisTestAsAChild(child, ChildFolder, m_folder.path());
    ASSERT_TRUE(child.waitForStarted(Patience));
    const auto serverPid = static_cast<pid_t>(server.processId());
    // Whatever becomes of the test, the stopped server goes, and comes back for the stop; a
    // child that did not end is killed.
    bool stopped = false;
    const auto abandonChild = [&] {
        // Resumed, a server whose clients vanished while it stood still waits for them in
        // every cycle and answers no client: it goes at once.
        if (std::exchange(stopped, false)) {
            ::kill(serverPid, SIGCONT);
            ::kill(serverPid, SIGKILL);
        }
        if (child.state() != QProcess::NotRunning) {
            child.kill();
            child.waitForFinished(Patience);
        }
        server.end(true);
        peer.reset();
        EXPECT_TRUE(server.start()) << server.error();
    };
    // Whatever ends the test, the stopped server goes before the stand-in closes.
    struct Resume
    {
        std::function<void()> action;
        ~Resume() { action(); }
    } resume{[&] {
        if (stopped)
            abandonChild();
    }};
    QByteArray output;
    const auto read = [&] { output += child.readAllStandardOutput(); };

    // The transfer holds once its first dumps have reached the synthesizer.
    const auto holds = [&] {
        return output.contains("holds\n") &&
               dumpsReceived(*peer) >= static_cast<std::size_t>(DumpsBeforeTheStop);
    };
    ASSERT_TRUE(waitUntil(
        [&] {
            read();
            return holds() || child.state() != QProcess::Running;
        },
        6 * Patience));
    if (!holds()) {
        const std::string errors = child.readAllStandardError().toStdString();
        abandonChild();
        FAIL() << "the transfer did not run\n" << output.toStdString() << errors;
    }
    ASSERT_EQ(::kill(serverPid, SIGSTOP), 0);
    stopped = true;
    // The server's cycle under way as it stopped may still run the editor's output client, which
    // the server alone wakes: once every thread of the server has stopped and every thread of
    // the editor has been seen resting since, no cycle takes anything out of the editor's ring.
    ASSERT_TRUE(waitUntil([&] { return everyThreadStopped(serverPid); }, Patience));
    ThreadsSeenResting editorThreads(static_cast<pid_t>(child.processId()));
    ASSERT_TRUE(waitUntil([&] { return editorThreads.each(); }, Patience));
    const std::size_t receivedAtTheStop = dumpsReceived(*peer);
    // The transfer goes on.
    ASSERT_EQ(child.write("go\n"), 3);
    // The editor hands over what its output takes, and no more: a message waits in its queue,
    // seen there again and again for two seconds with no dump handed meanwhile. A pause in the
    // dumps alone may be a busy machine's: the quit would then hand the rest to an output that
    // still takes it, and close the ports on the stopped server.
    qsizetype looked = output.size();
    std::optional<Clock::time_point> waitingSince;
    const bool full = waitUntil(
        [&] {
            read();
            for (qsizetype end; (end = output.indexOf('\n', looked)) >= 0; looked = end + 1) {
                const QByteArray line = output.mid(looked, end - looked);
                if (line == "handed")
                    waitingSince.reset();
                else if (line == "waits" && !waitingSince)
                    waitingSince = Clock::now();
            }
            return waitingSince && Clock::now() - *waitingSince >= std::chrono::seconds(2);
        },
        6 * Patience);
    if (!full) {
        // Whether the server stood still meanwhile tells a fault of the editor's count of what
        // its output holds from a server that went on.
        const char serverState =
            processState("/proc/" + std::to_string(serverPid) + "/stat");
        const std::size_t receivedSince = dumpsReceived(*peer) - receivedAtTheStop;
        abandonChild();
        FAIL() << "the editor's output kept taking dumps from the stopped server's clients (the "
               << "server's state '" << serverState << "', " << receivedSince
               << " dumps received since it was stopped)\n"
               << output.toStdString();
    }
    const std::size_t received = dumpsReceived(*peer);
    const auto handed = output.count("handed\n");

    const auto killedAt = Clock::now();
    ASSERT_EQ(::kill(static_cast<pid_t>(child.processId()), SIGTERM), 0);
    const bool saved = waitUntil(
        [&] {
            return platform::readWholeFile(PreSave_Module::userFilePath()).value_or(savedBefore) !=
                   savedBefore;
        },
        Patience);
    const auto savedAfter = Clock::now() - killedAt;
    // The editor ends by itself, the server still stopped.
    const bool ended = waitUntil([&] { return child.state() == QProcess::NotRunning; }, Patience);
    read();
    const std::string errors = child.readAllStandardError().toStdString();
    const bool endedWhileStopped = ended;
    if (!ended || !saved) {
        abandonChild();
        FAIL() << (saved ? "" : "the files were not saved; ")
               << (ended ? "" : "the editor did not end") << "\n"
               << output.toStdString() << errors;
    }
    EXPECT_LT(savedAfter, std::chrono::seconds(1))
        << "the files were saved "
        << std::chrono::duration_cast<std::chrono::milliseconds>(savedAfter).count()
        << " ms after the kill";
    EXPECT_TRUE(endedWhileStopped);
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << errors;
    EXPECT_EQ(child.exitCode(), 0) << errors;
    // The editor's clients, gone while the server stood still, would hold up its cycles for
    // every client after them.
    const auto heldBySynth = peer->synth.banks[Bank];
    abandonChild();

    // The saved banks hold every program that reached the synthesizer, and in the slots the
    // transfer did not reach what they held.
    resetModules();
    PreSave_Module::forgetLoadState();
    PreSave_Module::PreLoad_User();
    ASSERT_GE(received, static_cast<std::size_t>(DumpsBeforeTheStop));
    std::string differ;
    for (int slot = 0; slot < SimulatedSynth::Programs; ++slot) {
        const auto index = static_cast<std::size_t>(slot);
        const Bytes &held = Declaration_Module::X_PROG(Bank, slot).Data;
        if (index < received
                ? held != writtenBy(Transfer::BankTransmit, slot)
                : index >= static_cast<std::size_t>(handed) && held != heldBySynth[index])
            differ.append(" ").append(std::to_string(slot));
    }
    EXPECT_EQ(differ, "") << "slots saved otherwise, of " << received << " received and " << handed
                          << " handed";

    // The slots whose dumps the stopped server took and never delivered are those the banks
    // show otherwise than the synthesizer holds: the terminal names them, and the editor keeps
    // them to write again at its next start.
    SlotsToWriteAgain::load();
    std::string notListed;
    int firstDiffering = -1;
    for (int slot = 0; slot < SimulatedSynth::Programs; ++slot)
        if (Declaration_Module::X_PROG(Bank, slot).Data !=
            heldBySynth[static_cast<std::size_t>(slot)]) {
            if (firstDiffering < 0)
                firstDiffering = slot;
            if (!SlotsToWriteAgain::listed(Bank, slot))
                notListed.append(" ").append(std::to_string(slot));
        }
    ASSERT_GE(firstDiffering, 0) << "no dump was held by the stopped server";
    EXPECT_EQ(notListed, "") << "slots the synthesizer did not get, not kept to write again";
    EXPECT_NE(errors.find(Declaration_Module::FormatPrg(Bank, firstDiffering)), std::string::npos)
        << errors;
    EXPECT_NE(errors.find("may not hold what the banks show"), std::string::npos) << errors;

    // Started again with the synthesizer back as the stopped server left it, the editor writes
    // them all back; the user's click on the first shows the program the banks hold.
    resetModules();
    PreSave_Module::forgetLoadState();
    peer = std::make_unique<SimulatedSynthPeer>();
    ASSERT_TRUE(peer->open()) << peer->error();
    peer->synth.banks[Bank] = heldBySynth;
    ASSERT_NO_FATAL_FAILURE(startAgainAndClick(*peer, Bank, firstDiffering));
    std::string stillDiffering;
    const bool allWritten = waitUntil(
        [&] {
            stillDiffering.clear();
            for (int slot = 0; slot < SimulatedSynth::Programs; ++slot)
                if (Declaration_Module::X_PROG(Bank, slot).Data !=
                    peer->synth.banks[Bank][static_cast<std::size_t>(slot)])
                    stillDiffering.append(" ").append(std::to_string(slot));
            return stillDiffering.empty();
        },
        Patience);
    EXPECT_TRUE(allWritten) << "slots the synthesizer holds otherwise than the banks:"
                            << stillDiffering;
    EXPECT_TRUE(SlotsToWriteAgain::all().empty()) << SlotsToWriteAgain::listedText();
}

} // namespace quitDuringTransfer
