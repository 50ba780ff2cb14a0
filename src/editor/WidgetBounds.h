#pragma once

#include <cstdint>

class QWidget;

// Placing the panel's containers (top frame, editor view, editor panel).
namespace WidgetBounds {

// Moves and sizes the widget one edge at a time (left, top, width, height), each only where it
// differs from what the widget has.
void setBounds(QWidget &widget, std::int64_t left, std::int64_t top, std::int64_t width,
               std::int64_t height);

} // namespace WidgetBounds
