// The started editor with the simulated synthesizer behind the in-process MIDI system, a bank
// the store and the synthesizer hold alike. The synthesizer's answer to a request replaces only
// what asked for it, and only where nothing was written into its slot since it was asked: an
// exchange made while a click's answer is on its way keeps both programs, a bank receive closed
// while it waits for a slot asks nothing more, a click on a slot still to be written is answered
// to the click and not to a bank receive started after it, and an edit made while the click
// waits for its slot stays on the panel and reaches the synthesizer. The synthesizer answers in
// the order asked: one answer serves a click and a bank receive asking for the same slot, and a
// dump that answers no request out (sent some seconds after a request went unanswered, after a
// bank receive closed, or for another slot than a click waits for) is the synthesizer's own,
// which the panel takes, telling the user where it replaces an edit. A dump that may still be a
// request's answer, within its time, replaces no edit; one read after its request's time undoes
// no write made into its slot since: the editor asks for the slot again. What the panel shows ahead
// of an exchange is undone where the exchange never reached the synthesizer. The transfer windows
// are modal: what the user does while a slot waits to be written, he does while none is open (after
// a drop of several programs, whose spool runs without a window, or after a transmit closed while
// the dump it handed waits in an output that takes nothing for a moment). A bank receive from a
// slow synthesizer asks whether to request again one question at a time, only about an answer
// that has not come.

#include "EditorPanelRun.h"

#include "app/MesQ.h"
#include "banks/Library_Class.h"
#include "banks/SlotWrites.h"
#include "banks/Transmit_Support.h"
#include "banks/UnansweredRequests.h"
#include "banks/WinPrgSend_supportModule.h"
#include "banks/ui/ListBox_ProgLib_Class.h"
#include "banks/ui/M_TRN.h"
#include "banks/ui/WriteProgContainer.h"
#include "banks/ui/renwin.h"
#include "controls/List_BoxClass.h"
#include "generators/ui/UlkGridCont.h"
#include "midi/SysexMessage.h"
#include "midi/ui/M_REC.h"
#include "support/ManualClock.h"
#include "support/Pointer.h"
#include "support/SimulatedSynthPorts.h"

