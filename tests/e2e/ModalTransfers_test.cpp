// The transfer windows of the bank manager keep the other windows from the user's input while
// they wait for him (the transmit and the receive window before Start, the program spool's
// question before OK): a drag in the bank manager and Ctrl+W in the main window, tried as a user
// tries them, reach nothing. Start or OK then does what it should, and every program the user
// had is where it was, in the store and in the synthesizer.

#include "EditorPanelRun.h"

#include "app/MesQ.h"
#include "banks/ProgramExchange.h"
#include "banks/WinPrgSend_supportModule.h"
#include "banks/ui/ListBox_Prog_Class.h"
#include "banks/ui/M_TRN.h"
#include "banks/ui/WinPrgSend.h"
#include "controls/UlKBut.h"
#include "midi/KVL_MIDI_Module.h"
#include "midi/ui/M_REC.h"
#include "support/Pointer.h"
#include "support/SimulatedSynthPorts.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <array>
#include <memory>
#include <string>
#include <vector>

// A namespace of its own: the test files of a folder share compile units.
namespace modalTransfers {

constexpr int Bank = 2;
// The rows of the bank manager's list that the user tries to exchange by a drag.
constexpr int Dragged = 10;
constexpr int DroppedOn = 11;
// The spool: the program of row CopiedRow pasted over PastedRow.
constexpr int CopiedRow = 0;
constexpr int PastedRow = 5;

enum class Transfer { Transmit, Receive, Spool };

using Bank100 = std::array<platform::ByteBuffer, SimulatedSynth::Programs>;

// A program whose category the lists keep as it is, told apart by its maker's number.
platform::ByteBuffer tidyProgram(int maker, int slot)
{
    platform::ByteBuffer data = SimulatedSynth::makeProgram(maker, slot);
    data[115] = 5;
    return data;
}

class ModalTransfers : public EditorPanelRun, public ::testing::WithParamInterface<Transfer>
{
protected:
    void TearDown() override
    {
        platform::ModalRun::setRunner({});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        synth.reset();
        WinPrgSend_supportModule::TimerSpoolPeriod = 0;
        EditorPanelRun::TearDown();
    }

    static Bank100 storedBank()
    {
        Bank100 programs;
        for (int slot = 0; slot < SimulatedSynth::Programs; ++slot)
            programs[static_cast<std::size_t>(slot)] = Declaration_Module::X_PROG(Bank, slot).Data;
        return programs;
    }
    Bank100 heldBank() const
    {
        Bank100 programs;
        for (std::size_t slot = 0; slot < programs.size(); ++slot)
            programs[slot] = synth->synth.banks[Bank][slot];
        return programs;
    }

    // The user tries to drag row Dragged of the bank manager's list onto row DroppedOn: he
    // presses on the row and, where the press reached the list, lets the drag go over the other
    // row. False where the press reached nothing.
    static bool tryTheDrag(P_BANK &window)
    {
        ProgramListBox &list = *window.PrgGrid();
        QWidget &shown = *list.window();
        if (!Pointer::clickAt(shown, list.viewport()->mapTo(&shown, rowPoint(list, Dragged))))
            return false;
        const std::unique_ptr<QMimeData> item = list.dragItemForRow(Dragged);
        if (!item)
            return true;
        dropOn(*list.viewport(), rowPoint(list, DroppedOn), *item);
        return true;
    }

    // The user turns to the main window (a click on its frame, which the window manager answers
    // by bringing it to the front) and types Ctrl+W there: the keys as the window system
    // delivers them, which Qt holds back from a window a modal window blocks.
    static void tryCtrlW()
    {
        EditX &main = *EditX::existing();
        main.activateWindow();
        QTest::keyClick(main.windowHandle(), Qt::Key_W, Qt::ControlModifier);
    }

    // What the user's tries reached while the window waited.
    struct Tries
    {
        bool checked = false;
        bool dragPressReached = true;
        bool exchangeUnderWay = true;
        bool bankChanged = true;
        bool writeAsked = true;
        bool writeDialogOpen = true;
    };

    // Both tries, then what they left.
    Tries tryElsewhere(P_BANK &window)
    {
        Tries tries;
        const Bank100 before = storedBank();
        tries.dragPressReached = tryTheDrag(window);
        tryCtrlW();
        QApplication::processEvents();
        tries.exchangeUnderWay = ProgramExchange::Slot_Busy(Bank, Dragged) ||
                                 ProgramExchange::Slot_Busy(Bank, DroppedOn);
        tries.bankChanged = storedBank() != before;
        // Ctrl+W asks for the edit buffer to write it; the answer opens the write dialog. (The
        // main window asks for it too whenever it comes back, which a busy machine may do late.)
        tries.writeAsked = KVL_MIDI_Module::WRITE_ADD_toWRITE;
        tries.writeDialogOpen = writesnd::existing() != nullptr;
        tries.checked = true;
        return tries;
    }

