#include "controls/LedCheckClass.h"
#include "controls/UlKBut.h"
#include "generators/GeneratParClass.h"
#include "generators/ui/GenFilters_cont.h"
#include "midi/Declarations.h"
#include "model/Q_6_Control_Module.h"
#include "support/Pointer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <map>

namespace {

class ExclusionPane : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (!Q_6_Control_Module::isLoaded())
            Q_6_Control_Module::Load_G6_Parameters();
    }
    void SetUp() override { pane.show(); }
    void TearDown() override { Declarations::GONOT = false; }

    bool ticked(int row) const { return pane.PPGrid()->item(row, 1)->checkState() == Qt::Checked; }
    std::uint8_t byte(std::int64_t row)
    {
        return pane.GEN_OBJ().GF_FILTER[static_cast<std::size_t>(row)];
    }
    void clickLamp(std::int64_t index) { Pointer::clickOn(*pane.EXCLF(index), QPoint(4, 4)); }

    GenFilters_cont pane;
};

TEST_F(ExclusionPane, OpensWithEveryRowListedAndNothingExcluded)
{
    ASSERT_EQ(pane.PPGrid()->rowCount(), 125);
    EXPECT_EQ(pane.PPGrid()->item(0, 0)->text(), "000");
    EXPECT_EQ(pane.PPGrid()->item(124, 0)->text(), "124");
    EXPECT_EQ(pane.PPGrid()->item(5, 2)->text().toStdString(), pane.GEN_OBJ().GenPar_Desc[5]);
    for (int row = 0; row < 125; ++row)
        EXPECT_FALSE(ticked(row));
    EXPECT_EQ(pane.EXCLF(0)->y(), 57);
    EXPECT_EQ(pane.EXCLF(17)->y(), 397);
    EXPECT_EQ(pane.EXCLF(100)->y(), 427);
    EXPECT_EQ(pane.ResetBut()->y(), 453);
    EXPECT_EQ(pane.EXCLF(18), nullptr);
    EXPECT_EQ(pane.EXCLF(3)->GroupType, 11);
    EXPECT_FALSE(pane.EXCLF(0)->Value);
}

// Every caption shows whole in the part of its column that the list shows, the longest
// ("FILTER DRIVE<>FEEDBACK") too.
TEST_F(ExclusionPane, EveryCaptionFitsItsVisibleColumn)
{
    QTableWidget &grid = *pane.PPGrid();
    const int visible = grid.viewport()->width() - grid.columnViewportPosition(2);
    bool longestSeen = false;
    for (int row = 0; row < grid.rowCount(); ++row) {
        const QTableWidgetItem &caption = *grid.item(row, 2);
        const QFont font = caption.data(Qt::FontRole).isValid()
                               ? caption.data(Qt::FontRole).value<QFont>()
                               : grid.font();
        // The cell keeps a few pixels of margin on each side.
        EXPECT_LE(QFontMetrics(font).horizontalAdvance(caption.text()) + 6, visible)
            << caption.text().toStdString();
        longestSeen = longestSeen || caption.text() == "FILTER DRIVE<>FEEDBACK";
    }
    EXPECT_TRUE(longestSeen);
}

