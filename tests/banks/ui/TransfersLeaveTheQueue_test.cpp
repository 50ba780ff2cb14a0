// The bank transmit, the phantom bank dump and the program spool over the editor's own port
// layer (in-process MIDI system, whole messages, 10 ms after each dump) at the windows' lowest
// delay: each says it has finished only once its last dump has left the output queue, and an
// output lost while a dump waits ends it with the programs counted and stored by what left.

#include "banks/BankClass.h"
#include "banks/BankWriterHooks.h"
#include "banks/Transmit_Support.h"
#include "banks/WinPrgSend_supportModule.h"
#include "banks/ui/BankWindowHooks.h"
#include "banks/ui/M_TRN.h"
#include "banks/ui/WinPrgSend.h"
#include "midi/InProcessMidiBackend.h"
#include "midi/MIDI_Module.h"
#include "midi/MIDI_Port_Module.h"
#include "midi/MidiHooks.h"
#include "midi/Program_Module.h"
#include "midi/SysexHooks.h"
#include "model/Declaration_Module.h"
#include "platform/core/Folders.h"
#include "platform/core/UserNotice.h"
#include "platform/gui/ModalRun.h"
#include "support/MidiTestPeer.h"
#include "support/Pointer.h"
#include "support/SimulatedSynth.h"
#include "support/SynthLink.h"
#include "support/SynthOutput.h"

#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Bytes = platform::ByteBuffer;

constexpr std::int64_t Bank = 2;
constexpr int PauseMs = 10;

ULK_Program programOf(int bank, int program)
{
    ULK_Program p;
    p.SetData(SimulatedSynth::makeProgram(bank, program));
    return p;
}

// One way a run of dumps reaches the synthesizer, with the program each slot of Bank is given.
struct Way
{
    const char *name;
    std::function<void()> run;
    std::function<Bytes(int slot)> written;
};

