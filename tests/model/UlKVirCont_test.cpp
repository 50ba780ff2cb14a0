/*
 * Checks the panel control's own arithmetic on plain objects. InitializeMe sets the number, design
 * box, range and type; setLT and ScaleMe then derive the drawn box from the design box and the
 * last factor. setValueNS clamps a value to the range and updates the knob frame and the text.
 * Most expected numbers lie at limits or at points where a fraction is cut off.
 */
#include "model/UlKVirCont.h"

#include <gtest/gtest.h>

namespace {

TEST(UlKVirCont, FreshControlHasItsDefaults)
{
    const UlKVirCont c;
    EXPECT_EQ(c.CntType, -1);
    EXPECT_EQ(c.xValue, -1);
    EXPECT_EQ(c.Width, 10);
    EXPECT_EQ(c.Height, 10);
    EXPECT_EQ(c.NRPN, 0);
    EXPECT_EQ(c.Section, 0);
    EXPECT_FALSE(c.Visible);
    EXPECT_FALSE(c.is_swLab);
    // The factor starts at zero, which is why placing a control before any ScaleMe gives a drawn
    // box of size zero.
    EXPECT_EQ(c.ScaleVS, 0.0f);
    EXPECT_TRUE(c.Label.empty());
}

TEST(UlKVirCont, InitializeMeForcesSizesByControlType)
{
    struct Case
    {
        std::int64_t cntType;
        float width;
        float height;
        std::int64_t range;
    };
    const Case cases[] = {
        {101, 32, 32, 0}, // square LED ignores the size passed
        {5, 50, 64, 0},   // push switch
        {3, 80, 60, 200}, // knob keeps the size and gets its range
        {13, 80, 60, 200}, {0, 80, 60, 0}, {14, 80, 60, 0},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.cntType);
        UlKVirCont c;
        // Range and KnobIndex are planted so the effect of the type is visible: knob types 3 and
        // 13 set the range to 220 - 20 = 200 and the frame to 0, while the other types here leave
        // the range alone.
        c.Range = 0;
        c.KnobIndex = 7;
        c.InitializeMe(10, 6, "X", 3, 4, 80, 60, 20, 220, k.cntType, 0, 0);
        EXPECT_EQ(c.mWidth, k.width);
        EXPECT_EQ(c.mHeight, k.height);
        EXPECT_EQ(c.Range, k.range);
        EXPECT_EQ(c.mLeft, 3.0f);
        EXPECT_EQ(c.mTop, 4.0f);
        // The value starts at 0 even though the minimum passed is 20; it is not clamped at this
        // point.
        EXPECT_EQ(c.xValue, 0);
        EXPECT_TRUE(c.Visible);
        if (k.cntType == 3 || k.cntType == 13) {
            EXPECT_EQ(c.KnobIndex, 0);
        }
    }
}

// The index is the first argument and the id the last. 126 is the last index used directly; at 127
// the id 5 takes over. Reusing one control shows that the number is worked out anew on each call.
TEST(UlKVirCont, NrpnIsTheIndexBelow127AndTheIdAbove)
{
    UlKVirCont c;
    c.InitializeMe(200, 0, "", 0, 0, 1, 1, 0, 1, 0, 0, 5);
    EXPECT_EQ(c.NRPN, 5);
    c.InitializeMe(126, 0, "", 0, 0, 1, 1, 0, 1, 0, 0, 5);
    EXPECT_EQ(c.NRPN, 126);
    c.InitializeMe(127, 0, "", 0, 0, 1, 1, 0, 1, 0, 0, 5);
    EXPECT_EQ(c.NRPN, 5);
}

TEST(UlKVirCont, ReservedHidesAndKeepsTypeNumberAndBox)
{
    UlKVirCont c;
    c.InitializeMe(104, 12, "ARP HOLD", 0, 0, 32, 32, 0, 1, 101, 12, 0);
    c.altLabel = "long";
    c.Group = 17;
    // Section, minimum and maximum are replaced, so 12 becomes 99 and the maximum goes from 1 to
    // 127; what the control was set up as stays readable.
    c.Reserved(104, 99, "ARP HOLD", 0, 127);
    EXPECT_FALSE(c.Visible);
    EXPECT_EQ(c.Section, 99);
    EXPECT_EQ(c.Max, 127);
    EXPECT_EQ(c.CntType, 101);
    EXPECT_EQ(c.ParamType, 12);
    EXPECT_EQ(c.NRPN, 104);
    EXPECT_EQ(c.Group, 17);
    EXPECT_EQ(c.altLabel, "long");
    EXPECT_EQ(c.mWidth, 32.0f);
}

