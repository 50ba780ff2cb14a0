// The two bank-transfer windows (transmit and receive) share one frame: Start, Close, the delay
// slider and its readout, reached by mouse, keys and wheel. Each case opens one of them over
// the simulated synthesizer with the test's own clock, so nothing waits on wall time.

#include "ControlTestSupport.h"

#include "banks/Transmit_Support.h"
#include "banks/WinPrgSend_supportModule.h"
#include "banks/ui/M_TRN.h"
#include "midi/Program_Module.h"
#include "midi/SysexHooks.h"
#include "midi/TransferLink.h"
#include "midi/ui/M_REC.h"
#include "model/Declaration_Module.h"
#include "support/ManualClock.h"
#include "support/Pointer.h"
#include "support/SimulatedSynth.h"
#include "support/SynthLink.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

// One of the two windows as the frame's parts, whichever class it is.
struct Opened
{
    // Turns null when the window is deleted, which the close test relies on. The raw pointers
    // below are parts of the window and must not be used after that.
    QPointer<QDialog> window;
    QPushButton *start = nullptr;
    QPushButton *close = nullptr;
    QSlider *delay = nullptr;
    std::function<QString()> readout;
    // Whether the run is still on: the transmit run exists, the receive holds the store.
    std::function<bool()> running;
};

struct WindowCase
{
    const char *name;
    // Also serves as the window's identity: the tests compare it with openTransmit or openReceive
    // where the two windows differ.
    Opened (*open)();
};

Opened openTransmit()
{
    // The transmit's own copy of bank 0 is filled before prepare names that bank. TearDown empties
    // these copies again.
    Transmit_Support::New_Bank(0).CopyFromBank(0);
    M_TRN &window = M_TRN::instance();
    window.prepare(0, {0}, {0}, false);
    return {&window,
            window.StartCom(),
            window.PushClose(),
            window.TM(),
            [w = &window] { return w->ButTM()->text(); },
            [] {
                // Looks the window up afresh on each call, since this is also asked after the
                // window has closed. The readout above holds a plain pointer and may be called
                // only while the window is open.
                return M_TRN::openInstance() && M_TRN::openInstance()->transmit() &&
                       M_TRN::openInstance()->transmit()->state() != BankTransmit::State::Closed;
            }};
}

Opened openReceive()
{
    M_REC &window = M_REC::instance();
    window.prepare(1);
    return {&window,
            window.StartCom(),
            window.PushButton1(),
            window.HScroll1(),
            [w = &window] { return w->SSPanel1()->text(); },
            [] { return Program_Module::Receive_ON; }};
}

const WindowCase windowCases[] = {{"transmit", openTransmit}, {"receive", openReceive}};

// Fills bank 0 of the store and records which banks are redrawn. The state it touches is static
// and outlives a test, so TearDown has to undo what SetUp and the windows changed.
class TransferWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The delay is shared by both windows and would otherwise carry over from an earlier test.
        WinPrgSend_supportModule::TimerSpoolPeriod = 0;
        for (int program = 0; program < 100; ++program) {
            ULK_Program p;
            p.SetData(SimulatedSynth::makeProgram(0, program));
            Declaration_Module::X_PROG.put(0, program, p);
        }
        // The hook captures this fixture, so TearDown must clear it before the fixture is
        // destroyed.
        sysexHooks().updateProgramBanks.set([this](std::int64_t bank) { redrawn.insert(bank); });
    }

    void TearDown() override
    {
        // The windows are closed first, then their pending deletions are carried out, and only
        // then are the bank copies released.
        if (M_TRN *window = M_TRN::openInstance())
            window->close();
        if (M_REC *window = M_REC::openInstance())
            window->close();
        // Deferred deletions wait for an event loop to regain control. No such loop runs here, so
        // they are delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (auto &bank : Transmit_Support::G5_Bank)
            bank.reset();
        WinPrgSend_supportModule::TimerSpoolPeriod = 0;
        sysexHooks().updateProgramBanks.set(nullptr);
    }

    // As members, the clock and the link exist before SetUp and until after TearDown, so a window
    // can still use both while it closes.
    ManualClock clock;
    SynthLink link;
    std::set<std::int64_t> redrawn;
};

