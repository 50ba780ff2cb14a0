/*
 * Computes rectangles from a control's position, size and zoom without changing the control.
 * Painting pairs a target from atCorner or knobPicture with a source cell from knobFrame or
 * blankKnobCell. Targets keep the fraction of Left, while pointer coordinates and repaint areas
 * are cut to whole pixels.
 */
#include "editor/PanelGeometry.h"

#include "model/UlKVirCont.h"

namespace PanelGeometry {

namespace {

// Frames 59..118 continue in the second row from column 1.
constexpr std::int64_t firstRowLast = 58;

int truncated(double value)
{
    return static_cast<int>(value);
}

} // namespace

bool contains(const UlKVirCont &control, double x, double y)
{
    if (!control.Visible)
        return false;
    // Both edges are excluded: with Left 10 and Width 46, x 10 and x 56 miss, so two controls that
    // share an edge do not both claim it.
    const double left = control.Left;
    return x > left && x < static_cast<double>(control.Width) + left &&
           static_cast<double>(control.Top) < y &&
           y < static_cast<double>(control.Top + control.Height);
}

QPoint toControl(const UlKVirCont &control, int x, int y)
{
    // The fraction goes after the subtraction: x 50 with Left 12.6 gives 37.4, so 37.
    return QPoint(truncated(static_cast<double>(x) - static_cast<double>(control.Left)),
                  y - static_cast<int>(control.Top));
}

QRectF box(const UlKVirCont &control)
{
    return QRectF(control.Left, static_cast<double>(control.Top),
                  static_cast<double>(control.Width), static_cast<double>(control.Height));
}

QRectF atCorner(const UlKVirCont &control, double width, double height)
{
    const double scale = control.ScaleVS;
    return QRectF(control.Left, static_cast<double>(control.Top), width * scale, height * scale);
}

QRectF knobPicture(const UlKVirCont &control)
{
    const double size = KnobCell * static_cast<double>(control.ScaleVS);
    const double x = control.Left + (static_cast<double>(control.Width) - size) / 2;
    return QRectF(x, static_cast<double>(control.Top), size, size);
}

QRect knobFrame(std::int64_t frame)
{
    // Frames outside the strip are held at its ends, so the source cell stays within the two rows.
    if (frame < 0)
        frame = 0;
    if (frame > LastKnobFrame)
        frame = LastKnobFrame;
    if (frame <= firstRowLast)
        return QRect(static_cast<int>(KnobCell * frame), 0, KnobCell, KnobCell);
    // Frame 59 lands in column 1 at x 46 and frame 118 in column 60 at x 2760; column 0 of this
    // row is not used.
    return QRect(static_cast<int>(KnobCell * (frame - firstRowLast)), KnobCell, KnobCell, KnobCell);
}

// Value 2 starts at x 184. The value is used as it stands, so it must be a position the strip has.
QRect blankKnobCell(std::int64_t value)
{
    // Positions lie 92 apart in the blank strip.
    return QRect(static_cast<int>(2 * KnobCell * value), 0, KnobCell, KnobCell);
}

QRect repaintRect(const UlKVirCont &control, float k)
{
    double left = truncated(control.Left);
    double top = static_cast<double>(control.Top);
    double width = static_cast<double>(control.Width);
    double height = static_cast<double>(control.Height);
    const double scale = k;
    // Margins are in points at zoom 1. Raising the top by as much as the height grows keeps the
    // bottom edge in place: for control 7 at k 1.5, top 100 and height 69 become 46 and 123.
    auto widen = [&](double dl, double dt, double dw, double dh) {
        left = truncated(left + dl * scale);
        top = truncated(top + dt * scale);
        width = truncated(width + dw * scale);
        height = truncated(height + dh * scale);
    };
    switch (control.xIndex) {
    case 0:
    case 1:
    case 2:
        widen(-16, -30, 32, 30);
        break; // the octave LEDs arc above and beside the knob
    case 7:
        widen(0, -36, 0, 36);
        break;
    case 107:
        widen(0, -70, 0, 70);
        break;
    case 31:
        widen(0, -32, 6, 32);
        break;
    default:
        break;
    }
    return QRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(width),
                 static_cast<int>(height));
}

} // namespace PanelGeometry
