/*
 * Draws a two-state push button and turns a press and its release into the Action signal. The
 * press sets Arbdowm and claims the gesture, so that the base class delivers the release, which
 * clears the flag again. Both schedule a repaint, and painting picks the colours from that flag.
 */
#include "controls/ArrowButton.h"

#include "platform/gui/Pictures.h"

#include <QPainter>

ArrowButton::ArrowButton(QWidget *parent)
    : DrawnControl(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

QPointF ArrowButton::arrowOrigin() const
{
    // A 41 by 31 button gives (6.5, 0), which is why Event_Paint asks for smooth pixmap drawing.
    return {(width() - 28) / 2.0, (height() - 31) / 2.0};
}

void ArrowButton::PaintMe(QPainter &g)
{
    const QColor face = Arbdowm ? QColor(73, 73, 73) : QColor(56, 56, 56);
    const QColor frame = Arbdowm ? QColor(136, 136, 136) : QColor(106, 106, 106);
    g.fillRect(rect(), face);
    g.setPen(frame);
    g.setBrush(Qt::NoBrush);
    g.drawRect(0, 0, width() - 1, height() - 1);
    if (Facing != 0 && Facing != 1)
        return;
    const QPixmap &arrow = platform::Pictures::get(Facing == 0 ? "Arrowleft" : "Arrowright");
    if (!arrow.isNull())
        g.drawPixmap(arrowOrigin(), arrow);
}

void ArrowButton::Event_Paint(QPainter &g)
{
    g.setRenderHint(QPainter::SmoothPixmapTransform, true);
    PaintMe(g);
}

bool ArrowButton::Event_MouseDown(int, int)
{
    Arbdowm = true;
    reDraw(false);
    return true;
}

void ArrowButton::Event_MouseUp(int x, int y)
{
    // Cleared before Action goes out, so a handler already finds the button released.
    Arbdowm = false;
    // In a button 40 wide, x must be 1 to 39; a release on column 0 raises nothing.
    if (x > 0 && x < width() && y > 0 && y < height())
        emit Action();
    reDraw(false);
}

void ArrowButton::reDraw(bool)
{
    update();
}
