// The started editor with the simulated synthesizer: a drag of one slot onto another exchanges
// their programs, and the panel follows its program to the other slot. The list's highlight
// names the slot the panel names, whichever way the panel moved (the exchange, a selection made
// on the synthesizer), and a click on any row selects that slot: also on the row the drag
// started from, which now holds the other program. The bank manager's list, two bank lists of
// the bank browser and its category pane.

#include "EditorPanelRun.h"

#include "banks/ui/BankLista_cont.h"
#include "banks/ui/CatBankCont.h"
#include "banks/ui/List_Box_Class.h"
#include "banks/ui/PRBK_cont.h"
#include "banks/ui/renwin.h"
#include "editor/OLEDClass.h"
#include "editor/ParBar.h"
#include "editor/TopFrame.h"
#include "support/Pointer.h"
#include "support/SimulatedSynthPorts.h"

#include <QTest>

#include <algorithm>
#include <memory>
#include <string>

// A namespace of its own: the test files of a folder share compile units.
namespace highlightAfterAnExchange {

class HighlightAfterAnExchange : public EditorPanelRun
{
protected:
    void SetUp() override
    {
        EditorPanelRun::SetUp();
        ASSERT_NO_FATAL_FAILURE(startPastSplash());
        synth = std::make_unique<SimulatedSynthInProcess>(*midi, synthName, synthName);
        MIDI_Module::Poll();
        ASSERT_TRUE(waitUntil([] { return TransferLink::isOnLine(); }, Patience));
    }

    void TearDown() override
    {
        synth.reset();
        EditorPanelRun::TearDown();
    }

    Bytes held(int bank, int slot) const
    {
        return synth->synth.banks[static_cast<std::size_t>(bank)][static_cast<std::size_t>(slot)];
    }

    long timesAsked(int bank, int slot) const
    {
        const Bytes request = *SysexMessage::request(5, bank, slot);
        const auto sent = sentToSynth();
        return std::count(sent.begin(), sent.end(), request);
    }
    bool asked(int bank, int slot) const { return timesAsked(bank, slot) > 0; }

    static std::string shownNumber() { return TopFrame::current()->OLED()->CurSndN.toStdString(); }

    // The exchange has reached the store and the synthesizer, and every answer has come.
    void exchanged(int bankA, int slotA, const Bytes &a, int bankB, int slotB, const Bytes &b)
    {
        ASSERT_TRUE(waitUntil(
            [&] {
                return held(bankA, slotA) == b && held(bankB, slotB) == a &&
                       Declaration_Module::X_PROG(bankA, slotA).Data == b &&
                       Declaration_Module::X_PROG(bankB, slotB).Data == a &&
                       synth->synth.repliesDelivered == synth->synth.repliesSent;
            },
            Patience))
            << "the exchange reached the synthesizer";
    }

    // The user's click on a slot selects it: the panel names it and shows its program, which
    // the synthesizer is asked for.
    void selectedByTheClick(int bank, int slot, const Bytes &program)
    {
        EXPECT_TRUE(waitUntil(
            [&] {
                return asked(bank, slot) && Program_Module::Cur_SBn == bank &&
                       Program_Module::Cur_SPr == slot &&
                       Declaration_Module::EVL_EDIT->Data == program &&
                       shownNumber() == Declaration_Module::FormatPrg(bank, slot);
            },
            Patience))
            << "the click selected " << Declaration_Module::FormatPrg(bank, slot) << ": asked "
            << asked(bank, slot) << ", the panel names " << shownNumber()
            << ", it shows the slot's program " << (Declaration_Module::EVL_EDIT->Data == program);
    }

    // The point of a bank browser list's viewport where it draws the row, and the user's click
    // there.
    static QPoint browserRowPoint(List_Box_Class &list, int row)
    {
        const int pitch = list.rowHeight();
        return {20, row * pitch - list.verticalScrollBar()->value() + pitch / 2};
    }
    static void click(List_Box_Class &list, int row)
    {
        ASSERT_EQ(Pointer::clickOn(*list.viewport(), browserRowPoint(list, row)), list.viewport());
    }

