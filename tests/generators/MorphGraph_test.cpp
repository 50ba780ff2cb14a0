/*
 * Checks how the engine draws two programs, A and B, with one morph step between them, into a
 * picture. A test gives the engine its area with mh_InitializeMe, may exclude rows, and hands over
 * both programs through setPrograms, which also computes the steps; then mh_SetGraph plots one
 * step. The outcome is read from the engine's mh_ fields and from single pixels of the target. The
 * parameter table and the background hook are static and set up once for the suite, while each
 * test gets a fresh engine.
 */
#include "generators/GeneratParClass.h"
#include "generators/MorphGraphPicture.h"
#include "model/Q_6_Control_Module.h"
#include "model/ULK_Program.h"
#include "model/UlKVirCont.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using platform::ByteBuffer;

// Differs from every fill colour the targets are given, so one pixel tells whether the background
// was copied.
constexpr std::uint32_t Backdrop = 0x102030;

class MorphGraph : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (!Q_6_Control_Module::isLoaded())
            Q_6_Control_Module::Load_G6_Parameters();
        GeneratParClass::morphBackgroundHook().set(
            [] { return MorphGraphPicture(607, 130, Backdrop); });
    }

    // Turns a list row into the byte position in a program's data; the same number selects the
    // entry in ParV. The row must not be negative, because it is cast to an unsigned index.
    std::size_t indexOf(std::int64_t row) const
    {
        return static_cast<std::size_t>(engine.GenPar_Inx[static_cast<std::size_t>(row)]);
    }
    // The first row whose parameter has this kind of range (Max under 128 or not).
    std::int64_t rowWithWideRange(bool wide) const
    {
        // The count serves as the last valid row, hence <=.
        for (std::int64_t row = 0; row <= engine.GenUsablePar_Count; ++row) {
            const std::int64_t max =
                Q_6_Control_Module::ParV(static_cast<std::int64_t>(indexOf(row))).Max;
            // More than 10 leaves room for the values 3 and 9 that the narrow row is given.
            if ((max >= 128) == wide && max > 10)
                return row;
        }
        return -1;
    }
    // Replaces both parents and computes the steps between them. A failed assertion here leaves
    // only this helper, not the calling test.
    void setPrograms(const ByteBuffer &a, const ByteBuffer &b)
    {
        engine.MOM_G12 = std::make_unique<ULK_Program>();
        engine.MOM_G12->SetData(a);
        engine.DAD_G12 = std::make_unique<ULK_Program>();
        engine.DAD_G12->SetData(b);
        ASSERT_TRUE(engine.Morph_Function());
    }
    // Excludes every row first and then readmits the listed ones, so earlier filter settings don't
    // matter; an empty list leaves nothing to plot.
    void excludeAllBut(std::initializer_list<std::int64_t> kept)
    {
        for (std::int64_t row = 0; row <= engine.GenPar_Count; ++row)
            engine.set_ParFilter(row, true);
        for (std::int64_t row : kept)
            engine.set_ParFilter(row, false);
    }

    GeneratParClass engine;
};

TEST_F(MorphGraph, ColourTableFollowsTheGroups)
{
    EXPECT_EQ(engine.mh_Kolory[1], 0u) << "black until initialised";
    engine.mh_InitializeMe(10, 10, 607, 130);
    EXPECT_EQ(engine.mh_PPP_image.width(), 607);
    EXPECT_EQ(engine.mh_PPP_image.height(), 130);
    // Indices 1 and 21 share a colour, as do 11 and 31. From 128 on the samples are black, and
    // reading 256 needs a table of at least 257 entries.
    const struct
    {
        std::size_t index;
        std::uint32_t rgb;
    } cases[] = {{0, 0xFFFFFF},   {1, 0x11EEE9},   {11, 0xFFA54A},  {18, 0xDDEEEA},
                 {20, 0xC0C0C0},  {21, 0x11EEE9},  {31, 0xFFA54A},  {32, 0x4040C0},
                 {100, 0xC8C838}, {127, 0xFEFE02}, {128, 0x000000}, {256, 0x000000}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(engine.mh_Kolory[c.index], c.rgb);
    }
}

TEST_F(MorphGraph, AllRowsSpreadOverTheWidthWithTheLastIndexAsDivisor)
{
    engine.mh_InitializeMe(10, 10, 607, 130);
    setPrograms(ByteBuffer(ULK_Program::Size, 0), ByteBuffer(ULK_Program::Size, 100));
    MorphGraphPicture target(607, 130, 0x000000);
    ASSERT_TRUE(engine.mh_SetGraph(target, 50));
    // 125 rows give the last index 124, so the spacing is 607 / 124, about 4.9 pixels, and the
    // last row falls on x = 607, just past the last pixel column 606.
    EXPECT_EQ(engine.mh_Par_End, 124);
    EXPECT_EQ(engine.mh_Spacer, static_cast<float>(607.0 / 124.0));
    EXPECT_NEAR(124.0 * engine.mh_Spacer, 607.0, 0.001);
    // The background was drawn first, then copied onto the target.
    EXPECT_EQ(target.pixel(300, 129), Backdrop);
}

