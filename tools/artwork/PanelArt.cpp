/*
 * Paints the pictures of the instrument's front panel and appends each one, under its name, to the
 * list the caller passes in. The draw function at the end drives it all: it calls one painting
 * function per picture, and each builds and returns an image of its own, so no state passes
 * between them and their order decides only the order of the list. Two helpers, knobBody and
 * digit, instead paint into a painter handed to them and restore its state before returning. The
 * large knob strip is assembled from single frames made by knobFrame, which stands outside the
 * unnamed namespace so that other code can draw the same knob.
 */
#include "PanelArt.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

using namespace ArtKit;

namespace PanelArt {

namespace {

// Half the sweep lies on each side of the top, so the pointer travels from -135 to +135 degrees.
constexpr double kSweep = 270.0; // degrees of knob travel, centred on 12 o'clock
// Side of one square knob cell in pixels. The fixed radii in knobBody and knobFrame are fitted to
// it: the outermost mark, a scale tick, ends 22.5 pixels from the centre and the cell edge is at
// 23, so a smaller value would clip the drawing.
constexpr int kKnob = 46;

// Angles are in degrees, clockwise from 12 o'clock. The cosine is subtracted because y grows
// downwards in an image: 0 degrees gives a point straight above the centre, and 90 degrees gives
// (centre.x + radius, centre.y), at 3 o'clock.
QPointF polar(QPointF centre, double radius, double degreesFromTop)
{
    const double radians = degreesFromTop * std::numbers::pi / 180.0;
    return centre + QPointF(std::sin(radians) * radius, -std::cos(radians) * radius);
}

// The knob body and its pointer; the value arc is drawn by the caller.
void knobBody(QPainter &p, QPointF c, double pointerDegrees)
{
    // The pen and brush change many times below, so the caller's are saved here and put back at
    // the end.
    p.save();
    p.setPen(Qt::NoPen);
    // Drop shadow.
    p.setBrush(QColor(0, 0, 0, 120));
    p.drawEllipse(c + QPointF(0.8, 1.6), 15.5, 15.5);
    // Knurled skirt.
    QRadialGradient skirt(c, 16);
    // The stops are fractions of the radius 16, so the shading starts at 12.8 pixels. Nearer the
    // centre the first colour is used unchanged, and the cap of radius 12 covers that part anyway.
    skirt.setColorAt(0.8, QColor(0x3a, 0x3a, 0x3e));
    skirt.setColorAt(1.0, QColor(0x18, 0x18, 0x1a));
    p.setBrush(skirt);
    p.drawEllipse(c, 15.5, 15.5);
    // The 36 ridges, 10 degrees apart, run from radius 13.2 to 15.3, which keeps them outside the
    // cap and inside the skirt's edge at 15.5.
    p.setPen(QPen(QColor(0x10, 0x10, 0x10), 0.8));
    for (int i = 0; i < 36; ++i)
        p.drawLine(polar(c, 13.2, i * 10.0), polar(c, 15.3, i * 10.0));
    // Cap: brushed metal lit from the top left.
    p.setPen(QPen(QColor(0x0e, 0x0e, 0x0e), 0.8));
    // The gradient runs along the diagonal of the image and not with the pointer, so the light
    // stays at the top left in every frame while the knob turns.
    QLinearGradient cap(c + QPointF(-11, -11), c + QPointF(11, 11));
    cap.setColorAt(0.0, QColor(0x6e, 0x6e, 0x74));
    cap.setColorAt(0.5, QColor(0x42, 0x42, 0x47));
    cap.setColorAt(1.0, QColor(0x26, 0x26, 0x29));
    p.setBrush(cap);
    p.drawEllipse(c, 12, 12);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 28));
    p.drawEllipse(c + QPointF(-3, -4), 6.5, 4.5);
    // Pointer: a white line with a dark outline, visible on any cap shade.
    p.setPen(QPen(QColor(0, 0, 0, 180), 3.6, Qt::SolidLine, Qt::RoundCap));
    // The wider dark stroke has to come first. The white one, 2.0 wide over 3.6, then leaves a
    // dark rim of 0.8 on each side.
    p.drawLine(polar(c, 3.5, pointerDegrees), polar(c, 11.5, pointerDegrees));
    p.setPen(QPen(QColor(0xfa, 0xfa, 0xfa), 2.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(polar(c, 3.5, pointerDegrees), polar(c, 11.5, pointerDegrees));
    p.restore();
}

// Six positions without a value arc. The last cell starts at 460 and is 46 wide, which gives the
// total width of 506; the 46 columns between neighbouring cells stay unpainted.
QImage blankKnobStrip()
{
    // Cells at 92-pixel steps; a stepped pointer 36 degrees apart, symmetric about the top.
    QImage image = blank(92 * 5 + kKnob, kKnob);
    QPainter p(&image);
    prepare(p);
    for (int value = 0; value <= 5; ++value) {
        const QPointF c(92 * value + kKnob / 2.0, kKnob / 2.0);
        // Values 0 to 5 give -90, -54, -18, 18, 54 and 90 degrees, so no position points straight
        // up.
        knobBody(p, c, -90.0 + 36.0 * value);
    }
    return image;
}

// Lays 119 frames out in two rows of 61 columns. Frames 0 to 58 fill columns 0 to 58 of the first
// row, whose last two columns stay empty; frames 59 to 118 fill columns 1 to 60 of the second.
// Frame 59, for example, lands at x 46, y 46. Code that picks a frame by number must follow the
// same split.
QImage knobStrip()
{
    QImage image = blank(kKnob * 61, kKnob * 2);
    QPainter p(&image);
    // Frames run 0..115 over a control's range; 116..118 only occur past it and stay at the end.
    for (int k = 0; k <= 118; ++k) {
        // Frame 58 gives about 0.504 and frame 115 exactly 1. Without the limit frame 118 would
        // give 1.026 and turn the pointer some 7 degrees past the end tick, since knobFrame does
        // not clamp.
        const double fraction = std::min(1.0, k / 115.0);
        const QImage frame = knobFrame(fraction);
        if (k <= 58)
            p.drawImage(kKnob * k, 0, frame);
        else
            p.drawImage(kKnob * (k - 58), kKnob, frame);
    }
    // Column 0 of the second row is never shown; keep it a copy of frame 0 so any stray read
    // still looks like a knob.
    p.drawImage(0, kKnob, knobFrame(0.0));
    return image;
}

// The lit and pressed states are independent, which gives four pictures per cap colour. With
// blankFace set the lamp is left out, and the on argument then has no effect.
QImage switchPicture(QColor cap, bool on, bool down, bool blankFace)
{
    QImage image = blank(50, 64);
    QPainter p(&image);
    prepare(p);
    // Pressing moves the key face, its highlight and its dish down together by this many pixels,
    // while the lamp and the well stay in place.
    const double drop = down ? 2.0 : 0.0;
    // Status LED above the key.
    if (!blankFace) {
        rectLed(p, QRectF(15, 2, 20, 9), 2.5, on, Palette::ledRed);
    }
    // Well the key sits in.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x0e, 0x0e, 0x10));
    p.drawRoundedRect(QRectF(3, 14, 44, 48), 5, 5);
    // Shadow shrinks when pressed.
    p.setBrush(QColor(0, 0, 0, 150));
    // Released, the shadow ends at y 62 and the face at 56, so 6 pixels show below the key.
    // Pressed, it ends at 59 and the face at 58, so only 1 pixel is left.
    p.drawRoundedRect(QRectF(6, 17 + drop + (down ? 0 : 3), 38, 42 - drop), 4, 4);
    QLinearGradient g(0, 15 + drop, 0, 58 + drop);
    // The pressed face is darkened before the gradient and outline colours are derived from it, so
    // the whole key dims evenly.
    const QColor face = down ? cap.darker(118) : cap;
    g.setColorAt(0.0, face.lighter(135));
    g.setColorAt(0.15, face);
    g.setColorAt(1.0, face.darker(140));
    p.setBrush(g);
    p.setPen(QPen(face.darker(220), 1));
    p.drawRoundedRect(QRectF(6, 15 + drop, 38, 41), 4, 4);
    // Top edge highlight and a concave dish in the middle of the key.
    p.setPen(QPen(QColor(255, 255, 255, down ? 30 : 70), 1));
    p.drawLine(QPointF(9, 16.5 + drop), QPointF(41, 16.5 + drop));
    // Clear in the middle and darkest from 14 pixels outwards. The corners of the 30-pixel square
    // lie beyond that radius and keep the last stop's shade.
    QRadialGradient dish(QPointF(25, 35 + drop), 14);
    dish.setColorAt(0, QColor(0, 0, 0, 0));
    dish.setColorAt(1, QColor(0, 0, 0, 40));
    p.setPen(Qt::NoPen);
    p.setBrush(dish);
    p.drawRoundedRect(QRectF(10, 21 + drop, 30, 30), 3, 3);
    return image;
}

// The key looks the same in every state; only the lamp, centred on the face that spans 2.5 to
// 29.5, changes.
QImage squareLed(bool lit)
{
    QImage image = blank(32, 32);
    QPainter p(&image);
    prepare(p);
    // A small push key with its lamp in the middle.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 140));
    p.drawRoundedRect(QRectF(3, 4, 27, 27), 4, 4);
    QLinearGradient g(0, 2, 0, 30);
    g.setColorAt(0, QColor(0x5a, 0x5a, 0x60));
    g.setColorAt(1, QColor(0x2a, 0x2a, 0x2e));
    p.setBrush(g);
    p.setPen(QPen(QColor(0x0c, 0x0c, 0x0c), 1));
    p.drawRoundedRect(QRectF(2.5, 2.5, 27, 27), 4, 4);
    roundLed(p, QPointF(16, 16), 7.5, lit, Palette::ledRed);
    return image;
}

QImage rectLedPicture(bool lit)
{
    QImage image = blank(44, 28);
    QPainter p(&image);
    prepare(p);
    rectLed(p, QRectF(1, 2, 42, 24), 4, lit, Palette::ledRed);
    return image;
}

QImage smallLed(bool lit)
{
    QImage image = blank(12, 12);
    QPainter p(&image);
    prepare(p);
    roundLed(p, QPointF(6, 6), 4.6, lit, Palette::ledRed);
    return image;
}

// The corner radius also sets how far the dark line under the top edge stays clear of the rounded
// corners.
QImage labelBox(int width, int height, double corner)
{
    QImage image = blank(width, height);
    QPainter p(&image);
    prepare(p);
    QLinearGradient g(0, 0, 0, height);
    g.setColorAt(0, QColor(0x06, 0x0c, 0x10));
    g.setColorAt(1, QColor(0x12, 0x1c, 0x22));
    p.setBrush(g);
    p.setPen(QPen(QColor(0x4c, 0x6e, 0x74), 1));
    // The half-pixel inset centres the 1-pixel outline on whole pixels and keeps it inside the
    // image.
    p.drawRoundedRect(QRectF(0.5, 0.5, width - 1, height - 1), corner, corner);
    p.setPen(QColor(0, 0, 0, 160));
    p.drawLine(QPointF(corner, 1.5), QPointF(width - corner, 1.5));
    return image;
}

// Three nested layers, painted from the outside in: a gray rim, a black gap 1.5 pixels in, and the
// glass 3 pixels in. The given colour is the shade at the bottom of the glass, which gets lighter
// towards the top.
QImage displayPlate(int width, int height, QColor glass)
{
    QImage image = blank(width, height);
    QPainter p(&image);
    prepare(p);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3a, 0x3a, 0x3e));
    p.drawRoundedRect(QRectF(0, 0, width, height), 3, 3);
    p.setBrush(QColor(0x0a, 0x0a, 0x0a));
    p.drawRoundedRect(QRectF(1.5, 1.5, width - 3, height - 3), 2, 2);
    QLinearGradient g(0, 2, 0, height - 2);
    g.setColorAt(0, glass.lighter(130));
    g.setColorAt(1, glass);
    p.setBrush(g);
    p.drawRect(QRectF(3, 3, width - 6, height - 6));
    return image;
}

