/*
 * Turns mouse gestures on one global setting into a clamped value, shows it and sends it to the
 * synthesizer. Knob, switch and wheel gestures put their target in chValue; Send_Change clamps it,
 * drops it when it equals xValue, and otherwise hands it to SendGlobalChange. That goes through
 * PGlobals_Module_G6::Par_SetValue, so the shown value is updated before the NRPN leaves. A press
 * comes first, because it records the position and starting value that later drags measure from.
 */
#include "setup/VirMainCont.h"

#include "files/Pref_Module.h"
#include "midi/Declarations.h"
#include "model/KnobArithmetic.h"
#include "setup/GlobalSettingSends.h"
#include "setup/Global_Module_06.h"
#include "setup/PGlobals_Module_G6.h"

VirMainCont::VirMainCont()
    : VirtualControl(ValueBox, 0, 0)
{}

void VirMainCont::InitializeMe(std::int64_t index, std::int64_t group, const std::string &caption,
                               std::int64_t left, std::int64_t top, std::int64_t width,
                               std::int64_t height, std::int64_t min, std::int64_t max,
                               std::int64_t kind, std::int64_t nrpn)
{
    registerVisible(index, left, top, min, max, kind);
    Group = group;
    NRPN = nrpn;
    Width = width;
    Height = height;
    Left = left;
    Top = top;
    Caption = caption;
    LedType = 1;
    // ScaleMe reads these float copies back, and the painter centres the value text on mWidth
    // rather than Width.
    mWidth = static_cast<float>(width);
    mHeight = static_cast<float>(height);
}

void VirMainCont::Reserved(std::int64_t index, std::int64_t group, const std::string &caption,
                           std::int64_t min, std::int64_t max)
{
    registerHidden(index, min, max);
    Caption = caption;
    Group = group;
}

void VirMainCont::showValue(std::int64_t value)
{
    storeClamped(value);
    xCaption = Global_Module_06::MainValDes(xIndex, value);
}

void VirMainCont::ScaleMe()
{
    Left = static_cast<std::int64_t>(mLeft);
    Top = static_cast<std::int64_t>(mTop);
    Width = static_cast<std::int64_t>(mWidth);
    Height = static_cast<std::int64_t>(mHeight);
}

void VirMainCont::MoveSlider(std::int64_t value)
{
    // A range of 0 would divide by zero below; ThumbPosition then keeps its last value.
    if (Range == 0)
        return;
    ThumbPosition = static_cast<std::int64_t>(
        static_cast<double>(Max - value) / static_cast<double>(Range) + 1);
}

void VirMainCont::setValue(std::int64_t value, bool send)
{
    // With send, the value is shown again through Par_SetValue, which reaches setValue with send
    // false, so the calls do not loop.
    showValue(value);
    if (send)
        SendGlobalChange(SentValue, xIndex, NRPN, value, true);
}

void VirMainCont::ValueChanging(std::int64_t value, const std::string &text)
{
    storeClamped(value);
    if (CntType == Slider)
        MoveSlider(xValue);
    xCaption = text;
}

void VirMainCont::ValueChanged(std::int64_t value, const std::string &text)
{
    // Compared after clamping: with Max 127 shown, a request for 200 counts as no change and its
    // text is dropped too.
    if (clampToRange(value) == xValue)
        return;
    // The page rebuilds every control from its fields at its next paint.
    ValueChanging(value, text);
}

void VirMainCont::Send_Change()
{
    // Clamped before the comparison, so a gesture pushing past an end that is already shown sends
    // nothing.
    chValue = clampToRange(chValue);
    if (chValue == xValue)
        return;
    CallType = SentValue;
    SendGlobalChange(SentValue, xIndex, NRPN, chValue, true);
}

