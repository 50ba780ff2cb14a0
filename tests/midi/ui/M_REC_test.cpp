/*
 * Runs the receive window against a simulated synthesizer: a test prepares the window for a type,
 * presses Start and checks the status line, the programs that reach X_PROG and the shared
 * Receive_ON and Receive_TYPE. Requests pass through the link, which keeps them in sent, and the
 * synthesizer behind it answers from its own banks. Time moves when a test runs the clock. In the
 * types used here, 1 to 6 stand for banks 0 to 5, 11 asks for all banks and 12 is unknown.
 */
#include "midi/Program_Module.h"
#include "midi/SysexHooks.h"
#include "midi/TransferLink.h"
#include "midi/ui/M_REC.h"
#include "model/Declaration_Module.h"
#include "support/ManualClock.h"
#include "support/SimulatedSynth.h"
#include "support/SynthLink.h"

#include "platform/core/UserQuestion.h"
#include "support/Pointer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTest>

namespace {

using platform::ByteBuffer;

class M_RECTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // openInstance() gives null when there is no window, whereas instance() would create one
        // just to close it.
        if (M_REC *window = M_REC::openInstance())
            window->close();
        // A deferred delete normally waits for an event loop to come round. Sending it here
        // destroys the closed window now, so the next test gets a new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    M_REC &openWindow(std::int64_t type)
    {
        // There is one window for the process, and prepare() sets it up for the type. The time-out
        // is shortened to 150 ms so that little clock time has to pass before it strikes.
        M_REC &window = M_REC::instance();
        window.prepare(type);
        window.receive()->setTimeoutMs(150);
        return window;
    }

    static void click(QPushButton *button) { Pointer::clickOn(*button); }

    bool waitClosed(const QPointer<M_REC> &window)
    {
        // A closed window may already be deleted, so the null pointer is tested first and also
        // counts as closed.
        return clock.runUntil([&] { return !window || !window->isVisible(); }, 60000);
    }

    // The receive's delays and time-outs count on the test's own clock.
    ManualClock clock;
    // Declared after the clock and therefore destroyed before it.
    SynthLink link;
};

TEST_F(M_RECTest, FirstOpeningSetsTheSmallestDelay)
{
    M_REC &window = openWindow(1);
    EXPECT_EQ(Declaration_Module::TimeIntRP, 1);
    EXPECT_EQ(window.SType()->text(), "Receive Program Bank U0");
    // One slider step is 10 ms and the delay is 1 ms longer than the label says: 1 gives "10 mS"
    // and 11, 40 gives "400 mS" and 401. TimeIntRP keeps the slider's position, not the
    // milliseconds.
    EXPECT_EQ(window.HScroll1()->value(), 1);
    EXPECT_EQ(window.SSPanel1()->text(), "10 mS");
    EXPECT_EQ(window.receive()->delayMs(), 11);
    EXPECT_EQ(TransferLink::Receive_TYPE, 1);

    window.HScroll1()->setValue(40);
    EXPECT_EQ(window.SSPanel1()->text(), "400 mS");
    EXPECT_EQ(window.receive()->delayMs(), 401);
    EXPECT_EQ(Declaration_Module::TimeIntRP, 40);
}

TEST_F(M_RECTest, FactoryBankTitleAndFixedPace)
{
    M_REC &window = openWindow(6);
    EXPECT_EQ(window.SType()->text(), "Receive Program Factory F5");
    // For a factory bank the slider has no say: at 70 the delay is still 10 ms and the label shows
    // no time.
    window.HScroll1()->setValue(70);
    EXPECT_EQ(window.SSPanel1()->text(), ":");
    EXPECT_EQ(window.receive()->delayMs(), 10);
    click(window.StartCom());
    EXPECT_EQ(window.Stat()->text(), "Requesting Program Bank F5");
    // The fifth byte is the bank and the sixth the program, so the receive of bank 5 begins with
    // its program 0.
    EXPECT_EQ(link.sent.front(), (ByteBuffer{0xF0, 0x01, 0x39, 0x05, 0x05, 0x00, 0xF7}));
}

TEST_F(M_RECTest, StartReceivesTheBankAndTheWindowClosesItself)
{
    QPointer<M_REC> window = &openWindow(3);
    click(window->StartCom());
    EXPECT_TRUE(Program_Module::Receive_ON);
    EXPECT_EQ(window->PBar()->maximum(), 101);
    ASSERT_TRUE(waitClosed(window));
    for (int program = 0; program < 100; ++program)
        ASSERT_EQ(Declaration_Module::X_PROG(2, program).Data, link.synth.banks[2][program]);
    EXPECT_FALSE(Program_Module::Receive_ON);
    EXPECT_EQ(TransferLink::Receive_TYPE, 0);
}

