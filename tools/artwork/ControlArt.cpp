/*
 * Draws the pictures of buttons, scroll bars, LEDs, arrows, list rows and icons in code and
 * appends them to a list under their file names. draw() is the one entry point: it chooses sizes
 * and colours and calls the local helpers, each of which paints one image of its own and returns
 * it. Many shapes start at 0.5 so that a border one pixel wide falls on whole pixels instead of
 * blurring over two.
 */
#include "ControlArt.h"

#include <QLinearGradient>
#include <QPainterPath>

#include <cmath>

using namespace ArtKit;

namespace ControlArt {

namespace {

// The satin face of the drawn buttons: light enough for black captions, dark enough that the
// white caption of a value scroller's thumb (which stretches a column of this face) stays legible.
void satinFace(QPainter &p, const QRectF &box, QColor top, QColor bottom)
{
    // Runs from top to bottom over the height of the box, so a button 15 high and one 18 high show
    // the same shading. A bright edge takes the first 12 percent.
    QLinearGradient face(box.topLeft(), box.bottomLeft());
    face.setColorAt(0.0, top.lighter(118));
    face.setColorAt(0.12, top);
    face.setColorAt(0.55, top.darker(112));
    face.setColorAt(1.0, bottom);
    p.fillRect(box, face);
}

// Left part of a button face: open at its right end, so any width up to its own is covered.
QImage buttonLeft(int width, int height, QColor top, QColor bottom)
{
    QImage image = blank(width, height);
    QPainter p(&image);
    prepare(p);
    QPainterPath shape;
    // Eight pixels wider than the picture, so the right border and its corners fall outside and
    // are cut off. buttonRight() supplies that end.
    shape.addRoundedRect(QRectF(0.5, 0.5, width + 8, height - 1), 3, 3);
    p.setClipPath(shape);
    satinFace(p, QRectF(0, 0, width, height), top, bottom);
    // The clip follows the middle of the border line and would cut off its outer half, so it is
    // lifted before the outline is drawn.
    p.setClipping(false);
    p.setPen(QColor(0x2a, 0x2a, 0x2a));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
    p.setPen(QColor(255, 255, 255, 90));
    p.drawLine(QPointF(3, 1.5), QPointF(width, 1.5));
    return image;
}

// Right end of a button face: closes the border with a rounded corner.
QImage buttonRight(int height, QColor top, QColor bottom)
{
    const int width = 10;
    QImage image = blank(width, height);
    QPainter p(&image);
    prepare(p);
    QPainterPath shape;
    // The mirror case of buttonLeft(): it starts at -8, outside the picture, and ends at -8 + 17.5
    // = 9.5, half a pixel inside the width of 10. The left side stays open to join the other part.
    shape.addRoundedRect(QRectF(-8, 0.5, width + 7.5, height - 1), 3, 3);
    p.setClipPath(shape);
    satinFace(p, QRectF(0, 0, width, height), top, bottom);
    p.setClipping(false);
    p.setPen(QColor(0x2a, 0x2a, 0x2a));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
    p.setPen(QColor(255, 255, 255, 90));
    p.drawLine(QPointF(0, 1.5), QPointF(width - 3, 1.5));
    return image;
}

// Draws a triangle that points right at angle 0 and turns it about its centre. The y axis points
// down, so positive angles turn clockwise: 90 points down, -90 up.
void arrowHead(QPainter &p, QPointF centre, double size, double angleDegrees, QColor colour)
{
    p.save();
    p.translate(centre);
    p.rotate(angleDegrees);
    QPainterPath tri;
    tri.moveTo(size * 0.55, 0);
    tri.lineTo(-size * 0.4, -size * 0.55);
    tri.lineTo(-size * 0.4, size * 0.55);
    tri.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(tri);
    p.restore();
}

// A scroll-bar end of 16 x 16 with an arrow pointing at the given angle (0 = right).
QImage scrollEnd(double angle, QColor face, int size = 16, bool pressed = false)
{
    QImage image = blank(size, size);
    QPainter p(&image);
    prepare(p);
    QLinearGradient g(0, 0, size, size);
    // Released, the light falls on the top left corner; pressed, that corner is the darker one,
    // which makes the button look sunk.
    g.setColorAt(0, pressed ? face.darker(130) : face.lighter(125));
    g.setColorAt(1, pressed ? face.darker(110) : face.darker(125));
    p.setPen(QColor(0x1a, 0x1a, 0x1a));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), 2, 2);
    // The pressed arrow moves half a pixel down and right, as if it went in with the face.
    arrowHead(p, QPointF(size / 2.0, size / 2.0) + (pressed ? QPointF(0.5, 0.5) : QPointF()),
              size * 0.5, angle, QColor(0xee, 0xee, 0xee));
    return image;
}

