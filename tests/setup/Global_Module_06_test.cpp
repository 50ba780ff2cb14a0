/*
 * Checks the table of global settings controls, the texts and menus of their values, and the
 * filling of the value array from a dump message. ConstructMain builds the table, MprV and
 * findEntry look up its entries, MainValDes turns an index and a value into text, and menuItems
 * lists those texts as choices. The pop-up menu and the page redraw are hooks that tests replace,
 * so nothing has to appear on screen. The table and MAIN_PAR outlive a single test, so tests have
 * to set or restore what they rely on.
 */
#include "setup/Global_Module_06.h"
#include "setup/PGlobals_Module_G6.h"
#include "setup/VirMainCont.h"

#include "platform/core/Errors.h"
#include "platform/core/PopUpMenu.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using namespace Global_Module_06;

// The table is built once for the suite, while the hooks are reset after each test. A control
// changed by one test therefore stays changed for the next one.
class GlobalTable : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ConstructMain(); }
    void TearDown() override
    {
        // Hooks set by the tests refer to their local counters, which are gone by now, so they
        // must not stay installed.
        platform::popUpMenuHook().reset();
        PGlobals_Module_G6::displayMain().reset();
    }
};

// One row of the expected table. `max` is the highest value and not a count, so a control with max
// 17 has 18 values.
struct Expected
{
    std::int64_t index;
    const char *caption;
    std::int64_t left, top, width, height;
    std::int64_t max;
    std::int64_t kind;
    std::int64_t nrpn;
};

TEST_F(GlobalTable, ControlsMatchTheirDefinitions)
{
    // The NRPN has to be listed for each control because it does not follow the index: index 0 has
    // 1025, index 1 has 1024, and 11 and 12 have 1039 and 1037. Indices 18 and 19 are left out
    // since they are not on the page.
    const Expected expected[] = {
        {0, "Transpose", 20, 30, 80, 65, 24, 3, 1025},
        {1, "Master Tune", 120, 30, 80, 65, 100, 3, 1024},
        {2, "MIDI Channel", 220, 30, 90, 22, 17, 0, 1026},
        {3, "MIDI Clock", 320, 30, 80, 22, 3, 0, 1027},
        {4, "Clock Port", 420, 30, 80, 22, 1, 0, 1028},
        {5, "Param Xmit", 520, 30, 80, 28, 2, 0, 1029},
        {6, "Param Recv", 620, 30, 80, 28, 2, 0, 1030},
        {7, "MIDI Control", 720, 30, 80, 38, 1, 202, 1031},
        {8, "MIDI SysEx", 820, 30, 80, 28, 1, 0, 1032},
        {9, "MIDI Out", 920, 30, 80, 16, 3, 0, 1033},
        {10, "Local Control", 20, 170, 80, 20, 1, 0, 1035},
        {11, "Seq Jack", 120, 170, 80, 28, 3, 0, 1039},
        {12, "Pot Mode", 220, 170, 80, 32, 2, 0, 1037},
        {13, "Sustain +/-", 310, 170, 100, 28, 3, 0, 1040},
        {14, "Alt. Tunings", 420, 170, 180, 28, 16, 0, 1044},
        {15, "Vel Response", 620, 170, 80, 28, 7, 0, 1041},
        {16, "AT Response", 720, 170, 80, 28, 7, 0, 1042},
        {17, "Stereo / Mono", 820, 170, 80, 28, 3, 0, 1043},
        {20, "Master PB", 20, 310, 80, 65, 95, 3, 1046},
        {21, "Voice PB", 120, 310, 80, 65, 95, 3, 1047},
        {22, "Y-Axis Dest", 220, 310, 80, 28, 3, 0, 1048},
        {23, "Y-Axis Mode", 320, 310, 80, 28, 3, 0, 1049},
    };
    for (const Expected &e : expected) {
        SCOPED_TRACE(e.index);
        const VirMainCont &c = MprV(e.index);
        EXPECT_EQ(c.xIndex, e.index);
        EXPECT_EQ(c.Caption, e.caption);
        EXPECT_EQ(c.Left, e.left);
        EXPECT_EQ(c.Top, e.top);
        EXPECT_EQ(c.Width, e.width);
        EXPECT_EQ(c.Height, e.height);
        EXPECT_EQ(c.mWidth, static_cast<float>(e.width));
        EXPECT_EQ(c.Min, 0);
        EXPECT_EQ(c.Max, e.max);
        EXPECT_EQ(c.CntType, e.kind);
        EXPECT_EQ(c.NRPN, e.nrpn);
        EXPECT_EQ(c.Group, VirMainCont::PageGroup);
        EXPECT_TRUE(c.Visible);
        EXPECT_EQ(c.xValue, 0);
        // Range repeats the maximum for kind 3 alone. Transpose has 24 in both, while MIDI Channel
        // has Max 17 and Range 0.
        EXPECT_EQ(c.Range, e.kind == 3 ? e.max : 0);
    }
}

