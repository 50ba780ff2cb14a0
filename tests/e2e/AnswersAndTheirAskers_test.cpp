// The started editor with the simulated synthesizer behind the in-process MIDI system, a bank
// the store and the synthesizer hold alike. The synthesizer's answer to a request replaces only
// what asked for it, and only where nothing was written into its slot since it was asked: an
// exchange made while a click's answer is on its way keeps both programs, a bank receive closed
// while it waits for a slot asks nothing more, a click during a transfer is answered to the
// click and not to a bank receive, and an edit made while the click waits for its slot stays on
// the panel and reaches the synthesizer. What the panel shows ahead of an exchange is undone
// where the exchange never reached the synthesizer.

#include "EditorPanelRun.h"

#include "banks/BankWriterHooks.h"
#include "banks/SlotWrites.h"
#include "banks/Transmit_Support.h"
#include "banks/WinPrgSend_supportModule.h"
#include "banks/ui/M_TRN.h"
#include "banks/ui/WinPrgSend.h"
#include "banks/ui/WriteProgContainer.h"
#include "controls/List_BoxClass.h"
#include "generators/ui/UlkGridCont.h"
#include "midi/SysexMessage.h"
#include "midi/ui/M_REC.h"
#include "support/Pointer.h"
#include "support/SimulatedSynthPorts.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

class AnswersAndTheirAskers : public EditorPanelRun
{
protected:
    static constexpr int Bank = 2;

    void SetUp() override
    {
        EditorPanelRun::SetUp();
        ASSERT_NO_FATAL_FAILURE(startPastSplash());
        synth = std::make_unique<SimulatedSynthInProcess>(*midi, synthName, synthName);
        MIDI_Module::Poll();
        ASSERT_TRUE(waitUntil([] { return TransferLink::isOnLine(); }, Patience));
        ASSERT_NO_FATAL_FAILURE(showPanel());
        main = EditX::existing();
        // The filter section in sight, as the user makes the window large enough for it.
        main->resize(1600, 1000);
        QApplication::processEvents();
        filter = view->EdPA()->SECTOR_08_filter();
        if (!filter->isVisible)
            view->EdPA()->ArrangeEdit(8);
        ASSERT_TRUE(filter->isVisible);
        // The store's bank is what the synthesizer holds, as after a receive.
        for (int slot = 0; slot < SimulatedSynth::Programs; ++slot) {
            Bytes data = SimulatedSynth::makeProgram(7, slot);
            data[115] = 5; // a category the lists need not mend
            ULK_Program program;
            program.SetData(data);
            Declaration_Module::X_PROG.put(Bank, slot, program);
            held(slot) = Declaration_Module::X_PROG(Bank, slot).Data;
        }
        NewLibrary_Module::UpdateProgramBanks(Bank);
        platform::ModalRun::setRunner([this](QDialog &dialog) { run(dialog); });
    }
    void TearDown() override
    {
        platform::ModalRun::setRunner({});
        MIDI_Port_Module::setSysexPause(0);
        midi->setStandingStill(false);
        WinPrgSend_supportModule::TimerSpoolPeriod = 0;
        for (auto &bank : Transmit_Support::G5_Bank)
            bank.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        synth.reset();
        EditorPanelRun::TearDown();
    }

    Bytes &held(int slot)
    {
        return synth->synth.banks[static_cast<std::size_t>(Bank)][static_cast<std::size_t>(slot)];
    }
    static const Bytes &stored(int slot) { return Declaration_Module::X_PROG(Bank, slot).Data; }
    static const Bytes &panel() { return Declaration_Module::EVL_EDIT->Data; }
    static std::string shownNumber() { return TopFrame::current()->OLED()->CurSndN.toStdString(); }
    static std::string numberOf(int slot) { return Declaration_Module::FormatPrg(Bank, slot); }
    // The requests for the slot that reached the synthesizer.
    int requestsFor(int slot) const
    {
        const Bytes request = *SysexMessage::request(5, Bank, slot);
        const auto &requests = synth->synth.requests;
        return static_cast<int>(std::count(requests.begin(), requests.end(), request));
    }
    bool allAnswersCame() const
    {
        return synth->synth.repliesDelivered == synth->synth.repliesSent;
    }
    int dumpsArrived() const
    {
        int count = 0;
        for (const Bytes &message : synth->synth.received)
            if (message.size() == 1178 && message[3] == 0x02 && message[4] == Bank)
                ++count;
        return count;
    }

