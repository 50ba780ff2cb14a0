#include "controls/HorScroll_Class.h"

HorScroll_Class::HorScroll_Class(QWidget *parent)
    : HorScrollClass(parent)
{
    CaptionColour = Qt::black;
}

void HorScroll_Class::SetPosition(std::int64_t value, bool notify)
{
    if (value == Value)
        return;
    value = ScrollBarGeometry::clamp(value, Max);
    if (value == Value)
        return;
    if (notify)
        emit ChangedTo(value);
    Value = value;
    if (LSB) {
        SetMax(Max);
        scrollList();
    }
    reDraw(false);
}
