/*
 * Checks the colours of a table list and the settings it forces on itself when shown. Several
 * tests call its paint methods directly with a painter on a small image, then read back the pen or
 * the pixels. The last two grab the viewport instead, so the same rules are seen through a real
 * paint.
 */
#include "ControlTestSupport.h"

#include "controls/List_BoxClass.h"
#include "platform/gui/Pictures.h"

#include <QHeaderView>
#include <QPainter>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <array>

namespace {

// Returns the pen colour List_CellText leaves behind. The pen starts as (1, 2, 3), a colour the
// list does not use, so getting it back means that the method set none. The image is never filled
// because only the pen is read.
QColor penAfter(List_BoxClass &list, std::int64_t row, std::int64_t selected, std::int64_t column)
{
    QImage cell(10, 10, QImage::Format_ARGB32);
    QPainter g(&cell);
    g.setPen(QColor(1, 2, 3));
    list.List_CellText(g, row, selected, column);
    return g.pen().color();
}

// The counts are set first because an item needs an existing cell. setItem hands each item to the
// table, which deletes it.
void fill(List_BoxClass &list, int rows, int columns)
{
    list.setColumnCount(columns);
    list.setRowCount(rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            list.setItem(r, c, new QTableWidgetItem(QString("%1-%2").arg(r).arg(c)));
}

} // namespace

TEST(List_BoxClass, FixedSettingsOverrideTheOwnersAfterOpenMe)
{
    List_BoxClass list;
    QSignalSpy opened(&list, &List_BoxClass::OpenMe);
    // The handler asks for rows of 40, a grid and a larger font, and all three are overridden, so
    // the list applies its own settings after the signal. The column count of 3 survives and stays
    // the owner's choice.
    QObject::connect(&list, &List_BoxClass::OpenMe, [&] {
        list.setColumnCount(3);
        list.setFont(QFont("Helvetica", 20));
        list.verticalHeader()->setDefaultSectionSize(40);
        list.setShowGrid(true);
    });
    list.show();
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(list.columnCount(), 3);
    EXPECT_EQ(list.verticalHeader()->defaultSectionSize(), 22);
    EXPECT_FALSE(list.showGrid());
    EXPECT_EQ(list.font().pixelSize(), 12);
}

TEST(List_BoxClass, RefreshLeavesOneColumn)
{
    List_BoxClass list;
    list.setColumnCount(3);
    list.RefreshMe();
    EXPECT_EQ(list.columnCount(), 1);
}

TEST(List_BoxClass, TextColourByColumnAndSelection)
{
    List_BoxClass list;
    struct Case
    {
        std::int64_t row, selected, column;
        QColor expected;
    };
    // A selected row wins over the column, as columns 0 and 5 show. Otherwise columns 0, 1 and 2
    // have their own colours and column 3 leaves the pen alone. A selected value of -1 matches no
    // row.
    const std::array cases{
        Case{2, 2, 0, QColor(0xff, 0xff, 0xee)}, Case{2, 2, 5, QColor(0xff, 0xff, 0xee)},
        Case{1, -1, 0, QColor(0xd3, 0xa4, 0x12)}, Case{1, 2, 1, QColor(0xff, 0xff, 0xff)},
        Case{1, -1, 2, QColor(0x60, 0x98, 0xd7)}, Case{1, -1, 3, QColor(1, 2, 3)}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "/" << c.selected << "/" << c.column);
        EXPECT_EQ(penAfter(list, c.row, c.selected, c.column), c.expected);
    }
}

