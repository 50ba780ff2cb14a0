/*
 * Applies a rectangle to a widget in four separate steps, so an edge that already matches causes
 * no call. Each step passes the widget's current value for the other coordinate, which leaves that
 * one alone.
 */
#include "editor/WidgetBounds.h"

#include <QWidget>

namespace WidgetBounds {

void setBounds(QWidget &widget, std::int64_t left, std::int64_t top, std::int64_t width,
               std::int64_t height)
{
    const auto l = static_cast<int>(left);
    const auto t = static_cast<int>(top);
    const auto w = static_cast<int>(width);
    const auto h = static_cast<int>(height);
    if (widget.x() != l)
        widget.move(l, widget.y());
    if (widget.y() != t)
        widget.move(widget.x(), t);
    if (widget.width() != w)
        widget.resize(w, widget.height());
    if (widget.height() != h)
        widget.resize(widget.width(), h);
}

} // namespace WidgetBounds