// A thumb with grip lines across its length.
QImage scrollThumb(int width, int height, QColor top, QColor bottom, QColor border)
{
    QImage image = blank(width, height);
    QPainter p(&image);
    prepare(p);
    // The direction follows from the size alone; a square thumb counts as vertical. The shading
    // runs across the short side, so the thumb looks rounded along its length.
    const bool horizontal = width > height;
    QLinearGradient g(0, 0, horizontal ? 0 : width, horizontal ? height : 0);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setPen(border);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(0.5, 0.5, width - 1, height - 1), 3, 3);
    p.setPen(QPen(QColor(255, 255, 255, 60), 1));
    const QPointF centre(width / 2.0, height / 2.0);
    for (int i = -1; i <= 1; ++i) {
        if (horizontal)
            p.drawLine(centre + QPointF(i * 4, -height * 0.25), centre + QPointF(i * 4, height * 0.25));
        else
            p.drawLine(centre + QPointF(-width * 0.25, i * 4), centre + QPointF(width * 0.25, i * 4));
    }
    return image;
}

// Two frames side by side, released at x 0 and pressed at x = frame size.
QImage twoFrameEnd(double angle, int frame)
{
    // A frame of 18 gives a picture of 36 x 18. The painter needs no prepare(), since finished
    // frames are copied at whole pixels.
    QImage image = blank(frame * 2, frame);
    QPainter p(&image);
    p.drawImage(0, 0, scrollEnd(angle, QColor(0x4a, 0x4a, 0x4e), frame, false));
    p.drawImage(frame, 0, scrollEnd(angle, QColor(0x4a, 0x4a, 0x4e), frame, true));
    return image;
}

QImage checkLed(bool lit)
{
    QImage image = blank(18, 12);
    QPainter p(&image);
    prepare(p);
    rectLed(p, QRectF(0, 0, 18, 12), 3, lit, Palette::ledGreen);
    return image;
}

QImage arrowPicture(bool right)
{
    QImage image = blank(28, 31);
    QPainter p(&image);
    prepare(p);
    QPainterPath arrow;
    // Pointing right; mirrored for the left arrow.
    arrow.moveTo(3, 11);
    arrow.lineTo(13, 11);
    arrow.lineTo(13, 4);
    arrow.lineTo(26, 15.5);
    arrow.lineTo(13, 27);
    arrow.lineTo(13, 20);
    arrow.lineTo(3, 20);
    arrow.closeSubpath();
    if (!right) {
        // Maps x to 28 - x, so the tip at 26 goes to 2 and the tail at 3 goes to 25. The path is
        // mirrored rather than the painter, so the shadow below falls to the right and down for
        // both arrows.
        QTransform mirror;
        mirror.translate(28, 0);
        mirror.scale(-1, 1);
        arrow = mirror.map(arrow);
    }
    p.setPen(Qt::NoPen);
    // The shadow goes first, so that the arrow covers all of it but the offset edge.
    p.setBrush(QColor(0, 0, 0, 110));
    p.drawPath(arrow.translated(1, 1.5));
    QLinearGradient g(0, 4, 0, 27);
    g.setColorAt(0, QColor(0xf4, 0xf4, 0xf4));
    g.setColorAt(1, QColor(0xb8, 0xb8, 0xbc));
    p.setBrush(g);
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
    p.drawPath(arrow);
    return image;
}