// Seven-segment digit in a 27 x 46 cell: lit segments bright, unlit ones faintly visible.
void digit(QPainter &p, QPointF origin, int value)
{
    // Indexed by the digit, with no range check, so value must be 0 to 9. Bit s of an entry lights
    // element s of the segment array below; the two orders must be changed together.
    static constexpr std::array<unsigned, 10> kSegments{0x3f, 0x06, 0x5b, 0x4f, 0x66,
                                                        0x6d, 0x7d, 0x07, 0x7f, 0x6f};
    const double w = 27, h = 46, t = 4.2, gap = 0.8;
    // These give the segment centre lines and cell limits: left 4.5, right 22.5, top 3, middle 23
    // and bottom 43.
    const double l = 3 + 1.5, r = w - 3 - 1.5, top = 3, mid = h / 2, bottom = h - 3;
    // A six-sided bar lying on centre line y. Its pointed ends stop one gap short of the corners,
    // at x 5.3 and 21.7, so adjoining segments stay separated by a thin seam.
    auto horizontal = [&](double y) {
        QPainterPath s;
        s.moveTo(l + gap, y);
        s.lineTo(l + gap + t / 2, y - t / 2);
        s.lineTo(r - gap - t / 2, y - t / 2);
        s.lineTo(r - gap, y);
        s.lineTo(r - gap - t / 2, y + t / 2);
        s.lineTo(l + gap + t / 2, y + t / 2);
        s.closeSubpath();
        return s;
    };
    // The upright counterpart: the bar is centred on x and its points stop one gap inside y0 and
    // y1.
    auto vertical = [&](double x, double y0, double y1) {
        QPainterPath s;
        s.moveTo(x, y0 + gap);
        s.lineTo(x + t / 2, y0 + gap + t / 2);
        s.lineTo(x + t / 2, y1 - gap - t / 2);
        s.lineTo(x, y1 - gap);
        s.lineTo(x - t / 2, y1 - gap - t / 2);
        s.lineTo(x - t / 2, y0 + gap + t / 2);
        s.closeSubpath();
        return s;
    };
    // The order is top, upper right, lower right, bottom, lower left, upper left, middle. The top
    // and bottom bars are moved inwards by half their thickness so that they stay within the
    // limits.
    const std::array<QPainterPath, 7> segment{
        horizontal(top + t / 2),      vertical(r, top + t / 2, mid),
        vertical(r, mid, bottom - t / 2), horizontal(bottom - t / 2),
        vertical(l, mid, bottom - t / 2), vertical(l, top + t / 2, mid),
        horizontal(mid)};
    p.save();
    p.translate(origin);
    // Slight italic slant of a real display.
    p.translate(w / 2, h / 2);
    // The translations around the shear make it act about the cell's centre. A point 20 pixels
    // above the centre moves 1.2 to the right and one 20 below moves 1.2 to the left, so the digit
    // leans without drifting sideways.
    p.shear(-0.06, 0);
    p.translate(-w / 2, -h / 2);
    p.setPen(Qt::NoPen);
    for (int s = 0; s < 7; ++s) {
        const bool lit = (kSegments[static_cast<std::size_t>(value)] >> s) & 1U;
        p.setBrush(lit ? Palette::ledRed : QColor(0x3a, 0x0c, 0x0a));
        p.drawPath(segment[static_cast<std::size_t>(s)]);
    }
    p.restore();
}

