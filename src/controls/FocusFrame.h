#pragma once

#include <QColor>

class QKeyEvent;
class QPainter;
class QWidget;

// The frame a list draws round its rows while it holds the keyboard focus, so that a user who
// moves with Tab sees where the keys go: two pixels of the list's highlight colour just inside
// its viewport. One look for every list that draws it, and for the drawn controls that are Tab
// stops, round their own edge.
namespace FocusFrame {

constexpr int Width = 2;

// Draws the frame into g, which paints the list's viewport, when the list has the focus.
void draw(QPainter &g, const QWidget &list, const QWidget &viewport);

// Draws the frame just inside the control's edge into g, which paints the control, when it has
// the focus: in the colour given, or the control's highlight colour where none is.
void drawAround(QPainter &g, const QWidget &control, const QColor &colour = QColor());

// Whether the key presses a focused button as a click does: Space, Return or Enter, once, with
// no modifier held.
bool pressesButton(const QKeyEvent &event);

} // namespace FocusFrame
