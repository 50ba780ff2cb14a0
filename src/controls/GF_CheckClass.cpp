#include "controls/GF_CheckClass.h"

#include "controls/LedCheckDrawing.h"

#include <QMouseEvent>
#include <QPainter>

GF_CheckClass::GF_CheckClass(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void GF_CheckClass::Event_Paint(QPainter &g)
{
    PaintMe(g);
}

bool GF_CheckClass::Event_MouseDown(int, int)
{
    SetValue(!Value);
    emit Clicked();
    return false;
}

void GF_CheckClass::Event_Open()
{
    emit OpenMe();
}

void GF_CheckClass::SetValue(bool value)
{
    Value = value;
    reDraw(false);
}

void GF_CheckClass::PaintMe(QPainter &g)
{
    LedCheckDrawing::paintCaptioned(g, Value, Caption, fcolor, tSize, height());
}

void GF_CheckClass::SetCaption(const QString &text)
{
    Caption = text;
    reDraw(false);
}

void GF_CheckClass::reDraw(bool)
{
    update();
}

void GF_CheckClass::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    Event_Paint(g);
}

void GF_CheckClass::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    Event_MouseDown(event->position().toPoint().x(), event->position().toPoint().y());
}

void GF_CheckClass::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_opened) {
        m_opened = true;
        Event_Open();
    }
}