    // The synthesizer switched off: its ports go.
    void synthesizerGoes()
    {
        midi->removeSource(synthName);
        midi->removeDestination(synthName);
    }

    // Notches of the wheel over the cutoff knob, at the point of the main window the user
    // reaches.
    void turnCutoff(int notches)
    {
        const UlKVirCont &knob = par(Cutoff);
        const QPoint centre(static_cast<int>(knob.Left + knob.Width / 2),
                            static_cast<int>(knob.Top + knob.Height / 2));
        ASSERT_EQ(main->childAt(filter->mapTo(main, centre)), filter)
            << "the knob is covered by another widget";
        for (int notch = 0; notch < notches; ++notch)
            wheel(*filter, centre, false);
    }

    // Ctrl+W in the main window, Write with the destination the dialog proposes: that
    // destination, once the store and the synthesizer hold what was written there.
    int writeWithTheProposedDestination()
    {
        EXPECT_TRUE(Pointer::comeBackTo(*main));
        QTest::keyClick(main, Qt::Key_W, Qt::ControlModifier);
        EXPECT_TRUE(waitUntil(
            [] { return writesnd::existing() && writesnd::existing()->isVisible(); }, Patience));
        writesnd *dialog = writesnd::existing();
        if (!dialog)
            return -1;
        QApplication::processEvents();
        EXPECT_EQ(dialog->WriteProg()->Combo_BNK()->firstSelectedRow(), Bank);
        const int proposed = static_cast<int>(dialog->WriteProg()->Combo_PRG()->firstSelectedRow());
        const Bytes written = panel();
        Pointer::clickOn(*dialog->oks());
        EXPECT_TRUE(waitUntil(
            [&] { return stored(proposed) == written && held(proposed) == written; }, Patience))
            << "the write reached the slot proposed";
        return proposed;
    }

    // Each program is in one of the slots, in the store and in the synthesizer.
    void expectNoProgramLost(const std::vector<std::pair<const Bytes *, const char *>> &programs,
                             std::initializer_list<int> inSlots)
    {
        for (const auto &[program, what] : programs) {
            EXPECT_TRUE(std::any_of(inSlots.begin(), inSlots.end(),
                                    [&](int slot) { return stored(slot) == *program; }))
                << what << " is in no slot of the bank";
            EXPECT_TRUE(std::any_of(inSlots.begin(), inSlots.end(),
                                    [&](int slot) { return held(slot) == *program; }))
                << what << " is in no slot of the synthesizer";
        }
    }

    // The user's bank grids of the bank, as the bank browser shows them: Shift and the press on
    // a slot's row, a move, the drop on another slot's row, the button let go. Both rows are
    // among the first the grids show.
    void dragBetweenTheGrids(int from, int to)
    {
        UlkGridCont source;
        UlkGridCont target;
        for (UlkGridCont *grid : {&source, &target}) {
            grid->Style = 0;
            grid->Index = Bank;
            grid->resize(231, 600);
            grid->show();
            grid->Populate_Bank(Bank);
        }
        const auto rowPoint = [](const UlkGridCont &grid, int row) {
            return QPoint(50, row * static_cast<int>(grid.RowHeight) + 10);
        };
        const QPoint pressed = rowPoint(source, from);
        QTest::mousePress(&source, Qt::LeftButton, Qt::ShiftModifier, pressed);
        QTest::mouseMove(&source, pressed + QPoint(10, 10));
        ASSERT_TRUE(UlkGridCont::bankDragRecorded());
        const QPoint dropped = rowPoint(target, to);
        target.Event_DragOver(dropped.x(), dropped.y(),
                              QString::fromLatin1(UlkGridCont::BankDragText));
        target.Event_DropObject(QString::fromLatin1(UlkGridCont::BankDragText));
        QTest::mouseRelease(&source, Qt::LeftButton, Qt::ShiftModifier, pressed + QPoint(10, 10));
    }

    // The transfer windows' delay slider set by its keys to 20 ms: Home, a page up, a step down.
    static void setTheDelayTo20(QSlider &delay)
    {
        delay.setFocus();
        QTest::keyClick(&delay, Qt::Key_Home);
        QTest::keyClick(&delay, Qt::Key_PageUp);
        QTest::keyClick(&delay, Qt::Key_Down);
    }