TEST_F(MorphGraph, ValuesArePlottedRawOrHalvedAndTheStepMeetsItsEnds)
{
    const std::int64_t narrow = rowWithWideRange(false);
    const std::int64_t wide = rowWithWideRange(true);
    ASSERT_GE(narrow, 0);
    ASSERT_GE(wide, 0);
    ByteBuffer a(ULK_Program::Size, 0);
    ByteBuffer b(ULK_Program::Size, 0);
    a[indexOf(narrow)] = 3;
    b[indexOf(narrow)] = 9;
    // An odd value shows that halving rounds down: 7 / 2 gives 3.
    a[indexOf(wide)] = 7;
    const std::int64_t wideMax =
        Q_6_Control_Module::ParV(static_cast<std::int64_t>(indexOf(wide))).Max;
    // A program stores bytes, so a Max above 255 is capped; 255 is then plotted as 127, which
    // still fits the height of 130.
    b[indexOf(wide)] = static_cast<std::uint8_t>(std::min<std::int64_t>(wideMax, 255));
    engine.mh_InitializeMe(10, 10, 607, 130);
    excludeAllBut({narrow, wide});
    setPrograms(a, b);
    MorphGraphPicture target(607, 130);
    // Plotted rows are packed in row order. Here first is the slot of the narrow row and second
    // that of the wide one, whichever comes earlier in the list.
    const std::size_t first = narrow < wide ? 0 : 1;
    const std::size_t second = 1 - first;
    ASSERT_TRUE(engine.mh_SetGraph(target, 0));
    EXPECT_EQ(engine.mh_Par_MA[first], 3);
    EXPECT_EQ(engine.mh_Par_DA[first], 9);
    EXPECT_EQ(engine.mh_Par_MA[second], 3) << "7 halved";
    EXPECT_EQ(engine.mh_Par_DA[second], std::min<std::int64_t>(wideMax, 255) / 2) << "halved";
    EXPECT_EQ(engine.mh_Par_RA, engine.mh_Par_MA) << "step 0 is A";
    ASSERT_TRUE(engine.mh_SetGraph(target, 100));
    EXPECT_EQ(engine.mh_Par_RA, engine.mh_Par_DA) << "step 100 is B";

    // Two rows packed from the left: the second starts on the right edge, cut off there.
    EXPECT_EQ(engine.mh_Par_End, 1);
    EXPECT_EQ(engine.mh_Spacer, 607.0F);
    // The colour belongs to the row in slot 0, which is the wide one if it precedes the narrow
    // one.
    const auto group =
        Q_6_Control_Module::ParV(static_cast<std::int64_t>(indexOf(first == 0 ? narrow : wide)))
            .Group;
    const std::uint32_t colour = engine.mh_Kolory[static_cast<std::size_t>(group)];
    // This is 3 in either order, since 3 raw and 7 halved agree. The edge is therefore probed at y
    // = 3 and the inside at y = 5.
    const std::int64_t top = engine.mh_Par_MA[0];
    EXPECT_EQ(target.pixel(0, static_cast<int>(top)), colour);
    EXPECT_EQ(target.pixel(300, static_cast<int>(top)), colour);
    EXPECT_EQ(target.pixel(300, static_cast<int>(top) + 2), Backdrop) << "an outline only";
}

TEST_F(MorphGraph, FewerThanTwoPlottedRowsDrawNothing)
{
    engine.mh_InitializeMe(10, 10, 607, 130);
    setPrograms(ByteBuffer(ULK_Program::Size, 0), ByteBuffer(ULK_Program::Size, 100));
    for (const bool oneRow : {false, true}) {
        SCOPED_TRACE(oneRow);
        // The filter changes after the morph was computed, and the next mh_SetGraph still follows
        // it.
        excludeAllBut({});
        if (oneRow)
            engine.set_ParFilter(5, false);
        MorphGraphPicture target(607, 130, 0xABCDEF);
        // Too few rows is no error: the call returns true but leaves even the background out. The
        // last index is then -1 or 0, which can't serve as the divisor for the spacing.
        EXPECT_TRUE(engine.mh_SetGraph(target, 40));
        EXPECT_EQ(engine.mh_Par_End, oneRow ? 0 : -1);
        EXPECT_EQ(target.pixel(0, 0), 0xABCDEFu);
        EXPECT_EQ(target.pixel(606, 129), 0xABCDEFu);
    }
}

TEST_F(MorphGraph, DrawsNothingBeforeItsAreaOrStepsExist)
{
    MorphGraphPicture target(607, 130, 0x123456);
    EXPECT_FALSE(engine.mh_SetGraph(target, 0)) << "no area yet";
    engine.mh_InitializeMe(10, 10, 607, 130);
    EXPECT_FALSE(engine.mh_SetGraph(target, 0)) << "no programs yet";
    setPrograms(ByteBuffer(ULK_Program::Size, 0), ByteBuffer(ULK_Program::Size, 1));
    // Steps run from 0 for A to 100 for B, so 101 is the first one refused.
    EXPECT_FALSE(engine.mh_SetGraph(target, 101)) << "step outside the table";
    EXPECT_EQ(target.pixel(10, 10), 0x123456u);
}

} // namespace
