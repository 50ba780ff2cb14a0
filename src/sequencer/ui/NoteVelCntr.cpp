/*
 * Paints right-aligned ticks measured from the current width; the eighth falls at y 112, and a
 * closing line follows the height instead of the 16-pixel spacing.
 */
#include "sequencer/ui/NoteVelCntr.h"

#include <QPainter>

NoteVelCntr::NoteVelCntr(QWidget *parent)
    : QWidget(parent)
{}

void NoteVelCntr::paintEvent(QPaintEvent *)
{
    const int w = width();
    const int h = height();
    QPainter p(this);
    p.fillRect(0, 0, w, h, QColor(0x423E44));
    p.setPen(Qt::white);
    static constexpr int lengths[] = {10, 3, 5, 3, 10, 3, 5, 3};
    for (int i = 0; i < 8; ++i)
        p.drawLine(w - lengths[i], 16 * i, w - 2, 16 * i);
    p.drawLine(w - 10, h - 1, w, h - 1);
}