    // What the user does in the transfer windows as they come up.
    void run(QDialog &dialog)
    {
        if (auto *transmit = dynamic_cast<M_TRN *>(&dialog)) {
            setTheDelayTo20(*transmit->TM());
            EXPECT_EQ(WinPrgSend_supportModule::TimerSpoolPeriod, 20);
            Pointer::clickOn(*transmit->StartCom());
            transferClosed = waitForItToClose(dialog, whileTheTransferRuns, 3 * Patience);
        } else if (auto *spool = dynamic_cast<WinPrgSend *>(&dialog)) {
            setTheDelayTo20(*spool->TM());
            EXPECT_EQ(WinPrgSend_supportModule::TimerSpoolPeriod, 20);
            Pointer::clickOn(*spool->PushOK());
            transferClosed = waitForItToClose(dialog, whileTheTransferRuns, 3 * Patience);
        } else if (auto *receive = dynamic_cast<M_REC *>(&dialog)) {
            inTheReceiveWindow(*receive);
        } else {
            dialogs.push_back(dialog.windowTitle().toStdString());
        }
    }

    static constexpr std::int64_t Cutoff = 29;

    std::unique_ptr<SimulatedSynthInProcess> synth;
    EditX *main = nullptr;
    Section_Class *filter = nullptr;
    // What the user does at each look while a transfer window runs, and in the receive window.
    std::function<void()> whileTheTransferRuns = [] {};
    std::function<void(M_REC &)> inTheReceiveWindow = [](M_REC &) {};
    bool transferClosed = false;
};

// The exchange's dumps never reach the synthesizer: they wait behind the output's pause when the
// synthesizer's port goes, or the MIDI system stands still, taking nothing, when it goes.
enum class Dropped { WhileTheyWaitBehindThePause, ByASystemStandingStill };

class AnExchangeThatNeverLeft : public AnswersAndTheirAskers,
                                public ::testing::WithParamInterface<Dropped>
{
};

// A drag in the bank manager from 203 onto 260, the press selecting 203 first: the panel
// follows its program to 260 while the exchange is under way. Nothing was written: the panel
// names 203 again, and Write with the destination proposed then overwrites no program.
TEST_P(AnExchangeThatNeverLeft, LeavesThePanelOnItsSlotAndWriteOverwritesNoProgram)
{
    constexpr int Pressed = 3;
    constexpr int Other = 60;
    P_BANK &window = bankManagerOn(Bank);
    const Bytes a = stored(Pressed);
    const Bytes b = stored(Other);
    ASSERT_NE(a, b);
    const bool standingStill = GetParam() == Dropped::ByASystemStandingStill;
    // Every SysEx message waits three seconds behind the one before: the exchange's first dump
    // waits behind the press's request.
    if (!standingStill)
        MIDI_Port_Module::setSysexPause(3000);
    const int replies = synth->synth.repliesSent;
    told.clear();
    ASSERT_NO_FATAL_FAILURE(dragRowOnto(*window.PrgGrid(), Pressed, *window.PrgGrid(), Other, [&] {
        ASSERT_TRUE(waitUntil(
            [&] { return synth->synth.repliesDelivered > replies && panel() == a; }, Patience))
            << "the press's answer came";
        if (standingStill)
            midi->setStandingStill(true, 0);
    }));
    ASSERT_EQ(shownNumber(), numberOf(Other)) << "the panel follows its program";
    synthesizerGoes();
    const auto nothingWritten = [&] {
        return std::any_of(told.begin(), told.end(), [](const std::string &text) {
            return text.rfind("Nothing was written", 0) == 0;
        });
    };
    ASSERT_TRUE(waitUntil(nothingWritten, Patience)) << "the exchange's notice";
    EXPECT_EQ(stored(Pressed), a);
    EXPECT_EQ(stored(Other), b);
    EXPECT_EQ(panel(), a);
    EXPECT_EQ(shownNumber(), numberOf(Pressed))
        << "the panel names a slot that does not hold its program";
    EXPECT_EQ(Program_Module::Cur_SBn, Bank);
    EXPECT_EQ(Program_Module::Cur_SPr, Pressed);

    // The system runs again and the synthesizer is back.
    midi->setStandingStill(false);
    MIDI_Port_Module::setSysexPause(0);
    offerSynthAgain();
    ASSERT_TRUE(waitUntil(
        [] { return MIDI_Port_Module::isOutputOpen() && TransferLink::isOnLine(); }, Patience));
    EXPECT_EQ(held(Pressed), a);
    EXPECT_EQ(held(Other), b);
    const int proposed = writeWithTheProposedDestination();
    EXPECT_EQ(proposed, Pressed) << "Write proposes the slot its program is in";
    expectNoProgramLost({{&a, "the panel's program"}, {&b, "the other program"}}, {Pressed, Other});
}