#include <QLabel>
#include <QLineEdit>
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
    // A program of the synthesizer's own for the slot, which the store does not hold.
    static Bytes anotherProgram(int slot)
    {
        Bytes data = SimulatedSynth::makeProgram(8, slot);
        data[115] = 5; // a category the lists need not mend
        return data;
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
    // reaches, towards the end of its range that is further away: the panel changes.
    void turnCutoff(int notches)
    {
        const UlKVirCont &knob = par(Cutoff);
        const QPoint centre(static_cast<int>(knob.Left + knob.Width / 2),
                            static_cast<int>(knob.Top + knob.Height / 2));
        ASSERT_EQ(main->childAt(filter->mapTo(main, centre)), filter)
            << "the knob is covered by another widget";
        ASSERT_TRUE(Pointer::reaches(*main, filter->mapTo(main, centre)))
            << "a modal window holds the main window back";
        const std::int64_t before = knob.xValue;
        const Bytes panelBefore = panel();
        const bool down = before > (knob.Min + knob.Max) / 2;
        for (int notch = 0; notch < notches; ++notch)
            wheel(*filter, centre, down);
        ASSERT_EQ(knob.xValue, before + (down ? -notches : notches)) << "the knob turned";
        ASSERT_NE(panel(), panelBefore);
    }

    // A click on the program display of the main window opens the rename window of the edit
    // program: a new name typed, OK.
    void renameTheEditProgram(const std::string &name)
    {
        bool renamed = false;
        inTheRenameWindow = [&](renwin &rename) {
            rename.EText()->selectAll();
            QTest::keyClicks(rename.EText(), QString::fromStdString(name));
            ASSERT_NE(Pointer::clickOn(*rename.PushButton2()), nullptr);
            renamed = !rename.isVisible();
        };
        ASSERT_NE(Pointer::clickOn(*TopFrame::current()->OLED()), nullptr);
        inTheRenameWindow = [](renwin &) {};
        ASSERT_TRUE(renamed) << "the rename window took the name";
        ULK_Program edit;
        edit.SetData(panel());
        ASSERT_EQ(edit.trimName(), name);
    }

    // Ctrl+W in the main window, Write with the destination the dialog proposes: that
    // destination, once the store and the synthesizer hold what was written there.
    int writeWithTheProposedDestination()
    {
        writesnd *dialog = writeDialogByTheKeys();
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

    // What the user does in the windows as they come up, modally.
    void run(QDialog &dialog)
    {
        if (auto *transmit = dynamic_cast<M_TRN *>(&dialog))
            inTheTransmitWindow(*transmit);
        else if (auto *receive = dynamic_cast<M_REC *>(&dialog))
            inTheReceiveWindow(*receive);
        else if (auto *rename = dynamic_cast<renwin *>(&dialog))
            inTheRenameWindow(*rename);
        else if (auto *box = dynamic_cast<MesQ *>(&dialog))
            inTheQuestionBox(*box);
        else
            dialogs.push_back(dialog.windowTitle().toStdString());
    }

    // The library's programs, its first row clicked and its last Shift-clicked, dragged onto the
    // bank's list and let go over the slot, and the question answered Yes: the bank's slots
    // from there take them, written by a program spool that runs without a window.
    void dropTheLibraryOn(P_BANK &window, int slot)
    {
        ProgramListBox &library = *window.LibGrid();
        ASSERT_NO_FATAL_FAILURE(clickListRow(library, 0, Qt::NoModifier));
        ASSERT_NO_FATAL_FAILURE(clickListRow(library, LibraryPrograms - 1, Qt::ShiftModifier));
        ASSERT_EQ(library.SelCount(), LibraryPrograms);
        const std::unique_ptr<QMimeData> item = library.dragItemForRow(LibraryPrograms - 1);
        ASSERT_NE(item, nullptr);
        ProgramListBox &list = *window.PrgGrid();
        ASSERT_NO_FATAL_FAILURE(bringIntoSight(list, slot));
        const QPoint at = rowPoint(list, slot);
        QWidget *target = list.viewport();
        ASSERT_TRUE(Pointer::reaches(*list.window(), target->mapTo(list.window(), at)))
            << "a modal window holds the bank manager back";
        asked.clear();
        dropOn(*target, at, *item);
        ASSERT_EQ(asked.size(), 1U);
        ASSERT_EQ(asked.front().rfind("Replace Presets: ", 0), 0U) << asked.front();
        ASSERT_TRUE(SlotWrites::busy(Bank, slot + LibraryPrograms - 1))
            << "the spool writes the slots";
    }

    // The slot of the program dump the bank transmit handed to the output that has not reached
    // the synthesizer (the output takes nothing): its claim handed, no longer one a write is
    // refused for, yet pending. -1 where there is none.
    int dumpWaitingInTheOutput() const
    {
        const std::vector<Bytes> arrived = midi->received(synthName);
        for (int slot = 0; slot < SimulatedSynth::Programs; ++slot) {
            if (!SlotWrites::busy(Bank, slot) || SlotWrites::refusesAWrite(Bank, slot))
                continue;
            if (std::none_of(arrived.begin(), arrived.end(), [&](const Bytes &message) {
                    return message.size() == 1178 && message[3] == 0x02 && message[4] == Bank &&
                           message[5] == slot;
                }))
                return slot;
        }
        return -1;
    }

    // The bank manager's Transmit, Start with a delay of 20 ms. Once some programs have reached
    // the synthesizer the MIDI system stands still, taking nothing, as a JACK server held up: the
    // dump handed next waits in the output. Close: the window stays while that dump waits to
    // leave; Close again, and it closes. The slot of the dump that waits: still claimed until
    // the dump leaves, the slots after it no longer due.
    void transmitUntilTheSystemStandsStill(P_BANK &window, int &waiting)
    {
        bool closed = false;
        bool stayedAtTheFirstClose = false;
        inTheTransmitWindow = [&](M_TRN &transmit) {
            const QPointer<M_TRN> open(&transmit);
            setTheDelayTo20(*transmit.TM());
            ASSERT_EQ(WinPrgSend_supportModule::TimerSpoolPeriod, 20);
            ASSERT_NE(Pointer::clickOn(*transmit.StartCom()), nullptr);
            ASSERT_TRUE(waitUntil([&] { return dumpsArrived() >= 30; }, Patience));
            midi->setStandingStill(true, 0);
            ASSERT_TRUE(waitUntil(
                [&] {
                    waiting = dumpWaitingInTheOutput();
                    return waiting >= 0;
                },
                Patience))
                << "a dump waits in the output";
            ASSERT_NE(Pointer::clickOn(*transmit.PushClose()), nullptr);
            QApplication::processEvents();
            stayedAtTheFirstClose = open && open->isVisible();
            if (open && open->isVisible())
                Pointer::clickOn(*open->PushClose());
            closed = waitUntil([&] { return !open || !open->isVisible(); }, Patience);
        };
        ASSERT_NE(Pointer::clickOn(*window.but_Bank_TRAN()), nullptr);
        inTheTransmitWindow = [](M_TRN &) {};
        ASSERT_TRUE(closed) << "the transmit window closed";
        ASSERT_TRUE(stayedAtTheFirstClose) << "the transmit ended before its dump waited";
        ASSERT_GE(waiting, 30);
        ASSERT_TRUE(SlotWrites::busy(Bank, waiting)) << "the dump handed stays claimed";
        for (int slot = waiting + 1; slot < SimulatedSynth::Programs; ++slot)
            ASSERT_FALSE(SlotWrites::busy(Bank, slot)) << numberOf(slot) << " is still due";
    }

    static constexpr std::int64_t Cutoff = 29;
    // The programs of the library, dropped onto as many slots of the bank.
    static constexpr int LibraryPrograms = 20;

    std::unique_ptr<SimulatedSynthInProcess> synth;
    EditX *main = nullptr;
    Section_Class *filter = nullptr;
    // What the user does in the windows as they come up.
    std::function<void(M_TRN &)> inTheTransmitWindow = [](M_TRN &) {};
    std::function<void(M_REC &)> inTheReceiveWindow = [](M_REC &) {};
    std::function<void(renwin &)> inTheRenameWindow = [](renwin &) {};
    std::function<void(MesQ &)> inTheQuestionBox = [](MesQ &) {};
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

struct ReadLate
{
    const char *name;
    int afterMs; // how long after its request left the click's answer is read
};

void PrintTo(const ReadLate &late, std::ostream *out)
{
    *out << late.name;
}

class AClicksAnswerReadLateAfterAWrite : public AnswersAndTheirAskers,
                                         public ::testing::WithParamInterface<ReadLate>
{
};

// A click on 204, whose answer comes late; the cutoff knob turned, and the write dialog writes
// the panel into 204, which the synthesizer stores. The click's answer, 204's old program, is
// read long after its request left, past an answer's time: it undoes no write. The editor asks
// for 204 again and takes that answer: the bank, the panel (naming 204) and the synthesizer hold
// the program written, and the user is told nothing.
TEST_P(AClicksAnswerReadLateAfterAWrite, KeepsTheWriteAndAsksForTheSlotAgain)
{
    const ReadLate late = GetParam();
    constexpr int Clicked = 4;
    P_BANK &window = bankManagerOn(Bank);
    const Bytes old = held(Clicked);
    // The click's answer alone is late (the test sends it), not those the write dialog waits for.
    synth->synth.unansweredPrograms = {Clicked};
    const int asked = requestsFor(Clicked);
    ASSERT_NO_FATAL_FAILURE(clickRow(window, Clicked));
    ASSERT_TRUE(waitUntil([&] { return requestsFor(Clicked) > asked; }, Patience));
    // The request left before the stand-in counted it.
    const std::int64_t left = platform::Timer::nowMilliseconds();
    ASSERT_EQ(shownNumber(), numberOf(Clicked));
    ASSERT_NO_FATAL_FAILURE(turnCutoff(3));
    const Bytes written = panel();
    ASSERT_NE(written, old);
    // The synthesizer's edit buffer takes the knob's change, which the write dialog asks for (the
    // stand-in follows only the sequencer's steps).
    synth->synth.editBuffer = written;
    told.clear();
    ASSERT_EQ(writeWithTheProposedDestination(), Clicked);
    ASSERT_TRUE(waitUntil([&] { return platform::Timer::nowMilliseconds() > left + late.afterMs; },
                          late.afterMs + Patience));
    synth->synth.unansweredPrograms.clear();
    const int askedBefore = requestsFor(Clicked);
    midi->play(synthName, SysexMessage::programDump(old, Bank, Clicked));
    EXPECT_TRUE(
        waitUntil([&] { return requestsFor(Clicked) > askedBefore && allAnswersCame(); }, Patience))
        << "the editor did not ask for 204 again";
    QApplication::processEvents();
    EXPECT_EQ(stored(Clicked), written) << "the old program replaced the write in the bank";
    EXPECT_EQ(panel(), written) << "the panel took the old program";
    EXPECT_EQ(shownNumber(), numberOf(Clicked));
    EXPECT_EQ(held(Clicked), written);
    EXPECT_TRUE(told.empty()) << told.front();
}

INSTANTIATE_TEST_SUITE_P(LateReads, AClicksAnswerReadLateAfterAWrite,
                         ::testing::Values(ReadLate{"TwoAndAHalfSecondsAfter", 2500},
                                           ReadLate{"FiveSecondsAfter", 5000}),
                         [](const ::testing::TestParamInfo<ReadLate> &each) {
                             return std::string(each.param.name);
                         });

// The library's programs dropped onto 210 to 229, which a program spool writes without a window;
// a bank receive of the bank opened from the bank manager and started, closed while its request
// for the next slot waits for the spool to write it; the user then turns a knob. The receive
// asks nothing more: the panel keeps the edit and its slot.
TEST_F(AnswersAndTheirAskers, ABankReceiveClosedAsksNothingMoreAndLeavesTheEditOnThePanel)
{
    // The receive asks for few slots before it reaches those the spool writes, which it writes
    // slowly: a busy machine's receive still finds them unwritten.
    constexpr int First = 2;
    constexpr int Last = First + LibraryPrograms - 1;
    P_BANK &window = bankManagerWithALibrary(Bank, LibraryPrograms);
    ASSERT_NO_FATAL_FAILURE(clickRow(window, 50));
    ASSERT_TRUE(waitUntil([&] { return allAnswersCame(); }, Patience));
    const std::string shown = shownNumber();
    ASSERT_EQ(shown, numberOf(50));
    WinPrgSend_supportModule::TimerSpoolPeriod = 300;
    ASSERT_NO_FATAL_FAILURE(dropTheLibraryOn(window, First));
    int waitingFor = -1;
    bool receiveClosed = false;
    inTheReceiveWindow = [&](M_REC &receive) {
        const QPointer<M_REC> open(&receive);
        ASSERT_NE(Pointer::clickOn(*receive.StartCom()), nullptr);
        // Its request for the next slot waits while the spool has still to write the slot.
        const bool waits = waitUntil(
            [&] {
                if (!open || !open->isVisible())
                    return true;
                const int next = open->PBar()->value();
                return open->receive() &&
                       open->receive()->state() == BankReceive::State::AwaitingReply &&
                       next > First && next < Last && !SlotWrites::settled(Bank, next);
            },
            Patience);
        ASSERT_TRUE(open && open->isVisible()) << "the receive ended before the spool";
        ASSERT_TRUE(waits) << "a request of the receive waits for its slot";
        waitingFor = open->PBar()->value();
        ASSERT_NE(Pointer::clickOn(*open->PushButton1()), nullptr);
        receiveClosed = !open || !open->isVisible();
    };
    ASSERT_NE(Pointer::clickOn(*window.but_Bank_REC()), nullptr);
    ASSERT_TRUE(receiveClosed);
    ASSERT_GT(waitingFor, First);
    ASSERT_FALSE(SlotWrites::settled(Bank, waitingFor));
    // The user goes on editing.
    ASSERT_NO_FATAL_FAILURE(turnCutoff(3));
    const Bytes edited = panel();
    // The spool writes its last slot after the one the receive waited for, so that whatever
    // waited for that slot has gone out by the time the last one has settled.
    ASSERT_TRUE(
        waitUntil([&] { return SlotWrites::settled(Bank, Last) && allAnswersCame(); }, Patience));
    QApplication::processEvents();
    EXPECT_EQ(requestsFor(waitingFor), 0)
        << "the closed receive asked for " << numberOf(waitingFor);
    EXPECT_EQ(stored(waitingFor), libraryProgram(waitingFor - First));
    EXPECT_EQ(held(waitingFor), libraryProgram(waitingFor - First));
    EXPECT_NE(edited, stored(waitingFor));
    EXPECT_EQ(panel(), edited) << "the edit was replaced";
    EXPECT_EQ(shownNumber(), shown) << "the panel moved";
}

// The bank manager's Transmit writes the bank until the MIDI system stands still; its window
// closed, the dump it handed waits in the output. A click on that slot, then a bank receive of
// the bank, started as the system runs again: the click's answer comes during the receive,
// which takes none but its own and ends by itself with every program of the bank.
TEST_F(AnswersAndTheirAskers, AClickWaitingForItsSlotIsAnsweredToItAndNotToABankReceive)
{
    P_BANK &window = bankManagerOn(Bank);
    // The synthesizer held other programs: the transmit writes the bank's.
    for (int slot = 0; slot < SimulatedSynth::Programs; ++slot)
        held(slot) = anotherProgram(slot);
    int clicked = -1;
    ASSERT_NO_FATAL_FAILURE(transmitUntilTheSystemStandsStill(window, clicked));
    const Bytes written = stored(clicked);
    // Back to the bank manager, which the transmit window covered.
    ASSERT_TRUE(Pointer::comeBackTo(window));
    ASSERT_NO_FATAL_FAILURE(clickRow(window, clicked));
    ASSERT_FALSE(SlotWrites::settled(Bank, clicked)) << "the click waits for its slot";
    bool receiveClosed = false;
    std::string receiveStatus;
    inTheReceiveWindow = [&](M_REC &receive) {
        const QPointer<M_REC> open(&receive);
        ASSERT_NE(Pointer::clickOn(*receive.StartCom()), nullptr);
        // The system takes what it is handed again: the transmit's dump leaves, then the
        // receive's first request; the click's follows once the slot has settled.
        midi->setStandingStill(false);
        waitUntil(
            [&] {
                if (open)
                    receiveStatus = open->Stat()->text().toStdString();
                return !open || !open->isVisible() ||
                       receiveStatus.find("missing") != std::string::npos;
            },
            2 * Patience);
        receiveClosed = !open || !open->isVisible();
        if (!receiveClosed)
            Pointer::clickOn(*open->PushButton1());
    };
    ASSERT_NE(Pointer::clickOn(*window.but_Bank_REC()), nullptr);
    EXPECT_TRUE(receiveClosed) << "the receive did not end: " << receiveStatus;
    EXPECT_EQ(receiveStatus.find("missing"), std::string::npos) << receiveStatus;
    ASSERT_TRUE(waitUntil([&] { return allAnswersCame() && requestsFor(clicked) >= 1; }, Patience));
    QApplication::processEvents();
    // The receive asked for every slot once, the click for its own once more; the bank holds
    // what the synthesizer holds.
    std::string askedOtherwise;
    std::string storedOtherwise;
    for (int slot = 0; slot < SimulatedSynth::Programs; ++slot) {
        if (const int asked = requestsFor(slot); asked != (slot == clicked ? 2 : 1))
            askedOtherwise += numberOf(slot) + " " + std::to_string(asked) + " times; ";
        if (stored(slot) != held(slot))
            storedOtherwise += numberOf(slot) + " ";
    }
    EXPECT_EQ(askedOtherwise, "") << "the click on " << numberOf(clicked);
    EXPECT_EQ(storedOtherwise, "") << "slots the bank does not hold as the synthesizer does";
    EXPECT_EQ(held(clicked), written);
    EXPECT_EQ(shownNumber(), numberOf(clicked));
    EXPECT_EQ(panel(), written);
}

// What writes the slot the user clicks, while no window is open.
enum class Writer {
    DroppedPrograms,  // the library's programs dropped onto the bank: a spool without a window
    TransmitLeftHeld, // a bank transmit closed while the dump it handed waits in the output
};
// How the user edits the panel while the click waits.
enum class Edit { CutoffWheel, RenameTheEditProgram };

struct WhileItWaits
{
    const char *name;
    Writer writer;
    Edit edit;
};

void PrintTo(const WhileItWaits &way, std::ostream *out)
{
    *out << way.name;
}

class AnEditWhileAClickWaits : public AnswersAndTheirAskers,
                               public ::testing::WithParamInterface<WhileItWaits>
{
};

// The MIDI system takes nothing for a moment while a writer has still to write a slot of the
// bank: a click on that slot waits for it, and the user edits the panel meanwhile (the cutoff
// knob turned, or the edit program renamed). Once the system runs again and the synthesizer
// selects the slot, the panel keeps the edit and the synthesizer's edit buffer holds it; the
// bank holds the program written.
TEST_P(AnEditWhileAClickWaits, StaysOnThePanelAndReachesTheSynthesizer)
{
    const WhileItWaits way = GetParam();
    int clicked = -1;
    Bytes written;
    P_BANK *window = nullptr;
    if (way.writer == Writer::DroppedPrograms) {
        constexpr int First = 80;
        window = &bankManagerWithALibrary(Bank, LibraryPrograms);
        // As the programs are dropped; the spool's first dump waits in the output.
        midi->setStandingStill(true, 0);
        ASSERT_NO_FATAL_FAILURE(dropTheLibraryOn(*window, First));
        clicked = First + LibraryPrograms - 1;
        written = libraryProgram(LibraryPrograms - 1);
    } else {
        window = &bankManagerOn(Bank);
        // The synthesizer held other programs there: the transmit writes the bank's.
        for (int slot = 0; slot < SimulatedSynth::Programs; ++slot)
            held(slot) = anotherProgram(slot);
        ASSERT_NO_FATAL_FAILURE(transmitUntilTheSystemStandsStill(*window, clicked));
        written = stored(clicked);
    }
    ASSERT_NE(held(clicked), written);
    // Back to the bank manager, which a transmit window may have covered.
    ASSERT_TRUE(Pointer::comeBackTo(*window));
    ASSERT_NO_FATAL_FAILURE(clickRow(*window, clicked));
    ASSERT_EQ(shownNumber(), numberOf(clicked));
    if (way.edit == Edit::CutoffWheel) {
        ASSERT_NO_FATAL_FAILURE(turnCutoff(3));
    } else {
        ASSERT_NO_FATAL_FAILURE(renameTheEditProgram("Edited Meanwhile"));
    }
    const Bytes edited = panel();
    ASSERT_NE(edited, written);
    ASSERT_FALSE(SlotWrites::settled(Bank, clicked)) << "the click waits for its slot";
    midi->setStandingStill(false);
    ASSERT_TRUE(waitUntil(
        [&] {
            return requestsFor(clicked) >= 1 && allAnswersCame() &&
                   synth->synth.editBuffer == edited;
        },
        Patience))
        << "the synthesizer's edit buffer does not hold the edit";
    QApplication::processEvents();
    EXPECT_EQ(panel(), edited) << "the edit was replaced";
    EXPECT_EQ(synth->synth.editBuffer, edited);
    EXPECT_EQ(shownNumber(), numberOf(clicked));
    EXPECT_EQ(stored(clicked), written) << "the bank holds the program written";
    EXPECT_EQ(held(clicked), written);
}

INSTANTIATE_TEST_SUITE_P(
    Transfers, AnEditWhileAClickWaits,
    ::testing::Values(
        WhileItWaits{"ProgramSpoolOfADropKnobTurned", Writer::DroppedPrograms, Edit::CutoffWheel},
        WhileItWaits{"ProgramSpoolOfADropEditProgramRenamed", Writer::DroppedPrograms,
                     Edit::RenameTheEditProgram},
        WhileItWaits{"BankTransmitClosedKnobTurned", Writer::TransmitLeftHeld, Edit::CutoffWheel},
        WhileItWaits{"BankTransmitClosedEditProgramRenamed", Writer::TransmitLeftHeld,
                     Edit::RenameTheEditProgram}),
    [](const ::testing::TestParamInfo<WhileItWaits> &each) {
        return std::string(each.param.name);
    });

// What asked for the first slot of the bank, or for one the receive reaches later, before a
// receive of the bank, the synthesizer silent (switched off) when the request went out.
enum class Unanswered {
    AClick,            // a click on 200, unanswered
    AClosedReceive,    // a receive started, unanswered, closed
    AClickThenAnother, // a click on 240, unanswered; a click on 210, answered
};

struct UnansweredBefore
{
    const char *name;
    Unanswered what;
};

void PrintTo(const UnansweredBefore &before, std::ostream *out)
{
    *out << before.name;
}

class ARequestLeftUnanswered : public AnswersAndTheirAskers,
                               public ::testing::WithParamInterface<UnansweredBefore>
{
};

// A request the synthesizer never answered takes no answer to a later request for its slot: a
// bank receive of the bank, started from the bank manager once the synthesizer is back, goes on
// at once, asks no question and brings every program of the bank.
TEST_P(ARequestLeftUnanswered, LeavesTheAnswerToABankReceiveStartedAfterIt)
{
    const UnansweredBefore before = GetParam();
    P_BANK &window = bankManagerOn(Bank);
    for (int slot = 0; slot < SimulatedSynth::Programs; ++slot)
        held(slot) = anotherProgram(slot);
    int openings = 0;
    bool wentOn = false;
    bool ended = false;
    std::string status;
    inTheReceiveWindow = [&](M_REC &receive) {
        const QPointer<M_REC> open(&receive);
        ++openings;
        setTheDelayTo20(*receive.HScroll1());
        ASSERT_NE(Pointer::clickOn(*receive.StartCom()), nullptr);
        if (before.what == Unanswered::AClosedReceive && openings == 1) {
            ASSERT_TRUE(waitUntil([&] { return requestsFor(0) >= 1; }, Patience));
            ASSERT_NE(Pointer::clickOn(*open->PushButton1()), nullptr);
            return;
        }
        wentOn = waitUntil(
            [&] {
                if (open)
                    status = open->Stat()->text().toStdString();
                return !open || open->PBar()->value() > 0;
            },
            Patience);
        ended = wentOn && waitUntil(
                              [&] {
                                  if (open)
                                      status = open->Stat()->text().toStdString();
                                  return !open || !open->isVisible();
                              },
                              Patience);
        if (open && open->isVisible())
            Pointer::clickOn(*open->PushButton1());
    };
    // Another row first: the bank manager opens on 200.
    ASSERT_NO_FATAL_FAILURE(clickRow(window, 5));
    ASSERT_TRUE(waitUntil([&] { return allAnswersCame() && requestsFor(5) >= 1; }, Patience));
    synth->synth.setSilent(true);
    switch (before.what) {
    case Unanswered::AClick:
        ASSERT_NO_FATAL_FAILURE(clickRow(window, 0));
        ASSERT_TRUE(waitUntil([&] { return requestsFor(0) >= 1; }, Patience));
        break;
    case Unanswered::AClosedReceive:
        ASSERT_NE(Pointer::clickOn(*window.but_Bank_REC()), nullptr);
        ASSERT_EQ(openings, 1);
        break;
    case Unanswered::AClickThenAnother:
        ASSERT_NO_FATAL_FAILURE(clickRow(window, 40));
        ASSERT_TRUE(waitUntil([&] { return requestsFor(40) >= 1; }, Patience));
        synth->synth.setSilent(false);
        ASSERT_NO_FATAL_FAILURE(clickRow(window, 10));
        ASSERT_TRUE(waitUntil([&] { return allAnswersCame() && panel() == held(10); }, Patience))
            << "the click on 210 was answered";
        break;
    }
    synth->synth.setSilent(false);
    asked.clear();
    ASSERT_TRUE(Pointer::comeBackTo(window));
    ASSERT_NE(Pointer::clickOn(*window.but_Bank_REC()), nullptr);
    EXPECT_TRUE(wentOn) << "the receive waits: " << status;
    EXPECT_TRUE(ended) << "the receive did not end: " << status;
    EXPECT_TRUE(asked.empty()) << asked.front();
    ASSERT_TRUE(waitUntil([&] { return allAnswersCame(); }, Patience));
    QApplication::processEvents();
    std::string storedOtherwise;
    for (int slot = 0; slot < SimulatedSynth::Programs; ++slot)
        if (stored(slot) != held(slot))
            storedOtherwise += numberOf(slot) + " ";
    EXPECT_EQ(storedOtherwise, "") << "slots the bank does not hold as the synthesizer does";
}

INSTANTIATE_TEST_SUITE_P(
    Askers, ARequestLeftUnanswered,
    ::testing::Values(UnansweredBefore{"AClickOn200", Unanswered::AClick},
                      UnansweredBefore{"AReceiveClosed", Unanswered::AClosedReceive},
                      UnansweredBefore{"AClickOn240ThenOn210", Unanswered::AClickThenAnother}),
    [](const ::testing::TestParamInfo<UnansweredBefore> &each) {
        return std::string(each.param.name);
    });

// What asked for a slot the synthesizer skips, answering with the next slot's program.
enum class SkippedBy { AClosedReceive, AClick };

struct SkippedSlot
{
    const char *name;
    SkippedBy asker;
    int skipped;
    // The answer holds what the bank lacks at the next slot: the store takes it.
    bool storeTakesIt;
    // It is the synthesizer's own: the panel takes it and names its slot.
    bool panelTakesIt;
};

void PrintTo(const SkippedSlot &skip, std::ostream *out)
{
    *out << skip.name;
}

class AnAnswerForTheNextSlot : public AnswersAndTheirAskers,
                               public ::testing::WithParamInterface<SkippedSlot>
{
};

// The panel on 250; a request for a slot the synthesizer skips goes out (a bank receive's, closed
// then, or a click's) and the user turns a knob before the answer, the next slot's program,
// comes. A click's request takes it as its answer: it goes to the bank, and moves the panel to no
// other slot and replaces no edit. A closed receive's waits for nothing more, but the dump comes
// within its time and may be its answer: the bank takes it, and the panel keeps the edit.
TEST_P(AnAnswerForTheNextSlot, IsTheSkippedSlotsOnlyWhileItsAskerWaits)
{
    const SkippedSlot skip = GetParam();
    P_BANK &window = bankManagerOn(Bank);
    ASSERT_NO_FATAL_FAILURE(clickRow(window, 50));
    ASSERT_TRUE(waitUntil([&] { return allAnswersCame() && requestsFor(50) >= 1; }, Patience));
    const int next = skip.skipped + 1;
    const Bytes before = stored(next);
    held(next) = anotherProgram(next);
    synth->synth.skippedPrograms = {skip.skipped};
    synth->synth.holdReplies();
    int panelSlot = 50;
    if (skip.asker == SkippedBy::AClosedReceive) {
        bool closed = false;
        inTheReceiveWindow = [&](M_REC &receive) {
            const QPointer<M_REC> open(&receive);
            ASSERT_NE(Pointer::clickOn(*receive.StartCom()), nullptr);
            ASSERT_TRUE(waitUntil([&] { return requestsFor(skip.skipped) >= 1; }, Patience));
            ASSERT_NE(Pointer::clickOn(*open->PushButton1()), nullptr);
            closed = !open || !open->isVisible();
        };
        ASSERT_NE(Pointer::clickOn(*window.but_Bank_REC()), nullptr);
        ASSERT_TRUE(closed);
    } else {
        ASSERT_NO_FATAL_FAILURE(clickRow(window, skip.skipped));
        ASSERT_TRUE(waitUntil([&] { return requestsFor(skip.skipped) >= 1; }, Patience));
        panelSlot = skip.skipped;
    }
    ASSERT_EQ(shownNumber(), numberOf(panelSlot));
    ASSERT_NO_FATAL_FAILURE(turnCutoff(3));
    const Bytes edited = panel();
    synth->synth.letGoOfHeldReplies();
    ASSERT_TRUE(waitUntil([&] { return allAnswersCame(); }, Patience));
    QApplication::processEvents();
    if (skip.panelTakesIt) {
        EXPECT_EQ(panel(), held(next));
        panelSlot = next;
    } else {
        EXPECT_EQ(panel(), edited) << "the edit was replaced";
    }
    EXPECT_EQ(shownNumber(), numberOf(panelSlot));
    EXPECT_EQ(Program_Module::Cur_SPr, panelSlot);
    EXPECT_EQ(stored(next), skip.storeTakesIt ? held(next) : before);
}

INSTANTIATE_TEST_SUITE_P(Askers, AnAnswerForTheNextSlot,
                         ::testing::Values(SkippedSlot{"AReceiveClosedWhileItAsksFor200",
                                                       SkippedBy::AClosedReceive, 0, true, false},
                                           SkippedSlot{"AClickOn210", SkippedBy::AClick, 10, true,
                                                       false}),
                         [](const ::testing::TestParamInfo<SkippedSlot> &each) {
                             return std::string(each.param.name);
                         });

// A click on 210, which the synthesizer skips, and at once one on 211: the synthesizer answers
// both with 211's program, which the bank does not hold. The first answer is the click on 211's,
// which the bank and the panel take; the user turns a knob before the second comes, within its
// request's time: it moves nothing on the panel, which keeps the edit and names 211.
TEST_F(AnswersAndTheirAskers, ASecondAnswerForTheSlotClickedLeavesTheEditMadeAfterTheFirst)
{
    constexpr int Skipped = 10;
    constexpr int Next = 11;
    P_BANK &window = bankManagerOn(Bank);
    ASSERT_NO_FATAL_FAILURE(clickRow(window, 50));
    ASSERT_TRUE(waitUntil([&] { return allAnswersCame() && requestsFor(50) >= 1; }, Patience));
    held(Next) = anotherProgram(Next);
    ASSERT_NE(stored(Next), held(Next));
    synth->synth.skippedPrograms = {Skipped};
    synth->synth.holdReplies();
    const int sent = synth->synth.repliesSent;
    ASSERT_NO_FATAL_FAILURE(clickRow(window, Skipped));
    ASSERT_NO_FATAL_FAILURE(clickRow(window, Next));
    ASSERT_TRUE(waitUntil([&] { return synth->synth.repliesSent == sent + 2; }, Patience))
        << "the synthesizer answered both requests";
    ASSERT_EQ(requestsFor(Skipped), 1);
    ASSERT_EQ(requestsFor(Next), 1);
    synth->synth.letGoOfTheOldestHeldReply();
    ASSERT_TRUE(waitUntil([&] { return panel() == held(Next); }, Patience))
        << "the panel did not take the first answer";
    ASSERT_EQ(shownNumber(), numberOf(Next));
    ASSERT_NO_FATAL_FAILURE(turnCutoff(3));
    const Bytes edited = panel();
    told.clear();
    synth->synth.letGoOfHeldReplies();
    ASSERT_TRUE(waitUntil([&] { return allAnswersCame(); }, Patience));
    QApplication::processEvents();
    EXPECT_EQ(panel(), edited) << "the edit was replaced";
    EXPECT_EQ(shownNumber(), numberOf(Next));
    EXPECT_EQ(Program_Module::Cur_SPr, Next);
    EXPECT_EQ(stored(Next), held(Next));
    EXPECT_TRUE(told.empty()) << told.front();
}

// What asked last for 220, the synthesizer having stopped answering there.
enum class LeftUnansweredBy {
    AClosedReceive, // a bank receive of the bank, closed once its request for 220 went unanswered
    AClick,         // a click on 220
};

struct LaterDump
{
    const char *name;
    LeftUnansweredBy by;
    // The user turns a knob before the dump comes.
    bool edited;
};

void PrintTo(const LaterDump &later, std::ostream *out)
{
    *out << later.name;
}

class ADumpSentOfItselfLaterThanAnAnswer : public AnswersAndTheirAskers,
                                           public ::testing::WithParamInterface<LaterDump>
{
};

// The synthesizer stops answering at 220. Three seconds on, long after its answer would have
// come, the user makes it send its program 250, one the bank does not hold: the bank takes it,
// and so does the panel, which names 250. Where it replaces an edit, the user is told.
TEST_P(ADumpSentOfItselfLaterThanAnAnswer, IsStoredAndShown)
{
    const LaterDump later = GetParam();
    constexpr int Unanswered = 20;
    constexpr int Sent = 50;
    P_BANK &window = bankManagerOn(Bank);
    ASSERT_NO_FATAL_FAILURE(clickRow(window, 5));
    ASSERT_TRUE(waitUntil([&] { return allAnswersCame() && requestsFor(5) >= 1; }, Patience));
    held(Sent) = anotherProgram(Sent);
    ASSERT_NE(stored(Sent), held(Sent));
    if (later.by == LeftUnansweredBy::AClosedReceive) {
        // It answers 200 to 219, then nothing.
        synth->synth.setRepliesLeft(Unanswered);
        bool closed = false;
        inTheReceiveWindow = [&](M_REC &receive) {
            const QPointer<M_REC> open(&receive);
            setTheDelayTo20(*receive.HScroll1());
            ASSERT_NE(Pointer::clickOn(*receive.StartCom()), nullptr);
            ASSERT_TRUE(waitUntil([&] { return requestsFor(Unanswered) >= 1; }, Patience));
            ASSERT_NE(Pointer::clickOn(*open->PushButton1()), nullptr);
            closed = !open || !open->isVisible();
        };
        ASSERT_NE(Pointer::clickOn(*window.but_Bank_REC()), nullptr);
        ASSERT_TRUE(closed);
        ASSERT_EQ(stored(Unanswered - 1), held(Unanswered - 1)) << "the receive reached 219";
    } else {
        synth->synth.setSilent(true);
        ASSERT_NO_FATAL_FAILURE(clickRow(window, Unanswered));
        ASSERT_TRUE(waitUntil([&] { return requestsFor(Unanswered) >= 1; }, Patience));
    }
    // What the user does on the synthesizer a while later: once the request has been out
    // longer than an answer takes (it left before the stand-in counted it).
    const std::int64_t counted = platform::Timer::nowMilliseconds();
    ASSERT_TRUE(waitUntil(
        [&] {
            return platform::Timer::nowMilliseconds() - counted >
                   UnansweredRequests::AnswerMilliseconds + 500;
        },
        Patience));
    if (later.edited) {
        ASSERT_NO_FATAL_FAILURE(turnCutoff(3));
    }
    told.clear();
    midi->play(synthName, SysexMessage::programDump(held(Sent), Bank, Sent));
    EXPECT_TRUE(waitUntil([&] { return stored(Sent) == held(Sent); }, Patience))
        << "the bank did not take it";
    EXPECT_TRUE(waitUntil([&] { return panel() == held(Sent); }, Patience))
        << "the panel did not take it";
    EXPECT_EQ(shownNumber(), numberOf(Sent));
    EXPECT_EQ(Program_Module::Cur_SBn, Bank);
    EXPECT_EQ(Program_Module::Cur_SPr, Sent);
    if (later.edited) {
        EXPECT_EQ(told, std::vector<std::string>{"The synthesizer sent its program 250: it "
                                                 "replaced the edited program on the panel."});
    } else {
        EXPECT_TRUE(told.empty()) << told.front();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Askers, ADumpSentOfItselfLaterThanAnAnswer,
    ::testing::Values(LaterDump{"AReceiveClosedAt220", LeftUnansweredBy::AClosedReceive, false},
                      LaterDump{"AClickOn220", LeftUnansweredBy::AClick, false},
                      LaterDump{"AClickOn220KnobTurned", LeftUnansweredBy::AClick, true}),
    [](const ::testing::TestParamInfo<LaterDump> &each) { return std::string(each.param.name); });

// The synthesizer holds other programs than the bank. A click on 200, and at once a receive of
// the bank from the bank manager, both requests for 200 out before the synthesizer answers (at a
// MIDI wire's pace, once the receive's request has reached it): its first answer is the click's,
// and serves the receive too. The panel names 200 and holds the synthesizer's program, the
// receive runs to its end by itself, and the bank holds what the synthesizer holds.
TEST_F(AnswersAndTheirAskers, AClickThenAReceiveBothTakeTheSynthesizersProgram)
{
    P_BANK &window = bankManagerOn(Bank);
    // Another row first: the bank manager opens on 200.
    ASSERT_NO_FATAL_FAILURE(clickRow(window, 5));
    ASSERT_TRUE(waitUntil([&] { return allAnswersCame() && requestsFor(5) >= 1; }, Patience));
    for (int slot = 0; slot < SimulatedSynth::Programs; ++slot)
        held(slot) = anotherProgram(slot);
    synth->synth.setReplyDelayMs(400);
    synth->synth.holdReplies();
    const int asked = requestsFor(0);
    ASSERT_NO_FATAL_FAILURE(clickRow(window, 0));
    ASSERT_EQ(shownNumber(), numberOf(0));
    bool ended = false;
    std::string status;
    inTheReceiveWindow = [&](M_REC &receive) {
        const QPointer<M_REC> open(&receive);
        setTheDelayTo20(*receive.HScroll1());
        ASSERT_NE(Pointer::clickOn(*receive.StartCom()), nullptr);
        ASSERT_TRUE(waitUntil([&] { return requestsFor(0) >= asked + 2; }, Patience))
            << "the click's request and the receive's reached the synthesizer";
        synth->synth.letGoOfHeldReplies();
        // The rest of the bank comes at once.
        synth->synth.setReplyDelayMs(0);
        ended = waitUntil(
            [&] {
                if (open)
                    status = open->Stat()->text().toStdString();
                return !open || !open->isVisible();
            },
            Patience);
        if (open && open->isVisible())
            Pointer::clickOn(*open->PushButton1());
    };
    ASSERT_NE(Pointer::clickOn(*window.but_Bank_REC()), nullptr);
    EXPECT_TRUE(ended) << "the receive did not end: " << status;
    ASSERT_TRUE(waitUntil([&] { return allAnswersCame(); }, Patience));
    QApplication::processEvents();
    EXPECT_EQ(shownNumber(), numberOf(0));
    EXPECT_EQ(panel(), held(0)) << "the panel holds the bank's old program of 200";
    std::string storedOtherwise;
    for (int slot = 0; slot < SimulatedSynth::Programs; ++slot)
        if (stored(slot) != held(slot))
            storedOtherwise += numberOf(slot) + " ";
    EXPECT_EQ(storedOtherwise, "") << "slots the bank does not hold as the synthesizer does";
    EXPECT_EQ(requestsFor(0), asked + 2);
}

struct OwnDump
{
    const char *name;
    int bank;
    int slot;
    int answerMs; // how late the synthesizer answers the click, at the pace of a MIDI wire
};

void PrintTo(const OwnDump &dump, std::ostream *out)
{
    *out << dump.name;
}

class ADumpSentOfItselfBeforeAClicksAnswer : public AnswersAndTheirAskers,
                                             public ::testing::WithParamInterface<OwnDump>
{
};

// A click on 205; before the synthesizer answers it, the user makes the synthesizer send another
// slot's program of itself, of another bank or of an earlier slot of the bank (a later one would
// be the answer for 205 where the synthesizer skipped it). The panel takes that program and names
// its slot; the click's answer, coming after, goes to the bank's 205 alone. In the bank shown, a
// click on that slot's row then asks for nothing, and one on 205 selects it.
TEST_P(ADumpSentOfItselfBeforeAClicksAnswer, TakesThePanelAndTheAnswerGoesToTheBankAlone)
{
    const OwnDump dump = GetParam();
    constexpr int Clicked = 5;
    P_BANK &window = bankManagerOn(Bank);
    ASSERT_NO_FATAL_FAILURE(clickRow(window, 60));
    ASSERT_TRUE(waitUntil([&] { return allAnswersCame() && requestsFor(60) >= 1; }, Patience));
    held(Clicked) = anotherProgram(Clicked);
    Bytes own = SimulatedSynth::makeProgram(8, 90 + dump.bank);
    own[115] = 5;
    synth->synth.banks[static_cast<std::size_t>(dump.bank)][static_cast<std::size_t>(dump.slot)] =
        own;
    const std::string ownNumber = Declaration_Module::FormatPrg(dump.bank, dump.slot);
    synth->synth.setReplyDelayMs(dump.answerMs);
    synth->synth.holdReplies();
    ASSERT_NO_FATAL_FAILURE(clickRow(window, Clicked));
    ASSERT_TRUE(waitUntil([&] { return requestsFor(Clicked) >= 1; }, Patience));
    midi->play(synthName, SysexMessage::programDump(own, dump.bank, dump.slot));
    ASSERT_TRUE(waitUntil([&] { return panel() == own; }, Patience))
        << "the panel did not take the synthesizer's program";
    ASSERT_EQ(shownNumber(), ownNumber);
    // The bank manager in front follows: it lists the slot's bank with the slot's row marked.
    QApplication::processEvents();
    EXPECT_EQ(window.PrgGrid()->ListIndex(), dump.slot) << "the bank manager marks another row";
    synth->synth.letGoOfHeldReplies();
    ASSERT_TRUE(
        waitUntil([&] { return allAnswersCame() && stored(Clicked) == held(Clicked); }, Patience))
        << "the bank's 205 did not take the click's answer";
    QApplication::processEvents();
    EXPECT_EQ(panel(), own) << "the panel holds another program than the slot it names";
    EXPECT_EQ(shownNumber(), ownNumber);
    EXPECT_EQ(Program_Module::Cur_SBn, dump.bank);
    EXPECT_EQ(Program_Module::Cur_SPr, dump.slot);
    EXPECT_EQ(Declaration_Module::X_PROG(dump.bank, dump.slot).Data, own);
    synth->synth.setReplyDelayMs(0);
    if (dump.bank != Bank)
        return;
    // The panel holds the slot's program: a press on its row asks for nothing.
    ASSERT_TRUE(Pointer::comeBackTo(window));
    const int asked = requestsFor(dump.slot);
    ASSERT_NO_FATAL_FAILURE(clickRow(window, dump.slot));
    ASSERT_TRUE(waitUntil([&] { return allAnswersCame(); }, Patience));
    QApplication::processEvents();
    EXPECT_EQ(requestsFor(dump.slot), asked);
    EXPECT_EQ(panel(), own);
    ASSERT_NO_FATAL_FAILURE(clickRow(window, Clicked));
    ASSERT_TRUE(waitUntil([&] { return allAnswersCame() && panel() == held(Clicked); }, Patience))
        << "a click on 205 did not select it";
    EXPECT_EQ(shownNumber(), numberOf(Clicked));
}

INSTANTIATE_TEST_SUITE_P(
    Slots, ADumpSentOfItselfBeforeAClicksAnswer,
    ::testing::Values(OwnDump{"OfAnotherBankAnswer450msLate", 1, 0, 450},
                      OwnDump{"OfAnEarlierSlotAnswer800msLate", 2, 1, 800}),
    [](const ::testing::TestParamInfo<OwnDump> &each) { return std::string(each.param.name); });

// The library's programs dropped onto the bank, written slowly by a program spool; a click on the
// last slot waits for its write. Meanwhile the user makes the synthesizer send its program 100 of
// itself: the panel takes it and names 100. Once the slot is written and selected, the click's
// answer goes to the bank alone, and the synthesizer's edit buffer takes the panel's program.
TEST_F(AnswersAndTheirAskers, ADumpSentOfItselfWhileAClickWaitsForItsSlotKeepsThePanel)
{
    constexpr int First = 30;
    constexpr int Last = First + LibraryPrograms - 1;
    P_BANK &window = bankManagerWithALibrary(Bank, LibraryPrograms);
    WinPrgSend_supportModule::TimerSpoolPeriod = 300;
    ASSERT_NO_FATAL_FAILURE(dropTheLibraryOn(window, First));
    const Bytes written = libraryProgram(LibraryPrograms - 1);
    ASSERT_NO_FATAL_FAILURE(clickRow(window, Last));
    ASSERT_FALSE(SlotWrites::settled(Bank, Last)) << "the click waits for its slot";
    Bytes own = SimulatedSynth::makeProgram(8, 91);
    own[115] = 5;
    synth->synth.banks[1][0] = own;
    midi->play(synthName, SysexMessage::programDump(own, 1, 0));
    ASSERT_TRUE(waitUntil([&] { return panel() == own; }, Patience))
        << "the panel did not take the synthesizer's program";
    ASSERT_FALSE(SlotWrites::settled(Bank, Last)) << "the click no longer waits";
    ASSERT_TRUE(waitUntil(
        [&] {
            return SlotWrites::settled(Bank, Last) && requestsFor(Last) >= 1 &&
                   allAnswersCame() && synth->synth.editBuffer == own;
        },
        Patience))
        << "the synthesizer's edit buffer does not hold the panel's program";
    QApplication::processEvents();
    EXPECT_EQ(panel(), own) << "the panel holds another program than the slot it names";
    EXPECT_EQ(shownNumber(), Declaration_Module::FormatPrg(1, 0));
    EXPECT_EQ(stored(Last), written);
    EXPECT_EQ(held(Last), written);
}

// How the user edits the panel as the synthesizer's late answers land.
enum class EditAsItLands {
    WriteAndCutoffWheel, // Ctrl+W, and the cutoff knob turned in the same moment
    RenameThenWrite,     // the rename window opened, kept open while the answers land; Ctrl+W
};

struct LandingEdit
{
    const char *name;
    EditAsItLands edit;
    int answerMs; // how late the synthesizer answers, at the pace of a MIDI wire
};

void PrintTo(const LandingEdit &way, std::ostream *out)
{
    *out << way.name;
}

class AnEditBufferAnswerAskedBeforeASelection : public AnswersAndTheirAskers,
                                                public ::testing::WithParamInterface<LandingEdit>
{
};

// The library's programs dropped onto the bank: a program spool writes them 150 ms apart, its
// first dump waiting in an output that takes nothing for a moment. A click on that slot waits for
// its write; the user comes back to the main window, which asks for the synthesizer's edit
// buffer. The system runs again: the slot is written and selected, and the synthesizer answers
// late. As its answers land the user edits the panel and asks to write it. The panel shows the
// program written into the slot, under its number, with the edit, which reached the synthesizer;
// the rename window shows the panel's name; the write dialog writes the panel's program.
TEST_P(AnEditBufferAnswerAskedBeforeASelection, ReplacesNothingAndServesNoWrite)
{
    const LandingEdit way = GetParam();
    constexpr int First = 30;
    constexpr int Last = First + LibraryPrograms - 1;
    WinPrgSend_supportModule::TimerSpoolPeriod = 150;
    P_BANK &window = bankManagerWithALibrary(Bank, LibraryPrograms);
    synth->synth.setReplyDelayMs(way.answerMs);
    midi->setStandingStill(true, 0);
    ASSERT_NO_FATAL_FAILURE(dropTheLibraryOn(window, First));
    const Bytes written = libraryProgram(0);
    ASSERT_NE(synth->synth.editBuffer, written);
    ASSERT_NO_FATAL_FAILURE(clickRow(window, First));
    ASSERT_EQ(shownNumber(), numberOf(First));
    ASSERT_FALSE(SlotWrites::settled(Bank, First)) << "the click waits for its slot";
    // Back to the main window: it asks for the edit buffer once its timer has run.
    ASSERT_TRUE(Pointer::comeBackTo(*main));
    ASSERT_TRUE(
        waitUntil([&] { return main->Timer1().mode() == platform::Timer::Mode::Off; }, Patience));
    QApplication::processEvents();
    const std::size_t selections = synth->synth.programChanges.size();
    midi->setStandingStill(false);
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto &changes = synth->synth.programChanges;
            return changes.size() > selections && changes.back() == First &&
                   synth->synth.selectedBank == Bank;
        },
        Patience))
        << "the synthesizer selects the slot clicked";
    const std::size_t nrpnsBefore = synth->synth.nrpns.size();
    // Every answer asked for so far has come.
    const auto answersLanded = [&] { return requestsFor(First) >= 1 && allAnswersCame(); };
    std::string renameShown;
    if (way.edit == EditAsItLands::WriteAndCutoffWheel) {
        QTest::keyClick(main, Qt::Key_W, Qt::ControlModifier);
        ASSERT_NO_FATAL_FAILURE(turnCutoff(3));
    } else {
        inTheRenameWindow = [&](renwin &rename) {
            ASSERT_TRUE(waitUntil(answersLanded, Patience));
            renameShown = rename.EText()->text().trimmed().toStdString();
            ULK_Program edit;
            edit.SetData(panel());
            EXPECT_EQ(renameShown, edit.trimName()) << "the rename shows another name";
            rename.EText()->selectAll();
            QTest::keyClicks(rename.EText(), QStringLiteral("Renamed As It Landed"));
            Pointer::clickOn(*rename.PushButton2());
        };
        ASSERT_NE(Pointer::clickOn(*TopFrame::current()->OLED()), nullptr);
        inTheRenameWindow = [](renwin &) {};
        ASSERT_FALSE(renameShown.empty()) << "the rename window came";
        ASSERT_TRUE(Pointer::comeBackTo(*main));
        QTest::keyClick(main, Qt::Key_W, Qt::ControlModifier);
    }
    const Bytes edited = panel();
    ASSERT_NE(edited, written);
    ASSERT_TRUE(waitUntil(
        [&] {
            return answersLanded() && writesnd::existing() && writesnd::existing()->isVisible();
        },
        Patience))
        << "the write dialog came";
    QApplication::processEvents();
    EXPECT_EQ(panel(), edited) << "the edit was replaced";
    EXPECT_EQ(shownNumber(), numberOf(First));
    ULK_Program shown;
    shown.SetData(panel());
    ULK_Program slot;
    slot.SetData(written);
    if (way.edit == EditAsItLands::WriteAndCutoffWheel) {
        EXPECT_EQ(shown.trimName(), slot.trimName()) << "the panel shows another program";
        const UlKVirCont &knob = par(Cutoff);
        const SimulatedSynth::Nrpn turned{static_cast<int>(knob.NRPN),
                                          static_cast<int>(knob.xValue)};
        const auto &nrpns = synth->synth.nrpns;
        EXPECT_NE(std::find(nrpns.begin() + static_cast<std::ptrdiff_t>(nrpnsBefore), nrpns.end(),
                            turned),
                  nrpns.end())
            << "the knob's value did not reach the synthesizer";
    } else {
        EXPECT_EQ(shown.trimName(), "Renamed As It Landed");
        EXPECT_EQ(synth->synth.editBuffer, edited) << "the edit did not reach the synthesizer";
    }
    writesnd &dialog = *writesnd::existing();
    EXPECT_EQ(dialog.WriteProg()->Combo_BNK()->firstSelectedRow(), Bank);
    EXPECT_EQ(dialog.WriteProg()->Combo_PRG()->firstSelectedRow(), First);
    synth->synth.setReplyDelayMs(0);
    ASSERT_NE(Pointer::clickOn(*dialog.oks()), nullptr);
    EXPECT_TRUE(waitUntil(
        [&] {
            return SlotWrites::settled(Bank, Last) && SlotWrites::settled(Bank, First) &&
                   allAnswersCame() && stored(First) == held(First);
        },
        Patience));
    QApplication::processEvents();
    EXPECT_EQ(stored(First), edited) << "the write dialog wrote another program";
    EXPECT_EQ(held(First), edited);
    EXPECT_EQ(panel(), edited);
    EXPECT_EQ(stored(Last), libraryProgram(LibraryPrograms - 1));
}

