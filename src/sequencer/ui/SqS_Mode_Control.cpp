#include "sequencer/ui/SqS_Mode_Control.h"

#include <QMouseEvent>
#include <QPainter>

SqS_Mode_Control::SqS_Mode_Control(QWidget *parent)
    : QWidget(parent)
{}

void SqS_Mode_Control::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // One pixel short on the right and at the bottom, as the field was always drawn.
    p.fillRect(0, 0, width() - 1, height() - 1, QColor(0x423E44));
}

void SqS_Mode_Control::mousePressEvent(QMouseEvent *event)
{
    event->ignore();
}