TEST_F(GlobalTable, TwentyTwoShownControlsFourLocked)
{
    std::set<std::int64_t> shown;
    std::set<std::int64_t> locked;
    std::set<std::int64_t> numbers;
    for (std::int64_t i = 0; i <= LastSlot; ++i) {
        const VirMainCont *c = findEntry(i);
        // Slots 0 to 40 hold an entry, shown or hidden, and findEntry gives null for the rest up
        // to LastSlot.
        EXPECT_EQ(c != nullptr, i <= 40) << i;
        if (!c)
            continue;
        if (c->Group == VirMainCont::PageGroup) {
            shown.insert(i);
            numbers.insert(c->NRPN);
        } else {
            EXPECT_EQ(c->Max, 0) << i;
            EXPECT_FALSE(c->Visible) << i;
        }
        if (c->DontChange)
            locked.insert(i);
    }
    std::set<std::int64_t> expectedShown;
    for (std::int64_t i = 0; i <= 23; ++i)
        if (i != 18 && i != 19)
            expectedShown.insert(i);
    EXPECT_EQ(shown, expectedShown);
    EXPECT_EQ(locked, (std::set<std::int64_t>{6, 7, 8, 9}));
    for (const std::int64_t unused : {1034, 1036, 1038, 1045})
        EXPECT_EQ(numbers.count(unused), 0u) << unused;
    // The numbers 1024 to 1049 are 26, and without the four unused ones 22 remain. A set drops
    // duplicates, so this size also proves that no two shown controls share a number.
    EXPECT_EQ(numbers.size(), 22u);
    // The two failures differ: 41 is a slot inside the table with no entry, 101 lies outside the
    // table.
    EXPECT_THROW(MprV(41), platform::NilObjectError);
    EXPECT_THROW(MprV(101), platform::OutOfBoundsError);
}

