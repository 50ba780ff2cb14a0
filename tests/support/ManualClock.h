#pragma once

#include <functional>

// Takes every platform timer off the system clock for as long as it lives, so that a test
// decides when time passes: a timer's period is then exact however busy the machine is.
// Posted events (queued hand-offs, repaints, zero-delay replies) are handled between steps.
class ManualClock
{
public:
    ManualClock();
    ~ManualClock();

    ManualClock(const ManualClock &) = delete;
    ManualClock &operator=(const ManualClock &) = delete;

    // Moves time on by the milliseconds, firing what comes due, then handles posted events.
    void advance(int milliseconds);
    // Handles posted events and moves time on a millisecond at a time until the condition
    // holds or the clock has moved by the limit; true when it holds.
    bool runUntil(const std::function<bool()> &condition, int limitMilliseconds);
    // Lets the milliseconds pass a millisecond at a time, with posted events in between.
    void runFor(int milliseconds);

    // Handles the events posted so far and those they post in turn.
    static void handleEvents();
};
