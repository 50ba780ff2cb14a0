/*
 * Takes the platform's cancel key and closes the window; other keys stay untouched for the caller.
 */
#include "platform/gui/ToolWindowKeys.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>

namespace ToolWindowKeys {

bool closeOnEscape(QWidget &window, QKeyEvent &event)
{
    if (!event.matches(QKeySequence::Cancel))
        return false;
    event.accept();
    window.close();
    return true;
}

} // namespace ToolWindowKeys
