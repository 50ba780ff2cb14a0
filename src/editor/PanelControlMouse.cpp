/*
 * Turns presses, drags, releases and wheel steps into a requested value in chValue, then calls one
 * of the control's send methods. MouseDown stores the press point and picks the gesture by
 * CntType. A knob with a wider range gets DragOn and the start value bValue from ms_CntKnob, and
 * MouseDrag does nothing until DragOn is set. Plain switches, LEDs and strips act at the press,
 * while labels and switches with is_swLab set only arm DownOn and act in MouseUp, which clears
 * both flags.
 */
#include "editor/PanelControlMouse.h"

#include "files/Pref_Module.h"
#include "midi/ModuleNew.h"
#include "model/ControlType.h"
#include "model/KnobArithmetic.h"
#include "model/Q_6_Control_Module.h"
#include "model/UlKVirCont.h"
#include "model/newUpdateModule.h"

namespace PanelControlMouse {

namespace {

using namespace ControlType;

// Ids from here up go out through Send_Change_Other or Send_Change_ExeOther, and a click on their
// caption adds no undo entry.
constexpr std::int64_t firstPanelOnlyId = 2000;
constexpr std::int64_t ringModulator = 7;

enum KnobMotion : std::int64_t { circular = 0, vertical = 1, verticalHorizontal = 2 };

// MouseWheel adds this for a positive delta and subtracts it for a negative one, so its sign sets
// the direction and its size the step.
std::int64_t wheelDirection()
{
    return Pref_Module::Pref_Control[0];
}

// A value outside KnobMotion's three makes MouseDrag leave the control alone.
std::int64_t knobMotion()
{
    return Pref_Module::Pref_Control[1];
}

// Parameter 2 of an effect running the ring modulator is an on/off switch.
bool isRingModulatorSwitch(const UlKVirCont &control)
{
    // Control 57 reads its effect type from entry 49 and control 58 from entry 50. For other
    // indices typeIndex stays -1 and the answer is false.
    std::int64_t typeIndex = -1;
    if (control.xIndex == 57)
        typeIndex = 49;
    else if (control.xIndex == 58)
        typeIndex = 50;
    if (typeIndex < 0)
        return false;
    const UlKVirCont *type = Q_6_Control_Module::findEntry(typeIndex);
    // A missing entry counts as not running the ring modulator.
    return type && type->xValue == ringModulator;
}

void toggleRingModulator(UlKVirCont &control)
{
    // Anything above 0 counts as on, so a stored 64 goes to 0 at the first click, and 0 goes to
    // 127.
    control.chValue = control.xValue > 0 ? 0 : 127;
    control.Send_Change();
}

// Row under y in a strip of `rows` equal rows.
std::int64_t rowAt(const UlKVirCont &control, std::int64_t y, std::int64_t rows)
{
    // With Height 100 and 5 rows a row is 20 high, so y 45 gives 2.25 and row 2. At y 100 the
    // result is 5, one past the last row, which is why callers clamp it. Zero height gives row 0
    // instead of a division by zero.
    const auto rowHeight =
        static_cast<float>(static_cast<double>(control.Height) / static_cast<double>(rows));
    if (rowHeight == 0)
        return 0;
    return static_cast<std::int64_t>(static_cast<float>(y) / rowHeight);
}

void dragCircular(UlKVirCont &control, std::int64_t x, std::int64_t y)
{
    // Half the width serves both axes, so the angle is taken around a point that far below the
    // top, whatever the Height.
    const std::int64_t centre = control.Width / 2;
    const std::int64_t turn = KnobImg_Turn(control, x, y, centre);
    // The turn counts from Min, so it is shifted before the limits apply: with Min -64 and Max 63
    // a turn of 130 gives 66 and is held at 63.
    float v = static_cast<float>(turn) + static_cast<float>(control.Min);
    if (v > static_cast<float>(control.Max))
        v = static_cast<float>(control.Max);
    if (v < static_cast<float>(control.Min))
        v = static_cast<float>(control.Min);
    const auto target = static_cast<std::int64_t>(v);
    // A knob at one end does not jump to the other across the gap at the bottom.
    if (target == control.chValue ||
        KnobArithmetic::jumpsAcrossGap(control.chValue, target, control.Min, control.Max))
        return;
    // The next move is compared with this request, so moves that stay on one value send nothing.
    // ms_CntKnob seeds chValue with the shown value to make the first comparison valid.
    control.chValue = target;
    control.Send_Change();
}

} // namespace

// Small ranges need long travel and large ones little: Max 10 takes 15 pixels a step, 127 takes
// one, and above 1000 each pixel is worth five values.
float dragStep(std::int64_t max)
{
    if (max < 15)
        return 15;
    if (max < 130)
        return 1;
    if (max < 300)
        return 0.7f;
    if (max <= 1000)
        return 1;
    return 0.2f;
}

bool MouseDown(UlKVirCont &control, std::int64_t x, std::int64_t y)
{
    // MouseDrag measures from this point and not from the previous move, so rounding does not
    // build up during a long drag.
    control.X_onMouseDown = x;
    control.Y_onMouseDown = y;
    switch (control.CntType) {
    case label:
        // Claiming the gesture matters here, because the label's action waits for the release.
        control.DownOn = true;
        return true;
    case knob:
    case sevenSegment:
        return ms_CntKnob(control);
    case squareLed:
        control.DownOn = true;
        ms_CntLedS(control, x);
        return false;
    case rectLed:
        control.DownOn = true;
        ms_CntLed(control, x);
        return false;
    case arpModeStrip:
    case lfoShapeStrip:
        SwitchStripLedGesture(control, y, 5);
        return false;
    case arpOctaveStrip:
        SwitchStripLedGesture(control, y, 3);
        return false;
    case clockStrip:
        SwitchStripLedGesture_10(control, x, y);
        return false;
    case pushSwitch:
        // With is_swLab set the action waits for MouseUp. Both kinds claim the gesture, so the
        // release can clear DownOn and end the pressed look.
        if (!control.is_swLab)
            ms_CntSwitch(control);
        control.DownOn = true;
        return true;
    default:
        return false;
    }
}

bool ms_CntKnob(UlKVirCont &control)
{
    // The click toggles start from the value shown, so that the first click after a program
    // change always acts.
    if (isRingModulatorSwitch(control)) {
        toggleRingModulator(control);
        return false;
    }
    // Three-value knobs step 0, 1, 2, 0 by clicks. DragOn stays unset, so no drag follows.
    if (control.Min == 0 && control.Max == 2) {
        control.chValue = control.xValue == 0 ? 1 : control.xValue == 1 ? 2 : control.Min;
        control.Send_Change();
        return false;
    }
    if (control.Min == 0 && control.Max == 1) {
        control.chValue = control.xValue == control.Min ? control.Max : control.Min;
        control.Send_Change();
        return false;
    }
    control.DragOn = true;
    // bValue stays fixed as the base of the vertical motions, while chValue changes with each
    // move.
    control.bValue = control.xValue;
    control.chValue = control.xValue;
    return true;
}

void ms_CntLed(UlKVirCont &control, std::int64_t)
{
    // Steps up and wraps: with range 0 to 3 the clicks give 1, 2, 3, then 0.
    control.chValue = control.xValue < control.Max ? control.xValue + 1 : control.Min;
    control.Send_Change();
}

void ms_CntLedS(UlKVirCont &control, std::int64_t x)
{
    ms_CntLed(control, x);
}

void ms_CntSwitch(UlKVirCont &control)
{
    control.chValue = control.xValue != 0 ? control.Min : control.Max;
    control.Send_Change();
}

void SwitchStripLedGesture(UlKVirCont &control, std::int64_t y, std::int64_t rows)
{
    control.chValue = control.clampToRange(rowAt(control, y, rows));
    control.Send_Change();
}

void SwitchStripLedGesture_10(UlKVirCont &control, std::int64_t x, std::int64_t y)
{
    std::int64_t row = rowAt(control, y, 5);
    // The right half holds rows 5 to 9: at Width 60 and Height 100 a press at (40, 45) gives 2 + 5
    // = 7. The exact middle belongs to the left column.
    if (static_cast<double>(x) > static_cast<double>(control.Width) / 2)
        row += 5;
    control.chValue = control.clampToRange(row);
    control.Send_Change();
}

void MouseDrag(UlKVirCont &control, std::int64_t x, std::int64_t y)
{
    if (!control.DragOn || (control.CntType != knob && control.CntType != sevenSegment))
        return;
    const double step = dragStep(control.Max);
    switch (knobMotion()) {
    case vertical: {
        // Upward travel is negative and so raises the value: with Max 10, 30 pixels up give -2
        // steps, and a start value of 4 becomes 6.
        const auto dy = static_cast<float>(static_cast<double>(y - control.Y_onMouseDown) / step);
        control.chValue = static_cast<std::int64_t>(static_cast<double>(control.bValue) -
                                                    static_cast<double>(dy));
        control.Send_Change();
        break;
    }
    case verticalHorizontal: {
        const auto dy = static_cast<float>(static_cast<double>(y - control.Y_onMouseDown) / step);
        // Negated so that moving right raises the value like moving up: at one pixel a step, 10
        // right and 5 up take 64 to 79.
        const auto dx = static_cast<float>(-static_cast<double>(x - control.X_onMouseDown) / step);
        control.chValue = static_cast<std::int64_t>(static_cast<double>(control.bValue) -
                                                    static_cast<double>(dy + dx));
        control.Send_Change();
        break;
    }
    case circular:
        dragCircular(control, x, y);
        break;
    default:
        break;
    }
}

std::int64_t KnobImg_Turn(const UlKVirCont &control, std::int64_t x, std::int64_t y,
                          std::int64_t centre)
{
    return KnobArithmetic::turnOffset(x, y, centre, control.Min, control.Max);
}

void MouseUp(UlKVirCont &control, std::int64_t, std::int64_t y)
{
    // Only a release less than 40 points below the top, scaled, completes the click; at zoom 1.5
    // that is 60 pixels. Lower down the click is dropped.
    if (control.CntType == label && control.DownOn &&
        static_cast<double>(y) < 40 * static_cast<double>(control.ScaleVS)) {
        if (control.Min == 0 && control.Max == 1) {
            // A click on the caption of an on/off switch is a gesture like one on the switch.
            if (control.xIndex < firstPanelOnlyId)
                newUpdateModule::undoHistory().Add_Param(control.xIndex);
            control.ToggleValue();
        } else {
            control.CallType = 99;
            if (control.xIndex < firstPanelOnlyId)
                ModuleNew::SendParamChange(
                    ModuleNew::KindValueMenu, static_cast<int>(control.xIndex),
                    static_cast<int>(control.ParamType), static_cast<int>(control.NRPN),
                    static_cast<int>(control.Max), true);
            else
                control.Send_Change_Other();
        }
    }
    if (control.is_swLab && control.DownOn && y < control.Height) {
        control.CallType = 99;
        control.Send_Change_Other();
    }
    // Cleared whether or not anything acted, so an abandoned click leaves nothing for the next
    // gesture.
    control.DragOn = false;
    control.DownOn = false;
}

bool MouseWheel(UlKVirCont &control, std::int64_t delta)
{
    if (isRingModulatorSwitch(control)) {
        toggleRingModulator(control);
        return false;
    }
    if (delta == 0)
        return false;
    // The size of delta is ignored: with a preference of 1, both 30 and 120 take 64 to 65. The
    // base is the shown value, not an earlier request.
    control.chValue =
        delta < 0 ? control.xValue - wheelDirection() : control.xValue + wheelDirection();
    if (control.xIndex >= firstPanelOnlyId)
        control.Send_Change_ExeOther();
    else
        control.Send_Change();
    return false;
}

void MouseEnter(UlKVirCont &control)
{
    control.CallType = 2;
}

void MouseExit(UlKVirCont &control)
{
    control.CallType = 3;
}

// In the top 23 pixels x picks one of five values, so (40, 10) gives 2. Below that only the
// corners act: (40, 30) sends nothing and returns false.
bool RotValue(UlKVirCont &control, std::int64_t x, std::int64_t y)
{
    if (y < 23) {
        control.chValue = x < 10 ? 0 : x < 36 ? 1 : x < 52 ? 2 : x < 68 ? 3 : 4;
        control.Send_Change();
        return true;
    }
    if (x < 17) {
        control.chValue = 0;
        control.Send_Change();
        return false;
    }
    if (x > 65) {
        control.chValue = 4;
        control.Send_Change();
        return true;
    }
    return false;
}

} // namespace PanelControlMouse
