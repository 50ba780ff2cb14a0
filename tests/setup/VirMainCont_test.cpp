#include "keyboard/Key_Piano_Module.h"
#include "setup/Global_Module_06.h"
#include "setup/PGlobals_Module_G6.h"
#include "setup/VirMainCont.h"

#include "files/Pref_Module.h"
#include "midi/MidiFixture.h"
#include "platform/core/PopUpMenu.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Nrpn = std::pair<int, int>;

// The global controls over the in-process synthesizer port; no page, so a shown value goes
// straight to its control.
class GlobalControl : public MidiFixture
{
protected:
    void SetUp() override
    {
        MidiFixture::SetUp();
        openSynth();
        Global_Module_06::ConstructMain();
        Pref_Module::Pref_Control = {};
        Pref_Module::Pref_Control[Pref_Module::WheelStep] = 1;
    }
    void TearDown() override
    {
        platform::popUpMenuHook().reset();
        Pref_Module::Pref_Control = {};
        MidiFixture::TearDown();
    }

    // The NRPNs that reached the synthesizer, from their four controllers each.
    std::vector<Nrpn> nrpns() const
    {
        std::vector<Nrpn> found;
        const auto sent = sentToSynth();
        for (std::size_t i = 0; i + 3 < sent.size(); i += 4)
            found.emplace_back(sent[i][2] * 128 + sent[i + 1][2],
                               sent[i + 2][2] * 128 + sent[i + 3][2]);
        return found;
    }

    // The value menu answers with the item of this value (-1: dismissed).
    static void chooseFromMenu(std::int64_t value)
    {
        platform::popUpMenuHook().set(
            [value](const platform::MenuItem &root) -> const platform::MenuItem * {
                for (const auto &item : root.children)
                    if (item.tag == value)
                        return &item;
                return nullptr;
            });
    }

    static VirMainCont &control(std::int64_t index) { return Global_Module_06::MprV(index); }
};

TEST_F(GlobalControl, KnobFollowsEachDragMode)
{
    VirMainCont &tune = control(1); // Master Tune, 0..100, NRPN 1024
    struct Case
    {
        std::int64_t mode;
        int toX, toY;
        std::int64_t expected; // -1: nothing sent
    };
    const Case cases[] = {
        {1, 40, 30, 60}, // ten pixels up
        {1, 40, 45, 45}, // five down
        {2, 45, 35, 60}, // five up and five right
        {2, 30, 40, 40}, // ten left
        {0, 80, 40, 81}, // pointer to the right of the centre: 270 degrees
        {0, 40, 0, 50},  // straight up: the middle, already there
        {0, 40, 80, 0},  // straight down, in the gap: the start of the travel
        {7, 40, 0, -1},  // no such motion
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        Pref_Module::Pref_Control[Pref_Module::KnobDragMode] = c.mode;
        tune.setValue(50, false);
        tune.chValue = 50;
        const std::size_t before = nrpns().size();
        ASSERT_TRUE(tune.MouseDown(40, 40));
        tune.MouseDrag(c.toX, c.toY);
        tune.MouseUp(c.toX, c.toY);
        EXPECT_FALSE(tune.DragOn);
        if (c.expected < 0) {
            EXPECT_EQ(nrpns().size(), before);
            continue;
        }
        EXPECT_EQ(tune.xValue, c.expected);
        if (c.expected != 50) {
            EXPECT_EQ(nrpns().back(), Nrpn(1024, static_cast<int>(c.expected)));
        }
    }
}

TEST_F(GlobalControl, CircularKnobDoesNotJumpAcrossTheGapAndFewValuesNeedLongDrags)
{
    Pref_Module::Pref_Control[Pref_Module::KnobDragMode] = 0;
    VirMainCont &transpose = control(0); // 0..24
    transpose.setValue(24, false);
    transpose.chValue = 24;
    transpose.MouseDown(40, 40);
    transpose.MouseDrag(10, 60); // lower left: a low value
    EXPECT_EQ(transpose.xValue, 24);
    transpose.setValue(0, false);
    transpose.chValue = 0;
    transpose.MouseDrag(70, 10); // upper right: a high value
    EXPECT_EQ(transpose.xValue, 0);
    EXPECT_TRUE(nrpns().empty());

    // A knob of fewer than 15 values moves one step per 15 pixels.
    Pref_Module::Pref_Control[Pref_Module::KnobDragMode] = 1;
    transpose.Max = transpose.Range = 10;
    transpose.setValue(0, false);
    transpose.MouseDown(40, 40);
    transpose.MouseDrag(40, 26);
    EXPECT_EQ(transpose.xValue, 0);
    transpose.MouseDrag(40, 10);
    EXPECT_EQ(transpose.xValue, 2);
}

