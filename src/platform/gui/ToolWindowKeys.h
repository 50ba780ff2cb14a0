#pragma once

class QKeyEvent;
class QWidget;

// Keys every tool window answers alike.
namespace ToolWindowKeys {

// Escape closes the tool window, as the window's close button does; returns whether the key
// was Escape (and so taken).
bool closeOnEscape(QWidget &window, QKeyEvent &event);

} // namespace ToolWindowKeys
