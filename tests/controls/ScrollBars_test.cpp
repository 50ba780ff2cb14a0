#include "ControlTestSupport.h"

#include "controls/HorScrollClass.h"
#include "controls/HorScroll_Class.h"
#include "controls/List_BoxClass.h"
#include "controls/LscrollClass.h"
#include "controls/ScrollBarGeometry.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

// The thumb positions users see: the ratio is rounded to single precision before use.
TEST(ScrollBarGeometry, ThumbOffsetRoundsTheRatioToSinglePrecision)
{
    struct Case
    {
        std::int64_t value, max;
        int travel;
        std::int64_t expected;
    };
    const std::array cases{
        Case{100, 100, 280 - 74, 205}, // one short of the travel
        Case{41, 100, 280 - 74, 84},
        Case{63, 63, 536 - 92, 443},
        Case{9, 9, 209 - 92, 117},
        Case{0, 100, 206, 0},
        Case{-1, -1, 206, 206}, // a negative range puts the thumb at the far end
        Case{5, 0, 206, 0},     // an empty range keeps it at the start
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << "/" << c.max);
        EXPECT_EQ(ScrollBarGeometry::thumbOffset(c.value, c.max, c.travel), c.expected);
    }
}

TEST(ScrollBarGeometry, HitZonesAroundTheThumb)
{
    const ScrollBarGeometry g{280, 16, 16, 42};
    const std::int64_t c = g.thumbStart(50, 100);
    EXPECT_EQ(c, 16 + 102); // 50 * s(2.06) is just under 103
    using Zone = ScrollBarGeometry::Zone;
    EXPECT_EQ(g.hit(15, 50, 100), Zone::StepBack);
    EXPECT_EQ(g.hit(16, 50, 100), Zone::PageBack);
    EXPECT_EQ(g.hit(static_cast<int>(c) - 1, 50, 100), Zone::PageBack);
    EXPECT_EQ(g.hit(static_cast<int>(c), 50, 100), Zone::Thumb);
    EXPECT_EQ(g.hit(static_cast<int>(c) + 42, 50, 100), Zone::Thumb);
    EXPECT_EQ(g.hit(static_cast<int>(c) + 43, 50, 100), Zone::PageForward);
    EXPECT_EQ(g.hit(264, 50, 100), Zone::PageForward);
    EXPECT_EQ(g.hit(265, 50, 100), Zone::StepForward);
    // A value written outside the range: the end is added before truncating.
    EXPECT_EQ(g.thumbStart(-1, 100), 13);
}

TEST(ScrollBarGeometry, DragPutsTheThumbCentreUnderThePointer)
{
    const ScrollBarGeometry g{280, 16, 16, 42};
    for (std::int64_t value : {0, 17, 50, 99}) {
        const auto centre = g.thumbStart(value, 100) + 21;
        const std::int64_t dragged = g.dragValue(static_cast<int>(centre), 100);
        EXPECT_NEAR(static_cast<double>(dragged), static_cast<double>(value), 1.0);
    }
    EXPECT_EQ(g.dragValue(0, 100), -17);
    EXPECT_EQ(g.dragValue(100, 0), 0);
    // A bar too short for any travel (or shorter still) divides by nothing: the pointer past
    // the thumb's centre means the end, before it the start, and the thumb stays at the start.
    for (const int length : {74, 60, 20}) {
        SCOPED_TRACE(length);
        const ScrollBarGeometry tiny{length, 16, 16, 42};
        EXPECT_EQ(tiny.dragValue(60, 100), 100);
        EXPECT_EQ(tiny.dragValue(37, 100), 0);
        EXPECT_EQ(tiny.thumbStart(100, 100), 16);
        EXPECT_EQ(ScrollBarGeometry::thumbOffset(100, 100, tiny.travel()), 0);
    }
}

TEST(ScrollBarGeometry, ClampToZeroComesFirst)
{
    EXPECT_EQ(ScrollBarGeometry::clamp(-5, 10), 0);
    EXPECT_EQ(ScrollBarGeometry::clamp(15, 10), 10);
    EXPECT_EQ(ScrollBarGeometry::clamp(7, 10), 7);
    EXPECT_EQ(ScrollBarGeometry::clamp(5, -1), -1);
    EXPECT_EQ(ScrollBarGeometry::clamp(-5, -1), -1);
}

namespace {

class LscrollTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        bar.Orient = 1;
        bar.resize(280, 16);
        bar.show();
    }
    LscrollClass bar;
};

} // namespace