// The LCD row band of the program lists: dark glass with a faint top light and a separator.
QImage lcdRow(int width, int height, QColor tint)
{
    QImage image = filled(width, height, Qt::black);
    QPainter p(&image);
    prepare(p);
    QLinearGradient g(0, 0, 0, height);
    g.setColorAt(0.0, tint.lighter(150));
    // The top light fades out within the first 8 percent, about 4 pixels of a row 48 high.
    g.setColorAt(0.08, tint);
    g.setColorAt(1.0, tint.darker(140));
    p.fillRect(QRect(0, 0, width, height), g);
    // Faint horizontal scan lines give the glass some depth without hurting the text.
    p.setPen(QColor(255, 255, 255, 7));
    for (int y = 1; y < height; y += 2)
        p.drawLine(0, y, width, y);
    // Drawn last, because with an even height the bottom row also has a scan line: for 48 both lie
    // at y 47.
    p.setPen(QColor(0, 0, 0, 200));
    p.drawLine(0, height - 1, width, height - 1);
    return image;
}

QImage sendIcon()
{
    QImage image = blank(43, 15);
    QPainter p(&image);
    prepare(p);
    QLinearGradient g(0, 0, 0, 15);
    g.setColorAt(0, QColor(0x3d, 0x8e, 0xd8));
    g.setColorAt(1, QColor(0x1f, 0x5a, 0x96));
    p.setPen(QColor(0x10, 0x30, 0x50));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(0.5, 0.5, 42, 14), 6, 6);
    // The text is centred in the left 34 pixels, not in all 43, which leaves the right end to the
    // arrow; that one spans about x 33.7 to 40.4.
    centredText(p, QRectF(0, 0, 34, 15), QStringLiteral("SEND"), Qt::white, font(8));
    arrowHead(p, QPointF(36.5, 7.5), 7, 0, Qt::white);
    return image;
}

void padlock(QPainter &p, double left, bool locked)
{
    const QColor metal = locked ? Palette::ledAmber : QColor(0x9a, 0x9a, 0x9a);
    p.setPen(QPen(metal, 1.4));
    p.setBrush(Qt::NoBrush);
    // Shackle: closed when locked, swung open otherwise.
    QPainterPath shackle;
    // When open, the bow is raised a little and its right leg stops at y 3.5, clear of the body
    // that begins at 5.5. When locked, both legs reach y 6, inside the body.
    const double shift = locked ? 0 : 2.5;
    shackle.moveTo(left + 3.5, 6);
    shackle.lineTo(left + 3.5, 3.5 - shift * 0.2);
    // Starts at the left end of the bow and goes clockwise over the top to the right end; a
    // positive sweep would pass underneath.
    shackle.arcTo(QRectF(left + 3.5, 0.8 - shift * 0.4, 5, 5), 180, -180);
    shackle.lineTo(left + 8.5, locked ? 6 : 3.5);
    p.drawPath(shackle);
    p.setPen(Qt::NoPen);
    p.setBrush(metal);
    // Painted over the shackle, so the ends of its legs disappear behind the body.
    p.drawRoundedRect(QRectF(left + 2, 5.5, 8, 6), 1, 1);
}

QImage lockPicture()
{
    // Two cells of 12 pixels: the open lock at the left, the closed one at x 12.
    QImage image = blank(24, 12);
    QPainter p(&image);
    prepare(p);
    padlock(p, 0, false);
    padlock(p, 12, true);
    return image;
}

} // namespace

