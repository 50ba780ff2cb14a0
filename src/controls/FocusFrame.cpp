/*
 * Paints the focus frame as four filled bars, and decides which keys act as a click. Both drawing
 * functions do nothing unless the widget holds the focus.
 */
#include "controls/FocusFrame.h"

#include <QKeyEvent>
#include <QPainter>
#include <QWidget>

namespace FocusFrame {

namespace {

void frame(QPainter &g, const QRect &area, const QColor &colour)
{
    g.fillRect(area.left(), area.top(), area.width(), Width, colour);
    // QRect::bottom is the last row inside, hence the + 1: with a height of 20 it is 19, and the
    // bar fills rows 18 and 19.
    g.fillRect(area.left(), area.bottom() - Width + 1, area.width(), Width, colour);
    g.fillRect(area.left(), area.top(), Width, area.height(), colour);
    g.fillRect(area.right() - Width + 1, area.top(), Width, area.height(), colour);
}

} // namespace

void draw(QPainter &g, const QWidget &list, const QWidget &viewport)
{
    if (list.hasFocus())
        frame(g, viewport.rect(), list.palette().color(QPalette::Highlight));
}

void drawAround(QPainter &g, const QWidget &control, const QColor &colour)
{
    if (!control.hasFocus())
        return;
    // The control's own painting may have left an opacity or a clip that would fade or cut the
    // frame; both are reset here and then put back.
    g.save();
    g.setOpacity(1.0);
    g.setClipping(false);
    frame(g, control.rect(),
          colour.isValid() ? colour : control.palette().color(QPalette::Highlight));
    g.restore();
}

bool pressesButton(const QKeyEvent &event)
{
    const int key = event.key();
    // Enter on the keypad carries KeypadModifier, so that one is masked out. Ignoring auto-repeat
    // keeps a held key from pressing again and again.
    return (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) &&
           !event.isAutoRepeat() && (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace FocusFrame