// A plain TEST without the fixture, as the texts come from index and value and do not need
// ConstructMain.
TEST(GlobalValueTexts, ByTableIndex)
{
    struct Case
    {
        std::int64_t index, value;
        const char *text;
    };
    // Picks values at the edges of the ranges. Index 2 has texts of its own for 0 and 17 and
    // nothing for 18, but a negative value still goes through the numbering and gives "Channel
    // -3". Index 24 has texts although its control is hidden.
    const Case cases[] = {
        {0, 0, "-12"},
        {0, 24, "12"},
        {1, 100, "50"},
        {1, 50, "0"},
        {2, 0, "All Channels"},
        {2, 16, "Channel 16"},
        {2, 1, "Channel 1"},
        {2, 17, "MPE"},
        {2, 18, ""},
        {2, -3, "Channel -3"},
        {3, 3, "Slave Thru"},
        {4, 1, "USB"},
        {5, 2, "NRPN"},
        {6, 1, "CC"},
        {7, 1, "ON"},
        {8, 0, "MIDI"},
        {9, 2, "MIDI/USB"},
        {9, 3, ""},
        {10, 0, "OFF"},
        {11, 3, "Trigg+Gate"},
        {12, 1, "PassThru"},
        {13, 2, "Sus O/Seq C"},
        {14, 8, "8. Just Int in A with 7-lm Tt at D#"},
        {14, 16, "16. Arabic 12-Tone"},
        {14, 17, ""},
        {15, 7, "7"},
        {15, 8, ""},
        {16, 8, "8"},
        {16, 9, ""},
        {17, 1, "Mono"},
        {17, 2, ""},
        {20, 95, "96"},
        {21, 0, "1"},
        {22, 3, "PW12"},
        {23, 1, "Bipolar"},
        {23, 3, ""},
        {24, 1, "ON"},
        {18, 0, ""},
        {19, 5, ""},
        {25, 0, ""},
        {-1, 0, ""},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(std::to_string(k.index) + " / " + std::to_string(k.value));
        EXPECT_EQ(MainValDes(k.index, k.value), k.text);
    }
    EXPECT_EQ(MasterScale(0), "0. 12 Tone Equal Temp");
    EXPECT_EQ(MasterScale(17), "");
    EXPECT_EQ(MasterScale(-1), "");
}

// Every text of every index, from value 0; the value after each list (and -1) has none.
TEST(GlobalValueTexts, EveryListAndItsEnds)
{
    struct ListCase
    {
        std::int64_t index;
        std::vector<std::string> texts;
    };
    const ListCase lists[] = {
        {3, {"OFF", "Out Master", "In Slave", "Slave Thru"}},
        {4, {"MIDI", "USB"}},
        {5, {"OFF", "CC", "NRPN"}},
        {6, {"OFF", "CC", "NRPN"}},
        {7, {"OFF", "ON"}},
        {8, {"MIDI", "USB"}},
        {9, {"OFF", "MIDI", "MIDI/USB"}},
        {10, {"OFF", "ON"}},
        {11, {"Normal", "Trigger", "Gate", "Trigg+Gate"}},
        {12, {"Relative", "PassThru", "Jump"}},
        {13, {"Norm Open", "Norm Closed", "Sus O/Seq C", "Sus C/Seq O"}},
        {14,
         {"0. 12 Tone Equal Temp", "1. Harmonic Series", "2. Carlos Harmonic 12 Tone",
          "3. Meantone Temp", "4. 1/4 Tone Equal Temp", "5. 19 Tone Equal Temp",
          "6. 31 Tone Equal Temp", "7. Pythagorean C", "8. Just Int in A with 7-lm Tt at D#",
          "9. 3-5 Lattice in A", "10. 3-7 Lattice in A", "11. Other Music 7-Lm B. Keys in C",
          "12. Zav Ivuziru Pelog/Slendro", "13. Yamaha Just Major C", "14. Yamaha Just Minor C",
          "15. Harry Partch 11-lm 43 Note JI", "16. Arabic 12-Tone"}},
        {17, {"Stereo", "Mono"}},
        {22, {"Cutoff", "PW1", "PW2", "PW12"}},
        {23, {"Unipolar", "Bipolar"}},
        {24, {"OFF", "ON"}},
    };
    for (const ListCase &k : lists) {
        SCOPED_TRACE(k.index);
        const auto count = static_cast<std::int64_t>(k.texts.size());
        for (std::int64_t v = 0; v < count; ++v)
            EXPECT_EQ(MainValDes(k.index, v), k.texts[static_cast<std::size_t>(v)]) << v;
        // `count` is the first value past the list, for example 4 for index 3. Together with -1
        // and 255 it shows that values outside the list give an empty text and not an error.
        EXPECT_EQ(MainValDes(k.index, count), "");
        EXPECT_EQ(MainValDes(k.index, -1), "");
        EXPECT_EQ(MainValDes(k.index, 255), "");
    }
    // lists[11] is the entry for index 14, found by its position in the array, so adding or moving
    // entries before it means changing this number.
    for (std::int64_t v = 0; v <= 16; ++v)
        EXPECT_EQ(MasterScale(v), lists[11].texts[static_cast<std::size_t>(v)]);

    // The numeric indices over their whole ranges.
    for (std::int64_t v = 0; v <= 24; ++v)
        EXPECT_EQ(MainValDes(0, v), std::to_string(v - 12));
    for (std::int64_t v = 0; v <= 100; ++v)
        EXPECT_EQ(MainValDes(1, v), std::to_string(v - 50));
    for (std::int64_t v = 1; v <= 16; ++v)
        EXPECT_EQ(MainValDes(2, v), "Channel " + std::to_string(v));
    for (std::int64_t v = 0; v <= 7; ++v)
        EXPECT_EQ(MainValDes(15, v), std::to_string(v));
    for (std::int64_t v = 0; v <= 8; ++v)
        EXPECT_EQ(MainValDes(16, v), std::to_string(v));
    for (std::int64_t v = 0; v <= 95; ++v) {
        EXPECT_EQ(MainValDes(20, v), std::to_string(v + 1));
        EXPECT_EQ(MainValDes(21, v), std::to_string(v + 1));
    }
    EXPECT_EQ(MainValDes(2, 0), "All Channels");
    EXPECT_EQ(MainValDes(2, 17), "MPE");
    EXPECT_EQ(MainValDes(2, 18), "");
    EXPECT_EQ(MainValDes(15, 8), "");
    EXPECT_EQ(MainValDes(16, 9), "");
    // Indices without a control have no texts at all.
    for (const std::int64_t index : {18, 19, 25, 40, 100, -1})
        for (const std::int64_t v : {0, 1, 5})
            EXPECT_EQ(MainValDes(index, v), "") << index << " / " << v;
}