// Appends to the list and leaves what it already holds. The names are the base names of the files,
// so each must stay unique and match what the pictures are loaded by.
void draw(PictureList &out)
{
    const QColor satinTop(0xb8, 0xb8, 0xbc);
    const QColor satinBottom(0x6c, 0x6c, 0x72);
    // The left part is 400 wide so that it can be cut to any button width up to that; its partner
    // ButtSlvR must keep the same height and colours, or the seam shows.
    out.push_back({"ButtSlvL", buttonLeft(400, 15, satinTop, satinBottom)});
    out.push_back({"ButtSlvR", buttonRight(15, satinTop, satinBottom)});
    out.push_back({"ButtSlvL18", buttonLeft(400, 18, satinTop, satinBottom)});
    out.push_back({"ButtSlvR18", buttonRight(18, satinTop, satinBottom)});
    // The setup window's buttons carry a cooler tint.
    const QColor blueTop(0xb4, 0xbe, 0xcc);
    const QColor blueBottom(0x66, 0x70, 0x80);
    out.push_back({"msButtSlvL", buttonLeft(400, 16, blueTop, blueBottom)});
    out.push_back({"msButtSlvR", buttonRight(16, blueTop, blueBottom)});
    out.push_back({"msButtSlvL18", buttonLeft(400, 18, blueTop, blueBottom)});
    out.push_back({"msButtSlvR18", buttonRight(18, blueTop, blueBottom)});

    const QColor endFace(0x50, 0x50, 0x54);
    out.push_back({"Top_Ver", scrollEnd(-90, endFace)});
    out.push_back({"Bottom_Ver", scrollEnd(90, endFace)});
    out.push_back({"Left_Hor", scrollEnd(180, endFace)});
    out.push_back({"right_Hor", scrollEnd(0, endFace)});
    // Dark thumbs on the grey track, so the white caption written on them stays legible.
    const QColor thumbTop(0x48, 0x48, 0x4c);
    const QColor thumbBottom(0x26, 0x26, 0x28);
    const QColor thumbBorder(0xa8, 0xa8, 0xa8);
    out.push_back({"Thumb_Ver", scrollThumb(16, 42, thumbTop, thumbBottom, thumbBorder)});
    out.push_back({"Thumb_Hor", scrollThumb(42, 16, thumbTop, thumbBottom, thumbBorder)});
    // The sequencer editor's bars are 18 across with a 60-pixel thumb.
    out.push_back({"SeqThumb_Ver", scrollThumb(18, 60, thumbTop, thumbBottom, thumbBorder)});
    out.push_back({"SeqThumb_Hor", scrollThumb(60, 18, thumbTop, thumbBottom, thumbBorder)});
    const QColor silverEnd(0x7a, 0x7a, 0x80);
    out.push_back({"ButtSver_T", scrollEnd(-90, silverEnd)});
    out.push_back({"ButtSver_B", scrollEnd(90, silverEnd)});
    out.push_back({"ButtSver", scrollThumb(16, 42, satinTop, satinBottom, QColor(0x2a, 0x2a, 0x2a))});
    out.push_back({"Scroll_Slv_HL", twoFrameEnd(180, 18)});
    out.push_back({"Scroll_Slv_HR", twoFrameEnd(0, 18)});
    out.push_back({"Scroll_Slv_VT", twoFrameEnd(-90, 18)});
    out.push_back({"Scroll_Slv_VB", twoFrameEnd(90, 18)});
    {
        // The scroller bodies have no border or rounding: the columns of the horizontal one are
        // all alike, as are the rows of the vertical one, so stretching them lengthwise does not
        // distort them.
        QImage h = blank(60, 18);
        QPainter p(&h);
        satinFace(p, QRectF(0, 0, 60, 18), satinTop, satinBottom);
        out.push_back({"Scroll_Slv_H", h});
        QImage v = blank(18, 60);
        QPainter q(&v);
        // Shaded from left to right, across the bar. satinFace() shades from top to bottom, along
        // this bar, so it cannot be used here.
        QLinearGradient g(0, 0, 18, 0);
        g.setColorAt(0, satinTop.lighter(110));
        g.setColorAt(1, satinBottom);
        q.fillRect(QRect(0, 0, 18, 60), g);
        out.push_back({"Scroll_Slv_V", v});
    }

    out.push_back({"LED_Ch0", checkLed(false)});
    out.push_back({"LED_Ch1", checkLed(true)});
    out.push_back({"Arrowleft", arrowPicture(false)});
    out.push_back({"Arrowright", arrowPicture(true)});
    out.push_back({"KeLCD", lcdRow(240, 48, QColor(0x1c, 0x24, 0x2a))});
    out.push_back({"KeLCD_sm", lcdRow(240, 48, QColor(0x1a, 0x21, 0x26))});
    out.push_back({"Plistrow", lcdRow(208, 45, QColor(0x22, 0x26, 0x2b))});
    out.push_back({"SendPh_up", sendIcon()});
    out.push_back({"lockBut", lockPicture()});
}

} // namespace ControlArt
