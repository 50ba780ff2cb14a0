/*
 * Drives the sections of the synthesizer panel through their parameter lists, hit test, repaint
 * areas, zoom, value updates and right-click menu. Values come in either from the edited program
 * when a section is made or through the MIDI hook; the tests then compare the edited program, the
 * control's value and what went out to the synthesizer. Several tests turn on that last point:
 * showing or receiving a value must send nothing, while paste and reset must send. Menu answers
 * and other callbacks are installed before the action that triggers them.
 */
#include "PanelFixture.h"

#include "editor/PanelGeometry.h"

#include <array>
#include <set>

namespace {

using Nrpns = std::vector<std::pair<int, int>>;

class SectionCanvasTest : public PanelFixture
{
};

TEST_F(SectionCanvasTest, ListsFollowTheSectionType)
{
    Section_Class oscillators(6);
    // ParEnd is the index of the last entry and not a count, so CntNo[24] is still valid here.
    EXPECT_EQ(oscillators.ParEnd, 24);
    EXPECT_EQ(oscillators.CntNo[23], 107);
    EXPECT_EQ(oscillators.CntNo[24], 28);
    // Initializing a second time must rebuild the list, not append to it.
    oscillators.InitializeMe();
    EXPECT_EQ(oscillators.ParEnd, 24);
    Section_Class master(1);
    EXPECT_EQ(master.CntNo, (std::vector<std::int64_t>{2000}));
    // Type 16 lies past the 15 sections. Its list is empty, shown by ParEnd -1, and a search in it
    // finds nothing.
    Section_Class none(16);
    EXPECT_EQ(none.ParEnd, -1);
    EXPECT_EQ(none.FindControl(10, 10), -1);

    // Every listed control lives in its list's section, and no index is shown twice.
    std::set<std::int64_t> seen;
    for (std::int64_t type = 1; type <= 15; ++type)
        for (const std::int64_t index : PanelSections::parameterList(type)) {
            SCOPED_TRACE(index);
            EXPECT_EQ(par(index).Section, type);
            // insert() reports false for an index already present, which catches a control listed
            // in two sections or twice in one.
            EXPECT_TRUE(seen.insert(index).second);
        }
    EXPECT_EQ(seen.size(), 116U);
}

// A point on the left or top edge is outside. With Left 510.5 and Top 520, x 510 misses and 511
// hits, y 520 misses and 521 hits; the right edge is 542.5, so 542 still hits and 543 does not.
TEST_F(SectionCanvasTest, HitTestIsStrictAndSkipsHiddenControls)
{
    Section_Class amplifier(9);
    UlKVirCont &led = par(48);
    // Away from the other controls: (500, 500) stands for (0, 0).
    led.Left = 510.5f;
    led.Top = 520;
    led.Width = 32;
    led.Height = 32;
    const QPoint o(500, 500);
    auto find = [&](int x, int y) { return amplifier.FindControl(o.x() + x, o.y() + y); };
    EXPECT_EQ(find(10, 30), -1);
    EXPECT_EQ(find(11, 20), -1);
    EXPECT_EQ(find(11, 21), 48);
    // Positions inside the control drop the fraction: 511 - 510.5 = 0.5 becomes 0, and 542 - 510.5
    // = 31.5 becomes 31, the last pixel of a width of 32.
    EXPECT_EQ(PanelGeometry::toControl(led, o.x() + 11, o.y() + 21), QPoint(0, 1));
    EXPECT_EQ(PanelGeometry::toControl(led, o.x() + 42, o.y() + 51), QPoint(31, 31));
    EXPECT_EQ(find(43, 30), -1);
    led.Visible = false;
    EXPECT_EQ(find(20, 30), -1);
    led.Visible = true;
    // Overlapping controls: the earlier one in the list takes the press.
    par(47).Left = led.Left;
    par(47).Top = led.Top;
    EXPECT_EQ(find(20, 30), 47);
    Q6_Scale_Module::reset_OBX(1.0f);
}

TEST_F(SectionCanvasTest, RepaintRectanglesCoverTheLedsAroundAControl)
{
    // A copy, so the changes below leave the real control alone.
    UlKVirCont probe = par(0);
    probe.Left = 100;
    probe.Top = 50;
    probe.Width = 60;
    probe.Height = 45;
    // Adds 16 on the left and right and 30 above: 100 - 16 = 84, 60 + 32 = 92, 50 - 30 = 20 and 45
    // + 30 = 75.
    EXPECT_EQ(PanelGeometry::repaintRect(probe, 1.0f), QRect(84, 20, 92, 75));
    // The zoom scales just the added border, since the control's own size is taken as it is. At
    // 0.75 the border is 12 at the sides and 22.5 above, so 27.5 and 67.5 are cut to 27 and 67.
    EXPECT_EQ(PanelGeometry::repaintRect(probe, 0.75f), QRect(88, 27, 84, 67));
    probe.xIndex = 31;
    probe.Left = 10;
    probe.Top = 10;
    probe.Width = 32;
    probe.Height = 32;
    // The border depends on xIndex: here it is 32 above and 6 at the right, and the top may become
    // negative. For 53 below there is none, and Left 10.7 is cut to 10.
    EXPECT_EQ(PanelGeometry::repaintRect(probe, 1.0f), QRect(10, -22, 38, 64));
    probe.xIndex = 53;
    probe.Left = 10.7f;
    EXPECT_EQ(PanelGeometry::repaintRect(probe, 1.0f), QRect(10, 10, 32, 32));
}

TEST_F(SectionCanvasTest, SizeFollowsTheSectionRectangleAtItsZoom)
{
    auto lfo = makeSection(3);
    EXPECT_EQ(lfo->size(), QSize(390, 210));
    lfo->Scale_Sector(0.75f);
    EXPECT_EQ(lfo->size(), QSize(292, 157)); // 292.5 and 157.5 truncated
    EXPECT_EQ(lfo->mWidth, 292);
    lfo->HideMe();
    EXPECT_FALSE(lfo->isVisible);
    lfo->ShowMe();
    EXPECT_TRUE(lfo->isVisible);
}

TEST_F(SectionCanvasTest, ShowingASectionTakesTheEditProgramsValuesWithoutSending)
{
    // The values must be in the edited program before the section is made, because making it is
    // what copies them to the controls.
    auto &edit = *Declaration_Module::EVL_EDIT;
    edit.set_PARM(29, 99);
    edit.set_PARM(31, 2);
    edit.set_PARM(40, 200); // beyond 0..127: clamped on the panel
    auto filter = makeSection(8);
    EXPECT_EQ(par(29).xValue, 99);
    EXPECT_EQ(par(31).xValue, 2);
    EXPECT_EQ(par(40).xValue, 127);
    EXPECT_TRUE(sentToSynth().empty());
}

TEST_F(SectionCanvasTest, AReceivedValueReachesProgramControlAndSectionWithoutSending)
{
    auto oscillators = makeSection(6);
    midiHooks().setParamChange(3, 1300); // 16-bit pitch
    // 1300 arrives whole, so this parameter is not held to 0..127 as parameter 40 is in the test
    // above.
    EXPECT_EQ(edited(3), 1300);
    EXPECT_EQ(par(3).xValue, 1300);
    EXPECT_EQ(par(3).KnobIndex, par(3).GetValueQ6(1300));
    // Parameter 43 is the amplifier envelope's (graph 1) decay (point 1).
    std::vector<std::array<std::int64_t, 3>> envelope;
    programDisplayHooks().envelopePoint.set(
        [&](std::int64_t graph, std::int64_t point, std::int64_t value) {
            envelope.push_back({graph, point, value});
        });
    midiHooks().setParamChange(43, 70);
    EXPECT_EQ(envelope, (std::vector<std::array<std::int64_t, 3>>{{1, 1, 70}}));
    EXPECT_TRUE(sentToSynth().empty());
}

TEST_F(SectionCanvasTest, BankAndGroupShowOnTheProgramSection)
{
    auto program = makeSection(7);
    // Set to 1 first so that the change to 0 can be seen. Of the program number 47, control 2023
    // shows 4, its tens digit.
    par(2031).xValue = 1;
    program->setBankGroup(3, 47);
    EXPECT_EQ(par(2022).xValue, 3);
    EXPECT_EQ(par(2023).xValue, 4);
    EXPECT_EQ(par(2037).xValue, 1);
    EXPECT_EQ(par(2031).xValue, 0);
    EXPECT_EQ(par(2022).valueText(), Q_6_Control_Module::SndValDes(4261, 3));
}

// Gives the parameters the value 1, copies, sets them to 0 and pastes, so a 1 afterwards can only
// come from the copy. The values are set through the receiving hook, which sends nothing itself.
TEST_F(SectionCanvasTest, CopyPasteAndResetSendEveryParameterOfTheSectionOnce)
{
    auto filter = makeSection(8);
    const std::vector<std::int64_t> filterParameters{29, 30, 31, 32, 33, 36, 40, 42, 44, 46};
    for (const std::int64_t index : filterParameters)
        midiHooks().setParamChange(static_cast<int>(index), 1);
    // Has to precede the press, because the menu opened by the right button asks for its answer at
    // once.
    choose("Copy FILTER");
    press(*filter, QPoint(5, 5), Qt::RightButton);
    EXPECT_TRUE(nrpnsSent().empty());

    for (const std::int64_t index : filterParameters)
        midiHooks().setParamChange(static_cast<int>(index), 0);
    choose("Paste FILTER");
    press(*filter, centreOf(29), Qt::RightButton); // over a knob: still the section menu
    Nrpns expected;
    for (const std::int64_t index : filterParameters)
        expected.emplace_back(static_cast<int>(index), 1);
    // Compares the order as well as the values: one message for each parameter, in list order.
    EXPECT_EQ(nrpnsSent(), expected);
    EXPECT_EQ(par(29).xValue, 1);
    EXPECT_EQ(edited(46), 1);
    // The paste is one undo step, named as the menu named it.
    EXPECT_EQ(newUpdateModule::undoHistory().undoCount(), 1U);
    EXPECT_EQ(newUpdateModule::undoHistory().Description[0], "Paste FILTER");

    // Reset takes the stored copy of the current program (all zeros here).
    clearSent();
    // After the paste the edited values are 1 and the stored program holds 0, so the reset has
    // something to change.
    choose("Reset FILTER");
    press(*filter, QPoint(5, 5), Qt::RightButton);
    EXPECT_EQ(nrpnsSent().size(), filterParameters.size());
    EXPECT_EQ(edited(29), 0);
    EXPECT_EQ(par(31).xValue, 0);

    // Each section type has its own copy: effect B has none yet.
    auto effectB = makeSection(15);
    // Drops the messages of the reset, so that the check below sees the empty paste alone.
    clearSent();
    choose("Paste EFFECT B");
    press(*effectB, QPoint(5, 5), Qt::RightButton);
    EXPECT_TRUE(sentToSynth().empty());
}

TEST_F(SectionCanvasTest, ProgramSectionHasNoMenu)
{
    auto program = makeSection(7);
    bool shown = false;
    // Returning a null item stands for closing the menu without a choice; the flag tells whether a
    // menu was opened at all.
    platform::popUpMenuHook().set([&](const platform::MenuItem &) {
        shown = true;
        return static_cast<const platform::MenuItem *>(nullptr);
    });
    press(*program, QPoint(5, 5), Qt::RightButton);
    EXPECT_FALSE(shown);

    auto lfo = makeSection(3);
    std::vector<std::string> items;
    // Replaces the first hook and notes the entries in order. The "-" among them is the separator.
    platform::popUpMenuHook().set([&](const platform::MenuItem &root) {
        for (const auto &item : root.children)
            items.push_back(item.text);
        return static_cast<const platform::MenuItem *>(nullptr);
    });
    press(*lfo, QPoint(5, 5), Qt::RightButton);
    EXPECT_EQ(items, (std::vector<std::string>{"Copy LFO", "Paste LFO", "-", "Reset LFO"}));
}

TEST_F(SectionCanvasTest, LayoutTextNamesEveryControlsPlace)
{
    auto amplifier = makeSection(9);
    std::string dumped;
    PanelSections::hooks().layoutDump.set([&](const std::string &t) { dumped = t; });
    const std::string text = amplifier->book_LT();
    // One line for each control: its index, its place and, after the slashes, its caption.
    EXPECT_EQ(text.substr(0, text.find('\n')), "ParV(41).setLT(10, 24)//ATTACK");
    EXPECT_EQ(dumped, text);
    // The hook holds a reference to the local string, so it must be gone before the test returns.
    PanelSections::hooks().layoutDump.reset();
}

} // namespace
