#include "platform/core/Timer.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace platform {

namespace {

struct ManualClock
{
    bool on = false;
    std::int64_t now = 0;
    // Every timer alive, so that switching clocks can move the running ones.
    std::vector<Timer *> timers;
};

ManualClock &manual()
{
    // Never destroyed: timers owned by other statics die at exit, possibly after this would.
    static auto *clock = new ManualClock;
    return *clock;
}

} // namespace

Timer::Timer(QObject *parent) : QObject(parent)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &Timer::fire);
    manual().timers.push_back(this);
}

Timer::~Timer()
{
    std::erase(manual().timers, this);
}

void Timer::setAction(std::function<void()> action)
{
    m_action = std::move(action);
}

void Timer::setPeriod(int milliseconds)
{
    m_period = milliseconds < 0 ? 0 : milliseconds;
    m_timer.setInterval(m_period);
    // A new period restarts a running count, on either clock.
    if (m_manualDue >= 0)
        m_manualDue = manual().now + m_period;
}

void Timer::setMode(Mode mode)
{
    m_mode = mode;
    stop();
    if (mode != Mode::Off)
        start();
}

void Timer::reset()
{
    setMode(m_mode);
}

void Timer::start()
{
    if (manual().on) {
        m_manualDue = manual().now + m_period;
        return;
    }
    m_timer.setSingleShot(m_mode == Mode::Single);
    m_timer.start(m_period);
}

void Timer::stop()
{
    m_timer.stop();
    m_manualDue = -1;
}

void Timer::fire()
{
    // A single-shot timer is off by the time its action runs, so the action may re-arm it.
    if (m_mode == Mode::Single)
        m_mode = Mode::Off;
    if (m_action)
        m_action();
}

void Timer::setManualClock(bool on)
{
    if (manual().on == on)
        return;
    std::vector<Timer *> running;
    for (Timer *timer : manual().timers)
        if (timer->m_mode != Mode::Off)
            running.push_back(timer);
    for (Timer *timer : running)
        timer->stop();
    manual().on = on;
    for (Timer *timer : running)
        timer->start();
}

std::int64_t Timer::nowMilliseconds()
{
    if (manual().on)
        return manual().now;
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool Timer::manualClock()
{
    return manual().on;
}

void Timer::advanceManualClock(int milliseconds)
{
    ManualClock &clock = manual();
    const std::int64_t target = clock.now + std::max(milliseconds, 0);
    for (;;) {
        // The earliest due timer; of timers due together, the one created first.
        Timer *next = nullptr;
        for (Timer *timer : clock.timers)
            if (timer->m_manualDue >= 0 && timer->m_manualDue <= target &&
                (!next || timer->m_manualDue < next->m_manualDue))
                next = timer;
        if (!next)
            break;
        clock.now = next->m_manualDue;
        // A repeating timer with no period still lets the clock move on.
        next->m_manualDue =
            next->m_mode == Mode::Multiple ? clock.now + std::max(next->m_period, 1) : -1;
        next->fire();
    }
    // A timer's action may have moved the clock on itself (a modal question whose test answers
    // it after a while): time never goes back.
    clock.now = std::max(clock.now, target);
}

} // namespace platform
