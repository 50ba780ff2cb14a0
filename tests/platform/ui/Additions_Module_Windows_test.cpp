/*
 * Paints into small in-memory images and checks the result through the painter's pen for cell text
 * and through single pixels for backgrounds. The dark-mode override is state shared between tests,
 * so a test that depends on the mode sets it before painting, and the fixture sets it to -1 after
 * each test.
 */
#include "platform/gui/Additions_Module_Windows.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace {

class CellPainting : public ::testing::Test
{
protected:
    void TearDown() override { Additions_Module::setDarkModeOverride(-1); }

    // The pen colour a cell-text call leaves, starting from a marker colour the list set.
    static QRgb textColour(bool top, std::int64_t row, std::int64_t selected, std::int64_t column)
    {
        QImage image(10, 10, QImage::Format_RGB32);
        QPainter painter(&image);
        painter.setPen(QColor::fromRgb(0x123456));
        if (top)
            Additions_Module::Top_CellText(painter, row, selected, column);
        else
            Additions_Module::Kid_CellText(painter, row, selected, column);
        // The mask drops the alpha byte that QColor::rgb() sets to 0xFF; without it an untouched
        // marker would read 0xFF123456 and match no table entry.
        return painter.pen().color().rgb() & 0xFFFFFF;
    }
};

TEST_F(CellPainting, TextColoursFollowModeSelectionAndColumn)
{
    // Must equal the marker pen set in textColour, since it stands for a call that left the pen
    // alone.
    constexpr QRgb unchanged = 0x123456;
    // A row equal to selected is the selected one; -1 matches no row, so row 0 gets the unselected
    // colours. The kid and top colours differ only for column 0 of an unselected row in light
    // mode.
    const struct
    {
        bool dark;
        std::int64_t row, selected, column;
        QRgb kid, top;
    } cases[] = {
        {false, 4, 4, 0, 0x000000, 0x000000},  {false, 4, 4, 1, 0x000000, 0x000000},
        {false, 3, 4, 0, 0x8BBEF1, 0xFCD381},  {false, 3, 4, 1, 0xFFFFFF, 0xFFFFFF},
        {false, 3, 4, 2, 0x6098D7, 0x6098D7},  {false, 3, 4, 3, unchanged, unchanged},
        {false, 0, -1, 0, 0x8BBEF1, 0xFCD381}, {true, 4, 4, 0, 0xB58B0F, 0xB58B0F},
        {true, 4, 4, 1, unchanged, unchanged}, {true, 2, 4, 3, 0x6098D7, 0x6098D7},
    };
    for (const auto &expected : cases) {
        SCOPED_TRACE(std::to_string(expected.dark) + " row " + std::to_string(expected.row) +
                     " column " + std::to_string(expected.column));
        Additions_Module::setDarkModeOverride(expected.dark ? 1 : 0);
        EXPECT_EQ(textColour(false, expected.row, expected.selected, expected.column),
                  expected.kid);
        EXPECT_EQ(textColour(true, expected.row, expected.selected, expected.column), expected.top);
    }
}

TEST_F(CellPainting, CellBackgroundIsBlackInLightModeWithAGreySeparatorOnTheLastRow)
{
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        Additions_Module::setDarkModeOverride(dark ? 1 : 0);
        QImage image(20, 8, QImage::Format_RGB32);
        // A filler colour that shows whether the background was painted: in dark mode pixel (5, 3)
        // must still hold it.
        image.fill(QColor::fromRgb(0x445566));
        {
            // The inner scope ends the painter before the pixels are read.
            QPainter painter(&image);
            Additions_Module::Lib_CellBack(painter, 20, 8);
        }
        EXPECT_EQ(image.pixel(5, 3) & 0xFFFFFF, dark ? 0x445566U : 0x000000U);
        EXPECT_EQ(image.pixel(0, 7) & 0xFFFFFF, 0x7F7F7FU);
        EXPECT_EQ(image.pixel(19, 7) & 0xFFFFFF, 0x7F7F7FU);
        // With a height of 8 the separator lies on y = 7, so y = 6 must not have its colour.
        EXPECT_NE(image.pixel(19, 6) & 0xFFFFFF, 0x7F7F7FU);
    }
}

TEST_F(CellPainting, WindowBackgroundFillsTheWholeDevice)
{
    QImage image(30, 12, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        Additions_Module::FillBackColor(painter);
    }
    // Opposite corners of the 30 by 12 image, white beforehand, show that the fill reaches both
    // extremes.
    EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, 0x202124U);
    EXPECT_EQ(image.pixel(29, 11) & 0xFFFFFF, 0x202124U);
}

} // namespace
