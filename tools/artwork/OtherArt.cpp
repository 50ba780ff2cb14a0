#include "OtherArt.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

using namespace ArtKit;

namespace OtherArt {

namespace {

// The window background tile. Its grain repeats every 10 pixels, so tiling it at 100-pixel or
// 960 x 630 steps never shows a seam.
QImage backgroundTile()
{
    QImage image = filled(960, 630, QColor(0x2a, 0x2a, 0x2d));
    QPainter p(&image);
    for (int y = 0; y < 630; ++y) {
        for (int x = 0; x < 960; ++x) {
            const int cell = (x % 10) * 7 + (y % 10) * 13;
            if (cell % 5 == 0)
                p.setPen(QColor(255, 255, 255, 6));
            else if (cell % 7 == 0)
                p.setPen(QColor(0, 0, 0, 14));
            else
                continue;
            p.drawPoint(x, y);
        }
    }
    return image;
}

// A dark gradient with a grid every step pixels. An inner grid leaves the edges to a frame; a grid
// from the edge puts lines on the first and last pixels instead, so whole cells can be shown.
QImage gridBack(int width, int height, int step, bool fromEdge)
{
    QImage image = filled(width, height, QColor(0x10, 0x14, 0x18));
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, height);
    g.setColorAt(0, QColor(0x16, 0x1c, 0x22));
    g.setColorAt(1, QColor(0x0c, 0x0f, 0x12));
    p.fillRect(QRect(0, 0, width, height), g);
    p.setPen(QColor(0x24, 0x2e, 0x36));
    const int first = fromEdge ? 0 : step;
    for (int x = first; x < width; x += step)
        p.drawLine(x, 0, x, height - 1);
    for (int y = first; y < height; y += step)
        p.drawLine(0, y, width - 1, y);
    if (!fromEdge) {
        p.setPen(QColor(0x3a, 0x46, 0x50));
        p.drawRect(0, 0, width - 1, height - 1);
    }
    return image;
}

// The morph graph's background (607 x 130 shown), whose top-left 170 x 170 square is also the XY
// pad's. One grid serves both: lines every 13 pixels from the edge, so the pad holds thirteen
// whole cells closed by lines on its first and last pixels (13 x 13 + 1 = 170).
QImage morphBack()
{
    return gridBack(607, 170, 13, true);
}

QImage displayFace()
{
    QImage image = blank(240, 62);
    QPainter p(&image);
    prepare(p);
    QLinearGradient g(0, 0, 0, 62);
    g.setColorAt(0, QColor(0x20, 0x2a, 0x36));
    g.setColorAt(1, QColor(0x0e, 0x13, 0x1a));
    p.setPen(QPen(QColor(0x4a, 0x55, 0x60), 1));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(0.5, 0.5, 239, 61), 5, 5);
    p.setPen(QColor(255, 255, 255, 8));
    for (int y = 3; y < 60; y += 2)
        p.drawLine(4, y, 236, y);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 14));
    p.drawRoundedRect(QRectF(3, 3, 234, 18), 4, 4);
    return image;
}

QImage wood(bool left)
{
    QImage image = filled(22, 740, QColor(0x5a, 0x36, 0x1e));
    QPainter p(&image);
    prepare(p);
    for (int x = 0; x < 22; ++x) {
        for (int y = 0; y < 740; y += 2) {
            const double grain = std::sin(y * 0.045 + x * 0.9 + std::sin(y * 0.011) * 3.0);
            const int shade = static_cast<int>(grain * 18.0);
            p.setPen(QColor(0x6a + shade, 0x40 + shade / 2, 0x22 + shade / 3));
            p.drawLine(x, y, x, y + 1);
        }
    }
    // Rounded edge: light on the outer side, shadow where the cheek meets the panel.
    QLinearGradient edge(0, 0, 22, 0);
    edge.setColorAt(0, left ? QColor(255, 255, 255, 40) : QColor(0, 0, 0, 120));
    edge.setColorAt(0.5, QColor(0, 0, 0, 0));
    edge.setColorAt(1, left ? QColor(0, 0, 0, 120) : QColor(255, 255, 255, 40));
    p.fillRect(QRect(0, 0, 22, 740), edge);
    return image;
}

// One octave of keys turned on its side, C at the bottom, 27 wide and 120 high.
QImage sequencerKeys()
{
    QImage image = filled(27, 120, QColor(0xee, 0xee, 0xe8));
    QPainter p(&image);
    prepare(p);
    const double white = 120.0 / 7.0;
    p.setPen(QColor(0x70, 0x70, 0x70));
    for (int k = 1; k < 7; ++k)
        p.drawLine(QPointF(0, 120 - k * white), QPointF(27, 120 - k * white));
    // Black keys between C-D, D-E, F-G, G-A, A-B.
    for (double centre : {1.0, 2.0, 4.0, 5.0, 6.0}) {
        const double y = 120 - centre * white;
        QLinearGradient g(0, 0, 16, 0);
        g.setColorAt(0, QColor(0x30, 0x30, 0x34));
        g.setColorAt(1, QColor(0x08, 0x08, 0x0a));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRect(QRectF(0, y - 5, 16, 10));
    }
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.setFont(font(7));
    p.drawText(QPointF(18, 117), QStringLiteral("C"));
    return image;
}

