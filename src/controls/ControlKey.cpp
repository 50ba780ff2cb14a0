#include "controls/ControlKey.h"

#include <QMouseEvent>

namespace ControlKey {

bool held(Qt::KeyboardModifiers modifiers)
{
    return modifiers.testFlag(Qt::ControlModifier);
}

bool isContextualClick(const QMouseEvent &event)
{
    return event.button() == Qt::RightButton ||
           (event.button() == Qt::LeftButton && held(event.modifiers()));
}

} // namespace ControlKey
