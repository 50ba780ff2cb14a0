// The bank browser, its program lists and the snapshot window, offscreen.

#include "app/Additions_Module.h"
#include "banks/LibraryHooks.h"
#include "banks/Library_Class.h"
#include "banks/NewLibrary_Module.h"
#include "banks/QSnapShots.h"
#include "banks/ui/AddToWin.h"
#include "banks/ui/BankLista_cont.h"
#include "banks/ui/CatBankCont.h"
#include "banks/ui/List_Box_Class.h"
#include "banks/ui/PRBK_cont.h"
#include "banks/ui/SNAP.h"
#include "controls/HorScrollClass.h"
#include "controls/List_BoxClass.h"
#include "controls/UlKBut.h"
#include "midi/SysexHooks.h"
#include "model/Declaration_Module.h"
#include "model/ULK_Program.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

ULK_Program program(std::int64_t seed, std::uint8_t category, const std::string &name)
{
    platform::ByteBuffer bytes(1024, 0);
    bytes[98] = 120;
    bytes[115] = category;
    std::string padded = name;
    padded.resize(20, ' ');
    std::copy(padded.begin(), padded.end(), bytes.begin() + 116);
    bytes[0] = static_cast<std::uint8_t>(seed & 0x7F);
    ULK_Program result;
    result.SetData(bytes);
    return result;
}

class BankBrowserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        NewLibrary_Module::PLIB = std::make_unique<Library_Class>();
        for (int bank = 0; bank < 10; ++bank)
            for (int slot = 0; slot < 100; ++slot)
                Declaration_Module::X_PROG.put(
                    bank, slot,
                    program(bank * 100 + slot, static_cast<std::uint8_t>((slot % 3 == 0) ? 1 : 2),
                            "P" + std::to_string(bank * 100 + slot)));
        PRBK_cont::installHooks();
        browser = std::make_unique<PRBK_cont>();
        browser->resize(958, 636);
        browser->show();
    }
    void TearDown() override
    {
        browser.reset();
        Additions_Module::ED_Bank_Mode = 0;
        delete SNAP::existing();
        QSnapShots::SnapPrg.clear();
        libraryHooks() = LibraryHooks{};
        sysexHooks().updateProgramBanks.reset();
        NewLibrary_Module::RowsHeight = 48;
        NewLibrary_Module::PLIB.reset();
    }

    std::unique_ptr<PRBK_cont> browser;
};

TEST_F(BankBrowserTest, CategoryAndBankButtonsFillTheListInStoreOrder)
{
    CatBankCont *pane = browser->CatBank();
    EXPECT_EQ(pane->Stat()->text(), "-");
    EXPECT_EQ(pane->ButC(1)->Caption, "Keys");
    browser->BUT_CT_Changed();
    EXPECT_TRUE(pane->isVisible());
    EXPECT_FALSE(browser->BankHolder()->isVisible());

    pane->ButC_Changed(1);
    List_Box_Class *list = pane->PrCat();
    ASSERT_EQ(list->rowCount(), 340); // slots 0, 3, ..., 99 of every bank
    EXPECT_EQ(pane->Stat()->text(), "Caregory: Keys   (340)");
    QSignalSpy actions(list, &List_Box_Class::ACTION);
    list->selectRow(34);
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions[0][0].toLongLong(), 1); // bank 1, slot 0
    EXPECT_EQ(actions[0][1].toLongLong(), 0);

    pane->ButC_Changed(7);
    EXPECT_EQ(pane->Stat()->text(), "Caregory: Sync   (0)");
    pane->ButB_Changed(3);
    EXPECT_EQ(list->rowCount(), 100);
    EXPECT_EQ(pane->Stat()->text(), "Bank: U-003   (100)");
}

