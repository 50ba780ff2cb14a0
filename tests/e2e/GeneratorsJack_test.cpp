#include "EditorPanelRun.h"

#include "controls/LedCheckClass.h"
#include "controls/LscrollClass.h"
#include "controls/UlKBut.h"
#include "generators/GeneratParClass.h"
#include "generators/PadPresetClass.h"
#include "generators/morpher/ui/MorpherCont.h"
#include "generators/patchmaker/ui/GroupPrgClass.h"
#include "generators/patchmaker/ui/PatchMaker.h"
#include "generators/ui/GenFilters_cont.h"
#include "generators/ui/PadControl.h"
#include "generators/ui/UlkGridCont.h"
#include "generators/xypad/ui/MousePad.h"
#include "platform/core/Folders.h"
#include "platform/core/PopUpMenu.h"
#include "platform/core/SafeFile.h"
#include "support/JackServer.h"
#include "support/Pointer.h"
#include "support/SimulatedSynthPorts.h"

#include <QAction>
#include <QLabel>

#include <array>
#include <filesystem>
#include <optional>

namespace {

// The started editor on the real RtMidi backend over a JACK server of its own, with the
// simulated synthesizer as a second JACK client: the sound generators' sends arrive.
class GeneratorsOverJack : public EditorPanelRun
{
protected:
    void TearDown() override
    {
        platform::popUpMenuHook().reset();
        EditorPanelRun::TearDown();
    }

    // Started, with the synthesizer's edit buffer arrived in the editor.
    void startLinked(SimulatedSynthPeer &peer)
    {
        ULK_Program sound;
        sound.SetData(SimulatedSynth::makeProgram(6, 66));
        sound.SetCat(4);
        peer.synth.editBuffer = sound.Data;
        ASSERT_TRUE(startOnJack(peer));
        // The splash lies over the main window's views until it has gone.
        endSplash();
        ASSERT_TRUE(
            waitUntil([&] { return Declaration_Module::EVL_EDIT->Data == sound.Data; }, Patience));
    }

