/*
 * Checks the pad presets, which assign up to four list rows to the pad (A and B for each of X and
 * Y), and the conversion of pad positions into parameter values. PadPresetClass keeps a current
 * preset on which the getters, setters and Pad_Collect work, and its Par_Pad calls translate the
 * assigned rows into parameter numbers. PadMapping::Pad_Drag takes those assignments, scales the
 * position and reports only what differs from the drag before, so the order of drags within a test
 * matters.
 */
#include "generators/GeneratParClass.h"
#include "generators/PadMapping.h"
#include "generators/PadPresetClass.h"
#include "model/Q_6_Control_Module.h"
#include "model/UlKVirCont.h"
#include "platform/core/PopUpMenu.h"

#include <gtest/gtest.h>

namespace {

using platform::ByteBuffer;

class PadPresets : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (!Q_6_Control_Module::isLoaded())
            Q_6_Control_Module::Load_G6_Parameters();
    }
    // The hook is global and one test's callback refers to its own local variable, so it must not
    // outlive that test.
    void TearDown() override { platform::popUpMenuHook().reset(); }

    PadPresetClass presets;
};

TEST_F(PadPresets, RecordsRoundTripInTheirByteLayout)
{
    // Size is the last index, not a count: 10 means presets 0 to 10, and an empty list gives -1.
    EXPECT_EQ(presets.Size(), 10);
    EXPECT_EQ(presets.PST_Factory_Size, 10);
    EXPECT_EQ(presets.curPad(), 0);
    const ByteBuffer record = presets.Pad_Collect();
    ASSERT_EQ(record.size(), 100u);
    // The name stands in front; the rows follow as two bytes each, high byte first, at 60 (XA), 70
    // (YA), 80 (XB) and 90 (YB). An unassigned row is stored as FF FF and read back as -1.
    ByteBuffer expected(100, 0);
    expected[0] = 'A';
    expected[1] = 'r';
    expected[2] = 'p';
    expected[61] = 102;
    expected[71] = 103;
    expected[80] = expected[81] = expected[90] = expected[91] = 0xFF;
    EXPECT_EQ(record, expected);

    // A valid record is appended and becomes the current preset.
    presets.Pad_Add(record);
    EXPECT_EQ(presets.Size(), 11);
    EXPECT_EQ(presets.curPad(), 11);
    EXPECT_EQ(presets.get_Pad_Name(), "Arp");
    EXPECT_EQ(presets.get_Pad_XA(), 102);
    EXPECT_EQ(presets.get_Pad_XB(), -1);
    EXPECT_EQ(presets.get_Pad_YA(), 103);
    EXPECT_EQ(presets.get_Pad_YB(), -1);

    // A record that isn't exactly 100 bytes long is ignored.
    presets.Pad_Add(ByteBuffer(99, 0));
    EXPECT_EQ(presets.Size(), 11);

    ByteBuffer odd(100, 0);
    odd[0] = 'A';
    // A zero byte inside the name is kept; only the zeros after the last character are dropped.
    odd[2] = 'B';
    odd[60] = 0x27;
    odd[61] = 0x10; // 10000 stays
    odd[70] = 0x27;
    odd[71] = 0x11; // 10001 is none
    odd[81] = 20;   // pitch high byte: none
    odd[91] = 27;   // pitch high byte: none
    presets.Pad_Add(odd);
    EXPECT_EQ(presets.get_Pad_Name(), std::string("A\0B", 3));
    EXPECT_EQ(presets.get_Pad_XA(), 10000);
    EXPECT_EQ(presets.get_Pad_YA(), -1);
    EXPECT_EQ(presets.get_Pad_XB(), -1);
    EXPECT_EQ(presets.get_Pad_YB(), -1);
    EXPECT_EQ(presets.Par_Pad_XA(), -1); // beyond the row table

    // Row 0 is a real assignment, not an empty one, so an all-zero record points all four at
    // parameter 34.
    presets.Pad_Add(ByteBuffer(100, 0));
    EXPECT_EQ(presets.get_Pad_Name(), "");
    EXPECT_EQ(presets.Par_Pad_XA(), 34);
    EXPECT_EQ(presets.Par_Pad_YB(), 34);
}

TEST_F(PadPresets, CurrentPresetLooksUpParametersAndKeepsEdits)
{
    presets.set_CurPad(4); // LPF Cutoff / Resonance
    EXPECT_EQ(presets.Par_Pad_XA(), 29);
    EXPECT_EQ(presets.Par_Pad_XB(), 36);
    EXPECT_EQ(presets.Par_Pad_YB(), -1);
    presets.set_CurPad(0);
    // The edit goes into the preset itself, so it survives switching to another preset and back.
    presets.set_Pad_XA(5);
    presets.set_CurPad(3);
    presets.set_CurPad(0);
    EXPECT_EQ(presets.get_Pad_XA(), 5);

    presets.AddPreset("Oscillator Mix", 5, 6, 7, 17);
    const std::string text = presets.CollectXYPresets();
    ASSERT_EQ(text.size(), 300u);
    EXPECT_EQ(text.substr(0, 14), "Oscillator Mix");
    // Unlike the byte record, the text holds each row as four decimal digits in argument order, so
    // 17 becomes 0017.
    EXPECT_EQ(text.substr(100, 16), "0005000600070017");
    presets.PST_Clear();
    EXPECT_EQ(presets.Size(), -1);
    EXPECT_EQ(presets.PST_Factory_Size, 10);
}

