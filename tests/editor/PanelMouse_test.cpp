/*
 * Drives sections with synthetic mouse and wheel events and checks which values and messages come
 * out. Each test makes a section, aims at a control through its box in the parameter table, and
 * then compares the NRPN record, the control's value or the edit program. Expected lists are
 * exact, so a repeated message fails a test just as a missing one does. Many cases depend on the
 * two mouse preferences, which the fixture sets back to 1 before each test.
 */
#include "PanelFixture.h"

#include "editor/PanelControlMouse.h"

namespace {

using Nrpns = std::vector<std::pair<int, int>>;

class PanelMouseTest : public PanelFixture
{
};

TEST_F(PanelMouseTest, KnobDragSendsOneNrpnPerChangeAndStopsAtItsEnds)
{
    auto filter = makeSection(8);
    const QPoint start = centreOf(40);
    // The drag is measured from this point: n pixels up gives n for this knob, which starts at 0.
    press(*filter, start);
    for (int up = 1; up <= 5; ++up)
        drag(*filter, start - QPoint(0, up));
    // Back and forth within the same value sends nothing more.
    drag(*filter, start - QPoint(0, 5));
    release(*filter, start - QPoint(0, 5));

    EXPECT_EQ(nrpnsSent(), (Nrpns{{40, 1}, {40, 2}, {40, 3}, {40, 4}, {40, 5}}));
    EXPECT_EQ(par(40).xValue, 5);
    EXPECT_EQ(edited(40), 5);
    EXPECT_FALSE(par(40).DragOn);

    clearSent();
    press(*filter, start);
    // Both overshoots are clamped: 400 pixels up sends 127 once and 500 adds nothing, then the way
    // down sends only 0. The values passed over do not appear, because each move sends just its
    // own result.
    drag(*filter, start - QPoint(0, 400));
    drag(*filter, start - QPoint(0, 500));
    drag(*filter, start + QPoint(0, 400));
    drag(*filter, start + QPoint(0, 500));
    release(*filter, start);
    EXPECT_EQ(nrpnsSent(), (Nrpns{{40, 127}, {40, 0}}));
    EXPECT_EQ(edited(40), 0);
}

TEST_F(PanelMouseTest, DragStepFollowsTheRangeAndTheMotionPreference)
{
    auto oscillators = makeSection(6);
    // Pitch 0..1400 moves five values per pixel.
    const QPoint pitch = centreOf(3);
    press(*oscillators, pitch);
    drag(*oscillators, pitch - QPoint(0, 1));
    release(*oscillators, pitch);
    EXPECT_EQ(par(3).xValue, 5);

    // Horizontal travel counts too in the second motion: 50 right and 20 down is +30.
    Pref_Module::Pref_Control[1] = 2;
    // Up and right count as positive, so 20 down takes 20 away from the 50 to the right.
    const QPoint level = centreOf(17);
    press(*oscillators, level);
    drag(*oscillators, level + QPoint(50, 20));
    release(*oscillators, level);
    EXPECT_EQ(par(17).xValue, 30);

    // Any other motion leaves knobs alone.
    Pref_Module::Pref_Control[1] = 7;
    clearSent();
    press(*oscillators, level);
    drag(*oscillators, level - QPoint(0, 30));
    release(*oscillators, level);
    EXPECT_TRUE(nrpnsSent().empty());
}

TEST_F(PanelMouseTest, CircularMotionFollowsTheAngleAndKeepsAKnobAtItsEnd)
{
    UlKVirCont &knob = par(27); // 0..127
    struct Case
    {
        int x, y;
        std::int64_t offset;
    };
    // Centre 30 of a 60-wide knob: above, left, right, and the gap at the bottom.
    const std::vector<Case> cases{{30, 0, 63}, {0, 30, 24},   {60, 30, 102},
                                  {30, 60, 0}, {31, 60, 127}, {29, 60, 0}};
    for (const Case &c : cases) {
        // Packs both coordinates into one number for the failure message: x 60, y 30 shows as
        // 60030.
        SCOPED_TRACE(c.x * 1000 + c.y);
        EXPECT_EQ(PanelControlMouse::KnobImg_Turn(knob, c.x, c.y, 30), c.offset);
    }

    Pref_Module::Pref_Control[1] = 0;
    auto misc = makeSection(11);
    const UlKVirCont &box = par(27);
    const QPoint origin(static_cast<int>(box.Left), static_cast<int>(box.Top));
    // Half the width serves for both directions, as the knob is as high as it is wide.
    const int centre = static_cast<int>(box.Width / 2);
    const QPoint c = origin + QPoint(centre, centre);
    press(*misc, c + QPoint(-20, 0));
    // Round the top clockwise to the bottom gap on the right: the end of the range.
    for (const QPoint at :
         {QPoint(-20, 0), QPoint(0, -20), QPoint(20, -20), QPoint(20, 10), QPoint(2, 20)})
        drag(*misc, c + at);
    EXPECT_EQ(box.xValue, 127);
    EXPECT_EQ(nrpnsSent(), (Nrpns{{27, 24}, {27, 63}, {27, 83}, {27, 114}, {27, 127}}));
    // By angle alone this point, left of the gap, would mean 0. The knob holds its end instead, so
    // a small slip at the bottom does not throw it from 127 to 0.
    drag(*misc, c + QPoint(-2, 20)); // across the gap: stays
    EXPECT_EQ(box.xValue, 127);
    release(*misc, origin);
}

TEST_F(PanelMouseTest, WheelStepsTheControlUnderThePointerByTheDirectionPreference)
{
    auto amplifier = makeSection(9);
    const QPoint attack = centreOf(41);
    hover(*amplifier, attack);
    wheel(*amplifier, attack, true);
    EXPECT_EQ(nrpnsSent(), (Nrpns{{41, 1}}));
    wheel(*amplifier, attack, false);
    wheel(*amplifier, attack, false); // already at 0
    EXPECT_EQ(nrpnsSent(), (Nrpns{{41, 1}, {41, 0}}));

    // With the direction reversed, the notch away from the user, which lowered the value above,
    // now raises it from 0 to 1.
    Pref_Module::Pref_Control[0] = -1;
    clearSent();
    wheel(*amplifier, attack, false);
    EXPECT_EQ(nrpnsSent(), (Nrpns{{41, 1}}));

    // The wheel goes where the pointer last hovered, not where the wheel event says.
    clearSent();
    hover(*amplifier, centreOf(43));
    wheel(*amplifier, attack, false);
    EXPECT_EQ(nrpnsSent(), (Nrpns{{43, 1}}));
}

TEST_F(PanelMouseTest, LedsStepAndWrapOnThePress)
{
    auto filter = makeSection(8);
    // Three clicks lead through all states and back to the start: 0 to 1, 1 to 2, 2 to 0.
    for (int i = 0; i < 3; ++i)
        click(*filter, centreOf(31)); // keyboard amount 0..2
    click(*filter, centreOf(32));     // velocity 0..1
    click(*filter, centreOf(32));
    EXPECT_EQ(nrpnsSent(), (Nrpns{{31, 1}, {31, 2}, {31, 0}, {32, 1}, {32, 0}}));

    auto glide = makeSection(5);
    clearSent();
    click(*glide, centreOf(25)); // rectangular LED
    EXPECT_EQ(nrpnsSent(), (Nrpns{{25, 1}}));
    EXPECT_EQ(edited(25), 1);
}

TEST_F(PanelMouseTest, StripsChooseTheRowUnderThePress)
{
    auto lfo = makeSection(3);
    const UlKVirCont &shape = par(67);
    // The strips in this test get a press without a release, so the choice has to be made on the
    // press.
    press(*lfo, QPoint(static_cast<int>(shape.Left) + 20, static_cast<int>(shape.Top) + 50));
    EXPECT_EQ(shape.xValue, 3); // 50 / (78 / 5)

    auto clock = makeSection(10);
    const UlKVirCont &divide = par(103);
    // Five rows per column: the right column adds 5, so its row 3 is 5 + 3 = 8. The 2 pixels added
    // below keep the press inside the row and off its edge.
    const int rowHeight = static_cast<int>(divide.Height / 5);
    press(*clock, QPoint(static_cast<int>(divide.Left + divide.Width - 5),
                         static_cast<int>(divide.Top) + 3 * rowHeight + 2));
    EXPECT_EQ(divide.xValue, 8); // right column, row 3

    auto arpeggiator = makeSection(12);
    const UlKVirCont &octaves = par(101);
    // Two pixels above the lower edge lies in the last row, whose value is 2.
    press(*arpeggiator, QPoint(static_cast<int>(octaves.Left) + 5,
                               static_cast<int>(octaves.Top + octaves.Height) - 2));
    EXPECT_EQ(octaves.xValue, 2);
    EXPECT_EQ(nrpnsSent(), (Nrpns{{67, 3}, {103, 8}, {101, 2}}));
}

TEST_F(PanelMouseTest, RingModulatorParameterTwoIsAnOnOffSwitch)
{
    // Type 7 is the ring modulator. Control and program both get it, so that a section refreshing
    // from the program does not fall back to another type.
    par(49).setValueNS(7);
    auto effectA = makeSection(14);
    Declaration_Module::EVL_EDIT->set_PARM(49, 7);
    click(*effectA, centreOf(57));
    EXPECT_EQ(par(57).xValue, 127);
    hover(*effectA, centreOf(57));
    // An ordinary step up from 127 would be clamped there and send nothing; going to 0 shows that
    // the wheel toggles here.
    wheel(*effectA, centreOf(57), true); // either direction toggles
    EXPECT_EQ(par(57).xValue, 0);
    EXPECT_EQ(nrpnsSent(), (Nrpns{{57, 127}, {57, 0}}));
}

TEST_F(PanelMouseTest, ProgramSwitchesSelectOnThePressAndTheBankWheelStepsWithoutAMenu)
{
    auto program = makeSection(7);
    bool menuShown = false;
    // Returning null dismisses the menu, so the flag is the only trace of its having opened.
    platform::popUpMenuHook().set([&](const platform::MenuItem &) {
        menuShown = true;
        return static_cast<const platform::MenuItem *>(nullptr);
    });
    click(*program, centreOf(2033));
    EXPECT_EQ(Program_Module::Cur_SPr, 3);
    // Bank select, controller 0x20, has to precede program change 0xC0, because a MIDI receiver
    // applies the bank when the program change arrives.
    const std::vector<Bytes> selection{{0xB0, 0x20, 0x00}, {0xC0, 0x03}};
    const auto sent = sentToSynth();
    // Fatal on purpose: the range below takes two elements and would run past the end of a shorter
    // record.
    ASSERT_GE(sent.size(), 2U);
    EXPECT_EQ(std::vector<Bytes>(sent.begin(), sent.begin() + 2), selection);
    EXPECT_FALSE(par(2033).DownOn);

    hover(*program, centreOf(2022));
    wheel(*program, centreOf(2022), true);
    EXPECT_EQ(Program_Module::Cur_SBn, 1);
    EXPECT_FALSE(menuShown);

    // At bank 9 the next bank is clamped to 9: nothing happens.
    par(2022).setValueNS(9);
    Program_Module::Cur_SBn = 9;
    clearSent();
    wheel(*program, centreOf(2022), true);
    EXPECT_TRUE(sentToSynth().empty());
}

TEST_F(PanelMouseTest, BankSwitchOpensItsMenuOnReleaseAndADismissedMenuChangesNothing)
{
    auto program = makeSection(7);
    choose("");
    click(*program, centreOf(2022));
    EXPECT_TRUE(sentToSynth().empty());
    EXPECT_EQ(Program_Module::Cur_SBn, 0);

    // The item is picked by the display text of value 3, so the test does not repeat the wording.
    choose(Q_6_Control_Module::SndValDes(4261, 3));
    click(*program, centreOf(2022));
    EXPECT_EQ(Program_Module::Cur_SBn, 3);
}

TEST_F(PanelMouseTest, ValueLabelOpensTheValueMenuOnlyFromItsTopPart)
{
    auto glide = makeSection(5);
    choose(Q_6_Control_Module::SndValDes(par(24).ParamType, 2));
    const UlKVirCont &mode = par(24);
    // Aims 10 pixels below the upper edge instead of at the centre, because only the top part
    // opens the menu.
    const QPoint inside(static_cast<int>(mode.Left) + 10, static_cast<int>(mode.Top) + 10);
    click(*glide, inside);
    EXPECT_EQ(nrpnsSent(), (Nrpns{{24, 2}}));
    EXPECT_EQ(mode.xValue, 2);
}

// The buttons a user presses on a section: the primary one works the knob under the pointer; the
// secondary one, or the primary one with Ctrl held, opens the section menu and leaves the knob
// alone; any other button does nothing at all.
TEST_F(PanelMouseTest, OnlyThePrimaryButtonWorksAKnobAndCtrlClickIsContextual)
{
    // Each row gives the button and modifiers and the two results expected from the same press,
    // move and release.
    const struct
    {
        const char *name;
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        bool menu;
        bool knobMoves;
    } cases[] = {{"primary", Qt::LeftButton, Qt::NoModifier, false, true},
                 {"secondary", Qt::RightButton, Qt::NoModifier, true, false},
                 {"Ctrl with primary", Qt::LeftButton, Qt::ControlModifier, true, false},
                 {"middle", Qt::MiddleButton, Qt::NoModifier, false, false}};
    auto filter = makeSection(8);
    const QPoint start = centreOf(40);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Starts every case at 0 without sending, so the 5-pixel drag must end at 5 or leave 0.
        par(40).setValue(0, false);
        bool menuShown = false;
        // Set anew in each round, since the hook refers to a flag that lives only for that round.
        platform::popUpMenuHook().set([&](const platform::MenuItem &) {
            menuShown = true;
            return static_cast<const platform::MenuItem *>(nullptr);
        });
        // Takes the place of the fixture's send, which cannot pass modifiers.
        const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button,
                              Qt::MouseButtons buttons) {
            QMouseEvent event(type, QPointF(at), QPointF(filter->mapToGlobal(at)), button, buttons,
                              c.modifiers);
            QApplication::sendEvent(filter.get(), &event);
        };
        send(QEvent::MouseButtonPress, start, c.button, c.button);
        // The pressed button stays held during the move, so the middle button also makes a full
        // drag and still must not move the knob.
        send(QEvent::MouseMove, start - QPoint(0, 5), Qt::NoButton, c.button);
        send(QEvent::MouseButtonRelease, start - QPoint(0, 5), c.button, Qt::NoButton);
        EXPECT_EQ(menuShown, c.menu);
        EXPECT_EQ(par(40).xValue, c.knobMoves ? 5 : 0);
    }
}

} // namespace