// Ten cells of 46 rows at a step of 47 leave one unpainted row between digits. The last cell
// starts at 423 and ends at 469, so no row follows it.
QImage sevenDigits()
{
    QImage image = blank(27, 469);
    QPainter p(&image);
    prepare(p);
    for (int d = 0; d < 10; ++d) {
        p.fillRect(QRect(0, 47 * d, 27, 46), QColor(0x12, 0x06, 0x06));
        digit(p, QPointF(0, 47 * d), d);
    }
    return image;
}

// Captions sit in cells of 80 x 12, two columns wide. The row at y 48 is empty, and the four rows
// from y 60 use only the left column.
QImage effectCaptions()
{
    QImage image = blank(160, 108);
    QPainter p(&image);
    prepare(p);
    struct Cell
    {
        int x, y;
        const char *text;
    };
    static constexpr std::array kCells{
        Cell{0, 0, "PARAM 1"},    Cell{80, 0, "PARAM 2"},  Cell{0, 12, "DELAY TIME"},
        Cell{80, 12, "FEEDBACK"}, Cell{0, 24, "RATE"},     Cell{80, 24, "DEPTH"},
        Cell{0, 36, "FREQ"},      Cell{80, 36, "PITCH T."}, Cell{0, 60, "REV. TIME"},
        Cell{0, 72, "EARLY REFL"}, Cell{0, 84, "DELAY"},   Cell{0, 96, "TONE"}};
    for (const Cell &cell : kCells)
        centredText(p, QRectF(cell.x, cell.y, 80, 12), QString::fromLatin1(cell.text),
                    Palette::caption, font(10));
    return image;
}