    std::unique_ptr<SimulatedSynthInProcess> synth;
    std::vector<std::string> notices;
};

TEST_P(ModalTransfers, WhileItWaitsNothingElseTakesTheUsersInputAndItsRunLosesNothing)
{
    const Transfer transfer = GetParam();
    ASSERT_NO_FATAL_FAILURE(startPastSplash());
    synth = std::make_unique<SimulatedSynthInProcess>(*midi, synthName, synthName);
    MIDI_Module::Poll();
    ASSERT_TRUE(waitUntil([] { return TransferLink::isOnLine(); }, Patience));
    // The store and the synthesizer hold programs of their own in the bank; for the spool, whose
    // user selects rows (which asks the synthesizer for them), the same ones, as after a
    // receive.
    for (int slot = 0; slot < SimulatedSynth::Programs; ++slot) {
        ULK_Program program;
        program.SetData(tidyProgram(7, slot));
        Declaration_Module::X_PROG.put(Bank, slot, program);
        synth->synth.banks[Bank][static_cast<std::size_t>(slot)] =
            tidyProgram(transfer == Transfer::Spool ? 7 : 8, slot);
    }
    WinPrgSend_supportModule::TimerSpoolPeriod = 1;
    P_BANK &window = bankManagerOn(Bank);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, Patience));
    const Bank100 storeBefore = storedBank();
    const Bank100 synthBefore = heldBank();

    // The editor's own questions and notices, answered through their boxes: Yes, and OK.
    MesQ::installUserNoticeHooks();
    Tries tries;
    bool closedByItself = false;
    std::vector<std::string> windows;
    platform::ModalRun::setRunner([&](QDialog &dialog) {
        windows.push_back(dialog.windowTitle().toStdString());
        if (auto *box = qobject_cast<QMessageBox *>(&dialog)) {
            Pointer::clickOn(*box->button(QMessageBox::Yes));
            return;
        }
        if (auto *notice = dynamic_cast<MesQ *>(&dialog)) {
            notices.push_back(notice->Label()->text().toStdString());
            Pointer::clickOn(*notice->cmdOK(platform::UserAnswer::OK));
            return;
        }
        QPushButton *go = nullptr;
        if (auto *transmit = dynamic_cast<M_TRN *>(&dialog))
            go = transmit->StartCom();
        else if (auto *receive = dynamic_cast<M_REC *>(&dialog))
            go = receive->StartCom();
        else if (auto *spool = dynamic_cast<WinPrgSend *>(&dialog))
            go = spool->PushOK();
        if (!go || tries.checked)
            return;
        EXPECT_EQ(QApplication::activeModalWidget(), &dialog) << "the window is modal";
        tries = tryElsewhere(window);
        ASSERT_NE(Pointer::clickOn(*go), nullptr);
        closedByItself = waitForItToClose(dialog, [] {});
    });

    switch (transfer) {
    case Transfer::Transmit:
        ASSERT_NE(Pointer::clickOn(*window.but_Bank_TRAN()), nullptr);
        break;
    case Transfer::Receive:
        ASSERT_NE(Pointer::clickOn(*window.but_Bank_REC()), nullptr);
        break;
    case Transfer::Spool:
        ASSERT_NO_FATAL_FAILURE(clickRow(window, CopiedRow));
        window.menuItem("Bank_Copy")->trigger();
        ASSERT_NO_FATAL_FAILURE(clickRow(window, PastedRow));
        window.menuItem("Bank_Paste")->trigger();
        break;
    }
    ASSERT_TRUE(tries.checked) << "the window opened";
    EXPECT_FALSE(tries.dragPressReached) << "the press on the bank manager's row reached it";
    EXPECT_FALSE(tries.exchangeUnderWay) << "the drag made an exchange";
    EXPECT_FALSE(tries.bankChanged) << "the bank changed while the window waited";
    EXPECT_FALSE(tries.writeAsked) << "Ctrl+W asked for the edit buffer to write it";
    EXPECT_FALSE(tries.writeDialogOpen) << "Ctrl+W opened the write dialog";
    EXPECT_TRUE(closedByItself) << "the run ended";
    QApplication::processEvents();

    // What Start or OK did, and nothing the user had lost.
    Bank100 store = transfer == Transfer::Receive ? synthBefore : storeBefore;
    Bank100 held = transfer == Transfer::Spool ? synthBefore : store;
    if (transfer == Transfer::Spool)
        store[PastedRow] = held[PastedRow] = storeBefore[CopiedRow];
    EXPECT_TRUE(waitUntil([&] { return storedBank() == store && heldBank() == held; }, Patience))
        << "the store holds what it should " << (storedBank() == store) << ", the synthesizer "
        << (heldBank() == held);
    std::string told;
    for (const std::string &text : notices)
        told += "[" + text + "] ";
    EXPECT_TRUE(notices.empty()) << told;
}

INSTANTIATE_TEST_SUITE_P(Windows, ModalTransfers,
                         ::testing::Values(Transfer::Transmit, Transfer::Receive, Transfer::Spool),
                         [](const ::testing::TestParamInfo<Transfer> &transfer) {
                             switch (transfer.param) {
                             case Transfer::Transmit:
                                 return std::string("Transmit");
                             case Transfer::Receive:
                                 return std::string("Receive");
                             case Transfer::Spool:
                                 return std::string("Spool");
                             }
                             return std::string("Other");
                         });

} // namespace modalTransfers
