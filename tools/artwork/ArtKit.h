#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>

#include <functional>
#include <vector>

// Shared pieces of the artwork: the picture list, the palette and small drawing helpers.
namespace ArtKit {

// One finished picture: the file's base name (".png" is added) and its pixels.
struct Picture
{
    QString file;
    QImage image;
};
using PictureList = std::vector<Picture>;

// A transparent ARGB picture of the given size.
QImage blank(int width, int height);
// A picture filled with one colour.
QImage filled(int width, int height, QColor colour);

// Sets up antialiased painting on a picture.
void prepare(QPainter &painter);

// Sans-serif font at a pixel size, bold or not.
QFont font(int pixelSize, bool bold = true);

// Text centred in a rectangle.
void centredText(QPainter &painter, const QRectF &box, const QString &text, QColor colour,
                 const QFont &textFont);

// A round LED of radius r at centre c, lit or dark, in the given hue.
void roundLed(QPainter &painter, QPointF centre, double radius, bool lit, QColor hue);
// A rectangular LED lens.
void rectLed(QPainter &painter, const QRectF &box, double corner, bool lit, QColor hue);

// Palette of the hardware look.
namespace Palette {
inline const QColor panel{0x23, 0x23, 0x23};
inline const QColor sectionTop{0x31, 0x31, 0x35};
inline const QColor sectionBottom{0x25, 0x25, 0x28};
inline const QColor caption{0xf2, 0xf2, 0xf2};
inline const QColor accent{0xff, 0x8c, 0x1a};
inline const QColor ledRed{0xff, 0x35, 0x2a};
inline const QColor ledGreen{0x5c, 0xf0, 0x4a};
inline const QColor ledAmber{0xff, 0xb0, 0x20};
inline const QColor lcdCyan{0xb6, 0xff, 0xfd};
} // namespace Palette

} // namespace ArtKit