QImage logo()
{
    QImage image = blank(300, 60);
    QPainter p(&image);
    prepare(p);
    QFont mark = font(38);
    mark.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    mark.setItalic(true);
    p.setFont(mark);
    QLinearGradient g(0, 6, 0, 44);
    g.setColorAt(0, QColor(0xfa, 0xfa, 0xfa));
    g.setColorAt(1, QColor(0xb0, 0xb0, 0xb4));
    // Text is painted with the pen and not the brush, so the gradient has to be wrapped into the
    // pen to shade the letters.
    p.setPen(QPen(QBrush(g), 1));
    p.drawText(QRectF(0, 0, 300, 44), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("ORVANE-6"));
    p.fillRect(QRectF(2, 46, 296, 2), Palette::accent);
    QFont sub = font(10);
    sub.setLetterSpacing(QFont::AbsoluteSpacing, 4);
    p.setFont(sub);
    p.setPen(QColor(0xd1, 0xd1, 0xd1));
    p.drawText(QRectF(2, 48, 296, 12), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("POLYPHONIC SYNTHESIZER"));
    return image;
}

// A section background: dark brushed panel, a lit top edge and the section's name.
QImage section(int width, int height, const QString &title, int titleSize,
               const std::vector<std::pair<QPointF, QString>> &marks = {})
{
    // The gradient below covers this fill completely. The title size sets the height of the accent
    // tick as well as the font, and the points in marks are text baselines, not top left corners.
    QImage image = filled(width, height, Palette::panel);
    QPainter p(&image);
    prepare(p);
    QLinearGradient g(0, 0, 0, height);
    g.setColorAt(0, Palette::sectionTop);
    g.setColorAt(1, Palette::sectionBottom);
    p.fillRect(QRect(0, 0, width, height), g);
    // Fine vertical brushing.
    for (int x = 0; x < width; x += 3) {
        // The multiplication scatters the stripe strength without a random generator, so every run
        // paints the same picture. The alpha stays between 2 and 14: x 0, 3, 6 and 9 give 2, 8, 14
        // and 7.
        p.setPen(QColor(255, 255, 255, (x * 7919 % 13) + 2));
        p.drawLine(x, 0, x, height);
    }
    p.setPen(QColor(255, 255, 255, 40));
    p.drawLine(0, 0, width, 0);
    p.setPen(QColor(0, 0, 0, 90));
    p.drawLine(0, height - 1, width, height - 1);
    // Title with an accent tick before it.
    QFont titleFont = font(titleSize);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    p.setFont(titleFont);
    p.fillRect(QRectF(6, 3, 3, titleSize), Palette::accent);
    p.setPen(Palette::caption);
    // The point is the left end of the baseline. A size of 12 puts it at y 14, just above the foot
    // of the tick, which spans 3 to 15.
    p.drawText(QPointF(13, 2 + titleSize), title);
    p.setFont(font(11));
    for (const auto &[at, text] : marks) {
        p.setPen(QColor(0xc8, 0xc8, 0xc8));
        p.drawText(at, text);
    }
    return image;
}