TEST_F(GlobalTable, ValueMenusListEveryValue)
{
    const auto channels = menuItems(2);
    ASSERT_EQ(channels.size(), 18u);
    EXPECT_EQ(channels.front().text, "All Channels");
    EXPECT_EQ(channels[16].text, "Channel 16");
    EXPECT_EQ(channels.back().text, "MPE");
    EXPECT_EQ(channels.back().tag, 17);
    EXPECT_EQ(menuItems(14).size(), 17u);
    // The menu follows Max and not the number of texts. Index 17 has Max 3 but two texts, so it
    // gets four entries, of which the last two are blank.
    const auto output = menuItems(17);
    ASSERT_EQ(output.size(), 4u);
    EXPECT_EQ(output[2].text, "");
    EXPECT_EQ(output[3].text, "");

    EXPECT_EQ(Main_Menu_Param(2, 0), -1); // no pop-up available
    std::size_t shown = 0;
    // The hook plays a user who picks the last entry. It returns a pointer into the menu it was
    // given, and Main_Menu_Param hands back the tag of that entry, here 17.
    platform::popUpMenuHook().set(
        [&](const platform::MenuItem &root) -> const platform::MenuItem * {
            shown = root.children.size();
            return &root.children.back();
        });
    EXPECT_EQ(Main_Menu_Param(2, 0), 17);
    EXPECT_EQ(shown, 18u);
}

TEST_F(GlobalTable, ShowingAValueClampsItButKeepsItsText)
{
    VirMainCont &transpose = MprV(0);
    // Values 0 to 24 are spread over knob pictures 0 to 115. The middle shows the rounding: 12 *
    // 115 / 24 is 57.5 and gives 57.
    EXPECT_EQ(transpose.GetValueK(0), 0);
    EXPECT_EQ(transpose.GetValueK(12), 57);
    EXPECT_EQ(transpose.GetValueK(24), 115);
    // The limit applies to xValue and the knob but not to the text: 30 is held at 24, while the
    // caption is made from 30 - 12 and reads "18".
    transpose.showValue(30);
    EXPECT_EQ(transpose.xValue, 24);
    EXPECT_EQ(transpose.KnobIndex, 115);
    EXPECT_EQ(transpose.xCaption, "18");
    // Also puts the shared control back to 0, the xValue that ControlsMatchTheirDefinitions
    // expects if it runs later.
    transpose.showValue(0);
    EXPECT_EQ(transpose.xCaption, "-12");
    EXPECT_EQ(transpose.KnobIndex, 0);
}

