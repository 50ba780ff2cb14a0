/*
 * Drives a single arrow button with synthetic mouse events and checks its pressed flag, its Action
 * signal and the pixels it paints. The fixture shows a 34 by 141 button before each test, so the
 * coordinates below are measured against that size. Facing selects which arrow is drawn, if any,
 * while press and release change the colours of the frame and the face.
 */
#include "ControlTestSupport.h"

#include "controls/ArrowButton.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <array>

namespace {

// GoogleTest builds a new fixture for each test, so a Facing value or a pressed state left behind
// by one test never reaches the next.
class ArrowButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        arrow.resize(34, 141);
        arrow.Facing = 1;
        arrow.show();
    }
    ArrowButton arrow;
};

} // namespace

// Action only for a release strictly inside; every release restores the released face.
TEST_F(ArrowButtonTest, ReleaseStrictlyInsideRaisesAction)
{
    struct Case
    {
        QPoint at;
        bool acts;
    };
    // A release acts when 0 < x < 34 and 0 < y < 141. Column 0 and row 0 therefore miss although
    // they belong to the widget, while (33, 140), its last pixel, counts.
    const std::array cases{Case{{0, 70}, false}, Case{{34, 70}, false}, Case{{17, 0}, false},
                           Case{{17, 141}, false}, Case{{1, 1}, true}, Case{{33, 140}, true},
                           Case{{300, 70}, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x() << "," << c.at.y());
        // A new spy on each pass starts from zero, so the count covers this one release.
        QSignalSpy acted(&arrow, &ArrowButton::Action);
        QTest::mousePress(&arrow, Qt::LeftButton, Qt::NoModifier, QPoint(17, 70));
        EXPECT_TRUE(arrow.Arbdowm);
        QTest::mouseRelease(&arrow, Qt::LeftButton, Qt::NoModifier, c.at);
        EXPECT_EQ(acted.count(), c.acts ? 1 : 0);
        EXPECT_FALSE(arrow.Arbdowm);
    }
}

// Like every drawn control it answers the primary button (and a contextual click), not the
// middle one.
TEST_F(ArrowButtonTest, TheMiddleButtonDoesNotPressIt)
{
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::MiddleButton}) {
        SCOPED_TRACE(button);
        QSignalSpy acted(&arrow, &ArrowButton::Action);
        QTest::mousePress(&arrow, button, Qt::NoModifier, QPoint(17, 70));
        EXPECT_EQ(arrow.Arbdowm, button == Qt::LeftButton);
        QTest::mouseRelease(&arrow, button, Qt::NoModifier, QPoint(17, 70));
        EXPECT_EQ(acted.count(), button == Qt::LeftButton ? 1 : 0);
    }
}

TEST_F(ArrowButtonTest, PressedAndReleasedColours)
{
    // Pixel (0, 0) samples the frame and (2, 2) the face, clear of the arrow, whose origin is at
    // (3, 55).
    QImage image = ControlTestSupport::render(arrow);
    EXPECT_EQ(ControlTestSupport::rgbAt(image, 2, 2), 0x383838U);
    EXPECT_EQ(ControlTestSupport::rgbAt(image, 0, 0), 0x6a6a6aU);
    QTest::mousePress(&arrow, Qt::LeftButton, Qt::NoModifier, QPoint(17, 70));
    image = ControlTestSupport::render(arrow);
    EXPECT_EQ(ControlTestSupport::rgbAt(image, 2, 2), 0x494949U);
    EXPECT_EQ(ControlTestSupport::rgbAt(image, 0, 0), 0x888888U);
    QTest::mouseRelease(&arrow, Qt::LeftButton, Qt::NoModifier, QPoint(17, 70));
}

TEST_F(ArrowButtonTest, ArrowIsCentredOnTheFace)
{
    // The origin is half of what the 28 by 31 arrow leaves free: (34 - 28) / 2 = 3 and (141 - 31)
    // / 2 = 55. On the 28 by 84 button the height gives (84 - 31) / 2 = 26.5, so the half pixel
    // must survive.
    EXPECT_EQ(arrow.arrowOrigin(), QPointF(3, 55));
    ArrowButton genetics;
    genetics.resize(28, 84);
    EXPECT_EQ(genetics.arrowOrigin(), QPointF(0, 26.5));

    const QImage right = ControlTestSupport::render(arrow);
    arrow.Facing = 0;
    const QImage left = ControlTestSupport::render(arrow);
    arrow.Facing = 2;
    const QImage none = ControlTestSupport::render(arrow);
    EXPECT_NE(right, left);
    // No arrow: only the filled and framed face.
    for (int y = 1; y < 140; ++y)
        for (int x = 1; x < 33; ++x)
            ASSERT_EQ(ControlTestSupport::rgbAt(none, x, y), 0x383838U);
    EXPECT_NE(ControlTestSupport::rgbAt(right, 17, 70), 0x383838U);
}
