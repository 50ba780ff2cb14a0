/*
 * Covers an area with fixed-size tiles of one background picture, and draws nothing when that
 * picture is not available.
 */
#include "sequencer/ui/Sequen_Module_Paint.h"

#include "platform/gui/Pictures.h"

#include <QPainter>
#include <QPixmap>

namespace Sequen_Module {

void MakeBackGround(QPainter &g, std::int64_t width, std::int64_t height)
{
    constexpr int Tile = 100;
    const QPixmap &picture = platform::Pictures::get(QStringLiteral("ParGBack.bmp"));
    if (picture.isNull())
        return;
    // Both bounds are inclusive: a width of 200 gives columns at 0, 100 and 200.
    for (std::int64_t x = 0; x <= width; x += Tile)
        for (std::int64_t y = 0; y <= height; y += Tile)
            g.drawPixmap(static_cast<int>(x), static_cast<int>(y), picture, 0, 0, Tile, Tile);
}

} // namespace Sequen_Module
