#pragma once

class QPainter;
class VirMainCont;

// Draws a control of the global settings page from its fields: the panel background under it,
// then a value box with its text in upper case, a knob with its shadow, frame and value text
// below, or a two-state switch. The pictures are the application's ("LabelBoxL", "LabelBoxR",
// "GlobalKnobShade", "sw_G5_red" and the knob strip); drawing never sends anything.
namespace GlobalControlPainter {

// The control in its own coordinates: (0, 0) is its top-left corner, nothing is drawn outside
// Width x Height. The background is the page's tile as it lies at the control's place.
void PaintCnt(QPainter &g, const VirMainCont &control);
// The control at its place (Left, Top) of the page; an invisible control draws nothing.
void GetImage(QPainter &g, const VirMainCont &control);

void Paint_SW_G5(QPainter &g, const VirMainCont &control);

} // namespace GlobalControlPainter
