#include "model/UlKVirCont.h"

#include "model/Q_6_Control_Module.h"

namespace {

// Control types whose size is fixed by their picture, whatever the builder passes.
constexpr std::int64_t squareLed = 101;
constexpr std::int64_t pushSwitch = 5;
constexpr std::int64_t knob = 3;
constexpr std::int64_t sevenSegment = 13;

// Indices from 127 on are not program parameters, so they carry the id they were given.
constexpr std::int64_t firstIndexWithOwnId = 127;

} // namespace

void UlKVirCont::InitializeMe(std::int64_t index, std::int64_t section, const std::string &label,
                              std::int64_t left, std::int64_t top, std::int64_t width,
                              std::int64_t height, std::int64_t min, std::int64_t max,
                              std::int64_t cntType, std::int64_t paramType, std::int64_t nrpn)
{
    xIndex = index;
    Visible = true;
    Section = section;
    NRPN = index < firstIndexWithOwnId ? index : nrpn;
    Label = label;
    Min = min;
    Max = max;
    CntType = cntType;
    ParamType = paramType;
    xValue = 0;
    mLeft = static_cast<float>(left);
    mTop = static_cast<float>(top);
    switch (cntType) {
    case knob:
    case sevenSegment:
        KnobIndex = 0;
        Range = Max - Min;
        mWidth = static_cast<float>(width);
        mHeight = static_cast<float>(height);
        break;
    case squareLed:
        mWidth = 32;
        mHeight = 32;
        break;
    case pushSwitch:
        mWidth = 50;
        mHeight = 64;
        break;
    default:
        mWidth = static_cast<float>(width);
        mHeight = static_cast<float>(height);
        break;
    }
}

void UlKVirCont::Reserved(std::int64_t index, std::int64_t section, const std::string &label,
                          std::int64_t min, std::int64_t max)
{
    xIndex = index;
    Label = label;
    Section = section;
    Min = min;
    Max = max;
    Visible = false;
    xValue = 0;
}

void UlKVirCont::ScaleMe(float scale)
{
    ScaleVS = scale;
    Left = scale * mLeft;
    // Float products truncated toward zero, as the panel's integer pixel boxes need.
    Top = static_cast<int>(scale * mTop);
    Width = static_cast<int>(scale * mWidth);
    Height = static_cast<int>(scale * mHeight);
}

void UlKVirCont::setLT(float left, float top)
{
    mLeft = left;
    mTop = top;
    ScaleMe(ScaleVS);
}

std::string UlKVirCont::getCaption() const
{
    return altLabel.empty() ? Label : altLabel;
}

float UlKVirCont::getHeight() const
{
    return static_cast<float>(static_cast<double>(Height) * static_cast<double>(ScaleVS));
}

std::int64_t UlKVirCont::GetValueQ6(std::int64_t value) const
{
    if (Range == 0)
        return 0;
    // The film has 119 frames; a full turn of the knob covers 300 units, 2.6 units a frame.
    const float step = 300.0f / static_cast<float>(Range);
    const float turn = 300.0f - static_cast<float>(Range - (value - Min)) * step;
    const auto frame = static_cast<int>(turn / 2.6f);
    if (frame > 118)
        return 118;
    if (frame < 0)
        return 0;
    return frame;
}

std::int64_t UlKVirCont::clampToRange(std::int64_t value) const
{
    std::int64_t clamped = value > Max ? Max : value;
    if (clamped < Min)
        clamped = Min;
    return clamped;
}

void UlKVirCont::setValueNS(std::int64_t value)
{
    xValue = clampToRange(value);
    xCaption = Q_6_Control_Module::SndValDes(ParamType, xValue);
    if (CntType == knob)
        KnobIndex = GetValueQ6(xValue);
}
