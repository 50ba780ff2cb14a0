#pragma once

#include "platform/core/Timer.h"

#include <QWidget>

class QPainter;

// The three MIDI activity lamps of the top frame, left to right: MIDI in (from the
// synthesizer), keyboard in (from the controller keyboard) and MIDI out (everything sent to
// the synthesizer). A trigger lights its lamp at once and (re)arms its 500 ms single-shot
// timer, so a lamp stays lit through steady traffic and goes out 500 ms after the last
// message. A trigger on a lit lamp only re-arms the timer: each lamp repaints once when it
// lights and once when it goes out, however many messages pass.
class MIDIIndicator : public QWidget
{
public:
    static constexpr int LampPeriod = 500;

    explicit MIDIIndicator(QWidget *parent = nullptr);

    // Children.
    platform::Timer &Timer_IN() { return m_timerIn; }
    platform::Timer &Timer_OUT() { return m_timerOut; }
    platform::Timer &Timer_KBD() { return m_timerKbd; }
    QWidget *C_IN() const { return m_in; }
    QWidget *C_OUT() const { return m_out; }
    QWidget *C_KBD() const { return m_kbd; }

    // Lamp state: true while lit.
    bool M_IN = false;
    bool M_OUT = false;
    bool M_KBD = false;

    void Trigger_IN();
    void Trigger_OUT();
    void Trigger_KBD();

    void Timer_IN_Action();
    void Timer_OUT_Action();
    void Timer_KBD_Action();
    void C_IN_Paint(QPainter &g);
    void C_OUT_Paint(QPainter &g);
    void C_KBD_Paint(QPainter &g);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static QWidget *makeLamp(QWidget *parent, int left, const QString &tip);
    static void trigger(bool &lit, QWidget *lamp, platform::Timer &timer);
    static void paintLamp(QPainter &g, bool lit, const QColor &litColour);

    platform::Timer m_timerIn;
    QWidget *m_in = nullptr;
    QWidget *m_out = nullptr;
    QWidget *m_kbd = nullptr;
    platform::Timer m_timerOut;
    platform::Timer m_timerKbd;
};