QImage knobShade()
{
    QImage image = blank(83, 86);
    QPainter p(&image);
    prepare(p);
    // The circle reaches x 84 and y 87, one pixel beyond the image on the right and at the bottom.
    // The shade has faded to nothing at its rim, so the cut does not show.
    QRadialGradient g(QPointF(44, 47), 40);
    g.setColorAt(0.0, QColor(0, 0, 0, 150));
    g.setColorAt(0.7, QColor(0, 0, 0, 60));
    g.setColorAt(1.0, QColor(0, 0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QPointF(44, 47), 40, 40);
    return image;
}

QImage toggleFrames()
{
    // Two frames of 32 x 38 at x 0 (off) and x 34 (on): a red rocker with its lamp.
    QImage image = blank(66, 38);
    QPainter p(&image);
    prepare(p);
    for (int frame = 0; frame < 2; ++frame) {
        const bool on = frame == 1;
        const double x = frame * 34.0;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x0e, 0x0e, 0x10));
        p.drawRoundedRect(QRectF(x + 1, 1, 30, 36), 4, 4);
        // The rocker is 27 high in both frames and sits 5 pixels higher when on; its gradient and
        // highlight move with it.
        QLinearGradient g(0, on ? 3 : 8, 0, on ? 30 : 35);
        const QColor red = on ? QColor(0xd8, 0x2a, 0x22) : QColor(0x6a, 0x14, 0x12);
        g.setColorAt(0, red.lighter(140));
        g.setColorAt(1, red.darker(150));
        p.setBrush(g);
        p.setPen(QPen(red.darker(250), 1));
        p.drawRoundedRect(QRectF(x + 4, on ? 3 : 8, 24, 27), 3, 3);
        p.setPen(QPen(QColor(255, 255, 255, on ? 120 : 40), 1));
        p.drawLine(QPointF(x + 7, on ? 5 : 10), QPointF(x + 25, on ? 5 : 10));
    }
    return image;
}

} // namespace

