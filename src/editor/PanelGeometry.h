#pragma once

#include <QPoint>
#include <QRect>
#include <QRectF>

#include <cstdint>

class UlKVirCont;

// Where a panel control lies on its section canvas, in one place for painting, hit-testing
// and repainting: the control's box at its zoom (Left unrounded, Top, Width, Height
// truncated), the pictures placed in it, and the repaint margins of controls that draw LEDs
// around their box.
namespace PanelGeometry {

// Knob pictures are 46 x 46 cells of the knob strip, 59 in the first row and 60 in the second
// (from column 1).
constexpr int KnobCell = 46;
constexpr std::int64_t LastKnobFrame = 118;

// True when the point lies strictly inside a visible control's box (edges are outside).
bool contains(const UlKVirCont &control, double x, double y);
// A canvas point in the control's own coordinates: x less Left truncated toward zero, y less
// Top.
QPoint toControl(const UlKVirCont &control, int x, int y);
// The control's box as drawn, Left kept with its fraction.
QRectF box(const UlKVirCont &control);
// A picture of the given unscaled size drawn at the control's corner, scaled by its zoom.
QRectF atCorner(const UlKVirCont &control, double width, double height);
// The knob picture: centred in the control's width, at its top, 46 x 46 scaled.
QRectF knobPicture(const UlKVirCont &control);
// Source cell of knob frame k (0..118) in the knob strip.
QRect knobFrame(std::int64_t frame);
// Source cell of a blank-knob position (the octave knobs) in the blank strip.
QRect blankKnobCell(std::int64_t value);
// The rectangle a section marks for repaint when the control changes: its box with the
// margins of the LEDs some controls draw around themselves, at section zoom k.
QRect repaintRect(const UlKVirCont &control, float k);

} // namespace PanelGeometry