    static std::string undoItemText()
    {
        return EditX::existing()->EditUndo()->text().toStdString();
    }
};

TEST_F(GeneratorsOverJack, TheMorpherPlaysItsStepsIntoTheSynthesizer)
{
    ASSERT_TRUE(server.start()) << server.error();
    SimulatedSynthPeer peer;
    ASSERT_TRUE(peer.open()) << peer.error();
    ASSERT_NO_FATAL_FAILURE(startLinked(peer));

    ASSERT_TRUE(MenuDispatch::choose(EditX::existing(), "OptionsMorpher", -1, false));
    MorpherCont &morpher = *MorpherCont::current();
    ASSERT_TRUE(morpher.isVisible());
    const GeneratParClass &engine = morpher.GFT()->GEN_OBJ();
    EXPECT_EQ(engine.MOM_G12->Data, Declaration_Module::X_PROG(4, 50).Data);
    EXPECT_EQ(engine.DAD_G12->Data, Declaration_Module::X_PROG(4, 93).Data);
    const auto step = [&](std::int64_t n) {
        return engine.Morphers[static_cast<std::size_t>(n)]->Data;
    };
    ASSERT_TRUE(waitUntil([&] { return peer.synth.editBuffer == step(41); }, Patience));
    EXPECT_EQ(Declaration_Module::EVL_EDIT->Data, step(41));
    EXPECT_EQ(undoItemText(), "Undo Morph");

    // The step under the slider goes out and becomes the edit program shown on the panel.
    morpher.SCR()->SetPosition(77);
    ASSERT_TRUE(waitUntil([&] { return peer.synth.editBuffer == step(77); }, Patience));
    EXPECT_EQ(Q_6_Control_Module::ParV(34).xValue, step(77)[34]);
    EXPECT_EQ(undoItemText(), "Undo Morph");

    // A new program B with its lamp lit plays B.
    const Bytes beforeClick = Declaration_Module::EVL_EDIT->Data;
    const int rowHeight = static_cast<int>(morpher.PrGB()->RowHeight);
    Pointer::clickOn(*morpher.PrGB(), QPoint(30, 3 * rowHeight + rowHeight / 2));
    EXPECT_EQ(morpher.SCR()->Value, 100);
    ASSERT_TRUE(waitUntil([&] { return peer.synth.editBuffer == step(100); }, Patience));

    // Undo brings back what the last gesture replaced, and sends it.
    ASSERT_TRUE(MenuDispatch::choose(EditX::existing(), "EditUndo", -1, false));
    EXPECT_EQ(Declaration_Module::EVL_EDIT->Data, beforeClick);
    ASSERT_TRUE(waitUntil([&] { return peer.synth.editBuffer == beforeClick; }, Patience));

    MIDI_Port_Module::KillMIDI();
}

TEST_F(GeneratorsOverJack, ThePatchMakerSendsTheAssembledVoiceOnce)
{
    ASSERT_TRUE(server.start()) << server.error();
    SimulatedSynthPeer peer;
    ASSERT_TRUE(peer.open()) << peer.error();
    ASSERT_NO_FATAL_FAILURE(startLinked(peer));
    const Bytes before = Declaration_Module::EVL_EDIT->Data;

    ASSERT_TRUE(MenuDispatch::choose(EditX::existing(), "SoundGeneratorsPatchMaker", -1, false));
    PatchMaker &window = *PatchMaker::existing();
    // The filter envelope of program 123 into the synthesizer's sound.
    platform::popUpMenuHook().set(
        [](const platform::MenuItem &root) { return &root.children[1].children[23]; });
    window.GroupPrgA(12)->PopUp_gMenu();
    Bytes expected = before;
    for (std::size_t i = 0; i < expected.size(); ++i)
        if (Q_6_Control_Module::ParV(static_cast<std::int64_t>(i)).Group == 12)
            expected[i] = Declaration_Module::X_PROG(1, 23).Data[i];
    ASSERT_NE(expected, before);
    ASSERT_TRUE(waitUntil([&] { return peer.synth.editBuffer == expected; }, Patience));
    EXPECT_EQ(Declaration_Module::EVL_EDIT->Data, expected);
    EXPECT_EQ(Q_6_Control_Module::ParV(40).xValue, expected[40]);
    EXPECT_EQ(undoItemText(), "Undo Patch Maker");
    EXPECT_FALSE(window.StatH()->isVisible());

    ASSERT_TRUE(MenuDispatch::choose(EditX::existing(), "EditUndo", -1, false));
    ASSERT_TRUE(waitUntil([&] { return peer.synth.editBuffer == before; }, Patience));

    MIDI_Port_Module::KillMIDI();
}

TEST_F(GeneratorsOverJack, TheXYPadWindowSendsItsAxesAsParameterChanges)
{
    ASSERT_TRUE(server.start()) << server.error();
    SimulatedSynthPeer peer;
    ASSERT_TRUE(peer.open()) << peer.error();
    ASSERT_NO_FATAL_FAILURE(startLinked(peer));

    ASSERT_TRUE(MenuDispatch::choose(EditX::existing(), "OptionsXYPad", -1, false));
    MousePad &window = *MousePad::existing();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(Declaration_Module::MousePad_ON);
    PadControl &pad = *window.PadC();
    // Preset 0 drives two arpeggiator parameters, on A-X and A-Y.
    pad.Set_Preset(0);
    const GeneratParClass &rows = *pad.PadPC().GPC;
    const std::int64_t across = rows.GenPar_Inx[static_cast<std::size_t>(pad.PadPC().get_Pad_XA())];
    // Timed reset (on at first) applies the pad on its 100 ms tick only while a gesture lasts;
    // off, a move goes out at once.
    auto *timed = pad.findChild<LedCheckClass *>(QStringLiteral("ResetB"));
    ASSERT_NE(timed, nullptr);
    timed->Value = false;
    peer.synth.nrpns.clear();
    pad.padPress();
    pad.padMove(PadControl::PadSide, 0);
    pad.padRelease();
    const std::int64_t x = Declaration_Module::EVL_EDIT->Data[static_cast<std::size_t>(across)];
    EXPECT_EQ(x, Q_6_Control_Module::ParV(across).Max);
    ASSERT_TRUE(waitUntil(
        [&] {
            for (const SimulatedSynth::Nrpn &n : peer.synth.nrpns)
                if (n.number == across && n.value == x)
                    return true;
            return false;
        },
        Patience));

    // A preset chosen from the "Presets" button's menu: the fifth, whose B-Y axis is unassigned.
    platform::popUpMenuHook().set([](const platform::MenuItem &root) { return &root.children[4]; });
    Pointer::clickOn(*pad.Presets(), QPoint(10, 7));
    platform::popUpMenuHook().reset();

    // Closing hides; quitting writes the pad's record.
    window.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(MousePad::existing(), &window);
    const std::filesystem::path file = platform::dataFolder() / MousePad::FileName;
    std::filesystem::remove(file);
    EditX::existing()->close();
    ASSERT_EQ(quits, 1);
    const std::optional<Bytes> record = platform::readWholeFile(file);
    ASSERT_TRUE(record.has_value()) << "no pad record at quit";
    // 100 bytes: the name, zero-filled to 60, then the rows A-X, A-Y, B-X, B-Y, high byte first,
    // ten bytes apart; FF FF for none.
    Bytes expected(100, 0);
    const std::string name = "LPF Cutoff / Resonance";
    std::copy(name.begin(), name.end(), expected.begin());
    const std::pair<std::size_t, std::array<std::uint8_t, 2>> recordRows[] = {
        {60, {0, 79}}, {70, {0, 80}}, {80, {0, 84}}, {90, {0xFF, 0xFF}}};
    for (const auto &[offset, row] : recordRows) {
        expected[offset] = row[0];
        expected[offset + 1] = row[1];
    }
    ASSERT_EQ(record->size(), expected.size());
    EXPECT_EQ(Bytes(record->begin(), record->begin() + 60),
              Bytes(expected.begin(), expected.begin() + 60))
        << "the name";
    EXPECT_EQ(Bytes(record->begin() + 60, record->end()),
              Bytes(expected.begin() + 60, expected.end()))
        << "the rows";

    MIDI_Port_Module::KillMIDI();
}

} // namespace