// Expects a fraction from 0 to 1 and does not limit it. The parts are layered from the back: dark
// track, coloured value arc, end ticks, then the knob, whose skirt ends inside the ring.
QImage knobFrame(double fraction)
{
    QImage image = blank(kKnob, kKnob);
    QPainter p(&image);
    prepare(p);
    const QPointF c(kKnob / 2.0, kKnob / 2.0);
    const double start = -kSweep / 2;
    const double angle = start + kSweep * fraction;
    const QRectF ring(c.x() - 20.5, c.y() - 20.5, 41, 41);
    // Qt angles: 0 at 3 o'clock, counter-clockwise, in 1/16 degree.
    auto qtAngle = [](double fromTop) { return static_cast<int>((90.0 - fromTop) * 16); };
    p.setPen(QPen(QColor(0x11, 0x11, 0x13), 3.6, Qt::SolidLine, Qt::FlatCap));
    // The span is negative because the arc runs clockwise. The full track is -4320 units; at
    // fraction 0.5 the value arc is -2160 and ends at 12 o'clock, where the pointer stands.
    p.drawArc(ring, qtAngle(start), -static_cast<int>(kSweep * 16));
    // At zero the arc is skipped, so the lowest position shows only the dark track.
    if (fraction > 0.0) {
        p.setPen(QPen(Palette::accent, 3.0, Qt::SolidLine, Qt::FlatCap));
        p.drawArc(ring, qtAngle(start), -static_cast<int>(kSweep * fraction * 16));
    }
    // End ticks of the scale.
    p.setPen(QPen(QColor(0x9a, 0x9a, 0x9a), 1.2));
    p.drawLine(polar(c, 18.0, start), polar(c, 22.5, start));
    p.drawLine(polar(c, 18.0, start + kSweep), polar(c, 22.5, start + kSweep));
    knobBody(p, c, angle);
    return image;
}