TEST(UlKVirCont, ScalingStartsFromTheDesignBox)
{
    struct Case
    {
        float left, top, width, height, factor;
        float drawnLeft;
        // Left keeps its fraction, but the other three are whole numbers and are cut, not rounded:
        // 50 * 0.75 = 37.5 gives 37, and 37 * 0.75 = 27.75 gives 27.
        std::int64_t drawnTop, drawnWidth, drawnHeight;
    };
    const Case cases[] = {
        {25, 50, 80, 60, 0.5f, 12.5f, 25, 40, 30},     {25, 50, 80, 60, 0.75f, 18.75f, 37, 60, 45},
        {579, 37, 50, 64, 0.75f, 434.25f, 27, 37, 48}, {21, 31, 80, 60, 0.75f, 15.75f, 23, 60, 45},
        {87, 34, 80, 60, 1.0f, 87, 34, 80, 60},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.left);
        UlKVirCont c;
        c.InitializeMe(30, 8, "", 0, 0, static_cast<std::int64_t>(k.width),
                       static_cast<std::int64_t>(k.height), 0, 127, 3, 0, 0);
        c.setLT(k.left, k.top);
        // Before any factor is applied the drawn box is empty.
        EXPECT_EQ(c.Width, 0);
        // A first factor that must leave no trace. If factors multiplied, a width of 80 would go
        // to 160 and then, with 0.5, to 80 instead of 40.
        c.ScaleMe(2.0f);
        c.ScaleMe(k.factor);
        EXPECT_FLOAT_EQ(c.Left, k.drawnLeft);
        EXPECT_EQ(c.Top, k.drawnTop);
        EXPECT_EQ(c.Width, k.drawnWidth);
        EXPECT_EQ(c.Height, k.drawnHeight);
        // Placing again rescales with the factor last applied.
        c.setLT(k.left * 2, k.top);
        EXPECT_FLOAT_EQ(c.Left, k.drawnLeft * 2);
    }
}

TEST(UlKVirCont, KnobFrameRunsFrom0To115)
{
    UlKVirCont c;
    c.InitializeMe(77, 2, "", 0, 0, 80, 60, 0, 254, 3, 15, 0);
    EXPECT_EQ(c.GetValueQ6(0), 0);
    // The frame is 115 * (value - minimum) / range, cut to a whole number: 115 * 127 / 254 = 57.5
    // gives 57.
    EXPECT_EQ(c.GetValueQ6(127), 57);
    EXPECT_EQ(c.GetValueQ6(254), 115);
    // Values outside the range are limited by frame, to 0 and 118, so the upper limit lies a
    // little above the 115 reached at the maximum.
    EXPECT_EQ(c.GetValueQ6(10000), 118);
    EXPECT_EQ(c.GetValueQ6(-10000), 0);
    c.InitializeMe(98, 10, "", 0, 0, 62, 30, 30, 250, 13, 0, 0);
    EXPECT_EQ(c.GetValueQ6(30), 0);
    EXPECT_EQ(c.GetValueQ6(250), 115);
    // A control without a range shows the first frame instead of dividing by zero.
    c.InitializeMe(1, 1, "", 0, 0, 1, 1, 5, 5, 3, 0, 0);
    EXPECT_EQ(c.GetValueQ6(5), 0);
}

TEST(UlKVirCont, SetValueNSClampsAndMakesTheText)
{
    UlKVirCont c;
    c.InitializeMe(77, 2, "AMOUNT ", 0, 0, 80, 60, 0, 254, 3, 15, 0);
    // 300 is clamped to 254 before the frame and text are made. The text of this parameter type is
    // centred: 254 - 127 = 127, and 0 gives -127.
    c.setValueNS(300);
    EXPECT_EQ(c.xValue, 254);
    EXPECT_EQ(c.KnobIndex, 115);
    EXPECT_EQ(c.valueText(), "127");
    c.setValueNS(-3);
    EXPECT_EQ(c.xValue, 0);
    EXPECT_EQ(c.valueText(), "-127");

    UlKVirCont led;
    led.InitializeMe(31, 8, "KEYBOARD", 0, 0, 32, 32, 0, 2, 101, 12, 0);
    led.setValueNS(2);
    EXPECT_EQ(led.valueText(), "ON");
    led.setValueNS(0);
    EXPECT_EQ(led.valueText(), "OFF");
}

// The short label is the fallback while altLabel is empty.
TEST(UlKVirCont, CaptionPrefersTheLongName)
{
    UlKVirCont c;
    c.Label = "VOLUME";
    EXPECT_EQ(c.getCaption(), "VOLUME");
    c.altLabel = "MASTER VOLUME";
    EXPECT_EQ(c.getCaption(), "MASTER VOLUME");
}

} // namespace
