/*
 * Moves the bar by way of changeTo, so a request that clamps to the current Value neither signals
 * nor redraws.
 */
#include "controls/HorScroll_Class.h"

HorScroll_Class::HorScroll_Class(QWidget *parent)
    : HorScrollClass(parent)
{
    CaptionColour = Qt::black;
}

void HorScroll_Class::SetPosition(std::int64_t value, bool notify)
{
    const std::optional<std::int64_t> next = changeTo(value);
    if (!next)
        return;
    if (notify)
        emit ChangedTo(*next);
    Value = *next;
    showValue();
}