class TransfersLeaveTheQueue : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        platform::setPreferencesFolder(m_folder.path().toStdString());
        SynthLink::resetTransferState();
        MIDI_Module::Reset_State();
        midiHooks() = MidiHooks{};
        for (auto &bank : Transmit_Support::G5_Bank)
            bank.reset();
        for (int bank = 0; bank < 10; ++bank)
            for (int program = 0; program < 100; ++program)
                Declaration_Module::X_PROG.put(bank, program, programOf(bank, program));
        auto backend = std::make_unique<InProcessMidiBackend>();
        midi = backend.get();
        // Whole messages, as JACK takes them.
        midi->setPartialSysex(false);
        midi->addSource("Synth");
        midi->addDestination("Synth");
        MIDI_Port_Module::setBackend(std::move(backend));
        MIDI_Port_Module::setSysexPause(PauseMs);
        MIDI_Module::Connect_Services();
        openTheOutputToSynth();
        ASSERT_TRUE(MIDI_Port_Module::isOutputOpen());
        BankWindowHooks::install();
        platform::userNotice().tell.set([this](const std::string &text) { told.push_back(text); });
        platform::userNotice().askYesNo.set([](const std::string &) { return true; });
        WinPrgSend_supportModule::TimerSpoolPeriod = 0;
    }

    void TearDown() override
    {
        platform::ModalRun::setRunner(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MIDI_Port_Module::setBackend(nullptr);
        platform::userNotice() = platform::UserNoticeHooks{};
        bankWriterHooks() = BankWriterHooks{};
        midiHooks() = MidiHooks{};
        for (auto &bank : Transmit_Support::G5_Bank)
            bank.reset();
        WinPrgSend_supportModule::TimerSpoolPeriod = 0;
        MIDI_Module::Reset_State();
        SynthLink::resetTransferState();
        platform::setPreferencesFolder({});
    }

    // The program dumps that reached the synthesizer's port, in order.
    std::vector<Bytes> dumpsDelivered() const
    {
        std::vector<Bytes> dumps;
        for (const Bytes &message : midi->received("Synth"))
            if (message.size() == 1178 && message[3] == 0x02)
                dumps.push_back(message);
        return dumps;
    }

    // The user's part in the transfer's window: the delay slider to its lowest (Home), then
    // Start or OK, then the wait for the run to say it has finished: the transmit window
    // closes by itself, the unfolded spool window shows DONE (then pressed). What waited in the
    // output queue, and what had reached the synthesizer, are taken at that moment.
    void answerTheWindowAtTheLowestDelay()
    {
        platform::ModalRun::setRunner([this](QDialog &dialog) {
            QSlider *delay = nullptr;
            QPushButton *go = nullptr;
            QWidget *finished = &dialog;
            QEvent::Type sign = QEvent::Hide;
            auto *spool = dynamic_cast<WinPrgSend *>(&dialog);
            if (auto *transmit = dynamic_cast<M_TRN *>(&dialog)) {
                delay = transmit->TM();
                go = transmit->StartCom();
            } else if (spool) {
                // Unfolded, for its delay slider.
                Pointer::clickOn(*spool->PushMORE());
                delay = spool->TM();
                go = spool->PushOK();
                finished = spool->ButDone();
                sign = QEvent::Show;
            }
            ASSERT_NE(go, nullptr);
            delay->setFocus();
            QTest::keyClick(delay, Qt::Key_Home);
            ASSERT_EQ(WinPrgSend_supportModule::TimerSpoolPeriod,
                      WinPrgSend_supportModule::SliderMinimum);
            EventWatch watch(*finished, sign, [this] {
                waitingAtTheEnd = MIDI_Port_Module::waitingMessages();
                deliveredAtTheEnd = dumpsDelivered().size();
            });
            Pointer::clickOn(*go);
            const QPointer<QDialog> open(&dialog);
            closedByItself = waitUntil(
                [&] {
                    if (whileRunning)
                        whileRunning();
                    return !open || !open->isVisible() || (spool && spool->ButDone()->isVisible());
                },
                60000);
            if (open && spool && spool->ButDone()->isVisible())
                Pointer::clickOn(*spool->ButDone());
        });
    }

    // Runs an action at the first event of its type on the widget.
    class EventWatch final : public QObject
    {
    public:
        EventWatch(QWidget &widget, QEvent::Type type, std::function<void()> action)
            : m_type(type)
            , m_action(std::move(action))
        {
            widget.installEventFilter(this);
        }
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == m_type && m_action)
                std::exchange(m_action, nullptr)();
            return false;
        }

    private:
        QEvent::Type m_type;
        std::function<void()> m_action;
    };

    std::vector<Way> ways()
    {
        std::vector<Way> all;
        all.push_back({"bank transmit",
                       [] {
                           BankClass &staged = Transmit_Support::New_Bank(Bank);
                           for (int slot = 0; slot < 100; ++slot)
                               staged.PRG[static_cast<std::size_t>(slot)] = programOf(7, slot);
                           staged.Send_Bank(Bank, false);
                       },
                       [](int slot) { return programOf(7, slot).Data; }});
        all.push_back({"phantom bank dump",
                       [this] {
                           for (int slot = 0; slot < 100; ++slot)
                               phantom[static_cast<std::size_t>(slot)] = programOf(8, slot);
                           bankWriterHooks().selectedPhantomProgram.set([this](std::int64_t slot) {
                               return &phantom[static_cast<std::size_t>(slot)];
                           });
                           Transmit_Support::New_Bank(Bank).Write_Bank_Phantom(Bank, false);
                       },
                       [](int slot) { return programOf(8, slot).Data; }});
        all.push_back({"program spool",
                       [] {
                           std::vector<std::int64_t> everySlot;
                           for (int slot = 0; slot < 100; ++slot)
                               everySlot.push_back(slot);
                           bankWriterHooks().EXE_Initialize_Programs_In_Bank(
                               Bank, "Initialize Programs: ", "in the Bank?", everySlot);
                       },
                       [](int) {
                           ULK_Program initial;
                           initial.INITIALIZE();
                           return initial.Data;
                       }});
        return all;
    }

    // The synthesizer's port appears and the output to it is opened.
    void plugInTheSynthesizer()
    {
        midi->addDestination("Synth");
        openTheOutputToSynth();
        ASSERT_TRUE(MIDI_Port_Module::isOutputOpen());
    }

    void startAgain()
    {
        told.clear();
        midi->clearReceived();
        waitingAtTheEnd = -1;
        deliveredAtTheEnd = 0;
        closedByItself = false;
        whileRunning = nullptr;
        for (int program = 0; program < 100; ++program)
            Declaration_Module::X_PROG.put(Bank, program, programOf(Bank, program));
    }

    QTemporaryDir m_folder;
    InProcessMidiBackend *midi = nullptr;
    std::vector<std::string> told;
    std::array<ULK_Program, 100> phantom;
    int waitingAtTheEnd = -1;
    std::size_t deliveredAtTheEnd = 0;
    bool closedByItself = false;
    std::function<void()> whileRunning;
};