    // The synthesizer's own selection of the slot: bank select and program change.
    void selectedOnTheSynthesizer(int bank, int slot)
    {
        const auto channel = static_cast<std::uint8_t>(TransferLink::midiChannel());
        midi->play(synthName, {static_cast<std::uint8_t>(0xB0 + channel), 0x20,
                               static_cast<std::uint8_t>(bank)});
        midi->play(synthName,
                   {static_cast<std::uint8_t>(0xC0 + channel), static_cast<std::uint8_t>(slot)});
    }

    std::unique_ptr<SimulatedSynthInProcess> synth;
};

// How the panel moves after the exchange, before the user clicks the row the drag started from.
enum class Then { Nothing, SelectionOnTheSynthesizer };

TEST_F(HighlightAfterAnExchange, TheBankManagersHighlightNamesThePanelsSlotAndAClickSelectsAnyRow)
{
    constexpr int Bank = 1;
    constexpr int Pressed = 5;
    constexpr int Dropped = 9;
    constexpr int SelectedThere = 12;
    const struct
    {
        const char *how;
        Then then;
    } cases[] = {
        {"the exchange alone", Then::Nothing},
        {"a selection on the synthesizer after the exchange", Then::SelectionOnTheSynthesizer},
    };
    P_BANK &window = bankManagerOn(Bank);
    ProgramListBox &list = *window.PrgGrid();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        holdInBoth(synth->synth, Bank, {Pressed, Dropped, SelectedThere});
        const Bytes x = Declaration_Module::X_PROG(Bank, Pressed).Data;
        const Bytes y = Declaration_Module::X_PROG(Bank, Dropped).Data;
        ASSERT_NE(x, y);
        // Another slot first, so that the press on 005 selects it.
        ASSERT_NO_FATAL_FAILURE(clickRow(window, 1));
        ASSERT_TRUE(waitUntil([&] { return asked(Bank, 1); }, Patience));

        // 005 dragged onto 009; the press selects 005 and the synthesizer answers first.
        ASSERT_NO_FATAL_FAILURE(dragRowOnto(list, Pressed, list, Dropped, [&] {
            ASSERT_TRUE(waitUntil(
                [&] {
                    return asked(Bank, Pressed) &&
                           synth->synth.repliesDelivered == synth->synth.repliesSent &&
                           Declaration_Module::EVL_EDIT->Data == x;
                },
                Patience));
        }));
        ASSERT_NO_FATAL_FAILURE(exchanged(Bank, Pressed, x, Bank, Dropped, y));
        int named = Dropped;
        if (c.then == Then::SelectionOnTheSynthesizer) {
            selectedOnTheSynthesizer(Bank, SelectedThere);
            named = SelectedThere;
        }
        QApplication::processEvents();
        EXPECT_TRUE(waitUntil(
            [&] {
                return shownNumber() == Declaration_Module::FormatPrg(Bank, named) &&
                       list.ListIndex() == named && list.SelCount() == 1;
            },
            Patience))
            << "the panel names " << shownNumber() << ", the list highlights row "
            << list.ListIndex() << " of " << list.SelCount();

        midi->clearReceived();
        ASSERT_NO_FATAL_FAILURE(clickRow(window, Pressed));
        selectedByTheClick(Bank, Pressed, y);
        EXPECT_EQ(list.ListIndex(), Pressed);
    }
}

