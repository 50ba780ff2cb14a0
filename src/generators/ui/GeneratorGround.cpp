/*
 * Gives a view a dark Window palette colour and turns on auto-fill, since a child widget paints no
 * background of its own by default.
 */
#include "generators/ui/GeneratorGround.h"

#include <QWidget>

namespace GeneratorGround {

void apply(QWidget &view)
{
    QPalette colours = view.palette();
    colours.setColor(QPalette::Window, QColor(0x20, 0x22, 0x23));
    view.setPalette(colours);
    view.setAutoFillBackground(true);
}

} // namespace GeneratorGround
