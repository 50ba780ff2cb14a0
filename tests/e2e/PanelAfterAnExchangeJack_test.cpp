// The started editor on a JACK server of its own with the simulated synthesizer: the user drags
// a slot onto another in the bank manager, the press selecting the slot first as a click does.
// The panel's program then lives at the other slot, and the main window shows it there; Ctrl+W
// proposes that slot, and Write with it leaves both programs in a slot, in the bank and in the
// synthesizer.

#include "EditorPanelRun.h"

#include "banks/ui/WriteProgContainer.h"
#include "banks/ui/writesnd.h"
#include "controls/List_BoxClass.h"
#include "editor/OLEDClass.h"
#include "support/JackServer.h"
#include "support/Pointer.h"
#include "support/SimulatedSynthPorts.h"

#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

class PanelAfterAnExchangeOverJack : public EditorPanelRun
{
protected:
    void TearDown() override
    {
        delete writesnd::existing();
        MIDI_Port_Module::KillMIDI();
        peer.reset();
        EditorPanelRun::TearDown();
    }

    Bytes held(int bank, int slot) const
    {
        return peer->synth.banks[static_cast<std::size_t>(bank)][static_cast<std::size_t>(slot)];
    }

    std::unique_ptr<SimulatedSynthPeer> peer;
};

TEST_F(PanelAfterAnExchangeOverJack, CtrlWAfterADragProposesTheSlotThePanelsProgramWentTo)
{
    ASSERT_NO_FATAL_FAILURE(startWithTheStandIn(peer));
    P_BANK &window = bankManager();
    const int bank = static_cast<int>(Program_Module::Cur_SBn);
    constexpr int Pressed = 3;
    constexpr int Dropped = 9;
    holdInBoth(peer->synth, bank, {Pressed, Dropped});
    const Bytes x = Declaration_Module::X_PROG(bank, Pressed).Data;
    const Bytes y = Declaration_Module::X_PROG(bank, Dropped).Data;
    ASSERT_NE(x, y);
    const OLEDClass &display = *TopFrame::current()->OLED();

    // The press selects the slot and the synthesizer answers before the drag ends, as a user's
    // drag takes longer than the answer.
    const int replies = peer->synth.repliesSent;
    dragRowOnto(*window.PrgGrid(), Pressed, *window.PrgGrid(), Dropped, [&] {
        ASSERT_TRUE(waitUntil(
            [&] {
                return peer->synth.repliesSent > replies &&
                       peer->synth.repliesDelivered == peer->synth.repliesSent &&
                       Declaration_Module::EVL_EDIT->Data == x &&
                       display.CurSndN.toStdString() ==
                           Declaration_Module::FormatPrg(bank, Pressed);
            },
            Patience));
    });
    ASSERT_TRUE(
        waitUntil([&] { return held(bank, Dropped) == x && held(bank, Pressed) == y; }, Patience))
        << "the exchange reached the synthesizer";
    QTest::qWait(100);
    EXPECT_EQ(Declaration_Module::X_PROG(bank, Dropped).Data, x);
    EXPECT_EQ(Declaration_Module::X_PROG(bank, Pressed).Data, y);
    EXPECT_EQ(Declaration_Module::EVL_EDIT->Data, x) << "the panel keeps its program";
    EXPECT_EQ(peer->synth.editBuffer, x) << "and so does the synthesizer's edit buffer";

    // Back in the main window, which shows the panel's program under the slot it went to.
    EditX &main = *EditX::existing();
    ASSERT_TRUE(Pointer::comeBackTo(main));
    ASSERT_TRUE(waitUntil([&] { return peer->synth.repliesDelivered == peer->synth.repliesSent; },
                          Patience));
    QApplication::processEvents();
    EXPECT_EQ(display.CurSndN.toStdString(), Declaration_Module::FormatPrg(bank, Dropped))
        << "the main window names the slot the panel's program left";
    EXPECT_EQ(Declaration_Module::EVL_EDIT->Data, x);

    QTest::keyClick(&main, Qt::Key_W, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([] { return writesnd::existing() && writesnd::existing()->isVisible(); },
                          Patience));
    writesnd &dialog = *writesnd::existing();
    QApplication::processEvents();
    EXPECT_EQ(dialog.WriteProg()->Combo_BNK()->firstSelectedRow(), bank);
    const int proposed = static_cast<int>(dialog.WriteProg()->Combo_PRG()->firstSelectedRow());
    EXPECT_EQ(proposed, Dropped) << "Ctrl+W proposes the slot the panel's program is in";
    const Bytes written = Declaration_Module::EVL_EDIT->Data;
    Pointer::clickOn(*dialog.oks());
    ASSERT_TRUE(waitUntil(
        [&] {
            return Declaration_Module::X_PROG(bank, proposed).Data == written &&
                   held(bank, proposed) == written;
        },
        Patience))
        << "the write reached the slot proposed";
    QTest::qWait(100);
    for (const auto &[program, what] :
         {std::pair{&x, "the panel's program"}, std::pair{&y, "the other program"}}) {
        EXPECT_TRUE(Declaration_Module::X_PROG(bank, Pressed).Data == *program ||
                    Declaration_Module::X_PROG(bank, Dropped).Data == *program)
            << what << " is in no slot of the bank";
        EXPECT_TRUE(held(bank, Pressed) == *program || held(bank, Dropped) == *program)
            << what << " is in no slot of the synthesizer";
    }
}

} // namespace