// Builds a dump message: the four header bytes, then 1, 2, 3 and so on, then F7, which ends a MIDI
// system exclusive message. Value k is k + 1, so a stored value tells its place and differs from
// an array filled with 0.
platform::ByteBuffer globalDump(std::size_t values, bool closed = true)
{
    platform::ByteBuffer message{0xF0, 0x01, 0x39, 0x0F};
    for (std::size_t k = 0; k < values; ++k)
        message.push_back(static_cast<std::uint8_t>(k + 1));
    if (closed)
        message.push_back(0xF7);
    return message;
}

TEST_F(GlobalTable, DumpFillsTheValuesAndRedrawsThePage)
{
    int redraws = 0;
    PGlobals_Module_G6::displayMain().set([&] { ++redraws; });
    auto &values = PGlobals_Module_G6::MAIN_PAR;
    values.fill(0);
    // A marker beyond the 42 values a dump may fill; it must still be 9 afterwards.
    values[45] = 9;

    // A whole dump (47 bytes) fills 0..41; a longer one ignores the rest.
    platform::ByteBuffer longer = globalDump(42);
    // Inserted before the closing F7, so the two extra bytes stand where values 42 and 43 would be
    // and the message is still properly ended.
    longer.insert(longer.end() - 1, {0x70, 0x71});
    PGlobals_Module_G6::Main_Dump(longer);
    for (std::size_t k = 0; k < 42; ++k)
        ASSERT_EQ(values[k], static_cast<std::int64_t>(k + 1)) << k;
    EXPECT_EQ(values[42], 0);
    EXPECT_EQ(values[45], 9);
    EXPECT_EQ(redraws, 1);

    // A short dump fills what it carries; its closing F7 is not taken as a value.
    values.fill(5);
    PGlobals_Module_G6::Main_Dump(globalDump(3));
    EXPECT_EQ(values[0], 1);
    EXPECT_EQ(values[2], 3);
    // Still the 5 from the fill. Had the closing F7 been stored, this would be 247.
    EXPECT_EQ(values[3], 5);
    EXPECT_EQ(redraws, 2);

    // Header alone: nothing to store, the page is redrawn all the same.
    PGlobals_Module_G6::Main_Dump({0xF0, 0x01, 0x39, 0x0F});
    EXPECT_EQ(values[0], 1);
    EXPECT_EQ(redraws, 3);
}

TEST_F(GlobalTable, ForeignOrTruncatedMessagesAreIgnored)
{
    int redraws = 0;
    PGlobals_Module_G6::displayMain().set([&] { ++redraws; });
    auto &values = PGlobals_Module_G6::MAIN_PAR;
    values.fill(7);
    // An empty message, a header cut after two bytes, and three whole messages that differ from
    // the accepted header in one byte: the second, the fourth and the first. Their values 1 and 2
    // would replace the 7s if a message got through, and the redraw count must stay 0 as well.
    const platform::ByteBuffer ignored[] = {
        {},
        {0xF0, 0x01},
        {0xF0, 0x02, 0x39, 0x0F, 1, 2, 0xF7},
        {0xF0, 0x01, 0x39, 0x03, 1, 2, 0xF7},
        {0x90, 0x01, 0x39, 0x0F, 1, 2, 0xF7},
    };
    for (const auto &message : ignored)
        PGlobals_Module_G6::Main_Dump(message);
    EXPECT_EQ(values[0], 7);
    EXPECT_EQ(values[1], 7);
    EXPECT_EQ(redraws, 0);
}

} // namespace