TEST_F(LscrollTest, SetPositionReportsOnlyRealChanges)
{
    QSignalSpy changed(&bar, &LscrollClass::Changed);
    bar.SetPosition(0);
    bar.SetPosition(-4);
    EXPECT_EQ(changed.count(), 0);
    bar.SetPosition(100);
    EXPECT_EQ(bar.Value, 100);
    bar.SetPosition(250);
    EXPECT_EQ(bar.Value, 100);
    EXPECT_EQ(changed.count(), 1);
    bar.SetPosition(3);
    EXPECT_EQ(changed.count(), 2);

    // Writing Value directly is silent; the morpher writes -1 so the next call always counts.
    bar.Value = -1;
    bar.SetPosition(3);
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(LscrollTest, NegativeMaxHoldsValueAtMax)
{
    bar.Max = -1;
    for (std::int64_t v : {5, 0, -9}) {
        bar.SetPosition(v);
        EXPECT_EQ(bar.Value, -1);
    }
}

TEST_F(LscrollTest, PressesStepPageOrGrabTheThumb)
{
    bar.SetPosition(50);
    QSignalSpy changed(&bar, &LscrollClass::Changed);
    EXPECT_FALSE(bar.Event_MouseDown(3, 8)); // left arrow: one step
    EXPECT_EQ(bar.Value, 49);
    EXPECT_FALSE(bar.Event_MouseDown(277, 8)); // right arrow
    EXPECT_EQ(bar.Value, 50);
    const auto c = static_cast<int>(bar.CalculateTop());
    EXPECT_TRUE(bar.Event_MouseDown(c, 8));
    EXPECT_TRUE(bar.Event_MouseDown(c + 42, 8));
    EXPECT_EQ(bar.Value, 50);
    EXPECT_FALSE(bar.Event_MouseDown(c - 1, 8));
    EXPECT_EQ(bar.Value, 40);
    const auto c2 = static_cast<int>(bar.CalculateTop());
    EXPECT_FALSE(bar.Event_MouseDown(c2 + 43, 8));
    EXPECT_EQ(bar.Value, 50);
    EXPECT_EQ(changed.count(), 4);

    bar.SetPosition(3);
    bar.Event_MouseDown(3, 8);
    bar.Event_MouseDown(3, 8);
    bar.Event_MouseDown(3, 8);
    EXPECT_EQ(bar.Value, 0);
    changed.clear();
    bar.Event_MouseDown(3, 8);
    EXPECT_EQ(changed.count(), 0);
}

TEST(Lscroll, VerticalArrowsStepByAPage)
{
    LscrollClass bar;
    bar.resize(16, 200);
    bar.LargeChange = 10;
    bar.SetPosition(30);
    bar.Event_MouseDown(8, 5);
    EXPECT_EQ(bar.Value, 20);
    bar.Event_MouseDown(8, 195);
    EXPECT_EQ(bar.Value, 30);
    bar.SetPosition(4);
    bar.Event_MouseDown(8, 5);
    EXPECT_EQ(bar.Value, 0);
}

TEST_F(LscrollTest, DraggingTheThumbFollowsThePointer)
{
    bar.SetPosition(50);
    QSignalSpy changed(&bar, &LscrollClass::Changed);
    const auto c = static_cast<int>(bar.CalculateTop());
    QTest::mousePress(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(c + 21, 8));
    QMouseEvent move(QEvent::MouseMove, QPointF(c + 21 + 60, 8),
                     bar.mapToGlobal(QPointF(c + 81, 8)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&bar, &move);
    EXPECT_NEAR(static_cast<double>(bar.CalculateTop()), c + 60.0, 2.0);
    // Beyond the end the value clamps.
    QMouseEvent far(QEvent::MouseMove, QPointF(1000, 8), bar.mapToGlobal(QPointF(1000, 8)),
                    Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&bar, &far);
    EXPECT_EQ(bar.Value, 100);
    QTest::mouseRelease(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(1000, 8));
    const int changes = static_cast<int>(changed.count());
    // Moves after the release do nothing.
    QMouseEvent after(QEvent::MouseMove, QPointF(30, 8), bar.mapToGlobal(QPointF(30, 8)),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&bar, &after);
    EXPECT_EQ(bar.Value, 100);
    EXPECT_EQ(changed.count(), changes);
}

TEST_F(LscrollTest, WheelStepsByOneAndIsNeverConsumed)
{
    bar.SetPosition(50);
    EXPECT_FALSE(bar.Mouse_Wheel(0, -5));
    EXPECT_EQ(bar.Value, 51);
    EXPECT_FALSE(bar.Mouse_Wheel(0, 1));
    EXPECT_EQ(bar.Value, 50);
    EXPECT_FALSE(bar.Mouse_Wheel(7, 0));
    EXPECT_EQ(bar.Value, 50);
    // A real wheel rolled away from the user (Qt's positive) is the framework's negative delta.
    EXPECT_FALSE(ControlTestSupport::wheel(bar, QPoint(100, 8), QPoint(0, 120)));
    EXPECT_EQ(bar.Value, 51);
    EXPECT_FALSE(ControlTestSupport::wheel(bar, QPoint(100, 8), QPoint(0, -360)));
    EXPECT_EQ(bar.Value, 50);
}

TEST_F(LscrollTest, HorizontalCaptionComesFromTheWindow)
{
    bar.SetPosition(41);
    const QImage silent = ControlTestSupport::render(bar);
    bar.GetCaption.set([this] { return QString::number(bar.Value) + " %"; });
    const QImage captioned = ControlTestSupport::render(bar);
    EXPECT_NE(silent, captioned);
    // The thumb sits 84 pixels into the track, which starts at 16.
    const int thumbLeft = 16 + 84;
    int whiteInThumb = 0;
    for (int x = thumbLeft; x < thumbLeft + 42; ++x)
        for (int y = 0; y < 16; ++y)
            if (qGray(captioned.pixel(x, y)) > 230)
                ++whiteInThumb;
    EXPECT_GT(whiteInThumb, 5);
}

namespace {

// A grid 288 high with rows of 18: 16 rows fit.
class BoundListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        grid.verticalHeader()->setMinimumSectionSize(1);
        grid.verticalHeader()->setDefaultSectionSize(18);
        grid.setColumnCount(1);
        grid.resize(200, 288);
        bar.resize(16, 100);
        bar.LSB = &grid;
        grid.show();
    }
    QTableWidget grid;
    LscrollClass bar;
};

} // namespace