INSTANTIATE_TEST_SUITE_P(
    LateAnswers, AnEditBufferAnswerAskedBeforeASelection,
    ::testing::Values(
        LandingEdit{"WriteAndKnobTurnedAnswer450msLate", EditAsItLands::WriteAndCutoffWheel, 450},
        LandingEdit{"WriteAndKnobTurnedAnswer800msLate", EditAsItLands::WriteAndCutoffWheel, 800},
        LandingEdit{"RenameThenWriteAnswer600msLate", EditAsItLands::RenameThenWrite, 600}),
    [](const ::testing::TestParamInfo<LandingEdit> &each) { return std::string(each.param.name); });

// Where the user clicks the slot.
enum class ClickedIn {
    BankManagersRow, // its row in the bank manager's list
    PanelsDigit,     // the units digit of the panel's program section, the bank and tens current
};

struct WaitingClick
{
    const char *name;
    ClickedIn where;
    int answerMs; // how late the synthesizer answers, at the pace of a MIDI wire
};

void PrintTo(const WaitingClick &way, std::ostream *out)
{
    *out << way.name;
}

class AClickOnASlotStillToBeWritten : public AnswersAndTheirAskers,
                                      public ::testing::WithParamInterface<WaitingClick>
{
protected:
    // The digit of the panel's program section clicked through the main window, then the filter
    // section brought into sight for its knob.
    void clickProgramDigit(int digit)
    {
        ASSERT_NO_FATAL_FAILURE(clickTheProgramDigit(*main, digit));
        EditA_Con &panel = *view->EdPA();
        if (!filter->isVisible)
            panel.ArrangeEdit(8);
        ASSERT_TRUE(filter->isVisible);
    }
};

