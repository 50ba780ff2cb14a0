/*
 * Small QPainter helpers that the drawn artwork is built from: blank or filled pictures, painter
 * setup, a font, centred text and two kinds of LED. A caller makes a picture, opens a painter on
 * it, calls prepare() once and then draws. The text and LED helpers save and restore the painter,
 * so its pen, brush and font come back unchanged.
 */
#include "ArtKit.h"

#include <QLinearGradient>
#include <QRadialGradient>

namespace ArtKit {

QImage blank(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so the fill is needed even for a fully transparent
    // picture.
    image.fill(Qt::transparent);
    return image;
}

QImage filled(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

void prepare(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

QFont font(int pixelSize, bool bold)
{
    QFont result(QStringLiteral("DejaVu Sans"));
    result.setStyleHint(QFont::SansSerif);
    // Pixels rather than points, so the text has the same size whatever the resolution of the
    // picture.
    result.setPixelSize(pixelSize);
    result.setBold(bold);
    return result;
}

void centredText(QPainter &painter, const QRectF &box, const QString &text, QColor colour,
                 const QFont &textFont)
{
    painter.save();
    painter.setFont(textFont);
    painter.setPen(colour);
    painter.drawText(box, Qt::AlignCenter, text);
    painter.restore();
}

// Paints from back to front: halo, bezel, lens, glint. A lit LED reaches out to 1.45 times the
// radius, so the caller must leave that much room around the centre.
void roundLed(QPainter &painter, QPointF centre, double radius, bool lit, QColor hue)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    if (lit) {
        // Soft halo first so that a lit LED reads at a glance even when small.
        QRadialGradient halo(centre, radius * 1.45);
        QColor glow = hue;
        glow.setAlpha(110);
        // 0.55 of 1.45 radii is about 0.8 of the radius, under the bezel painted next. What stays
        // visible is the ring outside the bezel, already fading towards alpha 0.
        halo.setColorAt(0.55, glow);
        halo.setColorAt(1.0, QColor(hue.red(), hue.green(), hue.blue(), 0));
        painter.setBrush(halo);
        painter.drawEllipse(centre, radius * 1.45, radius * 1.45);
    }
    // Bezel.
    painter.setBrush(QColor(0x0c, 0x0c, 0x0c));
    painter.drawEllipse(centre, radius, radius);
    const double lens = radius * 0.8;
    // Centred up and to the left of the lens, so the light seems to come from there.
    QRadialGradient body(centre - QPointF(lens * 0.3, lens * 0.35), lens * 1.3);
    if (lit) {
        body.setColorAt(0.0, QColor(255, 255, 235));
        body.setColorAt(0.25, hue.lighter(135));
        body.setColorAt(1.0, hue.darker(120));
    } else {
        body.setColorAt(0.0, hue.darker(300));
        body.setColorAt(1.0, hue.darker(700));
    }
    painter.setBrush(body);
    painter.drawEllipse(centre, lens, lens);
    // Specular glint.
    painter.setBrush(QColor(255, 255, 255, lit ? 170 : 45));
    painter.drawEllipse(centre - QPointF(lens * 0.35, lens * 0.4), lens * 0.28, lens * 0.2);
    painter.restore();
}

void rectLed(QPainter &painter, const QRectF &box, double corner, bool lit, QColor hue)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x0c, 0x0c, 0x0c));
    painter.drawRoundedRect(box, corner, corner);
    // Leaves a dark rim of 2 pixels: a box of 18 x 12 gets a lens of 14 x 8. The box must be
    // larger than 4 each way.
    const QRectF lens = box.adjusted(2, 2, -2, -2);
    QLinearGradient body(lens.topLeft(), lens.bottomLeft());
    if (lit) {
        body.setColorAt(0.0, hue.lighter(160));
        body.setColorAt(0.45, hue.lighter(110));
        body.setColorAt(1.0, hue.darker(115));
    } else {
        body.setColorAt(0.0, hue.darker(320));
        body.setColorAt(1.0, hue.darker(650));
    }
    painter.setBrush(body);
    painter.drawRoundedRect(lens, corner * 0.7, corner * 0.7);
    if (lit) {
        // A warm white glow over the lens, strongest in the middle; on a 14 x 8 lens its radius is
        // 14 * 0.6 = 8.4.
        QRadialGradient bloom(lens.center(), std::max(lens.width(), lens.height()) * 0.6);
        bloom.setColorAt(0.0, QColor(255, 255, 240, 150));
        bloom.setColorAt(1.0, QColor(255, 255, 240, 0));
        painter.setBrush(bloom);
        painter.drawRoundedRect(lens, corner * 0.7, corner * 0.7);
    }
    painter.setBrush(QColor(255, 255, 255, lit ? 120 : 30));
    painter.drawRoundedRect(QRectF(lens.left() + 2, lens.top() + 1, lens.width() - 4,
                                   lens.height() * 0.3),
                            corner * 0.5, corner * 0.5);
    painter.restore();
}

} // namespace ArtKit
