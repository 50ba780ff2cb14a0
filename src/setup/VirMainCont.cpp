#include "setup/VirMainCont.h"

#include "model/KnobArithmetic.h"
#include "setup/Global_Module_06.h"

void VirMainCont::InitializeMe(std::int64_t index, std::int64_t group, const std::string &caption,
                               std::int64_t left, std::int64_t top, std::int64_t width,
                               std::int64_t height, std::int64_t min, std::int64_t max,
                               std::int64_t kind, std::int64_t nrpn)
{
    Visible = true;
    Group = group;
    NRPN = nrpn;
    Width = width;
    Height = height;
    Left = left;
    Top = top;
    xIndex = index;
    Caption = caption;
    Min = min;
    Max = max;
    CntType = kind;
    xValue = 0;
    LedType = 1;
    mLeft = static_cast<float>(left);
    mTop = static_cast<float>(top);
    mWidth = static_cast<float>(width);
    mHeight = static_cast<float>(height);
    if (kind == Knob) {
        KnobIndex = 0;
        Range = Max - Min;
    }
}

void VirMainCont::Reserved(std::int64_t index, std::int64_t group, const std::string &caption,
                           std::int64_t min, std::int64_t max)
{
    xIndex = index;
    Caption = caption;
    Group = group;
    Min = min;
    Max = max;
    Visible = false;
    xValue = 0;
}

std::int64_t VirMainCont::GetValueK(std::int64_t value) const
{
    return KnobArithmetic::filmFrame(value, Min, Range);
}

std::int64_t VirMainCont::clampToRange(std::int64_t value) const
{
    return KnobArithmetic::clampToRange(value, Min, Max);
}

void VirMainCont::showValue(std::int64_t value)
{
    xValue = clampToRange(value);
    xCaption = Global_Module_06::MainValDes(xIndex, value);
    if (CntType == Knob)
        KnobIndex = GetValueK(xValue);
}
