#include "controls/CheckBoxBase.h"

#include <QMouseEvent>
#include <QPainter>

CheckBoxBase::CheckBoxBase(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

bool CheckBoxBase::Event_MouseDown(int, int)
{
    SetValue(!checkState());
    emit Clicked();
    return false;
}

void CheckBoxBase::SetValue(bool value)
{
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
        m_opened = true;
        Event_Open();
    }
}
