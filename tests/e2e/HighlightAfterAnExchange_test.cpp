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
#include "banks/ui/WriteProgContainer.h"
#include "banks/ui/renwin.h"
#include "banks/ui/writesnd.h"
#include "controls/List_BoxClass.h"
#include "editor/OLEDClass.h"
#include "editor/ParBar.h"
#include "editor/TopFrame.h"
#include "midi/ui/M_REC.h"
#include "support/Pointer.h"
#include "support/SimulatedSynthPorts.h"

#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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

    // The bank browser of the main window, opened by its button on the parameter bar.
    static PRBK_cont &browserShown()
    {
        Pointer::clickOn(*TopFrame::current()->ParamBar()->BUTB(), QPoint(10, 7));
        PRBK_cont *browser = PRBK_cont::current();
        EXPECT_NE(browser, nullptr);
        QApplication::processEvents();
        return *browser;
    }

    // The user scrolls the browser's strip to the bank's list and clicks the row there.
    static void clickInTheBrowser(PRBK_cont &browser, int bank, int row)
    {
        browser.setBanks(bank);
        QApplication::processEvents();
        List_Box_Class &list = *browser.BankHolder()->PgGrid(bank);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list.window(), Patience));
        list.showRow(row);
        ASSERT_NO_FATAL_FAILURE(click(list, row));
    }

    // A program of the slot's own at that slot, in the store and in the synthesizer alike.
    void holdOwnProgram(int bank, int slot)
    {
        Bytes data = SimulatedSynth::makeProgram(bank, slot);
        data[115] = 5; // a category the lists need not mend
        ULK_Program program;
        program.SetData(data);
        Declaration_Module::X_PROG.put(bank, slot, program);
        synth->synth.banks[static_cast<std::size_t>(bank)][static_cast<std::size_t>(slot)] =
            Declaration_Module::X_PROG(bank, slot).Data;
        NewLibrary_Module::UpdateProgramBanks(bank);
    }

    // The slots the browser's bank lists highlight.
    static std::vector<std::pair<int, int>> highlightedInTheBrowser(PRBK_cont &browser)
    {
        std::vector<std::pair<int, int>> found;
        for (int bank = 0; bank < ProgramStore::SynthesizerBanks; ++bank)
            if (const auto row = browser.BankHolder()->PgGrid(bank)->selectedRow(); row >= 0)
                found.emplace_back(bank, static_cast<int>(row));
        return found;
    }

    // Ctrl+W in the main window: the slot the write dialog offers, the dialog then cancelled.
    std::pair<int, int> slotTheWriteDialogOffers()
    {
        writesnd *dialog = writeDialogByTheKeys();
        if (!dialog)
            return {-1, -1};
        QApplication::processEvents();
        const std::pair offered(
            static_cast<int>(dialog->WriteProg()->Combo_BNK()->firstSelectedRow()),
            static_cast<int>(dialog->WriteProg()->Combo_PRG()->firstSelectedRow()));
        Pointer::clickOn(*dialog->scl());
        EXPECT_TRUE(waitUntil(
            [] { return !writesnd::existing() || !writesnd::existing()->isVisible(); }, Patience));
        return offered;
    }

    // A click on 201 and, once it was asked for, on 205, which the panel then holds with every
    // answer in.
    void clickThrough201Onto205(P_BANK &window, const Bytes &the205)
    {
        ASSERT_NO_FATAL_FAILURE(clickRow(window, 1));
        ASSERT_TRUE(waitUntil([&] { return asked(2, 1); }, Patience));
        ASSERT_NO_FATAL_FAILURE(clickRow(window, 5));
        selectedByTheClick(2, 5, the205);
        ASSERT_TRUE(waitUntil(
            [&] { return synth->synth.repliesDelivered == synth->synth.repliesSent; }, Patience));
    }

    // The bank manager's Receive of the bank it shows, its delay at 20 ms, run to its end.
    void receiveTheBankShown(P_BANK &window)
    {
        bool ended = false;
        platform::ModalRun::setRunner([&](QDialog &dialog) {
            auto *receive = dynamic_cast<M_REC *>(&dialog);
            if (!receive) {
                dialogs.push_back(dialog.windowTitle().toStdString());
                return;
            }
            const QPointer<M_REC> open(receive);
            QSlider &delay = *receive->HScroll1();
            delay.setFocus();
            QTest::keyClick(&delay, Qt::Key_Home);
            QTest::keyClick(&delay, Qt::Key_PageUp);
            QTest::keyClick(&delay, Qt::Key_Down);
            ASSERT_NE(Pointer::clickOn(*receive->StartCom()), nullptr);
            ended = waitUntil([&] { return !open || !open->isVisible(); }, Patience);
            if (open && open->isVisible())
                Pointer::clickOn(*open->PushButton1());
        });
        ASSERT_NE(Pointer::clickOn(*window.but_Bank_REC()), nullptr);
        platform::ModalRun::setRunner(
            [this](QDialog &dialog) { dialogs.push_back(dialog.windowTitle().toStdString()); });
        ASSERT_TRUE(ended) << "the receive ran to its end";
        ASSERT_TRUE(waitUntil(
            [&] { return synth->synth.repliesDelivered == synth->synth.repliesSent; }, Patience));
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

// How the user comes to exchange two slots after the bank manager's bank button U-000 moved the
// current number from the clicked 205 to 005.
enum class Dragged {
    PanelsSlot,         // 205, the panel's slot, dragged onto 110
    AfterAReceiveOf000, // bank 000 received, then 005 dragged onto 110
};

// A click on 205 in the bank manager, the bank button U-000, then an exchange dragged in the bank
// browser. The panel holds one program throughout: the browser highlights the slot that holds
// it, where a click asks nothing again, and a click on the other slot of the exchange selects
// it. The write dialog offers the current number, which the exchange moves only where it named
// the slot the panel's program left.
TEST_F(HighlightAfterAnExchange, AfterABankButtonTheExchangeMovesThePanelsSlotOnlyWithItsProgram)
{
    const struct
    {
        const char *how;
        Dragged dragged;
        std::pair<int, int> from;
        std::pair<int, int> offered;
    } cases[] = {
        {"205 dragged onto 110", Dragged::PanelsSlot, {2, 5}, {0, 5}},
        {"005 dragged onto 110 after a receive of bank 000",
         Dragged::AfterAReceiveOf000,
         {0, 5},
         {1, 10}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        for (const auto &[bank, slot] : {std::pair{0, 5}, std::pair{1, 10}, std::pair{2, 5}})
            holdOwnProgram(bank, slot);
        const Bytes the205 = Declaration_Module::X_PROG(2, 5).Data;
        P_BANK &window = bankManagerOn(2);
        ASSERT_NO_FATAL_FAILURE(clickThrough201Onto205(window, the205));
        Pointer::clickOn(*window.ButB(0));
        ASSERT_EQ(Program_Module::Cur_SBn, 0);
        if (c.dragged == Dragged::AfterAReceiveOf000) {
            ASSERT_NO_FATAL_FAILURE(receiveTheBankShown(window));
        }

        PRBK_cont &browser = browserShown();
        const auto [fromBank, fromSlot] = c.from;
        const Bytes a = Declaration_Module::X_PROG(fromBank, fromSlot).Data;
        const Bytes b = Declaration_Module::X_PROG(1, 10).Data;
        // The press of the drag, which selects the row where the browser does not highlight it;
        // the synthesizer answers before the drop.
        ASSERT_NO_FATAL_FAILURE(clickInTheBrowser(browser, fromBank, fromSlot));
        QApplication::processEvents();
        ASSERT_TRUE(waitUntil(
            [&] { return synth->synth.repliesDelivered == synth->synth.repliesSent; }, Patience));
        List_Box_Class &from = *browser.BankHolder()->PgGrid(fromBank);
        const std::unique_ptr<QMimeData> item = from.dragItemForRow(fromSlot);
        ASSERT_NE(item, nullptr);
        List_Box_Class &to = *browser.BankHolder()->PgGrid(1);
        to.showRow(10);
        dropOn(*to.viewport(), browserRowPoint(to, 10), *item);
        ASSERT_NO_FATAL_FAILURE(exchanged(fromBank, fromSlot, a, 1, 10, b));
        QApplication::processEvents();

        const Bytes panel = Declaration_Module::EVL_EDIT->Data;
        const auto highlighted = highlightedInTheBrowser(browser);
        ASSERT_EQ(highlighted.size(), 1U) << "the browser highlights one slot";
        const auto [bank, slot] = highlighted.front();
        EXPECT_EQ(Declaration_Module::X_PROG(bank, slot).Data, panel)
            << "the browser highlights " << Declaration_Module::FormatPrg(bank, slot)
            << ", which does not hold the panel's program";
        EXPECT_EQ(slotTheWriteDialogOffers(), c.offered) << "the write dialog's offer";

        midi->clearReceived();
        ASSERT_NO_FATAL_FAILURE(clickInTheBrowser(browser, bank, slot));
        QApplication::processEvents();
        ASSERT_TRUE(waitUntil(
            [&] { return synth->synth.repliesDelivered == synth->synth.repliesSent; }, Patience));
        EXPECT_FALSE(asked(bank, slot)) << "a click on the panel's slot asked the synthesizer";
        EXPECT_EQ(Declaration_Module::EVL_EDIT->Data, panel);

        const auto other = std::pair(bank, slot) == std::pair(1, 10) ? c.from : std::pair(1, 10);
        ASSERT_NO_FATAL_FAILURE(clickInTheBrowser(browser, other.first, other.second));
        selectedByTheClick(other.first, other.second,
                           Declaration_Module::X_PROG(other.first, other.second).Data);
    }
}

// How the panel moved before an exchange it followed turned out to have written nothing.
enum class BeforeTheLoss {
    BankButtonThenDrag, // U-000 moved the current number to 005, then 205 dragged onto 110
    DragThenBankButton, // 205 dragged onto 110 (the current number followed), then U-003
};

// The MIDI system takes nothing from the drop on and the synthesizer's port then goes: the
// exchange wrote nothing. What the follow moved goes back, and nothing else: the panel's slot is
// 205 again, highlighted in the browser, and the current number is where the bank button put it.
TEST_F(HighlightAfterAnExchange, AnExchangeThatWroteNothingUndoesExactlyWhatItsFollowMoved)
{
    const struct
    {
        const char *how;
        BeforeTheLoss before;
        std::pair<int, int> followedTo;
        std::string numberAfter;
    } cases[] = {
        {"U-000, then 205 dragged onto 110", BeforeTheLoss::BankButtonThenDrag, {1, 10}, "005"},
        {"205 dragged onto 110, then U-003", BeforeTheLoss::DragThenBankButton, {1, 10}, "310"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        told.clear();
        for (const auto &[bank, slot] : {std::pair{1, 10}, std::pair{2, 5}})
            holdOwnProgram(bank, slot);
        const Bytes the205 = Declaration_Module::X_PROG(2, 5).Data;
        const Bytes the110 = Declaration_Module::X_PROG(1, 10).Data;
        P_BANK &window = bankManagerOn(2);
        ASSERT_NO_FATAL_FAILURE(clickThrough201Onto205(window, the205));
        if (c.before == BeforeTheLoss::BankButtonThenDrag)
            Pointer::clickOn(*window.ButB(0));

        PRBK_cont &browser = browserShown();
        ASSERT_NO_FATAL_FAILURE(clickInTheBrowser(browser, 2, 5));
        QApplication::processEvents();
        ASSERT_TRUE(waitUntil(
            [&] { return synth->synth.repliesDelivered == synth->synth.repliesSent; }, Patience));
        midi->setStandingStill(true, 0);
        List_Box_Class &from = *browser.BankHolder()->PgGrid(2);
        const std::unique_ptr<QMimeData> item = from.dragItemForRow(5);
        ASSERT_NE(item, nullptr);
        List_Box_Class &to = *browser.BankHolder()->PgGrid(1);
        to.showRow(10);
        dropOn(*to.viewport(), browserRowPoint(to, 10), *item);
        QApplication::processEvents();
        EXPECT_EQ(highlightedInTheBrowser(browser),
                  (std::vector<std::pair<int, int>>{c.followedTo}))
            << "the browser's highlight follows the panel's program";
        if (c.before == BeforeTheLoss::DragThenBankButton) {
            ASSERT_TRUE(Pointer::comeBackTo(window));
            Pointer::clickOn(*window.ButB(3));
            ASSERT_EQ(Program_Module::Cur_SBn, 3);
        }

        midi->removeSource(synthName);
        midi->removeDestination(synthName);
        EXPECT_TRUE(waitUntil(
            [&] {
                return !told.empty() &&
                       highlightedInTheBrowser(browser) == std::vector<std::pair<int, int>>{{2, 5}};
            },
            Patience))
            << "told " << told.size() << ", the browser highlights "
            << highlightedInTheBrowser(browser).size() << " slots";
        EXPECT_EQ(Declaration_Module::X_PROG(2, 5).Data, the205) << "nothing was exchanged";
        EXPECT_EQ(Declaration_Module::X_PROG(1, 10).Data, the110);
        EXPECT_EQ(Declaration_Module::EVL_EDIT->Data, the205);
        EXPECT_EQ(shownNumber(), c.numberAfter) << "the current number the bank button chose";

        midi->setStandingStill(false);
        offerSynthAgain();
        ASSERT_TRUE(waitUntil([] { return TransferLink::isOnLine(); }, Patience));
        midi->clearReceived();
        ASSERT_NO_FATAL_FAILURE(clickInTheBrowser(browser, 1, 10));
        selectedByTheClick(1, 10, the110);
    }
}

// The category pane lists a category, or a bank, that holds the slot whose program the panel
// holds: it highlights that slot, in sight also far down a long category, and a click on it asks
// the synthesizer nothing again.
TEST_F(HighlightAfterAnExchange, TheCategoryPaneHighlightsThePanelsSlotInWhatItLists)
{
    constexpr int Bank = 3;
    constexpr int Slot = 95;
    holdInBoth(synth->synth, Bank, {1, Slot});
    PRBK_cont &browser = browserShown();
    ASSERT_NO_FATAL_FAILURE(clickInTheBrowser(browser, Bank, 1));
    ASSERT_TRUE(waitUntil([&] { return asked(Bank, 1); }, Patience));
    ASSERT_NO_FATAL_FAILURE(clickInTheBrowser(browser, Bank, Slot));
    selectedByTheClick(Bank, Slot, Declaration_Module::X_PROG(Bank, Slot).Data);
    ASSERT_TRUE(waitUntil([&] { return synth->synth.repliesDelivered == synth->synth.repliesSent; },
                          Patience));
    Pointer::clickOn(*browser.BUT_CT());
    CatBankCont &pane = *browser.CatBank();
    ASSERT_TRUE(waitUntil([&] { return pane.isVisible(); }, Patience));
    List_Box_Class &list = *pane.PrCat();
    const std::int64_t category = Declaration_Module::X_PROG(Bank, Slot).Cat();
    const struct
    {
        const char *what;
        std::vector<UlKBut *> pressed;
    } shown[] = {
        {"its category", {pane.ButC(category)}},
        {"its bank", {pane.ButB(Bank)}},
        {"another bank, then its category", {pane.ButB(Bank + 1), pane.ButC(category)}},
    };
    for (const auto &each : shown) {
        SCOPED_TRACE(each.what);
        for (UlKBut *button : each.pressed)
            Pointer::clickOn(*button);
        const std::int64_t row = list.rowOf(Bank, Slot);
        ASSERT_GE(row, 0) << "the pane lists the panel's slot";
        EXPECT_EQ(list.selectedRow(), row) << "the pane highlights the panel's slot";
        EXPECT_TRUE(list.viewport()->rect().contains(browserRowPoint(list, static_cast<int>(row))))
            << "the highlighted row is out of sight";
        midi->clearReceived();
        ASSERT_NO_FATAL_FAILURE(click(list, static_cast<int>(row)));
        QApplication::processEvents();
        ASSERT_TRUE(waitUntil(
            [&] { return synth->synth.repliesDelivered == synth->synth.repliesSent; }, Patience));
        EXPECT_FALSE(asked(Bank, Slot)) << "a click on the panel's slot asked the synthesizer";
        EXPECT_EQ(shownNumber(), Declaration_Module::FormatPrg(Bank, Slot));
    }
}

} // namespace highlightAfterAnExchange
