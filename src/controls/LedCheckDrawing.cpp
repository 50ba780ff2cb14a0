/*
 * Picks the LED picture and places LED and caption for the captioned boxes.
 */
#include "controls/LedCheckDrawing.h"

#include "controls/rev_Module.h"
#include "platform/gui/Pictures.h"

namespace LedCheckDrawing {

const QPixmap &led(bool lit)
{
    return platform::Pictures::get(lit ? "LED_Ch1.bmp" : "LED_Ch0.bmp");
}

int captionedLedTop(int height)
{
    // Dividing by 2.0 keeps the half for trunc: height 17 gives 2.5 and so 2.
    return static_cast<int>(rev_Module::trunc((height - 12) / 2.0));
}

void paintCaptioned(QPainter &g, bool lit, const QString &caption, QColor colour,
                    std::int64_t textSize, int height)
{
    if (caption.isEmpty()) {
        rev_Module::draw_picture(g, led(lit), 0, 0);
        return;
    }
    const int y = captionedLedTop(height);
    rev_Module::draw_picture(g, led(lit), 0, y);
    g.setPen(colour);
    g.setFont(rev_Module::systemFont(static_cast<double>(textSize)));
    // drawText takes a baseline: at height 22 and textSize 12 the LED's top is 5 and the baseline
    // 17.
    g.drawText(QPoint(24, y + static_cast<int>(textSize)), caption);
}

} // namespace LedCheckDrawing
