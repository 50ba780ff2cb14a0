#pragma once

#include <cstdint>

class QPainter;
class QPixmap;
class QWidget;

// The window utilities of the shared module, which need the GUI.
namespace Declaration_Module {

// Tiles the panel background picture "ParGBack.bmp", unscaled, at every 960 by 630 pixels
// from (0, 0) while x <= width and y <= height, row by row.
void PaintBackground(QPainter &painter, std::int64_t width, std::int64_t height);
// The same with a given picture (the tile pitch stays 960 by 630 whatever its size).
void PaintBackground(QPainter &painter, const QPixmap &picture, std::int64_t width,
                     std::int64_t height);

// Shows the window centred on the available area of the main screen; a window larger than
// that area is placed at its left or top edge.
void CenterWithSize(QWidget &window);

} // namespace Declaration_Module