// Programs that change their category in a bank (a dump or a paste into it) leave or join the
// category on show at once, with its count; so does a bank on show, and a pane shown again.
TEST_F(BankBrowserTest, CategoryAndBankListsFollowProgramsChangedInABank)
{
    CatBankCont *pane = browser->CatBank();
    browser->BUT_CT_Changed();
    pane->ButC_Changed(1);
    List_Box_Class *list = pane->PrCat();
    ASSERT_EQ(list->rowCount(), 340);
    // Whether a store program is among the list's rows from `from` on (as a click reports it).
    const auto listed = [&](std::int64_t bank, std::int64_t slot, std::int64_t from) {
        QSignalSpy actions(list, &List_Box_Class::ACTION);
        for (std::int64_t row = from; row < std::min<std::int64_t>(from + 12, list->rowCount());
             ++row)
            list->selectRow(row);
        list->setListindex(-1);
        for (const auto &action : actions)
            if (action[0].toLongLong() == bank && action[1].toLongLong() == slot)
                return true;
        return false;
    };
    // Bank 2 arrives with slot 0 moved out of Keys and slots 1, 2, 4 and 5 moved into it.
    const auto dumpIntoBank2 = [] {
        Declaration_Module::X_PROG.put(2, 0, program(200, 7, "Left Keys"));
        for (const int slot : {1, 2, 4, 5})
            Declaration_Module::X_PROG.put(2, slot, program(200 + slot, 1, "New Keys"));
        sysexHooks().updateProgramBanks(2);
    };
    dumpIntoBank2();
    EXPECT_EQ(list->rowCount(), 343);
    EXPECT_EQ(pane->Stat()->text(), "Caregory: Keys   (343)");
    // Banks 0 and 1 hold 34 Keys each: bank 2's rows begin at row 68.
    EXPECT_FALSE(listed(2, 0, 68));
    EXPECT_TRUE(listed(2, 4, 68));

    // A category pane hidden meanwhile shows a change made while it was away.
    pane->ButC_Changed(7);
    browser->setBanks(3);
    Declaration_Module::X_PROG.put(3, 9, program(309, 7, "Joins Sync"));
    sysexHooks().updateProgramBanks(3);
    browser->BUT_CT_Changed();
    EXPECT_EQ(pane->Stat()->text(), "Caregory: Sync   (2)");
    EXPECT_TRUE(listed(3, 9, 0));
}

TEST_F(BankBrowserTest, TabsAndScrollerShowTheBanksFromOneBankOn)
{
    browser->setBanks(5);
    EXPECT_EQ(browser->BankHolder()->x(), -1200);
    EXPECT_EQ(browser->BankScr()->Value, 5);
    browser->BUT_CT_Changed();
    browser->BankScr()->SetPosition(3, true);
    EXPECT_FALSE(browser->CatBank()->isVisible());
    EXPECT_TRUE(browser->BankHolder()->isVisible());
    EXPECT_EQ(browser->BankHolder()->x(), -720);
    EXPECT_TRUE(browser->BUT_LB()->isEnabled());
    EXPECT_TRUE(browser->BUT_SRCH()->isEnabled());
}

// The lists stand in one row of ten or in two rows of five, sized to the pane's height; the
// tabs scroll to a bank's list wherever it stands.
TEST_F(BankBrowserTest, BankListsStandInOneRowOrTwoAndFollowTheHeight)
{
    BankLista_cont &pane = *browser->BankHolder();
    const int H = pane.height(); // the browser's height less the pane's top less 2
    EXPECT_EQ(H, 636 - 25 - 2);
    EXPECT_EQ(pane.PgGrid(9)->geometry(), QRect(2160, 20, 230, H - 24));

    pane.setGridMode(1);
    const int h = static_cast<int>((H - 24) / 2.0) - 20;
    EXPECT_EQ(pane.PgGrid(4)->geometry(), QRect(960, 20, 230, h));
    EXPECT_EQ(pane.PgGrid(5)->geometry(), QRect(0, h + 40, 230, h));
    EXPECT_EQ(pane.PgGrid(9)->geometry(), QRect(960, h + 40, 230, h));
    // Both rows lie inside the pane, the second under its captions.
    EXPECT_LE(pane.PgGrid(9)->geometry().bottom(), H - 1);
    browser->setBanks(7);
    EXPECT_EQ(pane.x(), -480);
    // A resize keeps the mode; a tiny pane never makes a list shorter than 20.
    browser->resize(958, 60);
    EXPECT_EQ(pane.PgGrid(5)->geometry(), QRect(0, 60, 230, 20));

    pane.setGridMode(-1); // ignored
    EXPECT_EQ(Additions_Module::ED_Bank_Mode, 1);
    pane.setGridMode(2); // kept, nothing moves, not even on a resize
    browser->resize(958, 636);
    EXPECT_EQ(Additions_Module::ED_Bank_Mode, 2);
    EXPECT_EQ(pane.PgGrid(5)->geometry(), QRect(0, 60, 230, 20));
    pane.setGridMode(0);
    EXPECT_EQ(pane.PgGrid(5)->geometry(), QRect(1200, 20, 230, pane.height() - 24));
}