TEST_F(GlobalControl, WheelStepsByThePreferenceAndStopsAtTheEnds)
{
    VirMainCont &dest = control(22); // Y-Axis Dest 0..3, NRPN 1048
    dest.setValue(2, false);
    EXPECT_FALSE(dest.MouseWheel(120));
    EXPECT_FALSE(dest.MouseWheel(120));
    EXPECT_FALSE(dest.MouseWheel(0));
    EXPECT_EQ(dest.xValue, 3);
    EXPECT_EQ(nrpns(), (std::vector<Nrpn>{{1048, 3}}));
    Pref_Module::Pref_Control[Pref_Module::WheelStep] = -1;
    dest.MouseWheel(120);
    dest.MouseWheel(-120);
    dest.MouseWheel(-120);
    EXPECT_EQ(dest.xValue, 3);
    EXPECT_EQ(nrpns(), (std::vector<Nrpn>{{1048, 3}, {1048, 2}, {1048, 3}}));
}

TEST_F(GlobalControl, ValueBoxOpensItsMenuOnlyFromItsBox)
{
    VirMainCont &channel = control(2); // MIDI Channel 0..17, NRPN 1026
    Key_Piano_Module::MIDI_CH = 9;
    chooseFromMenu(17);
    EXPECT_FALSE(channel.MouseDown(10, 18));
    channel.MouseUp(10, 18);
    EXPECT_TRUE(nrpns().empty());

    // "MPE" asks for channel 16, which is no channel: the editor goes to channel 1.
    ASSERT_TRUE(channel.MouseDown(10, 17));
    channel.MouseUp(10, 17);
    EXPECT_EQ(channel.xValue, 17);
    EXPECT_EQ(channel.xCaption, "MPE");
    EXPECT_EQ(Key_Piano_Module::MIDI_CH, 0);
    EXPECT_FALSE(channel.DownOn);
    // The current value chosen again is shown and sent again; channel 16 is channel index 15.
    channel.MouseDown(10, 5);
    channel.MouseUp(10, 5);
    chooseFromMenu(16);
    channel.MouseDown(10, 5);
    channel.MouseUp(10, 5);
    EXPECT_EQ(nrpns(), (std::vector<Nrpn>{{1026, 17}, {1026, 17}, {1026, 16}}));
    EXPECT_EQ(Key_Piano_Module::MIDI_CH, 15);

    // A dismissed menu changes nothing.
    chooseFromMenu(-1);
    channel.MouseDown(10, 5);
    channel.MouseUp(10, 5);
    EXPECT_EQ(channel.xValue, 16);
    EXPECT_EQ(nrpns().size(), 3u);
}

TEST_F(GlobalControl, LockedHeldOrUnsentChangesAreShownButNotSent)
{
    // The table's only switch is locked: it shows its new state and sends nothing.
    VirMainCont &midiControl = control(7);
    ASSERT_TRUE(midiControl.DontChange);
    EXPECT_FALSE(midiControl.MouseDown(16, 10));
    EXPECT_EQ(midiControl.xValue, 1);
    // Unlocked, the same press sends the other state.
    midiControl.DontChange = false;
    midiControl.MouseDown(16, 10);
    EXPECT_EQ(midiControl.xValue, 0);
    midiControl.DontChange = true;
    EXPECT_EQ(nrpns(), (std::vector<Nrpn>{{1031, 0}}));

    Declarations::GONOT = true;
    control(3).setValue(2, true);
    Declarations::GONOT = false;
    control(4).setValue(1, false);
    EXPECT_EQ(control(3).xValue, 2);
    EXPECT_EQ(control(4).xValue, 1);
    EXPECT_EQ(nrpns().size(), 1u);

    // A value beyond the range shows the knob at its end but reads as itself.
    control(20).setValue(120, false);
    EXPECT_EQ(control(20).xValue, 95);
    EXPECT_EQ(control(20).KnobIndex, 115);
    EXPECT_EQ(control(20).xCaption, "121");
}

} // namespace
