// The transmit and spool windows driven through their real widgets, offscreen, with the
// simulated synthesizer behind program transfer. Runs use a 1 ms delay and wait for their
// conditions, never for a fixed time.

#include "banks/BankWriterHooks.h"
#include "banks/ProgramExchange.h"
#include "banks/Transmit_Support.h"
#include "banks/WinPrgSend_supportModule.h"
#include "banks/Window_Menus.h"
#include "banks/ui/BankWindowHooks.h"
#include "banks/ui/M_TRN.h"
#include "banks/ui/WinPrgSend.h"
#include "midi/Program_Module.h"
#include "midi/SysexHooks.h"
#include "model/Declaration_Module.h"
#include "platform/core/UserNotice.h"
#include "platform/gui/ModalRun.h"
#include "platform/gui/QuestionBox.h"
#include "support/MidiTestPeer.h"
#include "support/Pointer.h"
#include "support/SimulatedSynth.h"
#include "support/SynthLink.h"

#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <set>

namespace {

// Drives bank transmits and program spools from the menu or hook call down to the synthesizer and
// the program store. Apart from the first test, which builds the windows directly, a test installs
// a runner that stands in for the dialog's modal loop and then makes the call that opens the
// window. The runner presses the buttons and, where a run has to finish, pumps events until it
// has. The results are then read from the messages in link, the programs in X_PROG and the banks
// in redrawn. The delay and the staged banks are shared by the whole process, so they are reset
// both before and after a test.
class TransmitWindowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (auto &bank : Transmit_Support::G5_Bank)
            bank.reset();
        // Zero stands for no delay chosen yet: a window opened now puts its own slider value here,
        // while any other value would be taken over by the slider.
        WinPrgSend_supportModule::TimerSpoolPeriod = 0;
        // Each slot gets a program made from its own bank and number, so a later check can tell
        // which slot a program came from.
        for (int bank = 0; bank < 10; ++bank)
            for (int program = 0; program < 100; ++program) {
                ULK_Program p;
                p.SetData(SimulatedSynth::makeProgram(bank, program));
                Declaration_Module::X_PROG.put(bank, program, p);
            }
        // Redraw requests are only recorded here. A set keeps one entry per bank, so it shows
        // which banks were asked for but not how often.
        sysexHooks().updateProgramBanks.set([this](std::int64_t bank) { redrawn.insert(bank); });
        BankWindowHooks::install();
    }

    // Runners and answers set by the tests can capture their local variables by reference, so
    // these shared hooks must be emptied before another test could call them.
    void TearDown() override
    {
        platform::ModalRun::setRunner(nullptr);
        platform::userNotice() = platform::UserNoticeHooks{};
        bankWriterHooks() = BankWriterHooks{};
        for (auto &bank : Transmit_Support::G5_Bank)
            bank.reset();
        WinPrgSend_supportModule::TimerSpoolPeriod = 0;
        // The discarded windows go.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Counts messages by length alone: 1178 bytes is a whole program dump, and anything of another
    // length is left out. The count covers everything since link.synth.received was last cleared.
    int dumpsReceived() const
    {
        int count = 0;
        for (const auto &m : link.synth.received)
            count += m.size() == 1178 ? 1 : 0;
        return count;
    }

    SynthLink link;
    std::set<std::int64_t> redrawn;
};

