#pragma once

#include <QColor>
#include <QPainter>

#include <cstdint>

// Drawing shared by the LED check boxes: the two LED pictures and the captioned layout.
namespace LedCheckDrawing {

// The lit or unlit LED picture.
const QPixmap &led(bool lit);

// Top of the LED of a captioned box of the given height: (height - 12) / 2 truncated toward
// zero, so that heights below 12 still give 0 down to 11 and -1 at 10.
int captionedLedTop(int height);

// The LED and, when the caption is not empty, the caption at x 24 on the LED's baseline;
// with an empty caption the LED sits at the top-left corner.
void paintCaptioned(QPainter &g, bool lit, const QString &caption, QColor colour,
                    std::int64_t textSize, int height);

} // namespace LedCheckDrawing