INSTANTIATE_TEST_SUITE_P(Losses, AnExchangeThatNeverLeft,
                         ::testing::Values(Dropped::WhileTheyWaitBehindThePause,
                                           Dropped::ByASystemStandingStill),
                         [](const ::testing::TestParamInfo<Dropped> &each) {
                             return each.param == Dropped::WhileTheyWaitBehindThePause
                                        ? "WhileTheyWaitBehindThePause"
                                        : "ByASystemStandingStill";
                         });

enum class Drag { InTheBankManager, BetweenTheBankGrids };

struct LateAnswer
{
    const char *name;
    Drag drag;
    int answerMs; // how late the synthesizer answers, at the pace of a MIDI wire
};

void PrintTo(const LateAnswer &late, std::ostream *out)
{
    *out << late.name;
}

class AnAnswerAskedBeforeAnExchange : public AnswersAndTheirAskers,
                                      public ::testing::WithParamInterface<LateAnswer>
{
};

// A click on 203, and 203 dragged onto 209 before the synthesizer's answer, which comes once the
// exchange has been written and stored: it holds what 203 held before the exchange. The bank
// keeps what the exchange wrote, the panel the program it shows under 209, and Write with the
// destination proposed overwrites no program.
TEST_P(AnAnswerAskedBeforeAnExchange, ReplacesNeitherTheExchangedProgramNorThePanel)
{
    const LateAnswer late = GetParam();
    constexpr int Pressed = 3;
    constexpr int Other = 9;
    P_BANK &window = bankManagerOn(Bank);
    const Bytes a = stored(Pressed);
    const Bytes b = stored(Other);
    ASSERT_NE(a, b);
    synth->synth.setReplyDelayMs(late.answerMs);
    const int delivered = synth->synth.repliesDelivered;
    told.clear();
    if (late.drag == Drag::InTheBankManager) {
        ASSERT_NO_FATAL_FAILURE(dragRowOnto(*window.PrgGrid(), Pressed, *window.PrgGrid(), Other));
    } else {
        ASSERT_NO_FATAL_FAILURE(clickRow(window, Pressed));
        ASSERT_NO_FATAL_FAILURE(dragBetweenTheGrids(Pressed, Other));
    }
    ASSERT_TRUE(waitUntil(
        [&] {
            return held(Other) == a && held(Pressed) == b &&
                   synth->synth.repliesDelivered > delivered && allAnswersCame();
        },
        Patience))
        << "the exchange reached the synthesizer, and the click's answer came";
    QApplication::processEvents();
    EXPECT_TRUE(told.empty()) << told.front();
    EXPECT_EQ(stored(Other), a);
    EXPECT_EQ(stored(Pressed), b) << "the program the exchange wrote into 203 is lost";
    EXPECT_EQ(panel(), a) << "the panel keeps its program";
    EXPECT_EQ(shownNumber(), numberOf(Other)) << "the panel names the slot its program left";
    EXPECT_EQ(Program_Module::Cur_SPr, Other);
    EXPECT_EQ(held(Other), a);
    EXPECT_EQ(held(Pressed), b);

    synth->synth.setReplyDelayMs(0);
    const int proposed = writeWithTheProposedDestination();
    EXPECT_EQ(proposed, Other) << "Write proposes the slot its program is in";
    expectNoProgramLost({{&a, "the panel's program"}, {&b, "the other program"}}, {Pressed, Other});
}