QImage wheelSlot()
{
    QImage image = blank(28, 92);
    QPainter p(&image);
    prepare(p);
    QLinearGradient g(0, 0, 28, 0);
    g.setColorAt(0, QColor(0x0a, 0x12, 0x1c));
    g.setColorAt(0.5, QColor(0x1c, 0x2c, 0x40));
    g.setColorAt(1, QColor(0x0a, 0x12, 0x1c));
    p.setPen(QPen(QColor(0x40, 0x58, 0x74), 1));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(0.5, 0.5, 27, 91), 5, 5);
    p.setPen(QColor(0x2c, 0x40, 0x58));
    for (int y = 8; y < 88; y += 6)
        p.drawLine(6, y, 22, y);
    return image;
}

QImage wheelThumb()
{
    QImage image = blank(20, 20);
    QPainter p(&image);
    prepare(p);
    QLinearGradient g(0, 0, 0, 20);
    g.setColorAt(0, QColor(0x8c, 0xc4, 0xff));
    g.setColorAt(1, QColor(0x2a, 0x5c, 0x9c));
    p.setPen(QPen(QColor(0x10, 0x24, 0x40), 1));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(0.5, 0.5, 19, 19), 3, 3);
    p.setPen(QPen(Qt::white, 1.5));
    p.drawLine(QPointF(3, 10), QPointF(17, 10));
    return image;
}

// A white key 18 wide: transparent where a neighbouring black key lies (top 62 rows).
QImage whiteKey(int notchLeft, int notchRight, bool down)
{
    QImage image = blank(18, 92);
    QPainter p(&image);
    prepare(p);
    QPainterPath shape;
    shape.moveTo(notchLeft, 0);
    shape.lineTo(18 - notchRight, 0);
    shape.lineTo(18 - notchRight, 62);
    shape.lineTo(18, 62);
    shape.lineTo(18, 89);
    shape.quadTo(18, 92, 15, 92);
    shape.lineTo(3, 92);
    shape.quadTo(0, 92, 0, 89);
    shape.lineTo(0, 62);
    shape.lineTo(notchLeft, 62);
    shape.closeSubpath();
    QLinearGradient g(0, 0, 0, 92);
    if (down) {
        g.setColorAt(0, QColor(0xb8, 0xc8, 0xd8));
        g.setColorAt(1, QColor(0x98, 0xaa, 0xbe));
    } else {
        g.setColorAt(0, QColor(0xf6, 0xf6, 0xf0));
        g.setColorAt(0.85, QColor(0xe8, 0xe8, 0xe2));
        g.setColorAt(1, QColor(0xc8, 0xc8, 0xc2));
    }
    p.setPen(QPen(QColor(0x50, 0x50, 0x50), 1));
    p.setBrush(g);
    p.drawPath(shape.translated(0.5, 0));
    return image;
}

QImage blackKey(bool down)
{
    QImage image = blank(11, 62);
    QPainter p(&image);
    prepare(p);
    QLinearGradient g(0, 0, 11, 0);
    g.setColorAt(0, down ? QColor(0x50, 0x60, 0x74) : QColor(0x3a, 0x3a, 0x3e));
    g.setColorAt(1, down ? QColor(0x30, 0x3a, 0x48) : QColor(0x0a, 0x0a, 0x0c));
    p.setPen(QPen(QColor(0, 0, 0), 1));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(0.5, -2, 10, 63.5), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, down ? 20 : 45));
    p.drawRect(QRectF(2, 1, 2, down ? 55 : 52));
    return image;
}

// The splash and about picture, 860 x 372. The editor writes into it: the version line at
// (20, 116) and the notice line at (230, 350), both baselines; the credits scroll over the
// display at (20, 260), 143 x 61; the about box puts its caption, link and OK button on the
// plain strip at the lower right (from x 480, y 300).
constexpr int SplashWidth = 860;
constexpr int SplashHeight = 372;