TEST_F(TransfersLeaveTheQueue, TheWindowClosesOnlyOnceTheLastDumpHasLeft)
{
    for (const Way &way : ways()) {
        SCOPED_TRACE(way.name);
        startAgain();
        answerTheWindowAtTheLowestDelay();
        way.run();
        EXPECT_TRUE(closedByItself);
        EXPECT_EQ(waitingAtTheEnd, 0) << "messages still waiting as the window closed";
        EXPECT_EQ(deliveredAtTheEnd, 100U) << "dumps delivered as the window closed";
        EXPECT_TRUE(told.empty()) << told.front();
        const std::vector<Bytes> dumps = dumpsDelivered();
        ASSERT_EQ(dumps.size(), 100U);
        for (int slot = 0; slot < 100; ++slot) {
            EXPECT_EQ(dumps[static_cast<std::size_t>(slot)][5], slot);
            EXPECT_EQ(Declaration_Module::X_PROG(Bank, slot).Data, way.written(slot)) << slot;
        }
        // Never closer than the port's pause: the transfer's own pace is the lower of the two.
        const auto deliveries = midi->deliveries("Synth");
        for (std::size_t i = 1; i < deliveries.size(); ++i)
            EXPECT_GE(deliveries[i].at - deliveries[i - 1].at, std::chrono::milliseconds(PauseMs))
                << i;
    }
}

// The MIDI system holds a message a while (here a second) and the synthesizer goes just after a
// run has ended: its last dumps are named, once, in a notice of their own.
TEST_F(TransfersLeaveTheQueue, TheLastDumpsOfARunThatHasEndedAreNamedWhenTheOutputIsLostAfter)
{
    midiHooks().outputLost.set(&WinPrgSend_supportModule::Output_Lost);
    bool first = true;
    for (const Way &way : ways()) {
        SCOPED_TRACE(way.name);
        startAgain();
        if (!std::exchange(first, false)) {
            ASSERT_NO_FATAL_FAILURE(plugInTheSynthesizer());
        }
        midi->setDeliveryTime(std::chrono::milliseconds(1000));
        answerTheWindowAtTheLowestDelay();
        way.run();
        EXPECT_TRUE(closedByItself);
        ASSERT_TRUE(told.empty()) << told.front();
        midi->removeDestination("Synth");
        // Found as the watch finds it.
        EXPECT_FALSE(MIDI_Port_Module::isOutputOpen());
        EXPECT_TRUE(waitUntil([&] { return !told.empty(); }, 3000));
        QCoreApplication::processEvents();
        ASSERT_EQ(told.size(), 1U);
        EXPECT_NE(told[0].find("299 left the editor just before the output was lost and may not "
                               "have reached the synthesizer"),
                  std::string::npos)
            << told[0];
    }
}

