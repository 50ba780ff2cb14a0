/*
 * Follows a changed value from its control to the edit program and the synthesizer. A caller puts
 * the wanted value in chValue and calls Send_Change, which clamps it, compares it with the current
 * xValue and acts on a difference; the other setters are checked by the same results. Further
 * tests cover controls with rules of their own, such as transport switches, master volume and
 * command switches, and the captions that depend on effect type and sync.
 */
#include "PanelFixture.h"

#include "keyboard/Key_Piano_Module.h"
#include "midi/KVL_MIDI_Module.h"

namespace {

using Nrpns = std::vector<std::pair<int, int>>;

class PanelValueRoadTest : public PanelFixture
{
};

TEST_F(PanelValueRoadTest, SendChangeClampsAndSendsOnlyChanges)
{
    UlKVirCont &level = par(17); // 0..127
    level.setValueNS(64);
    // Wanted and current value are equal, so there is nothing to send.
    level.chValue = 64;
    level.Send_Change();
    EXPECT_TRUE(nrpnsSent().empty());

    // The clamped result is written back to chValue: -3 becomes 0, which differs from 64 and is
    // sent, and 500 becomes 127.
    level.chValue = -3;
    level.Send_Change();
    EXPECT_EQ(level.chValue, 0);
    level.chValue = 500;
    level.Send_Change();
    EXPECT_EQ(level.chValue, 127);
    EXPECT_EQ(nrpnsSent(), (Nrpns{{17, 0}, {17, 127}}));
    EXPECT_EQ(level.CallType, 1);
    EXPECT_EQ(edited(17), 127);
}

TEST_F(PanelValueRoadTest, GuardedSendsUpdateTheProgramButNotTheSynthesizer)
{
    // While this global flag is set, nothing goes out. It must be cleared again, or later sends in
    // the process would stay silent.
    Declarations::GONOT = true;
    par(29).chValue = 80;
    par(29).Send_Change();
    Declarations::GONOT = false;
    EXPECT_EQ(edited(29), 80);
    EXPECT_EQ(par(29).xValue, 80);
    EXPECT_TRUE(nrpnsSent().empty());
}

TEST_F(PanelValueRoadTest, LfoSyncReappliesTheFrequencyWithoutSendingIt)
{
    std::vector<std::pair<int, int>> applied;
    // This hook replaces the one that writes to the program, so it has to make that write itself
    // besides recording the call.
    midiHooks().setParamChange.set([&](int index, int value) {
        applied.emplace_back(index, value);
        Declaration_Module::EVL_EDIT->SetParamChange(index, value);
    });
    par(64).setValueNS(100);
    par(66).chValue = 1;
    par(66).Send_Change();
    EXPECT_EQ(nrpnsSent(), (Nrpns{{66, 1}}));
    // The frequency, 64, is applied again after the sync switch with its unchanged value of 100,
    // while the NRPN record shows the switch alone.
    EXPECT_EQ(applied, (Nrpns{{66, 1}, {64, 100}}));
}

TEST_F(PanelValueRoadTest, TransportSwitchesSwitchEvenToTheValueTheyShow)
{
    auto sequencer = makeSection(13);
    auto arpeggiator = makeSection(12);
    // The value is already 0, so an ordinary control would send nothing here.
    par(105).chValue = 0;
    par(105).Send_Change();
    // Everything off first (stop, record off, arpeggiator off), then the chosen state.
    EXPECT_EQ(sentToSynth().front(), (Bytes{0xFC}));
    EXPECT_FALSE(sentToSynth().empty());

    par(102).setValueNS(0);
    clearSent();
    par(102).chValue = 1;
    par(102).Send_Change();
    EXPECT_EQ(par(102).xValue, 1);
    EXPECT_EQ(par(105).xValue, 0);
    // Checks only the last NRPN, since those that switch everything off come before it.
    EXPECT_EQ(nrpnsSent().back(), (std::pair<int, int>{102, 1}));
}

TEST_F(PanelValueRoadTest, SetValueWithUndoRecordsOneStepPerParameterRun)
{
    std::string undoText;
    newUpdateModule::undoMenu().setUndoText.set([&](const std::string &t) { undoText = t; });
    // Two changes of the same parameter form one run: both are sent, but only the first records an
    // undo step.
    par(29).setValueWS(40);
    par(29).setValueWS(41);
    EXPECT_EQ(newUpdateModule::undoHistory().undoCount(), 1U);
    EXPECT_EQ(undoText, "Undo CUTOFF");
    EXPECT_EQ(nrpnsSent(), (Nrpns{{29, 40}, {29, 41}}));
    EXPECT_EQ(par(29).xValue, 41);

    // The snapshot holds the program from before the run.
    newUpdateModule::undoHistory().Function_Undo();
    // Undo returns to 0, the value before the run, and not to the 40 in between.
    EXPECT_EQ(edited(29), 0);
}

TEST_F(PanelValueRoadTest, ToggleAndSetValueSend)
{
    par(48).ToggleValue();
    par(48).ToggleValue();
    // 300 is clamped to the upper end, so 100 is what goes out.
    par(34).setValue(300, true); // 0..100
    EXPECT_EQ(nrpnsSent(), (Nrpns{{48, 1}, {48, 0}, {34, 100}}));
    par(34).setValue(20, false);
    // With false the value changes without being sent, so the count stays at 3.
    EXPECT_EQ(nrpnsSent().size(), 3U);
    EXPECT_EQ(par(34).valueText(), "20");
}

TEST_F(PanelValueRoadTest, MasterVolumeSendsControlChangeSevenAndShowsItself)
{
    auto master = makeSection(1);
    // Channels count from 0 here: 2 goes into the low half of the status byte, giving 0xB0 + 2 =
    // 0xB2, followed by controller 7.
    Key_Piano_Module::MIDI_CH = 2;
    par(2000).chValue = 90;
    par(2000).Send_Change();
    EXPECT_EQ(sentToSynth(), (std::vector<Bytes>{{0xB2, 0x07, 90}}));
    EXPECT_EQ(par(2000).xValue, 90);
    EXPECT_EQ(par(2000).KnobIndex, par(2000).GetValueQ6(90));

    // Panel-only functions act only on a change.
    clearSent();
    par(2000).chValue = 90;
    par(2000).Send_Change_ExeOther();
    EXPECT_TRUE(sentToSynth().empty());
}

TEST_F(PanelValueRoadTest, GlobalAndWriteSwitchesRunTheirCommands)
{
    std::vector<std::string> commands;
    // Records the command names in place of running the commands.
    midiHooks().editorsListMenu.set([&](const std::string &c) { commands.push_back(c); });
    auto program = makeSection(7);
    click(*program, centreOf(2040));
    click(*program, centreOf(2040)); // each press asks for the other value, so each acts
    EXPECT_EQ(commands, (std::vector<std::string>{"Global", "Global"}));

    click(*program, centreOf(2041));
    EXPECT_TRUE(KVL_MIDI_Module::WRITE_ADD_toWRITE);
    EXPECT_EQ(sentToSynth().back(), (Bytes{0xF0, 0x01, 0x39, 0x06, 0xF7}));
    // The flag is global and would still be set in the next test.
    KVL_MIDI_Module::WRITE_ADD_toWRITE = false;
}

TEST_F(PanelValueRoadTest, EffectCaptionsFollowTypeAndSync)
{
    struct Case
    {
        std::int64_t type;
        std::int64_t sync;
        const char *first;
        const char *second;
        std::int64_t secondDisplay;
        bool rateShown;
    };
    // Types 0 and 11 have no captions of their own in effect A and fall back to the numbered ones.
    // Sync alone does not bring up the rate knob: type 3 with sync keeps control 55, type 1 with
    // sync swaps it for 61.
    const std::vector<Case> effectA{
        {7, 0, "FREQ", "PITCH T.", 12, false},     {3, 1, "RATE", "DEPTH", 0, false},
        {1, 1, "DELAY TIME", "FEEDBACK", 0, true}, {2, 0, "DELAY TIME", "FEEDBACK", 0, false},
        {0, 0, "PARAM 1", "PARAM 2", 0, false},    {11, 0, "PARAM 1", "PARAM 2", 0, false},
    };
    for (const Case &c : effectA) {
        SCOPED_TRACE(c.type);
        par(49).xValue = c.type; // beyond effect A's types too
        par(59).xValue = c.sync;
        par(59).setFX_A();
        EXPECT_EQ(par(55).Label, c.first);
        EXPECT_EQ(par(57).Label, c.second);
        // The display type changes with the caption, so the second parameter's value is also shown
        // differently for type 7.
        EXPECT_EQ(par(57).ParamType, c.secondDisplay);
        EXPECT_EQ(par(61).Visible, c.rateShown);
        EXPECT_EQ(par(55).Visible, !c.rateShown);
    }
    const std::vector<Case> effectB{
        {12, 1, "REV. TIME", "EARLY REFL", 0, false},
        {13, 0, "DELAY", "TONE", 0, false},
        {7, 0, "FREQ", "PITCH T.", 12, false},
        {9, 0, "RATE", "DEPTH", 0, false},
    };
    for (const Case &c : effectB) {
        SCOPED_TRACE(c.type);
        par(50).xValue = c.type;
        par(60).xValue = c.sync;
        par(50).setFX_B();
        EXPECT_EQ(par(56).Label, c.first);
        EXPECT_EQ(par(58).Label, c.second);
        EXPECT_EQ(par(58).ParamType, c.secondDisplay);
        EXPECT_EQ(par(62).Visible, c.rateShown);
    }
    // Changing captions and visibility is a matter for the panel and must send nothing.
    EXPECT_TRUE(nrpnsSent().empty());
}

} // namespace
