/*
 * Start overwrites the bar, period and step of an earlier run and restarts the one timer; if the
 * bar is destroyed meanwhile, the QPointer turns null and ticks do nothing.
 */
#include "sequencer/ui/Scroll_Timer.h"

#include "sequencer/ui/SQ_ScrollClass.h"

Scroll_Timer::Scroll_Timer(QObject *parent)
    : QObject(parent)
{
    m_timer.setInterval(1000);
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] { Event_Action(); });
}

void Scroll_Timer::Start(SQ_ScrollClass *bar, int periodMs, std::int64_t step)
{
    Scroll = bar;
    m_timer.setInterval(periodMs);
    tm_Command = step;
    m_timer.start();
}

void Scroll_Timer::Stop()
{
    m_timer.stop();
}

void Scroll_Timer::Event_Action()
{
    if (Scroll)
        Scroll->Increase(tm_Command);
}
