#include "platform/core/Timer.h"

namespace platform {

Timer::Timer(QObject *parent) : QObject(parent)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &Timer::fire);
}

void Timer::setAction(std::function<void()> action)
{
    m_action = std::move(action);
}

void Timer::setPeriod(int milliseconds)
{
    m_period = milliseconds < 0 ? 0 : milliseconds;
    m_timer.setInterval(m_period);
}

void Timer::setMode(Mode mode)
{
    m_mode = mode;
    m_timer.stop();
    if (mode == Mode::Off)
        return;
    m_timer.setSingleShot(mode == Mode::Single);
    m_timer.start(m_period);
}

void Timer::reset()
{
    setMode(m_mode);
}

void Timer::fire()
{
    // A single-shot timer is off by the time its action runs, so the action may re-arm it.
    if (m_mode == Mode::Single)
        m_mode = Mode::Off;
    if (m_action)
        m_action();
}

} // namespace platform
