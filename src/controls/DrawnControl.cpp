/*
 * Translates Qt's mouse, wheel, focus and paint events into the virtual Event_ methods, whose
 * defaults do nothing and claim nothing. The answer of Event_MouseDown is kept in m_pressClaimed
 * and decides whether later moves and the release are passed on. Keys on a Tab stop take the same
 * press and release methods without touching that flag.
 */
#include "controls/DrawnControl.h"

#include "controls/ControlKey.h"
#include "controls/FocusFrame.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <QtMath>

namespace {

// The pixel a point lies in: a fractional position belongs to the pixel it falls inside.
QPoint drawnControlPixel(const QPointF &at)
{
    // Rounding would turn 9.7 into 10, outside a control 10 wide; the floor gives 9. It also keeps
    // -0.5 outside, as -1.
    return {qFloor(at.x()), qFloor(at.y())};
}

} // namespace

DrawnControl::DrawnControl(QWidget *parent)
    : QWidget(parent)
{}

bool DrawnControl::Event_MouseDown(int, int)
{
    return false;
}

void DrawnControl::Event_MouseDrag(int, int) {}

void DrawnControl::Event_MouseUp(int, int) {}

void DrawnControl::Event_MouseMove(int, int) {}

void DrawnControl::Event_MouseEnter() {}

void DrawnControl::Event_MouseExit() {}

bool DrawnControl::Event_MouseWheel(int, int, int, int)
{
    return false;
}

void DrawnControl::Event_Paint(QPainter &) {}

void DrawnControl::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    Event_Paint(g);
    if (m_tabStop)
        FocusFrame::drawAround(g, *this);
}

void DrawnControl::setTabStop(bool on)
{
    m_tabStop = on;
    setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
    update();
}

void DrawnControl::keyPressEvent(QKeyEvent *event)
{
    if (!m_tabStop || !FocusFrame::pressesButton(*event)) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    // The press and release a click at the centre would bring, nothing held.
    const QPoint centre(width() / 2, height() / 2);
    // As with the mouse, only a claimed press gets its release. Both run within this one key
    // event, so no drag can come between them.
    if (Event_MouseDown(centre.x(), centre.y()))
        Event_MouseUp(centre.x(), centre.y());
}

void DrawnControl::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // The frame appears or goes with the focus, so a Tab stop has to be repainted at each change.
    if (m_tabStop)
        update();
}

void DrawnControl::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    if (m_tabStop)
        update();
}

void DrawnControl::mousePressEvent(QMouseEvent *event)
{
    // Accepted even for buttons that are then dropped, so the press does not travel on to the
    // parent.
    event->accept();
    const bool contextual = ControlKey::isContextualClick(*event);
    if (!contextual && event->button() != Qt::LeftButton)
        return;
    const QPoint at = drawnControlPixel(event->position());
    // Set before the call, because Event_MouseDown asks isContextualClick, and cleared straight
    // after it.
    m_contextual = contextual;
    m_pressClaimed = Event_MouseDown(at.x(), at.y());
    m_contextual = false;
}

void DrawnControl::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    const QPoint at = drawnControlPixel(event->position());
    // A move with a button held counts as a drag only after a claimed press; otherwise it is
    // dropped and is not reported as hover either.
    if (event->buttons() == Qt::NoButton)
        Event_MouseMove(at.x(), at.y());
    else if (m_pressClaimed)
        Event_MouseDrag(at.x(), at.y());
}

void DrawnControl::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (!m_pressClaimed)
        return;
    // Cleared first, so pressClaimed is already false inside Event_MouseUp.
    m_pressClaimed = false;
    const QPoint at = drawnControlPixel(event->position());
    Event_MouseUp(at.x(), at.y());
}

void DrawnControl::wheelEvent(QWheelEvent *event)
{
    // Qt counts a roll away from the user as positive; the controls the other way round.
    const QPoint delta = event->angleDelta();
    const QPoint at = drawnControlPixel(event->position());
    // A roll away from the user with a delta of 120 arrives as -120. An unconsumed turn leaves the
    // event ignored, which is how Qt passes it to the parent.
    event->setAccepted(Event_MouseWheel(at.x(), at.y(), -delta.x(), -delta.y()));
}

void DrawnControl::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    Event_MouseEnter();
}

void DrawnControl::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    Event_MouseExit();
}
