#pragma once

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>

namespace platform {

// The framework's timer: off, fire once, or fire repeatedly, every period milliseconds.
// Setting the mode restarts the count, as the original did.
//
// Tests can take the timers off the system clock: while the manual clock is on, every timer
// counts on it instead, and time moves only when advanceManualClock says so. A result then
// never depends on how busy the machine is.
class Timer final : public QObject
{
    Q_OBJECT
public:
    enum class Mode { Off, Single, Multiple };

    explicit Timer(QObject *parent = nullptr);
    ~Timer() override;

    void setAction(std::function<void()> action);
    void setPeriod(int milliseconds);
    int period() const { return m_period; }
    void setMode(Mode mode);
    Mode mode() const { return m_mode; }
    // Restarts the count without changing the mode.
    void reset();
    // Every timer is a precise one: paced transfers must not drift or bunch up.
    Qt::TimerType timerType() const { return m_timer.timerType(); }

    // Turning the manual clock on moves the running timers onto it with their count started
    // again; turning it off hands them back to the system clock the same way.
    static void setManualClock(bool on);
    static bool manualClock();
    // Moves the manual clock on, firing every timer that comes due on the way, in time order.
    static void advanceManualClock(int milliseconds);
    // The time the timers count on, in milliseconds: the manual clock's while it is on, so that
    // code measuring how late a tick ran agrees with the clock that fired it.
    static std::int64_t nowMilliseconds();

private:
    void fire();
    void start();
    void stop();

    QTimer m_timer;
    std::function<void()> m_action;
    Mode m_mode = Mode::Off;
    int m_period = 1000;
    // When the count ends on the manual clock; negative when not counting on it.
    std::int64_t m_manualDue = -1;
};

} // namespace platform
