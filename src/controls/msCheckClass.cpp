#include "controls/msCheckClass.h"

#include "controls/LedCheckDrawing.h"

#include <QMouseEvent>
#include <QPainter>

msCheckClass::msCheckClass(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

QPointF msCheckClass::ledOrigin() const
{
    const QPixmap &lit = LedCheckDrawing::led(true);
    return {(width() - lit.width()) / 2.0, (height() - lit.height()) / 2.0};
}

void msCheckClass::Event_Paint(QPainter &g)
{
    const QPixmap &picture = LedCheckDrawing::led(mValue);
    if (!picture.isNull())
        g.drawPixmap(ledOrigin(), picture);
}

bool msCheckClass::Event_MouseDown(int, int)
{
    SetValue(!mValue);
    emit Clicked();
    return false;
}

void msCheckClass::Event_Open()
{
    resize(20, 20);
}

void msCheckClass::SetValue(bool value)
{
    mValue = value;
    reDraw(false);
}

void msCheckClass::reDraw(bool)
{
    update();
}

void msCheckClass::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    g.setRenderHint(QPainter::SmoothPixmapTransform, true);
    Event_Paint(g);
}

void msCheckClass::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    Event_MouseDown(event->position().toPoint().x(), event->position().toPoint().y());
}

void msCheckClass::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_opened) {
        m_opened = true;
        Event_Open();
    }
}
