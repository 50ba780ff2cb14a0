#pragma once

#include <cstdint>

class UlKVirCont;

// What the mouse and the wheel do to a panel control. The section canvas that holds the
// control finds it under the pointer and passes the press, drags and release in the control's
// own coordinates (pixels at the current zoom from its top-left corner), and the wheel delta
// (positive: scrolled down). Gestures only ask for a value (chValue) and hand it to the
// control's send road, which clamps it and sends only changes; none writes xValue itself.
// The knob motion and wheel direction come from Pref_Module::Pref_Control at every gesture.
namespace PanelControlMouse {

// True claims the gesture: the following drags and the release come to this control.
bool MouseDown(UlKVirCont &control, std::int64_t x, std::int64_t y);
void MouseDrag(UlKVirCont &control, std::int64_t x, std::int64_t y);
void MouseUp(UlKVirCont &control, std::int64_t x, std::int64_t y);
// Steps the value by the wheel direction preference; always false.
bool MouseWheel(UlKVirCont &control, std::int64_t delta);
void MouseEnter(UlKVirCont &control);
void MouseExit(UlKVirCont &control);

// Press handling by kind.
bool ms_CntKnob(UlKVirCont &control);
void ms_CntLed(UlKVirCont &control, std::int64_t x);
void ms_CntLedS(UlKVirCont &control, std::int64_t x);
void ms_CntSwitch(UlKVirCont &control);
// A strip `rows` rows high: the row under y.
void SwitchStripLedGesture(UlKVirCont &control, std::int64_t y, std::int64_t rows);
// Two columns of five rows.
void SwitchStripLedGesture_10(UlKVirCont &control, std::int64_t x, std::int64_t y);
// The value offset for the pointer's angle around (centre, centre), for circular knob motion.
std::int64_t KnobImg_Turn(const UlKVirCont &control, std::int64_t x, std::int64_t y,
                          std::int64_t centre);
// Press mapping of a five-value strip laid out as a top row and two bottom corners.
bool RotValue(UlKVirCont &control, std::int64_t x, std::int64_t y);

// Pixels of mouse travel per value step of a knob drag, by the control's Max.
float dragStep(std::int64_t max);

} // namespace PanelControlMouse
