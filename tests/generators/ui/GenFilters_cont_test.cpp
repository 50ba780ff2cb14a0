#include "controls/LedCheckClass.h"
#include "controls/UlKBut.h"
#include "generators/GeneratParClass.h"
#include "generators/ui/GenFilters_cont.h"
#include "midi/Declarations.h"
#include "model/Q_6_Control_Module.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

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
    void clickLamp(std::int64_t index)
    {
        QTest::mouseClick(pane.EXCLF(index), Qt::LeftButton, {}, {4, 4});
    }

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
    QTest::mouseClick(pane.ResetBut(), Qt::LeftButton, {}, {5, 5});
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
    pane.ResizeMe(300);
    EXPECT_EQ(pane.PPGrid()->height(), 233);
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