void VirMainCont::SendGlobalChange(std::int64_t callType, std::int64_t index, std::int64_t nrpn,
                                   std::int64_t value, bool send)
{
    // For the menu the passed value is only a placeholder, replaced by the user's choice.
    if (callType == ValueMenu) {
        value = Global_Module_06::Main_Menu_Param(index, 0);
        if (value < 0)
            return;
    }
    // Shown before the tests below, so a held or locked setting still changes on the page while
    // nothing is sent.
    PGlobals_Module_G6::Par_SetValue(index, value);
    if (Declarations::GONOT || DontChange || !send)
        return;
    GlobalSettingSends::send(static_cast<int>(nrpn), static_cast<int>(value));
    // The MIDI Channel setting: 0 "All Channels" keeps the editor on channel 1, 1..16 are the
    // channels, 17 "MPE" asks for 16, which the channel setter turns into channel 1 as well.
    constexpr std::int64_t midiChannelSetting = 2;
    // The setter counts from 0: choice 10 gives 9. This line is reached only after a send, so
    // showing a dump does not get here.
    if (index == midiChannelSetting)
        Global_Module_06::set_MIDI_cH(value == 0 ? 0 : value - 1);
}

void VirMainCont::SetCaption(const std::string &text)
{
    Caption = text;
    CallType = SentValue;
    SendGlobalChange(SentValue, xIndex, NRPN, xValue, true);
}

void VirMainCont::SetVisible(bool visible)
{
    Visible = visible;
    CallType = SentValue;
    SendGlobalChange(SentValue, xIndex, NRPN, xValue, true);
}

bool VirMainCont::MouseDown(std::int64_t x, std::int64_t y)
{
    X_onMouseDown = x;
    Y_onMouseDown = y;
    switch (CntType) {
    case ValueBox:
        // A press at y 17 arms the menu, one at y 18 does not, since MouseUp opens it only when
        // DownOn is set.
        if (y >= BoxZoneHeight)
            return false;
        DownOn = true;
        return true;
    case Knob:
        DragOn = true;
        // The linear drag modes subtract the whole distance since the press from this base, so
        // rounding does not add up from move to move.
        bValue = xValue;
        return true;
    case TwoStateSwitch:
        chValue = xValue == 0 ? 1 : 0;
        Send_Change();
        return false;
    default:
        return false;
    }
}

void VirMainCont::MouseDrag(std::int64_t x, std::int64_t y)
{
    if (!DragOn || CntType != Knob)
        return;
    // Knobs with few values need 15 pixels of travel per step.
    const std::int64_t step = Max < 15 ? 15 : 1;
    const std::int64_t dy = y - Y_onMouseDown;
    const std::int64_t dx = x - X_onMouseDown;
    switch (Pref_Module::Pref_Control[Pref_Module::KnobDragMode]) {
    case 0: {
        const std::int64_t target = clampToRange(Min + KnobImg_Turn(x, y, Width / 2));
        // A refused target leaves chValue as it was, and the next move is compared with that same
        // value.
        if (target == chValue || KnobArithmetic::jumpsAcrossGap(chValue, target, Min, Max))
            return;
        chValue = target;
        Send_Change();
        return;
    }
    case 1:
        // Moving up raises the value: from 64 with step 1, 10 pixels up make dy -10 and the result
        // 74. With step 15, up to 14 pixels either way change nothing.
        chValue = bValue - dy / step;
        Send_Change();
        return;
    case 2:
        // Up and right both raise the value: dy -30 and dx 15 with step 15 add 2 + 1 = 3. Each
        // axis is divided by itself, so 10 pixels on both add nothing.
        chValue = bValue - (dy / step + (-dx) / step);
        Send_Change();
        return;
    default:
        return;
    }
}

void VirMainCont::MouseUp(std::int64_t, std::int64_t)
{
    if (CntType == ValueBox && DownOn) {
        CallType = ValueMenu;
        SendGlobalChange(ValueMenu, xIndex, NRPN, Max, true);
    }
    DragOn = false;
    DownOn = false;
}

bool VirMainCont::MouseWheel(std::int64_t delta)
{
    // Steps count from the shown xValue, not from chValue, which may be older than the last dump.
    const std::int64_t step = Pref_Module::Pref_Control[Pref_Module::WheelStep];
    if (delta < 0) {
        chValue = xValue - step;
        Send_Change();
    } else if (delta > 0) {
        chValue = xValue + step;
        Send_Change();
    }
    return false;
}

void VirMainCont::MouseEnter()
{
    CallType = PointerEntered;
}

void VirMainCont::MouseExit()
{
    CallType = PointerLeft;
}

std::int64_t VirMainCont::KnobImg_Turn(std::int64_t x, std::int64_t y, std::int64_t centre) const
{
    return KnobArithmetic::turnOffset(x, y, centre, Min, Max);
}
