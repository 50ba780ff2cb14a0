/*
 * Shows message traffic as three small lamps, each made of a flag, a child widget and a timer. A
 * Trigger_ call sets the flag and starts the timer, whose action clears the flag again; both ask
 * the child for a repaint. The children are plain widgets with no painting of their own, so this
 * parent catches their paint events in eventFilter and draws them by flag.
 */
#include "editor/MIDIIndicator.h"

#include <QEvent>
#include <QPainter>

namespace {

const QColor inLit(0xD9, 0xAD, 0x48);
const QColor outLit(0xBA, 0xDC, 0x45);
const QColor unlit(0x46, 0x35, 0x0F);
constexpr int lampSize = 7;
constexpr int lampTop = 3;

} // namespace

MIDIIndicator::MIDIIndicator(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setGeometry(489, 3, 136, 14);
    m_timerIn.setPeriod(LampPeriod);
    m_timerIn.setAction([this] { Timer_IN_Action(); });
    m_in = makeLamp(this, 11, QStringLiteral("MIDI In"));
    m_out = makeLamp(this, 43, QStringLiteral("MIDI Out"));
    m_kbd = makeLamp(this, 27, QStringLiteral("MIDI In Controller"));
    m_timerOut.setPeriod(LampPeriod);
    m_timerOut.setAction([this] { Timer_OUT_Action(); });
    m_timerKbd.setPeriod(LampPeriod);
    m_timerKbd.setAction([this] { Timer_KBD_Action(); });
    // Without the filter the lamps would stay blank.
    for (QWidget *lamp : {m_in, m_out, m_kbd})
        lamp->installEventFilter(this);
}

QWidget *MIDIIndicator::makeLamp(QWidget *parent, int left, const QString &tip)
{
    auto *lamp = new QWidget(parent);
    lamp->setGeometry(left, lampTop, lampSize, lampSize);
    lamp->setToolTip(tip);
    lamp->setFocusPolicy(Qt::NoFocus);
    return lamp;
}

void MIDIIndicator::trigger(bool &lit, QWidget *lamp, platform::Timer &timer)
{
    // The repaint is asked for only on the change from dark to lit.
    if (!lit) {
        lit = true;
        lamp->update();
    }
    // Outside the test, so a lit lamp gets its full time again: triggers at 0 and 300 ms put it
    // out at 800 ms.
    timer.setMode(platform::Timer::Mode::Single);
}

void MIDIIndicator::Trigger_IN()
{
    trigger(M_IN, m_in, m_timerIn);
}

void MIDIIndicator::Trigger_OUT()
{
    trigger(M_OUT, m_out, m_timerOut);
}

void MIDIIndicator::Trigger_KBD()
{
    trigger(M_KBD, m_kbd, m_timerKbd);
}

void MIDIIndicator::Timer_IN_Action()
{
    // Cleared before the repaint is requested, as painting reads the flag; the next trigger then
    // counts as a fresh lighting.
    M_IN = false;
    m_in->update();
}

void MIDIIndicator::Timer_OUT_Action()
{
    M_OUT = false;
    m_out->update();
}

void MIDIIndicator::Timer_KBD_Action()
{
    M_KBD = false;
    m_kbd->update();
}

void MIDIIndicator::paintLamp(QPainter &g, bool lit, const QColor &litColour)
{
    g.setRenderHint(QPainter::Antialiasing, true);
    g.setPen(Qt::NoPen);
    g.setBrush(lit ? litColour : unlit);
    g.drawEllipse(QRectF(0, 0, lampSize, lampSize));
}

void MIDIIndicator::C_IN_Paint(QPainter &g)
{
    paintLamp(g, M_IN, inLit);
}

void MIDIIndicator::C_OUT_Paint(QPainter &g)
{
    paintLamp(g, M_OUT, outLit);
}

void MIDIIndicator::C_KBD_Paint(QPainter &g)
{
    paintLamp(g, M_KBD, inLit);
}

bool MIDIIndicator::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Paint)
        return QWidget::eventFilter(watched, event);
    // Opened on the lamp, not on this widget: Qt allows painting on a widget only during that
    // widget's own paint event.
    QPainter g(static_cast<QWidget *>(watched));
    if (watched == m_in)
        C_IN_Paint(g);
    else if (watched == m_out)
        C_OUT_Paint(g);
    else if (watched == m_kbd)
        C_KBD_Paint(g);
    // Keeps the event from going on to the lamp's own handler.
    return true;
}