TEST_F(BankBrowserTest, ListClicksSelectOnceAndTheCategoryZoneAsksForItsMenu)
{
    List_Box_Class *list = browser->BankHolder()->PgGrid(2);
    QSignalSpy actions(list, &List_Box_Class::ACTION);
    QSignalSpy categories(list, &List_Box_Class::Pop_Cat);
    const int h = list->rowHeight();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(10, 2 * h + 5));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(10, 2 * h + 5));
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions[0][0].toLongLong(), 2);
    EXPECT_EQ(actions[0][1].toLongLong(), 2);
    const int w = list->viewport()->width();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(w - 70, 2 * h + 30));
    EXPECT_EQ(categories.size(), 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(w - 69, 2 * h + 21));
    EXPECT_EQ(categories.size(), 1);

    // The synthesizer's selection marks its bank's list and clears the others.
    libraryHooks().showBankSelection(7, 12);
    EXPECT_EQ(browser->BankHolder()->PgGrid(7)->selectedRow(), 12);
    EXPECT_EQ(list->selectedRow(), -1);
    EXPECT_EQ(actions.size(), 1);
}

TEST_F(BankBrowserTest, ViewModeReachesEveryList)
{
    for (const auto &[mode, height] : {std::pair{1, 20}, {7, 32}, {0, 48}}) {
        NewLibrary_Module::Change_List_View_Mode(mode);
        EXPECT_EQ(NewLibrary_Module::RowsHeight, height);
        for (int bank = 0; bank < 10; ++bank)
            EXPECT_EQ(browser->BankHolder()->PgGrid(bank)->rowHeight(), height);
        EXPECT_EQ(browser->CatBank()->PrCat()->rowHeight(), height);
    }
}

TEST_F(BankBrowserTest, SnapshotWindowListsCopiesAndPastesThem)
{
    QSnapShots::AddSnapShot(program(1, 2, "First"));
    SNAP &window = SNAP::instance();
    ASSERT_EQ(window.SnGrid()->rowCount(), 1);
    EXPECT_EQ(window.SnGrid()->item(0, 0)->text(), "1");
    EXPECT_EQ(window.SnGrid()->item(0, 1)->text().trimmed(), "First");
    EXPECT_EQ(window.SnGrid()->item(0, 2)->text(), "Organs");
    QSnapShots::AddSnapShot(program(2, 1, "Second"));
    ASSERT_EQ(window.SnGrid()->rowCount(), 2);

    window.SnGrid()->selectRow(1);
    window.mnuCopy();
    EXPECT_EQ(NewLibrary_Module::PLIB->Copy_RangeString(true), "Second");
    window.mnuPaste();
    ASSERT_EQ(window.SnGrid()->rowCount(), 3);
    EXPECT_EQ(window.SnGrid()->item(2, 1)->text().trimmed(), "Second");

    window.RenameOne("Caf\xC3\xA9 Pad");
    EXPECT_EQ(QSnapShots::SnapPrg[1].Name(), "Caf? Pad            ");
    EXPECT_EQ(QSnapShots::SnapPrg[2].trimName(), "Second");
}

TEST_F(BankBrowserTest, AddToLibraryDialogStoresANamedCopyAndLeavesTheSourceAlone)
{
    ULK_Program source = program(5, 30, "Four");
    AddToWin &dialog = AddToWin::instance();
    dialog.AddToLib(source);
    EXPECT_EQ(dialog.EText()->text(), "Four");
    EXPECT_EQ(dialog.categX, 0); // a category above 25 opens as 0
    EXPECT_EQ(dialog.Categ()->text(), "- Not Assigned -");
    dialog.applyCategory(12);
    dialog.applyCategory(40); // not a menu category: nothing changes
    EXPECT_EQ(dialog.Categ()->text(), "Brass");
    dialog.EText()->setText("  Bright \xE2\x99\xAA Horns");
    QPointer<AddToWin> open(&dialog);
    dialog.PushButton2_Action();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(open.isNull());
    const Library_Class &library = *NewLibrary_Module::PLIB;
    ASSERT_EQ(library.getCatSize(12), 1);
    EXPECT_EQ(library.get_Name(12, 0), "  Bright ? Horns    ");
    EXPECT_EQ(library.get_Cat(12, 0), 12);
    EXPECT_EQ(library.Current_Cat, 12);
    EXPECT_EQ(source.trimName(), "Four");
    EXPECT_EQ(source.GetData()[115], 30);

    AddToWin::instance().AddToLib(source);
    AddToWin::instance().PushButton1_Action();
    EXPECT_EQ(library.getCatSize(0), 0);
}

} // namespace
