#include "platform/core/Timer.h"

#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace {

using Mode = platform::Timer::Mode;

TEST(Timer, OnTheManualClockTimersFireExactlyWhenDueAndInTimeOrder)
{
    ManualClock clock;
    std::vector<std::string> fired;
    platform::Timer once;
    once.setPeriod(30);
    once.setAction([&] { fired.push_back("once"); });
    platform::Timer repeating;
    repeating.setPeriod(20);
    repeating.setAction([&] { fired.push_back("repeating"); });
    once.setMode(Mode::Single);
    repeating.setMode(Mode::Multiple);

    clock.advance(19);
    EXPECT_TRUE(fired.empty());
    clock.advance(1);
    EXPECT_EQ(fired, std::vector<std::string>{"repeating"});
    // One step over several due times fires each in order.
    clock.advance(45);
    EXPECT_EQ(fired, (std::vector<std::string>{"repeating", "once", "repeating", "repeating"}));
    EXPECT_EQ(once.mode(), Mode::Off);
    EXPECT_EQ(repeating.mode(), Mode::Multiple);

    // Setting the mode or the period starts the count again.
    fired.clear();
    clock.advance(10);
    repeating.reset();
    clock.advance(19);
    EXPECT_TRUE(fired.empty());
    repeating.setPeriod(50);
    clock.advance(49);
    EXPECT_TRUE(fired.empty());
    clock.advance(1);
    EXPECT_EQ(fired.size(), 1u);
}

TEST(Timer, ASingleTimerMayArmItselfAgainFromItsAction)
{
    ManualClock clock;
    int count = 0;
    platform::Timer timer;
    timer.setPeriod(10);
    timer.setAction([&] {
        if (++count < 3)
            timer.setMode(Mode::Single);
    });
    timer.setMode(Mode::Single);
    clock.advance(100);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(timer.mode(), Mode::Off);
}

// A modal question answered by a test after a while: the action moves the clock on itself, and
// the step that fired it does not take the clock back.
TEST(Timer, AnActionThatMovesTheClockOnItselfLeavesItThere)
{
    ManualClock clock;
    platform::Timer question;
    question.setPeriod(10);
    question.setAction([&] { clock.advance(3000); });
    question.setMode(Mode::Single);
    const std::int64_t start = platform::Timer::nowMilliseconds();
    clock.advance(20);
    EXPECT_EQ(platform::Timer::nowMilliseconds() - start, 3010);
}

TEST(Timer, SwitchingClocksMovesRunningTimersAcross)
{
    int count = 0;
    auto timer = std::make_unique<platform::Timer>();
    timer->setPeriod(10);
    timer->setAction([&] { ++count; });
    timer->setMode(Mode::Single);
    {
        ManualClock clock;
        // The system clock no longer fires it, however long the wait.
        QTest::qWait(40);
        EXPECT_EQ(count, 0);
        clock.advance(10);
        EXPECT_EQ(count, 1);
        timer->setMode(Mode::Single);
        // A timer gone before the clock moves is never fired.
        platform::Timer gone;
        gone.setMode(Mode::Multiple);
    }
    // Back on the system clock, the timer still armed fires.
    EXPECT_TRUE(QTest::qWaitFor([&] { return count == 2; }, 10000));
}

} // namespace