TEST_F(BoundListTest, SetMaxDerivesRangeVisibilityAndHeight)
{
    struct Case
    {
        int rows;
        std::int64_t max;
        bool shown;
    };
    for (const Case &c : {Case{16, 1, false}, Case{17, 2, true}, Case{40, 25, true}}) {
        SCOPED_TRACE(c.rows);
        grid.setRowCount(c.rows);
        bar.SetMax();
        EXPECT_EQ(bar.Max, c.max);
        EXPECT_EQ(!bar.isHidden(), c.shown);
        EXPECT_EQ(bar.height(), 288);
    }
}

TEST_F(BoundListTest, PositionScrollsTheList)
{
    grid.setRowCount(40);
    bar.SetMax();
    bar.SetPosition(12);
    EXPECT_EQ(bar.Value, 12);
    EXPECT_EQ(grid.verticalScrollBar()->value(), 12);
    // A press re-derives the range first, so rows removed meanwhile shrink it.
    grid.setRowCount(20);
    bar.Event_MouseDown(8, 95);
    EXPECT_EQ(bar.Max, 5);
}

TEST(BoundLcdList, ScrollBarMovesTheLcdList)
{
    List_BoxClass list;
    list.setColumnCount(2);
    list.setRowCount(30);
    list.resize(240, 22 * 8);
    list.show();
    LscrollClass bar;
    bar.LSB = &list;
    bar.SetMax();
    EXPECT_EQ(bar.Max, 29 + 2 - 8);
    bar.SetPosition(10);
    EXPECT_EQ(list.verticalScrollBar()->value(), 10);
    EXPECT_EQ(list.rowAt(0), 10);
}

namespace {

class HorScrollTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        bar.Orient = 1;
        bar.Max = 9;
        bar.LargeChange = 2;
        bar.resize(209, 15);
        bar.show();
    }
    HorScrollClass bar;
};

} // namespace

TEST_F(HorScrollTest, NotifySwitchAndSilentSetValue)
{
    QSignalSpy changed(&bar, &HorScrollClass::Changed);
    bar.SetPosition(4, false);
    EXPECT_EQ(bar.Value, 4);
    EXPECT_EQ(changed.count(), 0);
    bar.SetPosition(5, true);
    EXPECT_EQ(changed.count(), 1);
    bar.SetPosition(50, true);
    EXPECT_EQ(bar.Value, 9);
    EXPECT_EQ(changed.count(), 2);

    bar.SetValue(200); // stored as given, even outside the range
    EXPECT_EQ(bar.Value, 200);
    EXPECT_EQ(changed.count(), 2);
    bar.SetMax(63);
    EXPECT_EQ(bar.Max, 63);
    EXPECT_EQ(bar.Value, 200);
}