// The MIDI system takes nothing from the drop on (a JACK server stopped), and the synthesizer's
// port then goes: the exchange wrote nothing, the panel names the slot it left again, and the
// highlight goes back with it. A click on the other row then selects that slot.
TEST_F(HighlightAfterAnExchange, WhereTheExchangeWroteNothingTheHighlightGoesBackWithThePanel)
{
    constexpr int Bank = 1;
    constexpr int Pressed = 5;
    constexpr int Dropped = 9;
    told.clear();
    holdInBoth(synth->synth, Bank, {Pressed, Dropped});
    const Bytes x = Declaration_Module::X_PROG(Bank, Pressed).Data;
    const Bytes y = Declaration_Module::X_PROG(Bank, Dropped).Data;
    P_BANK &window = bankManagerOn(Bank);
    ProgramListBox &list = *window.PrgGrid();
    ASSERT_NO_FATAL_FAILURE(clickRow(window, 1));
    ASSERT_TRUE(waitUntil([&] { return asked(Bank, 1); }, Patience));
    ASSERT_NO_FATAL_FAILURE(dragRowOnto(list, Pressed, list, Dropped, [&] {
        ASSERT_TRUE(waitUntil(
            [&] {
                return asked(Bank, Pressed) &&
                       synth->synth.repliesDelivered == synth->synth.repliesSent &&
                       Declaration_Module::EVL_EDIT->Data == x;
            },
            Patience));
        midi->setStandingStill(true, 0);
    }));
    QApplication::processEvents();
    EXPECT_EQ(shownNumber(), Declaration_Module::FormatPrg(Bank, Dropped));
    EXPECT_EQ(list.ListIndex(), Dropped) << "the highlight follows the panel";

    midi->removeSource(synthName);
    midi->removeDestination(synthName);
    EXPECT_TRUE(waitUntil(
        [&] {
            return !told.empty() && shownNumber() == Declaration_Module::FormatPrg(Bank, Pressed) &&
                   list.ListIndex() == Pressed;
        },
        Patience))
        << "the panel names " << shownNumber() << ", the list highlights row " << list.ListIndex()
        << ", told " << told.size();
    EXPECT_EQ(Declaration_Module::X_PROG(Bank, Pressed).Data, x) << "nothing was exchanged";
    EXPECT_EQ(Declaration_Module::X_PROG(Bank, Dropped).Data, y);

    midi->setStandingStill(false);
    offerSynthAgain();
    ASSERT_TRUE(waitUntil([] { return TransferLink::isOnLine(); }, Patience));
    midi->clearReceived();
    ASSERT_NO_FATAL_FAILURE(clickRow(window, Dropped));
    selectedByTheClick(Bank, Dropped, y);
}