TEST_F(TransferWindowTest, TabWalksStartCloseAndDelayAndReturnPressesStart)
{
    for (const WindowCase &c : windowCases) {
        SCOPED_TRACE(c.name);
        // Both windows send through the same link, so messages of the previous pass must not count
        // for this one.
        link.sent.clear();
        const Opened opened = c.open();
        opened.window->activateWindow();
        // Key focus moves only within an active window, so the Tab checks have to wait for it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(opened.window));
        opened.start->setFocus();
        QTest::keyClick(opened.start, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), opened.close);
        QTest::keyClick(opened.close, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), opened.delay);
        // Return on the slider goes to the default button: the first message leaves at once.
        EXPECT_TRUE(link.sent.empty());
        QTest::keyClick(opened.delay, Qt::Key_Return);
        EXPECT_FALSE(link.sent.empty());
        EXPECT_TRUE(opened.running());
        opened.window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A slot the transmit wrote is asked for only once the synthesizer had its pause to
        // store it: the next window starts as a user's would, after it.
        clock.runFor(WinPrgSend_supportModule::Write_Pause());
    }
}

TEST_F(TransferWindowTest, KeysAndTheWheelMoveTheDelayBothWaysAndTheReadoutFollows)
{
    for (const WindowCase &c : windowCases) {
        SCOPED_TRACE(c.name);
        const Opened opened = c.open();
        // A start away from the ends of the range leaves room to move both ways.
        opened.delay->setValue(50);
        const QString atFifty = opened.readout();
        const QPoint middle = opened.delay->rect().center();
        struct
        {
            const char *way;
            std::function<void()> raise;
            std::function<void()> lower;
        } ways[] = {
            {"arrow keys", [&] { QTest::keyClick(opened.delay, Qt::Key_Right); },
             [&] { QTest::keyClick(opened.delay, Qt::Key_Left); }},
            {"wheel",
             [&] {
                 // An angle delta of 120 is one notch of an ordinary wheel.
                 ControlTestSupport::wheel(*opened.delay, middle, {0, 120});
             },
             [&] {
                 ControlTestSupport::wheel(*opened.delay, middle, {0, -120});
             }},
        };
        for (const auto &way : ways) {
            SCOPED_TRACE(way.way);
            way.raise();
            EXPECT_GT(opened.delay->value(), 50);
            EXPECT_NE(opened.readout(), atFifty);
            // One slider step is 10 mS in the receive window and 1 mS in the transmit window: a
            // value of 51 reads "510 mS" in the first and "51 mS" in the second.
            EXPECT_EQ(opened.readout(),
                      QString::number(opened.delay->value() * (c.open == openReceive ? 10 : 1)) +
                          " mS");
            way.lower();
            // The way back must end exactly on 50, because the next way starts from there.
            EXPECT_EQ(opened.delay->value(), 50);
            EXPECT_EQ(opened.readout(), atFifty);
        }
        opened.window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(TransferWindowTest, CloseByButtonCloseBoxOrEscapeEndsTheRunAndRedrawsTheLists)
{
    const struct
    {
        const char *way;
        void (*close)(const Opened &);
    } ways[] = {
        {"Close button", [](const Opened &o) { Pointer::clickOn(*o.close); }},
        {"close box", [](const Opened &o) { o.window->close(); }},
        {"Escape", [](const Opened &o) { QTest::keyClick(o.window, Qt::Key_Escape); }},
    };
    for (const WindowCase &c : windowCases)
        for (const auto &way : ways) {
            SCOPED_TRACE(std::string(c.name) + ", " + way.way);
            // Emptied on each pass, so that the banks found below were redrawn by this close.
            redrawn.clear();
            const Opened opened = c.open();
            Pointer::clickOn(*opened.start);
            // Without a run under way, the checks after the close would pass without proving
            // anything.
            ASSERT_TRUE(opened.running());
            way.close(opened);
            // A transmit stopped mid-bank closes at its next tick.
            ASSERT_TRUE(clock.runUntil(
                [&] { return !opened.window || !opened.window->isVisible(); }, 5000));
            // Safe to ask though the window may be deleted by now, as running does not use the
            // pointers in opened.
            EXPECT_FALSE(opened.running());
            EXPECT_EQ(TransferLink::Receive_TYPE, 0);
            EXPECT_FALSE(Program_Module::Receive_ON);
            // The redraw is checked for the transmit alone: it reports all five banks, 0 to 4,
            // although only bank 0 was sent.
            if (c.open == openTransmit) {
                EXPECT_EQ(redrawn, (std::set<std::int64_t>{0, 1, 2, 3, 4}));
            }
            // Completes a pending deletion before the next pass opens a window of the same class.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
}

} // namespace
