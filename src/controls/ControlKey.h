#pragma once

#include <Qt>

class QMouseEvent;

// The Control key of the editor's gestures, decided once for every control: Ctrl on Linux and
// Windows, Command on macOS (Qt reports both as Qt::ControlModifier).
namespace ControlKey {

bool held(Qt::KeyboardModifiers modifiers);

// A press that opens a contextual menu: the secondary button, or the primary one with the
// Control key held.
bool isContextualClick(const QMouseEvent &event);
bool isContextualClick(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

} // namespace ControlKey