// Every selected row, not only the first, draws its texts near white: the columns' own colours
// (the category blue above all) are lost on the selection.
TEST(List_BoxClass, EverySelectedRowIsNearWhite)
{
    List_BoxClass list;
    fill(list, 6, 3);
    list.setSelectionMode(QAbstractItemView::MultiSelection);
    EXPECT_EQ(list.firstSelectedRow(), -1);
    // Row 4 is selected before row 2, so the answer 2 means the lowest index and not the earliest
    // choice. Multi-selection keeps row 4 selected when row 2 is added.
    list.selectRow(4);
    list.selectRow(2);
    EXPECT_EQ(list.firstSelectedRow(), 2);
    QImage cell(10, 10, QImage::Format_ARGB32);
    QPainter g(&cell);
    for (const int column : {0, 2}) {
        // Row 4 is selected but is not firstSelectedRow(), so comparing with that row alone would
        // give the column colour here.
        list.Event_CellTextPaint(g, 4, column);
        EXPECT_EQ(g.pen().color(), QColor(0xff, 0xff, 0xee));
        list.Event_CellTextPaint(g, 2, column);
        EXPECT_EQ(g.pen().color(), QColor(0xff, 0xff, 0xee));
    }
    list.Event_CellTextPaint(g, 3, 0);
    EXPECT_EQ(g.pen().color(), QColor(0xd3, 0xa4, 0x12));
    list.Event_CellTextPaint(g, 3, 2);
    EXPECT_EQ(g.pen().color(), QColor(0x60, 0x98, 0xd7));
}

TEST(List_BoxClass, CellBackgroundIsTheLcdBandOrBlackPastTheLastRow)
{
    List_BoxClass list;
    fill(list, 2, 2);
    const QImage band = platform::Pictures::image("KeLCD");
    ASSERT_FALSE(band.isNull());

    QImage cell(240, 22, QImage::Format_ARGB32);
    cell.fill(Qt::red);
    {
        // The inner scope ends the painter before the image is read. The red fill would show
        // through if nothing were painted.
        QPainter g(&cell);
        EXPECT_FALSE(list.Event_CellBackgroundPaint(g, cell.size(), 1, 0));
    }
    EXPECT_EQ(cell.pixel(100, 10), band.pixel(100, 10));

    // With two rows filled, 2 is the first index past the end and 7 lies well beyond it. Here the
    // method returns true, whereas it returned false for the filled row above.
    for (int row : {2, 7}) {
        cell.fill(Qt::red);
        QPainter g(&cell);
        EXPECT_TRUE(list.Event_CellBackgroundPaint(g, cell.size(), row, 0));
        g.end();
        EXPECT_EQ(ControlTestSupport::rgbAt(cell, 100, 10), 0x000000U);
    }
}

TEST(List_BoxClass, EmptyListShowsBlackRows)
{
    List_BoxClass list;
    list.setColumnCount(1);
    list.resize(240, 120);
    list.show();
    const QImage image = list.viewport()->grab().toImage();
    EXPECT_EQ(ControlTestSupport::rgbAt(image, 50, 60), 0x000000U);
}

TEST(List_BoxClass, FilledRowsShowTheBandAndColouredText)
{
    List_BoxClass list;
    fill(list, 3, 2);
    list.horizontalHeader()->hide();
    list.setColumnWidth(0, 60);
    list.setColumnWidth(1, 160);
    list.resize(240, 120);
    list.show();
    const QImage image = list.viewport()->grab().toImage();
    // Row 0 lies on the band (not black); below the third row the list is black.
    EXPECT_NE(ControlTestSupport::rgbAt(image, 50, 2), 0x000000U);
    // Rows are 22 high, so y 76 lies where a fourth row would be, still inside the 120 high list.
    EXPECT_EQ(ControlTestSupport::rgbAt(image, 50, 22 * 3 + 10), 0x000000U);
    // Some amber ink in column 0 of row 1.
    bool amber = false;
    for (int y = 22; y < 44 && !amber; ++y)
        for (int x = 0; x < 60 && !amber; ++x) {
            // The bounds are looser than the exact amber (211, 164, 18) so that smoothed glyph
            // edges can count too.
            const QColor c = image.pixelColor(x, y);
            amber = c.red() > 150 && c.green() > 110 && c.blue() < 80;
        }
    EXPECT_TRUE(amber);
}