// The library's programs dropped onto 201 and on: a program spool writes them without a window,
// its dumps waiting in an output that takes nothing for a moment. A click on 209 (its row in the
// bank manager, or the digit 9 of the panel's program section) before its write left shows at once
// the program the drop writes there, the slot's number above it; the cutoff knob turned then goes
// onto that program. The rename window opened meanwhile shows its name and, kept open while the
// system runs again and the synthesizer answers late, OK with nothing typed changes nothing. The
// synthesizer ends holding the dropped program in 209 and the edited one in its edit buffer; the
// write dialog offers 209, and its OK writes the edit of the dropped program there, every other
// dropped program staying in its slot.
TEST_P(AClickOnASlotStillToBeWritten, ShowsWhatItWillHoldAndTheEditAndTheRenameGoOntoIt)
{
    const WaitingClick way = GetParam();
    constexpr int First = 1;
    constexpr int Clicked = 9;
    constexpr int Last = First + LibraryPrograms - 1;
    WinPrgSend_supportModule::TimerSpoolPeriod = 150;
    P_BANK &window = bankManagerWithALibrary(Bank, LibraryPrograms);
    synth->synth.setReplyDelayMs(way.answerMs);
    midi->setStandingStill(true, 0);
    ASSERT_NO_FATAL_FAILURE(dropTheLibraryOn(window, First));
    const Bytes dropped = libraryProgram(Clicked - First);
    const auto trimmedName = [](const Bytes &data) {
        ULK_Program program;
        program.SetData(data);
        return program.trimName();
    };
    const std::string droppedName = trimmedName(dropped);
    ASSERT_NE(trimmedName(held(Clicked)), droppedName);

    if (way.where == ClickedIn::BankManagersRow) {
        ASSERT_NO_FATAL_FAILURE(clickRow(window, Clicked));
    } else {
        ASSERT_EQ(Program_Module::Cur_SBn, Bank);
        ASSERT_LT(Program_Module::Cur_SPr, 10) << "the tens digit is 0";
        ASSERT_NO_FATAL_FAILURE(clickProgramDigit(Clicked));
    }
    ASSERT_FALSE(SlotWrites::settled(Bank, Clicked)) << "the click waits for its slot";
    const OLEDClass &display = *TopFrame::current()->OLED();
    EXPECT_EQ(shownNumber(), numberOf(Clicked));
    EXPECT_EQ(display.CurSndT.toStdString(), droppedName)
        << "the panel shows the program the drop is overwriting";
    EXPECT_EQ(trimmedName(panel()), droppedName);
    ASSERT_NO_FATAL_FAILURE(turnCutoff(3));
    const Bytes edited = panel();
    const std::int64_t cutoff = par(Cutoff).xValue;

    // The rename window, opened while the click waits and kept open while the answers land.
    std::string renameShown;
    inTheRenameWindow = [&](renwin &rename) {
        renameShown = rename.EText()->text().trimmed().toStdString();
        midi->setStandingStill(false);
        ASSERT_TRUE(waitUntil(
            [&] {
                return SlotWrites::settled(Bank, Clicked) && requestsFor(Clicked) >= 1 &&
                       allAnswersCame() && synth->synth.programChanges.back() == Clicked;
            },
            Patience))
            << "the synthesizer selects the slot clicked and answers";
        ASSERT_NE(Pointer::clickOn(*rename.PushButton2()), nullptr);
    };
    ASSERT_NE(Pointer::clickOn(*TopFrame::current()->OLED()), nullptr);
    inTheRenameWindow = [](renwin &) {};
    EXPECT_EQ(renameShown, droppedName) << "the rename window shows another program's name";
    ASSERT_TRUE(waitUntil([&] { return allAnswersCame(); }, Patience));
    QApplication::processEvents();
    EXPECT_EQ(panel(), edited) << "the panel changed";
    EXPECT_EQ(trimmedName(panel()), droppedName);
    EXPECT_EQ(shownNumber(), numberOf(Clicked));
    EXPECT_EQ(held(Clicked), dropped) << "the synthesizer's 209 holds another program";
    EXPECT_EQ(synth->synth.editBuffer, edited) << "the synthesizer's edit buffer lacks the edit";
    EXPECT_EQ(trimmedName(synth->synth.editBuffer), droppedName);
    EXPECT_EQ(par(Cutoff).xValue, cutoff);

    EXPECT_EQ(writeWithTheProposedDestination(), Clicked) << "the write dialog's offer";
    EXPECT_TRUE(
        waitUntil([&] { return SlotWrites::settled(Bank, Last) && allAnswersCame(); }, Patience));
    QApplication::processEvents();
    EXPECT_EQ(stored(Clicked), edited);
    EXPECT_EQ(held(Clicked), edited);
    EXPECT_EQ(trimmedName(held(Clicked)), droppedName)
        << "the write replaced the program dropped with another";
    std::string notDropped;
    for (int slot = First; slot <= Last; ++slot)
        if (slot != Clicked && (stored(slot) != libraryProgram(slot - First) ||
                                held(slot) != libraryProgram(slot - First)))
            notDropped += numberOf(slot) + " ";
    EXPECT_EQ(notDropped, "") << "slots that do not hold the program dropped there";
}

