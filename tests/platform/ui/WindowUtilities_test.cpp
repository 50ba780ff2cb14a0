/*
 * Checks a background tiled over an area and a window centred on the available part of the screen.
 * The tiling tests paint into an image in memory and read single pixels back. The centring tests
 * show a real window and work out the expected position from the screen at hand.
 */
#include "platform/gui/Declaration_Module_Windows.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <vector>

namespace {

// Paints with a 2 by 2 red tile and returns where red pixels begin a tile.
std::vector<QPoint> tilesPainted(int width, int height)
{
    // Reaches past x = 1920 and y = 1260, so a tile too many in either direction would be found.
    QImage canvas(2100, 1400, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    QPixmap tile(2, 2);
    tile.fill(Qt::red);
    {
        // The painter has to be gone before the canvas is read; its destructor ends the painting.
        QPainter painter(&canvas);
        Declaration_Module::PaintBackground(painter, tile, width, height);
    }
    std::vector<QPoint> found;
    for (int y = 0; y < canvas.height(); y += 630)
        for (int x = 0; x < canvas.width(); x += 960)
            if (canvas.pixelColor(x, y) == QColor(Qt::red))
                found.emplace_back(x, y);
    // Nothing outside the tile corners.
    EXPECT_EQ(canvas.pixelColor(5, 5), QColor(Qt::transparent));
    return found;
}

TEST(PaintBackground, TilesEvery960By630WhileInsideTheArea)
{
    EXPECT_EQ(tilesPainted(959, 629), (std::vector<QPoint>{{0, 0}}));
    // The limit is inclusive: width 960 already starts a second tile at x = 960, while 959 does
    // not.
    EXPECT_EQ(tilesPainted(960, 629), (std::vector<QPoint>{{0, 0}, {960, 0}}));
    EXPECT_EQ(
        tilesPainted(1920, 630),
        (std::vector<QPoint>{{0, 0}, {960, 0}, {1920, 0}, {0, 630}, {960, 630}, {1920, 630}}));
}

TEST(PaintBackground, MissingPictureDrawsNothing)
{
    QImage canvas(100, 100, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    Declaration_Module::PaintBackground(painter, QPixmap(), 100, 100);
    painter.end();
    EXPECT_EQ(canvas.pixelColor(0, 0), QColor(Qt::transparent));
}

TEST(CenterWithSize, CentresOnTheAvailableAreaAndShows)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window;
    window.resize(301, 201);
    Declaration_Module::CenterWithSize(window);
    EXPECT_TRUE(window.isVisible());
    // The odd size fixes the rounding: on an area 800 wide, (800 - 301) / 2 gives 249.
    EXPECT_EQ(window.x(), area.left() + (area.width() - 301) / 2);
    EXPECT_EQ(window.y(), area.top() + (area.height() - 201) / 2);
}

TEST(CenterWithSize, LargerThanTheScreenStartsAtItsEdge)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window;
    window.resize(area.width() + 400, 100);
    Declaration_Module::CenterWithSize(window);
    // Plain centring would put the window 200 pixels left of the area, as (w - (w + 400)) / 2 =
    // -200; the position stops at the edge instead.
    EXPECT_EQ(window.x(), area.left());
    EXPECT_EQ(window.y(), area.top() + (area.height() - 100) / 2);
}

} // namespace