// The ink of a row's first glyph in the caption column: its box within the cell, as drawn.
QRect firstGlyphInk(const QImage &shown, const QRect &cell)
{
    // White text on the dark cell colour: ink is what is clearly lighter than the cell.
    const auto ink = [&](int x, int y) { return qRed(shown.pixel(x, y)) > 0x70; };
    int left = -1;
    int right = -1;
    for (int x = cell.left(); x <= cell.right() && (left < 0 || right < 0); ++x) {
        bool any = false;
        for (int y = cell.top(); y <= cell.bottom() && !any; ++y)
            any = ink(x, y);
        if (any && left < 0)
            left = x;
        else if (!any && left >= 0)
            right = x - 1;
    }
    if (left < 0 || right < 0)
        return {};
    int top = cell.bottom();
    int bottom = cell.top();
    for (int x = left; x <= right; ++x)
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            if (ink(x, y)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return QRect(QPoint(left, top), QPoint(right, bottom)).translated(-cell.topLeft());
}

// Every row draws in the list's own font, also the long names ("OSC 3 SAW RAMP SEL", "AMP
// VELOCITY ON/OFF") that were once fitted to a font the list no longer has: by the font each
// cell draws with, by the rows' heights, and by the drawn pixels (the first letter of a row is
// as tall as the same letter of any other row).
TEST_F(ExclusionPane, EveryRowDrawsInTheListsOwnFont)
{
    QTableWidget &grid = *pane.PPGrid();
    const QFont listFont = grid.font();
    const QFontMetrics listMetrics(listFont);
    for (int row = 0; row < grid.rowCount(); ++row)
        for (const int column : {0, 2}) {
            const QTableWidgetItem &cell = *grid.item(row, column);
            const QFont font = cell.data(Qt::FontRole).isValid()
                                   ? cell.data(Qt::FontRole).value<QFont>()
                                   : listFont;
            SCOPED_TRACE(cell.text().toStdString());
            EXPECT_EQ(font.pixelSize(), listFont.pixelSize());
            EXPECT_EQ(QFontMetrics(font).height(), listMetrics.height());
            EXPECT_EQ(grid.rowHeight(row), grid.rowHeight(0));
        }

    // Page through the list and compare the first letters drawn, as the pane opened and after
    // the view made it shorter and taller again.
    std::map<QChar, std::pair<QRect, QString>> firstOfLetter;
    for (const int paneHeight : {0, 300, 555}) {
        SCOPED_TRACE(paneHeight);
        if (paneHeight > 0)
            pane.ResizeMe(paneHeight);
        QApplication::processEvents();
        const int rowsShown = grid.viewport()->height() / grid.rowHeight(0);
        ASSERT_GT(rowsShown, 0);
        for (int top = 0; top < grid.rowCount(); top += rowsShown) {
            grid.scrollToItem(grid.item(top, 0), QAbstractItemView::PositionAtTop);
            const QImage shown =
                grid.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
            for (int row = top; row < std::min(top + rowsShown, grid.rowCount()); ++row) {
                const QRect cell(grid.columnViewportPosition(2), grid.rowViewportPosition(row),
                                 grid.columnWidth(2), grid.rowHeight(row));
                if (cell.bottom() >= shown.height())
                    continue;
                const QString name = grid.item(row, 2)->text();
                const QRect glyph = firstGlyphInk(shown, cell.intersected(shown.rect()));
                ASSERT_FALSE(glyph.isEmpty()) << name.toStdString();
                const auto [seen, added] = firstOfLetter.try_emplace(name.at(0), glyph, name);
                // Neighbouring glyphs may touch, so only the height is compared.
                EXPECT_EQ(glyph.height(), seen->second.first.height())
                    << name.toStdString() << " beside " << seen->second.second.toStdString();
            }
        }
    }
    EXPECT_TRUE(firstOfLetter.count(QLatin1Char('O')) && firstOfLetter.count(QLatin1Char('A')));
}

TEST_F(ExclusionPane, ALampSetsItsWholeGroupToItsOwnState)
{
    QSignalSpy changed(&pane, &GenFilters_cont::Changed);
    const GeneratParClass &engine = pane.GEN_OBJ();
    std::int64_t handTicked = -1;
    for (std::int64_t row = 0; row <= engine.GenPar_Count; ++row)
        if (engine.GenPar_Group[static_cast<std::size_t>(row)] == 11)
            handTicked = row;
    pane.PPGrid_CellClick(static_cast<int>(handTicked), 2);
    EXPECT_TRUE(ticked(static_cast<int>(handTicked)));
    EXPECT_EQ(changed.count(), 0) << "a click on the caption raises nothing";

    clickLamp(3);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(engine.GF_BUTSET[3], 1);
    for (std::int64_t row = 0; row <= engine.GenPar_Count; ++row) {
        const bool inGroup = engine.GenPar_Group[static_cast<std::size_t>(row)] == 11;
        EXPECT_EQ(ticked(static_cast<int>(row)), inGroup) << row;
        EXPECT_EQ(byte(row) != 0, inGroup) << row;
    }
    clickLamp(3);
    EXPECT_FALSE(ticked(static_cast<int>(handTicked))) << "also the row ticked by hand";
    EXPECT_EQ(engine.GF_BUTSET[3], 0);

    clickLamp(100);
    for (std::int64_t row = 0; row <= engine.GenPar_Count; ++row)
        EXPECT_EQ(ticked(static_cast<int>(row)), row >= 105) << row;
}

TEST_F(ExclusionPane, TicksReachTheEngineOnlyWhileNotBusyAndResetClearsAll)
{
    QSignalSpy changed(&pane, &GenFilters_cont::Changed);
    pane.PPGrid()->item(7, 1)->setCheckState(Qt::Checked);
    EXPECT_EQ(byte(7), 1);
    EXPECT_EQ(changed.count(), 1);
    Declarations::GONOT = true;
    pane.PPGrid()->item(8, 1)->setCheckState(Qt::Checked);
    EXPECT_EQ(byte(8), 0);
    EXPECT_EQ(changed.count(), 1);
    Declarations::GONOT = false;

    clickLamp(0);
    changed.clear();
    Pointer::clickOn(*pane.ResetBut(), QPoint(5, 5));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(pane.EXCLF(0)->Value);
    EXPECT_EQ(pane.GEN_OBJ().GF_BUTSET[0], 0);
    for (int row = 0; row < 125; ++row) {
        EXPECT_FALSE(ticked(row));
        EXPECT_EQ(byte(row), 0);
    }

    // Stored bytes come back as ticks and lamps without an event.
    pane.GEN_OBJ().GF_FILTER[9] = 2;
    pane.GEN_OBJ().GF_BUTSET[100] = 1;
    pane.LoadPref();
    EXPECT_TRUE(ticked(9));
    EXPECT_TRUE(pane.EXCLF(100)->Value);
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(ExclusionPane, ResizingStretchesTheListWithinItsLimits)
{
    const int listHeight = pane.PPGrid()->height();
    pane.ResizeMe(9);
    EXPECT_EQ(pane.height(), 555);
    pane.ResizeMe(76);
    EXPECT_EQ(pane.height(), 76);
    EXPECT_EQ(pane.PPGrid()->height(), listHeight);
    // 300 leaves 300 - 57 - 10 = 233 pixels: the list takes the 12 whole rows of 18 that fit,
    // with its frame, and ends on a whole row.
    pane.ResizeMe(300);
    const int frame = 2 * pane.PPGrid()->frameWidth();
    EXPECT_EQ(pane.PPGrid()->height(), 12 * 18 + frame);
    EXPECT_EQ(pane.PPGrid()->viewport()->height() % 18, 0);
}

} // namespace

namespace {

// Every parameter name of the list is whole inside the part of its column the list shows, and
// the list with its scroll bar stays inside the pane.
TEST_F(ExclusionPane, EveryParameterNameIsShownWhole)
{
    QTableWidget &grid = *pane.PPGrid();
    const int shownRight = grid.viewport()->width();
    const int left = grid.columnViewportPosition(2);
    const int right = std::min(left + grid.columnWidth(2), shownRight);
    const QFontMetrics metrics(grid.font());
    for (int row = 0; row < grid.rowCount(); ++row) {
        const QString name = grid.item(row, 2)->text();
        // The cell's own text margins (3 pixels each side in the styles in use).
        EXPECT_LE(metrics.horizontalAdvance(name) + 6, right - left) << name.toStdString();
    }
    EXPECT_LE(metrics.horizontalAdvance(grid.item(grid.rowCount() - 1, 0)->text()) + 6,
              grid.columnWidth(0));
    EXPECT_LE(grid.geometry().right(), pane.width());
    EXPECT_LE(pane.findChild<QWidget *>(QStringLiteral("LS"))->geometry().right(), pane.width());
}

} // namespace
