#pragma once

class QPainter;
class QWidget;

// The frame a list draws round its rows while it holds the keyboard focus, so that a user who
// moves with Tab sees where the keys go: two pixels of the list's highlight colour just inside
// its viewport. One look for every list that draws it.
namespace FocusFrame {

constexpr int Width = 2;

// Draws the frame into g, which paints the list's viewport, when the list has the focus.
void draw(QPainter &g, const QWidget &list, const QWidget &viewport);

} // namespace FocusFrame