// The bank manager's bank buttons show another bank under the highlighted row: that row is then
// another slot than the panel names, and a click selects it, once, also where it is a double
// click. A click on the row of the slot the panel names asks nothing again: the panel may hold an
// edit.
TEST_F(HighlightAfterAnExchange, AClickOnTheHighlightedRowSelectsItsSlotWhereThePanelNamesAnother)
{
    constexpr int Bank = 1;
    constexpr int Other = 2;
    constexpr int Slot = 7;
    holdInBoth(synth->synth, Bank, {Slot});
    // Another program at the same row of the other bank.
    Bytes other = SimulatedSynth::makeProgram(8, Slot);
    other[115] = 5;
    ULK_Program otherProgram;
    otherProgram.SetData(other);
    Declaration_Module::X_PROG.put(Other, Slot, otherProgram);
    synth->synth.banks[Other][Slot] = Declaration_Module::X_PROG(Other, Slot).Data;
    NewLibrary_Module::UpdateProgramBanks(Other);
    ASSERT_NE(Declaration_Module::X_PROG(Bank, Slot).Data,
              Declaration_Module::X_PROG(Other, Slot).Data);
    const struct
    {
        const char *how;
        int bank;
        bool twice;
        long requests;
    } cases[] = {
        {"a click on the panel's slot", Bank, false, 0},
        {"a click on the row of another bank", Other, false, 1},
        {"a double click on the row of another bank", Other, true, 1},
    };
    int round = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        P_BANK &window = bankManagerOn(Bank);
        ProgramListBox &list = *window.PrgGrid();
        // The synthesizer holds another program there than the store: its answer to the click
        // shows where it lands. It answers only once the user has chosen another bank, as a
        // synthesizer answering late does.
        Bytes answer = SimulatedSynth::makeProgram(9, ++round);
        answer[115] = 5;
        synth->synth.banks[Bank][Slot] = answer;
        synth->synth.holdReplies();
        ASSERT_NO_FATAL_FAILURE(clickRow(window, Slot == 1 ? 0 : 1));
        ASSERT_NO_FATAL_FAILURE(clickRow(window, Slot));
        ASSERT_TRUE(waitUntil(
            [&] {
                return asked(Bank, Slot) &&
                       shownNumber() == Declaration_Module::FormatPrg(Bank, Slot);
            },
            Patience));
        Pointer::clickOn(*window.ButB(c.bank));
        ASSERT_EQ(Program_Module::Cur_SBn, c.bank);
        synth->synth.letGoOfHeldReplies();
        ASSERT_TRUE(waitUntil(
            [&] {
                ULK_Program shown;
                shown.SetData(answer);
                return synth->synth.repliesDelivered == synth->synth.repliesSent &&
                       Declaration_Module::X_PROG(Bank, Slot).Data == shown.Data;
            },
            Patience))
            << "the answer to the click was taken";
        EXPECT_EQ(Program_Module::Cur_SBn, c.bank) << "the late answer took the bank chosen away";
        // The current slot shown again, as the answer to the main window's request for the edit
        // buffer shows it: the number now names the bank chosen, but the panel still holds the
        // program it held.
        Program_Module::Show_Current_Slot();
        ASSERT_EQ(list.ListIndex(), Slot) << "the bank shown changed under the highlight";
        midi->clearReceived();
        ASSERT_NO_FATAL_FAILURE(bringIntoSight(list, Slot));
        // A double click reaches the list as a click, then the double click's second press.
        ASSERT_NE(Pointer::clickOn(*list.viewport(), rowPoint(list, Slot)), nullptr);
        if (c.twice) {
            ASSERT_NE(Pointer::doubleClickOn(*list.viewport(), rowPoint(list, Slot)), nullptr);
        }
        if (c.requests > 0)
            selectedByTheClick(c.bank, Slot, Declaration_Module::X_PROG(c.bank, Slot).Data);
        // The click is read; what it sent has reached the synthesizer.
        QApplication::processEvents();
        ASSERT_TRUE(waitUntil(
            [&] { return synth->synth.repliesDelivered == synth->synth.repliesSent; }, Patience));
        EXPECT_EQ(timesAsked(c.bank, Slot), c.requests);
        EXPECT_EQ(shownNumber(),
                  Declaration_Module::FormatPrg(c.requests > 0 ? c.bank : Bank, Slot));
        delete renwin::existing();
    }
}