// The synthesizer's port disappears after the 30th dump, while the next one waits behind the
// pause: the run ends there, says how many programs reached it, and the store holds those
// only.
TEST_F(TransfersLeaveTheQueue, AnOutputLostWhileADumpWaitsEndsTheRunWithWhatLeft)
{
    constexpr std::size_t LostAfter = 30;
    midiHooks().lampOut.set([this] {
        if (dumpsDelivered().size() == LostAfter)
            midi->removeDestination("Synth");
    });
    for (const Way &way : ways()) {
        SCOPED_TRACE(way.name);
        startAgain();
        ASSERT_NO_FATAL_FAILURE(plugInTheSynthesizer());
        answerTheWindowAtTheLowestDelay();
        way.run();
        EXPECT_TRUE(closedByItself);
        const std::size_t delivered = dumpsDelivered().size();
        EXPECT_EQ(delivered, LostAfter);
        EXPECT_EQ(told, std::vector<std::string>{
                            WinPrgSend_supportModule::Output_Closed_Text(LostAfter)});
        EXPECT_FALSE(MIDI_Port_Module::isOutputOpen());
        EXPECT_EQ(MIDI_Port_Module::waitingMessages(), 0);
        for (int slot = 0; slot < 100; ++slot)
            EXPECT_EQ(Declaration_Module::X_PROG(Bank, slot).Data,
                      static_cast<std::size_t>(slot) < delivered ? way.written(slot)
                                                                 : programOf(Bank, slot).Data)
                << slot;
    }
}

// Close in the transmit window while a dump waits to leave: the run stops once it has left, and
// it is stored with those before it. Cancel in the spool window while a message waits is
// ignored, as while its timer runs.
TEST_F(TransfersLeaveTheQueue, CloseOrCancelWhileADumpWaits)
{
    // A pause long enough that a dump handed on a busy machine still waits behind it.
    MIDI_Port_Module::setSysexPause(60);
    const std::vector<Way> all = ways();
    for (const Way &way : {all[0], all[2]}) {
        SCOPED_TRACE(way.name);
        startAgain();
        bool pressed = false;
        whileRunning = [&] {
            if (pressed || dumpsDelivered().size() < 10 || MIDI_Port_Module::waitingMessages() == 0)
                return;
            pressed = true;
            if (auto *transmit = M_TRN::openInstance())
                Pointer::clickOn(*transmit->PushClose());
            else if (auto *spool = WinPrgSend::openInstance())
                Pointer::clickOn(*spool->PushCAN());
        };
        answerTheWindowAtTheLowestDelay();
        way.run();
        EXPECT_TRUE(pressed);
        EXPECT_TRUE(closedByItself);
        EXPECT_TRUE(told.empty()) << told.front();
        EXPECT_EQ(waitingAtTheEnd, 0);
        const std::size_t delivered = dumpsDelivered().size();
        EXPECT_EQ(deliveredAtTheEnd, delivered) << "nothing leaves once the run has ended";
        if (std::string(way.name) == "bank transmit") {
            EXPECT_GE(delivered, 11U);
            EXPECT_LT(delivered, 100U);
        } else {
            EXPECT_EQ(delivered, 100U);
        }
        for (int slot = 0; slot < 100; ++slot)
            EXPECT_EQ(Declaration_Module::X_PROG(Bank, slot).Data,
                      static_cast<std::size_t>(slot) < delivered ? way.written(slot)
                                                                 : programOf(Bank, slot).Data)
                << slot;
    }
}

} // namespace

namespace {

// A message of another sender refused before the run began (a knob turned while the
// synthesizer was unplugged, then plugged in again) or during it (a message larger than the
// system carries) changes nothing of the run: it completes with no notice, and the store holds
// what reached the synthesizer.
TEST_F(TransfersLeaveTheQueue, AnotherSendersRefusedMessageNeverEndsTheRun)
{
    enum class When { BeforeTheRun, DuringTheRun };
    for (const When when : {When::BeforeTheRun, When::DuringTheRun}) {
        for (const Way &way : ways()) {
            SCOPED_TRACE(std::string(way.name) +
                         (when == When::BeforeTheRun ? ", before the run" : ", during the run"));
            startAgain();
            midi->setLargestMessage(0);
            bool refused = false;
            if (when == When::BeforeTheRun) {
                turnAKnobWhileTheSynthIsUnplugged(*midi);
                ASSERT_TRUE(MIDI_Port_Module::isOutputOpen());
            } else {
                midi->setLargestMessage(2000);
                whileRunning = [&] {
                    if (refused || dumpsDelivered().size() < 10)
                        return;
                    refused = true;
                    // Behind the dump that waits: refused as it leaves.
                    Bytes tooLarge(3000, 0x7F);
                    tooLarge.front() = 0xF0;
                    tooLarge.back() = 0xF7;
                    MIDI_Module::Send_sysex(tooLarge);
                };
            }
            answerTheWindowAtTheLowestDelay();
            way.run();
            whileRunning = nullptr;
            EXPECT_TRUE(closedByItself);
            EXPECT_TRUE(told.empty()) << told.front();
            if (when == When::DuringTheRun) {
                EXPECT_NE(MIDI_Port_Module::problemText().find("was not sent"), std::string::npos)
                    << "the large message was refused: " << MIDI_Port_Module::problemText();
            }
            const std::vector<Bytes> dumps = dumpsDelivered();
            EXPECT_EQ(dumps.size(), 100U);
            for (int slot = 0; slot < 100; ++slot)
                EXPECT_EQ(Declaration_Module::X_PROG(Bank, slot).Data, way.written(slot)) << slot;
        }
    }
}

} // namespace