TEST_F(PadPresets, MenusGoThroughThePlatformLayer)
{
    const platform::MenuItem *offered = nullptr;
    // The callback plays the user: it returns the chosen item, or null when the menu is dismissed.
    platform::popUpMenuHook().set(
        [&](const platform::MenuItem &root) -> const platform::MenuItem * {
            offered = &root;
            return &root.children[2];
        });
    EXPECT_EQ(presets.Select_Preset(), 2);
    platform::popUpMenuHook().set(
        [](const platform::MenuItem &) -> const platform::MenuItem * { return nullptr; });
    EXPECT_EQ(presets.Select_Preset(), -1);
    EXPECT_EQ(presets.GPC->Pad_Pop(), GeneratParClass::MenuDismissed);

    // The row menu offers no pitch high byte and no name character.
    const platform::MenuItem rows = presets.GPC->padRowMenu();
    // NONE carries -1, the same value the getters return for an unassigned row.
    EXPECT_EQ(rows.children.front().text, "NONE");
    EXPECT_EQ(rows.children.front().tag, -1);
    EXPECT_EQ(rows.children.size(), 19u);
    EXPECT_EQ(rows.children[10].text, "DISTORTION");
    for (const auto &group : rows.children)
        for (const auto &row : group.children) {
            EXPECT_NE(row.tag, 20);
            EXPECT_NE(row.tag, 27);
            EXPECT_LE(row.tag, 104);
        }
    (void)offered;
}

// A position x gives x * Max / 170 (Max / 85 for a switch, the factor in single precision),
// clamped to Min..Max: CLOCK BPM (30..250) stays at 30 up to position 21.
TEST_F(PadPresets, PositionsMapIntoTheParameterRange)
{
    struct Case
    {
        std::int64_t min, max, position, expected;
    };
    // The factor is built from Max, not from the width of the range: 22 * 250 / 170 is 32.35,
    // giving 32, while 21 gives 30.88 and so 30. Rounding in single precision can land just below
    // a whole number, so 0..127 reaches only 126 at 170. Position 400 also gives 126, because the
    // position is limited to 170 before it is scaled.
    const Case cases[] = {{0, 1, 84, 0},      {0, 1, 85, 1},      {0, 127, 170, 126},
                          {0, 127, 169, 126}, {0, 100, 170, 100}, {0, 128, 170, 128},
                          {0, 255, 170, 255}, {0, 254, 170, 253}, {0, 127, -20, 0},
                          {0, 127, 400, 126}, {30, 250, 0, 30},   {30, 250, 10, 30},
                          {30, 250, 21, 30},  {30, 250, 22, 32},  {30, 250, 85, 124}};
    for (const Case &c : cases)
        EXPECT_EQ(PadMapping::valueAt(c.position, c.min, c.max), c.expected)
            << c.min << ".." << c.max << " at " << c.position;
    for (std::int64_t p = 0; p <= 170; ++p) {
        const std::int64_t bpm = PadMapping::valueAt(p, 30, 250);
        EXPECT_GE(bpm, 30);
        EXPECT_LE(bpm, 250);
    }
    // The product may be cut off just under 250, so 249 is accepted at the right edge.
    EXPECT_GE(PadMapping::valueAt(170, 30, 250), 249);
}

// The A value decides for its whole direction: while it stays the same, the B parameter of that
// direction is not sent either.
TEST_F(PadPresets, DragSendsADirectionOnlyWhenItsAValueChanges)
{
    PadMapping pad;
    presets.set_CurPad(4); // A-X cutoff, B-X filter env amount, A-Y resonance
    bool repaint = false;
    // A-X value 0 equals the starting value: nothing horizontal; the vertical value changed.
    auto changes = pad.Pad_Drag(0, 0, presets, repaint);
    EXPECT_TRUE(repaint);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].parameter, 30);

    changes = pad.Pad_Drag(170, 0, presets, repaint);
    // Only X moved, so its A and B parameters arrive, in that order, and the vertical one is
    // absent.
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].parameter, 29);
    EXPECT_EQ(changes[1].parameter, 36);
    const auto &cutoff = Q_6_Control_Module::ParV(29);
    EXPECT_EQ(changes[0].value, PadMapping::valueAt(170, cutoff.Min, cutoff.Max));

    // The same position again yields nothing, and the call itself sets repaint back to false.
    changes = pad.Pad_Drag(170, 0, presets, repaint);
    EXPECT_TRUE(changes.empty());
    EXPECT_FALSE(repaint);

    // The pitch low byte drives the whole pitch.
    presets.set_Pad_XA(19);
    changes = pad.Pad_Drag(85, 0, presets, repaint);
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes[0].parameter, 3);
    // 85 * 1400 / 170 is 700 before rounding, more than one byte can hold.
    EXPECT_EQ(changes[0].value, PadMapping::valueAt(85, 0, 1400));
}

} // namespace