INSTANTIATE_TEST_SUITE_P(
    Drags, AnAnswerAskedBeforeAnExchange,
    ::testing::Values(LateAnswer{"InTheBankManagerAnswer700msLate", Drag::InTheBankManager, 700},
                      LateAnswer{"InTheBankManagerAnswer400msLate", Drag::InTheBankManager, 400},
                      LateAnswer{"BetweenTheGridsAnswer400msLate", Drag::BetweenTheBankGrids, 400},
                      LateAnswer{"BetweenTheGridsAnswer800msLate", Drag::BetweenTheBankGrids, 800}),
    [](const ::testing::TestParamInfo<LateAnswer> &each) { return std::string(each.param.name); });

// A bank receive started while the bank manager's Transmit writes the bank, closed while its
// request for the next slot waits for that slot to be written; the user then turns a knob. The
// receive asks nothing more: the panel keeps the edit and its slot.
TEST_F(AnswersAndTheirAskers, ABankReceiveClosedAsksNothingMoreAndLeavesTheEditOnThePanel)
{
    P_BANK &window = bankManagerOn(Bank);
    ASSERT_NO_FATAL_FAILURE(clickRow(window, 10));
    ASSERT_TRUE(waitUntil([&] { return allAnswersCame(); }, Patience));
    const std::string shown = shownNumber();
    ASSERT_EQ(shown, numberOf(10));
    int waitingFor = -1;
    Bytes edited;
    bool receiveClosed = false;
    inTheReceiveWindow = [&](M_REC &receive) {
        Pointer::clickOn(*receive.StartCom());
        // Its request for the next slot waits while the transmit has still to write the slot.
        const bool waits = waitUntil(
            [&] {
                const int next = receive.PBar()->value();
                return receive.receive() &&
                       receive.receive()->state() == BankReceive::State::AwaitingReply &&
                       next >= 1 && next < SimulatedSynth::Programs &&
                       !SlotWrites::settled(Bank, next);
            },
            Patience);
        EXPECT_TRUE(waits) << "a request of the receive waits for its slot";
        waitingFor = receive.PBar()->value();
        Pointer::clickOn(*receive.PushButton1());
        receiveClosed = !receive.isVisible();
        // The user goes on editing.
        turnCutoff(3);
        edited = panel();
    };
    bool receiving = false;
    whileTheTransferRuns = [&] {
        if (!receiving && dumpsArrived() >= 3) {
            receiving = true;
            Pointer::clickOn(*window.but_Bank_REC());
        }
    };
    Pointer::clickOn(*window.but_Bank_TRAN());
    ASSERT_TRUE(transferClosed) << "the transmit ended";
    ASSERT_TRUE(receiveClosed);
    ASSERT_GE(waitingFor, 1);
    ASSERT_TRUE(waitUntil([&] { return SlotWrites::settled(Bank, waitingFor) && allAnswersCame(); },
                          Patience));
    QApplication::processEvents();
    EXPECT_EQ(requestsFor(waitingFor), 0)
        << "the closed receive asked for " << numberOf(waitingFor);
    EXPECT_NE(edited, stored(waitingFor));
    EXPECT_EQ(panel(), edited) << "the edit was replaced";
    EXPECT_EQ(shownNumber(), shown) << "the panel moved";
}

// A click on 290 while the bank manager's Transmit writes the bank, and a bank receive of the
// bank started: the click's answer comes during the receive, which takes none but its own and
// ends by itself with every program of the bank.
TEST_F(AnswersAndTheirAskers, AClickWaitingForItsSlotIsAnsweredToItAndNotToABankReceive)
{
    constexpr int Clicked = 90;
    P_BANK &window = bankManagerOn(Bank);
    bool receiveClosed = false;
    std::string receiveStatus;
    inTheReceiveWindow = [&](M_REC &receive) {
        const QPointer<M_REC> open(&receive);
        Pointer::clickOn(*receive.StartCom());
        receiveClosed = waitForItToClose(
            receive,
            [&] {
                if (open)
                    receiveStatus = open->Stat()->text().toStdString();
            },
            2 * Patience);
        if (open && !receiveClosed)
            Pointer::clickOn(*open->PushButton1());
    };
    bool clicked = false;
    whileTheTransferRuns = [&] {
        if (!clicked && dumpsArrived() >= 3) {
            clicked = true;
            // Back to the bank manager, which the transfer's window covers.
            ASSERT_TRUE(Pointer::comeBackTo(window));
            ASSERT_NO_FATAL_FAILURE(clickRow(window, Clicked));
            ASSERT_FALSE(SlotWrites::settled(Bank, Clicked)) << "the click waits for its slot";
            Pointer::clickOn(*window.but_Bank_REC());
        }
    };
    // The synthesizer held other programs: the transmit writes the bank's.
    for (int slot = 0; slot < SimulatedSynth::Programs; ++slot)
        held(slot) = SimulatedSynth::makeProgram(8, slot);
    Pointer::clickOn(*window.but_Bank_TRAN());
    ASSERT_TRUE(transferClosed) << "the transmit ended";
    EXPECT_TRUE(receiveClosed) << "the receive did not end: " << receiveStatus;
    EXPECT_EQ(receiveStatus.find("missing"), std::string::npos) << receiveStatus;
    ASSERT_TRUE(waitUntil([&] { return allAnswersCame() && requestsFor(Clicked) >= 1; }, Patience));
    QApplication::processEvents();
    for (int slot = 0; slot < SimulatedSynth::Programs; ++slot)
        EXPECT_EQ(stored(slot), held(slot)) << numberOf(slot);
    EXPECT_EQ(shownNumber(), numberOf(Clicked));
    EXPECT_EQ(panel(), held(Clicked));
}