TEST_F(TransmitWindowsTest, TheFirstWindowTakesItsSliderAndLaterOnesTheSharedDelay)
{
    {
        M_TRN &window = M_TRN::instance();
        EXPECT_EQ(window.TM()->value(), 100);
        EXPECT_EQ(window.ButTM()->text(), "100 mS");
        // Opening the window is enough to turn the shared delay from 0 into the slider's 100;
        // nothing has been moved yet.
        EXPECT_EQ(WinPrgSend_supportModule::TimerSpoolPeriod, 100);
        window.TM()->setValue(1000);
        EXPECT_EQ(WinPrgSend_supportModule::TimerSpoolPeriod, 1000);
        EXPECT_EQ(window.ButTM()->text(), "1000 mS");
        // The window must be gone before instance() is called again, so that the next call builds
        // a new one that reads the shared delay at its start.
        delete &window;
    }
    WinPrgSend_supportModule::TimerSpoolPeriod = 150;
    M_TRN &window = M_TRN::instance();
    EXPECT_EQ(window.TM()->value(), 150);
    EXPECT_EQ(window.ButTM()->text(), "150 mS");
    EXPECT_EQ(window.TM()->minimum(), 1);
    EXPECT_EQ(window.TM()->maximum(), 1000);
    delete &window;
    // Back to 0, so the spool window cannot take the 150 from the shared delay. It is expected to
    // open at 150 where the transmit window opened at 100.
    WinPrgSend_supportModule::TimerSpoolPeriod = 0;
    WinPrgSend &spool = WinPrgSend::instance();
    EXPECT_EQ(spool.TM()->value(), 150);
    EXPECT_EQ(spool.ButTM()->text(), "150 mS");
    delete &spool;
}

TEST_F(TransmitWindowsTest, UserBanksWaitForStartThenRunAndCloseByThemselves)
{
    WinPrgSend_supportModule::TimerSpoolPeriod = 1;
    bool checkedReady = false;
    platform::ModalRun::setRunner([&](QDialog &dialog) {
        auto &window = static_cast<M_TRN &>(dialog);
        // A slider that already stands at 1 emits no change when set to 1, so the shared delay is
        // also assigned directly.
        WinPrgSend_supportModule::TimerSpoolPeriod = 1;
        window.TM()->setValue(1);
        EXPECT_EQ(window.SType()->text(), "Transmit All User Program  Banks");
        EXPECT_EQ(window.Stat()->text(), ":");
        EXPECT_EQ(window.PBar()->value(), 0);
        EXPECT_EQ(window.PBar()->maximum(), 100);
        EXPECT_EQ(dumpsReceived(), 0);
        checkedReady = true;
        Pointer::clickOn(*window.StartCom());
        // The first dump goes out within the click, before the wait below starts. The other 499
        // follow as the wait lets events run.
        EXPECT_EQ(dumpsReceived(), 1);
        EXPECT_FALSE(window.StartCom()->isEnabled());
        // The window may be deleted as it closes. QPointer then turns null, so the condition tests
        // it before asking whether the window is visible.
        QPointer<QDialog> open(&dialog);
        waitUntil([&] { return !open || !open->isVisible(); }, 60000);
    });
    Window_Menus::Menu_Transmit_All_user();
    EXPECT_TRUE(checkedReady);
    // Five user banks, 0 to 4, of 100 programs each; bank 4 program 99, checked next, is therefore
    // the last one.
    EXPECT_EQ(dumpsReceived(), 500);
    EXPECT_EQ(link.synth.banks[4][99], SimulatedSynth::makeProgram(4, 99));
    EXPECT_TRUE(redrawn.count(4));
    EXPECT_EQ(M_TRN::openInstance(), nullptr);
}

TEST_F(TransmitWindowsTest, AFactoryBankWriteRedrawsThatBanksLists)
{
    WinPrgSend_supportModule::TimerSpoolPeriod = 1;
    // The preset loader writes loader bank 0 into factory bank 8, starting at once.
    Transmit_Support::New_Bank(0).CopyFromBank(0);
    platform::ModalRun::setRunner([](QDialog &dialog) {
        auto &window = static_cast<M_TRN &>(dialog);
        // The second argument of Send_Bank is true here, so the run is already under way when the
        // runner gets the window and Start must not be available.
        EXPECT_FALSE(window.StartCom()->isEnabled());
        EXPECT_EQ(window.SType()->text(), "Transmit Program  F 800-899");
        QPointer<QDialog> open(&dialog);
        waitUntil([&] { return !open || !open->isVisible(); }, 60000);
    });
    Transmit_Support::Bank(0).Send_Bank(8, true);
    EXPECT_EQ(dumpsReceived(), 100);
    EXPECT_EQ(link.synth.banks[8][0], SimulatedSynth::makeProgram(0, 0));
    EXPECT_TRUE(redrawn.count(8));
    // SetUp stored makeProgram(8, 99) in this slot. Finding the program of bank 0 shows that the
    // store took the staged program and not just the old contents.
    EXPECT_EQ(Declaration_Module::X_PROG(8, 99).Data, SimulatedSynth::makeProgram(0, 99));
}

