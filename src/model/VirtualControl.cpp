/*
 * Registers a control's range and place, then keeps its value inside that range, with the clamping
 * and knob frame arithmetic left to KnobArithmetic; registration comes first, because storeClamped
 * reads the Min, Max, Range and CntType it sets.
 */
#include "model/VirtualControl.h"

#include "model/KnobArithmetic.h"

VirtualControl::VirtualControl(std::int64_t controlType, std::int64_t value, std::int64_t size)
    : CntType(controlType)
    , xValue(value)
    , Width(size)
    , Height(size)
{}

std::int64_t VirtualControl::clampToRange(std::int64_t value) const
{
    return KnobArithmetic::clampToRange(value, Min, Max);
}

std::int64_t VirtualControl::knobFrame(std::int64_t value) const
{
    return KnobArithmetic::filmFrame(value, Min, Range);
}

void VirtualControl::registerVisible(std::int64_t index, std::int64_t left, std::int64_t top,
                                     std::int64_t min, std::int64_t max, std::int64_t controlType)
{
    xIndex = index;
    Visible = true;
    Min = min;
    Max = max;
    CntType = controlType;
    xValue = 0;
    mLeft = static_cast<float>(left);
    mTop = static_cast<float>(top);
    // Other kinds keep their old Range here; UlKVirCont::InitializeMe sets it itself for the
    // seven-segment display.
    if (controlType == KnobType) {
        KnobIndex = 0;
        Range = Max - Min;
    }
}

void VirtualControl::registerHidden(std::int64_t index, std::int64_t min, std::int64_t max)
{
    // CntType and Range stay untouched, so an entry still at the constructor's -1 gets no knob
    // frame from storeClamped.
    xIndex = index;
    Min = min;
    Max = max;
    Visible = false;
    xValue = 0;
}

void VirtualControl::storeClamped(std::int64_t value)
{
    xValue = clampToRange(value);
    // The frame follows the clamped value: with a range of 0 to 127, 130 is stored and drawn as
    // 127.
    if (CntType == KnobType)
        KnobIndex = knobFrame(xValue);
}