enum class Run { BankTransmit, ProgramSpool };

class AnEditWhileAClickWaits : public AnswersAndTheirAskers,
                               public ::testing::WithParamInterface<Run>
{
};

// A click on 295 while a transfer writes the bank, the cutoff knob turned while the click waits
// for its slot to be written: once the synthesizer selects the slot, the panel keeps the edit and
// the synthesizer's edit buffer holds it; the bank holds the program written.
TEST_P(AnEditWhileAClickWaits, StaysOnThePanelAndReachesTheSynthesizer)
{
    constexpr int Clicked = 95;
    P_BANK &window = bankManagerOn(Bank);
    Bytes edited;
    bool clicked = false;
    whileTheTransferRuns = [&] {
        if (!clicked && dumpsArrived() >= 3) {
            clicked = true;
            // Back to the bank manager, which the transfer's window covers.
            ASSERT_TRUE(Pointer::comeBackTo(window));
            ASSERT_NO_FATAL_FAILURE(clickRow(window, Clicked));
            ASSERT_FALSE(SlotWrites::settled(Bank, Clicked)) << "the click waits for its slot";
            ASSERT_NO_FATAL_FAILURE(turnCutoff(3));
            edited = panel();
        }
    };
    Bytes written;
    if (GetParam() == Run::BankTransmit) {
        // The synthesizer held another program there: the transmit writes the bank's.
        held(Clicked) = SimulatedSynth::makeProgram(8, Clicked);
        written = stored(Clicked);
        Pointer::clickOn(*window.but_Bank_TRAN());
    } else {
        ULK_Program initial;
        initial.INITIALIZE();
        written = initial.Data;
        std::vector<std::int64_t> inSlots;
        for (int slot = 80; slot < SimulatedSynth::Programs; ++slot)
            inSlots.push_back(slot);
        bankWriterHooks().EXE_Initialize_Programs_In_Bank(
            Bank, "Initialize Programs: ", "in the Bank?", inSlots);
    }
    ASSERT_TRUE(transferClosed) << "the transfer ended";
    ASSERT_TRUE(clicked);
    ASSERT_NE(edited, written);
    ASSERT_TRUE(waitUntil(
        [&] {
            return requestsFor(Clicked) >= 1 && allAnswersCame() &&
                   synth->synth.editBuffer == edited;
        },
        Patience))
        << "the synthesizer's edit buffer does not hold the edit";
    QApplication::processEvents();
    EXPECT_EQ(panel(), edited) << "the edit was replaced";
    EXPECT_EQ(synth->synth.editBuffer, edited);
    EXPECT_EQ(shownNumber(), numberOf(Clicked));
    EXPECT_EQ(stored(Clicked), written) << "the bank holds the program written";
    EXPECT_EQ(held(Clicked), written);
}

INSTANTIATE_TEST_SUITE_P(Transfers, AnEditWhileAClickWaits,
                         ::testing::Values(Run::BankTransmit, Run::ProgramSpool),
                         [](const ::testing::TestParamInfo<Run> &each) {
                             return each.param == Run::BankTransmit ? "BankTransmit"
                                                                    : "ProgramSpool";
                         });

} // namespace