// An exchange of 800 and 805 is under way (its second dump, into 800, waits for its pause) when
// the preset loader writes a bank into bank 8, starting at once: the transmit's first step, into
// 800, waits for the exchange as every later step does, so the exchange's second dump never
// overwrites it. At the end 800 holds what the transmit wrote, in the store and the synthesizer.
TEST_F(TransmitWindowsTest, ATransmitsFirstStepIntoASlotOfAnExchangeUnderWayWaitsForIt)
{
    WinPrgSend_supportModule::TimerSpoolPeriod = 1;
    Transmit_Support::New_Bank(0).CopyFromBank(0);
    // The exchange pauses 1000 ms while the transmit steps at 1 ms. Without the wait, the transmit
    // would write 800 first and the exchange's late second dump would then replace it with the
    // program from 805.
    ASSERT_TRUE(ProgramExchange::Write_Exchange({8, 0}, {8, 5}, 1000));
    platform::ModalRun::setRunner([](QDialog &dialog) {
        QPointer<QDialog> open(&dialog);
        waitUntil([&] { return !open || !open->isVisible(); }, 60000);
    });
    Transmit_Support::Bank(0).Send_Bank(8, true);
    // The transmit window may close while the exchange still has work for this slot, so the check
    // waits until the slot is free and then lets pending events run.
    waitUntil([] { return !ProgramExchange::Slot_Busy(8, 0); }, 60000);
    QCoreApplication::processEvents();
    // These are the two slots of the exchange. Both must hold the programs staged from bank 0,
    // with no trace of the swap between 800 and 805.
    for (const int slot : {0, 5}) {
        EXPECT_EQ(Declaration_Module::X_PROG(8, slot).Data, SimulatedSynth::makeProgram(0, slot))
            << slot;
        EXPECT_EQ(link.synth.banks[8][static_cast<std::size_t>(slot)],
                  SimulatedSynth::makeProgram(0, slot))
            << "the synthesizer's 80" << slot << " holds what was written last";
    }
}

TEST_F(TransmitWindowsTest, CloseStopsARunAndNoAnswerWritesNothing)
{
    WinPrgSend_supportModule::TimerSpoolPeriod = 1;
    platform::userNotice().askYesNo.set([](const std::string &text) {
        EXPECT_EQ(text, "This will replace Bank F: 700...799. Are you sure?");
        return false;
    });
    Window_Menus::Menu_Transmit_Bank(7);
    // Answering No leaves no staged bank behind, so nothing is left for a later run to send.
    EXPECT_FALSE(Transmit_Support::G5_Bank[7]);

    platform::userNotice().askYesNo.set([](const std::string &) { return true; });
    platform::ModalRun::setRunner([&](QDialog &dialog) {
        auto &window = static_cast<M_TRN &>(dialog);
        Pointer::clickOn(*window.StartCom());
        waitUntil([&] { return dumpsReceived() >= 10; }, 60000);
        Pointer::clickOn(*window.PushClose());
        QPointer<QDialog> open(&dialog);
        waitUntil([&] { return !open || !open->isVisible(); }, 60000);
    });
    Window_Menus::Menu_Transmit_Bank(7);
    const int sent = dumpsReceived();
    // The exact count depends on how many steps run before Close takes effect, so only the range
    // is fixed: at least the 10 waited for, and fewer than a full bank.
    EXPECT_GE(sent, 10);
    EXPECT_LT(sent, 100);
    // The store holds what was sent and nothing more.
    EXPECT_EQ(Declaration_Module::X_PROG(7, 0).Data, SimulatedSynth::makeProgram(7, 0));

    // Without this, the dumps of the stopped run would still be counted in the check that closing
    // before Start sends nothing.
    link.synth.received.clear();
    platform::ModalRun::setRunner(
        [](QDialog &dialog) { Pointer::clickOn(*static_cast<M_TRN &>(dialog).PushClose()); });
    Window_Menus::Menu_Transmit_Bank(2);
    EXPECT_EQ(dumpsReceived(), 0);
    // Redraws do not depend on a dump having gone out: nothing was sent to banks 0 to 4 in this
    // test, yet all five are in the set beside bank 7.
    EXPECT_EQ(redrawn, (std::set<std::int64_t>{0, 1, 2, 3, 4, 7}));
}

