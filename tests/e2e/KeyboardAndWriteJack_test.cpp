#include "EditorPanelRun.h"

#include "banks/ui/WriteProgContainer.h"
#include "controls/List_BoxClass.h"
#include "files/MidiSettingsFile.h"
#include "keyboard/Key_Play_Module.h"
#include "keyboard/ui/GrandPiano_Class.h"
#include "support/JackServer.h"
#include "support/Pointer.h"
#include "support/SimulatedSynthPorts.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// The started editor on the real RtMidi backend over a JACK server of its own, with the
// simulated synthesizer as a second JACK client.
class KeyboardAndWriteOverJack : public EditorPanelRun
{
protected:
    // Channel messages the synthesizer received, in order.
    static std::vector<Bytes> channelMessages(const SimulatedSynthPeer &peer)
    {
        std::vector<Bytes> found;
        for (const Bytes &message : peer.synth.received)
            if (!message.empty() && message[0] >= 0x80 && message[0] < 0xF0)
                found.push_back(message);
        return found;
    }
};

TEST_F(KeyboardAndWriteOverJack, TheWriteDialogWritesTheEditBufferIntoABankSlot)
{
    ASSERT_TRUE(server.start()) << server.error();
    SimulatedSynthPeer peer;
    ASSERT_TRUE(peer.open()) << peer.error();
    ULK_Program sound;
    sound.SetData(SimulatedSynth::makeProgram(6, 66));
    sound.SetNameA("Glass Choir");
    sound.SetCat(4);
    peer.synth.editBuffer = sound.Data;
    ASSERT_TRUE(startOnJack(peer));
    ASSERT_TRUE(
        waitUntil([&] { return Declaration_Module::EVL_EDIT->Data == sound.Data; }, Patience));

    // "Write Program" asks for the edit buffer; its arrival opens the dialog on it.
    ASSERT_TRUE(MenuDispatch::choose(EditX::existing(), "EditWriteProgram", -1, false));
    ASSERT_TRUE(waitUntil([] { return writesnd::existing() != nullptr; }, Patience));
    writesnd &dialog = *writesnd::existing();
    WriteProgContainer &bank = *dialog.WriteProg();
    EXPECT_EQ(bank.sper()->text(), "Glass Choir");
    EXPECT_EQ(bank.categX, 4);

    bank.sper()->setText("Glass Choir II");
    bank.Combo_BNK()->selectRow(3);
    bank.Combo_PRG()->selectRow(12);
    Pointer::clickOn(*dialog.oks());

    ULK_Program expected;
    expected.SetData(sound.Data);
    expected.SetNameA("Glass Choir II");
    ASSERT_TRUE(waitUntil([&] { return peer.synth.banks[3][12] == expected.Data; }, Patience));
    EXPECT_EQ(Declaration_Module::X_PROG(3, 12).Data, expected.Data);
    EXPECT_EQ(Program_Module::Cur_SBn, 3);
    EXPECT_EQ(Program_Module::Cur_SPr, 12);
    EXPECT_TRUE(waitUntil([] { return writesnd::existing() == nullptr; }, Patience));
    // The synthesizer selects the slot written too, so its edit buffer holds the sound under
    // its new name when the main window asks for it again.
    ASSERT_TRUE(waitUntil([&] { return peer.synth.editBuffer == expected.Data; }, Patience));
    EXPECT_EQ(peer.synth.bankSelects, std::vector<int>{3});
    EXPECT_EQ(peer.synth.programChanges, std::vector<int>{12});

    MIDI_Port_Module::KillMIDI();
}

TEST_F(KeyboardAndWriteOverJack, PianoAndComputerKeyboardPlayTheSynthesizer)
{
    ASSERT_TRUE(server.start()) << server.error();
    SimulatedSynthPeer peer;
    ASSERT_TRUE(peer.open()) << peer.error();
    ASSERT_TRUE(startOnJack(peer));
    ASSERT_TRUE(waitUntil([&] { return peer.synth.repliesSent > 0; }, Patience));
    // The velocity comes from the main ini file the returning user left (77).
    Key_Piano_Module::MIDI_CH = 5;

    ASSERT_TRUE(MenuDispatch::choose(EditX::existing(), "OptionsVPiano", -1, false));
    VPiano &piano = VPiano::instance();
    GrandPiano_Class &keys = *piano.GrandP();
    QTest::mousePress(&keys, Qt::LeftButton, {}, QPoint(126 * 2 + 3, 80));
    QTest::mouseRelease(&keys, Qt::LeftButton, {}, QPoint(126 * 2 + 3, 80));
    // Typed into the main window, let go in the piano window.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_M, Qt::NoModifier, "m");
    QApplication::sendEvent(EditX::existing(), &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_M, Qt::NoModifier, "m");
    QApplication::sendEvent(&piano, &release);

    const std::vector<Bytes> expected{
        {0x95, 60, 77}, {0x85, 60, 0}, {0x95, 47, 77}, {0x85, 47, 77}};
    ASSERT_TRUE(
        waitUntil([&] { return channelMessages(peer).size() >= expected.size(); }, Patience));
    EXPECT_EQ(channelMessages(peer), expected);

    // The synthesizer's notes on the editor's channel light keys.
    peer.send({0x95, 40, 90});
    ASSERT_TRUE(waitUntil([&] { return keys.KON[4]; }, Patience));
    peer.send({0x85, 40, 0});
    EXPECT_TRUE(waitUntil([&] { return !keys.KON[4]; }, Patience));

    MIDI_Port_Module::KillMIDI();
}

} // namespace
