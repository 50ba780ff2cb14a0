#include "controls/LedCheckClass.h"

#include "controls/LedCheckDrawing.h"
#include "controls/rev_Module.h"

#include <QMouseEvent>
#include <QPainter>

LedCheckClass::LedCheckClass(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void LedCheckClass::Event_Paint(QPainter &g)
{
    rev_Module::draw_picture(g, LedCheckDrawing::led(Value), 0, 0);
}

bool LedCheckClass::Event_MouseDown(int, int)
{
    SetValue(!Value);
    emit Clicked();
    return false;
}

void LedCheckClass::Event_Open()
{
    resize(width(), 12);
}

void LedCheckClass::SetValue(bool value)
{
    Value = value;
    reDraw(false);
}

void LedCheckClass::reDraw(bool)
{
    update();
}

void LedCheckClass::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    Event_Paint(g);
}

void LedCheckClass::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    Event_MouseDown(event->position().toPoint().x(), event->position().toPoint().y());
}

void LedCheckClass::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_opened) {
        m_opened = true;
        Event_Open();
    }
}