INSTANTIATE_TEST_SUITE_P(LateAnswers, AClickOnASlotStillToBeWritten,
                         ::testing::Values(WaitingClick{"BankManagersRowAnswer450msLate",
                                                        ClickedIn::BankManagersRow, 450},
                                           WaitingClick{"BankManagersRowAnswer800msLate",
                                                        ClickedIn::BankManagersRow, 800},
                                           WaitingClick{"PanelsDigitAnswer450msLate",
                                                        ClickedIn::PanelsDigit, 450}),
                         [](const ::testing::TestParamInfo<WaitingClick> &each) {
                             return std::string(each.param.name);
                         });

// What writes the slot the user clicks, besides a spool.
enum class StillToWrite {
    OneProgramDropped, // a library program dropped onto the slot: a single write
    AnExchange,        // the slot dragged onto another in the bank manager: an exchange
};

// The MIDI system takes nothing for a moment while a write of the slot waits to leave: a click on
// the slot shows at once the program that write brings, which the slot then holds and the
// synthesizer's answer brings again.
TEST_F(AnswersAndTheirAskers, AClickOnASlotStillToBeWrittenShowsWhatEachWriterBrings)
{
    const auto trimmedName = [](const Bytes &data) {
        ULK_Program program;
        program.SetData(data);
        return program.trimName();
    };
    const struct
    {
        const char *how;
        StillToWrite writer;
        int clicked;
        int other;
    } cases[] = {
        {"a library program dropped onto 209", StillToWrite::OneProgramDropped, 9, -1},
        {"215 dragged onto 218, then 215 clicked", StillToWrite::AnExchange, 15, 18},
    };
    P_BANK &window = bankManagerWithALibrary(Bank, LibraryPrograms);
    ProgramListBox &list = *window.PrgGrid();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        Bytes brings;
        if (c.writer == StillToWrite::OneProgramDropped) {
            ProgramListBox &library = *window.LibGrid();
            ASSERT_NO_FATAL_FAILURE(clickListRow(library, 0, Qt::NoModifier));
            const std::unique_ptr<QMimeData> item = library.dragItemForRow(0);
            ASSERT_NE(item, nullptr);
            ASSERT_NO_FATAL_FAILURE(bringIntoSight(list, c.clicked));
            midi->setStandingStill(true, 0);
            dropOn(*list.viewport(), rowPoint(list, c.clicked), *item);
            brings = libraryProgram(0);
        } else {
            ASSERT_NO_FATAL_FAILURE(clickRow(window, 1));
            ASSERT_NO_FATAL_FAILURE(bringIntoSight(list, c.other));
            brings = stored(c.other);
            dragRowOnto(list, c.clicked, list, c.other, [&] {
                ASSERT_TRUE(waitUntil(
                    [&] { return requestsFor(c.clicked) >= 1 && allAnswersCame(); }, Patience));
                midi->setStandingStill(true, 0);
            });
        }
        ASSERT_TRUE(SlotWrites::busy(Bank, c.clicked)) << "the write waits to leave";
        ASSERT_NE(trimmedName(stored(c.clicked)), trimmedName(brings));

        ASSERT_NO_FATAL_FAILURE(clickRow(window, c.clicked));
        EXPECT_EQ(shownNumber(), numberOf(c.clicked));
        EXPECT_EQ(trimmedName(panel()), trimmedName(brings))
            << "the panel shows the program the write is replacing";
        midi->setStandingStill(false);
        ASSERT_TRUE(waitUntil(
            [&] {
                return SlotWrites::settled(Bank, c.clicked) && requestsFor(c.clicked) >= 1 &&
                       allAnswersCame() && held(c.clicked) == brings;
            },
            Patience))
            << "the write reached the synthesizer and its answer came";
        QApplication::processEvents();
        EXPECT_EQ(panel(), brings);
        EXPECT_EQ(stored(c.clicked), brings);
        EXPECT_EQ(shownNumber(), numberOf(c.clicked));
    }
}