TEST_F(HorScrollTest, PressesUseTheLongerThumb)
{
    bar.SetPosition(4, false);
    QSignalSpy changed(&bar, &HorScrollClass::Changed);
    const auto c = static_cast<int>(bar.CalculateTop());
    EXPECT_EQ(c, 16 + 52);
    EXPECT_TRUE(bar.Event_MouseDown(c + 60, 7));
    EXPECT_FALSE(bar.Event_MouseDown(c + 61, 7));
    EXPECT_EQ(bar.Value, 6);
    EXPECT_FALSE(bar.Event_MouseDown(5, 7)); // the face's left end steps like an arrow
    EXPECT_EQ(bar.Value, 5);
    EXPECT_EQ(changed.count(), 2);
    bar.Event_MouseWheel(0, 0, 0, -1);
    EXPECT_EQ(bar.Value, 6);
}

TEST(HorScroll, FullTravelThumbPositions)
{
    HorScrollClass wide;
    wide.Orient = 1;
    wide.Max = 63;
    wide.resize(536, 15);
    wide.SetPosition(63, false);
    EXPECT_EQ(wide.CalculateTop(), 16 + 443);
    HorScrollClass bank;
    bank.Orient = 1;
    bank.Max = 9;
    bank.resize(209, 15);
    bank.SetPosition(9, false);
    EXPECT_EQ(bank.CalculateTop(), 16 + 117);
}

// The editor strip's scroller announces a change with the new value while Value still holds
// the old one, by every way in, and writes its caption in black on the thumb.
TEST(HorScroll_Class, AnnouncesTheNewValueBeforeStoringItAndCaptionsInBlack)
{
    HorScroll_Class bar;
    bar.Orient = 1;
    bar.Max = 13;
    bar.LargeChange = 1;
    bar.slidSize = 120;
    bar.resize(301, 15);
    bar.show();
    std::vector<std::pair<std::int64_t, std::int64_t>> seen; // (Value then, announced value)
    QObject::connect(&bar, &HorScroll_Class::ChangedTo,
                     [&](std::int64_t value) { seen.emplace_back(bar.Value, value); });
    bar.SetPosition(3, true);
    bar.SetPosition(3, true);  // no change
    bar.SetPosition(99, true); // clamped to Max
    bar.SetPosition(5, false); // silent
    EXPECT_EQ(bar.Value, 5);
    ControlTestSupport::wheel(bar, QPoint(150, 8), QPoint(0, -120)); // towards the user
    bar.Event_MouseDown(300 - 4, 7); // the right end steps like an arrow
    using Seen = std::vector<std::pair<std::int64_t, std::int64_t>>;
    EXPECT_EQ(seen, (Seen{{0, 3}, {3, 13}, {5, 4}, {4, 5}}));
    EXPECT_EQ(bar.Value, 5);

    bar.GetCaption.set([] { return QStringLiteral("OSCILLATORS"); });
    const QImage image = ControlTestSupport::render(bar);
    const int thumb = static_cast<int>(bar.CalculateTop());
    int black = 0;
    int white = 0;
    for (int x = thumb; x < thumb + bar.slidSize; ++x)
        for (int y = 0; y < 15; ++y) {
            black += qGray(image.pixel(x, y)) < 20 ? 1 : 0;
            white += qGray(image.pixel(x, y)) > 235 ? 1 : 0;
        }
    EXPECT_GT(black, 10);
    EXPECT_EQ(white, 0);
}

// The editor strip's section scroller is as short as the narrowest main window leaves it (380
// less the strip's margins, the VERTICAL button and the zoom scroller: 100 pixels): its caption
// still reads whole, its ink kept off both ends of the track, at each end of the range.
TEST(HorScroll_Class, ACaptionReadsWholeOnTheShortestTrack)
{
    for (const int width : {301, 160, 100})
        for (const char *caption : {"AFTER TOUCH", "ARPEGGIATOR", "OSCILLATORS", "PAN/VOLUME"})
            for (const std::int64_t value : {0, 13}) {
                SCOPED_TRACE(testing::Message()
                             << caption << ", " << width << " wide at " << value);
                HorScroll_Class bar;
                bar.Orient = 1;
                bar.Max = 13;
                bar.slidSize = 120;
                bar.resize(width, 15);
                bar.SetValue(value);
                bar.GetCaption.set([caption] { return QString::fromLatin1(caption); });
                bar.show();
                const QImage image = ControlTestSupport::render(bar);
                // The track runs from 16 to width - 16, between the arrows.
                int first = width;
                int last = -1;
                for (int x = 16; x < width - 16; ++x)
                    for (int y = 2; y < 14; ++y)
                        if (qGray(image.pixel(x, y)) < 20) {
                            first = std::min(first, x);
                            last = std::max(last, x);
                        }
                ASSERT_LE(first, last) << "no caption drawn";
                EXPECT_GT(first, 17) << "cut at the left end";
                EXPECT_LT(last, width - 18) << "cut at the right end";
            }
}
