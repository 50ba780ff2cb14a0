/*
 * Draws the LED picture for the current state in the middle of the box, at a size fixed on
 * opening.
 */
#include "controls/msCheckClass.h"

#include "controls/LedCheckDrawing.h"

#include <QPainter>

msCheckClass::msCheckClass(QWidget *parent)
    : CheckBoxBase(parent)
{}

QPointF msCheckClass::ledOrigin() const
{
    const QPixmap &lit = LedCheckDrawing::led(true);
    // A lit picture 15 wide in a box of 20 starts at 2.5.
    return {(width() - lit.width()) / 2.0, (height() - lit.height()) / 2.0};
}

void msCheckClass::Event_Paint(QPainter &g)
{
    // The origin can fall between pixels.
    g.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QPixmap &picture = LedCheckDrawing::led(mValue);
    if (!picture.isNull())
        g.drawPixmap(ledOrigin(), picture);
}

void msCheckClass::Event_Open()
{
    resize(20, 20);
}