// How the synthesizer answers a bank receive's requests, and what the user does with the
// receive's question "request again?".
struct ReceiveAnswers
{
    const char *name;
    // How late it answers, each in turn (in the order asked).
    std::vector<int> delaysMs;
    // A slot whose request it leaves unanswered until the question comes; -1 for none.
    int lost;
    // OK at once; otherwise the user looks at the question a while first.
    bool okAtOnce;
};

void PrintTo(const ReceiveAnswers &answers, std::ostream *out)
{
    *out << answers.name;
}

class AReceiveFromTheSynthesizer : public AnswersAndTheirAskers,
                                   public ::testing::WithParamInterface<ReceiveAnswers>
{
};

// A bank receive of the bank, opened from the bank manager and started, its questions answered in
// the editor's question box. One question is open at a time, and only about an answer that has
// not come within an answer's time: one that comes while its question is open closes the
// question, and the receive goes on. OK asks again for the slot the question is about. The
// receive ends by itself with the bank holding what the synthesizer holds.
TEST_P(AReceiveFromTheSynthesizer, AsksOneQuestionAtATimeOnlyForAMissingAnswerAndOKAsksForIt)
{
    static const std::string Question = "Data not received or received incomplete - request again?";
    const ReceiveAnswers way = GetParam();
    P_BANK &window = bankManagerOn(Bank);
    for (int slot = 0; slot < SimulatedSynth::Programs; ++slot)
        held(slot) = anotherProgram(slot);
    SimulatedSynth &synthesizer = synth->synth;
    synthesizer.setReplyDelaysMs(way.delaysMs);
    if (way.lost >= 0)
        synthesizer.unansweredPrograms = {way.lost};
    MesQ::installUserNoticeHooks();
    // The delays, the receive's time-out and the synthesizer's lateness count on the test's clock.
    ManualClock clock;

    // The program requests for the bank as they reach the synthesizer, and when.
    std::size_t requestsSeen = 0;
    std::vector<int> requestedSlots;
    std::int64_t lastRequestAt = 0;
    // Each question: the slot it is about, when that slot was asked for, whether its answer came.
    struct Asked
    {
        int slot;
        std::int64_t requestedAt;
        bool answered = false;
    };
    std::vector<Asked> questions;
    int openQuestions = 0;
    int mostOpen = 0;
    // After OK: the slot the next request must ask for, and how many requests came before it.
    int okFor = -1;
    std::size_t requestsBeforeOK = 0;
    std::vector<std::string> notices;
    const auto watch = [&] {
        synth->poll();
        const std::int64_t now = platform::Timer::nowMilliseconds();
        for (; requestsSeen < synthesizer.requests.size(); ++requestsSeen) {
            const Bytes &request = synthesizer.requests[requestsSeen];
            if (request.size() == 7 && request[3] == SysexMessage::ProgramRequest &&
                request[4] == Bank) {
                requestedSlots.push_back(request[5]);
                lastRequestAt = now;
            }
        }
        if (okFor >= 0 && requestedSlots.size() > requestsBeforeOK) {
            EXPECT_EQ(requestedSlots[requestsBeforeOK], okFor)
                << "OK on the question about " << numberOf(okFor) << " asked for "
                << numberOf(requestedSlots[requestsBeforeOK]);
            okFor = -1;
        }
        for (Asked &asked : questions) {
            if (asked.answered || stored(asked.slot) != held(asked.slot))
                continue;
            asked.answered = true;
            EXPECT_GE(now - asked.requestedAt, UnansweredRequests::AnswerMilliseconds)
                << "asked about " << numberOf(asked.slot) << ", whose answer came "
                << now - asked.requestedAt << " ms after its request";
        }
    };
    inTheQuestionBox = [&](MesQ &box) {
        const std::string text = box.Label()->text().toStdString();
        if (text != Question) {
            notices.push_back(text);
            Pointer::clickOn(*box.cmdOK(platform::UserAnswer::OK));
            return;
        }
        watch();
        mostOpen = std::max(mostOpen, ++openQuestions);
        ASSERT_FALSE(requestedSlots.empty());
        const int slot = requestedSlots.back();
        questions.push_back({slot, lastRequestAt});
        EXPECT_NE(stored(slot), held(slot)) << "asked about " << numberOf(slot) << " once it came";
        // The synthesizer answers again, as after a message lost on its way.
        synthesizer.unansweredPrograms.clear();
        const QPointer<MesQ> shown(&box);
        if (!way.okAtOnce)
            clock.runUntil(
                [&] {
                    watch();
                    return !shown || !shown->isVisible();
                },
                3000);
        if (shown && shown->isVisible()) {
            EXPECT_NE(stored(slot), held(slot))
                << "the question about " << numberOf(slot) << " stayed open after its answer came";
            okFor = slot;
            requestsBeforeOK = requestedSlots.size();
            EXPECT_NE(Pointer::clickOn(*shown->cmdOK(platform::UserAnswer::OK)), nullptr);
        }
        --openQuestions;
    };
    bool ended = false;
    std::string status;
    inTheReceiveWindow = [&](M_REC &receive) {
        const QPointer<M_REC> open(&receive);
        setTheDelayTo20(*receive.HScroll1());
        ASSERT_NE(Pointer::clickOn(*receive.StartCom()), nullptr);
        ended = clock.runUntil(
            [&] {
                watch();
                if (open)
                    status = open->Stat()->text().toStdString();
                return !open || !open->isVisible();
            },
            // Each slot's answer late, a question, and the answer to OK.
            SimulatedSynth::Programs * 4000);
        if (open && open->isVisible())
            Pointer::clickOn(*open->PushButton1());
    };
    ASSERT_NE(Pointer::clickOn(*window.but_Bank_REC()), nullptr);
    EXPECT_TRUE(ended) << "the receive did not end: " << status;
    EXPECT_TRUE(clock.runUntil(
        [&] {
            watch();
            return allAnswersCame();
        },
        10000));
    EXPECT_EQ(mostOpen, 1) << "questions stood on the screen at once";
    EXPECT_EQ(okFor, -1) << "OK on the question about " << numberOf(okFor) << " asked for nothing";
    if (way.lost >= 0) {
        EXPECT_EQ(questions.size(), 1U);
        EXPECT_EQ(requestsFor(way.lost), 2);
    }
    std::string storedOtherwise;
    for (int slot = 0; slot < SimulatedSynth::Programs; ++slot)
        if (stored(slot) != held(slot))
            storedOtherwise += numberOf(slot) + " ";
    EXPECT_EQ(storedOtherwise, "") << "slots the bank does not hold as the synthesizer does";
    EXPECT_TRUE(notices.empty()) << notices.front();
}

// Each answer 1.5 to 2.5 s late: half of them within an answer's time, half after it.
const std::vector<int> SlowAnswers{1500, 2400, 1600, 2500, 1700, 2450};

INSTANTIATE_TEST_SUITE_P(
    Answers, AReceiveFromTheSynthesizer,
    ::testing::Values(ReceiveAnswers{"SlowTheUserLooksAtTheQuestion", SlowAnswers, -1, false},
                      ReceiveAnswers{"SlowTheUserSaysOKAtOnce", SlowAnswers, -1, true},
                      ReceiveAnswers{"OneAnswerLost", {}, 37, false}),
    [](const ::testing::TestParamInfo<ReceiveAnswers> &each) {
        return std::string(each.param.name);
    });

} // namespace
