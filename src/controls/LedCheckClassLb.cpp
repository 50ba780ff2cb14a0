#include "controls/LedCheckClassLb.h"

#include "controls/LedCheckDrawing.h"

#include <QMouseEvent>
#include <QPainter>

LedCheckClassLb::LedCheckClassLb(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void LedCheckClassLb::Event_Paint(QPainter &g)
{
    Paint_Me(g);
}

bool LedCheckClassLb::Event_MouseDown(int, int)
{
    SetValue(!Value);
    emit Clicked();
    return false;
}

void LedCheckClassLb::Event_Open()
{
    emit OpenMe();
}

void LedCheckClassLb::SetValue(bool value)
{
    Value = value;
    reDraw(false);
}

void LedCheckClassLb::Paint_Me(QPainter &g)
{
    g.fillRect(rect(), QColor(0x28, 0x28, 0x28));
    LedCheckDrawing::paintCaptioned(g, Value, Caption, fcolor, tSize, height());
}

void LedCheckClassLb::reDraw(bool)
{
    update();
}

void LedCheckClassLb::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    Event_Paint(g);
}

void LedCheckClassLb::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    Event_MouseDown(event->position().toPoint().x(), event->position().toPoint().y());
}

void LedCheckClassLb::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_opened) {
        m_opened = true;
        Event_Open();
    }
}