// The question before a bank of the synthesizer is replaced has No for its default, as the
// preset loader's has: Return on it writes nothing, and no transmit window opens.
TEST_F(TransmitWindowsTest, ReturnOnTheTransmitQuestionWritesNothing)
{
    WinPrgSend_supportModule::TimerSpoolPeriod = 1;
    // The answers come from the platform's question box, as in the editor.
    platform::userNotice().askYesNo.set(
        [](const std::string &text) { return platform::askQuestion(text, true); });
    // The two hooks differ only in the button they make the default. The menu's choice of hook
    // therefore shows up in the default button's text, which the runner records.
    platform::userNotice().askYesNoDefaultNo.set(
        [](const std::string &text) { return platform::askQuestion(text, false); });
    std::vector<QString> asked;
    std::vector<QString> defaults;
    int transmitWindows = 0;
    // One runner serves both kinds of dialog. A message box is recorded and answered; anything
    // else counts as a transmit window, which must not appear.
    platform::ModalRun::setRunner([&](QDialog &dialog) {
        if (auto *box = qobject_cast<QMessageBox *>(&dialog)) {
            asked.push_back(box->text());
            defaults.push_back(box->defaultButton() ? box->defaultButton()->text() : QString());
            QTest::keyClick(box, Qt::Key_Return);
            return;
        }
        // Had the question said Yes, Return would press Start here as well.
        ++transmitWindows;
        QTest::keyClick(&dialog, Qt::Key_Return);
        QPointer<QDialog> open(&dialog);
        waitUntil([&] { return !open || !open->isVisible(); }, 60000);
    });
    // One user bank and one factory bank, so the question is tried on both kinds.
    for (const std::int64_t bank : {3, 8}) {
        SCOPED_TRACE(bank);
        asked.clear();
        defaults.clear();
        Window_Menus::Menu_Transmit_Bank(bank);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].toStdString(), Window_Menus::Replace_Banks_Question({bank}));
        // The button's text can carry an ampersand marking its shortcut key, which is removed
        // before comparing.
        EXPECT_EQ(defaults[0].remove(QLatin1Char('&')).toStdString(), "No");
        EXPECT_EQ(transmitWindows, 0);
        EXPECT_EQ(dumpsReceived(), 0);
        EXPECT_FALSE(Transmit_Support::G5_Bank[static_cast<std::size_t>(bank)]);
    }
}