// The bank browser: 005 of one bank dragged onto 009 of the next bank's list.
TEST_F(HighlightAfterAnExchange, TheBankBrowsersListsHighlightThePanelsSlotAndAClickSelectsAnyRow)
{
    constexpr int From = 1;
    constexpr int To = 2;
    constexpr int Pressed = 5;
    constexpr int Dropped = 9;
    holdInBoth(synth->synth, From, {Pressed});
    holdInBoth(synth->synth, To, {Dropped});
    const Bytes x = Declaration_Module::X_PROG(From, Pressed).Data;
    const Bytes y = Declaration_Module::X_PROG(To, Dropped).Data;
    ASSERT_NE(x, y);
    Pointer::clickOn(*TopFrame::current()->ParamBar()->BUTB(), QPoint(10, 7));
    PRBK_cont *browser = PRBK_cont::current();
    ASSERT_NE(browser, nullptr);
    browser->setBanks(From);
    QApplication::processEvents();
    List_Box_Class &from = *browser->BankHolder()->PgGrid(From);
    List_Box_Class &to = *browser->BankHolder()->PgGrid(To);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(from.window(), Patience));
    ASSERT_NO_FATAL_FAILURE(click(from, 1));
    ASSERT_TRUE(waitUntil([&] { return asked(From, 1); }, Patience));

    ASSERT_NO_FATAL_FAILURE(click(from, Pressed));
    ASSERT_EQ(from.selectedRow(), Pressed);
    ASSERT_TRUE(waitUntil(
        [&] {
            return asked(From, Pressed) &&
                   synth->synth.repliesDelivered == synth->synth.repliesSent &&
                   Declaration_Module::EVL_EDIT->Data == x;
        },
        Patience));
    const std::unique_ptr<QMimeData> item = from.dragItemForRow(Pressed);
    ASSERT_NE(item, nullptr);
    dropOn(*to.viewport(), browserRowPoint(to, Dropped), *item);
    ASSERT_NO_FATAL_FAILURE(exchanged(From, Pressed, x, To, Dropped, y));
    QApplication::processEvents();
    EXPECT_EQ(shownNumber(), Declaration_Module::FormatPrg(To, Dropped));
    EXPECT_EQ(to.selectedRow(), Dropped) << "the list of the panel's bank highlights its slot";
    EXPECT_EQ(from.selectedRow(), -1) << "the other list highlights nothing";

    midi->clearReceived();
    ASSERT_NO_FATAL_FAILURE(click(from, Pressed));
    selectedByTheClick(From, Pressed, y);
    EXPECT_EQ(from.selectedRow(), Pressed);
    EXPECT_EQ(to.selectedRow(), -1);
}

// The bank browser's category pane, listing a bank: its highlight follows the panel too, here
// moved by a selection on the synthesizer, and a click on the row it highlighted before selects
// that slot again.
TEST_F(HighlightAfterAnExchange, TheCategoryPaneHighlightsThePanelsSlotAndAClickSelectsAnyRow)
{
    constexpr int Bank = 1;
    constexpr int Slot = 5;
    constexpr int There = 12;
    holdInBoth(synth->synth, Bank, {Slot, There});
    Pointer::clickOn(*TopFrame::current()->ParamBar()->BUTB(), QPoint(10, 7));
    PRBK_cont *browser = PRBK_cont::current();
    ASSERT_NE(browser, nullptr);
    Pointer::clickOn(*browser->BUT_CT());
    CatBankCont &pane = *browser->CatBank();
    ASSERT_TRUE(waitUntil([&] { return pane.isVisible(); }, Patience));
    Pointer::clickOn(*pane.ButB(Bank));
    List_Box_Class &list = *pane.PrCat();
    ASSERT_EQ(list.rowCount(), ProgramStore::ProgramsPerBank);
    ASSERT_NO_FATAL_FAILURE(click(list, 1));
    ASSERT_TRUE(waitUntil([&] { return asked(Bank, 1); }, Patience));
    ASSERT_NO_FATAL_FAILURE(click(list, Slot));
    ASSERT_TRUE(waitUntil(
        [&] {
            return asked(Bank, Slot) && shownNumber() == Declaration_Module::FormatPrg(Bank, Slot);
        },
        Patience));

    selectedOnTheSynthesizer(Bank, There);
    EXPECT_TRUE(waitUntil(
        [&] {
            return shownNumber() == Declaration_Module::FormatPrg(Bank, There) &&
                   list.selectedRow() == There;
        },
        Patience))
        << "the panel names " << shownNumber() << ", the pane highlights row "
        << list.selectedRow();

    midi->clearReceived();
    ASSERT_NO_FATAL_FAILURE(click(list, Slot));
    selectedByTheClick(Bank, Slot, Declaration_Module::X_PROG(Bank, Slot).Data);
    EXPECT_EQ(list.selectedRow(), Slot);
}

} // namespace highlightAfterAnExchange
