// The bank browser's lists and the bank manager's lists draw their rows differently but share
// the row plumbing: a press and a move past the drag distance drag the pressed row out, the
// wheel scrolls both ways, and the scroll range follows the list's height.

#include "ProgramListsFixture.h"

#include "banks/ui/ListBox_Prog_Class.h"
#include "banks/ui/List_Box_Class.h"
#include "support/Pointer.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <functional>

namespace {

// Runs the same checks over two list widgets, a List_Box_Class and a ListBox_Prog_Class, to hold
// their shared mouse, wheel and scroll range behaviour together. SetUp fixes the row height at 20
// before building them, so a test can turn a row into a pixel position. Tests loop over lists()
// and reach the drag callback through dragEndsOf(); the synthetic events go to the viewport.
class ProgramRowListsTest : public ProgramListsFixture
{
protected:
    static constexpr int RowHeight = 20;

    void SetUp() override
    {
        ProgramListsFixture::SetUp();
        NewLibrary_Module::RowsHeight = RowHeight;
        auto browserList = std::make_unique<List_Box_Class>();
        browserList->Change_View(1);
        browserList->Populate_Bank(2);
        browser = std::move(browserList);
        manager = std::make_unique<ListBox_Prog_Class>();
        for (QAbstractScrollArea *list : lists()) {
            list->resize(230, 400);
            list->show();
        }
    }

    void TearDown() override
    {
        // Both widgets go before the fixture's own teardown, so neither outlives what the fixture
        // set up.
        browser.reset();
        manager.reset();
        ProgramListsFixture::TearDown();
    }

    // The pointers don't own the widgets and hold only until TearDown; both members must be filled
    // before the call.
    std::vector<QAbstractScrollArea *> lists() { return {browser.get(), manager.get()}; }

    // QAbstractScrollArea knows nothing of DragRow, so the concrete type has to be found first.
    // The static_cast is unchecked: pass only widgets from lists().
    static ProgramDragEnds &dragEndsOf(QAbstractScrollArea *list)
    {
        if (auto *bankList = dynamic_cast<List_Box_Class *>(list))
            return *bankList;
        return *static_cast<ListBox_Prog_Class *>(list);
    }

    // A negative delta scrolls down and a positive one up; 120 is one notch of a usual wheel.
    // sendEvent delivers before returning, so the scroll bar can be read right after the call.
    static void wheel(QWidget *viewport, int delta)
    {
        const QPointF at(20, 20);
        QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
    }

    std::unique_ptr<List_Box_Class> browser;
    std::unique_ptr<ListBox_Prog_Class> manager;
};

TEST_F(ProgramRowListsTest, APressAndAMovePastTheDragDistanceDragThePressedRow)
{
    for (QAbstractScrollArea *list : lists()) {
        // Names the list's class in a failure, as both run through the same lines.
        SCOPED_TRACE(list->metaObject()->className());
        std::vector<int> dragged;
        dragEndsOf(list).DragRow = [&](QMimeData &, int row) {
            dragged.push_back(row);
            return false;
        };
        QWidget *viewport = list->viewport();
        // y is 3 * 20 + 5 = 65, five pixels into row 3 while the list is unscrolled.
        const QPoint press(30, 3 * RowHeight + 5);
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, press);
        QTest::mouseMove(viewport, press + QPoint(1, 0));
        EXPECT_TRUE(dragged.empty()) << "a move within the drag distance is a click";
        // Two pixels past the limit. With a drag distance of 10, far is 12: the first long move
        // ends at y 77, still in row 3, the second at 89, in row 4, and yet only row 3 is
        // reported.
        const int far = QApplication::startDragDistance() + 2;
        QTest::mouseMove(viewport, press + QPoint(0, far));
        EXPECT_EQ(dragged, std::vector<int>{3});
        QTest::mouseMove(viewport, press + QPoint(0, 2 * far));
        EXPECT_EQ(dragged, std::vector<int>{3}) << "one press, one drag";
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, press + QPoint(0, 2 * far));

        // A click on a row, then a press in the empty space under the last row: the move
        // after it drags nothing, not the row clicked before.
        list->resize(230, 101 * RowHeight + 40);
        dragged.clear();
        Pointer::clickOn(*viewport, QPoint(30, 5 * RowHeight + 5));
        // The 100 rows end at y 2000 and the list is now 2060 high, so y 2010 is visible but would
        // be row 100, one past the last index, 99.
        const QPoint below(30, 100 * RowHeight + 10);
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, below);
        QTest::mouseMove(viewport, below + QPoint(0, far));
        EXPECT_TRUE(dragged.empty());
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, below + QPoint(0, far));
    }
}

TEST_F(ProgramRowListsTest, TheWheelScrollsBothWaysAndTheRangeFollowsTheHeight)
{
    for (QAbstractScrollArea *list : lists()) {
        SCOPED_TRACE(list->metaObject()->className());
        QScrollBar *bar = list->verticalScrollBar();
        const int rows = 100;
        // The range ends where the last row meets the bottom edge: 2000 pixels of rows less the
        // visible height.
        EXPECT_EQ(bar->maximum(), rows * RowHeight - list->viewport()->height());
        wheel(list->viewport(), -120);
        EXPECT_GT(bar->value(), 0);
        EXPECT_EQ(bar->value() % RowHeight, 0) << "whole rows";
        // One notch back must undo one notch down exactly, ending at the top.
        wheel(list->viewport(), 120);
        EXPECT_EQ(bar->value(), 0);

        // A taller list shows more rows, so the maximum must shrink and the page step grow with
        // the viewport.
        list->resize(230, 600);
        EXPECT_EQ(bar->maximum(), rows * RowHeight - list->viewport()->height());
        EXPECT_EQ(bar->pageStep(), list->viewport()->height());
    }
}

} // namespace
