/*
 * Brings mouse presses and, on a Tab stop, the pressing keys to one toggle. Event_MouseDown flips
 * the field that the subclass exposes through checkState, schedules a repaint and raises Clicked.
 * Painting lets the subclass draw first and puts the focus frame on top.
 */
#include "controls/CheckBoxBase.h"

#include "controls/FocusFrame.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

CheckBoxBase::CheckBoxBase(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

bool CheckBoxBase::Event_MouseDown(int, int)
{
    // Stored before Clicked is raised, so handlers read the new state.
    SetValue(!checkState());
    emit Clicked();
    return false;
}

void CheckBoxBase::SetValue(bool value)
{
    // checkState returns a reference, so this assignment writes the subclass's own field.
    checkState() = value;
    reDraw(false);
}

void CheckBoxBase::reDraw(bool)
{
    update();
}

void CheckBoxBase::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    Event_Paint(g);
    if (m_tabStop)
        FocusFrame::drawAround(g, *this);
}

void CheckBoxBase::setTabStop(bool on)
{
    m_tabStop = on;
    setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
    update();
}

void CheckBoxBase::keyPressEvent(QKeyEvent *event)
{
    // Other keys go to QWidget, which lets them travel on to the parent.
    if (!m_tabStop || !FocusFrame::pressesButton(*event)) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    Event_MouseDown(width() / 2, height() / 2);
}

void CheckBoxBase::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    if (m_tabStop)
        update();
}

void CheckBoxBase::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    if (m_tabStop)
        update();
}

void CheckBoxBase::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    const QPoint at = event->position().toPoint();
    Event_MouseDown(at.x(), at.y());
}

void CheckBoxBase::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_opened) {
        // Set before Event_Open runs, so a showing caused from within it does not open the box
        // twice.
        m_opened = true;
        Event_Open();
    }
}