namespace {

// The MIDI system holds a message a while before it arrives (here 100 ms): the dumps that left
// in that time before the loss are still counted and stored (the system took them), and the
// notice names them as possibly not received (the editor writes them again), also where the
// loss is seen only well after it came. Where the whole MIDI system stopped, the notice says so
// rather than that the port went.
TEST_F(TransfersLeaveTheQueue, TheNoticeNamesTheDumpsThatLeftJustBeforeTheLoss)
{
    constexpr std::size_t LostAfter = 30;
    constexpr auto DeliveryTime = std::chrono::milliseconds(100);
    enum class Loss { PortGone, SystemStopped };
    bool lost = false;
    // A busy machine holds the editor up before it hands the next dump, longer than the system
    // holds a message: the loss is seen only then.
    TransferLink::services().sendSysex.set([&lost, DeliveryTime](const Bytes &message) {
        if (std::exchange(lost, false))
            std::this_thread::sleep_for(2 * DeliveryTime);
        return MIDI_Module::Send_sysex(message);
    });
    for (const Loss loss : {Loss::PortGone, Loss::SystemStopped}) {
        midiHooks().lampOut.set([this, loss, &lost] {
            if (dumpsDelivered().size() != LostAfter || lost)
                return;
            lost = true;
            if (loss == Loss::PortGone)
                midi->removeDestination("Synth");
            else
                midi->setAnswering(false);
        });
        for (const Way &way : ways()) {
            SCOPED_TRACE(std::string(way.name) +
                         (loss == Loss::PortGone ? ", port gone" : ", system stopped"));
            startAgain();
            lost = false;
            midi->setAnswering(true);
            midi->setDeliveryTime(DeliveryTime);
            ASSERT_NO_FATAL_FAILURE(plugInTheSynthesizer());
            answerTheWindowAtTheLowestDelay();
            way.run();
            EXPECT_TRUE(closedByItself);
            ASSERT_EQ(told.size(), 1U);
            const std::string &notice = told.front();
            EXPECT_NE(notice.find("Writing stopped after 30 programs"), std::string::npos)
                << notice;
            // The last one left at most a pause before the loss, the first at least 29 pauses.
            EXPECT_NE(notice.find("229 left the editor just before the output was lost and may "
                                  "not have reached the synthesizer"),
                      std::string::npos)
                << notice;
            EXPECT_EQ(notice.find("200"), std::string::npos) << notice;
            if (loss == Loss::SystemStopped) {
                EXPECT_NE(notice.find("in-process has stopped"), std::string::npos) << notice;
                EXPECT_EQ(notice.find("the MIDI output is closed"), std::string::npos) << notice;
            } else {
                EXPECT_NE(notice.find("the MIDI output is closed"), std::string::npos) << notice;
            }
            for (int slot = 0; slot < 100; ++slot)
                EXPECT_EQ(Declaration_Module::X_PROG(Bank, slot).Data,
                          static_cast<std::size_t>(slot) < LostAfter ? way.written(slot)
                                                                     : programOf(Bank, slot).Data)
                    << slot;
        }
    }
    midiHooks().lampOut.reset();
    MIDI_Module::Connect_Services();
}

} // namespace