// Appends to the list without clearing it or checking for names already there.
void draw(PictureList &out)
{
    out.push_back({"Orvane Knob 92 rb", knobStrip()});
    out.push_back({"Orvane Knob 46 blank", blankKnobStrip()});
    out.push_back({"GlobalKnobShade", knobShade()});

    // The suffixes of the pressed pictures are held per family because their letter case differs:
    // the gray one has _off_Dn where black and red have _off_dn.
    struct Family
    {
        const char *name;
        QColor cap;
        const char *offDown;
        const char *onDown;
    };
    const std::array families{
        Family{"Black", QColor(0x26, 0x26, 0x28), "_off_dn", "_on_Dn"},
        Family{"Red", QColor(0xb8, 0x22, 0x22), "_off_dn", "_on_Dn"},
        Family{"Gray", QColor(0x8e, 0x8e, 0x92), "_off_Dn", "_on_Dn"}};
    for (const Family &f : families) {
        const QString base = QStringLiteral("Q6_%1Switch").arg(QLatin1String(f.name));
        out.push_back({base + "_off", switchPicture(f.cap, false, false, false)});
        out.push_back({base + "_on", switchPicture(f.cap, true, false, false)});
        out.push_back({base + QLatin1String(f.offDown), switchPicture(f.cap, false, true, false)});
        out.push_back({base + QLatin1String(f.onDown), switchPicture(f.cap, true, true, false)});
    }
    const QColor gray(0x8e, 0x8e, 0x92);
    out.push_back({"Q6_GraySwitch_Blank", switchPicture(gray, false, false, true)});
    out.push_back({"Q6_GraySwitch_Blank_Dn", switchPicture(gray, false, true, true)});

    out.push_back({"Q6_LedSquare_off", squareLed(false)});
    // The square key has no pressed look of its own, so this picture is identical to the one
    // before it.
    out.push_back({"Q6_LedSquare_off_down", squareLed(false)});
    out.push_back({"Q6_LedSquare_on_down", squareLed(true)});
    out.push_back({"Q6_LedRect_off", rectLedPicture(false)});
    out.push_back({"Q6_LedRect_on", rectLedPicture(true)});
    out.push_back({"Q6_Led_12_off", smallLed(false)});
    out.push_back({"Q6_Led_12_on", smallLed(true)});

    out.push_back({"LabelBoxQ6", labelBox(200, 24, 4)});
    out.push_back({"LabelBoxL", labelBox(180, 16, 3)});
    {
        // Right end of the small value box: the last 14 columns of a full box.
        const QImage full = labelBox(180, 16, 3);
        out.push_back({"LabelBoxR", full.copy(180 - 14, 0, 14, 16)});
    }
    out.push_back({"BMP_read", displayPlate(62, 32, QColor(0x12, 0x06, 0x06))});
    out.push_back({"LCD_read", displayPlate(108, 54, QColor(0x12, 0x06, 0x06))});
    out.push_back({"seven 7", sevenDigits()});
    out.push_back({"FX_Labels", effectCaptions()});
    out.push_back({"Orvane-6 Logo H60", logo()});
    out.push_back({"sw_G5_red", toggleFrames()});

    // Title sizes for the sections. At the scale of 0.75 noted below, 15 comes out at 11.25, close
    // to the 12 of the others.
    const int big = 12;
    const int top = 15; // drawn at 0.75 on the top frame
    out.push_back({"section_1", section(120, 112, "VOLUME", top)});
    out.push_back({"section_2", section(150, 362, "AFTER TOUCH", big)});
    out.push_back({"section_3", section(390, 210, "LFO", big)});
    out.push_back({"section_4", section(390, 146, "POLY MOD", big)});
    out.push_back({"section_5", section(320, 130, "GLIDE / UNISON", big)});
    // The three numbers are the only marks passed to a section; their baselines are about 100
    // pixels apart, one for each row.
    out.push_back({"section_6", section(620, 362, "OSCILLATORS", big,
                                        {{QPointF(8, 98), "1"},
                                         {QPointF(8, 198), "2"},
                                         {QPointF(8, 297), "3"}})});
    out.push_back({"section_7", section(1030, 130, "PROGRAMMER", big)});
    out.push_back({"section_8", section(774, 250, "FILTER", big)});
    out.push_back({"section_9", section(420, 106, "AMPLIFIER", big)});
    out.push_back({"section_10", section(240, 112, "CLOCK", top)});
    out.push_back({"section_11", section(570, 112, "PAN / VOLUME", big)});
    out.push_back({"section_12", section(340, 112, "ARPEGGIATOR", top)});
    out.push_back({"section_13", section(170, 112, "SEQUENCER", top)});
    out.push_back({"section_14", section(530, 130, "EFFECT A", big)});
    out.push_back({"section_15", section(530, 106, "EFFECT B", big)});
}

} // namespace PanelArt
