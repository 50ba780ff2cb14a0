/*
 * Presses, sets and paints the LED check boxes, then compares their values, signals and pixels. A
 * mouse press flips the value and then raises Clicked, whereas SetValue changes the value without
 * a signal. Painted LEDs are compared with the pictures that platform::Pictures supplies. Showing
 * a box matters too: it raises OpenMe on the captioned kinds and corrects the size of the others.
 */
#include "ControlTestSupport.h"

#include "controls/GF_CheckClass.h"
#include "controls/LedCheckClass.h"
#include "controls/LedCheckClassLb.h"
#include "controls/LedCheckDrawing.h"
#include "controls/msCheckClass.h"
#include "platform/gui/Pictures.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <array>

TEST(LedCheck, PressTogglesThenRaisesClickedOnce)
{
    LedCheckClassLb box;
    box.resize(120, 16);
    box.Caption = "Play Notes";
    box.show();
    box.SetValue(true);
    std::vector<bool> seen;
    // The handler reads Value while the signal is being raised, so seen proves the order: starting
    // from true, the first press must already show false.
    QObject::connect(&box, &LedCheckClassLb::Clicked, [&] { seen.push_back(box.Value); });
    // Anywhere counts, the caption text included.
    QTest::mousePress(&box, Qt::LeftButton, Qt::NoModifier, QPoint(100, 8));
    // Checked before the release, so the press alone raised the signal. The total of 2 after the
    // next press shows that the release added nothing. ASSERT stops the test before seen[0] could
    // be read out of range.
    ASSERT_EQ(seen.size(), 1U);
    EXPECT_FALSE(seen[0]);
    QTest::mouseRelease(&box, Qt::LeftButton, Qt::NoModifier, QPoint(100, 8));
    QTest::mousePress(&box, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    ASSERT_EQ(seen.size(), 2U);
    EXPECT_TRUE(seen[1]);
}

TEST(LedCheck, EveryMemberTogglesAndSetValueIsSilent)
{
    GF_CheckClass track;
    LedCheckClass plain;
    msCheckClass small;
    QSignalSpy trackClicks(&track, &GF_CheckClass::Clicked);
    QSignalSpy plainClicks(&plain, &LedCheckClass::Clicked);
    QSignalSpy smallClicks(&small, &msCheckClass::Clicked);
    for (QWidget *w : std::array<QWidget *, 3>{&track, &plain, &small}) {
        w->resize(20, 20);
        QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    }
    EXPECT_TRUE(track.Value);
    EXPECT_TRUE(plain.Value);
    EXPECT_TRUE(small.mValue);
    // These calls cover both writing the value already held (track, small) and reversing it
    // (plain); each count must stay at the one click from the press.
    track.SetValue(true);
    plain.SetValue(false);
    small.SetValue(true);
    EXPECT_EQ(trackClicks.count(), 1);
    EXPECT_EQ(plainClicks.count(), 1);
    EXPECT_EQ(smallClicks.count(), 1);
    EXPECT_FALSE(plain.Value);
}

TEST(LedCheck, LitAndUnlitLedsDifferAtAGlance)
{
    LedCheckClass plain;
    plain.resize(20, 12);
    const QImage off = ControlTestSupport::render(plain);
    plain.SetValue(true);
    const QImage on = ControlTestSupport::render(plain);
    const QPoint centre(9, 6);
    EXPECT_GT(qGray(on.pixel(centre)) - qGray(off.pixel(centre)), 100);
}

TEST(LedCheck, CaptionedLedTopFollowsTheHeight)
{
    struct Case
    {
        int height, top;
    };
    // The top is (height - 12) / 2 with C++ division, which truncates toward zero: 13 gives 0, and
    // 11 gives 0 as well, not -1. Height 10 is the first here to push the LED above the box.
    for (const Case &c : {Case{16, 2}, Case{14, 1}, Case{13, 0}, Case{12, 0}, Case{11, 0},
                          Case{10, -1}}) {
        SCOPED_TRACE(c.height);
        EXPECT_EQ(LedCheckDrawing::captionedLedTop(c.height), c.top);
    }
}

TEST(LedCheck, CaptionedBoxFillsItsGroundAndPlacesLedAndCaption)
{
    LedCheckClassLb box;
    box.resize(120, 16);
    box.tSize = 10;
    const QPixmap &unlit = platform::Pictures::get("LED_Ch0");
    ASSERT_FALSE(unlit.isNull());
    const QImage ledImage = unlit.toImage();

    // Empty caption: LED at the top-left corner, the whole ground dark grey.
    QImage image = ControlTestSupport::render(box);
    EXPECT_EQ(ControlTestSupport::rgbAt(image, 119, 15), 0x282828U);
    // Row 1 of the box matches row 1 of the picture, so the LED starts at y 0. With the caption,
    // row 3 has to match that same picture row.
    EXPECT_EQ(image.pixel(unlit.width() / 2, 1), ledImage.pixel(unlit.width() / 2, 1));

    // With a caption the LED moves down to (16 - 12) / 2 = 2 and white text starts at x 24.
    box.Caption = "Use Loaded Data";
    image = ControlTestSupport::render(box);
    EXPECT_EQ(image.pixel(unlit.width() / 2, 3), ledImage.pixel(unlit.width() / 2, 1));
    // Starting at the full width makes a caption that was never drawn fail the upper bound below.
    // The scan begins right of the LED so that its bright pixels are not taken for text.
    int inkLeft = 120;
    for (int y = 0; y < 16; ++y)
        for (int x = unlit.width(); x < 120; ++x)
            if (qGray(image.pixel(x, y)) > 160)
                inkLeft = std::min(inkLeft, x);
    EXPECT_GE(inkLeft, 24);
    EXPECT_LE(inkLeft, 26);
}

TEST(LedCheck, TransparentBoxLeavesItsGroundAlone)
{
    GF_CheckClass box;
    box.resize(60, 16);
    box.SetCaption("1");
    const QImage image = ControlTestSupport::render(box);
    // render starts from a transparent image, so zero alpha in this corner means the box painted
    // nothing there.
    EXPECT_EQ(qAlpha(image.pixel(59, 15)), 0);
}

TEST(LedCheck, OpeningForcesTheLaidOutSizes)
{
    LedCheckClass plain;
    plain.resize(40, 13);
    plain.show();
    // Only the height is forced here, from 13 to 12; msCheckClass below has both sides forced,
    // from 22 by 16 to 20 by 20.
    EXPECT_EQ(plain.size(), QSize(40, 12));

    msCheckClass small;
    small.resize(22, 16);
    small.show();
    EXPECT_EQ(small.size(), QSize(20, 20));
    const QPixmap &lit = platform::Pictures::get("LED_Ch1");
    // Dividing by 2.0 keeps a half pixel when the difference is odd. The lit picture's size is the
    // reference for both states, so toggling must not shift the LED.
    const QPointF centred((20 - lit.width()) / 2.0, (20 - lit.height()) / 2.0);
    EXPECT_EQ(small.ledOrigin(), centred);
    small.SetValue(true);
    EXPECT_EQ(small.ledOrigin(), centred);
}

TEST(LedCheck, CaptionedMembersRaiseOpenMeBeforeTheirFirstPaint)
{
    LedCheckClassLb box;
    box.resize(120, 16);
    // Connected before show(), because showing the box is what raises OpenMe; a later connection
    // would miss it.
    QObject::connect(&box, &LedCheckClassLb::OpenMe, [&] {
        box.Caption = "Auto Audition";
        box.tSize = 10;
        box.SetValue(true);
    });
    box.show();
    EXPECT_EQ(box.Caption, "Auto Audition");
    EXPECT_TRUE(box.Value);
    GF_CheckClass track;
    QSignalSpy opened(&track, &GF_CheckClass::OpenMe);
    track.show();
    EXPECT_EQ(opened.count(), 1);
}
