#pragma once

#include <QPointer>
#include <QTimer>

#include <cstdint>

class SQ_ScrollClass;

// The auto-repeat of the sequencer scroll bars' arrows: while running it steps the bar it was
// started for on every tick. The three bars of the editor share one.
class Scroll_Timer final : public QObject
{
public:
    explicit Scroll_Timer(QObject *parent = nullptr);

    std::int64_t tm_Command = 0;
    QPointer<SQ_ScrollClass> Scroll;

    void Start(SQ_ScrollClass *bar, int periodMs, std::int64_t step);
    void Stop();
    void Event_Action();
    bool isActive() const { return m_timer.isActive(); }
    int interval() const { return m_timer.interval(); }

private:
    QTimer m_timer;
};