TEST_F(M_RECTest, SkippedProgramsAreNamedTheWindowStaysAndStartFetchesExactlyThose)
{
    // Programs 3 and 57 of bank 2 appear to the user as 203 and 257, the bank digit followed by
    // two program digits.
    link.synth.skippedPrograms = {3, 57};
    QPointer<M_REC> window = &openWindow(3);
    click(window->StartCom());
    // The wait also ends if the window disappears, and the assertion after it keeps the test from
    // using a null pointer.
    ASSERT_TRUE(clock.runUntil(
        [&] { return !window || window->receive()->state() == BankReceive::State::Incomplete; },
        60000));
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->Stat()->text(), "2 missing: 203, 257 - Start receives them");
    EXPECT_EQ(window->Stat()->toolTip(), "2 missing: 203, 257");
    // Those slots still hold what was there before, and the window says so.
    EXPECT_NE(Declaration_Module::X_PROG(2, 3).Data, link.synth.banks[2][3]);
    // An incomplete receive still counts as running, so the flag stays on until the missing
    // programs have come.
    EXPECT_TRUE(Program_Module::Receive_ON);

    link.synth.skippedPrograms.clear();
    // Forgets the requests of the first run, so that the comparison below proves that the second
    // Start asks for 3 and 57 alone, in that order, and not for the whole bank again.
    link.sent.clear();
    click(window->StartCom());
    ASSERT_TRUE(waitClosed(window));
    EXPECT_EQ(link.sent, (std::vector<ByteBuffer>{{0xF0, 0x01, 0x39, 0x05, 0x02, 3, 0xF7},
                                                  {0xF0, 0x01, 0x39, 0x05, 0x02, 57, 0xF7}}));
    for (int program = 0; program < 100; ++program)
        ASSERT_EQ(Declaration_Module::X_PROG(2, program).Data, link.synth.banks[2][program]);
    EXPECT_FALSE(Program_Module::Receive_ON);
    EXPECT_EQ(TransferLink::Receive_TYPE, 0);
}

TEST_F(M_RECTest, TimeOutAsksInTheMessageBox)
{
    std::vector<std::string> questions;
    // Each question is noted together with the buttons it offers. Lifting the limit on replies
    // before answering OK lets the repeated request succeed; otherwise the receive would run into
    // silence again.
    platform::userQuestion().ask.set([&](const std::string &text, bool cancel, bool ok, bool no) {
        questions.push_back(text + (cancel ? " [Cancel]" : "") + (ok ? " [OK]" : "") +
                            (no ? " [NO]" : ""));
        link.synth.setRepliesLeft(-1);
        return 1; // OK: ask again
    });
    link.synth.setRepliesLeft(30); // then the synthesizer stops answering
    QPointer<M_REC> window = &openWindow(2);
    click(window->StartCom());
    ASSERT_TRUE(waitClosed(window));
    EXPECT_EQ(questions,
              std::vector<std::string>{
                  "Data not received or received incomplete - request again? [Cancel] [OK]"});
    EXPECT_EQ(Declaration_Module::OKSelect, 1);
    // The last program of bank 1 lies well beyond the 30 replies allowed at first, so it can have
    // come only after the question was answered.
    EXPECT_EQ(Declaration_Module::X_PROG(1, 99).Data, link.synth.banks[1][99]);
}

TEST_F(M_RECTest, SilenceFromTheStartKeepsTheRequestOnTheStatusLine)
{
    int questions = 0;
    platform::userQuestion().ask.set([&](const std::string &, bool, bool, bool) {
        ++questions;
        return 0;
    });
    link.synth.setSilent(true);
    M_REC &window = openWindow(11);
    click(window.StartCom());
    // 500 ms is more than three time-outs of 150 ms, and still no question is asked: when nothing
    // has answered at all, the receive goes on waiting with the request on the status line.
    clock.runFor(500);
    EXPECT_EQ(window.Stat()->text(), "Requesting All Program Banks ");
    EXPECT_EQ(questions, 0);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(Program_Module::Receive_ON);
}

TEST_F(M_RECTest, CloseMidwayEndsTheReceive)
{
    // Five replies bring programs 0 to 4 of bank 0. They stay in the store when the window is
    // closed before the rest has come.
    link.synth.setRepliesLeft(5);
    platform::userQuestion().ask.set([](const std::string &, bool, bool, bool) { return 0; });
    QPointer<M_REC> window = &openWindow(11);
    click(window->StartCom());
    clock.runFor(300);
    click(window->PushButton1());
    EXPECT_FALSE(Program_Module::Receive_ON);
    EXPECT_EQ(TransferLink::Receive_TYPE, 0);
    for (int program = 0; program < 5; ++program)
        EXPECT_EQ(Declaration_Module::X_PROG(0, program).Data, link.synth.banks[0][program]);
    // Closing leaves the window to a deferred delete, which has to be sent before openInstance()
    // can report that there is none.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(M_REC::openInstance(), nullptr);
}

TEST_F(M_RECTest, UnknownTypeShowsNothing)
{
    // The type is recorded even though no window appears for it.
    M_REC::instance().ShowMe(12);
    EXPECT_EQ(TransferLink::Receive_TYPE, 12);
    EXPECT_FALSE(M_REC::instance().isVisible());
}

} // namespace
