/*
 * Draws small LED strips beside panel controls and the labels that name their positions. A strip
 * function works out LED places from the control's mLeft and mTop, lights the one whose number
 * equals xValue, and passes each to print_led, which applies the control's zoom. The clock,
 * arpeggiator and LFO strips then go through DrawStripLED, which picks label texts by CntType and
 * places them from Left and Top in canvas pixels. The oscillator-3 pair alone reads other
 * controls, looking up entries 7 and 107 in the control table at each paint.
 */
#include "editor/PanelStripPainter.h"

#include "editor/PanelCaptionPainter.h"
#include "model/Q_6_Control_Module.h"
#include "model/UlKVirCont.h"
#include "platform/gui/Pictures.h"

#include <QPainter>

#include <array>
#include <span>

namespace PanelStripPainter {

namespace {

using PanelCaptionPainter::Family;

// Serves both as the side of the source rectangle within the picture and as the LED's side at zoom
// 1, so a picture of another size would be cropped or drawn short.
constexpr double ledSize = 12;
const QColor white(255, 255, 255);

// Distance from a control's corner in zoom-1 points; negative values lie left of or above it.
struct Offset
{
    int dx;
    int dy;
};

// LED of position k at the control's corner plus the offset, lit when the value is k.
void drawPositions(QPainter &g, const UlKVirCont &control, std::span<const Offset> positions)
{
    // Every position is painted on each call, dark ones included, so the previously lit LED is
    // overpainted when the value changes. A value outside the table leaves the whole strip dark.
    for (std::size_t k = 0; k < positions.size(); ++k) {
        // The cast drops the fraction, so an LED's place is a whole zoom-1 point before the zoom
        // is applied.
        const auto x =
            static_cast<std::int64_t>(control.mLeft + static_cast<float>(positions[k].dx));
        const auto y =
            static_cast<std::int64_t>(control.mTop + static_cast<float>(positions[k].dy));
        print_led(g, control, x, y, control.xValue == static_cast<std::int64_t>(k));
    }
}

// A column of `count` positions at dx, starting at dy and `step` apart.
void drawColumn(QPainter &g, const UlKVirCont &control, std::int64_t count, int dx, int dy,
                int step)
{
    // With dy 4 and step 16, positions 0 to 4 stand 4, 20, 36, 52 and 68 points below the
    // control's top. A count of zero or less draws nothing.
    for (std::int64_t k = 0; k < count; ++k) {
        const auto x = static_cast<std::int64_t>(control.mLeft + static_cast<float>(dx));
        const auto y = static_cast<std::int64_t>(control.mTop + static_cast<float>(dy + step * k));
        print_led(g, control, x, y, control.xValue == k);
    }
}

constexpr std::array<Offset, 5> octaveArc{{{-2, 6}, {10, -12}, {33, -20}, {54, -12}, {66, 6}}};
// The extra first entry shifts the numbering by one: value 0 lights the added LED at the lower
// left, and value 1 lights the place that value 0 has in the five-position arc.
constexpr std::array<Offset, 6> octaveArcOf3{
    {{-2, 28}, {-2, 6}, {10, -12}, {33, -20}, {54, -12}, {66, 6}}};

// Two LEDs A and B above a control: value 0 both dark, 1 A lit, 2 B lit, other nothing.
void pairAbove(QPainter &g, const UlKVirCont &anchor, const UlKVirCont &painted, int dy,
               std::int64_t state)
{
    if (state < 0 || state > 2)
        return;
    // The place comes from the anchor but the zoom from the painted control, so the two must share
    // a zoom for the pair to sit over the anchor.
    const auto x = static_cast<std::int64_t>(anchor.mLeft);
    const auto y = static_cast<std::int64_t>(anchor.mTop + static_cast<float>(dy));
    print_led(g, painted, x, y, state == 1);
    // LEDs are 12 points wide, so a distance of 22 leaves a gap of 10 between them.
    print_led(g, painted, x + 22, y, state == 2);
}

void column(QPainter &g, const QFont &font, double x, double top,
            std::initializer_list<std::pair<double, const char *>> rows, bool rightAligned = false)
{
    // Each baseline counts down from top. When right-aligned, x is where a text ends, so its
    // measured width is subtracted to find the start; the width depends on the font passed in.
    for (const auto &[baseline, text] : rows) {
        const QString s = QString::fromUtf8(text);
        const double start = rightAligned ? x - PanelCaptionPainter::textWidth(g, font, s) : x;
        PanelCaptionPainter::drawText(g, font, white, start, top + baseline, s);
    }
}

} // namespace

void print_led(QPainter &g, const UlKVirCont &control, std::int64_t x, std::int64_t y, bool on)
{
    const double scale = control.ScaleVS;
    const QPixmap &picture = platform::Pictures::get(on ? QStringLiteral("Q6_Led_12_on")
                                                        : QStringLiteral("Q6_Led_12_off"));
    // Position and size are both multiplied: at zoom 0.75 an LED at x 40 lands on canvas pixel 30
    // and is 9 pixels wide.
    g.drawPixmap(QRectF(static_cast<double>(x) * scale, static_cast<double>(y) * scale,
                        ledSize * scale, ledSize * scale),
                 picture, QRectF(0, 0, ledSize, ledSize));
}

void print_led_noS(QPainter &g, const UlKVirCont &control, std::int64_t x, std::int64_t y, bool on)
{
    const double scale = control.ScaleVS;
    const QPixmap &picture = platform::Pictures::get(on ? QStringLiteral("Q6_Led_12_on")
                                                        : QStringLiteral("Q6_Led_12_off"));
    // Only the size is multiplied here, so a caller passes canvas pixels: x 40 stays at 40 while
    // the LED shrinks to 9 pixels at zoom 0.75.
    g.drawPixmap(
        QRectF(static_cast<double>(x), static_cast<double>(y), ledSize * scale, ledSize * scale),
        picture, QRectF(0, 0, ledSize, ledSize));
}

void Print_strip_clock(QPainter &g, const UlKVirCont &control)
{
    drawColumn(g, control, 5, 34, 4, 16);
    // Values 5 to 9 continue in a second column 22 points to the right, starting again at the top.
    // Value 7, for example, stands at 4 + 16 * 2 = 36, level with value 2.
    for (std::int64_t k = 5; k < 10; ++k) {
        const auto x = static_cast<std::int64_t>(control.mLeft + 56);
        const auto y =
            static_cast<std::int64_t>(control.mTop + static_cast<float>(4 + 16 * (k - 5)));
        print_led(g, control, x, y, control.xValue == k);
    }
    DrawStripLED(g, control);
}

void Print_strip_arpOct(QPainter &g, const UlKVirCont &control)
{
    // Max is taken as the highest value, so a Max of 2 gives three LEDs, for values 0 to 2.
    drawColumn(g, control, control.Max + 1, 28, 4, 15);
    DrawStripLED(g, control);
}

void Print_strip_arpMode(QPainter &g, const UlKVirCont &control)
{
    drawColumn(g, control, control.Max + 1, 16, 4, 16);
    DrawStripLED(g, control);
}

void Print_strip_LFOShape(QPainter &g, const UlKVirCont &control)
{
    drawColumn(g, control, control.Max + 1, 16, 0, 16);
    DrawStripLED(g, control);
}

void set_strip_octave1(QPainter &g, const UlKVirCont &control)
{
    drawPositions(g, control, octaveArc);
}

void set_strip_octave2(QPainter &g, const UlKVirCont &control)
{
    drawPositions(g, control, octaveArc);
}

void set_strip_octave3(QPainter &g, const UlKVirCont &control)
{
    drawPositions(g, control, octaveArcOf3);
}

void set_strip_FiltKbd(QPainter &g, const UlKVirCont &control)
{
    pairAbove(g, control, control, -26, control.xValue);
}

void set_strip_osc3Saw(QPainter &g, const UlKVirCont &control)
{
    const UlKVirCont *sawOn = Q_6_Control_Module::findEntry(7);
    const UlKVirCont *rampSelect = Q_6_Control_Module::findEntry(107);
    if (!sawOn || !rampSelect)
        return;
    // Entry 7 decides first: at 0 both LEDs are dark whatever entry 107 holds. Otherwise 107 at 0
    // gives state 1, the left LED, and any other value gives state 2, the right one.
    const std::int64_t state = sawOn->xValue == 0 ? 0 : rampSelect->xValue == 0 ? 1 : 2;
    pairAbove(g, *sawOn, control, -32, state);
}

void DrawStripLED(QPainter &g, const UlKVirCont &control)
{
    // Left and Top are used as canvas pixels and are not multiplied by the zoom, unlike the mLeft
    // and mTop that place the LEDs. Mixing the two pairs would part the texts from their LEDs at
    // any zoom other than 1.
    const double left = control.Left;
    const double top = static_cast<double>(control.Top);
    switch (control.CntType) {
    case 141: {
        // Here the offsets and the font follow the zoom, so the rows, 16 points apart like the
        // LEDs of Print_strip_LFOShape, stay level with them at each zoom.
        const double s = control.ScaleVS;
        const QFont font = PanelCaptionPainter::panelFont(g, Family::Arial, 9 * s);
        column(g, font, left + 34 * s, top,
               {{10 * s, "Triangle"},
                {26 * s, "Sawtooth"},
                {42 * s, "Rev Saw"},
                {58 * s, "Square"},
                {74 * s, "Random"}});
        break;
    }
    case 14: {
        // These strips live on the top frame at zoom 0.75; their texts are laid out for it.
        const QFont font = PanelCaptionPainter::panelFont(g, Family::Arial, 9);
        column(g, font, left + 30, top,
               {{12, "Up"}, {24, "Down"}, {36, "Up/Down"}, {48, "Random"}, {60, "Assign"}});
        break;
    }
    case 15: {
        const QFont font = PanelCaptionPainter::panelFont(g, Family::Arial, 9);
        column(g, font, left + 36, top, {{10, "1"}, {22, "2"}, {34, "3"}});
        break;
    }
    case 16: {
        const QFont font = PanelCaptionPainter::panelFont(g, Family::Arial, 9);
        // At zoom 0.75 the LED columns start 25.5 and 42 pixels from the left and are 9 wide, so
        // these texts start right of the second column and the others end at 22, left of the
        // first. The LED step of 16 becomes the 12 pixels between baselines.
        column(g, font, left + 56, top,
               {{10, "8th T"}, {22, "16th"}, {34, "16th S"}, {46, "16th T"}, {58, "32nd"}});
        column(g, font, left + 22, top,
               {{10, "Half"}, {22, "Qtr"}, {34, "8th D"}, {46, "8th"}, {58, "8th S"}}, true);
        break;
    }
    default:
        break;
    }
}

} // namespace PanelStripPainter