QImage splash()
{
    QImage image = filled(SplashWidth, SplashHeight, Qt::black);
    QPainter p(&image);
    prepare(p);
    QLinearGradient g(0, 0, 0, SplashHeight);
    g.setColorAt(0, QColor(0x34, 0x34, 0x3a));
    g.setColorAt(0.55, QColor(0x1c, 0x1c, 0x21));
    g.setColorAt(1, QColor(0x10, 0x10, 0x13));
    p.setPen(QPen(QColor(0x55, 0x55, 0x5c), 2));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(1, 1, SplashWidth - 2, SplashHeight - 2), 18, 18);
    // The wordmark with an accent rule under it.
    QFont mark = font(64);
    mark.setItalic(true);
    mark.setLetterSpacing(QFont::AbsoluteSpacing, 6);
    p.setFont(mark);
    p.setPen(QColor(0xf4, 0xf4, 0xf4));
    p.drawText(QRectF(0, 18, SplashWidth, 84), Qt::AlignCenter, QStringLiteral("ORVANE-6"));
    p.fillRect(QRectF(250, 100, 360, 3), Palette::accent);
    QFont sub = font(15, false);
    sub.setLetterSpacing(QFont::AbsoluteSpacing, 6);
    p.setFont(sub);
    p.setPen(QColor(0xc8, 0xc8, 0xcc));
    p.drawText(QRectF(280, 106, 300, 26), Qt::AlignCenter,
               QStringLiteral("EDITOR \u00b7 LIBRARIAN"));
    // A row of knobs turned to different places.
    for (int i = 0; i < 8; ++i) {
        const QRectF knob(78 + i * 92, 160, 58, 58);
        QRadialGradient face(knob.center() - QPointF(8, 10), 40);
        face.setColorAt(0, QColor(0x5a, 0x5a, 0x62));
        face.setColorAt(1, QColor(0x1e, 0x1e, 0x22));
        p.setPen(QPen(QColor(0x0a, 0x0a, 0x0c), 2));
        p.setBrush(face);
        p.drawEllipse(knob.adjusted(8, 8, -8, -8));
        p.setPen(QPen(QColor(0xff, 0x8c, 0x1a, 90 + i * 20), 4, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawArc(knob, 225 * 16, -(30 + i * 33) * 16);
    }
    // The credits display.
    p.setPen(QPen(QColor(0x4a, 0x55, 0x60), 1));
    p.setBrush(QColor(0x0c, 0x10, 0x16));
    p.drawRoundedRect(QRectF(14.5, 254.5, 154, 72), 5, 5);
    // The strip that carries the about box's caption, link and button: a shade darker, so
    // the white caption reads well and the splash shows no empty box.
    QLinearGradient strip(480, 0, 852, 0);
    strip.setColorAt(0, QColor(0, 0, 0, 0));
    strip.setColorAt(0.25, QColor(0, 0, 0, 70));
    strip.setColorAt(1, QColor(0, 0, 0, 90));
    p.setPen(Qt::NoPen);
    p.setBrush(strip);
    p.drawRoundedRect(QRectF(480, 300, 372, 64), 8, 8);
    return image;
}

// White where the splash is transparent, black where it is opaque: the rounded corners.
QImage splashMask()
{
    QImage image = filled(SplashWidth, SplashHeight, Qt::white);
    QPainter p(&image);
    prepare(p);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRoundedRect(QRectF(0, 0, SplashWidth, SplashHeight), 18, 18);
    return image;
}

// The pointer over the about box's link: a thin cross with a light rim, hot spot in the middle.
QImage crossPointer()
{
    QImage image = blank(32, 32);
    QPainter p(&image);
    p.setPen(QPen(Qt::white, 3));
    p.drawLine(16, 3, 16, 29);
    p.drawLine(3, 16, 29, 16);
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(16, 3, 16, 29);
    p.drawLine(3, 16, 29, 16);
    return image;
}

} // namespace

void draw(PictureList &out)
{
    out.push_back({"ParGBack", backgroundTile()});
    out.push_back({"EnvelopBack", gridBack(328, 88, 22, false)});
    out.push_back({"morphpic", morphBack()});
    out.push_back({"ovaLCD", displayFace()});
    out.push_back({"m_wood_L", wood(true)});
    out.push_back({"m_wood_R", wood(false)});
    out.push_back({"SeqKeyImg", sequencerKeys()});
    out.push_back({"SliderVBlue", wheelSlot()});
    out.push_back({"ThumbBlue", wheelThumb()});
    // Notches: how far the black keys on either side reach into each white key.
    struct Key
    {
        const char *letter;
        int left, right;
    };
    for (const Key &key : {Key{"C", 0, 7}, Key{"D", 4, 4}, Key{"E", 7, 0}, Key{"F", 0, 7},
                           Key{"G", 4, 6}, Key{"A", 5, 4}, Key{"B", 7, 0}}) {
        const QString letter = QString::fromLatin1(key.letter);
        out.push_back({"key_" + letter + "u", whiteKey(key.left, key.right, false)});
        out.push_back({"key_" + letter + "d", whiteKey(key.left, key.right, true)});
    }
    out.push_back({"key_Su", blackKey(false)});
    out.push_back({"key_Sd", blackKey(true)});
    out.push_back({"Orvane6_Splash_Screen", splash()});
    out.push_back({"Orvane6_Splash_Screen_mask", splashMask()});
    out.push_back({"MousePointer_Cross", crossPointer()});
}

} // namespace OtherArt
