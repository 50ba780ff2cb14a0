/*
 * Tiles a picture over a panel and centres a window on the main screen. The shorter
 * PaintBackground fetches its picture by name and hands it to the other, which does the drawing.
 */
#include "platform/gui/Declaration_Module_Windows.h"

#include "model/Declaration_Module.h"
#include "platform/gui/Pictures.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

namespace Declaration_Module {

namespace {
constexpr std::int64_t TileWidth = 960;
constexpr std::int64_t TileHeight = 630;
} // namespace

void PaintBackground(QPainter &painter, std::int64_t width, std::int64_t height)
{
    PaintBackground(painter, platform::Pictures::get(QStringLiteral("ParGBack.bmp")), width,
                    height);
}

void PaintBackground(QPainter &painter, const QPixmap &picture, std::int64_t width,
                     std::int64_t height)
{
    // A null picture leaves the panel as it was.
    if (picture.isNull())
        return;
    // Both bounds are inclusive: a width of 960 still starts a second column at x = 960.
    for (std::int64_t y = 0; y <= height; y += TileHeight)
        for (std::int64_t x = 0; x <= width; x += TileWidth)
            painter.drawPixmap(static_cast<int>(x), static_cast<int>(y), picture);
}

void CenterWithSize(QWidget &window)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a screen, an area of 1024 by 768 stands in.
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const std::int64_t W = area.width();
    const std::int64_t H = area.height();
    // A window 1001 wide on an area 1920 wide gives 459.5, cut to 459. A window wider than the
    // area gives a negative offset, hence the limits 0 and W passed to AssertSize below.
    const auto x = static_cast<std::int64_t>((static_cast<double>(W) - window.width()) / 2.0);
    const auto y = static_cast<std::int64_t>((static_cast<double>(H) - window.height()) / 2.0);
    window.show();
    window.move(area.left() + static_cast<int>(AssertSize(x, 0, W)),
                area.top() + static_cast<int>(AssertSize(y, 0, H)));
}

} // namespace Declaration_Module