TEST_F(TransmitWindowsTest, SpoolWindowAsksFirstThenWritesAndStores)
{
    WinPrgSend_supportModule::TimerSpoolPeriod = 1;
    // This static value is not reset by the fixture, so the test puts it back to 0 at its end.
    Program_Module::Cur_SBn = 3;
    bool checked = false;
    platform::ModalRun::setRunner([&](QDialog &dialog) {
        auto &window = static_cast<WinPrgSend &>(dialog);
        EXPECT_EQ(window.Label_A()->text(), "Write/Replace Programs: ");
        EXPECT_EQ(window.height(), WinPrgSend::FoldedHeight);
        Pointer::clickOn(*window.PushMORE());
        EXPECT_EQ(window.height(), WinPrgSend::UnfoldedHeight);
        EXPECT_TRUE(window.LB()->isVisibleTo(&window));
        Pointer::clickOn(*window.PushOK());
        // As in the transmit window, the first program is sent within the click. Two of the three
        // are still to come, so Cancel and Escape below arrive during the run.
        EXPECT_EQ(dumpsReceived(), 1);
        // Cancel and Escape are ignored while the timer runs.
        Pointer::clickOn(*window.PushCAN());
        EXPECT_TRUE(window.isVisible());
        QTest::keyClick(&window, Qt::Key_Escape);
        EXPECT_TRUE(window.isVisible());
        waitUntil([&] { return window.ButDone()->isVisible(); }, 60000);
        // The list gets one row for each program written, here 5, 6 and 7.
        EXPECT_EQ(window.LB()->count(), 3);
        EXPECT_TRUE(
            window.LB()->item(0)->text().startsWith("To:  U-3: 005  Transmitting... U-3: 005"));
        checked = true;
        Pointer::clickOn(*window.ButDone());
    });
    bankWriterHooks().EXE_Initialize_Programs_In_Bank(
        3, "Write/Replace Programs: ", "005  . . . 007 in the Bank?", {5, 6, 7});
    EXPECT_TRUE(checked);
    EXPECT_EQ(dumpsReceived(), 3);
    // The spool writes initialized programs, so the store is compared with a fresh one and not
    // with what SetUp put there.
    ULK_Program initial;
    initial.INITIALIZE();
    EXPECT_EQ(Declaration_Module::X_PROG(3, 6).Data, initial.Data);
    EXPECT_TRUE(redrawn.count(3));
    Program_Module::Cur_SBn = 0;
}

// The bank manager's "Write/Replace Program" question: a framed dialog window above the window
// it was asked from, whose Escape answers Cancel and writes nothing.
TEST_F(TransmitWindowsTest, TheSpoolQuestionIsFramedAboveItsOpenerAndEscapeCancelsIt)
{
    WinPrgSend_supportModule::TimerSpoolPeriod = 1;
    Program_Module::Cur_SBn = 3;
    QWidget opener;
    // The hook call below names no parent, yet the dialog is expected to have this window as its
    // parent, so the window is shown and active before the question is asked.
    opener.show();
    opener.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&opener));
    // A copy taken before the question, so the check at the end compares against the contents as
    // they were.
    const auto before = Declaration_Module::X_PROG(3, 5).Data;
    bool asked = false;
    platform::ModalRun::setRunner([&](QDialog &dialog) {
        asked = true;
        EXPECT_EQ(dialog.parentWidget(), &opener);
        ASSERT_NE(dialog.windowHandle(), nullptr);
        EXPECT_EQ(dialog.windowHandle()->transientParent(), opener.windowHandle());
        // Qt::Dialog includes the bit of Qt::Window, so testing with it alone would also accept a
        // plain window. Masking out the hints and comparing the whole type does not.
        EXPECT_EQ(dialog.windowFlags() & Qt::WindowType_Mask, Qt::Dialog);
        EXPECT_FALSE(dialog.windowFlags() & Qt::FramelessWindowHint);
        EXPECT_TRUE(dialog.windowFlags() & Qt::WindowTitleHint);
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
    });
    bankWriterHooks().EXE_Initialize_Programs_In_Bank(
        3, "Write/Replace Program: ", "U-3: 005 First in the Bank?", {5});
    EXPECT_TRUE(asked);
    EXPECT_EQ(dumpsReceived(), 0);
    EXPECT_EQ(Declaration_Module::X_PROG(3, 5).Data, before);
    // The redraw of bank 3 is asked for even though the question was cancelled and nothing was
    // written.
    EXPECT_TRUE(redrawn.count(3));
    Program_Module::Cur_SBn = 0;
}

} // namespace
