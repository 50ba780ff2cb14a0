/*
 * Checks where SimpleLabel puts its text and what it fills behind it, by rendering the label and
 * reading pixels back. InitializeMe and Caption build the label's picture, PPP, at the size the
 * widget has at that moment, so the cases size the label first. inkSpan reduces a rendering to its
 * outermost bright columns, which are compared with a centred, a cut or a left-aligned text.
 */
#include "ControlTestSupport.h"

#include "controls/SimpleLabel.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

namespace {

// The horizontal extent of pixels brighter than the background.
QPair<int, int> inkSpan(const QImage &image)
{
    int left = image.width();
    // An image without bright pixels gives {width, -1}, so left greater than right means no ink.
    int right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) > 100) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

} // namespace

TEST(SimpleLabel, OpaqueLabelCentresItsTextOnItsBackground)
{
    SimpleLabel label;
    label.resize(46, 16);
    label.InitializeMe("64", "System", 12, true, 1, QColor(0, 0, 0), QColor(0xf3, 0xf3, 0xf3),
                       false);
    ASSERT_EQ(label.PPP.size(), QSize(46, 16));
    const QImage image = ControlTestSupport::render(label);
    EXPECT_EQ(ControlTestSupport::rgbAt(image, 0, 0), 0x000000U);
    EXPECT_EQ(ControlTestSupport::rgbAt(image, 45, 15), 0x000000U);
    const auto [left, right] = inkSpan(image);
    const int w = QFontMetrics(label.textFont()).horizontalAdvance("64");
    // With a text 15 wide, x is 31 / 2 = 15 and the right end is 30. The sum of 45 shows why the
    // symmetry check below needs a tolerance.
    const int x = (46 - w) / 2;
    EXPECT_NEAR(left, x, 2);
    EXPECT_NEAR(right, x + w, 3);
    // Roughly symmetric about the middle.
    EXPECT_NEAR(left + right, 46, 4);
}

TEST(SimpleLabel, WideTextIsCutOnBothSides)
{
    SimpleLabel label;
    label.resize(46, 16);
    label.InitializeMe("Step 12345678", "System", 12, true, 1, Qt::black, Qt::white, false);
    const auto [left, right] = inkSpan(ControlTestSupport::render(label));
    EXPECT_LE(left, 1);
    // Column 45 is the last one, so the ink has to reach both edges.
    EXPECT_GE(right, 44);
}

TEST(SimpleLabel, EmptyTextLeavesTheBackgroundOrNothing)
{
    SimpleLabel opaque;
    opaque.resize(46, 16);
    opaque.InitializeMe("", "System", 12, true, 1, QColor(0x20, 0x40, 0x60), Qt::white, false);
    EXPECT_EQ(ControlTestSupport::rgbAt(ControlTestSupport::render(opaque), 20, 8), 0x204060U);

    SimpleLabel transparent;
    transparent.resize(328, 16);
    transparent.InitializeMe("", "System", 12, true, 1, Qt::black, Qt::white, true);
    // The black passed as background must not be painted here: the last argument, true, leaves
    // alpha at 0.
    EXPECT_EQ(qAlpha(ControlTestSupport::render(transparent).pixel(20, 8)), 0);
}

TEST(SimpleLabel, TransparentLabelDrawsFromTheLeftOverItsGround)
{
    SimpleLabel label;
    label.resize(328, 16);
    label.InitializeMe("", "System", 12, true, 1, Qt::black, QColor(0xf3, 0xf3, 0xf3), true);
    label.Caption("No track selected. Select tracks 1 - 6.");
    const QImage image = ControlTestSupport::render(label);
    const auto [left, right] = inkSpan(image);
    EXPECT_GE(left, 2);
    EXPECT_LE(left, 4);
    EXPECT_GT(right, 100);
    // Nothing is filled behind the text.
    EXPECT_EQ(qAlpha(image.pixel(320, 2)), 0);
}

TEST(SimpleLabel, LaterResizeKeepsTheOldRenderingUntilTheNextCaption)
{
    SimpleLabel label;
    label.resize(46, 16);
    label.InitializeMe("1", "System", 12, true, 1, Qt::black, Qt::white, false);
    label.resize(80, 16);
    EXPECT_EQ(label.PPP.size(), QSize(46, 16));
    label.Caption("2");
    EXPECT_EQ(label.PPP.size(), QSize(80, 16));
    // Unlike resize, setBounds rebuilds the picture at once and keeps the caption.
    label.setBounds(0, 0, 30, 10);
    EXPECT_EQ(label.PPP.size(), QSize(30, 10));
    EXPECT_EQ(label.xCaption, "2");
}
