/*
 * Puts the platform timers on a hand-driven clock and steps it, handling Qt's posted events after
 * each step.
 */
#include "support/ManualClock.h"

#include "platform/core/Timer.h"

#include <QCoreApplication>

ManualClock::ManualClock()
{
    platform::Timer::setManualClock(true);
}

ManualClock::~ManualClock()
{
    platform::Timer::setManualClock(false);
}

void ManualClock::handleEvents()
{
    // A few rounds: a handled event may post another (a reply that schedules a request).
    for (int round = 0; round < 4; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

void ManualClock::advance(int milliseconds)
{
    platform::Timer::advanceManualClock(milliseconds);
    handleEvents();
}

bool ManualClock::runUntil(const std::function<bool()> &condition, int limitMilliseconds)
{
    handleEvents();
    // The condition is tested before the limit: with a limit of 3 it is tested at 0, 1, 2 and 3 ms
    // passed.
    for (int passed = 0; !condition(); ++passed) {
        if (passed >= limitMilliseconds)
            return false;
        advance(1);
    }
    return true;
}

void ManualClock::runFor(int milliseconds)
{
    // A condition that never holds makes the limit end the run.
    runUntil([] { return false; }, milliseconds);
}
