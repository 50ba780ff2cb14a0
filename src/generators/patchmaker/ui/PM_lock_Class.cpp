/*
 * Holds one flag and shows it as one half of a two-frame picture; a press or setON changes the
 * flag and queues the repaint that picks the matching half.
 */
#include "generators/patchmaker/ui/PM_lock_Class.h"

#include "platform/gui/Pictures.h"

#include <QPainter>

PM_lock_Class::PM_lock_Class(QWidget *parent)
    : DrawnControl(parent)
{
    setFixedSize(12, 12);
    setFocusPolicy(Qt::NoFocus);
}

void PM_lock_Class::setON(bool on)
{
    mON = on;
    reDraw(false);
}

void PM_lock_Class::reDraw(bool)
{
    // Only queues a paint, so several changes before it show just the last state.
    update();
}

bool PM_lock_Class::Event_MouseDown(int, int)
{
    mON = !mON;
    reDraw(false);
    return false;
}

void PM_lock_Class::Event_Paint(QPainter &g)
{
    // Two frames side by side: unlocked at the left, locked at the right.
    g.drawPixmap(QRect(0, 0, 12, 12), platform::Pictures::get(QStringLiteral("lockBut.png")),
                 QRect(mON ? 12 : 0, 0, 12, 12));
}
