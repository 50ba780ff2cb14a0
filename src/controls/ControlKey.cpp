/*
 * Decides from button and modifiers whether a click is contextual; the event overload only unpacks
 * its event, so both follow one rule.
 */
#include "controls/ControlKey.h"

#include <QMouseEvent>

namespace ControlKey {

bool held(Qt::KeyboardModifiers modifiers)
{
    return modifiers.testFlag(Qt::ControlModifier);
}

bool isContextualClick(const QMouseEvent &event)
{
    return isContextualClick(event.button(), event.modifiers());
}

bool isContextualClick(Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    // Further modifiers do not matter: Control and Shift with the left button still count.
    return button == Qt::RightButton || (button == Qt::LeftButton && held(modifiers));
}

} // namespace ControlKey
