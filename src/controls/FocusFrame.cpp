#include "controls/FocusFrame.h"

#include <QPainter>
#include <QWidget>

namespace FocusFrame {

void draw(QPainter &g, const QWidget &list, const QWidget &viewport)
{
    if (!list.hasFocus())
        return;
    const QColor colour = list.palette().color(QPalette::Highlight);
    const QRect area = viewport.rect();
    g.fillRect(area.left(), area.top(), area.width(), Width, colour);
    g.fillRect(area.left(), area.bottom() - Width + 1, area.width(), Width, colour);
    g.fillRect(area.left(), area.top(), Width, area.height(), colour);
    g.fillRect(area.right() - Width + 1, area.top(), Width, area.height(), colour);
}

} // namespace FocusFrame
