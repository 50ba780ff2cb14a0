// The started editor writes programs into the simulated synthesizer over a JACK server of its
// own, and the synthesizer's client ends just after a dump has left the editor: JACK may still
// have held that dump. Whatever sent it (the write dialog, a drop of one program, an exchange
// by dragging), the user is told which program may not have reached the synthesizer, and an
// exchange never loses either program.

#include "EditorPanelRun.h"

#include "banks/WinPrgSend_supportModule.h"
#include "banks/ui/ListBox_ProgLib_Class.h"
#include "banks/ui/ListBox_Prog_Class.h"
#include "banks/ui/WriteProgContainer.h"
#include "controls/List_BoxClass.h"
#include "controls/ProgramListBox.h"
#include "support/JackServer.h"
#include "support/Pointer.h"
#include "support/SimulatedSynthPorts.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace {

class WritesCutByALossOverJack : public EditorPanelRun
{
protected:
    void TearDown() override
    {
        MIDI_Port_Module::KillMIDI();
        peer.reset();
        EditorPanelRun::TearDown();
    }

    void startWithTheSynthesizer() { startWithTheStandIn(peer); }

    // The synthesizer's client ends as soon as the dump for the slot has been handed to JACK.
    void endTheSynthesizerOnceTheDumpFor(int bank, int slot)
    {
        midiHooks().traffic.set([this, bank, slot](bool outgoing, const Bytes &bytes) {
            if (bytes.size() != 1178 || bytes[3] != 0x02)
                return;
            if (!outgoing)
                ++dumpsIn;
            else if (bytes[4] == bank && bytes[5] == slot)
                dumpLeaving = true;
        });
        midiHooks().lampOut.set([this] {
            if (!std::exchange(dumpLeaving, false) || ended)
                return;
            ended = true;
            QTimer::singleShot(0, [this] { peer.reset(); });
        });
    }

    // The notices that name the program ("312") as possibly not received.
    int noticesNaming(const std::string &program) const
    {
        int count = 0;
        for (const std::string &text : told)
            if (text.find(program) != std::string::npos &&
                (text.find(" just before the output was lost") != std::string::npos))
                ++count;
        return count;
    }

    std::string allTold() const
    {
        std::string all;
        for (const std::string &text : told)
            all += "[" + text + "] ";
        return all;
    }

    std::unique_ptr<SimulatedSynthPeer> peer;
    bool dumpLeaving = false;
    // Program dumps the editor received.
    int dumpsIn = 0;
    bool ended = false;
};

// Ctrl+W, a slot chosen, OK: the synthesizer's client ends just after the dump left. The slot
// is written in the store as before, and the user is told once that the program may not have
// reached the synthesizer.
TEST_F(WritesCutByALossOverJack, AWriteFromTheDialogJustBeforeTheSynthesizerEndedIsNamed)
{
    ASSERT_NO_FATAL_FAILURE(startWithTheSynthesizer());
    EditX *window = EditX::existing();
    window->activateWindow();
    QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([] { return writesnd::existing() != nullptr; }, Patience));
    writesnd &dialog = *writesnd::existing();
    WriteProgContainer &bank = *dialog.WriteProg();
    bank.Combo_BNK()->selectRow(3);
    bank.Combo_PRG()->selectRow(12);
    endTheSynthesizerOnceTheDumpFor(3, 12);
    told.clear();
    Pointer::clickOn(*dialog.oks());
    ASSERT_TRUE(waitUntil([&] { return ended && !peer; }, Patience));
    EXPECT_TRUE(waitUntil([&] { return noticesNaming("312") > 0; }, 5000)) << allTold();
    // Whatever else finds the loss later says nothing of it again.
    QTest::qWait(1500);
    EXPECT_EQ(noticesNaming("312"), 1) << allTold();
    EXPECT_EQ(told.size(), 1U) << allTold();
}

// One program of the library dropped onto a slot of the bank manager's list: the same.
TEST_F(WritesCutByALossOverJack, ADropOfOneProgramJustBeforeTheSynthesizerEndedIsNamed)
{
    ASSERT_NO_FATAL_FAILURE(startWithTheSynthesizer());
    P_BANK &window = bankManager();
    Library_Class &library = *NewLibrary_Module::PLIB;
    const std::int64_t category = library.Current_Cat;
    Bytes record = SimulatedSynth::makeProgram(8, 8);
    library.AddItem(record, category);
    window.LibGrid()->fun_DisplayCat(category);
    const int libraryRow = static_cast<int>(library.getCatSize(category)) - 1;
    const int bank = static_cast<int>(Program_Module::Cur_SBn);
    endTheSynthesizerOnceTheDumpFor(bank, 7);
    told.clear();
    dragRowOnto(*window.LibGrid(), libraryRow, *window.PrgGrid(), 7);
    ASSERT_TRUE(waitUntil([&] { return ended && !peer; }, Patience));
    const std::string slot = Declaration_Module::FormatPrg(bank, 7);
    EXPECT_TRUE(waitUntil([&] { return noticesNaming(slot) > 0; }, 5000)) << allTold();
    QTest::qWait(1500);
    EXPECT_EQ(noticesNaming(slot), 1) << allTold();
    EXPECT_EQ(told.size(), 1U) << allTold();
}

// Slot 3 of the bank manager's list dragged onto slot 9: the synthesizer's client ends just
// after the first dump (for slot 9) left. Both programs stay in the store where the exchange
// put them, and the notice names slot 3 (never written) and slot 9 (may not have arrived).
TEST_F(WritesCutByALossOverJack, AnExchangeByDraggingCutAfterItsFirstDumpKeepsBothPrograms)
{
    ASSERT_NO_FATAL_FAILURE(startWithTheSynthesizer());
    P_BANK &window = bankManager();
    const int bank = static_cast<int>(Program_Module::Cur_SBn);
    holdInBoth(peer->synth, bank, {3, 9});
    const Bytes a = Declaration_Module::X_PROG(bank, 3).Data;
    const Bytes b = Declaration_Module::X_PROG(bank, 9).Data;
    ASSERT_NE(a, b);
    endTheSynthesizerOnceTheDumpFor(bank, 9);
    told.clear();
    // The click selects slot 3 on the synthesizer and asks for its dump, which the editor takes
    // before the drag, as a user's drag takes longer than the answer.
    const int dumpsBefore = dumpsIn;
    dragRowOnto(*window.PrgGrid(), 3, *window.PrgGrid(), 9,
                [&] { ASSERT_TRUE(waitUntil([&] { return dumpsIn > dumpsBefore; }, Patience)); });
    ASSERT_TRUE(waitUntil([&] { return ended && !peer; }, Patience));
    ASSERT_TRUE(waitUntil([&] { return !told.empty(); }, 5000));
    QTest::qWait(1500);
    EXPECT_EQ(Declaration_Module::X_PROG(bank, 9).Data, a);
    EXPECT_EQ(Declaration_Module::X_PROG(bank, 3).Data, b) << "program B is in no slot";
    ASSERT_EQ(told.size(), 1U) << allTold();
    const std::string slot3 = Declaration_Module::FormatPrg(bank, 3);
    const std::string slot9 = Declaration_Module::FormatPrg(bank, 9);
    EXPECT_NE(told[0].find("slot " + slot3 + " does not hold what the bank shows"),
              std::string::npos)
        << told[0];
    EXPECT_NE(told[0].find(slot9), std::string::npos) << told[0];
}

} // namespace
